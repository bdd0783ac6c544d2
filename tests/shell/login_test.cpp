// Start-up, the login chain with every outcome, and logout.
#include <gtest/gtest.h>

#include "platform/settings.h"
#include "runtime/recording_renderer.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest {
namespace {

using LoginTest = ShellTest;

// The clip plays from the intro to the login frame and has to stop there, which the 30 extra steps
// show. The expectations on requests and popups come before typeLogin, because that helper also
// presses the login button.
TEST_F(LoginTest, OpeningPlaysToTheLoginFrameAndWaits) {
  EXPECT_EQ(driver.stage().frameRate(), 24);
  EXPECT_EQ(scene(), "intro");
  toLogin();
  EXPECT_EQ(scene(), "login");
  driver.step(30);
  EXPECT_EQ(frame(), shell::kFrameLogin);
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
  EXPECT_EQ(frameOf("popMensajes"), 1);
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(shell().reintentos, 1u);
  EXPECT_EQ(shell().myAvatar, 1);
  // The directory address comes from the platform settings; the endpoint for later calls is known
  // only when the directory has answered.
  EXPECT_EQ(shell().urlSoapServerIxo, platform::directoryUrl());
  ASSERT_NE(field("user"), nullptr);
  ASSERT_NE(field("pass"), nullptr);
  EXPECT_EQ(field("user")->type, rt::TextField::Input);
  EXPECT_EQ(field("pass")->type, rt::TextField::Input);
  EXPECT_FALSE(field("user")->displayAsPassword);
  EXPECT_TRUE(field("pass")->displayAsPassword);
  // The name is left empty and the password filled, just to have text in the masked field.
  typeLogin("", "abc");
  EXPECT_EQ(field("pass")->displayText().find("abc"), std::string::npos) << "masked";
}

// Login is a chain in which each answer triggers the next request: the directory gives the
// endpoint, login gives the user id, and the connection check opens the main menu. Counting the
// requests after each answer shows that no call is sent early.
TEST_F(LoginTest, AcceptedLoginSendsTheThreeCallsInOrderAndReachesTheMainMenu) {
  toLogin();
  // Name and password hold characters that have a meaning in XML. Put into the request unescaped,
  // "<&>" would break the body, so reading back the same text shows that they are escaped.
  typeLogin("ana<&>", "s3cr&t");
  EXPECT_EQ(frameOf("login_datos_mc"), 2);
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(request(0).url, platform::directoryUrl());
  EXPECT_EQ(operation(request(0)), "obtieneWSUsuario");
  EXPECT_EQ(param(request(0), "usuario"), "ana<&>");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  EXPECT_EQ(shell().urlIxoSoap, kEndpoint);
  // The endpoint is kept twice, in the shell and in the session that movies read, and both must
  // agree.
  EXPECT_EQ(shell().session().urlIxoSoapApp, kEndpoint);
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(request(1).url, kEndpoint);
  EXPECT_EQ(operation(request(1)), "login");
  EXPECT_EQ(param(request(1), "usuario"), "ana<&>");
  EXPECT_EQ(param(request(1), "clave"), "s3cr&t");
  EXPECT_EQ(param(request(1), "modulo"), "Level 1_u1_l1");
  answer(loginAnswer(Login{}));
  ASSERT_EQ(sent(), 3u);
  EXPECT_EQ(operation(request(2)), "verificaConexion");
  EXPECT_EQ(param(request(2), "usuario_id"), "77");
  EXPECT_EQ(request(2).url, kEndpoint);
  // An accepted login is not enough to leave the scene; the check has to pass first.
  EXPECT_EQ(scene(), "login");
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  EXPECT_EQ(scene(), "main");
  ASSERT_EQ(sent(), 4u);
  // The fourth request belongs to the main menu, which asks for its module data on entry.
  EXPECT_EQ(operation(request(3)), "obtieneDatosModulo");
  EXPECT_EQ(param(request(3), "usuario_id"), "77");
  EXPECT_EQ(param(request(3), "modulo"), "Level 1_u1_pretest1");
  EXPECT_EQ(shell().session().idUsuarioApp, "77");
  EXPECT_EQ(shell().v_id_usuario, "77");
  EXPECT_EQ(shell().targetMenu, "main");
  for (std::size_t i = 0; i < sent(); ++i) {
    EXPECT_EQ(request(i).headerCount("content-type"), 1u);
    EXPECT_EQ(request(i).header("content-type"), "text/xml");
    EXPECT_EQ(request(i).headerCount("SOAPAction"), 1u);
    EXPECT_EQ(request(i).header("SOAPAction"), "/soap/action/query");
  }
  // The password never reaches the developer console.
  for (const auto& line : debug) EXPECT_EQ(line.find("s3cr"), std::string::npos) << line;
  // The fields keep their text after an accepted login (they leave with the scene).
  EXPECT_EQ(shell().v_clave, "s3cr&t");
}

// Nothing is typed and the button is pressed directly. The press ends in a message before any
// request is made, so the form stays ready and the retry counter stays at 1.
TEST_F(LoginTest, BothFieldsEmptyShowFrameThreeAndSendNothing) {
  toLogin();
  ASSERT_TRUE(click("login_btn"));
  EXPECT_EQ(frameOf("popMensajes"), 3);
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
  EXPECT_EQ(sent(), 0u);
  EXPECT_EQ(shell().reintentos, 1u);
}

// The empty-form message needs both fields to be empty. With a name alone the chain runs as usual
// and the platform decides about the missing password.
TEST_F(LoginTest, OnlyThePasswordEmptyStillAsksThePlatform) {
  toLogin();
  typeLogin("ana", "");
  ASSERT_EQ(sent(), 1u);
  answer(returnText("obtieneWSUsuario", kEndpoint));
  ASSERT_EQ(sent(), 2u);
  EXPECT_EQ(param(request(1), "clave"), "");
  Login refused;
  refused.valida = "0";
  // In a refused answer, with valida "0", the id field carries the message for the user instead of
  // an id.
  refused.id = "Escribe tu clave.";
  answer(loginAnswer(refused));
  EXPECT_EQ(frameOf("popMensajes"), 6);
  EXPECT_EQ(field("popMensajes.mensajePopup")->text(), "Escribe tu clave.");
  EXPECT_EQ(field("user")->text(), "");
  EXPECT_EQ(field("pass")->text(), "");
}

TEST_F(LoginTest, ANewLoginFrameCountsDirectoryFailuresFromOneAgain) {
  toLogin();
  typeLogin("ana", "x");
  std::vector<int> frames;
  // typeLogin has already pressed the button for the first failure, so the loop presses it only
  // from the second one on.
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      ASSERT_TRUE(click("login_btn"));
    }
    failLast();
    frames.push_back(frameOf("popMensajes"));
  }
  // The first three failures ask the user to try again with frame 4; the fourth shows frame 5.
  EXPECT_EQ(frames, (std::vector<int>{4, 4, 4, 5}));
  // Logged in after all, then out through the not-open message.
  ASSERT_TRUE(click("login_btn"));
  answer(returnText("obtieneWSUsuario", kEndpoint));
  answer(loginAnswer(Login{}));
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  Unit closed;
  // A unit that is not open brings up a message whose close button logs the user out. This leads
  // back to the login frame without building a new shell.
  closed.cursar = "0";
  answer(unitAnswer(closed));
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  answer(returnText("cerrarSesion", "1"));
  ASSERT_EQ(frame(), shell::kFrameLogin);
  EXPECT_EQ(shell().reintentos, 1u);
  typeLogin("ana", "x");
  failLast();
  // This is the fifth directory failure for this shell but the first since the new login frame, so
  // it shows 4. A counter carried over from before would give 5.
  EXPECT_EQ(frameOf("popMensajes"), 4);
}

TEST_F(LoginTest, UnreachableDirectoryCountsFourFourFourFiveFive) {
  toLogin();
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(click("login_btn")) << i;  // the fields keep their text
    // The first press finds both fields empty and sends nothing. typeLogin then fills them and
    // presses again, so the first round also ends with one request waiting.
    if (i == 0) {
      ASSERT_EQ(sent(), 0u);  // both empty: type them first
      typeLogin("ana", "x");
    }
    // A new press hides the message left by the one before: the empty-form message in the first
    // round, the failure message in later ones.
    EXPECT_EQ(frameOf("popMensajes"), 1);
    failLast();
    frames.push_back(frameOf("popMensajes"));
    // Frame 1 is the form ready for input and frame 2 the waiting state. A failure must bring it
    // back to 1, or the next round's press would not start an attempt.
    EXPECT_EQ(frameOf("login_datos_mc"), 1);
  }
  EXPECT_EQ(frames, (std::vector<int>{4, 4, 4, 5, 5}));
  // Five rounds and five requests: the press on the empty form added none.
  ASSERT_EQ(sent(), 5u);
  for (std::size_t i = 0; i < sent(); ++i) {
    EXPECT_EQ(operation(request(i)), "obtieneWSUsuario");
    EXPECT_EQ(request(i).headerCount("content-type"), 1u);
    EXPECT_EQ(request(i).headerCount("SOAPAction"), 1u);
  }
}

TEST_F(LoginTest, NotRegisteredShowsTheTwoLineMessageAndKeepsTheFields) {
  toLogin();
  typeLogin("nadie", "x");
  // The directory answers "0" for a name it does not know. The chain ends there with a single
  // request, since there is no endpoint to log in to.
  answer(returnText("obtieneWSUsuario", "0"));
  EXPECT_EQ(sent(), 1u);
  EXPECT_EQ(frameOf("popMensajes"), 6);
  ASSERT_NE(field("popMensajes.mensajePopup"), nullptr);
  EXPECT_EQ(field("popMensajes.mensajePopup")->text(),
            "Atenci\xC3\xB3n:\nUsuario no registrado en Plataforma, contacta a tu docente.");
  // Both fields keep their text here, unlike after a refused login, which empties them.
  EXPECT_EQ(field("user")->text(), "nadie");
  EXPECT_EQ(field("pass")->text(), "x");
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
}

TEST_F(LoginTest, RefusedLoginShowsThePlatformTextAsPlainTextAndEmptiesBothFields) {
  toLogin();
  typeLogin("ana", "mala");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  Login refused;
  refused.valida = "0";
  // The text contains tags to show that it is displayed letter for letter: the field is not an
  // HTML field and its text equals the platform's string.
  refused.id = "<b>Clave incorrecta</b> <script>alert(1)</script>";
  answer(loginAnswer(refused));
  EXPECT_EQ(sent(), 2u);
  EXPECT_EQ(frameOf("popMensajes"), 6);
  rt::TextField* msg = field("popMensajes.mensajePopup");
  ASSERT_NE(msg, nullptr);
  EXPECT_FALSE(msg->isHtml());
  EXPECT_EQ(msg->text(), refused.id);
  EXPECT_EQ(field("user")->text(), "");
  EXPECT_EQ(field("pass")->text(), "");
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
  // The next press hides the message first.
  typeLogin("ana", "buena");
  EXPECT_EQ(frameOf("popMensajes"), 1);
}

// Each outcome of the chain other than success, and the frame it shows.
struct ChainCase {
  // Used as the generated test's name, so it must be unique and made of letters and digits.
  const char* name;
  int step;  // 0 directory, 1 login, 2 check
  // Body answers the request with the text in body, Transport makes a request fail that was
  // already sent, and Refused turns the request down at the moment of sending.
  enum Kind { Body, Transport, Refused } kind;
  std::string body;
  // The popMensajes frame expected at the end: 4 or 5 in this table.
  int frame;
};

class LoginFailures : public ShellTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(LoginFailures, ShowTheirFrame) {
  const ChainCase& c = GetParam();
  toLogin();
  // Gives the good answer to steps before the failing one and the case's failure to the step
  // itself. For LoginTransport, step 1, the directory is answered well, the login request fails,
  // and the check is not reached.
  auto act = [&](int step, const std::string& good) {
    if (step < c.step) return answer(good);
    if (c.kind == ChainCase::Transport) return failLast();
    return answer(c.body);
  };
  // refuseNext has to be set before the event that sends the request it should hit. The directory
  // request is sent by the button press, so this comes before typeLogin.
  if (c.step == 0 && c.kind == ChainCase::Refused) http.refuseNext();
  typeLogin("ana", "x");
  if (!(c.step == 0 && c.kind == ChainCase::Refused)) {
    if (c.step == 1 && c.kind == ChainCase::Refused) {
      // The directory's answer is what sends the login request, so the refusal is set just before
      // it. For the check, the login answer plays the same part.
      http.refuseNext();
      answer(returnText("obtieneWSUsuario", kEndpoint));
    } else if (c.step == 2 && c.kind == ChainCase::Refused) {
      answer(returnText("obtieneWSUsuario", kEndpoint));
      http.refuseNext();
      answer(loginAnswer(Login{}));
    } else {
      act(0, returnText("obtieneWSUsuario", kEndpoint));
      if (c.step >= 1) act(1, loginAnswer(Login{}));
      if (c.step >= 2) act(2, returnText("verificaConexion", "1"));
    }
  }
  // A few frames more, to show that a failed chain does not reach the main menu late.
  driver.step(3);
  EXPECT_EQ(scene(), "login");
  EXPECT_EQ(frameOf("popMensajes"), c.frame);
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
  // Holds for the directory cases in this table as well: a refused send or an unreadable answer
  // shows frame 4 but is not counted.
  EXPECT_EQ(shell().reintentos, 1u) << "only the directory's transport failures count";
}

// Failed or refused sends show frame 4 at each step. Unreadable answers differ by step: 4 for the
// directory and the check, 5 for the login. A login answer that can be read but lacks its data,
// and a check answer other than 1, give 5. The size case is a good login answer padded with spaces
// beyond the limit, so its length alone makes it fail.
INSTANTIATE_TEST_SUITE_P(
    Table, LoginFailures,
    ::testing::Values(
        ChainCase{"DirectoryRefused", 0, ChainCase::Refused, "", 4},
        ChainCase{"DirectoryNoXml", 0, ChainCase::Body, "<<not xml", 4},
        ChainCase{"DirectoryHeaderFirst", 0, ChainCase::Body,
                  "<e><h/><b><r><return>x</return></r></b></e>", 4},
        ChainCase{"LoginTransport", 1, ChainCase::Transport, "", 4},
        // A peer that sends more than the transport reads: the transport failure's popup.
        ChainCase{"LoginAnswerPastTheSizeLimit", 1, ChainCase::Body,
                  loginAnswer(Login{}) + std::string(rt::HttpClient::kDefaultAnswerLimit, ' '), 4},
        ChainCase{"LoginRefusedSend", 1, ChainCase::Refused, "", 4},
        ChainCase{"LoginNoXml", 1, ChainCase::Body, "Internal error", 5},
        ChainCase{"LoginAcceptedWithoutData", 1, ChainCase::Body,
                  soap("login", "<return><valida>1</valida><id>77</id></return>"), 5},
        ChainCase{"LoginNoReturn", 1, ChainCase::Body, soap("login", ""), 5},
        ChainCase{"LoginEmptyRecord", 1, ChainCase::Body, soap("login", "<return></return>"), 5},
        ChainCase{"LoginRefusedWithoutMessage", 1, ChainCase::Body,
                  soap("login", "<return><valida>0</valida></return>"), 5},
        ChainCase{"CheckTransport", 2, ChainCase::Transport, "", 4},
        ChainCase{"CheckRefusedSend", 2, ChainCase::Refused, "", 4},
        ChainCase{"CheckNoXml", 2, ChainCase::Body, "", 4},
        ChainCase{"CheckZero", 2, ChainCase::Body, returnText("verificaConexion", "0"), 5},
        ChainCase{"CheckWord", 2, ChainCase::Body, returnText("verificaConexion", "ok"), 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginTest, AnEndpointThatIsNoAllowedAddressIsNeverSentTo) {
  // An empty directory answer is no "0": the login is attempted, but nothing
  // leaves for an address that is not https (or plain http to this machine).
  for (const std::string& endpoint : {std::string(), std::string("http://colegio.example/ws"),
                                     std::string("file:///etc/passwd")}) {
    toLogin();
    std::size_t before = sent();
    // True in the first round only, because each round adds one directory request. Later rounds
    // reuse the text that is still in the fields.
    if (before == 0) typeLogin("ana", "x");
    else ASSERT_TRUE(click("login_btn"));  // the fields keep their text
    answer(returnText("obtieneWSUsuario", endpoint));
    driver.step(2);
    // One more request is the directory call alone. A login sent to the endpoint from the answer
    // would make it two.
    EXPECT_EQ(sent(), before + 1) << endpoint;
    EXPECT_EQ(frameOf("popMensajes"), 5) << endpoint;
    EXPECT_EQ(frameOf("login_datos_mc"), 1);
  }
}

TEST_F(LoginTest, TenLoginTransportFailuresShowFrameFourEachTime) {
  toLogin();
  typeLogin("ana", "x");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  // Ten failures in a row stay at frame 4, while the directory's own failures change to 5 at the
  // fourth: login failures are not counted. Each retry starts at the directory again, so it has to
  // be answered before the next login request can fail.
  for (int i = 0; i < 10; ++i) {
    failLast();
    EXPECT_EQ(frameOf("popMensajes"), 4) << i;
    ASSERT_TRUE(click("login_btn"));
    answer(returnText("obtieneWSUsuario", kEndpoint));
  }
}

TEST_F(LoginTest, CheckAnsweredZeroStaysAndANewPressRepeatsAllThreeCalls) {
  toLogin();
  typeLogin("ana", "x");
  answer(returnText("obtieneWSUsuario", kEndpoint));
  answer(loginAnswer(Login{}));
  answer(returnText("verificaConexion", "0"));
  EXPECT_EQ(frameOf("popMensajes"), 5);
  driver.step(5);
  EXPECT_EQ(frame(), shell::kFrameLogin);
  ASSERT_TRUE(click("login_btn"));
  answer(returnText("obtieneWSUsuario", kEndpoint));
  answer(loginAnswer(Login{}));
  // Three calls from the first attempt and three from the second. The known endpoint and user id
  // are not reused; requests 3 to 5 repeat the order of 0 to 2.
  ASSERT_EQ(sent(), 6u);
  EXPECT_EQ(operation(request(3)), "obtieneWSUsuario");
  EXPECT_EQ(operation(request(4)), "login");
  EXPECT_EQ(operation(request(5)), "verificaConexion");
}

TEST_F(LoginTest, LogoutAndANewLoginResetTheSession) {
  Login first;
  first.id = "77";
  loginToMain(first);
  // Any avatar other than 1 will do: it makes the reset to 1 after logout visible.
  shell().chooseAvatar(9);
  // The main menu says the unit is not open: its close ends the session.
  Unit closed;
  closed.cursar = "0";
  answer(unitAnswer(closed));
  ASSERT_EQ(frameOf("popMensajes"), 6);
  ASSERT_TRUE(click("popMensajes.cerrar_btn"));
  ASSERT_EQ(operation(http.last()), "cerrarSesion");
  // The logout request still needs the user id and the endpoint, so both may be cleared only after
  // it has been sent.
  EXPECT_EQ(param(http.last(), "usuario_id"), "77");
  EXPECT_EQ(http.last().url, kEndpoint);
  answer(returnText("cerrarSesion", "1"));
  EXPECT_EQ(frame(), shell::kFrameLogin);
  EXPECT_EQ(shell().myAvatar, 1);
  EXPECT_EQ(shell().targetMenu, "");
  EXPECT_EQ(shell().reintentos, 1u);
  // The shell's copies and the session's must both be empty, or the next user could start with the
  // last one's id or endpoint.
  EXPECT_EQ(shell().urlIxoSoap, "");
  EXPECT_EQ(shell().session().idUsuarioApp, "");
  EXPECT_EQ(shell().session().urlIxoSoapApp, "");
  EXPECT_EQ(frameOf("popMensajes"), 1);
  // The fields are new and empty.
  EXPECT_EQ(field("user")->text(), "");

  typeLogin("luis", "y");
  // The second user gets a different endpoint, so a request that still used the first one would
  // show.
  answer(returnText("obtieneWSUsuario", "https://otro.example/ws"));
  Login second;
  second.id = "88";
  second.nombre = "Luis";
  answer(loginAnswer(second));
  // The last request at this point is the connection check, sent after the login was accepted; it
  // too must go to the new endpoint.
  EXPECT_EQ(http.last().url, "https://otro.example/ws");
  answer(returnText("verificaConexion", "1"));
  driver.step(2);
  EXPECT_EQ(scene(), "main");
  EXPECT_EQ(shell().session().idUsuarioApp, "88");
  EXPECT_EQ(shell().v_id_usuario, "88");
  EXPECT_EQ(shell().session().urlIxoSoapApp, "https://otro.example/ws");
  EXPECT_EQ(frameOf("avatar_mc"), 1);
  EXPECT_EQ(field("nombre_txt")->text(), "Hi Luis!");
}

TEST_F(LoginTest, LogoutRefusedOrUnreadableShowsGiveUp) {
  // A readable "0" and a body that is no XML at all have to end the same way: the user stays in
  // the main menu with the give-up message.
  for (const std::string& body : {returnText("cerrarSesion", "0"), std::string("garbage")}) {
    loginToMain();
    Unit closed;
    // An empty curso closes the unit just as cursar "0" does in the logout test above, and leads
    // to the same message.
    closed.curso = "";
    answer(unitAnswer(closed));
    ASSERT_EQ(frameOf("popMensajes"), 6);
    ASSERT_TRUE(click("popMensajes.cerrar_btn"));
    answer(body);
    EXPECT_EQ(frameOf("popMensajes"), 5);
    EXPECT_EQ(frameOf("loading_lecciones_mc"), 2);
    EXPECT_EQ(scene(), "main");
    EXPECT_EQ(exits, 0);
    // The same close button now quits the program, because the popup shows frame 5; on frame 6 it
    // asked for the logout.
    ASSERT_TRUE(click("popMensajes.cerrar_btn"));
    EXPECT_EQ(exits, 1);
    // Start again for the next case.
    shell().timeline().gotoAndPlay(1, "login");
    // The counter belongs to the fixture and would carry over, so the second case could not expect
    // 0 and then 1.
    exits = 0;
  }
}

// Tab and Shift+Tab as on any desktop form: the password is never typed into
// the user name in clear because the focus stayed there.
TEST_F(LoginTest, TabAndShiftTabMoveTheFocusBetweenTheTwoFields) {
  toLogin();
  rt::Stage& stage = driver.stage();
  // The fields are fetched once and the pointers kept, which works as long as the test stays on
  // the login frame that owns them.
  rt::TextField* user = field("user");
  rt::TextField* pass = field("pass");
  ASSERT_TRUE(user && pass);
  driver.key(rt::key::Tab);  // nothing focused yet: the first field
  EXPECT_EQ(stage.focus(), user);
  driver.type("ana");
  driver.key(rt::key::Tab);
  EXPECT_EQ(stage.focus(), pass);
  driver.type("secreta");
  EXPECT_EQ(user->text(), "ana");
  EXPECT_EQ(pass->text(), "secreta");
  EXPECT_TRUE(pass->displayAsPassword);
  // Seven bullets for the seven letters of "secreta": the mask keeps the length and hides the
  // text.
  EXPECT_EQ(pass->displayText(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
  rt::RecordingRenderer screen;
  // The drawn screen is checked as well as the field, since the caret and the masking matter in
  // what the renderer receives.
  screen.render(stage);
  ASSERT_NE(screen.find("shell.pass"), nullptr);
  EXPECT_TRUE(screen.find("shell.pass")->caret) << "the focused field shows its caret";
  EXPECT_FALSE(screen.find("shell.user")->caret);
  EXPECT_TRUE(screen.withText("secreta").empty()) << "the password is never drawn";

  // Shift is held down around the Tab key and released afterwards; otherwise the later Tab presses
  // would also go backwards.
  stage.keyDown(rt::key::Shift);
  driver.key(rt::key::Tab);
  stage.keyUp(rt::key::Shift);
  EXPECT_EQ(stage.focus(), user);
  // "ana" has three letters, so position 3 is the end. That is why the "!" typed next gives
  // "ana!"; with the caret at 0 it would give "!ana".
  EXPECT_EQ(user->caret(), 3u) << "the caret at the end of what is there";
  driver.type("!");
  EXPECT_EQ(user->text(), "ana!");
  // The first Tab goes to the password and the second wraps to the name. The password must be
  // unchanged afterwards, so Tab is not typed into it as a character.
  driver.key(rt::key::Tab);
  driver.key(rt::key::Tab);  // past the last field, round to the first
  EXPECT_EQ(stage.focus(), user);
  EXPECT_EQ(pass->text(), "secreta");
}


// Enter as on any login form: in the user name it moves on to the password
// (nothing is sent with half a form), in the password it presses the login button.
TEST_F(LoginTest, EnterInTheNameMovesToThePasswordAndEnterThereLogsIn) {
  toLogin();
  rt::Stage& stage = driver.stage();
  // Pressed before anything has the focus, so the count of 0 requests below covers this press too.
  driver.key(rt::key::Enter);  // no field has the focus: nothing happens
  ASSERT_TRUE(driver.focus("shell.user"));
  driver.type("ana");
  driver.key(rt::key::Enter);
  EXPECT_EQ(stage.focus(), field("pass"));
  // The name is filled in here, so a login would have been possible. Enter in this field moves the
  // focus and does no more.
  EXPECT_EQ(sent(), 0u);
  driver.type("secreta");
  EXPECT_EQ(field("user")->text(), "ana");
  EXPECT_EQ(field("pass")->text(), "secreta");
  driver.key(rt::key::Enter);
  EXPECT_EQ(frameOf("login_datos_mc"), 2);
  ASSERT_EQ(sent(), 1u);
  EXPECT_EQ(operation(request(0)), "obtieneWSUsuario");
  EXPECT_EQ(param(request(0), "usuario"), "ana");
  // A held Enter repeats: while the attempt waits no second one starts.
  driver.key(rt::key::Enter);
  driver.key(rt::key::Enter);
  // The form is in its waiting state, so both presses are ignored. Without that, a held key would
  // start several chains at once.
  EXPECT_EQ(sent(), 1u);
  failLast();
  ASSERT_EQ(frameOf("popMensajes"), 4);
  driver.key(rt::key::Enter);  // the attempt is over: Enter tries again
  // The failure ended the waiting state, so the same key starts a second attempt and hides the
  // message, as the button does.
  EXPECT_EQ(sent(), 2u);
  EXPECT_EQ(frameOf("popMensajes"), 1);
}

TEST_F(LoginTest, EnterInAnEmptyFormShowsTheEmptyFieldsMessageAsTheButtonDoes) {
  toLogin();
  // The focus must be in the password field, because Enter in the name field would just move on
  // and show no message.
  ASSERT_TRUE(driver.focus("shell.pass"));
  driver.key(rt::key::Enter);
  EXPECT_EQ(frameOf("popMensajes"), 3);
  EXPECT_EQ(frameOf("login_datos_mc"), 1);
  EXPECT_EQ(sent(), 0u);
}

// The exit question stands over the form: Enter in a field behind it does nothing.
TEST_F(LoginTest, EnterWaitsWhileTheExitQuestionIsOpen) {
  toLogin();
  ASSERT_TRUE(driver.focus("shell.user"));
  driver.type("ana");
  ASSERT_TRUE(driver.focus("shell.pass"));
  driver.type("secreta");
  rt::TextField* pass = field("pass");
  ASSERT_TRUE(click("bt_exit"));
  ASSERT_EQ(frameOf("popupSalir"), 2);
  // The focus is set by hand while the question is open, so the key press does reach a field of
  // the form behind it.
  driver.stage().setFocus(pass);
  driver.key(rt::key::Enter);
  EXPECT_EQ(sent(), 0u);
  driver.stage().setFocus(field("user"));
  driver.key(rt::key::Enter);
  // Enter in the name must not move the focus either, so both actions of the key are held back.
  EXPECT_EQ(driver.stage().focus(), field("user"));
  ASSERT_TRUE(click("popupSalir.bt_not"));
  ASSERT_EQ(frameOf("popupSalir"), 1);
  driver.stage().setFocus(pass);
  driver.key(rt::key::Enter);
  // After the answer "no" the same key in the same field sends the request, which shows that it
  // was the open question that held it back before.
  EXPECT_EQ(sent(), 1u);
}

}  // namespace
}  // namespace shelltest
