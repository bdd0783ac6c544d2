/*
 * Runs reads through `rt::TableObject` and `rt::TableList`, the views that carry a field path
 * along with the JSON, and compares the exact text of the errors they throw. A row in the case
 * list supplies JSON text, a read and the expected message; the parameterized test parses the
 * text, opens the table and runs the read inside `faultOf`, which turns a thrown `PackageError`
 * into a string. Opening already refuses wrong types and unknown keys, so some rows need no read
 * at all. A last test reads a well-formed table and checks the values returned.
 */
#include "runtime/table_object.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

using nlohmann::json;
using rt::TableList;
using rt::TableObject;

namespace {

// The file name given here starts each expected message, and `T` follows it as the path of the
// table. Changing either means changing the messages below.
const rt::TableReader reader{"U1/L4P2.json"};
const std::string T = "tables.activityTable";

// The message a read throws, or "" when it reads.
std::string faultOf(const std::function<void()>& read) {
  // Only `PackageError` becomes text. Another kind of exception passes through and fails the test,
  // so a raw JSON library error cannot pass for a proper message.
  try {
    read();
  } catch (const rt::PackageError& e) {
    return e.what();
  }
  return {};
}

// The table as a kind would open it: keys among a few.
TableObject table(const json& t) {
  // These are the keys the table may have; one outside the list, such as `strat`, is refused while
  // the view is being built. `_note` is not listed either, yet the cases expect it to be let
  // through.
  return TableObject(reader, t, T, {"start", "name", "rounds", "labels", "words", "turns", "stops", "marks"});
}

// One row of the suite. `table` is JSON text, and `read` gets the view already opened on it. An
// empty `read` therefore tests the opening alone.
struct StepCase {
  const char* name;
  const char* table;
  // Return values are dropped: a row is judged only by the message thrown, so a row that must
  // check values calls `fail` itself.
  std::function<void(const TableObject&)> read;
  const char* message;  // "" when the read succeeds
};

class TableObjectSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TableObjectSteps, NameTheFileTheFieldAndTheReason) {
  const StepCase& c = GetParam();
  json t = json::parse(c.table);
  // The table is opened inside the lambda, so that errors from the constructor are caught as well
  // as those from `read`. `faultOf` returns a `std::string`, so the comparison is by content and
  // not by pointer.
  EXPECT_EQ(faultOf([&] { c.read(table(t)); }), c.message);
}

// Rows cover, in turn, opening the table, single members, nested objects, lists and their items,
// lists of texts, and frame lists. Two kinds of message are mixed: fixed ones for a missing member
// or wrong type, and the caller's own for a value that breaks a rule. `integerAfter` shows both:
// text gives "must be a whole number", while 2 with a bound of 2 gives the caller's reason, since
// the bound itself is excluded.
INSTANTIATE_TEST_SUITE_P(
    Table, TableObjectSteps,
    ::testing::Values(
        StepCase{"TableNotAnObject", R"([])", [](const TableObject&) {},
                 "U1/L4P2.json: tables.activityTable: must be an object"},
        StepCase{"UnknownKeyOfTheTable", R"({"start": 3, "strat": 4, "_note": "kept"})", [](const TableObject&) {},
                 "U1/L4P2.json: tables.activityTable.strat: unknown field"},
        StepCase{"FailNamesTheTableItself", R"({})", [](const TableObject& t) { t.fail("", "needs a label"); },
                 "U1/L4P2.json: tables.activityTable: needs a label"},
        StepCase{"FailNamesAMemberDeepDown", R"({})",
                 [](const TableObject& t) { t.fail("rounds[1].label", "no such label"); },
                 "U1/L4P2.json: tables.activityTable.rounds[1].label: no such label"},
        StepCase{"IntegerAfterOnTheBound", R"({"start": 2})",
                 [](const TableObject& t) { t.integerAfter("start", 2, "must come after the setup frame"); },
                 "U1/L4P2.json: tables.activityTable.start: must come after the setup frame"},
        StepCase{"IntegerAfterMissing", R"({})", [](const TableObject& t) { t.integerAfter("start", 2, "late"); },
                 "U1/L4P2.json: tables.activityTable.start: is missing"},
        StepCase{"IntegerAfterOfText", R"({"start": "3"})",
                 [](const TableObject& t) { t.integerAfter("start", 2, "late"); },
                 "U1/L4P2.json: tables.activityTable.start: must be a whole number"},
        StepCase{"NonEmptyTextEmpty", R"({"name": ""})",
                 [](const TableObject& t) { t.nonEmptyText("name", "must be a label"); },
                 "U1/L4P2.json: tables.activityTable.name: must be a label"},
        StepCase{"NonEmptyTextOfNumber", R"({"name": 4})",
                 [](const TableObject& t) { t.nonEmptyText("name", "must be a label"); },
                 "U1/L4P2.json: tables.activityTable.name: must be a text"},
        StepCase{"NestedObjectOfList", R"({"turns": []})",
                 [](const TableObject& t) { t.object("turns", {"rose", "you"}); },
                 "U1/L4P2.json: tables.activityTable.turns: must be an object"},
        StepCase{"NestedObjectUnknownKey", R"({"turns": {"rose": "a", "yuo": "b"}})",
                 [](const TableObject& t) { t.object("turns", {"rose", "you"}); },
                 "U1/L4P2.json: tables.activityTable.turns.yuo: unknown field"},
        StepCase{"NestedObjectMemberNamesItsPath", R"({"turns": {"rose": 1}})",
                 [](const TableObject& t) { t.object("turns", {"rose", "you"}).requiredText("rose"); },
                 "U1/L4P2.json: tables.activityTable.turns.rose: must be a text"},
        StepCase{"OptionalObjectOfText", R"({"turns": "none"})",
                 [](const TableObject& t) { t.optionalObject("turns", {"rose"}); },
                 "U1/L4P2.json: tables.activityTable.turns: must be an object"},
        StepCase{"ListOfObject", R"({"rounds": {}})", [](const TableObject& t) { t.list("rounds"); },
                 "U1/L4P2.json: tables.activityTable.rounds: must be a list"},
        StepCase{"OptionalListOfNumber", R"({"rounds": 3})", [](const TableObject& t) { t.optionalList("rounds"); },
                 "U1/L4P2.json: tables.activityTable.rounds: must be a list"},
        StepCase{"ListFailNamesTheList", R"({"rounds": []})",
                 [](const TableObject& t) { t.list("rounds").fail("must list the rounds"); },
                 "U1/L4P2.json: tables.activityTable.rounds: must list the rounds"},
        StepCase{"ItemNotAnObject", R"({"rounds": [{"stop": 5}, 7]})",
                 [](const TableObject& t) {
                   TableList rounds = t.list("rounds");
                   // Item 0 opens cleanly and item 1 is the number 7, so the index in the message
                   // must come from the failing item and not from the first.
                   for (std::size_t i = 0; i < rounds.size(); ++i) rounds.object(i, {"stop"});
                 },
                 "U1/L4P2.json: tables.activityTable.rounds[1]: must be an object"},
        StepCase{"ItemMemberNamesItsPath", R"({"rounds": [{"stop": 5}, {"stop": 4}]})",
                 [](const TableObject& t) {
                   TableList rounds = t.list("rounds");
                   // With the bound at 4, item 0 passes with 5 and item 1 fails with 4. The path
                   // grows at each step: `rounds`, then `[1]`, then `.stop`.
                   for (std::size_t i = 0; i < rounds.size(); ++i)
                     rounds.object(i, {"stop"}).integerAfter("stop", 4, "must come after frame 4");
                 },
                 "U1/L4P2.json: tables.activityTable.rounds[1].stop: must come after frame 4"},
        StepCase{"ItemUnknownKey", R"({"rounds": [{"stop": 5, "clip": "a"}]})",
                 [](const TableObject& t) { t.list("rounds").object(0, {"stop"}); },
                 "U1/L4P2.json: tables.activityTable.rounds[0].clip: unknown field"},
        // The list as a whole is checked before its items, whatever they hold.
        StepCase{"ListLengthBeforeItsItems", R"({"rounds": [3]})",
                 [](const TableObject& t) {
                   TableList rounds = t.list("rounds");
                   // `fail` throws, so the item is not opened. If `list` looked into its items, or
                   // the size check came second, the number 3 would be reported as `rounds[0]`
                   // instead.
                   if (rounds.size() != 2) rounds.fail("needs two rounds");
                   rounds.object(0, {});
                 },
                 "U1/L4P2.json: tables.activityTable.rounds: needs two rounds"},
        StepCase{"TextsWithAnEmptyItem", R"({"labels": ["p1", ""]})",
                 [](const TableObject& t) { t.texts("labels", "must be a label"); },
                 "U1/L4P2.json: tables.activityTable.labels[1]: must be a label"},
        StepCase{"TextsWithANumber", R"({"labels": [1]})",
                 [](const TableObject& t) { t.texts("labels", "must name a clip"); },
                 "U1/L4P2.json: tables.activityTable.labels[0]: must name a clip"},
        StepCase{"TextsMissing", R"({})", [](const TableObject& t) { t.texts("labels", "must be a label"); },
                 "U1/L4P2.json: tables.activityTable.labels: is missing"},
        StepCase{"OptionalTextsOfText", R"({"labels": "p1"})",
                 [](const TableObject& t) { t.optionalTexts("labels", "must be a label"); },
                 "U1/L4P2.json: tables.activityTable.labels: must be a list"},
        StepCase{"OptionalTextsWithAnEmptyItem", R"({"labels": [""]})",
                 [](const TableObject& t) { t.optionalTexts("labels", "must name a clip of the page"); },
                 "U1/L4P2.json: tables.activityTable.labels[0]: must name a clip of the page"},
        StepCase{"NamedTextsWithAnEmptyOne", R"({"words": {"cat": "cat", "dog": ""}})",
                 [](const TableObject& t) { t.namedTexts("words", "must be a word"); },
                 "U1/L4P2.json: tables.activityTable.words.dog: must be a word"},
        StepCase{"NamedTextsOfList", R"({"words": ["cat"]})",
                 [](const TableObject& t) { t.namedTexts("words", "must be a word"); },
                 "U1/L4P2.json: tables.activityTable.words: must be an object"},
        StepCase{"FramesAfterOutOfOrder", R"({"stops": [40, 40]})",
                 [](const TableObject& t) { t.list("stops").framesAfter(30); },
                 "U1/L4P2.json: tables.activityTable.stops[1]: must be a frame after 40"},
        StepCase{"FramesAfterTheStart", R"({"stops": [30]})",
                 [](const TableObject& t) { t.list("stops").framesAfter(30); },
                 "U1/L4P2.json: tables.activityTable.stops[0]: must be a frame after 30"},
        StepCase{"FramesAfterOfText", R"({"stops": ["40"]})",
                 [](const TableObject& t) { t.list("stops").framesAfter(30); },
                 "U1/L4P2.json: tables.activityTable.stops[0]: must be a frame after 30"},
        StepCase{"ItemIntegerOfFraction", R"({"marks": [4, 4.5]})",
                 [](const TableObject& t) {
                   TableList marks = t.list("marks");
                   // 4 reads and 4.5 does not. Here the caller's text replaces the fixed "must be
                   // a whole number" that named members give.
                   for (std::size_t i = 0; i < marks.size(); ++i) marks.integer(i, "must be a frame");
                 },
                 "U1/L4P2.json: tables.activityTable.marks[1]: must be a frame"},
        StepCase{"AbsentOptionalsRead", R"({})",
                 [](const TableObject& t) {
                   // Each absent member must give nothing, an empty list or the default passed in.
                   // The first one that does not makes the whole condition true, and the `fail`
                   // below then yields a message where the row expects none.
                   if (t.optionalObject("turns", {}) || t.optionalList("rounds") ||
                       !t.optionalTexts("labels", "x").empty() || t.integer("start", 7) != 7 ||
                       t.text("name", "d") != "d" || !t.boolean("marks", true))
                     t.fail("", "an absent member did not read as its default");
                 },
                 ""}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(TableObject, ReadsWhatATableHolds) {
  // Holds valid values for the members read below. `marks` is left out, which shows that a
  // permitted key need not be present.
  json t = json::parse(R"({"start": 30, "name": "gofinal", "labels": ["p1", "p2"], "words": {"a": "cat", "b": "dog"},
                           "stops": [31, 45], "turns": {"rose": "turnoRose"}, "rounds": [{"stop": 9}]})");
  TableObject o = table(t);
  EXPECT_EQ(o.integerAfter("start", 2, "late"), 30);
  EXPECT_EQ(o.nonEmptyText("name", "empty"), "gofinal");
  EXPECT_EQ(o.texts("labels", "x"), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(o.namedTexts("words", "x"), (std::map<std::string, std::string>{{"a", "cat"}, {"b", "dog"}}));
  // Each frame must be greater than the one before it, starting from the argument: 31 is after 30
  // and 45 is after 31. In the failing row `[40, 40]`, the second 40 is measured against the
  // first, which is why that message says "after 40" and not "after 30".
  EXPECT_EQ(o.list("stops").framesAfter(30), (std::vector<int>{31, 45}));
  EXPECT_EQ(o.object("turns", {"rose"}).requiredText("rose"), "turnoRose");
  TableList rounds = o.list("rounds");
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(rounds.object(0, {"stop"}).requiredInteger("stop"), 9);
  // The view knows its own full path, including the index, so code holding only the item can still
  // name it in an error.
  EXPECT_EQ(rounds.object(0, {"stop"}).field(), "tables.activityTable.rounds[0]");
}

}  // namespace
