// The pick-one pages of lessons 6 and 8 reached from their lesson's menu
// button through page 1's page button: the child touches a wrong option, then
// the right one, at each question; the page reports its step and hands over.
#include <gtest/gtest.h>

#include "tests/app/pick_one_flow.h"

namespace {

using flowtest::PickOnePageFlow;

struct Question {
  int wait;
  const char* wrong;
  const char* right;
  int after;          // frames the right option takes to move the page (0: at once)
};

class LessonPickOneFlow : public PickOnePageFlow {
 protected:
  // Opens the lesson's page 1, then the page through its button.
  void reach(int lesson, int page) {
    startWithLessonsOpen({lesson});
    ASSERT_TRUE(opensOnItsFirstPage(lesson));
    ASSERT_TRUE(pageButtonShows(page, "L" + std::to_string(lesson) + "P" + std::to_string(page)));
  }
  // At each question a wrong touch, which leaves the page on that question
  // (waiting, or asking it again), then the right one, which moves it on.
  void play(const std::vector<Question>& questions) {
    for (std::size_t k = 0; k < questions.size(); ++k) {
      const Question& q = questions[k];
      ASSERT_TRUE(waitsOn(q.wait)) << "question " << k + 1;
      ASSERT_TRUE(driver.click(option(q.wrong))) << "question " << k + 1;
      driver.step(70);  // the wrong feedback has ended
      ASSERT_TRUE(waitsOn(q.wait)) << "question " << k + 1 << " asked again";
      ASSERT_TRUE(driver.click(option(q.right))) << "question " << k + 1;
      driver.step(q.after + 1);
      EXPECT_NE(page()->currentFrame(), q.wait) << "question " << k + 1 << " answered";
    }
  }
  void handsOver(const std::string& tag, const std::string& step, const std::string& next) {
    ASSERT_TRUE(playsOnTo(next));
    expectOneReportOf(step);
    ASSERT_FALSE(shell().avancePaginasTags.empty());
    EXPECT_EQ(shell().avancePaginasTags.back(), tag);
  }
};

TEST_F(LessonPickOneFlow, LessonSixsPageButtonThreeShowsTheHidingPageWhichHandsOverToPageFour) {
  reach(6, 3);
  play({{424, "S_76", "S_74", 0},
        {478, "imagen_mala_2", "S_79", 0},
        {540, "imagen_mala_3", "S_83", 0},
        {596, "imagen_mala_4", "S_85", 0},
        {647, "imagen_mala_5", "S_88", 0},
        {715, "S_92", "S_91", 0}});
  handsOver("L6P3", "3", "L6P4");
}

TEST_F(LessonPickOneFlow, LessonSixsPageButtonTenShowsThePathPageWhichHandsOverToPageEleven) {
  reach(6, 10);
  play({{494, "S_82", "S_80", 67},
        {566, "mal2_86", "S_85", 67},
        {643, "mal3_89", "S_88", 67},
        {737, "mal4_92", "S_91", 67},
        {851, "mal5_95", "S_94", 67},
        {947, "otra_imagen_p6", "S_97", 67}});
  handsOver("L6P10", "10", "L6P11");
}

TEST_F(LessonPickOneFlow, LessonEightsPageButtonFourShowsTheLabelTablePageWhichHandsOverToPageFive) {
  reach(8, 4);
  const std::vector<const char*> wrongs{"seleccionMal_btn_84",        "seleccionMal_btncopia_98",
                                        "seleccionMal_btncopia2_107", "seleccionMal_btncopia3_116",
                                        "seleccionMal_btncopia4_125", "seleccionMal_btncopia5_134",
                                        "seleccionMal_btncopia6_137", "seleccionMal_btncopia7_140",
                                        "seleccionMal_btncopia8_143", "seleccionMal_btncopia9_146"};
  const std::vector<int> waits{544, 593, 651, 705, 770, 841, 893, 942, 981, 1030};
  for (std::size_t k = 0; k < waits.size(); ++k) {
    ASSERT_TRUE(waitsOn(waits[k])) << "question " << k + 1;
    ASSERT_TRUE(driver.click(option(wrongs[k])));
    // The wrong feedback's end asks the question again from its label.
    const int label = page()->frameOfLabel("p" + std::to_string(k + 1)).value_or(0);
    ASSERT_TRUE(stepUntil([&] { return page()->currentFrame() == label; }, 200)) << "question " << k + 1;
    ASSERT_TRUE(waitsOn(waits[k]));
    ASSERT_TRUE(driver.click(option("seleccionBien_btn_86")));
  }
  handsOver("L8P4", "4", "L8P5");
}

TEST_F(LessonPickOneFlow, LessonEightsPageButtonFiveShowsTheColourPageWhichHandsOverToPageSix) {
  reach(8, 5);
  play({{580, "S_109", "S_113", 0},
        {688, "S_123", "S_122", 0},
        {778, "S_130", "S_129", 0},
        {896, "S_137", "S_136", 0},
        {990, "S_143", "S_144", 0},
        {1093, "S_151", "S_150", 0}});
  handsOver("L8P5", "5", "L8P6");
}

TEST_F(LessonPickOneFlow, LessonEightsPageButtonEightShowsTheStretchPageWhichHandsOverToPageNine) {
  reach(8, 8);
  play({{830, "alternativaMala_mc_76", "alternativaBuena_mc_78", 68},
        {957, "alternativaMala_mc_76", "alternativaBuena_mc_78", 68},
        {1107, "alternativaMala_mc_76", "alternativaBuena_mc_78", 68}});
  handsOver("L8P8", "8", "L8P9");
}

}  // namespace
