/*
 * Checks how a SOAP answer from the platform becomes an outcome, a tree of nodes and finally
 * login, unit and step-list records. One table sends its bodies through PlatformClient over a fake
 * HTTP client, where the handler runs once the event queue is drained. The other tests call
 * readAnswer directly and hand the return element to the record readers. For the tree itself a
 * second reading, built on pugixml's own document, sets what is expected over fixed, random and
 * re-encoded bodies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

#include <pugixml.hpp>

#include "platform/platform_client.h"
#include "platform/records.h"
#include "runtime/fake_http.h"

namespace {

using platform::Outcome;

// An envelope whose return element holds the given children.
std::string answerWith(const std::string& fields) {
  // The fields go in unescaped, so a caller decides whether they are elements, plain text or
  // entity references. The line breaks and blanks between the tags must not count as children, or
  // the walk by first child would never reach the return element.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">\n"
         "  <SOAP-ENV:Body>\n"
         "    <ns1:loginResponse xmlns:ns1=\"urn:wssIxo\">\n"
         "      <return>" + fields + "</return>\n"
         "    </ns1:loginResponse>\n"
         "  </SOAP-ENV:Body>\n"
         "</SOAP-ENV:Envelope>\n";
}

struct Case {
  // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest requires.
  const char* name;
  int status;
  std::string body;
  Outcome outcome;
  // For readable answers: the value of field 0 and whether field 1 exists.
  platform::Value field0;
  // Checked in both directions: a Success case that leaves this false also asserts that the return
  // element has no second child.
  bool hasField1 = false;
};

class AnswerTable : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerTable, GivesItsOutcome) {
  const Case& c = GetParam();
  rt::EventQueue events;
  rt::FakeHttpClient http(events);
  http.setResponder([&](const rt::FakeHttpClient::Request&) {
    return rt::FakeHttpClient::Reply{c.status, c.body, false};
  });
  platform::PlatformClient client(http, events);
  std::vector<platform::CallResult> results;
  auto call = client.call("https://platform.example/soap", platform::envelopeVerificaConexion("42"),
                          [&](const platform::CallResult& r) { results.push_back(r); });
  ASSERT_NE(call, nullptr);
  EXPECT_TRUE(results.empty()) << "no handler runs inside the send";
  // The reply waits in the queue until this drain, and exactly one result may come out of it.
  events.drain();
  ASSERT_EQ(results.size(), 1u);
  const platform::CallResult& r = results[0];
  EXPECT_EQ(r.outcome, c.outcome) << platform::outcomeName(r.outcome);
  // Only a successful call is expected to carry a return element, so the fields are compared for
  // that outcome alone. A field0 of nullopt then demands that there is no first child at all.
  if (c.outcome == Outcome::Success) {
    ASSERT_TRUE(r.answer.returnElement);
    EXPECT_EQ(r.answer.returnElement->field(0), c.field0);
    EXPECT_EQ(r.answer.returnElement->field(1).has_value(), c.hasField1);
  }
  // The HTTP status has to survive into the result, so that 404 and 500 can still be told apart
  // under one outcome.
  if (c.outcome == Outcome::TransportFailure) {
    EXPECT_EQ(r.transport.status, c.status);
  }
}

// Well-formed XML sent with status 500: the status decides the outcome, not the readable body.
const char* kFault =
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
    "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>boom</faultstring></SOAP-ENV:Fault>"
    "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

// The walk takes the first child at each level and ignores element names. In header_first it goes
// E, Header and ends there, since Header is empty, so the answer is unreadable although a Body
// follows. In header_first_with_content it goes E, Header, h, x; x stands fourth and is taken as
// the return element, and its text 1 becomes field 0. A return element without children is still a
// success, only without fields.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTable,
    ::testing::Values(
        Case{"good", 200, answerWith("<a>1</a><b>7</b>"), Outcome::Success, "1", true},
        Case{"flag_one_point_zero", 200, answerWith("<a>1.0</a><b/>"), Outcome::Success, "1.0", true},
        Case{"empty_flag", 200, answerWith("<a></a><b>x</b>"), Outcome::Success, "", true},
        Case{"header_first", 200,
             "<E><Header/><Body><R><return><a>1</a></return></R></Body></E>", Outcome::Unreadable, {}},
        Case{"header_first_with_content", 200,
             "<E><Header><h><x>1</x></h></Header><Body><R><return><a>1</a></return></R></Body></E>",
             Outcome::Success, "1"},  // read by position: the header stands where the body is read
        Case{"no_xml", 200, "Service Unavailable", Outcome::Unreadable, {}},
        Case{"empty_body", 200, "", Outcome::Unreadable, {}},
        Case{"broken_xml", 200, "<E><Body><R><return>1</return></R></Body>", Outcome::Unreadable, {}},
        Case{"no_body", 200, "<E/>", Outcome::Unreadable, {}},
        // A server warning printed after (or before) the envelope leaves no well-formed XML.
        Case{"text_after_root", 200, answerWith("<a>1</a>") + "<br /> Warning: x", Outcome::Unreadable, {}},
        Case{"text_before_root", 200, "Warning: x\n" + answerWith("<a>1</a>"), Outcome::Unreadable, {}},
        Case{"second_root_element", 200, answerWith("<a>1</a>") + "<E/>", Outcome::Unreadable, {}},
        Case{"cdata_after_root", 200, answerWith("<a>1</a>") + "<![CDATA[x]]>", Outcome::Unreadable, {}},
        Case{"comment_and_blank_after_root", 200, answerWith("<a>1</a>") + "<!-- end -->\n\n", Outcome::Success,
             "1"},
        Case{"byte_order_mark", 200, "\xEF\xBB\xBF" + answerWith("<a>1</a>"), Outcome::Success, "1"},
        Case{"no_response", 200, "<E><Body/></E>", Outcome::Unreadable, {}},
        Case{"no_return", 200, "<E><Body><R/></Body></E>", Outcome::Unreadable, {}},
        Case{"blank_text_is_no_child", 200, "<E>\n  <Body>\n  <R>\n </R>\n</Body></E>", Outcome::Unreadable, {}},
        Case{"field_missing_at_last_level", 200, answerWith("<a>0</a>"), Outcome::Success, "0", false},
        Case{"return_without_children", 200, answerWith(""), Outcome::Success, std::nullopt, false},
        Case{"soap_fault_500", 500, kFault, Outcome::TransportFailure, {}},
        Case{"not_found_404", 404, "<html/>", Outcome::TransportFailure, {}},
        Case{"comment_between_elements", 200,
             "<E><!-- c --><Body><?pi x?><R><!-- c --><return><!-- c --><a>1</a><!-- c --><b>2</b></return></R>"
             "</Body></E>",
             Outcome::Success, "1", true},
        Case{"doctype_entities_not_expanded", 200,
             "<!DOCTYPE E [<!ENTITY x \"1\">]><E><Body><R><return><a>&x;</a></return></R></Body></E>",
             Outcome::Success, "&x;", false},
        Case{"standard_entities", 200, answerWith("<a>&lt;&amp;&#49;</a>"), Outcome::Success, "<&1", false},
        // A reference to 0 stands for nothing: the flag is the 1 before it, and a text goes on after it.
        Case{"flag_with_a_reference_to_zero", 200, answerWith("<a>1&#0;</a><b>&#x0;</b>"), Outcome::Success, "1",
             true},
        Case{"reference_to_zero_inside_a_text", 200, answerWith("<a>1&#x00;2</a>"), Outcome::Success, "12", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// One level is counted for each element reached: root, body, response, return. Only 4 gives a
// return element.
TEST(AnswerReading, LevelsTellHowFarTheWalkCame) {
  EXPECT_EQ(platform::readAnswer("nope").levels, 0);
  EXPECT_EQ(platform::readAnswer("<E/>").levels, 1);
  EXPECT_EQ(platform::readAnswer("<E><B/></E>").levels, 2);
  EXPECT_EQ(platform::readAnswer("<E><B><R/></B></E>").levels, 3);
  EXPECT_EQ(platform::readAnswer("<E><B><R><x/></R></B></E>").levels, 4);
}

// An empty return element gives an empty text, while an answer that never reaches one gives no
// value; the two must stay distinct.
TEST(AnswerReading, ReturnTextOfOneValueOperations) {
  EXPECT_EQ(platform::readAnswer(answerWith("https://x/soap")).returnText(), "https://x/soap");
  EXPECT_EQ(platform::readAnswer(answerWith("0")).returnText(), "0");
  EXPECT_EQ(platform::readAnswer(answerWith("")).returnText(), "");
  EXPECT_FALSE(platform::readAnswer("<E><B><R/></B></E>").returnText());
}

// The value of such an element is its whole markup, here the pasos element with its tags. The 1
// inside must therefore neither pass as a flag nor mark page 1, and the value is not empty either.
TEST(AnswerReading, AnElementHoldingElementsReadsAsNoNumber) {
  auto a = platform::readAnswer(answerWith("<res>1</res><pasos><x>1</x></pasos>"));
  ASSERT_TRUE(a.readable());
  platform::Value v = a.returnElement->field(1);
  ASSERT_TRUE(v);
  EXPECT_FALSE(platform::isOne(v));
  EXPECT_FALSE(platform::isZero(v));
  EXPECT_FALSE(platform::StepList::marks(*v, 1));
  EXPECT_FALSE(v->empty());
}

// A reader that called itself once per level would need 200000 nested calls here. Both the reading
// and the value of the nested field have to work without that.
TEST(AnswerReading, ADeeplyNestedAnswerIsReadWithoutExhaustingTheStack) {
  const int depth = 200000;
  std::string inner;
  // Each level takes 7 bytes: 3 for the opening tag and 4 for the closing one.
  inner.reserve(depth * 7);
  for (int i = 0; i < depth; ++i) inner += "<a>";
  for (int i = 0; i < depth; ++i) inner += "</a>";
  auto a = platform::readAnswer(answerWith("<flag>1</flag>" + inner));
  ASSERT_TRUE(a.readable());
  EXPECT_EQ(a.returnElement->field(0), "1");
  platform::Value deep = a.returnElement->field(1);
  ASSERT_TRUE(deep);
  EXPECT_FALSE(platform::isOne(deep));
}

// Flags compare as numbers, so 1.0 is one and an empty text is zero. A word such as si is neither,
// and so is an absent value; code that tests only isOne or only isZero treats these cases
// differently.
TEST(Flags, OneZeroAndMissing) {
  using platform::isOne;
  using platform::isZero;
  EXPECT_TRUE(isOne(platform::Value("1")));
  EXPECT_TRUE(isOne(platform::Value("1.0")));
  EXPECT_FALSE(isOne(platform::Value("")));
  EXPECT_TRUE(isZero(platform::Value("")));
  EXPECT_TRUE(isZero(platform::Value("0")));
  EXPECT_FALSE(isOne(platform::Value("si")));
  EXPECT_FALSE(isZero(platform::Value("si")));
  EXPECT_FALSE(isOne(std::nullopt));
  EXPECT_FALSE(isZero(std::nullopt));
  EXPECT_FALSE(platform::equalsText(std::nullopt, ""));
  EXPECT_TRUE(platform::equalsText(platform::Value(""), ""));
}

// The answer whose return element holds `fields`; it keeps the nodes the
// readers are given.
struct Returned {
  // In a call such as readLoginRecord(*Returned(...)) this object lives until the end of that
  // statement, while the record is used afterwards, so a record may not point into these nodes.
  platform::SoapAnswer answer;
  explicit Returned(const std::string& fields) : answer(platform::readAnswer(answerWith(fields))) {
    // A constructor cannot use the ASSERT macros; the exception ends the test before a null return
    // element is dereferenced.
    if (!answer.readable()) throw std::runtime_error("unreadable: " + fields);
  }
  const platform::AnswerNode& operator*() const { return *answer.returnElement; }
};

TEST(LoginRecord, AcceptedReadsTheSixChildData) {
  // The tags inside datos are arbitrary short names, because the reader goes by position.
  auto r = platform::readLoginRecord(*Returned(
      "<ok>1</ok><id>42</id><datos><n>Ana Paz</n><c>Escuela &amp; Co</c><m>1</m><mc>&lt;b&gt;Hola&lt;/b&gt;</mc>"
      "<v>0</v><vu>https://voz/</vu></datos>"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->accepted());
  // The second child lands in mensaje whatever it means: the id 42 on acceptance, the refusal text
  // in the next test.
  EXPECT_EQ(r->mensaje, "42");
  EXPECT_EQ(r->nombreApellido, "Ana Paz");
  EXPECT_EQ(r->colegio, "Escuela & Co");
  EXPECT_TRUE(platform::isOne(r->mensajeFlag));
  // The markup was sent escaped, so it is one text and comes back as plain characters with its
  // tags. Sent unescaped it would be child elements, and the value would include the mc tags too.
  EXPECT_EQ(r->contenidoMensaje, "<b>Hola</b>");
  EXPECT_FALSE(platform::isOne(r->vozFlag));
  EXPECT_EQ(r->vozUrl, "https://voz/");
}

TEST(LoginRecord, RefusedNeedsNoDataGroupButAcceptedDoes) {
  auto refused = platform::readLoginRecord(*Returned("<ok>0</ok><msg>Clave incorrecta</msg>"));
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->accepted());
  EXPECT_EQ(refused->mensaje, "Clave incorrecta");
  // An accepted answer with no third child gives no record at all, whereas a group that is present
  // but short still gives one.
  EXPECT_FALSE(platform::readLoginRecord(*Returned("<ok>1</ok><id>42</id>")));
  // A data group with fewer children leaves the rest without value.
  auto shortGroup = platform::readLoginRecord(*Returned("<ok>1</ok><id>42</id><d><n>Ana</n></d>"));
  ASSERT_TRUE(shortGroup);
  EXPECT_FALSE(shortGroup->colegio);
}

TEST(UnitRecord, ReadsModulesByPosition) {
  // The sixth child is the module list and each module has up to ten children, the last being the
  // step list. The second module stops after nine, so its step list is absent, not empty.
  auto u = platform::readUnitRecord(*Returned(
      "<curso>7</curso><id_unidad>3</id_unidad><libre>0</libre><cursar>1</cursar><post>0</post><mods>"
      "<m><a>Level 1_u1_l1</a><b>11</b><c>111</c><d>L</d><e>1</e><f>0</f><g>5</g><h>10</h><i>0</i><j>1,2,5</j></m>"
      "<m><a>Level 1_u1_test1</a><b>12</b><c>112</c><d>T</d><e>0</e><f>1</f><g/><h/><i>1</i></m>"
      "</mods>"));
  EXPECT_EQ(u.curso, "7");
  EXPECT_FALSE(u.cursoEmpty());
  EXPECT_TRUE(platform::isZero(u.unidad_libre));
  EXPECT_TRUE(platform::isOne(u.cursar_unidad));
  ASSERT_TRUE(u.modulos);
  ASSERT_EQ(u.modulos->size(), 2u);
  const auto& l1 = (*u.modulos)[0];
  EXPECT_EQ(l1.cod_modulo, "Level 1_u1_l1");
  EXPECT_EQ(l1.id_modulo, "11");
  EXPECT_EQ(l1.id_unidad_modulo, "111");
  EXPECT_EQ(l1.modulo_pasos, "1,2,5");
  const auto& t1 = (*u.modulos)[1];
  EXPECT_TRUE(platform::isOne(t1.modulo_aprobado));
  EXPECT_FALSE(t1.modulo_pasos);
  // An absent step list is written as 0, the same text that counts as no steps.
  EXPECT_EQ(platform::StepList::text(t1.modulo_pasos), "0");
  EXPECT_EQ(platform::StepList::count(t1.modulo_pasos), 0u);
}

// Keeps three states of the list and the course apart: absent, present but empty, and filled. Here
// the first answer has five children and so no list; the last has an empty sixth child and so a
// list of size 0.
TEST(UnitRecord, EmptyCourseAndMissingList) {
  auto u = platform::readUnitRecord(*Returned("<curso/><id/><l/><c>1</c><p/>"));
  EXPECT_TRUE(u.cursoEmpty());
  EXPECT_FALSE(u.modulos);
  auto absent = platform::readUnitRecord(*Returned(""));
  EXPECT_FALSE(absent.cursoEmpty()) << "an absent course is not empty";
  auto emptyList = platform::readUnitRecord(*Returned("<curso>7</curso><i/><l/><c>1</c><p/><mods/>"));
  ASSERT_TRUE(emptyList.modulos);
  EXPECT_TRUE(emptyList.modulos->empty());
}

TEST(StepListAnswer, SecondChildOrEmpty) {
  EXPECT_EQ(platform::readStepListAnswer(*Returned("<res>1</res><pasos>1,3</pasos>")), "1,3");
  EXPECT_EQ(platform::readStepListAnswer(*Returned("<res>1</res>")), "");
  EXPECT_EQ(platform::readStepListAnswer(*Returned("<res>1</res><pasos/>")), "");
}

// Counts the pieces between commas, with no look at what they hold: a trailing comma adds an empty
// piece, a repeated page counts twice and an empty text is one piece. Only the text 0 and an
// absent list give none.
TEST(StepList, Count) {
  using platform::StepList::count;
  EXPECT_EQ(count(std::nullopt), 0u);
  EXPECT_EQ(count(platform::Value("0")), 0u);
  EXPECT_EQ(count(platform::Value("")), 1u);
  EXPECT_EQ(count(platform::Value("1,2,5")), 3u);
  EXPECT_EQ(count(platform::Value("1,2,")), 3u);
  EXPECT_EQ(count(platform::Value("3,3")), 2u);
  EXPECT_EQ(count(platform::Value("1,2,3,4,5,6,7,8,9,10,11,12")), 12u);
}

// Unlike count, this reads each piece as a number and compares it with the page. Leading blanks,
// leading zeros and a decimal .0 do no harm, so "2, 03" marks 2 and 3, while uno and 0x2 mark
// nothing.
TEST(StepList, Marks) {
  struct M {
    const char* list;
    std::vector<int> marked;
  };
  for (const M& m : {M{"0", {}}, M{"1,2,5", {1, 2, 5}}, M{"1, 2", {1, 2}}, M{"2, 03", {2, 3}}, M{"1,1", {1}},
                     M{"12,13", {12}}, M{"", {}}, M{",,", {}}, M{"uno,2", {2}}, M{"1.0", {1}}, M{"0x2", {}}}) {
    for (int k = 1; k <= 12; ++k) {
      bool want = std::find(m.marked.begin(), m.marked.end(), k) != m.marked.end();
      EXPECT_EQ(platform::StepList::marks(m.list, k), want) << "list '" << m.list << "' page " << k;
    }
  }
  // Pages run from 1 to 12; a number outside that range is not marked even when the list names it.
  EXPECT_FALSE(platform::StepList::marks("13", 13));
  EXPECT_FALSE(platform::StepList::marks("0", 0));
}

}  // namespace

namespace {

// Walks the kept tree beside the parser's own and holds every element that
// holds elements to the parser's own raw writing of it.
void expectMarkupAsWritten(pugi::xml_node n, const platform::AnswerNode& a, int& checked) {
  if (n.type() != pugi::node_element) return;
  bool holds = false;
  // Comments and processing instructions are not kept under the parse flags used here, so the
  // children are elements and texts. An element with texts alone is left out, as its value is text
  // and not markup.
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) holds = holds || c.type() == pugi::node_element;
  if (holds) {
    std::ostringstream written;
    n.print(written, "", pugi::format_raw);
    EXPECT_EQ(a.value(), written.str()) << n.name();
    // Tells the caller how many comparisons took place, so a walk that compared nothing cannot
    // pass.
    ++checked;
  }
  // Both trees are stepped together by position; the bound on i keeps child(i) from being read
  // past the kept node's last child.
  std::size_t i = 0;
  for (pugi::xml_node c = n.first_child(); c && i < a.childCount(); c = c.next_sibling(), ++i)
    expectMarkupAsWritten(c, *a.child(i), checked);
}

}  // namespace

TEST(AnswerReading, AnElementHoldingElementsHasItsMarkupAsTheParserWritesIt) {
  const std::string deep = [] {
    std::string open, close;
    // Opening tags are appended and closing tags put in front, so that d0 ends up outermost and
    // d11 innermost around the mixed content.
    for (int i = 0; i < 12; ++i) open += "<d" + std::to_string(i) + " n=\"" + std::to_string(i) + "\">",
                                close = "</d" + std::to_string(i) + ">" + close;
    return open + "x<e/>y" + close;
  }();
  const std::string returns[] = {
      "<ok>1</ok><id>42</id><datos><n>Ana</n><mc><b>Hola</b> y <i a=\"1 &amp; &quot;2&quot;\">t&lt;</i></mc></datos>",
      "<a>antes<b>1</b>entre<![CDATA[<c>]]>despues<d/><e></e></a><f>texto</f>",
      "<mods><m k='q\"'><a>Level 1_u1_l1</a><b>11</b></m><m><a>x</a><g/></m>texto suelto</mods>",
      deep,
  };
  for (const auto& r : returns) {
    SCOPED_TRACE(r);
    // The attribute on the return element holds escaped characters, which must be escaped again
    // when the markup is written out.
    std::string body = "<E><B><R><return at=\"&lt;v&gt;\">" + r + "</return></R></B></E>";
    auto a = platform::readAnswer(body);
    ASSERT_TRUE(a.readable());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment));
    int checked = 0;
    // Four steps down from the document: E, B, R, return.
    expectMarkupAsWritten(doc.first_child().first_child().first_child().first_child(), *a.returnElement, checked);
    // The return element always counts as one, so more than 1 proves that a nested element holding
    // elements was compared too.
    EXPECT_GT(checked, 1);
  }
}

namespace {

// The answer as the parser's own document reads it: the root element alone at
// the document's level, walked by child position; each node's value as the
// readers see it. The answer's reader is held to it over a table of answers,
// good and bad.
struct Reference {
  // Stays 0 for a body that does not parse or does not have exactly one root element with no text
  // beside it.
  int levels = 0;
  pugi::xml_document doc;
  // A handle into doc, valid only as long as this object lives.
  pugi::xml_node ret;

  static bool kept(pugi::xml_node n) {
    return n.type() == pugi::node_element || n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
  }
  static std::vector<pugi::xml_node> children(pugi::xml_node n) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (kept(c)) out.push_back(c);
    return out;
  }
  static std::string value(pugi::xml_node n) {
    if (n.type() != pugi::node_element) return n.value();
    std::string text;
    for (pugi::xml_node c : children(n)) {
      if (c.type() == pugi::node_element) {
        // The first element child settles it: the text gathered so far is dropped and the whole
        // node is written out, own tags included. Without one, the texts are joined, so x, a
        // comment and y give xy.
        std::ostringstream written;
        n.print(written, "", pugi::format_raw);
        return written.str();
      }
      text += c.value();
    }
    return text;
  }

  explicit Reference(const std::string& body) {
    // parse_fragment lets pugixml accept text at the top level and a document without a root
    // element. The loop below has to turn these down itself, along with a second root.
    if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment)) return;
    pugi::xml_node root;
    for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
      if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) return;
      if (top.type() != pugi::node_element) continue;
      if (root) return;
      root = top;
    }
    if (!root) return;
    levels = 1;
    // Each round moves to the first kept child and then counts it. For an E holding an empty B,
    // the first round moves to B and makes levels 2; the second finds no child and returns with 2.
    // The round that starts at 3 sets ret, and levels ends at 4.
    for (pugi::xml_node n = root; levels < 4; ++levels) {
      std::vector<pugi::xml_node> c = children(n);
      if (c.empty()) return;
      n = c[0];
      if (levels == 3) ret = n;
    }
  }
};

void expectSameNode(pugi::xml_node want, const platform::AnswerNode& got, const std::string& where) {
  EXPECT_EQ(got.element(), want.type() == pugi::node_element) << where;
  EXPECT_EQ(got.value(), Reference::value(want)) << where;
  std::vector<pugi::xml_node> kids = Reference::children(want);
  // A differing count ends the comparison of this node before the loop, which would otherwise ask
  // for children that are not there. The path in where, such as return.0.1, names the node that
  // differs.
  ASSERT_EQ(got.childCount(), kids.size()) << where;
  for (std::size_t i = 0; i < kids.size(); ++i) expectSameNode(kids[i], *got.child(i), where + "." + std::to_string(i));
}

std::string inReturn(const std::string& fields) { return "<E><B><R><return>" + fields + "</return></R></B></E>"; }

// `text`, each byte one character as Latin-1 reads it, in code units of
// `width` bytes (2: UTF-16, 4: UTF-32), the big end first or last.
std::string widened(const std::string& text, int width, bool big) {
  std::string out;
  for (char c : text) {
    // All bytes start as zero and the character fills the lowest one: A (0x41) at width 2 gives 00
    // 41 with the big end first and 41 00 with it last. This works because a Latin-1 byte equals
    // its code point.
    std::string unit(static_cast<std::size_t>(width), '\0');
    unit[big ? unit.size() - 1 : 0] = c;
    out += unit;
  }
  return out;
}

void expectReadAsTheParserReads(const std::string& body) {
  SCOPED_TRACE(body);
  Reference want(body);
  platform::SoapAnswer got = platform::readAnswer(body);
  EXPECT_EQ(got.levels, want.levels);
  // Both readers must agree on whether there is a return element before the trees are compared; a
  // body that neither can read passes here.
  ASSERT_EQ(got.readable(), static_cast<bool>(want.ret));
  if (want.ret) expectSameNode(want.ret, *got.returnElement, "return");
}

TEST(AnswerReading, ReadsAsTheParsersOwnDocumentDoes) {
  using namespace std::string_literals;
  // No expected values are listed, since the parser's own reading supplies them. Bodies with a
  // zero byte need the s suffix: as plain literals they would be cut off at that byte and the rest
  // would go untested.
  const std::string bodies[] = {
      // References and line ends.
      inReturn("<a>&lt;&gt;&amp;&quot;&apos;</a><b>&#65;&#x41;&#x4a;&#X41;&#;&#x;&#65</b><c>&unknown; & &am; &amp</c>"),
      inReturn("<a>&#233;&#x1F600;&#128512;&#0065;</a><b>x&#10;y</b><c>&lt</c><d>&</d><e>&#</e>"),
      inReturn("<a>a\r\nb\rc\n\r</a><b><![CDATA[x\r\ny&amp;]]></b><c>\r&amp;\r\n</c>"),
      // Texts split by what is no node, blanks, character data.
      inReturn("<a>x<!-- c -->y</a><b> <!-- c --> z </b><c>  </c><d><![CDATA[]]></d><e><![CDATA[ ]]>t</e>"),
      inReturn("<a><?pi data?>1<?pi?>2</a><b>\n  <i>1</i>\n  <i>2</i>\n</b><c>]]&gt;]]</c>"),
      // Attributes and names.
      inReturn("<a k='v' l = \"w\"\tm='&lt;&quot;'>1</a><b k=\"a>b\"/><c:d e-f.g='1'>2</c:d><ñ>3</ñ>"),
      inReturn("<a k=\"<\">1</a><b/><c></c ><d\n/>"),
      // Around the root.
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- hi --><?pi x?>\n" + inReturn("<a>1</a>") + "\n<!-- bye -->\n",
      "<!DOCTYPE E [ <!ENTITY x \"a>b\"> <!-- c > --> <?p > ?> <!ELEMENT E (B)> <![ IGNORE [ <!x> ]]> ]>" +
          inReturn("<a>&x;</a>"),
      "<!DOCTYPE E SYSTEM 'x>y'>" + inReturn("<a>1</a>"),
      "\xEF\xBB\xBF" + inReturn("<a>1</a>"),
      inReturn("<a>1</a>") + "\0trailing"s,
      // Deep and wide.
      inReturn("<a><b><c><d><e><f><g><h><i><j><k>deep</k></j></i></h></g></f></e></d></c></b></a>"),
      inReturn("<l><m><x>1</x><y>2</y></m><m><x>3</x></m><m/></l>"),
      // Not one readable root element.
      "", "   \n ", "<E/>", "<E><B/></E>", "<E><B><R/></B></E>", "<E><B><R>text</R></B></E>",
      inReturn("<a>1</a>") + "<E/>", inReturn("<a>1</a>") + "text", "text" + inReturn("<a>1</a>"),
      inReturn("<a>1</a>") + "<![CDATA[x]]>", "<![CDATA[x]]>",
      // No XML.
      inReturn("<a>1</b>"), inReturn("<a>1"), inReturn("<a>1</a>") + "<", inReturn("<a>1</a>") + "</E>",
      inReturn("< a>1</a>"), inReturn("<1a>1</1a>"), inReturn("<a b>1</a>"), inReturn("<a b=1>1</a>"),
      inReturn("<a b=\"1\"c=\"2\">1</a>"), inReturn("<a b=\"1>1</a>"), inReturn("<a/ >"), inReturn("</ a>"),
      inReturn("<a></ab>"), inReturn("<ab></a>"), inReturn("<a>1</a x>"), inReturn("<!-- open"),
      inReturn("<!- x ->"), inReturn("<!-->"), inReturn("<![CDATA[ open"), inReturn("<![CDAT[x]]>"),
      inReturn("<!DOCTYPE x>"), inReturn("<!x>"), inReturn("<? x?>"), inReturn("<?pi open"),
      "<!DOCTYPE E [ <!ENTITY x 'open ]>" + inReturn("<a>1</a>"), "<!DOCTYPE E <x> >" + inReturn("<a>1</a>"),
      "<E>1\0</E>"s,
      // A reference to 0 at a text's end: the text before it.
      inReturn("<a>1&#0;</a><b>&#x0;</b><c>1&#x00;</c><d>&#0;</d>"),
      // Other encodings: converted to UTF-8 and read once, so a text split by a comment stays two texts.
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + inReturn("<a>Jos<!-- c -->\xE9</a><b>x<?pi?>y</b>"),
      "<?xml version='1.0' encoding = 'Latin1' ?>" + inReturn("<a>\xF1<!-- c -->\xD1</a><b>1&#0;</b>"),
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + inReturn("<a>Jos\xE9</a>"),
      "<?xml version=\"1.0\" encoding=\"iso-8859-15\"?>" + inReturn("<a>Jos\xE9</a>"),
      "\xFF\xFE"s + widened(inReturn("<a>Jos<!-- c -->\xE9</a><b>1&#0;</b>"), 2, false),
      widened(inReturn("<a>x<!-- c -->y</a>"), 2, true),
      "\xFE\xFF"s + widened("<?xml version='1.0'?>" + inReturn("<a>\xE9</a>"), 2, true) + "\x41"s,
      "\xFF\xFE\0\0"s + widened(inReturn("<a>x<!-- c -->\xE9</a>"), 4, false),
      widened(inReturn("<a>x<!-- c -->y</a>"), 4, true),
      // A surrogate without its partner, and a pair (U+1F600).
      "\xFF\xFE"s + widened("<E><B><R><return><a>x", 2, false) + "\x00\xD8"s + widened("y</a><b>", 2, false) +
          "\x3D\xD8\x00\xDE"s + widened("</b></return></R></B></E>", 2, false),
  };
  for (const std::string& body : bodies) expectReadAsTheParserReads(body);
}

// Answers put together at random from pieces of markup, most of them no XML:
// the same table, many times over, from a fixed seed.
TEST(AnswerReading, ReadsPiecesPutTogetherAsTheParserDoes) {
  const char* pieces[] = {"<a>", "</a>", "<b k='1'>", "</b>", "<c/>", "<d >", "</d>", "x", "12", " ", "\r\n", "\r",
                          "&amp;", "&#65;", "&#x4A;", "&bad;", "&", "&#", "<!-- c -->", "<!--", "-->", "<?p x?>",
                          "<?", "?>", "<![CDATA[y\r\n]]>", "<![CDATA[", "]]>", "<", ">", "/", "\"", "'", "=",
                          "<!DOCTYPE E>", "<!DOCTYPE E [<!ENTITY e 'v'>]>", "<!", "<a k=\"", "\0",
                          "<!DOCTYPE E", "[", "]", "<![", "<![IGNORE[", "<!E", "SYSTEM", "'a>b'", "\"c>\"",
                          "\xEF\xBB\xBF", "<?xml version='1.0'?>", "\t"};
  // The engine gives the same numbers everywhere, but the standard leaves the distributions to the
  // library, so another standard library may build other bodies from this seed.
  std::mt19937 random(18);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  for (int n = 0; n < 3000; ++n) {
    std::string inner;
    for (int k = std::uniform_int_distribution<int>(0, 12)(random); k > 0; --k) {
      const char* p = pieces[pick(random)];
      // The zero-byte piece looks like an empty C string, so it is recognised by its first
      // character and added as one real zero byte.
      inner += *p ? std::string(p) : std::string(1, '\0');
    }
    // Of every four rounds, one uses the pieces as the whole body, one puts them before a good
    // root element and two put them inside the return element. That way errors at the top level
    // and within the fields both come up.
    expectReadAsTheParserReads(n % 4 == 0 ? inner : n % 4 == 1 ? inner + inReturn("<f>1</f>") : inReturn(inner));
    // Stops at the first body that differs; its text is already in the failure's trace.
    if (::testing::Test::HasFailure()) break;
  }
}

// Answers in another encoding are read as the parser reads them.
TEST(AnswerReading, ReadsOtherEncodingsAsTheParserDoes) {
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + inReturn("<a>Jos\xE9</a><b>1</b>");
  std::string utf16 = "\xFF\xFE";
  for (char c : inReturn("<a>Jos\xC3\xA9</a><b>1</b>")) {
    // Only the one two-byte character needs care: é is U+00E9.
    if (c == '\xC3') continue;
    // Each ASCII character becomes itself plus a zero byte, little end first. The two UTF-8 bytes
    // C3 A9 must become the single unit E9 00, so C3 is skipped and A9 is replaced.
    utf16 += c == '\xA9' ? '\xE9' : c;
    utf16 += '\0';
  }
  for (const std::string& body : {latin1, utf16}) {
    platform::SoapAnswer a = platform::readAnswer(body);
    ASSERT_TRUE(a.readable());
    // Whatever the encoding sent, the values come out as UTF-8, where the accented letter takes
    // two bytes.
    EXPECT_EQ(a.returnElement->field(0), "Jos\xC3\xA9");
    EXPECT_EQ(a.returnElement->field(1), "1");
  }
}

// The module list the unit menu reads, many records long: every record and
// field where it stands.
TEST(AnswerReading, AModuleListOfTenThousandRecordsIsReadWhole) {
  // Five single fields come first, so that mods is the sixth child, where readUnitRecord looks for
  // the list.
  std::string body = "<E><B><R><return><c>101</c><u>11</u><l>0</l><k>1</k><p>0</p><mods>";
  for (int i = 0; i < 10000; ++i)
    body += "<item><a>Level 1_u1_l" + std::to_string(1 + i % 8) + "</a><b>" + std::to_string(i) +
            "</b><c>x</c><d>1</d><e>1</e><f>0</f><g>0</g><h>12</h><i>0</i><j>1,2,3</j></item>\n";
  body += "</mods></return></R></B></E>";
  auto a = platform::readAnswer(body);
  ASSERT_TRUE(a.readable());
  platform::UnitRecord u = platform::readUnitRecord(*a.returnElement);
  ASSERT_TRUE(u.modulos);
  ASSERT_EQ(u.modulos->size(), 10000u);
  // First, second, middle and last record: a dropped or doubled one would shift those after it.
  // Record 4999 should end in l8, as 4999 % 8 is 7. The line break after each item must not count
  // as a record either.
  for (int i : {0, 1, 4999, 9999}) {
    const platform::ModuleRecord& m = (*u.modulos)[i];
    EXPECT_EQ(m.cod_modulo, "Level 1_u1_l" + std::to_string(1 + i % 8));
    EXPECT_EQ(m.id_modulo, std::to_string(i));
    EXPECT_EQ(m.modulo_pasos, "1,2,3");
  }
}

}  // namespace
