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
