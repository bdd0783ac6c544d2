#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runtime/symbol_reader.h"

namespace rt {

// A clip symbol's frames, scenes, labels, drawings per span, placements with
// their keys, and timeline sounds.
void readTimeline(DefinitionScope& sc, Symbol& sym, const nlohmann::json& o, const std::string& field);

}  // namespace rt
