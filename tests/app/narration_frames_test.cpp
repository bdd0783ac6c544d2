// The narration heard where it belongs: the scripted child plays each page as
// one who listens before it answers (ten seconds at every frame where the page
// stands still), and every line the page speaks must start on its own frame,
// never while the page still stands before it, and again whenever the page
// comes back to it to ask again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/package.h"
#include "tests/app/unit_flow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTenSeconds = 240;

struct PageCase {
  int lesson, page;
  std::string tag() const { return "L" + std::to_string(lesson) + "P" + std::to_string(page); }
};

void PrintTo(const PageCase& p, std::ostream* os) { *os << p.tag(); }

std::vector<PageCase> unitPages() {
  std::vector<PageCase> out;
  for (int n = 1; n <= 8; ++n)
    for (int m = 1; m <= flowtest::UnitFlow::pagesOfLesson(n); ++m) out.push_back({n, m});
  return out;
}

class WaitingChild : public flowtest::UnitFlow {
 protected:
  // Shows the page as a hand-over from its lesson would and lets the child
  // play it, waiting ten seconds at every stop, until the page is left.
  void playPage(const PageCase& p) {
    startWithLessonsOpen({p.lesson});
    ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(p.lesson)));
    ASSERT_TRUE(playUntil([&] { return shownMovie() != nullptr; }, 400));
    kid.waitAtStops(kTenSeconds);
    shell().goMovie(p.tag());
    ASSERT_TRUE(playUntil([&] { return shownPath() == "U1/" + p.tag(); }, 400));
    ASSERT_TRUE(playUntil([&] { return shownPath() != "U1/" + p.tag(); }))
        << "the child is stuck at frame " << shownMovie()->root()->currentFrame();
  }
  std::vector<child::Ears::Heard> linesOf(const std::string& tag) const {
    std::vector<child::Ears::Heard> out;
    for (const auto& h : run.ears.heard())
      if (h.movie == "U1/" + tag && h.id.rfind("narracion_", 0) == 0) out.push_back(h);
    return out;
  }
};

class NarrationOnItsFrames : public WaitingChild, public ::testing::WithParamInterface<PageCase> {};

TEST_P(NarrationOnItsFrames, EveryLineStartsOnItsFrameAndAgainWhenAskedAgain) {
  const PageCase p = GetParam();
  if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (p.tag() + rt::kPackageExtension)))
    GTEST_SKIP() << p.tag() << " is still to come";
  playPage(p);
  EXPECT_EQ(reportedPages().back(), std::to_string(p.page));
  for (const std::string& problem : run.ears.problems()) ADD_FAILURE() << problem;
  EXPECT_FALSE(linesOf(p.tag()).empty()) << p.tag() << " said nothing";
}

INSTANTIATE_TEST_SUITE_P(Unit, NarrationOnItsFrames, ::testing::ValuesIn(unitPages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag(); });

}  // namespace
