#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/graphics.h"
#include "runtime/table_reader.h"

namespace rt {

// The named styles and templates of one file that its drawing ops may use.
struct DrawScope {
  const nlohmann::json* styles = nullptr;
  const nlohmann::json* templates = nullptr;
};

// A placeholder drawing: a list of ops (rect, ellipse, path, text, or the use
// of a template), each with its own or named styles.
Graphics readDrawing(const TableReader& r, const DrawScope& scope, const nlohmann::json& ops,
                     const std::string& field);

}  // namespace rt
