/*
 * Keeps one number field per object and plays the page on when all of them hold 1. A click sets
 * its flag through presionado, which then runs validarP9; the wait frame sets the flags back to 0.
 */
#include "activities/click_all/click_all_activity.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace click_all {

ClickAllActivity::ClickAllActivity(const player::ActivitySite& site, ClickAllTable table)
    : TableEngine(site, std::move(table)) {
  defineOperation("validarP9", [this](const std::string&) { validarP9(); });
}

void ClickAllActivity::frame(int frame) {
  // After the cue sheet's Wait: what was clicked before the wait is forgotten.
  if (frame != table_.wait) return;
  for (int k = 1; k <= table_.objects; ++k) fields_.setNumber(flagName(k), 0);
}

bool ClickAllActivity::flagSet(int object) const {
  const rt::FieldStore& f = fields_;
  return f.has(flagName(object)) && f.number(flagName(object)) == 1;
}

void ClickAllActivity::presionado(int object) {
  // A number outside 1 to objects is dropped without running the check.
  if (object < 1 || object > table_.objects) return;
  fields_.setNumber(flagName(object), 1);
  validarP9();
}

void ClickAllActivity::validarP9() {
  // The first flag not set ends the check, and the page stays where it is.
  for (int k = 1; k <= table_.objects; ++k)
    if (!flagSet(k)) return;
  main_.play();
}

}  // namespace click_all
