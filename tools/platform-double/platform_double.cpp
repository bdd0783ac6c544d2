/*
 * Answers a learning platform's SOAP operations from one JSON document and records what it was
 * asked. Documents are normalised on the way in, so the answering code finds the fields it needs
 * already present and mostly as text. A request goes through handle(), which records it, applies
 * an injected fault if one is in force and otherwise dispatches to an answer method; that method
 * may change the child's record and then journals the change through persist(). On start
 * from_files() takes the data file, puts a usable state file in its place and replays the journal
 * on top. One mutex guards document, faults, base URL and request log: the public entry points
 * lock it, and the helpers they call rely on it being held.
 */
#include "tools/platform-double/platform_double.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "tools/platform-double/soap_xml.h"
#include "tools/platform-double/state_journal.h"

namespace platform_double {

using nlohmann::json;

namespace {

// The names handle() accepts, compared with the operation element's name without its prefix. Apart
// from "*", they are also the keys a document's faults section may use.
const std::vector<std::string> kOperations = {"obtieneWSUsuario", "login", "verificaConexion", "cerrarSesion",
                                              "obtieneDatosModulo", "registraTiempo", "registraEvaluacion"};

// By default pugixml drops text made of blanks only. The added flag keeps it where it is an
// element's sole content, so the indentation between elements still disappears. handle() and
// answer_evaluation() parse the same body and must use the same flags to see the same text.
constexpr unsigned kRequestParse = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Thrown by the checks below with the path of the offending field in front, such as
// "children[2].key: used twice (a)". normalise_document() turns it into an error text, so it does
// not reach callers of that function.
struct Invalid : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A value of the document as the text the platform sends: strings as they are,
// numbers in decimal, booleans as 1 or 0.
std::string as_text(const json& v, const std::string& where) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
  // dump() writes a number that reads back as the same value, so 0.5 stays "0.5"; std::to_string
  // would pad it to six decimals.
  if (v.is_number_float()) return v.dump();
  if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
  // Null, lists and objects end here. text_field() sorts out null beforehand, but a null inside an
  // unlocks list is refused.
  throw Invalid(where + ": expected a text or a number");
}

// Absent and null are treated alike: the fallback, or an error for a required field. An empty
// string counts as present, so it satisfies `required` and is not replaced by the fallback.
std::string text_field(const json& obj, const char* key, const std::string& where, const std::string& fallback,
                       bool required = false) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    if (required) throw Invalid(where + "." + key + ": missing");
    return fallback;
  }
  return as_text(*it, where + "." + key);
}

// Stricter than text_field(): only absence gives the fallback. A null, a quoted "5" and a 5.0 are
// all refused, since none of them is a JSON integer.
int int_field(const json& obj, const char* key, const std::string& where, int fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number_integer()) throw Invalid(where + "." + key + ": expected a whole number");
  return it->get<int>();
}

bool bool_field(const json& obj, const char* key, const std::string& where, bool fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_boolean()) throw Invalid(where + "." + key + ": expected true or false");
  return it->get<bool>();
}

// A key becomes the last part of the child's endpoint path, /ws/<key>, so it is held to 1 to 64
// characters that need no escaping in a URL. The lambda takes unsigned char because isalnum() is
// undefined for negative values.
bool is_key(const std::string& s) {
  return !s.empty() && s.size() <= 64 &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Lays `over` on `base` key by key and rebuilds the result from the known fields only, so unknown
// keys vanish. A null in `over` hides the base value too: base course "3" with an override of null
// gives the built-in default "", not "3".
json normalise_unit(const json& base, const json& over, const std::string& where) {
  if (!over.is_object()) throw Invalid(where + ": expected an object");
  json src = base;
  for (auto it = over.begin(); it != over.end(); ++it) src[it.key()] = it.value();
  json u;
  u["course"] = text_field(src, "course", where, "");
  u["unit_id"] = text_field(src, "unit_id", where, "");
  u["unit_free"] = text_field(src, "unit_free", where, "0");
  u["unit_open"] = text_field(src, "unit_open", where, "1");
  u["post_test_passed"] = text_field(src, "post_test_passed", where, "0");
  u["list_modules"] = bool_field(src, "list_modules", where, true);
  return u;
}

// Rebuilds a module from its known fields and fills in defaults. Its output must stay valid input
// that gives the same result again, because shared modules pass through here once more when merged
// into a child, and once more when a state file is loaded.
json normalise_module(const json& m, const std::string& where) {
  if (!m.is_object()) throw Invalid(where + ": expected an object");
  json out;
  std::string code = text_field(m, "code", where, "", true);
  out["code"] = code;
  out["id"] = text_field(m, "id", where, "", true);
  out["unit_module_id"] = text_field(m, "unit_module_id", where, out["id"].get<std::string>());
  std::string type;
  if (m.contains("type")) {
    type = text_field(m, "type", where, "");
    if (type != "pretest" && type != "lesson" && type != "quiz")
      throw Invalid(where + ".type: expected pretest, lesson or quiz");
  } else if (code.find("pretest") != std::string::npos) {
    // Without an explicit type the code decides, and "pretest" is looked for first: "u1_pretest"
    // is a pretest, "u1_test" a quiz and "u1_a" a lesson. A code containing both markers is a
    // pretest.
    type = "pretest";
  } else if (code.find("_test") != std::string::npos) {
    type = "quiz";
  } else {
    type = "lesson";
  }
  out["type"] = type;
  // `type` steers this program's own rules, while type_code is only what obtieneDatosModulo sends
  // as tipo_modulo. A document can therefore set the two independently.
  out["type_code"] = text_field(m, "type_code", where, type == "lesson" ? "1" : type == "quiz" ? "2" : "3");
  out["open"] = text_field(m, "open", where, "0");
  out["taken"] = text_field(m, "taken", where, "0");
  out["score"] = text_field(m, "score", where, "0");
  out["total"] = text_field(m, "total", where, "0");
  out["passed"] = text_field(m, "passed", where, "0");
  // null: the record carries no step list element at all.
  if (m.contains("steps") && m["steps"].is_null())
    out["steps"] = nullptr;
  else
    out["steps"] = text_field(m, "steps", where, "0");
  // Codes are not compared with the module list here; apply_unlocks() simply finds no match for
  // one that does not exist.
  json unlocks = json::array();
  if (m.contains("unlocks")) {
    if (!m["unlocks"].is_array()) throw Invalid(where + ".unlocks: expected a list of module codes");
    for (std::size_t i = 0; i < m["unlocks"].size(); ++i)
      unlocks.push_back(as_text(m["unlocks"][i], where + ".unlocks[" + std::to_string(i) + "]"));
  }
  out["unlocks"] = unlocks;
  // Copied only when given: answer_evaluation() uses the presence of the key to choose between the
  // module's own threshold and the one in the rules.
  if (m.contains("pass_min_correct")) out["pass_min_correct"] = int_field(m, "pass_min_correct", where, 0);
  // A lesson's own page count, where it differs from the rule every lesson follows.
  if (m.contains("pages")) {
    out["pages"] = int_field(m, "pages", where, 12);
    // With 0 pages no page number would be in range, so answer_time() could never complete the
    // lesson.
    if (out["pages"].get<int>() < 1 || out["pages"].get<int>() > 99) throw Invalid(where + ".pages: expected 1 to 99");
  }
  if (m.contains("close_after_evaluation"))
    out["close_after_evaluation"] = bool_field(m, "close_after_evaluation", where, true);
  return out;
}

// Checks a data or state file and returns a new document with every section present. Unit and
// modules are handled before the children, who take them as their defaults. The first problem
// throws, so there is no partly valid result.
json normalise(const json& doc) {
  if (!doc.is_object()) throw Invalid("document: expected an object");
  json out;
  json unitBase = doc.contains("unit") ? doc["unit"] : json::object();
  if (!unitBase.is_object()) throw Invalid("unit: expected an object");
  out["unit"] = normalise_unit(json::object(), unitBase, "unit");

  // An absent section counts as empty, but one that is present with the value null is refused by
  // the object check.
  json rules = doc.value("rules", json::object());
  if (!rules.is_object()) throw Invalid("rules: expected an object");
  json r;
  r["quiz_min_correct"] = int_field(rules, "quiz_min_correct", "rules", 5);
  r["pretest_min_correct"] = int_field(rules, "pretest_min_correct", "rules", 10);
  r["lesson_pages"] = int_field(rules, "lesson_pages", "rules", 12);
  r["close_after_evaluation"] = bool_field(rules, "close_after_evaluation", "rules", true);
  if (r["lesson_pages"].get<int>() < 1 || r["lesson_pages"].get<int>() > 99)
    throw Invalid("rules.lesson_pages: expected 1 to 99");
  out["rules"] = r;
  out["login_refused_message"] =
      text_field(doc, "login_refused_message", "document", "Usuario o clave incorrectos, intenta otra vez.");

  json modules = json::array();
  if (doc.contains("modules")) {
    if (!doc["modules"].is_array()) throw Invalid("modules: expected a list");
    for (std::size_t i = 0; i < doc["modules"].size(); ++i)
      modules.push_back(normalise_module(doc["modules"][i], "modules[" + std::to_string(i) + "]"));
  }
  out["modules"] = modules;

  json children = json::array();
  // Collects given and derived keys together, so a key taken from one child's id cannot collide
  // with one written out for another.
  std::set<std::string> keys;
  const json& kids = doc.contains("children") ? doc["children"] : json::array();
  if (!kids.is_array()) throw Invalid("children: expected a list");
  for (std::size_t i = 0; i < kids.size(); ++i) {
    const std::string where = "children[" + std::to_string(i) + "]";
    const json& c = kids[i];
    if (!c.is_object()) throw Invalid(where + ": expected an object");
    json k;
    k["user"] = text_field(c, "user", where, "", true);
    k["password"] = text_field(c, "password", where, "", true);
    k["id"] = text_field(c, "id", where, "", true);
    std::string key = text_field(c, "key", where, "");
    // An absent or empty key is derived: the id where it can serve as a key, otherwise the
    // position counted from one. A second child with the id "a b" gets "child2".
    if (key.empty()) key = is_key(k["id"].get<std::string>()) ? k["id"].get<std::string>() : "child" + std::to_string(i + 1);
    if (!is_key(key)) throw Invalid(where + ".key: letters, digits, _ and - only");
    // child_by_key() returns the first match, so a second child with the same key could never be
    // reached.
    if (!keys.insert(key).second) throw Invalid(where + ".key: used twice (" + key + ")");
    k["key"] = key;
    k["name"] = text_field(c, "name", where, "");
    k["school"] = text_field(c, "school", where, "");
    k["message"] = text_field(c, "message", where, "");
    // The flag follows the text unless it is given: a message switches it to "1", no message to
    // "0". The voice flag works the same way with voice_url.
    k["message_flag"] = text_field(c, "message_flag", where, k["message"].get<std::string>().empty() ? "0" : "1");
    k["voice_url"] = text_field(c, "voice_url", where, "");
    k["voice_flag"] = text_field(c, "voice_flag", where, k["voice_url"].get<std::string>().empty() ? "0" : "1");
    // The base is the shared unit already normalised above, so a child needs to name only the
    // fields that differ.
    k["unit"] = normalise_unit(out["unit"], c.value("unit", json::object()), where + ".unit");
    // A list: the child's own modules (as a state file holds them); an object:
    // changes by module code to the shared list.
    json mods = json::array();
    if (c.contains("modules") && c["modules"].is_array()) {
      for (std::size_t j = 0; j < c["modules"].size(); ++j)
        mods.push_back(normalise_module(c["modules"][j], where + ".modules[" + std::to_string(j) + "]"));
    } else {
      json over = c.value("modules", json::object());
      if (!over.is_object()) throw Invalid(where + ".modules: expected a list or an object");
      for (auto it = over.begin(); it != over.end(); ++it) {
        // Refusing unknown codes here turns a mistyped code into an error; the merge below looks
        // up only existing modules and would pass over it silently.
        bool known = std::any_of(modules.begin(), modules.end(),
                                 [&](const json& m) { return m["code"] == it.key(); });
        if (!known) throw Invalid(where + ".modules." + it.key() + ": no module has this code");
        if (!it.value().is_object()) throw Invalid(where + ".modules." + it.key() + ": expected an object");
      }
      // Each child gets a full copy of every shared module, in the shared order, so one child's
      // progress never shows in another's record.
      for (const json& m : modules) {
        json merged = m;
        auto o = over.find(m["code"].get<std::string>());
        if (o != over.end())
          for (auto f = o->begin(); f != o->end(); ++f) merged[f.key()] = f.value();
        // Normalising again checks the overriding values and turns numbers into text. The shared
        // entry already carries its defaults, so overriding `type` alone from lesson to quiz
        // leaves type_code at "1".
        mods.push_back(normalise_module(merged, where + ".modules." + m["code"].get<std::string>()));
      }
    }
    k["modules"] = mods;
    k["session_open"] = bool_field(c, "session_open", where, false);
    // Anything but a list becomes an empty list, because persist() appends to both histories. The
    // entries themselves are taken over unchecked.
    k["evaluations"] = c.contains("evaluations") && c["evaluations"].is_array() ? c["evaluations"] : json::array();
    k["times"] = c.contains("times") && c["times"].is_array() ? c["times"] : json::array();
    children.push_back(k);
  }
  out["children"] = children;

  // The section is checked but kept as written; load_faults() converts it to Fault values later.
  json faults = doc.value("faults", json::object());
  if (!faults.is_object()) throw Invalid("faults: expected an object");
  for (auto it = faults.begin(); it != faults.end(); ++it) {
    const std::string where = "faults." + it.key();
    if (it.key() != "*" && std::find(kOperations.begin(), kOperations.end(), it.key()) == kOperations.end())
      throw Invalid(where + ": no such operation");
    if (!it.value().is_object()) throw Invalid(where + ": expected an object");
    std::string kind = text_field(it.value(), "kind", where, "none");
    if (!fault_kind_from_name(kind)) throw Invalid(where + ".kind: unknown fault " + kind);
    int delay = int_field(it.value(), "delay_ms", where, 0);
    if (delay < 0 || delay > 600000) throw Invalid(where + ".delay_ms: expected 0 to 600000");
    // Called for its type check alone; the value is not needed here.
    int_field(it.value(), "times", where, -1);
  }
  out["faults"] = faults;
  return out;
}

// Missing fields mean no fault, no delay and, with times at -1, no limit on how often it applies.
Fault fault_from_json(const json& f) {
  Fault out;
  out.kind = fault_kind_from_name(f.value("kind", std::string("none"))).value_or(FaultKind::None);
  out.delay_ms = f.value("delay_ms", 0);
  out.times = f.value("times", -1);
  return out;
}

json fault_to_json(const Fault& f) {
  return json{{"kind", fault_kind_name(f.kind)}, {"delay_ms", f.delay_ms}, {"times", f.times}};
}

bool is_one(const std::string& s) {
  // The platform's own flags, read as the client reads them.
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text has to be a number equal to 1: "1", "01" and "1.0" count, "1x" and "2" do not.
  return end && *end == '\0' && v == 1.0;
}

// A page number in plain decimal digits, 1 to `max`.
std::optional<int> page_number(const std::string& s, int max) {
  // Three digits at most, so stoi() below cannot overflow. Signs and blanks are refused, leading
  // zeros are not: "007" is page 7, while "0007" is too long.
  if (s.empty() || s.size() > 3 ||
      !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  int v = std::stoi(s);
  if (v < 1 || v > max) return std::nullopt;
  return v;
}

// Reads a step list such as "1, 2,5" into page numbers. Pieces that are no page number are
// dropped, and so the placeholder "0" gives an empty set, as does a null list.
std::set<int> step_set(const json& steps) {
  std::set<int> out;
  if (!steps.is_string()) return out;
  std::stringstream in(steps.get<std::string>());
  std::string piece;
  while (std::getline(in, piece, ',')) {
    piece.erase(0, piece.find_first_not_of(" \t"));
    // For a piece of blanks only, the erase above has already emptied it; npos + 1 then wraps
    // round to 0, and erasing from 0 is valid on an empty string.
    piece.erase(piece.find_last_not_of(" \t") + 1);
    if (auto p = page_number(piece, 999)) out.insert(*p);
  }
  return out;
}

// The reverse of step_set(). The set orders pages as numbers, so 10 comes after 2, and an empty
// set becomes "0".
std::string step_text(const std::set<int>& s) {
  if (s.empty()) return "0";
  std::string out;
  for (int p : s) out += (out.empty() ? "" : ",") + std::to_string(p);
  return out;
}

// The search resumes behind the inserted text, so a replacement that itself contains `what` does
// not loop. `what` must not be empty, as an empty text is found at every position.
std::string replace_all(std::string s, const std::string& what, const std::string& with) {
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
  return s;
}

Reply xml_reply(std::string body) {
  Reply r;
  r.body = std::move(body);
  return r;
}

// SOAP 1.1 over HTTP sends faults with status 500. handle() also relies on the status to leave
// faults alone when it inserts a header.
Reply fault_reply(const std::string& code, const std::string& message) {
  Reply r;
  r.status = 500;
  r.body = soap_fault(code, message);
  return r;
}

Reply text_return(const std::string& op, const std::string& value) {
  AnswerDoc a(op);
  a.ret.append_attribute("xsi:type") = "xsd:string";
  if (!value.empty()) a.ret.text().set(value.c_str());
  return xml_reply(a.text());
}

// `ok` tells only whether the file could be opened, so an empty file yields an empty text with
// `ok` true.
std::string read_file(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Has to list the same names as fault_kind_name() below; a new kind needs an entry in both.
std::optional<FaultKind> fault_kind_from_name(const std::string& name) {
  static const std::map<std::string, FaultKind> table = {
      {"none", FaultKind::None},         {"refuse", FaultKind::Refuse},   {"drop", FaultKind::Drop},
      {"http500", FaultKind::Http500},   {"malformed", FaultKind::Malformed},
      {"header_first", FaultKind::HeaderFirst}, {"empty", FaultKind::Empty}, {"no", FaultKind::No}};
  auto it = table.find(name);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::string fault_kind_name(FaultKind kind) {
  // There is no default case, which lets the compiler warn when a kind is added without a name.
  // The return after the switch serves only values outside the enumeration.
  switch (kind) {
    case FaultKind::None: return "none";
    case FaultKind::Refuse: return "refuse";
    case FaultKind::Drop: return "drop";
    case FaultKind::Http500: return "http500";
    case FaultKind::Malformed: return "malformed";
    case FaultKind::HeaderFirst: return "header_first";
    case FaultKind::Empty: return "empty";
    case FaultKind::No: return "no";
  }
  return "none";
}

// Catches every standard exception, so errors thrown by the JSON library are reported like failed
// checks. `error` is written only on failure.
std::optional<json> normalise_document(const json& doc, std::string& error) {
  try {
    return normalise(doc);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<json> load_document_file(const std::string& path, std::string& error) {
  bool ok = false;
  std::string text = read_file(path, ok);
  if (!ok) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // With exceptions switched off, a syntax error gives a discarded value instead of a throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = path + ": not valid JSON";
    return std::nullopt;
  }
  auto out = normalise_document(doc, error);
  // Puts the file in front of the field path, as in "data.json: modules[0].id: missing".
  if (!out) error = path + ": " + error;
  return out;
}

// Writes a temporary file beside the target and renames it over the target, so a reader finds
// either the old content or the new, never a part. It lies in the same folder because rename()
// cannot cross file systems. The process id in its name keeps processes apart, but not two threads
// writing the same path.
bool write_file_atomically(const std::string& path, const std::string& text, std::string& error) {
  std::string tmp = path + ".tmp." + std::to_string(::getpid());
  // The rename carries this file's mode along, so the target ends up readable by its owner only,
  // whatever mode it had before. O_TRUNC empties a leftover of the same name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = tmp + ": " + std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    // write() may take less than it was offered; `done` moves on by what was accepted and the loop
    // offers the rest. After EINTR nothing was written, so the same piece is tried again.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is built before close() and unlink(), either of which may change errno.
      error = tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  // Comes after fsync(): renamed first, the target could be left empty or cut short by a power
  // failure.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    error = path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// The operation's direct child elements by name without prefix. A missing parameter reads as an
// empty text, so the answer methods cannot tell it from an empty one.
struct PlatformDouble::Params {
  std::map<std::string, std::string> values;
  std::string get(const std::string& k) const {
    auto it = values.find(k);
    return it == values.end() ? std::string() : it->second;
  }
};

// Throws std::invalid_argument for an invalid document. initial_ is not changed afterwards and is
// what reset() returns to; doc_ is the copy that requests change.
PlatformDouble::PlatformDouble(json data, std::string state_path) : journal_(std::move(state_path)) {
  std::string error;
  auto doc = normalise_document(data, error);
  if (!doc) throw std::invalid_argument(error);
  initial_ = *doc;
  doc_ = *doc;
  journal_.starts_from(initial_);
  load_faults();
}

// Needed whenever doc_ is replaced. Uses are counted down in faults_ alone while doc_ keeps the
// configured figures, so after a restart the count begins anew.
void PlatformDouble::load_faults() {
  faults_.clear();
  for (auto it = doc_["faults"].begin(); it != doc_["faults"].end(); ++it)
    faults_[it.key()] = fault_from_json(it.value());
}

// Only a bad data file is fatal and throws. Trouble with the state file or its journal goes into
// `notes`, and the start goes on with what could be read.
std::unique_ptr<PlatformDouble> PlatformDouble::from_files(const std::string& data_path,
                                                          const std::string& state_path, std::string& notes) {
  std::string error;
  auto data = load_document_file(data_path, error);
  if (!data) throw std::invalid_argument(error);
  StateJournal::remove_stale_temporaries(state_path);
  auto d = std::make_unique<PlatformDouble>(*data, state_path);
  if (state_path.empty()) return d;
  std::uint64_t seq = 0;
  bool usable = true;
  // Existence is tested apart from loading, so that a first start without a state file is silent
  // while a file that is there but cannot be used leads to a note.
  if (::access(state_path.c_str(), F_OK) == 0) {
    auto state = load_document_file(state_path, error);
    if (state) {
      // Only doc_ takes the state file's content. initial_ stays with the data file, so reset()
      // still goes back to that.
      d->doc_ = *state;
      d->journal_.starts_from_state_file();
      d->load_faults();
      bool ok = false;
      // The file is read a second time because normalising keeps only the keys it knows, which
      // leaves no sequence number in `state`.
      seq = StateJournal::snapshot_sequence(json::parse(read_file(state_path, ok), nullptr, false));
    } else {
      notes = "state file ignored, starting from the data file: " + error;
      usable = false;
    }
  }
  // The journal continues the snapshot; beside an unusable snapshot it
  // continues something unknown and is dropped with it.
  const bool journal = d->journal_.journal_on_disk();
  if (usable) {
    std::string journal_notes;
    // read_changes() is called once, with the snapshot's number; changing seq inside the loop does
    // not affect it. With a snapshot at 40 and changes 41 and 42, seq ends at 42 and the journal
    // is told to continue after that.
    for (const json& change : d->journal_.read_changes(seq, journal_notes)) {
      if (!apply_change(d->doc_, change)) {
        journal_notes = StateJournal::journal_path(state_path) + ": a change for no known child was left out";
        continue;
      }
      seq = change["seq"].get<std::uint64_t>();
    }
    if (!journal_notes.empty()) notes += (notes.empty() ? "" : "; ") + journal_notes;
  }
  d->journal_.continue_after(seq);
  // Starting from a single file again keeps the journal short and any torn line out of it.
  if (journal) d->journal_.write_snapshot(d->doc_);
  return d;
}

void PlatformDouble::set_base_url(std::string base) {
  std::lock_guard lock(mutex_);
  base_url_ = std::move(base);
}

std::string PlatformDouble::base_url() const {
  std::lock_guard lock(mutex_);
  return base_url_;
}

const std::vector<std::string>& PlatformDouble::operations() { return kOperations; }

// A fault set for the operation itself goes before one set for "*"; if its count is 0 it is passed
// over and "*" gets its turn. Taking a fault uses it up, so it may be called only once per request
// and with the mutex held.
std::optional<Fault> PlatformDouble::take_fault(const std::string& op) {
  for (const std::string& key : {op, std::string("*")}) {
    auto it = faults_.find(key);
    if (it == faults_.end() || it->second.times == 0) continue;
    Fault f = it->second;
    // With times 2 the first request leaves 1 and the second reaches 0 and erases the entry. A
    // negative count is left as it is and never runs out. The copy in `f` is made first because
    // erasing invalidates the iterator.
    if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
    return f;
  }
  return std::nullopt;
}

// Handles one request from recording to reply under a single lock, so requests change the document
// one after another. A delay is only noted in the reply, not waited for here, so a slow answer
// does not hold up the others. Odd headers lead to warnings and do not alter the answer.
Reply PlatformDouble::handle(const std::string& method, const std::string& path, const HeaderList& headers,
                             const std::string& body) {
  std::lock_guard lock(mutex_);
  RecordedRequest rec;
  rec.seq = next_seq_++;
  rec.method = method;
  rec.path = path;
  rec.headers = headers;
  // The recorded body has its "clave" text treated before it is kept. The parsing below works on
  // the original body, since answer_login() has to compare the password as sent.
  rec.body = redact_element_text(body, "clave");

  // Counts a header without regard to case, as HTTP header names have none. If it was sent several
  // times, `value` ends up with the last one.
  auto count_header = [&](const char* name, std::string* value) {
    int n = 0;
    for (const auto& [k, v] : headers) {
      if (k.size() == std::strlen(name) && ::strncasecmp(k.c_str(), name, k.size()) == 0) {
        ++n;
        if (value) *value = v;
      }
    }
    return n;
  };
  std::string ctype, action;
  int nct = count_header("content-type", &ctype);
  int nsa = count_header("SOAPAction", &action);
  // The type is compared by its beginning, so "text/xml; charset=utf-8" raises no warning.
  if (nct != 1) rec.warnings.push_back("content-type sent " + std::to_string(nct) + " times");
  else if (ctype.rfind("text/xml", 0) != 0) rec.warnings.push_back("content-type is " + ctype);
  if (nsa != 1) rec.warnings.push_back("SOAPAction sent " + std::to_string(nsa) + " times");
  else if (action != "/soap/action/query") rec.warnings.push_back("SOAPAction is " + action);

  pugi::xml_document doc;
  // A parameter holding only blanks (a user name of spaces) keeps them: the
  // client sends what was typed, untrimmed.
  pugi::xml_parse_result parsed =
      doc.load_buffer(body.data(), body.size(), kRequestParse, pugi::encoding_utf8);
  pugi::xml_node op = parsed ? find_operation(doc) : pugi::xml_node();
  if (op) {
    rec.operation = std::string(local_name(op.name()));
    check_envelope(body, doc, rec.operation, rec.warnings);
  }
  Params params;
  if (op) {
    // emplace() does not overwrite, so the first of several parameters with the same name counts.
    // Nested content is not unfolded here; answer_evaluation() reads its own from the body.
    for (pugi::xml_node p = op.first_child(); p; p = p.next_sibling())
      if (p.type() == pugi::node_element) params.values.emplace(std::string(local_name(p.name())), p.child_value());
  }

  Reply reply;
  if (!parsed) {
    reply = fault_reply("Client", std::string("the request is no well-formed XML: ") + parsed.description());
  } else if (!op) {
    reply = fault_reply("Client", "no operation element inside Envelope > Body");
  } else if (std::find(kOperations.begin(), kOperations.end(), rec.operation) == kOperations.end()) {
    reply = fault_reply("Client", "unknown operation " + rec.operation);
  } else {
    // Taken only after the request has proved to be a known operation, so a malformed or unknown
    // request does not use up a limited fault.
    std::optional<Fault> fault = take_fault(rec.operation);
    FaultKind kind = fault ? fault->kind : FaultKind::None;
    int delay = fault ? fault->delay_ms : 0;
    switch (kind) {
      case FaultKind::Refuse:
      case FaultKind::Drop:
        // The body still matters for Drop: it is sent in part.
        reply = text_return(rec.operation, "1");
        reply.action = kind;
        break;
      case FaultKind::Http500:
        reply = fault_reply("Server", "the platform failed (injected)");
        break;
      case FaultKind::Malformed:
        // Breaks off inside the closing tag of <return>, which makes the body ill-formed XML
        // although the reply is not marked as a failure.
        reply = xml_reply("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"" + std::string(kEnvelopeNs) +
                          "\"><SOAP-ENV:Body><ns1:" + rec.operation + "Response><return>1</retur");
        break;
      case FaultKind::Empty:
        reply = xml_reply("");
        break;
      case FaultKind::No:
        break;  // answered below
      // Of the kinds in this switch only these two reach dispatch(), so only they change the
      // child's record and the journal. For HeaderFirst the finished answer is merely rearranged
      // further down.
      case FaultKind::None:
      case FaultKind::HeaderFirst:
        reply = dispatch(path, rec.operation, params, body);
        break;
    }
    if (kind == FaultKind::No) {
      // The platform's "no": the same operation answered negatively, nothing kept.
      nlohmann::json* child = nullptr;
      if (path.rfind("/ws/", 0) == 0) child = child_by_key(path.substr(4));
      if (rec.operation == "obtieneWSUsuario") reply = text_return(rec.operation, "0");
      else if (!child) reply = fault_reply("Client", "no such endpoint");
      else if (rec.operation == "login") reply = answer_login(*child, params, true);
      else if (rec.operation == "obtieneDatosModulo") reply = answer_module_data(*child, params, true);
      else if (rec.operation == "registraTiempo") reply = answer_time(*child, params, true);
      else if (rec.operation == "registraEvaluacion") reply = answer_evaluation(*child, body, true);
      else reply = text_return(rec.operation, "0");
    }
    // Puts an empty Header in front of Body, which SOAP allows and a client that takes Envelope's
    // first child for the Body would trip over. Should the answer not parse again, it goes out
    // unchanged.
    if (kind == FaultKind::HeaderFirst && reply.status == 200) {
      pugi::xml_document ans;
      if (ans.load_string(reply.body.c_str())) {
        pugi::xml_node env = ans.document_element();
        env.insert_child_before("SOAP-ENV:Header", env.first_child());
        reply.body = xml_text(ans);
      }
    }
    // Applies to every kind, so a fault of kind none with a delay gives the normal answer, only
    // later.
    reply.delay_ms = delay;
  }
  // Stored last because operation and warnings are filled in along the way. `rec` is moved from
  // here and must not be read afterwards.
  requests_.push_back(std::move(rec));
  // The oldest request makes room once there are more than 10000. Sequence numbers go on rising,
  // so the first one left shows how many are gone.
  if (requests_.size() > 10000) requests_.pop_front();
  return reply;
}

// Expects an operation from kOperations, which handle() has checked. The final return relies on
// that: whatever has no branch of its own is taken for registraEvaluacion, so a new operation
// needs a branch before it.
Reply PlatformDouble::dispatch(const std::string& path, const std::string& op, const Params& params,
                               const std::string& body) {
  if (path == "/directory") {
    if (op != "obtieneWSUsuario") return fault_reply("Client", op + " is answered at the child's endpoint");
    return answer_directory(params);
  }
  if (path.rfind("/ws/", 0) != 0) return fault_reply("Client", "no such endpoint");
  // Drops the four characters of "/ws/", so "/ws/ana" looks up the key "ana".
  json* child = child_by_key(path.substr(4));
  if (!child) return fault_reply("Client", "no such endpoint");
  if (op == "obtieneWSUsuario") return fault_reply("Client", "obtieneWSUsuario is answered by the directory");
  if (op == "login") return answer_login(*child, params, false);
  if (op == "verificaConexion" || op == "cerrarSesion") return answer_flag_op(*child, op, params, false);
  if (op == "obtieneDatosModulo") return answer_module_data(*child, params, false);
  if (op == "registraTiempo") return answer_time(*child, params, false);
  return answer_evaluation(*child, body, false);
}

// The pointer leads into doc_ and is valid only while the mutex is held and the list of children
// is not replaced.
json* PlatformDouble::child_by_key(const std::string& key) {
  for (json& c : doc_["children"])
    if (c["key"] == key) return &c;
  return nullptr;
}

// Finds the endpoint by user name alone; the password matters only at login. The key "ana" gives
// base_url_ followed by "/ws/ana". Only keys are checked for duplicates, so of two children with
// one user name the first is found.
Reply PlatformDouble::answer_directory(const Params& p) {
  std::string user = p.get("usuario");
  for (const json& c : doc_["children"])
    if (c["user"] == user) return text_return("obtieneWSUsuario", base_url_ + "/ws/" + c["key"].get<std::string>());
  return text_return("obtieneWSUsuario", "0");
}

Reply PlatformDouble::answer_login(json& child, const Params& p, bool no) {
  // Both texts must match exactly, including case and surrounding blanks.
  bool accepted = !no && p.get("usuario") == child["user"].get<std::string>() &&
                  p.get("clave") == child["password"].get<std::string>();
  AnswerDoc a("login");
  a.ret.append_attribute("xsi:type") = "tns:LoginRecord";
  add_field(a.ret, "valida", accepted ? "1" : "0");
  pugi::xml_node group;
  if (accepted) {
    add_field(a.ret, "id_usuario", child["id"].get<std::string>());
    group = a.ret.append_child("datos_usuario");
    // Messages and voice links may contain {base}, which is filled in at answer time because the
    // server's address, with its port, can differ from run to run.
    auto expand = [&](const std::string& s) { return replace_all(s, "{base}", base_url_); };
    add_field(group, "nombre_apellido", child["name"].get<std::string>());
    add_field(group, "colegio", child["school"].get<std::string>());
    add_field(group, "mensaje", child["message_flag"].get<std::string>());
    add_field(group, "contenido_mensaje", expand(child["message"].get<std::string>()));
    add_field(group, "voz", child["voice_flag"].get<std::string>());
    add_field(group, "url_voz", expand(child["voice_url"].get<std::string>()));
    // Journalled only when the session really changes, so repeated logins do not make the journal
    // grow.
    if (!child["session_open"].get<bool>()) {
      child["session_open"] = true;
      persist(child);
    }
  } else {
    // This "mensaje", directly in the record, carries the refusal text; the one inside
    // datos_usuario is the flag for a message. The group is sent even on refusal, with its fields
    // empty.
    add_field(a.ret, "mensaje", doc_["login_refused_message"].get<std::string>());
    group = a.ret.append_child("datos_usuario");
    for (const char* n : {"nombre_apellido", "colegio", "mensaje", "contenido_mensaje", "voz", "url_voz"})
      add_field(group, n, "");
  }
  return xml_reply(a.text());
}

Reply PlatformDouble::answer_flag_op(json& child, const std::string& op, const Params& p, bool no) {
  bool same = p.get("usuario_id") == child["id"].get<std::string>();
  // A pure query that changes nothing: "1" needs both the child's own id and an open session.
  if (op == "verificaConexion") return text_return(op, !no && same && child["session_open"].get<bool>() ? "1" : "0");
  // cerrarSesion
  if (no || !same) return text_return(op, "0");
  // Closing a session that is already closed is answered with "1" as well, but adds nothing to the
  // journal.
  if (child["session_open"].get<bool>()) {
    child["session_open"] = false;
    persist(child);
  }
  return text_return(op, "1");
}

// Reads the record without changing it. The session is not consulted, so the answer is the same
// before login and after cerrarSesion.
Reply PlatformDouble::answer_module_data(json& child, const Params& p, bool no) {
  const json& u = child["unit"];
  // Another child's id or the injected "no": the child has no course.
  bool known = !no && p.get("usuario_id") == child["id"].get<std::string>();
  AnswerDoc a("obtieneDatosModulo");
  a.ret.append_attribute("xsi:type") = "tns:UnitRecord";
  add_field(a.ret, "curso", known ? u["course"].get<std::string>() : "");
  add_field(a.ret, "id_unidad", known ? u["unit_id"].get<std::string>() : "");
  add_field(a.ret, "unidad_libre", known ? u["unit_free"].get<std::string>() : "0");
  add_field(a.ret, "cursar_unidad", known ? u["unit_open"].get<std::string>() : "0");
  add_field(a.ret, "aprueba_post_test", known ? u["post_test_passed"].get<std::string>() : "0");
  // With list_modules false the modulos element is left out altogether, which a client can tell
  // from an empty list.
  if (known && u["list_modules"].get<bool>()) {
    pugi::xml_node list = a.ret.append_child("modulos");
    list.append_attribute("xsi:type") = "SOAP-ENC:Array";
    for (const json& m : child["modules"]) {
      pugi::xml_node r = list.append_child("item");
      r.append_attribute("xsi:type") = "tns:ModuleRecord";
      add_field(r, "cod_modulo", m["code"].get<std::string>());
      add_field(r, "id_modulo", m["id"].get<std::string>());
      add_field(r, "id_unidad_modulo", m["unit_module_id"].get<std::string>());
      add_field(r, "tipo_modulo", m["type_code"].get<std::string>());
      add_field(r, "cursar_modulo", m["open"].get<std::string>());
      add_field(r, "modulo_cursado", m["taken"].get<std::string>());
      add_field(r, "modulo_puntaje_usuario", m["score"].get<std::string>());
      add_field(r, "modulo_puntaje_total", m["total"].get<std::string>());
      add_field(r, "modulo_aprobado", m["passed"].get<std::string>());
      if (!m["steps"].is_null()) add_field(r, "modulo_pasos", m["steps"].get<std::string>());
    }
  }
  return xml_reply(a.text());
}

// Opens the modules of the same child whose codes `module` lists. It goes one step only: what an
// opened module would itself unlock stays as it is. It changes values in place, so the caller's
// reference into the module list stays valid.
void PlatformDouble::apply_unlocks(json& child, const json& module) {
  for (const json& code : module["unlocks"])
    for (json& m : child["modules"])
      if (m["code"] == code) m["open"] = "1";
}

Reply PlatformDouble::answer_time(json& child, const Params& p, bool no) {
  json* module = nullptr;
  for (json& m : child["modules"])
    if (m["id"] == p.get("id_modulo")) {
      module = &m;
      break;
    }
  bool same = p.get("usuario_id") == child["id"].get<std::string>();
  AnswerDoc a("registraTiempo");
  a.ret.append_attribute("xsi:type") = "tns:TimeRecord";
  // A refusal changes nothing and is not journalled, but still reports the module's present steps
  // if the id was found.
  if (no || !module || !same) {
    add_field(a.ret, "res", "0");
    add_field(a.ret, "modulo_pasos", module && module->at("steps").is_string() ? (*module)["steps"].get<std::string>() : "0");
    return xml_reply(a.text());
  }
  json& m = *module;
  // Keeps the parameters as received, so a step with an unusable page number also appears in the
  // history.
  json entry = {{"id_modulo", p.get("id_modulo")}, {"curso", p.get("curso")},     {"id_unidad", p.get("id_unidad")},
                {"paso", p.get("paso")},           {"nombre_paso", p.get("nombre_paso")}, {"Ttotal", p.get("Ttotal")}};
  if (m["type"] == "lesson") {
    const int pages = m.contains("pages") ? m["pages"].get<int>() : doc_["rules"]["lesson_pages"].get<int>();
    // The page comes from nombre_paso, not from paso. One outside 1 to `pages` leaves the progress
    // alone, yet the request is still recorded and answered with "1".
    if (auto page = page_number(p.get("nombre_paso"), pages)) {
      std::set<int> steps = step_set(m["steps"]);
      steps.insert(*page);
      // Steps "1,3" and page 2 give "1,2,3", which completes a lesson of three pages. A repeated
      // page changes nothing. A null step list turns into text here, so the module's record
      // carries modulo_pasos from then on.
      m["steps"] = step_text(steps);
      bool complete = true;
      for (int k = 1; k <= pages; ++k) complete = complete && steps.count(k);
      // Only the change to passed unlocks anything. Going through a passed lesson again therefore
      // does not reopen a module that was closed after its evaluation.
      if (complete && !is_one(m["passed"].get<std::string>())) {
        m["passed"] = "1";
        m["taken"] = "1";
        apply_unlocks(child, m);
      }
    }
  }
  // Comes after the changes above, since persist() copies the modules as they are now. It appends
  // to "times" only, so `m` remains valid for the answer below.
  persist(child, "times", std::move(entry));
  add_field(a.ret, "res", "1");
  add_field(a.ret, "modulo_pasos", m["steps"].is_string() ? m["steps"].get<std::string>() : "0");
  return xml_reply(a.text());
}

// Parses the body again because the evaluation is nested, while Params holds only the text of the
// operation's direct children. The evaluation is added to the history even when it fits no module;
// only the injected "no" records nothing.
Reply PlatformDouble::answer_evaluation(json& child, const std::string& body, bool no) {
  if (no) return text_return("registraEvaluacion", "0");
  pugi::xml_document doc;
  doc.load_buffer(body.data(), body.size(), kRequestParse, pugi::encoding_utf8);
  pugi::xml_node datos = child_by_local(find_operation(doc), "datos");
  pugi::xml_node user = child_by_local(datos, "datos_usuario");
  pugi::xml_node questions = child_by_local(datos, "preguntas");
  auto field = [&](const char* name) { return std::string(child_by_local(user, name).child_value()); };
  json ev;
  ev["usuario_id"] = field("usuario_id");
  ev["curso"] = field("curso");
  ev["id_unidad"] = field("id_unidad");
  ev["id_modulo"] = field("id_modulo");
  ev["id_unidad_modulo"] = field("id_unidad_modulo");
  ev["fecha_ini"] = field("fecha_ini");
  ev["hora_ini"] = field("hora_ini");
  json attrs = json::object();
  for (pugi::xml_attribute at = questions.first_attribute(); at; at = at.next_attribute())
    attrs[at.name()] = at.value();
  ev["preguntas"] = attrs;
  json list = json::array();
  int right = 0;
  for (pugi::xml_node q = questions.first_child(); q; q = q.next_sibling()) {
    if (q.type() != pugi::node_element) continue;
    json item;
    for (const char* n : {"id_pregunta", "titulo_pregunta", "respuesta_plataforma", "respuesta_usuario", "valor_respuesta"})
      item[n] = child_by_local(q, n).child_value();
    // Goes by the client's own mark; the two answers are stored but not compared with each other.
    if (item["valor_respuesta"] == "Correcta") ++right;
    list.push_back(item);
  }
  ev["questions"] = list;
  ev["right_answers"] = right;
  ev["datos_raw"] = raw_element_content(body, "datos");

  json* module = nullptr;
  for (json& m : child["modules"])
    if (m["id"] == ev["id_modulo"]) {
      module = &m;
      break;
    }
  bool same = ev["usuario_id"] == child["id"];
  std::string result = "0";
  // Lessons are passed through registraTiempo, so an evaluation for one is answered with "0", as
  // are an unknown module and another child's id.
  if (module && same && (*module)["type"] != "lesson") {
    json& m = *module;
    const json& rules = doc_["rules"];
    // The module's own threshold comes first, then the rule for its type. With the default of 5
    // for a quiz, 5 right out of 8 gives score "5", total "8" and passed "1".
    int min = m.contains("pass_min_correct")
                  ? m["pass_min_correct"].get<int>()
                  : (m["type"] == "pretest" ? rules["pretest_min_correct"] : rules["quiz_min_correct"]).get<int>();
    bool passed = right >= min;
    // Has to be read before `passed` is overwritten a few lines below.
    bool was_passed = is_one(m["passed"].get<std::string>());
    m["taken"] = "1";
    m["score"] = std::to_string(right);
    m["total"] = std::to_string(list.size());
    // The latest attempt counts: failing a module passed before takes it back to "0", and passing
    // it again then unlocks once more.
    m["passed"] = passed ? "1" : "0";
    // Closed before the unlocking, so a module that lists its own code in `unlocks` ends up open
    // after a pass.
    if (m.value("close_after_evaluation", rules["close_after_evaluation"].get<bool>())) m["open"] = "0";
    if (passed && !was_passed) apply_unlocks(child, m);
    ev["module_code"] = m["code"];
    ev["passed"] = passed;
    result = "1";
  } else {
    // Null marks an evaluation that was recorded but not credited to a module.
    ev["module_code"] = nullptr;
    ev["passed"] = nullptr;
  }
  persist(child, "evaluations", std::move(ev));
  return text_return("registraEvaluacion", result);
}

// A change is journalled as the child's mutable fields (a fixed size) and the
// one history entry it adds, never the whole history.
void PlatformDouble::persist(json& child, const char* history, json entry) {
  // Holds the values as they stand, so callers change the child first. The child's key lets
  // apply_change() find the record again on the next start.
  json change = {{"child", child["key"]}, {"session_open", child["session_open"]}, {"modules", child["modules"]}};
  if (history) {
    // Copied here first and moved on the next line; the other way round the journal would receive
    // an emptied entry.
    change[history] = entry;
    child[history].push_back(std::move(entry));
  }
  journal_.append(std::move(change));
}

// Replays one journalled change. Session and modules are overwritten but history entries are
// appended, so a change applied twice would leave its entry twice. The form is checked before
// anything is written, so a refused change leaves the document as it was.
bool apply_change(json& doc, const json& change) {
  if (!change.contains("child") || !change["child"].is_string()) return false;
  auto session = change.find("session_open");
  auto modules = change.find("modules");
  if (session == change.end() || !session->is_boolean() || modules == change.end() || !modules->is_array())
    return false;
  auto children = doc.find("children");
  if (children == doc.end() || !children->is_array()) return false;
  for (json& child : *children) {
    auto key = child.is_object() ? child.find("key") : child.end();
    if (key == child.end() || *key != change["child"]) continue;
    child["session_open"] = *session;
    child["modules"] = *modules;
    for (const char* history : {"times", "evaluations"})
      if (auto it = change.find(history); it != change.end() && it->is_object()) child[history].push_back(*it);
    return true;
  }
  return false;
}

// Returns copies made under the lock, so the caller can go through them while further requests
// arrive.
std::vector<RecordedRequest> PlatformDouble::requests() const {
  std::lock_guard lock(mutex_);
  return {requests_.begin(), requests_.end()};
}

json PlatformDouble::requests_json() const {
  std::lock_guard lock(mutex_);
  json out = json::array();
  for (const RecordedRequest& r : requests_) {
    json headers = json::array();
    // Pairs in a list rather than an object, which keeps the order and lets a header sent twice
    // show up twice.
    for (const auto& [k, v] : r.headers) headers.push_back(json::array({k, v}));
    out.push_back({{"seq", r.seq},
                   {"method", r.method},
                   {"path", r.path},
                   {"operation", r.operation},
                   {"headers", headers},
                   {"body", r.body},
                   {"warnings", r.warnings}});
  }
  return out;
}

// Replaces an earlier fault for the operation together with its remaining count. Kind none without
// a delay would have no effect and removes the entry; with a delay it is kept.
void PlatformDouble::set_fault(const std::string& operation, const Fault& fault) {
  std::lock_guard lock(mutex_);
  if (fault.kind == FaultKind::None && fault.delay_ms == 0)
    faults_.erase(operation);
  else
    faults_[operation] = fault;
}

void PlatformDouble::clear_faults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

json PlatformDouble::faults_json() const {
  std::lock_guard lock(mutex_);
  json out = json::object();
  // Shows the uses still left, not the number first configured.
  for (const auto& [op, f] : faults_) out[op] = fault_to_json(f);
  return out;
}

// Brings back the data file's document and faults and empties the request log. The snapshot makes
// this last over a restart. The base URL stays, and request numbers go on from where they were.
void PlatformDouble::reset() {
  std::lock_guard lock(mutex_);
  doc_ = initial_;
  faults_.clear();
  for (auto it = doc_["faults"].begin(); it != doc_["faults"].end(); ++it)
    faults_[it.key()] = fault_from_json(it.value());
  requests_.clear();
  journal_.write_snapshot(doc_);
}

void PlatformDouble::clear_requests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

json PlatformDouble::state_json() const {
  std::lock_guard lock(mutex_);
  json out = doc_;
  // Works on the copy; the document itself needs its passwords for later logins.
  for (json& c : out["children"]) c.erase("password");
  return out;
}

// Unlike state_json(), the copy includes the children's passwords.
json PlatformDouble::document() const {
  std::lock_guard lock(mutex_);
  return doc_;
}

void PlatformDouble::save() {
  std::lock_guard lock(mutex_);
  // Writes the whole document, but only when the journal reports something unsaved; main() calls
  // this once the server has stopped.
  if (journal_.unsaved()) journal_.write_snapshot(doc_);
}

std::uint64_t PlatformDouble::persisted_bytes() const {
  std::lock_guard lock(mutex_);
  return journal_.bytes_written();
}

}  // namespace platform_double
