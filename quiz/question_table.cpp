/*
 * Loads a quiz's question table in two stages. readQuestionTable checks presence, kinds and a few
 * ranges, and gives up at the first fault; checkQuestionTable then compares the frame numbers and
 * labels with the real main timeline and gathers every disagreement. The second stage is separate
 * because it needs the movie's symbol, so a table that reads well may still not fit its timeline.
 */
#include "quiz/question_table.h"

#include <nlohmann/json.hpp>

#include "runtime/symbol.h"

namespace quiz {

using nlohmann::json;

std::string pictureName(int position) { return "Imagen " + std::to_string(position); }

QuestionTable readQuestionTable(const rt::TableReader& r, const json& tables) {
  using rt::TableReader;
  const std::string top = "tables";
  r.requireObject(tables, top);
  QuestionTable t;
  t.tag = r.requiredText(tables, "tag", top);
  std::string mode = r.requiredText(tables, "mode", top);
  if (mode == "lesson") t.mode = Mode::Lesson;
  else if (mode == "pretest") t.mode = Mode::Pretest;
  else r.fail(TableReader::join(top, "mode"), "must be \"lesson\" or \"pretest\"");
  // Read before the questions, because each one's right position and picture list are measured
  // against this count.
  t.pictureCount = r.requiredInteger(tables, "pictures", top);
  if (t.pictureCount < 2 || t.pictureCount > 4) r.fail(TableReader::join(top, "pictures"), "must be 2 to 4");
  t.finalFrame = r.requiredInteger(tables, "finalFrame", top);
  t.exitFrame = r.requiredInteger(tables, "exitFrame", top);
  t.backFrame = r.requiredInteger(tables, "backFrame", top);
  const json& adv = r.member(tables, "advanceOnExit", top);
  if (!adv.is_boolean()) r.fail(TableReader::join(top, "advanceOnExit"), "must be true or false");
  t.advanceOnExit = adv.get<bool>();
  t.endLabel = r.requiredText(tables, "endLabel", top);
  t.backLabel = r.requiredText(tables, "backLabel", top);
  const json& qs = r.member(tables, "questions", top);
  if (!qs.is_array() || qs.empty()) r.fail(TableReader::join(top, "questions"), "must be a list of questions");
  for (std::size_t i = 0; i < qs.size(); ++i) {
    std::string f = TableReader::at(TableReader::join(top, "questions"), i);
    const json& q = qs[i];
    if (!q.is_object()) r.fail(f, "must be an object");
    Question k;
    // Taken from the list position, not from the table: the entry reported as questions[2] is
    // question 3.
    k.number = static_cast<int>(i) + 1;
    k.prompt = r.requiredText(q, "prompt", f);
    k.right = r.requiredInteger(q, "right", f);
    if (k.right < 1 || k.right > t.pictureCount) r.fail(TableReader::join(f, "right"), "not a picture position");
    k.setup = r.requiredInteger(q, "setup", f);
    k.promptStart = r.requiredInteger(q, "promptStart", f);
    k.wait = r.requiredInteger(q, "wait", f);
    k.rightFrame = r.requiredInteger(q, "rightFrame", f);
    k.rightLabel = r.requiredText(q, "rightLabel", f);
    k.jump = r.requiredInteger(q, "jump", f);
    k.jumpTo = r.requiredText(q, "jumpTo", f);
    k.wrongFrame = r.requiredInteger(q, "wrongFrame", f);
    k.wrongLabel = r.requiredText(q, "wrongLabel", f);
    k.promptClip = r.requiredText(q, "promptClip", f);
    k.promptLast = r.requiredInteger(q, "promptLast", f);
    const json& pics = r.member(q, "pictures", f);
    // The list must match the count exactly, so every position up to pictureCount, the right one
    // included, has a definition.
    if (!pics.is_array() || static_cast<int>(pics.size()) != t.pictureCount)
      r.fail(TableReader::join(f, "pictures"), "must name one definition per picture position");
    for (const auto& p : pics) {
      if (!p.is_string()) r.fail(TableReader::join(f, "pictures"), "must name definitions");
      k.pictures.push_back(p.get<std::string>());
    }
    t.questions.push_back(std::move(k));
  }
  return t;
}

std::vector<TableProblem> checkQuestionTable(const QuestionTable& t, const rt::Symbol& main) {
  std::vector<TableProblem> problems;
  // The problem lambda captures this by reference, so it must be set before each group of checks
  // for their problems to carry the right place.
  std::string field;  // where the next problems stand
  auto problem = [&](const std::string& s) { problems.push_back({field, s}); };
  auto labelAt = [&](const std::string& label) -> int {
    auto f = main.frameOfLabel(label);
    // A missing label gives 0, which is no frame of a timeline counted from 1, so it fails the
    // comparisons below without a case of its own.
    return f ? *f : 0;
  };
  const int total = main.totalFrames;
  // Makes frame 3 the earliest set-up frame the first question can have.
  int previousWrong = 2;  // the opening follows the set-up of frame 2
  for (std::size_t i = 0; i < t.questions.size(); ++i) {
    const Question& q = t.questions[i];
    field = rt::TableReader::at("tables.questions", i);
    // A question that passes: set-up 10, prompt start 10 or 11, wait 50, right answer 51, jump 80,
    // wrong answer 81. The next set-up must then be 82 or later.
    if (q.setup <= previousWrong) problem("set-up frame " + std::to_string(q.setup) + " not after frame " + std::to_string(previousWrong));
    if (q.promptStart != q.setup && q.promptStart != q.setup + 1) problem("prompt start is neither the set-up frame nor the next");
    if (q.wait <= q.promptStart) problem("wait frame not after the prompt start");
    if (q.rightFrame != q.wait + 1) problem("right-answer frame is not the frame after the wait frame");
    if (q.jump <= q.rightFrame) problem("jump frame not after the right-answer frame");
    if (q.wrongFrame != q.jump + 1) problem("wrong-answer frame is not the frame after the jump frame");
    if (labelAt(q.rightLabel) != q.rightFrame) problem("label \"" + q.rightLabel + "\" is not on frame " + std::to_string(q.rightFrame));
    if (labelAt(q.wrongLabel) != q.wrongFrame) problem("label \"" + q.wrongLabel + "\" is not on frame " + std::to_string(q.wrongFrame));
    int target = labelAt(q.jumpTo);
    if (i + 1 < t.questions.size()) {
      // The label may stand before the next set-up frame or on it, but not past it, or the jump
      // after a right answer would skip the set-up. With wrongFrame 81 and the next set-up on 90,
      // frames 82 to 90 are accepted.
      const Question& next = t.questions[i + 1];
      if (target <= q.wrongFrame || target > next.setup)
        problem("start label \"" + q.jumpTo + "\" of the next question not after frame " + std::to_string(q.wrongFrame) +
                " and by frame " + std::to_string(next.setup));
    } else {
      if (q.jumpTo != t.endLabel) problem("the last question does not jump to the end label");
      // The last question has no following set-up, so the final frame is the upper bound instead.
      if (target <= q.wrongFrame || target > t.finalFrame)
        problem("end label \"" + t.endLabel + "\" not after frame " + std::to_string(q.wrongFrame) + " and by the final frame");
    }
    if (q.promptClip.empty()) problem("no prompt clip");
    if (q.promptLast < 2) problem("prompt clip's last frame before its spoken part");
    // Carried forward even when this question had problems, so one wrong number can also raise a
    // problem on the next question.
    previousWrong = q.wrongFrame;
  }
  // Back to the table as a whole; previousWrong now holds the last question's wrong-answer frame.
  field = "tables";
  if (t.finalFrame <= previousWrong) problem("final frame not after the last wrong-answer frame");
  if (t.exitFrame <= t.finalFrame) problem("exit frame not after the final frame");
  if (t.mode == Mode::Lesson) {
    // In a lesson, exit frame 200 requires back frame 201 with the back label exactly on it.
    if (t.backFrame != t.exitFrame + 1) problem("second exit frame is not the frame after the first");
    if (labelAt(t.backLabel) != t.backFrame) problem("back label \"" + t.backLabel + "\" is not on the second exit frame");
  } else {
    if (t.backFrame != t.exitFrame) problem("the pretest leaves through one exit frame");
    // The pretest's label only has to fall in a range: with final frame 150 and exit frame 160,
    // anywhere from 151 to 160.
    int back = labelAt(t.backLabel);
    if (back <= t.finalFrame || back > t.exitFrame) problem("back label \"" + t.backLabel + "\" not after the final frame and by the exit frame");
  }
  // When the order checks above hold, these are the highest frames in the table, so bounding them
  // by the timeline's length bounds all the others.
  if (t.backFrame > total || t.exitFrame > total) problem("exit frames beyond the timeline's " + std::to_string(total) + " frames");
  return problems;
}

}  // namespace quiz
