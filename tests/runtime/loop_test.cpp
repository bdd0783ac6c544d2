/*
 * Checks the order of work inside one tick, then how pointer and keyboard input reach objects, and
 * last how movies and clips go away while their own code is running. Most tests build a tree from
 * test symbols, attach listeners that write to a log, drive it through rt::Driver and compare the
 * whole log, so both order and absence are checked. Listeners are identified by event type and id
 * together, which the tests on adding, replacing and removing them depend on. The unload tests
 * lean on objects leaving the tree at once but being freed only after the dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/driver.h"
#include "runtime/movie.h"
#include "symbols.h"

namespace {

// Running the pending scripts straight after adding leaves nothing of frame 1 outstanding, so the
// next step starts by moving to frame 2.
std::shared_ptr<rt::Clip> addClip(rt::Driver& d, int frames, const std::string& name) {
  auto c = std::static_pointer_cast<rt::Clip>(rt::instantiate(testsym::clip(frames, name), nullptr));
  c->name = name;
  d.stage().addChild(c);
  rt::runPendingScripts(*c);
  return c;
}

TEST(Loop, OneTickRunsAdvanceEnterFrameScriptsThenDeferredEvents) {
  rt::Driver d;
  auto c = addClip(d, 10, "main");
  std::vector<std::string> log;
  c->addEventListener(rt::EventType::EnterFrame, "ef", [&](rt::Event&) {
    log.push_back("enter " + std::to_string(c->currentFrame()));
    d.stage().events().post([&] { log.push_back("event"); });
  });
  c->addFrameScript(2, [&] { log.push_back("script 2"); });
  d.step(1);
  // The listener already sees the new frame; the event waits until every script ran.
  EXPECT_EQ(log, (std::vector<std::string>{"enter 2", "script 2", "event"}));
}

TEST(Loop, EnterFrameListenersRunInRegistrationOrderAlsoOnStoppedClips) {
  rt::Driver d;
  auto a = addClip(d, 5, "a");
  auto b = addClip(d, 5, "b");
  a->stop();
  std::vector<std::string> log;
  // The clips alternate on purpose: order by clip or by display list would put both of b's entries
  // side by side, while registration order gives b1, a, b2.
  b->addEventListener(rt::EventType::EnterFrame, "first", [&](rt::Event&) { log.push_back("b1"); });
  a->addEventListener(rt::EventType::EnterFrame, "second", [&](rt::Event&) { log.push_back("a"); });
  b->addEventListener(rt::EventType::EnterFrame, "third", [&](rt::Event&) { log.push_back("b2"); });
  d.step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"b1", "a", "b2"}));
}

TEST(Loop, ListenersAddedDuringATickWaitAndRemovedOnesDoNotRunLater) {
  rt::Driver d;
  auto c = addClip(d, 5, "main");
  std::vector<std::string> log;
  c->addEventListener(rt::EventType::EnterFrame, "remover", [&](rt::Event&) {
    log.push_back("remover");
    // The handler goes on using its captures after removing itself, so the closure being run has
    // to outlive its own removal.
    c->removeEventListener(rt::EventType::EnterFrame, "remover");  // itself
    c->removeEventListener(rt::EventType::EnterFrame, "victim");   // a later one
    c->addEventListener(rt::EventType::EnterFrame, "late", [&](rt::Event&) { log.push_back("late"); });
  });
  c->addEventListener(rt::EventType::EnterFrame, "victim", [&](rt::Event&) { log.push_back("victim"); });
  d.step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
  d.step(1);
  // By the second tick both first listeners are gone and "late" has its first turn; the log still
  // holds the entry of tick one.
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "late"}));
}

TEST(Loop, AddingTheSameListenerTwiceKeepsOne) {
  rt::Driver d;
  auto c = addClip(d, 5, "main");
  int n = 0;
  // All three calls use the same type and id, so two ticks count 2 and not 6.
  for (int i = 0; i < 3; ++i) c->addEventListener(rt::EventType::EnterFrame, "count", [&](rt::Event&) { ++n; });
  d.step(2);
  EXPECT_EQ(n, 2);
}

TEST(Loop, DeferredEventsRunAtFrameRateZeroAndOwnedOnesDieWithTheirOwner) {
  rt::Driver d;
  d.stage().setFrameRate(0);
  int ran = 0;
  rt::Lifetime owner;
  d.stage().events().post([&] { ++ran; });
  // This event is tied to the owner's watch. The owner ends before the step, so it is dropped and
  // the sum stays at 1 instead of 11.
  d.stage().events().post([&] { ran += 10; }, owner.watch());
  owner.end();
  d.step(1);
  EXPECT_EQ(ran, 1);
}

TEST(Loop, TheDriverClockMovesOneFrameTimeAStep) {
  rt::Driver d(24);
  d.step(24);
  // A frame at this rate lasts 41.67 ms. Cutting each step down to 41 would give 984, so the
  // fraction has to be carried along.
  EXPECT_EQ(d.clock().nowMs(), 1000u);
  d.stage().setFrameRate(0);
  d.step(10);
  // At rate zero a frame has no length, so ten more steps leave the clock where it was.
  EXPECT_EQ(d.clock().nowMs(), 1000u);
}

// ---- Input

struct InputFixture {
  rt::Driver d;
  std::shared_ptr<rt::Clip> main;
  std::vector<std::string> log;
  InputFixture() {
    auto sym = testsym::clip(1, "main");
    auto big = testsym::box(1, 200, 200, "big");
    auto small = testsym::box(1, 50, 50, "small");
    sym->placements.push_back(testsym::place(big, "back", 1, 1, 1, 0, 0));
    sym->placements.push_back(testsym::place(small, "front", 1, 1, 2, 10, 10));
    main = std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, nullptr));
    main->name = "main";
    d.stage().addChild(main);
  }
  void listen(const std::string& path, rt::EventType t = rt::EventType::Click) {
    // find looks below main, so main itself needs its own case.
    rt::DisplayObject* o = path == "main" ? main.get() : main->find(path);
    // The mark is added when the event began on another object and only passed through this one.
    // The id is the same for each call, so an object can have one such listener per event type.
    o->addEventListener(t, "log", [this, path](rt::Event& e) {
      log.push_back(path + (e.target == e.currentTarget ? "" : "(bubbled)"));
    });
  }
};

TEST(Input, TheTopmostDrawnShapeTakesTheClickAndItBubbles) {
  InputFixture fx;
  fx.listen("back");
  fx.listen("front");
  fx.listen("main");
  fx.d.clickAt(20, 20);  // on both: the front one
  fx.d.clickAt(150, 150);  // only the back one
  fx.d.clickAt(500, 500);  // nothing drawn there
  EXPECT_EQ(fx.log, (std::vector<std::string>{"front", "main(bubbled)", "back", "main(bubbled)"}));
}

TEST(Input, InvisibleAndMouseDisabledObjectsLetThePointerThrough) {
  struct Case {
    const char* name;
    std::function<void(InputFixture&)> setup;
    std::string hit;
  };
  const std::vector<Case> cases = {
      {"invisible front", [](InputFixture& f) { f.main->find("front")->visible = false; }, "back"},
      {"mouse-disabled front", [](InputFixture& f) { f.main->find("front")->mouseEnabled = false; }, "back"},
      {"main takes clicks for its children",
       [](InputFixture& f) { f.main->mouseChildren = false; }, "main"},
      {"a transparent front still takes the pointer", [](InputFixture& f) { f.main->find("front")->alpha = 0; },
       "front"},
  };
  // Every case gets a fresh fixture, so a change made by one setup can't leak into the next. Alpha
  // 0 still takes the pointer, unlike visible set to false.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputFixture fx;
    c.setup(fx);
    rt::DisplayObject* hit = fx.d.stage().hitTarget(20, 20);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, c.hit);
  }
}

TEST(Input, AClickNeedsDownAndUpOnTheSameObjectAndUpGoesToWhatIsUnderThePointer) {
  InputFixture fx;
  fx.listen("front");
  fx.listen("back", rt::EventType::MouseUp);
  fx.d.stage().pointerDown(20, 20);
  // The release lands on the back box only, so it gets the MouseUp while the front one, though
  // pressed, gets no click.
  fx.d.stage().pointerUp(150, 150);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"back"}));
}

TEST(Input, RollOverAndOutFollowThePointer) {
  InputFixture fx;
  fx.listen("front", rt::EventType::RollOver);
  fx.listen("front", rt::EventType::RollOut);  // same id on another type is another listener
  // Removal goes by type and id, so the roll-over listener with the same id stays. The replacement
  // writes "out", which lets the log tell the two events apart.
  fx.main->find("front")->removeEventListener(rt::EventType::RollOut, "log");
  fx.main->find("front")->addEventListener(rt::EventType::RollOut, "out", [&](rt::Event&) { fx.log.push_back("out"); });
  fx.d.stage().pointerMove(20, 20);
  // A move within the same object adds nothing to the log; only crossing its edge does.
  fx.d.stage().pointerMove(21, 21);
  fx.d.stage().pointerMove(150, 150);
  fx.d.stage().pointerMove(20, 20);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"front", "out", "front"}));
}

TEST(Input, ClicksAreHandledAtFrameRateZero) {
  InputFixture fx;
  fx.d.stage().setFrameRate(0);
  fx.listen("front");
  // The driver's path starts at the stage, so it names main first, whereas listen starts below
  // main.
  EXPECT_TRUE(fx.d.click("main.front"));
  EXPECT_EQ(fx.log, (std::vector<std::string>{"front"}));
}

TEST(Input, TheDriverRefusesToClickSomethingCoveredByAnotherObject) {
  InputFixture fx;
  auto cover = testsym::box(1, 400, 400, "cover");
  auto obj = rt::instantiate(cover, nullptr);
  obj->name = "cover";
  fx.d.stage().addChild(obj);
  fx.listen("front");
  // The cover is added to the stage after main and so lies on top of everything. The driver
  // reports failure and sends no click, to the cover or to the box.
  EXPECT_FALSE(fx.d.click("main.front"));
  EXPECT_TRUE(fx.log.empty());
}

TEST(Input, TypingGoesToTheFocusedFieldAndAPasswordShowsBullets) {
  rt::Driver d;
  auto user = std::make_shared<rt::TextField>();
  user->type = rt::TextField::Input;
  user->name = "user";
  auto pass = std::make_shared<rt::TextField>();
  pass->type = rt::TextField::Input;
  pass->displayAsPassword = true;
  pass->name = "pass";
  pass->setY(50);
  d.stage().addChild(user);
  d.stage().addChild(pass);
  ASSERT_TRUE(d.focus("user"));
  d.type("Nin\xC3\xB1o");  // Niño
  // Takes away the final "o" and leaves the two-byte character before it whole.
  d.key(rt::key::Backspace);
  d.type("\xC3\xB3 ");
  EXPECT_EQ(user->text(), "Nin\xC3\xB1\xC3\xB3 ");  // typed as is, no trim
  ASSERT_TRUE(d.focus("pass"));
  d.type("s3cr\xC3\xA9t");
  EXPECT_EQ(pass->text(), "s3cr\xC3\xA9t");
  // The password has six characters in seven bytes and shows six bullets, so they are counted by
  // character. The stored text stays readable through text().
  EXPECT_EQ(pass->displayText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_EQ(user->text(), "Nin\xC3\xB1\xC3\xB3 ");
  int enters = 0;
  // Added after the typing, so it counts just the key sent below, which reaches the stage while
  // the password field has the focus.
  d.stage().addEventListener(rt::EventType::KeyDown, "enter", [&](rt::Event& e) {
    if (e.keyCode == rt::key::Enter) ++enters;
  });
  d.key(rt::key::Enter);
  EXPECT_EQ(enters, 1);
}

// ---- Movies

TEST(Movie, UnloadingFromItsOwnHandlerIsSafeAndNothingReachesItAfterwards) {
  rt::Driver d;
  auto container = std::make_shared<rt::MovieContainer>();
  d.stage().addChild(container);
  auto sym = testsym::clip(10, "page");
  auto button = testsym::box(1, 50, 50, "btn");
  sym->placements.push_back(testsym::place(button, "btnUnload", 1, 10, 1));
  int afterUnload = 0, scripts = 0, events = 0;
  bool secondListenerRan = false;
  auto movie = std::make_shared<rt::Movie>("U1/T1");
  movie->setRoot(std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, movie.get())));
  rt::Clip* root = movie->root();
  // Taken while the movie is alive, because the handler needs it after the unload to post an event
  // for an owner that is gone.
  rt::Watch w = movie->watch();
  for (int f = 1; f <= 10; ++f) root->addFrameScript(f, [&] { ++scripts; });
  root->addEventListener(rt::EventType::EnterFrame, "ef", [&](rt::Event&) { ++afterUnload; });
  rt::DisplayObject* btn = root->find("btnUnload");
  // root is a raw pointer read after the unload, so the objects must stay allocated until the
  // dispatch is over.
  btn->addEventListener(rt::EventType::Click, "leave", [&, root](rt::Event&) {
    container->unload();
    // The caller returns normally; its movie is gone from the tree already.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(root->destroyed());
    d.stage().events().post([&] { ++events; }, w);
  });
  btn->addEventListener(rt::EventType::Click, "second", [&](rt::Event&) { secondListenerRan = true; });
  container->load(movie);
  // Drops the test's own reference, so it is not what keeps the movie alive from here on.
  movie.reset();
  // Loading already ran the script of frame 1; the two steps below add frames 2 and 3.
  EXPECT_EQ(scripts, 1);
  d.step(2);
  EXPECT_EQ(scripts, 3);
  d.clickAt(10, 10);  // on the page's button
  // The unload cuts the dispatch short: even the next listener on the same button is not called.
  EXPECT_FALSE(secondListenerRan);
  // The counter has been going up since the load, in spite of its name, so the check is that it
  // stops at this value.
  int before = afterUnload;
  d.step(5);
  EXPECT_EQ(afterUnload, before);
  EXPECT_EQ(scripts, 3);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(container->movie(), nullptr);
  EXPECT_FALSE(w.alive());
}

TEST(Movie, AnInstanceRemovedByItsOwnScriptLeavesAtOnceAndIsFreedAfterTheDispatch) {
  rt::Driver d;
  auto sym = testsym::clip(10, "page");
  auto child = testsym::clip(5, "child");
  std::weak_ptr<rt::DisplayObject> seen;
  bool ranAfter = false;
  rt::Clip* pageRaw = nullptr;
  child->bind = [&](rt::DisplayObject& o) {
    // self is a raw pointer because a shared one, held by the clip's own script, would keep the
    // clip alive and the weak pointer below could not expire. pageRaw is still null when bind
    // runs, and is set before any tick can reach this script.
    o.asClip()->addFrameScript(2, [&, self = o.asClip()] {
      pageRaw->gotoAndStop(8);  // to a frame where this instance is not placed
      EXPECT_EQ(self->parent(), nullptr);
      EXPECT_TRUE(self->destroyed());
      self->gotoAndPlay(4);  // ignored: it is gone
      // The clip is on frame 2 here, so this turns true only if the jump was carried out.
      ranAfter = self->currentFrame() == 4;
    });
  };
  sym->placements.push_back(testsym::place(child, "kid", 1, 5, 1));
  auto page = std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, nullptr));
  pageRaw = page.get();
  page->name = "page";
  d.stage().addChild(page);
  rt::runPendingScripts(*page);
  seen = page->find("kid")->weak_from_this();
  // With the page stopped, the step moves only the child, from frame 1 to 2, where its script
  // sends the page to frame 8.
  page->stop();
  d.step(1);
  EXPECT_FALSE(ranAfter);
  EXPECT_EQ(page->currentFrame(), 8);
  EXPECT_TRUE(seen.expired());  // freed once the tick ended
}

}  // namespace

namespace {

TEST(Methods, ClipsCallOperationsByNameOnTheNearestOwnerAndNeverOnAGoneObject) {
  auto popup = std::make_shared<rt::Clip>();
  auto button = std::make_shared<rt::Clip>();
  popup->addChild(button);
  std::vector<std::string> calls;
  popup->defineMethod("reIntentos", [&](const std::string& arg) { calls.push_back("retry" + arg); });
  rt::DisplayObject* owner = button->findMethodOwner("reIntentos");
  // The search starts at the button and climbs to its parent, where the method is defined.
  ASSERT_EQ(owner, popup.get());
  EXPECT_TRUE(owner->callMethod("reIntentos", "!"));
  // Calling does not climb: the button has no such method itself, so callers find the owner first.
  EXPECT_FALSE(button->callMethod("reIntentos"));
  EXPECT_FALSE(popup->callMethod("nothing"));
  popup->destroy();
  EXPECT_FALSE(popup->callMethod("reIntentos"));
  EXPECT_EQ(calls, (std::vector<std::string>{"retry!"}));
  // No driver ticks in this test, so the graveyard is emptied by hand.
  rt::flushGraveyard();
}

}  // namespace
