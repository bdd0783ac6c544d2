// The label-table form on a two-question test page: table frame 3, "p1" on 5
// (waits on 10), "p2" on 12 (waits on 20), "goFin" on 22, report on 26.
// bien_mc acts at its frame 8, mal_mc and mal2_mc at 12; r1/w1/j1/o1 stand on
// question 1's frames, r2/w2/o2 on question 2's; o1 and o2 are their own
// feedback (acting at 6) and turn the blocker on at their frame 2.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "runtime/debug.h"
#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::World;

// Drives the small page by exact frame counts. A click puts a feedback clip on its frame 2, so
// bien_mc acts 6 steps after the click, mal_mc 10 steps after and o1 or o2 4 steps after. Most
// expectations below follow from these three numbers.
class LabelTable : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no clip position, field or host call carries
  // over from one test to another.
  World w{pickonetest::smallContentDir()};
  void SetUp() override { ASSERT_TRUE(w.open("U1/L5P3")) << w.lastError; }
  // Plays to the frame and checks the page is there.
  void to(int frame) { ASSERT_TRUE(w.stepTo(frame)) << "at " << w.frame(); }
  // Steps n frames, recording every frame the page enters.
  std::vector<int> trace(int n) {
    std::vector<int> frames;
    for (int i = 0; i < n; ++i) {
      w.step();
      // Repeats in a row are dropped, so a page standing at its wait counts as one entry however
      // long it stands, while leaving a frame and coming back counts again. The frame held before
      // the first step is not an entry unless the page is still there after it.
      if (frames.empty() || frames.back() != w.frame()) frames.push_back(w.frame());
    }
    return frames;
  }
  int entries(const std::vector<int>& frames, int f) { return static_cast<int>(std::count(frames.begin(), frames.end(), f)); }
};

// nextLabel is written at the waits and not at the question labels. While question 2's prompt
// plays it therefore still says "p2", and several tests below depend on that.
TEST_F(LabelTable, TheTableFrameEmptiesNextLabelAndEachWaitSetsTheNextQuestionsLabel) {
  to(3);
  EXPECT_EQ(w.field("nextLabel"), "");
  to(9);
  EXPECT_EQ(w.field("nextLabel"), "");
  to(10);
  EXPECT_EQ(w.field("nextLabel"), "p2");
  EXPECT_FALSE(w.root()->isPlaying());
  ASSERT_TRUE(w.click("r1"));
  to(20);
  EXPECT_EQ(w.field("nextLabel"), "goFin");
  // Reading a field nobody set gives an empty string and no failure.
  EXPECT_EQ(w.field("noSuchField"), "");
}

TEST_F(LabelTable, ARightFeedbackRestartedWhilePlayingActsOnceAfterTheLastStart) {
  to(10);
  ASSERT_TRUE(w.click("r1"));
  w.step(4);
  EXPECT_EQ(w.frameOf("bien_mc"), 6);
  ASSERT_TRUE(w.click("r1"));
  EXPECT_EQ(w.frameOf("bien_mc"), 2);
  // The second click put bien_mc back on 2, so five steps bring it to 7, one short of acting. The
  // first start would have acted on the second of these steps.
  auto frames = trace(5);
  EXPECT_EQ(w.frame(), 10) << "the first start must not act";
  frames = trace(1);
  EXPECT_EQ(entries(frames, 12), 1);
  EXPECT_EQ(w.frameOf("bien_mc"), 8);
  EXPECT_FALSE(w.clip("bien_mc")->isPlaying());
  ASSERT_TRUE(w.click("r2"));  // bien_mc restarted for question 2 acts again, at its own end
  // Frame 20 has not been reached, so nextLabel is still "p2". The page plays 13 to 17 and the
  // sixth step throws it back to 12.
  frames = trace(6);
  EXPECT_EQ(entries(frames, 12), 1) << "nextLabel still p2 during question 2's prompt: asked again";
  // Long enough to reach the wait on 20 and stand there, so a second action by the resting bien_mc
  // would show as another entry of 12.
  frames = trace(30);
  EXPECT_EQ(entries(frames, 12), 0) << "it acts once";
}

TEST_F(LabelTable, WrongThenRightWrongEndingFirstAsksAgainThenTheRightEndGoesOn) {
  to(10);
  ASSERT_TRUE(w.click("w1"));
  // Leaves mal_mc on 8, four steps from acting, while bien_mc will need six from its click. The
  // wrong feedback therefore ends first although both play together.
  w.step(6);
  ASSERT_TRUE(w.click("r1"));
  w.step(4);  // mal_mc reaches 12: back to p1, the prompt again
  EXPECT_EQ(w.frame(), 5);
  w.step(2);  // bien_mc reaches 8 with nextLabel still "p2" from the first wait
  EXPECT_EQ(w.frame(), 12);
}

// Here both start on the same frame, so bien_mc acts after 6 steps and mal_mc 4 steps later, when
// its question is no longer the one being asked.
TEST_F(LabelTable, WrongThenRightRightEndingFirstTheWrongEndDoesNotPullTheChildBack) {
  to(10);
  ASSERT_TRUE(w.click("w1"));
  ASSERT_TRUE(w.click("r1"));
  w.step(6);
  EXPECT_EQ(w.frame(), 12);
  w.step(4);  // mal_mc ends while question 2 is asked: the page stays on
  EXPECT_EQ(w.frameOf("mal_mc"), 12);
  // Four frames on from p2 at 12: had mal_mc acted, the page would be back on 5.
  EXPECT_EQ(w.frame(), 16);
  to(20);
  EXPECT_EQ(w.field("nextLabel"), "goFin");
}

TEST_F(LabelTable, TheWrongOptionThatAlsoJumpsAsksAtOnceAndOnceMoreAtItsFeedbacksEnd) {
  to(10);
  ASSERT_TRUE(w.click("j1"));
  EXPECT_EQ(w.frame(), 5);
  EXPECT_EQ(w.frameOf("mal_mc"), 2);
  // The jump made by the click happened before tracing, so it is not counted. The page plays 6 to
  // 10 and waits, mal_mc reaches 12 on the tenth step and the page enters 5; the eleventh step
  // only moves it on to 6.
  auto frames = trace(11);
  EXPECT_EQ(entries(frames, 5), 1) << "mal_mc's end asks question 1 again";
}

// On frame 5 the table has been emptied and no wait has filled nextLabel yet, so the right answer
// has nowhere to go. It must still turn the blocker off and leave a debug line.
TEST_F(LabelTable, ARightAnswerEndingWhileNextLabelIsEmptyLeavesThePageWhereItIs) {
  to(5);
  std::vector<std::string> lines;
  rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(w.click("o1"));
  EXPECT_EQ(w.frameOf("blocker_mc"), 2);
  w.step(4);  // o1 acts at its 6 on frame 9, before the first wait
  // The sink holds a reference to the local lines, so it has to be taken off before the test
  // returns.
  rt::setDebugSink(nullptr);
  EXPECT_EQ(w.frame(), 9);
  EXPECT_EQ(w.frameOf("blocker_mc"), 1) << "else question 1 could no longer be answered";
  bool named = false;
  for (const auto& l : lines) named = named || l.find("nextLabel") != std::string::npos;
  EXPECT_TRUE(named);
  to(10);
  // Shows by an actual click that the options can be reached again, beyond the blocker's frame
  // number.
  ASSERT_TRUE(w.click("w1"));
  EXPECT_EQ(w.frameOf("mal_mc"), 2);
}

// blocker_mc on frame 2 covers the options and on frame 1 it is off. While it is on, click returns
// false and no feedback starts.
TEST_F(LabelTable, TheBlockerTakesEveryClickUntilTheNextQuestionsLabel) {
  to(10);
  ASSERT_TRUE(w.click("o1"));
  EXPECT_EQ(w.frameOf("blocker_mc"), 2);
  EXPECT_FALSE(w.click("w1")) << "the blocker lies over the options";
  EXPECT_EQ(w.frameOf("mal_mc"), 1);
  EXPECT_FALSE(w.click("o1"));
  // o1 acts 4 steps after the first click; the refused second click must not have restarted it.
  w.step(4);
  EXPECT_EQ(w.frame(), 12);
  EXPECT_EQ(w.frameOf("blocker_mc"), 1);
  EXPECT_TRUE(w.click("w2"));
  EXPECT_EQ(w.frameOf("mal2_mc"), 2);
}

TEST_F(LabelTable, TheBlockerIsOffWhenARightAnswerDuringThePromptReplaysTheQuestion) {
  to(10);
  ASSERT_TRUE(w.click("r1"));
  w.step(6);
  ASSERT_EQ(w.frame(), 12);
  ASSERT_TRUE(w.click("o2"));  // nextLabel still "p2": question 2 is asked again
  EXPECT_EQ(w.frameOf("blocker_mc"), 2);
  w.step(4);
  // Without the jump the page would have played on to 16, so 12 means question 2 was asked again.
  EXPECT_EQ(w.frame(), 12);
  EXPECT_EQ(w.frameOf("blocker_mc"), 1);
  EXPECT_TRUE(w.click("w2"));
}

TEST_F(LabelTable, BackDuringAFeedbackLeavesAndTheFeedbackNeverActs) {
  to(10);
  ASSERT_TRUE(w.click("r1"));
  w.step(3);
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L5P3", "menu unidad1"}));
  EXPECT_EQ(w.movie(), nullptr);
  // bien_mc had three frames left before acting. Stepping well past that point with no movie
  // loaded must do no harm.
  w.step(20);
}

TEST_F(LabelTable, APausedFeedbackGoesOnWhereItStoodAndRestingClipsStayAtRest) {
  to(10);
  ASSERT_TRUE(w.click("w1"));
  w.step(3);
  ASSERT_TRUE(w.click("pause_btn"));
  // The frame is read after the pause click and compared with itself later, so the test does not
  // depend on how far the clip had come.
  int at = w.frameOf("mal_mc");
  w.step(5);
  EXPECT_EQ(w.frameOf("mal_mc"), at);
  ASSERT_TRUE(w.click("play_btn"));
  // Play has to resume just the clips that were running when paused; starting the resting ones
  // would show feedback nobody asked for.
  EXPECT_EQ(w.frameOf("bien_mc"), 1);
  EXPECT_EQ(w.frameOf("mal2_mc"), 1);
  EXPECT_EQ(w.frameOf("blocker_mc"), 1);
  w.step(1);
  EXPECT_EQ(w.frameOf("mal_mc"), at + 1);
  EXPECT_EQ(w.frameOf("bien_mc"), 1);
}

// A broken copy of the test page, loaded from a folder of its own.
class BrokenTable : public ::testing::Test {
 protected:
  // Gives back the load error for one damaged package. The original is parsed and changed in
  // memory, then written to a new folder, so each case starts from an undamaged page and the
  // source file is never touched.
  std::string load(const std::function<void(nlohmann::json&)>& breakIt) {
    namespace fs = std::filesystem;
    fs::path d = fs::temp_directory_path() / ("course-pick-one-bad-" + std::to_string(std::random_device{}()));
    fs::create_directories(d / "U1");
    // The shared content is linked, not copied. Deleting the folder at the end removes the link
    // and leaves its target alone.
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", d / "shared");
    std::ifstream in(std::string(PICK_ONE_TEST_PACKAGES) + "/U1/L5P3.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    breakIt(doc);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the World reads it.
    std::ofstream(d / "U1" / "L5P3.json") << doc.dump();
    World w(d.string());
    EXPECT_FALSE(w.open("U1/L5P3"));
    fs::remove_all(d);
    return w.lastError;
  }
};

TEST_F(BrokenTable, ALoadFailsNamingTheFieldThatNamesWhatThePageLacks) {
  struct Case {
    // Must appear in the error text exactly as written, list index included.
    const char* field;
    std::function<void(nlohmann::json&)> breakIt;
  } cases[] = {
      {"activityTable.questions[1].label", [](nlohmann::json& d) { d["tables"]["activityTable"]["questions"][1]["label"] = "p9"; }},
      {"activityTable.questions[1].wait", [](nlohmann::json& d) { d["tables"]["activityTable"]["questions"][1]["wait"] = 99; }},
      {"activityTable.labelTable.entries[2]", [](nlohmann::json& d) { d["tables"]["activityTable"]["labelTable"]["entries"][2] = "fin"; }},
      {"activityTable.blocker", [](nlohmann::json& d) { d["tables"]["activityTable"]["blocker"] = "nadie_mc"; }},
      {"activityTable", [](nlohmann::json& d) { d["tables"].erase("activityTable"); }},
      {"symbols.mal2.params.label", [](nlohmann::json& d) { d["symbols"]["mal2"]["params"]["label"] = "p3"; }},
      {"symbols.wrong2.params.start", [](nlohmann::json& d) { d["symbols"]["wrong2"]["params"]["start"] = "mal3_mc"; }},
      {"symbols.ownRight.params.sendAt.clip", [](nlohmann::json& d) { d["symbols"]["ownRight"]["params"]["sendAt"]["clip"] = "x"; }},
      {"symbols.wrong2.params.play", [](nlohmann::json& d) { d["symbols"]["wrong2"]["params"]["play"] = "nadie_mc"; }},
      {"symbols.wrong2.params.startAt", [](nlohmann::json& d) { d["symbols"]["wrong2"]["params"]["startAt"] = "9n"; }},
      {"symbols.wrong2.params.hide", [](nlohmann::json& d) { d["symbols"]["wrong2"]["params"]["hide"] = "nadie"; }},
      {"symbols.wrong2.params.over", [](nlohmann::json& d) { d["symbols"]["wrong2"]["params"]["over"] = "nadie_mc"; }},
      {"activityTable.labelTable.nextAt[0].entry", [](nlohmann::json& d) {
         // The outer braces make a list holding one object, which is why the error speaks of
         // nextAt[0].
         d["tables"]["activityTable"]["labelTable"]["nextAt"] = {{{"frame", 4}, {"entry", 40}}};
       }},
      {"activityTable.labelTable.entries[0]", [](nlohmann::json& d) {
         d["tables"]["activityTable"]["labelTable"]["entries"][0] = "fin";
         d["tables"]["activityTable"]["labelTable"]["nextAt"] = {{{"frame", 4}, {"entry", 0}}};
       }},
      {"symbols.right.params.park", [](nlohmann::json& d) {
         // Behaviour and params are replaced together, so that park is read as a param of
         // kit.prompt.
         d["symbols"]["right"]["behaviour"] = "kit.prompt";
         d["symbols"]["right"]["params"] = {{"last", 2}, {"park", "preg9"}};
       }},
  };
  for (const auto& c : cases) {
    // The checks below do not stop the loop, so one run shows every case that fails.
    std::string error = load(c.breakIt);
    EXPECT_NE(error.find("L5P3.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.field << " / " << error;
  }
}

TEST(PickOneClips, AMissingClipToStartWritesADebugLineAndNothingElse) {
  World w(pickonetest::smallContentDir());
  ASSERT_TRUE(w.open("U1/L5P3"));
  ASSERT_TRUE(w.stepTo(10));
  // Renamed only after the page has loaded, because the load itself refuses names it cannot find.
  // The option's lookup by name then fails at the moment of the click.
  w.root()->getChildByName("mal_mc")->name = "renamed";
  std::vector<std::string> lines;
  rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  // The option still takes the click; only the start of its feedback is dropped.
  EXPECT_TRUE(w.click("w1"));
  rt::setDebugSink(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("mal_mc"), std::string::npos);
  EXPECT_EQ(w.frame(), 10);
}

}  // namespace
