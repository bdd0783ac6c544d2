#include "runtime/package.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "runtime/debug.h"
#include "runtime/event_queue.h"

namespace rt {

using nlohmann::json;

// ---------------------------------------------------------------- registry

void BehaviourRegistry::registerEngine(const std::string& kind, EngineFactory factory) {
  engines_[kind] = std::move(factory);
}

void BehaviourRegistry::registerBehaviour(const std::string& name, Binder binder, ParamsCheck check) {
  behaviours_[name] = Behaviour{std::move(binder), std::move(check)};
}

const BehaviourRegistry::EngineFactory* BehaviourRegistry::engine(const std::string& kind) const {
  auto it = engines_.find(kind);
  return it == engines_.end() ? nullptr : &it->second;
}

const BehaviourRegistry::Binder* BehaviourRegistry::binder(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() ? nullptr : &it->second.bind;
}

const BehaviourRegistry::ParamsCheck* BehaviourRegistry::check(const std::string& name) const {
  auto it = behaviours_.find(name);
  return it == behaviours_.end() || !it->second.check ? nullptr : &it->second.check;
}

BehaviourRegistry& BehaviourRegistry::global() {
  static BehaviourRegistry registry;
  return registry;
}

const Package* packageOf(const Movie& movie) { return static_cast<const Package*>(movie.package.get()); }

// ---------------------------------------------------------------- paths

namespace {
bool segmentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Segments of allowed characters joined by '/', nothing empty, no leading '/'.
bool segmentsOk(const std::string& p, bool allowDot) {
  if (p.empty() || p.size() > 200) return false;
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string seg = p.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (allowDot && seg.find("..") != std::string::npos) return false;
    for (char c : seg)
      if (!segmentChar(c) && !(allowDot && c == '.')) return false;
    start = end + 1;
  }
  return true;
}

std::string defaultDir() {
#ifdef COURSE_CONTENT_DIR
  return COURSE_CONTENT_DIR;
#else
  // The source tree's content folder, next to runtime/.
  std::string here = __FILE__;
  std::size_t slash = here.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : here.substr(0, slash);
  return dir + "/../content";
#endif
}

std::string& contentDirSetting() {
  static std::string dir = defaultDir();
  return dir;
}
}  // namespace

std::string normaliseMoviePath(const std::string& path) {
  std::string p = path;
  const std::size_t extLen = std::strlen(kPackageExtension);
  if (p.size() > extLen && p.compare(p.size() - extLen, extLen, kPackageExtension) == 0) p.resize(p.size() - extLen);
  return segmentsOk(p, false) ? p : std::string();
}

bool isValidMoviePath(const std::string& path) { return !normaliseMoviePath(path).empty(); }

const std::string& defaultContentDir() { return contentDirSetting(); }
void setDefaultContentDir(std::string dir) { contentDirSetting() = std::move(dir); }

// ---------------------------------------------------------------- captions

std::string fillCaption(const std::string& caption, const DisplayObject& object) {
  if (caption.find("${") == std::string::npos) return caption;
  std::string out;
  out.reserve(caption.size() + 16);
  const Clip* clip = object.kind() == Kind::Clip ? static_cast<const Clip*>(&object) : nullptr;
  for (std::size_t i = 0; i < caption.size();) {
    if (caption.compare(i, 7, "${name}") == 0) {
      out += object.name;
      i += 7;
    } else if (caption.compare(i, 8, "${frame}") == 0) {
      out += std::to_string(clip ? clip->currentFrame() : 1);
      i += 8;
    } else if (caption.compare(i, 8, "${label}") == 0) {
      if (clip) out += clip->currentLabel();
      i += 8;
    } else {
      out += caption[i++];
    }
  }
  return out;
}

// ---------------------------------------------------------------- reading

namespace {

std::string readFile(const std::string& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ok = false;
    return {};
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  ok = !in.bad();
  return ss.str();
}

// One JSON file being read: every error names it and the field.
struct Reader {
  std::string file;

  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw PackageError(file + ": " + (field.empty() ? std::string("(top)") : field) + ": " + what);
  }

  static std::string join(const std::string& field, const std::string& key) {
    return field.empty() ? key : field + "." + key;
  }
  static std::string at(const std::string& field, std::size_t i) { return field + "[" + std::to_string(i) + "]"; }

  void keys(const json& obj, const std::string& field, std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) fail(field, "must be an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      const std::string& k = it.key();
      if (!k.empty() && k[0] == '_') continue;  // authors' notes
      bool known = false;
      for (const char* a : allowed)
        if (k == a) {
          known = true;
          break;
        }
      if (!known) fail(join(field, k), "unknown field");
    }
  }

  double number(const json& obj, const char* key, const std::string& field, double dflt) const {
    auto it = obj.find(key);
    if (it == obj.end()) return dflt;
    if (!it->is_number()) fail(join(field, key), "must be a number");
    return it->get<double>();
  }
  int integer(const json& obj, const char* key, const std::string& field, int dflt) const {
    auto it = obj.find(key);
    if (it == obj.end()) return dflt;
    if (!it->is_number_integer()) fail(join(field, key), "must be a whole number");
    return it->get<int>();
  }
  bool boolean(const json& obj, const char* key, const std::string& field, bool dflt) const {
    auto it = obj.find(key);
    if (it == obj.end()) return dflt;
    if (!it->is_boolean()) fail(join(field, key), "must be true or false");
    return it->get<bool>();
  }
  std::string string(const json& obj, const char* key, const std::string& field, const std::string& dflt) const {
    auto it = obj.find(key);
    if (it == obj.end()) return dflt;
    if (!it->is_string()) fail(join(field, key), "must be a text");
    return it->get<std::string>();
  }
  std::string requiredString(const json& obj, const char* key, const std::string& field) const {
    if (!obj.contains(key)) fail(join(field, key), "is missing");
    return string(obj, key, field, {});
  }
  // "#rgb", "#rrggbb" or a number.
  std::uint32_t color(const json& v, const std::string& field) const {
    if (v.is_number_unsigned() || v.is_number_integer()) {
      long long n = v.get<long long>();
      if (n < 0 || n > 0xFFFFFF) fail(field, "colour out of range");
      return static_cast<std::uint32_t>(n);
    }
    if (v.is_string()) {
      std::string s = v.get<std::string>();
      if (!s.empty() && s[0] == '#' && (s.size() == 4 || s.size() == 7) &&
          std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        if (s.size() == 4) s = std::string("#") + s[1] + s[1] + s[2] + s[2] + s[3] + s[3];
        return static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
      }
    }
    fail(field, "must be a colour (\"#rrggbb\")");
  }
  // [x, y, w, h]
  std::array<double, 4> box(const json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 4) fail(field, "must be [x, y, width, height]");
    std::array<double, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!v[i].is_number()) fail(field, "must be [x, y, width, height]");
      r[i] = v[i].get<double>();
    }
    return r;
  }
};

// ---------------------------------------------------------------- drawings

const std::initializer_list<const char*> kStyleKeys = {"fill", "alpha", "line", "lineWidth", "lineAlpha",
                                                        "size", "color", "bold", "align"};

// Drawing presets and templates of one file.
struct DrawScope {
  const json* styles = nullptr;
  const json* templates = nullptr;
};

struct Style {
  bool hasFill = false, fill = true;
  std::uint32_t fillColor = 0xCCCCCC;
  double fillAlpha = 1;
  double lineWidth = -1;
  std::uint32_t lineColor = 0;
  double lineAlpha = 1;
  double size = 14;
  std::uint32_t textColor = 0;
  bool bold = false;
  bool centered = true;
};

void applyStyle(const Reader& r, const json& o, const std::string& field, Style& s) {
  if (auto it = o.find("fill"); it != o.end()) {
    s.hasFill = true;
    if (it->is_string() && it->get<std::string>() == "none") {
      s.fill = false;
    } else {
      s.fill = true;
      s.fillColor = r.color(*it, Reader::join(field, "fill"));
    }
  }
  s.fillAlpha = r.number(o, "alpha", field, s.fillAlpha);
  if (auto it = o.find("line"); it != o.end()) {
    if (it->is_string() && it->get<std::string>() == "none") {
      s.lineWidth = -1;
    } else {
      s.lineColor = r.color(*it, Reader::join(field, "line"));
      if (s.lineWidth < 0) s.lineWidth = 1;
    }
  }
  s.lineWidth = r.number(o, "lineWidth", field, s.lineWidth);
  s.lineAlpha = r.number(o, "lineAlpha", field, s.lineAlpha);
  s.size = r.number(o, "size", field, s.size);
  if (auto it = o.find("color"); it != o.end()) s.textColor = r.color(*it, Reader::join(field, "color"));
  s.bold = r.boolean(o, "bold", field, s.bold);
  if (auto it = o.find("align"); it != o.end()) {
    std::string a = r.string(o, "align", field, "center");
    if (a != "center" && a != "left") r.fail(Reader::join(field, "align"), "must be \"center\" or \"left\"");
    s.centered = a == "center";
  }
}

void applyNamedStyles(const Reader& r, const DrawScope& scope, const json& names, const std::string& field,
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
    std::string sf = "styles." + n;
    r.keys(st, sf, kStyleKeys);
    applyStyle(r, st, sf, s);
  }
}

std::vector<PathCmd> parsePath(const Reader& r, const std::string& text, const std::string& field) {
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
        double cx = num(), cy = num(), x = num(), y = num();
        cmds.push_back({PathCmd::CurveTo, x, y, cx, cy});
        break;
      }
      case 'Z':
        cmds.push_back({PathCmd::LineTo, subStart.x, subStart.y, 0, 0});
        cmd = 0;
        break;
      default:
        r.fail(field, std::string("unknown path command '") + cmd + "' (M, L, Q, Z)");
    }
    skip();
    if (cmd == 0 && moreNumbers()) r.fail(field, "numbers after Z");
  }
  if (cmds.empty() || cmds.front().kind != PathCmd::MoveTo) r.fail(field, "a path starts with M");
  return cmds;
}

void parseOps(const Reader& r, const DrawScope& scope, const json& ops, const std::string& field, Graphics& g,
              double dx, double dy, const json* overrides, int depth);

void parseOp(const Reader& r, const DrawScope& scope, const json& o, const std::string& field, Graphics& g,
             double dx, double dy, const json* overrides, int depth) {
  r.keys(o, field,
         {"rect", "ellipse", "path", "text", "box", "use", "at", "style", "fill", "alpha", "line", "lineWidth",
          "lineAlpha", "size", "color", "bold", "align"});
  int shapes = int(o.contains("rect")) + int(o.contains("ellipse")) + int(o.contains("path")) +
               int(o.contains("text")) + int(o.contains("use"));
  if (shapes != 1) r.fail(field, "needs exactly one of rect, ellipse, path, text, use");
  if (o.contains("use")) {
    std::string name = r.string(o, "use", field, {});
    if (!scope.templates || !scope.templates->contains(name))
      r.fail(Reader::join(field, "use"), "unknown template '" + name + "'");
    if (depth > 8) r.fail(Reader::join(field, "use"), "templates nested too deep");
    double ax = 0, ay = 0;
    if (auto it = o.find("at"); it != o.end()) {
      if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        r.fail(Reader::join(field, "at"), "must be [x, y]");
      ax = (*it)[0].get<double>();
      ay = (*it)[1].get<double>();
    }
    // The using op's own style fields override the template's.
    parseOps(r, scope, (*scope.templates)[name], "templates." + name, g, dx + ax, dy + ay, &o, depth + 1);
    return;
  }
  if (o.contains("at")) r.fail(Reader::join(field, "at"), "only with use");
  Style s;
  if (auto it = o.find("style"); it != o.end()) applyNamedStyles(r, scope, *it, Reader::join(field, "style"), s);
  applyStyle(r, o, field, s);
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
    if (!o["text"].is_string()) r.fail(Reader::join(field, "text"), "must be a text");
    op.text = o["text"].get<std::string>();
    std::array<double, 4> b{0, 0, 100, 20};
    if (o.contains("box")) b = r.box(o["box"], Reader::join(field, "box"));
    op.x = b[0] + dx, op.y = b[1] + dy, op.w = b[2], op.h = b[3];
    op.fontSize = s.size;
    op.textColor = s.textColor;
    op.bold = s.bold;
    op.centered = s.centered;
    op.fill = false;
    op.lineWidth = -1;
    g.add(std::move(op));
    return;
  }
  if (o.contains("box")) r.fail(Reader::join(field, "box"), "only with text");
  // A shape with neither fill nor outline would be invisible and unclickable.
  op.fill = s.hasFill ? s.fill : s.lineWidth < 0;
  op.fillColor = s.fillColor;
  if (o.contains("rect") || o.contains("ellipse")) {
    bool rect = o.contains("rect");
    const char* key = rect ? "rect" : "ellipse";
    auto b = r.box(o[key], Reader::join(field, key));
    op.kind = rect ? DrawOp::Rect : DrawOp::Ellipse;
    op.x = b[0] + dx, op.y = b[1] + dy, op.w = b[2], op.h = b[3];
  } else {
    op.kind = DrawOp::Path;
    if (!o["path"].is_string()) r.fail(Reader::join(field, "path"), "must be a text such as \"M0 0 L10 0 Q5 5 0 0 Z\"");
    op.path = parsePath(r, o["path"].get<std::string>(), Reader::join(field, "path"));
    for (auto& c : op.path) {
      c.x += dx, c.y += dy, c.cx += dx, c.cy += dy;
    }
  }
  g.add(std::move(op));
}

void parseOps(const Reader& r, const DrawScope& scope, const json& ops, const std::string& field, Graphics& g,
              double dx, double dy, const json* overrides, int depth) {
  if (!ops.is_array()) r.fail(field, "must be a list of drawing ops");
  for (std::size_t i = 0; i < ops.size(); ++i) parseOp(r, scope, ops[i], Reader::at(field, i), g, dx, dy, overrides, depth);
}

Graphics drawing(const Reader& r, const DrawScope& scope, const json& ops, const std::string& field) {
  Graphics g;
  parseOps(r, scope, ops, field, g, 0, 0, nullptr, 0);
  return g;
}

// ---------------------------------------------------------------- symbols

// The definitions of one file (a package or a shared file).
struct Scope {
  Reader reader;
  const json* doc = nullptr;
  DrawScope draw;
  const json* classes = nullptr;
  std::map<std::string, std::shared_ptr<Symbol>> own;
  std::map<std::string, SoundInfo> sounds;
  // Symbols of other files visible here (shared definitions a package uses).
  const std::map<std::string, SymbolPtr>* visible = nullptr;
};

Kind kindOf(const Reader& r, const std::string& k, const std::string& field) {
  if (k == "clip") return Kind::Clip;
  if (k == "button") return Kind::Button;
  if (k == "shape") return Kind::Shape;
  if (k == "text") return Kind::Text;
  r.fail(field, "unknown symbol kind '" + k + "' (clip, button, shape, text)");
}

void parseSounds(Scope& sc, const std::string& contentDir) {
  const Reader& r = sc.reader;
  auto it = sc.doc->find("sounds");
  if (it == sc.doc->end()) return;
  if (!it->is_object()) r.fail("sounds", "must be an object of sound ids");
  for (auto s = it->begin(); s != it->end(); ++s) {
    std::string field = "sounds." + s.key();
    SoundInfo info;
    info.id = s.key();
    if (s->is_number()) {
      info.durationMs = s->get<double>();
    } else {
      r.keys(*s, field, {"ms", "file"});
      if (!s->contains("ms")) r.fail(Reader::join(field, "ms"), "is missing");
      info.durationMs = r.number(*s, "ms", field, 0);
      std::string f = r.string(*s, "file", field, {});
      if (!f.empty()) {
        if (!segmentsOk(f, true)) r.fail(Reader::join(field, "file"), "not a path inside the content folder");
        info.file = contentDir + "/" + f;
      }
    }
    if (info.durationMs < 0) r.fail(Reader::join(field, "ms"), "must not be negative");
    sc.sounds[info.id] = info;
  }
}

SymbolPtr lookup(const Scope& sc, const std::string& name) {
  if (auto it = sc.own.find(name); it != sc.own.end()) return it->second;
  if (sc.visible)
    if (auto it = sc.visible->find(name); it != sc.visible->end()) return it->second;
  return nullptr;
}

void parseKeyFields(const Reader& r, const json& o, const std::string& field, PlacementKey& k) {
  k.x = r.number(o, "x", field, k.x);
  k.y = r.number(o, "y", field, k.y);
  if (o.contains("scale")) k.scaleX = k.scaleY = r.number(o, "scale", field, 1);
  k.scaleX = r.number(o, "scaleX", field, k.scaleX);
  k.scaleY = r.number(o, "scaleY", field, k.scaleY);
  k.rotation = r.number(o, "rotation", field, k.rotation);
  k.skewX = r.number(o, "skewX", field, k.skewX);
  k.skewY = r.number(o, "skewY", field, k.skewY);
  k.alpha = r.number(o, "alpha", field, k.alpha);
  if (o.contains("visible")) k.visible = r.boolean(o, "visible", field, true);
}

void bindBehaviour(Scope& sc, Symbol& sym, const json& o, const std::string& field, const BehaviourRegistry* reg) {
  const Reader& r = sc.reader;
  std::string cls = r.string(o, "class", field, {});
  std::string behaviour;
  json params = json::object();
  std::string where = field;
  if (o.contains("behaviour")) {
    behaviour = r.string(o, "behaviour", field, {});
    if (o.contains("params")) params = o["params"];
  } else if (!cls.empty()) {
    if (o.contains("params")) r.fail(Reader::join(field, "params"), "params need a behaviour");
    if (!sc.classes || !sc.classes->contains(cls)) r.fail(Reader::join(field, "class"), "unknown class '" + cls + "'");
    const json& c = (*sc.classes)[cls];
    where = "classes." + cls;
    r.keys(c, where, {"behaviour", "params"});
    behaviour = r.string(c, "behaviour", where, {});
    if (c.contains("params")) params = c["params"];
  } else if (o.contains("params")) {
    r.fail(Reader::join(field, "params"), "params need a behaviour");
  }
  sym.className = cls;
  if (behaviour.empty()) return;
  if (!reg) return;
  const BehaviourRegistry::Binder* binder = reg->binder(behaviour);
  if (!binder) r.fail(Reader::join(where, "behaviour"), "unknown behaviour '" + behaviour + "'");
  if (const auto* check = reg->check(behaviour)) {
    std::string problem = (*check)(params);
    if (!problem.empty()) r.fail(Reader::join(where, "params"), problem);
  }
  auto shared = std::make_shared<const json>(std::move(params));
  BehaviourRegistry::Binder fn = *binder;
  std::string name = behaviour;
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

void parseTextDef(const Reader& r, const json& o, const std::string& field, TextDef& t) {
  r.keys(o, field,
         {"type", "password", "multiline", "wordWrap", "html", "border", "background", "width", "height", "size",
          "color", "backgroundColor", "bold", "align", "text", "maxChars"});
  std::string type = r.string(o, "type", field, "dynamic");
  if (type != "dynamic" && type != "input") r.fail(Reader::join(field, "type"), "must be \"dynamic\" or \"input\"");
  t.type = type == "input" ? TextField::Input : TextField::Dynamic;
  t.password = r.boolean(o, "password", field, false);
  t.multiline = r.boolean(o, "multiline", field, false);
  t.wordWrap = r.boolean(o, "wordWrap", field, false);
  t.html = r.boolean(o, "html", field, false);
  t.border = r.boolean(o, "border", field, false);
  t.background = r.boolean(o, "background", field, false);
  t.width = r.number(o, "width", field, t.width);
  t.height = r.number(o, "height", field, t.height);
  t.fontSize = r.number(o, "size", field, t.fontSize);
  if (o.contains("color")) t.color = r.color(o["color"], Reader::join(field, "color"));
  if (o.contains("backgroundColor")) t.backgroundColor = r.color(o["backgroundColor"], Reader::join(field, "backgroundColor"));
  t.bold = r.boolean(o, "bold", field, false);
  std::string align = r.string(o, "align", field, "left");
  if (align == "left") t.align = TextField::AlignLeft;
  else if (align == "center") t.align = TextField::AlignCenter;
  else if (align == "right") t.align = TextField::AlignRight;
  else r.fail(Reader::join(field, "align"), "must be left, center or right");
  t.text = r.string(o, "text", field, {});
  t.maxChars = r.integer(o, "maxChars", field, 0);
}

void parseTimeline(Scope& sc, Symbol& sym, const json& o, const std::string& field) {
  const Reader& r = sc.reader;
  // Frames and scenes.
  int total = r.integer(o, "frames", field, 0);
  if (o.contains("frames") && total < 1) r.fail(Reader::join(field, "frames"), "must be at least 1");
  if (auto it = o.find("scenes"); it != o.end()) {
    std::string sf = Reader::join(field, "scenes");
    if (!it->is_array() || it->empty()) r.fail(sf, "must be a list of scenes");
    int first = 1;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string f = Reader::at(sf, i);
      r.keys(s, f, {"name", "frames"});
      Scene scene;
      scene.name = r.requiredString(s, "name", f);
      scene.count = r.integer(s, "frames", f, 0);
      if (scene.count < 1) r.fail(Reader::join(f, "frames"), "must be at least 1");
      scene.first = first;
      first += scene.count;
      sym.scenes.push_back(scene);
    }
    if (total == 0) total = first - 1;
    else if (total != first - 1)
      r.fail(sf, "scenes hold " + std::to_string(first - 1) + " frames, the timeline " + std::to_string(total));
  }
  if (total == 0) total = 1;
  sym.totalFrames = total;
  auto inRange = [&](int f) { return f >= 1 && f <= total; };
  auto range = [&] { return " outside 1.." + std::to_string(total); };

  // Labels.
  if (auto it = o.find("labels"); it != o.end()) {
    std::string lf = Reader::join(field, "labels");
    if (!it->is_object()) r.fail(lf, "must map label names to frames");
    for (auto l = it->begin(); l != it->end(); ++l) {
      std::string f = Reader::join(lf, l.key());
      if (!l->is_number_integer()) r.fail(f, "must be a frame number");
      int frame = l->get<int>();
      if (!inRange(frame)) r.fail(f, "frame " + std::to_string(frame) + range());
      sym.labels.emplace_back(l.key(), frame);
    }
    std::stable_sort(sym.labels.begin(), sym.labels.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
  }

  // Drawings per span: each holds from its first frame to its last (default:
  // up to the next drawing or the end).
  std::vector<std::pair<int, Graphics>> drawings;
  if (auto it = o.find("draw"); it != o.end()) {
    if (o.contains("drawings")) r.fail(Reader::join(field, "draw"), "give draw or drawings, not both");
    drawings.emplace_back(1, drawing(r, sc.draw, *it, Reader::join(field, "draw")));
  }
  if (auto it = o.find("drawings"); it != o.end()) {
    std::string df = Reader::join(field, "drawings");
    if (!it->is_array()) r.fail(df, "must be a list of spans");
    int lastEnd = 0;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& d = (*it)[i];
      std::string f = Reader::at(df, i);
      r.keys(d, f, {"from", "to", "ops"});
      int from = r.integer(d, "from", f, 1);
      int nextFrom = total + 1;
      if (i + 1 < it->size() && (*it)[i + 1].is_object()) nextFrom = r.integer((*it)[i + 1], "from", Reader::at(df, i + 1), 1);
      int to = r.integer(d, "to", f, std::min(total, nextFrom - 1));
      if (!inRange(from)) r.fail(Reader::join(f, "from"), "frame " + std::to_string(from) + range());
      if (!inRange(to) || to < from) r.fail(Reader::join(f, "to"), "frame " + std::to_string(to) + range() + " or before from");
      if (from <= lastEnd) r.fail(Reader::join(f, "from"), "overlaps the span before it");
      if (!d.contains("ops")) r.fail(Reader::join(f, "ops"), "is missing");
      if (from > lastEnd + 1 && lastEnd > 0) drawings.emplace_back(lastEnd + 1, Graphics{});
      drawings.emplace_back(from, drawing(r, sc.draw, d["ops"], Reader::join(f, "ops")));
      lastEnd = to;
    }
    if (lastEnd > 0 && lastEnd < total) drawings.emplace_back(lastEnd + 1, Graphics{});
  }
  sym.drawings = std::move(drawings);

  // Placements.
  if (auto it = o.find("placements"); it != o.end()) {
    std::string pf = Reader::join(field, "placements");
    if (!it->is_array()) r.fail(pf, "must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& p = (*it)[i];
      std::string f = Reader::at(pf, i);
      r.keys(p, f,
             {"symbol", "name", "depth", "from", "to", "keys", "x", "y", "scale", "scaleX", "scaleY", "rotation",
              "skewX", "skewY", "alpha", "visible"});
      Placement pl;
      std::string symName = r.requiredString(p, "symbol", f);
      pl.symbol = lookup(sc, symName);
      if (!pl.symbol) r.fail(Reader::join(f, "symbol"), "unknown symbol '" + symName + "'");
      pl.name = r.string(p, "name", f, {});
      pl.depth = r.integer(p, "depth", f, static_cast<int>(i) + 1);
      pl.first = r.integer(p, "from", f, 1);
      pl.last = r.integer(p, "to", f, total);
      if (!inRange(pl.first)) r.fail(Reader::join(f, "from"), "frame " + std::to_string(pl.first) + range());
      if (!inRange(pl.last) || pl.last < pl.first)
        r.fail(Reader::join(f, "to"), "frame " + std::to_string(pl.last) + range() + " or before from");
      PlacementKey k;
      k.frame = pl.first;
      parseKeyFields(r, p, f, k);
      pl.keys.push_back(k);
      if (auto ks = p.find("keys"); ks != p.end()) {
        std::string kf = Reader::join(f, "keys");
        if (!ks->is_array()) r.fail(kf, "must be a list");
        for (std::size_t j = 0; j < ks->size(); ++j) {
          const json& kj = (*ks)[j];
          std::string kjf = Reader::at(kf, j);
          r.keys(kj, kjf, {"frame", "x", "y", "scale", "scaleX", "scaleY", "rotation", "skewX", "skewY", "alpha", "visible"});
          // Each key starts from the one before it: only what changes is written.
          PlacementKey next = pl.keys.back();
          if (!kj.contains("frame")) r.fail(Reader::join(kjf, "frame"), "is missing");
          next.frame = r.integer(kj, "frame", kjf, 0);
          if (next.frame < pl.first || next.frame > pl.last)
            r.fail(Reader::join(kjf, "frame"), "frame " + std::to_string(next.frame) + " outside the placement's " +
                                                   std::to_string(pl.first) + ".." + std::to_string(pl.last));
          if (next.frame <= pl.keys.back().frame) r.fail(Reader::join(kjf, "frame"), "keys must go forward in time");
          parseKeyFields(r, kj, kjf, next);
          pl.keys.push_back(next);
        }
      }
      sym.placements.push_back(std::move(pl));
    }
  }

  // Timeline sounds.
  if (auto it = o.find("sounds"); it != o.end()) {
    std::string sf = Reader::join(field, "sounds");
    if (!it->is_array()) r.fail(sf, "must be a list");
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& s = (*it)[i];
      std::string f = Reader::at(sf, i);
      r.keys(s, f, {"frame", "id", "stream", "to"});
      FrameSound fs;
      fs.frame = r.integer(s, "frame", f, 1);
      fs.sound = r.requiredString(s, "id", f);
      fs.stream = r.boolean(s, "stream", f, false);
      fs.last = r.integer(s, "to", f, 0);
      if (!inRange(fs.frame)) r.fail(Reader::join(f, "frame"), "frame " + std::to_string(fs.frame) + range());
      if (fs.last != 0 && (!inRange(fs.last) || fs.last < fs.frame))
        r.fail(Reader::join(f, "to"), "frame " + std::to_string(fs.last) + range() + " or before frame");
      if (s.contains("to") && !fs.stream) r.fail(Reader::join(f, "to"), "only stream sounds end with their span");
      if (!sc.sounds.count(fs.sound)) r.fail(Reader::join(f, "id"), "unknown sound '" + fs.sound + "'");
      sym.sounds.push_back(fs);
    }
    std::stable_sort(sym.sounds.begin(), sym.sounds.end(), [](const FrameSound& a, const FrameSound& b) { return a.frame < b.frame; });
  }
}

void parseSymbol(Scope& sc, Symbol& sym, const json& o, const std::string& field, const BehaviourRegistry* reg) {
  const Reader& r = sc.reader;
  switch (sym.kind) {
    case Kind::Clip:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "frames", "scenes", "labels", "draw", "drawings",
                        "placements", "sounds"});
      parseTimeline(sc, sym, o, field);
      break;
    case Kind::Button:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "up", "over", "down", "hit"});
      if (o.contains("up")) sym.up = drawing(r, sc.draw, o["up"], Reader::join(field, "up"));
      if (o.contains("over")) sym.over = drawing(r, sc.draw, o["over"], Reader::join(field, "over"));
      if (o.contains("down")) sym.down = drawing(r, sc.draw, o["down"], Reader::join(field, "down"));
      if (o.contains("hit")) sym.hit = drawing(r, sc.draw, o["hit"], Reader::join(field, "hit"));
      if (sym.up.empty() && sym.hit.empty()) r.fail(Reader::join(field, "up"), "a button needs an up or a hit drawing");
      break;
    case Kind::Shape:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "draw"});
      if (!o.contains("draw")) r.fail(Reader::join(field, "draw"), "is missing");
      sym.drawings.emplace_back(1, drawing(r, sc.draw, o["draw"], Reader::join(field, "draw")));
      break;
    case Kind::Text:
      r.keys(o, field, {"kind", "class", "behaviour", "params", "field"});
      if (o.contains("field")) parseTextDef(r, o["field"], Reader::join(field, "field"), sym.text);
      break;
    default:
      break;
  }
  bindBehaviour(sc, sym, o, field, reg);
}

// Placements must not lead back to the symbol that makes them.
void checkCycles(const Scope& sc) {
  std::map<const Symbol*, int> state;  // 1: on the path, 2: done
  std::function<void(const Symbol*, const std::string&)> visit = [&](const Symbol* s, const std::string& via) {
    int& st = state[s];
    if (st == 2) return;
    if (st == 1) sc.reader.fail("symbols." + via, "places itself (through its placements)");
    st = 1;
    for (const auto& p : s->placements) visit(p.symbol.get(), s->id);
    state[s] = 2;
  };
  for (const auto& [name, sym] : sc.own) visit(sym.get(), name);
}

void parseSymbols(Scope& sc, const BehaviourRegistry* reg) {
  const Reader& r = sc.reader;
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
    sym->kind = kindOf(r, r.string(*s, "kind", field, "clip"), Reader::join(field, "kind"));
    sc.own[s.key()] = sym;
  }
  try {
    for (auto s = it->begin(); s != it->end(); ++s) parseSymbol(sc, *sc.own[s.key()], *s, "symbols." + s.key(), reg);
    checkCycles(sc);
  } catch (...) {
    // A refused package may hold symbols that place each other: undo the links.
    for (auto& [name, sym] : sc.own) sym->placements.clear();
    throw;
  }
}

json parseJson(const Reader& r, const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    r.fail("", std::string("not valid JSON: ") + e.what());
  }
}

void commonScope(Scope& sc, const json& doc) {
  const Reader& r = sc.reader;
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

}  // namespace

// ---------------------------------------------------------------- shared definitions

struct SharedFile {
  std::map<std::string, SymbolPtr> symbols;
  std::map<std::string, SoundInfo> sounds;
  json styles = json::object();
};

class SharedDefinitions {
 public:
  // Parsed once per loader; every movie that uses a file places the same definitions.
  std::shared_ptr<const SharedFile> get(const std::string& name, const std::string& contentDir,
                                        const BehaviourRegistry* reg, const Reader& user, const std::string& field) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    auto f = read(name, contentDir, reg, user, field);
    cache_[name] = f;
    return f;
  }

  static std::shared_ptr<const SharedFile> read(const std::string& name, const std::string& contentDir,
                                                const BehaviourRegistry* reg, const Reader& user,
                                                const std::string& field) {
    if (!segmentsOk(name, false)) user.fail(field, "not a shared definitions name");
    Reader r{contentDir + "/shared/" + name + kPackageExtension};
    bool ok = true;
    std::string text = readFile(r.file, ok);
    if (!ok) user.fail(field, "cannot read " + r.file);
    json doc = parseJson(r, text);
    if (!doc.is_object()) r.fail("", "must be an object");
    r.keys(doc, "", {"symbols", "classes", "styles", "templates", "sounds"});
    Scope sc;
    sc.reader = r;
    commonScope(sc, doc);
    parseSounds(sc, contentDir);
    parseSymbols(sc, reg);
    auto out = std::make_shared<SharedFile>();
    for (auto& [n, s] : sc.own) out->symbols[n] = s;
    out->sounds = sc.sounds;
    if (sc.draw.styles) out->styles = *sc.draw.styles;
    return out;
  }

 private:
  std::map<std::string, std::shared_ptr<const SharedFile>> cache_;
};

namespace {

std::shared_ptr<Package> buildPackage(const std::string& file, const std::string& text, const std::string& contentDir,
                                      const BehaviourRegistry* reg, SharedDefinitions* cache) {
  Reader r{file};
  json doc = parseJson(r, text);
  if (!doc.is_object()) r.fail("", "must be an object");
  r.keys(doc, "", {"format", "kind", "main", "frameRate", "uses", "tables", "sounds", "styles", "templates",
                   "classes", "symbols"});
  auto pkg = std::make_shared<Package>();
  pkg->file = file;
  pkg->kind = r.requiredString(doc, "kind", "");
  if (reg && !reg->hasEngine(pkg->kind)) r.fail("kind", "unknown engine kind '" + pkg->kind + "'");
  if (doc.contains("frameRate")) {
    double rate = r.number(doc, "frameRate", "", 24);
    if (rate < 0 || rate > 120) r.fail("frameRate", "must be between 0 and 120");
    pkg->frameRate = rate;
  }
  if (auto it = doc.find("tables"); it != doc.end()) {
    if (!it->is_object()) r.fail("tables", "must be an object");
    pkg->tables = *it;
  }

  // Shared definitions first: the package's own symbols may place them.
  std::map<std::string, SymbolPtr> visible;
  std::map<std::string, SoundInfo> sharedSounds;
  // The package's drawings may name the styles of the files it uses, so a look
  // many pages share is written once; a name must mean one style throughout.
  json styles = json::object();
  auto addStyles = [&](const json& from, const std::function<std::string(const std::string&)>& fieldOf) {
    for (auto s = from.begin(); s != from.end(); ++s) {
      auto [at, fresh] = styles.emplace(s.key(), *s);
      if (!fresh && *at != *s) r.fail(fieldOf(s.key()), "style '" + s.key() + "' is defined differently by another file");
    }
  };
  if (auto it = doc.find("uses"); it != doc.end()) {
    if (!it->is_array()) r.fail("uses", "must be a list of shared definitions names");
    for (std::size_t i = 0; i < it->size(); ++i) {
      std::string f = Reader::at("uses", i);
      if (!(*it)[i].is_string()) r.fail(f, "must be a name");
      std::string name = (*it)[i].get<std::string>();
      auto shared = cache ? cache->get(name, contentDir, reg, r, f) : SharedDefinitions::read(name, contentDir, reg, r, f);
      for (const auto& [n, s] : shared->symbols)
        if (!visible.emplace(n, s).second) r.fail(f, "symbol '" + n + "' is defined by two shared files");
      for (const auto& [n, s] : shared->sounds)
        if (!sharedSounds.emplace(n, s).second) r.fail(f, "sound '" + n + "' is defined by two shared files");
      addStyles(shared->styles, [&](const std::string&) { return f; });
    }
  }

  Scope sc;
  sc.reader = r;
  commonScope(sc, doc);
  if (sc.draw.styles) addStyles(*sc.draw.styles, [](const std::string& n) { return "styles." + n; });
  sc.draw.styles = &styles;
  sc.visible = &visible;
  parseSounds(sc, contentDir);
  for (const auto& [n, s] : sharedSounds)
    if (!sc.sounds.emplace(n, s).second) r.fail("sounds." + n, "also defined in a shared definitions file");
  parseSymbols(sc, reg);

  std::string mainName = r.string(doc, "main", "", "main");
  auto mainIt = sc.own.find(mainName);
  if (mainIt == sc.own.end()) r.fail("main", "no symbol '" + mainName + "' in the package");
  if (mainIt->second->kind != Kind::Clip) r.fail("main", "the main timeline must be a clip");
  pkg->main = mainIt->second;
  pkg->symbols = visible;
  for (const auto& [n, s] : sc.own) pkg->symbols[n] = s;
  pkg->sounds = std::move(sc.sounds);
  return pkg;
}

}  // namespace

void validatePackage(const std::string& file, const std::string& contentDir, const BehaviourRegistry* registry) {
  bool ok = true;
  std::string text = readFile(file, ok);
  if (!ok) throw PackageError(file + ": (file): cannot read the package");
  buildPackage(file, text, contentDir, registry, nullptr);
}

// ---------------------------------------------------------------- loader

PackageLoader::PackageLoader(EventQueue& events, BehaviourRegistry& registry, std::string contentDir)
    : events_(events), registry_(registry), contentDir_(std::move(contentDir)),
      shared_(std::make_unique<SharedDefinitions>()), alive_(std::make_shared<int>(0)) {}

PackageLoader::~PackageLoader() = default;

void PackageLoader::setContentDir(std::string dir) {
  contentDir_ = std::move(dir);
  shared_ = std::make_unique<SharedDefinitions>();
}

LoadResult PackageLoader::loadNow(const std::string& path) {
  LoadResult result;
  std::string norm = normaliseMoviePath(path);
  std::string file = contentDir_ + "/" + norm + kPackageExtension;
  try {
    if (norm.empty()) throw PackageError("(path): refused movie path '" + path + "'");
    bool ok = true;
    std::string text = readFile(file, ok);
    if (!ok) throw PackageError(file + ": (file): cannot read the package");
    auto pkg = buildPackage(file, text, contentDir_, &registry_, shared_.get());
    pkg->path = norm;
    auto movie = std::make_shared<Movie>(norm);
    movie->package = pkg;
    movie->library = pkg->symbols;
    movie->sounds = pkg->sounds;
    auto root = std::static_pointer_cast<Clip>(instantiate(pkg->main, movie.get()));
    movie->setRoot(root);
    const BehaviourRegistry::EngineFactory* factory = registry_.engine(pkg->kind);
    if (!factory) throw PackageError(file + ": kind: unknown engine kind '" + pkg->kind + "'");
    try {
      movie->engine = (*factory)(*movie, pkg->tables);
    } catch (const PackageError&) {
      throw;
    } catch (const std::exception& e) {
      throw PackageError(file + ": tables: " + e.what());
    }
    result.movie = std::move(movie);
  } catch (const PackageError& e) {
    result.error = e.what();
  } catch (const std::exception& e) {
    result.error = file + ": (package): " + e.what();
  }
  if (!result.error.empty()) debugLine("package", result.error);
  return result;
}

bool PackageLoader::load(const std::string& path, Complete onComplete, IoError onIoError, Watch owner) {
  if (!isValidMoviePath(path)) {
    debugLine("package", "refused movie path " + path);
    return false;
  }
  std::weak_ptr<int> alive = alive_;
  events_.post(
      [this, alive, path, onComplete = std::move(onComplete), onIoError = std::move(onIoError)] {
        if (alive.expired()) return;
        LoadResult r = loadNow(path);
        if (r.movie) {
          if (onComplete) onComplete(std::move(r.movie));
        } else if (onIoError) {
          onIoError(r.error);
        }
      },
      std::move(owner));
  return true;
}

}  // namespace rt
