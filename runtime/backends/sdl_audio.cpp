#include "runtime/backends/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "runtime/debug.h"

namespace rt {

struct SdlAudio::Impl {
  bool subsystem = false;  // we started SDL's audio subsystem
  bool open = false;
  SDL_AudioDeviceID device = 0;  // the mixer's device, 0: not known
  bool resting = false;
  double volume = 1;
  // A file decoded once, held for the movies that played it ("" for the
  // shell's own sounds, never released).
  struct Decoded {
    Mix_Chunk* chunk = nullptr;  // nullptr: could not be read, not tried again
    std::set<std::string> movies;
  };
  std::map<std::string, Decoded> chunks;  // by file
  std::map<int, int> mixerChannel;        // service channel -> mixer channel
  int decodes = 0;

  Mix_Chunk* chunk(const std::string& file, const std::string& movie) {
    auto [it, fresh] = chunks.try_emplace(file);
    it->second.movies.insert(movie);
    if (!fresh) return it->second.chunk;
    ++decodes;
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) debugLine("sound file " + file, Mix_GetError());
    it->second.chunk = c;
    return c;
  }

  // The mixer reads a chunk while a channel plays it: every channel that
  // carries it is halted before it is freed. (A service channel still mapped
  // to a halted one is let go of when its mixer channel is taken again.)
  void drop(Mix_Chunk* c) {
    for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
      if (Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
    Mix_FreeChunk(c);
  }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {
  if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      debugLine("audio", std::string("no audio device, going on silently: ") + SDL_GetError());
      return;
    }
    impl_->subsystem = true;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  // The course's voices are 44.1 kHz mono: a mixer of that format keeps each
  // one as decoded, where a stereo mixer would hold it twice the size and
  // convert it through a buffer four times as large. SDL itself spreads the
  // mix over the device's channels.
  if (Mix_OpenAudioDevice(44100, MIX_DEFAULT_FORMAT, 1, 1024, nullptr, 0) != 0) {
    debugLine("audio", std::string("no audio device, going on silently: ") + Mix_GetError());
    // Left started, SDL's audio subsystem keeps a thread looking for devices.
    Mix_Quit();
    if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    impl_->subsystem = false;
    return;
  }
  impl_->open = true;
  Mix_AllocateChannels(32);
  Mix_MasterVolume(MIX_MAX_VOLUME);
  // The mixer does not name its device; it is the one it set playing.
  for (SDL_AudioDeviceID id = 1; id <= 64 && !impl_->device; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) impl_->device = id;
  rest();
}

SdlAudio::~SdlAudio() {
  if (impl_->open) {
    Mix_HaltChannel(-1);
    for (auto& [file, d] : impl_->chunks)
      if (d.chunk) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (impl_->subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::deviceOpen() const { return impl_->open; }

void SdlAudio::play(int channel, const SoundInfo& sound, int plays, const std::string& movie) {
  if (!impl_->open || sound.file.empty()) return;
  Mix_Chunk* c = impl_->chunk(sound.file, movie);
  if (!c) return;
  if (impl_->resting) {
    SDL_PauseAudioDevice(impl_->device, 0);
    impl_->resting = false;
  }
  int loops = std::clamp(plays, 1, INT_MAX) - 1;
  int ch = Mix_PlayChannel(-1, c, loops);
  if (ch < 0) {
    // Every channel is busy: make room and try once more.
    Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
    ch = Mix_PlayChannel(-1, c, loops);
  }
  if (ch < 0) {
    debugLine("sound " + sound.id, "no free mixer channel");
    return;
  }
  // The mixer channel may have carried an earlier sound that has played out.
  for (auto it = impl_->mixerChannel.begin(); it != impl_->mixerChannel.end();)
    it = it->second == ch ? impl_->mixerChannel.erase(it) : std::next(it);
  impl_->mixerChannel[channel] = ch;
}

void SdlAudio::stop(int channel) {
  auto it = impl_->mixerChannel.find(channel);
  if (it == impl_->mixerChannel.end()) return;
  if (impl_->open) Mix_HaltChannel(it->second);
  impl_->mixerChannel.erase(it);
}

void SdlAudio::stopAll() {
  if (impl_->open) Mix_HaltChannel(-1);
  impl_->mixerChannel.clear();
}

void SdlAudio::release(const std::string& movie) {
  for (auto it = impl_->chunks.begin(); it != impl_->chunks.end();) {
    Impl::Decoded& d = it->second;
    if (d.movies.erase(movie) == 0 || !d.movies.empty()) {
      ++it;
      continue;
    }
    if (d.chunk) impl_->drop(d.chunk);
    it = impl_->chunks.erase(it);
  }
#ifdef __GLIBC__
  // A page's sounds run to tens of megabytes, and freed they stay resident in
  // the allocator's heap; the next page's would come on top of them.
  malloc_trim(0);
#endif
}

std::size_t SdlAudio::held() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->chunks.begin(), impl_->chunks.end(), [](const auto& f) { return f.second.chunk != nullptr; }));
}

int SdlAudio::decodes() const { return impl_->decodes; }

void SdlAudio::setVolume(double v) {
  // NaN would pass through the clamp unchanged and has no meaningful integer volume.
  if (std::isnan(v)) return;
  impl_->volume = std::clamp(v, 0.0, 1.0);
  if (impl_->open) Mix_MasterVolume(static_cast<int>(std::lround(impl_->volume * MIX_MAX_VOLUME)));
}

double SdlAudio::volume() const { return impl_->volume; }

int SdlAudio::sounding() const { return impl_->open ? Mix_Playing(-1) : 0; }

void SdlAudio::rest() {
  // Music counts as sounding too, although play() uses only chunks.
  if (!impl_->open || !impl_->device || impl_->resting || Mix_Playing(-1) > 0 || Mix_PlayingMusic()) return;
  SDL_PauseAudioDevice(impl_->device, 1);
  impl_->resting = true;
}

bool SdlAudio::resting() const { return impl_->resting; }

}  // namespace rt
