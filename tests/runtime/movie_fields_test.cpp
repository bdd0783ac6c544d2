// A movie's one field store and its typed engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"

namespace {

class ConsoleLines {
 public:
  // lines is declared before old_, so it already exists when this initializer installs the sink
  // that writes to it. Destroying the object puts the previous sink back, even when a failed
  // assertion leaves the test early.
  ConsoleLines() : old_(rt::setDebugSink([this](const std::string& l) { lines.push_back(l); })) {}
  ~ConsoleLines() { rt::setDebugSink(old_); }
  std::vector<std::string> lines;

 private:
  rt::DebugSink old_;
};

TEST(FieldStore, AnUnsetNameReadsEmptyAndZeroAndTheConsoleNamesIt) {
  ConsoleLines console;
  rt::FieldStore f;
  EXPECT_FALSE(f.get("nextBien").isSet());
  EXPECT_EQ(f.text("nextBien"), "");
  EXPECT_EQ(f.number("Tini"), 0);
  EXPECT_TRUE(f.list("tempArray").empty());
  // Each of the four reads above reports once, also the second read of the same name, so a missing
  // field is not reported just the first time.
  EXPECT_THAT(console.lines, testing::ElementsAre(testing::HasSubstr("nextBien"), testing::HasSubstr("nextBien"),
                                                  testing::HasSubstr("Tini"), testing::HasSubstr("tempArray")));
  EXPECT_FALSE(f.has("nextBien"));
  EXPECT_EQ(console.lines.size(), 4u) << "has() asks without a debug line";
}

TEST(FieldStore, ValuesReadAsTheScriptsReadThem) {
  ConsoleLines console;
  rt::FieldStore f;
  f.setNumber("Ttotal", 60);
  f.setText("datosString", " 1,3");
  f.setText("v_id_pregunta_2", "");
  f.setText("mensaje", "hola");
  f.setList("tempArray", {"1", "3", "5"});
  struct Case {
    const char* name;
    std::string text;
    double number;
  };
  // A whole number reads as text without decimals. Empty text counts as 0, but a list of several
  // entries has no numeric value and gives NaN.
  for (const Case& c : {Case{"Ttotal", "60", 60}, Case{"v_id_pregunta_2", "", 0}, Case{"tempArray", "1,3,5", NAN}}) {
    EXPECT_EQ(f.text(c.name), c.text) << c.name;
    // NaN is not equal to itself, so it needs a check of its own.
    if (std::isnan(c.number)) EXPECT_TRUE(std::isnan(f.number(c.name))) << c.name;
    else EXPECT_EQ(f.number(c.name), c.number) << c.name;
  }
  EXPECT_TRUE(std::isnan(f.number("mensaje")));
  // The comma does not split the text and the leading space stays.
  EXPECT_THAT(f.list("datosString"), testing::ElementsAre(" 1,3")) << "a text is a list of one entry";
  EXPECT_TRUE(console.lines.empty()) << "a field set to empty text is set";
}

TEST(FieldStore, ANewValueReplacesTheOldOfAnyFormAndEraseUnsetsIt) {
  rt::FieldStore f;
  f.setText("reintentos", "1");
  f.setNumber("reintentos", 2);
  EXPECT_TRUE(f.get("reintentos").isNumber());
  // A name holds one value in one form: the number replaces the text, and text() is then made from
  // the number.
  EXPECT_EQ(f.text("reintentos"), "2");
  f.erase("reintentos");
  EXPECT_FALSE(f.has("reintentos"));
  f.set("nextMal", rt::FieldValue());
  EXPECT_FALSE(f.has("nextMal")) << "setting the unset value unsets";
  // Neither the erased name nor the one given an unset value leaves an entry behind.
  EXPECT_TRUE(f.names().empty());
}

TEST(MovieField, ClipsOfAMovieReadAndWriteItsOneStore) {
  ConsoleLines console;
  rt::Movie movie("U1/L1P1");
  movie.setRoot(std::make_shared<rt::Clip>());
  auto option = std::make_shared<rt::Clip>();
  movie.root()->addChild(option);
  // Ties the clip to the movie whose store the two helper functions below use.
  option->setMovie(&movie);
  EXPECT_TRUE(rt::setMovieField(*option, "v_respuesta_usuario_1", "Imagen 2"));
  EXPECT_EQ(movie.fields().text("v_respuesta_usuario_1"), "Imagen 2");
  movie.fields().setText("nextBien", "bien1");
  EXPECT_EQ(rt::movieField(*option, "nextBien"), "bien1");
  // The letters are swapped on purpose: the misspelt name reads as empty, and the console line is
  // what gives it away.
  EXPECT_EQ(rt::movieField(*option, "nextBein"), "");
  EXPECT_THAT(console.lines, testing::ElementsAre(testing::HasSubstr("nextBein")));

  auto loose = std::make_shared<rt::Clip>();  // belongs to no movie
  EXPECT_EQ(rt::movieField(*loose, "nextBien"), "");
  // With no movie there is no store to write to, so the call reports false, while the read above
  // falls back to empty text.
  EXPECT_FALSE(rt::setMovieField(*loose, "nextBien", "bien2"));
}

struct PageEngine : rt::Engine {
  int page = 7;
};
// Shares only the base with PageEngine, so a lookup by this type must fail even while an engine is
// set.
struct QuizEngine : rt::Engine {};

TEST(MovieEngine, IsFoundByItsTypeOnlyAndGoesWithTheUnload) {
  rt::Movie movie("U1/L2P7");
  movie.setRoot(std::make_shared<rt::Clip>());
  EXPECT_EQ(movie.engineAs<PageEngine>(), nullptr) << "no engine yet";
  auto engine = std::make_shared<PageEngine>();
  std::weak_ptr<PageEngine> weak = engine;
  // The local pointer is empty after the move, so the checks below have to go through the movie.
  movie.setEngine(std::move(engine));
  ASSERT_NE(movie.engineAs<PageEngine>(), nullptr);
  EXPECT_EQ(movie.engineAs<PageEngine>()->page, 7);
  EXPECT_EQ(movie.engineAs<QuizEngine>(), nullptr) << "an engine of another type is not taken for it";
  // The movie object itself lives on, and both lookups then answer null.
  movie.unload();
  EXPECT_EQ(movie.engine(), nullptr);
  EXPECT_EQ(movie.engineAs<PageEngine>(), nullptr);
}

}  // namespace
