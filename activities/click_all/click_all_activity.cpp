#include "activities/click_all/click_all_activity.h"

#include <nlohmann/json.hpp>

#include "player/page_player.h"
#include "runtime/clip.h"

namespace click_all {

ClickAllActivity::ClickAllActivity(const player::ActivitySite& site, ClickAllTable table)
    : page_(site.page), table_(table) {
  defineOperation("validarP9", [this](const std::string&) { validarP9(); });
}

void ClickAllActivity::frame(int frame) {
  // After the cue sheet's Wait: what was clicked before the wait is forgotten.
  if (frame != table_.wait) return;
  for (int k = 1; k <= table_.objects; ++k) page_.fields().setNumber(flagName(k), 0);
}

bool ClickAllActivity::flagSet(int object) const {
  const rt::FieldStore& f = page_.fields();
  return f.has(flagName(object)) && f.number(flagName(object)) == 1;
}

void ClickAllActivity::presionado(int object) {
  if (object < 1 || object > table_.objects) return;
  page_.fields().setNumber(flagName(object), 1);
  validarP9();
}

void ClickAllActivity::validarP9() {
  for (int k = 1; k <= table_.objects; ++k)
    if (!flagSet(k)) return;
  page_.page().play();
}

}  // namespace click_all
