// Prompt texts are content: whatever they hold reaches the platform escaped.
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/quiz/quiz_fixture.h"

namespace quiztest {
namespace {

namespace fs = std::filesystem;

// Runs a quiz from a private copy of the content in which only the first question's prompt is
// changed.
class EscapedPrompt : public QuizFixture {
 protected:
  fs::path dir;
  void SetUp() override {
    // The base set-up runs first because the loader used below comes from it.
    QuizFixture::SetUp();
    dir = fs::temp_directory_path() / ("quiz_escape_" + std::to_string(::getpid()));
    // Clears what an earlier run under the same process id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir / "U1");
    fs::copy(fs::path(COURSE_CONTENT_DIR) / "shared", dir / "shared");
    std::ifstream in(fs::path(COURSE_CONTENT_DIR) / "U1" / "evaluacion1.json");
    nlohmann::json pkg = nlohmann::json::parse(in);
    pkg["tables"]["questions"][0]["prompt"] = "Pens & <pencils> \"here\"";
    std::ofstream(dir / "U1" / "evaluacion1.json") << pkg.dump();
    loader->setContentDir(dir.string());
  }
  void TearDown() override {
    // The quiz is taken down before its content folder is removed.
    QuizFixture::TearDown();
    fs::remove_all(dir);
  }
};

TEST_F(EscapedPrompt, AmpersandAndLessThanAreSentEscaped) {
  load("U1/evaluacion1");
  ASSERT_FALSE(HasFatalFailure());
  playToFinal();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(http.requests().size(), 1u);
  const std::string& body = http.requests()[0].body;
  // Pins the exact form: the ampersand and both angle brackets become entities, while the quotes
  // stay as they are in element text.
  EXPECT_NE(body.find("<titulo_pregunta>Pens &amp; &lt;pencils&gt; \"here\"</titulo_pregunta>"), std::string::npos) << body;
  EXPECT_EQ(body.find("<pencils>"), std::string::npos);
}

}  // namespace
}  // namespace quiztest
