/*
 * Parses a text into JSON and reads typed members out of it, turning a fault into a PackageError
 * that names the source and the path of the field, such as symbols.main.frames. parse() feeds the
 * library's event parser through BoundedBuilder, which builds the values while ParsePosition
 * follows along. The getters then take an object, a key and the object's own path. Those with a
 * default use it just for an absent key: a null or a value of the wrong type is refused.
 */
#include "runtime/table_reader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

using nlohmann::json;

// Always throws. Callers lean on that and go on without a return of their own, as member() does
// when it dereferences the iterator.
void TableReader::fail(const std::string& field, const std::string& what) const {
  throw PackageError(file_ + ": " + (field.empty() ? std::string("(top)") : field) + ": " + what);
}

std::string TableReader::join(const std::string& field, const std::string& key) {
  return field.empty() ? key : field + "." + key;
}

std::string TableReader::at(const std::string& field, std::size_t index) {
  return field + "[" + std::to_string(index) + "]";
}

namespace {

// Where the parser stands, so a fault found while parsing names its field.
// The library's parser keeps its own stack, but the values it builds are
// copied and compared recursively later on: the depth is stopped here.
class ParsePosition {
 public:
  std::size_t depth() const { return open_.size(); }

  void enter(bool list) { open_.push_back({list, {}, 0}); }
  // A closed list or object is itself an element of whatever holds it, so the holder's index moves
  // on after the pop. In [[1, 2], 5] the inner list counts to 2 and is dropped, and the 5 is then
  // read as [1].
  void leave() {
    if (!open_.empty()) open_.pop_back();
    next();
  }
  void key(std::string k) {
    if (!open_.empty()) open_.back().key = std::move(k);
  }
  // A value of the innermost list is done.
  void next() {
    // Objects need no count, as their next key replaces the last.
    if (!open_.empty() && open_.back().list) ++open_.back().index;
  }

  // The field being read: "symbols.main.frames", "tables.rows[3]".
  std::string field() const {
    std::string f;
    // Joins from the outermost level inwards: an object at key "rows" that holds a list at index 3
    // gives rows[3].
    for (const auto& o : open_)
      f = o.list ? TableReader::at(f, o.index) : TableReader::join(f, o.key);
    return f;
  }

 private:
  struct Open {
    bool list;
    std::string key;
    std::size_t index;
  };
  std::vector<Open> open_;
};

// The library's own builder of values, told of every step so the depth stops
// at the limit and a fault names its field. (The library's parser with a
// callback would do as much but looks over an object's members at each of
// their ends: a package of many symbols would take quadratic time.)
class BoundedBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  BoundedBuilder(json& result, ParsePosition& at, const TableReader& reader)
      : build_(result), at_(at), reader_(reader) {}

  bool null() { return value(build_.null()); }
  bool boolean(bool v) { return value(build_.boolean(v)); }
  bool number_integer(number_integer_t v) { return value(build_.number_integer(v)); }
  bool number_unsigned(number_unsigned_t v) { return value(build_.number_unsigned(v)); }
  bool number_float(number_float_t v, const string_t& s) { return value(build_.number_float(v, s)); }
  bool string(string_t& v) { return value(build_.string(v)); }
  bool binary(binary_t& v) { return value(build_.binary(v)); }
  bool start_object(std::size_t n) {
    open(false);
    return build_.start_object(n);
  }
  bool key(string_t& k) {
    at_.key(k);
    return build_.key(k);
  }
  bool end_object() {
    at_.leave();
    return build_.end_object();
  }
  bool start_array(std::size_t n) {
    open(true);
    return build_.start_array(n);
  }
  bool end_array() {
    at_.leave();
    return build_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    return build_.parse_error(position, token, e);
  }

 private:
  // The position moves only after the library has taken the value, because the argument is
  // evaluated first: if building throws, field() still points at the value at fault.
  bool value(bool ok) {
    at_.next();
    return ok;
  }
  void open(bool list) {
    // Tested before the level is opened, so exactly kMaxNesting open levels are accepted and the
    // next one is refused, at the path of the list or object that would be too deep.
    if (at_.depth() >= TableReader::kMaxNesting)
      reader_.fail(at_.field(), "nested deeper than " + std::to_string(TableReader::kMaxNesting) + " levels");
    at_.enter(list);
  }

  nlohmann::detail::json_sax_dom_parser<json> build_;
  ParsePosition& at_;
  const TableReader& reader_;
};

}  // namespace

json TableReader::parse(const std::string& text) const {
  json result;
  ParsePosition at;
  BoundedBuilder builder(result, at, *this);
  try {
    // The returned flag is not needed: a syntax error reaches the builder's parse_error, where the
    // library's own builder throws. json::parse_error is caught first because it derives from
    // json::exception.
    json::sax_parse(text, &builder);
  } catch (const json::parse_error& e) {
    fail("", std::string("not valid JSON: ") + e.what());
  } catch (const json::exception& e) {
    // A number past what a double holds (1e999) and the like.
    fail(at.field(), std::string("unreadable value: ") + e.what());
  }
  return result;
}

void TableReader::keys(const json& obj, const std::string& field, std::initializer_list<const char*> allowed) const {
  requireObject(obj, field);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    // Names starting with an underscore are accepted unread, which leaves room for notes such as
    // "_note" in the data.
    if (!k.empty() && k[0] == '_') continue;
    bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; });
    if (!known) fail(join(field, k), "unknown field");
  }
}

void TableReader::requireObject(const json& value, const std::string& field) const {
  if (!value.is_object()) fail(field, "must be an object");
}

// Compares at full width before narrowing: 4294967297 cut to a 32-bit int would pass as 1.
// Unsigned values are compared unsigned, since one above the signed 64-bit range would turn
// negative. It expects a whole number, so callers test the type first.
int TableReader::checkedInt(const json& v, const std::string& field) const {
  // The library hands a whole number of any size back cut to the type asked for.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                             : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                   v.get<std::int64_t>() > std::numeric_limits<int>::max())
    fail(field, "out of range");
  return v.get<int>();
}

int TableReader::integer(const json& obj, const char* key, const std::string& field, int dflt) const {
  auto it = obj.find(key);
  if (it == obj.end()) return dflt;
  // Goes by how the number is written: 3 is accepted, while 3.0 is a float and refused.
  if (!it->is_number_integer()) fail(join(field, key), "must be a whole number");
  return checkedInt(*it, join(field, key));
}

double TableReader::number(const json& obj, const char* key, const std::string& field, double dflt) const {
  auto it = obj.find(key);
  if (it == obj.end()) return dflt;
  if (!it->is_number()) fail(join(field, key), "must be a number");
  return it->get<double>();
}

std::string TableReader::text(const json& obj, const char* key, const std::string& field,
                              const std::string& dflt) const {
  auto it = obj.find(key);
  if (it == obj.end()) return dflt;
  if (!it->is_string()) fail(join(field, key), "must be a text");
  return it->get<std::string>();
}

bool TableReader::boolean(const json& obj, const char* key, const std::string& field, bool dflt) const {
  auto it = obj.find(key);
  if (it == obj.end()) return dflt;
  if (!it->is_boolean()) fail(join(field, key), "must be true or false");
  return it->get<bool>();
}

// The result points into `obj` and is good only while that value lives unchanged; nullptr means
// the key is absent.
const json* TableReader::optionalObject(const json& obj, const char* key, const std::string& field) const {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  requireObject(*it, join(field, key));
  return &*it;
}

const json* TableReader::optionalList(const json& obj, const char* key, const std::string& field) const {
  auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) fail(join(field, key), "must be a list");
  return &*it;
}

const json& TableReader::member(const json& obj, const char* key, const std::string& field) const {
  auto it = obj.find(key);
  if (it == obj.end()) fail(join(field, key), "is missing");
  return *it;
}

int TableReader::requiredInteger(const json& obj, const char* key, const std::string& field) const {
  // Called for its fault alone: member() reports an absent key, so the default passed on the next
  // line is never returned.
  member(obj, key, field);
  return integer(obj, key, field, 0);
}

double TableReader::requiredNumber(const json& obj, const char* key, const std::string& field) const {
  member(obj, key, field);
  return number(obj, key, field, 0);
}

std::string TableReader::requiredText(const json& obj, const char* key, const std::string& field) const {
  member(obj, key, field);
  return text(obj, key, field, {});
}

bool TableReader::requiredBoolean(const json& obj, const char* key, const std::string& field) const {
  member(obj, key, field);
  return boolean(obj, key, field, false);
}

const json& TableReader::object(const json& obj, const char* key, const std::string& field) const {
  const json& v = member(obj, key, field);
  requireObject(v, join(field, key));
  return v;
}

const json& TableReader::list(const json& obj, const char* key, const std::string& field) const {
  const json& v = member(obj, key, field);
  if (!v.is_array()) fail(join(field, key), "must be a list");
  return v;
}

int TableReader::frame(const json& obj, const char* key, const std::string& field, int totalFrames) const {
  // Frames count from 1 and both ends belong to the range: with totalFrames 12, 1 and 12 pass
  // while 0 and 13 are refused.
  return frameBetween(obj, key, field, 1, totalFrames);
}

int TableReader::frameBetween(const json& obj, const char* key, const std::string& field, int first,
                              int last) const {
  const json& v = member(obj, key, field);
  if (!v.is_number_integer()) fail(join(field, key), "must be a frame number");
  int f = checkedInt(v, join(field, key));
  checkFrame(f, join(field, key), first, last);
  return f;
}

void TableReader::checkFrame(int frame, const std::string& field, int first, int last) const {
  if (frame < first || frame > last)
    fail(field, "frame " + std::to_string(frame) + " outside " + std::to_string(first) + ".." + std::to_string(last));
}

std::uint32_t TableReader::color(const json& v, const std::string& field) const {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    // An unsigned value above the signed range comes out negative here and is refused along with
    // the negative ones.
    long long n = v.get<long long>();
    if (n < 0 || n > 0xFFFFFF) fail(field, "colour out of range");
    return static_cast<std::uint32_t>(n);
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 4 || s.size() == 7) &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      // The short form doubles each digit: "#f80" becomes "#ff8800", read as 0xFF8800. The digits
      // were checked above, so stoul has a valid number to read.
      if (s.size() == 4) s = std::string("#") + s[1] + s[1] + s[2] + s[2] + s[3] + s[3];
      return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    }
  }
  // Reached by a string of the wrong form as well as by values of other types.
  fail(field, "must be a colour (\"#rrggbb\")");
}

std::array<double, 4> TableReader::box(const json& v, const std::string& field) const {
  // The size is tested before the loop, so the indexes 0 to 3 below stay inside the list.
  if (!v.is_array() || v.size() != 4) fail(field, "must be [x, y, width, height]");
  std::array<double, 4> r{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) fail(field, "must be [x, y, width, height]");
    r[i] = v[i].get<double>();
  }
  return r;
}

}  // namespace rt
