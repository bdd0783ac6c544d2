// No option of a quiz question gives its answer away: the four (or two)
// pictures look alike but for the picture of their word, and the right one's
// word is the one the question speaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "expected_quiz_movies.h"
#include "quiz_fixture.h"
#include "runtime/recording_renderer.h"
#include "runtime/vocabulary.h"

namespace {

using namespace quiztest;

// Reduces a text to lower-case letters and inner spaces so that a word and a spoken prompt can be
// compared: "Red apple." becomes "red apple". Other characters vanish without leaving a space, so
// "ice-cream" becomes "icecream". Leading spaces stay; trailing ones are removed.
std::string letters(const std::string& s) {
  std::string out;
  for (char c : s)
    if (std::isalpha(static_cast<unsigned char>(c)) || c == ' ') out += static_cast<char>(std::tolower(c));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// What the child sees of an object: its drawn ops without the developer's captions.
std::vector<rt::DrawOp> seen(const rt::RecordingRenderer& rec, const std::string& path) {
  std::vector<rt::DrawOp> out;
  for (const auto& d : rec.ops())
    if (d.path == path && !d.op.debug) out.push_back(d.op);
  return out;
}

// The four-iterator form of std::equal also compares the lengths, so an extra or a lacking op
// makes two pictures differ. Order counts as well, and numbers must match exactly.
bool alike(const std::vector<rt::DrawOp>& a, const std::vector<rt::DrawOp>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const rt::DrawOp& x, const rt::DrawOp& y) {
    return x.kind == y.kind && x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h && x.fill == y.fill &&
           x.fillColor == y.fillColor && x.fillAlpha == y.fillAlpha && x.lineWidth == y.lineWidth &&
           x.lineColor == y.lineColor && x.text == y.text && x.word == y.word;
  });
}

class OptionsLookAlike : public QuizFixture, public ::testing::WithParamInterface<ExpectedQuizMovie> {};

TEST_P(OptionsLookAlike, ButForTheirWordsPicture) {
  const ExpectedQuizMovie& m = GetParam();
  load(m.path);
  auto vocabulary = rt::Vocabulary::load(COURSE_CONTENT_DIR);
  // The wait frames, right positions and prompts come from the movie's own package tables, so the
  // test checks the pictures against the data the movie was loaded with.
  const nlohmann::json& tables = rt::packageOf(*movie)->tables();
  const auto& questions = tables["questions"];
  int pictures = tables["pictures"].get<int>();
  for (std::size_t q = 0; q < questions.size(); ++q) {
    SCOPED_TRACE(std::string(m.path) + " question " + std::to_string(q + 1));
    // Goes straight to the wait frame without playing or answering the earlier questions; only
    // what is drawn there matters.
    root()->gotoAndStop(questions[q]["wait"].get<int>());
    rt::RecordingRenderer rec;
    rec.render(driver.stage());
    std::vector<rt::DrawOp> first = seen(rec, path("imagen1"));
    // Picture 1 is the pattern for the others. Were it empty, pictures that draw nothing would all
    // pass as alike.
    ASSERT_FALSE(first.empty());
    std::set<std::string> words;
    for (int pos = 1; pos <= pictures; ++pos) {
      std::string place = std::to_string(pos);
      EXPECT_TRUE(alike(seen(rec, path("imagen" + place)), first)) << "picture " << place << " looks different";
      // The word's picture is drawn by a separate clip, palabra1 and so on, which is why the
      // imagen clips can be required to match completely.
      std::vector<rt::DrawOp> card = seen(rec, path("palabra" + place));
      auto pic = std::find_if(card.begin(), card.end(), [](const rt::DrawOp& o) { return o.kind == rt::DrawOp::Picture; });
      ASSERT_NE(pic, card.end()) << "picture " << place << " shows no word";
      // The word must be in the vocabulary before its English text is read through the returned
      // pointer below.
      ASSERT_NE(vocabulary->find(pic->word), nullptr) << pic->word;
      words.insert(pic->word);
      if (pos == questions[q]["right"].get<int>()) {
        std::string said = letters(vocabulary->find(pic->word)->english);
        std::string prompt = letters(questions[q]["prompt"].get<std::string>());
        EXPECT_EQ(said, prompt) << "the right picture shows '" << pic->word << "'";
      }
    }
    // The set drops repeats: four pictures showing dog, cat, dog and sun leave three words, and
    // the check fails.
    EXPECT_EQ(words.size(), static_cast<std::size_t>(pictures)) << "two options show the same word";
  }
}

INSTANTIATE_TEST_SUITE_P(AllQuizzes, OptionsLookAlike, ::testing::ValuesIn(expectedQuizMovies()),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
