/*
 * Wires the clips that carry a try along their timelines. A click on a card asks the activity to
 * start the flip, the flip's frame 10 sends its parent card to frame 2, and that frame reports the
 * card back to the activity. After a failed try the delay clip's end calls delayEnded. Handlers
 * look up the activity each time they run and do nothing without one.
 */
#include "activities/card_pairs/card_pairs_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "activities/card_pairs/card_pairs_activity.h"
#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/stage.h"

namespace card_pairs {

namespace {

using nlohmann::json;

constexpr int kFaceUpAt = 10;
constexpr int kBackAt = 15;
constexpr int kDelayEnd = 50;

// Serves both the registered check and the binding, so the two accept the same params.
std::string readCard(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"keyField"});
  return r.requiredText(p, "keyField", "");
}

void setCursor(rt::Clip& clip, const char* form) {
  if (rt::Stage* stage = clip.stage()) stage->setCursor(form);
}

// The card's own fields, copied when it reports.
struct CardFields {
  std::string carta, mipelicula;
};

void bindCard(rt::DisplayObject& object, rt::Movie& movie, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  std::string keyField = readCard(kit::paramsReader(), p);
  rt::Movie* m = &movie;
  auto fields = std::make_shared<CardFields>();
  // Built once, outside the frame script: frame 1 comes back each time the card is turned down,
  // and it then adds this same handler under the same name.
  auto presionado = kit::guard(*clip, [m](rt::Clip& self) {
    if (CardPairsActivity* a = player::activityOf<CardPairsActivity>(*m)) a->cardPresionado(self);
  });
  kit::onRestFrame(*clip, 1, [presionado](rt::Clip& self) {
    setCursor(self, "button");
    self.addEventListener(rt::EventType::Click, "presionado", presionado);
  });
  kit::onRestFrame(*clip, 2, [m, keyField, fields](rt::Clip& self) {
    CardPairsActivity* a = player::activityOf<CardPairsActivity>(*m);
    if (!a) return;
    // Reports the word held in the key field, not the field's name: par1_a and par1_b both hold
    // "listen", which is what makes them equal in validarCartas.
    fields->carta = player::pagePlayerOf(*m)->fields().text(keyField);
    fields->mipelicula = self.name;
    a->validarCartas(fields->carta, fields->mipelicula);
  });
  kit::restOn(*clip, {3});
}

void bindFlip(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  kit::restOn(*clip, {1});
  kit::onRestFrame(*clip, kFaceUpAt, [](rt::Clip& self) {
    if (rt::Clip* card = self.parent() ? self.parent()->asClip() : nullptr) card->gotoAndStop(2);
  });
  // Going back to frame 1 makes the card clickable again, since cardPresionado wants the flip at
  // rest there.
  clip->addFrameScript(kBackAt, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndStop(1); }));
}

void bindDelay(rt::DisplayObject& object, rt::Movie& movie, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  rt::Movie* m = &movie;
  kit::restOn(*clip, {1});
  kit::onRestFrame(*clip, kDelayEnd, [m](rt::Clip& self) {
    if (CardPairsActivity* a = player::activityOf<CardPairsActivity>(*m)) a->delayEnded();
    // Back at rest, ready for the next failed try to play it from "in".
    self.gotoAndStop(1);
  });
}

void bindOverlay(rt::DisplayObject& object, rt::Movie&, const json&) {
  if (rt::Clip* clip = object.asClip()) kit::makeClickBlocker(*clip, [](rt::Clip& self) { setCursor(self, "auto"); });
}

}  // namespace

void registerClips(rt::BehaviourRegistry& behaviours) {
  behaviours.registerBehaviour(kCardClip, bindCard, kit::paramsCheck(readCard));
  behaviours.registerBehaviour(kFlipClip, bindFlip);
  behaviours.registerBehaviour(kDelayClip, bindDelay);
  behaviours.registerBehaviour(kOverlayClip, bindOverlay);
}

}  // namespace card_pairs
