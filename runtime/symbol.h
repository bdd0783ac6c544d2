#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/display.h"
#include "runtime/graphics.h"

namespace rt {

struct Symbol;
using SymbolPtr = std::shared_ptr<const Symbol>;

// Where a placed instance stands from a frame on.
struct PlacementKey {
  int frame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, skewX = 0, skewY = 0, alpha = 1;
  std::optional<bool> visible;
};

// An instance of a symbol on the frames first..last of a timeline, at a depth.
struct Placement {
  int depth = 0;
  std::string name;  // instance name, may be empty
  SymbolPtr symbol;
  int first = 1, last = 1;
  std::vector<PlacementKey> keys;  // sorted by frame; the first applies from `first`
};

struct Scene {
  std::string name;
  int first = 1;  // global frame number of the scene's frame 1
  int count = 1;
};

// A sound a timeline starts when it enters a frame.
struct FrameSound {
  int frame = 1;
  std::string sound;  // the movie's sound id
  // Stream sounds stop when their clip leaves the frames first..last (last 0: to the end).
  bool stream = false;
  int last = 0;
};

// A sound of a movie's library. The course's timing never depends on the
// audio file: a sound lasts its stated duration, with or without one.
struct SoundInfo {
  std::string id;
  double durationMs = 0;
  std::string file;  // audio file path, resolved by the loader; may be empty
  // What it speaks, in English: one line, or a narration's line per talking span.
  // (Initialised so that the brace-built sounds of tools and tests stay complete.)
  std::vector<std::string> says = {};
  std::string voice = {};  // the character speaking, when the sound names one
};

struct TextDef {
  TextField::Type type = TextField::Dynamic;
  bool password = false, multiline = false, wordWrap = false, html = false, border = false, background = false;
  double width = 100, height = 20, fontSize = 16;
  std::uint32_t color = 0, backgroundColor = 0xFFFFFF;
  bool bold = false;
  TextField::Align align = TextField::AlignLeft;
  std::string text;
  int maxChars = 0;
};

// An immutable definition that instances are made from. A movie's symbols
// are its own; a shared definition is one Symbol placed by several movies.
struct Symbol {
  std::string id;         // the symbol's name in its package
  std::string className;  // the behaviour class it carries, "" for none
  // The behaviour bound to its instances and that behaviour's params, as the
  // package gives them, so an engine can check them against its timeline.
  std::string behaviour;
  std::shared_ptr<const nlohmann::json> params;
  Kind kind = Kind::Clip;
  int totalFrames = 1;
  std::vector<std::pair<std::string, int>> labels;  // in timeline order
  std::vector<Scene> scenes;
  std::vector<Placement> placements;
  // The drawing shown from a frame on (sorted by frame).
  std::vector<std::pair<int, Graphics>> drawings;
  std::vector<FrameSound> sounds;
  // Buttons.
  Graphics up, over, down, hit;
  // Text fields.
  TextDef text;
  // Binds the behaviour class to a fresh instance (frame scripts, listeners).
  std::function<void(DisplayObject&)> bind;

  std::optional<int> frameOfLabel(const std::string& label) const;
  const Graphics* drawingAt(int frame) const;
};

// Makes an instance of a symbol for a movie: its object, its placed children
// on frame 1 and its behaviour.
DisplayObjectPtr instantiate(const SymbolPtr& symbol, Movie* movie);

}  // namespace rt
