#pragma once
#include <functional>
#include <vector>
#include <optional>
#include <string>

#include "runtime/display.h"
#include "runtime/symbol.h"

namespace rt {

// A container with a timeline. Placements put instances on spans of frames;
// moving from frame a to b keeps the instances whose span covers both,
// removes those that do not cover b and makes fresh ones that cover b only.
class Clip : public Container {
 public:
  Clip();
  explicit Clip(SymbolPtr symbol);
  ~Clip() override;

  int currentFrame() const { return clipFrame_; }
  int totalFrames() const;
  bool isPlaying() const { return clipPlaying_; }
  // The label on the current frame, or "".
  std::string currentFrameLabel() const;
  // The latest label at or before the current frame, or "".
  std::string currentLabel() const;
  // The scene holding the current frame ("" without scenes).
  std::string currentScene() const;
  std::optional<int> frameOfLabel(const std::string& label) const;

  void play();
  void stop();
  // Jumps run the landing frame's script before they return. A jump to the
  // frame already shown only sets playing or stopped. A jump to a frame or
  // label that does not exist writes a debug line and does nothing.
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  void gotoAndPlay(const std::string& label);
  void gotoAndStop(const std::string& label);
  // Frame numbers relative to the scene's first frame; a label within the timeline.
  void gotoAndPlay(int frame, const std::string& scene);
  void gotoAndStop(int frame, const std::string& scene);
  void gotoAndPlay(const std::string& label, const std::string& scene);
  void gotoAndStop(const std::string& label, const std::string& scene);
  void nextFrame();
  void prevFrame();

  // Frame scripts, bound by code: one per frame; adding again replaces it.
  void addFrameScript(int frame, std::function<void()> script);
  void removeFrameScript(int frame);
  bool hasFrameScript(int frame) const { return scriptAt(scriptIndex(frame), frame); }
  // Runs after this timeline's own frame script each time it enters a frame
  // (the movie's cue-sheet runner hangs here).
  void setFrameHook(std::function<void(int)> hook) { hook_ = std::move(hook); }

  void collectDrawing(std::vector<const Graphics*>& out) const override;
  void destroy() override;

  // Frame loop internals (the stage calls these).
  // step 1: one frame on, when playing; true when a new frame was entered
  bool advance(std::uint64_t tick);
  bool runPendingScript();           // step 3: the entered frame's script, if pending
  bool scriptPending() const { return clipPending_; }

 private:
  friend DisplayObjectPtr instantiate(const SymbolPtr& symbol, Movie* movie);
  bool jump(int frame, bool play, const char* what);
  // The current frame, playing and pending flags are DisplayObject's clipFrame_,
  // clipPlaying_ and clipPending_, kept among the fields the tick reads.
  std::optional<int> sceneFrame(int frame, const std::string& scene, const char* what) const;
  void enterFrame(int frame, bool byJump);
  void reconcile(int from, int to);
  void applyKey(DisplayObject& obj, const Placement& p, int frame, bool force);
  void runScriptsBelow(DisplayObject& start);

  // The frame scripts by frame, ascending; shared so that a running script
  // survives its own replacement. A playing clip looks its new frame up on
  // every tick: a short sorted array of frame numbers is searched within a
  // cache line or two, where a tree's nodes lie scattered.
  using Script = std::shared_ptr<std::function<void()>>;
  std::size_t scriptIndex(int frame) const;  // where the frame is or would go
  bool scriptAt(std::size_t i, int frame) const { return i < scriptFrames_.size() && scriptFrames_[i] == frame; }
  std::vector<int> scriptFrames_;
  std::vector<Script> scripts_;
  std::function<void(int)> hook_;
  std::uint64_t tick_ = 0;
};

using ClipPtr = std::shared_ptr<Clip>;

// Runs the pending frame scripts of a subtree, parents before children.
void runPendingScripts(DisplayObject& root);

}  // namespace rt
