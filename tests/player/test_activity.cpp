/*
 * Reads a two-question table from a page's JSON, checks it against the main timeline and runs it
 * as the page moves. Each frame entered goes to frame(), which speaks the prompt on a set-up frame
 * and, on a wait frame, stops the page and opens the question in waiting_. A touched option
 * reaches elegir through the main timeline's operation; it closes the question, then jumps on or
 * starts the feedback. At most one reminder timer is pending, and the page events are written to a
 * journal the caller owns.
 */
#include "tests/player/test_activity.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/host.h"
#include "player/page_player.h"
#include "kit/clip_kinds.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/timers.h"

namespace playertest {

using nlohmann::json;
using rt::TableReader;

TestActivityTable readTestActivityTable(const player::ActivitySite& site) {
  const TableReader& r = site.reader;
  const json& t = site.table;
  rt::Clip& main = site.root();
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"questions", "prompt", "feedback", "reminderMs"});
  TestActivityTable out;
  const json& questions = r.list(t, "questions", top);
  if (questions.size() != 2) site.refuse("questions", "must hold two questions");
  for (std::size_t i = 0; i < questions.size(); ++i) {
    std::string f = player::ActivitySite::field(TableReader::at("questions", i));
    const json& q = questions[i];
    r.requireObject(q, f);
    r.keys(q, f, {"at", "wait", "right", "rightLabel"});
    TestQuestion tq;
    tq.at = r.requiredText(q, "at", f);
    tq.rightLabel = r.requiredText(q, "rightLabel", f);
    // Both labels are looked up before the frame is dereferenced below, so a bad name is refused
    // under its own field.
    for (const auto& [key, label] : {std::pair{"at", tq.at}, std::pair{"rightLabel", tq.rightLabel}})
      if (!main.frameOfLabel(label)) r.fail(TableReader::join(f, key), "the main timeline has no label " + label);
    tq.atFrame = *main.frameOfLabel(tq.at);
    // The wait may lie no later than the frame before the report: with the set-up on 3 and the
    // report on 11, the bounds passed are 3 and 10.
    tq.wait = r.frameBetween(q, "wait", f, tq.atFrame, site.page.row().report - 1);
    tq.right = r.requiredText(q, "right", f);
    if (tq.right != "a" && tq.right != "b") r.fail(TableReader::join(f, "right"), "must be \"a\" or \"b\"");
    out.questions.push_back(tq);
  }
  out.prompt = r.requiredText(t, "prompt", top);
  out.feedback = r.requiredText(t, "feedback", top);
  out.reminderMs = r.requiredNumber(t, "reminderMs", top);
  if (out.reminderMs <= 0) site.refuse("reminderMs", "must be a time after 0");
  return out;
}

TestActivity::TestActivity(const player::ActivitySite& site, TestActivityTable table, TestActivityJournal& journal)
    : page_(site.page), movie_(site.movie), ctx_(site.context), table_(std::move(table)), journal_(journal) {
  defineOperation("elegir", [this](const std::string& option) { elegir(option); });
}

// The timer's callback captures this, so a pending reminder has to be cancelled before the object
// goes.
TestActivity::~TestActivity() { cancelReminder(); }

void TestActivity::setup() {
  journal_.lines.push_back("setup");
  page_.fields().setNumber("aciertos", 0);
  page_.fields().setNumber("errores", 0);
}

void TestActivity::frame(int frame) {
  journal_.lines.push_back("frame " + std::to_string(frame));
  // waiting_ counts questions from 1, hence the index less one. Entering a frame other than that
  // question's wait means the page moved on unanswered, for example by play, so the question
  // closes.
  if (waiting_ && frame != table_.questions[static_cast<std::size_t>(waiting_ - 1)].wait) {
    waiting_ = 0;
    cancelReminder();
  }
  for (std::size_t i = 0; i < table_.questions.size(); ++i) {
    const TestQuestion& q = table_.questions[i];
    if (frame == q.atFrame) {
      page_.fields().setText("volverA", q.at);
      speak();
    }
    if (frame == q.wait) {
      page_.page().stop();
      waiting_ = static_cast<int>(i) + 1;
      setReminder();
    }
  }
}

void TestActivity::elegir(const std::string& option) {
  journal_.lines.push_back("elegir " + option);
  if (!waiting_) return;  // an option touched while no question waits
  const TestQuestion& q = table_.questions[static_cast<std::size_t>(waiting_ - 1)];
  cancelReminder();
  // Closed before the jump or the feedback, so a second touch finds no open question and is not
  // counted. The next wait frame entered opens one again.
  waiting_ = 0;
  rt::FieldStore& f = page_.fields();
  if (option == q.right) {
    f.setNumber("aciertos", f.number("aciertos") + 1);
    page_.page().gotoAndPlay(q.rightLabel);
    return;
  }
  f.setNumber("errores", f.number("errores") + 1);
  rt::DisplayObject* o = page_.page().find(table_.feedback);
  if (!o || !o->callMethod(kit::kStartMethod)) rt::debugLine("elegir", "no feedback clip " + table_.feedback);
}

void TestActivity::paused() {
  journal_.lines.push_back("paused");
  cancelReminder();
}

void TestActivity::played() {
  journal_.lines.push_back("played");
  // paused() leaves waiting_ alone, which is how an open question is still known here. The
  // reminder starts over with the full delay, not the remainder.
  if (waiting_) setReminder();
}

void TestActivity::leaving(player::Leaving how) {
  // Indexed by the enum's value, so the texts must keep the order of player::Leaving.
  static const char* names[] = {"back", "page button", "hand-over", "exit", "unloaded"};
  journal_.lines.push_back(std::string("leaving ") + names[static_cast<int>(how)]);
  cancelReminder();
  waiting_ = 0;
}

void TestActivity::speak() {
  rt::DisplayObject* o = page_.page().find(table_.prompt);
  if (rt::Clip* c = o ? o->asClip() : nullptr) c->gotoAndPlay(2);
}

void TestActivity::setReminder() {
  cancelReminder();
  if (!ctx_.timers) return;
  reminder_ = ctx_.timers->after(
      table_.reminderMs,
      [this] {
        // The timer has fired, so its id is forgotten first. No new one is set here: the prompt is
        // repeated once per wait or play.
        reminder_ = 0;
        ++journal_.reminders;
        speak();
      },
      movie_.watch());
}

void TestActivity::cancelReminder() {
  if (reminder_ && ctx_.timers) ctx_.timers->cancel(reminder_);
  reminder_ = 0;
}

namespace {

// The feedback clip and the other kinds every activity shares.
void registerSharedClips(rt::BehaviourRegistry& behaviours) { kit::registerKit(behaviours); }

void bindPick(rt::DisplayObject& object, rt::Movie&, const json& p) {
  std::string option = p.value("option", "");
  // A strong pointer held by the object's own listener would keep the object alive.
  std::weak_ptr<rt::DisplayObject> weak = object.weak_from_this();
  object.addEventListener(rt::EventType::Click, "elegir", [weak, option](rt::Event&) {
    auto self = weak.lock();
    rt::Clip* main = self && !self->destroyed() ? self->root() : nullptr;
    if (!main || !main->callMethod("elegir", option)) rt::debugLine("elegir", "no operation on this page");
  });
}

}  // namespace

void registerTestActivity(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                          TestActivityJournal& journal) {
  // The factory keeps this pointer after the call returns, so the journal must outlive the
  // activities made from it.
  TestActivityJournal* j = &journal;
  activities.add(kTestActivityKind, [j](const player::ActivitySite& site) -> std::unique_ptr<player::Activity> {
    return std::make_unique<TestActivity>(site, readTestActivityTable(site), *j);
  });
  behaviours.registerBehaviour("test.pick", bindPick, [](const json& p) -> std::string {
    return p.is_object() && p.contains("option") && p["option"].is_string() ? "" : "needs \"option\": a letter";
  });
  registerSharedClips(behaviours);
}

}  // namespace playertest
