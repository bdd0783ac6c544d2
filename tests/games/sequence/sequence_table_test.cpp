// The sequence game's table and rules: the actions each step frame gives the
// buttons, extrellas, repetir, the page's stated frames and round clips, and
// tables the game refuses, naming the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/debug.h"
#include "runtime/package.h"
#include "tests/games/sequence/sequence_world.h"
#include "tests/games/star_round_checks.h"

namespace {

using namespace sequencetest;
using nlohmann::json;
using sequence::Action;

// The letter in a button action's name: none in round 1, which has a single step, else A for step
// 1, B for step 2 and so on. Round 3, step 2 gives "B", so boton4 there is named btn_pressB4,
// while in round 1 it is btn_press4.
std::string letterOf(int round, int step) { return round == 1 ? "" : std::string(1, static_cast<char>('A' + step - 1)); }

// Plays one game through all six rounds and reads every button at every step, 21 steps of 6
// buttons. The rounds build on each other: each has to be won before the next can be looked at.
TEST(SequenceTable, EachStepFrameGivesTheExpectedButtonTheNextStepOrTheRightAnswerAndTheOthersTheWrongOne) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  sequence::SequenceGame* game = w.game();
  for (int k = 1; k <= 6; ++k) {
    const std::string clip = kRounds[k - 1].clip;
    ASSERT_TRUE(w.stepTo(kRounds[k - 1].start));
    // Three frames into the show, the round clip is on 5 and far from its turn.
    w.step(3);
    for (int b = 1; b <= 6; ++b) EXPECT_FALSE(game->slot(clip, "boton" + std::to_string(b))) << "no action in the show";
    ASSERT_TRUE(w.awaitStep(k));
    for (int s = 1; s <= k; ++s) {
      // The press at the end of the previous pass has already moved the clip here; no page step
      // lies between two presses.
      ASSERT_EQ(w.frameOf(clip), kRounds[k - 1].turn + s);
      for (int b = 1; b <= 6; ++b) {
        const std::string button = "boton" + std::to_string(b);
        auto slot = game->slot(clip, button);
        ASSERT_TRUE(slot) << clip << " step " << s << " " << button;
        // Any button but the expected one is wrong; the expected one wins on the round's last step
        // and otherwise leads on. In round 6 boton5 is expected twice, so it is Next on step 4,
        // Wrong on step 5 and Right on step 6.
        Action want = button != kSequence[s - 1] ? Action::Wrong : s == k ? Action::Right : Action::Next;
        EXPECT_EQ(slot->action, want) << clip << " step " << s << " " << button;
        EXPECT_EQ(slot->name, "btn_press" + letterOf(k, s) + std::to_string(b));
      }
      ASSERT_TRUE(w.press(k, kSequence[s - 1]));
    }
    EXPECT_EQ(w.frameOf(clip), kRounds[k - 1].turn + k) << "the last right press leaves the clip on its last step";
    // Besides the win, these steps bring the page to the next round's start frame, from which the
    // next pass goes on.
    w.step(kRightActs);
    EXPECT_TRUE(game->won(clip));
  }
}

TEST(SequenceTable, ExtrellasMovesTheMeterOnlyForOneToSixStars) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  // By this frame the game has set its count to 0 and the meter stands on frame 1, so whatever
  // moves it afterwards comes from the counts set through the callback.
  ASSERT_TRUE(w.stepTo(kRounds[0].start));
  sequence::SequenceGame* game = w.game();
  starroundtest::expectExtrellasOnlyForOneToStars(w, "premio_estrella_mc", 6, [&](int n) { game->setSumaEstrellas(n); });
}

TEST(SequenceTable, RepetirPlaysTheNamedClipFromFrameTwoAndAnUnknownNameOnlyWritesADebugLine) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  // With rose01 at rest on 43, being found on 2 and playing can only come from the call.
  ASSERT_TRUE(w.awaitStep(1));
  ASSERT_TRUE(w.root()->callMethod("repetir", "rose01"));
  EXPECT_EQ(w.frameOf("rose01"), 2);
  EXPECT_TRUE(w.roundClip(1)->isPlaying());
  std::vector<std::string> lines;
  // The sink writes into the local lines, so it has to be taken off again before this test
  // returns.
  rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  // An unknown clip name is no failure for the caller: the method still counts as called.
  ASSERT_TRUE(w.root()->callMethod("repetir", "rose09"));
  rt::setDebugSink({});
  EXPECT_FALSE(lines.empty());
}

TEST(SequencePackage, L4P8KeepsItsStatedFramesRoundClipsAndSequence) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  const auto& row = w.page()->row();
  EXPECT_EQ(row.tag() + " " + row.nextTag(), "L4P8 L4P9");
  EXPECT_EQ(row.report, kReport);
  EXPECT_EQ(row.nextPage, 818);
  EXPECT_EQ(row.exit, 819);
  // The row's exit frame and the page's own label have to name the same frame, as the row stores
  // only the number.
  EXPECT_EQ(w.root()->frameOfLabel("back8"), 819);
  EXPECT_TRUE(row.extraSteps.empty());
  const sequence::Table& t = w.game()->table();
  EXPECT_EQ(t.start, 530);
  EXPECT_EQ(t.arrayLabels, (std::vector<std::string>{"p1", "p2", "p3", "p4", "p5", "p6", "gofinal"}));
  // Begins at k = 1 and so compares p2 to p6 with the starts of rounds 2 to 6; round 1's start is
  // covered by the table's start, 530.
  for (std::size_t k = 1; k < kRounds.size(); ++k)
    EXPECT_EQ(w.root()->frameOfLabel("p" + std::to_string(k + 1)), kRounds[k].start);
  // A missing label gives 0 and fails the lower bound. The ending has to lie after round 6's stop
  // at 675 and no later than the report.
  int gofinal = w.root()->frameOfLabel("gofinal").value_or(0);
  EXPECT_GT(gofinal, 675);
  EXPECT_LE(gofinal, kReport);
  // Each round clip: placed from its round's start to its stop frame, its turn
  // frame and the first K presses of the one sequence.
  for (std::size_t k = 0; k < kRounds.size(); ++k) {
    EXPECT_EQ(t.rounds[k].clip, kRounds[k].clip);
    EXPECT_EQ(t.rounds[k].stop, kRounds[k].stop);
    // Points into the page symbol's own placements, so it holds only while w keeps the page.
    const rt::Placement* placed = nullptr;
    for (const auto& p : w.root()->symbol()->placements)
      if (p.name == kRounds[k].clip) placed = &p;
    ASSERT_NE(placed, nullptr) << kRounds[k].clip;
    // Placed exactly from start to stop, the clip is gone once the page enters the next round,
    // which is what keeps two round clips from standing side by side.
    EXPECT_EQ(placed->first, kRounds[k].start);
    EXPECT_EQ(placed->last, kRounds[k].stop);
    const json& params = *placed->symbol->params;
    EXPECT_EQ(params["turn"], kRounds[k].turn);
    // k counts from 0 here, so the entry at index 2, rose03, expects three buttons: boton6,
    // boton2, boton3.
    EXPECT_EQ(params["expected"].get<std::vector<std::string>>(),
              std::vector<std::string>(kSequence.begin(), kSequence.begin() + static_cast<long>(k) + 1));
    // For rose03 that is 96 + 3 = 99 frames, its third step being the very last frame. A longer
    // clip would have somewhere to go after the last right press.
    EXPECT_EQ(placed->symbol->totalFrames, kRounds[k].turn + static_cast<int>(k) + 1) << "no frame after the last step";
  }
}

// Each segment of the word clip starts at its button's label and comes to
// rest by itself before the next one, since the game never stops it.
TEST(SequencePackage, EachWordOfTheWordClipComesToRestWithinItsSegment) {
  World w;
  ASSERT_TRUE(w.openGame()) << w.lastError;
  ASSERT_TRUE(w.stepTo(kRounds[0].start));
  rt::Clip* loc = w.clip("loc");
  ASSERT_NE(loc, nullptr);
  for (int b = 1; b <= 6; ++b) {
    const std::string label = "boton" + std::to_string(b);
    auto from = loc->frameOfLabel(label);
    ASSERT_TRUE(from) << label;
    // The first frame that no longer belongs to the word: the next button's label or, for boton6,
    // one past the clip's end.
    const int to = b < 6 ? *loc->frameOfLabel("boton" + std::to_string(b + 1)) : loc->totalFrames() + 1;
    loc->gotoAndPlay(label);
    // Five steps more than the segment has frames, so a word without a stop of its own would have
    // run into the next segment.
    w.step(to - *from + 5);
    EXPECT_FALSE(loc->isPlaying()) << label;
    EXPECT_GE(loc->currentFrame(), *from) << label;
    EXPECT_LT(loc->currentFrame(), to) << label;
  }
}

// One broken table: what names the case in a failure message, change makes the single edit to the
// package's JSON, and field is the text the load error must contain.
struct Refusal {
  const char* what;
  std::function<void(json&)> change;
  const char* field;
};

TEST(SequencePackage, ATableBreakingItsFormRefusesTheLoadNamingTheField) {
  // Each edit breaks one rule and leaves the rest intact. For example, p4 in the third place names
  // round 4's start, 604, instead of round 3's, 580; a stop of 600 in the fourth round lies before
  // the third round's 603; and six labels are one short of six rounds and the ending.
  const std::vector<Refusal> cases = {
      {"a round label off its start frame", [](json& t) { t["activityTable"]["arrayLabels"][2] = "p4"; },
       "activityTable.arrayLabels[2]"},
      {"a label the page lacks", [](json& t) { t["activityTable"]["arrayLabels"][6] = "nowhere"; },
       "activityTable.arrayLabels[6]"},
      {"stops out of order", [](json& t) { t["activityTable"]["rounds"][3]["stop"] = 600; },
       "activityTable.rounds[3].stop"},
      {"a label too few", [](json& t) { t["activityTable"]["arrayLabels"].erase(6); }, "activityTable.arrayLabels"},
      {"a clip the page does not place", [](json& t) { t["activityTable"]["rounds"][0]["clip"] = "rose09"; },
       "activityTable.rounds[0].clip"},
      {"no meter", [](json& t) { t["activityTable"]["meter"] = "estrellas"; }, "activityTable.meter"},
      {"an unknown key", [](json& t) { t["activityTable"]["speed"] = 2; }, "activityTable"},
      {"no turn indicators", [](json& t) { t["activityTable"].erase("turns"); }, "activityTable.turns"},
  };
  for (const auto& c : cases) {
    // The changed package is declared before the World that reads from its directory, so it also
    // outlives it.
    playertest::ChangedPackage changed(playertest::realContentDir(), "L4P8", c.change);
    World w(changed.dir());
    EXPECT_FALSE(w.openGame()) << c.what;
    // An unknown key is reported against the table that holds it, so that case looks only for
    // activityTable.
    EXPECT_NE(w.lastError.find(c.field), std::string::npos) << c.what << ": " << w.lastError;
  }
}

// Each instance the table names is looked for on the page, and a missing one
// is refused naming the package, the table's field and the instance.
TEST(SequencePackage, AnInstanceThePageDoesNotPlaceIsRefusedNamingTheFieldAndTheInstance) {
  // Each function returns a reference to the entry inside the table, so assigning to the result
  // changes the package. Without the written json& return type a lambda would hand back a copy and
  // the edit would be lost.
  const std::vector<std::pair<std::string, std::function<json&(json&)>>> cases = {
      {"words", [](json& t) -> json& { return t["words"]; }},
      {"right", [](json& t) -> json& { return t["right"]; }},
      {"wrong", [](json& t) -> json& { return t["wrong"]; }},
      {"turns.rose", [](json& t) -> json& { return t["turns"]["rose"]; }},
      {"turns.you", [](json& t) -> json& { return t["turns"]["you"]; }},
      {"rounds[5].clip", [](json& t) -> json& { return t["rounds"][5]["clip"]; }},
  };
  for (const auto& [field, slot] : cases) {
    // A fresh copy for each case, so that only one name is wrong at a time and the error can be
    // pinned to it.
    playertest::ChangedPackage changed(playertest::realContentDir(), "L4P8",
                                       [&slot](json& t) { slot(t["activityTable"]) = "nowhere_mc"; });
    World w(changed.dir());
    EXPECT_FALSE(w.openGame()) << field;
    // The first half of the pair is both the case's name and the path expected in the message, so
    // the two must be spelled alike.
    EXPECT_NE(w.lastError.find("L4P8.json: tables.activityTable." + field + ": the main timeline places no nowhere_mc"),
              std::string::npos)
        << field << ": " << w.lastError;
  }
}

}  // namespace
