/*
 * Turns a clip into an answer picture or a spoken question by scripting its frames. A right
 * picture reports to the game through the page operations named in its parameters, while a wrong
 * one starts a replay clip found by name on the main timeline. Both binders compare their last
 * frame with the clip's length before adding scripts, and a clip that is too short only rests on
 * frame 1.
 */
#include "games/star_quiz/star_quiz_clips.h"

#include <memory>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace star_quiz {

namespace {

using nlohmann::json;

struct PictureParams {
  std::string flag, then, replay;
  int flagAt = 0, rest = 0;
};

PictureParams readPicture(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"flag", "flagAt", "rest", "then", "replay"});
  PictureParams a;
  a.rest = r.requiredInteger(p, "rest", "");
  if (a.rest < 3) r.fail("rest", "must be a frame after the start frame");
  a.flag = r.text(p, "flag", "", {});
  a.then = r.text(p, "then", "", {});
  a.replay = r.text(p, "replay", "", {});
  // The two tests are equal when both names are given or both are missing, so this refuses either
  // case.
  if (a.flag.empty() == a.replay.empty()) r.fail("flag", "a picture is right (flag) or wrong (replay)");
  if (!a.flag.empty()) {
    a.flagAt = r.requiredInteger(p, "flagAt", "");
    // With rest 35 the flag may be raised on any frame from 3 to 35.
    if (a.flagAt < 3 || a.flagAt > a.rest) r.fail("flagAt", "must lie after the start frame, no later than rest");
  } else if (p.contains("flagAt") || p.contains("then")) {
    r.fail(p.contains("then") ? "then" : "flagAt", "only a right picture raises a flag");
  }
  return a;
}

void bindPicture(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto p = std::make_shared<const PictureParams>(readPicture(kit::paramsReader(), params));
  if (p->rest > clip->totalFrames()) {
    rt::debugLine(clip->className(), "a picture needs its rest frame within its frames");
    kit::restOn(*clip, {1});
    return;
  }
  // Made once, outside the frame script, so each return to frame 1 registers the same handler
  // under the same name.
  auto presionado = kit::guard(*clip, [](rt::Clip& self) { kit::startClip(self); });
  kit::onRestFrame(*clip, 1, [presionado](rt::Clip& self) {
    self.addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  // A flag due on the rest frame is left to the rest script: flagAt 29 with rest 35 gets a script
  // of its own, flagAt 35 does not.
  if (!p->flag.empty() && p->flagAt < p->rest)
    clip->addFrameScript(p->flagAt, kit::guard(*clip, [p](rt::Clip& self) { kit::callPage(self, p->flag); }));
  kit::onRestFrame(*clip, p->rest, [p](rt::Clip& self) {
    if (!p->flag.empty()) {
      // The flag must be raised before "then" runs: the last round's check returns at once while
      // its flag is not 1.
      if (p->flagAt == p->rest) kit::callPage(self, p->flag);
      if (!p->then.empty()) kit::callPage(self, p->then);
      return;
    }
    rt::Clip* main = self.root();
    rt::Clip* replay = main ? kit::childClip(*main, p->replay) : nullptr;
    // A replay clip rests on frame 1 and opens its mouth on frame 2, so playing has to begin on 2.
    if (replay) replay->gotoAndPlay(2);
    else rt::debugLine(self.className(), "no replay clip " + p->replay + " on the page");
  });
}

struct ReplayParams {
  int end = 0;
  std::string mouth;
};

ReplayParams readReplay(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"end", "mouth"});
  ReplayParams a;
  a.end = r.requiredInteger(p, "end", "");
  // Frame 2 opens the mouth, so the frame that closes it can be 3 at the earliest.
  if (a.end < 3) r.fail("end", "must be a frame after the mouth opens");
  a.mouth = r.requiredText(p, "mouth", "");
  return a;
}

// The path starts at the replay clip itself and is looked up again at each use, so no pointer to
// the mouth is kept between frames.
rt::Clip* mouthOf(rt::Clip& self, const std::string& path) {
  return kit::clipOrSay(self, path, self.className());
}

void bindReplay(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto p = std::make_shared<const ReplayParams>(readReplay(kit::paramsReader(), params));
  if (p->end > clip->totalFrames()) {
    rt::debugLine(clip->className(), "a replay clip needs its end frame within its frames");
    kit::restOn(*clip, {1});
    return;
  }
  kit::restOn(*clip, {1});
  clip->addFrameScript(2, kit::guard(*clip, [p](rt::Clip& self) {
    if (rt::Clip* m = mouthOf(self, p->mouth)) m->gotoAndPlay(2);
  }));
  clip->addFrameScript(p->end, kit::guard(*clip, [p](rt::Clip& self) {
    // The mouth is closed first, while the clip still stands on its end frame and the path is
    // looked up there.
    if (rt::Clip* m = mouthOf(self, p->mouth)) m->gotoAndStop(1);
    self.gotoAndStop(1);
  }));
}

}  // namespace

// Each kind's parameters are checked by the reader its binder calls, so a rule added to a reader
// holds in both places.
void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kPicture, bindPicture, kit::paramsCheck(readPicture));
  registry.registerBehaviour(kReplay, bindReplay, kit::paramsCheck(readReplay));
}

}  // namespace star_quiz
