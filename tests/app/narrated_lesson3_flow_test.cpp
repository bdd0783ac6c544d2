// The narrated pages of lesson 3, reached as a child reaches them: the unit
// menu's lesson button opens page 1, whose page button opens the page; the
// page plays to its report and hands over, and the closing page rests until
// the child leaves it.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/course_flow.h"

namespace {

class NarratedLesson3Flow : public flowtest::CourseFlow, public ::testing::WithParamInterface<int> {
 protected:
  // The page button of page 1 opens page `page` of lesson 3.
  void openFromPageOne(int page) {
    startWithLessonsOpen({3});
    ASSERT_TRUE(driver.click("shell.btn_leccion3"));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L3P1"; }, 200));
    driver.step(24);  // the page buttons answer from the page's setup frame on
    ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p" + std::to_string(page))));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L3P" + std::to_string(page); }, 200));
  }
  std::string reportedStep() {
    for (const auto& r : platform->requests())
      if (r.operation == "registraTiempo") {
        const std::string open = "<nombre_paso xsi:type=\"xsd:string\">";
        std::size_t at = r.body.find(open);
        if (at == std::string::npos) return {};
        at += open.size();
        std::size_t end = r.body.find('<', at);
        return end == std::string::npos ? std::string() : r.body.substr(at, end - at);
      }
    return {};
  }
};

TEST_P(NarratedLesson3Flow, PlaysFromTheMenuToItsHandOver) {
  const int page = GetParam();
  openFromPageOne(page);
  std::string next = "U1/L3P" + std::to_string(page + 1);
  // The next page is shown when built, or its failed load shows the unit menu.
  ASSERT_TRUE(stepUntil([&] { return shownPath() == next || (!shownMovie() && scene() == "unidad1"); }, 60000));
  ASSERT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(reportedStep(), std::to_string(page));
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, std::to_string(page));
  EXPECT_EQ(shell().avancePaginasTags.back(), "L3P" + std::to_string(page));
}

INSTANTIATE_TEST_SUITE_P(Pages, NarratedLesson3Flow, ::testing::Values(2, 6, 7));

TEST_F(NarratedLesson3Flow, TheClosingPageReportsRestsAndLeavesByBack) {
  openFromPageOne(12);
  ASSERT_TRUE(stepUntil([&] {
    rt::Movie* m = shownMovie();
    return m && m->root()->currentFrame() == 1805 && !m->root()->isPlaying();
  }, 60000));
  ASSERT_EQ(recorded("registraTiempo"), 1u);
  EXPECT_EQ(reportedStep(), "12");
  EXPECT_EQ(shell().session().v_modulo_pasosLeccionesApp, "12");
  driver.step(48);
  ASSERT_EQ(shownPath(), "U1/L3P12");  // it waits for the child
  ASSERT_TRUE(driver.click(shownMovie()->root()->find("btnUnload")));
  ASSERT_TRUE(stepUntil([&] { return !shownMovie() && scene() == "unidad1"; }, 600));
  EXPECT_EQ(shell().avancePaginasTags.back(), "L3P12");
  EXPECT_EQ(recorded("registraTiempo"), 1u);
}

}  // namespace
