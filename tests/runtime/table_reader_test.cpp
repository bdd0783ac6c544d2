/*
 * Checks the messages and limits of `rt::TableReader`, which reads typed members from JSON and
 * names the file and field in each error, and then of the `TableObject` view built on it. One
 * parameterized test serves two case lists: the first calls the reader directly with a path, the
 * second goes through `asTable`, which opens the view first. Both rely on `faultOf` to turn a
 * thrown `PackageError` into text, with an empty string meaning that the read succeeded. Separate
 * tests call `parse` on broken text, on nesting around its limit and on numbers too large for a
 * double, and two more read valid values back.
 */
#include "runtime/table_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "runtime/table_object.h"

using nlohmann::json;
using rt::TableList;
using rt::TableObject;

namespace {

// One reader serves all the tests here; the name it holds is the prefix of the expected messages.
const rt::TableReader reader{"U1/L9P1.json"};

// The message a read throws, or "" when it reads.
std::string faultOf(const std::function<void()>& read) {
  // An exception of another type is not caught and fails the running test, so errors thrown by the
  // JSON library itself must arrive here as `PackageError`.
  try {
    read();
  } catch (const rt::PackageError& e) {
    return e.what();
  }
  return {};
}

// One row of either case list. `read` gets the parsed JSON itself, not a view, so that rows for
// the plain reader and rows for `TableObject` can share this type.
struct FaultCase {
  const char* name;
  const char* tables;
  std::function<void(const json&)> read;
  const char* message;  // "" when the read succeeds
};

// Used by two instantiations below. Their prefixes, `Table` and `TableObject`, keep the test names
// apart, so a row name such as `AbsentOptionalsRead` may occur in both.
class TableReaderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TableReaderFaults, NameTheFileTheFieldAndTheReason) {
  const FaultCase& c = GetParam();
  // Parsed with the JSON library and not with `reader.parse`, so a row tests only the member reads
  // and not the reader's checks on whole files.
  json tables = json::parse(c.tables);
  EXPECT_EQ(faultOf([&] { c.read(tables); }), c.message);
}

// Serves only as the path shown in messages. The reads take members straight from the JSON they
// are given, and no member called `tables` is looked up.
const std::string T = "tables";

// Frame ranges include both ends: with a last frame of 40, frame 40 reads while 0 and 41 do not.
// The two "PastAnInt" rows are chosen for what a 32-bit cut would do: 4294967297 is 2^32 + 1 and
// -4294967295 is -2^32 + 1, so both would become 1. That is a valid count and a valid frame, and
// the error would go unnoticed without a range check before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Table, TableReaderFaults,
    ::testing::Values(
        FaultCase{"MissingInteger", R"({})", [](const json& t) { reader.requiredInteger(t, "count", T); },
                  "U1/L9P1.json: tables.count: is missing"},
        FaultCase{"FractionForInteger", R"({"count": 2.5})",
                  [](const json& t) { reader.requiredInteger(t, "count", T); },
                  "U1/L9P1.json: tables.count: must be a whole number"},
        FaultCase{"TextForNumber", R"({"speed": "fast"})", [](const json& t) { reader.number(t, "speed", T, 1); },
                  "U1/L9P1.json: tables.speed: must be a number"},
        FaultCase{"NumberForText", R"({"tag": 3})", [](const json& t) { reader.requiredText(t, "tag", T); },
                  "U1/L9P1.json: tables.tag: must be a text"},
        FaultCase{"TextForBoolean", R"({"loop": "yes"})", [](const json& t) { reader.boolean(t, "loop", T, false); },
                  "U1/L9P1.json: tables.loop: must be true or false"},
        FaultCase{"ListForObject", R"({"rules": []})", [](const json& t) { reader.object(t, "rules", T); },
                  "U1/L9P1.json: tables.rules: must be an object"},
        FaultCase{"ObjectForList", R"({"rows": {}})", [](const json& t) { reader.list(t, "rows", T); },
                  "U1/L9P1.json: tables.rows: must be a list"},
        FaultCase{"OptionalListOfWrongType", R"({"rows": 1})", [](const json& t) { reader.optionalList(t, "rows", T); },
                  "U1/L9P1.json: tables.rows: must be a list"},
        FaultCase{"FrameAfterTheLast", R"({"at": 41})", [](const json& t) { reader.frame(t, "at", T, 40); },
                  "U1/L9P1.json: tables.at: frame 41 outside 1..40"},
        FaultCase{"FrameZero", R"({"at": 0})", [](const json& t) { reader.frame(t, "at", T, 40); },
                  "U1/L9P1.json: tables.at: frame 0 outside 1..40"},
        FaultCase{"FrameBeforeTheSpan", R"({"at": 4})", [](const json& t) { reader.frameBetween(t, "at", T, 5, 9); },
                  "U1/L9P1.json: tables.at: frame 4 outside 5..9"},
        FaultCase{"FrameNotANumber", R"({"at": "end"})", [](const json& t) { reader.frame(t, "at", T, 40); },
                  "U1/L9P1.json: tables.at: must be a frame number"},
        FaultCase{"NestedRowField",
                  R"({"questions": [{"label": "a"}, {"label": 7}]})",
                  [](const json& t) {
                    const json& qs = reader.list(t, "questions", T);
                    // The plain reader does not track where it is, so the caller builds the path:
                    // `join` gives `tables.questions` and `at` adds the index. Row 0 has a text
                    // label and passes; row 1 holds 7 and is named as `tables.questions[1].label`.
                    for (std::size_t i = 0; i < qs.size(); ++i)
                      reader.requiredText(qs[i], "label", rt::TableReader::at(rt::TableReader::join(T, "questions"), i));
                  },
                  "U1/L9P1.json: tables.questions[1].label: must be a text"},
        FaultCase{"UnknownKey", R"({"count": 1, "cuont": 2, "_note": "kept"})",
                  [](const json& t) { reader.keys(t, T, {"count"}); }, "U1/L9P1.json: tables.cuont: unknown field"},
        FaultCase{"TopLevelNotAnObject", R"([1])", [](const json& t) { reader.requireObject(t, ""); },
                  "U1/L9P1.json: (top): must be an object"},
        FaultCase{"IntegerPastAnInt", R"({"count": 4294967297})",
                  [](const json& t) { reader.integer(t, "count", T, 0); },
                  "U1/L9P1.json: tables.count: out of range"},
        FaultCase{"FramePastAnInt", R"({"at": -4294967295})", [](const json& t) { reader.frame(t, "at", T, 40); },
                  "U1/L9P1.json: tables.at: out of range"},
        FaultCase{"FrameOnTheLastReads", R"({"at": 40})", [](const json& t) { reader.frame(t, "at", T, 40); }, ""},
        FaultCase{"AbsentOptionalsRead", R"({})",
                  [](const json& t) {
                    // Reads four absent members and compares each with its default, or with a null
                    // pointer for the object. A wrong result ends in `fail`, whose message then
                    // differs from the empty one expected.
                    if (reader.integer(t, "n", T, 3) != 3 || reader.text(t, "s", T, "d") != "d" ||
                        reader.boolean(t, "b", T, true) != true || reader.optionalObject(t, "o", T) != nullptr)
                      reader.fail(T, "a default was not kept");
                  },
                  ""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// The counterpart of the fault rows: a value of the right type must come back unchanged and not be
// replaced by a default.
TEST(TableReader, ReadsPresentValuesAsWritten) {
  json t = json::parse(R"({"n": 7, "x": 1.5, "s": "hola", "b": false, "o": {"k": 1}, "l": [1, 2]})");
  EXPECT_EQ(reader.requiredInteger(t, "n", "tables"), 7);
  // 1.5 is exact in binary, so the comparison does not depend on rounding.
  EXPECT_DOUBLE_EQ(reader.requiredNumber(t, "x", "tables"), 1.5);
  EXPECT_EQ(reader.requiredText(t, "s", "tables"), "hola");
  EXPECT_FALSE(reader.requiredBoolean(t, "b", "tables"));
  // `object` and `list` hand back the JSON value itself, so its own `at` and `size` work on the
  // result.
  EXPECT_EQ(reader.object(t, "o", "tables").at("k"), 1);
  EXPECT_EQ(reader.list(t, "l", "tables").size(), 2u);
  // `optionalList` returns a pointer, null when the member is absent, so a caller can tell a
  // missing list from an empty one.
  ASSERT_NE(reader.optionalList(t, "l", "tables"), nullptr);
}

TEST(TableReader, BadJsonTextNamesTheFile) {
  std::string message = faultOf([] { reader.parse("{\"a\": "); });
  // `rfind` with position 0 tests for a prefix. What follows the prefix is left open, so the test
  // does not depend on how the parser words the details. With no field to name, the path is given
  // as `(top)`.
  EXPECT_EQ(message.rfind("U1/L9P1.json: (top): not valid JSON", 0), 0u) << message;
}

// Text of `levels` lists one inside the other, under {"rows": ...}.
std::string nested(std::size_t levels) {
  // The object around the lists is a level of its own, so the text is `levels` + 1 deep.
  return R"({"rows": )" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

TEST(TableReader, NestingStopsAtItsLimitNamingWhereItStands) {
  const std::size_t limit = rt::TableReader::kMaxNesting;
  // `limit` - 1 lists and the outer object make exactly `limit` levels, the deepest text still
  // accepted.
  EXPECT_EQ(faultOf([&] { reader.parse(nested(limit - 1)); }), "");  // the outer object is a level too
  std::string message = faultOf([&] { reader.parse(nested(limit)); });
  std::string where = "U1/L9P1.json: rows";
  // Builds the path of the first list past the limit. `rows` is itself the first list, at level 2,
  // and each `[0]` goes one level down, so `limit` - 1 steps reach level `limit` + 1. With a limit
  // of 3, for example, the path would be `rows[0][0]`, at level 4. Writing the condition as `i + 1
  // < limit` avoids subtracting from an unsigned value.
  for (std::size_t i = 0; i + 1 < limit; ++i) where += "[0]";
  EXPECT_EQ(message, where + ": nested deeper than " + std::to_string(limit) + " levels");
  // Far past the limit it stops the same way, long before the stack would end.
  EXPECT_EQ(faultOf([&] { reader.parse(nested(1000000)); }).rfind(where + ":", 0), 0u);
}

// These numbers follow the JSON grammar but exceed the largest double, about 1.8e308. The error
// must point at the field, as the other faults do.
TEST(TableReader, ANumberPastADoubleNamesItsField) {
  struct Case {
    const char* text;
    const char* field;
  };
  // The three rows put the number in a plain member, in a list inside nested objects, and in a
  // list at the top. Indexes count from 0, so the third element is `[2]`; a top-level list has no
  // name, so its path is the index alone. The rows also vary the sign and the way the exponent is
  // written.
  for (const Case& c : {Case{R"({"frames": 1e999})", "frames"}, Case{R"({"a": {"b": [1, 2, -1e999]}})", "a.b[2]"},
                        Case{R"([0, {"x": 1}, 1E+400])", "[2]"}}) {
    std::string message = faultOf([&] { reader.parse(c.text); });
    // Only the file name, the field and the colon are compared; the wording of the reason is left
    // open.
    EXPECT_EQ(message.rfind(std::string("U1/L9P1.json: ") + c.field + ": ", 0), 0u) << c.text << ": " << message;
  }
}

// The view a kind opens its table with, at the field of a kind's table.
TableObject table(const json& t) {
  // Members outside this list are refused as soon as the view is built, before a read can ask for
  // anything. The path is handed over once, and the view extends it for its members.
  return TableObject(reader, t, "tables.activityTable",
                     {"start", "name", "rounds", "labels", "words", "turns", "stops", "marks"});
}

// A read of the table opened as a kind opens it.
std::function<void(const json&)> asTable(std::function<void(const TableObject&)> read) {
  // Adapts a read on the view to the signature `FaultCase` needs. `read` is captured by value
  // because the returned function outlives this call. The view is built only when the row runs,
  // inside `faultOf`, so errors from opening the table are caught too.
  return [read](const json& t) { read(table(t)); };
}

// A second case list for the same parameterized test, this time through the view. Opening rows
// come first, followed by members, nested objects, lists, texts and frames. Paths given to `fail`
// are relative to the view: an empty one names the table itself, while `rounds[1].label` is
// appended as it stands, even though the table in that row is empty.
INSTANTIATE_TEST_SUITE_P(
    TableObject, TableReaderFaults,
    ::testing::Values(
        FaultCase{"TableNotAnObject", R"([])", asTable([](const TableObject&) {}),
                  "U1/L9P1.json: tables.activityTable: must be an object"},
        FaultCase{"UnknownKeyOfTheTable", R"({"start": 3, "strat": 4, "_note": "kept"})",
                  asTable([](const TableObject&) {}), "U1/L9P1.json: tables.activityTable.strat: unknown field"},
        FaultCase{"FailNamesTheTableItself", R"({})",
                  asTable([](const TableObject& t) { t.fail("", "needs a label"); }),
                  "U1/L9P1.json: tables.activityTable: needs a label"},
        FaultCase{"FailNamesAMemberDeepDown", R"({})",
                  asTable([](const TableObject& t) { t.fail("rounds[1].label", "no such label"); }),
                  "U1/L9P1.json: tables.activityTable.rounds[1].label: no such label"},
        FaultCase{"IntegerAfterOnTheBound", R"({"start": 2})",
                  asTable([](const TableObject& t) { t.integerAfter("start", 2, "must come after the setup frame"); }),
                  "U1/L9P1.json: tables.activityTable.start: must come after the setup frame"},
        FaultCase{"IntegerAfterMissing", R"({})",
                  asTable([](const TableObject& t) { t.integerAfter("start", 2, "late"); }),
                  "U1/L9P1.json: tables.activityTable.start: is missing"},
        FaultCase{"IntegerAfterOfText", R"({"start": "3"})",
                  asTable([](const TableObject& t) { t.integerAfter("start", 2, "late"); }),
                  "U1/L9P1.json: tables.activityTable.start: must be a whole number"},
        FaultCase{"NonEmptyTextEmpty", R"({"name": ""})",
                  asTable([](const TableObject& t) { t.nonEmptyText("name", "must be a label"); }),
                  "U1/L9P1.json: tables.activityTable.name: must be a label"},
        FaultCase{"NonEmptyTextOfNumber", R"({"name": 4})",
                  asTable([](const TableObject& t) { t.nonEmptyText("name", "must be a label"); }),
                  "U1/L9P1.json: tables.activityTable.name: must be a text"},
        FaultCase{"NestedObjectOfList", R"({"turns": []})",
                  asTable([](const TableObject& t) { t.object("turns", {"rose", "you"}); }),
                  "U1/L9P1.json: tables.activityTable.turns: must be an object"},
        FaultCase{"NestedObjectUnknownKey", R"({"turns": {"rose": "a", "yuo": "b"}})",
                  asTable([](const TableObject& t) { t.object("turns", {"rose", "you"}); }),
                  "U1/L9P1.json: tables.activityTable.turns.yuo: unknown field"},
        FaultCase{"NestedObjectMemberNamesItsPath", R"({"turns": {"rose": 1}})", asTable([](const TableObject& t) {
                    // `object` checks the keys and returns a new view, which carries `turns` in
                    // its path. That is how a read of `rose` reports `turns.rose`. The key `you`
                    // is permitted but absent here and causes no error.
                    t.object("turns", {"rose", "you"}).requiredText("rose");
                  }),
                  "U1/L9P1.json: tables.activityTable.turns.rose: must be a text"},
        FaultCase{"OptionalObjectOfText", R"({"turns": "none"})",
                  asTable([](const TableObject& t) { t.optionalObject("turns", {"rose"}); }),
                  "U1/L9P1.json: tables.activityTable.turns: must be an object"},
        FaultCase{"ListOfObject", R"({"rounds": {}})", asTable([](const TableObject& t) { t.list("rounds"); }),
                  "U1/L9P1.json: tables.activityTable.rounds: must be a list"},
        FaultCase{"OptionalListOfNumber", R"({"rounds": 3})",
                  asTable([](const TableObject& t) { t.optionalList("rounds"); }),
                  "U1/L9P1.json: tables.activityTable.rounds: must be a list"},
        FaultCase{"ListFailNamesTheList", R"({"rounds": []})",
                  asTable([](const TableObject& t) { t.list("rounds").fail("must list the rounds"); }),
                  "U1/L9P1.json: tables.activityTable.rounds: must list the rounds"},
        FaultCase{"ItemNotAnObject", R"({"rounds": [{"stop": 5}, 7]})", asTable([](const TableObject& t) {
                    TableList rounds = t.list("rounds");
                    // The first item is a valid object, so the loop has to reach index 1 before
                    // the number 7 is refused.
                    for (std::size_t i = 0; i < rounds.size(); ++i) rounds.object(i, {"stop"});
                  }),
                  "U1/L9P1.json: tables.activityTable.rounds[1]: must be an object"},
        FaultCase{"ItemMemberNamesItsPath", R"({"rounds": [{"stop": 5}, {"stop": 4}]})",
                  asTable([](const TableObject& t) {
                    TableList rounds = t.list("rounds");
                    // 5 is greater than 4 and passes; 4 equals the bound and fails, because the
                    // bound is excluded. The list adds the index to the path and the item's view
                    // adds `stop`.
                    for (std::size_t i = 0; i < rounds.size(); ++i)
                      rounds.object(i, {"stop"}).integerAfter("stop", 4, "must come after frame 4");
                  }),
                  "U1/L9P1.json: tables.activityTable.rounds[1].stop: must come after frame 4"},
        FaultCase{"ItemUnknownKey", R"({"rounds": [{"stop": 5, "clip": "a"}]})",
                  asTable([](const TableObject& t) { t.list("rounds").object(0, {"stop"}); }),
                  "U1/L9P1.json: tables.activityTable.rounds[0].clip: unknown field"},
        // The list as a whole is checked before its items, whatever they hold.
        FaultCase{"ListLengthBeforeItsItems", R"({"rounds": [3]})", asTable([](const TableObject& t) {
                    TableList rounds = t.list("rounds");
                    // One item is present where two are wanted, so `fail` throws here. The item, a
                    // number, would also be refused by the next line, but the length is the more
                    // useful thing to report first.
                    if (rounds.size() != 2) rounds.fail("needs two rounds");
                    rounds.object(0, {});
                  }),
                  "U1/L9P1.json: tables.activityTable.rounds: needs two rounds"},
        FaultCase{"TextsWithAnEmptyItem", R"({"labels": ["p1", ""]})",
                  asTable([](const TableObject& t) { t.texts("labels", "must be a label"); }),
                  "U1/L9P1.json: tables.activityTable.labels[1]: must be a label"},
        FaultCase{"TextsWithANumber", R"({"labels": [1]})",
                  asTable([](const TableObject& t) { t.texts("labels", "must name a clip"); }),
                  "U1/L9P1.json: tables.activityTable.labels[0]: must name a clip"},
        FaultCase{"TextsMissing", R"({})", asTable([](const TableObject& t) { t.texts("labels", "must be a label"); }),
                  "U1/L9P1.json: tables.activityTable.labels: is missing"},
        FaultCase{"OptionalTextsOfText", R"({"labels": "p1"})",
                  asTable([](const TableObject& t) { t.optionalTexts("labels", "must be a label"); }),
                  "U1/L9P1.json: tables.activityTable.labels: must be a list"},
        FaultCase{"OptionalTextsWithAnEmptyItem", R"({"labels": [""]})",
                  asTable([](const TableObject& t) { t.optionalTexts("labels", "must name a clip of the page"); }),
                  "U1/L9P1.json: tables.activityTable.labels[0]: must name a clip of the page"},
        FaultCase{"NamedTextsWithAnEmptyOne", R"({"words": {"cat": "cat", "dog": ""}})",
                  asTable([](const TableObject& t) { t.namedTexts("words", "must be a word"); }),
                  "U1/L9P1.json: tables.activityTable.words.dog: must be a word"},
        FaultCase{"NamedTextsOfList", R"({"words": ["cat"]})",
                  asTable([](const TableObject& t) { t.namedTexts("words", "must be a word"); }),
                  "U1/L9P1.json: tables.activityTable.words: must be an object"},
        FaultCase{"FramesAfterOutOfOrder", R"({"stops": [40, 40]})",
                  asTable([](const TableObject& t) { t.list("stops").framesAfter(30); }),
                  "U1/L9P1.json: tables.activityTable.stops[1]: must be a frame after 40"},
        FaultCase{"FramesAfterTheStart", R"({"stops": [30]})",
                  asTable([](const TableObject& t) { t.list("stops").framesAfter(30); }),
                  "U1/L9P1.json: tables.activityTable.stops[0]: must be a frame after 30"},
        FaultCase{"FramesAfterOfText", R"({"stops": ["40"]})",
                  asTable([](const TableObject& t) { t.list("stops").framesAfter(30); }),
                  "U1/L9P1.json: tables.activityTable.stops[0]: must be a frame after 30"},
        FaultCase{"ItemIntegerOfFraction", R"({"marks": [4, 4.5]})", asTable([](const TableObject& t) {
                    TableList marks = t.list("marks");
                    // `integer` on a list takes the caller's text for a value of the wrong type,
                    // so the fraction is reported as "must be a frame".
                    for (std::size_t i = 0; i < marks.size(); ++i) marks.integer(i, "must be a frame");
                  }),
                  "U1/L9P1.json: tables.activityTable.marks[1]: must be a frame"},
        FaultCase{"AbsentOptionalsRead", R"({})", asTable([](const TableObject& t) {
                    // Covers the view's optional reads in one condition: the object and list must
                    // be absent, the texts empty, and the rest equal to the defaults given. If one
                    // is wrong, `fail` produces a message and the row no longer matches its empty
                    // expectation.
                    if (t.optionalObject("turns", {}) || t.optionalList("rounds") ||
                        !t.optionalTexts("labels", "x").empty() || t.integer("start", 7) != 7 ||
                        t.text("name", "d") != "d" || !t.boolean("marks", true))
                      t.fail("", "an absent member did not read as its default");
                  }),
                  ""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// Reads valid members through the view and checks the values, which the fault rows above ignore.
TEST(TableObject, ReadsWhatATableHolds) {
  json t = json::parse(R"({"start": 30, "name": "gofinal", "labels": ["p1", "p2"], "words": {"a": "cat", "b": "dog"},
                           "stops": [31, 45], "turns": {"rose": "turnoRose"}, "rounds": [{"stop": 9}]})");
  const TableObject o = table(t);
  // 30 passes because it is greater than the bound of 2. The text argument would appear only in an
  // error.
  EXPECT_EQ(o.integerAfter("start", 2, "late"), 30);
  EXPECT_EQ(o.nonEmptyText("name", "empty"), "gofinal");
  EXPECT_EQ(o.texts("labels", "x"), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(o.namedTexts("words", "x"), (std::map<std::string, std::string>{{"a", "cat"}, {"b", "dog"}}));
  // The bound moves along the list: 31 is compared with 30, then 45 with 31. A repeated or falling
  // frame would be refused, as the `FramesAfter` rows show.
  EXPECT_EQ(o.list("stops").framesAfter(30), (std::vector<int>{31, 45}));
  EXPECT_EQ(o.object("turns", {"rose"}).requiredText("rose"), "turnoRose");
  TableList rounds = o.list("rounds");
  ASSERT_EQ(rounds.size(), 1u);
  // Opening the same item twice, here and on the next line, is allowed: a read does not use the
  // item up.
  EXPECT_EQ(rounds.object(0, {"stop"}).requiredInteger("stop"), 9);
  // `field` returns the path without the file name, in the form the messages show after the file.
  EXPECT_EQ(rounds.object(0, {"stop"}).field(), "tables.activityTable.rounds[0]");
}

}  // namespace
