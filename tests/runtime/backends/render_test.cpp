#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/clock.h"
#include "runtime/html_markup.h"
#include "runtime/package.h"
#include "runtime/recording_renderer.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace fs = std::filesystem;

#include "tests/font_caches.h"

namespace {

std::string fixtureDir() {
  std::string here = __FILE__;  // tests/runtime/backends/ -> tests/runtime/packages
  return here.substr(0, here.find_last_of('/')) + "/../packages";
}

const std::string kHostileMessage =
    "<p>Hola <b>Ana</b> &amp; <font color=\"#ff0000\" face=\"Evil\">Luis</font></p>"
    "<script>alert(1)</script><a href=\"http://evil.example/x\">mira</a><img src=\"http://evil.example/p.png\">";

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_.registerEngine("test", [](rt::Movie&, const nlohmann::json&) { return rt::EnginePtr(); });
    rt::PackageLoader loader(stage_.events(), registry_, fixtureDir());
    auto r = loader.loadNow("render/scene");
    ASSERT_TRUE(r) << r.error;
    movie_ = r.movie;
    stage_.addChild(movie_->rootPtr());
    rt::runPendingScripts(*movie_->root());
    root_ = movie_->root();
    auto mask = root_->getChildByName("mask_mc");
    ASSERT_NE(mask, nullptr);
    mask->isMask = true;
    root_->getChildByName("masked_mc")->mask = mask->weak_from_this();
    root_->getChildByName("soft_mc")->filters.push_back(rt::Filter{rt::Filter::Blur, 16, 16, 2});
    static_cast<rt::TextField*>(root_->getChildByName("msg_txt"))->setHtmlText(kHostileMessage);
  }
  void TearDown() override {
    if (movie_) movie_->unload();
  }

  rt::TestClock clock_;
  rt::Stage stage_{clock_};
  rt::BehaviourRegistry registry_;
  rt::MoviePtr movie_;
  rt::Clip* root_ = nullptr;
};

std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

// Pixels not white in the rectangle x0..x1, y0..y1 (ends excluded).
int inkedIn(const rt::CairoRenderer& cairo, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (rgb(cairo.pixel(x, y)) != 0xFFFFFF) ++n;
  return n;
}

TEST_F(RenderTest, CairoDrawsTheFrameToAPng) {
  rt::CairoRenderer cairo(1024, 768);
  cairo.render(stage_);
  fs::path png = fs::temp_directory_path() / ("course-render-test-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(cairo.writePng(png.string()));
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  fs::remove(png);

  int drawn = 0;
  for (int y = 0; y < 768; y += 4)
    for (int x = 0; x < 1024; x += 4)
      if (rgb(cairo.pixel(x, y)) != 0xFFFFFF) ++drawn;
  EXPECT_GT(drawn, 2000) << "the frame is blank";

  EXPECT_EQ(rgb(cairo.pixel(100, 100)), 0xFF0000u);  // inside the red box
  EXPECT_EQ(rgb(cairo.pixel(20, 20)), 0xFFFFFFu);    // the stage around it
  // The skew leans the blue box: lower rows are shifted left (by sin(30) per unit down).
  EXPECT_EQ(rgb(cairo.pixel(280, 90)), 0x0000FFu);
  EXPECT_EQ(rgb(cairo.pixel(390, 90)), 0xFFFFFFu);
  EXPECT_EQ(rgb(cairo.pixel(390, 53)), 0x0000FFu);
  EXPECT_EQ(rgb(cairo.pixel(280, 53)), 0xFFFFFFu);
  // The curve bulges to x = 625 at mid-height, beyond the straight part.
  EXPECT_EQ(rgb(cairo.pixel(615, 100)), 0x00AA00u);
  EXPECT_EQ(rgb(cairo.pixel(615, 55)), 0xFFFFFFu);
}

// At any window size the stage is drawn at the window's own pixels: scaled to
// fit, centred between black bars, the same picture as at the stage's size.
TEST_F(RenderTest, CairoFitsTheStageToAnySurfaceCentredBetweenBars) {
  struct Case {
    int w, h;
    double scale, x, y;
  };
  for (const Case& c : {Case{2048, 1536, 2, 0, 0}, Case{1920, 1080, 1080.0 / 768, (1920 - 1024 * 1080.0 / 768) / 2, 0},
                        Case{1024, 1000, 1, 0, 116}}) {
    rt::CairoRenderer cairo(1024, 768);
    cairo.resize(c.w, c.h);
    ASSERT_EQ(cairo.width(), c.w);
    ASSERT_EQ(cairo.height(), c.h);
    cairo.render(stage_);
    auto at = [&](double sx, double sy) {
      return rgb(cairo.pixel(static_cast<int>(c.x + sx * c.scale), static_cast<int>(c.y + sy * c.scale)));
    };
    EXPECT_EQ(at(100, 100), 0xFF0000u) << c.w << "x" << c.h;  // the red box
    EXPECT_EQ(at(20, 20), 0xFFFFFFu) << c.w << "x" << c.h;
    EXPECT_EQ(at(615, 100), 0x00AA00u) << c.w << "x" << c.h;  // the curve's bulge
    if (c.x >= 1) {
      EXPECT_EQ(rgb(cairo.pixel(static_cast<int>(c.x / 2), c.h / 2)), 0u) << "a bar at the side";
    }
    if (c.y >= 1) {
      EXPECT_EQ(rgb(cairo.pixel(c.w / 2, static_cast<int>(c.y / 2))), 0u) << "a bar above";
    }
  }
}

TEST_F(RenderTest, CairoGroupsAlphaMasksAndTransformsColour) {
  rt::CairoRenderer cairo(1024, 768);
  root_->getChildByName("red_mc")->colorTransform = rt::ColorTransform::flat(0x00FF00);
  cairo.render(stage_);
  EXPECT_EQ(rgb(cairo.pixel(100, 100)), 0x00FF00u) << "the colour transform";
  // A half-transparent clip is one layer: where its two shapes overlap it is no darker.
  std::uint32_t single = rgb(cairo.pixel(70, 350)), overlap = rgb(cairo.pixel(125, 350));
  EXPECT_EQ(single, overlap);
  EXPECT_NEAR(static_cast<double>(single & 0xFF), 127.5, 2);
  // The mask shows its clip only where the mask draws; the mask itself is not drawn.
  EXPECT_EQ(rgb(cairo.pixel(320, 320)), 0xFF00FFu);
  EXPECT_EQ(rgb(cairo.pixel(400, 350)), 0xFFFFFFu);
  // The blur spreads the disc beyond its edge, and softens it.
  std::uint32_t edge = rgb(cairo.pixel(300 - 4, 540));
  EXPECT_NE(edge, 0xFFFFFFu);
  EXPECT_NE(edge, 0x000000u);
}

TEST_F(RenderTest, TheTraceHoldsShapesTransformsAndText) {
  rt::RecordingRenderer rec;
  rec.render(stage_);
  const rt::DrawnOp* red = rec.find("red_mc");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->op.kind, rt::DrawOp::Rect);
  EXPECT_EQ(red->op.fillColor, 0xFF0000u);
  EXPECT_DOUBLE_EQ(red->matrix.tx, 50);

  const rt::DrawnOp* skew = rec.find("skew_mc");
  ASSERT_NE(skew, nullptr);
  EXPECT_NEAR(skew->matrix.c, -std::sin(30 * M_PI / 180), 1e-9);
  EXPECT_NEAR(skew->matrix.a, 1, 1e-9);
  EXPECT_NEAR(skew->matrix.tx, 300, 1e-9);

  const rt::DrawnOp* curve = rec.find("curve_mc");
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->op.kind, rt::DrawOp::Path);
  EXPECT_EQ(curve->op.path.at(2).kind, rt::PathCmd::CurveTo);

  // Captions show the clip's name and the frame and label it rests on.
  EXPECT_EQ(rec.withText("cap_mc 1 a").size(), 1u);
  root_->getChildByName("cap_mc")->asClip()->gotoAndStop(3);
  rec.render(stage_);
  EXPECT_EQ(rec.withText("cap_mc 3 b").size(), 1u);

  const rt::DrawnOp* pair = rec.find("pair_mc");
  ASSERT_NE(pair, nullptr);
  EXPECT_DOUBLE_EQ(pair->alpha, 0.5);
  EXPECT_TRUE(rec.find("masked_mc")->masked);
  EXPECT_EQ(rec.find("mask_mc"), nullptr) << "a mask is not drawn";
  EXPECT_DOUBLE_EQ(rec.find("soft_mc")->blurX, 16);

  // A password field shows one bullet per character; the caret shows once focused.
  const rt::DrawnOp* pw = rec.find("pw_txt");
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(pw->op.text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
  EXPECT_FALSE(pw->caret);
  stage_.setFocus(static_cast<rt::TextField*>(root_->getChildByName("pw_txt")));
  rec.render(stage_);
  EXPECT_TRUE(rec.find("pw_txt")->caret);
  EXPECT_TRUE(rec.withText("secret").empty());
}

TEST_F(RenderTest, PlatformHtmlShowsAsInertText) {
  rt::RecordingRenderer rec;
  rec.render(stage_);
  const rt::DrawnOp* msg = rec.find("msg_txt");
  ASSERT_NE(msg, nullptr);
  const std::string& m = msg->markup;
  EXPECT_NE(m.find("Hola <b>Ana</b> &amp; <span foreground=\"#ff0000\">Luis</span>"), std::string::npos) << m;
  EXPECT_NE(m.find("alert(1)"), std::string::npos) << "a script's text stays as text: " << m;
  EXPECT_NE(m.find("mira"), std::string::npos) << m;
  for (const char* gone : {"<script", "<a", "href", "<img", "src", "evil", "face", "Evil"})
    EXPECT_EQ(m.find(gone), std::string::npos) << gone << " in " << m;

  // Cairo lays the field out from the markup (its text is drawn inside the box).
  rt::CairoRenderer cairo(1024, 768);
  cairo.render(stage_);
  EXPECT_GT(inkedIn(cairo, 550, 300, 950, 380), 100);
}

struct MarkupCase {
  const char* html;
  const char* markup;
};

TEST(HtmlMarkup, OnlyTheWhitelistBecomesMarkup) {
  const MarkupCase cases[] = {
      {"plain & <simple>", "plain &amp; "},
      {"a < b", "a &lt; b"},
      {"<B>bold</B> <i>it</i> <u>un</u>", "<b>bold</b> <i>it</i> <u>un</u>"},
      {"one<br>two<br/>three", "one\ntwo\nthree"},
      {"<p>first</p><p>second</p>", "first\nsecond"},
      {"<font color='#0f0' size='40'>g</font>", "<span foreground=\"#0f0\">g</span>"},
      {"<font color=\"red\">r</font>", "<span>r</span>"},
      {"<font color=\"#ff0000\" onclick=\"x\">r</font>", "<span foreground=\"#ff0000\">r</span>"},
      {"<b><i>open", "<b><i>open</i></b>"},
      {"<b>x</i>y</b></b>", "<b>xy</b>"},
      {"<b>a<i>b</b>c", "<b>a<i>b</i></b>c"},
      {"<span foreground='red'>s</span>", "s"},
      {"<style>p{}</style><!-- note -->t", "p{}t"},
      {"&lt;b&gt; &#65;&#x42; &quot;q&quot; &unknown;", "&lt;b&gt; AB &quot;q&quot; &amp;unknown;"},
      {"<a href=\"javascript:alert(1)\">go</a>", "go"},
      {"<img src=x onerror=alert(1)>", ""},
      {"unterminated <b", "unterminated &lt;b"},
      {"<b>a<u>b<i>c</u>d</i>e</b>", "<b>a<u>b<i>c</i></u>de</b>"},
      {"</b></font>x<i>y</b>z", "x<i>yz</i>"},
      {"a < b <i>c</i> d > e", "a &lt; b <i>c</i> d &gt; e"},
      {"<i>x</i> << <b", "<i>x</i> &lt;&lt; &lt;b"},
      {"&amp &lt;b&gt;&#65", "&amp;amp &lt;b&gt;&amp;#65"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::htmlToPangoMarkup(c.html), c.markup) << c.html;
}

// Styles nested past what a reader could tell apart are shown no deeper, and
// their closing tags still match the tags they close.
TEST(HtmlMarkup, DeepStylesShowThirtyTwoLevels) {
  std::string html, shown;
  for (int i = 0; i < 40; ++i) html += "<b>";
  html += "x</i></b>y";  // a stray closing tag, then the innermost bold closed
  for (int i = 0; i < 32; ++i) shown += "<b>";
  shown += "xy";
  for (int i = 0; i < 32; ++i) shown += "</b>";
  EXPECT_EQ(rt::htmlToPangoMarkup(html), shown);
  std::string closedAtTheTop = html;
  for (int i = 0; i < 39; ++i) closedAtTheTop += "</b>";
  closedAtTheTop += "z";
  EXPECT_EQ(rt::htmlToPangoMarkup(closedAtTheTop), shown + "z");
}

// Each character that sets a direction, written out and as a character
// reference: a message holding one would show the rest of itself reversed.
TEST(HtmlMarkup, DirectionControlsAreDroppedFromPlatformText) {
  const char* controls[] = {"\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C",
                            "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069"};
  for (const char* c : controls) {
    const std::string control = c;
    EXPECT_EQ(rt::htmlToPangoMarkup("<b>ab" + control + "c</b>"), "<b>abc</b>") << c;
    rt::TextField plain, html;
    plain.setText("Hi Ana" + control + "!");
    EXPECT_EQ(plain.text(), "Hi Ana!") << c;
    html.setHtmlText("<p>Hola " + control + "Ana</p>");
    EXPECT_EQ(html.text(), "Hola Ana") << c;
    EXPECT_EQ(html.markup(), "Hola Ana") << c;
  }
  EXPECT_EQ(rt::htmlToPangoMarkup("x&#x202E;y&#8238;z&#x2066;w"), "xyzw");
  // Their neighbours are text: a narrow space, an invisible operator, an Arabic letter.
  EXPECT_EQ(rt::htmlToPangoMarkup("a\u202Fb\u2064c\u061Bd\u200Dé"), "a\u202Fb\u2064c\u061Bd\u200Dé");
  EXPECT_EQ(rt::dropBidiControls(std::string("\xE2\x80", 2)), std::string("\xE2\x80", 2)) << "a cut character stays";
}

// The renderers keep a field's markup until its text changes: a long message
// on screen converts once, not on every frame.
TEST_F(RenderTest, AFieldDrawnTwiceConvertsItsMessageOnce) {
  rt::CairoRenderer cairo(320, 240);
  rt::RecordingRenderer rec;
  cairo.render(stage_);
  const std::size_t afterFirst = rt::htmlConversions();
  cairo.render(stage_);
  rec.render(stage_);
  EXPECT_EQ(rt::htmlConversions(), afterFirst) << "drawn again by both renderers";
  auto* msg = static_cast<rt::TextField*>(root_->getChildByName("msg_txt"));
  msg->setHtmlText("<b>otro</b>");
  cairo.render(stage_);
  rec.render(stage_);
  EXPECT_EQ(rt::htmlConversions(), afterFirst + 1) << "a new text converts once more";
  EXPECT_EQ(rec.find("msg_txt")->markup, "<b>otro</b>");
}

}  // namespace

namespace {

// A word's picture comes from the colour emoji font, fitted to its box at any scale.
TEST(PictureRender, TheEmojiFillsItsBoxInColourAtAnyScale) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  auto s = std::make_shared<rt::Shape>();
  rt::DrawOp op;
  op.kind = rt::DrawOp::Picture;
  op.text = "🟥";  // a red square: its colour is the glyph's, not a fill's
  op.word = "red";
  op.x = 0, op.y = 0, op.w = 100, op.h = 100;
  s->graphics.add(op);
  s->setX(200);
  s->setY(100);
  stage.addChild(s);
  rt::CairoRenderer cairo(1024, 768);
  for (double scale : {1.0, 3.0}) {
    s->setScaleX(scale);
    s->setScaleY(scale);
    cairo.render(stage);
    auto at = [&](double lx, double ly) { return rgb(cairo.pixel(int(200 + lx * scale), int(100 + ly * scale))); };
    std::uint32_t mid = at(50, 50);
    EXPECT_GT((mid >> 16) & 0xFF, 0xA0u) << std::hex << mid << " at scale " << scale;
    EXPECT_LT((mid >> 8) & 0xFF, 0x80u) << std::hex << mid << " at scale " << scale;
    EXPECT_EQ(at(-10, 50), 0xFFFFFFu) << "left of the box at scale " << scale;
    EXPECT_EQ(at(50, 110), 0xFFFFFFu) << "below the box at scale " << scale;
  }
}

// A rect with a corner radius is filled up to its rounded corners, not into them.
TEST(RoundedRect, FillsToItsRoundedCorners) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  auto s = std::make_shared<rt::Shape>();
  rt::DrawOp op;
  op.kind = rt::DrawOp::Rect;
  op.fill = true;
  op.fillColor = 0x3366cc;
  op.x = 100, op.y = 100, op.w = 120, op.h = 44;
  op.radius = 8;
  s->graphics.add(op);
  stage.addChild(s);
  rt::CairoRenderer cairo(1024, 768);
  cairo.render(stage);
  EXPECT_EQ(rgb(cairo.pixel(160, 122)), 0x3366CCu) << "its middle";
  EXPECT_EQ(rgb(cairo.pixel(101, 122)), 0x3366CCu) << "its left edge, between the corners";
  EXPECT_EQ(rgb(cairo.pixel(100, 100)), 0xFFFFFFu) << "the corner cut round";
  EXPECT_EQ(rgb(cairo.pixel(219, 143)), 0xFFFFFFu) << "the opposite corner";
}

}  // namespace

namespace {

// The developer's captions (clip names, frames) show only while debug drawing is on; the trace keeps them.
TEST(DebugCaptions, ShowOnlyWithDebugDrawing) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  auto s = std::make_shared<rt::Shape>();
  s->graphics.drawText(100, 100, 300, 40, "casp 61", 30);
  rt::DrawOp caption = s->graphics.ops().back();
  caption.debug = true;
  s->graphics.clear();
  s->graphics.add(caption);
  stage.addChild(s);
  auto inked = [&] {
    rt::CairoRenderer cairo(1024, 768);
    cairo.render(stage);
    return inkedIn(cairo, 100, 100, 400, 140);
  };
  ASSERT_FALSE(rt::debugDrawing());
  EXPECT_EQ(inked(), 0);
  rt::setDebugDrawing(true);
  EXPECT_GT(inked(), 50);
  rt::setDebugDrawing(false);
  rt::RecordingRenderer rec;
  rec.render(stage);
  ASSERT_EQ(rec.withText("casp 61").size(), 1u);
  EXPECT_TRUE(rec.withText("casp 61")[0]->op.debug);
}

}  // namespace
