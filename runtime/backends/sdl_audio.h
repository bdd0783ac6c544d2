#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "runtime/sound.h"

namespace rt {

// The application's mixer on SDL2_mixer. When the audio device cannot be
// opened the port does nothing and the application goes on silently; a sound
// without an audio file, or whose file cannot be read, is silent too. Either
// way the SoundService still times the sound by its stated duration.
class SdlAudio : public AudioPort {
 public:
  SdlAudio();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool deviceOpen() const;

  void play(int channel, const SoundInfo& sound, int plays, const std::string& movie) override;
  void stop(int channel) override;
  void stopAll() override;
  // Halts the channels that play the movie's sounds and frees what was
  // decoded for them, but for a file another movie (or the shell) holds too.
  void release(const std::string& movie) override;
  void setVolume(double volume) override;
  double volume() const override;

  // Mixer channels that are sounding now (0 without a device).
  int sounding() const;
  // Decoded sounds held now, and files decoded since the device opened.
  std::size_t held() const;
  int decodes() const;

  // The device rests while nothing sounds, so SDL's sound thread does not mix
  // silence: a play wakes it at once, and the loop calls rest() on each turn
  // to let it rest again once every channel has played out.
  void rest();
  bool resting() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt
