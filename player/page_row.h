#pragma once
// The page table row a lesson page's package carries: which page it is and
// where its page-frame frames lie. One row makes one page; the frame's
// behaviour is the same on all of them.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/table_reader.h"

namespace player {

// How a page ends.
enum class PageForm {
  // report frame, g frames without script, next-page frame, exit frame
  HandOver,
  // closing page: report early, the rest of the scene, then the exit frame
  // tells the shell the page is done and returns to the menu by itself
  Closing,
  // closing page that rests: report early, the rest of the scene, then a rest
  // frame where the page falls silent and still until the child leaves (back,
  // play or a page button); the exit frame right after it returns to the menu
  Resting,
};

// A step a page adds to a frame of the page frame (or to a frame of its own).
struct ExtraStep {
  enum class At { Mute, Setup, Frame } at = At::Setup;
  int frame = 0;  // At::Frame only
  // "rest": the clip at target goes to its frame 1 and stops there.
  // "backListener": the back button gets a second click listener that calls
  // `method` on the object at target (the page itself when target is empty).
  std::string what;
  std::string target;
  std::string method;
};

struct PageRow {
  std::string LEX;      // "L1".."L8"
  std::string PACTUAL;  // "P1".."P12"
  std::string PNEXT;    // "P2".."P12"; on a closing page empty or whatever the row says (no frame reads it)
  int number = 0;       // 1..12, the N of unloaderN, pausaN, backN...
  PageForm form = PageForm::HandOver;
  int report = 0;         // R
  int withoutScript = 0;  // g
  int nextPage = 0;       // R + g + 1; 0 on a closing page
  int rest = 0;           // the rest frame of a resting closing page; 0 otherwise
  int exit = 0;           // the frame labelled backLabel
  std::string backLabel;  // "backN"
  std::vector<ExtraStep> extraSteps;

  std::string tag() const { return LEX + PACTUAL; }
  std::string nextTag() const { return LEX + PNEXT; }
};

// Reads and checks tables.page; a fault throws rt::PackageError
// "<file>: tables.page.<field>: <reason>", the file the reader's.
PageRow readPageRow(const nlohmann::json& row, const rt::TableReader& reader = rt::TableReader("(page row)"));

}  // namespace player
