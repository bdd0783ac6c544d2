// The listening child: the scripted child playing only by what it hears and
// sees (the words the pictures show), never by a package's right answers.
// Every page of the unit played by it to its report, the whole unit once, and
// small changed pages showing that it is lost where a question does not tell
// it what to touch.
#include <gtest/gtest.h>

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

// The pages the listening child cannot finish yet, each with why it was lost:
// their questions do not yet name their right picture. A page leaves this
// list when it can be played by listening; the tests fail while a page here
// passes, or a page not here fails.
const std::map<std::string, std::string>& notYetByListening() {
  static const std::map<std::string, std::string> pages = {
      {"L2P9", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L3P11", "\"Touch the bag.\" over a schoolbag and a pencil case"},
      {"L4P4", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L4P6", "no question heard: \"Hello! Look at the colours.\", \"Let's play!\" over red and blue"},
      {"L4P10", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L5P10", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L6P1", "\"Word one.\" over a book and a pencil"},
      {"L6P6", "no question heard: \"Listen and touch.\" over a dog, a tree and a house"},
      {"L6P9", "\"What colour is it?\" over red, orange and purple"},
      {"L6P10", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L7P3", "no question heard: \"Listen and touch.\" over a dog, a tree and a house"},
      {"L8P4", "\"Where is the dog?\" does not say dog's word, \"It is a dog.\""},
      {"L8P5", "no question heard: \"Let's play!\" over a dog and a cat"},
      {"L8P8", "\"Is it a dog?\" does not say dog's word, \"It is a dog.\""},
  };
  return pages;
}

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
  const std::string why = playPage(p);
  auto known = notYetByListening().find(p.tag());
  if (known == notYetByListening().end()) {
    EXPECT_EQ(why, "") << p.tag() << " cannot be played by listening";
  } else {
    EXPECT_NE(why, "") << p.tag() << " is played by listening now: take it off the list";
    std::cout << p.tag() << " not yet by listening: " << why << "\n";
  }
  EXPECT_TRUE(kid.unknownKinds().empty()) << "no play for " << kid.unknownKinds().front();
}

INSTANTIATE_TEST_SUITE_P(Unit, ListeningChildOnAPage, ::testing::ValuesIn(unitPages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag(); });

}  // namespace
