// The answer clip's steps that take an object away, play the option itself
// as it jumps, and answer the pointer entering it.
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using nlohmann::json;

const json kBox = json::array({{{"rect", json::array({0, 0, 100, 100})}, {"fill", "#88aaff"}}});

// A null behaviour gives a plain clip. Clips longer than one frame get "in" on frame 3, which is
// why started clips are expected on 3 in these tests.
json clip(int frames, const json& behaviour = json()) {
  json s = {{"frames", frames}, {"draw", kBox}};
  if (frames > 1) s["labels"] = {{"in", 3}};
  if (behaviour.is_object()) {
    s["behaviour"] = kit::kAnswer;
    s["params"] = behaviour;
  }
  return s;
}

json placed(const std::string& sym, const std::string& name, double x) {
  json p = {{"symbol", sym}, {"x", x}, {"y", 0}};
  if (!name.empty()) p["name"] = name;
  return p;
}

class AnswerSteps : public KitFixture {
 protected:
  void SetUp() override {
    // The boxes are 100 wide and placed 150 apart, so none covers another and a click or pointer
    // move reaches just the one named.
    KitFixture::SetUp();
    load({{"hider", clip(1, {{"hide", "alternativaMala"}, {"label", "p1"}, {"stop", true}})},
          {"selfAndJump", clip(12, {{"playFrom", "in"}, {"label", "p2"}, {"stop", true}})},
          {"hideThenOwn", clip(12, {{"hide", "alternativaMala"}, {"playFrom", "in"}, {"actAt", 12}, {"label", "p2"}, {"stop", true}})},
          {"hover", clip(1, {{"start", "bien_mc"}, {"over", "overBoton"}, {"stop", true}})},
          {"plain", clip(8)},
          {"main", mainWith({placed("hider", "hider", 0), placed("selfAndJump", "self", 150),
                             placed("hideThenOwn", "own", 300), placed("hover", "hover", 450),
                             placed("plain", "alternativaMala", 600), placed("plain", "overBoton", 750),
                             placed("plain", "bien_mc", 900)})}});
    // Nothing stops a plain clip from playing on load, so these two are parked on frame 1; a later
    // frame 3 then proves that a step started them.
    driver_.clip(at("overBoton"))->gotoAndStop(1);
    driver_.clip(at("bien_mc"))->gotoAndStop(1);
  }
  rt::DisplayObject* object(const std::string& name) { return main().find(name); }
};

TEST_F(AnswerSteps, HidingTakesTheObjectAwayAndTheJumpStillHappens) {
  rt::DisplayObject* mala = object("alternativaMala");
  // Set beforehand, so that finding it false afterwards shows the hiding cleared it.
  mala->buttonMode = true;
  ASSERT_TRUE(driver_.click(at("hider")));
  EXPECT_FALSE(mala->visible);
  EXPECT_FALSE(mala->mouseEnabled);
  EXPECT_FALSE(mala->buttonMode);
  EXPECT_FALSE(mala->useHandCursor);
  EXPECT_EQ(mainFrame(), 20);
  // Hidden, it takes no click at its place.
  EXPECT_FALSE(driver_.click(at("alternativaMala")));
}

TEST_F(AnswerSteps, AMissingObjectToHideWritesADebugLineAndTheJumpStillHappens) {
  // Renaming the object makes the lookup by name fail while the rest of the movie stays the same.
  main().find("alternativaMala")->name = "elsewhere";
  ASSERT_TRUE(driver_.click(at("hider")));
  EXPECT_TRUE(debugSaid("no alternativaMala on the main timeline to hide"));
  EXPECT_EQ(mainFrame(), 20);
}

TEST_F(AnswerSteps, PlayingItselfAsItJumpsRunsItsAnimationToItsLastFrameAndRests) {
  ASSERT_TRUE(driver_.click(at("self")));
  EXPECT_EQ(mainFrame(), 25) << "the page moved in the click";
  EXPECT_EQ(driver_.frameOf(at("self")), 3) << "the option plays from its in";
  // Frame 12 is nine steps from 3; the eleven left over show that the clip stays there and sends
  // the page no second time.
  driver_.step(20);
  EXPECT_EQ(driver_.frameOf(at("self")), 12);
  EXPECT_FALSE(driver_.playing(at("self")));
  EXPECT_EQ(entries_[25], 1);
}

TEST_F(AnswerSteps, HidingComesAtTheTouchAndTheJumpAtTheAnimationsEnd) {
  ASSERT_TRUE(driver_.click(at("own")));
  EXPECT_FALSE(object("alternativaMala")->visible);
  EXPECT_EQ(mainFrame(), 1);
  // Eight steps take the option from 3 to 11, one short of its actAt of 12. The ninth reaches 12
  // and sends the page to p2, frame 25.
  driver_.step(8);
  EXPECT_EQ(mainFrame(), 1);
  driver_.step(1);
  EXPECT_EQ(driver_.frameOf(at("own")), 12);
  EXPECT_EQ(mainFrame(), 25);
}

TEST_F(AnswerSteps, EachPointerEntryStartsTheRollOverClipAndChangesNoPage) {
  for (int entry = 0; entry < 3; ++entry) {
    // Going to another clip first makes the pointer leave, so each pass is a new entry. From the
    // second pass on, frame 3 shows a restart, since the clip had reached 5.
    ASSERT_TRUE(driver_.moveOnto(at("hider")));
    ASSERT_TRUE(driver_.moveOnto(at("hover"))) << entry;
    EXPECT_EQ(driver_.frameOf(at("overBoton")), 3) << entry;
    driver_.step(2);
    EXPECT_EQ(driver_.frameOf(at("overBoton")), 5) << "it plays on while the pointer stays";
  }
  EXPECT_EQ(mainFrame(), 1);
  EXPECT_EQ(driver_.frameOf(at("bien_mc")), 1) << "entering is no touch";
  // The same option has a start step as well, and only the click runs it.
  ASSERT_TRUE(driver_.click(at("hover")));
  EXPECT_EQ(driver_.frameOf(at("bien_mc")), 3);
}

TEST_F(AnswerSteps, BadStepParamsFailTheLoadNamingTheField) {
  // Calls write and not load, because load asserts that the package has no error. An empty name
  // and a number in place of a name must each be refused under their own field.
  EXPECT_NE(write("bad1", {{"o", clip(1, {{"label", "p1"}, {"hide", ""}})}, {"main", mainWith({placed("o", "o", 0)})}})
                .find("params: hide: must name"),
            std::string::npos);
  EXPECT_NE(write("bad2", {{"o", clip(1, {{"label", "p1"}, {"over", 4}})}, {"main", mainWith({placed("o", "o", 0)})}})
                .find("params: over:"),
            std::string::npos);
}

}  // namespace
}  // namespace kittest
