/*
 * Checks when a stage is drawn again and which pixels a drawing covers. The fixture puts a clip, a
 * shape and an input field on a driver's stage; drawnOver steps the driver frame by frame, hands
 * the stage to the watch together with a recording renderer, and counts the frames the renderer
 * received. Watch, stage and renderer last for a whole test, so a count depends on what was drawn
 * before it. A test about a change therefore settles the screen with one draw, makes the change,
 * and then compares the count or the damaged rectangles.
 */
#include "runtime/screen_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/recording_renderer.h"
#include "runtime/text_field.h"
#include "symbols.h"

namespace {

rt::Graphics square(std::uint32_t colour) {
  rt::Graphics g;
  g.beginFill(colour);
  g.drawRect(0, 0, 50, 50);
  g.endFill();
  return g;
}

// A stage holding a clip of ten frames that all draw alike but for frame 6,
// a shape and an input field: the window's loop in small.
class ScreenWatchTest : public ::testing::Test {
 protected:
  // The drawing at frame 1 holds until the one at frame 6 replaces it, and the one at frame 7
  // brings the first look back. Stopping on frame 2 keeps the clip still, so stepping the driver
  // alone changes nothing that shows.
  void SetUp() override {
    auto sym = testsym::clip(10, "anim");
    sym->drawings.push_back({1, square(0x3366CC)});
    sym->drawings.push_back({6, square(0xCC3333)});
    sym->drawings.push_back({7, square(0x3366CC)});
    clip = std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, nullptr));
    clip->name = "anim";
    d.stage().addChild(clip);
    rt::runPendingScripts(*clip);
    clip->gotoAndStop(2);
    shape = std::make_shared<rt::DisplayObject>(rt::Kind::Shape);
    shape->graphics = square(0x00AA00);
    d.stage().addChild(shape);
    field = std::make_shared<rt::TextField>();
    field->name = "user";
    field->type = rt::TextField::Input;
    field->setText("ana");
    d.stage().addChild(field);
  }

  // Frames drawn over `ticks` frames of the loop.
  int drawnOver(int ticks) {
    // The renderer's count runs on over the whole test, so the difference gives the frames of this
    // call alone.
    int before = renderer.frames();
    for (int i = 0; i < ticks; ++i) {
      d.step(1);
      screen.draw(d.stage(), renderer);
    }
    return renderer.frames() - before;
  }

  rt::Driver d;
  rt::ScreenWatch screen;
  rt::RecordingRenderer renderer;
  std::shared_ptr<rt::Clip> clip;
  std::shared_ptr<rt::DisplayObject> shape;
  std::shared_ptr<rt::TextField> field;
};

TEST_F(ScreenWatchTest, AStillScreenIsDrawnOnceOverAHundredTicks) {
  // The one frame is the first, since nothing was on screen before; the other 99 ticks find the
  // same picture.
  EXPECT_EQ(drawnOver(100), 1);
}

TEST_F(ScreenWatchTest, AClipLoopingOverFramesThatLookAlikeDrawsNothing) {
  drawnOver(1);
  // Frame 7 has a drawing of its own with the same content as the one frame 2 shows, so a changed
  // frame number is not enough to cause a draw.
  clip->gotoAndStop(7);
  EXPECT_EQ(drawnOver(1), 0);
  clip->gotoAndPlay(7);  // 7..10, 1..5 look alike; 6 differs
  EXPECT_EQ(drawnOver(4), 0);  // 8, 9, 10, 1
  EXPECT_EQ(drawnOver(4), 0);  // 2..5
  EXPECT_EQ(drawnOver(1), 1);  // 6
  EXPECT_EQ(drawnOver(1), 1);  // 7
}

TEST_F(ScreenWatchTest, EachChangeOfWhatShowsIsDrawnOnce) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  auto mask = std::make_shared<rt::DisplayObject>(rt::Kind::Shape);
  mask->graphics = square(0);
  const std::vector<Case> cases = {
      {"frame", [&] { clip->gotoAndStop(6); }},
      {"placement", [&] { shape->setX(shape->x() + 3); }},
      {"transform", [&] { clip->setRotation(clip->rotation() + 10); }},
      {"hidden", [&] { shape->visible = false; }},
      {"shown again", [&] { shape->visible = true; }},
      {"alpha", [&] { clip->alpha = clip->alpha * 0.5; }},
      {"colour transform", [&] { shape->colorTransform.redOffset += 40; }},
      {"blur", [&] { shape->filters.push_back(rt::Filter{rt::Filter::Blur, 4, 4, 1}); }},
      {"text", [&] { field->setText(field->text() + "x"); }},
      {"password", [&] { field->displayAsPassword = !field->displayAsPassword; }},
      {"drawing", [&] { shape->graphics = square(0x123456); }},
      {"drawing redrawn in place", [&] {
         shape->graphics.clear();
         shape->graphics.beginFill(0x654321);
         shape->graphics.drawRect(0, 0, 50, 50);
       }},
      {"a line drawn on", [&] {
         shape->graphics.lineStyle(2, 0x000000);
         shape->graphics.moveTo(0, 0);
         shape->graphics.lineTo(20, 20);
       }},
      {"the line drawn further", [&] { shape->graphics.lineTo(40, 10); }},
      {"a caption written on", [&] { shape->graphics.drawText(0, 0, 50, 20, "hola"); }},
      {"mask", [&] {
         d.stage().addChild(mask);
         shape->setMask(mask.get());
       }},
      {"mask moved", [&] { mask->setY(mask->y() + 5); }},
      {"focus", [&] { d.stage().setFocus(field.get()); }},
      {"caret", [&] { field->caretLeft(); }},
      {"an object added", [&] { d.stage().addChild(std::make_shared<rt::TextField>()); }},
  };
  drawnOver(1);
  // The changes pile up on one stage, so the order of the cases matters: "shown again" undoes
  // "hidden", and "mask moved" needs the mask set just before it. Ten ticks with a count of one
  // show that the change was noticed and also that it was not drawn twice.
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(drawnOver(10), 1) << c.name;
  }
}

TEST_F(ScreenWatchTest, AValueSetToWhatItWasIsNoChange) {
  drawnOver(1);
  shape->setX(shape->x());
  clip->gotoAndStop(clip->currentFrame());
  field->setText(field->text());
  // A new Graphics built by the same calls as in SetUp compares as equal, so replacing the object
  // is no change by itself.
  shape->graphics = square(0x00AA00);
  EXPECT_EQ(drawnOver(10), 0);
}

TEST_F(ScreenWatchTest, AOneClipChangeDamagesOnlyThatClipsSquare) {
  clip->setX(100);
  clip->setY(200);
  drawnOver(1);
  ASSERT_TRUE(renderer.lastWhole());
  clip->gotoAndStop(6);
  EXPECT_EQ(drawnOver(1), 1);
  EXPECT_FALSE(renderer.lastWhole());
  // The 50-pixel square and the two pixels its antialiased edges may reach.
  EXPECT_EQ(renderer.damaged(), (std::vector<rt::PixelRect>{{98, 198, 54, 54}}));
  EXPECT_EQ(screen.damage().rects(), renderer.damaged());
}

TEST_F(ScreenWatchTest, WhatChangedDecidesTheDamage) {
  using R = std::vector<rt::PixelRect>;
  struct Case {
    const char* name;
    std::function<void()> change;
    R damaged;  // empty: the whole frame
  };
  const std::vector<Case> cases = {
      {"moved: where it was and where it is", [&] { clip->setX(300); }, R{{398, 198, 54, 54}, {298, 198, 54, 54}}},
      {"moved a little: one rectangle holding both", [&] { clip->setX(310); }, R{{298, 198, 64, 54}}},
      {"gone: where it was", [&] { clip->visible = false; }, R{{308, 198, 54, 54}}},
      {"come back", [&] { clip->visible = true; }, R{{308, 198, 54, 54}}},
      {"a large change", [&] { shape->setScaleX(20), shape->setScaleY(20); }, R{}},
      {"the order of two objects", [&] { d.stage().setChildIndex(shape.get(), 2); }, R{}},
  };
  // Each case starts where the one before it left the stage. With the clip at 300, 200 the
  // 50-pixel square grows by two pixels a side to {298, 198, 54, 54}; moving on to 310 joins
  // 298..352 and 308..362 into one rectangle 64 wide. Scaling the shape by 20 makes it 1000 pixels
  // a side, which is drawn as a whole frame.
  clip->setX(400);
  clip->setY(200);
  drawnOver(1);
  for (const auto& c : cases) {
    c.change();
    ASSERT_EQ(drawnOver(1), 1) << c.name;
    if (c.damaged.empty()) {
      EXPECT_TRUE(renderer.lastWhole()) << c.name;
    } else {
      EXPECT_FALSE(renderer.lastWhole()) << c.name;
      EXPECT_EQ(renderer.damaged(), c.damaged) << c.name;
    }
  }
}

TEST_F(ScreenWatchTest, AnExposedWindowIsDrawnAgain) {
  drawnOver(1);
  // Nothing on the stage changes here: the call alone brings one more draw, and the nine ticks
  // after it add none.
  screen.invalidate();
  EXPECT_EQ(drawnOver(10), 1);
}

}  // namespace
