/*
 * Checks the course's word list and the drawing step that shows a word's picture. The Vocabulary
 * tests read the default content folder and parse faulty JSON held in strings. The PictureOp tests
 * write a small content folder of their own under the temporary directory, load a package from it
 * through load() and look at the resulting movie or error text. The word list and the shared card
 * are written before each such test, and the folder is deleted after it.
 */
#include "runtime/vocabulary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "runtime/clock.h"
#include "runtime/package.h"
#include "runtime/stage.h"

namespace fs = std::filesystem;

namespace {

TEST(Vocabulary, TheUnitsWordsEachHaveEnglishSpanishAndAPicture) {
  auto v = rt::Vocabulary::load(rt::defaultContentDir());
  ASSERT_FALSE(v->words().empty()) << v->file();
  std::set<std::string> groups;
  for (const auto& [id, w] : v->words()) groups.insert(w.group);
  for (const char* g : {"greetings", "names", "classroom", "colours", "numbers", "commands"})
    EXPECT_TRUE(groups.count(g)) << "no word of the group " << g;
  // A missing number word ends the test here, because the lookups of "ten" and "sit_down" below
  // dereference what find() returns.
  for (const char* n : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"})
    ASSERT_NE(v->find(n), nullptr) << n;
  EXPECT_EQ(v->find("ten")->english, "Ten.");
  EXPECT_EQ(v->find("sit_down")->spanish, "Siéntate.");
  EXPECT_EQ(v->find("nosuch"), nullptr);
}

TEST(Vocabulary, AFaultyFileNamesItsField) {
  const struct {
    const char* name;
    const char* text;
    const char* field;
  } cases[] = {
      {"no words", R"({})", "words"},
      {"a word without its gloss", R"({"words": {"red": {"en": "Red.", "picture": "R"}}})", "words.red.es"},
      {"an empty picture", R"({"words": {"red": {"en": "Red.", "es": "Rojo.", "picture": " "}}})",
       "words.red.picture"},
      {"an unknown field", R"({"words": {"red": {"en": "Red.", "es": "Rojo.", "picture": "R", "colour": 1}}})",
       "words.red.colour"},
      {"an id with a slash", R"({"words": {"a/b": {"en": "A.", "es": "A.", "picture": "A"}}})", "words.a/b"},
  };
  for (const auto& c : cases) {
    // Only a PackageError counts as a proper refusal. A case that parses is recorded as a failure
    // and the loop goes on, so one run reports every faulty case.
    try {
      rt::Vocabulary::parse("v.json", c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const rt::PackageError& e) {
      // The colon after the field makes the match exact: "v.json: words:" is not found in a
      // message about "words.red.es", so an error that names a parent or child field fails the
      // case.
      EXPECT_NE(std::string(e.what()).find(std::string("v.json: ") + c.field + ":"), std::string::npos)
          << c.name << ": " << e.what();
    }
  }
}

class PictureOp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine kind "test" has to be known to the registry because p.json declares it. Its
    // factory returns an empty pointer, as these tests look only at the drawings.
    registry_.registerEngine("test", [](rt::Movie&, const nlohmann::json&) { return rt::EnginePtr(); });
    // The random suffix keeps runs that share the temporary directory out of each other's folders.
    dir_ = fs::temp_directory_path() / ("course-words-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "shared");
    fs::create_directories(dir_ / "T");
    std::ofstream(dir_ / "shared" / "vocabulary.json")
        << R"({"words": {"pencil": {"en": "Pencil.", "es": "Lápiz.", "picture": "✏️"}}})";
    std::ofstream(dir_ / "shared" / "cards.json")
        << R"({"symbols": {"card": {"kind": "shape", "draw": [{"picture": "pencil", "box": [0, 0, 50, 40]}]}}})";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Wraps the given draw list in the package T/p, which also places the shared card at x 100, and
  // loads it. Each call overwrites p.json and builds a new loader, so a test can call it again
  // after changing the files.
  rt::LoadResult load(const std::string& drawing) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the loader reads it.
    std::ofstream(dir_ / "T" / "p.json") << R"({"kind": "test", "uses": ["cards"], "symbols": {
      "main": {"draw": )" + drawing + R"(, "placements": [{"symbol": "card", "name": "card", "x": 100}]}}})";
    rt::PackageLoader loader(stage_.events(), registry_, dir_.string());
    return loader.loadNow("T/p");
  }

  rt::TestClock clock_;
  // The stage is built from the clock, so clock_ must stay declared before it.
  rt::Stage stage_{clock_};
  rt::BehaviourRegistry registry_;
  fs::path dir_;
};

TEST_F(PictureOp, AWordsPictureIsDrawnInItsBoxAndHitThere) {
  auto r = load(R"([{"picture": "pencil", "box": [10, 20, 64, 48]}, {"rect": [0, 0, 5, 5]}])");
  ASSERT_TRUE(r) << r.error;
  const rt::Graphics* g = r.movie->root()->symbol()->drawingAt(1);
  ASSERT_NE(g, nullptr);
  const rt::DrawOp& op = g->ops().at(0);
  EXPECT_EQ(op.kind, rt::DrawOp::Picture);
  EXPECT_EQ(op.word, "pencil");
  EXPECT_EQ(op.text, "✏️");
  EXPECT_DOUBLE_EQ(op.x, 10);
  EXPECT_DOUBLE_EQ(op.h, 48);
  // The box starts at 10, 20 and is 64 wide and 48 high, so it covers x 10 to 74 and y 20 to 68.
  // The point 40, 40 lies inside it, and x 80 is past its right edge.
  EXPECT_TRUE(g->hitTest(40, 40));
  EXPECT_FALSE(g->hitTest(80, 40));
  // A shared file's drawings name the same vocabulary.
  const rt::Graphics* card = r.movie->root()->find("card")->symbol()->drawingAt(1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->ops().at(0).word, "pencil");
}

TEST_F(PictureOp, AWordTheVocabularyLacksFailsThePackageNamingIt) {
  auto r = load(R"([{"rect": [0, 0, 5, 5]}, {"picture": "sharpener"}])");
  ASSERT_FALSE(r);
  // Draw steps are counted from 0 in the error, so the picture after the rectangle is draw[1].
  EXPECT_NE(r.error.find("p.json: symbols.main.draw[1].picture: unknown word 'sharpener'"), std::string::npos)
      << r.error;
  // One step may not carry two kinds of drawing, even when the word itself is known.
  r = load(R"([{"picture": "pencil", "text": "x"}])");
  EXPECT_NE(r.error.find("symbols.main.draw[0]: needs exactly one of"), std::string::npos) << r.error;
  // Without a vocabulary every word is unknown.
  fs::remove(dir_ / "shared" / "vocabulary.json");
  r = load(R"([{"picture": "pencil"}])");
  EXPECT_NE(r.error.find("unknown word 'pencil'"), std::string::npos) << r.error;
}

}  // namespace
