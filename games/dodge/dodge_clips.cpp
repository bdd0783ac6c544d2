/*
 * Gives the page's clips their frame scripts, listeners and named methods. A bind function leaves
 * an object that is no clip alone, and the scripts that need the game look it up when they run,
 * not when they are bound. Much of the play passes from clip to clip through frames: the body's
 * crash animation moves the lives clip on, and the lives clip's frame 6 ends the run. The bonus
 * clip shares its count with the game through the movie's `contador` field.
 */
#include "games/dodge/dodge_clips.h"

#include "games/dodge/dodge_game.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/event.h"
#include "runtime/movie.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"
#include "runtime/tween.h"
#include "runtime/value.h"

namespace dodge {

namespace {

using nlohmann::json;

constexpr int kLifeFrame = 20;
// Starting from frame 1, five nextFrame calls reach frame 6.
constexpr int kLastLife = 6;

// Logs and returns null when the page runs another activity, so callers test the result. steering
// makes the same lookup without the log line.
DodgeCollectGame* gameOf(rt::DisplayObject& self) {
  DodgeCollectGame* game = player::activityOf<DodgeCollectGame>(self);
  if (!game) rt::debugLine(self.className(), "no dodge-and-collect game on the page");
  return game;
}

// A clip without a movie, or a movie without a page player, gives null; tweenTo then leaves its
// target as it is.
rt::TweenService* tweensOf(rt::DisplayObject& self) {
  rt::Movie* movie = self.movie();
  player::PagePlayer* page = movie ? player::pagePlayerOf(*movie) : nullptr;
  return page ? page->context().tweens : nullptr;
}

void tweenTo(rt::DisplayObject& target, double seconds, rt::TweenVars vars) {
  if (rt::TweenService* tweens = tweensOf(target)) tweens->to(target, seconds, std::move(vars));
}

void bindBody(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  kit::restOn(*clip, {1, 21, 30});
  auto choque = clip->frameOfLabel("choque"), fast = clip->frameOfLabel("fast");
  // A misplaced or missing label is reported and nothing more: the frame script below is added
  // either way.
  if (!choque || *choque >= kLifeFrame || !fast || *fast <= 21)
    rt::debugLine(clip->className(), "\"choque\" must lie before frame 20 and \"fast\" after frame 21");
  // A life is counted when the crash animation gets here, not at the moment of contact. The game
  // is not called from this script; the lives clip does that on its own last frame.
  clip->addFrameScript(kLifeFrame, kit::guard(*clip, [](rt::Clip& self) {
                         rt::Clip* main = self.root();
                         rt::Clip* lives = main ? kit::childClip(*main, "life_mc") : nullptr;
                         if (lives) lives->nextFrame();
                         else rt::debugLine(self.className(), "no life_mc on the page");
                       }));
}

void bindHitBox(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  clip->addFrameScript(1, kit::guard(*clip, [](rt::Clip& self) { self.visible = false; }));
}

void bindLives(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Its last frame is the fifth life: later crashes leave it there.
  kit::restOnEveryFrame(*clip);
  // A shorter clip still rests on its frames but gets no game-over script, so crashes alone do not
  // end the run there.
  if (clip->totalFrames() < kLastLife) return;
  clip->addFrameScript(kLastLife, kit::guard(*clip, [](rt::Clip& self) {
                         self.stop();
                         if (DodgeCollectGame* game = gameOf(self)) {
                           game->END();
                           game->show_info("Game over");
                         }
                       }));
}

void bindBonus(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  kit::restOn(*clip, {1});
  // Entering the frame is the award itself: whoever plays the clip into frame 2 gives the points,
  // once per entry.
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) {
                         rt::Movie* movie = self.movie();
                         if (!movie) return;
                         rt::FieldStore& f = movie->fields();
                         // A missing field counts as 0, so the first bonus makes 10 and the second
                         // 20. The game's prepare sets the field back to 0.
                         const double contador = (f.has("contador") ? f.number("contador") : 0) + 10;
                         f.setNumber("contador", contador);
                         rt::Clip* main = self.root();
                         if (rt::TextField* bono = main ? kit::textAt(*main, "bono") : nullptr)
                           bono->setText(rt::formatNumber(contador));
                       }));
}

// A click sends the end panel back to the start panel. On frame 1 it does nothing, which leaves
// starting the game to btn_start.
void panelClick(rt::Clip& panel) {
  if (panel.currentFrame() == 2) panel.gotoAndStop(1);
}

// The title pieces c0 to c10 come sharp one after another, 0.1 s apart.
void showTitle(rt::Clip& panel) {
  rt::TweenService* tweens = tweensOf(panel);
  if (!tweens) return;
  for (int i = 0; i <= 10; ++i) {
    rt::DisplayObject* piece = panel.getChildByName("c" + std::to_string(i));
    if (!piece) continue;
    // The zero-second tween puts the piece into its hidden, blurred state at once, so it stays
    // unseen while the second tween waits out its delay. Piece c10 waits 1 s and is sharp 2 s
    // after the call.
    rt::TweenVars blurred;
    blurred.alpha = 0;
    blurred.blurX = 30;
    blurred.blurY = 0;
    blurred.blurQuality = 1;
    tweens->to(*piece, 0, blurred);
    rt::TweenVars sharp;
    sharp.alpha = 1;
    sharp.blurX = 0;
    sharp.blurY = 0;
    sharp.blurQuality = 1;
    sharp.delay = 0.1 * i;
    tweens->to(*piece, 1, sharp);
  }
}

void bindPanel(rt::DisplayObject& object, rt::Movie& movie, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  kit::restOn(*clip, {2});
  rt::Watch owner = movie.watch();
  clip->defineMethod("CLICK", kit::guard(*clip, [](rt::Clip& self) { panelClick(self); }));
  // This runs again when a click brings the panel back from frame 2, so the title animation
  // replays and the key listener is set up anew.
  clip->addFrameScript(1, kit::guard(*clip, [owner](rt::Clip& self) {
                         self.stop();
                         self.addEventListener(rt::EventType::Click, "CLICK",
                                               kit::guard(self, [](rt::Clip& panel) { panelClick(panel); }));
                         showTitle(self);
                         rt::Stage* stage = self.stage();
                         if (!stage) return;
                         // Taken off and put back, so it is never there twice; it
                         // belongs to the page's movie and ends with it.
                         stage->removeEventListener(rt::EventType::KeyDown, "KEY_DOWN");
                         stage->addEventListener(rt::EventType::KeyDown, "KEY_DOWN",
                                                 kit::guard(self, [](rt::Clip& panel, rt::Event& e) {
                                                   // Enter follows the mouse: on the end panel it acts
                                                   // as a click on the panel, on the start panel as a
                                                   // click on btn_start. Playing again from the end
                                                   // panel therefore takes two presses, one to come
                                                   // back to frame 1 and one to start. While the panel
                                                   // is hidden during play, the key does nothing here.
                                                   if (e.keyCode != rt::key::Enter || !panel.visible) return;
                                                   if (panel.currentFrame() != 1) return panelClick(panel);
                                                   rt::DisplayObject* start = panel.getChildByName("btn_start");
                                                   if (start) start->callMethod("CLICK");
                                                 }),
                                                 owner);
                       }));
}

void tintCaption(rt::Clip& button, bool over) {
  rt::DisplayObject* caption = button.getChildByName("txt");
  if (!caption) return;
  rt::TweenVars v;
  // Rolling out removes the tint instead of setting another colour, so the caption gets its own
  // colour back.
  if (over) v.tint = 0xB1EBFF;
  else v.removeTint = true;
  tweenTo(*caption, 0.1, v);
}

void bindStartButton(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  asButton(*clip);
  // One function serves both the CLICK method, which the panel's Enter handler calls, and the
  // mouse listener, so both ways lead to the same START.
  auto start = kit::guard(*clip, [](rt::Clip& self) {
    if (DodgeCollectGame* game = gameOf(self)) game->START();
  });
  clip->defineMethod("CLICK", start);
  clip->addFrameScript(1, kit::guard(*clip, [start](rt::Clip& self) {
                         self.addEventListener(rt::EventType::RollOver, "OVER",
                                               kit::guard(self, [](rt::Clip& b) { tintCaption(b, true); }));
                         self.addEventListener(rt::EventType::RollOut, "OUT",
                                               kit::guard(self, [](rt::Clip& b) { tintCaption(b, false); }));
                         self.addEventListener(rt::EventType::Click, "CLICK", start);
                       }));
}

// The in-game back button's handlers act only while the child steers the hero.
bool steering(rt::Clip& self) {
  DodgeCollectGame* game = player::activityOf<DodgeCollectGame>(self);
  return game && game->heroEnabled();
}

void bindBackButton(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  asButton(*clip);
  clip->addFrameScript(1, kit::guard(*clip, [](rt::Clip& self) {
                         self.addEventListener(rt::EventType::RollOver, "OVER", kit::guard(self, [](rt::Clip& b) {
                                                 // steering has just found the game, so this second
                                                 // lookup is used without a test.
                                                 if (steering(b)) player::activityOf<DodgeCollectGame>(b)->fadeButton(b, 1);
                                               }));
                         self.addEventListener(rt::EventType::RollOut, "OUT", kit::guard(self, [](rt::Clip& b) {
                                                 if (steering(b)) player::activityOf<DodgeCollectGame>(b)->fadeButton(b, 0.7);
                                               }));
                         self.addEventListener(rt::EventType::Click, "CLICK", kit::guard(self, [](rt::Clip& b) {
                                                 // Outside a steered run the click is dropped whole:
                                                 // the run is not ended and the button does not fade.
                                                 if (!steering(b)) return;
                                                 if (DodgeCollectGame* game = gameOf(b)) game->END();
                                                 rt::TweenVars v;
                                                 v.autoAlpha = 0;
                                                 tweenTo(b, 0.2, v);
                                               }));
                       }));
}

}  // namespace

void asButton(rt::Clip& clip) {
  // With its children out of the pointer's way, events come from the clip itself and not from a
  // caption or picture inside it.
  clip.mouseChildren = false;
  clip.buttonMode = true;
}

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kBody, bindBody);
  registry.registerBehaviour(kHitBox, bindHitBox);
  registry.registerBehaviour(kLives, bindLives);
  registry.registerBehaviour(kBonus, bindBonus);
  registry.registerBehaviour(kPanel, bindPanel);
  registry.registerBehaviour(kStartButton, bindStartButton);
  registry.registerBehaviour(kBackButton, bindBackButton);
}

}  // namespace dodge
