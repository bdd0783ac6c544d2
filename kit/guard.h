#pragma once
// The one guard for callbacks that may outlive what they act for.
//
// An engine, a screen visit or a movie owns an rt::Lifetime; a callback made
// with guard(watch, fn) runs fn only while that lifetime lasts. A clip is
// owned by the display tree; a callback made with guard(clip, fn) runs fn with
// the clip only while the clip is still on show (not destroyed), so a frame
// script, a click or a method of a clip never reaches a clip that has gone.
//
//   root->addFrameScript(2, kit::guard(life_.watch(), [this] { setup(); }));
//   button.addEventListener(rt::EventType::Click, "presionado",
//                           kit::guard(clip, [](rt::Clip& self) { self.gotoAndPlay("in"); }));
//
// fn may take the callback's own arguments after the clip (an rt::Event&, a
// method's text) or none of them.
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/clip.h"
#include "runtime/lifetime.h"

namespace kit {

using ObjectRef = std::weak_ptr<rt::DisplayObject>;

// The clip behind a reference while it is still on show; nullptr once it has gone.
rt::Clip* live(const ObjectRef& ref);

namespace detail {
template <class F, class... Args>
void callWith(F& fn, Args&&... args) {
  if constexpr (std::is_invocable_v<F&, Args...>) fn(std::forward<Args>(args)...);
  else fn();
}
template <class F, class... Args>
void callWithClip(F& fn, rt::Clip& clip, Args&&... args) {
  if constexpr (std::is_invocable_v<F&, rt::Clip&, Args...>) fn(clip, std::forward<Args>(args)...);
  else fn(clip);
}
}  // namespace detail

template <class F>
auto guard(rt::Watch owner, F fn) {
  return [owner, fn = std::move(fn)](auto&&... args) mutable {
    if (owner.alive()) detail::callWith(fn, std::forward<decltype(args)>(args)...);
  };
}

template <class F>
auto guard(rt::DisplayObject& clip, F fn) {
  ObjectRef ref = clip.weak_from_this();
  return [ref, fn = std::move(fn)](auto&&... args) mutable {
    if (rt::Clip* c = live(ref)) detail::callWithClip(fn, *c, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace kit
