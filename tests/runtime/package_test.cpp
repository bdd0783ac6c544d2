/*
 * Loads JSON packages from disk and checks what comes out: a movie with its engine, behaviours,
 * timelines and sounds, or an error naming the file and the field at fault. PackageTest gives the
 * loader a scratch content folder, a registry of small test behaviours and a captured debug log;
 * two tests read fixtures kept beside the source instead. Tests call loadNow for a result at once,
 * or load, whose callbacks come when the stage's deferred events run. Free functions build the
 * JSON: basePackage is valid and gets one thing changed, while the others grow packages up to or
 * past the loader's limits.
 */
#include "runtime/package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/event_queue.h"
#include "runtime/stage.h"
#include "runtime/symbol_reader.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Cuts __FILE__ at its last slash, so the fixtures are found next to this source wherever the test
// runs from, as long as the compiler was given a path that still resolves at run time.
std::string fixtureDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/')) + "/packages";
}

// What a bound behaviour leaves on its instance.
struct Tag {
  std::string tag;
  // Path of the movie the behaviour was bound in, taken at binding time.
  std::string movie;
};

// Keeps what the factory was handed, so a test can check that the tables and the root reached the
// engine. The root is a plain pointer into the movie and is valid while the movie lives.
struct TestEngine : rt::Engine {
  json tables;
  rt::Clip* root = nullptr;
};

// Each test gets a fresh registry, stage and scratch folder, so files written by one test are not
// seen by another. The folder doubles as the content root handed to the loader.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this, so it has to be taken out again before the fixture goes; the
    // previous one is kept for TearDown.
    oldSink_ = rt::setDebugSink([this](const std::string& l) { debug_.push_back(l); });
    registry_.registerEngine("test", [](rt::Movie& m, const json& tables) {
      // A factory refuses its tables by throwing. The loader is expected to turn that into a
      // package error on the field "tables" and not let the exception through.
      if (tables.value("refuse", false)) throw std::runtime_error("cue sheet row 3 has no frame");
      auto e = std::make_shared<TestEngine>();
      e->tables = tables;
      e->root = m.root();
      return e;
    });
    registry_.registerBehaviour("test.tag", [](rt::DisplayObject& o, rt::Movie& m, const json& params) {
      o.setBehaviour(std::make_shared<Tag>(Tag{params.value("tag", ""), m.path()}));
    });
    // Ignores its params and leaves a fixed tag, so a test can tell from the instance which
    // behaviour was bound.
    registry_.registerBehaviour("test.other", [](rt::DisplayObject& o, rt::Movie& m, const json&) {
      o.setBehaviour(std::make_shared<Tag>(Tag{"other", m.path()}));
    });
    registry_.registerBehaviour("test.jumpToFin", [](rt::DisplayObject& o, rt::Movie& m, const json&) {
      // The listener holds the movie it was bound in, not one looked up at click time. That is
      // what lets one shared symbol act on the labels of whichever movie placed it. The pointer
      // does not own the movie, which must outlive the listener.
      rt::Movie* movie = &m;
      o.addEventListener(rt::EventType::Click, "fin", [movie](rt::Event&) { movie->root()->gotoAndStop("fin"); });
    });
    // The third argument checks the params before anything is bound: an empty string accepts them,
    // other text is the reason for refusing. Here params without "answer" are refused, which the
    // "params refused" case relies on.
    registry_.registerBehaviour(
        "test.checked", [](rt::DisplayObject&, rt::Movie&, const json&) {},
        [](const json& p) { return p.contains("answer") ? std::string() : std::string("needs an answer"); });
    // The random number keeps test processes running side by side out of each other's folders.
    tmp_ = fs::temp_directory_path() / ("course-pkg-" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp_ / "T");
  }
  void TearDown() override {
    // Restored first, so that no later debug line reaches the lambda holding this fixture.
    rt::setDebugSink(oldSink_);
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing, so a leftover folder does
    // not fail the test.
    fs::remove_all(tmp_, ec);
  }

  // Replaces a file of the same name, which the case loops use to rewrite T/case.json each time
  // round. The stream is a temporary, so the text is flushed and the file closed before the
  // function returns and a loader reads it.
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((tmp_ / rel).parent_path());
    std::ofstream(tmp_ / rel) << text;
  }

  rt::TestClock clock_;
  // Built from clock_, so it must stay declared after it: members are constructed in declaration
  // order.
  rt::Stage stage_{clock_};
  rt::BehaviourRegistry registry_;
  fs::path tmp_;
  // Collects lines for the whole test; nothing empties it between the cases of a loop.
  std::vector<std::string> debug_;
  rt::DebugSink oldSink_;
};

// A valid package the error cases each break in one place.
json basePackage() {
  // The numbers leave little room, so a small change breaks a rule: the timeline has 10 frames and
  // "fin" sits on the last, so 11 is past the end; the box is placed on frames 2 to 5, so a key on
  // 7 is inside the timeline but outside its placement. There is no top-level "main" field, so the
  // symbol called "main" serves as the main timeline.
  return json::parse(R"({
    "kind": "test",
    "sounds": { "s1": { "ms": 500 } },
    "symbols": {
      "box": { "kind": "shape", "draw": [ { "rect": [0, 0, 10, 10] } ] },
      "main": { "frames": 10, "labels": { "fin": 10 },
                "placements": [ { "symbol": "box", "from": 2, "to": 5 } ],
                "drawings": [ { "from": 1, "to": 3, "ops": [ { "text": "${label}" } ] } ],
                "sounds": [ { "frame": 2, "id": "s1" } ] }
    }
  })");
}

// One way to spoil a valid package. breakIt edits a fresh copy, so cases do not add up and their
// order does not matter.
struct ErrorCase {
  const char* name;
  std::function<void(json&)> breakIt;
  const char* field;  // the message names it
};

// The unbroken package is loaded first, then each case rewrites the same file and loads it with
// the same loader. A failure can so be put down to the one change, and an earlier error must not
// affect a later load.
TEST_F(PackageTest, EveryFaultIsAnIoErrorNamingTheFileAndField) {
  const std::vector<ErrorCase> cases = {
      {"unknown kind", [](json& p) { p["kind"] = "nosuch"; }, "kind"},
      {"no kind", [](json& p) { p.erase("kind"); }, "kind"},
      {"unknown behaviour", [](json& p) { p["symbols"]["box"]["behaviour"] = "nosuch"; }, "symbols.box.behaviour"},
      {"unknown class", [](json& p) { p["symbols"]["box"]["class"] = "S_1"; }, "symbols.box.class"},
      {"class with unknown behaviour",
       [](json& p) {
         // Indexing a json object with a missing key creates it, so this line adds the whole
         // "classes" branch, which the base package does not have.
         p["classes"]["S_1"]["behaviour"] = "nosuch";
         p["symbols"]["box"]["class"] = "S_1";
       },
       "classes.S_1.behaviour"},
      {"params refused", [](json& p) { p["symbols"]["box"]["behaviour"] = "test.checked"; }, "symbols.box.params"},
      {"label past the end", [](json& p) { p["symbols"]["main"]["labels"]["fin"] = 11; }, "symbols.main.labels.fin"},
      {"label not a number", [](json& p) { p["symbols"]["main"]["labels"]["fin"] = "ten"; }, "symbols.main.labels.fin"},
      {"placement past the end", [](json& p) { p["symbols"]["main"]["placements"][0]["to"] = 12; },
       "symbols.main.placements[0].to"},
      {"placement before frame 1", [](json& p) { p["symbols"]["main"]["placements"][0]["from"] = 0; },
       "symbols.main.placements[0].from"},
      {"key outside its placement",
       [](json& p) { p["symbols"]["main"]["placements"][0]["keys"] = json::parse(R"([{"frame": 7, "x": 1}])"); },
       "symbols.main.placements[0].keys[0].frame"},
      {"unknown symbol", [](json& p) { p["symbols"]["main"]["placements"][0]["symbol"] = "nosuch"; },
       "symbols.main.placements[0].symbol"},
      {"drawing past the end", [](json& p) { p["symbols"]["main"]["drawings"][0]["to"] = 40; },
       "symbols.main.drawings[0].to"},
      {"drawing before frame 1", [](json& p) { p["symbols"]["main"]["drawings"][0]["from"] = 0; },
       "symbols.main.drawings[0].from"},
      {"frame sound past the end", [](json& p) { p["symbols"]["main"]["sounds"][0]["frame"] = 11; },
       "symbols.main.sounds[0].frame"},
      {"unknown sound", [](json& p) { p["symbols"]["main"]["sounds"][0]["id"] = "s9"; }, "symbols.main.sounds[0].id"},
      {"misspelt field", [](json& p) { p["symbols"]["main"]["placements"][0]["sacle"] = 2; },
       "symbols.main.placements[0].sacle"},
      {"bad colour", [](json& p) { p["symbols"]["box"]["draw"][0]["fill"] = "red"; }, "symbols.box.draw[0].fill"},
      {"negative corner radius", [](json& p) { p["symbols"]["box"]["draw"][0]["radius"] = -2; },
       "symbols.box.draw[0].radius"},
      {"bad path", [](json& p) { p["symbols"]["box"]["draw"][0] = json::parse(R"({"path": "M 0 0 X 3"})"); },
       "symbols.box.draw[0].path"},
      {"unknown template", [](json& p) { p["symbols"]["box"]["draw"][0] = json::parse(R"({"use": "card"})"); },
       "symbols.box.draw[0].use"},
      {"placement cycle",
       [](json& p) { p["symbols"]["box"] = json::parse(R"({"placements": [{"symbol": "box"}]})"); }, "symbols.box"},
      {"no main timeline", [](json& p) { p["main"] = "stage"; }, "main"},
      {"main is no clip", [](json& p) { p["main"] = "box"; }, "main"},
      {"scenes that miss frames", [](json& p) { p["symbols"]["main"]["scenes"] = json::parse(R"([{"name": "a", "frames": 4}])"); },
       "symbols.main.scenes"},
      {"missing shared file", [](json& p) { p["uses"] = json::array({"nosuch"}); }, "uses[0]"},
      {"sound file outside the content", [](json& p) { p["sounds"]["s1"]["file"] = "../x.ogg"; }, "sounds.s1.file"},
      {"spoken text empty", [](json& p) { p["sounds"]["s1"]["says"] = " "; }, "sounds.s1.says"},
      {"debug caption on a shape", [](json& p) { p["symbols"]["box"]["draw"][0]["debug"] = true; }, "symbols.box.draw[0].debug"},
      {"spoken line not a text", [](json& p) { p["sounds"]["s1"]["says"] = json::parse(R"(["Hi", 3])"); },
       "sounds.s1.says[1]"},
      {"spoken lines none", [](json& p) { p["sounds"]["s1"]["says"] = json::array(); }, "sounds.s1.says"},
      {"spoken lines all empty", [](json& p) { p["sounds"]["s1"]["says"] = json::array({"", " "}); }, "sounds.s1.says"},
      {"engine refuses its tables", [](json& p) { p["tables"]["refuse"] = true; }, "tables"},
  };
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  write("T/case.json", basePackage().dump());
  auto base = loader.loadNow("T/case");
  // Stops here if the base is itself invalid, since each case below would then fail for the wrong
  // reason.
  ASSERT_TRUE(base) << base.error;
  for (const auto& c : cases) {
    json p = basePackage();
    c.breakIt(p);
    write("T/case.json", p.dump());
    std::string error;
    bool done = false;
    // A true return means the path was accepted and an answer will follow, not that the package is
    // good. Both callbacks set done, but a wrongly accepted package leaves error empty and fails
    // the searches below.
    ASSERT_TRUE(loader.load("T/case", [&](rt::MoviePtr) { done = true; },
                            [&](const std::string& m) {
                              done = true;
                              error = m;
                            }));
    EXPECT_FALSE(done) << c.name << ": delivered inside the call";
    // Runs the posted callbacks. Until this call the outcome must stay pending, so callers can
    // rely on not being called back from inside load.
    stage_.runDeferred();
    ASSERT_TRUE(done) << c.name;
    EXPECT_NE(error.find("T/case.json"), std::string::npos) << c.name << ": " << error;
    // The colon closes the field name: without it "symbols.box" would also be found in a message
    // about "symbols.box.draw[0].fill".
    EXPECT_NE(error.find(std::string(c.field) + ":"), std::string::npos) << c.name << ": " << error;
    // The debug log must hold the very same text as the callback received, behind the "package-->"
    // prefix, as a line of its own.
    EXPECT_NE(std::find(debug_.begin(), debug_.end(), "package-->" + error), debug_.end()) << c.name;
  }
}

// `levels` lists one inside the other.
std::string lists(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A main timeline placing a chain of symbols: `levels` timelines, main included.
std::string chainOfSymbols(std::size_t levels) {
  // The depth lies in the references, not in the brackets: for 3 levels c0 places c1, c1 places
  // c2, and c2 is an empty object. The JSON itself stays five levels deep even for 20000 symbols,
  // so the case tests the placement limit and not the nesting limit of the text.
  std::string text = R"({"kind": "test", "main": "c0", "symbols": {)";
  for (std::size_t i = 0; i < levels; ++i) {
    if (i) text += ", ";
    text += "\"c" + std::to_string(i) + "\": {";
    if (i + 1 < levels) text += R"("placements": [{"symbol": "c)" + std::to_string(i + 1) + "\"}]";
    text += "}";
  }
  return text + "}}";
}

// Symbols c0 to c<levels - 1>, each placing the next `times` times; the
// last places nothing.
std::string multiplyingSymbols(std::size_t levels, std::size_t times) {
  // The file grows with levels times times, the tree it describes with their power. With 20 levels
  // placing twice, c18 holds 2 clips, c17 holds 6, c16 holds 14, and c0 holds 2^20 - 2 = 1048574.
  std::string text = R"({"kind": "test", "main": "c0", "symbols": {)";
  for (std::size_t i = 0; i < levels; ++i) {
    if (i) text += ", ";
    text += "\"c" + std::to_string(i) + "\": {\"placements\": [";
    // The test on i belongs to the inner loop so that the last symbol still gets its "placements"
    // field, as an empty list.
    for (std::size_t k = 0; i + 1 < levels && k < times; ++k)
      text += std::string(k ? ", " : "") + R"({"symbol": "c)" + std::to_string(i + 1) + "\"}";
    text += "]}";
  }
  return text + "}}";
}

// The first of multiplyingSymbols' symbols, from the last up, whose tree
// passes the bound on placed clips.
std::string firstPastTheClipBound(std::size_t levels, std::size_t times) {
  std::size_t clips = 0;  // in the tree of c<i>
  // The last symbol holds no clips, so the walk starts one above it. Each placement counts the
  // clip itself plus its whole tree: placing ten times gives 10, then 110, then 1110. Returning at
  // the first excess also stops the product from growing on. An empty result means no tree passes
  // the bound, which the case table reads as "loads".
  for (std::size_t i = levels - 1; i-- > 0;) {
    clips = times * (1 + clips);
    if (clips > rt::kMaxPlacedClips) return "symbols.c" + std::to_string(i);
  }
  return "";
}

// `main` placing `outer` clips of "inner", each placing `each` boxes, and
// `extra` boxes of its own.
std::string placedClips(std::size_t outer, std::size_t each, std::size_t extra) {
  // The tree of main holds outer * (1 + each) + extra clips. With each at 199 every inner clip
  // accounts for 200, so outer = bound / 200 meets the bound exactly when it divides by 200, and
  // one extra box goes past it.
  json p = {{"kind", "test"}};
  // json::array is spelt out because nlohmann reads a brace list of pairs that start with a string
  // as an object, and "draw" has to be a list.
  p["symbols"]["box"] = {{"kind", "shape"}, {"draw", json::array({{{"rect", {0, 0, 10, 10}}}})}};
  json boxes = json::array();
  for (std::size_t i = 0; i < each; ++i) boxes.push_back({{"symbol", "box"}});
  p["symbols"]["inner"] = {{"placements", boxes}};
  // Starts out as null; the first push_back turns it into an array.
  json& main = p["symbols"]["main"]["placements"];
  for (std::size_t i = 0; i < outer; ++i) main.push_back({{"symbol", "inner"}});
  for (std::size_t i = 0; i < extra; ++i) main.push_back({{"symbol", "box"}});
  return p.dump();
}

// Templates t0 (`times` rects) to t<levels - 1>, each using the one before
// `times` times; `shapes` shapes s00, s01... draw the last.
std::string multiplyingTemplates(std::size_t levels, std::size_t times, std::size_t shapes) {
  // Template t<i> unfolds to times^(i + 1) operations. With 10 per level, t2 draws 1000, so each
  // shape using it adds 1000 to the file's total, and t6 alone comes to ten million.
  json p = {{"kind", "test"}};
  for (std::size_t i = 0; i < levels; ++i) {
    json ops = json::array();
    for (std::size_t k = 0; k < times; ++k)
      ops.push_back(i ? json{{"use", "t" + std::to_string(i - 1)}} : json{{"rect", {0, 0, 1, 1}}});
    p["templates"]["t" + std::to_string(i)] = ops;
  }
  // An empty main timeline keeps the package valid apart from its drawings, since a package
  // without one is an error of its own.
  p["symbols"]["main"] = json::object();
  for (std::size_t i = 0; i < shapes; ++i) {
    // Two digits make the names sort in number order for up to 100 shapes. A json object keeps its
    // keys sorted, so the shape that tips the total over the bound is the last one added.
    std::string name = (i < 10 ? "s0" : "s") + std::to_string(i);
    p["symbols"][name] = {{"kind", "shape"},
                          {"draw", json::array({{{"use", "t" + std::to_string(levels - 1)}}})}};
  }
  return p.dump();
}

// Packages a peer or a bad generator could write: each stops at a limit with
// a package error naming the file and the field, and the loader lives on.
TEST_F(PackageTest, PackagesPastALimitAreErrorsNamingTheFileAndField) {
  // Holds the file as raw text, not as a json value: a number like 1e999 does not fit a double, so
  // nlohmann could not carry it through parse and dump.
  struct Case {
    const char* name;
    std::string text;
    std::string field;  // the message starts with the file and this field; empty: loads
  };
  const std::string deep = lists(200);
  const std::string box = R"("box": {"kind": "shape", "draw": [{"rect": [0, 0, 10, 10]}]})";
  // Limits are tried from both sides: exactly at the limit loads, one more fails. 4294967297 is
  // 2^32 + 1, which cut down to 32 bits would pass as a valid 1, so the range has to be checked
  // before the number is narrowed. In the cycle main places a, a places b and b places a again;
  // the error names b, whose placement closes the loop.
  const std::vector<Case> cases = {
      {"nesting in tables", R"({"kind": "test", "tables": {"rows": )" + deep + R"(}, "symbols": {"main": {}}})",
       "tables.rows[0]"},
      {"nesting in a drawing",
       R"({"kind": "test", "symbols": {"main": {}, "box": {"kind": "shape", "draw": [{"rect": )" + deep + "}]}}}",
       "symbols.box.draw[0].rect[0]"},
      {"nesting in a behaviour's params",
       R"({"kind": "test", "symbols": {"main": {"behaviour": "test.tag", "params": {"tag": )" + deep + "}}}}",
       "symbols.main.params.tag[0]"},
      {"symbols placing each other past the limit", chainOfSymbols(rt::kMaxPlacementNesting + 1), "symbols.c0"},
      {"symbols placing each other far past the limit", chainOfSymbols(20000), "symbols.c0"},
      {"symbols placing each other up to the limit", chainOfSymbols(rt::kMaxPlacementNesting), ""},
      {"symbols each placing the next twice, 20 deep", multiplyingSymbols(20, 2), firstPastTheClipBound(20, 2)},
      {"symbols each placing the next twice, 64 deep", multiplyingSymbols(64, 2), firstPastTheClipBound(64, 2)},
      {"symbols each placing the next ten times, 7 deep", multiplyingSymbols(7, 10), firstPastTheClipBound(7, 10)},
      {"placed clips up to the bound", placedClips(rt::kMaxPlacedClips / 200, 199, 0), ""},
      {"placed clips one past the bound", placedClips(rt::kMaxPlacedClips / 200, 199, 1), "symbols.main"},
      {"templates each using the one before ten times, 7 deep", multiplyingTemplates(7, 10, 1), "symbols.s00.draw"},
      {"drawings of one file past the bound together", multiplyingTemplates(3, 10, rt::kMaxDrawnOps / 1000 + 1),
       "symbols.s" + std::to_string(rt::kMaxDrawnOps / 1000) + ".draw"},
      {"drawings of one file up to the bound together", multiplyingTemplates(3, 10, rt::kMaxDrawnOps / 1000), ""},
      {"a cycle of two symbols",
       R"({"kind": "test", "symbols": {"main": {"placements": [{"symbol": "a"}]},
           "a": {"placements": [{"symbol": "b"}]}, "b": {"placements": [{"symbol": "a"}]}}})",
       "symbols.b"},
      {"a frame count past a double", R"({"kind": "test", "symbols": {"main": {"frames": 1e999}}})",
       "symbols.main.frames"},
      {"a frame count past an int", R"({"kind": "test", "symbols": {"main": {"frames": 4294967297}}})",
       "symbols.main.frames"},
      {"a label past an int",
       R"({"kind": "test", "symbols": {"main": {"frames": 2, "labels": {"fin": 4294967297}}}})",
       "symbols.main.labels.fin"},
      {"a sound's length past a double", R"({"kind": "test", "sounds": {"s1": {"ms": 1e400}}, "symbols": {"main": {}}})",
       "sounds.s1.ms"},
  };
  // One loader serves all the cases, so the packages that load also show that the refusals before
  // them left nothing behind.
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  for (const auto& c : cases) {
    write("T/case.json", c.text);
    auto r = loader.loadNow("T/case");
    if (c.field.empty()) {
      EXPECT_TRUE(r) << c.name << ": " << r.error;
      continue;
    }
    EXPECT_FALSE(r) << c.name;
    std::string file = (tmp_ / "T/case.json").string();
    // Searching backwards from position 0 can match there and nowhere else, which makes this a
    // starts-with test. No colon follows the field, so for deep nesting "tables.rows[0]" also
    // accepts a message that goes further down, such as "tables.rows[0][0]".
    EXPECT_EQ(r.error.rfind(file + ": " + c.field, 0), 0u) << c.name << ": " << r.error;
  }
}

// A look many packages share is written once: a package's drawings name the
// styles of the shared files it uses, and a name means one style throughout.
TEST_F(PackageTest, DrawingsNameTheStylesOfTheSharedFilesUsed) {
  // "same" repeats the ink of "look" exactly and adds a style, while "other" gives ink a different
  // fill. A package names them in "uses" by bare name, without folder or extension.
  write("shared/look.json", R"({"styles": {"ink": {"fill": "#112233"}}})");
  write("shared/same.json", R"({"styles": {"ink": {"fill": "#112233"}, "paper": {"fill": "#ffffff"}}})");
  write("shared/other.json", R"({"styles": {"ink": {"fill": "#445566"}}})");
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  struct Case {
    std::vector<std::string> uses;
    // Null leaves the "styles" field out of the package altogether.
    json ownStyles;
    const char* field;  // empty: loads
  };
  // Defining a style twice is fine while both definitions agree. When they differ the later one is
  // blamed: the second shared file as uses[1], or the package's own entry as styles.ink, which may
  // not override a shared style. With no shared file the name ink is unknown, and the drawing that
  // uses it is at fault.
  const std::vector<Case> cases = {
      {{"look"}, nullptr, ""},
      {{"look", "same"}, nullptr, ""},
      {{"look"}, json::parse(R"({"ink": {"fill": "#112233"}})"), ""},
      {{}, nullptr, "symbols.box.draw[0].style"},
      {{"look", "other"}, nullptr, "uses[1]"},
      {{"look"}, json::parse(R"({"ink": {"fill": "#000000"}})"), "styles.ink"},
  };
  for (const auto& c : cases) {
    json p = basePackage();
    p["symbols"]["box"]["draw"][0]["style"] = "ink";
    if (!c.uses.empty()) p["uses"] = c.uses;
    if (!c.ownStyles.is_null()) p["styles"] = c.ownStyles;
    write("T/styled.json", p.dump());
    auto r = loader.loadNow("T/styled");
    if (std::string(c.field).empty()) {
      EXPECT_TRUE(r) << r.error;
    } else {
      EXPECT_FALSE(r) << c.field;
      EXPECT_NE(r.error.find(std::string("T/styled.json: ") + c.field + ":"), std::string::npos) << r.error;
    }
  }
}

// Covers three stages at which a file can fail: it does not exist, its JSON breaks off, or it
// parses but holds a list where an object is needed. In each the error must still name the file.
TEST_F(PackageTest, UnreadableOrMalformedFilesAreIoErrors) {
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  write("T/bad.json", R"({"kind": "test", "symbols": {)");
  write("T/list.json", R"([1, 2])");
  for (const char* path : {"T/missing", "T/bad", "T/list"}) {
    auto r = loader.loadNow(path);
    EXPECT_FALSE(r) << path;
    EXPECT_NE(r.error.find(std::string(path) + ".json"), std::string::npos) << r.error;
  }
}

TEST_F(PackageTest, PathsOfAnyOtherFormAreRefusedBeforeTheFileSystem) {
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  // Each entry breaks the form in its own way: a step to the parent, a leading or trailing slash,
  // an empty part, a character outside the permitted set such as a space, backslash or newline, a
  // bare extension, or the extension given twice.
  for (const char* bad : {"../x", "/etc/passwd", "U1/../../x", "U1/L1P1;rm", "", "U1//L1", "U1/", "U1/L1 P1",
                          "U1\\L1", "U1/.json", "U1/L1P1.json.json", "~/x", "U1/L1P1\n"}) {
    EXPECT_FALSE(rt::isValidMoviePath(bad)) << bad;
    bool called = false;
    // Unlike a package that fails to load, a malformed path is answered by the return value alone.
    // Neither callback may run, not even later when the deferred events do, so a caller has to
    // look at the result.
    EXPECT_FALSE(loader.load(bad, [&](rt::MoviePtr) { called = true; }, [&](const std::string&) { called = true; }))
        << bad;
    stage_.runDeferred();
    EXPECT_FALSE(called) << bad;
  }
  for (const char* good : {"U1/L3P1", "U1/L3P1.json", "PRETEST/first_evaluation_1", "shell", "U1/evaluacion8"})
    EXPECT_TRUE(rt::isValidMoviePath(good)) << good;
  // Both spellings are valid, so the extension is dropped to give one movie one name.
  EXPECT_EQ(rt::normaliseMoviePath("U1/L3P1.json"), "U1/L3P1");
}

TEST_F(PackageTest, ALoadWhoseOwnerIsGoneDeliversNothing) {
  write("T/case.json", basePackage().dump());
  int delivered = 0;
  {
    // First way to cancel: the caller passes a watch on its own lifetime and ends it while the
    // answer is still queued. The loader is alive throughout, so it is the watch that holds the
    // callbacks back.
    rt::Lifetime owner;
    rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
    loader.load("T/case", [&](rt::MoviePtr) { ++delivered; }, [&](const std::string&) { ++delivered; },
                owner.watch());
    owner.end();
    stage_.runDeferred();
  }
  {
    auto loader = std::make_unique<rt::PackageLoader>(stage_.events(), registry_, tmp_.string());
    loader->load("T/case", [&](rt::MoviePtr) { ++delivered; }, [&](const std::string&) { ++delivered; });
    // Second way: no watch is passed, but the loader itself goes before the queue runs. The posted
    // work must notice that and not touch the destroyed loader.
    loader.reset();
    stage_.runDeferred();
  }
  EXPECT_EQ(delivered, 0);
}

// One package exercises scenes, keys, styles, templates and drawing spans together, first as the
// parsed symbols and then on a live stage. The name "card" is used for both a symbol and a
// template, which do not clash.
TEST_F(PackageTest, BuildsTimelinesFromSpans) {
  write("T/span.json", R"({
    "kind": "test",
    "tables": { "rows": [1, 2] },
    "frameRate": 12,
    "styles": { "red": { "fill": "#f00", "line": "#000", "lineWidth": 3, "radius": 4 } },
    "templates": { "card": [ { "rect": [0, 0, 20, 10], "style": "red" }, { "text": "${name}@${frame}", "box": [0, 0, 20, 10] } ] },
    "symbols": {
      "card": { "frames": 4, "labels": { "b": 3, "a": 1 },
                "drawings": [ { "from": 1, "to": 2, "ops": [ { "use": "card" } ] },
                              { "from": 3, "ops": [ { "use": "card", "at": [5, 5], "fill": "#00f" } ] } ] },
      "main": { "scenes": [ { "name": "intro", "frames": 3 }, { "name": "menu", "frames": 3000 } ],
                "placements": [ { "symbol": "card", "name": "c", "from": 2, "to": 100, "x": 10, "scale": 2,
                                  "keys": [ { "frame": 50, "y": 7 }, { "frame": 60, "alpha": 0.5, "visible": false } ] } ] }
    }
  })");
  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  auto r = loader.loadNow("T/span");
  ASSERT_TRUE(r) << r.error;
  const rt::Package* pkg = rt::packageOf(*r.movie);
  ASSERT_NE(pkg, nullptr);
  EXPECT_EQ(pkg->kind, "test");
  EXPECT_EQ(pkg->frameRate, 12);
  TestEngine* engine = r.movie->engineAs<TestEngine>();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->tables["rows"].size(), 2u);
  EXPECT_EQ(engine->root, r.movie->root());

  const rt::Symbol& main = *pkg->main;
  // No "frames" field is given: the length is the sum of the scenes, 3 + 3000, and the second
  // scene starts on frame 4.
  EXPECT_EQ(main.totalFrames, 3003);
  ASSERT_EQ(main.scenes.size(), 2u);
  EXPECT_EQ(main.scenes[1].first, 4);
  const rt::Placement& p = main.placements.at(0);
  // The file lists two keys; the third is the opening one, made from the placement's own x and
  // scale on its first frame, 2.
  ASSERT_EQ(p.keys.size(), 3u);
  // Keys carry forward what they do not change.
  EXPECT_DOUBLE_EQ(p.keys[1].x, 10);
  EXPECT_DOUBLE_EQ(p.keys[1].scaleY, 2);
  EXPECT_DOUBLE_EQ(p.keys[1].y, 7);
  EXPECT_DOUBLE_EQ(p.keys[2].y, 7);
  EXPECT_EQ(p.keys[2].visible, false);

  const rt::Symbol& card = *pkg->symbols.at("card");
  ASSERT_EQ(card.labels.size(), 2u);
  EXPECT_EQ(card.labels[0].first, "a");  // in timeline order
  const rt::Graphics* g1 = card.drawingAt(2);
  // The second drawing has no "to", so it runs to the card's last frame, 4.
  const rt::Graphics* g3 = card.drawingAt(4);
  ASSERT_TRUE(g1 && g3);
  // A "use" is replaced by what its template holds, here a rect and a caption.
  ASSERT_EQ(g1->ops().size(), 2u);
  EXPECT_EQ(g1->ops()[0].fillColor, 0xFF0000u);
  EXPECT_DOUBLE_EQ(g1->ops()[0].lineWidth, 3);
  EXPECT_DOUBLE_EQ(g1->ops()[0].radius, 4);  // a rect's rounded corners, from its style
  // What the "use" itself sets wins over the template's style: the fill turns blue, and "at" moves
  // the rect from 0 to 5.
  EXPECT_EQ(g3->ops()[0].fillColor, 0x0000FFu);
  EXPECT_DOUBLE_EQ(g3->ops()[0].x, 5);

  // The placement makes its instance on its span only, and the caption names it.
  stage_.addChild(r.movie->rootPtr());
  EXPECT_EQ(r.movie->root()->find("c"), nullptr);
  r.movie->root()->gotoAndStop(2);
  auto* c = r.movie->root()->find("c");
  ASSERT_NE(c, nullptr);
  // The frame and label are the clip's own: main stands on 2 while c is on 1. A frame without a
  // label takes the last one before it, so frame 4 below still reads "b", set on 3.
  EXPECT_EQ(rt::fillCaption("${name}@${frame}/${label}", *c), "c@1/a");
  c->asClip()->gotoAndStop(4);
  EXPECT_EQ(rt::fillCaption("${name}@${frame}/${label}", *c), "c@4/b");
  // The placement ends on frame 100, so one frame further the instance is gone and c no longer
  // points to anything.
  r.movie->root()->gotoAndStop(101);
  EXPECT_EQ(r.movie->root()->find("c"), nullptr);
}

// Class names are looked up per package. Both fixtures use S_79, and with both movies loaded
// through one loader neither binding may replace the other.
TEST_F(PackageTest, SameClassNameInTwoPackagesBindsEachPackagesBehaviour) {
  rt::PackageLoader loader(stage_.events(), registry_, fixtureDir());
  auto one = loader.loadNow("one/page");
  auto two = loader.loadNow("two/page");
  ASSERT_TRUE(one) << one.error;
  ASSERT_TRUE(two) << two.error;
  auto* faceOne = one.movie->root()->find("face_mc");
  auto* faceTwo = two.movie->root()->find("face_mc");
  ASSERT_TRUE(faceOne && faceTwo);
  EXPECT_EQ(faceOne->className(), "S_79");
  EXPECT_EQ(faceTwo->className(), "S_79");
  ASSERT_TRUE(faceOne->behaviour<Tag>() && faceTwo->behaviour<Tag>());
  EXPECT_EQ(faceOne->behaviour<Tag>()->tag, "one");
  EXPECT_EQ(faceTwo->behaviour<Tag>()->tag, "other");
  // The symbols differ too, 2 frames against 3, so the definitions are kept apart as well as the
  // behaviours.
  EXPECT_EQ(faceOne->symbol()->totalFrames, 2);
  EXPECT_EQ(faceTwo->symbol()->totalFrames, 3);
  // Shared sounds join the movie's library; own sound files resolve in the content folder.
  EXPECT_EQ(one.movie->sounds.count("click"), 1u);
  EXPECT_EQ(one.movie->sounds.at("intro").file, fixtureDir() + "/audio/intro.ogg");
}

TEST_F(PackageTest, SoundsKeepWhatTheySayAndFindTheirAudioWhereItIsMade) {
  json p = basePackage();
  p["sounds"]["s1"]["says"] = json::array({"Hello!", "Good morning."});
  p["sounds"]["s1"]["voice"] = "teacher";
  p["sounds"]["s2"] = json::parse(R"({"ms": 300, "says": "Red."})");
  write("T/case.json", p.dump());
  fs::path audio = tmp_ / "audio";
  fs::create_directories(audio / "T" / "case");
  // Audio is looked up as folder, movie path, sound id and ".ogg". The contents are not sound
  // data, so finding the file is enough for the loader.
  std::ofstream(audio / "T" / "case" / "s1.ogg") << "made";

  rt::PackageLoader loader(stage_.events(), registry_, tmp_.string());
  EXPECT_EQ(loader.audioDir(), rt::defaultAudioDir());
  loader.setAudioDir(audio.string());
  auto r = loader.loadNow("T/case");
  ASSERT_TRUE(r) << r.error;
  const rt::SoundInfo& s1 = r.movie->sounds.at("s1");
  // "says" may be a list or a single text; a single text, as for s2 below, becomes a list of one.
  EXPECT_EQ(s1.says, (std::vector<std::string>{"Hello!", "Good morning."}));
  EXPECT_EQ(s1.voice, "teacher");
  EXPECT_EQ(s1.file, (audio / "T" / "case" / "s1.ogg").string());
  // Not made (yet): silent, timed by its duration as before.
  EXPECT_EQ(r.movie->sounds.at("s2").says, std::vector<std::string>{"Red."});
  EXPECT_EQ(r.movie->sounds.at("s2").file, "");

  // Without an audio folder nothing is looked up.
  loader.setAudioDir("");
  // The folder counts at load time, so the package is loaded again to see the change.
  EXPECT_EQ(loader.loadNow("T/case").movie->sounds.at("s1").file, "");
}

TEST_F(PackageTest, ASharedDefinitionActsOnEachMoviesOwnLabels) {
  rt::PackageLoader loader(stage_.events(), registry_, fixtureDir());
  auto one = loader.loadNow("one/page");
  auto two = loader.loadNow("two/page");
  ASSERT_TRUE(one && two);
  // One definition, placed by both movies.
  EXPECT_EQ(one.movie->library.at("goFin"), two.movie->library.at("goFin"));
  stage_.addChild(one.movie->rootPtr());
  stage_.addChild(two.movie->rootPtr());
  auto* btnTwo = two.movie->root()->find("go_btn");
  ASSERT_NE(btnTwo, nullptr);
  // "fin" is frame 9 in this movie and frame 5 in the other. After each click both movies are
  // checked, so a listener bound to the wrong movie would show up either way round.
  stage_.clickObject(*btnTwo);
  EXPECT_EQ(two.movie->root()->currentFrame(), 9);
  EXPECT_EQ(one.movie->root()->currentFrame(), 1);
  auto* btnOne = one.movie->root()->find("go_btn");
  ASSERT_NE(btnOne, nullptr);
  stage_.clickObject(*btnOne);
  EXPECT_EQ(one.movie->root()->currentFrame(), 5);
  EXPECT_EQ(two.movie->root()->currentFrame(), 9);
}

TEST_F(PackageTest, TheValidatorChecksNamesOnlyWithARegistry) {
  write("T/case.json", [] {
    json p = basePackage();
    p["kind"] = "unregistered";
    return p.dump();
  }());
  std::string file = (tmp_ / "T/case.json").string();
  // Without a registry there is nothing to look the kind up in, so the structure alone is checked
  // and the package passes.
  EXPECT_NO_THROW(rt::validatePackage(file, tmp_.string()));
  try {
    rt::validatePackage(file, tmp_.string(), &registry_);
    // Reached when nothing was thrown; the failure has to be raised by hand.
    ADD_FAILURE() << "an unregistered kind passed";
  } catch (const rt::PackageError& e) {
    EXPECT_NE(std::string(e.what()).find("kind:"), std::string::npos) << e.what();
  }
}

}  // namespace
