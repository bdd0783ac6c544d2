/*
 * Runs the rounds from the main timeline's frames: a start frame resets the count and target, an
 * attach frame arms the check button, and a click on it ends in `valida`. Count, target and next
 * label live in the page's fields, which item clicks, the frame handler and the check share.
 */
#include "activities/count_check/count_check_activity.h"

#include <nlohmann/json.hpp>

#include "kit/guard.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace count_check {

namespace {

constexpr const char* kCount = "suma";
constexpr const char* kTarget = "total";
constexpr const char* kNext = "nextLabel";
constexpr const char* kLabels = "arrayLabel";
constexpr const char* kCheckId = "check";

}  // namespace

CountCheckActivity::CountCheckActivity(const player::ActivitySite& site, CountCheckTable table)
    : TableEngine(site, std::move(table)) {
  fields_.setNumber(kCount, 0);
  fields_.setNumber(kTarget, 0);
  defineOperation("valida", [this](const std::string& label) { valida(label); });
  // The label is copied into the operation, which ignores its argument and replays its own round.
  for (std::size_t k = 0; k < table_.rounds.size(); ++k)
    defineOperation("presionado" + std::to_string(k + 1),
                    [this, label = table_.rounds[k].label](const std::string&) { valida(label); });
}

void CountCheckActivity::frame(int frame) {
  rt::FieldStore& f = fields_;
  for (std::size_t k = 0; k < table_.rounds.size(); ++k) {
    const Round& round = table_.rounds[k];
    if (frame == round.start) {
      // Later rounds read their label from this list, so round 1's start frame has to be entered
      // before theirs.
      if (k == 0) {
        std::vector<std::string> labels;
        for (const Round& r : table_.rounds) labels.push_back(r.right);
        f.setList(kLabels, labels);
      }
      // The last round's handler goes before the target changes, or a click would be checked
      // against the new target with the old replay label.
      detach();
      f.setNumber(kTarget, round.target);
      f.setNumber(kCount, 0);
      std::vector<std::string> labels = f.list(kLabels);
      f.setText(kNext, k < labels.size() ? labels[k] : std::string());
    }
    // Tested after the start, because both may be the same frame: the start detaches, then this
    // attaches.
    if (frame == round.attach) attach(static_cast<int>(k) + 1);
  }
  if (frame == table_.closing) detach();
}

void CountCheckActivity::countItem() { fields_.setNumber(kCount, fields_.number(kCount) + 1); }

void CountCheckActivity::valida(const std::string& label) {
  const rt::FieldStore& f = fields_;
  // Equality, not "at least": with a target of 8, nine clicks replay the round, whose start frame
  // sets the count back to 0.
  if (f.number(kCount) == f.number(kTarget)) main_.gotoAndPlay(f.text(kNext));
  else main_.gotoAndPlay(label);
}

void CountCheckActivity::attach(int round) {
  rt::DisplayObject* button = main_.getChildByName(table_.checkButton);
  if (!button) {
    rt::debugLine("check", "no " + table_.checkButton);
    return;
  }
  std::string label = table_.rounds[static_cast<std::size_t>(round - 1)].label;
  button->removeEventListener(rt::EventType::Click, kCheckId);
  button->addEventListener(rt::EventType::Click, kCheckId, kit::guard(main_, [this, label](rt::Clip&) {
    valida(label);
  }));
  checking_ = round;
}

void CountCheckActivity::detach() {
  if (rt::DisplayObject* button = main_.getChildByName(table_.checkButton))
    button->removeEventListener(rt::EventType::Click, kCheckId);
  checking_ = 0;
}

}  // namespace count_check
