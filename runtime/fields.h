#pragma once
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace rt {

// One field of a movie's main timeline: unset, a text, a number or a list of
// texts. The scripts' loose reading applies: an unset field reads as empty
// text and as 0, a number reads as its printed form, a text reads as a
// number the way toNumber() reads it (no number: NaN), a list reads as its
// entries joined by ",".
class FieldValue {
 public:
  FieldValue() = default;
  explicit FieldValue(std::string text) : v_(std::move(text)) {}
  explicit FieldValue(double number) : v_(number) {}
  explicit FieldValue(std::vector<std::string> list) : v_(std::move(list)) {}

  bool isSet() const { return !std::holds_alternative<std::monostate>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isList() const { return std::holds_alternative<std::vector<std::string>>(v_); }

  std::string text() const;
  double number() const;
  // A text or number is a list of one entry; unset is an empty list.
  std::vector<std::string> list() const;

  bool operator==(const FieldValue&) const = default;

 private:
  std::variant<std::monostate, std::string, double, std::vector<std::string>> v_;
};

// The fields of a movie's main timeline, in one place for its engine, its
// activity and the clips that read or write them. Reading a name that was
// never set gives an unset value and writes a debug line naming the field, so
// a misspelt name shows on the developer console instead of passing as "".
class FieldStore {
 public:
  // The value, unset (with a debug line) when the name was never set.
  FieldValue get(const std::string& name) const;
  std::string text(const std::string& name) const { return get(name).text(); }
  double number(const std::string& name) const { return get(name).number(); }
  std::vector<std::string> list(const std::string& name) const { return get(name).list(); }
  // Whether the name holds a value; no debug line.
  bool has(const std::string& name) const { return values_.count(name) != 0; }

  void set(const std::string& name, FieldValue value);
  void setText(const std::string& name, std::string text) { set(name, FieldValue(std::move(text))); }
  void setNumber(const std::string& name, double n) { set(name, FieldValue(n)); }
  void setList(const std::string& name, std::vector<std::string> list) { set(name, FieldValue(std::move(list))); }
  // Back to unset.
  void erase(const std::string& name) { values_.erase(name); }

  // The names that hold a value, in name order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, FieldValue> values_;
};

}  // namespace rt
