// The scripted child on each page by itself: the page shown by the shell as a
// hand-over would show it, played by the child to its report and hand-over.
// Each built page passes here before its whole lesson can.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/package.h"
#include "tests/app/unit_flow.h"

namespace {

namespace fs = std::filesystem;

using flowtest::PageCase;
using flowtest::unitPages;

class ChildOnAPage : public flowtest::UnitFlow, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ChildOnAPage, PlaysItToItsReportAndHandOver) {
  const PageCase p = GetParam();
  if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (p.tag() + rt::kPackageExtension)))
    GTEST_SKIP() << p.tag() << " is still to come";
  startWithLessonsOpen({p.lesson});
  ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(p.lesson)));
  ASSERT_TRUE(playUntil([&] { return shownMovie() != nullptr; }, 400));
  std::size_t from = platform->requests().size();
  shell().goMovie(p.tag());
  ASSERT_TRUE(playUntil([&] { return shownPath() == "U1/" + p.tag(); }, 400));
  ASSERT_TRUE(playUntil([&] { return shownPath() != "U1/" + p.tag(); }))
      << "the child is stuck at frame " << shownMovie()->root()->currentFrame();
  EXPECT_EQ(reportedPages(from), std::vector<std::string>{std::to_string(p.page)});
  EXPECT_EQ(shell().avancePaginasTags.back(), p.tag());
  EXPECT_TRUE(kid.unknownKinds().empty()) << "no play for " << kid.unknownKinds().front();
}

INSTANTIATE_TEST_SUITE_P(Unit, ChildOnAPage, ::testing::ValuesIn(unitPages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag(); });

}  // namespace
