/*
 * Tests the audio port without needing real sound hardware: once with a driver name SDL does not
 * know, otherwise with SDL's dummy driver. Each test sets SDL_AUDIODRIVER before it constructs the
 * port, because the driver is chosen when the device is opened. The playing tests write a silent
 * WAV with the process id in its name, so that parallel runs do not share a file, and remove it at
 * the end.
 */
#include "runtime/backends/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A mono 16-bit PCM WAV of the given length, silence.
void writeWav(const fs::path& p, int ms) {
  // Multiplies before dividing to keep the precision: 2000 ms gives 44100 samples, or 88200 bytes.
  // The 32-bit product holds up to 194783 ms.
  const std::uint32_t rate = 22050, samples = rate * static_cast<std::uint32_t>(ms) / 1000;
  const std::uint32_t data = samples * 2;
  std::ofstream out(p, std::ios::binary);
  // Writes the bytes in the host's order, so the header is right on a little-endian machine, as
  // WAV requires.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
  // samples.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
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
  audio.play(1, rt::SoundInfo{"voice", 500, "/nonexistent.wav"}, 1);
  audio.setVolume(0.5);
  EXPECT_EQ(audio.volume(), 0.5);
  audio.stop(1);
  audio.stopAll();
  EXPECT_EQ(audio.sounding(), 0);
}

TEST(SdlAudio, PlaysStopsAndMixesOnTheDummyDriver) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path wav = fs::temp_directory_path() / ("sdl_audio_test_tone-" + std::to_string(::getpid()) + ".wav");
  // Two seconds of sound, so that neither channel runs out before the counts are checked.
  writeWav(wav, 2000);
  rt::SdlAudio audio;
  ASSERT_TRUE(audio.deviceOpen());
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1);
  audio.play(2, rt::SoundInfo{"b", 2000, wav.string()}, 1000000000);
  audio.play(3, rt::SoundInfo{"silent", 2000, ""}, 1);             // no file: plays for nobody
  audio.play(4, rt::SoundInfo{"broken", 2000, "/nonexistent.wav"}, 1);  // unreadable: silent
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
  audio.play(3, rt::SoundInfo{"silent", 2000, ""}, 1);
  EXPECT_TRUE(audio.resting()) << "a sound without a file sounds on no channel";
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1);
  audio.play(2, rt::SoundInfo{"b", 2000, wav.string()}, 1);
  EXPECT_FALSE(audio.resting());
  audio.stop(1);
  // Asking for rest is only a request: it is refused while channel 2 sounds, and granted below
  // once that has stopped too.
  audio.rest();
  EXPECT_FALSE(audio.resting()) << "one channel still sounds";
  EXPECT_EQ(audio.sounding(), 1);
  audio.stop(2);
  audio.rest();
  EXPECT_TRUE(audio.resting());
  audio.play(1, rt::SoundInfo{"a", 2000, wav.string()}, 1);
  EXPECT_FALSE(audio.resting());
  EXPECT_EQ(audio.sounding(), 1);
  audio.stopAll();
  audio.rest();
  EXPECT_TRUE(audio.resting());
  fs::remove(wav);
}

}  // namespace
