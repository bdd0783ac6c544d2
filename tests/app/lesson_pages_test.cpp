// The unit's lesson pages: 95 tags, lessons 1 to 7 with twelve pages and
// lesson 8 with eleven. Every package under a lesson tag is one of them, loads
// through the whole course's registry as a page the player runs, and carries
// the row its tag asks for: its names, its next tag, the frames without script
// after its report, its extra steps and, on page 12, its lesson's closing form.
// Every one of them has its package; L8P12 has none, as the unit has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/course.h"
#include "player/page_player.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "runtime/sound.h"
#include "tests/app/headless_course.h"

namespace {

namespace fs = std::filesystem;

// One expected page of the unit. The tag joins the lists in this test with the package's file
// name, so "L3P4" must be spelled the same in the tables below and on disk; lesson and page count
// from 1 and are used to work out the expected labels and next tag.
struct LessonPage {
  std::string tag;
  int lesson, page;
  std::string kind;  // the activity its row names, or kNarrated
};

// The page player's own narrated pages name no activity.
constexpr const char* kNarrated = "";

// Which kind each page is: the activity and game kinds by the name a page's
// row gives them, kNarrated for the narrated pages.
const std::vector<LessonPage>& unitPages() {
  // Built once, on the first call. Callers may keep pointers into the vector, as
  // lessonPageProblems does, because it is const and lives to the end of the program.
  static const std::vector<LessonPage> pages = [] {
    // The position is the data: row n - 1, column m - 1 gives the kind of page m in lesson n.
    // Dropping or inserting an entry shifts every later page of that lesson to another kind.
    const std::vector<std::vector<const char*>> kinds = {
        {kNarrated, kNarrated, kNarrated, "mouseChase", "dragDrop", kNarrated,  // lesson 1
         kNarrated, "runner", "pairMatch", "clickCount", kNarrated, kNarrated},
        {"pickOne", kNarrated, kNarrated, "cardPairs", "dragDrop", "pairMatch",  // lesson 2
         kNarrated, "dragDrop", "pickOne", kNarrated, kNarrated, kNarrated},
        {"dragDrop", kNarrated, "pickOne", "starQuiz", "pairMatch", kNarrated,  // lesson 3
         kNarrated, "clickCount", "clickAll", "cardPick", "pickOne", kNarrated},
        {"pickOne", kNarrated, kNarrated, "runner", "dragDrop", "pickOne",  // lesson 4
         kNarrated, "sequence", "pairMatch", "runner", kNarrated, kNarrated},
        {"pairMatch", kNarrated, "listenRepeat", "pickOne", kNarrated, "colouring",  // lesson 5
         kNarrated, "countCheck", "pairMatch", "runner", kNarrated, kNarrated},
        {"listenRepeat", kNarrated, "pickOne", kNarrated, "pairMatch", "pickOne",  // lesson 6
         kNarrated, "colouring", "pickOne", "pickOne", kNarrated, kNarrated},
        {"pairMatch", kNarrated, "pickOne", "stepClick", "stepClick", kNarrated,  // lesson 7
         kNarrated, "clickCount", "pairMatch", "clickHunt", kNarrated, kNarrated},
        {kNarrated, kNarrated, kNarrated, "pickOne", "pickOne", kNarrated,  // lesson 8: eleven pages
         kNarrated, "pickOne", "colouring", "dodgeCollect", kNarrated},
    };
    std::vector<LessonPage> out;
    // The inner loop runs to each row's own length, so the shorter last row yields L8P1 to L8P11
    // and no L8P12.
    for (int n = 1; n <= 8; ++n)
      for (int m = 1; m <= static_cast<int>(kinds[n - 1].size()); ++m)
        out.push_back({"L" + std::to_string(n) + "P" + std::to_string(m), n, m, kinds[n - 1][m - 1]});
    return out;
  }();
  return pages;
}

// Frames without script between the report frame and the next-page frame; 0 on every page not named.
int framesWithoutScript(const std::string& tag) {
  static const std::map<std::string, int> g = {
      {"L1P6", 1}, {"L1P7", 1}, {"L1P8", 1}, {"L1P9", 1}, {"L1P10", 1}, {"L2P7", 1}, {"L2P9", 1},
      {"L2P10", 1}, {"L1P1", 2}, {"L1P2", 2}, {"L2P1", 2}, {"L2P2", 2}, {"L2P6", 3}, {"L2P8", 3}};
  // A tag missing from the table is still checked, against 0. A page whose row gains such frames
  // therefore fails until it is listed here.
  auto it = g.find(tag);
  return it == g.end() ? 0 : it->second;
}

// The clips a page's mute or setup frame closes, in order, as "mute:" or "setup:" and the path.
std::vector<std::string> extraCloses(const std::string& tag) {
  static const std::map<std::string, std::vector<std::string>> steps = {
      {"L3P11", {"mute:cabeza.boca"}},
      {"L4P3", {"setup:casp.cara.boca"}},
      {"L4P6", {"setup:casp.cara.boca"}},
      {"L5P8", {"setup:casp.cara.boca"}},
      {"L8P5", {"setup:casp.cara.boca"}},
      {"L5P2", {"setup:cabeza.boca", "setup:casp.cara.boca"}},
      {"L5P11", {"setup:cabeza.boca", "setup:casp.cara.boca"}},
      {"L6P2", {"setup:randy.pico", "setup:casp.cara.boca"}},
      {"L7P2", {"setup:randy.pico", "setup:casp.cara.boca"}},
      {"L7P5", {"setup:randy.pico", "setup:casp.cara.boca"}},
      {"L8P10", {"setup:fondo_mc"}},
  };
  auto it = steps.find(tag);
  // An empty list is a demand too: a page not in the table must close no clip in its mute or setup
  // frames.
  return it == steps.end() ? std::vector<std::string>{} : it->second;
}

// Compares a loaded page's row with what its tag asks and returns one line per mismatch, each
// opening with the tag, or "" when all agree. It returns text rather than failing a gtest check so
// that the fault test can run the same checks on spoiled content and look for the expected line.
std::string problemsOf(const player::PageRow& row, const LessonPage& p) {
  std::string bad;
  auto expect = [&](bool ok, const std::string& what) {
    if (!ok) bad += p.tag + ": " + what + "\n";
  };
  std::string m = std::to_string(p.page);
  expect(row.tag() == p.tag, "its row names " + row.tag());
  expect(row.number == p.page, "its row's page number is " + std::to_string(row.number));
  expect(row.backLabel == "back" + m, "its back label is " + row.backLabel);
  // The test is on the page number alone, so L8P11, the last page of its lesson, must still hand
  // over and name L8P12 as its next tag.
  if (p.page < 12) {
    expect(row.form == player::PageForm::HandOver, "it does not hand over to a next page");
    expect(row.nextTag() == "L" + std::to_string(p.lesson) + "P" + std::to_string(p.page + 1),
           "its next tag is " + row.nextTag());
    expect(row.withoutScript == framesWithoutScript(p.tag),
           "it has " + std::to_string(row.withoutScript) + " frames without script after its report");
  } else {
    expect(row.report == 300, "its report frame is " + std::to_string(row.report));
    if (p.lesson <= 2) {
      expect(row.form == player::PageForm::Closing && row.exit == 1806, "it is not a closing page leaving on 1806");
    } else {
      // Lessons 3 to 5 rest on 1805 and leave on 1806; later lessons rest on 1806 and leave on
      // 1807.
      int rest = p.lesson <= 5 ? 1805 : 1806;
      expect(row.form == player::PageForm::Resting && row.rest == rest && row.exit == rest + 1,
             "it is not a closing page resting on " + std::to_string(rest));
    }
  }
  std::vector<std::string> closes;
  // Only "rest" steps of the mute and setup frames are collected; those placed at a frame of their
  // own are passed over and go unchecked here.
  for (const auto& s : row.extraSteps)
    if (s.what == "rest" && s.at != player::ExtraStep::At::Frame)
      closes.push_back(std::string(s.at == player::ExtraStep::At::Mute ? "mute:" : "setup:") + s.target);
  // Vectors compare element by element, so the same clips closed in another order count as a
  // mismatch.
  expect(closes == extraCloses(p.tag), "its mute and setup frames close other clips than its tag asks");
  return bad;
}

// What is wrong with the lesson pages under contentDir/U1, as the whole course loads them.
std::string lessonPageProblems(const fs::path& contentDir) {
  flowtest::HeadlessCourse headless(contentDir);
  app::Course& course = *headless.course;

  std::map<std::string, const LessonPage*> byTag;
  for (const auto& p : unitPages()) byTag[p.tag] = &p;
  std::string bad;
  std::set<std::string> present;
  const std::regex lessonTag("L[0-9]+P[0-9]+");
  for (const auto& e : fs::directory_iterator(contentDir / "U1")) {
    std::string tag = e.path().stem().string();
    // The whole stem has to match, so other packages in U1 are skipped, while a name such as L9P1
    // passes and is then reported as unknown to the unit.
    if (e.path().extension() != rt::kPackageExtension || !std::regex_match(tag, lessonTag)) continue;
    auto it = byTag.find(tag);
    if (it == byTag.end()) {
      bad += tag + ": a package under a tag the unit does not have\n";
      continue;
    }
    // Noted before loading, so a package that fails to load is reported for that alone and not
    // also as missing.
    present.insert(tag);
    rt::LoadResult r = course.loader().loadNow("U1/" + tag);
    if (!r) {
      bad += tag + ": does not load: " + r.error + "\n";
      continue;
    }
    player::PagePlayer* page = player::pagePlayerOf(*r.movie);
    if (!page) {
      bad += tag + ": no page player runs it\n";
      continue;
    }
    bad += problemsOf(page->row(), *it->second);
    const nlohmann::json& tables = r.movie->package->tables();
    // A package without an "activity" table counts as narrated, which is how the empty kNarrated
    // is matched.
    std::string kind = tables.contains("activity") ? tables["activity"].get<std::string>() : kNarrated;
    if (kind != it->second->kind)
      bad += tag + ": it names the activity \"" + kind + "\", not \"" + it->second->kind + "\"\n";
  }
  for (const auto& p : unitPages())
    if (!present.count(p.tag)) bad += p.tag + ": the page has no package\n";
  return bad;
}

TEST(LessonPageList, HoldsTheUnitsNinetyFiveTags) {
  std::vector<std::string> tags;
  for (const auto& p : unitPages()) tags.push_back(p.tag);
  // An ASSERT, because the fixed indexes below would read past the end of a shorter list. Seven
  // lessons of twelve fill 0 to 83, so 84 is the first page of lesson 8.
  ASSERT_EQ(tags.size(), 95u);
  EXPECT_EQ(tags.front(), "L1P1");
  EXPECT_EQ(tags[83], "L7P12");
  EXPECT_EQ(tags[84], "L8P1");
  EXPECT_EQ(tags.back(), "L8P11");
  EXPECT_EQ(std::set<std::string>(tags.begin(), tags.end()).size(), tags.size());
}

TEST(LessonPageList, EveryLessonPackageIsAPageOfTheUnitWithTheRowItsTagAsksFor) {
  // Comparing the text with "" prints every problem at once when the test fails.
  EXPECT_EQ(lessonPageProblems(COURSE_CONTENT_DIR), "");
}

// A content folder that is the real one but for the files a fault puts in or takes out.
class FaultyContent {
 public:
  FaultyContent() : dir_(fs::temp_directory_path() / ("course-pages-" + std::to_string(std::random_device{}()))) {
    fs::path real = COURSE_CONTENT_DIR;
    fs::create_directories(dir_ / "U1");
    // A link keeps its target as given, so COURSE_CONTENT_DIR has to be an absolute path; a
    // relative one would be looked up from the temporary folder.
    fs::create_directory_symlink(real / "shared", dir_ / "shared");
    for (const auto& e : fs::directory_iterator(real / "U1")) fs::create_symlink(e.path(), dir_ / "U1" / e.path().filename());
  }
  // remove_all deletes links without following them, so the real content stays.
  ~FaultyContent() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  nlohmann::json read(const std::string& tag) const {
    std::ifstream in(dir_ / "U1" / (tag + rt::kPackageExtension));
    return nlohmann::json::parse(in);
  }
  void write(const std::string& tag, const nlohmann::json& doc) {
    fs::path f = dir_ / "U1" / (tag + rt::kPackageExtension);
    // The entry is normally a link to the real package, and opening it for writing would overwrite
    // that package. Removing the link first makes the new file a private copy; where there is no
    // entry, as for L8P12, remove does nothing.
    fs::remove(f);
    std::ofstream(f) << doc.dump();
  }
  void remove(const std::string& tag) { fs::remove(dir_ / "U1" / (tag + rt::kPackageExtension)); }

 private:
  fs::path dir_;
};

TEST(LessonPageList, FindsTheFaultsItIsThereFor) {
  // The reported text is a part of the expected problem line, starting with the tag of the page at
  // fault.
  struct Fault {
    const char* what;
    std::function<void(FaultyContent&)> apply;
    const char* reported;
  };
  const std::vector<Fault> faults = {
      {"a package under L8P12",
       [](FaultyContent& c) {
         // The copy's row is moved to lesson 8 to suit its new file name, which leaves the tag
         // itself as the thing to report.
         auto doc = c.read("L7P12");
         doc["tables"]["page"]["LEX"] = "L8";
         c.write("L8P12", doc);
       },
       "L8P12: a package under a tag the unit does not have"},
      {"a wrong next tag",
       [](FaultyContent& c) {
         // The row is turned into page 10's as a whole, so its next tag becomes L8P11 where the
         // file's tag asks for L8P12. Its own tag, number and back label then mismatch as well.
         auto doc = c.read("L8P11");
         doc["tables"]["page"]["number"] = 10;
         doc["tables"]["page"]["PACTUAL"] = "P10";
         doc["tables"]["page"]["PNEXT"] = "P11";
         doc["tables"]["page"]["backLabel"] = "back10";
         // nlohmann reads a braced list of string-first pairs as an object, so this replaces all
         // the labels with the single entry back10 at 1437.
         doc["symbols"]["main"]["labels"] = {{"back10", 1437}};
         c.write("L8P11", doc);
       },
       "L8P11: its next tag is L8P11"},
      {"a page 12 in the wrong form",
       [](FaultyContent& c) {
         auto doc = c.read("L6P12");
         // Resting on 1805 and leaving on 1806 would suit lessons 3 to 5, but lesson 6 asks for
         // 1806 and 1807.
         doc["tables"]["page"]["rest"] = 1805;
         doc["tables"]["page"]["exit"] = 1806;
         doc["symbols"]["main"]["labels"] = {{"back12", 1806}};
         c.write("L6P12", doc);
       },
       "L6P12: it is not a closing page resting on 1806"},
      {"a page without its package", [](FaultyContent& c) { c.remove("L5P7"); },
       "L5P7: the page has no package"},
      {"setup closes in the wrong order",
       [](FaultyContent& c) {
         auto doc = c.read("L6P2");
         auto& steps = doc["tables"]["page"]["extraSteps"];
         // The tag asks for randy.pico before casp.cara.boca; the swap keeps both closes and
         // changes only their order.
         std::swap(steps[0], steps[1]);
         c.write("L6P2", doc);
       },
       "L6P2: its mute and setup frames close other clips"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    // A new folder for each fault, so no change carries over to the next one.
    FaultyContent content;
    f.apply(content);
    std::string problems = lessonPageProblems(content.dir());
    // Looks for the line within the text rather than comparing the whole, since one fault can
    // raise several problems.
    EXPECT_NE(problems.find(f.reported), std::string::npos) << problems;
  }
}

}  // namespace
