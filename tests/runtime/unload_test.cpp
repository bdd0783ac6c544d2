// Unloading a movie ends everything its code started, also what it put on
// objects it does not own: the stage's key and enter-frame listeners, timers
// and tweens made without naming an owner, a drag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/sound.h"
#include "runtime/timers.h"
#include "runtime/tween.h"
#include "symbols.h"

namespace {

// Gives each test a driver with its stage and clock, the services that run on them and a container
// already on the stage. The driver is declared first because the services are built from its stage
// and clock, and it therefore outlives them.
struct UnloadFixture : ::testing::Test {
  rt::Driver d;
  rt::TimerService timers{d.stage()};
  rt::TweenService tweens{d.stage()};
  rt::RecordingAudio audio{d.clock()};
  rt::SoundService sound{d.stage(), audio};
  std::shared_ptr<rt::MovieContainer> container = std::make_shared<rt::MovieContainer>();
  // The movie made by the last loadPage call. This plain pointer keeps nothing alive, so tests use
  // it only before the container is unloaded.
  rt::Movie* movie = nullptr;

  UnloadFixture() { d.stage().addChild(container); }

  // A page of 10 frames with a button; `frame1` runs as its frame-1 script,
  // `click` as the button's click handler.
  void loadPage(std::function<void(rt::Clip&)> frame1, std::function<void(rt::Clip&)> click = {}) {
    auto sym = testsym::clip(10, "page");
    sym->placements.push_back(testsym::place(testsym::box(1, 50, 50, "btn"), "btn", 1, 10, 1));
    auto m = std::make_shared<rt::Movie>("U1/T1");
    m->setRoot(std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, m.get())));
    rt::Clip* root = m->root();
    // The root is captured as a plain pointer: a shared one would make the clip hold itself
    // through its own script.
    root->addFrameScript(1, [root, frame1] {
      // Keeps the page on frame 1 unless a test's script calls play() afterwards.
      root->stop();
      if (frame1) frame1(*root);
    });
    // An empty function means that the page has no click handler. The listener is added here,
    // before loading, so a handler's own work runs later as a result of a click.
    if (click)
      root->find("btn")->addEventListener(rt::EventType::Click, "click", [root, click](rt::Event&) { click(*root); });
    // Set before load, which already runs the frame 1 script: the drag and cursor tests rely on
    // its effects without taking a step.
    movie = m.get();
    container->load(m);
  }
};

TEST_F(UnloadFixture, StageListenersAddedByTheMoviesCodeEndWithIt) {
  struct Case {
    const char* name;
    rt::EventType type;
    bool fromClick;  // added by a click handler rather than the frame script
  };
  const Case cases[] = {
      {"key listener from a frame script", rt::EventType::KeyDown, false},
      {"key listener from a click handler", rt::EventType::KeyDown, true},
      {"enter-frame listener on the stage", rt::EventType::EnterFrame, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int heard = 0;
    auto add = [&heard, &c](rt::Clip& root) {
      root.stage()->addEventListener(c.type, "watch", [&heard](rt::Event& e) {
        // One listener serves both event types: an enter-frame event counts by itself, a key event
        // only for Enter.
        if (e.type == rt::EventType::EnterFrame || e.keyCode == rt::key::Enter) ++heard;
      });
    };
    // Exactly one of the two arguments carries `add`, the other is an empty function. Both
    // branches name the std::function type, since a lambda and an empty function have no common
    // type otherwise.
    loadPage(c.fromClick ? std::function<void(rt::Clip&)>{} : std::function<void(rt::Clip&)>(add),
             c.fromClick ? std::function<void(rt::Clip&)>(add) : std::function<void(rt::Clip&)>{});
    if (c.fromClick) d.clickAt(10, 10);
    // One step and one key press give a count of 1 in each case: the key listeners ignore the
    // step, and the enter-frame listener ignores the key.
    d.step(1);
    d.key(rt::key::Enter);
    EXPECT_EQ(heard, 1);
    container->unload();
    EXPECT_FALSE(d.stage().hasEventListener(c.type, "watch"));
    d.step(2);
    d.key(rt::key::Enter);
    EXPECT_EQ(heard, 1);
  }
}

TEST_F(UnloadFixture, AMoviesStageListenerEndsEvenWhenItUnloadsItselfFromThatListener) {
  int runs = 0;
  loadPage([&](rt::Clip& root) {
    root.stage()->addEventListener(rt::EventType::KeyDown, "leave", [&](rt::Event&) {
      ++runs;
      // Unloads while this very key event is being delivered. The "after" listener is next in line
      // for the same event and must be skipped.
      container->unload();
    });
    root.stage()->addEventListener(rt::EventType::KeyDown, "after", [&](rt::Event&) { ++runs; });
  });
  d.key(rt::key::Enter);
  EXPECT_EQ(runs, 1);  // the second listener belonged to the unloaded movie
  d.key(rt::key::Enter);
  EXPECT_EQ(runs, 1);
}

TEST_F(UnloadFixture, ListenersOfCodeOutsideTheMovieSurviveIt) {
  int shellKeys = 0, namedOwner = 0;
  // A lifetime of its own, which ends only when the test calls end(). The listener bound to it
  // must outlast the movie whose script added it, and stop after that.
  rt::Lifetime visit;
  d.stage().addEventListener(rt::EventType::KeyDown, "shell", [&](rt::Event&) { ++shellKeys; });
  loadPage([&](rt::Clip& root) {
    // Named owner: the visit, not the movie.
    root.stage()->addEventListener(rt::EventType::KeyDown, "visit", [&](rt::Event&) { ++namedOwner; }, visit.watch());
  });
  container->unload();
  d.key(rt::key::Enter);
  EXPECT_EQ(shellKeys, 1);
  EXPECT_EQ(namedOwner, 1);
  visit.end();
  d.key(rt::key::Enter);
  EXPECT_EQ(shellKeys, 2);
  EXPECT_EQ(namedOwner, 1);
}

TEST_F(UnloadFixture, HostCodeThatRunsOnAfterUnloadingItsCallerOwnsWhatItStarts) {
  int keys = 0;
  // The handler starts out as the movie's code, but the movie is gone by the time the listener is
  // added. If the listener were still tied to that movie, `keys` would stay at 0.
  loadPage({}, [&](rt::Clip&) {
    container->unload();  // as the host's exitMovie does
    d.stage().addEventListener(rt::EventType::KeyDown, "menu", [&](rt::Event&) { ++keys; });
  });
  ASSERT_TRUE(d.clickAt(10, 10));
  d.key(rt::key::Enter);
  EXPECT_EQ(keys, 1);
}

TEST_F(UnloadFixture, TimersMadeByTheMoviesCodeStopWithIt) {
  // Held by the test and not by the movie, so unloading cannot stop it by destroying it. It has to
  // be stopped through the owner it took on when the movie's script made it.
  std::unique_ptr<rt::Timer> repeating;
  int ticks = 0, shots = 0;
  loadPage([&](rt::Clip&) {
    repeating = std::make_unique<rt::Timer>(timers, 1000);
    repeating->onTimer = [&] { ++ticks; };
    repeating->start();
    timers.after(3000, [&] { ++shots; });
  });
  d.step(48);  // two seconds
  EXPECT_EQ(ticks, 2);
  container->unload();
  EXPECT_FALSE(repeating->running());
  EXPECT_EQ(timers.running(), 0u);
  // At 24 steps a second this is four more seconds, to 6 s in all, well past the one-shot's 3000
  // ms.
  d.step(96);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(shots, 0);
}

TEST_F(UnloadFixture, AGlobalVolumeTweenStartedByTheMovieEndsWithIt) {
  bool done = false;
  loadPage([&](rt::Clip&) {
    rt::TweenVars v;
    v.volume = 0;
    v.ease = rt::Easing::linear();
    v.onComplete = [&] { done = true; };
    tweens.to(sound, 0.5, v);
  });
  // Six steps are 0.25 s, half of the linear tween, so the volume is caught strictly between its
  // ends.
  d.step(6);
  double mid = sound.volume();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1);
  container->unload();
  // Checked before any further step: the tween is dropped by the unload itself and not at the next
  // frame.
  EXPECT_EQ(tweens.count(), 0u);
  d.step(24);
  EXPECT_EQ(sound.volume(), mid);
  EXPECT_FALSE(done);
}

TEST_F(UnloadFixture, ADragTheMovieStartedOnAnObjectItDoesNotOwnEndsWithIt) {
  auto piece = std::make_shared<rt::Shape>();
  piece->graphics.beginFill(0xFF0000);
  piece->graphics.drawRect(0, 0, 20, 20);
  d.stage().addChild(piece);
  // With `true` the piece's own origin goes to the pointer, which is why its x equals the
  // pointer's x below.
  loadPage([&](rt::Clip& root) { root.stage()->startDrag(*piece, true); });
  d.stage().pointerMove(300, 200);
  EXPECT_EQ(piece->x(), 300);
  container->unload();
  EXPECT_EQ(d.stage().dragged(), nullptr);
  // With the drag ended, a pointer move must leave the piece where it was last put.
  d.stage().pointerMove(400, 400);
  EXPECT_EQ(piece->x(), 300);
}

TEST_F(UnloadFixture, ObjectsTheMoviePutOutsideItsTreeGoWithIt) {
  // Weak pointers let the test see whether the objects are freed without keeping them alive
  // itself.
  std::weak_ptr<rt::DisplayObject> onStage, inShell;
  int clicks = 0;
  auto shellClip = std::make_shared<rt::Clip>();
  shellClip->name = "shell";
  d.stage().addChildAt(shellClip, 0);
  auto shellOwn = std::make_shared<rt::Shape>();
  shellClip->addChild(shellOwn);
  loadPage([&](rt::Clip& root) {
    rt::Movie* m = root.movie();
    m->library["pieza"] = testsym::box(1, 40, 40, "pieza");
    auto a = m->create("pieza");
    a->addEventListener(rt::EventType::Click, "c", [&](rt::Event&) { ++clicks; });
    a->name = "pieza";
    // Moves it clear of the page's button, so the click at x = 510 lands 10 pixels inside this
    // 40-pixel box.
    a->setX(500);
    root.stage()->addChild(a);
    // Made by code, adopted by the page, then moved into the shell's tree.
    auto b = std::make_shared<rt::Shape>();
    root.addChild(b);
    shellClip->addChild(b);
    onStage = a;
    inShell = b;
  });
  // The script's own pointers are gone by now, so the object lives on through the display list
  // alone.
  ASSERT_FALSE(onStage.expired());
  d.clickAt(510, 10);
  EXPECT_EQ(clicks, 1);
  container->unload();
  EXPECT_EQ(d.stage().getChildByName("pieza"), nullptr);
  EXPECT_EQ(d.stage().numChildren(), 2);  // the shell and the container
  EXPECT_EQ(shellClip->numChildren(), 1);
  EXPECT_EQ(shellClip->getChildAt(0), shellOwn.get());
  // The objects leave the display lists at the unload, but their release is checked only after one
  // more step.
  d.step(1);
  EXPECT_TRUE(onStage.expired());
  EXPECT_TRUE(inShell.expired());
  d.clickAt(510, 10);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UnloadFixture, UnloadEndsTheMoviesTimelinesSoundsAndOwnListeners) {
  rt::SoundInfo s;
  s.id = "snd_bg";
  s.durationMs = 10000;
  int enterFrames = 0;
  loadPage([&](rt::Clip& root) {
    root.addEventListener(rt::EventType::EnterFrame, "ef", [&](rt::Event&) { ++enterFrames; });
    // Entered under its own id first, because play() is given just the movie and the id.
    root.movie()->sounds[s.id] = s;
    sound.play(*root.movie(), s.id, 1000000000);
    // Undoes the stop() that loadPage makes before this script, so the three steps below move the
    // page from frame 1 to frame 4.
    root.play();
  });
  d.step(3);
  rt::Clip* root = movie->root();
  EXPECT_EQ(root->currentFrame(), 4);
  EXPECT_TRUE(sound.isPlaying("snd_bg"));
  container->unload();
  EXPECT_FALSE(sound.isPlaying("snd_bg"));
  EXPECT_TRUE(audio.playingIds().empty());
  d.step(3);
  // Three from the steps before the unload, none from the three after it.
  EXPECT_EQ(enterFrames, 3);
}

TEST_F(UnloadFixture, TheCursorFormTheMoviesCodeSetEndsWithIt) {
  enum class Leave { Unload, NextMovie, MovieItself };
  struct Case {
    const char* name;
    bool fromClick;
    Leave leave;
  };
  const Case cases[] = {
      {"set by the frame script, container unloaded", false, Leave::Unload},
      {"set by a click handler, container unloaded", true, Leave::Unload},
      {"set by a click handler, the next movie loaded", true, Leave::NextMovie},
      {"set by the frame script, the movie unloaded itself", false, Leave::MovieItself},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto setHand = [](rt::Clip& root) { root.stage()->setCursor("hand"); };
    loadPage(c.fromClick ? std::function<void(rt::Clip&)>{} : std::function<void(rt::Clip&)>(setHand),
             c.fromClick ? std::function<void(rt::Clip&)>(setHand) : std::function<void(rt::Clip&)>{});
    if (c.fromClick) d.clickAt(10, 10);
    d.stage().pointerMove(500, 500);  // away from the button: only the chosen form shows a hand
    // cursor() is the form that was chosen, effectiveCursor() the one shown. Once the choice is
    // dropped, "auto" comes out as "arrow" here because the pointer is over nothing clickable.
    EXPECT_EQ(d.stage().cursor(), "hand");
    EXPECT_EQ(d.stage().effectiveCursor(), "hand");
    if (c.leave == Leave::Unload) container->unload();
    // Loading into the full container has to end the old movie by itself, with no unload call in
    // between.
    if (c.leave == Leave::NextMovie) loadPage({});
    if (c.leave == Leave::MovieItself) movie->unload();
    EXPECT_EQ(d.stage().cursor(), "auto");
    EXPECT_EQ(d.stage().effectiveCursor(), "arrow");
    // Empties the container for the next case, since the last two ways of leaving do not unload
    // it. After Leave::Unload it is a second call on an empty container.
    container->unload();
  }
}

TEST_F(UnloadFixture, ACursorFormHostCodeSetOutlivesTheMovie) {
  loadPage({});
  // Called by the test after loadPage has returned, so no movie code is running and the form
  // belongs to no movie, even though one is loaded.
  d.stage().setCursor("button");
  container->unload();
  EXPECT_EQ(d.stage().cursor(), "button");
}

}  // namespace
