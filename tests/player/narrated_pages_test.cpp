// The narrated pages of lessons 1 and 2, played headless from their first
// frame to the hand-over with the scripted platform.
#include <gtest/gtest.h>

#include "page_world.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

struct PageCase {
  const char* tag;
  int report;
  int framesAfterAnswer;  // ticks from the answer to the hand-over
  std::vector<std::string> calls;
  bool plain;
};

std::string nameOf(const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag; }

class NarratedPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(NarratedPage, PlaysFromSetupToTheHandOver) {
  const PageCase& c = GetParam();
  World w(playertest::realContentDir());
  w.host.state.v_modulo_pasosLeccionesApp = "1";
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag)) << w.lastError;
  player::PagePlayer* page = w.page();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->row().report, c.report);

  struct Ran {
    int frame;
    player::Cue cue;
    int shown;  // the frame the page showed when the cue ran
  };
  std::vector<Ran> ran;
  rt::Clip* root = w.root();
  page->cues().observer = [&](int f, const player::Cue& cue) { ran.push_back({f, cue, root->currentFrame()}); };

  // The loop runs late now and then: the clock jumps, frames still come one by one.
  int celuRun = 0;
  std::vector<int> celuRuns;
  bool mouthMoved = false;
  for (int i = 0; w.frame() != c.report && i < 5000; ++i) {
    if (i % 5 == 0) w.driver.clock().advance(150 + (i % 3) * 400);
    w.step();
    if (rt::Clip* arm = w.clip("casp.brazo1")) {
      if (arm->currentFrameLabel() == "celu") {
        ++celuRun;
      } else if (celuRun) {
        celuRuns.push_back(celuRun);
        celuRun = 0;
      }
    }
    if (c.plain) mouthMoved = mouthMoved || w.clip("casp.cara.boca")->currentFrame() != 1;
  }
  ASSERT_EQ(w.frame(), c.report);

  // Every cue ran once, in the sheet's order, on its own frame.
  std::vector<Ran> expected;
  for (const auto& f : page->cues().sheet().frames)
    for (const auto& cue : f.cues) expected.push_back({f.frame, cue, f.frame});
  ASSERT_EQ(ran.size(), expected.size());
  for (std::size_t i = 0; i < ran.size(); ++i) {
    EXPECT_EQ(ran[i].frame, expected[i].frame) << i;
    EXPECT_EQ(ran[i].shown, expected[i].frame) << i;
    EXPECT_EQ(ran[i].cue, expected[i].cue) << i;
  }
  if (c.plain) {
    EXPECT_FALSE(mouthMoved);
  }
  if (std::string(c.tag) == "L1P3") {
    EXPECT_EQ(celuRuns, std::vector<int>(8, 7));
  }

  // The report carries the page's number.
  ASSERT_EQ(w.http.requests().size(), 1u);
  std::string number = std::to_string(page->row().number);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">" + number + "</nombre_paso>"),
            std::string::npos);
  EXPECT_NE(w.http.last().body.find("<paso xsi:type=\"xsd:string\">1</paso>"), std::string::npos);

  // After the answer the page goes on by itself.
  w.answer(0, timeAnswer("1,2"));
  w.step();
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,2");
  int ticks = 0;
  while (w.host.calls.empty() && ticks < 3000) {
    w.step();
    ++ticks;
  }
  EXPECT_EQ(ticks, c.framesAfterAnswer);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + 2), c.calls);
  EXPECT_EQ(ran.size(), expected.size());  // the answer set off no cue
}

INSTANTIATE_TEST_SUITE_P(
    Lessons1And2, NarratedPage,
    ::testing::Values(PageCase{"L1P1", 875, 3, {"avancePaginas L1P1", "goMovie L1P2"}, true},
                      PageCase{"L1P2", 1804, 3, {"avancePaginas L1P2", "goMovie L1P3"}, false},
                      PageCase{"L1P3", 2252, 1, {"avancePaginas L1P3", "goMovie L1P4"}, false},
                      PageCase{"L1P6", 1649, 2, {"avancePaginas L1P6", "goMovie L1P7"}, false},
                      PageCase{"L1P7", 1718, 2, {"avancePaginas L1P7", "goMovie L1P8"}, true},
                      PageCase{"L1P11", 1678, 1, {"avancePaginas L1P11", "goMovie L1P12"}, false},
                      PageCase{"L1P12", 300, 1506, {"avancePaginas L1P12", "exitMovie L1P12"}, true},
                      PageCase{"L2P2", 1341, 3, {"avancePaginas L2P2", "goMovie L2P3"}, true},
                      PageCase{"L2P3", 1162, 1, {"avancePaginas L2P3", "goMovie L2P4"}, false},
                      PageCase{"L2P7", 924, 2, {"avancePaginas L2P7", "goMovie L2P8"}, true},
                      PageCase{"L2P11", 1245, 1, {"avancePaginas L2P11", "goMovie L2P12"}, true},
                      PageCase{"L2P12", 300, 1506, {"avancePaginas L2P12", "exitMovie L2P12"}, true}),
    nameOf);

TEST(TeacherPage, AStartPairOnATalkingTeacherRestartsTheMouthAndKeepsTheBodyMoving) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P2"));
  // The teacher talks and moves from the start; frame 402 stills and silences them.
  ASSERT_TRUE(w.stepTo(100));
  EXPECT_TRUE(w.clip("profe")->isPlaying());
  EXPECT_TRUE(w.clip("profe.boca")->isPlaying());
  ASSERT_TRUE(w.stepTo(402));
  EXPECT_FALSE(w.clip("profe")->isPlaying());
  EXPECT_EQ(w.clip("profe.boca")->currentFrame(), 1);
  ASSERT_TRUE(w.stepTo(612));
  int body = w.clip("profe")->currentFrame();
  ASSERT_TRUE(w.clip("profe.boca")->isPlaying());
  w.step();
  EXPECT_EQ(w.frame(), 613);
  EXPECT_EQ(w.clip("profe.boca")->currentFrame(), 2);
  EXPECT_TRUE(w.clip("profe.boca")->isPlaying());
  EXPECT_TRUE(w.clip("profe")->isPlaying());
  EXPECT_EQ(w.clip("profe")->currentFrame(), body % 30 + 1);
  // The narrator placed beside the teacher is touched by no cue.
  EXPECT_EQ(w.clip("casp.cara.boca")->currentFrame(), 1);
}

TEST(ArmPage, TwoClosesOnAClosedMouthChangeNothing) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P3"));
  ASSERT_TRUE(w.stepTo(2128));
  rt::Clip* mouth = w.clip("casp.cara.boca");
  ASSERT_EQ(mouth->currentFrame(), 1);
  for (int f : {2129, 2130}) {
    w.step();
    ASSERT_EQ(w.frame(), f);
    EXPECT_EQ(mouth->currentFrame(), 1);
    EXPECT_FALSE(mouth->isPlaying());
  }
}

TEST(ArmPage, PauseBetweenCuesRunsNoCueUntilPlayAndThenOnItsFrame) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P3"));
  std::vector<int> at;
  w.page()->cues().observer = [&](int f, const player::Cue&) { at.push_back(f); };
  ASSERT_TRUE(w.stepTo(340));
  at.clear();
  ASSERT_TRUE(w.click("pause_btn"));
  w.driver.clock().advance(30000);
  w.step(50);
  EXPECT_TRUE(at.empty());
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(348));
  EXPECT_EQ(at, std::vector<int>{348});
  EXPECT_EQ(w.driver.labelOf("loader.page.casp.brazo1"), "celu");
}

}  // namespace
