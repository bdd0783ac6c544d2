#pragma once
// The whole course headless for flow tests (tests/app/course_world.h), as a
// test fixture whose steps fail the test where they do not come.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/course_world.h"

namespace flowtest {

class CourseFlow : public ::testing::Test, public CourseWorld {
 protected:
  CourseFlow() : CourseWorld(::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    EXPECT_TRUE(loadError.empty()) << loadError;
  }

  void start() {
    std::string error;
    ASSERT_TRUE(startCourse(&error)) << error;
  }

  // Opens the lessons in the double's data, logs the demo child in and shows the unit menu.
  void startWithLessonsOpen(std::initializer_list<int> lessons) {
    for (int lesson : lessons) openModules({lessonCode(lesson)});
    start();
    login();
    toUnitMenu();
  }
  void login(const std::string& user = "demo", const std::string& pass = "demo123") {
    ASSERT_TRUE(logIn(user, pass)) << "the login does not reach the main menu";
  }
  void toUnitMenu() { ASSERT_TRUE(openUnitMenu()) << "the unit menu does not come"; }

  // From the unit menu, the lesson's button opens page 1, whose page button opens the page.
  void openFromPageOne(int lesson, int page) {
    const std::string tag = "U1/L" + std::to_string(lesson) + "P";
    ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(lesson)));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == tag + "1"; }, 200));
    driver.step(24);  // the page buttons answer from the page's setup frame on
    ASSERT_TRUE(driver.click(shownMovie()->root()->find("btn_p" + std::to_string(page))));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == tag + std::to_string(page); }, 200));
  }

  // From the unit menu, the page's lesson button enters the load scene, which
  // hands over to the page at once (as the lesson's page 1 would).
  void openFromItsLesson(const std::string& tag) {
    const std::string lesson(1, tag[1]);
    ASSERT_TRUE(driver.click("shell.btn_leccion" + lesson));
    ASSERT_TRUE(stepUntil([&] { return shownMovie() != nullptr; }, 400));
    shell().goMovie(tag);
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/" + tag; }, 400));
  }

  // Quiz 1 opened for the demo child, from the unit menu.
  void startQuizOne() {
    openModules({quizCode(1)});
    start();
    login();
    toUnitMenu();
    ASSERT_TRUE(driver.click("shell.btn_quiz1"));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/evaluacion1"; }, 200));
  }

  // The one time report the platform received names the page's step.
  void expectOneReportOf(const std::string& nombre) {
    ASSERT_EQ(recorded("registraTiempo"), 1u);
    for (const auto& r : platform->requests())
      if (r.operation == "registraTiempo") {
        EXPECT_NE(r.body.find("<nombre_paso xsi:type=\"xsd:string\">" + nombre + "</nombre_paso>"), std::string::npos);
      }
  }
};

}  // namespace flowtest
