// An activity hosted by the page player: the two-question test kind on its
// small page (tests/player/descriptors/U1/L4P2.json), through the interface
// every activity and game kind implements.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "page_world.h"
#include "tests/player/test_activity.h"

namespace {

using playertest::World;
using testing::ElementsAre;
using testing::HasSubstr;

// The test page's frames.
constexpr int kWait1 = 4, kBien1 = 5, kP2 = 7, kWait2 = 8, kBien2 = 9, kReport = 11, kExit = 13;

// Opens the page U1/L4P2 with the test kind registered. The tests look at it through the live
// activity, through the page's fields, and through the journal and the host's recorded calls; the
// last two can still be read once the page is gone.
class HostedActivity : public ::testing::Test {
 protected:
  // The kind must be registered before the page is opened: a page naming an unregistered kind is
  // refused at load with an error on tables.activity.
  void SetUp() override {
    playertest::registerTestActivity(w.registry, w.activities, journal);
    ASSERT_TRUE(w.open("U1/L4P2")) << w.lastError;
  }
  // Null when no page is loaded, and also when the page hosts no activity or one of another kind.
  playertest::TestActivity* activity() const {
    return w.page() ? dynamic_cast<playertest::TestActivity*>(w.page()->activity()) : nullptr;
  }
  // Needs a loaded movie: w.movie() is null once the page has been left for the menu, so tests
  // that go that far check the journal and the host instead.
  std::string field(const std::string& name) const { return w.movie()->fields().text(name); }
  // Compares whole lines, so asking for "frame 1" does not count "frame 13".
  long count(const std::string& line) const { return std::count(journal.lines.begin(), journal.lines.end(), line); }
  // Lets a reminder of ms come due.
  void waitMs(std::uint64_t ms) {
    // The clock jumps first and the step after it gives due work its chance to run. That step is
    // also a frame, so a playing timeline moves on by it.
    w.driver.clock().advance(ms);
    w.step();
  }

  // Declared before w because members are destroyed in reverse order: the activity holds a
  // reference to the journal, which must outlive the World and the page in it.
  playertest::TestActivityJournal journal;
  World w;
};

TEST_F(HostedActivity, SetsUpAfterThePageFrameAndWaitsOnEachQuestionWithItsPromptSpoken) {
  ASSERT_NE(activity(), nullptr);
  EXPECT_EQ(player::pagePlayerOf(*w.movie()), w.page());
  w.step();
  EXPECT_EQ(field("LEX"), "L4") << "the page frame's own setup ran first";
  EXPECT_EQ(field("aciertos"), "0");
  ASSERT_TRUE(w.stepTo(kWait1));
  // Five more steps on a stopped page; they must add no line either, so "frame 4" stands once at
  // the end of the exact list below.
  w.step(5);
  EXPECT_EQ(w.frame(), kWait1) << "the activity holds the page on the wait frame";
  EXPECT_FALSE(w.root()->isPlaying());
  EXPECT_EQ(activity()->waitingFor(), 1);
  EXPECT_EQ(field("volverA"), "p1");
  EXPECT_GE(w.clip("pregunta_mc")->currentFrame(), 2) << "question 1 was spoken on its set-up frame";
  EXPECT_THAT(journal.lines, ElementsAre("frame 1", "setup", "frame 2", "frame 3", "frame 4"))
      << "frame work comes for every frame entered, the setup frame's after the setup";
}

TEST_F(HostedActivity, TheOptionsCallItsOperationAndTheLastRightAnswerLeadsToTheTimeReportAndTheHandOver) {
  ASSERT_TRUE(w.stepTo(kWait1));
  // No step follows the click: the jump to frame 5 and that frame's work both happen inside it,
  // which is why "frame 5" is already the last line, after "elegir a".
  ASSERT_TRUE(w.click("a1"));
  EXPECT_EQ(journal.lines.back(), "frame 5");
  EXPECT_EQ(count("elegir a"), 1);
  EXPECT_EQ(w.frame(), kBien1) << "the right option sent the page to bien1 at once";
  EXPECT_EQ(field("aciertos"), "1");
  ASSERT_TRUE(w.stepTo(kWait2));
  // Question 2's right option is b where question 1's was a, so an activity that ignored which
  // question is waiting would fail here.
  ASSERT_TRUE(w.click("b2"));
  EXPECT_EQ(w.frame(), kBien2);
  ASSERT_TRUE(w.stepTo(kReport));
  ASSERT_EQ(w.http.requests().size(), 1u) << "the page player sends the time report";
  const std::string& body = w.http.last().body;
  EXPECT_THAT(body, HasSubstr("urn:registraTiempo"));
  EXPECT_THAT(body, HasSubstr("<nombre_paso xsi:type=\"xsd:string\">2</nombre_paso>"));
  EXPECT_EQ(field("aciertos"), "2");
  EXPECT_EQ(field("errores"), "0");
  // The hand-over waits for this answer. Its text "1,2" ends up unchanged in the host's state.
  w.answer(0, playertest::timeAnswer("1,2"));
  w.driver.settle();
  w.step();
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,2");
  EXPECT_THAT(w.host.calls, ElementsAre("avancePaginas L4P2", "goMovie L4P3", "menu unidad1"))
      << "no page L4P3 among the test pages";
  EXPECT_EQ(count("leaving hand-over"), 1);
  EXPECT_EQ(journal.lines.back(), "leaving hand-over") << "nothing of the activity runs after it was told";
}

TEST_F(HostedActivity, AWrongAnswersFeedbackReadsTheActivitysFieldAndReturnsToItsOwnQuestion) {
  ASSERT_TRUE(w.stepTo(kWait1));
  // Question 1 is answered right first so that volverA has moved on from p1; a field left at its
  // first value would send the feedback back to the wrong question.
  ASSERT_TRUE(w.click("a1"));
  ASSERT_TRUE(w.stepTo(kWait2));
  ASSERT_TRUE(w.click("a2"));
  EXPECT_EQ(field("errores"), "1");
  EXPECT_EQ(w.frame(), kWait2);
  EXPECT_TRUE(w.clip("mal_mc")->isPlaying()) << "the feedback plays";
  EXPECT_EQ(activity()->waitingFor(), 0) << "no answer counts while the feedback plays";
  // This is the right option, touched too early: the page stays on frame 8 and aciertos keeps the
  // 1 from question 1. The same touch counts once the question has been asked again.
  ASSERT_TRUE(w.click("b2"));
  EXPECT_EQ(w.frame(), kWait2);
  EXPECT_EQ(field("aciertos"), "1");
  ASSERT_TRUE(w.stepTo(kP2, 10)) << "the feedback's end sends the page to the label in volverA";
  // Frame 3 was passed once on the way to question 1, so a return there would make this 2.
  EXPECT_EQ(count("frame 3"), 1) << "not back to question 1";
  ASSERT_TRUE(w.stepTo(kWait2));
  EXPECT_EQ(activity()->waitingFor(), 2);
  ASSERT_TRUE(w.click("b2"));
  EXPECT_EQ(w.frame(), kBien2);
}

TEST_F(HostedActivity, PauseHoldsTheRemindersAndPlaySetsThemGoingUnderThePagesRule) {
  ASSERT_TRUE(w.stepTo(kWait1));
  waitMs(4000);
  EXPECT_EQ(journal.reminders, 1) << "no answer for the reminder's time: the prompt speaks again";
  rt::Clip* prompt = w.clip("pregunta_mc");
  ASSERT_TRUE(prompt->isPlaying());
  ASSERT_TRUE(w.click("pause_btn"));
  EXPECT_EQ(journal.lines.back(), "paused");
  EXPECT_FALSE(activity()->reminderSet());
  EXPECT_FALSE(prompt->isPlaying()) << "the page player stopped the speaking prompt";
  // Five times the 4000 ms that brought the first reminder, so one still running would surely
  // show.
  waitMs(20000);
  w.step(3);
  EXPECT_EQ(journal.reminders, 1) << "paused: no reminder";
  ASSERT_TRUE(w.click("pause_btn"));
  EXPECT_EQ(count("paused"), 1) << "a second pause changes nothing";
  ASSERT_TRUE(w.click("play_btn"));
  EXPECT_EQ(journal.lines.back(), "played");
  EXPECT_TRUE(activity()->reminderSet());
  EXPECT_TRUE(prompt->isPlaying()) << "the prompt pause stopped speaks on";
  w.step();
  EXPECT_EQ(w.frame(), kBien1) << "play moves the page on from its wait frame";
  EXPECT_FALSE(activity()->reminderSet()) << "leaving the wait frame drops the reminder";
  // Longer than the reminder's time again: the count stays 1 only if leaving the wait frame really
  // cancelled it.
  waitMs(5000);
  EXPECT_EQ(journal.reminders, 1);
}

TEST_F(HostedActivity, BackTellsTheActivityOnceAndTheExitFrameReturnsToTheMenu) {
  ASSERT_TRUE(w.stepTo(kWait1));
  ASSERT_TRUE(w.click("btnUnload"));
  EXPECT_EQ(count("leaving back"), 1);
  EXPECT_EQ(count("leaving exit"), 0) << "the exit frame after back tells it nothing more";
  EXPECT_EQ(count("frame " + std::to_string(kExit)), 0) << "not even its frame work";
  EXPECT_THAT(w.host.calls, ElementsAre("exitMovie L4P2", "menu unidad1"));
  EXPECT_EQ(w.movie(), nullptr);
  // The page is gone by now, so a reminder that outlived it would run here and raise the count in
  // the journal.
  waitMs(5000);
  EXPECT_EQ(journal.reminders, 0) << "the reminder went with the page";
}

TEST_F(HostedActivity, APageButtonTellsTheActivityItIsLeft) {
  ASSERT_TRUE(w.stepTo(kWait1));
  ASSERT_TRUE(w.click("btn_p4"));
  EXPECT_EQ(journal.lines.back(), "leaving page button");
  // The exact list also shows what is not called: leaving by a page button brings neither
  // exitMovie nor avancePaginas.
  EXPECT_THAT(w.host.calls, ElementsAre("goMovie L4P4"));
}

// The test kind is not registered here; a page that hosts no activity loads without it.
TEST(PagePlayerOf, FindsThePlayerOfAPlainNarratedPageWhichHostsNoActivity) {
  World w;
  ASSERT_TRUE(w.open("U1/L3P4")) << w.lastError;
  ASSERT_NE(player::pagePlayerOf(*w.movie()), nullptr);
  EXPECT_EQ(player::pagePlayerOf(*w.movie())->activity(), nullptr);
}

// The test page with one change to its tables, in a content folder of its own.
class ChangedPage {
 public:
  explicit ChangedPage(const std::function<void(nlohmann::json& tables)>& change) {
    namespace fs = std::filesystem;
    // The random suffix keeps tests running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("course-activity-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "U1");
    // Linked, not copied, so the changed page finds the same shared content as the real ones.
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", dir_ / "shared");
    std::ifstream in(fs::path(PLAYER_TEST_PACKAGES) / "U1" / "L4P2.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    change(doc["tables"]);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a World reads it.
    std::ofstream(dir_ / "U1" / "L4P2.json") << doc.dump();
  }
  // remove_all does not follow symbolic links: it deletes the link "shared" and leaves the real
  // content folder alone.
  ~ChangedPage() { std::filesystem::remove_all(dir_); }
  std::string dir() const { return dir_.string(); }
  std::string file() const { return (dir_ / "U1" / "L4P2.json").string(); }

 private:
  std::filesystem::path dir_;
};

// One fault and the field the error must name. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores and must be unique within its suite instantiation.
struct Refusal {
  const char* name;
  std::function<void(nlohmann::json&)> change;
  const char* field;
};

class RefusedActivity : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedActivity, RefusesTheLoadNamingTheFileAndTheField) {
  ChangedPage page(GetParam().change);
  World w(page.dir());
  playertest::TestActivityJournal journal;
  // Registered although the load must fail, so that a refusal comes from the changed table and not
  // from a missing kind.
  playertest::registerTestActivity(w.registry, w.activities, journal);
  EXPECT_FALSE(w.open("U1/L4P2"));
  // The closing ": " pins the whole path: an error on tables.cues[0] does not pass for one on
  // tables.cues.
  EXPECT_THAT(w.lastError, HasSubstr(page.file() + ": " + GetParam().field + ": "));
  // Not even "frame 1" or "setup": the refusal comes before the activity does any work.
  EXPECT_TRUE(journal.lines.empty());
}

// Some faults are reported on a neighbouring field: a table left without its kind is named itself,
// and a missing table is named by its questions. A wait on frame 11, the report frame itself, is
// already too late.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedActivity,
    testing::Values(
        Refusal{"UnknownKind", [](nlohmann::json& t) { t["activity"] = "pickNone"; }, "tables.activity"},
        Refusal{"KindNotAText", [](nlohmann::json& t) { t["activity"] = 3; }, "tables.activity"},
        Refusal{"TableWithoutKind", [](nlohmann::json& t) { t.erase("activity"); }, "tables.activityTable"},
        Refusal{"WaitPastTheReport",
                [](nlohmann::json& t) { t["activityTable"]["questions"][1]["wait"] = kReport; },
                "tables.activityTable.questions[1].wait"},
        Refusal{"NoSuchLabel", [](nlohmann::json& t) { t["activityTable"]["questions"][0]["at"] = "p9"; },
                "tables.activityTable.questions[0].at"},
        Refusal{"UnknownKey", [](nlohmann::json& t) { t["activityTable"]["speed"] = 2; },
                "tables.activityTable.speed"},
        Refusal{"NoTable", [](nlohmann::json& t) { t.erase("activityTable"); }, "tables.activityTable.questions"}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// The page's own row and cue sheet are refused in the shape every table fault
// has: the package file, the field's path from the package's top, the reason.
INSTANTIATE_TEST_SUITE_P(
    Row, RefusedActivity,
    testing::Values(
        Refusal{"ReportMissing", [](nlohmann::json& t) { t["page"].erase("report"); }, "tables.page.report"},
        Refusal{"ReportNotANumber", [](nlohmann::json& t) { t["page"]["report"] = "ten"; }, "tables.page.report"},
        Refusal{"UnknownForm", [](nlohmann::json& t) { t["page"]["form"] = "leaving"; }, "tables.page.form"},
        Refusal{"ExtraStepWithoutTarget",
                [](nlohmann::json& t) { t["page"]["extraSteps"] = {{{"at", "setup"}, {"do", "rest"}}}; },
                "tables.page.extraSteps[0].target"},
        Refusal{"CuesNotAList", [](nlohmann::json& t) { t["cues"] = 3; }, "tables.cues"},
        Refusal{"CueFrameNotANumber",
                [](nlohmann::json& t) { t["cues"] = {{{"frame", "x"}, {"cues", {{"Wait"}}}}}; }, "tables.cues[0]"},
        Refusal{"CuePastTheTimeline",
                [](nlohmann::json& t) { t["cues"] = {{{"frame", 100000}, {"cues", {{"Wait"}}}}}; }, "tables.cues"}),
    [](const testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

}  // namespace
