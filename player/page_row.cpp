/*
 * Turns the page row of a package's tables into a checked PageRow, or fails at the first fault
 * with the field's path. Reading comes first, with the form deciding which frame numbers and names
 * are required; the checks then tie identity and frame numbers together. Extra steps come last,
 * because their frames are bounded by the checked exit frame.
 */
#include "player/page_row.h"

#include <nlohmann/json.hpp>

namespace player {

using nlohmann::json;

namespace {

constexpr const char* kRowField = "tables.page";

}  // namespace

PageRow readPageRow(const json& row, const rt::TableReader& reader) {
  auto bad = [&](const std::string& field, const std::string& what) {
    reader.fail(rt::TableReader::join(kRowField, field), what);
  };
  auto text = [&](const char* key, bool required) {
    return required ? reader.requiredText(row, key, kRowField) : reader.text(row, key, kRowField, {});
  };
  auto whole = [&](const char* key, bool required) {
    return required ? reader.requiredInteger(row, key, kRowField) : reader.integer(row, key, kRowField, 0);
  };
  if (!row.is_object()) reader.fail(kRowField, "the page table row is missing");
  PageRow r;
  r.LEX = text("LEX", true);
  r.PACTUAL = text("PACTUAL", true);
  r.number = whole("number", true);
  std::string form = text("form", false);
  // A row without a form is a hand-over page, so only closing pages must name theirs.
  if (form.empty() || form == "handOver") r.form = PageForm::HandOver;
  else if (form == "closing") r.form = PageForm::Closing;
  else if (form == "resting") r.form = PageForm::Resting;
  else bad("form", "must be \"handOver\", \"closing\" or \"resting\"");
  r.PNEXT = text("PNEXT", r.form == PageForm::HandOver);
  r.report = whole("report", true);
  r.withoutScript = whole("withoutScript", false);
  r.nextPage = whole("nextPage", r.form == PageForm::HandOver);
  r.rest = whole("rest", r.form == PageForm::Resting);
  r.exit = whole("exit", true);
  r.backLabel = text("backLabel", true);

  // The length test comes first, so both characters exist when they are indexed.
  if (r.LEX.size() != 2 || r.LEX[0] != 'L' || r.LEX[1] < '1' || r.LEX[1] > '8') bad("LEX", "must be L1 to L8");
  if (r.number < 1 || r.number > 12) bad("number", "must be 1 to 12");
  if (r.PACTUAL != "P" + std::to_string(r.number)) bad("PACTUAL", "must be P followed by the page number");
  if (r.backLabel != "back" + std::to_string(r.number)) bad("backLabel", "must be back followed by the page number");
  // Frames 1 and 2 are the mute and setup frames; the content lies between.
  if (r.report < 3) bad("report", "must come after the setup frame");
  if (r.form == PageForm::HandOver) {
    // Refused before PNEXT is compared, so page 12 is never asked for a "P13".
    if (r.number == 12) bad("form", "page 12 has no next page");
    if (r.PNEXT != "P" + std::to_string(r.number + 1)) bad("PNEXT", "must be the next page");
    if (r.withoutScript < 0 || r.withoutScript > 3) bad("withoutScript", "must be 0 to 3");
    // With report 40 and withoutScript 2, frames 41 and 42 carry no script, nextPage must be 43
    // and exit 44.
    if (r.nextPage != r.report + r.withoutScript + 1)
      bad("nextPage", "must follow the report frame and the frames without script");
    if (r.exit != r.nextPage + 1) bad("exit", "must be the frame after the next-page frame");
  } else if (r.form == PageForm::Closing) {
    // Whatever the row gave for these two is dropped. The gap is derived rather than read: report
    // 20 and exit 100 leave frames 21 to 99, so withoutScript becomes 79.
    r.nextPage = 0;
    r.rest = 0;
    if (r.exit <= r.report) bad("exit", "must come after the report frame");
    r.withoutScript = r.exit - r.report - 1;
  } else {
    r.nextPage = 0;
    if (r.rest <= r.report) bad("rest", "must come after the report frame");
    if (r.exit != r.rest + 1) bad("exit", "must be the frame after the rest frame");
    // Counts up to the rest frame, not the exit: report 20 and rest 90 give 69, frames 21 to 89.
    r.withoutScript = r.rest - r.report - 1;
  }

  if (auto it = row.find("extraSteps"); it != row.end()) {
    if (!it->is_array()) bad("extraSteps", "must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string f = rt::TableReader::at("extraSteps", i);
      if (!s.is_object()) bad(f, "must be an object");
      ExtraStep step;
      // A missing "at" becomes a JSON null, which matches none of the three cases and ends in the
      // refusal below.
      const json& at = s.contains("at") ? s["at"] : json();
      if (at.is_string() && at.get<std::string>() == "mute") step.at = ExtraStep::At::Mute;
      else if (at.is_string() && at.get<std::string>() == "setup") step.at = ExtraStep::At::Setup;
      else if (at.is_number_integer() && at.get<int>() >= 3 && at.get<int>() <= r.exit) {
        step.at = ExtraStep::At::Frame;
        step.frame = at.get<int>();
      } else {
        bad(f + ".at", "must be \"mute\", \"setup\" or a frame of the page after the setup frame");
      }
      step.what = s.value("do", "");
      step.target = s.value("target", "");
      step.method = s.value("method", "");
      if (step.what == "rest") {
        // Only "rest" needs a target; a "backListener" with an empty one passes, since that means
        // the page itself.
        if (step.target.empty()) bad(f + ".target", "is missing");
      } else if (step.what == "backListener") {
        if (step.method.empty()) bad(f + ".method", "is missing");
      } else {
        bad(f + ".do", "must be \"rest\" or \"backListener\"");
      }
      r.extraSteps.push_back(step);
    }
  }
  return r;
}

}  // namespace player
