#pragma once
// The question table of one quiz movie: what the quiz player reads from the
// package's "tables" to drive its main timeline. Every frame number counts the
// main timeline's frames from 1.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/table_reader.h"

namespace rt {
struct Symbol;
}

namespace quiz {

// Lesson quizzes record a wrong answer from the picture that was touched; the
// pretest's two pictures write nothing and its labels come from two lists, so
// its wrong-answer frame records the other picture.
enum class Mode { Lesson, Pretest };

struct Question {
  int number = 0;          // 1-based
  std::string prompt;      // sent as titulo_pregunta
  int right = 1;           // the right picture, 1..4 (1..2 in the pretest)
  int setup = 0;           // S
  int promptStart = 0;     // P: S or S + 1
  int wait = 0;            // W
  int rightFrame = 0;      // B = W + 1, carries rightLabel
  std::string rightLabel;  // "bien1"
  int jump = 0;            // J, end of the right-answer segment
  std::string jumpTo;      // next question's start label, or the end label
  int wrongFrame = 0;      // M = J + 1, carries wrongLabel
  std::string wrongLabel;  // "mal1"
  std::vector<std::string> pictures;  // the definition behind each position, "Imagen 1" first
  std::string promptClip;             // instance name, "audio_pregunta1_mc"
  int promptLast = 0;                 // last frame of the prompt clip's spoken part
};

struct QuestionTable {
  std::string tag;  // "eval1".."eval8", "pre1"
  Mode mode = Mode::Lesson;
  int pictureCount = 4;
  std::vector<Question> questions;
  int finalFrame = 0;       // F
  int exitFrame = 0;        // X1: the normal way out
  int backFrame = 0;        // X2: the back button's way out (the pretest: X1 itself)
  bool advanceOnExit = true;  // X1 calls avancePaginas before exitMovie
  std::string endLabel;     // "fin", "final", "finEVAL"
  std::string backLabel;    // "eval", "back"
};

class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the table; a fault throws rt::PackageError "<file>: tables.<field>: <reason>".
QuestionTable readQuestionTable(const rt::TableReader& reader, const nlohmann::json& tables);

// A table that disagrees with its timeline: where ("tables.questions[2]") and why.
struct TableProblem {
  std::string field, reason;
};

// Checks the table against the main timeline it drives: frames in order
// within each question and between questions, labels on the frames the
// scripts need, start labels where both roads into a question run its set-up
// frame. Returns every problem found; empty: fine.
std::vector<TableProblem> checkQuestionTable(const QuestionTable& t, const rt::Symbol& main);

// "Imagen 3"
std::string pictureName(int position);

}  // namespace quiz
