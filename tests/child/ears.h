#pragma once
// What a child hears of the shown movie, through the runtime's sound service
// and the recording audio port: every sound started, with what it says and
// the frame the movie's main timeline showed. It also holds the narration to
// its frames: a page's lines are streams on its main timeline, and each must
// start when the page comes to its frame (within a frame), never while the
// page still stands before it, and again each time the page comes back to it.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace rt {
class Movie;
class RecordingAudio;
}  // namespace rt

namespace child {

class Ears {
 public:
  explicit Ears(const rt::RecordingAudio& audio);

  // Called after every step with the movie the host shows (nullptr for none).
  void listen(rt::Movie* shown);

  struct Heard {
    std::string movie, id, says;  // says: the sound's lines joined by spaces
    int frame = 0;                // the main timeline's frame when it started
  };
  const std::vector<Heard>& heard() const { return heard_; }
  // Narration lines that started off their frame, or did not start on it.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  const rt::RecordingAudio& audio_;
  std::size_t read_ = 0;
  const rt::Movie* movie_ = nullptr;
  std::string path_;
  int frame_ = 0;
  std::map<int, std::string> lineAt_;  // the shown page's narration lines by first frame
  std::map<std::string, int> frameOf_;
  std::vector<Heard> heard_;
  std::vector<std::string> problems_;
};

}  // namespace child
