// Options inside a question clip: the plain option that never rests and the
// roll-over option, each sending its question clip to its label.
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using nlohmann::json;

// Each box is 100 high, so the question clips placed at y 0 and y 300 don't overlap.
json box(int x, int w) { return json::array({{{"rect", json::array({x, 0, w, 100})}, {"fill", "#88aaff"}}}); }

// The labels key is written only when there are labels; a plain option therefore loads with none
// at all, while a roll-over option brings its "over" frame this way.
json option(const json& params, int frames, const json& labels = json::object()) {
  json s = {{"behaviour", kit::kQuestionOption}, {"frames", frames}, {"params", params}, {"draw", box(0, 100)}};
  if (!labels.empty()) s["labels"] = labels;
  return s;
}

// A question clip of 60 frames ("mal" on 20, "bien" on 40) over a wide
// background, holding a right and a wrong option of one kind.
json question(const std::string& right, const std::string& wrong) {
  // The options are 100 wide at x 100 and x 300. They cover 100 to 200 and 300 to 400, so the
  // pointer is on one of them at most and the background alone fills the gap.
  return {{"frames", 60},
          {"labels", {{"mal", 20}, {"bien", 40}}},
          {"draw", box(0, 600)},
          {"placements", json::array({{{"symbol", right}, {"name", "right"}, {"x", 100}, {"y", 0}},
                                      {{"symbol", wrong}, {"name", "wrong"}, {"x", 300}, {"y", 0}}})}};
}

class QuestionOptions : public KitFixture {
 protected:
  void SetUp() override {
    KitFixture::SetUp();
    // The two roll-over options differ on purpose: overRight runs from 3 to 12 inside a clip of 14
    // frames, while overWrong runs from 2 to 10, its last frame.
    load({{"plainRight", option({{"label", "bien"}}, 8)},
          {"plainWrong", option({{"label", "mal"}}, 8)},
          {"overRight", option({{"label", "bien"}, {"rollOverEnd", 12}}, 14, {{"over", 3}})},
          {"overWrong", option({{"label", "mal"}, {"rollOverEnd", 10}}, 10, {{"over", 2}})},
          {"plainQuestion", question("plainRight", "plainWrong")},
          {"overQuestion", question("overRight", "overWrong")},
          {"main", mainWith({{{"symbol", "plainQuestion"}, {"name", "q1"}, {"x", 0}, {"y", 0}},
                             {{"symbol", "overQuestion"}, {"name", "q2"}, {"x", 0}, {"y", 300}}})}});
    // The question clips wait on a frame before their runs, as a question does.
    for (const char* q : {"q1", "q2"}) driver_.clip(at(q))->gotoAndStop(5);
  }
  int frameOf(const std::string& path) { return driver_.frameOf(at(path)); }
  bool playing(const std::string& path) { return driver_.playing(at(path)); }
};

TEST_F(QuestionOptions, APlainOptionNeverRestsAndSendsItsQuestionClipToItsLabelPlaying) {
  driver_.step(3);
  EXPECT_TRUE(playing("q1.right"));
  ASSERT_TRUE(driver_.click(at("q1.wrong")));
  EXPECT_EQ(frameOf("q1"), 20);
  EXPECT_TRUE(playing("q1"));
  // Four steps take the wrong run from 20 to about 24, so the next click lands in the middle of a
  // run and not on a resting clip.
  driver_.step(4);
  ASSERT_TRUE(driver_.click(at("q1.right")));
  EXPECT_EQ(frameOf("q1"), 40) << "an option answers during a run too";
  ASSERT_TRUE(driver_.click(at("q1.right")));
  EXPECT_EQ(frameOf("q1"), 40) << "and starts its run over";
  EXPECT_TRUE(playing("q1"));
}

TEST_F(QuestionOptions, ARollOverPlaysToItsEndOnceAndRestsAgain) {
  driver_.step(5);
  EXPECT_EQ(frameOf("q2.right"), 1);
  EXPECT_FALSE(playing("q2.right"));
  ASSERT_TRUE(driver_.moveOnto(at("q2.right")));
  EXPECT_EQ(frameOf("q2.right"), 3);
  EXPECT_TRUE(playing("q2.right"));
  // Nine steps from frame 3 reach 12, which is rollOverEnd, and the return to frame 1 happens
  // within that same step.
  driver_.step(9);
  EXPECT_EQ(frameOf("q2.right"), 1) << "its end frame sends it back";
  EXPECT_FALSE(playing("q2.right"));
  // Twenty steps are more than the clip's 14 frames, so an animation that started again by itself
  // would show here.
  driver_.step(20);
  EXPECT_EQ(frameOf("q2.right"), 1);
  EXPECT_EQ(frameOf("q2"), 5) << "a roll-over answers nothing";
}

TEST_F(QuestionOptions, ARollOverAgainDuringItsAnimationStartsItOver) {
  ASSERT_TRUE(driver_.moveOnto(at("q2.wrong")));
  driver_.step(4);
  EXPECT_EQ(frameOf("q2.wrong"), 6);
  // The pointer has to leave the wrong option before it can roll over it again, hence the detour
  // over the right one. No step follows, so both options still stand on their "over" frames, 2 and
  // 3.
  ASSERT_TRUE(driver_.moveOnto(at("q2.right")));
  ASSERT_TRUE(driver_.moveOnto(at("q2.wrong")));
  EXPECT_EQ(frameOf("q2.wrong"), 2);
  EXPECT_EQ(frameOf("q2.right"), 3) << "the other option had its own roll-over";
}

TEST_F(QuestionOptions, AClickDuringARollOverAnswersAtOnce) {
  ASSERT_TRUE(driver_.moveOnto(at("q2.right")));
  // Two steps from 3 leave the option on 5, well short of its end frame 12.
  driver_.step(2);
  ASSERT_TRUE(driver_.click(at("q2.right")));
  EXPECT_EQ(frameOf("q2"), 40);
  EXPECT_TRUE(playing("q2"));
  ASSERT_TRUE(driver_.click(at("q2.wrong")));
  EXPECT_EQ(frameOf("q2"), 20) << "a wrong option during the right run switches to the wrong run";
}

TEST_F(QuestionOptions, BadParamsFailTheLoadNamingTheField) {
  // The option here has 10 frames, so a rollOverEnd of 1 is inside the clip and is still refused.
  // The last case shows that "over" is a label of the clip and not a param.
  const std::vector<std::pair<json, std::string>> cases = {
      {json::object(), "params: label"},
      {{{"label", ""}}, "params: label"},
      {{{"label", "bien"}, {"rollOverEnd", 1}}, "params: rollOverEnd"},
      {{{"label", "bien"}, {"over", 3}}, "params: over: unknown field"},
  };
  for (const auto& [params, field] : cases) {
    std::string error = write("bad", {{"o", option(params, 10)}, {"main", mainWith({{{"symbol", "o"}, {"name", "o"}}})}});
    EXPECT_NE(error.find(field), std::string::npos) << params.dump() << " -> " << error;
  }
}

}  // namespace
}  // namespace kittest
