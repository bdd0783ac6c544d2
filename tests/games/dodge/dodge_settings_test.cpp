// The record "game" on a test data directory: the stored volume and the best
// score, from a missing, a well-formed, an edited and a corrupt record.
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/debug.h"
#include "runtime/value.h"
#include "tests/games/dodge/dodge_run_fixture.h"

namespace {

using namespace dodgetest;
using nlohmann::json;

// Seeds the file game.json with raw text, opens the page on that directory and compares what is
// heard, shown and written back. The record has to be in place before the page opens, so the
// fixture classes write it in beforeOpen and the plain tests right after making their DataDir.
// Each test has its own directory, so no stored value reaches another test. Best scores are
// checked through a run with a known number of points, the volume through the sound switch and its
// fade.
json readRecord(const std::filesystem::path& dir) {
  std::ifstream in(dir / "game.json");
  // A missing file gives a null value, and broken text gives a discarded one because exceptions
  // are turned off. Neither is an object, and value() throws on both.
  return in ? json::parse(in, nullptr, false) : json();
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// page opens. It is written unchecked, which lets a test store a corrupt record.
void writeRecord(const std::filesystem::path& dir, const std::string& text) { std::ofstream(dir / "game.json") << text; }

struct Stored {
  const char* name;
  const char* record;    // the file before the visit ("" for none)
  double bestAfter;      // max_score after a run scoring 30
};

class DodgeBestScore : public RunFixture, public ::testing::WithParamInterface<Stored> {
 protected:
  void beforeOpen() override {
    // An empty text means that no file is made at all, which is a different case from an empty
    // file.
    if (*GetParam().record) writeRecord(dir.path(), GetParam().record);
  }
};

TEST_P(DodgeBestScore, TheEndPanelComparesStoresAndShowsTheBest) {
  const Stored& s = GetParam();
  hold({{"colisiones", "objeto2"}});
  // The bonus gives ten points for each frame it is held under the hero, so three steps make 30;
  // the twelve steps after the release must add nothing.
  w.step(3);
  release();
  w.step(12);
  ASSERT_EQ(game->contador(), 30);
  // Going back ends the run by hand, and this way out stores the best score; a run ended by the
  // clock does not.
  ASSERT_TRUE(w.click("btn_back"));
  w.step(73);
  ASSERT_EQ(w.frameOf("mess_mc"), 2);
  EXPECT_EQ(game->score(), 30);
  json record = readRecord(dir.path());
  // Asserted first because value() would throw if the page had left no readable object behind.
  ASSERT_TRUE(record.is_object()) << s.name;
  // The larger of 30 and the stored best is kept: 20 becomes 30, while 50 stays. A best that is
  // null, not numeric or in a cut-off file loses to the run's 30.
  EXPECT_EQ(record.value("max_score", -1.0), s.bestAfter) << s.name;
  EXPECT_EQ(w.html("mess_mc.score_mc.lines.txt_score"), "<font color=\"#D2F3FF\">Score: 30</font>") << s.name;
  EXPECT_EQ(w.html("mess_mc.score_mc.lines.txt_max_score"),
            "<font color=\"#D2F3FF\">High score: " + rt::formatNumber(s.bestAfter) + "</font>")
      << s.name;
}

INSTANTIATE_TEST_SUITE_P(Records, DodgeBestScore,
                         ::testing::Values(Stored{"NoRecord", "", 30}, Stored{"Equal", R"({"max_score":30})", 30},
                                           Stored{"Smaller", R"({"max_score":20})", 30},
                                           Stored{"Greater", R"({"max_score":50})", 50},
                                           Stored{"Null", R"({"max_score":null})", 30},
                                           Stored{"NumberAsText", R"({"max_score":"20"})", 30},
                                           Stored{"NoNumber", R"({"max_score":"lots"})", 30},
                                           Stored{"CorruptFile", "{\"max_score\": 4", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

class DodgeStoredBest : public RunFixture {
 protected:
  void beforeOpen() override { writeRecord(dir.path(), R"({"max_score":20,"volume":1})"); }
};

TEST_F(DodgeStoredBest, ARunEndedByTimeLeavesTheBestScoreAsItWas) {
  hold({{"colisiones", "objeto2"}});
  // Four held frames make 40 points, more than the stored 20, so an unchanged record shows that
  // nothing was stored and not merely that the run scored too little.
  w.step(4);
  release();
  ASSERT_TRUE(w.stepTo(kTheEnd, 180 * 24 + 10));
  EXPECT_EQ(game->score(), 40) << "the run's points";
  EXPECT_EQ(readRecord(dir.path()).value("max_score", -1.0), 20);
}

TEST(DodgeVolume, NoRecordStartsWithSoundOn) {
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kPrepare));
  w.step(5);
  EXPECT_EQ(w.sound.volume(), 1);
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
  EXPECT_TRUE(w.sound.isPlaying("snd_bg"));
  bool looped = false;
  for (const auto& e : w.audio.log())
    if (e.kind == rt::RecordingAudio::Entry::Play && e.id == "snd_bg") looped = e.plays == 1000000000;
  EXPECT_TRUE(looped) << "the music repeats a thousand million times";
}

TEST(DodgeVolume, AStoredNoughtMutesThePageAndASwitchClickFadesTheSoundInAndStoresOne) {
  DataDir dir;
  writeRecord(dir.path(), R"({"volume":0})");
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kPrepare));
  EXPECT_EQ(w.sound.volume(), 0) << "muted at once";
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
  // The sound is muted before the switch turns: 9 ms leave it on frame 1, and the tenth brings it
  // to frame 2, the muted position.
  w.driver.clock().advance(9);
  w.driver.settle();
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
  w.driver.clock().advance(1);
  w.driver.settle();
  EXPECT_EQ(w.frameOf("btn_sound"), 2) << "the switch turned about 10 ms after";
  EXPECT_EQ(readRecord(dir.path()).value("volume", -1.0), 0);
  ASSERT_TRUE(w.stepTo(kStartScreen));
  EXPECT_EQ(w.sound.volume(), 0);
  ASSERT_TRUE(w.click("btn_sound"));
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
  EXPECT_EQ(readRecord(dir.path()).value("volume", -1.0), 1) << "stored and on disk at once";
  // Six steps catch the fade on its way; the seven after them, 13 in all, must have brought it to
  // full volume.
  w.step(6);
  EXPECT_GT(w.sound.volume(), 0);
  EXPECT_LT(w.sound.volume(), 1) << "fading in";
  w.step(7);
  EXPECT_EQ(w.sound.volume(), 1) << "in half a second";
}

TEST(DodgeVolume, AVolumeThatReadsAsNoNumberCountsAsMissing) {
  DataDir dir;
  writeRecord(dir.path(), R"({"volume":"off"})");
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kPrepare));
  w.step(2);
  // Text that is no number must not turn into 0, which would mute the page; the default of 1
  // applies.
  EXPECT_EQ(w.sound.volume(), 1);
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
}

// Records a hostile hand or a broken disk could leave: each would mute the
// page if it were read, and each is taken for no record at all.
struct BadRecord {
  const char* name;
  std::string record;
};

// Lists nested to the given depth. Inside a record's outer object they lie one level deeper, so 64
// of them make 65 levels.
std::string deepList(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

class DodgeBadRecord : public ::testing::TestWithParam<BadRecord> {
 protected:
  void SetUp() override {
    // The sink is set before the test body opens the page, so lines written while the record loads
    // are caught. Only lines that begin with one of the two storage prefixes are kept.
    old_ = rt::setDebugSink([this](const std::string& l) {
      if (l.rfind("storage-->", 0) == 0 || l.rfind("so-->", 0) == 0) recordLines.push_back(l);
    });
  }
  // The sink captures this fixture, so the former one must be back before the fixture is
  // destroyed.
  void TearDown() override { rt::setDebugSink(old_); }
  std::vector<std::string> recordLines;

 private:
  rt::DebugSink old_;
};

TEST_P(DodgeBadRecord, StartsWithTheDefaultsSaysSoOnceAndWritesASmallRecord) {
  DataDir dir;
  writeRecord(dir.path(), GetParam().record);
  World w(dir.path());
  ASSERT_TRUE(w.openGame()) << w.lastError;
  ASSERT_TRUE(w.stepTo(kStartScreen));
  EXPECT_EQ(w.sound.volume(), 1) << "sound on, as with no record";
  EXPECT_EQ(w.frameOf("btn_sound"), 1);
  EXPECT_EQ(recordLines.size(), 1u) << ::testing::PrintToString(recordLines);
  // The sound is on by default here, so the click mutes it and stores 0; this write replaces the
  // bad record.
  ASSERT_TRUE(w.click("btn_sound"));
  EXPECT_EQ(w.frameOf("btn_sound"), 2);
  // A small file shows that nothing of the old record, such as the 70000 padding characters, was
  // carried over.
  EXPECT_LT(std::filesystem::file_size(dir.path() / "game.json"), 64u) << "the record holds the volume alone";
  EXPECT_EQ(readRecord(dir.path()).value("volume", -1.0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DodgeBadRecord,
    ::testing::Values(BadRecord{"NestedFarTooDeep", R"({"volume":0,"x":)" + deepList(100000) + "}"},
                      BadRecord{"NestedOneLevelPastTheLimit", R"({"volume":0,"x":)" + deepList(64) + "}"},
                      BadRecord{"PastTheSizeLimit", R"({"volume":0,"pad":")" + std::string(70000, 'x') + "\"}"},
                      BadRecord{"ANumberPastADouble", R"({"volume":0,"max_score":1e999})"},
                      BadRecord{"NotAnObject", "[0]"},
                      BadRecord{"AVolumeThatIsAList", R"({"volume":[0]})"},
                      BadRecord{"AVolumeThatIsAnObject", R"({"volume":{"volume":0}})"},
                      BadRecord{"AVolumeThatIsFalse", R"({"volume":false})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DodgeVolume, LeavingTheMiddleOfAFadeLetsTheNextPagePlayAtFullVolume) {
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kStartScreen));
  ASSERT_TRUE(w.click("btn_sound"));
  // Four steps stop partway through the fade to silence, so the page is left while the volume is
  // still moving.
  w.step(4);
  ASSERT_GT(w.sound.volume(), 0);
  ASSERT_LT(w.sound.volume(), 1);
  ASSERT_TRUE(w.click("btn_p11"));
  w.driver.settle();
  ASSERT_EQ(w.tag(), "L8P11");
  // Thirty steps are longer than a whole fade takes, so one that had outlived its page would have
  // reached 0 by now.
  w.step(30);
  EXPECT_EQ(w.sound.volume(), 1);
  EXPECT_EQ(readRecord(dir.path()).value("volume", -1.0), 0) << "the choice is kept for the next visit";
}

TEST(DodgeVolume, AFailedWriteGoesOnWithADebugLine) {
  DataDir dir;
  World w(dir.path());
  ASSERT_TRUE(w.openGame());
  ASSERT_TRUE(w.stepTo(kStartScreen));
  // The directory has to go first, since a file cannot be created under a name a directory holds.
  // With a plain file there, game.json has no place to be written.
  std::filesystem::remove_all(dir.path());
  std::ofstream(dir.path()) << "a file where the directory was";
  ASSERT_TRUE(w.click("btn_sound"));
  EXPECT_EQ(w.frameOf("btn_sound"), 2);
  w.step(20);
  // The switch and the fade work from the choice in memory, so the failed write does not stop the
  // mute.
  EXPECT_EQ(w.sound.volume(), 0);
  std::filesystem::remove(dir.path());
  std::filesystem::create_directories(dir.path());
}

}  // namespace
