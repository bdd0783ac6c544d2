#include "games/runner/runner_table.h"

#include <nlohmann/json.hpp>

#include "player/activity.h"

namespace runner {

namespace {

using nlohmann::json;
using rt::TableReader;

std::vector<Gate> readGates(const TableReader& r, const json& t, const std::string& at) {
  const std::string f = TableReader::join(at, "gates");
  const json& list = r.list(t, "gates", at);
  std::vector<Gate> out;
  int before = 1;  // the course's parked frame
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string g = TableReader::at(f, i);
    r.requireObject(list[i], g);
    r.keys(list[i], g, {"frame", "label"});
    Gate gate{r.requiredInteger(list[i], "frame", g), r.requiredText(list[i], "label", g)};
    if (gate.courseFrame <= before) r.fail(TableReader::join(g, "frame"), "must be a course frame after " + std::to_string(before));
    if (gate.label.empty()) r.fail(TableReader::join(g, "label"), "must be a label");
    before = gate.courseFrame;
    out.push_back(gate);
  }
  if (out.empty()) r.fail(f, "must list the course's gates");
  return out;
}

std::vector<Question> readQuestions(const TableReader& r, const json& t, const std::string& at, int start) {
  const std::string f = TableReader::join(at, "questions");
  const json& list = r.list(t, "questions", at);
  std::vector<Question> out;
  int before = start;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string q = TableReader::at(f, i);
    r.requireObject(list[i], q);
    r.keys(list[i], q, {"setup", "wait", "resume"});
    Question question;
    question.setup = r.requiredInteger(list[i], "setup", q);
    question.wait = r.requiredInteger(list[i], "wait", q);
    question.resume = r.integer(list[i], "resume", q, 0);
    if (question.setup <= before) r.fail(TableReader::join(q, "setup"), "must be a frame after " + std::to_string(before));
    if (question.wait <= question.setup) r.fail(TableReader::join(q, "wait"), "must come after its setup step");
    bool last = i + 1 == list.size();
    if (!list[i].contains("resume") && !last) r.fail(TableReader::join(q, "resume"), "is missing (only the last question may end the run)");
    if (list[i].contains("resume") && question.resume <= question.wait)
      r.fail(TableReader::join(q, "resume"), "must come after its wait step");
    before = question.resume ? question.resume : question.wait;
    out.push_back(question);
  }
  if (out.empty()) r.fail(f, "must list the game's questions");
  return out;
}

AnswerFields readAnswerFields(const TableReader& r, const json& a, const std::string& f, std::size_t questions) {
  r.keys(a, f, {"labels", "next", "star", "rightLabels"});
  AnswerFields out{r.requiredText(a, "labels", f), r.requiredText(a, "next", f), r.requiredText(a, "star", f), {}};
  const json& labels = r.list(a, "rightLabels", f);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i].is_string() || labels[i].get<std::string>().empty())
      r.fail(TableReader::at(TableReader::join(f, "rightLabels"), i), "must be a label");
    out.rightLabels.push_back(labels[i].get<std::string>());
  }
  if (out.rightLabels.size() != questions) r.fail(TableReader::join(f, "rightLabels"), "needs one label per question");
  return out;
}

}  // namespace

Table readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  const std::string at = player::ActivitySite::kTableField;
  r.requireObject(t, at);
  r.keys(t, at, {"start", "gates", "questions", "end", "resumeShowsNormal", "answerFields", "watcherOff"});
  Table out;
  out.start = r.requiredInteger(t, "start", at);
  if (out.start < 3) r.fail(TableReader::join(at, "start"), "must come after the setup frame");
  out.gates = readGates(r, t, at);
  out.questions = readQuestions(r, t, at, out.start);
  const Question& last = out.questions.back();
  out.end = r.integer(t, "end", at, 0);
  out.watcherOff = r.integer(t, "watcherOff", at, 0);
  out.resumeShowsNormal = r.boolean(t, "resumeShowsNormal", at, false);
  if (t.contains("end")) {
    if (!last.resume) r.fail(TableReader::join(at, "end"), "follows a last question that resumes the run");
    if (out.end <= last.resume) r.fail(TableReader::join(at, "end"), "must come after the last resume step");
    if (out.gates.size() != out.questions.size() + 1)
      r.fail(TableReader::join(at, "gates"), "needs a gate per question and one for the end step");
  } else {
    if (last.resume) r.fail(TableReader::join(at, "end"), "is missing: the last question resumes the run");
    if (out.gates.size() != out.questions.size()) r.fail(TableReader::join(at, "gates"), "needs a gate per question");
  }
  if (t.contains("watcherOff") && out.watcherOff <= (last.resume ? last.resume : last.wait))
    r.fail(TableReader::join(at, "watcherOff"), "must come after the last question's steps");
  if (const json* a = r.optionalObject(t, "answerFields", at))
    out.answerFields = readAnswerFields(r, *a, TableReader::join(at, "answerFields"), out.questions.size());
  return out;
}

}  // namespace runner
