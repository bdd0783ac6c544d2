#pragma once
// Cue sheets: a page's frame-numbered cues on its animated parts. The sheet is
// data kept with the page's package; the runner below is the same for every
// page and is entered after the page frame's own work of each frame.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/table_reader.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace player {

enum class CueKind { MouthOpen, MouthClose, BodyPlay, BodyStop, ArmPose, ArmPlay, ClipStart, ClipSet, Wait };

const char* cueKindName(CueKind k);
bool cueKindFromName(const std::string& name, CueKind& out);

struct Cue {
  CueKind kind = CueKind::MouthClose;
  std::string target;  // instance names joined by dots, from the page's main timeline; empty for Wait
  // ArmPose: a label ("celu"); ArmPlay: frame 2; ClipStart: a frame number or
  // a label (default frame 2); ClipSet: a frame number.
  int frame = 0;
  std::string label;
  bool operator==(const Cue&) const = default;
};

struct CueFrame {
  int frame = 0;
  std::vector<Cue> cues;
};

// Ascending frames, at most one entry per frame, none empty.
struct CueSheet {
  std::vector<CueFrame> frames;
  bool empty() const { return frames.empty(); }
  std::size_t cueCount() const;
};

// Reads tables.cues: [ { "frame": 3, "cues": [ ["MouthClose", "casp.cara.boca"],
// ["ArmPose", "casp.brazo1", "celu"], ["ClipStart", "brillo", 2], ["Wait"] ] } ].
// A missing or null value is an empty sheet. A fault throws rt::PackageError
// "<file>: tables.cues[i]...: <reason>", the file the reader's.
CueSheet readCueSheet(const nlohmann::json& cues, const rt::TableReader& reader = rt::TableReader("(cue sheet)"));

// Carries out a sheet on a page's main timeline: enter(N) runs frame N's cues
// in their listed order, each resolving its target now.
class CueRunner {
 public:
  CueRunner() = default;
  explicit CueRunner(CueSheet sheet);

  const CueSheet& sheet() const { return sheet_; }
  void enter(rt::Clip& page, int frame) const;
  // Tests watch cues being carried out.
  std::function<void(int frame, const Cue&)> observer;

 private:
  CueSheet sheet_;
  std::vector<int> index_;  // frame -> entry + 1, 0: no entry
};

// Applies one cue (shared with pages that run cues from their own code).
void applyCue(rt::Clip& page, const Cue& cue);
// A cue that a clip of a page carries out from its own frames, on the main
// timeline of the clip's movie (a word or an object closing a mouth).
void cueFrom(rt::DisplayObject& clip, CueKind kind, const std::string& target);

}  // namespace player
