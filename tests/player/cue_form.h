#pragma once
// The form a page states for its cue sheet (counts by kind, first and last
// cue frame, and the rules its talkers keep), written in the page's descriptor
// and carried by its package beside the sheet ("cueForm"), and the check that
// holds a sheet to it. A content check: the shipped player never runs it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/cue_sheet.h"

namespace rt {
struct Package;
}

namespace playertest {

// The tables of another page by its tag ("L5P2"), or nullptr when the unit
// holds no such page: a form may state that rows recur on another page.
using PageTablesLookup = std::function<const nlohmann::json*(const std::string& tag)>;

// What is wrong with the package's sheet against the form it states; empty
// when it keeps it. tables: the package's tables ("page", "cues", "cueForm").
// A rule the check does not know, or a page the lookup does not find, is a fault.
std::vector<std::string> checkCueForm(const nlohmann::json& tables, const PageTablesLookup& pages = {});

// Cue and extra-step targets that no placement of the package puts on the
// stage at the frame they act: a sheet must only name clips its page holds.
// A nested clip counts only when placed on every frame of its parent.
std::vector<std::string> missingCueTargets(const rt::Package& package);

// The row of a package's sheet at a frame (tables: the package's tables, whose
// "cues" a test edits to break the sheet); throws when no row stands there.
nlohmann::json& cueRowAt(nlohmann::json& tables, int frame);

// The sheet with every frame counted from its first cue frame: two sheets
// with the same key are equal up to a shift of all their frames.
std::string shiftFreeKey(const player::CueSheet& sheet);

}  // namespace playertest
