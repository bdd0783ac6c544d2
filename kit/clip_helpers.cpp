/*
 * Wires stops, steps and clicks onto clips, and looks up clips and text fields by name or path.
 * The wiring helpers put their callbacks through guard before handing them to the clip as frame
 * scripts or listeners. The lookups return nullptr for a missing object or one of another kind,
 * and the helpers built on them write a debug line instead of failing.
 */
#include "kit/clip_helpers.h"

#include "kit/guard.h"
#include "runtime/debug.h"
#include "runtime/text_field.h"

namespace kit {

void restOn(rt::Clip& clip, const std::vector<int>& frames) {
  for (int f : frames) {
    if (f < 1 || f > clip.totalFrames()) continue;
    clip.addFrameScript(f, guard(clip, [](rt::Clip& c) { c.stop(); }));
  }
}

void restOnEveryFrame(rt::Clip& clip) {
  std::vector<int> frames;
  for (int f = 1; f <= clip.totalFrames(); ++f) frames.push_back(f);
  restOn(clip, frames);
}

// The stop comes before the step so that a step may send the clip on with gotoAndPlay; the other
// way round, the stop would halt it again.
void onRestFrame(rt::Clip& clip, int frame, std::function<void(rt::Clip&)> step) {
  clip.addFrameScript(frame, guard(clip, [step = std::move(step)](rt::Clip& c) {
                        c.stop();
                        step(c);
                      }));
}

// One handler serves both wirings. The one made at once lets the clip answer before the frame's
// script has first run.
void clickOnRestFrame(rt::Clip& clip, int frame, const std::string& id, std::function<void(rt::Clip&)> fn) {
  auto handler = guard(clip, [fn = std::move(fn)](rt::Clip& c) { fn(c); });
  clip.addEventListener(rt::EventType::Click, id, handler);
  onRestFrame(clip, frame, [id, handler](rt::Clip& c) { c.addEventListener(rt::EventType::Click, id, handler); });
}

rt::Clip* childClip(rt::Clip& clip, const std::string& name) {
  rt::DisplayObject* o = clip.getChildByName(name);
  return o ? o->asClip() : nullptr;
}

rt::Clip* clipAt(const rt::Container& from, const std::string& path) {
  rt::DisplayObject* o = from.find(path);
  return o ? o->asClip() : nullptr;
}

rt::Clip* clipOrSay(const rt::Container& from, const std::string& path, const std::string& asker) {
  rt::Clip* c = clipAt(from, path);
  if (!c) rt::debugLine(asker, "no clip " + path);
  return c;
}

void playAt(const rt::Container& from, const std::string& path, int frame) {
  if (rt::Clip* c = clipAt(from, path)) c->gotoAndPlay(frame);
  else rt::debugLine(path, "no clip on the page");
}

rt::TextField* textAt(const rt::Container& from, const std::string& path) {
  rt::DisplayObject* o = from.find(path);
  // The kind is checked before the static_cast, which does no check of its own.
  return o && o->kind() == rt::Kind::Text ? static_cast<rt::TextField*>(o) : nullptr;
}

void onChildClick(rt::Clip& clip, const std::string& child, const std::string& id, std::function<void(rt::Clip&)> fn) {
  rt::DisplayObject* target = clip.getChildByName(child);
  if (!target) {
    rt::debugLine(clip.name.empty() ? std::string("clip") : clip.name, "no " + child);
    return;
  }
  // The listener sits on the child, but the guard and fn take the parent clip.
  target->addEventListener(rt::EventType::Click, id, guard(clip, [fn = std::move(fn)](rt::Clip& c) { fn(c); }));
}

namespace {
std::string asker(const rt::Clip& self) { return self.name.empty() ? self.className() : self.name; }
}  // namespace

void callPage(rt::Clip& self, const std::string& op, const std::string& arg) {
  rt::Clip* main = self.root();
  // A clip without a root and a page that does not take the operation end in the same debug line.
  if (!main || !main->callMethod(op, arg)) rt::debugLine(asker(self), "no operation " + op + " on the page");
}

rt::Clip* pageClip(rt::Clip& self, const std::string& name) {
  rt::Clip* main = self.root();
  rt::Clip* c = main ? clipAt(*main, name) : nullptr;
  if (!c) rt::debugLine(asker(self), "no " + name + " on the page");
  return c;
}

// A clip with "in" on frame 5 starts from 5. The fallback of 2 lies past frame 1, where a resting
// clip would stop.
int startFrame(const rt::Clip& clip) { return clip.frameOfLabel("in").value_or(2); }

void startClip(rt::Clip& clip) { clip.gotoAndPlay(startFrame(clip)); }

}  // namespace kit
