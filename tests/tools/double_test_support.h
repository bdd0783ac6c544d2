#pragma once
// Helpers shared by the platform double's tests: requests built with the XML
// serialiser, answers read by position the way the client reads them, small
// data documents, and temporary folders.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

namespace double_test {

using Params = std::vector<std::pair<std::string, std::string>>;

// A request in the client's form: the four declarations, an empty header, one
// operation element with typed, unqualified parameters.
inline std::string soap_request(const std::string& op, const Params& params) {
  pugi::xml_document doc;
  pugi::xml_node env = doc.append_child("soapenv:Envelope");
  env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  env.append_attribute("xmlns:soapenv") = "http://schemas.xmlsoap.org/soap/envelope/";
  env.append_attribute("xmlns:urn") = "urn:wssIxo";
  env.append_child("soapenv:Header");
  pugi::xml_node o = env.append_child("soapenv:Body").append_child(("urn:" + op).c_str());
  o.append_attribute("soapenv:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
  for (const auto& [k, v] : params) {
    pugi::xml_node p = o.append_child(k.c_str());
    p.append_attribute("xsi:type") = "xsd:string";
    if (!v.empty()) p.text().set(v.c_str());
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

struct Question {
  std::string id, title, right, given;
};

// An evaluation report whose `datos` holds nested elements.
inline std::string evaluation_request(const std::string& user_id, const std::string& module_id,
                                      const std::vector<Question>& qs) {
  pugi::xml_document doc;
  doc.load_string(soap_request("registraEvaluacion", {{"datos", ""}}).c_str());
  pugi::xml_node datos = doc.document_element().child("soapenv:Body").first_child().child("datos");
  pugi::xml_node u = datos.append_child("datos_usuario");
  auto add = [](pugi::xml_node n, const char* name, const std::string& v) { n.append_child(name).text().set(v.c_str()); };
  add(u, "usuario_id", user_id);
  add(u, "curso", "101");
  add(u, "id_unidad", "11");
  add(u, "id_modulo", module_id);
  add(u, "id_unidad_modulo", "19" + module_id);
  add(u, "fecha_ini", "05-03-2024");
  add(u, "hora_ini", "10:04:05");
  int right = 0;
  for (const auto& q : qs) right += q.right == q.given;
  pugi::xml_node p = datos.append_child("preguntas");
  p.append_attribute("total_preguntas") = std::to_string(qs.size()).c_str();
  p.append_attribute("total_respuestas_correctas") = std::to_string(right).c_str();
  p.append_attribute("total_respuestas_incorrectas") = std::to_string(qs.size() - right).c_str();
  p.append_attribute("tiempo_total") = "00:01:30";
  for (const auto& q : qs) {
    pugi::xml_node e = p.append_child("pregunta");
    add(e, "id_pregunta", q.id);
    add(e, "titulo_pregunta", q.title);
    add(e, "respuesta_plataforma", q.right);
    add(e, "respuesta_usuario", q.given);
    add(e, "valor_respuesta", q.right == q.given ? "Correcta" : "Incorrecta");
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration);
  return out.str();
}

inline std::vector<Question> questions(int count, int right) {
  std::vector<Question> qs;
  for (int i = 0; i < count; ++i)
    qs.push_back({std::to_string(i + 1), "Question " + std::to_string(i + 1), "Imagen 1",
                  i < right ? "Imagen 1" : "Imagen 3"});
  return qs;
}

// An answer read as the client reads it: root, first child, first child, first
// child is the return element; its children by position. Names are not looked at.
struct Read {
  pugi::xml_document doc;
  pugi::xml_node ret;
  bool ok = false;
  explicit Read(const std::string& body) {
    if (!doc.load_buffer(body.data(), body.size())) return;
    ret = doc.document_element().first_child().first_child().first_child();
    ok = static_cast<bool>(ret);
  }
  std::string text() const { return ret.child_value(); }
  pugi::xml_node at(int i) const { return at(ret, i); }
  static pugi::xml_node at(pugi::xml_node n, int i) {
    pugi::xml_node c = n.first_child();
    for (; c && i > 0; --i) c = c.next_sibling();
    return c;
  }
  std::string field(int i) const { return at(i).child_value(); }
  static int count(pugi::xml_node n) {
    int k = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) ++k;
    return k;
  }
};

// Lesson n's code, quiz n's code, as the menus know them.
inline std::string lesson_code(int n) { return "Level 1_u1_l" + std::to_string(n); }
inline std::string quiz_code(int n) { return "Level 1_u1_test" + std::to_string(n); }
inline const char* kPretestCode = "Level 1_u1_pretest1";

// A unit like the demo's: pretest, eight lessons, eight quizzes; lesson n has
// id 10n, quiz n id 10n+5; lesson n unlocks quiz n, quiz n lesson n+1.
inline nlohmann::json small_document() {
  using nlohmann::json;
  json mods = json::array();
  mods.push_back({{"code", kPretestCode}, {"id", "7"}, {"unit_module_id", "77"}, {"type", "pretest"}, {"open", "1"}});
  for (int n = 1; n <= 8; ++n) {
    mods.push_back({{"code", lesson_code(n)},
                    {"id", std::to_string(10 * n)},
                    {"type", "lesson"},
                    {"open", n == 1 ? "1" : "0"},
                    {"unlocks", {quiz_code(n)}}});
    json q = {{"code", quiz_code(n)}, {"id", std::to_string(10 * n + 5)}, {"type", "quiz"}};
    if (n < 8) q["unlocks"] = {lesson_code(n + 1)};
    mods.push_back(q);
  }
  return {{"unit", {{"course", "101"}, {"unit_id", "11"}, {"unit_free", "0"}, {"unit_open", "1"}}},
          {"rules", {{"quiz_min_correct", 5}, {"pretest_min_correct", 10}}},
          {"modules", mods},
          {"children",
           {{{"user", "ana"},
             {"password", "s3cr<t&pw"},
             {"id", "501"},
             {"key", "ana"},
             {"name", "Ana Pérez"},
             {"school", "Escuela 1"},
             {"message", "<b>Hola</b>"},
             {"voice_url", "{base}/voice"}},
            {{"user", "beto"}, {"password", "b"}, {"id", "502"}, {"name", "Beto"}, {"school", "Escuela 2"}}}}};
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "double-test-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

inline void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace double_test
