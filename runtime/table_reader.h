#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/package_error.h"

namespace rt {

// Reads one JSON file's values: the package loader's definitions and every
// engine's tables. Each fault throws a PackageError "file: field: reason", so a
// bad table reads the same whichever engine refuses it. Field names nest as
// "tables.questions[2].label" (join and at build them).
class TableReader {
 public:
  explicit TableReader(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }

  [[noreturn]] void fail(const std::string& field, const std::string& what) const;

  static std::string join(const std::string& field, const std::string& key);
  static std::string at(const std::string& field, std::size_t index);

  // Deepest nesting of objects and lists a file may hold.
  static constexpr std::size_t kMaxNesting = 64;

  // The whole text as JSON; a syntax error, a number out of range or nesting
  // past kMaxNesting names the file and the field where it stands.
  nlohmann::json parse(const std::string& text) const;

  // The object's keys must be among `allowed`; keys starting with '_' are
  // authors' notes and always pass.
  void keys(const nlohmann::json& obj, const std::string& field, std::initializer_list<const char*> allowed) const;

  // Optional members: the default when absent, a fault when of the wrong type.
  int integer(const nlohmann::json& obj, const char* key, const std::string& field, int dflt) const;
  double number(const nlohmann::json& obj, const char* key, const std::string& field, double dflt) const;
  std::string text(const nlohmann::json& obj, const char* key, const std::string& field,
                   const std::string& dflt) const;
  bool boolean(const nlohmann::json& obj, const char* key, const std::string& field, bool dflt) const;
  // nullptr when absent.
  const nlohmann::json* optionalObject(const nlohmann::json& obj, const char* key, const std::string& field) const;
  const nlohmann::json* optionalList(const nlohmann::json& obj, const char* key, const std::string& field) const;

  // A whole number as an int; one past an int's range is a fault.
  int checkedInt(const nlohmann::json& wholeNumber, const std::string& field) const;

  // Required members: "is missing" when absent.
  const nlohmann::json& member(const nlohmann::json& obj, const char* key, const std::string& field) const;
  int requiredInteger(const nlohmann::json& obj, const char* key, const std::string& field) const;
  double requiredNumber(const nlohmann::json& obj, const char* key, const std::string& field) const;
  std::string requiredText(const nlohmann::json& obj, const char* key, const std::string& field) const;
  bool requiredBoolean(const nlohmann::json& obj, const char* key, const std::string& field) const;
  const nlohmann::json& object(const nlohmann::json& obj, const char* key, const std::string& field) const;
  const nlohmann::json& list(const nlohmann::json& obj, const char* key, const std::string& field) const;

  // The value itself must be an object (a list's item, the tables).
  void requireObject(const nlohmann::json& value, const std::string& field) const;

  // A frame number of a timeline of `totalFrames` frames (1..totalFrames).
  int frame(const nlohmann::json& obj, const char* key, const std::string& field, int totalFrames) const;
  // A frame number within first..last.
  int frameBetween(const nlohmann::json& obj, const char* key, const std::string& field, int first,
                   int last) const;
  void checkFrame(int frame, const std::string& field, int first, int last) const;

  // "#rgb", "#rrggbb" or a number.
  std::uint32_t color(const nlohmann::json& value, const std::string& field) const;
  // [x, y, width, height]
  std::array<double, 4> box(const nlohmann::json& value, const std::string& field) const;

 private:
  std::string file_;
};

}  // namespace rt
