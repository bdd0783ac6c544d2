/*
 * Binds the drawing and the check clip of a colouring page. The drawing's buttons choose the
 * current colour, and its parts take that colour when clicked; both share one DrawingState.
 * Colouring a part sets the page's painted flag, which is how the check clip, bound separately,
 * learns whether to play the ending or the reminder. The drawing's handlers are added once, on its
 * first visit to frame 1.
 */
#include "activities/colouring/colouring_clips.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/stage.h"

namespace colouring {

using nlohmann::json;
using rt::TableReader;

namespace {

// Fails at the first entry that is not a text or is empty, naming its index; an empty list passes
// here and is left to the caller to judge.
std::vector<std::string> names(const TableReader& r, const json& list, const std::string& field) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty()) r.fail(TableReader::at(field, i), "must name a clip");
    out.push_back(list[i].get<std::string>());
  }
  return out;
}

// The drawing's current colour and its data, shared by its handlers.
struct DrawingState {
  Drawing drawing;
  rt::ColorTransform current;  // obj_color
  bool setUp = false;
};

using Weak = std::weak_ptr<rt::DisplayObject>;

void setCursor(rt::DisplayObject& o, const char* form) {
  if (rt::Stage* s = o.stage()) s->setCursor(form);
}

// A name outside the palette leaves the current colour as it was. If a name is listed twice the
// later row wins, as it does for the button's own colour in setUp.
void valueColor(rt::Clip& drawing, DrawingState& st, const std::string& name) {
  for (const auto& [button, colour] : st.drawing.palette)
    if (button == name) st.current = rt::ColorTransform::flat(colour);
  // The brush has a frame label for each button name, so the name itself is the place to go.
  if (rt::Clip* brush = kit::childClip(drawing, st.drawing.brush)) brush->gotoAndStop(name);
  // The spoken names are optional: without that clip, choosing a colour ends here.
  if (st.drawing.names.empty()) return;
  rt::debugLine("b_name --> " + name);
  rt::DisplayObject* spoken = drawing.root() ? drawing.root()->getChildByName(st.drawing.names) : nullptr;
  if (rt::Clip* c = spoken ? spoken->asClip() : nullptr) c->gotoAndPlay(name);
  else rt::debugLine(st.drawing.names, "not on the page");
}

void changeColor(rt::Clip& drawing, DrawingState& st, const std::string& name) {
  // The drawing's own part of that name: a clip of the same name elsewhere on the page is none.
  rt::DisplayObject* part = drawing.getChildByName(name);
  if (!part) return;
  part->colorTransform = st.current;
  // Any colour counts, and painting again changes nothing; the flag goes back to "false" on the
  // activity's flag frame.
  if (rt::Movie* m = drawing.movie()) m->fields().setText(kFlag, "true");
}

void setUp(rt::Clip& drawing, const std::shared_ptr<DrawingState>& st) {
  drawing.stop();
  setCursor(drawing, "auto");
  // The listeners sit on the drawing's children, so a strong pointer to the drawing would close a
  // cycle and keep it alive. The shared state holds no clip and can be captured as it is.
  Weak weak = drawing.weak_from_this();
  for (const auto& [name, colour] : st->drawing.palette) {
    // Overwritten on each row, so the drawing starts with the palette's last colour even before a
    // button is clicked, and even if that last button is missing.
    st->current = rt::ColorTransform::flat(colour);
    rt::DisplayObject* button = drawing.getChildByName(name);
    if (!button) {
      rt::debugLine(name, "not in the drawing");
      // A missing button is only logged; the others still get their colour and handler.
      continue;
    }
    button->colorTransform = st->current;
    button->addEventListener(rt::EventType::Click, "valueColor", [weak, st](rt::Event& e) {
      if (rt::Clip* d = kit::live(weak); d && e.currentTarget) valueColor(*d, *st, e.currentTarget->name);
    });
  }
  for (const std::string& name : st->drawing.parts) {
    rt::DisplayObject* part = drawing.getChildByName(name);
    if (!part) {
      rt::debugLine(name, "not in the drawing");
      continue;
    }
    // The part takes the pointer as a whole: the click names the part itself.
    if (rt::Container* c = part->asContainer()) c->mouseChildren = false;
    part->addEventListener(rt::EventType::Click, "changeColor", [weak, st](rt::Event& e) {
      if (rt::Clip* d = kit::live(weak); d && e.currentTarget) changeColor(*d, *st, e.currentTarget->name);
    });
    part->addEventListener(rt::EventType::RollOver, "btn_over", [weak](rt::Event&) {
      if (rt::Clip* d = kit::live(weak)) setCursor(*d, "button");
    });
    part->addEventListener(rt::EventType::RollOut, "btn_out", [weak](rt::Event&) {
      if (rt::Clip* d = kit::live(weak)) setCursor(*d, "auto");
    });
  }
}

void bindDrawing(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  auto st = std::make_shared<DrawingState>();
  st->drawing = readDrawing(kit::paramsReader(), p);
  kit::onRestFrame(*clip, 1, [st](rt::Clip& self) {
    if (st->setUp) return;  // once, when the drawing is first shown
    // Set before the work starts, so coming back to frame 1 cannot wire the drawing a second time.
    st->setUp = true;
    setUp(self, st);
  });
}

// Sends the page to its ending if something was painted, otherwise plays the reminder from frame 2
// and leaves the page where it is.
void bindCheck(rt::DisplayObject& object, rt::Movie&, const json&) {
  // Weak because the listener belongs to this same object, which would otherwise hold itself
  // alive.
  Weak weak = object.weak_from_this();
  object.addEventListener(rt::EventType::Click, "presionado", [weak](rt::Event&) {
    auto self = weak.lock();
    rt::Clip* page = self && !self->destroyed() ? self->root() : nullptr;
    rt::Movie* movie = self ? self->movie() : nullptr;
    if (!page || !movie) return;
    if (painted(movie->fields())) {
      page->gotoAndPlay(kFinalLabel);
      return;
    }
    if (rt::Clip* c = kit::clipAt(*page, kReminder)) c->gotoAndPlay(2);
    else rt::debugLine(kReminder, "not on the page");
  });
}

}  // namespace

bool painted(const rt::FieldStore& fields) {
  // The flag is the text "true"; a missing flag or a value of another type counts as not painted.
  return fields.has(kFlag) && fields.get(kFlag).isText() && fields.text(kFlag) == "true";
}

// Used for the registered check and for the binding. Palette and parts must not be empty, while
// brush falls back to "pincel" and names to empty, which turns the spoken names off.
Drawing readDrawing(const TableReader& r, const json& p) {
  r.requireObject(p, "");
  r.keys(p, "", {"palette", "parts", "brush", "names"});
  Drawing d;
  const json& palette = r.list(p, "palette", "");
  if (palette.empty()) r.fail("palette", "must hold at least one colour");
  for (std::size_t i = 0; i < palette.size(); ++i) {
    std::string f = TableReader::at("palette", i);
    const json& row = palette[i];
    // Each row is a pair, button name first and colour second, and the name must not be empty.
    if (!row.is_array() || row.size() != 2 || !row[0].is_string() || row[0].get<std::string>().empty())
      r.fail(f, "must be a button's name and its colour");
    // A fault in the colour is reported at index 1 of its row, not at the row as a whole.
    d.palette.emplace_back(row[0].get<std::string>(), r.color(row[1], TableReader::at(f, 1)));
  }
  d.parts = names(r, r.list(p, "parts", ""), "parts");
  if (d.parts.empty()) r.fail("parts", "must hold at least one part");
  d.brush = r.text(p, "brush", "", "pincel");
  d.names = r.text(p, "names", "", {});
  return d;
}

void registerClips(rt::BehaviourRegistry& behaviours) {
  behaviours.registerBehaviour(kDrawingBehaviour, bindDrawing, kit::paramsCheck(readDrawing));
  // Registered without a params check, since bindCheck ignores its params.
  behaviours.registerBehaviour(kCheckBehaviour, bindCheck);
}

}  // namespace colouring
