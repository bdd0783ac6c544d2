/*
 * Plays sounds from a timeline and from direct calls through SoundService into a recording audio
 * backend, then checks which channels run and what the log holds. SoundFixture builds a page with
 * one clip whose second frame carries a sound; time moves only when a test advances the clock, and
 * the service acts on it when the stage ticks. A frame's sound is queued as the frame is entered
 * and starts at the end of that turn, after scripts and events, which several tests depend on. The
 * last ones follow sounds as movies are unloaded and their audio is released.
 */
#include "runtime/sound.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace {

using rt::Clip;
using rt::FrameSound;
using rt::Symbol;

// A bare timeline without placements, drawings or sounds, to which callers add what they need.
std::shared_ptr<Symbol> clipSym(int frames, const std::string& id) {
  auto s = std::make_shared<Symbol>();
  s->id = id;
  s->kind = rt::Kind::Clip;
  s->totalFrames = frames;
  return s;
}

rt::Placement placed(std::shared_ptr<const Symbol> sym, const std::string& name, int first, int last, int depth) {
  rt::Placement p;
  p.symbol = std::move(sym);
  p.name = name;
  p.first = first;
  p.last = last;
  p.depth = depth;
  // The single key sits on the first frame, so nothing about the instance changes over its span.
  rt::PlacementKey k;
  k.frame = first;
  p.keys.push_back(k);
  return p;
}

// A page of 10 frames holding `mc` on frames 1..5; `mc` has 6 frames and
// carries the sound "voice" (1000 ms) from frame 2, as an event or as a
// stream over frames 2..4. At 10 frames a second a frame lasts 100 ms.
struct SoundFixture : ::testing::Test {
  rt::TestClock clock;
  // The order of these members matters: stage and audio are built on clock, and sound on both of
  // them, so each must be declared after what it refers to.
  rt::Stage stage{clock};
  rt::RecordingAudio audio{clock};
  rt::SoundService sound{stage, audio};
  std::shared_ptr<rt::MovieContainer> host = std::make_shared<rt::MovieContainer>();
  std::shared_ptr<rt::Movie> movie;
  std::shared_ptr<Symbol> mcSym, rootSym;

  // Must run before page(), mc() or step() are used. It is not done in SetUp because the test
  // chooses between event and stream.
  void build(bool stream) {
    stage.setFrameRate(10);
    stage.addChild(host);
    mcSym = clipSym(6, "mc");
    FrameSound fs;
    fs.frame = 2;
    fs.sound = "voice";
    fs.stream = stream;
    // The last frame has a meaning for a stream alone; an event sound plays out its length
    // wherever the timeline goes.
    fs.last = stream ? 4 : 0;
    mcSym->sounds.push_back(fs);
    rootSym = clipSym(10, "page");
    rootSym->placements.push_back(placed(mcSym, "mc", 1, 5, 1));
    movie = std::make_shared<rt::Movie>("U1/test");
    movie->sounds["voice"] = rt::SoundInfo{"voice", 1000, ""};
    movie->sounds["snd_bg"] = rt::SoundInfo{"snd_bg", 30000, ""};
    // The cast is unchecked and relies on clipSym having set Kind::Clip.
    movie->setRoot(std::static_pointer_cast<Clip>(rt::instantiate(rootSym, movie.get())));
    host->load(movie);
  }
  Clip* page() { return movie->root(); }
  // Looked up anew on each call, since the instance exists only while the page is on frames 1 to
  // 5; outside them this is null.
  Clip* mc() { return page() ? static_cast<Clip*>(page()->find("mc")) : nullptr; }
  // 100 ms is one frame at the rate build sets. With the rate at 0 the same call lets time pass
  // without moving a timeline.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.advance(100);
      stage.tick();
    }
  }
  // Counts channels, not ids, because one sound can run on several at once.
  int playingCount(const std::string& id) const {
    int n = 0;
    for (const auto& p : sound.playing())
      if (p.id == id) ++n;
    return n;
  }
};

struct KindCase {
  const char* name;
  bool stream;
  std::function<void(SoundFixture&)> act;
  int playingAfter;  // "voice" channels playing after the action and one more frame
  int starts;        // Play entries for "voice" in all
};

class SoundKinds : public SoundFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(SoundKinds, FollowTheirKindAcrossPauseAndJumps) {
  const KindCase& c = GetParam();
  build(c.stream);
  // Holds the page on frame 1, so that mc goes away only in the cases that send the page
  // elsewhere.
  page()->stop();
  step();  // mc enters frame 2: the sound starts at the end of the turn
  ASSERT_EQ(mc()->currentFrame(), 2);
  ASSERT_EQ(playingCount("voice"), 1);
  c.act(*this);
  // Gives the action a turn to take effect. The longest case adds up to six steps, 600 ms, so the
  // 1000 ms sound cannot have run out by itself.
  step();
  EXPECT_EQ(playingCount("voice"), c.playingAfter);
  EXPECT_EQ(audio.starts("voice"), c.starts);
}

// An event sound survives everything tried here, even the loss of its clip. A stream lives on
// through a pause, a stopped clip or a jump within frames 2 to 4, and ends once the clip leaves
// them or is destroyed. The restart cases go to frame 3 first, so that frame 2 is entered anew.
// The last argument turns each case's name into the test's name, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EventAndStream, SoundKinds,
    ::testing::Values(
        KindCase{"event_pause", false, [](SoundFixture& f) { f.stage.setFrameRate(0), f.step(5); }, 1, 1},
        KindCase{"stream_pause", true, [](SoundFixture& f) { f.stage.setFrameRate(0), f.step(5); }, 1, 1},
        KindCase{"event_clip_stopped", false, [](SoundFixture& f) { f.mc()->stop(); }, 1, 1},
        KindCase{"stream_clip_stopped", true, [](SoundFixture& f) { f.mc()->stop(); }, 1, 1},
        KindCase{"event_jump_in_span", false, [](SoundFixture& f) { f.mc()->gotoAndStop(3); }, 1, 1},
        KindCase{"stream_jump_in_span", true, [](SoundFixture& f) { f.mc()->gotoAndStop(4); }, 1, 1},
        KindCase{"event_jump_out", false, [](SoundFixture& f) { f.mc()->gotoAndStop(5); }, 1, 1},
        KindCase{"stream_jump_out", true, [](SoundFixture& f) { f.mc()->gotoAndStop(5); }, 0, 1},
        KindCase{"stream_back_to_silent_frame", true, [](SoundFixture& f) { f.mc()->gotoAndStop(1); }, 0, 1},
        KindCase{"event_clip_destroyed", false, [](SoundFixture& f) { f.page()->gotoAndStop(7); }, 1, 1},
        KindCase{"stream_clip_destroyed", true, [](SoundFixture& f) { f.page()->gotoAndStop(7); }, 0, 1},
        // Sent back to the sound's frame: an event sound overlaps itself, a stream starts over.
        KindCase{"event_restart", false,
                 [](SoundFixture& f) { f.mc()->gotoAndStop(3), f.mc()->gotoAndPlay(2); }, 2, 2},
        KindCase{"stream_restart", true,
                 [](SoundFixture& f) { f.mc()->gotoAndStop(3), f.mc()->gotoAndPlay(2); }, 1, 2},
        // Playing on past the span's end.
        KindCase{"event_plays_past_span", false, [](SoundFixture& f) { f.step(3); }, 1, 1},
        KindCase{"stream_plays_past_span", true, [](SoundFixture& f) { f.step(3); }, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundFixture, EventSoundEndsAfterItsDurationAlsoAtFrameRateZero) {
  build(false);
  step();
  // The sound began in the turn just run, so this is its start time.
  std::uint64_t started = clock.nowMs();
  // With no frames advancing, the end has to come from the clock: still playing at 999 ms, stopped
  // at 1000.
  stage.setFrameRate(0);
  clock.advance(999);
  stage.tick();
  EXPECT_TRUE(sound.isPlaying("voice"));
  clock.advance(1);
  stage.tick();
  EXPECT_FALSE(sound.isPlaying("voice"));
  ASSERT_FALSE(audio.log().empty());
  EXPECT_EQ(audio.log().back().kind, rt::RecordingAudio::Entry::Stop);
  EXPECT_EQ(audio.log().back().atMs, started + 1000);
}

TEST_F(SoundFixture, FrameSoundStartsAfterTheFrameScriptAndTheTurnsEvents) {
  build(false);
  // Both start as true, so a script or event that did not run would fail the test too.
  bool inScript = true, inEvent = true;
  mc()->addFrameScript(2, [&] {
    inScript = sound.isPlaying("voice");
    // Posted from within the script, so it runs later in the same turn and still before the sound
    // starts.
    stage.events().post([&] { inEvent = sound.isPlaying("voice"); });
  });
  step();
  EXPECT_FALSE(inScript);
  EXPECT_FALSE(inEvent);
  EXPECT_TRUE(sound.isPlaying("voice"));
}

TEST_F(SoundFixture, StopAllInTheFramesOwnScriptStillLetsThatFrameSoundStart) {
  build(false);
  // When this script runs the frame's sound is still waiting, so stopAll ends what is playing and
  // leaves the waiting one alone.
  mc()->addFrameScript(2, [&] { sound.stopAll(); });
  step();
  EXPECT_TRUE(sound.isPlaying("voice"));
  sound.stopAll();
  EXPECT_TRUE(sound.playing().empty());
  EXPECT_TRUE(audio.playingIds().empty());
}

TEST_F(SoundFixture, VolumeAppliesAtOnceToPlayingAndLaterSounds) {
  build(false);
  step();
  ASSERT_TRUE(audio.audible("voice"));
  sound.setVolume(0);
  EXPECT_EQ(audio.volume(), 0);
  EXPECT_TRUE(sound.isPlaying("voice"));  // silent, not stopped
  EXPECT_FALSE(audio.audible("voice"));
  // A sound started while the volume is 0 still gets a channel and is logged as played, so raising
  // the volume later makes it heard partway through.
  int bg = sound.play(*movie, "snd_bg");
  ASSERT_NE(bg, 0);
  EXPECT_EQ(audio.log().back().kind, rt::RecordingAudio::Entry::Play);
  EXPECT_EQ(audio.log().back().volume, 0);
  sound.setVolume(1);
  EXPECT_TRUE(audio.audible("snd_bg"));
  EXPECT_TRUE(audio.audible("voice"));
  // Values outside 0 to 1 are clamped: 1.7 becomes 1 and -2 becomes 0.
  sound.setVolume(1.7);
  EXPECT_EQ(sound.volume(), 1);
  sound.setVolume(-2);
  EXPECT_EQ(sound.volume(), 0);
}

// The total length is 30000 ms times a billion, 3 * 10^13 ms, far beyond 32 bits, so it must not
// wrap round to an early end. The day that passes here covers 2880 plays.
TEST_F(SoundFixture, LibrarySoundWithABillionPlaysRunsUntilStopped) {
  build(false);
  int ch = sound.play(*movie, "snd_bg", 1000000000);
  ASSERT_NE(ch, 0);
  EXPECT_EQ(audio.log().back().plays, 1000000000);
  stage.setFrameRate(0);
  clock.advance(24ull * 3600 * 1000);
  stage.tick();
  EXPECT_TRUE(sound.isPlaying(ch));
  sound.stopAll();
  EXPECT_FALSE(sound.isPlaying(ch));
  // Channel 0 stands for no channel, the answer for an id the movie does not have.
  EXPECT_EQ(sound.play(*movie, "no_such_sound"), 0);
}

TEST_F(SoundFixture, UnloadStopsTheMoviesSoundsAndDropsItsQueuedOnes) {
  build(false);
  int bg = sound.play(*movie, "snd_bg", 3);
  // Started without a movie, so no unload may stop it.
  int shell = sound.play(rt::SoundInfo{"shell_click", 5000, ""});
  // The frame that carries the sound unloads its own movie in its script.
  mc()->addFrameScript(2, [&] { host->unload(); });
  step();
  EXPECT_FALSE(sound.isPlaying(bg));
  EXPECT_EQ(audio.starts("voice"), 0);
  EXPECT_TRUE(sound.isPlaying(shell));
  // Checks that the frame's sound was dropped from the queue, not just left waiting there for a
  // later turn.
  EXPECT_EQ(sound.queued(), 0u);
}

// A second movie beside the fixture's, in its own host, with a sound of its own.
std::shared_ptr<rt::Movie> loadBeside(rt::Stage& stage, const std::string& path,
                                      std::shared_ptr<rt::MovieContainer>& host) {
  // The caller receives the host to unload the movie with. Passing the path of the fixture's movie
  // makes a second movie with the same path.
  host = std::make_shared<rt::MovieContainer>();
  stage.addChild(host);
  auto m = std::make_shared<rt::Movie>(path);
  m->sounds["other_voice"] = rt::SoundInfo{"other_voice", 5000, ""};
  m->setRoot(std::static_pointer_cast<Clip>(rt::instantiate(clipSym(10, "other"), m.get())));
  host->load(m);
  return m;
}

std::vector<std::string> ids(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

TEST_F(SoundFixture, UnloadReleasesExactlyThatMoviesSoundsOnceTheyAreStopped) {
  build(false);
  std::shared_ptr<rt::MovieContainer> otherHost;
  auto other = loadBeside(stage, "U1/other", otherHost);
  step();  // the timeline's "voice" starts
  int bg = sound.play(*movie, "snd_bg");
  sound.play(*movie, "snd_bg");
  int theirs = sound.play(*other, "other_voice");
  int shell = sound.play(rt::SoundInfo{"shell_click", 5000, ""});
  ASSERT_TRUE(sound.isPlaying("voice"));
  // Each sound is listed once although snd_bg plays twice, and by name rather than by start:
  // "voice" began first.
  EXPECT_EQ(audio.held("U1/test"), ids({"snd_bg", "voice"}));

  host->unload();
  // Gathers the paths released and where the last release stands in the log. No Stop may come
  // after it, as a channel has to end before the audio it plays from is let go.
  std::vector<std::string> released;
  std::size_t releasedAt = 0;
  for (std::size_t i = 0; i < audio.log().size(); ++i)
    if (audio.log()[i].kind == rt::RecordingAudio::Entry::Release) {
      released.push_back(audio.log()[i].movie);
      releasedAt = i;
    }
  EXPECT_EQ(released, ids({"U1/test"}));
  for (std::size_t i = releasedAt; i < audio.log().size(); ++i)
    EXPECT_NE(audio.log()[i].kind, rt::RecordingAudio::Entry::Stop) << "a channel stopped after its sound was released";
  EXPECT_FALSE(audio.playing(bg));
  EXPECT_TRUE(audio.held("U1/test").empty());
  EXPECT_EQ(audio.held("U1/other"), ids({"other_voice"}));
  // The empty path holds the sounds that were started without a movie.
  EXPECT_EQ(audio.held(""), ids({"shell_click"}));
  EXPECT_TRUE(audio.playing(theirs));
  EXPECT_TRUE(audio.playing(shell));

  otherHost->unload();
  EXPECT_TRUE(audio.held("U1/other").empty());
  EXPECT_EQ(audio.held(""), ids({"shell_click"})) << "the shell's own sounds stay";
}

// Audio is held by movie path, so movies sharing a path share it. It is released once, when the
// last of them that played something has gone, and then includes what the earlier ones left
// behind.
TEST_F(SoundFixture, ASecondMovieOfTheSamePathKeepsTheSoundsItsTwinLeaves) {
  build(false);
  auto releases = [&] {
    int n = 0;
    // Adds 1 for each Release entry, the comparison counting as 0 or 1.
    for (const auto& e : audio.log()) n += e.kind == rt::RecordingAudio::Entry::Release;
    return n;
  };
  std::shared_ptr<rt::MovieContainer> twinHost, quietHost;
  auto twin = loadBeside(stage, "U1/test", twinHost);
  auto quiet = loadBeside(stage, "U1/test", quietHost);
  sound.play(*movie, "snd_bg");
  int theirs = sound.play(*twin, "other_voice");

  quietHost->unload();  // played nothing: its path's sounds are the others'
  EXPECT_EQ(releases(), 0);
  host->unload();
  EXPECT_EQ(releases(), 0) << "the twin still plays from them";
  EXPECT_TRUE(audio.playing(theirs));
  twinHost->unload();
  EXPECT_EQ(releases(), 1);
  EXPECT_TRUE(audio.held("U1/test").empty());
}

}  // namespace
