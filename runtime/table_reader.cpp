#include "runtime/table_reader.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

namespace rt {

using nlohmann::json;

void TableReader::fail(const std::string& field, const std::string& what) const {
  throw PackageError(file_ + ": " + (field.empty() ? std::string("(top)") : field) + ": " + what);
}

std::string TableReader::join(const std::string& field, const std::string& key) {
  return field.empty() ? key : field + "." + key;
}

std::string TableReader::at(const std::string& field, std::size_t index) {
  return field + "[" + std::to_string(index) + "]";
}

json TableReader::parse(const std::string& text) const {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    fail("", std::string("not valid JSON: ") + e.what());
  }
}

void TableReader::keys(const json& obj, const std::string& field, std::initializer_list<const char*> allowed) const {
  requireObject(obj, field);
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const std::string& k = it.key();
    if (!k.empty() && k[0] == '_') continue;
    bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; });
    if (!known) fail(join(field, k), "unknown field");
  }
}

void TableReader::requireObject(const json& value, const std::string& field) const {
  if (!value.is_object()) fail(field, "must be an object");
}

int TableReader::integer(const json& obj, const char* key, const std::string& field, int dflt) const {
  auto it = obj.find(key);
  if (it == obj.end()) return dflt;
  if (!it->is_number_integer()) fail(join(field, key), "must be a whole number");
  return it->get<int>();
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
  return frameBetween(obj, key, field, 1, totalFrames);
}

int TableReader::frameBetween(const json& obj, const char* key, const std::string& field, int first,
                              int last) const {
  const json& v = member(obj, key, field);
  if (!v.is_number_integer()) fail(join(field, key), "must be a frame number");
  int f = v.get<int>();
  checkFrame(f, join(field, key), first, last);
  return f;
}

void TableReader::checkFrame(int frame, const std::string& field, int first, int last) const {
  if (frame < first || frame > last)
    fail(field, "frame " + std::to_string(frame) + " outside " + std::to_string(first) + ".." + std::to_string(last));
}

std::uint32_t TableReader::color(const json& v, const std::string& field) const {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    long long n = v.get<long long>();
    if (n < 0 || n > 0xFFFFFF) fail(field, "colour out of range");
    return static_cast<std::uint32_t>(n);
  }
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 4 || s.size() == 7) &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
      if (s.size() == 4) s = std::string("#") + s[1] + s[1] + s[2] + s[2] + s[3] + s[3];
      return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    }
  }
  fail(field, "must be a colour (\"#rrggbb\")");
}

std::array<double, 4> TableReader::box(const json& v, const std::string& field) const {
  if (!v.is_array() || v.size() != 4) fail(field, "must be [x, y, width, height]");
  std::array<double, 4> r{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!v[i].is_number()) fail(field, "must be [x, y, width, height]");
    r[i] = v[i].get<double>();
  }
  return r;
}

}  // namespace rt
