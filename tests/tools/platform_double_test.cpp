// The platform double's logic, in process: answers in the positions the client
// reads, progress kept from reports, the state file, faults and bad input.
#include "tools/platform-double/platform_double.h"

#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "tests/tools/double_test_support.h"
#include "tools/platform-double/soap_xml.h"

namespace platform_double {
namespace {

using double_test::Params;
using double_test::Read;
using nlohmann::json;

// Drives PlatformDouble through handle() with hand-built SOAP requests and checks the answers by
// child position, as Read exposes them. In the fixture, call() sends to a path, ana() fixes that
// path to one child's endpoint, and module_field() asks for the unit record again to see what
// earlier reports left behind. Progress, session, faults and the request log live in the double,
// so the order of calls inside a case matters. Cases that need other data edit a copy of the small
// document and build their own double. The later cases exercise the state file, document checking
// and raw XML scanning directly. These headers are the ones that draw no warnings.
const HeaderList kHeaders = {{"content-type", "text/xml"}, {"SOAPAction", "/soap/action/query"}};

// GoogleTest builds a new fixture for every TEST_F, so sessions, steps and faults never pass from
// one case to the next.
class DoubleLogic : public ::testing::Test {
 protected:
  // The base URL goes into the directory's endpoints and the login's voice address, so it is set
  // before any call. Nothing listens on that port; it is only text to compare.
  DoubleLogic() : d(double_test::small_document(), "") { d.set_base_url("http://127.0.0.1:4321"); }

  Reply call(const std::string& path, const std::string& op, const Params& params) {
    return d.handle("POST", path, kHeaders, double_test::soap_request(op, params));
  }
  Reply ana(const std::string& op, const Params& params) { return call("/ws/ana", op, params); }
  // An ASSERT inside a helper ends the helper, not the calling test: a refused login is recorded
  // as a failure, yet the case runs on. The password holds < and & so that it matches only if
  // escaping and parsing undo each other.
  void login_ana() { ASSERT_EQ(Read(ana("login", {{"usuario", "ana"}, {"clave", "s3cr<t&pw"}, {"modulo", "Level 1_u1_l1"}}).body).field(0), "1"); }
  // Lesson or quiz n's record in the unit answer, found by code.
  pugi::xml_node module_record(const Read& r, const std::string& code) {
    // The sixth child of the unit record is the module list, and the first child of a module is
    // its code.
    for (pugi::xml_node m = r.at(5).first_child(); m; m = m.next_sibling())
      if (Read::at(m, 0).child_value() == code) return m;
    // A code that is not listed gives pugixml's null node, which has no name, value or children.
    return {};
  }
  // Reads state the way a client would, through obtieneDatosModulo, so a fault set on that
  // operation would change what it returns. Positions used by the cases: 4 is open, 5 taken, 8
  // passed, 9 the step list. The text is copied into the returned string while r is still alive.
  std::string module_field(const std::string& code, int pos) {
    Read r(ana("obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "Level 1_u1_l1"}}).body);
    return Read::at(module_record(r, code), pos).child_value();
  }
  // The module goes by its id here, not its code: 10 is lesson one and 15 its quiz. The page
  // travels in nombre_paso, while paso stays 1 throughout, so a step list that grows shows that
  // the page is taken from nombre_paso.
  Reply time_report(const std::string& module_id, const std::string& page) {
    return ana("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", module_id},
                                  {"id_unidad", "11"}, {"paso", "1"}, {"nombre_paso", page}, {"Ttotal", "12"}});
  }

  PlatformDouble d;
};

TEST_F(DoubleLogic, DirectoryGivesTheChildsEndpointOrZero) {
  // An unknown user is an ordinary answer, status 200 with "0", not a fault. The match is exact:
  // neither another case nor a trailing blank is forgiven.
  struct Case {
    std::string user, want;
  } cases[] = {{"ana", "http://127.0.0.1:4321/ws/ana"},
               {"beto", "http://127.0.0.1:4321/ws/502"},  // no key given: the id serves
               {"Ana", "0"},
               {"", "0"},
               {"ana ", "0"}};
  for (const auto& c : cases) {
    Reply r = call("/directory", "obtieneWSUsuario", {{"usuario", c.user}});
    EXPECT_EQ(r.status, 200);
    Read a(r.body);
    ASSERT_TRUE(a.ok) << r.body;
    EXPECT_EQ(a.text(), c.want) << "user '" << c.user << "'";
  }
  // Child operations are not answered by the directory, nor the directory's by a child.
  EXPECT_EQ(call("/directory", "login", {{"usuario", "ana"}}).status, 500);
  EXPECT_EQ(ana("obtieneWSUsuario", {{"usuario", "ana"}}).status, 500);
  EXPECT_EQ(call("/ws/nobody", "login", {{"usuario", "ana"}}).status, 500);
}

// pugixml by default drops text made only of blanks, which would turn a user of two spaces into an
// empty one. The double must keep such text, or this child could neither be found in the directory
// nor log in.
TEST(DoubleLogicBlanks, ParametersOfBlanksKeepThem) {
  json doc = double_test::small_document();
  doc["children"][1]["user"] = "  ";
  doc["children"][1]["password"] = " ";
  PlatformDouble d(doc, "");
  d.set_base_url("http://127.0.0.1:4321");
  auto call = [&](const std::string& path, const std::string& op, const Params& params) {
    return d.handle("POST", path, kHeaders, double_test::soap_request(op, params));
  };
  EXPECT_EQ(Read(call("/directory", "obtieneWSUsuario", {{"usuario", "  "}}).body).text(),
            "http://127.0.0.1:4321/ws/502");
  // The other half of the rule: an empty value stays empty and does not match the blank user.
  EXPECT_EQ(Read(call("/directory", "obtieneWSUsuario", {{"usuario", ""}}).body).text(), "0");
  EXPECT_EQ(Read(call("/ws/502", "login", {{"usuario", "  "}, {"clave", " "}, {"modulo", "m"}}).body).field(0), "1");
  EXPECT_EQ(Read(call("/ws/502", "login", {{"usuario", "  "}, {"clave", ""}, {"modulo", "m"}}).body).field(0), "0");
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  for (const RecordedRequest& r : d.requests()) EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
}

TEST_F(DoubleLogic, AcceptedLoginAnswersTheRecordByPosition) {
  Reply r = ana("login", {{"usuario", "ana"}, {"clave", "s3cr<t&pw"}, {"modulo", "Level 1_u1_l1"}});
  Read a(r.body);
  ASSERT_TRUE(a.ok);
  // Three children: the accepted flag, the child's id, and a group of six values that is itself
  // read by position.
  ASSERT_EQ(Read::count(a.ret), 3);
  EXPECT_EQ(a.field(0), "1");
  EXPECT_EQ(a.field(1), "501");
  pugi::xml_node group = a.at(2);
  ASSERT_EQ(Read::count(group), 6);
  const char* want[] = {"Ana Pérez", "Escuela 1", "1", "<b>Hola</b>", "1", "http://127.0.0.1:4321/voice"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(std::string(Read::at(group, i).child_value()), want[i]) << i;
  // The answer opens with a declaration and uses prefixes of its own.
  EXPECT_EQ(r.body.rfind("<?xml", 0), 0u);
  EXPECT_NE(r.body.find("SOAP-ENV:Envelope"), std::string::npos);
}

TEST_F(DoubleLogic, RefusedLoginCarriesTheMessageAndOpensNoSession) {
  // A wrong password, an empty one, and another child's name sent to ana's endpoint get the same
  // refusal and the same message.
  for (const Params& p : {Params{{"usuario", "ana"}, {"clave", "wrong"}, {"modulo", "Level 1_u1_l1"}},
                          Params{{"usuario", "ana"}, {"clave", ""}, {"modulo", "Level 1_u1_l1"}},
                          Params{{"usuario", "beto"}, {"clave", "b"}, {"modulo", "Level 1_u1_l1"}}}) {
    Read a(ana("login", p).body);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.field(0), "0");
    EXPECT_EQ(a.field(1), "Usuario o clave incorrectos, intenta otra vez.");
  }
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "0");
}

TEST_F(DoubleLogic, SessionIsCheckedAndClosed) {
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "0");
  login_ana();
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "1");
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "502"}}).body).text(), "0");
  // Ana's endpoint answers for her id alone. Closing 502 here reports "0" and leaves her session
  // open, which is why the next close still gets "1".
  EXPECT_EQ(Read(ana("cerrarSesion", {{"usuario_id", "502"}}).body).text(), "0");
  EXPECT_EQ(Read(ana("cerrarSesion", {{"usuario_id", "501"}}).body).text(), "1");
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "0");
}

TEST_F(DoubleLogic, UnitRecordListsEveryModuleWithTenChildren) {
  Read a(ana("obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", double_test::kPretestCode}}).body);
  ASSERT_TRUE(a.ok);
  ASSERT_EQ(Read::count(a.ret), 6);
  EXPECT_EQ(a.field(0), "101");
  EXPECT_EQ(a.field(1), "11");
  EXPECT_EQ(a.field(2), "0");
  EXPECT_EQ(a.field(3), "1");
  EXPECT_EQ(a.field(4), "0");
  pugi::xml_node list = a.at(5);
  // One pretest plus a lesson and a quiz for each of eight numbers: 1 + 2 * 8 = 17. The order is
  // pretest, l1, test1, l2, test2 and so on, and other cases index into it.
  ASSERT_EQ(Read::count(list), 17);
  std::vector<std::string> codes;
  for (pugi::xml_node m = list.first_child(); m; m = m.next_sibling()) {
    EXPECT_EQ(Read::count(m), 10);
    codes.push_back(Read::at(m, 0).child_value());
  }
  EXPECT_EQ(codes.front(), "Level 1_u1_pretest1");
  EXPECT_EQ(codes[1], "Level 1_u1_l1");
  EXPECT_EQ(codes[2], "Level 1_u1_test1");
  EXPECT_EQ(codes.back(), "Level 1_u1_test8");
  pugi::xml_node l1 = module_record(a, "Level 1_u1_l1");
  const char* want[] = {"Level 1_u1_l1", "10", "10", "1", "1", "0", "0", "0", "0", "0"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(std::string(Read::at(l1, i).child_value()), want[i]) << i;
  // Another child's id: the platform knows no course for it.
  Read other(ana("obtieneDatosModulo", {{"usuario_id", "502"}, {"modulo", "Level 1_u1_l1"}}).body);
  // For an id that is not this endpoint's child, the course is empty and the module list element
  // is left out altogether, so five children remain instead of six.
  EXPECT_EQ(other.field(0), "");
  EXPECT_EQ(Read::count(other.ret), 5);
}

TEST(DoubleLogicData, ModuleValuesAndOmissionsComeFromTheData) {
  json doc = double_test::small_document();
  doc["children"][0]["unit"] = {{"unit_free", "1"}, {"unit_open", "0"}, {"course", ""}};
  // Input overrides are keyed by module code, while document() later gives the child's modules as
  // a list with the code inside. A null value means that the element is omitted, which differs
  // from an empty string: that one is sent as an empty element.
  doc["children"][0]["modules"] = {{"Level 1_u1_l2", {{"steps", nullptr}, {"open", "1.0"}, {"passed", ""}}}};
  doc["children"][1]["unit"] = {{"list_modules", false}};
  PlatformDouble d(doc, "");
  Read a(d.handle("POST", "/ws/ana", kHeaders,
                  double_test::soap_request("obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "x"}}))
             .body);
  EXPECT_EQ(a.field(0), "");
  EXPECT_EQ(a.field(2), "1");
  EXPECT_EQ(a.field(3), "0");
  // Index 3 is lesson two: pretest 0, l1 1, test1 2, l2 3.
  pugi::xml_node l2 = Read::at(a.at(5), 3);
  EXPECT_EQ(std::string(Read::at(l2, 0).child_value()), "Level 1_u1_l2");
  EXPECT_EQ(Read::count(l2), 9);  // no step list element
  // Odd values go out exactly as the data has them: "1.0" is not turned into "1", nor "" into "0".
  // This lets a data file imitate irregular answers.
  EXPECT_EQ(std::string(Read::at(l2, 4).child_value()), "1.0");
  EXPECT_EQ(std::string(Read::at(l2, 8).child_value()), "");
  Read b(d.handle("POST", "/ws/502", kHeaders,
                  double_test::soap_request("obtieneDatosModulo", {{"usuario_id", "502"}, {"modulo", "x"}}))
             .body);
  EXPECT_EQ(Read::count(b.ret), 5);  // no module list
}

TEST_F(DoubleLogic, LessonPagesBuildTheStepListAndCompleteTheLesson) {
  struct Step {
    // Steps are a set kept in number order: 3 then 1 gives "1,3", a repeated 3 adds nothing, and
    // 12 sorts after 3 rather than after 1 as text would. Pages 13, P2 and 0 are no steps of a
    // twelve-page lesson, yet those reports are still answered with "1".
    std::string page, want;
  } steps[] = {{"3", "3"}, {"1", "1,3"}, {"3", "1,3"}, {"13", "1,3"}, {"P2", "1,3"}, {"0", "1,3"}, {"12", "1,3,12"}};
  for (const auto& s : steps) {
    Read a(time_report("10", s.page).body);
    ASSERT_TRUE(a.ok);
    ASSERT_EQ(Read::count(a.ret), 2);
    EXPECT_EQ(a.field(0), "1");
    EXPECT_EQ(a.field(1), s.want) << "after page " << s.page;
  }
  EXPECT_EQ(module_field("Level 1_u1_l1", 9), "1,3,12");
  EXPECT_EQ(module_field("Level 1_u1_l1", 8), "0");
  EXPECT_EQ(module_field("Level 1_u1_test1", 4), "0");
  // Sends all twelve pages, three of which are already in the list. The lesson passes once the
  // list is complete, whatever order the pages came in.
  for (int p = 1; p <= 12; ++p) time_report("10", std::to_string(p));
  EXPECT_EQ(module_field("Level 1_u1_l1", 9), "1,2,3,4,5,6,7,8,9,10,11,12");
  EXPECT_EQ(module_field("Level 1_u1_l1", 8), "1");  // passed
  EXPECT_EQ(module_field("Level 1_u1_l1", 5), "1");  // taken
  EXPECT_EQ(module_field("Level 1_u1_l1", 4), "1");  // still open: to take, already passed
  EXPECT_EQ(module_field("Level 1_u1_test1", 4), "1");  // its quiz opens
  // 7 reports from the table and 12 from the loop make 19: reports that added no step are logged
  // as well.
  EXPECT_EQ(d.document()["children"][0]["times"].size(), 19u);
}

TEST(DoubleLogicPages, ALessonWithItsOwnPageCountIsPassedByItsPages) {
  json doc = double_test::small_document();
  for (json& m : doc["modules"])
    if (m["code"] == double_test::lesson_code(1)) m["pages"] = 11;
  PlatformDouble d(doc, "");
  auto ana = [&](const std::string& op, const Params& p) {
    return Read(d.handle("POST", "/ws/ana", kHeaders, double_test::soap_request(op, p)).body);
  };
  ASSERT_EQ(ana("login", {{"usuario", "ana"}, {"clave", "s3cr<t&pw"}, {"modulo", "Level 1_u1_l1"}}).field(0), "1");
  auto report = [&](const std::string& page) {
    return ana("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", "10"}, {"id_unidad", "11"},
                                  {"paso", "1"}, {"nombre_paso", page}, {"Ttotal", "12"}});
  };
  // A page past the lesson's count is no step of it.
  EXPECT_EQ(report("12").field(1), "0");
  // Ten of the eleven pages must not pass the lesson; the eleventh, reported below, does.
  for (int p = 1; p <= 10; ++p) report(std::to_string(p));
  auto passed = [&] {
    Read r = ana("obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "Level 1_u1_l1"}});
    for (pugi::xml_node m = r.at(5).first_child(); m; m = m.next_sibling())
      if (Read::at(m, 0).child_value() == double_test::lesson_code(1)) return std::string(Read::at(m, 8).child_value());
    return std::string("no record");
  };
  EXPECT_EQ(passed(), "0");
  EXPECT_EQ(report("11").field(1), "1,2,3,4,5,6,7,8,9,10,11");
  EXPECT_EQ(passed(), "1");

  // A count of zero, a count of 100 and a text are refused when the document is checked, and the
  // error names the entry by its index.
  for (json bad : {json(0), json(100), json("eleven")}) {
    json broken = double_test::small_document();
    broken["modules"][1]["pages"] = bad;
    std::string error;
    EXPECT_FALSE(normalise_document(broken, error)) << bad;
    EXPECT_NE(error.find("modules[1].pages"), std::string::npos) << error;
  }
}

TEST_F(DoubleLogic, TimeReportsOfQuizzesAndStrangersLeaveStepsAlone) {
  Read quiz(time_report("15", "evaluacion").body);
  EXPECT_EQ(quiz.field(0), "1");
  // A quiz's report is accepted but builds no step list, so the second field stays "0". An unknown
  // module id or another child's id is refused in the first field instead.
  EXPECT_EQ(quiz.field(1), "0");
  Read unknown(time_report("999", "1").body);
  EXPECT_EQ(unknown.field(0), "0");
  Read wrongChild(ana("registraTiempo", {{"usuario_id", "502"}, {"curso", "101"}, {"id_modulo", "10"},
                                         {"id_unidad", "11"}, {"paso", "1"}, {"nombre_paso", "4"}, {"Ttotal", "1"}})
                      .body);
  EXPECT_EQ(wrongChild.field(0), "0");
  // The stranger's report named page 4 of this very lesson, so an unchanged list shows that it was
  // not credited to ana.
  EXPECT_EQ(module_field("Level 1_u1_l1", 9), "0");
}

TEST_F(DoubleLogic, EvaluationMarksTheQuizByTheDataFilesRule) {
  struct Case {
    std::string module, code, unlocked;
    int count, right;
    bool passed;
  } cases[] = {
      {"15", "Level 1_u1_test1", "Level 1_u1_l2", 7, 4, false},
      {"15", "Level 1_u1_test1", "Level 1_u1_l2", 7, 5, true},
      {"7", "Level 1_u1_pretest1", "", 14, 9, false},
      {"7", "Level 1_u1_pretest1", "", 14, 10, true},
  };
  for (const auto& c : cases) {
    // A fresh double per row, so that an earlier evaluation cannot have marked the quiz or opened
    // the lesson already.
    PlatformDouble fresh(double_test::small_document(), "");
    Reply r = fresh.handle("POST", "/ws/ana", kHeaders,
                           double_test::evaluation_request("501", c.module, double_test::questions(c.count, c.right)));
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(Read(r.body).text(), "1");
    json kid = fresh.document()["children"][0];
    for (const json& m : kid["modules"]) {
      if (m["code"] == c.code) {
        EXPECT_EQ(m["taken"], "1");
        EXPECT_EQ(m["passed"], c.passed ? "1" : "0") << c.code << " " << c.right;
        // Taking a quiz closes it whether it was passed or not.
        EXPECT_EQ(m["open"], "0");
        EXPECT_EQ(m["score"], std::to_string(c.right));
        EXPECT_EQ(m["total"], std::to_string(c.count));
      }
      if (!c.unlocked.empty() && m["code"] == c.unlocked) {
        EXPECT_EQ(m["open"], c.passed ? "1" : "0");
      }
    }
    ASSERT_EQ(kid["evaluations"].size(), 1u);
    EXPECT_EQ(kid["evaluations"][0]["right_answers"], c.right);
    EXPECT_EQ(kid["evaluations"][0]["questions"].size(), static_cast<std::size_t>(c.count));
  }
}

TEST_F(DoubleLogic, EvaluationKeepsItsRawDatos) {
  auto qs = double_test::questions(7, 7);
  // The title needs escaping on the wire, which tells the two kept forms apart: the parsed
  // question holds the plain text, the raw one the escaped text as it was sent.
  qs[2].title = "Fish & <chips>";
  std::string body = double_test::evaluation_request("501", "15", qs);
  d.handle("POST", "/ws/ana", kHeaders, body);
  json ev = d.document()["children"][0]["evaluations"][0];
  EXPECT_EQ(ev["questions"][2]["titulo_pregunta"], "Fish & <chips>");
  EXPECT_EQ(ev["hora_ini"], "10:04:05");
  EXPECT_EQ(ev["preguntas"]["tiempo_total"], "00:01:30");
  std::string raw = ev["datos_raw"];
  EXPECT_NE(raw.find("<datos_usuario>"), std::string::npos);
  EXPECT_NE(raw.find("Fish &amp; &lt;chips&gt;"), std::string::npos);
  // The raw text must be a verbatim slice of the request body, not XML written out again from the
  // parsed tree.
  EXPECT_EQ(body.find(raw) != std::string::npos, true);
  // An evaluation for a module the child lacks is kept but marks nothing.
  Reply stranger = d.handle("POST", "/ws/ana", kHeaders, double_test::evaluation_request("501", "4242", qs));
  EXPECT_EQ(Read(stranger.body).text(), "0");
  // The answer "0" does not mean that the evaluation was thrown away: this one joins the first in
  // the child's list.
  EXPECT_EQ(d.document()["children"][0]["evaluations"].size(), 2u);
}

TEST_F(DoubleLogic, RecordsRequestsWithWarningsAndNeverThePassword) {
  login_ana();
  HeaderList twice = {{"content-type", "text/xml"}, {"content-type", "text/xml"}, {"SOAPAction", "/x"}};
  // Well formed and answerable, but it lacks the Header, the encodingStyle, the parameter types
  // and two of the namespace declarations. Such departures are noted as warnings on the recorded
  // request.
  std::string untyped =
      "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:urn=\"urn:wssIxo\">"
      "<soapenv:Body><urn:verificaConexion><usuario_id>501</usuario_id></urn:verificaConexion></soapenv:Body>"
      "</soapenv:Envelope>";
  d.handle("POST", "/ws/ana", twice, untyped);
  auto reqs = d.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].operation, "login");
  EXPECT_TRUE(reqs[0].warnings.empty()) << reqs[0].warnings.front();
  // Only the start of the password is searched for: in the XML its < and & are escaped, so a
  // search for the whole password would find nothing even if it had leaked.
  EXPECT_EQ(reqs[0].body.find("s3cr"), std::string::npos);
  EXPECT_NE(reqs[0].body.find("[redacted]"), std::string::npos);
  EXPECT_EQ(d.requests_json().dump().find("s3cr"), std::string::npos);
  EXPECT_EQ(d.state_json().dump().find("s3cr"), std::string::npos);
  // The warnings are joined into one text so that the check does not depend on their order.
  std::string all;
  for (const auto& w : reqs[1].warnings) all += w + "\n";
  for (const char* want : {"content-type sent 2 times", "SOAPAction is /x", "first child is not a Header",
                           "encodingStyle", "usuario_id is not typed", "declare xsi, xsd, soapenv and urn"})
    EXPECT_NE(all.find(want), std::string::npos) << want << " in\n" << all;
  // Out of order parameters are named.
  d.handle("POST", "/ws/ana", kHeaders,
           double_test::soap_request("login", {{"clave", "x"}, {"usuario", "ana"}, {"modulo", "m"}}));
  // The warning quotes the names in the order they were sent. at(0) throws if there is no warning,
  // where front() would be undefined.
  EXPECT_NE(d.requests().back().warnings.at(0).find("[clave,usuario,modulo]"), std::string::npos);
}

TEST_F(DoubleLogic, AnyInputGetsAFaultNeverACrash) {
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<a>";
  // Covers empty and cut-off text, bytes with a NUL (hence the explicit length of 4), an empty
  // Body, an unknown operation, 20000 nested tags left open, a very long value and a declared
  // entity.
  std::string bodies[] = {"",
                          "not xml at all",
                          "<soapenv:Envelope",
                          std::string("\0\xff\xfe<", 4),
                          "<Envelope><Body/></Envelope>",
                          "<x:Envelope xmlns:x='u'><x:Body><x:nothing/></x:Body></x:Envelope>",
                          deep,
                          "<Envelope><Body><login><usuario>" + std::string(100000, 'x') + "</usuario></login></Body></Envelope>",
                          "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY e 'boom'>]><Envelope><Body><login>&e;</login></Body></Envelope>"};
  for (const auto& b : bodies) {
    Reply r = d.handle("POST", "/ws/ana", kHeaders, b);
    // Either status will do for these bodies: what counts is that handle() returns, asks for no
    // connection trick, and puts a Fault in the body whenever it says 500.
    EXPECT_EQ(r.action, FaultKind::None);
    if (r.status == 500) {
      EXPECT_NE(r.body.find("Fault"), std::string::npos);
    }
  }
  // Bare element names, no namespaces at all: the double still finds the operation.
  Reply bare = d.handle("POST", "/directory", kHeaders,
                        "<Envelope><Body><obtieneWSUsuario><usuario>ana</usuario></obtieneWSUsuario></Body></Envelope>");
  EXPECT_EQ(Read(bare.body).text(), "http://127.0.0.1:4321/ws/ana");
}

TEST_F(DoubleLogic, FaultKindsShapeTheAnswer) {
  struct Case {
    FaultKind kind;
    int status;
    bool parses, readable;
  } cases[] = {{FaultKind::Http500, 500, true, true},
               {FaultKind::Malformed, 200, false, false},
               {FaultKind::Empty, 200, false, false},
               {FaultKind::HeaderFirst, 200, true, true}};
  for (const auto& c : cases) {
    // The three values are the kind, the delay in milliseconds and the number of uses, where -1
    // sets no limit. Setting a fault again for the same operation replaces the one before.
    d.set_fault("verificaConexion", {c.kind, 0, -1});
    Reply r = ana("verificaConexion", {{"usuario_id", "501"}});
    EXPECT_EQ(r.status, c.status) << fault_kind_name(c.kind);
    pugi::xml_document doc;
    // pugixml also counts a body without a root element as a failed parse, so the empty answer is
    // expected to fail just like the malformed one.
    EXPECT_EQ(static_cast<bool>(doc.load_string(r.body.c_str())), c.parses) << fault_kind_name(c.kind);
    if (c.kind == FaultKind::HeaderFirst) {
      EXPECT_EQ(std::string(local_name(doc.document_element().first_child().name())), "Header");
    }
  }
  for (FaultKind k : {FaultKind::Refuse, FaultKind::Drop}) {
    // The "*" entry serves operations that have no fault of their own, as cerrarSesion here.
    d.set_fault("*", {k, 25, -1});
    d.set_fault("verificaConexion", {});
    Reply r = ana("cerrarSesion", {{"usuario_id", "501"}});
    // handle() neither sleeps nor touches a connection: it hands back the action and the delay,
    // and DoubleServer::handle_soap carries them out.
    EXPECT_EQ(r.action, k);
    EXPECT_EQ(r.delay_ms, 25);
  }
}

TEST_F(DoubleLogic, PlatformsNoPerOperationAndNothingKept) {
  login_ana();
  // With the No kind an operation answers in its usual shape but with its negative value: "0" for
  // most, an empty course for the unit record, and "0" in both fields for a time report.
  for (const auto& op : PlatformDouble::operations()) d.set_fault(op, {FaultKind::No, 0, -1});
  EXPECT_EQ(Read(call("/directory", "obtieneWSUsuario", {{"usuario", "ana"}}).body).text(), "0");
  EXPECT_EQ(Read(ana("login", {{"usuario", "ana"}, {"clave", "s3cr<t&pw"}, {"modulo", "m"}}).body).field(0), "0");
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "0");
  EXPECT_EQ(Read(ana("cerrarSesion", {{"usuario_id", "501"}}).body).text(), "0");
  EXPECT_EQ(Read(ana("obtieneDatosModulo", {{"usuario_id", "501"}, {"modulo", "m"}}).body).field(0), "");
  Read t(time_report("10", "1").body);
  EXPECT_EQ(t.field(0), "0");
  EXPECT_EQ(t.field(1), "0");
  EXPECT_EQ(Read(d.handle("POST", "/ws/ana", kHeaders,
                          double_test::evaluation_request("501", "15", double_test::questions(7, 7)))
                     .body)
                .text(),
            "0");
  d.clear_faults();
  // The session opened at the top is still there, so the refused close had no effect. The next two
  // checks show the same for the page report and the evaluation.
  EXPECT_EQ(Read(ana("verificaConexion", {{"usuario_id", "501"}}).body).text(), "1");  // session not closed
  EXPECT_EQ(module_field("Level 1_u1_l1", 9), "0");
  EXPECT_EQ(module_field("Level 1_u1_test1", 5), "0");
}

TEST_F(DoubleLogic, FaultWithACountWearsOff) {
  // A count of 2 spoils exactly two calls, giving 500, 500, 200, 200. The spent fault then
  // disappears from the list of faults.
  d.set_fault("obtieneWSUsuario", {FaultKind::Http500, 0, 2});
  std::vector<int> statuses;
  for (int i = 0; i < 4; ++i) statuses.push_back(call("/directory", "obtieneWSUsuario", {{"usuario", "ana"}}).status);
  EXPECT_EQ(statuses, (std::vector<int>{500, 500, 200, 200}));
  EXPECT_TRUE(d.faults_json().empty());
  // A faulted report changes nothing.
  d.set_fault("registraTiempo", {FaultKind::Drop, 0, 1});
  // The dropped report uses up the single fault. module_field() asks through another operation, so
  // it reads the lesson undisturbed.
  time_report("10", "5");
  EXPECT_EQ(module_field("Level 1_u1_l1", 9), "0");
}

TEST(DoubleStateFile, WrittenAtomicallyAndLoadedAtStart) {
  double_test::TempDir dir;
  const std::string data = dir.file("data.json"), state = dir.file("state.json");
  double_test::write_text(data, double_test::small_document().dump());
  std::string notes;
  json reported;
  {
    auto d = PlatformDouble::from_files(data, state, notes);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(std::filesystem::exists(state));  // nothing changed yet
    d->handle("POST", "/ws/ana", kHeaders,
              double_test::soap_request("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"}, {"id_modulo", "10"},
                                                           {"id_unidad", "11"}, {"paso", "1"}, {"nombre_paso", "4"},
                                                           {"Ttotal", "3"}}));
    // document() is copied out before the block ends, because the double is destroyed there and
    // the next one is compared with this copy.
    reported = d->document();
  }
  // Kept at once, though that double ended without saving: the next one sees the report.
  EXPECT_EQ(PlatformDouble::from_files(data, state, notes)->document(), reported);
  {
    auto d = PlatformDouble::from_files(data, state, notes);
    d->save();
    ASSERT_TRUE(std::filesystem::exists(state));
    json saved = json::parse(double_test::read_text(state));
    // The file carries this one key beyond the document itself, so it is removed before the two
    // are compared.
    saved.erase("journal_seq");
    EXPECT_EQ(saved, reported);
  }
  // No temporary file may remain next to the state file once it has been written.
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  {
    auto d = PlatformDouble::from_files(data, state, notes);
    // Index 1 is lesson one, and "4" is the page reported through the first double.
    EXPECT_EQ(d->document()["children"][0]["modules"][1]["steps"], "4");
    d->reset();  // back to the data file, and the state file follows
    EXPECT_EQ(json::parse(double_test::read_text(state))["children"][0]["modules"][1]["steps"], "0");
  }
  // A state file that does not parse must not keep the double from starting: it is passed over
  // with a note, and the step list is the data file's "0".
  double_test::write_text(state, "{ torn");
  auto d = PlatformDouble::from_files(data, state, notes);
  EXPECT_NE(notes.find("state file ignored"), std::string::npos);
  EXPECT_EQ(d->document()["children"][0]["modules"][1]["steps"], "0");
}

TEST(DoubleStateFile, WriteAtomicallyReportsAnUnwritableFolder) {
  std::string error;
  // A missing folder is not created: the function returns false and names the path in the error.
  EXPECT_FALSE(write_file_atomically("/nonexistent-folder/x/state.json", "{}", error));
  EXPECT_NE(error.find("/nonexistent-folder/x"), std::string::npos);
}

TEST(DoubleData, ErrorsNameTheField) {
  struct Case {
    std::function<void(json&)> change;
    std::string want;
  } cases[] = {
      {[](json& d) { d["children"][0].erase("password"); }, "children[0].password: missing"},
      {[](json& d) { d["children"][1]["key"] = "a/b"; }, "children[1].key"},
      {[](json& d) { d["children"][1]["key"] = "ana"; }, "children[1].key: used twice"},
      {[](json& d) { d["children"][0]["modules"] = {{"Level 9", {{"open", "1"}}}}; }, "children[0].modules.Level 9"},
      {[](json& d) { d["modules"][2]["type"] = "game"; }, "modules[2].type"},
      {[](json& d) { d["modules"][2]["open"] = json::array(); }, "modules[2].open"},
      {[](json& d) { d["faults"] = {{"login", {{"kind", "explode"}}}}; }, "faults.login.kind"},
      {[](json& d) { d["faults"] = {{"dance", {{"kind", "no"}}}}; }, "faults.dance"},
      {[](json& d) { d["rules"]["quiz_min_correct"] = "five"; }, "rules.quiz_min_correct"},
  };
  for (const auto& c : cases) {
    json doc = double_test::small_document();
    c.change(doc);
    std::string error;
    EXPECT_FALSE(normalise_document(doc, error));
    EXPECT_NE(error.find(c.want), std::string::npos) << error;
  }
}

TEST(DoubleData, DemoChildHasPretestAndLessonOneOpen) {
  std::string error;
  auto doc = load_document_file(PLATFORM_DOUBLE_DEMO, error);
  ASSERT_TRUE(doc) << error;
  // Points into the loaded document, so it is valid only as long as doc is. It stays null if no
  // child has that user name.
  const json* demo = nullptr;
  for (const json& c : (*doc)["children"])
    if (c["user"] == "demo") demo = &c;
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ((*demo)["password"], "demo123");
  std::map<std::string, std::string> open;
  for (const json& m : (*demo)["modules"]) {
    open[m["code"]] = m["open"];
    EXPECT_EQ(m["taken"], "0");
    EXPECT_EQ(m["passed"], "0");
  }
  // The map is keyed by code, so 17 entries also show that no code occurs twice. Below, operator[]
  // gives an empty string for a missing code, which matches neither "0" nor "1".
  EXPECT_EQ(open.size(), 17u);
  EXPECT_EQ(open["Level 1_u1_pretest1"], "1");
  EXPECT_EQ(open["Level 1_u1_l1"], "1");
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(open[double_test::lesson_code(n)], "0");
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(open[double_test::quiz_code(n)], "0");
}

TEST(DoubleData, OpenChildHasEveryModuleOpenAndLessonEightElevenPages) {
  std::string error;
  auto doc = load_document_file(PLATFORM_DOUBLE_DEMO, error);
  ASSERT_TRUE(doc) << error;
  const json* open = nullptr;
  for (const json& c : (*doc)["children"])
    if (c["user"] == "abierto") open = &c;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ((*open)["password"], "abierto123");
  ASSERT_EQ((*open)["modules"].size(), 17u);
  for (const json& m : (*open)["modules"]) {
    EXPECT_EQ(m["open"], "1") << m["code"];
    EXPECT_EQ(m["passed"], "0") << m["code"];
    // A page count appears on the one lesson that sets it. The other modules carry no pages key at
    // all, rather than a default written out.
    if (m["code"] == double_test::lesson_code(8))
      EXPECT_EQ(m["pages"], 11);
    else
      EXPECT_FALSE(m.contains("pages")) << m["code"];
  }
}

TEST(DoubleXml, RawScanningFindsElementsByLocalName) {
  // Packs the awkward cases together: a prefix, a > inside an attribute value, an empty element, a
  // name that merely starts with datos, and a datos nested in another.
  const std::string body = "<a:x><p:clave t='>'>se&amp;cret</p:clave><clave/><datos k=\"1\"><datos_usuario>u</datos_usuario>"
                           "<datos>in</datos></datos></a:x>";
  std::string red = redact_element_text(body, "clave");
  EXPECT_EQ(red.find("se&amp;cret"), std::string::npos);
  EXPECT_NE(red.find("<p:clave t='>'>[redacted]</p:clave><clave/>"), std::string::npos);
  // The content runs to the closing tag that matches the outer datos, not to the first one found,
  // and datos_usuario is not taken for datos.
  EXPECT_EQ(raw_element_content(body, "datos"), "<datos_usuario>u</datos_usuario><datos>in</datos>");
  // With no closing tag, everything up to the end is replaced, so a cut-off request does not leave
  // the password in the record.
  EXPECT_EQ(redact_element_text("<clave>open to the end", "clave"), "<clave>[redacted]");
  EXPECT_EQ(raw_element_content("<datos/>", "datos"), "");
}

}  // namespace
}  // namespace platform_double
