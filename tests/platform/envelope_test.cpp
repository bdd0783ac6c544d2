/*
 * Compares the request envelopes with their complete expected text, so the order of parameters,
 * the indents and the type attributes are all fixed, not just the values. The expected text is put
 * together from a shared opening and closing, one operation element and its parameters, with the
 * escaped form of each value written out by hand. The evaluation report has a nested layout of its
 * own and is spelled out in full. The last test takes finished login bodies and checks how they
 * are masked.
 */
#include "platform/envelope.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

const std::string kOpen =
    "<soapenv:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:urn=\"urn:wssIxo\">\n"
    "  <soapenv:Header />\n"
    "  <soapenv:Body>\n";
const std::string kClose =
    "  </soapenv:Body>\n"
    "</soapenv:Envelope>";

// The parameters must come with their own indents and line breaks, as the helper below supplies
// them.
std::string op(const std::string& name, const std::string& params) {
  return kOpen + "    <urn:" + name + " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n" + params +
         "    </urn:" + name + ">\n" + kClose;
}

// The value is inserted as given: the caller writes the escaped form, so the helper can't repeat a
// mistake of the code under test. An empty value becomes a self-closed element that keeps its type
// attribute.
std::string p(const std::string& name, const std::string& escaped) {
  if (escaped.empty()) return "      <" + name + " xsi:type=\"xsd:string\" />\n";
  return "      <" + name + " xsi:type=\"xsd:string\">" + escaped + "</" + name + ">\n";
}

TEST(Envelope, ObtieneWSUsuarioEscapesMarkupAndKeepsQuotes) {
  // In element text only the ampersand and the angle brackets are replaced; both kinds of quotes
  // stay as they are.
  EXPECT_EQ(platform::envelopeObtieneWSUsuario("a<b>&\"c'"),
            op("obtieneWSUsuario", p("usuario", "a&lt;b&gt;&amp;\"c'")));
}

TEST(Envelope, LoginWithEmptyPasswordGivesEmptyTypedElement) {
  EXPECT_EQ(platform::envelopeLogin("ana", "", "Level 1_u1_l1"),
            op("login", p("usuario", "ana") + p("clave", "") + p("modulo", "Level 1_u1_l1")));
}

TEST(Envelope, LoginPasswordWithMarkupStaysInsideItsElement) {
  // The ampersand of an entity in the input is escaped again, so the platform gets back exactly
  // what was typed and not a decoded form of it.
  EXPECT_EQ(platform::envelopeLogin("ana", "</clave><x>&amp;", "m"),
            op("login", p("usuario", "ana") + p("clave", "&lt;/clave&gt;&lt;x&gt;&amp;amp;") + p("modulo", "m")));
}

TEST(Envelope, VerificaConexionAndCerrarSesion) {
  EXPECT_EQ(platform::envelopeVerificaConexion("42"), op("verificaConexion", p("usuario_id", "42")));
  EXPECT_EQ(platform::envelopeCerrarSesion("42"), op("cerrarSesion", p("usuario_id", "42")));
}

TEST(Envelope, ObtieneDatosModulo) {
  EXPECT_EQ(platform::envelopeObtieneDatosModulo("42", "Level 1_u1_pretest1"),
            op("obtieneDatosModulo", p("usuario_id", "42") + p("modulo", "Level 1_u1_pretest1")));
}

TEST(Envelope, RegistraTiempoPutsModuleBeforeUnit) {
  // The values are assigned by position, so a reordering of the struct's members would send them
  // under wrong names; the module "m9" and the unit "u3" differ to show such a swap.
  platform::TimeReport r{"42", "7", "m9", "u3", "1", "7", "0"};
  EXPECT_EQ(platform::envelopeRegistraTiempo(r),
            op("registraTiempo", p("usuario_id", "42") + p("curso", "7") + p("id_modulo", "m9") + p("id_unidad", "u3") +
                                     p("paso", "1") + p("nombre_paso", "7") + p("Ttotal", "0")));
}

TEST(Envelope, RegistraEvaluacionNestsTheReportInDatos) {
  platform::EvaluationReport r;
  r.usuario_id = "42";
  r.curso = "7";
  r.id_unidad = "u3";
  r.id_modulo = "m9";
  // An empty value inside the report is a self-closed element without the type attribute that
  // parameters have.
  r.id_unidad_modulo = "";
  r.fecha_ini = "26-12-2024";
  r.hora_ini = "09:05:00";
  r.respuestas_correctas = 1;
  r.respuestas_incorrectas = 0;
  r.tiempo_total = "00:01:07";
  // Markup characters in the title are escaped, while its quotes stay, as in any element text.
  r.preguntas.push_back({"1", "Tom & <Jerry> \"say\"", "Imagen 2", "Imagen 2", "Correcta"});
  const std::string expected =
      kOpen +
      "    <urn:registraEvaluacion soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n"
      "      <datos xsi:type=\"xsd:string\">\n"
      "        <datos_usuario>\n"
      "          <usuario_id>42</usuario_id>\n"
      "          <curso>7</curso>\n"
      "          <id_unidad>u3</id_unidad>\n"
      "          <id_modulo>m9</id_modulo>\n"
      "          <id_unidad_modulo />\n"
      "          <fecha_ini>26-12-2024</fecha_ini>\n"
      "          <hora_ini>09:05:00</hora_ini>\n"
      "        </datos_usuario>\n"
      "        <preguntas total_preguntas=\"1\" total_respuestas_correctas=\"1\" total_respuestas_incorrectas=\"0\" "
      "tiempo_total=\"00:01:07\">\n"
      "          <pregunta>\n"
      "            <id_pregunta>1</id_pregunta>\n"
      "            <titulo_pregunta>Tom &amp; &lt;Jerry&gt; \"say\"</titulo_pregunta>\n"
      "            <respuesta_plataforma>Imagen 2</respuesta_plataforma>\n"
      "            <respuesta_usuario>Imagen 2</respuesta_usuario>\n"
      "            <valor_respuesta>Correcta</valor_respuesta>\n"
      "          </pregunta>\n"
      "        </preguntas>\n"
      "      </datos>\n"
      "    </urn:registraEvaluacion>\n" +
      kClose;
  EXPECT_EQ(platform::envelopeRegistraEvaluacion(r), expected);
}

TEST(Envelope, AttributeValuesAreEscaped) {
  platform::EvaluationReport r;
  // No questions are added, yet the total is 7: it is the sum of the two counts, 5 and 2, and not
  // the length of the question list.
  r.respuestas_correctas = 5;
  r.respuestas_incorrectas = 2;
  r.tiempo_total = "\"<&>";
  std::string body = platform::envelopeRegistraEvaluacion(r);
  EXPECT_NE(body.find("total_preguntas=\"7\""), std::string::npos);
  // Inside an attribute the quote has to be replaced as well, because it would end the value. The
  // search stops before the last character of the value and so leaves open how that one is
  // written.
  EXPECT_NE(body.find("tiempo_total=\"&quot;&lt;&amp;"), std::string::npos) << body;
  EXPECT_NE(body.find("<preguntas total_preguntas=\"7\" total_respuestas_correctas=\"5\" "
                      "total_respuestas_incorrectas=\"2\" tiempo_total="),
            std::string::npos);
}

TEST(Envelope, ControlCharactersAreLeftOutSoTheRequestStaysWellFormed) {
  // The literal is split because b and c are hexadecimal digits and would otherwise be read as
  // part of the escape before them.
  EXPECT_EQ(platform::envelopeObtieneWSUsuario(std::string("a\x01" "b\x1f" "c")),
            op("obtieneWSUsuario", p("usuario", "abc")));
}

TEST(Envelope, LineBreaksAndTabsArriveAsTheyWereTyped) {
  // A raw carriage return would reach the platform as a line feed.
  const std::string value = "a\r\nb\tc\rd\ne";
  const std::string body = platform::envelopeObtieneWSUsuario(value);
  // Only the carriage returns become character references, since an XML parser turns a raw one
  // into a line feed. Line feeds and tabs pass through as they are.
  EXPECT_EQ(body, op("obtieneWSUsuario", p("usuario", "a&#13;\nb\tc&#13;d\ne")));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(body.c_str()));
  // The parser treats the prefix as part of the name, so it must be written out here. Reading the
  // value back shows that it survives the whole way, not only that the text looks right.
  EXPECT_EQ(doc.document_element().child("soapenv:Body").first_child().child("usuario").text().get(), value);
}

TEST(MaskSecrets, HidesThePasswordAndNothingElse) {
  std::string body = platform::envelopeLogin("ana", "s3cr&t<", "m");
  std::string masked = platform::maskSecrets(body);
  EXPECT_EQ(masked.find("s3cr"), std::string::npos);
  // The element and its type attribute stay, so a masked body still shows that a password was
  // sent.
  EXPECT_NE(masked.find("<clave xsi:type=\"xsd:string\">***</clave>"), std::string::npos) << masked;
  EXPECT_NE(masked.find(">ana</usuario>"), std::string::npos);
  // Bodies without a password come through unchanged.
  std::string other = platform::envelopeVerificaConexion("42");
  EXPECT_EQ(platform::maskSecrets(other), other);
  std::string empty = platform::envelopeLogin("ana", "", "m");
  // An empty password is a self-closed element with nothing to hide, so the body stays as it is
  // and shows that the password was empty.
  EXPECT_EQ(platform::maskSecrets(empty), empty);
}

}  // namespace
