// Quiz 1 played through: mixed answers at the wait frames, the exact
// evaluation report, the exact time report, the closing segment and the exit.
#include <cstdio>

#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

// Whole seconds, cut off and not rounded: 125999 ms gives "00:02:05". Hours are not wrapped at 24.
std::string hms(std::uint64_t ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", unsigned(ms / 3600000), unsigned(ms / 60000 % 60), unsigned(ms / 1000 % 60));
  return buf;
}

// The envelopes here are written out by hand instead of being built with the platform's envelope
// functions, so a change in the format those produce shows up as a difference.
const char* kEnvelopeOpen =
    "<soapenv:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:urn=\"urn:wssIxo\">\n"
    "  <soapenv:Header />\n"
    "  <soapenv:Body>\n";

// Builds one question record as the report should hold it. Every line ends in a newline, which the
// indenting loop in the test relies on.
std::string pregunta(int id, const std::string& title, int expected, int given, bool right) {
  return "        <pregunta>\n"
         "          <id_pregunta>" + std::to_string(id) + "</id_pregunta>\n"
         "          <titulo_pregunta>" + title + "</titulo_pregunta>\n"
         "          <respuesta_plataforma>Imagen " + std::to_string(expected) + "</respuesta_plataforma>\n"
         "          <respuesta_usuario>Imagen " + std::to_string(given) + "</respuesta_usuario>\n"
         "          <valor_respuesta>" + (right ? "Correcta" : "Incorrecta") + "</valor_respuesta>\n"
         "        </pregunta>\n";
}

using QuizOneFlow = QuizFixture;

// Follows one run from the start stamp to the unloading. The clock is read at frame 2 and at the
// final frame, and both reported durations are worked out from those two readings.
TEST_F(QuizOneFlow, MixedAnswersThenBothReportsThenTheExit) {
  driver.calendar().set({2024, 3, 5, 9, 7, 3});
  load("U1/evaluacion1");
  ASSERT_TRUE(stepTo(2));
  const std::uint64_t atFrame2 = driver.clock().nowMs();
  // Adding 500 before dividing rounds to the nearest second: 1499 ms gives 1 and 1500 ms gives 2.
  // The time report works with seconds rounded this way, unlike the cut-off seconds of hms().
  const std::int64_t tini = static_cast<std::int64_t>((atFrame2 + 500) / 1000);
  EXPECT_EQ(field("v_fecha_iniApp"), "05-03-2024");
  EXPECT_EQ(field("v_hora_iniApp"), "09:07:03");
  EXPECT_EQ(field("idUsuarioAppEval"), "1234");
  EXPECT_EQ(field("urlIxoSoap"), kEndpoint);

  // Touches 1, 3, 2, 4, 1, 3, 2: questions 2 and 3 wrong.
  const int touches[] = {1, 3, 2, 4, 1, 3, 2};
  const auto& qs = player().table().questions;
  for (std::size_t i = 0; i < qs.size(); ++i) {
    const quiz::Question& q = qs[i];
    ASSERT_TRUE(stepTo(q.wait));
    // Only the clock moves; no frame is played. The two minutes can therefore reach the reports
    // only if time is taken from the clock and not counted in frames.
    if (q.number == 4) driver.clock().advance(120000);  // the child thinks for two minutes
    touchAtWait(q, touches[i]);
    ASSERT_FALSE(HasFatalFailure());
    bool right = touches[i] == q.right;
    // Right or wrong is worked out from the movie's table, so the touches above and the 5 and 2 in
    // the expected report have to agree with it.
    EXPECT_EQ(frame(), right ? q.rightFrame : q.wrongFrame) << "question " << q.number;
    EXPECT_EQ(field("v_valor_respuesta_" + std::to_string(q.number)), right ? "Correcta" : "Incorrecta");
    if (q.number == 3) {
      // A wrong answer plays on into the next question's set-up frame without a second try.
      EXPECT_EQ(field("v_respuesta_usuario_3"), "Imagen 2");
      // Frame 1342 sets up question 4. Reaching it with no further touch, and still playing, shows
      // that the wrong answer did not hold the movie back.
      ASSERT_TRUE(stepTo(1342));
      EXPECT_TRUE(root()->isPlaying());
      EXPECT_EQ(field("v_id_pregunta_4"), "4");
    }
  }
  ASSERT_TRUE(stepTo(2429));
  ASSERT_EQ(http.requests().size(), 1u);
  // Read before any further step, so it is the time at which the final frame was reached and the
  // report sent.
  const std::uint64_t atFinal = driver.clock().nowMs();
  EXPECT_FALSE(root()->isPlaying());

  std::string expected = std::string(kEnvelopeOpen) +
                         "    <urn:registraEvaluacion soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n"
                         "      <datos xsi:type=\"xsd:string\">\n"
                         "        <datos_usuario>\n"
                         "          <usuario_id>1234</usuario_id>\n"
                         "          <curso>7</curso>\n"
                         "          <id_unidad>21</id_unidad>\n"
                         "          <id_modulo>305</id_modulo>\n"
                         "          <id_unidad_modulo>88</id_unidad_modulo>\n"
                         "          <fecha_ini>05-03-2024</fecha_ini>\n"
                         "          <hora_ini>09:07:03</hora_ini>\n"
                         "        </datos_usuario>\n"
                         "        <preguntas total_preguntas=\"7\" total_respuestas_correctas=\"5\" "
                         "total_respuestas_incorrectas=\"2\" tiempo_total=\"" +
                         hms(atFinal - atFrame2) + "\">\n";
  // The pregunta records are indented one level below preguntas.
  std::string records;
  for (std::size_t i = 0; i < qs.size(); ++i)
    records += pregunta(qs[i].number, qs[i].prompt, qs[i].right, touches[i], touches[i] == qs[i].right);
  // pregunta() writes at the depth of preguntas' children.
  std::string indented;
  // Moves each line two spaces to the right. end always finds a newline because every record line
  // has one, and the loop stops when start passes the last of them.
  for (std::size_t start = 0; start < records.size();) {
    std::size_t end = records.find('\n', start);
    indented += "  " + records.substr(start, end - start + 1);
    start = end + 1;
  }
  expected += indented +
              "        </preguntas>\n"
              "      </datos>\n"
              "    </urn:registraEvaluacion>\n"
              "  </soapenv:Body>\n"
              "</soapenv:Envelope>";
  // The body is compared whole, so spacing, line breaks and the order of the elements count too.
  const auto& eval = http.requests()[0];
  EXPECT_EQ(eval.body, expected);
  EXPECT_EQ(eval.url, kEndpoint);
  // The count is checked beside the value because a header sent twice could still return the right
  // value.
  EXPECT_EQ(eval.headerCount("content-type"), 1u);
  EXPECT_EQ(eval.header("content-type").value_or(""), "text/xml");
  EXPECT_EQ(eval.headerCount("SOAPAction"), 1u);
  EXPECT_EQ(eval.header("SOAPAction").value_or(""), "/soap/action/query");
  EXPECT_GT(atFinal - atFrame2, 120000u) << "the two minutes of thinking count";

  ASSERT_TRUE(http.answer(0, 200, okAnswer("registraEvaluacion")));
  // The answer alone is not enough: a step must run before the second request is looked for.
  driver.step();
  ASSERT_EQ(http.requests().size(), 2u);
  // Each end is rounded before the subtraction, so the result can differ from the evaluation
  // report's time. A start at 1400 ms and an end at 3600 ms give 4 - 1 = 3 seconds here, while
  // hms(2200) shows 2.
  const std::int64_t ttotal = static_cast<std::int64_t>((atFinal + 500) / 1000) - tini;
  std::string expectedTime = std::string(kEnvelopeOpen) +
                             "    <urn:registraTiempo soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n"
                             "      <usuario_id xsi:type=\"xsd:string\">1234</usuario_id>\n"
                             "      <curso xsi:type=\"xsd:string\">7</curso>\n"
                             "      <id_modulo xsi:type=\"xsd:string\">305</id_modulo>\n"
                             "      <id_unidad xsi:type=\"xsd:string\">21</id_unidad>\n"
                             "      <paso xsi:type=\"xsd:string\">1</paso>\n"
                             "      <nombre_paso xsi:type=\"xsd:string\">evaluacion</nombre_paso>\n"
                             "      <Ttotal xsi:type=\"xsd:string\">" +
                             std::to_string(ttotal) +
                             "</Ttotal>\n"
                             "    </urn:registraTiempo>\n"
                             "  </soapenv:Body>\n"
                             "</soapenv:Envelope>";
  EXPECT_EQ(http.requests()[1].body, expectedTime);
  EXPECT_EQ(http.requests()[1].headerCount("SOAPAction"), 1u);
  // One answered report does not release the movie: it stays on its final frame and tells the host
  // nothing until the time report is answered as well.
  EXPECT_EQ(frame(), 2429) << "the quiz waits for the time report";
  EXPECT_TRUE(host.calls.empty());

  ASSERT_TRUE(http.answer(1, 200, okAnswer("registraTiempo", "<res>1</res><modulo_pasos>0</modulo_pasos>")));
  driver.step();
  EXPECT_TRUE(root()->isPlaying());
  // The host must still have heard nothing in the middle of the closing segment; its calls belong
  // to the end of it.
  ASSERT_TRUE(stepTo(2500)) << "the closing segment plays";
  EXPECT_TRUE(host.calls.empty());
  // The false result is the expected one: the host unloads the movie before frame 2592 can show,
  // and stepTo() gives up as soon as loaded() is false.
  ASSERT_FALSE(stepTo(2592));  // the movie leaves at 2591
  // The comparison fixes the order too: the page advance is reported before the exit, and each
  // happens once.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"avancePaginas eval1", "exitMovie eval1"}));
  EXPECT_FALSE(loaded());
  EXPECT_GE(mixer.stopAlls, 1);
  EXPECT_EQ(popupFrame(), 0);
}

}  // namespace
}  // namespace quiztest
