// Message popups, the retry countdown, the exit confirmations, the avatar
// chooser, the voice link and the platform's message box.
#include <gtest/gtest.h>

#include "runtime/html_markup.h"
#include "runtime/sound.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

// Fixture whose toMenu leaves either menu with its module request still unanswered, the state from
// which the tests below try failures, closed units and exits.
class PopupTest : public ShellTest {
 protected:
  // The menu's module request of the scene shown now is the newest request.
  void toMenu(const std::string& menu) {
    loginToMain();
    if (menu == "unidad1") {
      // The unit menu is reached through the main menu, whose request is answered first. Otherwise
      // two module requests would be open and a late main menu answer could get in the way.
      answer(unitAnswer(Unit{}));
      shell().timeline().gotoAndStop(1, "unidad1");
    }
    // A fatal assertion leaves this helper but not the test that called it; the test goes on with
    // its next line.
    ASSERT_EQ(scene(), menu);
  }
  std::size_t moduleRequests() const {
    std::size_t n = 0;
    for (const auto& r : http.requests()) n += operation(r) == "obtieneDatosModulo";
    return n;
  }
};

class MenuRetries : public PopupTest, public ::testing::WithParamInterface<const char*> {};

// The count starts at 1 for a visit. Failures one to three offer the retry on frame 4, and the
// fourth switches to frame 5, which has no retry button. Each retry must send one request for the
// menu being shown, not for the other one.
TEST_P(MenuRetries, FourTransportFailuresShowRetryThriceThenGiveUp) {
  std::string menu = GetParam();
  toMenu(menu);
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    failLast();
    frames.push_back(frameOf("popMensajes"));
    EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
    // Frame 4 holds the retry button, so the click is left out once frame 5 appears.
    if (frames.back() == 4) {
      std::size_t before = sent();
      ASSERT_TRUE(click("popMensajes.mc_btn_reintento.cerrar_btn"));
      driver.step(328);
      ASSERT_EQ(sent(), before + 1);
      EXPECT_EQ(param(http.last(), "modulo"), menu == "main" ? "Level 1_u1_pretest1" : "Level 1_u1_l1");
      // Exactly one of each header, also on repeated sends, shows that a retry does not pile a
      // second copy onto the first.
      EXPECT_EQ(http.last().headerCount("SOAPAction"), 1u);
      EXPECT_EQ(http.last().headerCount("content-type"), 1u);
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{4, 4, 4, 5}));
  // Frame 5's close quits.
  EXPECT_EQ(exits, 0);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  // Quitting is merely counted in the tests, so the shell keeps running and can be visited again
  // below.
  EXPECT_EQ(exits, 1);
  // A new visit counts from 1 again.
  if (menu == "main") shell().timeline().gotoAndStop(1, "unidad1");
  // A new visit needs another scene in between. From the main menu the shell first goes to the
  // unit menu and comes back; from the unit menu this jump is itself the way out, and the line
  // after the steps goes back in. Without a fresh count, the next failure would show frame 5.
  shell().timeline().gotoAndPlay(1, "main");
  driver.step(2);
  if (menu == "unidad1") shell().timeline().gotoAndStop(1, "unidad1");
  failLast();
  EXPECT_EQ(frameOf("popMensajes"), 4);
}

INSTANTIATE_TEST_SUITE_P(BothMenus, MenuRetries, ::testing::Values("main", "unidad1"));

// The click does not send at once. It starts the countdown clip, and the request goes out when
// that clip reaches its end, in the same frame that hides the message.
TEST_F(PopupTest, TheRetrySendsOnceWhenTheCountdownEndsAndASecondClickIsIgnored) {
  toMenu("unidad1");
  failLast();
  ASSERT_EQ(frameOf("popMensajes"), 4);
  EXPECT_EQ(frameOf("popMensajes.mc_btn_reintento"), 1);
  EXPECT_EQ(frameOf("popMensajes.animacionReintentos"), 1);
  EXPECT_FALSE(driver.playing("shell.popMensajes.animacionReintentos"));
  std::size_t before = sent();
  ASSERT_TRUE(click("popMensajes.mc_btn_reintento.cerrar_btn"));
  EXPECT_EQ(frameOf("popMensajes.mc_btn_reintento"), 2);
  EXPECT_EQ(frameOf("popMensajes.animacionReintentos"), 2);
  driver.step(100);
  // The used button takes no click: a click there hits the popup, not the button.
  click("popMensajes.mc_btn_reintento");
  // The click put the clip on frame 2 and 100 steps bring it to 102. Had the second click started
  // it anew, it would stand near its beginning.
  EXPECT_EQ(frameOf("popMensajes.animacionReintentos"), 102);
  // 100 and 227 steps make 327, which puts the clip on frame 329 with nothing sent yet. One more
  // step reaches frame 330 and sends.
  driver.step(227);
  EXPECT_EQ(sent(), before) << "not before the countdown's last frame";
  EXPECT_EQ(frameOf("popMensajes"), 4);
  driver.step();
  EXPECT_EQ(sent(), before + 1) << "328 frames after the click";
  EXPECT_EQ(frameOf("popMensajes"), 1) << "hidden in the same frame";
  // A long wait afterwards shows that neither the finished countdown nor the ignored second click
  // sends another request.
  driver.step(400);
  EXPECT_EQ(sent(), before + 1);
  // A good answer then fills the menu as on the first try.
  Unit u;
  Module l1;
  l1.cod = "Level 1_u1_l1";
  l1.cursar = "1";
  u.modules = {l1};
  answer(unitAnswer(u));
  // These frames let the unit menu play from the answer up to its medal frame, where the lesson
  // buttons can be checked.
  driver.step(120);
  EXPECT_EQ(frame(), shell::kFrameUnitMedal);
  EXPECT_EQ(frameOf("btn_leccion1"), 2);
}

// The retry message is shared by different failures, but its button sends the menu's module
// request, not the call that failed. After a failed logout the child therefore sees the
// unit-not-open message again, and closing that one is what tries the logout a second time.
TEST_F(PopupTest, AFailedLogoutOffersTheRetryWhichReadsTheMenuAgain) {
  loginToMain();
  Unit closed;
  closed.cursar = "0";
  answer(unitAnswer(closed));
  ASSERT_EQ(frameOf("popMensajes"), 6);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  ASSERT_EQ(operation(http.last()), "cerrarSesion");
  failLast();
  ASSERT_EQ(frameOf("popMensajes"), 4);
  ASSERT_TRUE(click("popMensajes.mc_btn_reintento.cerrar_btn"));
  driver.step(328);
  EXPECT_EQ(operation(http.last()), "obtieneDatosModulo");
  answer(unitAnswer(closed));
  EXPECT_EQ(frameOf("popMensajes"), 6);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  EXPECT_EQ(operation(http.last()), "cerrarSesion");
  // An answer of "1" to cerrarSesion ends the visit and leads back to the login.
  answer(returnText("cerrarSesion", "1"));
  EXPECT_EQ(scene(), "login");
}

// An empty course gives message 6 on the unit menu too, and its close button logs out from there,
// with the user's id, without a return to the main menu first.
TEST_F(PopupTest, TheUnitMenusNotOpenMessageLogsOutOnTheMainMenusLoader) {
  toMenu("unidad1");
  Unit closed;
  closed.curso = "";
  answer(unitAnswer(closed));
  ASSERT_EQ(frameOf("popMensajes"), 6);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  EXPECT_EQ(operation(http.last()), "cerrarSesion");
  EXPECT_EQ(param(http.last(), "usuario_id"), "77");
  answer(returnText("cerrarSesion", "1"));
  EXPECT_EQ(frame(), shell::kFrameLogin);
}

// At the login there is no session to end, so yes quits at once, unlike on the menus, where the
// quit waits for an answer. The count of requests is zero because reaching the login sends nothing
// either.
TEST_F(PopupTest, LoginExitConfirmationQuitsOnYesAndHidesOnNo) {
  toLogin();
  ASSERT_TRUE(click("bt_exit"));
  EXPECT_EQ(frameOf("popupSalir"), 2);
  ASSERT_TRUE(click("popupSalir.bt_not"));
  EXPECT_EQ(frameOf("popupSalir"), 1);
  EXPECT_EQ(exits, 0);
  ASSERT_TRUE(click("bt_exit"));
  ASSERT_TRUE(click("popupSalir.bt_yes"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(sent(), 0u) << "the platform is not contacted";
}

// One way for the logout to end. For Answer the body is delivered as it stands; for Transport the
// request fails and the body is not used.
struct ExitCase {
  const char* name;
  enum { Answer, Transport } kind;
  std::string body;
  int popup;  // popMensajes when the application quits
};

class MenuExit : public PopupTest, public ::testing::WithParamInterface<ExitCase> {};

// Yes sends cerrarSesion and the application quits once that request is over, by an answer or by a
// failure. The wait matters: quitting earlier could cut off the request before the platform gets
// it.
TEST_P(MenuExit, ClosesTheSessionThenQuitsWhateverTheAnswer) {
  const ExitCase& c = GetParam();
  for (const char* menu : {"main", "unidad1"}) {
    // The counter is set back for each menu, so that the expected 1 belongs to this round and not
    // to the one before.
    exits = 0;
    toMenu(menu);
    ASSERT_TRUE(click("bt_exit"));
    ASSERT_EQ(frameOf("popupSalir"), 2);
    std::size_t before = sent();
    ASSERT_TRUE(click("popupSalir.bt_yes"));
    ASSERT_EQ(sent(), before + 1);
    EXPECT_EQ(operation(http.last()), "cerrarSesion");
    EXPECT_EQ(param(http.last(), "usuario_id"), "77");
    EXPECT_EQ(http.last().url, kEndpoint);
    EXPECT_EQ(http.last().headerCount("content-type"), 1u);
    EXPECT_EQ(http.last().headerCount("SOAPAction"), 1u);
    EXPECT_EQ(exits, 0) << "waits for the answer";
    // No after yes hides the question but does not cancel the request.
    ASSERT_TRUE(click("popupSalir.bt_not"));
    EXPECT_EQ(frameOf("popupSalir"), 1);
    if (c.kind == ExitCase::Transport) failLast();
    else answer(c.body);
    EXPECT_EQ(exits, 1) << menu;
    // A readable answer leaves popMensajes on 1, even a "0" that says the session was not closed.
    // An unreadable or missing one puts up the retry message, but the quit still happens.
    EXPECT_EQ(frameOf("popMensajes"), c.popup);
    shell().timeline().gotoAndPlay(1, "login");
  }
}

// "NotClosed" and "Unreachable" are the rows that keep a child from being held in the application
// by a platform that refuses or is down.
INSTANTIATE_TEST_SUITE_P(Table, MenuExit,
                         ::testing::Values(ExitCase{"Closed", ExitCase::Answer, returnText("cerrarSesion", "1"), 1},
                                           ExitCase{"NotClosed", ExitCase::Answer, returnText("cerrarSesion", "0"), 1},
                                           ExitCase{"NoXml", ExitCase::Answer, "Service Unavailable", 4},
                                           ExitCase{"EmptyAnswer", ExitCase::Answer, "", 4},
                                           ExitCase{"Unreachable", ExitCase::Transport, "", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, AQuestionShownAgainAfterYesAndNoStillQuitsOnTheFirstAnswer) {
  toMenu("main");
  ASSERT_TRUE(click("bt_exit"));
  ASSERT_TRUE(click("popupSalir.bt_yes"));
  // The exit request is kept by index, so the answer below goes to it by number whatever else is
  // sent in the meantime.
  std::size_t firstExit = sent() - 1;
  ASSERT_EQ(operation(request(firstExit)), "cerrarSesion");
  ASSERT_TRUE(click("popupSalir.bt_not"));
  // The child opens the question again and leaves it open.
  ASSERT_TRUE(click("bt_exit"));
  ASSERT_EQ(frameOf("popupSalir"), 2);
  EXPECT_EQ(sent(), firstExit + 1) << "showing the question sends nothing";
  ASSERT_TRUE(http.answer(firstExit, 200, returnText("cerrarSesion", "1")));
  driver.step();
  // The pending exit belongs to the first yes, not to the question on screen, so its answer quits
  // although the reopened question has not been answered.
  EXPECT_EQ(exits, 1);
}

TEST_F(PopupTest, FrameFivesCloseOnlyQuitsAndFrameSixsOnlyEndsTheSession) {
  toMenu("main");
  // Both messages are shown one after the other without a close between them. Their close buttons
  // have the same name, so a handler left over from frame 5 would quit when frame 6 is closed;
  // going back to 5 tests the opposite case.
  shell().showMessage(5);
  shell().showMessage(6);
  std::size_t before = sent();
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  EXPECT_EQ(exits, 0) << "frame 6 does not quit";
  ASSERT_EQ(sent(), before + 1);
  EXPECT_EQ(operation(http.last()), "cerrarSesion");
  shell().showMessage(5);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(sent(), before + 1) << "frame 5 sends nothing";
}

TEST_F(PopupTest, AnExitThatCannotBeSentLeavesTheQuestionOpen) {
  toMenu("main");
  ASSERT_TRUE(click("bt_exit"));
  // The next request is refused before it starts, so nothing is counted as sent and no answer will
  // ever come. The question must stay on frame 2, and the refused try must not count as a running
  // exit, or the second yes would do nothing.
  http.refuseNext();
  std::size_t before = sent();
  ASSERT_TRUE(click("popupSalir.bt_yes"));
  EXPECT_EQ(sent(), before);
  EXPECT_EQ(frameOf("popupSalir"), 2);
  EXPECT_EQ(exits, 0);
  ASSERT_TRUE(click("popupSalir.bt_yes"));
  answer(returnText("cerrarSesion", "1"));
  EXPECT_EQ(exits, 1);
}

// ---- avatar chooser

TEST_F(PopupTest, TheAvatarChosenOnTheMainMenuShowsOnTheUnitMenuUntilLogout) {
  // The sound service watches the driver's stage and is set up before the login, so it is in place
  // when the avatar sounds start. The audio is declared first because the service uses it and
  // locals are destroyed in reverse order.
  rt::RecordingAudio audio(driver.clock());
  rt::SoundService sounds(driver.stage(), audio);
  loginToMain();
  Unit u;
  // A pretest still to take but already passed opens the unit in sequence, which the later move to
  // the unit menu needs.
  u.modules = {pretest("1", "0", "1")};
  answer(unitAnswer(u));
  ASSERT_EQ(frameOf("btn_unidad"), 2);
  EXPECT_EQ(frameOf("avatar_mc"), 1);
  ASSERT_TRUE(click("avatar_popup_btn"));
  ASSERT_EQ(frameOf("popAvatar_mc"), 2);
  EXPECT_EQ(frameOf("popAvatar_mc.avatar_mc"), 1);
  // Each of the forty buttons carries its own small picture, which must stand on the frame with
  // the button's number.
  for (int n = 1; n <= 40; ++n)
    EXPECT_EQ(frameOf("popAvatar_mc.avatar" + std::to_string(n) + "_btn.avatar_mc"), n) << "button " << n;
  ASSERT_TRUE(click("popAvatar_mc.avatar7_btn"));
  EXPECT_EQ(shell().myAvatar, 7);
  EXPECT_EQ(frameOf("avatar_mc"), 7);
  EXPECT_EQ(frameOf("popAvatar_mc.avatar_mc"), 7);
  // The picks checked in these tests share six sounds in turn, as (n - 1) % 6 + 1: avatar 7 gives
  // 1, 40 gives 4, 12 gives 6 and 3 gives 3.
  EXPECT_EQ(frameOf("popAvatar_mc.sonido1_btn"), 2);
  ASSERT_TRUE(click("popAvatar_mc.avatar40_btn"));
  EXPECT_EQ(frameOf("popAvatar_mc.sonido4_btn"), 2);
  EXPECT_EQ(frameOf("popAvatar_mc.sonido1_btn"), 2) << "the other sounds are not stopped";
  driver.step();
  EXPECT_TRUE(sounds.isPlaying("avatar_sonido1"));
  EXPECT_TRUE(sounds.isPlaying("avatar_sonido4"));
  ASSERT_TRUE(click("popAvatar_mc.avatar12_btn"));
  EXPECT_EQ(frameOf("popAvatar_mc.sonido6_btn"), 2);
  ASSERT_TRUE(click("popAvatar_mc.cerrar_btn"));
  driver.step();
  EXPECT_EQ(frameOf("popAvatar_mc"), 1);
  // Closing puts all six sound clips back on frame 1, including those of earlier picks, while the
  // last pick, 12, remains chosen.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(frameOf("popAvatar_mc.sonido" + std::to_string(k) + "_btn"), 1);
  EXPECT_FALSE(sounds.isPlaying("avatar_sonido1")) << "closing silences them";
  EXPECT_FALSE(sounds.isPlaying("avatar_sonido4"));
  EXPECT_EQ(shell().myAvatar, 12);
  // The unit menu shows it, and the main menu again after it.
  ASSERT_TRUE(click("btn_unidad"));
  ASSERT_EQ(scene(), "unidad1");
  EXPECT_EQ(frameOf("avatar_mc"), 12);
  ASSERT_TRUE(click("btn_back"));
  driver.step(2);
  EXPECT_EQ(frameOf("avatar_mc"), 12);
  ASSERT_TRUE(click("avatar_popup_btn"));
  EXPECT_EQ(frameOf("popAvatar_mc.avatar_mc"), 12) << "the preview opens on the chosen avatar";
  // Logout forgets it.
  shell().timeline().gotoAndPlay(1, "login");
  // The reset happens on reaching the login, before anybody logs in, so the next child does not
  // start with the avatar of the one before.
  EXPECT_EQ(shell().myAvatar, 1);
  // The login is done by hand here, with its three answers in the order the shell asks for them:
  // the service address, the user's data and the connection check. Two frames later the main menu
  // shows the default avatar.
  typeLogin("ana", "x");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  answer(loginAnswer(Login{}));
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  EXPECT_EQ(frameOf("avatar_mc"), 1);
}

TEST_F(PopupTest, AvatarPicksLeaveTheVolumeAsALessonPageLeftIt) {
  loginToMain();
  answer(unitAnswer(Unit{}));
  // The mixer is muted as a lesson page might leave it. The pick still starts its sound clip, but
  // must not turn the volume back up.
  mixer.vol = 0;
  ASSERT_TRUE(click("avatar_popup_btn"));
  ASSERT_TRUE(click("popAvatar_mc.avatar3_btn"));
  EXPECT_EQ(frameOf("popAvatar_mc.sonido3_btn"), 2);
  EXPECT_EQ(mixer.vol, 0);
  EXPECT_EQ(shell().myAvatar, 3);
}

// ---- voice link

class VoiceLinkTest : public PopupTest {
 protected:
  // Opens the main menu with the voice link showing. Flag and address come with the login, but the
  // link appears after the module answer, so both steps are needed before a press.
  void showVoiceLink(const std::string& url) {
    Login l;
    l.vozFlag = "1";
    l.vozUrl = url;
    // The id holds a space and an ampersand on purpose: put into the query as they are, the
    // ampersand would start a new parameter and cut the id short.
    l.id = "77 & x";
    loginToMain(l);
    answer(unitAnswer(Unit{}));
    ASSERT_EQ(frameOf("url_voz_mc"), 2);
  }
};

TEST_F(VoiceLinkTest, OpensTheAddressWithTheChildsIdInItsQueryEachPress) {
  showVoiceLink("https://voz.example/grabar?curso=101#inicio");
  ASSERT_TRUE(click("url_voz_mc.btn_url_voz"));
  ASSERT_TRUE(click("url_voz_mc.btn_url_voz"));
  ASSERT_EQ(browser.opened.size(), 2u);
  // The address already has a query, so the id is joined with an ampersand, and it goes in front
  // of the fragment, since whatever follows the hash sign is not sent to the server. Space becomes
  // %20 and the ampersand %26.
  EXPECT_EQ(browser.opened[0], "https://voz.example/grabar?curso=101&id_usuario=77%20%26%20x#inicio");
  // The second press must give the same address; an id added to the stored address would appear
  // twice here.
  EXPECT_EQ(browser.opened[1], browser.opened[0]);
  EXPECT_EQ(frameOf("popMensajes"), 1);
  EXPECT_EQ(scene(), "main");
}

// Addresses with another scheme, a relative path and an empty text are all turned down before the
// opener is called. The child sees the retry message instead of a button that seems dead.
TEST_F(VoiceLinkTest, AnAddressThatIsNoWebAddressIsNotOpened) {
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "", "ftp://voz.example/x", "/voz"}) {
    browser.opened.clear();
    showVoiceLink(url);
    ASSERT_TRUE(click("url_voz_mc.btn_url_voz"));
    EXPECT_TRUE(browser.opened.empty()) << url;
    EXPECT_EQ(frameOf("popMensajes"), 4) << url;
    shell().timeline().gotoAndPlay(1, "login");
  }
}

TEST_F(VoiceLinkTest, AnOpenerThatCannotStartShowsTheRetryMessage) {
  showVoiceLink("https://voz.example/grabar");
  // The address is a proper one, but the opener reports failure. The message is the same as for a
  // failed request, and its retry reads the main menu's modules again instead of opening the
  // address.
  browser.succeed = false;
  ASSERT_TRUE(click("url_voz_mc.btn_url_voz"));
  EXPECT_EQ(frameOf("popMensajes"), 4);
  ASSERT_TRUE(click("popMensajes.mc_btn_reintento.cerrar_btn"));
  driver.step(328);
  EXPECT_EQ(param(http.last(), "modulo"), "Level 1_u1_pretest1");
}

// ---- the platform's message box

TEST_F(PopupTest, APlatformMessageWithScriptAndLinkIsInertText) {
  Login l;
  l.mensajeFlag = "1";
  l.mensaje = "<![CDATA[<p>Hola <b>Ana</b></p><script>alert('x')</script><a href=\"https://mal.example\">aqui</a>"
              "<img src=\"https://mal.example/p.png\">]]>";
  loginToMain(l);
  answer(unitAnswer(Unit{}));
  rt::TextField* area = field("popMensajePlataforma_mc.cajaTexto");
  ASSERT_NE(area, nullptr);
  // The check is made on the markup that the text is turned into for drawing. Script, link target
  // and image must be gone there, while the bold name and the link's visible words remain.
  std::string markup = rt::htmlToPangoMarkup(area->htmlText());
  EXPECT_EQ(markup.find("<script"), std::string::npos) << markup;
  EXPECT_EQ(markup.find("href"), std::string::npos) << markup;
  EXPECT_EQ(markup.find("<img"), std::string::npos) << markup;
  EXPECT_NE(markup.find("<b>Ana</b>"), std::string::npos) << markup;
  EXPECT_NE(area->text().find("aqui"), std::string::npos);
  EXPECT_TRUE(browser.opened.empty());
  // One area each showing; the close removes it.
  ASSERT_TRUE(click("popMensajePlataforma_mc.cerrar_btn"));
  EXPECT_EQ(field("popMensajePlataforma_mc.cajaTexto"), nullptr);
  shell().respuesta_plataforma = "segundo";
  // Moving the clip to frame 2 directly shows the box again without a new login, and the area must
  // be built from respuesta_plataforma as it is now, not from the first text.
  driver.clip("shell.popMensajePlataforma_mc")->gotoAndStop(2);
  rt::TextField* again = field("popMensajePlataforma_mc.cajaTexto");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->htmlText(), "segundo");
  int areas = 0;
  auto* box = driver.clip("shell.popMensajePlataforma_mc");
  // Each comparison adds 1 or 0. An area left over from the first showing would make the sum 2 and
  // could hide behind the new one.
  for (int i = 0; i < box->numChildren(); ++i) areas += box->getChildAt(i)->name == "cajaTexto";
  EXPECT_EQ(areas, 1);
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), again) << "the topmost child";
}

// The flag decides whether the box opens, not the length of the text, and the area is created even
// when there is nothing to put in it.
TEST_F(PopupTest, AnEmptyMessageWithTheFlagShowsAnEmptyBox) {
  Login l;
  l.mensajeFlag = "1";
  l.mensaje = "";
  loginToMain(l);
  answer(unitAnswer(Unit{}));
  EXPECT_EQ(frameOf("popMensajePlataforma_mc"), 2);
  ASSERT_NE(field("popMensajePlataforma_mc.cajaTexto"), nullptr);
  EXPECT_EQ(field("popMensajePlataforma_mc.cajaTexto")->htmlText(), "");
}

}  // namespace
}  // namespace shelltest
