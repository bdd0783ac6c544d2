/*
 * Runs clip timelines: makes instances from symbols, moves clips from frame to frame and runs
 * their frame scripts. advance() and jump() both go through enterFrame(), which sets the frame,
 * has reconcile() bring the placed children into line and marks the clip's script as pending. A
 * jump runs the pending scripts of its subtree before it returns; after an advance they wait for a
 * later runPendingScripts(). Scripts may jump, remove or destroy clips, so the state is checked
 * again after each one.
 */
#include "runtime/clip.h"

#include <algorithm>

#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace rt {

std::optional<int> Symbol::frameOfLabel(const std::string& label) const {
  for (const auto& [name, frame] : labels)
    if (name == label) return frame;
  return std::nullopt;
}

// The drawings must be sorted by first frame, as the loop stops at the first later one. With
// drawings from 1 and 5, frame 4 gives the first and frame 5 the second; before the first drawing
// the result is nullptr.
const Graphics* Symbol::drawingAt(int frame) const {
  const Graphics* g = nullptr;
  for (const auto& [from, drawing] : drawings) {
    if (from > frame) break;
    g = &drawing;
  }
  return g;
}

namespace {
void applyTextDef(TextField& t, const TextDef& d) {
  t.type = d.type;
  t.displayAsPassword = d.password;
  t.multiline = d.multiline;
  t.wordWrap = d.wordWrap;
  t.border = d.border;
  t.background = d.background;
  t.backgroundColor = d.backgroundColor;
  t.width = d.width;
  t.height = d.height;
  t.fontSize = d.fontSize;
  t.textColor = d.color;
  t.bold = d.bold;
  t.align = d.align;
  t.maxChars = d.maxChars;
  if (d.html)
    t.setHtmlText(d.text);
  else
    t.setText(d.text);
}
}  // namespace

// Makes an instance with its frame-1 children already in place; children are made through
// reconcile(), which calls back here, so a child's bind runs before its parent's.
DisplayObjectPtr instantiate(const SymbolPtr& symbol, Movie* movie) {
  if (!symbol) return nullptr;
  DisplayObjectPtr obj;
  switch (symbol->kind) {
    case Kind::Button: {
      auto b = std::make_shared<Button>();
      b->up = symbol->up;
      b->over = symbol->over;
      b->down = symbol->down;
      b->hit = symbol->hit;
      obj = b;
      break;
    }
    case Kind::Shape: {
      auto s = std::make_shared<Shape>();
      if (const Graphics* g = symbol->drawingAt(1)) s->graphics = *g;
      obj = s;
      break;
    }
    case Kind::Text: {
      auto t = std::make_shared<TextField>();
      applyTextDef(*t, symbol->text);
      obj = t;
      break;
    }
    default: {
      auto c = std::make_shared<Clip>(symbol);
      // Must be set before reconcile(), which passes it on to the children it makes.
      c->movie_ = movie;
      // Coming from frame 0, which lies before spans that start at 1 or later, every placement
      // covering frame 1 is new.
      c->reconcile(0, 1);
      c->clipPending_ = true;
      obj = c;
      break;
    }
  }
  obj->symbol_ = symbol;
  obj->movie_ = movie;
  if (symbol->bind) {
    MovieCodeScope scope(movie);
    symbol->bind(*obj);
  }
  return obj;
}

Clip::Clip() : Container(Kind::Clip) {}

Clip::Clip(SymbolPtr symbol) : Container(Kind::Clip) { symbol_ = std::move(symbol); }

Clip::~Clip() = default;

// At least 1, even without a symbol, so frame 1 is a valid target on every clip.
int Clip::totalFrames() const { return symbol_ ? std::max(1, symbol_->totalFrames) : 1; }

std::optional<int> Clip::frameOfLabel(const std::string& label) const {
  return symbol_ ? symbol_->frameOfLabel(label) : std::nullopt;
}

std::string Clip::currentFrameLabel() const {
  if (!symbol_) return {};
  for (const auto& [name, frame] : symbol_->labels)
    if (frame == clipFrame_) return name;
  return {};
}

// The nearest label at or before the current frame, whatever the order of the list. With labels on
// 1 and 10, frame 12 gives the one on 10, while currentFrameLabel() gives an empty string there.
std::string Clip::currentLabel() const {
  if (!symbol_) return {};
  std::string best;
  int bestFrame = 0;
  for (const auto& [name, frame] : symbol_->labels)
    if (frame <= clipFrame_ && frame > bestFrame) {
      best = name;
      bestFrame = frame;
    }
  return best;
}

std::string Clip::currentScene() const {
  if (!symbol_) return {};
  for (const auto& s : symbol_->scenes)
    if (clipFrame_ >= s.first && clipFrame_ < s.first + s.count) return s.name;
  return {};
}

void Clip::play() {
  if (!destroyed_) clipPlaying_ = true;
}

void Clip::stop() { clipPlaying_ = false; }

// The common path of the goto, nextFrame and prevFrame calls. A frame out of range is reported and
// changes nothing, not even whether the clip plays.
bool Clip::jump(int frame, bool play, const char* what) {
  if (destroyed_) return false;
  if (frame < 1 || frame > totalFrames()) {
    debugLine(std::string(what) + " " + (name.empty() ? className() : name), "no frame " + std::to_string(frame));
    return false;
  }
  clipPlaying_ = play;
  // A jump to the current frame only sets playing or stopped; children are left alone and the
  // script does not run again.
  if (frame == clipFrame_) return true;
  enterFrame(frame, true);
  // Runs this clip's script and those of its children before returning, so a goto made inside a
  // script finishes the new frame's scripts before the calling script goes on.
  runScriptsBelow(*this);
  return true;
}

void Clip::gotoAndPlay(int frame) { jump(frame, true, "gotoAndPlay"); }
void Clip::gotoAndStop(int frame) { jump(frame, false, "gotoAndStop"); }

void Clip::gotoAndPlay(const std::string& label) {
  if (auto f = frameOfLabel(label)) {
    jump(*f, true, "gotoAndPlay");
  } else {
    debugLine("gotoAndPlay " + (name.empty() ? className() : name), "no label " + label);
  }
}

void Clip::gotoAndStop(const std::string& label) {
  if (auto f = frameOfLabel(label)) {
    jump(*f, false, "gotoAndStop");
  } else {
    debugLine("gotoAndStop " + (name.empty() ? className() : name), "no label " + label);
  }
}

// Turns a frame counted within a scene into one of the whole timeline: in a scene with first 11
// and count 5, frame 3 is 13, and frame 6 is refused.
std::optional<int> Clip::sceneFrame(int frame, const std::string& scene, const char* what) const {
  if (symbol_)
    for (const auto& s : symbol_->scenes)
      if (s.name == scene) {
        if (frame >= 1 && frame <= s.count) return s.first + frame - 1;
        break;
      }
  debugLine(std::string(what), "no frame " + std::to_string(frame) + " in scene " + scene);
  return std::nullopt;
}

void Clip::gotoAndPlay(int frame, const std::string& scene) {
  if (auto f = sceneFrame(frame, scene, "gotoAndPlay")) jump(*f, true, "gotoAndPlay");
}

void Clip::gotoAndStop(int frame, const std::string& scene) {
  if (auto f = sceneFrame(frame, scene, "gotoAndStop")) jump(*f, false, "gotoAndStop");
}

// Labels are looked up across the whole timeline, so the scene plays no part.
void Clip::gotoAndPlay(const std::string& label, const std::string& /*scene*/) { gotoAndPlay(label); }
void Clip::gotoAndStop(const std::string& label, const std::string& /*scene*/) { gotoAndStop(label); }

void Clip::nextFrame() {
  if (clipFrame_ < totalFrames())
    jump(clipFrame_ + 1, false, "nextFrame");
  else
    clipPlaying_ = false;
}

void Clip::prevFrame() {
  if (clipFrame_ > 1)
    jump(clipFrame_ - 1, false, "prevFrame");
  else
    clipPlaying_ = false;
}

// Position of the first script at or after the frame, possibly one past the end, so callers
// confirm the match with scriptAt(). The binary search needs scriptFrames_ sorted.
std::size_t Clip::scriptIndex(int frame) const {
  return static_cast<std::size_t>(std::lower_bound(scriptFrames_.begin(), scriptFrames_.end(), frame) -
                                  scriptFrames_.begin());
}

void Clip::addFrameScript(int frame, std::function<void()> script) {
  if (destroyed_) return;
  auto fn = std::make_shared<std::function<void()>>(std::move(script));
  std::size_t i = scriptIndex(frame);
  if (scriptAt(i, frame)) {
    bury(std::move(scripts_[i]));
    scripts_[i] = std::move(fn);
    return;
  }
  // Both lists get the entry at the same index, which keeps scriptFrames_ sorted and scripts_
  // parallel to it.
  auto at = static_cast<std::ptrdiff_t>(i);
  scriptFrames_.insert(scriptFrames_.begin() + at, frame);
  scripts_.insert(scripts_.begin() + at, std::move(fn));
}

void Clip::removeFrameScript(int frame) {
  std::size_t i = scriptIndex(frame);
  if (!scriptAt(i, frame)) return;
  bury(std::move(scripts_[i]));
  auto at = static_cast<std::ptrdiff_t>(i);
  scriptFrames_.erase(scriptFrames_.begin() + at);
  scripts_.erase(scripts_.begin() + at);
}

void Clip::collectDrawing(std::vector<const Graphics*>& out) const {
  if (symbol_)
    if (const Graphics* g = symbol_->drawingAt(clipFrame_); g && !g->empty()) out.push_back(g);
  DisplayObject::collectDrawing(out);
}

void Clip::destroy() {
  if (destroyed_) return;
  if (!scripts_.empty()) bury(std::make_shared<decltype(scripts_)>(std::move(scripts_)));
  scripts_.clear();
  scriptFrames_.clear();
  if (hook_) bury(std::make_shared<std::function<void(int)>>(std::move(hook_)));
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  hook_ = nullptr;
  clipPlaying_ = false;
  clipPending_ = false;
  Container::destroy();
}

// Moves a playing clip on by one frame, from the last back to 1, and tells whether it moved. A
// clip placed during this tick stays where it is, so its first frame is not skipped.
bool Clip::advance(std::uint64_t tick) {
  if (destroyed_ || !clipPlaying_ || bornTick_ == tick) return false;
  int total = totalFrames();
  if (total <= 1) return false;
  enterFrame(clipFrame_ >= total ? 1 : clipFrame_ + 1, false);
  // Its script runs later in this tick, after the whole tree has advanced:
  // fetching it now overlaps its cache miss with the rest of the walk.
  if (std::size_t i = scriptIndex(clipFrame_); scriptAt(i, clipFrame_)) __builtin_prefetch(scripts_[i].get());
  return true;
}

void Clip::enterFrame(int frame, bool /*byJump*/) {
  // Read before clipFrame_ is overwritten, because reconcile() needs both ends of the move.
  int from = clipFrame_;
  clipFrame_ = frame;
  reconcile(from, frame);
  clipPending_ = true;
}

bool Clip::runPendingScript() {
  if (!clipPending_ || destroyed_) return false;
  // Cleared before anything runs, so a jump made by the script can set it again and have its own
  // frame's script run.
  clipPending_ = false;
  int frame = clipFrame_;
  // The script may drop the last other reference to this clip, whose members are still read
  // afterwards.
  auto keep = shared_from_this();
  MovieCodeScope scope(movie_);
  if (Stage* s = stage()) s->notifyFrameEntered(*this, frame, false);
  if (std::size_t i = scriptIndex(frame); scriptAt(i, frame)) {
    auto fn = scripts_[i];  // the script may replace itself
    (*fn)();
  }
  // The hook is skipped when the script moved the clip: if frame 5's script jumps to 9, the jump
  // has already run the hook for 9, and 5 gets none.
  if (!destroyed_ && hook_ && clipFrame_ == frame) {
    auto hook = hook_;
    hook(frame);
  }
  return true;
}

void Clip::runScriptsBelow(DisplayObject& start) { runPendingScripts(start); }

namespace {
// Whether anything in the subtree still waits for its frame's script.
bool pendingIn(const DisplayObject& o) {
  if (o.destroyed()) return false;
  if (o.kind() == Kind::Clip && static_cast<const Clip&>(o).scriptPending()) return true;
  if (!o.isContainer()) return false;
  for (const auto& k : static_cast<const Container&>(o).children())
    if (k && pendingIn(*k)) return true;
  return false;
}
}  // namespace

// Runs waiting scripts parent first, then child by child in list order, and gives up as soon as a
// script destroys the object whose children are being walked.
void runPendingScripts(DisplayObject& root) {
  if (root.destroyed()) return;
  auto keep = root.weak_from_this().lock();  // null for a stage owned outside a shared_ptr
  if (Clip* c = root.asClip()) c->runPendingScript();
  if (root.destroyed() || !root.isContainer()) return;
  auto& cont = static_cast<Container&>(root);
  // The children as they stand after the parent's script. A script below may
  // change the list, so it is walked from a copy; but up to the first child
  // with a script to run nothing runs and the list stays as it is, so the
  // copy starts there, and a subtree where nothing waits (most of a page's
  // tree on most ticks) is neither copied nor visited.
  const auto& live = cont.children();
  std::size_t first = 0;
  while (first < live.size() && !(live[first] && pendingIn(*live[first]))) ++first;
  if (first == live.size()) return;
  auto from = live.begin() + static_cast<std::ptrdiff_t>(first);
  // Returns false only to end the walk. Each child is tested again just before its turn, since an
  // earlier sibling's script may have destroyed it, moved it to another parent or already run its
  // script.
  auto visit = [&](DisplayObject* k) {
    if (!k || k->destroyed() || k->parent() != &cont || !pendingIn(*k)) return true;
    runPendingScripts(*k);
    return !root.destroyed();
  };
  Stage* st = cont.stage();
  if (st && st->inDispatch()) {
    // Inside a dispatch nothing taken off a list is freed before the dispatch
    // ends (it is buried), so plain pointers hold: no count on every child.
    std::vector<DisplayObject*> kids;
    kids.reserve(static_cast<std::size_t>(live.end() - from));
    for (auto it = from; it != live.end(); ++it) kids.push_back(it->get());
    for (DisplayObject* k : kids)
      if (!visit(k)) return;
    return;
  }
  // Outside a dispatch a removed child could be freed at once, so the copy holds counted
  // references.
  std::vector<DisplayObjectPtr> kids(from, live.end());
  for (auto& k : kids)
    if (!visit(k.get())) return;
}

// Applies the last key at or before the frame; keys must be sorted by frame. Unless forced, it
// acts only on a key's own frame, leaving changes made by scripts in between alone. With keys on 1
// and 10, stepping to 5 changes nothing, but a jump to 5 applies the key on 1.
void Clip::applyKey(DisplayObject& obj, const Placement& p, int frame, bool force) {
  if (p.keys.empty()) return;
  const PlacementKey* k = nullptr;
  for (const auto& key : p.keys) {
    if (key.frame > frame) break;
    k = &key;
  }
  if (!k) k = &p.keys.front();
  if (!force && k->frame != frame) return;
  obj.setX(k->x);
  obj.setY(k->y);
  obj.setScaleX(k->scaleX);
  obj.setScaleY(k->scaleY);
  obj.setRotation(k->rotation);
  obj.setSkewX(k->skewX);
  obj.setSkewY(k->skewY);
  obj.alpha = k->alpha;
  // A key that does not state visibility leaves it as it is.
  if (k->visible) obj.visible = *k->visible;
}

// Compares each placement's span, both ends included, with the old and new frame, then keeps,
// removes or makes its child. The placement's index, stored in placement_, is how a child is found
// again.
void Clip::reconcile(int from, int to) {
  if (!symbol_) return;
  const auto& placements = symbol_->placements;
  if (placements.empty()) return;
  Stage* st = stage();
  std::uint64_t tick = st ? st->tickCount() : 0;
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    bool coversFrom = from >= p.first && from <= p.last;
    bool coversTo = to >= p.first && to <= p.last;
    DisplayObject* existing = nullptr;
    for (auto& c : children_)
      if (c && c->placement_ == static_cast<int>(i) && !c->destroyed()) {
        existing = c.get();
        break;
      }
    if (existing && (!coversTo || !coversFrom)) {
      // Not on the new frame (or the span was left and entered again): it goes.
      auto keep = existing->shared_from_this();
      // The reference in `keep` holds the object until this block ends, even if the child list had
      // the last one.
      existing->destroy();
      removeChild(existing);
      // Cleared so that a span entered again gets a fresh instance below.
      existing = nullptr;
    }
    // A step from 4 to 5 applies only a key placed on 5. Looping from the last frame to 1 is not
    // such a step, so a child spanning both gets its governing key in full.
    if (existing) {
      // Jumps inside a span set the key that governs the new frame.
      applyKey(*existing, p, to, to != from + 1);
    } else if (coversTo) {
      DisplayObjectPtr obj = instantiate(p.symbol, movie_);
      if (!obj) continue;
      // Name, depth and placement are filled in after instantiate(), so the symbol's bind has run
      // before the object has its name or is inserted.
      obj->name = p.name;
      obj->depth_ = p.depth;
      obj->placement_ = static_cast<int>(i);
      // Stops advance() from moving the new clip on within the tick that placed it.
      obj->bornTick_ = tick;
      applyKey(*obj, p, to, true);
      insertPlaced(obj);
    }
  }
}

}  // namespace rt
