/*
 * Reads a quiz's question table from JSON and checks its frame numbers against the main timeline.
 * parseQuestionTable looks at the table alone and throws a TableError at the first missing or
 * mistyped field. checkQuestionTable takes the parsed result with the timeline's symbol and
 * gathers its problems as texts, so one run can report several. An empty list means that the
 * frames and labels passed its tests.
 */
#include "quiz/question_table.h"

#include <nlohmann/json.hpp>

#include "runtime/symbol.h"

namespace quiz {

using nlohmann::json;

namespace {

[[noreturn]] void fail(const std::string& field, const std::string& what) { throw TableError(field + ": " + what); }

// Only absence is caught here; a null passes and is then refused by the caller's type test.
const json& member(const json& o, const char* key, const std::string& field) {
  auto it = o.find(key);
  if (it == o.end()) fail(field + "." + key, "is missing");
  return *it;
}

int integer(const json& o, const char* key, const std::string& field) {
  const json& v = member(o, key, field);
  if (!v.is_number_integer()) fail(field + "." + key, "must be a whole number");
  return v.get<int>();
}

std::string text(const json& o, const char* key, const std::string& field) {
  const json& v = member(o, key, field);
  if (!v.is_string()) fail(field + "." + key, "must be a text");
  return v.get<std::string>();
}

}  // namespace

std::string pictureName(int position) { return "Imagen " + std::to_string(position); }

QuestionTable parseQuestionTable(const json& tables) {
  const std::string top = "tables";
  if (!tables.is_object()) fail(top, "must be an object");
  QuestionTable t;
  t.tag = text(tables, "tag", top);
  std::string mode = text(tables, "mode", top);
  if (mode == "lesson") t.mode = Mode::Lesson;
  else if (mode == "pretest") t.mode = Mode::Pretest;
  else fail(top + ".mode", "must be \"lesson\" or \"pretest\"");
  t.pictureCount = integer(tables, "pictures", top);
  // The count must be settled before the questions are read, since each one's right position and
  // picture list are measured against it.
  if (t.pictureCount < 2 || t.pictureCount > 4) fail(top + ".pictures", "must be 2 to 4");
  t.finalFrame = integer(tables, "finalFrame", top);
  t.exitFrame = integer(tables, "exitFrame", top);
  t.backFrame = integer(tables, "backFrame", top);
  const json& adv = member(tables, "advanceOnExit", top);
  if (!adv.is_boolean()) fail(top + ".advanceOnExit", "must be true or false");
  t.advanceOnExit = adv.get<bool>();
  t.endLabel = text(tables, "endLabel", top);
  t.backLabel = text(tables, "backLabel", top);
  const json& qs = member(tables, "questions", top);
  if (!qs.is_array() || qs.empty()) fail(top + ".questions", "must be a list of questions");
  for (std::size_t i = 0; i < qs.size(); ++i) {
    std::string f = top + ".questions[" + std::to_string(i) + "]";
    const json& q = qs[i];
    if (!q.is_object()) fail(f, "must be an object");
    Question k;
    // The number comes from the place in the list, so entry 0 is question 1. The parser's error
    // texts use the index, those of checkQuestionTable the number.
    k.number = static_cast<int>(i) + 1;
    k.prompt = text(q, "prompt", f);
    k.right = integer(q, "right", f);
    if (k.right < 1 || k.right > t.pictureCount) fail(f + ".right", "not a picture position");
    k.setup = integer(q, "setup", f);
    k.promptStart = integer(q, "promptStart", f);
    k.wait = integer(q, "wait", f);
    k.rightFrame = integer(q, "rightFrame", f);
    k.rightLabel = text(q, "rightLabel", f);
    k.jump = integer(q, "jump", f);
    k.jumpTo = text(q, "jumpTo", f);
    k.wrongFrame = integer(q, "wrongFrame", f);
    k.wrongLabel = text(q, "wrongLabel", f);
    k.promptClip = text(q, "promptClip", f);
    k.promptLast = integer(q, "promptLast", f);
    const json& pics = member(q, "pictures", f);
    if (!pics.is_array() || static_cast<int>(pics.size()) != t.pictureCount)
      fail(f + ".pictures", "must name one definition per picture position");
    for (const auto& p : pics) {
      if (!p.is_string()) fail(f + ".pictures", "must name definitions");
      k.pictures.push_back(p.get<std::string>());
    }
    t.questions.push_back(std::move(k));
  }
  return t;
}

std::vector<std::string> checkQuestionTable(const QuestionTable& t, const rt::Symbol& main) {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& s) { problems.push_back(s); };
  // Gives 0 for a label the timeline lacks. The range tests below need a frame later than some
  // earlier one, so they report a missing label without a test of their own.
  auto labelAt = [&](const std::string& label) -> int {
    auto f = main.frameOfLabel(label);
    return f ? *f : 0;
  };
  const int total = main.totalFrames;
  int previousWrong = 2;  // the opening follows the set-up of frame 2
  for (std::size_t i = 0; i < t.questions.size(); ++i) {
    const Question& q = t.questions[i];
    std::string n = "question " + std::to_string(q.number) + ": ";
    // A question's frames must run on in order from the one before. After a wrong-answer frame 91,
    // a question could have set-up 95, prompt start 95 or 96, wait 150, right answer 151, jump 180
    // and wrong answer 181.
    if (q.setup <= previousWrong) problem(n + "set-up frame " + std::to_string(q.setup) + " not after frame " + std::to_string(previousWrong));
    if (q.promptStart != q.setup && q.promptStart != q.setup + 1) problem(n + "prompt start is neither the set-up frame nor the next");
    if (q.wait <= q.promptStart) problem(n + "wait frame not after the prompt start");
    if (q.rightFrame != q.wait + 1) problem(n + "right-answer frame is not the frame after the wait frame");
    if (q.jump <= q.rightFrame) problem(n + "jump frame not after the right-answer frame");
    if (q.wrongFrame != q.jump + 1) problem(n + "wrong-answer frame is not the frame after the jump frame");
    if (labelAt(q.rightLabel) != q.rightFrame) problem(n + "label \"" + q.rightLabel + "\" is not on frame " + std::to_string(q.rightFrame));
    if (labelAt(q.wrongLabel) != q.wrongFrame) problem(n + "label \"" + q.wrongLabel + "\" is not on frame " + std::to_string(q.wrongFrame));
    int target = labelAt(q.jumpTo);
    if (i + 1 < t.questions.size()) {
      const Question& next = t.questions[i + 1];
      // The jump may land before the next set-up frame but not past it, or the set-up would be
      // skipped: with wrong answer 91 and next set-up 95, the label may stand on 92 to 95.
      if (target <= q.wrongFrame || target > next.setup)
        problem(n + "start label \"" + q.jumpTo + "\" of the next question not after frame " + std::to_string(q.wrongFrame) +
                " and by frame " + std::to_string(next.setup));
    } else {
      // After the last question there is no next set-up to bound the jump; the final frame takes
      // its place.
      if (q.jumpTo != t.endLabel) problem(n + "the last question does not jump to the end label");
      if (target <= q.wrongFrame || target > t.finalFrame)
        problem("end label \"" + t.endLabel + "\" not after frame " + std::to_string(q.wrongFrame) + " and by the final frame");
    }
    if (q.promptClip.empty()) problem(n + "no prompt clip");
    if (q.promptLast < 2) problem(n + "prompt clip's last frame before its spoken part");
    previousWrong = q.wrongFrame;
  }
  if (t.finalFrame <= previousWrong) problem("final frame not after the last wrong-answer frame");
  if (t.exitFrame <= t.finalFrame) problem("exit frame not after the final frame");
  if (t.mode == Mode::Lesson) {
    // A lesson has two exit frames in a row, such as 400 and 401, and the back label must sit on
    // the second.
    if (t.backFrame != t.exitFrame + 1) problem("second exit frame is not the frame after the first");
    if (labelAt(t.backLabel) != t.backFrame) problem("back label \"" + t.backLabel + "\" is not on the second exit frame");
  } else {
    // A pretest gives both fields the same frame. Its back label may stand earlier: with final
    // frame 398 and exit 401, on 399 to 401.
    if (t.backFrame != t.exitFrame) problem("the pretest leaves through one exit frame");
    int back = labelAt(t.backLabel);
    if (back <= t.finalFrame || back > t.exitFrame) problem("back label \"" + t.backLabel + "\" not after the final frame and by the exit frame");
  }
  // Only the exits are held against the timeline's length: when the order tests above pass, the
  // table's other frames on this timeline come before them.
  if (t.backFrame > total || t.exitFrame > total) problem("exit frames beyond the timeline's " + std::to_string(total) + " frames");
  return problems;
}

}  // namespace quiz
