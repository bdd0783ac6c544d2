// Colouring pages, a click a few frames after the other.
#include "runtime/container.h"
#include "tests/child/step_play.h"

namespace child {
namespace {

// Colouring: at its wait, each part of each drawing painted with the next
// colour of its palette, then the check.
class ColouringPlay : public StepPlay {
 public:
  explicit ColouringPlay(const nlohmann::json& tables) : wait_(activityTable(tables).value("waitFrame", 0)) { gap = 2; }

 private:
  bool wants(const Look& look) const override { return look.frame == wait_; }
  void plan(const Look& look, ScriptedChild&, std::deque<Step>& steps) override {
    for (rt::DisplayObject* d : allWithBehaviour(look.root, "colouring.drawing")) {
      rt::Container* drawing = d->asContainer();
      if (!drawing || !shown(*d)) continue;
      const nlohmann::json& p = paramsOf(*d);
      const nlohmann::json palette = p.value("palette", nlohmann::json::array());
      std::size_t colour = 0;
      for (const auto& part : p.value("parts", nlohmann::json::array())) {
        if (!palette.empty())
          steps.push_back(click(drawing->getChildByName(palette[colour++ % palette.size()][0].get<std::string>())));
        steps.push_back(click(drawing->getChildByName(part.get<std::string>())));
      }
    }
    for (rt::DisplayObject* check : allWithBehaviour(look.root, "colouring.check")) steps.push_back(click(check));
  }
  int wait_;
};

}  // namespace

std::unique_ptr<Play> makeColouringPlay(const nlohmann::json& tables) { return std::make_unique<ColouringPlay>(tables); }

}  // namespace child
