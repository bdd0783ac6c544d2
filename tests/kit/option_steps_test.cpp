// The option steps that act beside or instead of a jump: a clip started at a
// label of its own, the page let play on from where it stands, a clip played
// on from where it rests at the touch; and the prompt that parks the page at
// its question's label once spoken.
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using nlohmann::json;

class OptionSteps : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    load({{"token", symbol(kit::kRest, 12, {{"frames", {1, 12}}}, {{"3n", 6}})},
          {"sound", symbol(kit::kRest, 8, {{"frames", {1}}})},
          {"resume", symbol(kit::kAnswer, 1, {{"start", "token_mc"}, {"startAt", "3n"}, {"resume", true}})},
          {"wrong", symbol(kit::kAnswer, 10, {{"stop", true}, {"playFrom", "in"}, {"actAt", 8}, {"label", "p1"},
                                              {"play", "sound_mc"}},
                           {{"in", 2}})},
          {"main", mainWith({placed("token", "token_mc"), placed("sound", "sound_mc", 120),
                             placed("resume", "resume_mc", 240), placed("wrong", "wrong_mc", 360)})}});
    driver_.step(2);
  }
};

TEST_F(OptionSteps, AResumeStartsTheClipAtItsLabelAndLetsAStoppedPagePlayOnWithoutAJump) {
  ASSERT_EQ(mainFrame(), 1);
  ASSERT_TRUE(driver_.click(at("resume_mc")));
  EXPECT_EQ(driver_.frameOf(at("token_mc")), 6);
  EXPECT_TRUE(driver_.playing(at("token_mc")));
  EXPECT_TRUE(main().isPlaying());
  EXPECT_EQ(mainFrame(), 1) << "no jump";
  driver_.step();
  EXPECT_EQ(mainFrame(), 2);
  // On a playing page the touch starts the clip over and leaves the page be.
  driver_.step(3);
  ASSERT_TRUE(driver_.click(at("resume_mc")));
  EXPECT_EQ(driver_.frameOf(at("token_mc")), 6);
  EXPECT_EQ(mainFrame(), 5);
  driver_.step(10);
  EXPECT_EQ(driver_.frameOf(at("token_mc")), 12) << "the token rests where its animation ends";
  EXPECT_FALSE(driver_.playing(at("token_mc")));
}

TEST_F(OptionSteps, APlayAtTheTouchGoesOnFromWhereTheClipStandsAndTheOptionsOwnEndJumps) {
  ASSERT_TRUE(driver_.click(at("wrong_mc")));
  EXPECT_EQ(driver_.frameOf(at("wrong_mc")), 2);
  EXPECT_TRUE(driver_.playing(at("sound_mc")));
  driver_.step(3);
  EXPECT_EQ(driver_.frameOf(at("sound_mc")), 4);
  // A second touch while the sound plays starts the option over, not the sound.
  ASSERT_TRUE(driver_.click(at("wrong_mc")));
  EXPECT_EQ(driver_.frameOf(at("wrong_mc")), 2);
  EXPECT_EQ(driver_.frameOf(at("sound_mc")), 4);
  driver_.step(5);
  EXPECT_EQ(driver_.frameOf(at("sound_mc")), 1) << "one pass, then back to rest";
  EXPECT_FALSE(driver_.playing(at("sound_mc")));
  EXPECT_EQ(mainFrame(), 1);
  driver_.step();
  EXPECT_EQ(mainFrame(), 20) << "the option's frame 8 sent the page to p1";
  EXPECT_EQ(entries_[20], 1);
  // Touched again from its rest on frame 8, it plays the sound from its rest
  // again and sends the page back again.
  main().gotoAndStop(1);
  ASSERT_TRUE(driver_.click(at("wrong_mc")));
  EXPECT_TRUE(driver_.playing(at("sound_mc")));
  driver_.step(6);
  EXPECT_EQ(entries_[20], 2);
}

class ParkingPrompt : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    load({{"prompt", symbol(kit::kPrompt, 12, {{"last", 9}, {"park", "p2"}}, {{"in", 3}, {"normal", 11}})},
          {"main", mainWith({placed("prompt", "pregunta_mc")})}});
    driver_.step(2);
  }
};

TEST_F(ParkingPrompt, AtItsLastSpokenFrameItRestsOnNormalAndTheOnlyParkStopsThePageAtTheLabel) {
  main().play();
  driver_.step(3);
  ASSERT_TRUE(driver_.click(at("pregunta_mc")));
  EXPECT_EQ(driver_.frameOf(at("pregunta_mc")), 3);
  driver_.step(3);
  // Touched again during the replay: it starts over, and the page is parked once, at its end.
  ASSERT_TRUE(driver_.click(at("pregunta_mc")));
  driver_.step(5);
  EXPECT_NE(mainFrame(), 25);
  driver_.step();
  EXPECT_EQ(driver_.frameOf(at("pregunta_mc")), 11);
  EXPECT_FALSE(driver_.playing(at("pregunta_mc")));
  EXPECT_EQ(mainFrame(), 25);
  EXPECT_FALSE(main().isPlaying());
  EXPECT_EQ(entries_[25], 1);
  driver_.step(10);
  EXPECT_EQ(mainFrame(), 25);
  EXPECT_EQ(entries_[25], 1);
}

}  // namespace
}  // namespace kittest
