/*
 * Turns the JSON definitions of one file into Symbol and SoundInfo objects held in a
 * DefinitionScope. openScope has to run first, since readSounds and readSymbols find their tables
 * through the sc.doc it sets, and drawings and classes are resolved through the pointers it leaves
 * in the scope. readSymbols then creates an entry for each name, fills each one in by its kind and
 * behaviour, and finally measures the placement trees. Bad input ends in the reader's fail, which
 * does not return, so a later step can count on what an earlier one checked.
 */
#include "runtime/symbol_reader.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "runtime/behaviour_registry.h"
#include "runtime/content_path.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/timeline_reader.h"

namespace rt {

using nlohmann::json;

namespace {

Kind kindOf(const TableReader& r, const std::string& k, const std::string& field) {
  if (k == "clip") return Kind::Clip;
  if (k == "button") return Kind::Button;
  if (k == "shape") return Kind::Shape;
  if (k == "text") return Kind::Text;
  // No value follows because fail does not return. Matching is exact, so "Clip" is refused as
  // well.
  r.fail(field, "unknown symbol kind '" + k + "' (clip, button, shape, text)");
}

// A symbol's own "behaviour" wins over its class: the class name is then just recorded, without a
// lookup in sc.classes. Otherwise the class entry supplies both the behaviour and its params.
// `where` follows whichever place supplied them, so a later fault names the field that has to be
// edited.
void bindBehaviour(DefinitionScope& sc, Symbol& sym, const json& o, const std::string& field, const BehaviourRegistry* reg) {
  const TableReader& r = sc.reader;
  std::string cls = r.text(o, "class", field, {});
  std::string behaviour;
  json params = json::object();
  std::string where = field;
  if (o.contains("behaviour")) {
    behaviour = r.text(o, "behaviour", field, {});
    if (o.contains("params")) params = o["params"];
  } else if (!cls.empty()) {
    // A class brings its own params, so params beside a bare class are refused rather than merged
    // or dropped.
    if (o.contains("params")) r.fail(TableReader::join(field, "params"), "params need a behaviour");
    if (!sc.classes || !sc.classes->contains(cls)) r.fail(TableReader::join(field, "class"), "unknown class '" + cls + "'");
    const json& c = (*sc.classes)[cls];
    where = "classes." + cls;
    r.keys(c, where, {"behaviour", "params"});
    behaviour = r.text(c, "behaviour", where, {});
    if (c.contains("params")) params = c["params"];
  } else if (o.contains("params")) {
    r.fail(TableReader::join(field, "params"), "params need a behaviour");
  }
  // Set before the early returns, so className is kept when the class names no behaviour or no
  // registry is given. In both cases bind, sym.behaviour and sym.params stay unset.
  sym.className = cls;
  if (behaviour.empty()) return;
  if (!reg) return;
  const BehaviourRegistry::Binder* binder = reg->binder(behaviour);
  if (!binder) r.fail(TableReader::join(where, "behaviour"), "unknown behaviour '" + behaviour + "'");
  // A behaviour may have no check. One that exists reports by text, an empty string meaning the
  // params are accepted, and has to run before params is moved from below.
  if (const auto* check = reg->check(behaviour)) {
    std::string problem = (*check)(params);
    if (!problem.empty()) r.fail(TableReader::join(where, "params"), problem);
  }
  auto shared = std::make_shared<const json>(std::move(params));
  sym.behaviour = behaviour;
  sym.params = shared;
  BehaviourRegistry::Binder fn = *binder;
  std::string name = behaviour;
  // The closure captures a copy of the binder, the name and a share of one const params object
  // that the instances have in common, so neither `reg` nor `sym` is used once this function has
  // returned. An object without a movie is left unbound. A std::exception from the binder is
  // logged and goes no further, so the instance remains with whatever had been set up by then.
  sym.bind = [fn, shared, name](DisplayObject& obj) {
    Movie* m = obj.movie();
    if (!m) return;
    try {
      fn(obj, *m, *shared);
    } catch (const std::exception& e) {
      debugLine("behaviour " + name, e.what());
    }
  };
}

void parseTextDef(const TableReader& r, const json& o, const std::string& field, TextDef& t) {
  r.keys(o, field,
         {"type", "password", "multiline", "wordWrap", "html", "border", "background", "width", "height", "size",
          "color", "backgroundColor", "bold", "align", "text", "maxChars"});
  std::string type = r.text(o, "type", field, "dynamic");
  if (type != "dynamic" && type != "input") r.fail(TableReader::join(field, "type"), "must be \"dynamic\" or \"input\"");
  t.type = type == "input" ? TextField::Input : TextField::Dynamic;
  t.password = r.boolean(o, "password", field, false);
  t.multiline = r.boolean(o, "multiline", field, false);
  t.wordWrap = r.boolean(o, "wordWrap", field, false);
  t.html = r.boolean(o, "html", field, false);
  t.border = r.boolean(o, "border", field, false);
  t.background = r.boolean(o, "background", field, false);
  // The current value of `t` serves as the default, so the sizes in TextDef hold when a key is
  // absent: {"type": "input", "width": 200} gives an input field 200 wide and 20 high at size 16.
  t.width = r.number(o, "width", field, t.width);
  t.height = r.number(o, "height", field, t.height);
  t.fontSize = r.number(o, "size", field, t.fontSize);
  if (o.contains("color")) t.color = r.color(o["color"], TableReader::join(field, "color"));
  if (o.contains("backgroundColor")) t.backgroundColor = r.color(o["backgroundColor"], TableReader::join(field, "backgroundColor"));
  t.bold = r.boolean(o, "bold", field, false);
  std::string align = r.text(o, "align", field, "left");
  if (align == "left") t.align = TextField::AlignLeft;
  else if (align == "center") t.align = TextField::AlignCenter;
  else if (align == "right") t.align = TextField::AlignRight;
  else r.fail(TableReader::join(field, "align"), "must be left, center or right");
  t.text = r.text(o, "text", field, {});
  t.maxChars = r.integer(o, "maxChars", field, 0);
}

// Each kind checks the keys against its own list, so a key that belongs to another kind, such as
// "frames" on a button, is refused instead of ignored. sym.kind must already be set, as the first
// pass of readSymbols does.
void parseSymbol(DefinitionScope& sc, Symbol& sym, const json& o, const std::string& field, const BehaviourRegistry* reg) {
  const TableReader& r = sc.reader;
  switch (sym.kind) {
    case Kind::Clip:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "frames", "scenes", "labels", "draw", "drawings",
                        "placements", "sounds"});
      readTimeline(sc, sym, o, field);
      break;
    case Kind::Button:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "up", "over", "down", "hit"});
      if (o.contains("up")) sym.up = readDrawing(r, sc.draw, o["up"], TableReader::join(field, "up"));
      if (o.contains("over")) sym.over = readDrawing(r, sc.draw, o["over"], TableReader::join(field, "over"));
      if (o.contains("down")) sym.down = readDrawing(r, sc.draw, o["down"], TableReader::join(field, "down"));
      if (o.contains("hit")) sym.hit = readDrawing(r, sc.draw, o["hit"], TableReader::join(field, "hit"));
      // Tests the drawings as read, not the keys, so an "up" that yields an empty drawing counts
      // as none. "over" and "down" alone are not enough.
      if (sym.up.empty() && sym.hit.empty()) r.fail(TableReader::join(field, "up"), "a button needs an up or a hit drawing");
      break;
    case Kind::Shape:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "draw"});
      if (!o.contains("draw")) r.fail(TableReader::join(field, "draw"), "is missing");
      // A shape has no timeline to read, so its one drawing is entered as the one shown from frame
      // 1 on.
      sym.drawings.emplace_back(1, readDrawing(r, sc.draw, o["draw"], TableReader::join(field, "draw")));
      break;
    case Kind::Text:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "field"});
      if (o.contains("field")) parseTextDef(r, o["field"], TableReader::join(field, "field"), sym.text);
      break;
    default:
      break;
  }
  bindBehaviour(sc, sym, o, field, reg);
}

// Placements must not lead back to the symbol that makes them, nor nest
// deeper than an instance tree is built, nor multiply past what a page can
// hold: twenty symbols each placing the next twice would make a million
// clips, so each symbol's tree is counted, placements multiplied out, before
// any is built. Walked with a stack of its own so a long chain of symbols
// placing each other cannot exhaust the thread's.
void checkPlacements(const DefinitionScope& sc) {
  struct Seen {
    bool done = false;
    std::size_t height = 1;  // levels of the tree below and including it
    std::size_t clips = 0;   // instances in the tree below it, up to one past the bound
  };
  // What a placement of `child` adds to its parent's tree, before anything is built.
  auto place = [](Seen& parent, const Seen& child) {
    // Adds the placed instance itself plus those below it. If B places C twice, B counts 2; A
    // placing B twice then counts 2 * (1 + 2) = 6. The sum stops at kMaxPlacedClips + 1, which is
    // enough to show that the bound is passed and keeps the count from wrapping round.
    parent.clips = std::min(parent.clips + 1 + child.clips, kMaxPlacedClips + 1);
  };
  std::map<const Symbol*, Seen> seen;  // present and not done: on the path
  struct Step {
    const Symbol* symbol;
    std::size_t next;  // its next placement to visit
  };
  std::vector<Step> path;
  for (const auto& [name, root] : sc.own) {
    // A symbol met under an earlier root already has its totals, so it is walked once however many
    // symbols place it.
    if (seen.count(root.get())) continue;
    // Entered as not done before its placements are visited, so a symbol that places itself
    // directly is caught too.
    seen[root.get()];
    path.push_back({root.get(), 0});
    while (!path.empty()) {
      Step& top = path.back();
      const Symbol* s = top.symbol;
      if (top.next < s->placements.size()) {
        // The index advances now because the push_back further down may move the vector and leave
        // `top` dangling, and because the walk must go on with the next placement when it returns
        // to this step.
        const Symbol* child = s->placements[top.next++].symbol.get();
        if (!child) continue;
        // Three cases part here: a new child is walked, one that is not done is on the current
        // path and closes a cycle, and a done one passes on its totals without another walk.
        auto [it, fresh] = seen.try_emplace(child);
        if (!fresh) {
          if (!it->second.done) sc.reader.fail("symbols." + s->id, "places itself (through its placements)");
          Seen& mine = seen[s];
          mine.height = std::max(mine.height, it->second.height + 1);
          place(mine, it->second);
          continue;
        }
        // Stops a long chain before it is walked to its end: with 256 symbols on the path, a 257th
        // is refused.
        if (path.size() >= kMaxPlacementNesting)
          sc.reader.fail("symbols." + name, "places symbols nested deeper than " +
                                                std::to_string(kMaxPlacementNesting) + " levels");
        path.push_back({child, 0});
        continue;
      }
      Seen& mine = seen[s];
      mine.done = true;
      // The path length misses depth that comes from a finished child: two symbols on the path
      // above a done child of height 255 make 257 levels.
      if (mine.height > kMaxPlacementNesting)
        sc.reader.fail("symbols." + name, "places symbols nested deeper than " +
                                              std::to_string(kMaxPlacementNesting) + " levels");
      if (mine.clips > kMaxPlacedClips)
        sc.reader.fail("symbols." + s->id, "places more than " + std::to_string(kMaxPlacedClips) +
                                               " clips, counting those its placements place");
      path.pop_back();
      if (!path.empty()) {
        // `mine` refers into the map, not the path, so it is still valid after the pop. The parent
        // gains the same height and count as in the shortcut for a done child.
        Seen& parent = seen[path.back().symbol];
        parent.height = std::max(parent.height, mine.height + 1);
        place(parent, mine);
      }
    }
  }
}

}  // namespace

void openScope(DefinitionScope& sc, const json& doc) {
  const TableReader& r = sc.reader;
  // The scope keeps pointers into doc, not copies, so doc must not be altered while the scope is
  // in use. An absent table leaves its pointer untouched.
  sc.doc = &doc;
  if (auto it = doc.find("styles"); it != doc.end()) {
    if (!it->is_object()) r.fail("styles", "must map style names to styles");
    sc.draw.styles = &*it;
  }
  if (auto it = doc.find("templates"); it != doc.end()) {
    if (!it->is_object()) r.fail("templates", "must map template names to drawing op lists");
    sc.draw.templates = &*it;
  }
  if (auto it = doc.find("classes"); it != doc.end()) {
    if (!it->is_object()) r.fail("classes", "must map class names to behaviours");
    sc.classes = &*it;
  }
}

void readSounds(DefinitionScope& sc, const std::string& contentDir) {
  const TableReader& r = sc.reader;
  auto it = sc.doc->find("sounds");
  if (it == sc.doc->end()) return;
  if (!it->is_object()) r.fail("sounds", "must be an object of sound ids");
  for (auto s = it->begin(); s != it->end(); ++s) {
    std::string field = "sounds." + s.key();
    SoundInfo info;
    info.id = s.key();
    // A bare number is short for an object with just "ms": "ding": 400 lasts 400 ms and has no
    // file, lines or voice.
    if (s->is_number()) {
      info.durationMs = s->get<double>();
    } else {
      r.keys(*s, field, {"ms", "file", "says", "voice"});
      if (!s->contains("ms")) r.fail(TableReader::join(field, "ms"), "is missing");
      info.durationMs = r.number(*s, "ms", field, 0);
      if (auto says = s->find("says"); says != s->end()) {
        std::string sf = TableReader::join(field, "says");
        auto spoken = [](const std::string& t) { return t.find_first_not_of(" \t\n") != std::string::npos; };
        if (says->is_array()) {
          // A narration's line per talking span; an empty one leaves its span to the mouth alone.
          for (std::size_t i = 0; i < says->size(); ++i) {
            if (!(*says)[i].is_string()) r.fail(TableReader::at(sf, i), "must be a text");
            info.says.push_back((*says)[i].get<std::string>());
          }
          // none_of is also true for an empty list, so [] is refused along with a list of blank
          // lines, while ["Hello", "", "Bye"] keeps its three entries and so their match with the
          // spans.
          if (std::none_of(info.says.begin(), info.says.end(), spoken)) r.fail(sf, "must hold a line that is spoken");
        } else {
          if (!says->is_string() || !spoken(says->get<std::string>())) r.fail(sf, "must be a text that is spoken");
          info.says.push_back(says->get<std::string>());
        }
      }
      info.voice = r.text(*s, "voice", field, {});
      std::string f = r.text(*s, "file", field, {});
      if (!f.empty()) {
        if (!isValidContentFile(f)) r.fail(TableReader::join(field, "file"), "not a path inside the content folder");
        info.file = contentDir + "/" + f;
      }
    }
    // Stands after both forms, so a bare negative number is refused too, under the same "ms"
    // field.
    if (info.durationMs < 0) r.fail(TableReader::join(field, "ms"), "must not be negative");
    sc.sounds[info.id] = info;
  }
}

// Own symbols come first. readSymbols refuses a name that `visible` also holds, so this order
// hides no shared symbol as long as `visible` is set before it runs.
SymbolPtr findSymbol(const DefinitionScope& sc, const std::string& name) {
  if (auto it = sc.own.find(name); it != sc.own.end()) return it->second;
  if (sc.visible)
    if (auto it = sc.visible->find(name); it != sc.visible->end()) return it->second;
  return nullptr;
}

void readSymbols(DefinitionScope& sc, const BehaviourRegistry* reg) {
  const TableReader& r = sc.reader;
  auto it = sc.doc->find("symbols");
  if (it == sc.doc->end()) return;
  if (!it->is_object()) r.fail("symbols", "must map symbol names to definitions");
  // First every name, so placements may refer in any order.
  for (auto s = it->begin(); s != it->end(); ++s) {
    std::string field = "symbols." + s.key();
    if (!s->is_object()) r.fail(field, "must be an object");
    if (sc.visible && sc.visible->count(s.key())) r.fail(field, "also defined in a shared definitions file it uses");
    auto sym = std::make_shared<Symbol>();
    sym->id = s.key();
    sym->kind = kindOf(r, r.text(*s, "kind", field, "clip"), TableReader::join(field, "kind"));
    // parseSymbol later fills this same object in place, so a placement that refers to it before
    // its turn still ends up with the finished symbol. Until then just its id and kind are set.
    sc.own[s.key()] = sym;
  }
  // Placements hold shared pointers, so two symbols placing each other would keep each other alive
  // after the scope is gone. The first pass makes no such links, so it can stand outside the try.
  // checkPlacements needs the placements of every own symbol and therefore follows the loop.
  try {
    for (auto s = it->begin(); s != it->end(); ++s) parseSymbol(sc, *sc.own[s.key()], *s, "symbols." + s.key(), reg);
    checkPlacements(sc);
  } catch (...) {
    // A refused package may hold symbols that place each other: undo the links.
    for (auto& [name, sym] : sc.own) sym->placements.clear();
    throw;
  }
}

}  // namespace rt
