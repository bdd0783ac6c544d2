// The listening child: the scripted child playing only by what it hears and
// sees (the words the pictures show), never by a package's right answers.
// Every page of the unit played by it to its report, the whole unit once, and
// small changed pages showing that it is lost where a question does not tell
// it what to touch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/vocabulary.h"
#include "tests/app/unit_flow.h"

namespace {

namespace fs = std::filesystem;

using flowtest::PageCase;
using flowtest::unitPages;

// Gets a listening child on the page as the lesson's hand-over would show it.
class ListeningChild : public flowtest::UnitFlow {
 protected:
  std::shared_ptr<const rt::Vocabulary> words = rt::Vocabulary::load(COURSE_CONTENT_DIR);

  // Plays the page by listening: "" when it reached its report and was left,
  // else why not.
  std::string playPage(const PageCase& p) {
    const std::string path = "U1/" + p.tag();
    startWithLessonsOpen({p.lesson});
    if (!driver.click("shell.btn_leccion" + std::to_string(p.lesson)) ||
        !playUntil([&] { return shownMovie() != nullptr; }, 400))
      return "the lesson did not open";
    kid.listenBy(run.ears, words);
    std::size_t from = platform->requests().size();
    shell().goMovie(p.tag());
    if (!playUntil([&] { return shownPath() == path; }, 400)) return "the page was not shown";
    auto lost = [&]() -> const child::ScriptedChild::Lost* {
      for (const auto& l : kid.lostOn())
        if (l.page == path) return &l;
      return nullptr;
    };
    const bool left = playUntil([&] { return shownPath() != path || lost(); }, 60000);
    if (const auto* l = lost()) return l->why;
    if (!left) {
      std::string heard;
      for (const auto& h : run.ears.heard())
        if (h.movie == path && !h.says.empty()) heard = " \"" + h.says + "\"" + (heard.size() > 200 ? " ..." : heard);
      return "stuck at frame " + std::to_string(shownMovie()->root()->currentFrame()) + "; heard last:" + heard;
    }
    if (reportedPages(from) != std::vector<std::string>{std::to_string(p.page)}) return "left without its report";
    return "";
  }
};

class ListeningChildOnAPage : public ListeningChild, public ::testing::WithParamInterface<PageCase> {};

TEST_P(ListeningChildOnAPage, PlaysItToItsReportByWhatItHears) {
  const PageCase p = GetParam();
  if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (p.tag() + rt::kPackageExtension)))
    GTEST_SKIP() << p.tag() << " is still to come";
  EXPECT_EQ(playPage(p), "") << p.tag() << " cannot be played by listening";
  EXPECT_TRUE(kid.unknownKinds().empty()) << "no play for " << kid.unknownKinds().front();
}

INSTANTIATE_TEST_SUITE_P(Unit, ListeningChildOnAPage, ::testing::ValuesIn(unitPages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag(); });

// The whole unit once, from the login and the pretest to the medal, by a
// listening child: it is lost nowhere.
class WholeUnitByListening : public ListeningChild {};

TEST_F(WholeUnitByListening, LoginPretestEveryLessonAndQuizByWhatItHears) {
  for (const PageCase& p : unitPages())
    if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (p.tag() + rt::kPackageExtension)))
      GTEST_SKIP() << p.tag() << " is still to come";
  kid.listenBy(run.ears, words);
  kid.helpWhenLost(true);
  playWholeUnit();
  if (HasFatalFailure()) return;
  EXPECT_EQ(driver.frameOf("shell.medallas"), shell::medalFrame(8, 8));
  for (const auto& l : kid.lostOn()) ADD_FAILURE() << l.page << " cannot be played by listening: " << l.why;
}

// Changed copies of real pages, played by the listening child: where the
// question does not tell it what to touch, it is lost at that question and
// says why.
struct Unheard {
  std::string name;
  PageCase page;
  std::string sound, says;  // the line changed, and what it says now ("": it is never played)
  std::string why;          // what the child says it was lost on
};

// Takes the sound off every timeline that plays it.
void neverPlayed(nlohmann::json& symbols, const std::string& sound) {
  for (auto& [id, symbol] : symbols.items()) {
    auto sounds = symbol.find("sounds");
    if (sounds == symbol.end()) continue;
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& fs : *sounds)
      if (fs.value("id", fs.value("sound", "")) != sound) kept.push_back(fs);
    *sounds = kept;
  }
}

void PrintTo(const Unheard& c, std::ostream* os) { *os << c.name; }

class ListeningChildOnAChangedPage : public ListeningChild, public ::testing::WithParamInterface<Unheard> {
 protected:
  // A content folder of links to the real one, but for the changed page.
  void changePage(const Unheard& c) {
    dir_ = fs::temp_directory_path() / ("course-unheard-" + std::to_string(::getpid()) + "-" + c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "U1");
    const fs::path real = COURSE_CONTENT_DIR;
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "U1") fs::create_symlink(e.path(), dir_ / e.path().filename());
    const std::string file = c.page.tag() + rt::kPackageExtension;
    for (const auto& e : fs::directory_iterator(real / "U1"))
      if (e.path().filename() != file) fs::create_symlink(e.path(), dir_ / "U1" / e.path().filename());
    std::ifstream in(real / "U1" / file);
    nlohmann::json doc = nlohmann::json::parse(in);
    ASSERT_TRUE(doc["sounds"].contains(c.sound)) << c.sound;
    if (c.says.empty())
      neverPlayed(doc["symbols"], c.sound);
    else
      doc["sounds"][c.sound]["says"] = c.says;
    std::ofstream(dir_ / "U1" / file) << doc.dump();
    contentDir = dir_.string();
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_P(ListeningChildOnAChangedPage, IsLostAtTheQuestionSayingWhy) {
  const Unheard c = GetParam();
  changePage(c);
  if (HasFatalFailure()) return;
  const std::string why = playPage(c.page);
  EXPECT_NE(why.find(c.why), std::string::npos) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ListeningChildOnAChangedPage,
    ::testing::Values(
        // L2P1's first question, over a pencil and a book, waits at frame 2226.
        Unheard{"Silent", {2, 1}, "narracion_2", "", "frame 2226: it names no word shown"},
        Unheard{"NamesNoOption", {2, 1}, "narracion_2", "Touch the chair.", "frame 2226: it names no word shown"},
        Unheard{"NamesTheWrongWord", {2, 1}, "narracion_2", "Touch the book.",
                "frame 2226: the page asked again after it touched book"},
        Unheard{"NamesTwoOptions", {2, 1}, "narracion_2", "Touch the pencil and the book.",
                "frame 2226: it names pencil and book, two options"},
        // L1P9's first prompt, "Hello!", said nothing.
        Unheard{"SilentPrompt", {1, 9}, "voz_pregunta1_mccopia_127", "", "prompt 1: it heard nothing"},
        Unheard{"PromptNamesAnotherPicture", {1, 9}, "voz_pregunta1_mccopia_127", "Goodbye!",
                "every prompt asked and answered, and the page still waits"}),
    [](const ::testing::TestParamInfo<Unheard>& i) { return i.param.name; });

}  // namespace
