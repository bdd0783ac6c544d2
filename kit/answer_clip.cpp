#include <memory>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/debug.h"
#include "runtime/movie.h"

namespace kit {

namespace {

using nlohmann::json;

struct AnswerParams {
  std::string label, labelFrom, writeField, writeValue, playFrom;
  // A clip of the main timeline the touch starts (at its label startAt, else
  // from its start frame); an operation of the page the jump goes through (it
  // decides); a clip the option's own animation sends to a frame when it
  // reaches sendFrame; a clip of the main timeline the touch plays on from
  // where it stands (so a touch while it plays does not start it over).
  std::string start, startAt, via, sendClip, play;
  // A named object of the main timeline the touch takes away: hidden, and
  // no longer taking the pointer.
  std::string hide;
  // A clip of the main timeline the pointer entering the option starts.
  std::string over;
  bool stop = false;
  // The page plays on from where it stands after the touch (a plain play, no
  // jump: a playing page is not touched).
  bool resume = false;
  int actAt = 0, sendFrame = 0, sendTo = 0;
};

AnswerParams readAnswer(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"label", "labelFrom", "write", "stop", "playFrom", "actAt", "start", "startAt", "via", "sendAt",
                 "play", "resume", "hide", "over"});
  AnswerParams a;
  a.label = r.text(p, "label", "", {});
  a.labelFrom = r.text(p, "labelFrom", "", {});
  a.start = r.text(p, "start", "", {});
  a.startAt = r.text(p, "startAt", "", {});
  a.via = r.text(p, "via", "", {});
  a.play = r.text(p, "play", "", {});
  a.resume = r.boolean(p, "resume", "", false);
  a.hide = r.text(p, "hide", "", {});
  a.over = r.text(p, "over", "", {});
  if (p.contains("hide") && a.hide.empty()) r.fail("hide", "must name an object of the main timeline");
  if (p.contains("over") && a.over.empty()) r.fail("over", "must name a clip of the main timeline");
  bool jumps = p.contains("label") || p.contains("labelFrom");
  if (p.contains("label") && p.contains("labelFrom")) r.fail("label", "give at most one of label and labelFrom");
  if (!jumps && a.start.empty() && a.play.empty()) r.fail("label", "give label, labelFrom, start or play");
  if (p.contains("via") && !jumps) r.fail("via", "needs label or labelFrom");
  if (p.contains("startAt") && a.start.empty()) r.fail("startAt", "needs start");
  if (a.resume && jumps) r.fail("resume", "a touch either moves the page to a label or lets it play on");
  if (const json* s = r.optionalObject(p, "sendAt", "")) {
    r.keys(*s, "sendAt", {"frame", "clip", "to"});
    a.sendFrame = r.requiredInteger(*s, "frame", "sendAt");
    a.sendClip = r.requiredText(*s, "clip", "sendAt");
    a.sendTo = r.requiredInteger(*s, "to", "sendAt");
    if (a.sendFrame < 2) r.fail("sendAt.frame", "must be a frame after the first");
    if (a.sendTo < 1) r.fail("sendAt.to", "must be a frame number");
  }
  if (const json* w = r.optionalObject(p, "write", "")) {
    r.keys(*w, "write", {"field", "value"});
    a.writeField = r.requiredText(*w, "field", "write");
    a.writeValue = r.requiredText(*w, "value", "write");
  }
  a.stop = r.boolean(p, "stop", "", false);
  a.actAt = r.integer(p, "actAt", "", 0);
  a.playFrom = r.text(p, "playFrom", "", {});
  if (p.contains("actAt") && a.actAt < 2) r.fail("actAt", "must be a frame after the first");
  if (p.contains("actAt") && !p.contains("playFrom"))
    r.fail("playFrom", "playFrom and actAt go together: actAt needs the label the animation plays from");
  if (a.sendFrame && a.sendFrame == a.actAt) r.fail("sendAt.frame", "sendAt and actAt need frames of their own");
  return a;
}

rt::Clip* mainClip(rt::Clip& main, const std::string& name) {
  rt::DisplayObject* o = main.find(name);
  rt::Clip* c = o ? o->asClip() : nullptr;
  if (!c) rt::debugLine("presionado", "no clip " + name + " on the main timeline");
  return c;
}

// Taken off the stage for good as the child sees it: not shown, not hit, no hand.
void hideObject(rt::Clip& main, const std::string& name) {
  rt::DisplayObject* o = main.find(name);
  if (!o) {
    rt::debugLine("presionado", "no " + name + " on the main timeline to hide");
    return;
  }
  o->visible = false;
  o->mouseEnabled = false;
  o->buttonMode = false;
  o->useHandCursor = false;
}

// What the touch does to the movie: write, start a clip, then move its main timeline.
void act(rt::Clip& self, const AnswerParams& a) {
  rt::Clip* main = self.root();
  if (!self.movie() || !main) return;
  if (!a.writeField.empty()) rt::setMovieField(self, a.writeField, a.writeValue);
  if (!a.start.empty())
    if (rt::Clip* c = mainClip(*main, a.start)) {
      if (a.startAt.empty()) startClip(*c);
      else c->gotoAndPlay(a.startAt);
    }
  if (self.destroyed() || main->destroyed()) return;
  if (a.resume) main->play();
  if (a.label.empty() && a.labelFrom.empty()) return;
  if (!a.via.empty()) {
    std::string label = a.label.empty() ? rt::movieField(self, a.labelFrom) : a.label;
    if (!a.labelFrom.empty()) rt::debugLine(a.labelFrom, label);
    if (!main->callMethod(a.via, label)) rt::debugLine("presionado", "no operation " + a.via + " on the page");
    return;
  }
  std::string label = a.label;
  if (!a.labelFrom.empty()) {
    label = rt::movieField(self, a.labelFrom);
    if (label.empty()) {
      rt::debugLine("presionado", "no label in " + a.labelFrom);
      return;
    }
  }
  main->gotoAndPlay(label);
}

void bindAnswerClip(rt::DisplayObject& object, rt::Movie&, const json& p) {
  auto a = std::make_shared<const AnswerParams>(readAnswer(paramsReader(), p));
  auto presionado = guard(object, [a](rt::Clip& self) {
    if (!a->hide.empty())
      if (rt::Clip* main = self.root()) hideObject(*main, a->hide);
    if (self.destroyed()) return;
    // The named clip plays at the touch, beside the option's own animation.
    if (!a->play.empty())
      if (rt::Clip* main = self.root())
        if (rt::Clip* c = mainClip(*main, a->play)) c->play();
    // The option's own animation; without actAt the touch acts at once as well.
    if (!a->playFrom.empty()) self.gotoAndPlay(a->playFrom);
    if (a->actAt == 0) act(self, *a);
  });
  // Wired when bound as well as on every entry into frame 1: a clip the movie
  // moves on before its first frame's script runs still answers.
  object.addEventListener(rt::EventType::Click, "presionado", presionado);
  std::function<void(rt::Event&)> pasado;
  if (!a->over.empty()) {
    pasado = guard(object, [a](rt::Clip& self) {
      if (rt::Clip* main = self.root())
        if (rt::Clip* c = mainClip(*main, a->over)) startClip(*c);
    });
    object.addEventListener(rt::EventType::RollOver, "pasado", pasado);
  }
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  clip->addFrameScript(1, guard(*clip, [a, presionado, pasado](rt::Clip& self) {
                         if (a->stop) self.stop();
                         self.addEventListener(rt::EventType::Click, "presionado", presionado);
                         if (pasado) self.addEventListener(rt::EventType::RollOver, "pasado", pasado);
                       }));
  // An animation that acts at the touch comes to rest at its end.
  if (!a->playFrom.empty() && a->actAt == 0) restOn(*clip, {clip->totalFrames()});
  if (a->actAt > 0)
    onRestFrame(*clip, a->actAt, [a](rt::Clip& self) { act(self, *a); });
  if (a->sendFrame > 0)
    clip->addFrameScript(a->sendFrame, guard(*clip, [a](rt::Clip& self) {
                           if (rt::Clip* main = self.root())
                             if (rt::Clip* c = mainClip(*main, a->sendClip)) c->gotoAndStop(a->sendTo);
                         }));
}

}  // namespace

void registerAnswerClip(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kAnswer, bindAnswerClip, paramsCheck(readAnswer));
}

}  // namespace kit
