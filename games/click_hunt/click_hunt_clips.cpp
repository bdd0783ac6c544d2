/*
 * Turns characters and question clips into the click hunt's input, by way of the movie's fields
 * and the page's named operations. A clicked character jumps to its reaction, whose first frame
 * raises the shared click count that the game's checks watch. A question clip waits on its stop
 * frame; its wrong run leads back to the start, and its right run marks the question answered, has
 * the page award the star and then sends the page on. Frame numbers are first checked against each
 * other and then, at binding, against the clip's length.
 */
#include "games/click_hunt/click_hunt_clips.h"

#include <memory>

#include "games/click_hunt/click_hunt_game.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/movie.h"

namespace click_hunt {

namespace {

using nlohmann::json;

// Tests the lower bound alone, since no clip is at hand here; within() tests the upper one at
// binding.
int ownFrame(const rt::TableReader& r, const json& p, const char* key, int low) {
  int f = r.requiredInteger(p, key, "");
  if (f < low) r.fail(key, "must be a frame from " + std::to_string(low) + " on");
  return f;
}

// Whether the clip has the frame; a debug line names the clip when not.
bool within(const rt::Clip& clip, int frame) {
  if (frame <= clip.totalFrames()) return true;
  rt::debugLine(clip.className(), "has no frame " + std::to_string(frame));
  return false;
}

struct CharacterParams {
  int loopEnd = 0;  // 0: rests on frame 1
  int end = 0;
  bool endStops = false;
};

CharacterParams readCharacter(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"loopEnd", "end", "endStops"});
  CharacterParams c;
  // A given value is at least 2, which leaves 0 free to mean that the character does not loop.
  if (p.contains("loopEnd")) c.loopEnd = ownFrame(r, p, "loopEnd", 2);
  c.end = ownFrame(r, p, "end", 2);
  c.endStops = r.boolean(p, "endStops", "", false);
  return c;
}

void bindCharacter(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  CharacterParams c = readCharacter(kit::paramsReader(), params);
  auto in = clip->frameOfLabel("in");
  if (!in) {
    rt::debugLine(clip->className(), "a character needs its label in");
    return;
  }
  // One handler under one id serves both the wiring here and frame 1's script, which wires it
  // again when the clip returns there.
  auto presionado = kit::guard(*clip, [](rt::Clip& self) { self.gotoAndPlay("in"); });
  clip->addEventListener(rt::EventType::Click, "presionado", presionado);
  const bool rests = c.loopEnd == 0;
  clip->addFrameScript(1, kit::guard(*clip, [presionado, rests](rt::Clip& self) {
                         if (rests) self.stop();
                         self.addEventListener(rt::EventType::Click, "presionado", presionado);
                       }));
  // A loop end beyond the clip is logged and skipped; the click and the count still work.
  if (!rests && within(*clip, c.loopEnd))
    clip->addFrameScript(c.loopEnd, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndPlay(1); }));
  rt::Movie* m = &movie;
  // Because the frame counts and not the handler, a click during a reaction restarts it and adds
  // another 1.
  clip->addFrameScript(*in, kit::guard(*clip, [m](rt::Clip&) { m->fields().setNumber(kCorrecta, m->fields().number(kCorrecta) + 1); }));
  if (!within(*clip, c.end)) return;
  if (c.endStops) kit::restOn(*clip, {c.end});
  else clip->addFrameScript(c.end, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndPlay(1); }));
}

struct QuestionParams {
  int question = 0, stop = 0, back = 0, end = 0;
};

QuestionParams readQuestion(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"question", "stop", "back", "end"});
  QuestionParams q;
  q.question = r.requiredInteger(p, "question", "");
  if (q.question < 1) r.fail("question", "must be a question's number from 1 on");
  q.stop = ownFrame(r, p, "stop", 2);
  // Each frame sets the floor for the next: with stop 15 and back 38, back could start at 16 and
  // end at 39.
  q.back = ownFrame(r, p, "back", q.stop + 1);
  q.end = ownFrame(r, p, "end", q.back + 1);
  return q;
}

void bindQuestion(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  QuestionParams q = readQuestion(kit::paramsReader(), params);
  // The reader has put end after back and stop, so testing the largest number covers the three.
  if (!within(*clip, q.end)) return;
  kit::restOn(*clip, {q.stop});
  clip->addFrameScript(q.back, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndPlay(1); }));
  rt::Movie* m = &movie;
  const int n = q.question;
  // The order matters: comprobarVariables returns early unless the question's field is already 1,
  // and the star must be counted before the page leaves. The label read last was set when the
  // round's try attached its checks.
  clip->addFrameScript(q.end, kit::guard(*clip, [m, n](rt::Clip& self) {
                         m->fields().setNumber(preguntaField(n), 1);
                         kit::callPage(self, "comprobarVariables" + std::to_string(n));
                         if (rt::Clip* main = self.root()) main->gotoAndPlay(m->fields().text(kNextLabel));
                       }));
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kCharacter, bindCharacter, kit::paramsCheck(readCharacter));
  registry.registerBehaviour(kQuestion, bindQuestion, kit::paramsCheck(readQuestion));
}

}  // namespace click_hunt
