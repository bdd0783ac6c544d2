/*
 * Turns module records into the frames of the menu buttons and the medal, and checks page tags.
 * The button functions first ask whether a module is to be taken, then whether it was taken, and
 * otherwise answer closed, so the order of the tests decides when several flags are set. Nothing
 * here keeps state.
 */
#include "shell/menu_rules.h"

#include <cctype>

namespace shell {

using platform::isOne;
using platform::isZero;

int pretestButtonFrame(const platform::ModuleRecord& p) {
  if (isOne(p.cursar_modulo)) return isOne(p.modulo_aprobado) ? kToTakePassed : kToTake;
  // Once taken, whatever is not zero counts as passed; while still to take, only a one does.
  if (isOne(p.modulo_cursado)) return isZero(p.modulo_aprobado) ? kTakenFailed : kTakenPassed;
  return kClosed;
}

int unitButtonFrame(int pretestFrame, const platform::Value& unidadLibre) {
  if (pretestFrame == kToTakePassed) return 2;
  return isZero(unidadLibre) ? 1 : 2;
}

ButtonState lessonButton(const platform::ModuleRecord& l, unsigned steps, const platform::Value& unidadLibre) {
  if (isOne(l.cursar_modulo)) {
    if (isOne(l.modulo_aprobado)) return {kToTakePassed, true};
    // A begun lesson stays open even in sequence: with unidadLibre 0, 5 steps give kToTake, while
    // 0 or 12 steps fall through to kToTakeInSequence.
    if (steps >= 1 && steps < kTotalApruebaPasosLecciones) return {kToTake, false};
    if (isZero(unidadLibre)) return {kToTakeInSequence, false};
    return {kToTake, false};
  }
  if (isOne(l.modulo_cursado)) {
    if (isZero(l.modulo_aprobado)) return {kTakenFailed, false};
    return {kTakenPassed, true};
  }
  return {kClosed, false};
}

ButtonState quizButton(const std::optional<platform::ModuleRecord>& q, const platform::Value& lessonAprobado,
                       const platform::Value& unidadLibre) {
  if (!q) return {kClosed, false};
  if (isOne(q->cursar_modulo)) {
    if (isOne(q->modulo_aprobado)) return {kToTakePassed, true};
    // Where a lesson looks at its steps, a quiz looks at its lesson: once that is passed, the
    // sequence no longer holds the quiz back.
    if (isOne(lessonAprobado)) return {kToTake, false};
    if (isZero(unidadLibre)) return {kToTakeInSequence, false};
    return {kToTake, false};
  }
  if (isOne(q->modulo_cursado)) {
    if (isZero(q->modulo_aprobado)) return {kTakenFailed, false};
    return {kTakenPassed, true};
  }
  return {kClosed, false};
}

// Quizzes set the level: 3 passed give frame 1 however many lessons are done, and 8 quizzes give 3
// with 7 lessons but 4 with 8.
int medalFrame(int lessonsPassed, int quizzesPassed) {
  if (quizzesPassed == 4 || quizzesPassed == 5) return 2;
  if (quizzesPassed == 6 || quizzesPassed == 7) return 3;
  // All eight quizzes keep at least the medal that six or seven earn; the top
  // medal needs every lesson as well.
  if (quizzesPassed >= 8) return lessonsPassed >= 8 ? 4 : 3;
  return 1;
}

std::string strReplace(const std::string& text, const std::string& search, const std::string& replace) {
  // An empty search would match at the same place forever.
  if (search.empty()) return text;
  std::string out;
  std::size_t i = 0;
  while (true) {
    std::size_t at = text.find(search, i);
    if (at == std::string::npos) break;
    out.append(text, i, at - i);
    out += replace;
    // Goes on behind the match in the source text, so inserted text is not searched again:
    // removing "ab" from "aabb" leaves "ab".
    i = at + search.size();
  }
  out.append(text, i, std::string::npos);
  return out;
}

namespace {
// A whole number lo..hi in decimal without leading zeros, the whole text.
bool numberIn(const std::string& s, int lo, int hi) {
  // The limit of two characters also keeps stoi from overflowing.
  if (s.empty() || s.size() > 2 || s[0] == '0') return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  int n = std::stoi(s);
  return n >= lo && n <= hi;
}
}  // namespace

bool isLessonPageTag(const std::string& tag) {
  if (tag.size() < 4 || tag[0] != 'L') return false;
  std::size_t p = tag.find('P', 1);
  if (p == std::string::npos) return false;
  // "L3P12" splits into "3" and "12". A second P, as in "L1P2P3", lands in the last part and fails
  // there.
  return numberIn(tag.substr(1, p - 1), 1, 8) && numberIn(tag.substr(p + 1), 1, 12);
}

bool isPageTag(const std::string& tag) {
  if (isLessonPageTag(tag)) return true;
  if (tag == "pre1") return true;
  // The prefix test comes first, so substr(4) is within the text; a bare "eval" leaves an empty
  // part, which numberIn() refuses.
  return tag.rfind("eval", 0) == 0 && numberIn(tag.substr(4), 1, 8);
}

}  // namespace shell
