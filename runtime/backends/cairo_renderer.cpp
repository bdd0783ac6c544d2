/*
 * Draws the stage's display tree into an in-memory ARGB32 image with Cairo, with Pango for text
 * that needs laying out. frame() prepares clip, background, transform and fill rule, then
 * drawNode() walks the tree, parent before children, handing down colour transform and alpha.
 * Masks become clips, and objects that need compositing as a whole are drawn into a pushed group
 * first. In a partial frame the damage is the clip, and its plan is followed in step with the tree
 * to pass over subtrees it does not touch. Impl keeps the surface, fonts and cached layouts
 * between frames.
 */
#include "runtime/backends/cairo_renderer.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "runtime/package.h"
#include "runtime/stage.h"

namespace rt {

namespace {

// Components from 0 to 1, with colour not multiplied by alpha, as cairo_set_source_rgba expects.
struct Rgba {
  double r, g, b, a;
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Offsets are on the 0 to 255 scale: red 128 with multiplier 0.5 and offset 64 gives 128, so about
// 0.502. The transformed alpha is clamped before the inherited alpha is applied: 1 with offset -51
// gives 0.8, and at an inherited 0.5 it ends as 0.4.
Rgba applyColor(std::uint32_t rgb, double a, const ColorTransform& ct, double alpha) {
  double r = ((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset;
  double g = ((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset;
  double b = (rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset;
  double aa = a * ct.alphaMultiplier + ct.alphaOffset / 255.0;
  return {clamp01(r / 255.0), clamp01(g / 255.0), clamp01(b / 255.0), clamp01(aa) * alpha};
}

// Cairo's own text calls put the context in a lasting error on bad UTF-8.
bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes the lead byte calls for. Bytes 0x80 to 0xC1 and those above
    // 0xF4 cannot lead a character and are refused.
    std::size_t n = 0;
    if (c < 0x80) n = 0;
    else if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if ((c & 0xF0) == 0xE0) n = 2;
    else if (c >= 0xF0 && c <= 0xF4) n = 3;
    else return false;
    // A sequence cut off by the end of the string is refused before its missing bytes are read: a
    // lone 0xC3 at the end needs one more byte and fails here.
    if (i + n >= s.size() && n > 0) return false;
    for (std::size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n + 1;
  }
  return true;
}

void setSource(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Cairo takes the x axis's pair first, so a point maps to a*x + c*y + tx and b*x + d*y + ty.
cairo_matrix_t toCairo(const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// Adds an op's outline to the current path.
void addPath(cairo_t* cr, const DrawOp& op) {
  switch (op.kind) {
    case DrawOp::Rect:
      // The radius is held to half the shorter side, or the corner arcs would overlap: 30 on a 100
      // by 20 box becomes 10. Zero or less falls through to the plain rectangle.
      if (double r = std::min({op.radius, op.w / 2, op.h / 2}); r > 0) {
        // Without a new sub-path Cairo would draw a line from the previous current point to the
        // first arc. The straight sides need no calls, since each arc is joined to the end of the
        // one before.
        cairo_new_sub_path(cr);
        cairo_arc(cr, op.x + op.w - r, op.y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, op.x + op.w - r, op.y + op.h - r, r, 0, M_PI / 2);
        cairo_arc(cr, op.x + r, op.y + op.h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, op.x + r, op.y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        break;
      }
      cairo_rectangle(cr, op.x, op.y, op.w, op.h);
      break;
    // drawOps() handles these two kinds before it comes to addPath(), so their box matters only
    // when they are part of a mask.
    case DrawOp::Text:
    case DrawOp::Picture:
      cairo_rectangle(cr, op.x, op.y, op.w, op.h);
      break;
    case DrawOp::Ellipse: {
      // Scaling by zero would leave the Cairo context in a lasting error, and nothing after it
      // would be drawn.
      if (op.w <= 0 || op.h <= 0) break;
      cairo_matrix_t saved;
      // A unit circle is stretched to the box, and the matrix is put back before anyone strokes
      // the path, so the line keeps an even width. The path itself stays as it was traced.
      cairo_get_matrix(cr, &saved);
      cairo_translate(cr, op.x + op.w / 2, op.y + op.h / 2);
      cairo_scale(cr, op.w / 2, op.h / 2);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_close_path(cr);
      cairo_set_matrix(cr, &saved);
      break;
    }
    case DrawOp::Path: {
      // The end of the last command, in the op's own coordinates. It starts at 0,0, which is where
      // a path begins when it opens with a line or curve and Cairo has no current point yet.
      double cx = 0, cy = 0;
      for (const PathCmd& c : op.path) {
        if (c.kind == PathCmd::MoveTo) {
          cairo_move_to(cr, c.x, c.y);
        } else if (c.kind == PathCmd::LineTo) {
          if (!cairo_has_current_point(cr)) cairo_move_to(cr, cx, cy);
          cairo_line_to(cr, c.x, c.y);
        } else {
          if (!cairo_has_current_point(cr)) cairo_move_to(cr, cx, cy);
          // A quadratic curve as the cubic that traces it.
          double x1 = cx + 2.0 / 3.0 * (c.cx - cx), y1 = cy + 2.0 / 3.0 * (c.cy - cy);
          // On one axis, a curve from 0 to 6 with its control at 3 gets the cubic controls 2 and
          // 4.
          double x2 = c.x + 2.0 / 3.0 * (c.cx - c.x), y2 = c.y + 2.0 / 3.0 * (c.cy - c.y);
          cairo_curve_to(cr, x1, y1, x2, y2, c.x, c.y);
        }
        cx = c.x, cy = c.y;
      }
      break;
    }
  }
}

// Averages each pixel with radius neighbours on both sides along one direction. A running sum
// makes the cost per pixel the same for any radius. Pixels beyond the edge count as zero while the
// divisor stays the full window, so the picture fades at its borders.
void boxBlurPass(std::uint8_t* data, int w, int h, int stride, int radius, bool horizontal) {
  if (radius < 1) return;
  int len = horizontal ? w : h, lines = horizontal ? h : w;
  std::vector<std::uint32_t> line(static_cast<std::size_t>(len));
  int window = 2 * radius + 1;
  for (int l = 0; l < lines; ++l) {
    auto px = [&](int i) -> std::uint32_t* {
      int x = horizontal ? i : l, y = horizontal ? l : i;
      // Rows are stepped by the stride in bytes, as Cairo may pad them beyond four bytes a pixel.
      return reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
    };
    // The line is copied first because results are written in place, and the sum still needs the
    // old values of pixels already replaced.
    for (int i = 0; i < len; ++i) line[static_cast<std::size_t>(i)] = *px(i);
    unsigned sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
      if (i < 0 || i >= len) return;
      std::uint32_t v = line[static_cast<std::size_t>(i)];
      // The four bytes are summed apart. With sign -1 the unsigned product wraps round, and adding
      // it subtracts the byte exactly.
      for (int c = 0; c < 4; ++c) sum[c] += static_cast<unsigned>(sign) * ((v >> (8 * c)) & 0xFF);
    };
    for (int i = -radius; i <= radius; ++i) add(i, 1);
    for (int i = 0; i < len; ++i) {
      std::uint32_t out = 0;
      // With radius 1 the window is 3, so a lone 255 between zeros spreads out as 85, 85, 85.
      for (int c = 0; c < 4; ++c) out |= (std::min(255u, sum[c] / static_cast<unsigned>(window)) << (8 * c));
      *px(i) = out;
      // Moves the window on by one pixel: from i - radius .. i + radius to the same span around i
      // + 1. add() ignores positions outside the line.
      add(i - radius, -1);
      add(i + radius + 1, 1);
    }
  }
}

void blurSurface(cairo_surface_t* s, double bx, double by, int quality) {
  // Only an image surface gives access to its pixels; a surface of another type stays unblurred.
  if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
  // Cairo requires the flush before its pixels are touched directly and mark_dirty afterwards;
  // otherwise it may work from stale contents.
  cairo_surface_flush(s);
  std::uint8_t* data = cairo_image_surface_get_data(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  if (!data || w <= 0 || h <= 0) return;
  int passes = std::clamp(quality, 1, 3);
  for (int p = 0; p < passes; ++p) {
    // The blur size is a full width, so half of it, cut to a whole number, is the radius: 5 gives
    // radius 2 and a window of 5. Below 2 the radius is 0 and that direction is left alone.
    boxBlurPass(data, w, h, stride, static_cast<int>(bx / 2), true);
    boxBlurPass(data, w, h, stride, static_cast<int>(by / 2), false);
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace

// Owns the Cairo and Pango objects behind its raw pointers and releases them in the destructor.
// stage and cull are borrowed instead, and are set only while frame() runs.
struct CairoRenderer::Impl {
  int width = 0, height = 0;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoContext* pango = nullptr;
  PangoFontDescription* fonts[2] = {nullptr, nullptr};
  cairo_font_face_t* toyFaces[2] = {nullptr, nullptr};
  // Each entry holds one reference to its layout. Text keys begin with M or T and pictures with P,
  // so the two kinds cannot collide.
  std::unordered_map<std::string, PangoLayout*> layouts;
  const Stage* stage = nullptr;
  Matrix base;  // stage to surface
  // A partial frame: what it redraws and the areas of what the frame draws,
  // walked alongside (nullptr: no passing over).
  const Damage* cull = nullptr;
  // Index in the plan of the entry drawNode() expects next. The plan has to list a parent before
  // its descendants, in drawing order.
  std::size_t cursor = 0;
  // Captions are measured on a context of their own, outside any frame.
  cairo_surface_t* measureSurface = nullptr;
  cairo_t* measure = nullptr;

  Impl(int w, int h) {
    makeSurface(w, h);
    pango = pango_font_map_create_context(pango_cairo_font_map_get_default());
    // Layout independent of the transform, so cached layouts serve any matrix.
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango, opts);
    cairo_font_options_destroy(opts);
    for (int b = 0; b < 2; ++b) {
      // In both arrays index 0 is the normal weight and 1 the bold one. These faces serve captions
      // drawn straight from the font, the descriptions below serve Pango.
      toyFaces[b] = cairo_toy_font_face_create("DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                               b ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
      fonts[b] = pango_font_description_from_string("DejaVu Sans");
      pango_font_description_set_weight(fonts[b], b ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    }
  }
  // Used by the constructor and by resize(). The new image starts transparent, so a full frame has
  // to be drawn before partial ones can build on it. Sizes below 1 are raised to 1.
  void makeSurface(int w, int h) {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
    width = std::max(1, w);
    height = std::max(1, h);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr = cairo_create(surface);
    setFontOptions(cr);
  }
  // Same choices as in the Pango context, so text is measured and drawn alike on the frame's
  // context, the measuring context and in layouts. A new context starts with default options, so
  // this must follow each cairo_create.
  static void setFontOptions(cairo_t* c) {
    cairo_font_options_t* copts = cairo_font_options_create();
    cairo_font_options_set_hint_style(copts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(copts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(copts, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(c, copts);
    cairo_font_options_destroy(copts);
  }
  ~Impl() {
    clearLayouts();
    for (auto* f : fonts) pango_font_description_free(f);
    for (auto* f : toyFaces) cairo_font_face_destroy(f);
    g_object_unref(pango);
    // These two exist only once captionExtent() has had a caption to measure.
    if (measure) cairo_destroy(measure);
    if (measureSurface) cairo_surface_destroy(measureSurface);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Drops the cache's references, so a layout pointer obtained earlier must not be used after
  // this.
  void clearLayouts() {
    for (auto& [k, l] : layouts) g_object_unref(l);
    layouts.clear();
  }

  // width < 0: no wrapping.
  PangoLayout* layout(const std::string& text, bool markup, double size, bool bold, double wrapWidth,
                      PangoAlignment align) {
    // Whatever shapes the layout goes into the key, or one text would get another's wrapping or
    // weight. The text comes last, so a bar inside it cannot be mistaken for a separator.
    std::string key;
    key.reserve(text.size() + 48);
    key += markup ? 'M' : 'T';
    key += std::to_string(size) + "|" + (bold ? "b" : "n") + "|" + std::to_string(wrapWidth) + "|" +
           std::to_string(static_cast<int>(align)) + "|" + text;
    if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    // The cache is emptied whole once it passes 2048 entries. A returned layout is therefore good
    // only until the next call that may add one.
    if (layouts.size() > 2048) clearLayouts();
    PangoLayout* l = pango_layout_new(pango);
    PangoFontDescription* fd = pango_font_description_copy(fonts[bold ? 1 : 0]);
    // Absolute sizes are in Pango units, 1024 to a pixel, so 12 becomes 12288 and is not scaled by
    // a screen resolution as points would be.
    pango_font_description_set_absolute_size(fd, std::max(1.0, size) * PANGO_SCALE);
    pango_layout_set_font_description(l, fd);
    pango_font_description_free(fd);
    if (wrapWidth >= 0) {
      pango_layout_set_width(l, static_cast<int>(wrapWidth * PANGO_SCALE));
      // Breaks between words, and inside a word only when it is too long for a line of its own.
      pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(l, align);
    bool set = false;
    if (markup) {
      // Only well-formed markup reaches here; should Pango still refuse it, the text shows plain.
      PangoAttrList* attrs = nullptr;
      char* plain = nullptr;
      if (pango_parse_markup(text.c_str(), -1, 0, &attrs, &plain, nullptr, nullptr)) {
        // The parser hands over both the text and the attributes, while the layout takes its own
        // copy and reference, so both are released here.
        pango_layout_set_text(l, plain, -1);
        pango_layout_set_attributes(l, attrs);
        pango_attr_list_unref(attrs);
        g_free(plain);
        set = true;
      }
    }
    if (!set) pango_layout_set_text(l, text.c_str(), -1);
    layouts.emplace(std::move(key), l);
    return l;
  }

  void fillAndStroke(const DrawOp& op, const ColorTransform& ct, double alpha) {
    // A negative width means no line at all, zero means a hairline, and a positive one is in the
    // op's own units.
    bool stroke = op.lineWidth >= 0;
    if (op.fill) {
      setSource(cr, applyColor(op.fillColor, op.fillAlpha, ct, alpha));
      // Cairo's plain fill consumes the path, so it is kept when the stroke still needs it.
      if (stroke) cairo_fill_preserve(cr);
      else cairo_fill(cr);
    }
    if (stroke) {
      double w = op.lineWidth;
      if (w <= 0) {
        // A hairline: one device pixel whatever the scale.
        double dx = 1, dy = 0;
        // Turns one surface pixel back into the current units: at a scale of 2 the width becomes
        // 0.5.
        cairo_device_to_user_distance(cr, &dx, &dy);
        w = std::hypot(dx, dy);
      }
      cairo_set_line_width(cr, w);
      setSource(cr, applyColor(op.lineColor, op.lineAlpha, ct, alpha));
      cairo_stroke(cr);
    }
    // An op with neither fill nor line leaves its path behind, and the next op would be drawn
    // together with it.
    cairo_new_path(cr);
  }

  // Where a caption goes: a one-line caption that fits its box is drawn
  // straight from the font (captions change with the frame, and a layout per
  // caption per frame costs more than the rest of the frame); any other is
  // laid out by Pango, wrapped to its box.
  struct CaptionPlace {
    PangoLayout* layout = nullptr;  // nullptr: straight from the font
    // For text straight from the font this is the start of the baseline; for a layout it is the
    // top left corner.
    double x = 0, y = 0;
    cairo_text_extents_t ext{};
  };
  CaptionPlace placeCaption(cairo_t* c, const DrawOp& op, const std::string& text) {
    CaptionPlace p;
    // Cairo's text calls do not break lines and cannot take bad UTF-8, so both cases go to Pango.
    if (text.find('\n') == std::string::npos && validUtf8(text)) {
      cairo_set_font_face(c, toyFaces[op.bold ? 1 : 0]);
      cairo_set_font_size(c, std::max(1.0, op.fontSize));
      cairo_text_extents(c, text.c_str(), &p.ext);
      // A width of zero or less sets no limit, so such a caption always counts as fitting.
      if (op.w <= 0 || p.ext.x_advance <= op.w) {
        cairo_font_extents_t fe;
        cairo_font_extents(c, &fe);
        p.x = op.centered ? op.x + (op.w - p.ext.x_advance) / 2 : op.x;
        // Cairo places text by its baseline, hence the added ascent: in a box 40 high at y 0, with
        // ascent 15 and descent 5, the line's top is at 10 and its baseline at 25.
        p.y = op.centered ? op.y + (op.h - (fe.ascent + fe.descent)) / 2 + fe.ascent : op.y + fe.ascent;
        return p;
      }
    }
    p.layout = layout(text, false, op.fontSize, op.bold, op.w > 0 ? op.w : -1,
                      op.centered ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    int pw = 0, ph = 0;
    pango_layout_get_pixel_size(p.layout, &pw, &ph);
    p.x = op.x;
    // Pango centres the lines across the wrap width itself, so only the height is worked out here.
    p.y = op.centered ? op.y + (op.h - ph) / 2.0 : op.y;
    return p;
  }

  void drawCaption(const DrawOp& op, const std::string& text, const ColorTransform& ct, double alpha) {
    if (text.empty()) return;
    CaptionPlace p = placeCaption(cr, op, text);
    setSource(cr, applyColor(op.textColor, 1, ct, alpha));
    cairo_move_to(cr, p.x, p.y);
    if (p.layout) pango_cairo_show_layout(cr, p.layout);
    else cairo_show_text(cr, text.c_str());
    // cairo_show_text leaves a current point behind, which would otherwise carry over into the
    // next op's path.
    cairo_new_path(cr);
  }

  // The area a caption may touch: its box joined with the text's extents, since glyphs can reach
  // beyond the box. It goes through the same placeCaption() as the drawing, so the two cannot
  // disagree on where the text stands.
  Rect captionExtent(const DrawOp& op, const std::string& text) {
    Rect box{op.x, op.y, op.w, op.h};
    if (text.empty()) return box;
    if (!measure) {
      measureSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
      measure = cairo_create(measureSurface);
      setFontOptions(measure);
    }
    CaptionPlace p = placeCaption(measure, op, text);
    BoundsBuilder bb;
    bb.add(box);
    if (p.layout) {
      PangoRectangle ink, logical;
      pango_layout_get_pixel_extents(p.layout, &ink, &logical);
      bb.add(Rect{p.x + ink.x, p.y + ink.y, double(ink.width), double(ink.height)});
      bb.add(Rect{p.x + logical.x, p.y + logical.y, double(logical.width), double(logical.height)});
    } else {
      // The bearing is counted from the baseline and is usually negative upwards: a baseline at 25
      // with a bearing of -12 puts the top at 13.
      bb.add(Rect{p.x + p.ext.x_bearing, p.y + p.ext.y_bearing, p.ext.width, p.ext.height});
    }
    return bb.rect();
  }

  // A word's picture: its emoji from the colour font, as large as fits the box
  // and centred in it. The glyph is laid out once at a reference size and
  // scaled by the drawing's transform, so it stays sharp at any size.
  void drawPicture(const DrawOp& op, const ColorTransform& ct, double alpha) {
    if (op.text.empty() || op.w <= 0 || op.h <= 0 || !validUtf8(op.text)) return;
    // The size is left out of the key because one layout serves all sizes through the scale below.
    std::string key = "P|" + op.text;
    PangoLayout* l;
    if (auto it = layouts.find(key); it != layouts.end()) {
      l = it->second;
    } else {
      if (layouts.size() > 2048) clearLayouts();
      l = pango_layout_new(pango);
      PangoFontDescription* fd = pango_font_description_from_string("Noto Color Emoji");
      pango_font_description_set_absolute_size(fd, 100.0 * PANGO_SCALE);
      pango_layout_set_font_description(l, fd);
      pango_font_description_free(fd);
      pango_layout_set_text(l, op.text.c_str(), -1);
      layouts[key] = l;
    }
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    if (ink.width <= 0 || ink.height <= 0) return;
    // The tighter direction decides: a glyph 120 by 100 in a box of 60 by 60 takes 0.5 and not
    // 0.6, and comes out 60 by 50.
    double s = std::min(op.w / ink.width, op.h / ink.height);
    cairo_save(cr);
    // Subtracting the scaled ink origin cancels the gap between the layout's corner and the
    // visible glyph, so it is the ink that ends up centred.
    cairo_translate(cr, op.x + (op.w - ink.width * s) / 2 - ink.x * s, op.y + (op.h - ink.height * s) / 2 - ink.y * s);
    cairo_scale(cr, s, s);
    Rgba tint = applyColor(0, 1, ct, alpha);
    bool faded = tint.a < 1;
    // The glyph is drawn opaque into a group and the group is faded as a whole, so the result does
    // not depend on how a colour font treats the source's alpha.
    if (faded) cairo_push_group(cr);
    setSource(cr, Rgba{tint.r, tint.g, tint.b, 1});
    pango_cairo_show_layout(cr, l);
    if (faded) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, tint.a);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
  }

  // A rect's or an ellipse's outline filled as a ring: the same pixels as a
  // stroke at a fraction of the stroker's cost.
  void outlineRing(const DrawOp& op, const ColorTransform& ct, double alpha) {
    double h = op.lineWidth / 2;
    // The outline straddles the edge, half outside and half inside: a 100 by 50 box with a line of
    // 4 gives an outer shape of 104 by 54 and an inner one of 96 by 46.
    DrawOp outer = op, inner = op;
    outer.x -= h, outer.y -= h, outer.w += 2 * h, outer.h += 2 * h;
    inner.x += h, inner.y += h, inner.w -= 2 * h, inner.h -= 2 * h;
    addPath(cr, outer);
    // When the line is so thick that no inside is left, the outer shape is filled solid.
    if (inner.w > 0 && inner.h > 0) addPath(cr, inner);
    setSource(cr, applyColor(op.lineColor, op.lineAlpha, ct, alpha));
    // Relies on the even-odd rule set in frame(), which makes the inner outline a hole. With the
    // winding rule the whole shape would be painted over.
    cairo_fill(cr);
  }

  void drawOps(const DisplayObject& o, const Graphics& g, const ColorTransform& ct, double alpha) {
    for (const DrawOp& op : g.ops()) {
      if (op.kind == DrawOp::Text) {
        if (op.debug && !debugDrawing()) continue;
        drawCaption(op, fillCaption(op.text, o), ct, alpha);
        continue;
      }
      if (op.kind == DrawOp::Picture) {
        drawPicture(op, ct, alpha);
        continue;
      }
      // Hairlines and free paths do not take this way; they go through fillAndStroke(), which can
      // work out a pixel's width and stroke any outline.
      if (op.lineWidth > 0 && (op.kind == DrawOp::Rect || op.kind == DrawOp::Ellipse)) {
        if (op.fill) {
          addPath(cr, op);
          setSource(cr, applyColor(op.fillColor, op.fillAlpha, ct, alpha));
          cairo_fill(cr);
        }
        outlineRing(op, ct, alpha);
        continue;
      }
      addPath(cr, op);
      fillAndStroke(op, ct, alpha);
    }
  }

  void drawField(const TextField& t, const ColorTransform& ct, double alpha) {
    if (t.background) {
      cairo_rectangle(cr, 0, 0, t.width, t.height);
      setSource(cr, applyColor(t.backgroundColor, 1, ct, alpha));
      cairo_fill(cr);
    }
    if (t.border) {
      // A line of width 1 centred on 0.5 covers exactly 0 to 1, so at a scale of 1 the border is
      // sharp and stays inside the field.
      cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, t.width - 1), std::max(0.0, t.height - 1));
      cairo_set_line_width(cr, 1);
      setSource(cr, applyColor(0x000000, 1, ct, alpha));
      cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, t.width, t.height);
    // Text longer than the field is cut at its edges; the restore at the end lifts this clip.
    cairo_clip(cr);
    // A field with a face (a border or a background) holds its text clear of
    // its edges, a one-line field in the middle of its height; a bare field
    // sets its text at its corner, as a label.
    const bool face = t.border || t.background;
    const double pad = face ? 8 : 2;
    // A password field never goes through markup, so what is shown comes from displayText().
    bool markup = t.isHtml() && !t.displayAsPassword;
    const std::string shown = markup ? t.markup() : t.displayText();
    PangoAlignment align = t.align == TextField::AlignCenter ? PANGO_ALIGN_CENTER
                           : t.align == TextField::AlignRight ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT;
    double inner = std::max(0.0, t.width - 2 * pad);
    PangoLayout* l = layout(shown, markup, t.fontSize, t.bold, t.wordWrap ? inner : -1, align);
    int pw = 0, ph = 0;
    pango_layout_get_pixel_size(l, &pw, &ph);
    double x = pad;
    // Without a wrap width Pango has nothing to align against, so the offset is set by hand. With
    // a width of 200, pad 8 and text 100 wide, inner is 184: centred text starts at 50,
    // right-aligned text at 92.
    if (!t.wordWrap) {
      if (t.align == TextField::AlignCenter) x += (inner - pw) / 2;
      else if (t.align == TextField::AlignRight) x += inner - pw;
    }
    double y = face && !t.multiline ? (t.height - ph) / 2.0 : (face ? pad / 2 : pad);
    setSource(cr, applyColor(t.textColor, 1, ct, alpha));
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, l);
    cairo_new_path(cr);
    if (t.type == TextField::Input && stage && stage->focus() == &t) {
      // The caret sits after the characters before it (bullets for a password).
      std::size_t chars = 0;
      // Counts characters by skipping UTF-8 continuation bytes: in "año" a caret at byte 3 has two
      // characters before it.
      for (std::size_t i = 0; i < t.caret() && i < t.text().size(); ++i)
        if ((static_cast<unsigned char>(t.text()[i]) & 0xC0) != 0x80) ++chars;
      // Pango wants a byte index. A bullet takes three bytes in UTF-8, so two hidden characters
      // give 6; in plain text the caret is already a byte offset.
      int index = t.displayAsPassword ? static_cast<int>(chars * 3) : static_cast<int>(t.caret());
      PangoRectangle pos;
      pango_layout_index_to_pos(l, index, &pos);
      double cx = x + pos.x / double(PANGO_SCALE), cy = y + pos.y / double(PANGO_SCALE);
      double ch = pos.height > 0 ? pos.height / double(PANGO_SCALE) : t.fontSize * 1.2;
      cairo_rectangle(cr, cx, cy, 1, ch);
      setSource(cr, applyColor(t.textColor, 1, ct, alpha));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }

  // The mask's drawing, in stage coordinates, as the clip.
  void addMaskPath(const DisplayObject& m) {
    if (m.destroyed()) return;
    // Built from the stage down and not from the current transform, since the mask may sit
    // anywhere in the tree.
    cairo_matrix_t cm = toCairo(base * m.concatenatedMatrix());
    cairo_set_matrix(cr, &cm);
    std::vector<const Graphics*> drawings;
    m.collectDrawing(drawings);
    for (const Graphics* g : drawings)
      for (const DrawOp& op : g->ops()) {
        cairo_set_matrix(cr, &cm);
        addPath(cr, op);
      }
    // A container masks with the outlines of its whole subtree. Visibility and alpha are not
    // asked, only whether an object is destroyed.
    if (m.isContainer())
      for (const auto& c : static_cast<const Container&>(m).children())
        if (c) addMaskPath(*c);
  }

  void clipToMask(const DisplayObject& m) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_new_path(cr);
    // A mask without any outline leaves the path empty, and clipping to that hides the object
    // altogether.
    addMaskPath(m);
    cairo_identity_matrix(cr);
    // With the winding rule, overlapping shapes drawn in the same direction join into one mask,
    // where even-odd would punch a hole at the overlap. The even-odd rule that the rest of the
    // drawing needs is put back after the clip.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_matrix(cr, &saved);
  }

  // The object's area in the plan of a partial frame, when the plan is walked
  // alongside; nullptr when there is none or it no longer matches the tree.
  const DrawnArea* planned(const DisplayObject& o) {
    if (!cull) return nullptr;
    const auto& plan = *cull->plan;
    if (cursor < plan.size() && plan[cursor].object == &o) return &plan[cursor];
    // Once the tree and the plan disagree, the cursor means nothing, so passing over is given up
    // for the rest of the frame. The remaining objects are drawn in full, still held to the damage
    // by the clip.
    cull = nullptr;
    return nullptr;
  }

  void drawNode(const DisplayObject& o, const ColorTransform& parentCt, double parentAlpha, bool top) {
    // The cursor does not move for objects turned away here, so a plan that listed them would stop
    // matching at that point.
    if (o.destroyed() || !o.visible || o.isMask) return;
    // The stage itself comes in as top: its own alpha, colour and matrix are not applied, as
    // frame() has already set the transform.
    double alpha = top ? parentAlpha : parentAlpha * o.alpha;
    if (alpha <= 0) return;
    bool own = true;
    if (const DrawnArea* area = planned(o)) {
      if (!cull->intersects(area->all)) {
        // Steps over the object and its subtree at once: with 3 descendants the cursor moves by 4,
        // to the next sibling's entry.
        cursor += 1 + area->descendants;  // nothing of it lies in the damage
        return;
      }
      ++cursor;
      // The object's own drawing may lie outside the damage while a child's lies inside, so the
      // children are still visited.
      own = cull->intersects(area->own);
    }
    ColorTransform ct = top ? parentCt : parentCt.concat(o.colorTransform);
    cairo_save(cr);
    if (!top) {
      cairo_matrix_t m = toCairo(o.matrix());
      cairo_transform(cr, &m);
    }
    // The clip lasts until the restore at the end, so it covers the object's own drawing and its
    // children.
    if (auto m = o.mask.lock(); m && !m->destroyed()) clipToMask(*m);

    std::vector<const Graphics*> drawings;
    if (o.kind() != Kind::Text) o.collectDrawing(drawings);
    std::size_t ops = 0;
    for (const Graphics* g : drawings) ops += g->ops().size();
    Compositing comp = compositingOf(o, alpha, ops);
    double bx = comp.blurX, by = comp.blurY;
    // In a group the contents are drawn at full strength and faded once at the end. Two
    // overlapping shapes at 0.5 each would otherwise cover 0.75 where they meet.
    double drawAlpha = comp.group ? 1 : alpha;
    if (comp.group) {
      // Only the object's own area (with a blur's spread) is pushed: a group
      // the size of the stage would cost a full-surface composite each.
      PixelRect g = groupArea(base.transformRect(o.getBounds(nullptr)), bx, by);
      cairo_matrix_t saved;
      cairo_get_matrix(cr, &saved);
      // The group's area is in surface pixels, so the rectangle is set without the object's
      // transform. The group takes its size from the clip, which is why the clip comes before the
      // push.
      cairo_identity_matrix(cr);
      cairo_rectangle(cr, g.x, g.y, g.w, g.h);
      cairo_clip(cr);
      cairo_set_matrix(cr, &saved);
      cairo_push_group(cr);
    }
    if (own) {
      if (o.kind() == Kind::Text) {
        drawField(static_cast<const TextField&>(o), ct, drawAlpha);
        if (!o.graphics.empty()) drawOps(o, o.graphics, ct, drawAlpha);
      } else {
        for (const Graphics* g : drawings) drawOps(o, *g, ct, drawAlpha);
      }
    }
    // Children come after the object's own drawing and so lie on top of it, each later one above
    // those before.
    if (o.isContainer())
      for (const auto& c : static_cast<const Container&>(o).children())
        if (c) drawNode(*c, ct, drawAlpha, false);
    if (comp.group) {
      cairo_pattern_t* p = cairo_pop_group(cr);
      if (comp.blur) {
        cairo_surface_t* s = nullptr;
        // The blur works on the group's finished picture, children included, before it is laid on
        // what is beneath.
        if (cairo_pattern_get_surface(p, &s) == CAIRO_STATUS_SUCCESS && s) blurSurface(s, bx, by, comp.quality);
      }
      cairo_set_source(cr, p);
      cairo_paint_with_alpha(cr, alpha);
      // The context holds its own reference to the pattern as its source, so the one from the pop
      // is given back here.
      cairo_pattern_destroy(p);
    }
    cairo_restore(cr);
  }

  void frame(const Stage& st, const Damage* damage) {
    stage = &st;
    // The clip and the transform of the last frame are still in the context, since they are set
    // below without a save.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    if (damage) {
      cairo_new_path(cr);
      for (const PixelRect& r : damage->rects()) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
      // Overlapping damage rectangles have to add up; under the even-odd rule their overlap would
      // be left out and keep its old pixels.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      cairo_clip(cr);
    }
    cull = damage && damage->plan ? damage : nullptr;
    cursor = 0;
    // The stage fits the surface and stands centred on black bars.
    Letterbox fit = Letterbox::fit(width, height, st.stageWidth(), st.stageHeight());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Also a clip for what follows, so objects that reach beyond the stage do not run over the
    // bars.
    cairo_rectangle(cr, fit.x, fit.y, st.stageWidth() * fit.scale, st.stageHeight() * fit.scale);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);  // as the pointer's hit test
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_tolerance(cr, 0.25);  // curves flattened to a quarter pixel
    cairo_translate(cr, fit.x, fit.y);
    cairo_scale(cr, fit.scale, fit.scale);
    // Has to equal the translation and scale just applied: masks and group areas are placed
    // through it and not through Cairo's own matrix.
    base = Matrix{fit.scale, 0, 0, fit.scale, fit.x, fit.y};
    drawNode(st, ColorTransform{}, 1, true);
    // Finishes pending drawing, so that pixels() and pixel() can read the image directly.
    cairo_surface_flush(surface);
    stage = nullptr;
    cull = nullptr;
  }
};

CairoRenderer::CairoRenderer(int width, int height) : impl_(std::make_unique<Impl>(width, height)) {}
CairoRenderer::~CairoRenderer() = default;

void CairoRenderer::render(const Stage& stage) { impl_->frame(stage, nullptr); }

// Relies on the surface still holding the previous frame, as only the damaged areas are painted
// again. Empty damage draws nothing, and full damage takes the same way as render().
void CairoRenderer::renderDamage(const Stage& stage, const Damage& damage) {
  if (damage.full()) impl_->frame(stage, nullptr);
  else if (!damage.empty()) impl_->frame(stage, &damage);
}

int CairoRenderer::surfaceWidth(const Stage&) const { return impl_->width; }
int CairoRenderer::surfaceHeight(const Stage&) const { return impl_->height; }

// The same fit as in frame(), so positions mapped through it agree with what was drawn.
Matrix CairoRenderer::stageToSurface(const Stage& stage) const {
  Letterbox fit = Letterbox::fit(impl_->width, impl_->height, stage.stageWidth(), stage.stageHeight());
  return Matrix{fit.scale, 0, 0, fit.scale, fit.x, fit.y};
}

Rect CairoRenderer::captionExtent(const DrawOp& op, const std::string& shown) {
  return impl_->captionExtent(op, shown);
}

// An unchanged size keeps the current picture; any other size replaces the surface, and the
// pointer from pixels() with it.
void CairoRenderer::resize(int width, int height) {
  if (width == impl_->width && height == impl_->height) return;
  impl_->makeSurface(width, height);
}

bool CairoRenderer::writePng(const std::string& path) const {
  return cairo_surface_write_to_png(impl_->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

int CairoRenderer::width() const { return impl_->width; }
int CairoRenderer::height() const { return impl_->height; }
int CairoRenderer::stride() const { return cairo_image_surface_get_stride(impl_->surface); }
// Memory of the surface itself, width() pixels a row and stride() bytes from one row to the next.
const std::uint8_t* CairoRenderer::pixels() const { return cairo_image_surface_get_data(impl_->surface); }

// One 32-bit ARGB value in the machine's byte order, with colour already multiplied by alpha.
// Points outside the surface read as 0, which is also what a fully transparent pixel gives.
std::uint32_t CairoRenderer::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) return 0;
  return *reinterpret_cast<const std::uint32_t*>(pixels() + y * stride() + x * 4);
}

CairoRenderer::TextSize CairoRenderer::textSize(const std::string& text, double size, bool bold,
                                                double wrapWidth) const {
  // Empty or badly encoded text measures as zero by zero and adds nothing to the cache.
  if (text.empty() || !validUtf8(text)) return {};
  // Measured through the shared cache, so even this const call may empty it. A negative wrapWidth
  // measures without wrapping.
  PangoLayout* l = impl_->layout(text, false, size, bold, wrapWidth, PANGO_ALIGN_LEFT);
  int pw = 0, ph = 0;
  pango_layout_get_pixel_size(l, &pw, &ph);
  return {double(pw), double(ph)};
}

}  // namespace rt
