/*
 * Binds four clip kinds to the page through frame scripts and click listeners. For each kind a
 * reader holds the JSON params to their rules, and a binder calls the same reader before it wires
 * the clip. Steps and counted clicks go through activityOf to the StepClickActivity, which decides
 * whether they count, while the companion and the talk clip act on the main timeline or a mouth
 * clip directly.
 */
#include "activities/step_click/step_click_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/step_click/step_click_activity.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace step_click {

using nlohmann::json;

// Also called by the activity table's reader, so the engine and the clip work from the same hold
// frames.
CompanionParams readCompanionParams(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"holds", "end"});
  CompanionParams out;
  const json& holds = r.list(p, "holds", "");
  // Starts at 0 and then carries the last hold accepted, so holds rise strictly: 1, 16, 16 fails
  // at index 2 and asks for a frame after 16.
  int before = 0;
  for (std::size_t i = 0; i < holds.size(); ++i) {
    if (!holds[i].is_number_integer() || holds[i].get<int>() <= before)
      r.fail(rt::TableReader::at("holds", i), "must be a frame after " + std::to_string(before));
    before = holds[i].get<int>();
    out.holds.push_back(before);
  }
  if (out.holds.empty() || out.holds.front() != 1) r.fail("holds", "the companion holds on its frame 1 first");
  out.end = r.requiredInteger(p, "end", "");
  if (out.end <= before) r.fail("end", "must come after the last hold frame");
  return out;
}

namespace {

struct NumberParams {
  std::string words, label;
  int end = 0;
};

NumberParams readNumber(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"words", "label", "end"});
  NumberParams out;
  out.words = r.text(p, "words", "", {});
  out.label = r.text(p, "label", "", {});
  // Both or neither may be given; the field named in the refusal is the empty one.
  if (out.words.empty() != out.label.empty()) r.fail(out.words.empty() ? "words" : "label", "a word clip and its label come together");
  out.end = r.requiredInteger(p, "end", "");
  if (out.end < 3) r.fail("end", "must be the frame that ends its animation, after frame 2");
  return out;
}

struct TalkParams {
  std::string mouth;
  int halt = 0, stop = 0;
};

TalkParams readTalk(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"mouth", "halt", "stop"});
  TalkParams out;
  out.mouth = r.requiredText(p, "mouth", "");
  out.halt = r.requiredInteger(p, "halt", "");
  if (out.halt < 3) r.fail("halt", "must come after frame 2, where the mouth starts");
  out.stop = r.requiredInteger(p, "stop", "");
  // A halt equal to stop is allowed; bindTalk handles that case on its own.
  if (out.stop < out.halt) r.fail("stop", "must not come before the halt");
  return out;
}

void readArea(const rt::TableReader& r, const json& p) { r.keys(p, "", {}); }

StepClickActivity* activityOf(rt::Movie* movie, rt::Clip& self) {
  StepClickActivity* a = movie ? player::activityOf<StepClickActivity>(*movie) : nullptr;
  if (!a) rt::debugLine(self.name.empty() ? self.className() : self.name, "no step-click page");
  return a;
}

// The last frame itself passes. The callers stop wiring on false, so what they bound before the
// call stays.
bool within(rt::Clip& clip, int frame) {
  if (frame <= clip.totalFrames()) return true;
  rt::debugLine(clip.className(), "a scripted frame lies past its last frame");
  return false;
}

void bindNumber(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Shared, because the frame 2 script outlives this call and must keep the params alive.
  auto p = std::make_shared<const NumberParams>(readNumber(kit::paramsReader(), params));
  kit::clickOnRestFrame(*clip, 1, "presionado", [](rt::Clip& self) { self.play(); });
  if (!p->words.empty())
    clip->addFrameScript(2, kit::guard(*clip, [p](rt::Clip& self) {
      if (rt::Clip* words = kit::pageClip(self, p->words)) words->gotoAndPlay(p->label);
    }));
  // When this fails the button still takes clicks and moves the words clip, but offers no step.
  if (!within(*clip, p->end)) return;
  rt::Movie* m = &movie;
  kit::onRestFrame(*clip, p->end, [m](rt::Clip& self) {
    if (StepClickActivity* a = activityOf(m, self)) a->step();
  });
}

void bindCompanion(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  CompanionParams p = readCompanionParams(kit::paramsReader(), params);
  kit::restOn(*clip, p.holds);
  if (!within(*clip, p.end)) return;
  // Plays the page on directly, without asking the activity whether it stands on a run frame.
  kit::onRestFrame(*clip, p.end, [](rt::Clip& self) {
    if (rt::Clip* main = self.root()) main->play();
  });
}

void bindArea(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  readArea(kit::paramsReader(), params);
  rt::Movie* m = &movie;
  object.addEventListener(rt::EventType::Click, "presionado", kit::guard(object, [m](rt::Clip& self) {
                            if (StepClickActivity* a = activityOf(m, self)) a->countedClick();
                          }));
}

void bindTalk(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto p = std::make_shared<const TalkParams>(readTalk(kit::paramsReader(), params));
  if (!within(*clip, p->stop)) return;
  clip->addFrameScript(2, kit::guard(*clip, [p](rt::Clip& self) {
    if (rt::Clip* mouth = kit::pageClip(self, p->mouth)) mouth->play();
  }));
  auto halt = [p](rt::Clip& self) {
    if (rt::Clip* mouth = kit::pageClip(self, p->mouth)) mouth->stop();
  };
  // With halt and stop on one frame, a single rest script does both jobs; otherwise, as with 24
  // and 29, the mouth halts first and the clip plays on five frames before it rests.
  if (p->halt == p->stop) {
    kit::onRestFrame(*clip, p->stop, halt);
    return;
  }
  clip->addFrameScript(p->halt, kit::guard(*clip, halt));
  kit::restOn(*clip, {p->stop});
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  // Each kind is checked with the reader its binder uses, so both apply the same rules.
  behaviours.registerBehaviour(kNumberClip, bindNumber, kit::paramsCheck(readNumber));
  behaviours.registerBehaviour(kCompanionClip, bindCompanion, kit::paramsCheck(readCompanionParams));
  behaviours.registerBehaviour(kAreaClip, bindArea, kit::paramsCheck(readArea));
  behaviours.registerBehaviour(kTalkClip, bindTalk, kit::paramsCheck(readTalk));
}

}  // namespace step_click
