// The form rule for rows that wait: the click-to-continue pages state their
// wait frames, and on the dialogue the close that follows each Wait; a sheet
// that breaks it fails the check naming the frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/player/cue_form.h"

namespace {

using nlohmann::json;

// Reads the file anew on each call, so a change made for one fault never reaches the next. A
// missing file makes the parse throw.
json tablesOf(const std::string& tag) {
  std::ifstream in(std::filesystem::path(PLAYER_CONTENT_DIR) / "U1" / (tag + ".json"));
  return json::parse(in)["tables"];
}


TEST(WaitRows, TheFormCheckNamesTheFrameOfEachFault) {
  // One edit to a valid sheet and the text the check must then report; what only labels the case
  // in a failure.
  struct Fault {
    const char* tag;
    const char* what;
    std::function<void(json&)> apply;
    const char* reported;
  };
  // Most of the edits address cues by position: in the click-to-continue row at 1383 the Wait is
  // cue 0 and the close cue 1, so erasing cue 1 drops a close and erasing cue 0 drops a Wait.
  const std::vector<Fault> faults = {
      {"L6P11", "the close before the Wait",
       [](json& t) { std::swap(playertest::cueRowAt(t, 1383)["cues"][0], playertest::cueRowAt(t, 1383)["cues"][1]); },
       "frame 1383: not a Wait then the close of casp.cara.boca"},
      {"L6P11", "the close of a wait dropped", [](json& t) { playertest::cueRowAt(t, 1548)["cues"].erase(1); },
       "frame 1548: not a Wait then the close of casp.cara.boca"},
      {"L6P11", "a wait dropped", [](json& t) { playertest::cueRowAt(t, 1491)["cues"].erase(0); },
       "frame 1491: a stated wait the sheet does not make"},
      {"L6P11", "a Wait on a talking frame",
       [](json& t) { playertest::cueRowAt(t, 1407)["cues"].insert(playertest::cueRowAt(t, 1407)["cues"].begin(), json::array({"Wait"})); },
       "frame 1407: a Wait on a frame that is no stated wait"},
      {"L2P10", "a wait a frame late", [](json& t) { playertest::cueRowAt(t, 415)["frame"] = 416; },
       "frame 416: a Wait on a frame that is no stated wait"},
      {"L6P4", "a wait that also closes a mouth",
       [](json& t) { playertest::cueRowAt(t, 474)["cues"].push_back(json::array({"MouthClose", "boca"})); },
       "frame 474: not a Wait alone"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(std::string(f.tag) + ": " + f.what);
    json t = tablesOf(f.tag);
    // The untouched sheet must pass first, otherwise a fault already in the content could be taken
    // for the effect of the edit.
    ASSERT_TRUE(playertest::checkCueForm(t).empty());
    f.apply(t);
    std::string all;
    for (const auto& p : playertest::checkCueForm(t)) all += p + "\n";
    // Looks for the expected text among all the problems, since one edit may cause several; moving
    // the row from 415 to 416 also leaves 415 without its wait.
    EXPECT_NE(all.find(f.reported), std::string::npos) << all;
  }
}

}  // namespace
