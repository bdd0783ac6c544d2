// The narrated pages of lessons 1 and 2, played headless from their first
// frame to the hand-over with the scripted platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "page_world.h"

using playertest::timeAnswer;
using playertest::World;

namespace {

// The expected run of one page: the frame it reports on, how many ticks follow the answer, and the
// host calls that close it. The tag both finds the page under U1 and names the test.
struct PageCase {
  const char* tag;
  // The frame where the page stops and sends its time report; the first loop of the test runs up
  // to it.
  int report;
  int framesAfterAnswer;  // ticks from the answer to the hand-over (to the rest frame on a resting page)
  // Compared with the front of the host's call list, so further calls after these are allowed.
  std::vector<std::string> calls;
  // True where the narrator's mouth must stay on frame 1 all the way to the report.
  bool plain;
  // 0 means the page hands over without waiting. L3P12 reports at 300 and rests 1505 ticks later,
  // at 1805.
  int rest = 0;  // a closing page's rest frame, where it waits for the child
};

// How a cue leaves its clip.
void expectLeftByCue(const World& w, const player::Cue& cue, int frame) {
  // A missing clip ends just this helper, because a fatal assertion returns from the function it
  // stands in; the page test itself goes on to the next cue.
  rt::Clip* c = w.clip(cue.target);
  ASSERT_NE(c, nullptr) << cue.target << " at " << frame;
  using K = player::CueKind;
  switch (cue.kind) {
    case K::MouthOpen:
    case K::ArmPlay:
      // Both kinds must leave the clip running from frame 2, even if it was already playing, so a
      // start on a running clip counts as a restart.
      EXPECT_EQ(c->currentFrame(), 2) << cue.target << " at " << frame;
      EXPECT_TRUE(c->isPlaying()) << cue.target << " at " << frame;
      break;
    case K::MouthClose:
      EXPECT_EQ(c->currentFrame(), 1) << cue.target << " at " << frame;
      EXPECT_FALSE(c->isPlaying()) << cue.target << " at " << frame;
      break;
    // The frame is left unchecked, since a body goes on from where it stood instead of jumping
    // back.
    case K::BodyPlay: EXPECT_TRUE(c->isPlaying()) << cue.target << " at " << frame; break;
    case K::BodyStop: EXPECT_FALSE(c->isPlaying()) << cue.target << " at " << frame; break;
    case K::ArmPose:
      // A pose is named by its label rather than a frame number, and the arm has to stand still on
      // it.
      EXPECT_EQ(c->currentFrameLabel(), cue.label) << cue.target << " at " << frame;
      EXPECT_FALSE(c->isPlaying()) << cue.target << " at " << frame;
      break;
    default: break;
  }
}

// What a mouth or body shows between rows: talking or moving, or standing on a frame.
int stateOf(const rt::Clip* c) { return !c ? -1 : (c->isPlaying() ? 0 : c->currentFrame()); }

// The tag serves as the test name suffix, which must be unique within one instantiation and hold
// just letters, digits and underscores.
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
  page->cues().observer = [&](int f, const player::Cue& cue) {
    ran.push_back({f, cue, root->currentFrame()});
    expectLeftByCue(w, cue, f);
  };
  // The mouths and bodies the sheet acts on, and the rows that act on each.
  std::map<std::string, std::set<int>> rowsOf;
  for (const auto& f : page->cues().sheet().frames)
    for (const auto& cue : f.cues)
      if (cue.kind != player::CueKind::ArmPose && cue.kind != player::CueKind::ArmPlay) rowsOf[cue.target].insert(f.frame);
  std::map<std::string, int> before;

  // The course's loop, turning every 10 ms, runs late now and then: the clock
  // jumps, and the frames come one a turn until the page has caught up.
  int celuRun = 0;
  std::vector<int> celuRuns;
  bool mouthMoved = false;
  const std::uint64_t start = w.driver.clock().nowMs();
  long turnedFrames = 0;
  for (int i = 0; w.frame() != c.report && i < 200000; ++i) {
    w.driver.clock().advance(i % 40 == 39 ? 150 + (i / 40 % 3) * 400 : 10);
    if (!w.driver.turn()) continue;
    ++turnedFrames;
    // Between its rows no cued clip changes but by its own talking or moving.
    for (const auto& [target, rows] : rowsOf) {
      int now = stateOf(w.clip(target));
      if (w.frame() > 2 && before.count(target) && !rows.count(w.frame())) {
        EXPECT_EQ(now, before[target]) << target << " changed at frame " << w.frame();
      }
      before[target] = now;
    }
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
  // The late frames were all run: with the clock held, the loop catches up to
  // one frame for every frame's time since the first turn, and no more.
  while (w.driver.turn()) ++turnedFrames;
  // (Give or take the one frame that falls due on the very millisecond.)
  const auto owed = static_cast<long>((w.driver.clock().nowMs() - start) * 24 / 1000 + 1);
  EXPECT_GE(turnedFrames, owed - 1);
  EXPECT_LE(turnedFrames, owed);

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
  // Each phone pose holds 7 frames before the arm moves.
  std::size_t poses = 0;
  for (const auto& e : expected) poses += e.cue.kind == player::CueKind::ArmPose;
  EXPECT_EQ(celuRuns, std::vector<int>(poses, 7));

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
  while (w.host.calls.empty() && ticks < 3000 && !(c.rest && w.frame() == c.rest)) {
    w.step();
    ++ticks;
  }
  EXPECT_EQ(ticks, c.framesAfterAnswer);
  if (c.rest) {
    // It rests there until the child leaves; play is one way off.
    w.step(100);
    EXPECT_EQ(w.frame(), c.rest);
    EXPECT_TRUE(w.host.calls.empty());
    ASSERT_TRUE(w.click("play_btn"));
    w.step();
  }
  ASSERT_GE(w.host.calls.size(), c.calls.size());
  EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + c.calls.size()), c.calls);
  EXPECT_EQ(ran.size(), expected.size());  // the answer set off no cue
}

// On a page that hands over, the tick count is the next-page frame less the report frame: L1P3 has
// 2253 - 2252 = 1. The two closing pages here count up to their exit frame and leave by
// themselves.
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

// The closing pages here rest first, and their expected calls hold no avancePaginas.
INSTANTIATE_TEST_SUITE_P(
    Lessons3And4, NarratedPage,
    ::testing::Values(PageCase{"L3P2", 1761, 1, {"avancePaginas L3P2", "goMovie L3P3"}, false},
                      PageCase{"L3P6", 2448, 1, {"avancePaginas L3P6", "goMovie L3P7"}, false},
                      PageCase{"L3P7", 1442, 1, {"avancePaginas L3P7", "goMovie L3P8"}, true},
                      PageCase{"L3P12", 300, 1505, {"exitMovie L3P12"}, true, 1805},
                      PageCase{"L4P11", 1454, 1, {"avancePaginas L4P11", "goMovie L4P12"}, false},
                      PageCase{"L4P12", 300, 1505, {"exitMovie L4P12"}, true, 1805}),
    nameOf);

// The rest frame is the report frame plus the ticks: L5P12 has 300 + 1505 = 1805, while L6P12 and
// L7P12 have 300 + 1506 = 1806.
INSTANTIATE_TEST_SUITE_P(
    Lessons4To8, NarratedPage,
    ::testing::Values(PageCase{"L4P2", 1735, 1, {"avancePaginas L4P2", "goMovie L4P3"}, false},
                      PageCase{"L4P3", 1072, 1, {"avancePaginas L4P3", "goMovie L4P4"}, false},
                      PageCase{"L4P7", 1000, 1, {"avancePaginas L4P7", "goMovie L4P8"}, true},
                      PageCase{"L5P2", 3956, 1, {"avancePaginas L5P2", "goMovie L5P3"}, false},
                      PageCase{"L5P5", 1335, 1, {"avancePaginas L5P5", "goMovie L5P6"}, false},
                      PageCase{"L5P7", 837, 1, {"avancePaginas L5P7", "goMovie L5P8"}, true},
                      PageCase{"L5P11", 3816, 1, {"avancePaginas L5P11", "goMovie L5P12"}, false},
                      PageCase{"L5P12", 300, 1505, {"exitMovie L5P12"}, true, 1805},
                      PageCase{"L6P2", 1027, 1, {"avancePaginas L6P2", "goMovie L6P3"}, false},
                      PageCase{"L6P7", 1940, 1, {"avancePaginas L6P7", "goMovie L6P8"}, true},
                      PageCase{"L6P12", 300, 1506, {"exitMovie L6P12"}, true, 1806},
                      PageCase{"L7P2", 1735, 1, {"avancePaginas L7P2", "goMovie L7P3"}, false},
                      PageCase{"L7P6", 1312, 1, {"avancePaginas L7P6", "goMovie L7P7"}, false},
                      PageCase{"L7P7", 1935, 1, {"avancePaginas L7P7", "goMovie L7P8"}, true},
                      PageCase{"L7P11", 1400, 1, {"avancePaginas L7P11", "goMovie L7P12"}, false},
                      PageCase{"L7P12", 300, 1506, {"exitMovie L7P12"}, true, 1806},
                      PageCase{"L8P1", 3035, 1, {"avancePaginas L8P1", "goMovie L8P2"}, false},
                      PageCase{"L8P2", 1476, 1, {"avancePaginas L8P2", "goMovie L8P3"}, false},
                      PageCase{"L8P3", 1195, 1, {"avancePaginas L8P3", "goMovie L8P4"}, false},
                      PageCase{"L8P6", 1355, 1, {"avancePaginas L8P6", "goMovie L8P7"}, false},
                      PageCase{"L8P7", 837, 1, {"avancePaginas L8P7", "goMovie L8P8"}, true},
                      PageCase{"L8P11", 1435, 1, {"avancePaginas L8P11", "goMovie L8P12"}, false}),
    nameOf);

// The page table of lessons 1 and 2, as the lessons' description gives it,
// against the packages: every narrated page is there with its row, its sheet's
// counts and its talkers.
struct TableRow {
  const char* tag;
  bool closing;
  // On a hand-over page withoutScript is nextPage - report - 1, so L1P1 has 878 - 875 - 1 = 2, and
  // exit follows nextPage. A closing page has nextPage 0 and counts up to its exit: 1806 - 300 - 1
  // = 1505.
  int report, nextPage, exit, withoutScript;
  // Several cues can share a frame: L1P2 has 8 cues on 4 frames.
  std::size_t cueFrames, cues;
  int first, last;  // 0: none
  // The counts add up to the number of cues; for L1P3 that is 23 + 20 + 8 + 8 = 59.
  std::map<std::string, int> byKind;
  bool teacher;
};

TEST(PageTable, EveryNarratedPageCarriesItsRow) {
  const std::vector<TableRow> table = {
      {"L1P1", false, 875, 878, 879, 2, 0, 0, 0, 0, {}, false},
      {"L1P2", false, 1804, 1807, 1808, 2, 4, 8, 402, 728,
       {{"BodyStop", 1}, {"MouthClose", 1}, {"BodyPlay", 3}, {"MouthOpen", 3}}, true},
      {"L1P3", false, 2252, 2253, 2254, 0, 51, 59, 3, 2191,
       {{"MouthClose", 23}, {"MouthOpen", 20}, {"ArmPose", 8}, {"ArmPlay", 8}}, false},
      {"L1P6", false, 1649, 1651, 1652, 1, 29, 29, 105, 1457, {{"MouthClose", 15}, {"MouthOpen", 14}}, false},
      {"L1P7", false, 1718, 1720, 1721, 1, 0, 0, 0, 0, {}, false},
      {"L1P11", false, 1678, 1679, 1680, 0, 4, 8, 237, 448,
       {{"BodyStop", 2}, {"MouthClose", 2}, {"BodyPlay", 2}, {"MouthOpen", 2}}, true},
      {"L1P12", true, 300, 0, 1806, 1505, 0, 0, 0, 0, {}, false},
      {"L2P2", false, 1341, 1344, 1345, 2, 0, 0, 0, 0, {}, false},
      {"L2P3", false, 1162, 1163, 1164, 0, 25, 25, 3, 1112, {{"MouthClose", 13}, {"MouthOpen", 12}}, false},
      {"L2P7", false, 924, 926, 927, 1, 0, 0, 0, 0, {}, false},
      {"L2P11", false, 1245, 1246, 1247, 0, 0, 0, 0, 0, {}, false},
      {"L2P12", true, 300, 0, 1806, 1505, 0, 0, 0, 0, {}, false},
  };
  // One world serves the whole table, which is why each round ends by unloading its page.
  World w(playertest::realContentDir());
  for (const TableRow& t : table) {
    SCOPED_TRACE(t.tag);
    // The row and the sheet are read straight from the package file, apart from the page that is
    // opened later in the same round.
    std::ifstream in(std::filesystem::path(playertest::realContentDir()) / "U1" / (std::string(t.tag) + ".json"));
    ASSERT_TRUE(in.good());
    nlohmann::json tables = nlohmann::json::parse(in)["tables"];
    player::PageRow row = player::readPageRow(tables["page"]);
    EXPECT_EQ(row.tag(), t.tag);
    EXPECT_EQ(row.form, t.closing ? player::PageForm::Closing : player::PageForm::HandOver);
    EXPECT_EQ(row.report, t.report);
    EXPECT_EQ(row.nextPage, t.nextPage);
    EXPECT_EQ(row.exit, t.exit);
    EXPECT_EQ(row.withoutScript, t.withoutScript);
    EXPECT_EQ(row.backLabel, "back" + std::to_string(row.number));
    EXPECT_TRUE(row.extraSteps.empty());  // frames 1 and 2 with nothing added
    // A page without a cue table passes a null value, which has to read as an empty sheet and not
    // as an error.
    player::CueSheet sheet = player::readCueSheet(tables.contains("cues") ? tables["cues"] : nlohmann::json());
    EXPECT_EQ(sheet.frames.size(), t.cueFrames);
    EXPECT_EQ(sheet.cueCount(), t.cues);
    // front() and back() must not be called on an empty list, so an empty sheet gives 0, as in the
    // table.
    EXPECT_EQ(sheet.empty() ? 0 : sheet.frames.front().frame, t.first);
    EXPECT_EQ(sheet.empty() ? 0 : sheet.frames.back().frame, t.last);
    std::map<std::string, int> byKind;
    // Kinds that do not occur get no entry, so the expected map must leave them out instead of
    // listing them with 0.
    for (const auto& f : sheet.frames)
      for (const auto& c : f.cues) ++byKind[player::cueKindName(c.kind)];
    EXPECT_EQ(byKind, t.byKind);
    // Its talkers stand on the stage.
    ASSERT_TRUE(w.open(std::string("U1/") + t.tag)) << w.lastError;
    EXPECT_NE(w.clip("casp"), nullptr);
    // Checked both ways: the teacher must be absent on the pages whose row says so.
    EXPECT_EQ(w.clip("profe") != nullptr, t.teacher);
    w.container->unload();
  }
}

TEST(PageTable, TheTeacherSheetsWhole) {
  // The flag is true for a start pair, body and mouth both going, and false for a stop pair.
  const std::map<std::string, std::vector<std::pair<int, bool>>> sheets = {
      {"L1P2", {{402, false}, {489, true}, {613, true}, {728, true}}},
      {"L1P11", {{237, false}, {324, true}, {350, false}, {448, true}}},
  };
  for (const auto& [tag, rows] : sheets) {
    std::ifstream in(std::filesystem::path(playertest::realContentDir()) / "U1" / (tag + ".json"));
    player::CueSheet sheet = player::readCueSheet(nlohmann::json::parse(in)["tables"]["cues"]);
    ASSERT_EQ(sheet.frames.size(), rows.size()) << tag;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& cues = sheet.frames[i].cues;
      EXPECT_EQ(sheet.frames[i].frame, rows[i].first) << tag;
      using K = player::CueKind;
      // Order counts in this comparison: the body's cue comes before the mouth's within a frame.
      std::vector<player::Cue> pair = rows[i].second
                                          ? std::vector<player::Cue>{{K::BodyPlay, "profe", 0, ""}, {K::MouthOpen, "profe.boca", 0, ""}}
                                          : std::vector<player::Cue>{{K::BodyStop, "profe", 0, ""}, {K::MouthClose, "profe.boca", 0, ""}};
      EXPECT_EQ(cues, pair) << tag << " frame " << rows[i].first;
    }
  }
}

TEST(TeacherPage, AStartPairOnATalkingTeacherRestartsTheMouthAndKeepsTheBodyMoving) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P2"));
  // The teacher talks and moves from the start; frame 402 stills and silences them.
  ASSERT_TRUE(w.stepTo(100));
  EXPECT_TRUE(w.clip("profe")->isPlaying());
  EXPECT_TRUE(w.clip("profe.boca")->isPlaying());
  ASSERT_TRUE(w.stepTo(402));
  EXPECT_FALSE(w.clip("profe")->isPlaying());
  // The mouth is parked on frame 1, the closed one, not just stopped wherever it was.
  EXPECT_EQ(w.clip("profe.boca")->currentFrame(), 1);
  ASSERT_TRUE(w.stepTo(612));
  // Taken one tick before the row at 613, to compare the body across it.
  int body = w.clip("profe")->currentFrame();
  ASSERT_TRUE(w.clip("profe.boca")->isPlaying());
  w.step();
  EXPECT_EQ(w.frame(), 613);
  // The mouth was already playing, so standing on frame 2 right at the row shows that it was
  // started afresh.
  EXPECT_EQ(w.clip("profe.boca")->currentFrame(), 2);
  EXPECT_TRUE(w.clip("profe.boca")->isPlaying());
  EXPECT_TRUE(w.clip("profe")->isPlaying());
  // The body's loop has 30 frames: from 12 it goes to 13, and from 30 back to 1. A restart by the
  // cue would break this step by one.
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
  // Steps frame by frame so that the mouth is checked after each of the two, not just at the end.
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
  // Drops the cues seen on the way to frame 340, so the list holds what runs from the pause on.
  at.clear();
  ASSERT_TRUE(w.click("pause_btn"));
  // Half a minute passes and 50 ticks run with the page paused; cues tied to elapsed time would
  // fire here.
  w.driver.clock().advance(30000);
  w.step(50);
  EXPECT_TRUE(at.empty());
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(348));
  // Covers frames 341 to 348: a single cue, neither repeated nor brought forward by the pause.
  EXPECT_EQ(at, std::vector<int>{348});
  EXPECT_EQ(w.driver.labelOf("loader.page.casp.brazo1"), "celu");
}

// A pause leaves the sound alone: the line that is speaking goes on to its
// end, and the next line waits until play brings the page to its frame.
TEST(NarratedLine, APauseInTheMiddleOfALineLetsItPlayOnAndTheNextWaitsForItsFrame) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P2"));
  const rt::SoundInfo& line = w.movie()->sounds.at("narracion_2");
  ASSERT_TRUE(w.stepTo(489));
  const std::uint64_t started = w.driver.clock().nowMs();
  ASSERT_TRUE(w.stepTo(500));
  ASSERT_TRUE(w.sound.isPlaying("narracion_2"));
  ASSERT_TRUE(w.click("pause_btn"));
  const std::size_t before = w.audio.log().size();
  for (int i = 0; i < 240; ++i) {  // ten seconds without a frame
    w.driver.clock().advance(42);
    w.step();
  }
  EXPECT_EQ(w.frame(), 500);
  std::vector<rt::RecordingAudio::Entry> during(w.audio.log().begin() + static_cast<long>(before), w.audio.log().end());
  ASSERT_EQ(during.size(), 1u) << "the line ends by itself, nothing else starts or stops";
  EXPECT_EQ(during[0].kind, rt::RecordingAudio::Entry::Stop);
  EXPECT_EQ(during[0].id, "narracion_2");
  EXPECT_GE(during[0].atMs, started + static_cast<std::uint64_t>(line.durationMs)) << "the pause cut the line short";
  EXPECT_EQ(w.audio.starts("narracion_3"), 0);
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(612));
  EXPECT_EQ(w.audio.starts("narracion_3"), 0) << "the next line came before its frame";
  w.step();
  EXPECT_EQ(w.frame(), 613);
  EXPECT_EQ(w.audio.starts("narracion_3"), 1);
  EXPECT_TRUE(w.audio.playing(w.audio.log().back().channel));
}

}  // namespace
