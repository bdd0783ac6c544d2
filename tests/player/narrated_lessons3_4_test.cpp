// The narrated pages of lessons 3 and 4: their cue sheets held whole to the
// speeches the lessons' description gives, the cues on their frames however
// the page is paused, the teacher talking through the report, the plain page's
// life, and the closing pages at rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "page_world.h"
#include "tests/player/cue_form.h"

using playertest::timeAnswer;
using playertest::World;
using K = player::CueKind;

namespace {

// A null clip is not closed, so a mouth that cannot be found fails the test instead of passing as
// shut.
bool closed(const rt::Clip* c) { return c && !c->isPlaying() && c->currentFrame() == 1; }

// Reads the sheet straight from the package's file, without opening the page, so that the sheet
// tests judge the data alone. A file that cannot be opened makes the parse throw, which fails the
// test.
player::CueSheet sheetOf(const std::string& tag) {
  std::ifstream in(std::filesystem::path(playertest::realContentDir()) / "U1" / (tag + ".json"));
  return player::readCueSheet(nlohmann::json::parse(in)["tables"]["cues"]);
}

// A sheet built from its speeches, each cue added at its frame in the order given.
class SheetFromSpeeches {
 public:
  // Frame 0 means that the speech has no such cue, and the call does nothing; the tables below use
  // it for a close outside a speech. Cues on one frame keep the order of the calls, and that order
  // is part of what is compared.
  void add(int frame, player::Cue cue) {
    if (frame) byFrame_[frame].push_back(std::move(cue));
  }
  // The map hands its rows out by rising frame, the order a sheet must have, so the speeches need
  // not be added in the order of their frames.
  std::vector<std::pair<int, std::vector<player::Cue>>> rows() const { return {byFrame_.begin(), byFrame_.end()}; }
  // The page's sheet is this one, with the counts its description totals.
  void expectIsTheSheetOf(const std::string& tag, std::size_t cues, std::size_t frames) const;

 private:
  std::map<int, std::vector<player::Cue>> byFrame_;
};

// Gives the read sheet the same shape as rows(), so that one comparison covers frames, kinds,
// targets, labels and the order inside a frame.
std::vector<std::pair<int, std::vector<player::Cue>>> rowsOf(const player::CueSheet& s) {
  std::vector<std::pair<int, std::vector<player::Cue>>> out;
  for (const auto& f : s.frames) out.emplace_back(f.frame, f.cues);
  return out;
}

// The two totals are checked apart from the rows. They are written by hand in each test, so a
// speech table and a sheet that were both changed in the same way still fail here.
void SheetFromSpeeches::expectIsTheSheetOf(const std::string& tag, std::size_t cues, std::size_t frames) const {
  player::CueSheet sheet = sheetOf(tag);
  EXPECT_EQ(rowsOf(sheet), rows());
  EXPECT_EQ(sheet.cueCount(), cues);
  EXPECT_EQ(sheet.frames.size(), frames);
}

player::Cue cue(K kind, const char* target, int frame = 0, const char* label = "") { return {kind, target, frame, label}; }

// ---------------------------------------------------------------- the sheets whole

TEST(Lesson3And4Sheets, TheDialogueAsItsSpeeches) {
  // A speech is one open and the closes that follow it. More than one close means that the sheet
  // repeats it, as 711 and 712 after the open on 685.
  struct Speech {
    const char* mouth;
    int open;  // 0: a close outside a speech
    std::vector<int> closes;
  };
  const char* head = "cabeza.boca";
  const char* casp = "casp.cara.boca";
  const std::vector<Speech> speeches = {
      {head, 0, {311}},          {head, 334, {512}},         {head, 530, {563}},        {head, 579, {617}},
      {head, 647, {673}},        {head, 685, {711, 712}},    {head, 750, {783}},        {head, 802, {833, 834}},
      {head, 871, {907}},        {head, 926, {963, 964}},    {head, 1001, {1027}},      {head, 1046, {1075, 1076}},
      {head, 1108, {1134}},      {head, 1153, {1179, 1180}}, {head, 1226, {1252}},      {head, 1271, {1298}},
      {head, 1338, {1355}},      {head, 1374, {1390}},       {head, 1421, {1447}},      {head, 1466, {1493}},
      {head, 1521, {1540}},      {head, 1559, {1580, 1581}}, {casp, 0, {1674}},         {casp, 1682, {1717}},
      {casp, 0, {1747}}};
  SheetFromSpeeches s;
  for (const auto& sp : speeches) {
    // The entries with open 0 add no cue here. Of the 25 entries 22 have an open, and six close
    // twice, which makes 31 closes: 53 cues. No two share a frame, so there are 53 frames too.
    s.add(sp.open, cue(K::MouthOpen, sp.mouth));
    for (int c : sp.closes) s.add(c, cue(K::MouthClose, sp.mouth));
  }
  s.expectIsTheSheetOf("L3P2", 53, 53);
}

TEST(Lesson3And4Sheets, TheArmPageAsItsSpeeches) {
  // A speech with a gesture begins with the pose, held for seven frames before mouth and arm start
  // together.
  struct Speech {
    int pose;  // 0: no gesture
    int open;  // 0: a close outside a speech
    std::vector<int> closes;
  };
  const std::vector<Speech> speeches = {
      {0, 0, {3}},          {0, 15, {81}},        {0, 101, {127}},      {0, 207, {238}},
      {330, 337, {358}},    {0, 433, {454}},      {516, 523, {550}},    {0, 631, {660}},
      {742, 749, {792}},    {0, 847, {889}},      {968, 975, {1001}},   {0, 1056, {1084}},
      {1214, 1221, {1243}}, {0, 1310, {1332, 1442}}, {1443, 1450, {1478}}, {0, 1539, {1560}},
      {1670, 1677, {1698}}, {0, 1759, {1780}},    {1890, 1897, {1918}}, {0, 1979, {1999, 2109}},
      {2110, 2117, {2136}}, {0, 2197, {2218, 2328}}, {0, 2353, {2381}}};
  SheetFromSpeeches s;
  for (const auto& sp : speeches) {
    if (sp.pose) {
      // Checks the table itself: 330 goes with 337 and 516 with 523. A mistyped number stops here
      // and not as a long difference between two sheets.
      ASSERT_EQ(sp.open, sp.pose + 7);
      s.add(sp.pose, cue(K::ArmPose, "casp.brazo1", 0, "celu"));
    }
    s.add(sp.open, cue(K::MouthOpen, "casp.cara.boca"));
    // Added after the MouthOpen, because the sheet has the mouth first on their shared frame. With
    // nine gestures the total is 22 opens, 26 closes, 9 poses and 9 plays: 66 cues. The plays add
    // no frame of their own, so 57 frames.
    if (sp.pose) s.add(sp.open, cue(K::ArmPlay, "casp.brazo1", 2));
    for (int c : sp.closes) s.add(c, cue(K::MouthClose, "casp.cara.boca"));
  }
  s.expectIsTheSheetOf("L3P6", 66, 57);
}

TEST(Lesson3And4Sheets, TheTeacherPageAsItsSpeeches) {
  // The teacher's body and mouth act as a pair, body first, on each open and each close. The last
  // speech, opened on 1278, has no close, so she is still talking when the page reaches its report
  // on 1454.
  struct Speech {
    int open;  // 0: a close outside a speech
    std::vector<int> closes;
  };
  const std::vector<Speech> speeches = {
      {0, {115}},           {125, {179, 189}},  {202, {241}},       {295, {334}},
      {394, {433}},         {504, {545, 586}},  {600, {645, 696}},  {710, {759, 810}},
      {824, {870, 917, 918}}, {932, {986, 1041}}, {1055, {1103, 1151}}, {1165, {1214, 1215, 1269, 1270}},
      {1278, {}}};
  SheetFromSpeeches s;
  for (const auto& sp : speeches) {
    s.add(sp.open, cue(K::BodyPlay, "profe"));
    s.add(sp.open, cue(K::MouthOpen, "profe.boca"));
    for (int c : sp.closes) {
      s.add(c, cue(K::BodyStop, "profe"));
      s.add(c, cue(K::MouthClose, "profe.boca"));
    }
  }
  // 12 opens and 23 closes make 35 frames, and the pair on each of them makes 70 cues.
  s.expectIsTheSheetOf("L4P11", 70, 35);
}

// Returns the whole tables, not just the cues, because the form check needs the stated form beside
// them. The caller gets its own copy and may break it.
nlohmann::json tablesOf(const std::string& tag) {
  std::ifstream in(std::filesystem::path(playertest::realContentDir()) / "U1" / (tag + ".json"));
  return nlohmann::json::parse(in)["tables"];
}


// A broken sheet fails the check with a line naming the frame and what is wrong there.
TEST(Lesson3And4Sheets, TheFormCheckNamesTheFrameOfEachFault) {
  // One way to break a sheet that keeps its form, and a piece of the line the check must then
  // give. The apply functions edit rows found by frame, so they depend on the real sheets having a
  // row there.
  struct Fault {
    const char* tag;
    const char* what;
    std::function<void(nlohmann::json&)> apply;
    const char* reported;
  };
  const std::vector<Fault> faults = {
      {"L3P2", "casp opens while the head talks",
       [](nlohmann::json& t) { playertest::cueRowAt(t, 1559)["cues"].push_back({"MouthOpen", "casp.cara.boca"}); },
       "frame 1559: two mouths talk at once"},
      {"L3P2", "a repeated open", [](nlohmann::json& t) { playertest::cueRowAt(t, 1493)["cues"][0][0] = "MouthOpen"; },
       "frame 1493: an open on a talking cabeza.boca"},
      {"L3P2", "a repeat of a close dropped", [](nlohmann::json& t) { playertest::cueRowAt(t, 834)["frame"] = 840; },
       "frame 834: a stated repeat on cabeza.boca that the rows do not make"},
      {"L3P6", "the pose a frame early", [](nlohmann::json& t) { playertest::cueRowAt(t, 1670)["frame"] = 1669; },
       "frame 1669: the next cue frame is not MouthOpen then ArmPlay 7 frames later"},
      {"L3P6", "arm before mouth",
       [](nlohmann::json& t) { std::swap(playertest::cueRowAt(t, 975)["cues"][0], playertest::cueRowAt(t, 975)["cues"][1]); },
       "frame 968: the next cue frame is not MouthOpen then ArmPlay"},
      {"L4P11", "the last speech closed before the report",
       [](nlohmann::json& t) {
         // Copies the closing pair of frame 1270 to frame 1400, behind the open on 1278 and ahead
         // of the report on 1454. The page's last cue on the mouth is then a close.
         nlohmann::json row = playertest::cueRowAt(t, 1270);
         row["frame"] = 1400;
         t["cues"].push_back(row);
       },
       "frame 1400: the last cue on profe.boca is no MouthOpen"},
      {"L4P11", "a body cue without its mouth's", [](nlohmann::json& t) { playertest::cueRowAt(t, 600)["cues"].erase(1); },
       "frame 600: not a teacher pair"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(std::string(f.tag) + ": " + f.what);
    // Read afresh for each fault, so that one broken sheet does not carry over into the next case.
    nlohmann::json t = tablesOf(f.tag);
    // The untouched sheet must pass first; without this, a reported line might have been there
    // before the fault was made.
    ASSERT_TRUE(playertest::checkCueForm(t).empty());
    f.apply(t);
    auto problems = playertest::checkCueForm(t);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    // One edit can break several rules at once, so the expected piece is looked for among all the
    // lines and further lines are allowed.
    EXPECT_NE(all.find(f.reported), std::string::npos) << all;
  }
}

// The page frame's values of each page.
TEST(Lesson3And4Pages, EachCarriesItsRow) {
  // In these rows 0 stands for a frame the page does not have: a closing page has no nextPage, and
  // a page that hands over has no rest.
  struct Row {
    const char* tag;
    const char* next;  // PNEXT
    int report, nextPage, exit, rest;
  };
  // On the pages that hand over, report, nextPage and exit follow one another, as 1761, 1762 and
  // 1763 on L3P2. The closing pages report on 300 and rest on 1805, one frame before their exit.
  const std::vector<Row> rows = {
      {"L3P2", "P3", 1761, 1762, 1763, 0},  {"L3P6", "P7", 2448, 2449, 2450, 0},
      {"L3P7", "P8", 1442, 1443, 1444, 0},  {"L3P12", "P1", 300, 0, 1806, 1805},
      {"L4P11", "P12", 1454, 1455, 1456, 0}, {"L4P12", "P1", 300, 0, 1806, 1805}};
  World w(playertest::realContentDir());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tag);
    ASSERT_TRUE(w.open(std::string("U1/") + r.tag)) << w.lastError;
    const player::PageRow& row = w.page()->row();
    EXPECT_EQ(row.tag(), r.tag);
    EXPECT_EQ(row.PNEXT, r.next);
    EXPECT_EQ(row.report, r.report);
    EXPECT_EQ(row.nextPage, r.nextPage);
    EXPECT_EQ(row.exit, r.exit);
    EXPECT_EQ(row.rest, r.rest);
    // The rest frame decides the expected form, so a row with a rest but the wrong form fails.
    EXPECT_EQ(row.form, r.rest ? player::PageForm::Resting : player::PageForm::HandOver);
    EXPECT_TRUE(row.extraSteps.empty());
    // A missing label reads as 0, which no row has as its exit, so it fails the comparison. The
    // exit must also be the page's last frame.
    EXPECT_EQ(w.root()->frameOfLabel("back" + std::to_string(row.number)).value_or(0), r.exit);
    EXPECT_EQ(w.root()->totalFrames(), r.exit);
    // One world serves all the rows, so the page is taken out before the next one opens.
    w.container->unload();
  }
}

TEST(Lesson3And4Pages, TheNamedObjectsStandInTheirScenes) {
  const std::map<std::string, std::vector<std::string>> objects = {
      {"L3P2", {"cabeza", "casp", "silla", "regla", "sacapunta"}},
      {"L3P6", {"casp"}},
      {"L4P11",
       {"profe", "casp", "silla", "basurero", "crayon", "regla", "sacapunta", "goma", "pincel", "tijeras", "cuaderno"}}};
  for (const auto& [tag, names] : objects) {
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open("U1/" + tag));
    ASSERT_TRUE(w.stepTo(400));
    for (const auto& n : names) EXPECT_NE(w.clip(n), nullptr) << tag << " " << n;
  }
}

// ---------------------------------------------------------------- cues in play

TEST(Lesson3And4Cues, APauseRunsNoCueAndAClosedMouthStaysClosedUntilItsNextOpen) {
  // The pause falls in a silent stretch: 520 lies between the close on 512 and the open on 530 in
  // L3P2. A pause or a play that set the mouth going would show at once.
  struct Case {
    const char* tag;
    int pauseAt;      // a frame between a close and the next open
    const char* mouth;
    int nextOpen;
  };
  for (const Case& c : {Case{"L3P2", 520, "cabeza.boca", 530}, Case{"L3P6", 455, "casp.cara.boca", 523},
                        Case{"L4P11", 250, "profe.boca", 295}}) {
    SCOPED_TRACE(c.tag);
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
    std::vector<int> ran;
    w.page()->cues().observer = [&](int f, const player::Cue&) { ran.push_back(f); };
    ASSERT_TRUE(w.stepTo(c.pauseAt));
    ASSERT_TRUE(closed(w.clip(c.mouth)));
    // Forgets the cues that ran on the way to the pause, so the list is empty unless one runs
    // during the 400 paused steps.
    ran.clear();
    ASSERT_TRUE(w.click("pause_btn"));
    w.step(400);
    EXPECT_EQ(w.frame(), c.pauseAt);
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(w.click("play_btn"));
    // After play, the mouth is checked on each frame up to the one before its next open, since
    // play must not open it early.
    while (w.frame() < c.nextOpen - 1) {
      w.step();
      ASSERT_TRUE(closed(w.clip(c.mouth))) << "frame " << w.frame();
    }
    w.step();
    EXPECT_TRUE(w.clip(c.mouth)->isPlaying());
    ASSERT_FALSE(ran.empty());
    // Just the last entry is compared, because other cues may run on the way: L3P6 poses the arm
    // on 516, before the open on 523.
    EXPECT_EQ(ran.back(), c.nextOpen);
  }
}

TEST(Lesson3And4Cues, TheMouthRunsBeforeTheArmAndThePoseHoldsSevenFrames) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L3P6"));
  std::vector<std::pair<int, K>> ran;
  w.page()->cues().observer = [&](int f, const player::Cue& c) { ran.emplace_back(f, c.kind); };
  // Frame 1443 carries a pose, and its gesture starts on 1450. The pause three frames into the
  // hold must not use any of it up.
  ASSERT_TRUE(w.stepTo(1443));
  EXPECT_EQ(w.driver.labelOf("loader.page.casp.brazo1"), "celu");
  // A pause inside the hold does not shorten it.
  ASSERT_TRUE(w.stepTo(1446));
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(100);
  ASSERT_TRUE(w.click("play_btn"));
  for (int f = 1447; f <= 1449; ++f) {
    w.step();
    ASSERT_EQ(w.frame(), f);
    EXPECT_EQ(w.driver.labelOf("loader.page.casp.brazo1"), "celu") << f;
  }
  // Leaves just the cues of frame 1450 to compare, where the order matters: mouth first, then arm.
  ran.clear();
  w.step();
  ASSERT_EQ(w.frame(), 1450);
  EXPECT_EQ(ran, (std::vector<std::pair<int, K>>{{1450, K::MouthOpen}, {1450, K::ArmPlay}}));
  EXPECT_TRUE(w.clip("casp.brazo1")->isPlaying());
  EXPECT_TRUE(w.clip("casp.cara.boca")->isPlaying());
  // A speech without a gesture leaves the arm as the gesture left it.
  ASSERT_TRUE(w.stepTo(1539));
  // The speech from 1539 has no gesture and the next pose stands on 1670, so the arm must show the
  // same frame on 1669.
  int armFrame = w.clip("casp.brazo1")->currentFrame();
  ASSERT_TRUE(w.stepTo(1669));
  EXPECT_EQ(w.clip("casp.brazo1")->currentFrame(), armFrame);
}

TEST(Lesson3And4Cues, TheBackButtonInAGestureStopsArmAndMouthAndNoLaterCueRuns) {
  World w(playertest::realContentDir());
  w.host.unloadOnLeave = false;
  ASSERT_TRUE(w.open("U1/L3P6"));
  // Inside the gesture that starts on 337 and closes on 358, so both arm and mouth are moving when
  // Back is pressed.
  ASSERT_TRUE(w.stepTo(340));
  // Set after the page has reached 340, so whatever it records ran after the child left.
  std::vector<int> ran;
  w.page()->cues().observer = [&](int f, const player::Cue&) { ran.push_back(f); };
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_FALSE(w.clip("casp.brazo1")->isPlaying());
  EXPECT_FALSE(w.clip("casp.cara.boca")->isPlaying());
  w.step(5);
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(w.http.requests().empty());
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"exitMovie L3P6"});
}

enum class Report { Withheld, Failed };

// Her last speech has no close, so neither a report still waiting nor a failed one may freeze the
// teacher while the page stands on its report frame.
class TeacherAtTheReport : public ::testing::TestWithParam<Report> {};

TEST_P(TeacherAtTheReport, KeepsTalkingAndMovingUntilTheChildLeaves) {
  World w(playertest::realContentDir());
  w.host.unloadOnLeave = false;
  ASSERT_TRUE(w.open("U1/L4P11"));
  // Between speeches the body halts where it stands and the next speech resumes it from there.
  ASSERT_TRUE(w.stepTo(1270));
  // 1270 is the last close before the final open on 1278. The body must keep this frame in
  // between: a BodyPlay that began at frame 1 would make her jump.
  int halted = w.clip("profe")->currentFrame();
  EXPECT_FALSE(w.clip("profe")->isPlaying());
  ASSERT_TRUE(w.stepTo(1277));
  EXPECT_EQ(w.clip("profe")->currentFrame(), halted);
  w.step();
  EXPECT_EQ(w.clip("profe")->currentFrame(), halted);  // resumed on this frame, moves from the next
  ASSERT_TRUE(w.stepTo(1454));
  if (GetParam() == Report::Failed) {
    ASSERT_TRUE(w.http.fail(0));
    w.step();
    EXPECT_EQ(w.clip("popMensajes")->currentFrame(), 4);
  }
  rt::Clip* body = w.clip("profe");
  rt::Clip* mouth = w.clip("profe.boca");
  // Taken when the page already stands still, so a different frame 20 steps later shows that the
  // body moves on its own.
  int before = body->currentFrame();
  w.step(20);
  EXPECT_EQ(w.frame(), 1454);
  EXPECT_TRUE(body->isPlaying());
  EXPECT_TRUE(mouth->isPlaying());
  EXPECT_NE(body->currentFrame(), before);
  EXPECT_TRUE(w.host.calls.empty());
  ASSERT_TRUE(w.click("btnUnload"));
  // Checked before any step: the click itself has to stop body and mouth, and the exitMovie call
  // is looked for one step later.
  EXPECT_FALSE(body->isPlaying());
  EXPECT_FALSE(mouth->isPlaying());
  w.step();
  EXPECT_EQ(w.host.calls, std::vector<std::string>{"exitMovie L4P11"});
}

INSTANTIATE_TEST_SUITE_P(Ways, TeacherAtTheReport, ::testing::Values(Report::Withheld, Report::Failed));

// ---------------------------------------------------------------- the plain page's life

TEST(PlainPageL3P7, BackDuringTheSceneSendsNoReportAndLeavesByExitMovie) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L3P7"));
  ASSERT_TRUE(w.stepTo(700));
  ASSERT_TRUE(w.click("btnUnload"));
  // Three steps let the exit run its course. The page leaves with exitMovie and without
  // avancePaginas, which belongs to the way through the report.
  w.step(3);
  EXPECT_TRUE(w.http.requests().empty());
  EXPECT_EQ(w.host.calls, (std::vector<std::string>{"exitMovie L3P7", "menu unidad1"}));
}

TEST(PlainPageL3P7, PlayWhileTheReportWaitsHandsOverAtOnce) {
  // Play acts on a waiting page in the same way whether or not it was paused first. After a pause,
  // one press both resumes and hands over; the child need not press twice.
  for (bool pausedFirst : {false, true}) {
    SCOPED_TRACE(pausedFirst);
    World w(playertest::realContentDir());
    w.host.unloadOnLeave = false;
    ASSERT_TRUE(w.open("U1/L3P7"));
    ASSERT_TRUE(w.stepTo(1442));
    w.step(10);
    ASSERT_EQ(w.http.requests().size(), 1u);
    if (pausedFirst) {
      ASSERT_TRUE(w.click("pause_btn"));
    }
    ASSERT_TRUE(w.click("play_btn"));
    w.step();
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{"avancePaginas L3P7", "goMovie L3P8"}));
    // Handing over without the answer leaves the step list as it was.
    EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "0");  // no answer came
  }
}

TEST(PlainPageL3P7, ThePausedTimeCountsInTheReportedTime) {
  World w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L3P7"));
  w.step();
  // Read after the setup frame has set it, and needed below to work out the total apart from the
  // page's own sum.
  auto tini = static_cast<std::int64_t>(w.page()->fields().number("Tini"));
  ASSERT_TRUE(w.stepTo(900));
  ASSERT_TRUE(w.click("pause_btn"));
  w.driver.clock().advance(120000);
  w.step(50);
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(1442));
  ASSERT_EQ(w.http.requests().size(), 1u);
  std::int64_t total = player::wholeSeconds(w.driver.clock().nowMs()) - tini;
  // The 120000 ms of the pause alone give 120 seconds, so a page that left the pause out could not
  // reach this bound with its shorter playing time.
  EXPECT_GE(total, 120);
  EXPECT_EQ(w.page()->fields().number("Ttotal"), total);
  EXPECT_NE(w.http.last().body.find("<Ttotal xsi:type=\"xsd:string\">" + std::to_string(total) + "</Ttotal>"),
            std::string::npos);
}

// ---------------------------------------------------------------- closing pages

// Every clip of the tree stands still.
void expectAllStill(rt::DisplayObject& o, const std::string& path) {
  if (rt::Clip* c = o.asClip()) {
    EXPECT_FALSE(c->isPlaying()) << path;
  }
  // Not an else: a clip can hold children too, and a stopped clip may still have one that plays.
  // The path grows with each level, as in "page.casp.cara", so a failure names the moving clip.
  if (rt::Container* k = o.asContainer()) {
    for (int i = 0; i < k->numChildren(); ++i) expectAllStill(*k->getChildAt(i), path + "." + k->getChildAt(i)->name);
  }
}

enum class Leave { Back, Play, PauseThenPlay, AnswerWhileResting };

struct ClosingCase {
  const char* tag;
  Leave way;
};

// After its report a closing page goes on to frame 1805 and stands there, silent and without a
// moving clip, until the child acts or a late answer comes. Each way off it makes one host call,
// exitMovie.
class ClosingPageL3L4 : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingPageL3L4, RestsSilentAndStillThenLeavesOnlyByExitMovie) {
  const ClosingCase& c = GetParam();
  World w(playertest::realContentDir());
  w.host.unloadOnLeave = false;
  ASSERT_TRUE(w.open(std::string("U1/") + c.tag));
  ASSERT_TRUE(w.stepTo(300));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">12</nombre_paso>"), std::string::npos);
  // Play takes the page on with its request still open, so that the answer can come at rest. The
  // other ways have the answer in hand before they get there.
  if (c.way == Leave::AnswerWhileResting) ASSERT_TRUE(w.click("play_btn"));
  else w.answer(0, timeAnswer("1,2,12"));
  ASSERT_TRUE(w.stepTo(1805));
  EXPECT_EQ(w.mixer.vol, 0);
  expectAllStill(*w.root(), "page");
  // A long wait: neither the frame nor the volume may change, and no host call may come from time
  // passing alone.
  w.step(500);
  EXPECT_EQ(w.frame(), 1805);
  EXPECT_TRUE(w.host.calls.empty());
  EXPECT_EQ(w.mixer.vol, 0);
  switch (c.way) {
    case Leave::Back: ASSERT_TRUE(w.click("btnUnload")); break;
    case Leave::Play: ASSERT_TRUE(w.click("play_btn")); break;
    // The pause at rest must not swallow the next play or count as leaving; that one play takes
    // the page off.
    case Leave::PauseThenPlay:
      ASSERT_TRUE(w.click("pause_btn"));
      w.step(20);
      ASSERT_TRUE(w.click("play_btn"));
      break;
    case Leave::AnswerWhileResting: w.answer(0, timeAnswer("1,2,12")); break;
  }
  w.step(3);
  EXPECT_EQ(w.host.calls, std::vector<std::string>{std::string("exitMovie ") + c.tag});
  // Resting and leaving send no second report, and the list is the answer's in each case, whether
  // it came before the rest or during it.
  EXPECT_EQ(w.http.requests().size(), 1u);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,2,12");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ClosingPageL3L4,
    ::testing::Values(ClosingCase{"L3P12", Leave::Back}, ClosingCase{"L3P12", Leave::Play},
                      ClosingCase{"L3P12", Leave::PauseThenPlay}, ClosingCase{"L3P12", Leave::AnswerWhileResting},
                      ClosingCase{"L4P12", Leave::Back}, ClosingCase{"L4P12", Leave::Play},
                      ClosingCase{"L4P12", Leave::AnswerWhileResting}));

TEST(ClosingPageL3L4Early, BackBeforeTheReportSendsNothingButExitMovieCountsThePage) {
  for (const char* tag : {"L3P12", "L4P12"}) {
    SCOPED_TRACE(tag);
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + tag));
    // One frame before the report on 300. The 400 steps after Back would carry a page that had not
    // really left far past that frame.
    ASSERT_TRUE(w.stepTo(299));
    ASSERT_TRUE(w.click("btnUnload"));
    w.step(400);
    EXPECT_TRUE(w.http.requests().empty());
    EXPECT_EQ(w.host.calls, (std::vector<std::string>{std::string("exitMovie ") + tag, "menu unidad1"}));
  }
}

TEST(ClosingPageL3L4Early, ItsOwnPageButtonAtRestReloadsThePageWhichReportsAgain) {
  for (const char* tag : {"L3P12", "L4P12"}) {
    SCOPED_TRACE(tag);
    World w(playertest::realContentDir());
    ASSERT_TRUE(w.open(std::string("U1/") + tag));
    ASSERT_TRUE(w.stepTo(300));
    // The answer's list now names 12, which the first run's marks do not show. The reload is what
    // makes the mark appear.
    w.answer(0, timeAnswer("12"));
    ASSERT_TRUE(w.stepTo(1805));
    ASSERT_TRUE(w.click("btn_p12"));
    w.step();
    EXPECT_EQ(w.host.calls, std::vector<std::string>{std::string("goMovie ") + tag});
    ASSERT_EQ(w.tag(), tag);
    EXPECT_LT(w.frame(), 3);
    // The reloaded page marks page 12 from the answer's list.
    w.step();
    // The setup frame of the new run reads the list and puts the mark on frame 2.
    EXPECT_EQ(w.clip("ico_btn_p12")->currentFrame(), 2);
    ASSERT_TRUE(w.stepTo(300));
    // Being marked does not keep the page from reporting again, with the same number.
    ASSERT_EQ(w.http.requests().size(), 2u);
    EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">12</nombre_paso>"), std::string::npos);
  }
}

}  // namespace
