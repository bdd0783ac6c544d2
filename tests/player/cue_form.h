#pragma once
// The form a page states for its cue sheet (counts by kind, first and last
// cue frame, and the rules its talkers keep), written in the page's descriptor
// and carried by its package beside the sheet ("cueForm"), and the check that
// holds a sheet to it. A content check: the shipped player never runs it.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/cue_sheet.h"

namespace playertest {

// What is wrong with the package's sheet against the form it states; empty
// when it keeps it. tables: the package's tables ("page", "cues", "cueForm").
std::vector<std::string> checkCueForm(const nlohmann::json& tables);

// The sheet with every frame counted from its first cue frame: two sheets
// with the same key are equal up to a shift of all their frames.
std::string shiftFreeKey(const player::CueSheet& sheet);

}  // namespace playertest
