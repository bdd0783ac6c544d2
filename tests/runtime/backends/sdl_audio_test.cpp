/*
 * Exercises rt::SdlAudio without sound hardware, on SDL's dummy driver or a driver name that
 * cannot open, with generated WAV files of silence. Since nothing can be heard, the tests read the
 * object's own counters: channels sounding, chunks held, decodes made, and whether the device
 * rests. SDL_AUDIODRIVER outlives the test that sets it, so each test sets it again before
 * constructing its SdlAudio. The last test reaches the mixer through a stage, a movie and
 * SoundService instead of calling it directly.
 */
#include "runtime/backends/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "runtime/clip.h"
#include "runtime/clock.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/stage.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of the given length, silence.
void writeWav(const fs::path& p, int ms) {
  // The product is 32-bit and is taken before the division, so it holds up to about 194 seconds.
  // For 2000 ms it gives 44100 samples, hence 88200 bytes of data.
  const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(ms) / 1000;
  const std::uint32_t data = samples * 2;
  std::ofstream out(p, std::ios::binary);
  // Fields go out in the host's byte order, which on a little-endian host is the order WAV
  // expects.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36, plus the samples.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: 22050 samples of 2 bytes on one channel, 44100. The block size that follows
  // is 2 for the same reason.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  std::vector<char> zeros(data, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

TEST(SdlAudio, WithoutADeviceThePortIsSilentAndHarmless) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  rt::SdlAudio audio;
  EXPECT_FALSE(audio.deviceOpen());
  // With no device open, the calls from here on must still be accepted, and the volume must still
  // read back as set.
  audio.play(1, rt::SoundInfo{"voice", 500, "/nonexistent.wav"}, 1, "");
  audio.setVolume(0.5);
  EXPECT_EQ(audio.volume(), 0.5);
  audio.stop(1);
  audio.stopAll();
  EXPECT_EQ(audio.sounding(), 0);
}

TEST(SdlAudio, PlaysStopsAndMixesOnTheDummyDriver) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The process id keeps test processes running at the same time from sharing or removing each
  // other's file.
  fs::path wav = fs::temp_directory_path() / ("sdl_audio_test_tone-" + std::to_string(::getpid()) + ".wav");
  writeWav(wav, 2000);
  rt::SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1, "");
  // However large the third argument, the play counts as one sounding channel.
  audio.play(2, rt::SoundInfo{"b", 2000, wav.string()}, 1000000000, "");
  audio.play(3, rt::SoundInfo{"silent", 2000, ""}, 1, "");             // no file: plays for nobody
  audio.play(4, rt::SoundInfo{"broken", 2000, "/nonexistent.wav"}, 1, "");  // unreadable: silent
  EXPECT_EQ(audio.sounding(), 2);
  audio.setVolume(0);
  EXPECT_EQ(audio.sounding(), 2);  // still playing, unheard
  audio.setVolume(1);
  audio.stop(1);
  EXPECT_EQ(audio.sounding(), 1);
  audio.stop(1);  // twice: nothing happens
  audio.stopAll();
  EXPECT_EQ(audio.sounding(), 0);
  fs::remove(wav);
}

TEST(SdlAudio, TheDeviceRestsWhileNothingSoundsAndWakesForAPlay) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path wav = fs::temp_directory_path() / ("sdl_audio_test_rest-" + std::to_string(::getpid()) + ".wav");
  writeWav(wav, 2000);
  rt::SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  EXPECT_TRUE(audio.resting());  // nothing played yet
  audio.play(3, rt::SoundInfo{"silent", 2000, ""}, 1, "");
  EXPECT_TRUE(audio.resting()) << "a sound without a file sounds on no channel";
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1, "");
  audio.play(2, rt::SoundInfo{"b", 2000, wav.string()}, 1, "");
  EXPECT_FALSE(audio.resting());
  audio.stop(1);
  // The device is asked to rest while channel 2 still sounds, and the request must have no effect.
  audio.rest();
  EXPECT_FALSE(audio.resting()) << "one channel still sounds";
  EXPECT_EQ(audio.sounding(), 1);
  audio.stop(2);
  audio.rest();
  EXPECT_TRUE(audio.resting());
  // A play after a rest must wake the device by itself; no other call comes between.
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1, "");
  EXPECT_FALSE(audio.resting());
  EXPECT_EQ(audio.sounding(), 1);
  audio.stopAll();
  audio.rest();
  EXPECT_TRUE(audio.resting());
  fs::remove(wav);
}

// Files of silence for one test, removed with it.
struct Wavs {
  std::vector<fs::path> files;
  std::string make(const std::string& name, int ms) {
    fs::path p = fs::temp_directory_path() / ("sdl_audio_test_" + name + "-" + std::to_string(::getpid()) + ".wav");
    writeWav(p, ms);
    files.push_back(p);
    return p.string();
  }
  // Runs also when a failed ASSERT leaves the test early. Declared before the SdlAudio, a Wavs is
  // destroyed after it, so the files outlast the player.
  ~Wavs() {
    for (const auto& f : files) fs::remove(f);
  }
};

TEST(SdlAudio, ASoundIsDecodedOnceUntilItsMovieIsReleasedAndThenFreed) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Wavs w;
  rt::SoundInfo a{"a", 2000, w.make("a", 2000)}, b{"b", 2000, w.make("b", 2000)}, click{"click", 2000, w.make("c", 2000)};
  rt::SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  audio.play(1, a, 1, "U1/M");
  audio.play(2, a, 1, "U1/M");
  EXPECT_EQ(audio.decodes(), 1) << "played twice, decoded once";
  audio.play(3, b, 1, "U1/N");
  audio.play(4, b, 1, "U1/M");  // a file both movies play
  audio.play(5, click, 1, "");  // the shell's own
  audio.play(6, rt::SoundInfo{"broken", 2000, "/nonexistent.wav"}, 1, "U1/M");
  // One each for a, b and click, and one for the broken file: a failed attempt counts as a decode
  // but leaves no chunk held.
  EXPECT_EQ(audio.decodes(), 4);
  EXPECT_EQ(audio.held(), 3u);
  EXPECT_EQ(audio.sounding(), 5);

  audio.release("U1/M");
  EXPECT_EQ(audio.held(), 2u) << "b is N's as well";
  EXPECT_EQ(audio.sounding(), 3) << "the channels of the freed chunk are halted";
  // Its mixer channels are free for others now: stopping a released channel leaves them alone.
  audio.play(7, a, 1, "U1/M");
  EXPECT_EQ(audio.decodes(), 5) << "decoded again for the movie's next load";
  audio.stop(1);
  audio.stop(2);
  // Channels 3, 4, 5 and 7 remain.
  EXPECT_EQ(audio.sounding(), 4);

  audio.release("U1/M");
  audio.release("U1/N");
  EXPECT_EQ(audio.held(), 1u) << "the shell's click stays";
  // Only channel 5 is left: releasing M halted 7, and releasing N, b's last owner, halted 3 and 4.
  EXPECT_EQ(audio.sounding(), 1);
  audio.release("U1/N");  // again: nothing left of it
  EXPECT_EQ(audio.held(), 1u);
}

// The service and the mixer together: a page's sounds, played from its
// timeline and its library, are freed when the page unloads.
TEST(SdlAudio, UnloadingAMovieFreesEveryChunkItsSoundsDecoded) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Wavs w;
  rt::TestClock clock;
  rt::Stage stage{clock};
  stage.setFrameRate(10);
  rt::SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  rt::SoundService sound{stage, audio};
  auto host = std::make_shared<rt::MovieContainer>();
  stage.addChild(host);

  auto sym = std::make_shared<rt::Symbol>();
  sym->id = "page";
  sym->kind = rt::Kind::Clip;
  sym->totalFrames = 10;
  sym->sounds.push_back(rt::FrameSound{});
  sym->sounds.back().frame = 2;
  sym->sounds.back().sound = "narration";
  sym->sounds.back().stream = true;
  auto movie = std::make_shared<rt::Movie>("U1/L1P1");
  movie->sounds["narration"] = rt::SoundInfo{"narration", 3000, w.make("narration", 3000)};
  movie->sounds["word"] = rt::SoundInfo{"word", 500, w.make("word", 500)};
  movie->setRoot(std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, movie.get())));
  host->load(movie);
  sound.play(rt::SoundInfo{"click", 2000, w.make("click", 2000)});
  // At 10 frames a second each 100 ms step is worth one frame, so three ticks carry the page past
  // frame 2, where the narration starts.
  for (int i = 0; i < 3; ++i) {
    clock.advance(100);
    stage.tick();
  }
  sound.play(*movie, "word");
  sound.play(*movie, "word");
  ASSERT_TRUE(sound.isPlaying("narration"));
  EXPECT_EQ(audio.held(), 3u);
  // Narration, click and word, one decode each; the second play of word reuses the first's chunk.
  EXPECT_EQ(audio.decodes(), 3);

  host->unload();
  EXPECT_EQ(audio.held(), 1u) << "only the shell's click is left";
  EXPECT_EQ(audio.sounding(), 1);
}

}  // namespace
