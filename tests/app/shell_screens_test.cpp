// The shell's screens in each state a child meets (the login with each of its
// messages, the menus with their popups, the unit menu with every state of its
// buttons) and a quiz question with its answer's result, held against their
// reference images and checked for layout: texts in their boxes, labels in the
// middle of their buttons, fields with their padding, popups clear of what
// they speak of. And the menu buttons' looks, state by state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// The buttons of the double's data set by everyButtonState() and the frames they show.
const std::vector<std::pair<std::string, int>> kEveryState = {
    {"btn_leccion1", 4}, {"btn_leccion2", 3}, {"btn_leccion3", 2}, {"btn_leccion4", 5}, {"btn_leccion5", 6},
    {"btn_leccion6", 1}, {"btn_quiz1", 3},    {"btn_quiz2", 2},    {"btn_quiz3", 5},    {"btn_quiz4", 6},
    {"btn_quiz5", 4},    {"btn_quiz6", 1}};

// Each lesson and quiz button state at once on the unit menu, in a unit in sequence.
class EveryButtonState : public flowtest::Screens {
 protected:
  void everyButtonState() {
    struct Module {
      std::string code, open, taken, passed, steps;
    };
    const std::vector<Module> modules = {
        {shell::kPretestCode, "1", "0", "1", "0"},  // passed: the unit opens in sequence
        {lessonCode(1), "1", "0", "1", "1,2,3,4,5,6,7,8,9,10,11,12"},  // to take, already passed
        {quizCode(1), "1", "0", "0", "0"},                              // to take: its lesson passed
        {lessonCode(2), "1", "0", "0", "1,2,5"},                        // to take, in progress
        {quizCode(2), "1", "0", "0", "0"},                              // waits for its lesson
        {lessonCode(3), "1", "0", "0", "0"},                            // to take, not begun
        {quizCode(3), "0", "1", "0", "0"},                              // taken, failed
        {lessonCode(4), "0", "1", "0", "1,2,3,4"},                      // taken, failed
        {quizCode(4), "0", "1", "1", "0"},                              // taken, passed
        {lessonCode(5), "0", "1", "1", "1,2,3,4,5,6,7,8,9,10,11,12"},  // taken, passed
        {quizCode(5), "1", "0", "1", "0"},                              // to take, already passed
    };
    for (auto& child : data["children"]) {
      child["unit"]["unit_free"] = "0";
      for (auto& m : child["modules"])
        for (const Module& set : modules)
          if (m["code"] == set.code) {
            m["open"] = set.open;
            m["taken"] = set.taken;
            m["passed"] = set.passed;
            m["steps"] = set.steps;
          }
    }
  }
};

class ShellScreens : public EveryButtonState, public ::testing::WithParamInterface<ShellState> {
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

  void reach(const std::string& state) {
    using platform_double::FaultKind;
    if (state == "login_typing") {
      toLogin();
      typeIn("demo", "demo123");
      driver.step(1);
    } else if (state == "login_empty_fields") {
      toLogin();
      tryLogin("", "");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 3);
    } else if (state == "login_no_connection") {
      toLogin();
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
      toMainMenu("sincurso", "sincurso123");
      ASSERT_EQ(driver.frameOf("shell.popMensajes"), 6);
    } else if (state == "main_exit") {
      toMainMenu("demo", "demo123");
      ASSERT_TRUE(driver.click("shell.popMensajePlataforma_mc.cerrar_btn"));
      driver.step(2);
      ASSERT_TRUE(driver.click("shell.bt_exit"));
      driver.step(2);
      ASSERT_EQ(driver.frameOf("shell.popupSalir"), 2);
    } else if (state == "unit_menu_retry") {
      start();
      login();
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
      start();
      login();
      toUnitMenu();
      ASSERT_EQ(driver.frameOf("shell.mensaje_medalla"), 2);
      driver.step(24);
    } else if (state == "unit_menu_states") {
      everyButtonState();
      start();
      login();
      toUnitMenu();
      for (const auto& [name, frame] : kEveryState) ASSERT_EQ(driver.frameOf("shell." + name), frame) << name;
    } else if (state == "page_no_connection") {
      startWithLessonsOpen({1});
      ASSERT_TRUE(driver.click("shell.btn_leccion1"));
      ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L1P1"; }, 400));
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

INSTANTIATE_TEST_SUITE_P(
    Shell, ShellScreens,
    ::testing::Values(ShellState{"login_typing", {}}, ShellState{"login_empty_fields", {kLoginMessage}},
                      ShellState{"login_no_connection", {kLoginMessage}},
                      ShellState{"login_unavailable", {kLoginMessage}}, ShellState{"login_refused", {kLoginMessage}},
                      ShellState{"login_not_registered", {kLoginMessage}}, ShellState{"login_exit", {}},
                      ShellState{"main_greeting", {}}, ShellState{"main_menu", {}}, ShellState{"main_not_open", {}},
                      ShellState{"main_exit", {}}, ShellState{"main_avatars", {}}, ShellState{"unit_menu_retry", {}},
                      ShellState{"unit_menu_states", {}},
                      ShellState{"unit_menu_medal", {kMedalMessage}}, ShellState{"page_no_connection", {}},
                      ShellState{"quiz_right", {}}, ShellState{"quiz_not_sent", {}},
                      ShellState{"quiz_wrong", {}}),
    [](const ::testing::TestParamInfo<ShellState>& i) { return i.param.name; });

}  // namespace

namespace {

// The menu buttons of the two menus: each state looks its own (drawn, not
// captioned), and only a button whose click opens something answers the
// pointer with a lighter face, a pressed face and the hand.
struct MenuButtonKind {
  std::string button;
  int frames;
  std::vector<int> working;  // the frames whose click opens something
};

class MenuButtonLooks : public EveryButtonState {
 protected:
  // The button's pixels as the screen shows them now.
  std::vector<std::uint32_t> shot(const rt::Rect& r) {
    rt::CairoRenderer cairo(1024, 768);
    cairo.render(driver.stage());
    std::vector<std::uint32_t> out;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
      for (int x = int(r.x); x < int(r.right()); ++x) out.push_back(cairo.pixel(x, y));
    return out;
  }
  // Pixels that differ by more than `by` in some colour channel.
  static int differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int by) {
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
      for (int shift : {0, 8, 16})
        if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > by) {
          ++n;
          break;
        }
    return n;
  }

  void expectLooks(const MenuButtonKind& kind) {
    SCOPED_TRACE(kind.button);
    rt::Stage& stage = driver.stage();
    rt::Clip* b = driver.clip("shell." + kind.button);
    ASSERT_NE(b, nullptr);
    const rt::Rect r = b->getBounds(nullptr);
    const double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    std::vector<std::vector<std::uint32_t>> looks;
    for (int f = 1; f <= kind.frames; ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      b->gotoAndStop(f);
      stage.pointerMove(1010, 400);
      std::vector<std::uint32_t> up = shot(r);
      for (std::size_t k = 0; k < looks.size(); ++k)
        EXPECT_GT(differing(up, looks[k], 48), 400) << "looks as frame " << k + 1 << " does";
      looks.push_back(up);
      stage.pointerMove(cx, cy);
      const std::string cursor = stage.effectiveCursor();
      std::vector<std::uint32_t> over = shot(r);
      stage.pointerDown(cx, cy);
      std::vector<std::uint32_t> down = shot(r);
      // Let go away from it: no click.
      stage.pointerMove(1010, 400);
      stage.pointerUp(1010, 400);
      bool works = std::find(kind.working.begin(), kind.working.end(), f) != kind.working.end();
      if (works) {
        EXPECT_EQ(cursor, "hand");
        EXPECT_GT(differing(over, up, 16), 4000) << "no lighter face under the pointer";
        EXPECT_GT(differing(down, over, 16), 4000) << "no pressed face";
        EXPECT_GT(differing(down, up, 16), 4000) << "no pressed face";
      } else {
        EXPECT_EQ(cursor, "arrow");
        EXPECT_EQ(differing(over, up, 0), 0) << "answers the pointer though a click does nothing";
        EXPECT_EQ(differing(down, up, 0), 0) << "looks pressed though a click does nothing";
      }
    }
  }
};

TEST_F(MenuButtonLooks, EachStateLooksItsOwnAndOnlyAWorkingButtonAnswersThePointer) {
  start();
  login();
  expectLooks({"btn_pretest1", 6, {3}});
  expectLooks({"btn_unidad", 3, {2, 3}});
  toUnitMenu();
  expectLooks({"btn_leccion1", 6, {2, 3, 4}});
  expectLooks({"btn_quiz1", 6, {3}});
}

}  // namespace
