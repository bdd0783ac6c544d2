// The colouring page of lesson 5 reached from the unit menu through page 1's
// page button: painted, drawn by the cairo renderer, checked and handed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/backends/cairo_renderer.h"
#include "tests/app/course_flow.h"

namespace {

namespace fs = std::filesystem;

// Walks from the unit menu to the colouring page, picks a colour, clicks a part of the drawing and
// renders the stage to read back single pixels. The fixture's helpers find the drawing by its
// class and give the points to sample. The page is then checked, and leaving it must have produced
// exactly one time report.
class ColouringPageFlow : public flowtest::CourseFlow {
 protected:
  // Null when no such object is shown or it is not a container, so the test asserts it once before
  // using it.
  rt::Container* drawing() {
    rt::DisplayObject* d = driver.findByClass("pizza_mc_115");
    return d ? d->asContainer() : nullptr;
  }
  rt::Point centre(rt::DisplayObject* o) {
    rt::Rect b = o->getBounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
};

TEST_F(ColouringPageFlow, APaintedPartAndASwatchAreDrawnInTheirFlatColours) {
  startWithLessonsOpen({5});
  ASSERT_TRUE(driver.click("shell.btn_leccion5"));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L5P1"; }, 200));
  driver.step(24);
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p6")));
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L5P6"; }, 200));
  ASSERT_TRUE(stepUntil([&] { return shownMovie()->root()->currentFrame() == 419; }, 2000));
  ASSERT_NE(drawing(), nullptr);
  ASSERT_TRUE(driver.click(drawing()->getChildByName("b_rojo")));
  rt::DisplayObject* base = drawing()->getChildByName("obj0");
  ASSERT_TRUE(driver.click(base));
  driver.step();

  rt::CairoRenderer cairo(1024, 768);
  cairo.render(driver.stage());
  rt::Point p = centre(base), s = centre(drawing()->getChildByName("b_azul"));
  // The mask drops the top byte and keeps the colour: 0xFFFF0000 becomes 0xFF0000.
  EXPECT_EQ(cairo.pixel(static_cast<int>(p.x), static_cast<int>(p.y)) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(cairo.pixel(static_cast<int>(s.x), static_cast<int>(s.y)) & 0xFFFFFF, 0x0000FFu);
  fs::path png = dataDir / "colouring.png";
  ASSERT_TRUE(cairo.writePng(png.string()));
  EXPECT_GT(fs::file_size(png), 0u);

  ASSERT_TRUE(driver.click(shownMovie()->root()->find("check8_btn")));
  // Holds once page 6 is gone, even while no movie is shown and the path is empty, so the report
  // must be recorded by then.
  ASSERT_TRUE(stepUntil([&] { return shownPath() != "U1/L5P6"; }, 20000));
  EXPECT_EQ(recorded("registraTiempo"), 1u);
}

}  // namespace
