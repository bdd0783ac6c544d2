/*
 * Turns a JSON list of drawing ops into the Graphics to draw. readDrawing counts what the list
 * comes to with its templates expanded, checks that against what the scope has left of
 * kMaxDrawnOps, and then builds it. parseOps and parseOp call each other: an op with "use" leads
 * back to a template's list with a shifted origin and one more level of depth, while a shape, text
 * or picture becomes one DrawOp. scope.drawnOps carries over between calls, so drawings read with
 * the same scope share one limit. Code after an r.fail goes on to use what was checked, so it
 * counts on fail not returning.
 */
#include "runtime/drawing_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/vocabulary.h"

namespace rt {

using nlohmann::json;

namespace {

// The deepest use of a template in a template that a drawing may make.
constexpr int kMaxTemplateNesting = 8;

// The fields applyStyle reads. A new one must be added here, in applyStyle and in parseOp's own
// key list, which repeats them.
const std::initializer_list<const char*> kStyleKeys = {"fill", "alpha", "line", "lineWidth", "lineAlpha",
                                                        "size", "color", "bold", "align", "radius"};

// The style gathered for one op. It starts from these defaults, and applyStyle lays one layer
// after another over it.
struct Style {
  // hasFill tells whether a layer mentioned "fill" at all. Without it a shape is filled when it
  // has no outline: a bare rect comes out in 0xCCCCCC, one with just a "line" comes out hollow.
  bool hasFill = false, fill = true;
  std::uint32_t fillColor = 0xCCCCCC;
  double fillAlpha = 1;
  // Negative means no outline.
  double lineWidth = -1;
  std::uint32_t lineColor = 0;
  double lineAlpha = 1;
  double size = 14;
  std::uint32_t textColor = 0;
  bool bold = false;
  bool centered = true;
  double radius = 0;
};

// Lays the fields present in o over s. The current values are passed as the defaults, so a field
// that o lacks keeps what an earlier layer gave it.
void applyStyle(const TableReader& r, const json& o, const std::string& field, Style& s) {
  if (auto it = o.find("fill"); it != o.end()) {
    s.hasFill = true;
    if (it->is_string() && it->get<std::string>() == "none") {
      s.fill = false;
    } else {
      s.fill = true;
      s.fillColor = r.color(*it, TableReader::join(field, "fill"));
    }
  }
  s.fillAlpha = r.number(o, "alpha", field, s.fillAlpha);
  if (auto it = o.find("line"); it != o.end()) {
    if (it->is_string() && it->get<std::string>() == "none") {
      s.lineWidth = -1;
    } else {
      s.lineColor = r.color(*it, TableReader::join(field, "line"));
      // A colour alone gives an outline of width 1, but a width from an earlier layer stays: a
      // style with lineWidth 3 and an op that sets just "line" draw 3 wide.
      if (s.lineWidth < 0) s.lineWidth = 1;
    }
  }
  // Read after "line", so a width given beside a colour replaces the default of 1.
  s.lineWidth = r.number(o, "lineWidth", field, s.lineWidth);
  s.lineAlpha = r.number(o, "lineAlpha", field, s.lineAlpha);
  s.radius = r.number(o, "radius", field, s.radius);
  if (s.radius < 0) r.fail(TableReader::join(field, "radius"), "must not be negative");
  s.size = r.number(o, "size", field, s.size);
  if (auto it = o.find("color"); it != o.end()) s.textColor = r.color(*it, TableReader::join(field, "color"));
  s.bold = r.boolean(o, "bold", field, s.bold);
  if (auto it = o.find("align"); it != o.end()) {
    std::string a = r.text(o, "align", field, "center");
    if (a != "center" && a != "left") r.fail(TableReader::join(field, "align"), "must be \"center\" or \"left\"");
    s.centered = a == "center";
  }
}

// Takes one style name or a list of them and applies them in order, so with ["a", "b"] the fields
// of b win over those of a.
void applyNamedStyles(const TableReader& r, const DrawScope& scope, const json& names, const std::string& field,
                      Style& s) {
  std::vector<std::string> list;
  if (names.is_string()) {
    list.push_back(names.get<std::string>());
  } else if (names.is_array()) {
    for (const auto& n : names) {
      if (!n.is_string()) r.fail(field, "must name styles");
      list.push_back(n.get<std::string>());
    }
  } else {
    r.fail(field, "must name a style");
  }
  for (const auto& n : list) {
    if (!scope.styles || !scope.styles->contains(n)) r.fail(field, "unknown style '" + n + "'");
    const json& st = (*scope.styles)[n];
    // Faults inside a style are reported under its own definition, not under the op that names it.
    std::string sf = "styles." + n;
    r.keys(st, sf, kStyleKeys);
    applyStyle(r, st, sf, s);
  }
}

// Reads M, L, Q and Z with absolute coordinates. Letters of either case mean the same, and commas
// count as spaces.
std::vector<PathCmd> parsePath(const TableReader& r, const std::string& text, const std::string& field) {
  std::vector<PathCmd> cmds;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
  };
  auto num = [&]() -> double {
    skip();
    const char* start = text.c_str() + i;
    char* end = nullptr;
    double v = std::strtod(start, &end);
    if (end == start) r.fail(field, "expected a number at offset " + std::to_string(i));
    i += static_cast<std::size_t>(end - start);
    return v;
  };
  auto moreNumbers = [&] {
    skip();
    return i < text.size() && !std::isalpha(static_cast<unsigned char>(text[i]));
  };
  Point subStart{0, 0};
  char cmd = 0;
  skip();
  while (i < text.size()) {
    // Without a new letter the last command repeats: "M0 0 10 0 10 10" gives a move to 0,0 and
    // lines to 10,0 and 10,10.
    if (std::isalpha(static_cast<unsigned char>(text[i]))) cmd = static_cast<char>(std::toupper(text[i++]));
    else if (cmd == 0) r.fail(field, "a path starts with M");
    switch (cmd) {
      case 'M': {
        double x = num(), y = num();
        cmds.push_back({PathCmd::MoveTo, x, y, 0, 0});
        subStart = {x, y};
        cmd = 'L';  // further pairs draw lines
        break;
      }
      case 'L': {
        double x = num(), y = num();
        cmds.push_back({PathCmd::LineTo, x, y, 0, 0});
        break;
      }
      case 'Q': {
        // Separate declarators are evaluated left to right, which num() needs as it moves the read
        // position. The text has the control point first, PathCmd the end point first.
        double cx = num(), cy = num(), x = num(), y = num();
        cmds.push_back({PathCmd::CurveTo, x, y, cx, cy});
        break;
      }
      case 'Z':
        cmds.push_back({PathCmd::LineTo, subStart.x, subStart.y, 0, 0});
        // Z takes no numbers, so it must not repeat; a letter has to follow it.
        cmd = 0;
        break;
      default:
        r.fail(field, std::string("unknown path command '") + cmd + "' (M, L, Q, Z)");
    }
    skip();
    if (cmd == 0 && moreNumbers()) r.fail(field, "numbers after Z");
  }
  // Catches an empty text and a path that begins with L, Q or Z.
  if (cmds.empty() || cmds.front().kind != PathCmd::MoveTo) r.fail(field, "a path starts with M");
  return cmds;
}

void parseOps(const TableReader& r, const DrawScope& scope, const json& ops, const std::string& field, Graphics& g,
              double dx, double dy, const json* overrides, int depth);

// Adds what one op draws to g, shifted by dx, dy. Style layers go from weakest to strongest:
// defaults, the op's named styles, its own fields, then the named styles and fields of the use
// that brought it in.
void parseOp(const TableReader& r, const DrawScope& scope, const json& o, const std::string& field, Graphics& g,
             double dx, double dy, const json* overrides, int depth) {
  r.keys(o, field,
         {"rect", "ellipse", "path", "text", "picture", "box", "use", "at", "style", "fill", "alpha", "line",
          "lineWidth", "lineAlpha", "size", "color", "bold", "align", "radius", "debug"});
  int shapes = int(o.contains("rect")) + int(o.contains("ellipse")) + int(o.contains("path")) +
               int(o.contains("text")) + int(o.contains("picture")) + int(o.contains("use"));
  if (shapes != 1) r.fail(field, "needs exactly one of rect, ellipse, path, text, picture, use");
  if (o.contains("use")) {
    std::string name = r.text(o, "use", field, {});
    if (!scope.templates || !scope.templates->contains(name))
      r.fail(TableReader::join(field, "use"), "unknown template '" + name + "'");
    // Also ends a template that uses itself. The top list has depth 0, so a use at depth 8 still
    // expands and one at depth 9 fails.
    if (depth > kMaxTemplateNesting) r.fail(TableReader::join(field, "use"), "templates nested too deep");
    double ax = 0, ay = 0;
    if (auto it = o.find("at"); it != o.end()) {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        r.fail(TableReader::join(field, "at"), "must be [x, y]");
      // Offsets add up through nested uses: "at" [100, 50] around "at" [10, 5] puts a rect at 0,0
      // on 110,55.
      ax = (*it)[0].get<double>();
      ay = (*it)[1].get<double>();
    }
    // The using op's own style fields override the template's.
    parseOps(r, scope, (*scope.templates)[name], "templates." + name, g, dx + ax, dy + ay, &o, depth + 1);
    return;
  }
  if (o.contains("at")) r.fail(TableReader::join(field, "at"), "only with use");
  Style s;
  if (auto it = o.find("style"); it != o.end()) applyNamedStyles(r, scope, *it, TableReader::join(field, "style"), s);
  applyStyle(r, o, field, s);
  // These are the fields of the nearest use: a nested use hands its own op down in place of the
  // overrides it received.
  if (overrides) {
    if (auto it = overrides->find("style"); it != overrides->end()) applyNamedStyles(r, scope, *it, "style", s);
    applyStyle(r, *overrides, "use", s);
  }
  DrawOp op;
  op.fillAlpha = s.fillAlpha;
  op.lineWidth = s.lineWidth;
  op.lineColor = s.lineColor;
  op.lineAlpha = s.lineAlpha;
  if (o.contains("text")) {
    op.kind = DrawOp::Text;
    if (!o["text"].is_string()) r.fail(TableReader::join(field, "text"), "must be a text");
    op.text = o["text"].get<std::string>();
    std::array<double, 4> b{0, 0, 100, 20};
    if (o.contains("box")) b = r.box(o["box"], TableReader::join(field, "box"));
    op.x = b[0] + dx, op.y = b[1] + dy, op.w = b[2], op.h = b[3];
    op.fontSize = s.size;
    op.textColor = s.textColor;
    op.bold = s.bold;
    op.centered = s.centered;
    // Either side can set it; a false on the use does not undo a true in the template.
    op.debug = r.boolean(o, "debug", field, false) || (overrides && r.boolean(*overrides, "debug", "use", false));
    // The style may bring a fill or outline meant for shapes; a text drops both.
    op.fill = false;
    op.lineWidth = -1;
    g.add(std::move(op));
    return;
  }
  if (o.contains("picture")) {
    std::string f = TableReader::join(field, "picture");
    if (!o["picture"].is_string()) r.fail(f, "must name a word of the vocabulary");
    std::string id = o["picture"].get<std::string>();
    // Without a vocabulary every word counts as unknown.
    const Word* word = scope.vocabulary ? scope.vocabulary->find(id) : nullptr;
    if (!word) r.fail(f, "unknown word '" + id + "' (the vocabulary lacks it)");
    op.kind = DrawOp::Picture;
    op.word = id;
    op.text = word->picture;
    std::array<double, 4> b{0, 0, 64, 64};
    if (o.contains("box")) b = r.box(o["box"], TableReader::join(field, "box"));
    op.x = b[0] + dx, op.y = b[1] + dy, op.w = b[2], op.h = b[3];
    op.fill = false;
    op.lineWidth = -1;
    g.add(std::move(op));
    return;
  }
  if (o.contains("box")) r.fail(TableReader::join(field, "box"), "only with text or picture");
  if (o.contains("debug")) r.fail(TableReader::join(field, "debug"), "only with text");
  // A shape with neither fill nor outline would be invisible and unclickable.
  op.fill = s.hasFill ? s.fill : s.lineWidth < 0;
  op.fillColor = s.fillColor;
  if (o.contains("rect") || o.contains("ellipse")) {
    bool rect = o.contains("rect");
    const char* key = rect ? "rect" : "ellipse";
    auto b = r.box(o[key], TableReader::join(field, key));
    op.kind = rect ? DrawOp::Rect : DrawOp::Ellipse;
    op.x = b[0] + dx, op.y = b[1] + dy, op.w = b[2], op.h = b[3];
    if (rect) op.radius = s.radius;
  } else {
    op.kind = DrawOp::Path;
    if (!o["path"].is_string()) r.fail(TableReader::join(field, "path"), "must be a text such as \"M0 0 L10 0 Q5 5 0 0 Z\"");
    op.path = parsePath(r, o["path"].get<std::string>(), TableReader::join(field, "path"));
    // Control points shift along with end points, or a placed curve would change its shape.
    for (auto& c : op.path) {
      c.x += dx, c.y += dy, c.cx += dx, c.cy += dy;
    }
  }
  g.add(std::move(op));
}

void parseOps(const TableReader& r, const DrawScope& scope, const json& ops, const std::string& field, Graphics& g,
              double dx, double dy, const json* overrides, int depth) {
  if (!ops.is_array()) r.fail(field, "must be a list of drawing ops");
  // Ops are added in list order, and a template's ops land at the place of its use.
  for (std::size_t i = 0; i < ops.size(); ++i) parseOp(r, scope, ops[i], TableReader::at(field, i), g, dx, dy, overrides, depth);
}

using ExpandedSizes = std::map<std::pair<std::string, int>, std::size_t>;

// The ops that `ops` draws with its templates expanded from `depth` on, up
// to `cap` + 1, found without building any: a template used ten times in a
// template used ten times, seven deep, would draw ten million. Sizes are kept
// per template and depth, so each is counted once. Ops of a wrong form count
// as one: the expansion itself names their fault.
std::size_t expandedSize(const DrawScope& scope, const json& ops, int depth, std::size_t cap, ExpandedSizes& sizes) {
  if (!ops.is_array()) return 0;
  std::size_t n = 0;
  for (const json& o : ops) {
    // Past the cap the exact number no longer matters.
    if (n > cap) break;
    const json* use = o.is_object() && o.contains("use") ? &o["use"] : nullptr;
    // The depth test must match parseOp's, as it bounds this recursion too.
    if (!use || !use->is_string() || depth > kMaxTemplateNesting || !scope.templates ||
        !scope.templates->contains(use->get<std::string>())) {
      ++n;
      continue;
    }
    const std::string& name = use->get_ref<const std::string&>();
    // Depth is part of the key because the same template can expand to less near the nesting
    // limit, where a use counts as one.
    auto key = std::make_pair(name, depth + 1);
    auto it = sizes.find(key);
    if (it == sizes.end())
      it = sizes.emplace(key, expandedSize(scope, (*scope.templates)[name], depth + 1, cap, sizes)).first;
    n += it->second;
  }
  // With a cap of 100, eleven uses of a ten-op template reach 110 and return 101, enough to tell
  // the caller it is too much.
  return std::min(n, cap + 1);
}

}  // namespace

Graphics readDrawing(const TableReader& r, const DrawScope& scope, const json& ops, const std::string& field) {
  // The min keeps the unsigned subtraction from wrapping round when drawnOps is already past the
  // limit; nothing is left then.
  const std::size_t left = kMaxDrawnOps - std::min(scope.drawnOps, kMaxDrawnOps);
  ExpandedSizes sizes;
  const std::size_t size = expandedSize(scope, ops, 0, left, sizes);
  if (size > left)
    r.fail(field, "draws more than " + std::to_string(kMaxDrawnOps) +
                      " ops in this file once its templates are expanded");
  // Charged before building, so a drawing that then fails in parseOps has still used up its share;
  // one refused for its size has not.
  scope.drawnOps += size;
  Graphics g;
  // Starts at depth 0 like the count above; the two must agree for the count to hold.
  parseOps(r, scope, ops, field, g, 0, 0, nullptr, 0);
  return g;
}

}  // namespace rt
