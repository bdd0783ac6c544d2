// The run: the hero, the strips it collects from and the obstacles it dodges,
// the clock, and the run's end.
#include <algorithm>
#include <array>
#include <vector>

#include "games/dodge/dodge_game.h"
#include "games/dodge/dodge_parts.h"
#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/movie.h"
#include "runtime/timers.h"
#include "runtime/tween.h"
#include "runtime/value.h"

namespace dodge {

namespace {

constexpr int kAllTime = 180;
constexpr double kHeroX = 400;
// Trail marks lie above this many of the page's lowest children (its background).
constexpr int kTrailDepth = 12;

}  // namespace

// Fills parts_ by instance name. The order matters: the body is looked up inside the hero and the
// hit box inside the body, so a missing hero leaves all three refs empty, and the code that uses
// them skips them.
void DodgeCollectGame::findParts() {
  Parts& p = *parts_;
  p.hero = refOf(object("hero"));
  p.body = childRef(objectOf(p.hero), "hero_all");
  p.hit = childRef(objectOf(p.body), "hit");
  p.bonus = refOf(object("puntaje_mc"));
  p.bonusSound = refOf(object("audio_bonus_mc"));
  p.crashSound = refOf(object("audio_choque_mc"));
  p.boostSound = refOf(object("audio_yh_mc"));
  p.bad = refOf(object("colisionesBad"));
  for (int k = 0; k < 5; ++k) {
    p.obstacles[k] = childRef(objectOf(p.bad), "bad" + std::to_string(k + 1));
    p.obstacleMarkers[k] = childRef(objectOf(p.bad), "mono" + std::to_string(k + 1));
  }
  static const std::array<const char*, 3> names{"colisiones", "colisiones2", "colisiones3"};
  // The x to which a strip returns once it has reached -1200. At the 50 a frame of moveStrips the
  // rounds last 41, 62 and 84 frames: (850 + 1200) / 50 = 41 for the first. As the lengths differ,
  // the spacing between the strips keeps changing.
  static const std::array<double, 3> homes{850, 1900, 3000};
  for (int s = 0; s < 3; ++s) {
    Strip& strip = p.strips[s];
    strip.clip = refOf(object(names[s]));
    strip.home = homes[s];
    for (int k = 0; k < 7; ++k) {
      strip.objects[k] = childRef(objectOf(strip.clip), "objeto" + std::to_string(k + 1));
      strip.markers[k] = childRef(objectOf(strip.clip), "e" + std::to_string(k + 1));
    }
  }
  if (!objectOf(p.hit)) rt::debugLine("hero.hero_all.hit", "no hit box on the page");
}
void DodgeCollectGame::START() {
  if (left_ || !prepared_) return;
  rt::FieldStore& f = fields_;
  f.setNumber("t", kAllTime);
  f.setNumber("all_time", kAllTime);
  jump_now_ = false;
  f.setNumber("score", 0);
  speed_ = 2;
  if (rt::DisplayObject* panel = object("mess_mc")) panel->visible = false;
  game_paused_ = false;
  over_ = false;
  if (rt::Clip* lives = clip("life_mc")) lives->gotoAndStop(1);
  setText("txt_time", rt::formatNumber(kAllTime));
  // show_time draws from `t` and `all_time`, so it is called only after both are set.
  if (rt::DisplayObject* clock = object("timer_mc")) clock->callMethod("show_time");
  findParts();
  if (rt::DisplayObject* hero = objectOf(parts_->hero)) {
    rt::TweenVars v;
    v.scaleX = v.scaleY = 0.8;
    v.x = kHeroX;
    v.y = 280;
    if (ctx_.tweens) ctx_.tweens->to(*hero, 0, v);
  }
  if (rt::DisplayObject* back = object("btn_back"); back && ctx_.tweens) {
    rt::TweenVars v;
    v.autoAlpha = 0.7;
    ctx_.tweens->to(*back, 0.2, v);
  }
  if (ctx_.timers) {
    // The timer is made on the first run and reused by later ones, which reset it, so a replay
    // never has two timers counting down.
    if (!interval_) {
      interval_ = std::make_unique<rt::Timer>(*ctx_.timers, 1000, 0, movie_.watch());
      interval_->onTimer = kit::guard(life_.watch(), [this] { TIMER(); });
    }
    interval_->reset();
    interval_->start();
  }
  heroEnabled_ = true;
  // stopRun removes the listener by this same name, and only while running_ is set, so the name
  // and the flag must be kept in step with it.
  main_.addEventListener(rt::EventType::EnterFrame, "FRAME", kit::guard(life_.watch(), [this] { FRAME(); }));
  running_ = true;
  y_pos_ = 0;
}

// One step of the run. Things move before they are tested, the strips before takeBonuses and the
// obstacles before touchObstacle, so a touch is judged on this frame's positions. A pause only
// returns early and leaves the listener on.
void DodgeCollectGame::FRAME() {
  if (game_paused_ || left_) return;
  const double maxSpeed = fields_.number("max_speed");
  // 1. Speed and trail. The ramp settles on max_speed itself: a step that
  // would pass it lands on it, so the speed does not jitter about it.
  if (!jump_now_) {
    if (speed_ < maxSpeed) speed_ = std::min(speed_ + 0.05, maxSpeed);
    else if (speed_ > maxSpeed) speed_ = std::max(speed_ - 0.05, maxSpeed);
    dropTrail();
  } else {
    // During a boost the speed climbs 0.1 a frame to at most twice max_speed, and no trail is
    // dropped. With a max_speed of 4 the cap is 8; after the boost the branch above takes off 0.05
    // a frame, about 80 frames from 8 back to 4.
    speed_ = std::min(speed_ + 0.1, 2 * maxSpeed);
  }
  // 2. and 3. The hero follows the pointer's height and leans with its movement.
  rt::DisplayObject* hero = objectOf(parts_->hero);
  rt::DisplayObject* body = objectOf(parts_->body);
  const double py = pointerY();
  if (heroEnabled_) {
    if (body && ctx_.tweens) {
      rt::TweenVars lean;
      // y_pos_ is the pointer's height on the last frame: going from 300 to 280 leans the body by
      // -5, from 280 to 300 by 5, and a still pointer levels it.
      lean.skewY = py < y_pos_ ? -5.0 : py > y_pos_ ? 5.0 : 0.0;
      ctx_.tweens->to(*body, 0.2, lean);
    }
    if (hero && ctx_.tweens) {
      rt::TweenVars follow;
      follow.y = py;
      ctx_.tweens->to(*hero, 1, follow);
    }
  } else {
    if (body && ctx_.tweens) {
      rt::TweenVars level;
      level.skewY = 0.0;
      ctx_.tweens->to(*body, 0.2, level);
    }
    // After END the hero no longer steers and the run coasts to a halt. Outside a boost the ramp
    // above still adds 0.05 below max_speed, so the net loss is 0.05 a frame: with a max_speed of
    // 4, 3 becomes 3.05, then 2.95. The floor of 0 keeps the obstacles from moving backwards.
    speed_ = std::max(speed_ - 0.1, 0.0);
  }
  y_pos_ = py;
  // 4. to 7.
  moveStrips();
  takeBonuses();
  if (rt::DisplayObject* bad = objectOf(parts_->bad)) {
    bad->setX(bad->x() - speed_);
    if (bad->x() <= -1100) {
      bad->setX(2600);
      for (const Ref& m : parts_->obstacleMarkers)
        if (rt::Clip* c = kit::live(m)) c->gotoAndStop(1);
    }
  }
  touchObstacle();
  // 8.
  moveTrails();
}

void DodgeCollectGame::dropTrail() {
  rt::DisplayObject* hero = objectOf(parts_->hero);
  if (!hero) return;
  rt::DisplayObjectPtr mark = movie_.create("skidding_img");
  if (!mark) {
    rt::debugLine("skidding_img", "not in the page's library");
    return;
  }
  mark->setX(hero->x());
  mark->setY(hero->y());
  const double maxSpeed = fields_.number("max_speed");
  // The faster the run, the clearer the mark: speed 2 of 4 gives 0.05, full speed 0.1. The test
  // keeps a max_speed of 0 from dividing by zero.
  mark->alpha = maxSpeed > 0 ? speed_ / maxSpeed * 0.1 : 0;
  trails_.push_back(mark);
  main_.addChildAt(std::move(mark), kTrailDepth);
}

void DodgeCollectGame::moveTrails() {
  // Marks move first, then the ones wholly left of the stage go.
  std::vector<rt::DisplayObject*> gone;
  for (auto it = trails_.begin(); it != trails_.end();) {
    rt::DisplayObject* mark = objectOf(*it);
    if (!mark || mark->parent() != &main_) {
      it = trails_.erase(it);
      continue;
    }
    mark->setX(mark->x() - speed_);
    if (mark->getBounds().right() < 0) gone.push_back(mark);
    ++it;
  }
  for (rt::DisplayObject* mark : gone) main_.removeChild(mark);
  if (!gone.empty())
    std::erase_if(trails_, [](const Ref& r) {
      auto p = r.lock();
      return !p || !p->parent();
    });
}

void DodgeCollectGame::moveStrips() {
  for (Strip& s : parts_->strips)
    if (rt::DisplayObject* c = objectOf(s.clip)) c->setX(c->x() - 50);
  for (Strip& s : parts_->strips) {
    rt::DisplayObject* c = objectOf(s.clip);
    if (!c || c->x() > -1200) continue;
    c->setX(s.home);
    for (const Ref& m : s.markers)
      if (rt::Clip* mc = kit::live(m)) mc->gotoAndStop(1);
  }
}

// Tests the hero's hit box against the seven objects of a strip. No points are added here: a hit
// starts the bonus clip and its sound, and turns the marker with the same number to frame 2.
void DodgeCollectGame::takeBonuses() {
  rt::DisplayObject* hit = objectOf(parts_->hit);
  if (!hit) return;
  for (Strip& s : parts_->strips) {
    for (int k = 0; k < 7; ++k) {
      rt::DisplayObject* o = objectOf(s.objects[k]);
      if (!o || !hit->hitTestObject(*o)) continue;
      if (rt::Clip* c = kit::live(parts_->bonusSound)) c->gotoAndPlay(2);
      // A jump to the frame it shows runs no script: one award a frame, however many strips.
      if (rt::Clip* c = kit::live(parts_->bonus)) c->gotoAndPlay(2);
      if (rt::Clip* m = kit::live(s.markers[k])) m->gotoAndStop(2);
      break;
    }
  }
}

void DodgeCollectGame::touchObstacle() {
  rt::DisplayObject* hit = objectOf(parts_->hit);
  if (!hit) return;
  for (int k = 0; k < 5; ++k) {
    rt::DisplayObject* o = objectOf(parts_->obstacles[k]);
    if (!o || !hit->hitTestObject(*o)) continue;
    if (rt::Clip* m = kit::live(parts_->obstacleMarkers[k])) m->gotoAndStop(2);
    rt::Clip* body = kit::live(parts_->body);
    // Index 3 is bad4, the one obstacle that boosts the hero; the other four crash it.
    if (k != 3) {
      if (body) body->gotoAndPlay("choque");
      if (rt::Clip* c = kit::live(parts_->crashSound)) c->gotoAndPlay(2);
    } else {
      if (body) body->gotoAndPlay("fast");
      // The boost lasts as long as two chained tweens: 0.3 seconds growing to 1.2, then
      // hero_back's 1 second to scale 1, whose end calls jump_done and clears the flag.
      jump_now_ = true;
      if (rt::DisplayObject* hero = objectOf(parts_->hero); hero && ctx_.tweens) {
        rt::TweenVars grow;
        grow.scaleX = grow.scaleY = 1.2;
        grow.onComplete = kit::guard(life_.watch(), [this] { hero_back(); });
        ctx_.tweens->to(*hero, 0.3, grow);
      }
      if (rt::Clip* c = kit::live(parts_->boostSound)) c->gotoAndPlay(2);
    }
    return;
  }
}

void DodgeCollectGame::hero_back() {
  rt::DisplayObject* hero = objectOf(parts_->hero);
  if (!hero || !ctx_.tweens) return;
  rt::TweenVars back;
  back.scaleX = back.scaleY = 1;
  back.ease = rt::Easing::sineIn();
  back.onComplete = kit::guard(life_.watch(), [this] { jump_done(); });
  ctx_.tweens->to(*hero, 1, back);
}

void DodgeCollectGame::jump_done() { jump_now_ = false; }

void DodgeCollectGame::TIMER() {
  // A tick during a pause returns before `t` is touched, so a pause costs no time on the clock.
  if (game_paused_ || left_) return;
  rt::FieldStore& f = fields_;
  const int t = secondsLeft() - 1;
  f.setNumber("t", t);
  setText("txt_time", rt::formatNumber(t));
  if (rt::DisplayObject* clock = object("timer_mc")) clock->callMethod("show_time");
  if (t <= 5 && ctx_.tweens) {
    if (rt::DisplayObject* txt = object("txt_time")) {
      rt::TweenVars blink;
      blink.tint = 0xFFFFFF;
      blink.onComplete = kit::guard(life_.watch(), [this] { hide_time(); });
      ctx_.tweens->to(*txt, 0.2, blink);
    }
  }
  if (t == 0) TERMINAR(0);
}

// Takes only the tint off; the text itself stays visible.
void DodgeCollectGame::hide_time() {
  rt::DisplayObject* txt = object("txt_time");
  if (!txt || !ctx_.tweens) return;
  rt::TweenVars away;
  away.removeTint = true;
  ctx_.tweens->to(*txt, 0.3, away);
}

void DodgeCollectGame::settleScore() {
  // The end panel shows and stores `score`; the points collected are `contador`.
  fields_.setNumber("score", contador());
}

// Ends the run gently: clock and steering stop at once, but FRAME goes on for 3 seconds so the run
// can coast down before show_mess closes it. A second END in that time finds endTimer_ set and
// schedules nothing more.
void DodgeCollectGame::END() {
  if (left_) return;
  if (interval_) interval_->stop();
  heroEnabled_ = false;
  if (over_ || endTimer_ != 0 || !running_) return;  // one end a run
  settleScore();
  if (ctx_.timers)
    endTimer_ = ctx_.timers->after(3000, kit::guard(life_.watch(), [this] { show_mess(2); }), movie_.watch());
}

void DodgeCollectGame::show_mess(int frame) {
  endTimer_ = 0;
  if (left_ || over_) return;
  // takeBonuses still runs in the 3 seconds after END, so `contador` may have grown since END
  // settled the score.
  settleScore();
  if (rt::Clip* panel = clip("mess_mc")) {
    panel->gotoAndStop(frame);
    panel->gotoAndStop(2);
  }
  TERMINAR(0);
}

void DodgeCollectGame::stopRun() {
  if (interval_) interval_->stop();
  heroEnabled_ = false;
  game_paused_ = true;
  if (running_) main_.removeEventListener(rt::EventType::EnterFrame, "FRAME");
  running_ = false;
  // Without this, a pending show_mess could end a run started again within the 3 seconds.
  if (endTimer_ != 0 && ctx_.timers) ctx_.timers->cancel(endTimer_);
  endTimer_ = 0;
}

void DodgeCollectGame::TERMINAR(int how) {
  if (left_) return;
  // Read before stopRun, which clears both. A run that has already ended keeps its settled score.
  const bool wasRunning = running_ || endTimer_ != 0;
  stopRun();
  if (wasRunning) settleScore();
  show_info("Game over");
  if (how == 1) {
    main_.gotoAndPlay(page_.row().backLabel);
  } else if (!over_ && main_.currentFrame() == table_.startScreen) {
    // Only from the start screen: a page that has played on (to its report
    // frame, say) is not moved by the run's end.
    main_.play();
  }
  // Set last, since the check above reads it: a second TERMINAR(0) no longer plays the page on.
  over_ = true;
}

void DodgeCollectGame::unloader101() { TERMINAR(1); }

}  // namespace dodge
