#pragma once
// A small activity kind for the page player's tests: two questions, each
// answered by touching one of two options ("a", "b").
//
// On a question's set-up frame (its label "at") the question's prompt clip
// speaks and the field `volverA` names that label; on its wait frame the page
// stops and a reminder is set: when the child has not answered after
// reminderMs the prompt speaks again (pause holds the reminder, play sets it
// again). The options call the operation "elegir" with their letter: the
// right one sends the page to the question's "rightLabel" and counts
// `aciertos`; a wrong one counts `errores` and starts the feedback clip, which
// reads `volverA` when its animation ends and so sends the page back to the
// question. After the last right answer the page plays into
// its report frame, where the page player sends the time report.
//
// activityTable: { "questions": [ { "at": "p1", "wait": 4, "right": "a", "rightLabel": "bien1" }, ... ],
//                  "prompt": "pregunta_mc", "feedback": "mal_mc", "reminderMs": 4000 }
#include <string>
#include <vector>

#include "player/activity.h"
#include "runtime/package.h"

namespace playertest {

inline constexpr const char* kTestActivityKind = "testPickTwo";

struct TestQuestion {
  std::string at, right, rightLabel;
  int atFrame = 0, wait = 0;
};

struct TestActivityTable {
  std::vector<TestQuestion> questions;
  std::string prompt, feedback;
  double reminderMs = 0;
};

// Reads and checks the kind's table against the page; refuses through the site.
TestActivityTable readTestActivityTable(const player::ActivitySite& site);

// What the test activities did, kept by the test beyond the page's life:
// "setup", "frame 3", "elegir a", "paused", "played", "leaving back"...
struct TestActivityJournal {
  std::vector<std::string> lines;
  int reminders = 0;  // prompts spoken again by the reminder
};

class TestActivity : public player::Activity {
 public:
  TestActivity(const player::ActivitySite& site, TestActivityTable table, TestActivityJournal& journal);
  ~TestActivity() override;

  void setup() override;
  void frame(int frame) override;
  void paused() override;
  void played() override;
  void leaving(player::Leaving how) override;

  bool reminderSet() const { return reminder_ != 0; }
  int waitingFor() const { return waiting_; }

 private:
  void elegir(const std::string& option);
  void setReminder();
  void cancelReminder();
  void speak();

  player::PagePlayer& page_;
  rt::Movie& movie_;
  const platform::Context& ctx_;
  TestActivityTable table_;
  TestActivityJournal& journal_;
  int waiting_ = 0;  // the question whose wait frame the page stands on, 0 for none
  std::uint64_t reminder_ = 0;
};

// The kind's registration, as a kind folder's register.cpp writes it: its
// factory and the clip kinds its pages name ("test.pick": a touch calls the
// main timeline's operation "elegir" with the clip's "option").
void registerTestActivity(rt::BehaviourRegistry& behaviours, player::ActivityRegistry& activities,
                          TestActivityJournal& journal);

}  // namespace playertest
