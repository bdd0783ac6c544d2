/*
 * Gives the page's two switches, its score lines and its clock their behaviour. The sound switch
 * and the score lines pass their work on to the game, while the full-screen switch changes the
 * stage directly. The clock needs no game object: its first frame lays a sector shape over the
 * picture as a mask, and show_time redraws that shape from the movie's `t` and `all_time` fields.
 */
#include "games/dodge/dodge_panel_clips.h"

#include "games/dodge/dodge_clips.h"
#include "games/dodge/dodge_game.h"
#include "games/dodge/pie_clock.h"
#include "kit/guard.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/shape.h"
#include "runtime/stage.h"
#include "runtime/tween.h"

namespace dodge {

namespace {

using nlohmann::json;

// Opacity 1 while the pointer is over the switch, 0.7 once it leaves.
void wireRollOver(rt::Clip& self) {
  // Builds a handler that holds its own copy of alpha, since the handlers live on after this
  // function returns. On a page without this game they do nothing.
  auto fade = [](double alpha) {
    return [alpha](rt::Clip& b) {
      if (DodgeCollectGame* game = player::activityOf<DodgeCollectGame>(b)) game->fadeButton(b, alpha);
    };
  };
  self.addEventListener(rt::EventType::RollOver, "OVER", kit::guard(self, fade(1)));
  self.addEventListener(rt::EventType::RollOut, "OUT", kit::guard(self, fade(0.7)));
}

void bindSoundSwitch(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  asButton(*clip);
  // The mouse listener and the CLICK method share this function. The game's prepare calls the
  // method by name when the stored volume is 0, so a muted start takes the same path as a click.
  auto click = kit::guard(*clip, [](rt::Clip& self) {
    if (DodgeCollectGame* game = player::activityOf<DodgeCollectGame>(self)) game->turnSound(self);
  });
  clip->defineMethod("CLICK", click);
  clip->addFrameScript(1, kit::guard(*clip, [click](rt::Clip& self) {
                         self.stop();
                         wireRollOver(self);
                         self.addEventListener(rt::EventType::Click, "CLICK", click);
                       }));
  // Frames 1 and 2 both stop, so the switch holds its state until it is told to change frame.
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) { self.stop(); }));
}

void bindScreenSwitch(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  asButton(*clip);
  // Unlike the sound switch, this one defines no CLICK method, so it answers the mouse listener
  // and cannot be clicked by name.
  clip->addFrameScript(1, kit::guard(*clip, [](rt::Clip& self) {
                         wireRollOver(self);
                         self.addEventListener(rt::EventType::Click, "CLICK", kit::guard(self, [](rt::Clip& b) {
                                                 // The stage's state outlives the page: the window follows it.
                                                 if (rt::Stage* st = b.stage()) st->fullScreen = !st->fullScreen;
                                               }));
                       }));
}

void bindScoreLines(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // The lines are filled in as the clip enters frame 1, so the score has to be final before the
  // end panel shows them.
  clip->addFrameScript(1, kit::guard(*clip, [](rt::Clip& self) {
                         if (DodgeCollectGame* game = player::activityOf<DodgeCollectGame>(self)) game->showScoreLines(self);
                         else rt::debugLine(self.className(), "no dodge-and-collect game on the page");
                       }));
}

void bindClock(rt::DisplayObject& object, rt::Movie&, const json&) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  clip->addFrameScript(1, kit::guard(*clip, [](rt::Clip& self) {
                         // Frame 1 can be entered again; the mask from the first time is then
                         // kept, with the sector it last drew.
                         if (self.getChildByName("mask_mc")) return;
                         auto mask = std::make_shared<rt::Shape>();
                         // The check above and show_time both find the shape by this name.
                         mask->name = "mask_mc";
                         // A quarter turn back: the sector starts at 12 o'clock.
                         mask->setRotation(-90);
                         rt::DisplayObject* shape = self.addChild(mask);
                         if (rt::DisplayObject* picture = self.getChildByName("time_img")) picture->setMask(shape);
                         else rt::debugLine(self.className(), "no time_img to mask");
                       }));
  clip->defineMethod("show_time", kit::guard(*clip, [](rt::Clip& self) {
                       rt::DisplayObject* mask = self.getChildByName("mask_mc");
                       rt::Movie* movie = self.movie();
                       // Until frame 1 has run there is no mask, and the call does nothing.
                       if (!mask || !movie) return;
                       const rt::FieldStore& f = movie->fields();
                       // Missing fields go in as 0, so drawTimeSector has to cope with a total
                       // time of 0.
                       drawTimeSector(mask->graphics, f.has("t") ? f.number("t") : 0,
                                      f.has("all_time") ? f.number("all_time") : 0);
                     }));
}

}  // namespace

void registerPanelClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kSoundSwitch, bindSoundSwitch);
  registry.registerBehaviour(kScreenSwitch, bindScreenSwitch);
  registry.registerBehaviour(kScoreLines, bindScoreLines);
  registry.registerBehaviour(kClock, bindClock);
}

}  // namespace dodge
