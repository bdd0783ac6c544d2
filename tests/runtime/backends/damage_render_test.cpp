// A frame drawn only where the screen changed holds the very pixels of a
// frame drawn whole, step after step.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "runtime/screen_watch.h"
#include "runtime/text_field.h"
#include "tests/runtime/symbols.h"

namespace {

// The ellipse is 70% opaque, so painting it again over its own old pixels would change them: a
// partial redraw has to start again from what lies beneath. Its hairline and the thick curve add
// antialiased edges to compare.
rt::Graphics card(std::uint32_t colour, double w, double h) {
  rt::Graphics g;
  g.lineStyle(2, 0x222222);
  g.beginFill(colour);
  g.drawRect(0, 0, w, h);
  g.endFill();
  g.lineStyle(0, 0x000000);  // a hairline
  g.beginFill(0xFFFFFF, 0.7);
  g.drawEllipse(w / 4, h / 4, w / 2, h / 2);
  g.endFill();
  g.lineStyle(3, 0x990000);
  g.moveTo(0, h);
  g.curveTo(w / 2, h / 2, w, h);
  return g;
}

std::shared_ptr<rt::DisplayObject> shape(rt::Graphics g, double x, double y, const char* name) {
  auto s = std::make_shared<rt::DisplayObject>(rt::Kind::Shape);
  s->graphics = std::move(g);
  s->setX(x);
  s->setY(y);
  s->name = name;
  return s;
}

// Size in pixels of the surface that both renderers draw on.
struct Surface {
  int w, h;
};

// A scene of every kind of thing that can change, on a ground that covers
// the whole stage, drawn on a surface of the stage's size or a wider one
// (the stage scaled and centred between bars).
class DamageRenderTest : public ::testing::TestWithParam<Surface> {
 protected:
  // Children are added from back to front, so the ground comes first and the mover lies over the
  // shape it later crosses. Each object is kept in a member where a step has to change it.
  void SetUp() override {
    rt::Stage& stage = d.stage();
    rt::Graphics ground;
    ground.beginFill(0xDDE8FF);
    ground.drawRect(0, 0, 1024, 768);
    ground.endFill();
    stage.addChild(shape(ground, 0, 0, "ground"));

    // The three drawings differ in size, so a change of frame must also clear what the old one
    // covered: from 80x60 to 90x50 the new drawing is wider but 10 units shorter.
    auto sym = testsym::clip(3, "anim");
    sym->drawings.push_back({1, card(0x3366CC, 80, 60)});
    sym->drawings.push_back({2, card(0xCC3333, 90, 50)});
    sym->drawings.push_back({3, card(0x33CC33, 60, 80)});
    anim = std::static_pointer_cast<rt::Clip>(rt::instantiate(sym, nullptr));
    anim->name = "anim";
    // Fractional positions put edges between pixels, where a redraw cut off at the wrong pixel
    // would show.
    anim->setX(600.5);
    anim->setY(80.25);
    stage.addChild(anim);
    rt::runPendingScripts(*anim);
    // Held on frame 1, so that its frame changes only when a step changes it.
    anim->gotoAndStop(1);

    under = shape(card(0xFFCC00, 120, 90), 200, 300, "under");
    stage.addChild(under);
    mover = shape(card(0x8844AA, 70, 70), 150, 320, "mover");
    mover->setRotation(12);
    stage.addChild(mover);

    hidden = shape(card(0x00AAAA, 50, 40), 820, 500, "hidden");
    stage.addChild(hidden);

    label = std::make_shared<rt::TextField>();
    label->name = "label";
    label->setX(40.5);
    label->setY(640);
    label->width = 300;
    label->height = 60;
    label->wordWrap = true;
    label->multiline = true;
    label->background = true;
    label->border = true;
    label->setText("Hola, Ana");
    stage.addChild(label);

    // A caption longer than its box spills over it.
    rt::Graphics spill;
    spill.drawText(0, 0, 60, 14, "one two three four five six", 14);
    caption = shape(spill, 420, 620, "caption");
    stage.addChild(caption);

    // The mask's 90x90 disc lies inside this 160x120 card, and still does after both mask steps.
    // The card's own bounds therefore say more than what is seen of it.
    masked = shape(card(0xFF6699, 160, 120), 700, 300, "masked");
    stage.addChild(masked);
    rt::Graphics round;
    round.beginFill(0);
    round.drawEllipse(0, 0, 90, 90);
    round.endFill();
    mask = shape(round, 720, 310, "mask");
    stage.addChild(mask);
    masked->setMask(mask.get());

    tinted = shape(card(0x777777, 60, 60), 480, 420, "tinted");
    stage.addChild(tinted);

    // Half transparent, drawn apart and laid on: one of its two children moves.
    group = std::make_shared<rt::Container>();
    group->name = "group";
    group->alpha = 0.5;
    group->setX(60);
    group->setY(60);
    // The children overlap by 60x40 units (x 40 to 100, y 30 to 70). Under the group's alpha that
    // overlap must be blended as one layer, in a partial redraw as in a whole one.
    groupA = shape(card(0x0000FF, 100, 70), 0, 0, "a");
    groupB = shape(card(0xFF0000, 100, 70), 40, 30, "b");
    group->addChild(groupA);
    group->addChild(groupB);
    stage.addChild(group);

    blurred = shape(card(0x00AA00, 80, 80), 880, 120, "blurred");
    // A blur spreads ink past the shape's bounds, so a change near it reaches further than the
    // geometry tells.
    blurred->filters.push_back(rt::Filter{rt::Filter::Blur, 8, 8, 2});
    stage.addChild(blurred);
  }

  rt::Driver d;
  std::shared_ptr<rt::Clip> anim;
  std::shared_ptr<rt::DisplayObject> under, mover, hidden, caption, masked, mask, tinted, groupA, groupB, blurred;
  std::shared_ptr<rt::TextField> label;
  std::shared_ptr<rt::Container> group;
};

// Rows of the two surfaces that differ, by their index (empty: the same pixels).
std::vector<int> differingRows(const rt::CairoRenderer& a, const rt::CairoRenderer& b) {
  std::vector<int> rows;
  // Compares width times 4 bytes and not the stride, since padding at the end of a row is no part
  // of the picture. Both surfaces must have the same size: only the first one's is read.
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.pixels() + y * a.stride(), b.pixels() + y * b.stride(), static_cast<std::size_t>(a.width()) * 4))
      rows.push_back(y);
  return rows;
}

TEST_P(DamageRenderTest, EachStepDrawnWhereItChangedEqualsAWholeFrame) {
  const Surface size = GetParam();
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // The steps run in this order on one scene, each starting from what the last one left. The mover
  // goes from x 150 to 190, further over the shape beneath, then from y 320 to 440, clear of that
  // shape's lower edge at 390. The clip is on its third frame, 60 wide, when it goes to x 840 and
  // so reaches the blurred shape at 880.
  const std::vector<Step> steps = {
      {"a clip moves", [&] { anim->setX(anim->x() + 7.3); }},
      {"a clip shows another frame", [&] { anim->gotoAndStop(2); }},
      {"and another", [&] { anim->gotoAndStop(3); }},
      {"a shape is hidden", [&] { hidden->visible = false; }},
      {"and shown again", [&] { hidden->visible = true; }},
      {"a text changes", [&] { label->setText("Hola, Ana. Well done, very good!"); }},
      {"a caption that spills over its box changes", [&] {
         rt::Graphics g;
         g.drawText(0, 0, 60, 14, "seven eight nine ten eleven twelve thirteen", 14);
         caption->graphics = g;
       }},
      {"a mask moves", [&] { mask->setX(mask->x() + 25.5); }},
      {"the masked shape moves under it", [&] { masked->setY(masked->y() - 11); }},
      {"a colour transform", [&] { tinted->colorTransform.redOffset = 120; }},
      {"a sibling moves over a shape beneath it", [&] { mover->setX(mover->x() + 40); }},
      {"and away from it", [&] { mover->setY(mover->y() + 120); }},
      {"a child of a transparent group moves", [&] { groupB->setX(groupB->x() + 15); }},
      {"the group fades", [&] { group->alpha = 0.8; }},
      {"a shape beside a blur moves into it", [&] { anim->setX(840); }},
      {"a blurred shape moves", [&] { blurred->setY(blurred->y() + 30); }},
      {"an object comes", [&] { d.stage().addChild(shape(card(0x123456, 40, 40), 300, 100, "new")); }},
      {"an object goes", [&] { d.stage().removeChild(tinted.get()); }},
  };
  // The first surface is never cleared between steps, so a pixel missed in one step stays wrong
  // and shows up in the comparison. The second is drawn whole each time as the reference.
  rt::CairoRenderer drawn(size.w, size.h), whole(size.w, size.h);
  rt::ScreenWatch screen;
  ASSERT_TRUE(screen.draw(d.stage(), drawn));
  // The first draw has no earlier frame to build on, so it must cover everything.
  ASSERT_TRUE(screen.damage().full());
  for (const Step& s : steps) {
    s.change();
    ASSERT_TRUE(screen.draw(d.stage(), drawn)) << s.name;
    // Without this check, a watch that redrew everything at each step would pass the pixel
    // comparison too.
    EXPECT_FALSE(screen.damage().full()) << s.name << ": drew a whole frame";
    whole.render(d.stage());
    std::vector<int> rows = differingRows(drawn, whole);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(rows.empty()) << s.name << ": " << rows.size() << " rows differ, first " << rows.front();
  }
}

// The first surface shows the stage at scale 1. On the second the scale is 800/768, about 1.042,
// so the stage is some 1066.7 pixels wide with bars of about 106.7, and even whole stage
// coordinates fall between pixels.
INSTANTIATE_TEST_SUITE_P(Surfaces, DamageRenderTest, ::testing::Values(Surface{1024, 768}, Surface{1280, 800}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
