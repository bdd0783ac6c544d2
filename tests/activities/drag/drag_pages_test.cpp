// The five drag-and-drop pages of the unit: their packages against the
// pages' tables, the crossed sounds and marks, the rounds page, and each page
// played on the page test host to its report and hand-over; a landing says
// its piece's word.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/sound.h"
#include "tests/activities/drag/drag_world.h"

namespace {

using dragtest::DragWorld;

// ------------------------------------------------------------ the tables

struct PieceRow {
  // The from field is text, so one column can hold a frame number such as "2" or a frame label
  // such as "5"; startText brings the table's side to the same form.
  std::string piece, sound, from, okk, ok;
  // Zero-based position in the page's slot list that a landing sets to "1". It need not follow
  // piece order: in sixPieces btn1 has slot 2 and btn6 has slot 0.
  int slot;
};

// What one page's table must hold. The integers are frames of the page's timeline, in playing
// order: init is where the pieces wait, closing starts the final sound, report sends the page's
// report.
struct SetPage {
  std::string tag;
  int init, closing, report;
  std::string end;  // the end label, "" to play on
  // Names the page's own table uses. homeX and homeY are patterns holding one '#', which numbered
  // replaces with the piece's position.
  std::string wiring, press, dragStart, release, x, y, homeX, homeY, slots, sum;
  std::vector<PieceRow> pieces;
};

// Shared by L2P5 and L3P1, whose pieces match row for row. The slots are a permutation of 0 to 5,
// so each landing marks its own entry.
std::vector<PieceRow> sixPieces() {
  return {{"btn1", "audio1", "2", "okk1_mc", "ok1_mc", 2}, {"btn2", "audio2", "5", "okk2_mc", "ok2_mc", 3},
          {"btn3", "audio3", "2", "okk3_mc", "ok3_mc", 1}, {"btn4", "audio4", "2", "okk4_mc", "ok4_mc", 5},
          {"btn5", "audio5", "2", "okk5_mc", "ok5_mc", 4}, {"btn6", "audio6", "2", "okk6_mc", "ok6_mc", 0}};
}

// Regular rows where every name carries the piece's number and the slot is one less: btn9 pairs
// with audio9 and slot 8.
std::vector<PieceRow> ninePieces() {
  std::vector<PieceRow> out;
  for (int k = 1; k <= 9; ++k) {
    std::string n = std::to_string(k);
    out.push_back({"btn" + n, "audio" + n, "2", "okk" + n + "_mc", "ok" + n + "_mc", k - 1});
  }
  return out;
}

// The list is built on the first call, so the suite instantiation below can use it without
// depending on static initialization order.
const std::vector<SetPage>& setPages() {
  static const std::vector<SetPage> pages = {
      {"L2P5", 493, 515, 614, "finalP5", "dragObjek", "startdrag", "getPos", "stopdrag", "xpos", "ypos", "pos#X",
       "pos#Y", "suma_arr", "suma", sixPieces()},
      {"L3P1", 1950, 1972, 2063, "final_p1", "dragObjek", "startdrag", "getPos", "stopdrag", "xpos", "ypos", "pos#X",
       "pos#Y", "suma_arr", "suma", sixPieces()},
      {"L4P5", 506, 573, 668, "", "dragObjek", "startdrag", "getPos", "stopdrag", "xpos", "ypos", "pos#X", "pos#Y",
       "suma_arr", "suma",
       {{"btn1", "audio4", "2", "okk4_mc", "ok4_mc", 0},
        {"btn2", "audio3", "2", "okk3_mc", "ok3_mc", 1},
        {"btn3", "audio1", "2", "okk1_mc", "ok1_mc", 2},
        {"btn4", "audio5", "2", "okk5_mc", "ok5_mc", 3},
        {"btn5", "audio2", "5", "okk2_mc", "ok2_mc", 4}}},
      {"L1P5", 431, 477, 568, "", "dragObjekP5", "startdragP5", "getPosP5", "stopdragP5", "xposP5", "yposP5",
       "pos#XP5", "pos#YP5", "sumaP5_arrP5", "sumaP5", ninePieces()},
  };
  return pages;
}

// Fills in the piece number: "pos#XP5" with 3 gives "pos3XP5". The pattern must contain '#',
// because replace throws std::out_of_range when find returns npos.
std::string numbered(std::string pattern, int k) {
  return pattern.replace(pattern.find('#'), 1, std::to_string(k));
}

// A label takes precedence over the frame number. Label "5" and frame 5 give the same text, so
// this comparison alone does not tell them apart.
std::string startText(const drag::ClipStart& s) { return s.label.empty() ? std::to_string(s.frame) : s.label; }

// Lets GoogleTest name the page in a failure message instead of dumping the struct's bytes.
void PrintTo(const SetPage& p, std::ostream* os) { *os << p.tag; }

class SetPageTables : public ::testing::TestWithParam<SetPage> {};

// Checks the table first, straight after opening, then steps to the init frame to check that the
// clips it names really stand there.
TEST_P(SetPageTables, ThePackageHoldsThePagesTable) {
  const SetPage& p = GetParam();
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/" + p.tag)) << w.lastError;
  const drag::DragTable& t = w.engine()->table();
  EXPECT_EQ(w.page()->row().report, p.report);
  ASSERT_EQ(t.stops.size(), 1u);
  const drag::DragStop& s = t.stops[0];
  EXPECT_EQ(s.frame, p.init);
  EXPECT_FALSE(s.round());
  EXPECT_EQ(std::vector<std::string>({s.wiring, s.press, s.dragStart, s.release, s.startX, s.startY}),
            std::vector<std::string>({p.wiring, p.press, p.dragStart, p.release, p.x, p.y}));
  // Must be an ASSERT: the loop below indexes the engine's pieces by the expected row count.
  ASSERT_EQ(s.pieces.size(), p.pieces.size());
  for (std::size_t i = 0; i < p.pieces.size(); ++i) {
    const drag::DragPiece& got = s.pieces[i];
    const PieceRow& want = p.pieces[i];
    SCOPED_TRACE(want.piece);
    // Homes are numbered by row position, counted from 1, and not by the sound's number: on L4P5
    // the first row plays audio4 but its home is pos1X.
    int k = static_cast<int>(i) + 1;
    EXPECT_EQ(got.piece, want.piece);
    EXPECT_EQ(got.target, want.piece + "Target");
    EXPECT_EQ(got.homeX, numbered(p.homeX, k));
    EXPECT_EQ(got.homeY, numbered(p.homeY, k));
    EXPECT_EQ(got.sound, want.sound);
    EXPECT_EQ(startText(got.soundFrom), want.from);
    EXPECT_EQ(got.marks, (std::vector<std::string>{want.okk, want.ok}));
    EXPECT_EQ(got.slot, want.slot);
  }
  EXPECT_EQ(t.slots, p.slots);
  EXPECT_EQ(t.sum, p.sum);
  EXPECT_EQ(t.count, static_cast<int>(p.pieces.size()));
  EXPECT_EQ(t.endLabel, p.end);
  if (!p.end.empty()) {
    // The closing label lies after the init frame and no later than the closing sound.
    auto at = w.root()->frameOfLabel(p.end);
    // Stops the test before the label's frame is dereferenced when the page lacks that label.
    ASSERT_TRUE(at);
    EXPECT_GT(*at, p.init);
    EXPECT_LE(*at, p.closing);
  }
  ASSERT_EQ(t.starts.size(), 1u);
  EXPECT_EQ(t.starts[0].frame, p.closing);
  EXPECT_EQ(t.starts[0].clip, "audio_final_mc");
  EXPECT_EQ(t.starts[0].from.label, "in");
  EXPECT_EQ(t.wrongClip, "audio_nok_mc");
  EXPECT_EQ(t.wrongFrom.label, "in");
  // Every clip the table names is placed on the init frame, and the sounds, marks
  // and the closing and wrong-drop clips rest on frame 1 until then.
  ASSERT_TRUE(w.stepTo(p.init, 3000));
  for (const PieceRow& r : p.pieces)
    for (const std::string& name : {r.piece, r.piece + "Target", r.sound, r.okk, r.ok}) {
      // A missing object ends the test here, which also protects the dereferences in the overlap
      // loop below.
      ASSERT_NE(w.obj(name), nullptr) << name;
      // frameOf returns 0 for an object that is not a clip, so expecting 1 also proves that each
      // name belongs to a clip.
      EXPECT_EQ(w.frameOf(name), 1) << name;
    }
  for (const char* name : {"audio_nok_mc", "audio_final_mc", "casp"}) EXPECT_NE(w.obj(name), nullptr) << name;
  // Each piece's box overlaps no other piece's target at home.
  for (const PieceRow& a : p.pieces)
    for (const PieceRow& b : p.pieces)
      if (a.piece != b.piece) {
        // Ordered pairs are tested, so btn1 is held against btn2Target and btn2 against
        // btn1Target; a piece's own target is left out.
        EXPECT_FALSE(w.obj(a.piece)->hitTestObject(*w.obj(b.piece + "Target"))) << a.piece << " " << b.piece;
      }
}

INSTANTIATE_TEST_SUITE_P(Pages, SetPageTables, ::testing::ValuesIn(setPages()),
                         [](const auto& info) { return info.param.tag; });

// ------------------------------------------------------------ landings on the real pages

TEST(DragPages, L4P5CrossesSoundsAndMarksWithThePieces) {
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L4P5"));
  ASSERT_TRUE(w.stepTo(506));
  w.dropNear("btn1", "btn1Target");
  // The sound clip has moved by the time the drop returns, with no frame stepped. audio1 belongs
  // to btn3 on this page and must stay at rest.
  EXPECT_EQ(w.frameOf("audio4"), 2);
  EXPECT_EQ(w.frameOf("audio1"), 1);
  EXPECT_EQ(w.label("okk4_mc"), "in");
  EXPECT_EQ(w.label("ok4_mc"), "in");
  EXPECT_EQ(w.frameOf("okk1_mc"), 1);
  EXPECT_EQ(w.fields().list("suma_arr"), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
  w.dropNear("btn5", "btn5Target");
  // The label is compared here, not the frame number, because this row's start is the label "5".
  EXPECT_EQ(w.label("audio2"), "5");
  EXPECT_EQ(w.label("okk2_mc"), "in");
  // btn5 has slot 4, so the last entry changes while the first landing's mark stays.
  EXPECT_EQ(w.fields().list("suma_arr"), (std::vector<std::string>{"1", "0", "0", "0", "1"}));
}

// A landing says the word of the piece that lands, through the sound clip the
// piece's row names: on L4P5 btn1's is audio4, on L2P5 btn2's starts at "5".
TEST(DragPages, ALandingSaysThePiecesWord) {
  struct Landing {
    const char* page;
    int init;
    const char* piece;
    const char* says;
  };
  for (const Landing& l : {Landing{"U1/L4P5", 506, "btn1", "dice_crayon"}, Landing{"U1/L2P5", 493, "btn2", "dice_book"}}) {
    SCOPED_TRACE(l.page);
    DragWorld w(playertest::realContentDir());
    rt::RecordingAudio& audio = w.audio;
    ASSERT_TRUE(w.open(l.page));
    ASSERT_TRUE(w.stepTo(l.init));
    EXPECT_EQ(audio.starts(l.says), 0);
    w.dropNear(l.piece, std::string(l.piece) + "Target");
    w.step(6);
    EXPECT_EQ(audio.starts(l.says), 1);
  }
}

TEST(DragPages, L1P5StartsEverySoundFromFrameTwo) {
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P5"));
  ASSERT_TRUE(w.stepTo(431));
  EXPECT_EQ(w.stage().cursor(), "hand");
  w.dropNear("btn2", "btn2Target");
  EXPECT_EQ(w.frameOf("audio2"), 2);
  // Index 1 is btn2's slot, since ninePieces gives piece k the slot k - 1.
  EXPECT_EQ(w.fields().list("sumaP5_arrP5")[1], "1");
  EXPECT_EQ(w.fields().number("sumaP5"), 1);
  // A drag start and a home under the page's own names.
  w.dragTo("btn3", 700, 700);
  EXPECT_TRUE(w.fields().has("xposP5"));
  // The point 700, 700 is a miss, so the piece returns to the home stored for the third piece.
  EXPECT_EQ(w.obj("btn3")->x(), w.fields().number("pos3XP5"));
}

// A carried piece is drawn above every other, the pieces placed after it
// included, and takes its own place among them again when let go; what the
// child touches over another piece is the carried one.
TEST(DragPages, ACarriedPieceIsDrawnAboveTheOthersAndGoesBackToItsPlace) {
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L1P5"));
  ASSERT_TRUE(w.stepTo(431));
  rt::Clip* page = w.root();
  rt::DisplayObject* carried = w.obj("btn1");
  rt::DisplayObject* later = w.obj("btn9");
  int home = page->getChildIndex(carried);
  ASSERT_LT(home, page->getChildIndex(later)) << "the piece placed later lies above at rest";
  rt::Point over = w.at("btn9");
  w.press("btn1");
  w.moveTo(over.x, over.y);
  EXPECT_EQ(page->getChildIndex(carried), page->numChildren() - 1);
  EXPECT_EQ(w.stage().hitTarget(over.x, over.y), carried);
  w.releaseAt(over.x, over.y);
  EXPECT_EQ(page->getChildIndex(carried), home);
  EXPECT_EQ(w.obj("btn1")->x(), w.fields().number("pos1XP5")) << "a miss still goes home";
}

// ------------------------------------------------------------ whole pages on the test host

struct FlowCase {
  std::string tag, next;
  int init, closing, report, nextPage;
  // The step name expected in the report body; the simulated answer carries it back and it must
  // end up in the host's state.
  std::string nombre;
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.tag; }

class SetPageFlow : public ::testing::TestWithParam<FlowCase> {};

// The steps build on each other: a miss, all landings, the closing sound, the report, its answer,
// then the hand-over.
TEST_P(SetPageFlow, PlaysFromTheInitFrameToItsReportAndHandOver) {
  const FlowCase& c = GetParam();
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/" + c.tag));
  ASSERT_TRUE(w.stepTo(c.init));
  const drag::DragStop& stop = w.engine()->table().stops[0];
  // One miss first, then every piece onto its target, the last pieces first.
  w.dragTo(stop.pieces[0].piece, 500, 700);
  // The miss starts the wrong-drop clip but must not count as a landing, or the page would leave
  // early in the loop below.
  EXPECT_EQ(w.label("audio_nok_mc"), "in");
  for (auto it = stop.pieces.rbegin(); it != stop.pieces.rend(); ++it) {
    // Checked before each drop, so the page must still be waiting when only one piece is left.
    EXPECT_EQ(w.frame(), c.init) << it->piece;
    // The offset shows that a landing needs no exact hit, and the reverse order that pieces may
    // land in any order.
    w.dropNear(it->piece, it->target, 5, -5);
  }
  // The last landing sets the page playing at once, before another frame is stepped.
  EXPECT_TRUE(w.root()->isPlaying());
  ASSERT_TRUE(w.stepTo(c.closing));
  EXPECT_EQ(w.label("audio_final_mc"), "in");
  ASSERT_TRUE(w.stepTo(c.report));
  ASSERT_EQ(w.reports(), 1u);
  EXPECT_NE(w.http.last().body.find("<nombre_paso xsi:type=\"xsd:string\">" + c.nombre + "</nombre_paso>"),
            std::string::npos);
  // With the request unanswered the page must hold on its report frame, however many frames pass.
  w.step(10);
  EXPECT_EQ(w.frame(), c.report);
  w.answer(0, playertest::timeAnswer(c.nombre.c_str()));
  // The answer arrives between frames, so the page needs steps to act on it.
  w.step(2);
  EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, c.nombre);
  // The next page is not built yet: the host then shows the unit menu.
  ASSERT_GE(w.host.calls.size(), 2u);
  // The order matters: progress is recorded before the host is asked for the next page.
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + c.tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + c.next);
}

INSTANTIATE_TEST_SUITE_P(Pages, SetPageFlow,
                         ::testing::Values(FlowCase{"L2P5", "L2P6", 493, 515, 614, 615, "5"},
                                           FlowCase{"L4P5", "L4P6", 506, 573, 668, 669, "5"},
                                           FlowCase{"L3P1", "L3P2", 1950, 1972, 2063, 2064, "1"},
                                           FlowCase{"L1P5", "L1P6", 431, 477, 568, 569, "5"}),
                         [](const auto& info) { return info.param.tag; });

// Play releases the stop without any landing, so the closing sound and the single report must
// still come.
TEST(DragPages, PauseAndPlayOnTheInitFrameMoveThePageOnWithoutItsPieces) {
  DragWorld w(playertest::realContentDir());
  ASSERT_TRUE(w.open("U1/L2P5"));
  ASSERT_TRUE(w.stepTo(493));
  w.click("pause_btn");
  w.click("play_btn");
  ASSERT_TRUE(w.stepTo(515));
  EXPECT_EQ(w.label("audio_final_mc"), "in");
  // Both clips still rest on frame 1, showing that moving on did not count as landing the first
  // piece.
  EXPECT_EQ(w.frameOf("audio1"), 1);
  EXPECT_EQ(w.frameOf("ok1_mc"), 1);
  ASSERT_TRUE(w.stepTo(614));
  EXPECT_EQ(w.reports(), 1u);
}

}  // namespace
