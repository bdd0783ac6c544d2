// The click-all page (L3P9) on the page test host: the check, the objects'
// clicks and the fox's one mouth, played to the report and the hand-over.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/click_all/click_all_activity.h"
#include "activities/click_all/register.h"
#include "player/page_player.h"
#include "tests/player/page_world.h"

namespace {

using click_all::ClickAllActivity;
using testing::HasSubstr;

constexpr int kWait = 365;
constexpr int kReport = 507;
const std::vector<std::string> kObjects = {"estuche", "sacapuntas", "regla", "tijeras", "lapiz", "goma"};
constexpr const char* kFoxMouth = "fox_mc.cabeza.boca";

class ClickAllWorld : public playertest::World {
 public:
  explicit ClickAllWorld(std::string dir = playertest::realContentDir()) : playertest::World(std::move(dir)) {
    click_all::registerKind(registry, activities, ctx);
  }
  ClickAllActivity* activity() const { return movie() ? player::activityOf<ClickAllActivity>(*movie()) : nullptr; }
  bool object(int k) { return click(kObjects[static_cast<std::size_t>(k - 1)]); }
  bool talking() const { return clip(kFoxMouth) && clip(kFoxMouth)->currentFrame() != 1; }
  bool resting(const std::string& name, int frame) const {
    rt::Clip* c = clip(name);
    return c && !c->isPlaying() && c->currentFrame() == frame;
  }
  // Opens the page and plays it to the wait.
  void toWait() {
    ASSERT_TRUE(open("U1/L3P9")) << lastError;
    ASSERT_TRUE(stepTo(kWait));
    step(3);
    ASSERT_EQ(frame(), kWait) << "the page waits";
  }
};

// The check on the flags as they stand: only the number 1 in all six plays the page on.
struct CheckCase {
  const char* name;
  std::function<void(rt::FieldStore&)> flags;
  bool playsOn;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class ValidarP9 : public testing::TestWithParam<CheckCase> {};

TEST_P(ValidarP9, PlaysThePageOnOnlyWhenEveryFlagIsOne) {
  ClickAllWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toWait());
  GetParam().flags(w.page()->fields());
  ASSERT_TRUE(w.root()->callMethod("validarP9"));
  EXPECT_EQ(w.root()->isPlaying(), GetParam().playsOn);
}

void allOne(rt::FieldStore& f) {
  for (int k = 1; k <= 6; ++k) f.setNumber(ClickAllActivity::flagName(k), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ValidarP9,
    testing::Values(CheckCase{"AsTheWaitLeftThem", [](rt::FieldStore&) {}, false},
                    CheckCase{"AllSix", allOne, true},
                    CheckCase{"FiveOfSix", [](rt::FieldStore& f) { allOne(f); f.setNumber("suma4", 0); }, false},
                    CheckCase{"OneWithoutValue", [](rt::FieldStore& f) { allOne(f); f.erase("suma6"); }, false},
                    CheckCase{"OneHoldingTwo", [](rt::FieldStore& f) { allOne(f); f.setNumber("suma2", 2); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClickAllPage, FlagsHoldNoValueUntilTheWaitClearsThem) {
  ClickAllWorld w;
  ASSERT_TRUE(w.open("U1/L3P9"));
  ASSERT_TRUE(w.stepTo(kWait - 1));
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(w.page()->fields().has(ClickAllActivity::flagName(k)));
  w.step();
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(w.page()->fields().get(ClickAllActivity::flagName(k)), rt::FieldValue(0.0));
}

// The page itself plays the pencil case once, with the fox speaking, and sets no flag.
TEST(ClickAllPage, ThePencilCaseThePagePlaysSetsNoFlag) {
  ClickAllWorld w;
  ASSERT_TRUE(w.open("U1/L3P9"));
  ASSERT_TRUE(w.stepTo(200));
  EXPECT_TRUE(w.clip("estuche")->isPlaying());
  EXPECT_TRUE(w.talking());
  ASSERT_TRUE(w.stepTo(240));
  EXPECT_TRUE(w.resting("estuche", 37));
  EXPECT_FALSE(w.talking());
  EXPECT_FALSE(w.page()->fields().has("suma1"));
  ASSERT_TRUE(w.stepTo(270));
  EXPECT_TRUE(w.resting("estuche", 1));
}

// Any order resumes on the sixth distinct object, in its own click; five
// clicked often never resume the page.
TEST(ClickAllPage, TheSixthDistinctObjectResumesThePageAndItPlaysToTheHandOver) {
  for (std::vector<int> order : {std::vector<int>{1, 2, 3, 4, 5, 6}, std::vector<int>{6, 4, 2, 5, 3, 1}}) {
    ClickAllWorld w;
    ASSERT_NO_FATAL_FAILURE(w.toWait());
    for (int round = 0; round < 4; ++round)
      for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_TRUE(w.object(order[i]));
        w.step(7);
      }
    EXPECT_EQ(w.frame(), kWait) << "five objects, clicked many times";
    EXPECT_FALSE(w.root()->isPlaying());
    ASSERT_TRUE(w.object(order.back()));
    EXPECT_TRUE(w.root()->isPlaying()) << "the deciding click plays the page on";
    rt::Clip* last = w.clip(kObjects[static_cast<std::size_t>(order.back() - 1)]);
    EXPECT_TRUE(last->isPlaying());
    EXPECT_EQ(last->currentFrame(), 2) << "the object's animation starts with the closing segment";
    ASSERT_TRUE(w.stepTo(kReport));
    EXPECT_EQ(w.page()->reportsSent(), 1u);
    ASSERT_EQ(w.http.requests().size(), 1u);
    EXPECT_THAT(w.http.requests()[0].body, HasSubstr("<nombre_paso xsi:type=\"xsd:string\">9</nombre_paso>"));
    w.answer(0, playertest::timeAnswer("1,9"));
    w.step(3);
    // Page 10 may not be built yet: the shell's menu then follows the hand-over.
    ASSERT_GE(w.host.calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(w.host.calls.begin(), w.host.calls.begin() + 2),
              (std::vector<std::string>{"avancePaginas L3P9", "goMovie L3P10"}));
    EXPECT_EQ(w.host.state.v_modulo_pasosLeccionesApp, "1,9");
  }
}

// All six clicked in the opening play and set their flags, but the wait clears them.
TEST(ClickAllPage, ClicksBeforeTheWaitCountForNothing) {
  ClickAllWorld w;
  ASSERT_TRUE(w.open("U1/L3P9"));
  ASSERT_TRUE(w.stepTo(300));
  for (int k = 1; k <= 6; ++k) {
    ASSERT_TRUE(w.object(k));
    EXPECT_TRUE(w.clip(kObjects[static_cast<std::size_t>(k - 1)])->isPlaying());
  }
  EXPECT_TRUE(w.activity()->flagSet(6));
  ASSERT_TRUE(w.stepTo(kWait));
  w.step(40);
  EXPECT_EQ(w.frame(), kWait);
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(w.activity()->flagSet(k));
  for (int k = 1; k < 6; ++k) ASSERT_TRUE(w.object(k));
  EXPECT_FALSE(w.root()->isPlaying());
}

// An object clicked again replays from "in" and the fox speaks again; the
// first animation to end closes the one mouth, even while another plays.
TEST(ClickAllPage, TwoObjectsShareTheFoxMouth) {
  ClickAllWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toWait());
  ASSERT_TRUE(w.object(2));
  EXPECT_TRUE(w.talking());
  w.step(10);
  ASSERT_TRUE(w.object(3));
  w.step(25);  // object 2 has reached its frame 37
  EXPECT_TRUE(w.resting("sacapuntas", 37));
  EXPECT_TRUE(w.clip("regla")->isPlaying());
  EXPECT_FALSE(w.talking()) << "the first to end closed the mouth";
  ASSERT_TRUE(w.object(2));
  EXPECT_EQ(w.clip("sacapuntas")->currentFrame(), 2);
  EXPECT_TRUE(w.talking()) << "a second click speaks again";
  w.step(3);
  ASSERT_TRUE(w.object(2));
  EXPECT_EQ(w.clip("sacapuntas")->currentFrame(), 2) << "a click while it plays restarts it";
  EXPECT_TRUE(w.activity()->flagSet(2));
  EXPECT_EQ(w.frame(), kWait);
}

TEST(ClickAllPage, TheDecoyPlaysButSetsNoFlagAndMovesNoMouth) {
  ClickAllWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toWait());
  for (int k = 1; k < 6; ++k) ASSERT_TRUE(w.object(k));
  w.step(40);
  ASSERT_TRUE(w.click("pelota"));
  EXPECT_TRUE(w.clip("pelota")->isPlaying());
  EXPECT_FALSE(w.talking());
  w.step(40);
  EXPECT_TRUE(w.resting("pelota", 37));
  EXPECT_EQ(w.frame(), kWait);
  EXPECT_FALSE(w.activity()->flagSet(6));
}

// Pause and play at the wait: resting objects and the closed mouth stay at
// rest; play carries the page on whatever was clicked.
TEST(ClickAllPage, PlayAtTheWaitLeavesRestingClipsAtRest) {
  ClickAllWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toWait());
  ASSERT_TRUE(w.object(1));
  w.step(40);
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(5);
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  EXPECT_TRUE(w.resting("estuche", 37));
  EXPECT_TRUE(w.resting("regla", 1));
  EXPECT_TRUE(w.resting("pelota", 1));
  EXPECT_FALSE(w.talking());
  EXPECT_GT(w.frame(), kWait);
}

// The objects are not on the report frame: a click there cannot play the page
// past it before the platform's answer.
TEST(ClickAllPage, NoObjectTakesAClickOnTheReportFrame) {
  ClickAllWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toWait());
  for (int k = 1; k <= 6; ++k) ASSERT_TRUE(w.object(k));
  ASSERT_TRUE(w.stepTo(kReport));
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(w.object(k));
  w.step(5);
  EXPECT_EQ(w.frame(), kReport);
  EXPECT_TRUE(w.host.calls.empty());
}

struct Refusal {
  const char* name;
  std::function<void(nlohmann::json&)> change;
  const char* field;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class RefusedClickAll : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedClickAll, RefusesTheLoadNamingTheField) {
  playertest::ChangedPackage pkg(playertest::realContentDir(), "L3P9", GetParam().change);
  ClickAllWorld w(pkg.dir());
  EXPECT_FALSE(w.open("U1/L3P9"));
  EXPECT_THAT(w.lastError, HasSubstr(pkg.file() + ": " + GetParam().field + ": "));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedClickAll,
    testing::Values(
        Refusal{"NoObjects", [](nlohmann::json& t) { t["activityTable"]["objects"] = 0; }, "tables.activityTable.objects"},
        Refusal{"WaitOnTheReport", [](nlohmann::json& t) { t["activityTable"]["wait"] = kReport; },
                "tables.activityTable.wait"},
        Refusal{"NoWait", [](nlohmann::json& t) { t["activityTable"].erase("wait"); }, "tables.activityTable.wait"},
        Refusal{"UnknownKey", [](nlohmann::json& t) { t["activityTable"]["speed"] = 2; },
                "tables.activityTable.speed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
