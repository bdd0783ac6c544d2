#pragma once
// The drag-and-drop engine: the page stops on a stop frame, wires the stop's
// pieces and lets the child drag them; a piece let go with its box over its
// own target's box lands, anywhere else it goes home with the wrong-drop clip.
// A set's landings play the piece's effects and fill its slot, and the end
// action moves the page on once enough slots are full; a round's landing
// sends the page to the round's label (see drag_table.h).
//
// The operations keep the page's names (the stop's wiring, press, drag-start
// and release operations, called on the main timeline with a piece's name;
// the wiring with the names joined by commas), and so do the fields: the
// drag start cut toward zero, the homes as the reals the pieces stood on, the
// slots and their sum.
//
// A piece takes drags only while the page stands still on the frame whose stop
// wired it: a page that played on (its end action, a round's landing, play)
// reports once and leaves the pieces where they lie. The piece being dragged
// always gets its own release, wherever the pointer lets go: a release that
// does not reach it runs its drop rule all the same, and one that comes after
// the page moved on puts it home.
#include <memory>
#include <string>
#include <vector>

#include "activities/drag/drag_table.h"
#include "player/activity.h"

namespace rt {
class DisplayObject;
class Stage;
}  // namespace rt

namespace drag {

class DragDropActivity : public player::TableEngine<DragTable> {
 public:
  DragDropActivity(const player::ActivitySite& site, DragTable table);
  ~DragDropActivity() override;

  void frame(int frame) override;
  void paused() override;
  void leaving(player::Leaving how) override;

  // The piece being dragged now ("" when none).
  std::string dragging() const;

 private:
  struct Wired {
    const DragStop* stop;
    const DragPiece* piece;
  };
  void runStop(const DragStop& stop);
  void wire(const DragStop& stop, const std::string& names);
  void startdrag(const std::string& name);
  void getPos(const DragStop& stop, const std::string& name);
  void stopdrag(const std::string& name);
  void dropRule(const Wired& w, rt::DisplayObject& piece);
  void land(const Wired& w, rt::DisplayObject& piece, rt::DisplayObject& target);
  void endDrag();
  void backInPlace(rt::DisplayObject* piece);
  void putHome(const DragPiece& p, rt::DisplayObject& piece);
  const Wired* wired(const std::string& name) const;
  bool live(const Wired& w) const;
  rt::DisplayObject* child(const std::string& name) const;
  void startClip(const std::string& name, const ClipStart& from) const;
  void setCursor(const std::string& form);
  rt::Stage* stage() const;

  rt::Movie& movie_;
  std::vector<Wired> wired_;
  std::weak_ptr<rt::DisplayObject> dragging_;
  int homeIndex_ = -1;  // where the dragged piece stood among its parent's children
  bool left_ = false;
};

}  // namespace drag
