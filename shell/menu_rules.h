#pragma once
// The menus' decisions from the platform's module data: which frame each
// menu button shows (MenuButtonState), the unit button, the medal, and the
// page tags a movie may name. Pure functions, so the tables can be tested
// row by row.
#include <optional>
#include <string>

#include "platform/records.h"

namespace shell {

// MenuButtonState frames.
enum ButtonFrame : int {
  kClosed = 1,
  kToTakeInSequence = 2,
  kToTake = 3,
  kToTakePassed = 4,
  kTakenFailed = 5,
  kTakenPassed = 6,
};

struct ButtonState {
  int frame = kClosed;
  bool passed = false;  // counts as passed for the medal
};

// The lessons' page count below which a begun lesson is in progress.
inline constexpr unsigned kTotalApruebaPasosLecciones = 12;

// The pretest button on the main menu, from the pretest module.
int pretestButtonFrame(const platform::ModuleRecord& p);
// The unit button: open (2) when the pretest is to take and already passed,
// otherwise closed (1) only while the unit runs in sequence.
int unitButtonFrame(int pretestFrame, const platform::Value& unidadLibre);

// A lesson's button: L its module, steps its StepList count.
ButtonState lessonButton(const platform::ModuleRecord& l, unsigned steps, const platform::Value& unidadLibre);
// A quiz's button: Q its module (may be missing), its lesson's passed flag.
ButtonState quizButton(const std::optional<platform::ModuleRecord>& q, const platform::Value& lessonAprobado,
                       const platform::Value& unidadLibre);

// The medal's frame (1: none, 2, 3, 4) from the lessons and quizzes passed.
int medalFrame(int lessonsPassed, int quizzesPassed);

// Every occurrence of `search`, found left to right without overlap, replaced
// in one pass (a marker that the joining forms anew stays).
std::string strReplace(const std::string& text, const std::string& search, const std::string& replace);

// PageTag forms: "L1P1".."L8P12" (no leading zeros), "eval1".."eval8", "pre1".
bool isLessonPageTag(const std::string& tag);
bool isPageTag(const std::string& tag);

}  // namespace shell
