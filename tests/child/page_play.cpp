// Pages without an activity: narrated pages play on by themselves; a page
// that waits for a touch shows a continue clip, which the child touches.
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/driver.h"
#include "tests/child/plays.h"

namespace child {
namespace {

class PagePlay : public StopPlay {
  bool atStop(const Look& look, ScriptedChild&) override {
    if (player::PagePlayer* page = player::pagePlayerOf(look.movie))
      if (page->row().form == player::PageForm::Resting && look.frame == page->row().rest) {
        rt::DisplayObject* play = look.root.find("play_btn");
        return (play && shown(*play) && look.driver.click(play)) || look.driver.click(look.root.find("btnUnload"));
      }
    for (rt::DisplayObject* c : allWithBehaviour(look.root, "clickContinue.continueClip"))
      if (shown(*c) && look.driver.click(c)) return true;
    return false;
  }
};

}  // namespace

std::unique_ptr<Play> makePagePlay(const nlohmann::json&) { return std::make_unique<PagePlay>(); }

}  // namespace child
