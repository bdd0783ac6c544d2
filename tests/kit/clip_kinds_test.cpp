// The shared clip kinds on small movies: the feedback clip, the click blocker,
// the star meter, rest-on-frames, and their params read as tables are.
#include "tests/kit/kit_fixture.h"

#include "kit/clip_helpers.h"

namespace kittest {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------- feedback

class Feedback : public KitFixture {
 protected:
  // The two clips differ in each choice the kind offers: right_mc has an "in" label, a fixed label
  // and ends on its last frame, 10; wrong_mc has no "in", reads its label from a field and ends on
  // 8 of its 12 frames.
  void SetUp() override {
    KitFixture::SetUp();
    load({{"right", symbol(kit::kFeedback, 10, {{"label", "p1"}}, {{"in", 3}})},
          {"wrong", symbol(kit::kFeedback, 12, {{"labelFrom", "nextLabel"}, {"last", 8}})},
          {"main", mainWith({placed("right", "right_mc"), placed("wrong", "wrong_mc", 200)})}});
  }
  void start(const std::string& name) { kit::startClip(*driver_.clip(at(name))); }
};

TEST_F(Feedback, RestsOnFrameOneUntilStarted) {
  // A playing clip would have moved in five steps, so frame 1 means it was held there.
  driver_.step(5);
  for (const char* clip : {"right_mc", "wrong_mc"}) {
    EXPECT_EQ(driver_.frameOf(at(clip)), 1) << clip;
    EXPECT_FALSE(driver_.playing(at(clip))) << clip;
  }
  EXPECT_EQ(mainFrame(), 1);
}

TEST_F(Feedback, AStartPlaysFromInOrFrameTwoAndTheEndActsOnce) {
  start("right_mc");
  EXPECT_EQ(driver_.frameOf(at("right_mc")), 3) << "from its label in";
  start("wrong_mc");
  EXPECT_EQ(driver_.frameOf(at("wrong_mc")), 2) << "no label in: from frame 2";
  fields().setText("nextLabel", "p2");
  // Both clips advance together: wrong_mc goes from 2 to 8 while right_mc goes from 3 to 9, one
  // short of its end. The ends therefore fall on different steps, and the second still moves the
  // page after the first has.
  driver_.step(6);  // wrong_mc reaches its last scripted frame 8
  EXPECT_EQ(driver_.frameOf(at("wrong_mc")), 8);
  EXPECT_FALSE(driver_.playing(at("wrong_mc")));
  EXPECT_EQ(mainFrame(), 25);
  driver_.step(1);  // right_mc reaches its last frame 10
  EXPECT_EQ(driver_.frameOf(at("right_mc")), 10);
  EXPECT_FALSE(driver_.playing(at("right_mc")));
  EXPECT_EQ(mainFrame(), 20);
  driver_.step(20);
  // Comparing the whole map also rules out a second entry during the 20 extra steps.
  EXPECT_EQ((std::map<int, int>{{20, 1}, {25, 1}}), entries_) << "each acted once, at its own end";
}

TEST_F(Feedback, RestartedWhilePlayingActsOnceAfterTheLastStart) {
  start("right_mc");
  driver_.step(4);
  ASSERT_EQ(driver_.frameOf(at("right_mc")), 7);
  start("right_mc");
  EXPECT_EQ(driver_.frameOf(at("right_mc")), 3);
  // The first start would have reached frame 10 three steps after the restart. Counted from the
  // restart at 3, six steps give 9 and the seventh gives 10.
  driver_.step(6);
  EXPECT_EQ(entries_[20], 0) << "the first start's end never comes";
  driver_.step(1);
  EXPECT_EQ(entries_[20], 1);
  // Sent to its end again without a start, it does not act again.
  main().gotoAndStop(1);
  // Frame 9 lies past the start frame, so the clip plays to its end without having been started
  // anew, and the page stays on 1.
  driver_.clip(at("right_mc"))->gotoAndPlay(9);
  driver_.step(3);
  EXPECT_EQ(entries_[20], 1);
  EXPECT_EQ(mainFrame(), 1);
}

TEST_F(Feedback, TheLabelIsReadFromTheFieldWhenItEnds) {
  fields().setText("nextLabel", "p1");
  // Starts the clip by calling its method by name, with no use of the startClip helper.
  driver_.clip(at("wrong_mc"))->callMethod(kit::kStartMethod);
  EXPECT_TRUE(driver_.playing(at("wrong_mc")));
  // Three steps bring the clip to frame 5, still short of its end at 8. Had the label been read at
  // the start, the page would go to p1, frame 20.
  driver_.step(3);
  fields().setText("nextLabel", "p2");  // written while it plays
  driver_.step(3);
  EXPECT_EQ(mainFrame(), 25);
  EXPECT_TRUE(debugSaid("nextLabel")) << "a debug line names the field";
  EXPECT_TRUE(debugSaid("p2")) << "and the label read";
}

TEST_F(Feedback, AnEmptyOrUnknownFieldLeavesThePageWhereItIs) {
  for (bool known : {true, false}) {
    // Cleared on each pass so that the second can't succeed on the first one's debug line. The
    // second pass also starts the clip from its rest on frame 8.
    debug_.clear();
    if (known) fields().setText("nextLabel", "");
    else fields().erase("nextLabel");
    start("wrong_mc");
    driver_.step(6);
    EXPECT_EQ(driver_.frameOf(at("wrong_mc")), 8);
    EXPECT_EQ(mainFrame(), 1) << known;
    EXPECT_TRUE(debugSaid("nextLabel")) << known;
  }
  EXPECT_TRUE(entries_.empty());
}

TEST_F(Feedback, AStartFromAnotherClipsJumpArmsItToo) {
  // This clip has no "in", so frame 2 is where it starts; a plain jump there counts as a start,
  // and the end at 8 acts.
  driver_.clip(at("wrong_mc"))->gotoAndPlay(2);
  fields().setText("nextLabel", "p1");
  driver_.step(6);
  EXPECT_EQ(mainFrame(), 20);
}

// ---------------------------------------------------------------- click blocker

class Blocker : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    // The option lies under the blocker, which covers it.
    json blocker = symbol(kit::kClickBlocker, 2);
    // The blocker spans 400 by 300 and is placed after the option, so it lies above the option's
    // box, which runs from 50 to 150 both ways.
    blocker["draw"] = json::array({{{"rect", json::array({0, 0, 400, 300})}, {"fill", "#000000"}}});
    load({{"option", symbol(kit::kAnswer, 1, {{"label", "p2"}})},
          {"blocker", blocker},
          {"main", mainWith({placed("option", "option_mc", 50, 50), placed("blocker", "bloqueaBotones_mc")})}});
  }
};

TEST_F(Blocker, OffItDrawsNothingAndTheOptionsAnswer) {
  driver_.step(3);
  EXPECT_EQ(driver_.frameOf(at("bloqueaBotones_mc")), 1);
  EXPECT_FALSE(driver_.playing(at("bloqueaBotones_mc")));
  // Being invisible is what lets the click below pass through to the option.
  EXPECT_FALSE(driver_.find(at("bloqueaBotones_mc"))->visible);
  ASSERT_TRUE(driver_.click(at("option_mc")));
  EXPECT_EQ(mainFrame(), 25);
}

TEST_F(Blocker, OnItCoversTheOptionsAndSwallowsTheirClicks) {
  driver_.clip(at("bloqueaBotones_mc"))->gotoAndPlay(2);
  driver_.step(3);
  EXPECT_EQ(driver_.frameOf(at("bloqueaBotones_mc")), 2) << "frame 2 stops";
  EXPECT_FALSE(driver_.playing(at("bloqueaBotones_mc")));
  // A click on a named clip fails when something else is on top at that point.
  EXPECT_FALSE(driver_.click(at("option_mc"))) << "the blocker is on top";
  // The point lies inside both boxes. The click lands, but the blocker takes it, so the page stays
  // on 1.
  ASSERT_TRUE(driver_.clickAt(100, 100));
  driver_.step(2);
  EXPECT_EQ(mainFrame(), 1);
  EXPECT_TRUE(entries_.empty());
  // Off again, the option answers.
  driver_.clip(at("bloqueaBotones_mc"))->gotoAndStop(1);
  ASSERT_TRUE(driver_.click(at("option_mc")));
  EXPECT_EQ(mainFrame(), 25);
}

// ---------------------------------------------------------------- star meter, rest

TEST_F(KitFixture, StarMeterRestsOnEachFrameItIsSentTo) {
  load({{"stars", symbol(kit::kStarMeter, 6)}, {"main", mainWith({placed("stars", "estrellas_mc")})}});
  driver_.step(2);
  EXPECT_EQ(driver_.frameOf(at("estrellas_mc")), 1);
  // The order goes backwards too, from 5 to 3, and each jump asks the clip to play; four steps
  // later it must still stand where it was sent.
  for (int f : {2, 5, 3, 6}) {
    driver_.clip(at("estrellas_mc"))->gotoAndPlay(f);
    driver_.step(4);
    EXPECT_EQ(driver_.frameOf(at("estrellas_mc")), f);
    EXPECT_FALSE(driver_.playing(at("estrellas_mc")));
  }
}

TEST_F(KitFixture, RestStopsOnTheGivenFramesOnly) {
  // Without a frames list the kind rests on whichever frame it is sent to, so every_mc stays on 2
  // while some_mc plays on from 2 to 4.
  load({{"some", symbol(kit::kRest, 6, {{"frames", {1, 4}}})},
        {"every", symbol(kit::kRest, 6)},
        {"main", mainWith({placed("some", "some_mc"), placed("every", "every_mc", 200)})}});
  driver_.step(2);
  EXPECT_EQ(driver_.frameOf(at("some_mc")), 1);
  driver_.clip(at("some_mc"))->gotoAndPlay(2);
  driver_.clip(at("every_mc"))->gotoAndPlay(2);
  driver_.step(5);
  EXPECT_EQ(driver_.frameOf(at("some_mc")), 4) << "plays through 2 and 3, rests on 4";
  EXPECT_EQ(driver_.frameOf(at("every_mc")), 2);
}

// ---------------------------------------------------------------- params

TEST_F(KitFixture, BadParamsFailTheLoadNamingTheField) {
  // One faulty set of params, and the piece of the error that must name the field at fault.
  struct Case {
    std::string behaviour;
    json params;
    std::string said;
  };
  // Covers wrong types, unknown names, fields that exclude each other and fields that need a
  // partner. An index or a subfield appears in the path, as in frames[1] and write.value.
  const std::vector<Case> cases{
      {kit::kFeedback, {{"label", "p1"}, {"labelFrom", "nextLabel"}}, "params: label: give exactly one"},
      {kit::kFeedback, {{"label", 3}}, "params: label:"},
      {kit::kFeedback, {{"label", "p1"}, {"last", 2}}, "params: last:"},
      {kit::kFeedback, {{"label", "p1"}, {"lst", 9}}, "params: lst: unknown field"},
      {kit::kRest, {{"frames", {1, "x"}}}, "params: frames[1]: must be a frame number"},
      {kit::kAnswer, {{"label", "p1"}, {"write", {{"field", "a"}}}}, "params: write.value:"},
      {kit::kAnswer, {{"label", "p1"}, {"actAt", 5}}, "params: playFrom: playFrom and actAt go together"},
      {kit::kPrompt, json::object(), "params: last:"},
      {kit::kAnswer, {{"startAt", "1nn"}, {"label", "p1"}}, "params: startAt: needs start"},
      {kit::kAnswer, {{"start", "x_mc"}, {"startAt", 2}}, "params: startAt:"},
      {kit::kAnswer, {{"label", "p1"}, {"resume", true}}, "params: resume:"},
      {kit::kAnswer, {{"play", 3}}, "params: play:"},
      {kit::kAnswer, {{"resume", true}}, "params: label: give label, labelFrom, start or play"},
      {kit::kPrompt, {{"last", 5}, {"park", ""}}, "params: park:"},
      {kit::kPrompt, {{"last", 5}, {"parks", "p1"}}, "params: parks: unknown field"},
  };
  int n = 0;
  for (const Case& c : cases) {
    json s = {{"behaviour", c.behaviour}, {"frames", 10}, {"params", c.params}};
    // Each case is written as a package of its own, bad0, bad1 and so on, so the error can also be
    // checked for the package it names.
    std::string name = "bad" + std::to_string(n++);
    std::string error = write(name, {{"clip", s}, {"main", mainWith({placed("clip", "clip_mc")})}});
    EXPECT_NE(error.find("T/" + name), std::string::npos) << error;
    EXPECT_NE(error.find(c.said), std::string::npos) << c.behaviour << ": " << error;
  }
}

}  // namespace
}  // namespace kittest
