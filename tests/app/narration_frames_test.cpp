// The narration heard where it belongs: the scripted child plays each page as
// one who listens before it answers (ten seconds at every frame where the page
// stands still), and every line the page speaks must start on its own frame,
// never while the page still stands before it, and again whenever the page
// comes back to it to ask again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/symbol.h"
#include "tests/app/unit_flow.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTenSeconds = 240;

using flowtest::PageCase;
using flowtest::unitPages;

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

// The pages where a waiting child used to hear what came next: the page
// stands still at a stop for ten seconds, and the line after it is not heard
// until the page comes to that line's frame.
struct StopCase {
  PageCase page;
  int stop;          // where the page waits for the child
  std::string line;  // the narration line that comes after the stop
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.page.tag() << " at " << c.stop; }

class LineAfterAStop : public WaitingChild, public ::testing::WithParamInterface<StopCase> {};

TEST_P(LineAfterAStop, IsNotHeardWhileThePageWaitsButOnItsOwnFrame) {
  const StopCase c = GetParam();
  const std::string path = "U1/" + c.page.tag();
  startWithLessonsOpen({c.page.lesson});
  ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(c.page.lesson)));
  ASSERT_TRUE(playUntil([&] { return shownMovie() != nullptr; }, 400));
  kid.waitAtStops(kTenSeconds);
  shell().goMovie(c.page.tag());
  ASSERT_TRUE(playUntil([&] {
    rt::Movie* m = shownMovie();
    return m && m->path() == path && !m->root()->isPlaying() && m->root()->currentFrame() == c.stop;
  })) << "the page never stands at " << c.stop;
  const rt::Movie* page = shownMovie();
  int lineFrame = 0;
  for (const rt::FrameSound& fs : page->root()->symbol()->sounds)
    if (fs.sound == c.line) lineFrame = fs.frame;
  ASSERT_GT(lineFrame, c.stop) << c.line << " is not a line after the stop";
  for (int i = 0; i < kTenSeconds; ++i) {  // the child listens and does nothing
    driver.step();
    run.ears.listen(shownMovie());
  }
  EXPECT_EQ(audio.starts(c.line), 0) << c.line << " was heard while the page waited at " << c.stop;
  for (const auto& h : linesOf(c.page.tag())) EXPECT_LE(h.frame, c.stop) << h.id << " came before its frame";
  ASSERT_TRUE(playUntil([&] { return shownPath() != path; }));
  auto heard = linesOf(c.page.tag());
  auto at = std::find_if(heard.begin(), heard.end(), [&](const auto& h) { return h.id == c.line; });
  ASSERT_NE(at, heard.end()) << c.line << " was never heard";
  EXPECT_EQ(at->frame, lineFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, LineAfterAStop,
    ::testing::Values(StopCase{{3, 4}, 638, "narracion_3"},    // "Where is the book?" while round 1 waits
                      StopCase{{3, 4}, 638, "narracion_12"},   // the closing line, after the stop-all of "final"
                      StopCase{{5, 8}, 508, "narracion_4"},    // round 2's "Nine!"
                      StopCase{{5, 3}, 473, "narracion_4"},    // "Word two."
                      StopCase{{6, 1}, 2244, "narracion_14"},  // "Word two."
                      StopCase{{6, 11}, 1383, "narracion_11"},  // the rest of the dialogue
                      StopCase{{7, 5}, 283, "narracion_3"},     // "Very good! One to ten!" in the run
                      // Pages without mouth cues, whose lines once came back to back from frame 3:
                      StopCase{{5, 4}, 579, "narracion_3"},     // question 2 while question 1 waits
                      StopCase{{8, 8}, 830, "narracion_4"},     // question 2 while question 1 waits
                      StopCase{{2, 10}, 415, "narracion_3"},    // "Good! Let us go on." before the first click
                      StopCase{{6, 4}, 415, "narracion_3"}),    // the family before the first click
    [](const ::testing::TestParamInfo<StopCase>& i) { return i.param.page.tag() + "_" + i.param.line; });

}  // namespace
