#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/graphics.h"
#include "runtime/table_reader.h"

namespace rt {

// The named styles and templates of one file that its drawing ops may use.
class Vocabulary;

struct DrawScope {
  const nlohmann::json* styles = nullptr;
  const nlohmann::json* templates = nullptr;
  // The words a picture op may name; none: every picture op is a fault.
  const Vocabulary* vocabulary = nullptr;
  // Ops the file's drawings have drawn so far, templates expanded.
  mutable std::size_t drawnOps = 0;
};

// Most ops the drawings of one file may draw, templates expanded.
constexpr std::size_t kMaxDrawnOps = 20000;

// A drawing: a list of ops (rect, ellipse, path, text, the picture of a word
// of the vocabulary, or the use of a template), each with its own or named styles.
Graphics readDrawing(const TableReader& r, const DrawScope& scope, const nlohmann::json& ops,
                     const std::string& field);

}  // namespace rt
