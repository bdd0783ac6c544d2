#pragma once
#include <cstddef>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/table_reader.h"

namespace rt {

class TableList;

// One object of a file read at one field: the reader's steps without the
// object and its field spelt out at each, so every table reads its members,
// its lists and its nested objects the same way and every fault keeps the
// shape "file: field: reason". Holds references: the reader and the JSON must
// outlive it.
class TableObject {
 public:
  // `value` must be an object whose keys are among `allowed` (authors' notes
  // starting with '_' pass).
  TableObject(const TableReader& reader, const nlohmann::json& value, std::string field,
              std::initializer_list<const char*> allowed);

  const TableReader& reader() const { return *reader_; }
  const nlohmann::json& value() const { return *value_; }
  const std::string& field() const { return field_; }
  // The field of a member ("rounds", "rounds[1].label"); "" is the object itself.
  std::string fieldOf(const std::string& key) const;
  bool has(const char* key) const;
  // Refuses naming fieldOf(key).
  [[noreturn]] void fail(const std::string& key, const std::string& what) const;

  // Optional members: the default when absent.
  int integer(const char* key, int dflt) const;
  std::string text(const char* key, const std::string& dflt) const;
  bool boolean(const char* key, bool dflt) const;

  // Required members: "is missing" when absent.
  const nlohmann::json& member(const char* key) const;
  int requiredInteger(const char* key) const;
  std::string requiredText(const char* key) const;
  int frameBetween(const char* key, int first, int last) const;
  // A whole number greater than `after`; `reason` names one that is not.
  int integerAfter(const char* key, int after, const std::string& reason) const;
  // A text with something in it; `reason` names an empty one ("must be a label").
  std::string nonEmptyText(const char* key, const std::string& reason) const;

  TableObject object(const char* key, std::initializer_list<const char*> allowed) const;
  std::optional<TableObject> optionalObject(const char* key, std::initializer_list<const char*> allowed) const;
  TableList list(const char* key) const;
  std::optional<TableList> optionalList(const char* key) const;

  // A list of texts none of which is empty; `reason` names the first item that
  // is not such a text ("must be a label").
  std::vector<std::string> texts(const char* key, const std::string& reason) const;
  // The same, none when the list is absent.
  std::vector<std::string> optionalTexts(const char* key, const std::string& reason) const;
  // An object whose members are texts none of which is empty, by key.
  std::map<std::string, std::string> namedTexts(const char* key, const std::string& reason) const;

 private:
  const TableReader* reader_;
  const nlohmann::json* value_;
  std::string field_;
};

// One list of a file read at one field. Its items are checked as they are
// taken, so a reader that checks the list as a whole first (its length) still
// names that fault before any item's.
class TableList {
 public:
  // `value` must be a list (TableObject::list checks it).
  TableList(const TableReader& reader, const nlohmann::json& value, std::string field);

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  const nlohmann::json& operator[](std::size_t index) const;
  const std::string& field() const { return field_; }
  std::string fieldOf(std::size_t index) const { return TableReader::at(field_, index); }

  // Refuses naming the list, or one of its items.
  [[noreturn]] void fail(const std::string& what) const;
  [[noreturn]] void fail(std::size_t index, const std::string& what) const;

  // Item `index` as an object whose keys are among `allowed`.
  TableObject object(std::size_t index, std::initializer_list<const char*> allowed) const;
  // Item `index` as a whole number; `reason` names one that is not.
  int integer(std::size_t index, const std::string& reason) const;
  // Item `index` as a text with something in it; `reason` names one that is not.
  std::string nonEmptyText(std::size_t index, const std::string& reason) const;
  // Every item as a frame, each after the one before and the first after
  // `after`: "must be a frame after N" names the first that is not.
  std::vector<int> framesAfter(int after) const;

 private:
  const TableReader* reader_;
  const nlohmann::json* value_;
  std::string field_;
};

}  // namespace rt
