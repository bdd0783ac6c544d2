// The colouring pages L5P6, L8P9 (drawing pizza_mc_115) and L6P8 (the spoken
// palette of pizza_mc_111): swatches, paint, the painted flag, the check, the
// cursor over parts, and each page played to its report and hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "activities/colouring/colouring_activity.h"
#include "activities/colouring/colouring_clips.h"
#include "activities/colouring/register.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/sound.h"
#include "runtime/stage.h"
#include "tests/player/page_world.h"

namespace {

using Palette = std::vector<std::pair<std::string, std::uint32_t>>;

// Order matters: the setup leaves the last swatch's colour current, so the last entry here,
// 0x660066, is also the afterSetup of the pages that use this palette. The last entry of kSix,
// 0xFF9900, plays the same part for L6P8.
const Palette kNine = {{"b_rojo", 0xFF0000}, {"b_verde", 0x00FF00}, {"b_amarillo", 0xFFFF00},
                       {"b_azul", 0x0000FF}, {"b_negro", 0x000000}, {"b_claro", 0xCC9900},
                       {"b_cafe", 0x663300}, {"b_naranjo", 0xFF9900}, {"b_morado", 0x660066}};
const Palette kSix = {{"b_rojo", 0xFF0000},   {"b_verde", 0x00FF00},   {"b_amarillo", 0xFFFF00},
                      {"b_azul", 0x0000FF},   {"b_rosado", 0xFF00FF},  {"b_naranjo", 0xFF9900}};

std::vector<std::string> parts115() {
  std::vector<std::string> out;
  for (int k = 0; k <= 28; ++k) out.push_back("obj" + std::to_string(k));
  return out;
}
// The numbering has gaps: obj0, then 16 to 27 (twelve) and 32 to 42 (eleven) give 24 names,
// against the unbroken 29 of parts115.
std::vector<std::string> parts111() {
  std::vector<std::string> out{"obj0"};
  for (int k = 16; k <= 27; ++k) out.push_back("obj" + std::to_string(k));
  for (int k = 32; k <= 42; ++k) out.push_back("obj" + std::to_string(k));
  return out;
}

// One row per page. The frames must keep the order flag, wait, report; nombre is the step number
// expected in the report's nombre_paso, kept as text because it is pasted into the XML.
struct PageCase {
  std::string tag, drawingClass, next, nombre;
  int flag, wait, report;
  Palette palette;
  std::vector<std::string> parts;
  std::uint32_t afterSetup;
};

const std::vector<PageCase>& pages() {
  static const std::vector<PageCase> p = {
      {"L5P6", "pizza_mc_115", "L5P7", "6", 398, 419, 565, kNine, parts115(), 0x660066},
      {"L8P9", "pizza_mc_115", "L8P10", "9", 398, 419, 576, kNine, parts115(), 0x660066},
      {"L6P8", "pizza_mc_111", "L6P9", "8", 381, 402, 541, kSix, parts111(), 0xFF9900},
  };
  return p;
}

// gtest picks this up by overload; without it a failing case would print its parameter as raw
// bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.tag; }

// Flat means the zero multipliers wipe out the object's own colours and the offsets alone supply
// the new one, while alpha stays as it was. For 0xCC9900 the offsets are 204, 153 and 0.
void expectFlat(const rt::ColorTransform& t, std::uint32_t rgb, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(t.redMultiplier, 0);
  EXPECT_EQ(t.greenMultiplier, 0);
  EXPECT_EQ(t.blueMultiplier, 0);
  EXPECT_EQ(t.alphaMultiplier, 1);
  EXPECT_EQ(t.redOffset, (rgb >> 16) & 0xFF);
  EXPECT_EQ(t.greenOffset, (rgb >> 8) & 0xFF);
  EXPECT_EQ(t.blueOffset, rgb & 0xFF);
  EXPECT_EQ(t.alphaOffset, 0);
}

class ColouringPage : public ::testing::TestWithParam<PageCase> {
 protected:
  // The kind has to be registered before the page is opened. Using w here is fine although it is
  // declared further down, since members are built before the constructor body runs.
  ColouringPage() { colouring::registerKind(w.registry, w.activities, w.ctx); }
  void open() {
    ASSERT_TRUE(w.open("U1/" + GetParam().tag)) << w.lastError;
  }
  void toWait() {
    open();
    ASSERT_TRUE(w.stepTo(GetParam().wait));
    drawing = w.driver.findByClass(GetParam().drawingClass);
    ASSERT_NE(drawing, nullptr);
  }
  // Searches the drawing, not the page, so drawing must be set first, by toWait or by the test
  // itself. Serves swatches, parts and the brush alike.
  rt::DisplayObject* part(const std::string& name) { return drawing->asContainer()->getChildByName(name); }
  bool pick(const std::string& button) { return w.driver.click(part(button)); }
  // Dispatches straight to the object through the stage and returns nothing, unlike pick, whose
  // result tells whether the click was made. The name must exist, as the pointer is dereferenced.
  void paint(const std::string& name) { w.stage().clickObject(*part(name)); }
  bool check() { return w.click("check8_btn"); }
  rt::FieldStore& fields() { return w.movie()->fields(); }
  // "(none)" keeps a flag that was not yet written apart from one written as false.
  std::string flag() { return fields().has(colouring::kFlag) ? fields().text(colouring::kFlag) : "(none)"; }
  // Frames count from 1, so 0 can only mean that the clip is not there.
  int frameOf(const std::string& name) { return w.clip(name) ? w.clip(name)->currentFrame() : 0; }

  struct World : playertest::World {
    World() : playertest::World(playertest::realContentDir()) {}
    rt::Stage& stage() { return driver.stage(); }
  } w;
  rt::DisplayObject* drawing = nullptr;
};

TEST_P(ColouringPage, EachSwatchShowsItsFlatColourAndTheLastIsCurrent) {
  toWait();
  const PageCase& c = GetParam();
  for (const auto& [button, rgb] : c.palette) {
    ASSERT_NE(part(button), nullptr) << button;
    expectFlat(part(button)->colorTransform, rgb, button);
  }
  // Before any pick a part takes the colour the setup left current.
  paint(c.parts.front());
  expectFlat(part(c.parts.front())->colorTransform, c.afterSetup, "first part");
  EXPECT_EQ(flag(), "true");
}

TEST_P(ColouringPage, ThePartListAndFramesAreThePages) {
  open();
  const PageCase& c = GetParam();
  // The cast gives null if the page was opened with another kind of activity, so this also proves
  // that the registration took effect.
  auto* engine = dynamic_cast<colouring::ColouringActivity*>(w.page()->activity());
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->table().flagFrame, c.flag);
  EXPECT_EQ(engine->table().waitFrame, c.wait);
  EXPECT_EQ(w.page()->row().report, c.report);
  auto final = w.root()->frameOfLabel("final");
  ASSERT_TRUE(final);
  // A passed check jumps to "final", so the label must lie after the wait, or the page would stop
  // there again, and before the report, or no report would be sent.
  EXPECT_GT(*final, c.wait);
  EXPECT_LT(*final, c.report);
  ASSERT_TRUE(w.stepTo(c.wait));
  drawing = w.driver.findByClass(c.drawingClass);
  ASSERT_NE(drawing, nullptr);
  for (const std::string& name : c.parts) EXPECT_NE(part(name), nullptr) << name;
  // The drawing's clips are its parts, the brush and the outlines, and no other.
  auto* d = drawing->asContainer();
  // Adds one for each child that is a clip: 29 + 2 = 31 for pizza_mc_115 and 24 + 2 = 26 for
  // pizza_mc_111. The swatches are children too but not clips, so they don't count.
  int clips = 0;
  for (int i = 0; i < d->numChildren(); ++i) clips += d->getChildAt(i)->asClip() != nullptr;
  EXPECT_EQ(clips, static_cast<int>(c.parts.size()) + 2);
  for (const char* name : {"mensaje", "check8_btn"}) EXPECT_NE(w.clip(name), nullptr) << name;
  EXPECT_EQ(w.clip("casp") != nullptr, c.tag != "L6P8");
  EXPECT_NE(w.driver.findByClass("S_57"), nullptr);
}

TEST_P(ColouringPage, TheColourRules) {
  toWait();
  const std::string a = GetParam().parts[1], b = GetParam().parts[2];
  ASSERT_TRUE(pick("b_rojo"));
  paint(a);
  expectFlat(part(a)->colorTransform, 0xFF0000, "red");
  ASSERT_TRUE(pick("b_azul"));
  // A pick changes only the current colour; a painted part keeps its own until it is clicked
  // again.
  expectFlat(part(a)->colorTransform, 0xFF0000, "a later pick leaves it");
  paint(a);
  expectFlat(part(a)->colorTransform, 0x0000FF, "red then blue");
  paint(b);
  expectFlat(part(b)->colorTransform, 0x0000FF, "blue");
  rt::Clip* brush = drawing->asContainer()->getChildByName("pincel")->asClip();
  // The brush stands on the frame labelled with the picked swatch's name, so those labels and the
  // swatch names must agree.
  EXPECT_EQ(brush->currentLabel(), "b_azul");
  EXPECT_FALSE(brush->isPlaying());
}

TEST_P(ColouringPage, OnlyAPartClickCountsAndTheCheckRemindsUntilThen) {
  open();
  const PageCase& c = GetParam();
  // One frame short of the flag frame, 397 on L5P6, the field does not exist yet. The paint below
  // creates it as true, and the step onto 398 resets it to false.
  ASSERT_TRUE(w.stepTo(c.flag - 1));
  EXPECT_EQ(flag(), "(none)");
  // Paint made before the flag frame no longer counts.
  drawing = w.driver.findByClass(c.drawingClass);
  ASSERT_NE(drawing, nullptr);
  paint(c.parts[3]);
  EXPECT_EQ(flag(), "true");
  w.step();
  EXPECT_EQ(flag(), "false");
  ASSERT_TRUE(w.stepTo(c.wait));
  w.step(5);
  EXPECT_EQ(w.frame(), c.wait);
  // Picking every swatch leaves the flag false, and also leaves the palette's last colour current.
  for (const auto& [button, rgb] : c.palette) ASSERT_TRUE(pick(button)) << button;
  EXPECT_EQ(flag(), "false");
  ASSERT_TRUE(check());
  EXPECT_EQ(frameOf("mensaje"), 2);
  w.step(4);
  ASSERT_TRUE(check());  // again while it plays: from frame 2 again
  EXPECT_EQ(frameOf("mensaje"), 2);
  EXPECT_EQ(w.frame(), c.wait);
  // Black counts as paint.
  if (c.drawingClass == "pizza_mc_115") {
    // Only kNine has a black swatch; L6P8 paints with the orange left over from the loop above.
    ASSERT_TRUE(pick("b_negro"));
  }
  paint(c.parts[4]);
  EXPECT_EQ(flag(), "true");
  ASSERT_TRUE(check());
  // The jump happens within the click itself, with no step in between.
  EXPECT_EQ(w.root()->currentLabel(), "final");
}

TEST_P(ColouringPage, TheCursorIsAHandOverAPartOnly) {
  toWait();
  EXPECT_EQ(w.stage().cursor(), "auto");
  ASSERT_TRUE(w.driver.moveOnto(part("obj0")));
  EXPECT_EQ(w.stage().cursor(), "button");
  // Moving from a part to a swatch must put the cursor back, so the order of these moves matters:
  // the hand has to be showing first.
  ASSERT_TRUE(w.driver.moveOnto(part("b_rojo")));
  EXPECT_EQ(w.stage().cursor(), "auto");
  ASSERT_TRUE(w.driver.moveOnto(w.clip("check8_btn")));
  EXPECT_EQ(w.stage().cursor(), "auto");
}

TEST_P(ColouringPage, PlaysToItsReportOnceAndHandsOver) {
  toWait();
  const PageCase& c = GetParam();
  ASSERT_TRUE(pick("b_verde"));
  paint(c.parts.back());
  ASSERT_TRUE(check());
  EXPECT_EQ(w.root()->currentLabel(), "final");
  // The check stands on the wait frame only: no later press sends the page back.
  w.step();
  EXPECT_EQ(w.clip("check8_btn"), nullptr);
  ASSERT_TRUE(w.stepTo(c.report));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">" + c.nombre + "</nombre_paso>"),
            std::string::npos);
  w.answer(0, playertest::timeAnswer(c.nombre.c_str()));
  w.step(3);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + c.tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + c.next);
  // Counted again after the hand-over, to show that the answer did not set off a second report.
  EXPECT_EQ(w.http.requests().size(), 1u);
}

TEST_P(ColouringPage, PlayMovesThePageOnFromTheWaitFrameWithoutACheck) {
  toWait();
  w.click("pause_btn");
  w.click("play_btn");
  w.step(2);
  EXPECT_GT(w.frame(), GetParam().wait);
  // Frame 1 is the reminder at rest; a refused check would have sent it to frame 2. Play therefore
  // bypasses the check although nothing was painted.
  EXPECT_EQ(frameOf("mensaje"), 1);
  if (w.clip("colores_audio")) {
    EXPECT_EQ(frameOf("colores_audio"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, ColouringPage, ::testing::ValuesIn(pages()),
                         [](const auto& info) { return info.param.tag; });

// ------------------------------------------------------------ the spoken palette

class SpokenPalette : public ::testing::Test {
 protected:
  SpokenPalette() { colouring::registerKind(w.registry, w.activities, w.ctx); }
  // A fatal failure here makes gtest skip the test body, so the tests can use drawing unchecked.
  // 402 is the wait frame of L6P8.
  void SetUp() override {
    ASSERT_TRUE(w.open("U1/L6P8")) << w.lastError;
    ASSERT_TRUE(w.stepTo(402));
    drawing = w.driver.findByClass("pizza_mc_111")->asContainer();
  }
  playertest::World w{playertest::realContentDir()};
  rt::RecordingAudio& audio = w.audio;
  rt::Container* drawing = nullptr;
};

TEST_F(SpokenPalette, APickWritesItsDebugLineAndSpeaksTheName) {
  std::vector<std::string> lines;
  rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(w.driver.click(drawing->getChildByName("b_rosado")));
  // Cleared because the sink holds a reference to the local lines, which end with this test.
  rt::setDebugSink(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "b_name --> b_rosado"), lines.end());
  EXPECT_EQ(w.clip("colores_audio")->currentLabel(), "b_rosado");
  EXPECT_TRUE(w.clip("colores_audio")->isPlaying());
}

TEST_F(SpokenPalette, TheNextPickCutsTheNameAndTheSamePickSpeaksItAgain) {
  ASSERT_TRUE(w.driver.click(drawing->getChildByName("b_rojo")));
  w.step(3);
  EXPECT_EQ(audio.starts("color_rojo"), 1);
  ASSERT_TRUE(w.driver.click(drawing->getChildByName("b_azul")));
  w.step(2);
  EXPECT_EQ(audio.starts("color_azul"), 1);
  // The list holds azul alone, so the second pick stopped rojo as well as starting its own sound.
  EXPECT_EQ(audio.playingIds(), std::vector<std::string>{"color_azul"});
  w.step(30);
  // The clip has already been sent to this label once; the count of 2 shows that a repeated pick
  // starts it over.
  ASSERT_TRUE(w.driver.click(drawing->getChildByName("b_azul")));
  w.step(2);
  EXPECT_EQ(audio.starts("color_azul"), 2);
}

// The page has a clip obj16 of its own beside the drawing's obj16. Clicking it must change neither
// the flag, itself, nor its namesake in the drawing, so a part is known by its parent as well as
// its name.
TEST_F(SpokenPalette, ThePagesOwnPartNamedClipsPaintNothing) {
  rt::Clip* own = w.clip("obj16");
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->parent(), static_cast<rt::Container*>(drawing));
  w.driver.stage().clickObject(*own);
  EXPECT_EQ(w.movie()->fields().text(colouring::kFlag), "false");
  EXPECT_TRUE(own->colorTransform.identity());
  EXPECT_TRUE(drawing->getChildByName("obj16")->colorTransform.identity());
}

}  // namespace
