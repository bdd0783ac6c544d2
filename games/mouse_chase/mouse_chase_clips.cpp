/*
 * Gives the mice, the answer options and the stars their behaviour. Each bind function accepts
 * only an object that is a clip, and hangs scripts and click handlers on its frames. These change
 * the page's fields, start its clips, or call the operations goNewRaton and cuentaClic that
 * MouseChaseGame defines; nothing here holds the game itself.
 */
#include "games/mouse_chase/mouse_chase_clips.h"

#include <memory>

#include "games/mouse_chase/mouse_chase_game.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/movie.h"

namespace mouse_chase {

namespace {

using nlohmann::json;

// A name the page lacks is skipped, so the rest of a click's effects still happen.
void startPageClip(rt::Clip& self, const std::string& name) {
  if (rt::Clip* c = kit::pageClip(self, name)) c->gotoAndPlay(2);
}

// A frame of the clip's own timeline that its params name.
int ownFrame(const rt::TableReader& r, const json& p, const char* key, int low) {
  int f = r.requiredInteger(p, key, "");
  if (f < low) r.fail(key, "must be a frame from " + std::to_string(low) + " on");
  return f;
}

struct MouseParams {
  int wire = 0, next = 0;
};

MouseParams readMouse(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"wire", "next"});
  // Frame 1 is the mouse's rest, so both frames must be 2 or later.
  return {ownFrame(r, p, "wire", 2), ownFrame(r, p, "next", 2)};
}

void bindMouse(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  MouseParams p = readMouse(kit::paramsReader(), params);
  kit::restOn(*clip, {1});
  rt::Movie* m = &movie;
  auto presionado = kit::guard(*clip, [m](rt::Clip& self) {
    startPageClip(self, "sonidoclic");
    // Counted before cuentaClic runs, since that compares suma with the 4 hits needed: the fourth
    // hit makes 3 into 4 and opens the question.
    m->fields().setNumber(kSuma, m->fields().number(kSuma) + 1);
    kit::callPage(self, "cuentaClic");
  });
  if (p.wire <= clip->totalFrames())
    clip->addFrameScript(p.wire, kit::guard(*clip, [presionado](rt::Clip& self) {
                           self.addEventListener(rt::EventType::Click, "presionado", presionado);
                         }));
  // This does not depend on a hit: a missed mouse brings up the next one too.
  if (p.next <= clip->totalFrames())
    clip->addFrameScript(p.next, kit::guard(*clip, [](rt::Clip& self) { kit::callPage(self, "goNewRaton"); }));
}

int readRight(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"question"});
  int k = r.requiredInteger(p, "question", "");
  if (k < 1) r.fail("question", "must be a question's number from 1 on");
  return k;
}

void restingOption(rt::Clip& clip, std::function<void(rt::Clip&)> onClick) {
  kit::clickOnRestFrame(clip, 1, "presionado", std::move(onClick));
  kit::restOn(clip, {2});
}

void bindRight(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int k = readRight(kit::paramsReader(), params);
  restingOption(*clip, [k](rt::Clip& self) {
    // For question 3 this turns p3a and p3b to frame 2.
    for (char which : {'a', 'b'})
      if (rt::Clip* option = kit::pageClip(self, optionName(k, which))) option->gotoAndStop(2);
    if (rt::Clip* blocker = kit::pageClip(self, "bloqueaBotones_mc")) blocker->gotoAndStop(2);
    for (const char* name : {"audioBien_mc", "audioClic_mc", "estrellasBien_mc"}) startPageClip(self, name);
  });
}

void readWrong(const rt::TableReader& r, const json& p) {
  if (!p.is_null()) r.keys(p, "", {});
}

// There are no params to read here; readWrong serves only as the check given at registration.
void bindWrong(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  restingOption(*clip, [](rt::Clip& self) {
    for (const char* name : {"audioMal_mc", "audioClic_mc", "estrellasMal_mc"}) startPageClip(self, name);
  });
}

int readStars(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"at"});
  return ownFrame(r, p, "at", 2);
}

void bindStars(rt::DisplayObject& object, rt::Movie& movie, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int at = readStars(kit::paramsReader(), params);
  kit::restOn(*clip, {1});
  rt::Movie* m = &movie;
  kit::onRestFrame(*clip, at, [m](rt::Clip& self) {
    // MouseChaseGame::frame stores this label on the round's question frame, so it is already set
    // when a right answer starts the stars.
    std::string nextLabel = m->fields().text(kNextClic);
    m->fields().setNumber(kPuntaje, m->fields().number(kPuntaje) + kPointsPerAnswer);
    if (rt::Clip* main = self.root()) main->gotoAndPlay(nextLabel);
  });
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  // Where a kind has params, the same reader checks them and reads them at binding, so the two
  // cannot disagree on what is valid.
  registry.registerBehaviour(kMouse, bindMouse, kit::paramsCheck(readMouse));
  registry.registerBehaviour(kRightOption, bindRight, kit::paramsCheck(readRight));
  registry.registerBehaviour(kWrongOption, bindWrong, kit::paramsCheck(readWrong));
  registry.registerBehaviour(kStars, bindStars, kit::paramsCheck(readStars));
}

}  // namespace mouse_chase
