#include "activities/drag/drag_activity.h"

#include <cmath>
#include <cstdint>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace drag {

namespace {

// A listener id on the stage, where the release of a dragged piece that did
// not reach it is caught.
constexpr const char* kStrayRelease = "dragDrop.release";

std::vector<std::string> names(const std::string& joined) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t at = joined.find(',', start);
    std::string n = joined.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!n.empty()) out.push_back(n);
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace

DragDropActivity::DragDropActivity(const player::ActivitySite& site, DragTable table)
    : TableEngine(site, std::move(table)), movie_(site.movie) {
  for (const DragStop& stop : table_.stops) {
    for (const DragPiece& p : stop.pieces) wired_.push_back({&stop, &p});
    const DragStop* s = &stop;
    defineOperation(stop.wiring, [this, s](const std::string& arg) { wire(*s, arg); });
    defineOperation(stop.press, [this](const std::string& arg) { startdrag(arg); });
    defineOperation(stop.dragStart, [this, s](const std::string& arg) { getPos(*s, arg); });
    defineOperation(stop.release, [this](const std::string& arg) { stopdrag(arg); });
  }
}

DragDropActivity::~DragDropActivity() { endDrag(); }

rt::Stage* DragDropActivity::stage() const { return ctx_.stage ? ctx_.stage : main_.stage(); }

rt::DisplayObject* DragDropActivity::child(const std::string& name) const {
  return main_.getChildByName(name);
}

std::string DragDropActivity::dragging() const {
  auto d = dragging_.lock();
  return d && !d->destroyed() ? d->name : std::string();
}

const DragDropActivity::Wired* DragDropActivity::wired(const std::string& name) const {
  for (const Wired& w : wired_)
    if (w.piece->piece == name) return &w;
  return nullptr;
}

bool DragDropActivity::live(const Wired& w) const {
  return !left_ && !page_.left() && main_.currentFrame() == w.stop->frame && !main_.isPlaying();
}

void DragDropActivity::setCursor(const std::string& form) {
  // The form belongs to this page and ends with it.
  rt::MovieCodeScope code(&movie_);
  if (rt::Stage* s = stage()) s->setCursor(form);
}

void DragDropActivity::startClip(const std::string& name, const ClipStart& from) const {
  rt::Clip* c = kit::clipOrSay(main_, name, "drag");
  if (!c) return;
  if (from.label.empty())
    c->gotoAndPlay(from.frame);
  else
    c->gotoAndPlay(from.label);
}

void DragDropActivity::frame(int frame) {
  for (const FixedStart& s : table_.starts)
    if (s.frame == frame) startClip(s.clip, s.from);
  for (const DragStop& stop : table_.stops)
    if (stop.frame == frame) runStop(stop);
}

void DragDropActivity::runStop(const DragStop& stop) {
  rt::FieldStore& f = fields_;
  main_.stop();
  // The homes are the reals the pieces stand on now, kept exactly.
  std::string joined;
  for (const DragPiece& p : stop.pieces) {
    if (rt::DisplayObject* o = child(p.piece)) {
      f.setNumber(p.homeX, o->x());
      f.setNumber(p.homeY, o->y());
    } else {
      rt::debugLine(p.piece, "not on the page");
    }
    joined += (joined.empty() ? "" : ",") + p.piece;
  }
  if (!stop.round()) {
    f.setNumber(table_.sum, 0);
    f.setList(table_.slots, std::vector<std::string>(static_cast<std::size_t>(table_.slotCount), "0"));
  }
  wire(stop, joined);
  setCursor("hand");
}

void DragDropActivity::wire(const DragStop& stop, const std::string& joined) {
  rt::Watch alive = movie_.watch();
  for (const std::string& name : names(joined)) {
    const Wired* w = wired(name);
    rt::DisplayObject* o = child(name);
    if (!w || w->stop != &stop || !o) {
      rt::debugLine(stop.wiring, "no piece " + name + " to wire");
      continue;
    }
    // The piece takes the pointer as a whole: the events name the piece itself.
    if (rt::Container* c = o->asContainer()) c->mouseChildren = false;
    o->addEventListener(rt::EventType::MouseDown, stop.press, kit::guard(alive, [this, name] { startdrag(name); }));
    o->addEventListener(rt::EventType::MouseUp, stop.release, kit::guard(alive, [this, name] { stopdrag(name); }));
  }
  if (rt::Stage* s = stage())
    s->addEventListener(
        rt::EventType::MouseUp, kStrayRelease, kit::guard(alive, [this] {
          // The release reached something else (a target drawn above, the
          // stage): the dragged piece gets it all the same.
          std::string name = dragging();
          if (!name.empty()) stopdrag(name);
        }),
        alive);
}

void DragDropActivity::startdrag(const std::string& name) {
  const Wired* w = wired(name);
  rt::DisplayObject* o = child(name);
  if (!w || !o || !live(*w)) return;
  if (rt::Stage* s = stage()) {
    rt::MovieCodeScope code(&movie_);
    s->startDrag(*o, true);
  }
  // Carried above everything of its parent, the pieces laid after it
  // included; it goes back to its own place among them when let go.
  if (auto before = dragging_.lock(); before.get() != o) {
    backInPlace(before.get());
    if (rt::Container* parent = o->parent()) {
      homeIndex_ = parent->getChildIndex(o);
      parent->setChildIndex(o, parent->numChildren() - 1);
    }
  }
  dragging_ = o->weak_from_this();
  getPos(*w->stop, name);
  setCursor("button");
}

void DragDropActivity::getPos(const DragStop& stop, const std::string& name) {
  rt::DisplayObject* o = child(name);
  if (!o) return;
  // Whole numbers, cut toward zero.
  fields_.setNumber(stop.startX, static_cast<double>(static_cast<std::int32_t>(std::trunc(o->x()))));
  fields_.setNumber(stop.startY, static_cast<double>(static_cast<std::int32_t>(std::trunc(o->y()))));
}

void DragDropActivity::stopdrag(const std::string& name) {
  const Wired* w = wired(name);
  rt::DisplayObject* o = child(name);
  if (!w || !o) return;
  bool dragged = dragging() == name;
  if (!live(*w)) {
    // Let go after the page moved on: the piece goes home, nothing else happens.
    if (dragged) {
      endDrag();
      putHome(*w->piece, *o);
      setCursor("auto");
    }
    return;
  }
  dropRule(*w, *o);
  // A release over a piece that was not pressed leaves the dragged one to its
  // own drop rule (the stage's listener runs it next).
  if (dragged) endDrag();
  setCursor("auto");
}

void DragDropActivity::endDrag() {
  auto d = dragging_.lock();
  dragging_.reset();
  backInPlace(d.get());
  rt::Stage* s = stage();
  if (d && s && s->dragged() == d.get()) s->stopDrag();
}

void DragDropActivity::backInPlace(rt::DisplayObject* piece) {
  if (piece && homeIndex_ >= 0)
    if (rt::Container* parent = piece->parent()) parent->setChildIndex(piece, homeIndex_);
  homeIndex_ = -1;
}

void DragDropActivity::putHome(const DragPiece& p, rt::DisplayObject& piece) {
  const rt::FieldStore& f = fields_;
  if (!f.has(p.homeX)) return;  // never wired: it has no home yet
  piece.setX(f.number(p.homeX));
  piece.setY(f.number(p.homeY));
}

void DragDropActivity::dropRule(const Wired& w, rt::DisplayObject& piece) {
  rt::DisplayObject* target = child(w.piece->target);
  if (target && piece.hitTestObject(*target)) {
    land(w, piece, *target);
    return;
  }
  // A miss: to the drag start, the wrong-drop clip, then home.
  const rt::FieldStore& f = fields_;
  piece.setX(f.number(w.stop->startX));
  piece.setY(f.number(w.stop->startY));
  startClip(table_.wrongClip, table_.wrongFrom);
  putHome(*w.piece, piece);
}

void DragDropActivity::land(const Wired& w, rt::DisplayObject& piece, rt::DisplayObject& target) {
  piece.setX(target.x());
  piece.setY(target.y());
  if (w.stop->round()) {
    main_.gotoAndPlay(w.stop->rightLabel);
    return;
  }
  const DragPiece& p = *w.piece;
  startClip(p.sound, p.soundFrom);
  if (rt::Clip* c = piece.asClip()) c->gotoAndStop(2);
  if (rt::Clip* c = target.asClip()) c->gotoAndStop(2);
  for (const std::string& mark : p.marks) startClip(mark, ClipStart{0, "in"});
  rt::FieldStore& f = fields_;
  std::vector<std::string> slots = f.list(table_.slots);
  if (p.slot >= 0 && static_cast<std::size_t>(p.slot) < slots.size()) slots[static_cast<std::size_t>(p.slot)].assign(1, '1');  // GCC 12 warns (-Wrestrict) on assigning the literal
  f.setList(table_.slots, slots);
  int sum = 0;
  for (const std::string& s : slots) sum += s == "1" ? 1 : 0;
  f.setNumber(table_.sum, sum);
  if (sum < table_.count) return;
  if (table_.endLabel.empty())
    main_.play();
  else
    main_.gotoAndPlay(table_.endLabel);
}

void DragDropActivity::paused() {
  // A drag under way holds with the page: the piece goes home.
  std::string name = dragging();
  if (name.empty()) return;
  const Wired* w = wired(name);
  rt::DisplayObject* o = child(name);
  endDrag();
  if (w && o) putHome(*w->piece, *o);
  setCursor("auto");
}

void DragDropActivity::leaving(player::Leaving) {
  endDrag();
  left_ = true;
}

}  // namespace drag
