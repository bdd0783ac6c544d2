// Behaviour the later pages rely on that the basic timeline and input tests
// do not pin down: nested label jumps, restarts of playing clips, depth order
// next to children that code put in between, the hand cursor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/driver.h"
#include "runtime/movie.h"
#include "symbols.h"

namespace {

using rt::Clip;

// The cast is not checked, so sym has to be a symbol that instantiates as a Clip.
std::shared_ptr<Clip> make(const std::shared_ptr<rt::Symbol>& sym) {
  return std::static_pointer_cast<Clip>(rt::instantiate(sym, nullptr));
}

// Runs the scripts left pending by the arrival on stage before it returns. Scripts a test adds
// afterwards therefore do not see the clip's first showing of frame 1.
std::shared_ptr<Clip> onStage(rt::Driver& d, const std::shared_ptr<rt::Symbol>& sym, const std::string& name) {
  auto c = make(sym);
  c->name = name;
  d.stage().addChild(c);
  rt::runPendingScripts(*c);
  return c;
}

// Nests page, casp and brazo1 so that the jump is made on a clip two levels down, reached by the
// dotted path "casp.brazo1".
TEST(PagesNeed, LabelJumpsOnAGrandchildRunItsLandingScriptAndHold) {
  rt::Driver d;
  auto arm = testsym::clip(10, "brazo");
  arm->labels = {{"celu", 7}};
  auto body = testsym::clip(1, "casp");
  body->placements.push_back(testsym::place(arm, "brazo1", 1, 1, 1));
  auto page = testsym::clip(5, "page");
  page->placements.push_back(testsym::place(body, "casp", 1, 5, 1));
  auto root = onStage(d, page, "page");
  root->stop();
  Clip* brazo = root->find("casp.brazo1")->asClip();
  ASSERT_NE(brazo, nullptr);
  std::vector<int> ran;
  brazo->addFrameScript(7, [&] { ran.push_back(7); });
  // The script on frame 7 has to run inside this call: ran is checked before any step is taken.
  brazo->gotoAndStop("celu");
  EXPECT_EQ(ran, std::vector<int>{7});
  // Three more ticks may neither move the stopped clip nor run the script on its frame again.
  d.step(3);
  EXPECT_EQ(brazo->currentFrame(), 7);
  EXPECT_FALSE(brazo->isPlaying());
  EXPECT_EQ(ran, std::vector<int>{7});
}

struct RestartCase {
  const char* name;
  int from;          // where the playing clip stands
  int target;        // gotoAndPlay target
  bool scriptRuns;   // the target's script runs inside the call
  int afterOneTick;  // frame shown one tick later
};

class PlayingClipJumps : public ::testing::TestWithParam<RestartCase> {};

// A jump back runs the target's script at once and play goes on from there, while a jump to the
// frame already shown does nothing. For "back_to_2" the clip goes from 20 to 2, runs script 2, and
// shows 3 a tick later.
TEST_P(PlayingClipJumps, BackToAnEarlierFrameRestartsAndToTheShownFrameChangesNothing) {
  const auto& c = GetParam();
  rt::Driver d;
  auto clip = onStage(d, testsym::clip(30), "feedback");
  std::vector<int> ran;
  // Every frame logs its number, so a script that runs too often or on the wrong frame is seen. f
  // is captured by value, since each script needs its own number.
  for (int f = 1; f <= 30; ++f) clip->addFrameScript(f, [&ran, f] { ran.push_back(f); });
  // The clip starts on frame 1, so reaching frame 20 takes 19 steps.
  d.step(c.from - 1);
  ASSERT_EQ(clip->currentFrame(), c.from);
  // Drops what the approach logged, leaving only the effect of the jump.
  ran.clear();
  clip->gotoAndPlay(c.target);
  EXPECT_EQ(ran, c.scriptRuns ? std::vector<int>{c.target} : std::vector<int>{});
  clip->play();  // play on a playing clip does nothing
  d.step(1);
  EXPECT_EQ(clip->currentFrame(), c.afterOneTick);
  EXPECT_TRUE(clip->isPlaying());
}

// The case names become part of the test names, where gtest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlayingClipJumps,
                         ::testing::Values(RestartCase{"back_to_2", 20, 2, true, 3},
                                           RestartCase{"same_frame", 20, 20, false, 21},
                                           RestartCase{"back_to_1", 12, 1, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// lips covers all 3 frames and tongue only 2 to 3. On the step from 3 to 1 the first must survive
// as the same object, and the second must go.
TEST(PagesNeed, WrappingKeepsInstancesThatSpanTheWholeTimelineAndRerunsFrameOne) {
  rt::Driver d;
  auto mouth = testsym::clip(3, "boca");
  mouth->placements.push_back(testsym::place(testsym::clip(1, "lips"), "lips", 1, 3, 1));
  mouth->placements.push_back(testsym::place(testsym::clip(1, "tongue"), "tongue", 2, 3, 2));
  auto clip = onStage(d, mouth, "boca");
  int frameOne = 0;
  // Added after onStage has run the pending scripts, so the count starts at 0 and rises only when
  // the clip wraps.
  clip->addFrameScript(1, [&] { ++frameOne; });
  rt::DisplayObject* lips = clip->find("lips");
  d.step(2);
  rt::DisplayObject* tongue = clip->find("tongue");
  ASSERT_NE(tongue, nullptr);
  d.step(1);  // 3 -> 1
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(frameOne, 1);
  EXPECT_EQ(clip->find("lips"), lips);  // the same object across the wrap
  EXPECT_EQ(clip->find("tongue"), nullptr);
  // Goes 1, 2, 3 and back to 1, which is the second wrap.
  d.step(3);
  EXPECT_EQ(frameOne, 2);
}

// fondo, deco, menu and popMensajes have depths 1, 3, 5 and 9, while host is added by code and has
// no place among them. New instances have to be ordered against the placed ones and not by child
// index.
TEST(PagesNeed, PlacedInstancesKeepDepthOrderAroundChildrenThatCodePutBetweenThem) {
  rt::Driver d;
  auto shell = testsym::clip(10, "shell");
  shell->placements.push_back(testsym::place(testsym::clip(1, "bg"), "fondo", 1, 10, 1));
  shell->placements.push_back(testsym::place(testsym::clip(1, "menu"), "menu", 1, 10, 5));
  shell->placements.push_back(testsym::place(testsym::clip(1, "pop"), "popMensajes", 3, 10, 9));
  shell->placements.push_back(testsym::place(testsym::clip(1, "deco"), "deco", 3, 10, 3));
  auto root = onStage(d, shell, "shell");
  auto host = std::make_shared<rt::MovieContainer>();
  host->name = "host";
  // Index 1 puts host between fondo and menu, the only children on frame 1.
  root->addChildAt(host, 1);  // the movie container above the bottom object
  // Two steps reach frame 3, where popMensajes and deco begin. deco goes in just under menu, which
  // leaves host directly above fondo.
  d.step(2);
  std::vector<std::string> names;
  for (int i = 0; i < root->numChildren(); ++i) names.push_back(root->getChildAt(i)->name);
  // The popup (deepest) stands above the menu, not under the container.
  EXPECT_EQ(names, (std::vector<std::string>{"fondo", "host", "deco", "menu", "popMensajes"}));
}

TEST(PagesNeed, AddChildAtPutsEachNewTrailUnderTheOlderOnes) {
  rt::Driver d;
  auto page = onStage(d, testsym::clip(1), "page");
  for (int i = 0; i < 3; ++i) page->addChild(std::make_shared<rt::Shape>())->name = "piece" + std::to_string(i);
  // Each insertion at 1 pushes the earlier trails up by one: trail0, then trail1 trail0, then
  // trail2 trail1 trail0, with piece0 below them throughout.
  for (int i = 0; i < 3; ++i) page->addChildAt(std::make_shared<rt::Shape>(), 1)->name = "trail" + std::to_string(i);
  std::vector<std::string> names;
  for (int i = 0; i < page->numChildren(); ++i) names.push_back(page->getChildAt(i)->name);
  EXPECT_EQ(names, (std::vector<std::string>{"piece0", "trail2", "trail1", "trail0", "piece1", "piece2"}));
  // Out of range indices clamp to the ends.
  page->addChildAt(std::make_shared<rt::Shape>(), 99)->name = "top";
  EXPECT_EQ(page->getChildAt(page->numChildren() - 1)->name, "top");
}

TEST(PagesNeed, RemovingEveryStageChildAboveTheFirstTopmostFirst) {
  rt::Driver d;
  for (const char* n : {"shell", "cajaTexto", "popup"}) d.stage().addChild(std::make_shared<rt::Shape>())->name = n;
  std::vector<std::string> removed;
  // The top index is worked out again each round because every removal shortens the list. The loop
  // stops at one child, so the bottom one is never taken.
  while (d.stage().numChildren() > 1)
    removed.push_back(d.stage().removeChildAt(d.stage().numChildren() - 1)->name);
  EXPECT_EQ(removed, (std::vector<std::string>{"popup", "cajaTexto"}));
  EXPECT_EQ(d.stage().getChildAt(0)->name, "shell");
}

// The hand needs button mode, the hand-cursor flag and, for a button, being enabled; if one is
// missing the arrow stays.
TEST(PagesNeed, TheHandShowsOverButtonModeObjectsAndButtonsThatWantIt) {
  struct Case {
    const char* name;
    bool button;  // a simple button, else a clip
    bool buttonMode, useHandCursor, enabled;
    const char* cursor;
  };
  const Case cases[] = {
      {"clip without button mode", false, false, true, true, "arrow"},
      {"clip in button mode", false, true, true, true, "hand"},
      {"clip in button mode, hand off", false, true, false, true, "arrow"},
      {"button", true, true, true, true, "hand"},
      {"button, hand off", true, true, false, true, "arrow"},
      {"disabled button", true, true, true, false, "arrow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new driver for each case, so neither the pointer position nor the cursor set at the end of
    // the loop carries over.
    rt::Driver d;
    std::shared_ptr<rt::DisplayObject> obj;
    if (c.button) {
      auto b = std::make_shared<rt::Button>();
      // Gives the button a 50 by 50 area to be hit, the same size as the clip's box, so the
      // pointer at (10, 10) is over either.
      b->up.beginFill(0);
      b->up.drawRect(0, 0, 50, 50);
      b->enabled = c.enabled;
      obj = b;
    } else {
      obj = make(testsym::box(1, 50, 50));
    }
    obj->buttonMode = c.buttonMode;
    obj->useHandCursor = c.useHandCursor;
    d.stage().addChild(obj);
    d.stage().pointerMove(10, 10);
    EXPECT_EQ(d.stage().effectiveCursor(), c.cursor);
    // Overrides arrow and hand alike, as it is checked in each of the cases.
    d.stage().setCursor("button");  // a script's choice wins
    EXPECT_EQ(d.stage().effectiveCursor(), "button");
  }
}

// Three boxes of equal size lie on top of each other, so hitTarget shows which of them currently
// takes the pointer.
TEST(PagesNeed, AMaskSetOnAClipIsNotHitAndAReplacedOneIsAgain) {
  rt::Driver d;
  auto pie = make(testsym::box(1, 100, 100, "pie"));
  auto first = make(testsym::box(1, 100, 100, "mask1"));
  auto second = make(testsym::box(1, 100, 100, "mask2"));
  // The order matters: second ends up on top, first under it and pie at the bottom.
  for (auto& o : {pie, first, second}) d.stage().addChild(o);
  pie->setMask(first.get());
  EXPECT_TRUE(first->isMask);
  // The mask is held through a weak pointer, so pie does not keep it alive; the stage and the test
  // do.
  EXPECT_EQ(pie->mask.lock(), first);
  EXPECT_EQ(d.stage().hitTarget(50, 50), second.get());
  // With the top box hidden, first would be next in line, but as a mask it is passed over and pie
  // is hit.
  second->visible = false;
  EXPECT_EQ(d.stage().hitTarget(50, 50), pie.get());  // the mask lets the pointer through
  // Replacing a mask must clear the flag on the old one. second is still invisible, so first, now
  // an ordinary box above pie, takes the hit.
  pie->setMask(second.get());
  EXPECT_FALSE(first->isMask);
  EXPECT_TRUE(second->isMask);
  EXPECT_EQ(d.stage().hitTarget(50, 50), first.get());
  pie->setMask(nullptr);
  EXPECT_FALSE(second->isMask);
  EXPECT_TRUE(pie->mask.expired());
}

TEST(PagesNeed, ColourTransformsAreCopiedByValue) {
  rt::Driver d;
  auto a = make(testsym::box(1));
  auto b = make(testsym::box(1));
  a->colorTransform = rt::ColorTransform::flat(0x112233);
  b->colorTransform = a->colorTransform;
  // Resetting a must leave b as it was, which holds only if the assignment above made a copy.
  a->colorTransform = rt::ColorTransform{};
  EXPECT_TRUE(a->colorTransform.identity());
  // A flat colour drops the original channel with multiplier 0 and puts its own value in the
  // offset: 0x11 is the red part of 0x112233.
  EXPECT_EQ(b->colorTransform.redOffset, 0x11);
  EXPECT_EQ(b->colorTransform.redMultiplier, 0);
}

}  // namespace
