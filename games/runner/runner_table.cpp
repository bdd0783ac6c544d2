/*
 * Builds the runner's Table in two stages. readTable first reads the JSON: gates and questions are
 * each held to strictly rising frames, then the gate count, the end step and the last question's
 * resume step are checked against one another. checkOnPage then compares the finished Table with
 * the page's labels, timeline length and placed instances. The stages must keep this order,
 * because checkOnPage picks gates by question number and relies on there being at least one gate
 * per question.
 */
#include "games/runner/runner_table.h"

#include "games/runner/runner_game.h"
#include "player/activity.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace runner {

using rt::TableReader;

namespace {

using rt::TableList;
using rt::TableObject;

std::vector<Gate> readGates(const TableObject& t) {
  const TableList list = t.list("gates");
  std::vector<Gate> out;
  int before = 1;  // the course's parked frame
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TableObject g = list.object(i, {"frame", "label"});
    Gate gate{g.requiredInteger("frame"), g.requiredText("label")};
    // Rising frames leave one gate to a course frame, so the game's watcher can stop at the first
    // match. After a gate on 300 the next may stand on 301 at the earliest.
    if (gate.courseFrame <= before) g.fail("frame", "must be a course frame after " + std::to_string(before));
    if (gate.label.empty()) g.fail("label", "must be a label");
    before = gate.courseFrame;
    out.push_back(gate);
  }
  if (out.empty()) list.fail("must list the course's gates");
  return out;
}

std::vector<Question> readQuestions(const TableObject& t, int start) {
  const TableList list = t.list("questions");
  std::vector<Question> out;
  // The first setup step must come after the game start step, so the run is always under way
  // before a question.
  int before = start;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TableObject q = list.object(i, {"setup", "wait", "resume"});
    Question question;
    question.setup = q.requiredInteger("setup");
    question.wait = q.requiredInteger("wait");
    question.resume = q.integer("resume", 0);
    if (question.setup <= before) q.fail("setup", "must be a frame after " + std::to_string(before));
    if (question.wait <= question.setup) q.fail("wait", "must come after its setup step");
    bool last = i + 1 == list.size();
    if (!q.has("resume") && !last) q.fail("resume", "is missing (only the last question may end the run)");
    // An omitted resume reads as 0, so presence is tested with has(); a resume written as 0 is
    // refused here because it does not come after the wait step.
    if (q.has("resume") && question.resume <= question.wait) q.fail("resume", "must come after its wait step");
    // Steps 501, 507 and 513 let the next setup stand on 514 or later. The fallback to wait serves
    // a question without a resume step.
    before = question.resume ? question.resume : question.wait;
    out.push_back(question);
  }
  if (out.empty()) list.fail("must list the game's questions");
  return out;
}

AnswerFields readAnswerFields(const TableObject& a, std::size_t questions) {
  AnswerFields out{a.requiredText("labels"), a.requiredText("next"), a.requiredText("star"), {}};
  out.rightLabels = a.texts("rightLabels", "must be a label");
  // setupQuestion picks the label by question number, so a shorter list would leave a question
  // with no label to go to.
  if (out.rightLabels.size() != questions) a.fail("rightLabels", "needs one label per question");
  return out;
}

// What the table names must stand on the page: its steps on the timeline, its gates' labels on their steps, the game's instances placed.
void checkOnPage(const player::ActivitySite& site, const Table& table) {
  const std::string at = player::ActivitySite::kTableField;
  auto labelOn = [&](const std::string& label, int frame, const std::string& field) {
    const int f = site.labelFrame(label, field);
    if (f != frame) site.reader.fail(field, label + " stands on frame " + std::to_string(f) + ", its step on " + std::to_string(frame));
  };
  const int last = site.root().totalFrames();
  auto gateLabel = [&](std::size_t gate) { return TableReader::join(TableReader::at(TableReader::join(at, "gates"), gate), "label"); };
  for (int k = 1; k <= table.count(); ++k) {
    const Question& q = table.questions[k - 1];
    std::string qf = rt::TableReader::at(rt::TableReader::join(at, "questions"), k - 1);
    // A missing resume step is 0 and passes this bound.
    for (int f : {q.setup, q.wait, q.resume})
      if (f > last) site.reader.fail(qf, "the main timeline ends at frame " + std::to_string(last));
    // The watcher plays the page from the gate's label, and frame() runs the setup step only on
    // its exact frame. With the first setup on 501, the first gate's label must therefore stand on
    // 501.
    labelOn(table.gates[k - 1].label, q.setup, gateLabel(k - 1));
    if (!site.places(promptOf(k))) site.reader.fail(qf, "the main timeline places no prompt clip " + promptOf(k));
  }
  // The gate left over after the questions belongs to the end step: with 8 questions there are 9
  // gates, and the ninth label must stand on the end frame.
  if (table.end)
    labelOn(table.gates.back().label, table.end, gateLabel(table.gates.size() - 1));
  for (int f : {table.start, table.end, table.watcherOff})
    if (f > last) site.reader.fail(at, "a step past the main timeline's last frame " + std::to_string(last));
  if (table.answerFields)
    for (std::size_t i = 0; i < table.answerFields->rightLabels.size(); ++i) {
      const std::string& label = table.answerFields->rightLabels[i];
      // The returned frame is not used: a right answer's label may stand anywhere on the timeline.
      site.labelFrame(label, TableReader::at(TableReader::join(at, "answerFields.rightLabels"), i));
    }
  for (const char* name : {kCourse, kRunner, kJumpButton, kHitMeter, kCrashSound, kScoreText})
    site.requirePlaced(name, player::ActivitySite::kTableField);
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const TableObject t = site.tableObject(
      {"start", "gates", "questions", "end", "resumeShowsNormal", "answerFields", "watcherOff"});
  Table out;
  out.start = t.integerAfter("start", 2, "must come after the setup frame");
  out.gates = readGates(t);
  out.questions = readQuestions(t, out.start);
  const Question& last = out.questions.back();
  out.end = t.integer("end", 0);
  out.watcherOff = t.integer("watcherOff", 0);
  out.resumeShowsNormal = t.boolean("resumeShowsNormal", false);
  // Two closings are allowed. With an end step the last question resumes and one extra gate leads
  // to the end; without one the last question has no resume step and gates equal questions.
  if (t.has("end")) {
    if (!last.resume) t.fail("end", "follows a last question that resumes the run");
    if (out.end <= last.resume) t.fail("end", "must come after the last resume step");
    if (out.gates.size() != out.questions.size() + 1) t.fail("gates", "needs a gate per question and one for the end step");
  } else {
    if (last.resume) t.fail("end", "is missing: the last question resumes the run");
    if (out.gates.size() != out.questions.size()) t.fail("gates", "needs a gate per question");
  }
  // Measured from the last step the final question has: with wait 581 and no resume, 582 is the
  // earliest frame accepted.
  if (t.has("watcherOff") && out.watcherOff <= (last.resume ? last.resume : last.wait))
    t.fail("watcherOff", "must come after the last question's steps");
  if (const auto a = t.optionalObject("answerFields", {"labels", "next", "star", "rightLabels"}))
    out.answerFields = readAnswerFields(*a, out.questions.size());
  checkOnPage(site, out);
  return out;
}

}  // namespace runner
