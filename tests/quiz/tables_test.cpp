// Every quiz package keeps the frames, labels and pictures the course gives:
// each question's frames in order, labels within their bounds, right pictures
// and answer definitions as listed, prompt clips with their last frames.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "kit/clip_kinds.h"
#include "quiz/question_table.h"
#include "runtime/clip.h"
#include "tests/quiz/expected_quiz_movies.h"
#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

using nlohmann::json;

// A missing file gives null and broken JSON gives a discarded value, since parse is told not to
// throw. Neither is an object, so callers test is_object() before they look inside.
json readJson(const std::string& file) {
  std::ifstream in(file);
  if (!in) return json();
  return json::parse(in, nullptr, false);
}

// The JSON of a definition, from the package or from a shared file it uses.
json definition(const json& pkg, const std::string& name) {
  // The package's own symbol wins over a shared one of the same name; after that the shared files
  // are tried in the order of "uses".
  if (pkg["symbols"].contains(name)) return pkg["symbols"][name];
  for (const auto& use : pkg["uses"]) {
    json shared = readJson(std::string(COURSE_CONTENT_DIR) + "/shared/" + use.get<std::string>() + ".json");
    if (shared.is_object() && shared["symbols"].contains(name)) return shared["symbols"][name];
  }
  // Null when no file has the name, which the caller's is_object() check reports.
  return json();
}

class QuizTables : public QuizFixture, public ::testing::WithParamInterface<ExpectedQuizMovie> {};

// Holds three sources against each other: the table the player loaded, the expected movie row, and
// the labels and placements of the main timeline.
TEST_P(QuizTables, PackageKeepsTheCourseTable) {
  const ExpectedQuizMovie& m = GetParam();
  load(m.path);
  ASSERT_FALSE(HasFatalFailure());
  const quiz::QuestionTable& t = player().table();
  const rt::Symbol& main = *root()->symbol();
  EXPECT_TRUE(quiz::checkQuestionTable(t, main).empty());

  EXPECT_EQ(t.tag, m.tag);
  EXPECT_EQ(t.mode == quiz::Mode::Pretest, m.pretest);
  EXPECT_EQ(t.pictureCount, m.pretest ? 2 : 4);
  EXPECT_EQ(t.finalFrame, m.finalFrame);
  EXPECT_EQ(t.exitFrame, m.exitFrame);
  EXPECT_EQ(t.backFrame, m.backFrame);
  EXPECT_EQ(t.advanceOnExit, !m.pretest);
  EXPECT_EQ(t.endLabel, m.endLabel);
  EXPECT_EQ(t.backLabel, m.backLabel);
  EXPECT_GE(main.totalFrames, m.backFrame);
  // Fatal, because the loop below indexes both lists with the same i.
  ASSERT_EQ(t.questions.size(), m.rows.size());
  // A label the timeline lacks reads as 0, so the comparisons below fail with a plain message
  // instead of touching an empty optional.
  auto label = [&](const std::string& l) { return main.frameOfLabel(l).value_or(0); };

  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    const ExpectedQuestion& r = m.rows[i];
    const quiz::Question& q = t.questions[i];
    // Labels, answer fields and picture positions count from 1, the vectors from 0.
    const int k = static_cast<int>(i) + 1;
    SCOPED_TRACE("question " + std::to_string(k));
    EXPECT_EQ(q.setup, r.setup);
    EXPECT_EQ(q.promptStart, r.promptStart);
    EXPECT_EQ(q.wait, r.wait);
    EXPECT_EQ(q.rightFrame, r.rightFrame);
    EXPECT_EQ(q.jump, r.jump);
    EXPECT_EQ(q.jumpTo, r.jumpTo);
    EXPECT_EQ(q.wrongFrame, r.wrongFrame);
    EXPECT_EQ(q.right, r.right);
    // Frames in order.
    EXPECT_TRUE(r.promptStart == r.setup || r.promptStart == r.setup + 1);
    EXPECT_LT(r.promptStart, r.wait);
    // The right answer's part starts right after the wait frame, and the wrong answer's part right
    // after the jump that ends it. With a wait at 100, question 1 has its right part at 101 to 137
    // and its wrong part from 138.
    EXPECT_EQ(r.rightFrame, r.wait + 1);
    EXPECT_EQ(r.wrongFrame, r.jump + 1);
    if (!m.pretest) {
      EXPECT_EQ(r.jump - r.rightFrame, k == 1 ? 36 : 26);
    }
    // Labels within their bounds.
    std::string bien = "bien" + std::to_string(k) + m.suffix, mal = "mal" + std::to_string(k) + m.suffix;
    EXPECT_EQ(q.rightLabel, bien);
    EXPECT_EQ(q.wrongLabel, mal);
    // The table gives the label's text and the timeline its place, so this catches a label that
    // was moved on one side only.
    EXPECT_EQ(label(bien), r.rightFrame);
    EXPECT_EQ(label(mal), r.wrongFrame);
    int target = label(r.jumpTo);
    // The jump after a right answer has to skip the whole wrong part, yet may not pass the next
    // question's setup, or the final frame after the last question.
    EXPECT_GT(target, r.wrongFrame);
    EXPECT_LE(target, i + 1 < m.rows.size() ? m.rows[i + 1].setup : m.finalFrame);
    // Right pictures as listed, and every picture's definition doing what its place says.
    json pkg = readJson(std::string(COURSE_CONTENT_DIR) + "/" + m.path + ".json");
    // Fatal, because the loop below indexes the pictures by position.
    ASSERT_EQ(q.pictures, m.pictures[i]);
    for (int pos = 1; pos <= t.pictureCount; ++pos) {
      const std::string& name = q.pictures[static_cast<std::size_t>(pos - 1)];
      SCOPED_TRACE("picture " + std::to_string(pos) + " " + name);
      json def = definition(pkg, name);
      ASSERT_TRUE(def.is_object()) << "no definition";
      EXPECT_EQ(def.value("behaviour", ""), kit::kAnswer);
      const json& p = def["params"];
      if (m.pretest) {
        // Pretest pictures carry no fixed label, only the name of the source it is taken from, and
        // they write no answer.
        EXPECT_EQ(p.value("labelFrom", ""), pos == r.right ? "nextBien" : "nextMal");
        EXPECT_FALSE(p.contains("write"));
      } else if (pos == r.right) {
        EXPECT_EQ(p.value("label", ""), bien);
        EXPECT_FALSE(p.contains("write")) << "a right picture writes nothing";
      } else {
        EXPECT_EQ(p.value("label", ""), mal);
        // Fatal, because reading a missing key of a const json is undefined.
        ASSERT_TRUE(p.contains("write"));
        EXPECT_EQ(p["write"].value("field", ""), "v_respuesta_usuario_" + std::to_string(k));
        // Only wrong pictures record themselves: picture 2 of question 3 writes "Imagen 2" to
        // v_respuesta_usuario_3.
        EXPECT_EQ(p["write"].value("value", ""), "Imagen " + std::to_string(pos));
      }
      // The JSON alone isn't enough; the loaded movie must hold the definition too.
      ASSERT_NE(movie->library.count(name), 0u);
    }
  }
  // Prompt clips named by the course, with their last frames; the others rest at "normal" too.
  for (const auto& q : t.questions) {
    // A clip name can be placed more than once, so the placement wanted is the one that covers the
    // whole stretch from prompt start to wait frame. The last match wins.
    const rt::Placement* placed = nullptr;
    for (const auto& pl : main.placements)
      if (pl.name == q.promptClip && pl.first <= q.promptStart && pl.last >= q.wait) placed = &pl;
    ASSERT_NE(placed, nullptr) << q.promptClip << " not shown from its prompt start to its wait frame";
    EXPECT_LT(placed->first, q.setup) << "a prompt clip rests before its question starts it";
    EXPECT_TRUE(placed->symbol->frameOfLabel("in").has_value());
    EXPECT_TRUE(placed->symbol->frameOfLabel("normal").has_value());
    // The clip's own definition ends its spoken part where the table says.
    json def = definition(readJson(std::string(COURSE_CONTENT_DIR) + "/" + m.path + ".json"), placed->symbol->id);
    EXPECT_EQ(def.value("behaviour", ""), kit::kPrompt) << q.promptClip;
    EXPECT_EQ(def["params"].value("last", 0), q.promptLast) << q.promptClip;
    EXPECT_LT(placed->symbol->frameOfLabel("in").value_or(0), q.promptLast) << q.promptClip;
    // Questions without an entry in m.clips get only the checks above.
    for (const ExpectedPromptClip& c : m.clips)
      if (c.question == q.number) {
        EXPECT_EQ(placed->symbol->id, c.definition);
        EXPECT_EQ(q.promptLast, c.last);
      }
  }
  // The back label and the exit frames.
  if (m.pretest) {
    // In a pretest the back label lies after the final frame and no later than the exit frame; in
    // the other quizzes it sits on the back frame, one past the exit.
    EXPECT_GT(label(m.backLabel), m.finalFrame);
    EXPECT_LE(label(m.backLabel), m.exitFrame);
  } else {
    EXPECT_EQ(label(m.backLabel), m.backFrame);
    EXPECT_EQ(m.backFrame, m.exitFrame + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllQuizzes, QuizTables, ::testing::ValuesIn(expectedQuizMovies()), [](const auto& info) {
  return std::string(info.param.tag);
});

// The definitions the right answers of page L2P1 share with the quizzes.
TEST(SharedPictures, RightPicturesOfQuestionsOneToSixAreOneFilePageL2P1CanPlace) {
  json shared = readJson(std::string(COURSE_CONTENT_DIR) + "/shared/quiz_right_pictures.json");
  ASSERT_TRUE(shared.is_object());
  // The order matters: names[k - 1] belongs to question k, so S_244 must carry "bien2".
  const char* names[] = {"S_233", "S_244", "S_246", "S_261", "S_265", "S_281"};
  ASSERT_EQ(shared["symbols"].size(), 6u);
  for (int k = 1; k <= 6; ++k) {
    const json& s = shared["symbols"][names[k - 1]];
    EXPECT_EQ(s["params"]["label"], "bien" + std::to_string(k));
    EXPECT_FALSE(s["params"].contains("write"));
  }
}

// Prompt texts of the forms the course gives.
TEST(PromptTexts, RepeatedQuestionsCarryTheSameText) {
  auto prompts = [](const std::string& path) {
    json pkg = readJson(std::string(COURSE_CONTENT_DIR) + "/" + path + ".json");
    std::vector<std::string> out;
    for (const auto& q : pkg["tables"]["questions"]) out.push_back(q["prompt"].get<std::string>());
    return out;
  };
  // Indices 1 and 6 are questions 2 and 7.
  EXPECT_EQ(prompts("U1/evaluacion2")[1], prompts("U1/evaluacion2")[6]);
  EXPECT_EQ(prompts("U1/evaluacion4")[1], prompts("U1/evaluacion4")[6]);
  EXPECT_EQ(prompts("U1/evaluacion6")[1], prompts("U1/evaluacion6")[6]);
  EXPECT_EQ(prompts("U1/evaluacion7")[1], prompts("U1/evaluacion7")[6]);
  EXPECT_EQ(prompts("U1/evaluacion8")[0], prompts("U1/evaluacion7")[0]);
  auto five = prompts("U1/evaluacion5");
  // A set drops duplicates, so a size of 7 means seven different texts.
  EXPECT_EQ(std::set<std::string>(five.begin(), five.end()).size(), 7u);
  auto pre = prompts("PRETEST/first_evaluation_1");
  ASSERT_EQ(pre.size(), 14u);
  for (const auto& p : pre) EXPECT_EQ(p.back(), '.') << p;
}


// evaluacion1 with one change to its tables, in a content folder of its own.
class ChangedQuiz : public QuizFixture {
 protected:
  // Writes the changed package to a fresh folder, loads it with a loader rooted there and returns
  // the error. The change gets the tables by reference; the rest of the package stays as it is.
  std::string loadChanged(const std::function<void(json& tables)>& change) {
    namespace fs = std::filesystem;
    // A test may call this several times; the folder of the call before is removed first, and on
    // the first call there is none.
    if (!dir_.empty()) fs::remove_all(dir_);
    // The random suffix keeps test runs going on at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("course-quiz-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "U1");
    // Lets the package find its shared files under the new root. remove_all deletes the link
    // itself and doesn't follow it, so the course's own files stay.
    fs::create_directory_symlink(fs::path(COURSE_CONTENT_DIR) / "shared", dir_ / "shared");
    json doc = readJson(std::string(COURSE_CONTENT_DIR) + "/U1/evaluacion1.json");
    change(doc["tables"]);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // loader opens the file.
    std::ofstream(dir_ / "U1" / "evaluacion1.json") << doc.dump();
    rt::PackageLoader changed(driver.stage().events(), registry, dir_.string());
    rt::LoadResult r = changed.loadNow("U1/evaluacion1");
    // Not fatal, so the error text still gets back to the caller.
    EXPECT_FALSE(r.movie);
    return r.error;
  }
  void TearDown() override {
    QuizFixture::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // The path must be built just as the loader reports it, since the test looks for it word for
  // word in the error.
  std::string file() const { return (dir_ / "U1" / "evaluacion1.json").string(); }

 private:
  std::filesystem::path dir_;
};

// A question table that is broken, or that disagrees with its timeline, is
// refused in the shape every table fault has: file, field path, reason.
TEST_F(ChangedQuiz, ABrokenOrDisagreeingQuestionTableIsRefusedNamingTheFileAndTheField) {
  const struct {
    std::function<void(json&)> change;
    const char* field;
  } cases[] = {
      {[](json& t) { t.erase("mode"); }, "tables.mode"},
      {[](json& t) { t["pictures"] = 9; }, "tables.pictures"},
      {[](json& t) { t["questions"][0]["right"] = 7; }, "tables.questions[0].right"},
      {[](json& t) { t["questions"][1]["prompt"] = 3; }, "tables.questions[1].prompt"},
      {[](json& t) { t["questions"][0]["rightLabel"] = "nowhere"; }, "tables.questions[0]"},
      {[](json& t) { t["exitFrame"] = t["finalFrame"]; }, "tables"},
  };
  // Each pass starts again from the unchanged evaluacion1, so faults don't pile up.
  for (const auto& c : cases) {
    std::string error = loadChanged(c.change);
    // The colon after the field pins the path exactly: "tables: " isn't met by an error at
    // "tables.mode", nor "tables.questions[0]: " by one at "tables.questions[0].right".
    EXPECT_THAT(error, ::testing::HasSubstr(file() + ": " + c.field + ": ")) << c.field;
  }
}

}  // namespace
}  // namespace quiztest
