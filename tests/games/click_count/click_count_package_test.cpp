// The click-count pages' packages against the frames and classes the pages
// state: rows, rounds and labels, the flames' cue rows, the question clips'
// stop and run ends with their labels inside the runs, the figures, prompts
// and options, where each clip stands, and tables breaking their form refused.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/click_count/click_count_clips.h"
#include "kit/clip_kinds.h"
#include "runtime/package.h"
#include "tests/games/click_count/click_count_world.h"

namespace {

using namespace clickcounttest;
using nlohmann::json;

// An unknown id yields a shared empty symbol, so the caller's comparisons fail on the missing
// behaviour or labels. Any other result refers into the movie's package, so it must not be kept
// longer than the World.
const rt::Symbol& symbolOf(const World& w, const std::string& id) {
  static const rt::Symbol none;
  const auto& symbols = rt::packageOf(*w.movie())->symbols;
  auto it = symbols.find(id);
  return it == symbols.end() ? none : *it->second;
}

// The optional can be compared with a plain frame number, and a missing label then fails the
// comparison instead of passing as frame 0.
std::optional<int> labelOf(const rt::Symbol& s, const std::string& label) {
  for (const auto& [name, frame] : s.labels)
    if (name == label) return frame;
  return std::nullopt;
}

// A parameter that is absent reads as 0, so a check against a positive frame also proves that the
// parameter is there.
int paramOf(const rt::Symbol& s, const char* key) {
  return s.params && s.params->contains(key) ? (*s.params)[key].get<int>() : 0;
}

struct PageFrames {
  PageClasses page;
  int report, nextPage, exit, shift;  // shift: the game's frames past L1P10's
  std::string suffix, figureCount;
};

// L3P8's game runs one frame later than L1P10's, so its first setup is 495 + 1 = 496. L7P8 shares
// L1P10's game frames and differs only in where the report, next page and exit stand.
const std::vector<PageFrames> kPages{{kL1P10, 889, 891, 892, 0, "P10", "cuentaClicP10"},
                                     {kL7P8, 1000, 1001, 1002, 0, "P10", "cuentaClicP10"},
                                     {kL3P8, 887, 888, 889, 1, "P8", "cuentaClicP8"}};

// gtest finds this overload by its name and prints the page's tag in failures instead of the raw
// bytes of the struct.
void PrintTo(const PageFrames& p, std::ostream* os) { *os << p.page.tag; }

class ClickCountPackage : public ::testing::TestWithParam<PageFrames> {
 protected:
  World w;
  void SetUp() override { ASSERT_TRUE(w.openPage(GetParam().page)) << w.lastError; }
};

TEST_P(ClickCountPackage, RowRoundsAndLabelsStandOnTheStatedFrames) {
  const PageFrames& p = GetParam();
  const auto& row = w.page()->row();
  EXPECT_EQ(row.tag() + " " + row.nextTag(), p.page.tag + " " + p.page.next);
  EXPECT_EQ(row.report, p.report);
  EXPECT_EQ(row.nextPage, p.nextPage);
  EXPECT_EQ(row.exit, p.exit);
  EXPECT_EQ(w.root()->frameOfLabel("back" + p.page.nombrePaso), p.exit);
  const click_count::Table& t = w.game()->table();
  EXPECT_EQ(t.suffix, p.suffix);
  EXPECT_EQ(w.game()->operationName(), p.figureCount);
  // These are the unshifted frames, and they interlock: each wait is followed directly by the next
  // setup (552, 553), and the last wait 768 by allStars at 769.
  const int setups[] = {495, 553, 611, 669, 719}, stops[] = {528, 586, 644, 702, 752}, waits[] = {552, 610, 668, 718, 768};
  ASSERT_EQ(t.rounds.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const click_count::Round& r = t.rounds[k];
    EXPECT_EQ(r.setup, setups[k] + p.shift) << k + 1;
    EXPECT_EQ(r.clickStop, stops[k] + p.shift) << k + 1;
    EXPECT_EQ(r.wait, waits[k] + p.shift) << k + 1;
    EXPECT_EQ(r.question, "pregunta" + std::to_string(k + 1) + p.suffix);
    // The question's label stands on the frame right after the click stop. On L3P8 the first stop
    // is 528 + 1 = 529, so pregunta1P8 must be at 530.
    EXPECT_EQ(w.root()->frameOfLabel(r.question), stops[k] + p.shift + 1);
  }
  EXPECT_EQ(t.rounds[0].opens.goNext, "p2" + p.suffix);
  // opens holds optional fields, so this tests that count is absent, not that it is zero.
  EXPECT_FALSE(t.rounds[0].opens.count);
  EXPECT_EQ(t.rounds[1].opens.goNext, "pregunta3" + p.suffix);
  EXPECT_EQ(t.rounds[1].opens.count, 1);
  // Only the first two rounds carry special openings; in rounds 3 to 5 each of the three fields
  // must be unset.
  for (int k = 2; k < 5; ++k) EXPECT_FALSE(t.rounds[k].opens.goNext || t.rounds[k].opens.count || t.rounds[k].opens.stopSounds);
  EXPECT_EQ(t.allStars, 769 + p.shift);
  EXPECT_EQ(t.resets, p.page.tag == "L3P8" ? std::vector<std::string>{"tomates"} : std::vector<std::string>{});
  // The first round's goNext names this very label, yet the page does not have it.
  EXPECT_FALSE(w.root()->frameOfLabel("p2" + p.suffix)) << "no click reaches it: the figure is off while a question is open";
}

TEST_P(ClickCountPackage, FiveFlamesLightOnTheirFramesAndNoScriptTouchesTheThird) {
  const json& cues = rt::packageOf(*w.movie())->tables()["cues"];
  // Each ClipSet cue holds the clip's name and the frame it is set to, while the row gives the
  // page frame. Every ClipSet enters the map whatever its clip, so a cue for any clip but the five
  // flames makes the comparison below fail.
  std::map<std::string, int> lit;
  for (const auto& row : cues)
    for (const auto& c : row["cues"])
      if (c[0] == "ClipSet") {
        EXPECT_EQ(c[2], 2);
        lit[c[1].get<std::string>()] = row["frame"].get<int>();
      }
  const int s = GetParam().shift;
  EXPECT_EQ(lit, (std::map<std::string, int>{{"llama1", 121 + s}, {"llama2", 169 + s}, {"llama5", 200 + s},
                                             {"llama4", 225 + s}, {"llama6", 263 + s}}));
  // llama3 is missing from the cues but must still be on the page, so all six names are looked up
  // here.
  for (int k = 1; k <= 6; ++k) EXPECT_NE(w.clip("llama" + std::to_string(k)), nullptr) << k;
}

TEST_P(ClickCountPackage, TheFigureCountsOnInAtFrameTwoAndRestsAgainFromFrameFortyFour) {
  const rt::Symbol& f = symbolOf(w, GetParam().page.figure);
  EXPECT_EQ(f.behaviour, click_count::kFigure);
  EXPECT_EQ(labelOf(f, "in"), 2);
  EXPECT_EQ(paramOf(f, "back"), 44);
  // The symbol's count parameter has to be the same name that the game reports as operationName(),
  // which the row test checks against the same figureCount.
  EXPECT_EQ((*f.params)["count"], GetParam().figureCount);
}

TEST_P(ClickCountPackage, EachQuestionClipKeepsItsRunsLabelsInsideThem) {
  for (const std::string& cls : GetParam().page.questions) {
    const rt::Symbol& q = symbolOf(w, cls);
    ASSERT_EQ(q.behaviour, click_count::kQuestion) << cls;
    // The frames must be ordered stop < mal <= wrongEnd < bien <= rightEnd <= totalFrames, so that
    // each label starts a run that ends on its own end frame. With L1P10's first question (15, 51,
    // 75), mal may stand on 16 to 51 and bien on 52 to 75.
    const int stop = paramOf(q, "stop"), wrongEnd = paramOf(q, "wrongEnd"), rightEnd = paramOf(q, "rightEnd");
    auto mal = labelOf(q, "mal"), bien = labelOf(q, "bien");
    // Both labels are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(mal && bien) << cls;
    EXPECT_GT(*mal, stop) << cls;
    EXPECT_LE(*mal, wrongEnd) << cls;
    EXPECT_GT(*bien, wrongEnd) << cls;
    EXPECT_LE(*bien, rightEnd) << cls;
    EXPECT_LE(rightEnd, q.totalFrames) << cls;
  }
}

TEST_P(ClickCountPackage, EachClipStandsOnItsOwnFramesAndTheMetersOnEveryFrameOfTheGame) {
  const PageFrames& p = GetParam();
  // Jumps straight to a frame and reports whether the page really stands there, so the clip checks
  // never describe some other frame.
  auto at = [&](int frame) {
    w.root()->gotoAndStop(frame);
    return w.frame() == frame;
  };
  for (int k = 1; k <= 5; ++k) {
    const click_count::Round& r = w.round(k);
    // Both sides of each boundary are tried. For round 1 of L1P10 that is 494 and 495, 528 and
    // 529, 552 and 553.
    for (int f : {r.setup - 1, r.setup, r.clickStop, r.clickStop + 1, r.wait, r.wait + 1}) {
      ASSERT_TRUE(at(f));
      bool onRound = false;
      // Every round is asked, not just round k, because the frame after one wait is already the
      // next setup. Frame 553 lies past round 1, but the figure must be there for round 2.
      for (const click_count::Round& any : w.game()->table().rounds) onRound = onRound || (f >= any.setup && f <= any.clickStop);
      const bool onQuestion = f > r.clickStop && f <= r.wait;
      EXPECT_EQ(w.figure() != nullptr, onRound) << "round " << k << " frame " << f;
      EXPECT_EQ(w.question(k) != nullptr, onQuestion) << "round " << k << " frame " << f;
      for (const char* clip : {"premio_mc", "premio_estrella_mc"}) EXPECT_NE(w.clip(clip), nullptr) << clip << " " << f;
      if (p.page.tag == "L3P8") {
        EXPECT_NE(w.clip("tomates"), nullptr) << f;
      }
      if (onQuestion) {
        EXPECT_NE(w.option(true), nullptr) << f;
        EXPECT_NE(w.option(false), nullptr) << f;
      }
    }
  }
  EXPECT_EQ(w.clip("premio_mc")->totalFrames(), 6);
  EXPECT_GE(w.clip("premio_estrella_mc")->totalFrames(), 6);
}

// The star meter has a place for each question, no more: none lit at the
// start, every place lit once the last question is answered.
TEST_P(ClickCountPackage, TheStarMeterHasOnePlaceForEachQuestion) {
  const int questions = static_cast<int>(w.game()->table().rounds.size());
  rt::Clip* meter = w.clip("premio_estrella_mc");
  ASSERT_NE(meter, nullptr);
  // The extra frame is the empty meter: with five questions frame 1 shows no star lit and frame 6
  // shows all five.
  EXPECT_EQ(meter->totalFrames(), questions + 1);
  // Counts the lit and open stars in the text drawn on one meter frame. The meter is moved there
  // first because collectDrawing gives what that frame shows, and debug text is left out so that
  // it cannot add to the count.
  auto places = [&](int frame) {
    meter->gotoAndStop(frame);
    std::vector<const rt::Graphics*> drawn;
    meter->collectDrawing(drawn);
    std::pair<int, int> litAndOpen{0, 0};
    for (const rt::Graphics* g : drawn)
      for (const auto& op : g->ops()) {
        if (op.kind != rt::DrawOp::Text || op.debug) continue;
        // Each star is three bytes long in UTF-8, so adding 3 continues the search just behind the
        // one found. The filled star counts as lit, the outlined one in the next line as open.
        for (std::size_t i = 0; (i = op.text.find("\u2605", i)) != std::string::npos; i += 3) ++litAndOpen.first;
        for (std::size_t i = 0; (i = op.text.find("\u2606", i)) != std::string::npos; i += 3) ++litAndOpen.second;
      }
    return litAndOpen;
  };
  // With five questions this expects (0, 5) on frame 1 and (5, 0) on frame 6. The sum stays at the
  // number of questions, so a spare place would fail on either frame.
  EXPECT_EQ(places(1), std::make_pair(0, questions));
  EXPECT_EQ(places(questions + 1), std::make_pair(questions, 0));
}

// gtest allows only letters, digits and underscores in these names and wants each one unique,
// which the page tags satisfy.
INSTANTIATE_TEST_SUITE_P(Pages, ClickCountPackage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.page.tag; });

TEST(ClickCountClasses, L1P10sQuestionsPromptsAndOptionsAsStated) {
  World w;
  ASSERT_TRUE(w.openPage(kL1P10)) << w.lastError;
  struct Q {
    const char* cls;
    int stop, wrongEnd, rightEnd;
  };
  // The columns are the class, the frame where the clip stops for the answer, and the ends of the
  // wrong and the right run. The order matters, because the row's position gives the expected
  // prompt: the first row must name p1, the last p5.
  const Q questions[] = {{"pregunta1_mccopia2_88", 15, 51, 75}, {"pregunta2_mc_102", 15, 50, 77},
                         {"pregunta3_mc_110", 15, 48, 75},      {"pregunta4_mc_117", 15, 49, 76},
                         {"pregunta5_mccopia_123", 19, 54, 81}};
  for (int k = 0; k < 5; ++k) {
    const rt::Symbol& q = symbolOf(w, questions[k].cls);
    EXPECT_EQ(paramOf(q, "stop"), questions[k].stop) << questions[k].cls;
    EXPECT_EQ(paramOf(q, "wrongEnd"), questions[k].wrongEnd) << questions[k].cls;
    EXPECT_EQ(paramOf(q, "rightEnd"), questions[k].rightEnd) << questions[k].cls;
    EXPECT_EQ((*q.params)["prompt"], "p" + std::to_string(k + 1)) << questions[k].cls;
  }
  for (const auto& [cls, last] : std::vector<std::pair<std::string, int>>{{"p2_mc_105", 34}, {"p1_mccopia_91", 49}}) {
    const rt::Symbol& s = symbolOf(w, cls);
    EXPECT_EQ(s.behaviour, "kit.prompt") << cls;
    EXPECT_EQ(paramOf(s, "last"), last) << cls;
    EXPECT_TRUE(labelOf(s, "in") && labelOf(s, "normal")) << cls;
  }
  for (const auto& [cls, label] : std::vector<std::pair<std::string, std::string>>{{"p1_opcion1_mc_97", "bien"},
                                                                                     {"p1_opcion1_mccopia_128", "mal"}}) {
    const rt::Symbol& s = symbolOf(w, cls);
    EXPECT_EQ(s.behaviour, kit::kQuestionOption) << cls;
    EXPECT_EQ((*s.params)["label"], label) << cls;
    // L1P10's options must lack rollOverEnd altogether, unlike those of L3P8, so the key's absence
    // is tested; paramOf would give 0 both for a missing key and for a stored 0.
    EXPECT_FALSE(s.params->contains("rollOverEnd")) << cls << " never rests";
  }
}

TEST(ClickCountClasses, L3P8sQuestionsAndRollOverOptionsAsStated) {
  World w;
  ASSERT_TRUE(w.openPage(kL3P8)) << w.lastError;
  for (const auto& [cls, rightEnd] : std::vector<std::pair<std::string, int>>{{"pregunta1_mccopia2_94", 62},
                                                                               {"pregunta2_mccopia_103", 65}}) {
    const rt::Symbol& q = symbolOf(w, cls);
    EXPECT_EQ(paramOf(q, "stop"), 15) << cls;
    EXPECT_EQ(paramOf(q, "wrongEnd"), 38) << cls;
    EXPECT_EQ(paramOf(q, "rightEnd"), rightEnd) << cls;
  }
  for (const std::string& cls : kL3P8.questions)
    EXPECT_FALSE(symbolOf(w, cls).params->contains("prompt")) << cls << " has no spoken-question child";
  struct O {
    const char* cls;
    const char* label;
    int end;
  };
  const O options[] = {{"p1_opcion1_mccopia2_95", "bien", 39},  {"p1_opcion2_mccopia4_99", "mal", 37},
                       {"p1_opcion2_mccopia5_121", "bien", 37}, {"p2_opcion1_mccopia2_108", "mal", 50},
                       {"p2_opcion2_mccopia2_104", "bien", 51}, {"p3_opcion1_mccopia2_110", "bien", 63},
                       {"p4_opcion2_mccopia2_123", "bien", 50}};
  // The over label must lie past frame 1, where the option rests, and no later than the end of its
  // run. For the first option that leaves frames 2 to 39, and the clip must have at least 39
  // frames.
  for (const O& o : options) {
    const rt::Symbol& s = symbolOf(w, o.cls);
    EXPECT_EQ(s.behaviour, kit::kQuestionOption) << o.cls;
    EXPECT_EQ((*s.params)["label"], o.label) << o.cls;
    EXPECT_EQ(paramOf(s, "rollOverEnd"), o.end) << o.cls;
    auto over = labelOf(s, "over");
    ASSERT_TRUE(over) << o.cls;
    EXPECT_GT(*over, 1) << o.cls;
    EXPECT_LE(*over, o.end) << o.cls;
    EXPECT_LE(o.end, s.totalFrames) << o.cls;
  }
}

// One way of breaking the table: change edits the activity table in place, and field is the text
// that the load error must contain.
struct Refusal {
  const char* name;
  std::function<void(json& table)> change;
  const char* field;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class ClickCountRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ClickCountRefusal, ATableBreakingItsFormRefusesTheLoadNamingTheField) {
  // The lambda needs no capture because GetParam() is static in gtest. pkg is declared before w
  // and so outlives it, which keeps the changed package in place for as long as the World exists.
  playertest::ChangedPackage pkg(playertest::realContentDir(), "L1P10",
                                 [](json& tables) { GetParam().change(tables["activityTable"]); });
  World w(pkg.dir());
  EXPECT_FALSE(w.openPage(kL1P10));
  // This is a substring search, so most cases pin only the path of the field; the unknown field
  // case spells out part of the message as well.
  EXPECT_NE(w.lastError.find(GetParam().field), std::string::npos) << w.lastError;
}

// Each case breaks one rule of L1P10's valid table, and indices in the paths count from 0. A
// clickStop of 580 would need its label on 581, but pregunta2P10 stands on 587, so the error names
// the question and not the changed field. A setup of 672 does not follow the wait 668, which asks
// for 669, and allStars at 780 does not follow the last wait 768. The tomates clip is valid on
// L3P8 but not here, and opens belongs inside a round, not at the top of the table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickCountRefusal,
    ::testing::Values(
        Refusal{"a_question_label_not_after_its_click_stop", [](json& t) { t["rounds"][1]["clickStop"] = 580; },
                "tables.activityTable.rounds[1].question"},
        Refusal{"a_label_the_page_lacks", [](json& t) { t["rounds"][2]["question"] = "pregunta9P10"; },
                "tables.activityTable.rounds[2].question"},
        Refusal{"a_setup_apart_from_the_wait_before_it", [](json& t) { t["rounds"][3]["setup"] = 672; },
                "tables.activityTable.rounds[3].setup"},
        Refusal{"all_stars_apart_from_the_last_wait", [](json& t) { t["allStars"] = 780; }, "tables.activityTable.allStars"},
        Refusal{"a_meter_the_page_lacks", [](json& t) { t["meter"] = "medidor_mc"; }, "tables.activityTable.meter"},
        Refusal{"a_reset_clip_the_page_lacks", [](json& t) { t["resets"] = {"tomates"}; }, "tables.activityTable.resets[0]"},
        Refusal{"an_unknown_field", [](json& t) { t["opens"] = 1; }, "tables.activityTable.opens: unknown field"},
        Refusal{"an_opening_of_the_wrong_type", [](json& t) { t["rounds"][0]["opens"]["count"] = "uno"; },
                "tables.activityTable.rounds[0].opens.count"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
