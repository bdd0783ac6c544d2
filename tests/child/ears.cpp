/*
 * Walks the audio log from where the last call stopped, records each started sound with the root
 * timeline's current frame, and checks narration against the frames on which the root symbol
 * places it. Whenever the movie or its path changes, the table of lines is rebuilt before the new
 * entries are read, so those entries are judged by the new page.
 */
#include "tests/child/ears.h"

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/symbol.h"

namespace child {

namespace {

bool isNarrationLine(const std::string& id) { return id.rfind("narracion_", 0) == 0; }

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

}  // namespace

Ears::Ears(const rt::RecordingAudio& audio) : audio_(audio) {}

void Ears::listen(rt::Movie* shown) {
  const rt::Clip* root = shown && !shown->unloaded() ? shown->root() : nullptr;
  if (!root) {
    movie_ = nullptr;
    // Plays logged while no movie is shown are skipped for good, not charged to the next page.
    read_ = audio_.log().size();
    return;
  }
  if (shown != movie_ || shown->path() != path_) {
    movie_ = shown;
    path_ = shown->path();
    // Zero makes frame 1 count as an arrival.
    frame_ = 0;
    lineAt_.clear();
    frameOf_.clear();
    if (const rt::Symbol* main = root->symbol())
      for (const rt::FrameSound& fs : main->sounds)
        if (isNarrationLine(fs.sound)) {
          lineAt_[fs.frame] = fs.sound;
          frameOf_[fs.sound] = fs.frame;
        }
  }
  const int now = root->currentFrame();
  bool lineOfThisFrame = false;
  const auto& log = audio_.log();
  for (; read_ < log.size(); ++read_) {
    const rt::RecordingAudio::Entry& e = log[read_];
    if (e.kind != rt::RecordingAudio::Entry::Play) continue;
    heard_.push_back({path_, e.id, joined(e.says), now});
    auto line = frameOf_.find(e.id);
    if (line == frameOf_.end()) continue;
    // A line placed at frame 40 may start at 40 or 41; 39 and 42 are reported.
    if (now < line->second || now > line->second + 1)
      problems_.push_back(path_ + ": " + e.id + " (frame " + std::to_string(line->second) + ") started at frame " +
                          std::to_string(now));
    if (line->second == now) lineOfThisFrame = true;
  }
  // The page came to a line's frame in this step: the line must start there.
  if (now != frame_ && lineAt_.count(now) && !lineOfThisFrame)
    problems_.push_back(path_ + ": " + lineAt_[now] + " was not heard when the page came to frame " +
                        std::to_string(now) + (frame_ > now ? " again" : ""));
  frame_ = now;
}

}  // namespace child
