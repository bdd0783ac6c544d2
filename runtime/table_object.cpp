/*
 * Reads checked values out of parsed JSON while keeping track of where they stand. A TableObject
 * or TableList pairs a JSON value with its field path and hands both to a shared TableReader for
 * the basic checks; the rules added here concern empty texts, rising numbers and lists of them.
 * Stepping into a nested object or list yields a new wrapper with a longer path, so a fault found
 * deep down names its full field.
 */
#include "runtime/table_object.h"

#include <nlohmann/json.hpp>

namespace rt {

using nlohmann::json;

namespace {

// The type test has to come first, since get<std::string> throws on a value of another type. Only
// length counts here: " " passes.
bool isNonEmptyText(const json& v) { return v.is_string() && !v.get<std::string>().empty(); }

}  // namespace

TableObject::TableObject(const TableReader& reader, const json& value, std::string field,
                         std::initializer_list<const char*> allowed)
    : reader_(&reader), value_(&value), field_(std::move(field)) {
  // Uses field_ because the parameter has already been moved from.
  reader.keys(value, field_, allowed);
}

// A key starting with '[' is appended bare, so "rounds" and "[1]" give "rounds[1]"; other keys go
// through join. The first character decides, so "rounds[1].label" is joined whole.
std::string TableObject::fieldOf(const std::string& key) const {
  if (key.empty()) return field_;
  return key[0] == '[' ? field_ + key : TableReader::join(field_, key);
}

bool TableObject::has(const char* key) const { return value_->contains(key); }

void TableObject::fail(const std::string& key, const std::string& what) const { reader_->fail(fieldOf(key), what); }

int TableObject::integer(const char* key, int dflt) const { return reader_->integer(*value_, key, field_, dflt); }

std::string TableObject::text(const char* key, const std::string& dflt) const {
  return reader_->text(*value_, key, field_, dflt);
}

bool TableObject::boolean(const char* key, bool dflt) const { return reader_->boolean(*value_, key, field_, dflt); }

const json& TableObject::member(const char* key) const { return reader_->member(*value_, key, field_); }

int TableObject::requiredInteger(const char* key) const { return reader_->requiredInteger(*value_, key, field_); }

std::string TableObject::requiredText(const char* key) const { return reader_->requiredText(*value_, key, field_); }

int TableObject::frameBetween(const char* key, int first, int last) const {
  return reader_->frameBetween(*value_, key, field_, first, last);
}

int TableObject::integerAfter(const char* key, int after, const std::string& reason) const {
  // A missing member is reported by the reader before `reason` comes into play. With after = 5, 5
  // is refused and 6 passes.
  int n = requiredInteger(key);
  if (n <= after) fail(key, reason);
  return n;
}

std::string TableObject::nonEmptyText(const char* key, const std::string& reason) const {
  std::string s = requiredText(key);
  if (s.empty()) fail(key, reason);
  return s;
}

TableObject TableObject::object(const char* key, std::initializer_list<const char*> allowed) const {
  // The constructor checks the nested keys. The result has its own path and may outlive this
  // wrapper, though not the reader or the JSON.
  return TableObject(*reader_, reader_->object(*value_, key, field_), fieldOf(key), allowed);
}

std::optional<TableObject> TableObject::optionalObject(const char* key,
                                                       std::initializer_list<const char*> allowed) const {
  const json* o = reader_->optionalObject(*value_, key, field_);
  if (!o) return std::nullopt;
  return TableObject(*reader_, *o, fieldOf(key), allowed);
}

TableList TableObject::list(const char* key) const {
  return TableList(*reader_, reader_->list(*value_, key, field_), fieldOf(key));
}

std::optional<TableList> TableObject::optionalList(const char* key) const {
  const json* l = reader_->optionalList(*value_, key, field_);
  if (!l) return std::nullopt;
  return TableList(*reader_, *l, fieldOf(key));
}

std::vector<std::string> TableObject::texts(const char* key, const std::string& reason) const {
  TableList items = list(key);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.size(); ++i) out.push_back(items.nonEmptyText(i, reason));
  return out;
}

std::vector<std::string> TableObject::optionalTexts(const char* key, const std::string& reason) const {
  // Absence alone gives the empty result: a key stored as null is present and goes on to the list
  // check.
  if (!has(key)) return {};
  return texts(key, reason);
}

std::map<std::string, std::string> TableObject::namedTexts(const char* key, const std::string& reason) const {
  const json& members = reader_->object(*value_, key, field_);
  std::map<std::string, std::string> out;
  for (auto it = members.begin(); it != members.end(); ++it) {
    // Calls the reader directly because the field lies two steps down: the member's key joined to
    // the path of `key`.
    if (!isNonEmptyText(*it)) reader_->fail(TableReader::join(fieldOf(key), it.key()), reason);
    out[it.key()] = it->get<std::string>();
  }
  return out;
}

TableList::TableList(const TableReader& reader, const json& value, std::string field)
    : reader_(&reader), value_(&value), field_(std::move(field)) {}

std::size_t TableList::size() const { return value_->size(); }

// The index must be below size(), as operator[] on a const JSON array does no range check of its
// own. The item readers below rely on the same rule.
const json& TableList::operator[](std::size_t index) const { return (*value_)[index]; }

void TableList::fail(const std::string& what) const { reader_->fail(field_, what); }

void TableList::fail(std::size_t index, const std::string& what) const { reader_->fail(fieldOf(index), what); }

TableObject TableList::object(std::size_t index, std::initializer_list<const char*> allowed) const {
  return TableObject(*reader_, (*value_)[index], fieldOf(index), allowed);
}

int TableList::integer(std::size_t index, const std::string& reason) const {
  const json& v = (*value_)[index];
  // 2.0 is refused too, since the JSON library keeps it as a floating-point number.
  if (!v.is_number_integer()) fail(index, reason);
  return v.get<int>();
}

std::string TableList::nonEmptyText(std::size_t index, const std::string& reason) const {
  const json& v = (*value_)[index];
  if (!isNonEmptyText(v)) fail(index, reason);
  return v.get<std::string>();
}

// `after` moves up with each item taken, so the list must rise strictly. With after = 1, [3, 5, 5]
// fails at index 2 with "must be a frame after 5". An empty list gives an empty result.
std::vector<int> TableList::framesAfter(int after) const {
  std::vector<int> out;
  for (std::size_t i = 0; i < size(); ++i) {
    const json& v = (*value_)[i];
    if (!v.is_number_integer() || v.get<int>() <= after) fail(i, "must be a frame after " + std::to_string(after));
    after = v.get<int>();
    out.push_back(after);
  }
  return out;
}

}  // namespace rt
