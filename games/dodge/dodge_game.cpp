#include "games/dodge/dodge_game.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "player/page_player.h"
#include "platform/host.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/stage.h"
#include "runtime/storage.h"
#include "runtime/text_field.h"
#include "runtime/timers.h"
#include "runtime/tween.h"
#include "runtime/value.h"

namespace dodge {

namespace {

using Ref = std::weak_ptr<rt::DisplayObject>;

constexpr int kAllTime = 180;
constexpr double kHeroX = 400;
// Trail marks lie above this many of the page's lowest children (its background).
constexpr int kTrailDepth = 12;

rt::DisplayObject* objectOf(const Ref& r) {
  auto p = r.lock();
  return p && !p->destroyed() ? p.get() : nullptr;
}

Ref refOf(rt::DisplayObject* o) { return o ? o->weak_from_this() : Ref(); }

Ref childRef(rt::DisplayObject* parent, const std::string& name) {
  rt::Container* c = parent ? parent->asContainer() : nullptr;
  return c ? refOf(c->getChildByName(name)) : Ref();
}

}  // namespace

struct DodgeCollectGame::Strip {
  Ref clip;
  std::array<Ref, 7> objects, markers;
  double home = 0;
};

// The run's placed parts, found by instance name when a run starts.
struct DodgeCollectGame::Parts {
  Ref hero, body, hit, bonus, bonusSound, crashSound, boostSound, bad;
  std::array<Ref, 5> obstacles, obstacleMarkers;
  std::array<Strip, 3> strips;
};

DodgeCollectGame::DodgeCollectGame(const player::ActivitySite& site)
    : page_(site.page),
      movie_(site.movie),
      main_(site.root()),
      ctx_(site.context),
      table_(readTable(site)),
      parts_(std::make_unique<Parts>()) {
  if (main_.frameOfLabel(page_.row().backLabel).value_or(0) == 0)
    site.refuse("", "the page has no back label " + page_.row().backLabel);
  for (int f : {table_.prepare, table_.startScreen, table_.theEnd})
    if (f > page_.row().report) site.refuse("", "the game's frames must lie before the report frame");
  auto op = [this](auto fn) { return kit::guard(life_.watch(), fn); };
  defineOperation("START", op([this](const std::string&) { START(); }));
  defineOperation("END", op([this](const std::string&) { END(); }));
  defineOperation("TERMINAR", op([this](const std::string& how) { TERMINAR(rt::toNumber(how).value_or(0) == 1 ? 1 : 0); }));
  defineOperation("show_mess", op([this](const std::string& f) { show_mess(static_cast<int>(rt::toNumber(f).value_or(2))); }));
  defineOperation("show_info", op([this](const std::string& text) { show_info(text); }));
  defineOperation("unloader101", op([this](const std::string&) { unloader101(); }));
}

DodgeCollectGame::~DodgeCollectGame() { stopRun(); }

// ---------------------------------------------------------------- helpers

rt::DisplayObject* DodgeCollectGame::object(const std::string& name) const { return main_.getChildByName(name); }

rt::Clip* DodgeCollectGame::clip(const std::string& name) const {
  return kit::clipAt(main_, name);
}

void DodgeCollectGame::play(const std::string& name, int from) const {
  if (rt::Clip* c = clip(name)) c->gotoAndPlay(from);
  else rt::debugLine(name, "no clip on the page");
}

void DodgeCollectGame::setText(const std::string& path, const std::string& text) const {
  rt::DisplayObject* o = main_.find(path);
  if (o && o->kind() == rt::Kind::Text) static_cast<rt::TextField*>(o)->setText(text);
  else rt::debugLine(path, "no text field on the page");
}

double DodgeCollectGame::contador() const { return movie_.fields().has("contador") ? movie_.fields().number("contador") : 0; }
double DodgeCollectGame::score() const { return movie_.fields().has("score") ? movie_.fields().number("score") : 0; }
int DodgeCollectGame::secondsLeft() const {
  return movie_.fields().has("t") ? static_cast<int>(movie_.fields().number("t")) : 0;
}

double DodgeCollectGame::pointerY() const {
  rt::Stage* st = main_.stage();
  if (!st) return 0;
  return main_.globalToLocal(st->pointer()).y;
}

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

// ---------------------------------------------------------------- the page's frames

void DodgeCollectGame::frame(int f) {
  if (left_) return;
  runDemo(f);
  if (f == table_.prepare) prepare();
  if (f == table_.startScreen) main_.stop();
  if (f == table_.theEnd) setText("info_mc.txt", "The End");
}

void DodgeCollectGame::runDemo(int f) {
  const Demo& d = table_.demo;
  rt::Clip* body = nullptr;
  if (rt::DisplayObject* hero = object("hero"); hero && hero->asContainer())
    if (rt::DisplayObject* b = hero->asContainer()->getChildByName("hero_all")) body = b->asClip();
  auto bodyTo = [&](auto frameOrLabel) {
    if (body) body->gotoAndPlay(frameOrLabel);
    else rt::debugLine("hero.hero_all", "no body on the page");
  };
  if (f == d.crash) {
    bodyTo(std::string("choque"));
    play("explode_mc", 2);
  }
  for (std::size_t i = 0; i < d.marks.size(); ++i) {
    if (f != d.marks[i]) continue;
    std::string marker = "demoAnimado.e" + std::to_string(i + 2);
    if (rt::Clip* c = kit::clipAt(main_, marker)) c->gotoAndStop(2);
    else rt::debugLine(marker, "no marker on the page");
  }
  if (f == d.fast) bodyTo(std::string("fast"));
  if (f == d.replay) {
    bodyTo(2);
    play("explode_mc", 2);
  }
}

void DodgeCollectGame::prepare() {
  // The page frame's back listener comes first (the page row's extra steps
  // add unloader101 after it), and the background rests by the row too.
  if (ctx_.mixer) ctx_.mixer->setVolume(1);
  rt::FieldStore& f = movie_.fields();
  f.setNumber("contador", 0);
  setText("bono", "0");
  if (ctx_.mixer) ctx_.mixer->stopAll();
  openRecord();
  f.setNumber("max_speed", 100);
  setText("puntaje_txt", "0");
  if (rt::DisplayObject* info = object("info_mc")) {
    if (ctx_.tweens) ctx_.tweens->killTweensOf(info);
    info->alpha = 0;
    info->visible = false;
    info->setScaleX(0);
    info->setScaleY(0);
  }
  if (rt::DisplayObject* back = object("btn_back")) {
    back->alpha = 0;
    back->visible = false;
  }
  prepared_ = true;
  if (storedNumber("volume") == 0.0) {
    if (ctx_.mixer) ctx_.mixer->setVolume(0);
    if (ctx_.timers)
      ctx_.timers->after(10, kit::guard(life_.watch(), [this] {
                           if (rt::DisplayObject* sw = object("btn_sound")) sw->callMethod("CLICK");
                         }),
                         movie_.watch());
  }
  if (ctx_.sound) ctx_.sound->play(movie_, "snd_bg", 1000000000);
}

// ---------------------------------------------------------------- stored settings

void DodgeCollectGame::openRecord() {
  if (!ctx_.storage) return;
  so_ = ctx_.storage->open("game");
}

std::optional<double> DodgeCollectGame::storedNumber(const std::string& key) const {
  if (!so_) return std::nullopt;
  std::optional<nlohmann::json> v = so_->get(key);
  if (!v || v->is_null()) return std::nullopt;
  // An edited or corrupt value that reads as no number counts as missing:
  // a best score of no number could never be beaten.
  if (v->is_number()) {
    double n = v->get<double>();
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
  }
  if (v->is_string()) {
    std::optional<double> n = rt::toNumber(v->get<std::string>());
    if (n && std::isfinite(*n)) return n;
  }
  rt::debugLine("so", "the stored " + key + " reads as no number, taken as missing");
  return std::nullopt;
}

void DodgeCollectGame::store(const std::string& key, double value) {
  if (so_) so_->set(key, value);
}

void DodgeCollectGame::flush() {
  if (so_ && !so_->flush()) rt::debugLine("so", "the record \"game\" could not be written");
}

void DodgeCollectGame::turnSound(rt::Clip& sw) {
  if (left_ || !prepared_) return;
  const bool turnOff = sw.currentFrame() == 1;
  sw.gotoAndStop(turnOff ? 2 : 1);
  const double volume = turnOff ? 0 : 1;
  if (ctx_.tweens && ctx_.sound) {
    rt::TweenVars v;
    v.volume = volume;
    // The fade ends with the page: the next movie keeps the volume its host sets.
    v.owner = movie_.watch();
    volumeTween_ = ctx_.tweens->to(*ctx_.sound, 0.5, v);
  } else if (ctx_.mixer) {
    ctx_.mixer->setVolume(volume);
  }
  store("volume", volume);
  flush();
}

void DodgeCollectGame::fadeButton(rt::DisplayObject& button, double alpha) {
  if (left_ || !ctx_.tweens) return;
  rt::TweenVars v;
  v.alpha = alpha;
  ctx_.tweens->to(button, 0.2, v);
}

void DodgeCollectGame::showScoreLines(rt::Clip& lines) {
  if (left_) return;
  const double run = score();
  std::optional<double> best = storedNumber("max_score");
  if (!best || run > *best) store("max_score", run);
  flush();
  best = storedNumber("max_score");
  auto line = [&lines](const char* name, const std::string& text) {
    rt::DisplayObject* o = lines.getChildByName(name);
    if (o && o->kind() == rt::Kind::Text)
      static_cast<rt::TextField*>(o)->setHtmlText("<font color=\"#D2F3FF\">" + text + "</font>");
    else rt::debugLine(name, "no score line");
  };
  line("txt_score", "Score: " + rt::formatNumber(run));
  line("txt_max_score", "High score: " + rt::formatNumber(best.value_or(run)));
}

// ---------------------------------------------------------------- the run

void DodgeCollectGame::START() {
  if (left_ || !prepared_) return;
  rt::FieldStore& f = movie_.fields();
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
    if (!interval_) {
      interval_ = std::make_unique<rt::Timer>(*ctx_.timers, 1000, 0, movie_.watch());
      interval_->onTimer = kit::guard(life_.watch(), [this] { TIMER(); });
    }
    interval_->reset();
    interval_->start();
  }
  heroEnabled_ = true;
  main_.addEventListener(rt::EventType::EnterFrame, "FRAME", kit::guard(life_.watch(), [this] { FRAME(); }));
  running_ = true;
  y_pos_ = 0;
}

void DodgeCollectGame::FRAME() {
  if (game_paused_ || left_) return;
  const double maxSpeed = movie_.fields().number("max_speed");
  // 1. Speed and trail. The ramp settles on max_speed itself: a step that
  // would pass it lands on it, so the speed does not jitter about it.
  if (!jump_now_) {
    if (speed_ < maxSpeed) speed_ = std::min(speed_ + 0.05, maxSpeed);
    else if (speed_ > maxSpeed) speed_ = std::max(speed_ - 0.05, maxSpeed);
    dropTrail();
  } else {
    speed_ = std::min(speed_ + 0.1, 2 * maxSpeed);
  }
  // 2. and 3. The hero follows the pointer's height and leans with its movement.
  rt::DisplayObject* hero = objectOf(parts_->hero);
  rt::DisplayObject* body = objectOf(parts_->body);
  const double py = pointerY();
  if (heroEnabled_) {
    if (body && ctx_.tweens) {
      rt::TweenVars lean;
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
  const double maxSpeed = movie_.fields().number("max_speed");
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
    if (k != 3) {
      if (body) body->gotoAndPlay("choque");
      if (rt::Clip* c = kit::live(parts_->crashSound)) c->gotoAndPlay(2);
    } else {
      if (body) body->gotoAndPlay("fast");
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
  if (game_paused_ || left_) return;
  rt::FieldStore& f = movie_.fields();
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

void DodgeCollectGame::hide_time() {
  rt::DisplayObject* txt = object("txt_time");
  if (!txt || !ctx_.tweens) return;
  rt::TweenVars away;
  away.removeTint = true;
  ctx_.tweens->to(*txt, 0.3, away);
}

void DodgeCollectGame::settleScore() {
  // The end panel shows and stores `score`; the points collected are `contador`.
  movie_.fields().setNumber("score", contador());
}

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
  if (endTimer_ != 0 && ctx_.timers) ctx_.timers->cancel(endTimer_);
  endTimer_ = 0;
}

void DodgeCollectGame::TERMINAR(int how) {
  if (left_) return;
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
  over_ = true;
}

void DodgeCollectGame::unloader101() { TERMINAR(1); }

void DodgeCollectGame::show_info(const std::string& text) {
  setText("info_mc.txt", text);
  rt::DisplayObject* info = object("info_mc");
  if (!info || !ctx_.tweens) return;
  ctx_.tweens->killTweensOf(info);
  info->alpha = 0;
  info->visible = false;
  info->setScaleX(0);
  info->setScaleY(0);
  rt::TweenVars pop;
  pop.autoAlpha = 1;
  pop.scaleX = pop.scaleY = 1;
  pop.ease = rt::Easing::backOut(3);
  pop.onComplete = kit::guard(life_.watch(), [this] { hide_info(); });
  ctx_.tweens->to(*info, 0.7, pop);
}

void DodgeCollectGame::hide_info() {
  rt::DisplayObject* info = object("info_mc");
  if (!info || !ctx_.tweens) return;
  rt::TweenVars shrink;
  shrink.autoAlpha = 0;
  shrink.scaleX = shrink.scaleY = 0;
  shrink.ease = rt::Easing::expoIn();
  ctx_.tweens->to(*info, 1.5, shrink);
}

void DodgeCollectGame::leaving(player::Leaving) {
  // Whichever way the page goes, the run goes with it: no tick, step,
  // one-shot, completion or key reaches the game afterwards.
  stopRun();
  left_ = true;
  if (rt::Stage* st = main_.stage()) st->removeEventListener(rt::EventType::KeyDown, "KEY_DOWN");
  if (volumeTween_ != 0 && ctx_.tweens) ctx_.tweens->kill(volumeTween_);
  volumeTween_ = 0;
  life_.end();
}

}  // namespace dodge
