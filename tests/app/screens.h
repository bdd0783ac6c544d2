#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <cairo.h>

#include "runtime/backends/cairo_renderer.h"
#include "tests/app/course_flow.h"
#include "tests/app/layout_check.h"

namespace flowtest {

// Screens drawn headless by the cairo renderer, held against the reference
// images in tests/app/screens/ within a tolerance (fonts may antialias a
// little differently from machine to machine). COURSE_UPDATE_SCREENS=1 writes
// the references anew, after a change of look that is meant.
class Screens : public CourseFlow {
 protected:
  // The screen as shown against its reference, and its layout checked (what
  // each popup must leave clear in `rules`).
  void expectScreen(const std::string& name, const LayoutRules& rules = {}) {
    SCOPED_TRACE(name);
    rt::CairoRenderer cairo(1024, 768);
    cairo.render(driver.stage());
    for (const std::string& f : LayoutCheck(driver.stage(), cairo, rules).faults()) ADD_FAILURE() << f;
    fs::path ref = fs::path(COURSE_SOURCE_DIR) / "tests/app/screens" / (name + ".png");
    const char* update = std::getenv("COURSE_UPDATE_SCREENS");
    if (update && std::string(update) == "1") {
      fs::create_directories(ref.parent_path());
      ASSERT_TRUE(cairo.writePng(ref.string()));
      return;
    }
    cairo_surface_t* want = cairo_image_surface_create_from_png(ref.c_str());
    ASSERT_EQ(cairo_surface_status(want), CAIRO_STATUS_SUCCESS)
        << ref << " is missing: run the test with COURSE_UPDATE_SCREENS=1";
    ASSERT_EQ(cairo_image_surface_get_width(want), cairo.width());
    ASSERT_EQ(cairo_image_surface_get_height(want), cairo.height());
    cairo_surface_flush(want);
    const unsigned char* data = cairo_image_surface_get_data(want);
    int stride = cairo_image_surface_get_stride(want);
    long differing = 0;
    for (int y = 0; y < cairo.height(); ++y)
      for (int x = 0; x < cairo.width(); ++x) {
        std::uint32_t a = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
        std::uint32_t b = cairo.pixel(x, y);
        int most = 0;
        for (int shift : {0, 8, 16})
          most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        if (most > 48) ++differing;
      }
    cairo_surface_destroy(want);
    // At most 1% of the pixels may differ clearly.
    EXPECT_LE(differing, cairo.width() * cairo.height() / 100)
        << differing << " pixels differ from " << ref << " (COURSE_UPDATE_SCREENS=1 renews it)";
  }
};

}  // namespace flowtest
