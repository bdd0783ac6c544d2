// The shell's screens in each state a child meets (the login with each of its
// messages, the menus with their popups) and a quiz question with its
// answer's result, held against their reference images and checked for
// layout: texts in their boxes, labels in the middle of their buttons, fields
// with their padding, popups clear of what they speak of.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/course_flow.h"
#include "tests/app/layout_check.h"
#include "tests/app/screens.h"

namespace {

using flowtest::LayoutRules;

// The login form's message speaks of the form: the child reads it and tries
// again there, so it leaves the panel, its fields and its button clear.
const LayoutRules::Clear kLoginMessage{
    "shell.popMensajes", {"shell.login_panel", "shell.user", "shell.pass", "shell.login_btn"}};

// The medal's message speaks of the medal beside it.
const LayoutRules::Clear kMedalMessage{"shell.mensaje_medalla", {"shell.medallas"}};

// One state to draw: name picks the branch in reach(), becomes the gtest parameter name and is the
// reference image's file name, so it must be unique and use only letters, digits and underscores.
// clear lists what the state's popup must leave uncovered; an empty list still gets the other
// layout checks.
struct ShellState {
  std::string name;
  std::vector<LayoutRules::Clear> clear;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// ShellState's namespace; without it a failure would show the struct as raw bytes.
void PrintTo(const ShellState& s, std::ostream* os) { *os << s.name; }

// Drives the shell to a named state, then leaves the drawing and comparing to expectScreen(). An
// ASSERT in one of these void helpers returns from that helper alone and its caller runs on, so
// the test body looks for a fatal failure before it draws.
class ShellScreens : public flowtest::Screens, public ::testing::WithParamInterface<ShellState> {
 protected:
  void toLogin() {
    start();
    ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameLogin; }));
    driver.step(2);
  }
  // An empty text leaves its field without focus or keystrokes, which is how login_empty_fields
  // presses the button on an untouched form.
  void typeIn(const std::string& user, const std::string& pass) {
    if (!user.empty()) {
      ASSERT_TRUE(driver.focus("shell.user"));
      driver.type(user);
    }
    if (!pass.empty()) {
      ASSERT_TRUE(driver.focus("shell.pass"));
      driver.type(pass);
    }
  }
  // A press of the login button, until its message shows or the scene moves on.
  void tryLogin(const std::string& user, const std::string& pass) {
    typeIn(user, pass);
    ASSERT_TRUE(driver.click("shell.login_btn"));
    // Either outcome ends the wait: a refused login raises popMensajes above frame 1, an accepted
    // one leaves the login frame without a message. Waiting for the message alone would run out
    // the 400 steps on every good login.
    ASSERT_TRUE(stepUntil([&] { return driver.frameOf("shell.popMensajes") > 1 || frame() != shell::kFrameLogin; }, 400));
    driver.step(2);
  }
  void toMainMenu(const std::string& user, const std::string& pass) {
    toLogin();
    tryLogin(user, pass);
    // tryLogin() returns as soon as the login frame is left, which may be before the menu has come
    // to rest; if a message ended it instead, this wait is what fails.
    ASSERT_TRUE(stepUntil([&] { return frame() == shell::kFrameMainRest; }));
    driver.step(24);
  }
  void answerQuizOne(const std::string& picture) {
    startQuizOne();
    // The click is made inside the condition, so it is tried at each step until the picture takes
    // it, and then no more. The movie can still be null while the quiz loads.
    ASSERT_TRUE(stepUntil([&] {
      rt::Movie* m = shownMovie();
      return m && driver.click(m->root()->find(picture));
    }, 5000));
    driver.step(12);
  }

  // Most branches end by checking the popup's frame, so a flow that went astray fails here and not
  // as an unexplained difference in pixels. Faults are set only after the steps that must succeed
  // without them.
  void reach(const std::string& state) {
    using platform_double::FaultKind;
    if (state == "login_typing") {
      toLogin();
      // The password is typed last, so its field is the one left with the focus in the picture.
      typeIn("demo", "demo123");
      driver.step(1);
    } else if (state == "login_empty_fields") {
      toLogin();
      tryLogin("", "");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 3);
    } else if (state == "login_no_connection") {
      toLogin();
      // The form is already up, so the fault is first met by the press of the button. A refused
      // call shows message frame 4, while the malformed reply of login_unavailable shows frame 5.
      platform->set_fault("obtieneWSUsuario", {FaultKind::Refuse, 0, -1});
      tryLogin("demo", "demo123");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 4);
    } else if (state == "login_unavailable") {
      toLogin();
      platform->set_fault("login", {FaultKind::Malformed, 0, -1});
      tryLogin("demo", "demo123");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 5);
    } else if (state == "login_refused") {
      toLogin();
      tryLogin("demo", "otra");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 6);
    } else if (state == "login_not_registered") {
      toLogin();
      // An unknown user ends on the same message frame, 6, as the wrong password of login_refused;
      // each still has its own reference image.
      tryLogin("nadie", "nada");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 6);
    } else if (state == "login_exit") {
      toLogin();
      ASSERT_TRUE(driver.click("shell.bt_exit"));
      driver.step(2);
      ASSERT_EQ(driver.frameOf("shell.popupSalir"), 2);
    } else if (state == "main_greeting") {
      toMainMenu("demo", "demo123");
      ASSERT_EQ(driver.frameOf("shell.popMensajePlataforma_mc"), 2);
    } else if (state == "main_menu") {
      toMainMenu("demo", "demo123");
      ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
      driver.step(2);
    } else if (state == "main_not_open") {
      // This user does get in: toMainMenu() needs the menu's rest frame, so frame 6 is read here
      // over the main menu and not over the login form.
      toMainMenu("sincurso", "sincurso123");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 6);
    } else if (state == "main_exit") {
      toMainMenu("demo", "demo123");
      // The greeting opens with the menu, so it is closed first to leave the exit popup alone in
      // the picture.
      ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
      driver.step(2);
      ASSERT_TRUE(driver.click("shell.bt_exit"));
      driver.step(2);
      ASSERT_EQ(driver.frameOf("shell.popupSalir"), 2);
    } else if (state == "unit_menu_retry") {
      start();
      login();
      // Set once login() has returned, so the login runs without the fault and the unit button's
      // request meets it.
      platform->set_fault("obtieneDatosModulo", {FaultKind::Refuse, 0, -1});
      ASSERT_TRUE(stepUntil([&] { return driver.click("shell.btn_unidad"); }, 200));
      ASSERT_TRUE(stepUntil([&] { return driver.frameOf("shell.popMensajes") == 4; }, 400));
      driver.step(2);
    } else if (state == "main_avatars") {
      toMainMenu("demo", "demo123");
      ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
      driver.step(2);
      ASSERT_TRUE(driver.click("shell.avatar_popup_btn"));
      driver.step(2);
      ASSERT_EQ(driver.frameOf("shell.popAvatar_mc"), 2);
    } else if (state == "unit_menu_medal") {
      // Four quizzes passed earn the first medal.
      for (auto& child : data["children"])
        for (auto& m : child["modules"])
          for (int quiz = 1; quiz <= 4; ++quiz)
            if (m["code"] == quizCode(quiz) || m["code"] == lessonCode(quiz)) m["taken"] = m["passed"] = "1";
      // The records are changed before the start, so the unit menu already counts quizzes 1 to 4,
      // and the lessons of the same numbers, as passed when it first opens.
      start();
      login();
      toUnitMenu();
      ASSERT_EQ(driver.frameOf("shell.mensaje_medalla"), 2);
      driver.step(24);
    } else if (state == "page_no_connection") {
      startWithLessonsOpen({1});
      ASSERT_TRUE(driver.click("shell.btn_leccion1"));
      ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 400));
      // The page is loaded before its time report is made to fail. It then plays on until the
      // message comes up, and that popMensajes is looked for in the page's own movie, not in the
      // shell.
      platform->set_fault("registraTiempo", {FaultKind::Refuse, 0, -1});
      ASSERT_TRUE(stepUntil([&] {
        rt::Movie* m = shownMovie();
        return m && driver.frameOf("shell.loader") >= 0 && m->root()->find("popMensajes") &&
               m->root()->find("popMensajes")->asClip()->currentFrame() == 4;
      }, 6000));
      driver.step(2);
    } else if (state == "quiz_not_sent") {
      startQuizOne();
      platform->set_fault("registraEvaluacion", {FaultKind::Refuse, 0, -1});
      // Seven answers bring the quiz to the sending of its result. Each lap waits until imagen1
      // takes a click again, whether or not it is the right picture, since only the failed sending
      // matters here.
      for (int q = 0; q < 7; ++q)
        ASSERT_TRUE(stepUntil([&] {
          rt::Movie* m = shownMovie();
          return m && driver.click(m->root()->find("imagen1"));
        }, 5000)) << "question " << q + 1;
      ASSERT_TRUE(stepUntil([&] {
        rt::Movie* m = shownMovie();
        rt::DisplayObject* pop = m ? m->root()->find("popMensajes") : nullptr;
        return pop && pop->asClip() && pop->asClip()->currentFrame() == 4;
      }, 20000));
      driver.step(2);
    } else if (state == "quiz_right") {
      answerQuizOne("imagen1");
    } else if (state == "quiz_wrong") {
      answerQuizOne("imagen2");
    } else {
      // A name listed below without a branch here stops the test before anything is drawn.
      FAIL() << "no such state " << state;
    }
  }
};

TEST_P(ShellScreens, LooksAsItsReferenceAndAsADesignerWouldLeaveIt) {
  const ShellState& s = GetParam();
  reach(s.name);
  // Without this return a half-reached state would be drawn, and with COURSE_UPDATE_SCREENS=1 it
  // would be written as the new reference.
  if (HasFatalFailure()) return;
  LayoutRules rules;
  rules.clear = s.clear;
  expectScreen(s.name, rules);
}

// A new state needs an entry here, a branch in reach() and a reference image. Those whose message
// must stay clear of other items carry a rule.
INSTANTIATE_TEST_SUITE_P(
    Shell, ShellScreens,
    ::testing::Values(ShellState{"login_typing", {}}, ShellState{"login_empty_fields", {kLoginMessage}},
                      ShellState{"login_no_connection", {kLoginMessage}},
                      ShellState{"login_unavailable", {kLoginMessage}}, ShellState{"login_refused", {kLoginMessage}},
                      ShellState{"login_not_registered", {kLoginMessage}}, ShellState{"login_exit", {}},
                      ShellState{"main_greeting", {}}, ShellState{"main_menu", {}}, ShellState{"main_not_open", {}},
                      ShellState{"main_exit", {}}, ShellState{"main_avatars", {}}, ShellState{"unit_menu_retry", {}},
                      ShellState{"unit_menu_medal", {kMedalMessage}}, ShellState{"page_no_connection", {}},
                      ShellState{"quiz_right", {}}, ShellState{"quiz_not_sent", {}},
                      ShellState{"quiz_wrong", {}}),
    [](const ::testing::TestParamInfo<ShellState>& i) { return i.param.name; });

}  // namespace
