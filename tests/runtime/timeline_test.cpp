/*
 * Checks how a clip's playhead moves and in what order scripts, hooks and child instances follow
 * it. Fixture holds one clip whose frame scripts write to a log; a test completes the symbol,
 * calls build, then jumps or steps the driver and compares the log with the expected order. Jumps
 * take effect before they return, while playing advances one frame per step. ChildStep and
 * SiblingChange set up the harder cases, where a script running in one clip moves its parent or
 * changes the list of children being walked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "symbols.h"

namespace {

using rt::Clip;

// A stage with one clip of N frames whose every frame script logs "f<N>".
struct Fixture {
  rt::Driver d;
  std::shared_ptr<rt::Symbol> sym;
  std::shared_ptr<Clip> clip;
  std::vector<std::string> log;

  explicit Fixture(int frames = 10) {
    sym = testsym::clip(frames, "main");
    // The label "7" stands on frame 8, so a jump that took the text for a number would land on the
    // wrong frame and be noticed.
    sym->labels = {{"start", 1}, {"middle", 5}, {"7", 8}};
  }
  // Kept apart from the constructor so that a test can add scenes, labels or placements to the
  // symbol before the clip is made from it. Running the pending scripts at the end means that the
  // log already holds "f1" before the first step.
  void build() {
    clip = std::static_pointer_cast<Clip>(rt::instantiate(sym, nullptr));
    clip->name = "main";
    // The scripts keep a pointer to this fixture, so it has to stay where it was built.
    for (int f = 1; f <= clip->totalFrames(); ++f) clip->addFrameScript(f, [this, f] { log.push_back("f" + std::to_string(f)); });
    d.stage().addChild(clip);
    rt::runPendingScripts(*clip);
  }
};

TEST(Timeline, JumpsRunTheLandingScriptBeforeTheyReturn) {
  struct Case {
    const char* name;
    std::function<void(Clip&)> act;
    std::vector<std::string> expected;  // scripts run by the act
    int frame;
    bool playing;
  };
  const std::vector<Case> cases = {
      {"gotoAndStop number", [](Clip& c) { c.gotoAndStop(4); }, {"f4"}, 4, false},
      {"gotoAndPlay label", [](Clip& c) { c.gotoAndPlay("middle"); }, {"f5"}, 5, true},
      {"a label that looks like a number", [](Clip& c) { c.gotoAndStop("7"); }, {"f8"}, 8, false},
      {"the frame already shown runs nothing", [](Clip& c) { c.gotoAndStop(1); }, {}, 1, false},
      {"play on the shown frame runs nothing", [](Clip& c) { c.stop(); c.gotoAndPlay(1); }, {}, 1, true},
      {"two jumps: both landing scripts, the later holds",
       [](Clip& c) {
         c.gotoAndPlay(3);
         c.gotoAndStop(6);
       },
       {"f3", "f6"}, 6, false},
      {"a missing label does nothing", [](Clip& c) { c.gotoAndStop("nowhere"); }, {}, 1, true},
      {"a missing frame does nothing", [](Clip& c) { c.gotoAndPlay(99); }, {}, 1, true},
      {"frame 0 does nothing", [](Clip& c) { c.gotoAndPlay(0); }, {}, 1, true},
      {"nextFrame shows the next frame stopped", [](Clip& c) { c.nextFrame(); }, {"f2"}, 2, false},
  };
  std::vector<std::string> debug;
  // The sink writes to a local vector through a reference, so the old one is put back below,
  // before that vector goes away.
  auto old = rt::setDebugSink([&](const std::string& l) { debug.push_back(l); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own clip, standing on frame 1 and playing. Clearing the log after build
    // drops "f1" and leaves just what the act ran.
    Fixture fx;
    fx.build();
    fx.log.clear();
    c.act(*fx.clip);
    EXPECT_EQ(fx.log, c.expected);
    EXPECT_EQ(fx.clip->currentFrame(), c.frame);
    EXPECT_EQ(fx.clip->isPlaying(), c.playing);
  }
  rt::setDebugSink(old);
  EXPECT_FALSE(debug.empty());  // the missing label and frames were reported
}

TEST(Timeline, PlayingRunsEachFrameOnceAndWrapsToFrameOne) {
  Fixture fx(4);
  fx.build();
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1"}));
  // Five steps over four frames: 2, 3 and 4, then around to 1 and 2.
  fx.d.step(5);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1", "f2", "f3", "f4", "f1", "f2"}));
}

TEST(Timeline, FramesJumpedOverRunNothing) {
  Fixture fx(10);
  fx.build();
  // Both landings run their scripts at once, and the step then plays from 9 to 10. Frames 3 to 8
  // leave no entry.
  fx.clip->gotoAndPlay(2);
  fx.clip->gotoAndPlay(9);
  fx.d.step(1);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1", "f2", "f9", "f10"}));
}

TEST(Timeline, PlayOnAStoppedClipMovesOnNextTickWithoutRerunningItsFrame) {
  Fixture fx(10);
  fx.build();
  fx.clip->gotoAndStop(3);
  fx.d.step(2);
  EXPECT_EQ(fx.clip->currentFrame(), 3);
  fx.clip->play();
  fx.clip->play();  // play on a playing clip does nothing
  // The last entry is still the one from the jump to frame 3, so starting to play does not run the
  // shown frame's script again.
  EXPECT_EQ(fx.log.back(), "f3");
  fx.d.step(1);
  EXPECT_EQ(fx.clip->currentFrame(), 4);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1", "f3", "f4"}));
}

TEST(Timeline, AScriptThatJumpsFromAScriptRunsTheLandingScriptToo) {
  Fixture fx(10);
  fx.build();
  // This takes the place of the script that build put on frame 2, which is why "f2" is logged here
  // and appears once.
  fx.clip->addFrameScript(2, [&] {
    fx.log.push_back("f2");
    fx.clip->gotoAndStop(7);
  });
  fx.d.step(1);
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1", "f2", "f7"}));
  EXPECT_EQ(fx.clip->currentFrame(), 7);
  EXPECT_FALSE(fx.clip->isPlaying());
}

TEST(Timeline, PendingScriptIsDroppedWhenAnEnterFrameListenerJumpsFirst) {
  Fixture fx(10);
  fx.build();
  // Listeners run after the playhead has moved on but before the frame's script, which gives the
  // listener room to jump away from frame 2.
  fx.clip->addEventListener(rt::EventType::EnterFrame, "jumper", [&](rt::Event&) {
    if (fx.clip->currentFrame() == 2) fx.clip->gotoAndStop(5);
  });
  fx.d.step(1);
  // Frame 2 was entered by playing, but the listener moved on before its script ran.
  EXPECT_EQ(fx.log, (std::vector<std::string>{"f1", "f5"}));
}

TEST(Timeline, JumpsAndPlayWorkAtFrameRateZeroButNothingAdvances) {
  Fixture fx(10);
  fx.build();
  fx.d.stage().setFrameRate(0);
  int enterFrames = 0;
  fx.clip->addEventListener(rt::EventType::EnterFrame, "count", [&](rt::Event&) { ++enterFrames; });
  fx.d.step(5);
  EXPECT_EQ(fx.clip->currentFrame(), 1);
  EXPECT_EQ(enterFrames, 0);
  // The landing script belongs to the jump and does not wait for a tick, so it runs at frame rate
  // 0. The clip counts as playing from then on and moves to 7 once a rate is set.
  fx.clip->gotoAndPlay(6);
  EXPECT_EQ(fx.log.back(), "f6");
  fx.d.step(3);
  EXPECT_EQ(fx.clip->currentFrame(), 6);
  fx.d.stage().setFrameRate(24);
  fx.d.step(1);
  EXPECT_EQ(fx.clip->currentFrame(), 7);
  EXPECT_EQ(enterFrames, 1);
}

TEST(Timeline, ScenesNumberFramesAcrossAndJumpRelativeToTheScene) {
  Fixture fx(20);
  // Each scene has its name, its first frame and its number of frames. In "main", frame 3 is 7 + 3
  // - 1 = 9 of the whole timeline; the scene ends at frame 20, so its frame 15 would be 21 and the
  // jump is refused.
  fx.sym->scenes = {{"intro", 1, 5}, {"login", 6, 1}, {"main", 7, 14}};
  fx.build();
  fx.clip->gotoAndStop(3, "main");
  EXPECT_EQ(fx.clip->currentFrame(), 9);
  EXPECT_EQ(fx.clip->currentScene(), "main");
  fx.clip->gotoAndPlay(1, "intro");
  fx.d.step(5);  // plays past the scene's end into the next scene
  EXPECT_EQ(fx.clip->currentFrame(), 6);
  EXPECT_EQ(fx.clip->currentScene(), "login");
  fx.clip->gotoAndStop(15, "main");  // beyond the scene: nothing
  EXPECT_EQ(fx.clip->currentFrame(), 6);
}

// Placements: the same object over its span, fresh after a gap.
TEST(Timeline, InstancesPersistOverTheirSpanAndAreFreshAfterAGap) {
  Fixture fx(10);
  // Thirty frames keep the child from wrapping during the test, so its frame number tells how long
  // it has been playing.
  auto child = testsym::clip(30, "child");
  fx.sym->placements.push_back(testsym::place(child, "kid", 2, 5, 1));
  fx.build();
  EXPECT_EQ(fx.clip->find("kid"), nullptr);
  fx.d.step(1);  // frame 2: made fresh at its frame 1
  rt::DisplayObject* first = fx.clip->find("kid");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->asClip()->currentFrame(), 1);
  fx.d.step(2);  // frame 4: same object, its playhead went on
  EXPECT_EQ(fx.clip->find("kid"), first);
  EXPECT_EQ(first->asClip()->currentFrame(), 3);
  fx.clip->gotoAndStop(3);  // a jump inside the span keeps it
  EXPECT_EQ(fx.clip->find("kid"), first);
  // Holding a reference keeps the removed object in memory. That allows asking whether it was
  // destroyed, and it also keeps the new instance from getting the same address, which would spoil
  // the comparison below.
  auto keep = first->shared_from_this();
  fx.clip->gotoAndStop(8);  // outside the span: removed and destroyed
  EXPECT_EQ(fx.clip->find("kid"), nullptr);
  EXPECT_TRUE(keep->destroyed());
  fx.clip->gotoAndStop(4);  // back in the span: a new object at its frame 1
  rt::DisplayObject* second = fx.clip->find("kid");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, keep.get());
  EXPECT_EQ(second->asClip()->currentFrame(), 1);
}

TEST(Timeline, AFrameScriptSeesTheInstancesOfItsFrameAndChildrenScriptsRunAfterIt) {
  Fixture fx(10);
  auto child = testsym::clip(5, "child");
  std::vector<std::string> order;
  // bind receives an instance made from the symbol and gives it its scripts, so a child the
  // timeline creates later has them as well.
  child->bind = [&](rt::DisplayObject& o) {
    auto* c = o.asClip();
    c->addFrameScript(1, [&order] { order.push_back("child f1"); });
  };
  fx.sym->placements.push_back(testsym::place(child, "kid", 3, 10, 1));
  fx.build();
  bool seen = false;
  fx.clip->addFrameScript(3, [&] {
    order.push_back("parent f3");
    seen = fx.clip->find("kid") != nullptr;
  });
  fx.d.step(2);
  EXPECT_TRUE(seen);
  EXPECT_EQ(order, (std::vector<std::string>{"parent f3", "child f1"}));
  // Made by a jump: the same order, before the jump returns.
  order.clear();
  // Going to frame 1 leaves the span 3..10 and removes the child; returning to 3 makes a new one,
  // whose first script is due again.
  fx.clip->gotoAndStop(1);
  fx.clip->gotoAndStop(3);
  EXPECT_EQ(order, (std::vector<std::string>{"parent f3", "child f1"}));
}

TEST(Timeline, ChildrenPlayWhileTheirParentIsStoppedAndFreshOnesWaitATick) {
  Fixture fx(10);
  auto child = testsym::clip(30, "child");
  fx.sym->placements.push_back(testsym::place(child, "kid", 1, 10, 1));
  fx.build();
  fx.clip->stop();
  // The child was made on frame 1 during build, and four ticks take it to frame 5 although its
  // parent stands still.
  fx.d.step(4);
  EXPECT_EQ(fx.clip->currentFrame(), 1);
  EXPECT_EQ(fx.d.frameOf("main.kid"), 5);
}

TEST(Timeline, PlacementKeysSetTheInstanceTransformOnTheirFrames) {
  Fixture fx(10);
  auto child = testsym::clip(1, "child");
  // The builder puts the first key on frame 1 at 10, 20. The second key governs from frame 5 on,
  // so jumping back to frame 2 brings the first one into force again.
  auto p = testsym::place(child, "kid", 1, 10, 1, 10, 20);
  rt::PlacementKey k;
  k.frame = 5;
  k.x = 100;
  k.y = 200;
  k.alpha = 0.5;
  p.keys.push_back(k);
  fx.sym->placements.push_back(p);
  fx.build();
  // The span covers all ten frames, so the same object stays in place and this pointer holds for
  // the whole test.
  auto* kid = fx.clip->find("kid");
  EXPECT_DOUBLE_EQ(kid->x(), 10);
  fx.d.step(4);
  EXPECT_DOUBLE_EQ(kid->x(), 100);
  EXPECT_DOUBLE_EQ(kid->alpha, 0.5);
  fx.clip->gotoAndStop(2);  // a jump sets the key that governs the frame
  EXPECT_DOUBLE_EQ(kid->x(), 10);
}

TEST(Timeline, DepthOrdersPlacedInstancesAndCodeAddsOnTop) {
  Fixture fx(10);
  fx.sym->placements.push_back(testsym::place(testsym::clip(1, "a"), "high", 1, 10, 5));
  fx.sym->placements.push_back(testsym::place(testsym::clip(1, "b"), "low", 1, 10, 1));
  fx.sym->placements.push_back(testsym::place(testsym::clip(1, "c"), "mid", 3, 10, 3));
  fx.build();
  fx.clip->addChild(std::make_shared<rt::Clip>())->name = "code";
  // "mid" appears on frame 3, after the child added by code, and still goes between the placed
  // instances by its depth. The placements are also listed out of depth order, so their order in
  // the symbol does not decide.
  fx.d.step(2);
  std::vector<std::string> names;
  for (int i = 0; i < fx.clip->numChildren(); ++i) names.push_back(fx.clip->getChildAt(i)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"low", "mid", "high", "code"}));
}

TEST(Timeline, PathsResolveByInstanceNamesOnTheFramesShownNow) {
  Fixture fx(10);
  auto mouth = testsym::clip(4, "mouth");
  auto face = testsym::clip(1, "face");
  face->placements.push_back(testsym::place(mouth, "boca", 1, 1, 1));
  auto body = testsym::clip(1, "body");
  body->placements.push_back(testsym::place(face, "cara", 1, 1, 1));
  fx.sym->placements.push_back(testsym::place(body, "casp", 1, 4, 1));
  fx.build();
  ASSERT_NE(fx.d.clip("main.casp.cara.boca"), nullptr);
  EXPECT_EQ(fx.d.clip("main.casp.cara.nariz"), nullptr);
  // The outermost instance ends at frame 4, and every path that leads through it ends with it.
  fx.clip->gotoAndStop(6);
  EXPECT_EQ(fx.d.clip("main.casp.cara.boca"), nullptr);
}

}  // namespace

namespace {

TEST(Timeline, AClipMadeByCodeRunsItsFirstFrameBeforeItMovesOn) {
  rt::Driver d;
  auto sym = testsym::clip(5, "made");
  std::vector<int> frames;
  sym->bind = [&](rt::DisplayObject& o) {
    auto* c = o.asClip();
    for (int f = 1; f <= 5; ++f) c->addFrameScript(f, [&frames, f] { frames.push_back(f); });
  };
  // One tick passes first, so the clip is added to a loop that is already running.
  d.step(1);
  d.stage().addChild(rt::instantiate(sym, nullptr));
  d.step(1);
  // The first tick after adding runs frame 1 without advancing; moving on begins with the tick
  // after that.
  EXPECT_EQ(frames, (std::vector<int>{1}));
  d.step(1);
  EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

// A main timeline stopped on frame 1 whose child "kid" (on frames 1..kidLast)
// steps it from the kid's frame 3 script, `steps` times.
struct ChildStep {
  Fixture fx{10};
  std::vector<std::string> order;
  bool kidGoneAfter = false;
  ChildStep(int kidLast, int steps) {
    auto child = testsym::clip(5, "child");
    // Set before build, because the child is created there and takes its script from this
    // function.
    child->bind = [this, steps](rt::DisplayObject& o) {
      Clip* kid = o.asClip();
      kid->addFrameScript(3, [this, kid, steps] {
        // The entry after the loop shows what had already run when the steps returned. The child
        // is asked whether it was destroyed while its own script is still running, so the object
        // has to outlast its removal until the script ends.
        for (int i = 0; i < steps; ++i) fx.clip->nextFrame();
        order.push_back("returned");
        kidGoneAfter = kid->destroyed();
      });
    };
    fx.sym->placements.push_back(testsym::place(child, "kid", 1, kidLast, 1));
    fx.build();
    fx.clip->stop();
    fx.clip->setFrameHook([this](int f) { order.push_back("hook" + std::to_string(f)); });
    // These replace the scripts from build, so the page's frames write to the same list as the
    // hook and the child. That puts all three in one order.
    for (int f = 1; f <= 10; ++f) fx.clip->addFrameScript(f, [this, f] { order.push_back("f" + std::to_string(f)); });
  }
};

}  // namespace

TEST(Timeline, AStepFromAChildsScriptRunsTheLandingFrameBeforeItReturnsAndLeavesThePageStopped) {
  ChildStep s(10, 1);
  // The child starts on frame 1 and reaches frame 3 on the second tick, where it steps the page
  // from 1 to 2.
  s.fx.d.step(2);
  EXPECT_EQ(s.order, (std::vector<std::string>{"f2", "hook2", "returned"}));
  EXPECT_EQ(s.fx.clip->currentFrame(), 2);
  EXPECT_FALSE(s.fx.clip->isPlaying());
  // In three more ticks the child passes frames 4, 5 and 1, so it does not come to its stepping
  // script again.
  s.fx.d.step(3);
  EXPECT_EQ(s.fx.clip->currentFrame(), 2) << "the page stays where the step left it";
}

TEST(Timeline, AStepFromAChildsScriptPlaysOnWhenTheLandingFrameSaysSo) {
  ChildStep s(10, 1);
  // nextFrame leaves the clip stopped, and the landing script runs after that, so its play has the
  // last word.
  s.fx.clip->addFrameScript(2, [&s] { s.fx.clip->play(); });
  s.fx.d.step(2);
  EXPECT_EQ(s.fx.clip->currentFrame(), 2);
  EXPECT_TRUE(s.fx.clip->isPlaying());
  s.fx.d.step();
  EXPECT_EQ(s.fx.clip->currentFrame(), 3);
}

TEST(Timeline, TwoStepsFromAChildInOneTickMoveTwoFrames) {
  ChildStep s(10, 2);
  s.fx.d.step(2);
  // Each step finishes its landing script and hook before the next one begins, so frame 2 is not
  // skipped although both happen in one script.
  EXPECT_EQ(s.order, (std::vector<std::string>{"f2", "hook2", "f3", "hook3", "returned"}));
  EXPECT_EQ(s.fx.clip->currentFrame(), 3);
  EXPECT_FALSE(s.fx.clip->isPlaying());
}

TEST(Timeline, AChildThatTheStepRemovesFinishesItsScriptSafely) {
  // The child is placed on frame 1 alone, so its own step to frame 2 removes it in the middle of
  // its script.
  ChildStep s(1, 1);
  s.fx.d.step(2);
  EXPECT_EQ(s.fx.clip->currentFrame(), 2);
  EXPECT_TRUE(s.kidGoneAfter);
  EXPECT_EQ(s.fx.clip->find("kid"), nullptr);
  // Nothing is compared after these ticks; they make sure that the loop runs on after the removal.
  s.fx.d.step(2);
}

namespace {

// Under one playing parent: three playing children a, b, c whose every frame
// script logs its name and frame; a's script on frame 2 changes the list.
struct SiblingChange {
  rt::Driver d;
  std::shared_ptr<Clip> parent;
  std::shared_ptr<Clip> kids[3];
  std::vector<std::string> log;

  SiblingChange() {
    parent = std::static_pointer_cast<Clip>(rt::instantiate(testsym::clip(10, "parent"), nullptr));
    d.stage().addChild(parent);
    // The scripts capture this array by copy. The copied pointers lead to string literals, so the
    // names stay valid after the constructor has returned.
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      kids[i] = std::static_pointer_cast<Clip>(rt::instantiate(testsym::clip(10, names[i]), nullptr));
      kids[i]->name = names[i];
      for (int f = 1; f <= 10; ++f)
        kids[i]->addFrameScript(f, [this, i, f, names] { log.push_back(names[i] + std::to_string(f)); });
      parent->addChild(kids[i]);
    }
    // The first tick runs frame 1 of each child without advancing. Clearing the log then leaves
    // all three about to enter frame 2 together.
    d.step(1);
    log.clear();
  }
};

}  // namespace

TEST(Timeline, AScriptThatChangesItsSiblingsListIsSeenByTheRestOfTheSameTick) {
  struct Case {
    const char* what;
    std::function<void(SiblingChange&)> change;
    std::vector<std::string> tick;
    std::vector<std::string> next;  // the tick after
  };
  // The expected orders follow from two rules: the playing clips have moved to their next frame
  // before the first script runs, and the scripts follow the list of children as it was at the
  // start. That is why a removed or stopped sibling still runs the frame it entered, while a
  // destroyed one does not. A reordering shows on the next tick, where "c3" comes first.
  const std::vector<Case> cases = {
      {"takes a later sibling off: the frame it entered still runs, and then it rests",
       [](SiblingChange& s) { s.parent->removeChild(s.kids[2].get()); },
       {"a2", "b2", "c2"},
       {"a3", "b3"}},
      {"destroys a later sibling",
       [](SiblingChange& s) { s.kids[1]->destroy(); },
       {"a2", "c2"},
       {"a3", "c3"}},
      {"adds a clip under a later, stopped sibling: its first frame runs in this tick",
       [](SiblingChange& s) {
         // Stopping this sibling keeps its playhead on frame 2 for the next tick, so "b3" is
         // missing there. The clip added below it has a single script, on frame 1, and logs once.
         s.kids[1]->stop();
         auto fresh = std::static_pointer_cast<Clip>(rt::instantiate(testsym::clip(3, "fresh"), nullptr));
         fresh->addFrameScript(1, [&s] { s.log.push_back("fresh1"); });
         s.kids[1]->addChild(fresh);
       },
       {"a2", "b2", "fresh1", "c2"},
       {"a3", "c3"}},
      {"adds a sibling at the end: past the list the walk started with, it waits a tick",
       [](SiblingChange& s) {
         auto fresh = std::static_pointer_cast<Clip>(rt::instantiate(testsym::clip(3, "fresh"), nullptr));
         fresh->addFrameScript(1, [&s] { s.log.push_back("fresh1"); });
         s.parent->addChild(fresh);
       },
       {"a2", "b2", "c2"},
       {"a3", "b3", "c3", "fresh1"}},
      {"moves the last sibling first: the walk keeps the order it started with",
       [](SiblingChange& s) { s.parent->setChildIndex(s.kids[2].get(), 0); },
       {"a2", "b2", "c2"},
       {"c3", "a3", "b3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SiblingChange s;
    // This replaces the first child's script for frame 2, so it logs "a2" itself before making the
    // change.
    s.kids[0]->addFrameScript(2, [&s, &c] {
      s.log.push_back("a2");
      c.change(s);
    });
    s.d.step(1);
    EXPECT_EQ(s.log, c.tick);
    s.log.clear();
    s.d.step(1);
    EXPECT_EQ(s.log, c.next);
  }
}
