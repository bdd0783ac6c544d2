// Every package in content/ that carries a cue sheet keeps the form its page
// states; every page package loads with the player's engine and behaviours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/register_all.h"
#include "page_world.h"
#include "runtime/package.h"
#include "runtime/symbol.h"
#include "tests/player/cue_form.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Keys are paths relative to the content root, such as "U1/L1P3.json", so a failure can name the
// file. Files that do not parse, or that hold no cue sheet, are passed over here.
std::map<std::string, json> packagesWithSheets() {
  std::map<std::string, json> out;
  for (const auto& e : fs::recursive_directory_iterator(playertest::realContentDir())) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    // Only the immediate parent folder's name is compared, at whatever depth the walk has reached.
    if (e.path().parent_path().filename() == "shared") continue;
    std::ifstream in(e.path());
    // With the last argument false, a failed parse yields a discarded value instead of throwing,
    // so one malformed file does not end the walk. That is why is_discarded() is tested before the
    // document is used.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("tables")) continue;
    const json& t = doc["tables"];
    if (t.is_object() && t.contains("cues")) out[fs::relative(e.path(), playertest::realContentDir()).string()] = t;
  }
  return out;
}

// The tables of every page package of the unit, by tag.
const std::map<std::string, json>& unitPages() {
  // Built once, on the first call, and kept until the program ends. The map is const, so pointers
  // into it, such as those unitLookup hands out, stay valid throughout the run.
  static const std::map<std::string, json> pages = [] {
    std::map<std::string, json> out;
    for (const auto& e : fs::directory_iterator(fs::path(playertest::realContentDir()) / "U1")) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      json doc = json::parse(in, nullptr, false);
      // value() throws on anything that is not an object, and a discarded parse is not one, so the
      // discard test has to come first.
      if (doc.is_discarded() || doc.value("kind", "") != player::kPageEngine || !doc.contains("tables")) continue;
      // The stem drops the extension: "L5P2.json" is stored as "L5P2", the form that the fault
      // tables use and that loadNow takes after "U1/".
      out[e.path().stem().string()] = doc["tables"];
    }
    return out;
  }();
  return pages;
}

// An unknown tag gives a null pointer rather than an exception, which lets the form check report
// the absent page as a problem of its own. The pointers lead into the unitPages map, so callers
// neither own nor free them.
playertest::PageTablesLookup unitLookup() {
  return [](const std::string& tag) -> const json* {
    auto it = unitPages().find(tag);
    return it == unitPages().end() ? nullptr : &it->second;
  };
}

TEST(ContentCueSheets, EachKeepsTheFormItsPageStates) {
  auto sheets = packagesWithSheets();
  // The floor also keeps the test from passing on an empty folder, where the loop below would
  // check nothing.
  ASSERT_GE(sheets.size(), 5u);  // at least the sheets of lessons 1 and 2
  std::map<std::string, std::string> byKey;
  for (const auto& [file, tables] : sheets) {
    for (const auto& problem : playertest::checkCueForm(tables, unitLookup())) ADD_FAILURE() << file << ": " << problem;
    // Only sheets that state "unique": true are compared with one another; an absent flag counts
    // as false. The tables are const here, so contains() must guard the lookup of cueForm.
    if (!tables.contains("cueForm") || !tables["cueForm"].value("unique", false)) continue;
    std::string key = playertest::shiftFreeKey(player::readCueSheet(tables["cues"]));
    // emplace leaves an existing entry alone, so a third copy of a sheet is also reported against
    // the first file that carried it, first in path order.
    auto [it, fresh] = byKey.emplace(key, file);
    EXPECT_TRUE(fresh) << file << " carries the same sheet as " << it->second << " (up to a shift)";
  }
}

// Activity pages bind their activity's engine and clip kinds too.
void registerActivities(playertest::World& w) { app::registerKinds(w.registry, w.activities, w.ctx); }

TEST(ContentPages, EveryPagePackageLoads) {
  playertest::World w(playertest::realContentDir());
  registerActivities(w);
  int pages = 0;
  for (const auto& e : fs::directory_iterator(fs::path(playertest::realContentDir()) / "U1")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || doc.value("kind", "") != player::kPageEngine) continue;
    ++pages;
    // The load result is checked with EXPECT, so one run lists each page that fails, not just the
    // first.
    rt::LoadResult r = w.loader.loadNow("U1/" + e.path().stem().string());
    EXPECT_TRUE(r) << r.error;
  }
  // Without this count, a wrong folder or a changed engine name would skip each file and the test
  // would pass with nothing loaded.
  EXPECT_GE(pages, 12);
}

// A cue on a clip the page does not hold would only write a debug line as
// the page plays: the content check refuses it instead.
TEST(ContentPages, EveryCueActsOnAClipItsPageHolds) {
  playertest::World w(playertest::realContentDir());
  registerActivities(w);
  for (const auto& [tag, tables] : unitPages()) {
    rt::LoadResult r = w.loader.loadNow("U1/" + tag);
    // This must be an ASSERT, because the next line dereferences r.movie.
    ASSERT_TRUE(r) << r.error;
    for (const auto& problem : playertest::missingCueTargets(*rt::packageOf(*r.movie))) ADD_FAILURE() << tag << ": " << problem;
  }
}

// The package with one change to its tables; the package it was copied from keeps its own.
void editTables(rt::Package& p, const std::function<void(json&)>& edit) {
  // The edit is made on a separate copy of the tables and handed back whole through setTables.
  json t = p.tables();
  edit(t);
  p.setTables(std::move(t));
}

TEST(ContentPages, AMissingCueTargetIsFound) {
  playertest::World w(playertest::realContentDir());
  rt::LoadResult r = w.loader.loadNow("U1/L5P2");
  ASSERT_TRUE(r) << r.error;
  rt::Package pkg = *rt::packageOf(*r.movie);
  // The unchanged page must have no problems, or the faults below would prove nothing when they
  // report one.
  ASSERT_TRUE(playertest::missingCueTargets(pkg).empty());
  struct Fault {
    const char* what;
    std::function<void(rt::Package&)> apply;
  };
  // A cue is an array with its kind first and its clip second, and indexes count from zero:
  // ["cues"][5]["cues"][0][1] is the clip of the first cue in the sixth row. These edits depend on
  // the order of rows in L5P2.
  std::vector<Fault> faults = {
      {"a cue on a clip the page never holds",
       [](rt::Package& p) { editTables(p, [](json& t) { t["cues"][5]["cues"][0][1] = "cabeza.nariz"; }); }},
      {"a setup close on a clip the page never holds",
       [](rt::Package& p) { editTables(p, [](json& t) { t["page"]["extraSteps"][0]["target"] = "randy.pico"; }); }},
      {"the talking head placed only after the cues begin", [](rt::Package& p) {
         // Copying a Package copies the pointer to its main symbol, not the symbol. The symbol is
         // cloned before its placements change; otherwise the edit would reach pkg and every fault
         // tried after this one.
         auto main = std::make_shared<rt::Symbol>(*p.main);
         for (auto& pl : main->placements)
           if (pl.name == "cabeza") pl.first = 400;
         p.main = main;
       }},
  };
  for (auto& f : faults) {
    rt::Package broken = pkg;
    f.apply(broken);
    EXPECT_FALSE(playertest::missingCueTargets(broken).empty()) << f.what;
  }
}

// The check itself catches faults of the kinds it is there for.
json l1p3() {
  std::ifstream in(fs::path(playertest::realContentDir()) / "U1" / "L1P3.json");
  // parse throws on bad input here, so a broken L1P3 fails the test at once. The return value is
  // copied out before the temporary document is destroyed.
  return json::parse(in)["tables"];
}

TEST(CueFormCheck, FindsBrokenSheets) {
  ASSERT_TRUE(playertest::checkCueForm(l1p3()).empty());
  struct Fault {
    const char* what;
    std::function<void(json&)> apply;
  };
  // Dropping "a cue" erases the whole sixth row, with all its cues. The overlong turn moves two
  // rows, to 91 and 95, so that the later one still follows the earlier.
  std::vector<Fault> faults = {
      {"an ArmPlay one frame late", [](json& t) { t["cues"][8]["frame"] = 356; }},
      {"a cue dropped", [](json& t) { t["cues"].erase(t["cues"].begin() + 5); }},
      {"mouth and arm swapped", [](json& t) { std::swap(t["cues"][8]["cues"][0], t["cues"][8]["cues"][1]); }},
      {"a cue on the report frame", [](json& t) { t["cues"].push_back({{"frame", 2252}, {"cues", {{"MouthClose", "casp.cara.boca"}}}}); }},
      {"a Wait", [](json& t) { t["cues"][1]["cues"].push_back({"Wait"}); }},
      {"a turn too long", [](json& t) { t["cues"][2]["frame"] = 91; t["cues"][3]["frame"] = 95; }},
      {"the form stated differently", [](json& t) { t["cueForm"]["byKind"]["ArmPose"] = 7; }},
      {"no stated form", [](json& t) { t.erase("cueForm"); }},
  };
  for (auto& f : faults) {
    // The sheet is read afresh for each fault, so that changes do not pile up and each problem
    // comes from a single edit.
    json t = l1p3();
    f.apply(t);
    EXPECT_FALSE(playertest::checkCueForm(t).empty()) << f.what;
  }
}

TEST(CueFormCheck, TeacherPairsAndAlternation) {
  // A small valid sheet built by hand: both rows pair a body cue with a mouth cue, and the first
  // row closes. The rows are parsed from text because a braced list of string pairs would become a
  // JSON object instead of an array of arrays.
  json teacher = {{"page", {{"LEX", "L1"}, {"PACTUAL", "P2"}, {"PNEXT", "P3"}, {"number", 2}, {"report", 900},
                            {"withoutScript", 0}, {"nextPage", 901}, {"exit", 902}, {"backLabel", "back2"}}},
                  {"cues", json::parse(R"([{"frame": 10, "cues": [["BodyStop", "profe"], ["MouthClose", "profe.boca"]]},
                                           {"frame": 20, "cues": [["BodyPlay", "profe"], ["MouthOpen", "profe.boca"]]}])")},
                  {"cueForm", {{"teacherPairs", {{"body", "profe"}, {"mouth", "profe.boca"}}}, {"firstCueCloses", true}}}};
  EXPECT_TRUE(playertest::checkCueForm(teacher).empty());
  json bodyOnly = teacher;
  // Removes the MouthOpen at frame 20, leaving BodyPlay without its partner.
  bodyOnly["cues"][1]["cues"].erase(1);
  EXPECT_FALSE(playertest::checkCueForm(bodyOnly).empty());
  json opensFirst = teacher;
  // Only the cue lists change places; the frames stay at 10 and 20. Both pairs remain whole, but
  // the sheet now begins with BodyPlay and MouthOpen, against firstCueCloses.
  std::swap(opensFirst["cues"][0]["cues"], opensFirst["cues"][1]["cues"]);
  EXPECT_FALSE(playertest::checkCueForm(opensFirst).empty());

  json talker = teacher;
  talker["cues"] = json::parse(R"([{"frame": 3, "cues": [["MouthClose", "casp.cara.boca"]]},
                                   {"frame": 20, "cues": [["MouthOpen", "casp.cara.boca"]]},
                                   {"frame": 40, "cues": [["MouthClose", "casp.cara.boca"]]}])");
  // Assigning cueForm replaces it whole, so the teacher rules no longer apply. The gaps are 20 - 3
  // = 17 and 40 - 20 = 20 frames, both within 12 to 27.
  talker["cueForm"] = {{"alternate", {{"mouth", "casp.cara.boca"}}}, {"gaps", {{"mouth", "casp.cara.boca"}, {"min", 12}, {"max", 27}}}};
  EXPECT_TRUE(playertest::checkCueForm(talker).empty());
  json twoOpens = talker;
  // The cues now run close, open, open. The frames are untouched, so the gaps still fit and the
  // alternation is what breaks.
  twoOpens["cues"][2]["cues"][0][0] = "MouthOpen";
  EXPECT_FALSE(playertest::checkCueForm(twoOpens).empty());
  json longGap = talker;
  // The first gap becomes 35 - 3 = 32, above the maximum of 27, and the second 40 - 35 = 5, below
  // the minimum of 12. The close, open, close order is kept.
  longGap["cues"][1]["frame"] = 35;
  EXPECT_FALSE(playertest::checkCueForm(longGap).empty());
}

}  // namespace

namespace {

// Returns a reference into the tables, so an assignment through it edits the sheet in place. Do
// not hold it across an insert or erase of rows, which may move them.
json& rowAt(json& tables, int frame) {
  for (auto& r : tables["cues"])
    if (r["frame"] == frame) return r;
  // Throwing makes a fault fail loudly when the page's content changes and the frame it relies on
  // is gone.
  throw std::runtime_error("no row at frame " + std::to_string(frame));
}

// Keeps the rows in ascending frame order: the new row goes before the first one whose frame is
// equal or greater, or at the end if there is none.
void insertRow(json& tables, int frame, json cues) {
  auto& rows = tables["cues"];
  auto it = rows.begin();
  while (it != rows.end() && (*it)["frame"].get<int>() < frame) ++it;
  rows.insert(it, json{{"frame", frame}, {"cues", std::move(cues)}});
}

// Each fault, made on a copy of a real page's tables, is reported by the rule that guards against it.
TEST(CueFormCheck, FindsFaultsInTheDialogueTeacherAndSharedSheets) {
  struct Fault {
    const char* what;
    const char* tag;
    std::function<void(json&)> apply;
    const char* reported;
  };
  // Each fault relies on frames that its page really has. Swapping the cues of rows 506 and 518 in
  // L5P2, for example, leaves both frames in place and changes only what happens at them.
  const std::vector<Fault> faults = {
      {"a shared row moved one frame", "L5P11", [](json& t) { rowAt(t, 1002)["frame"] = 1003; }, "moved by -43"},
      {"an extra row dropped", "L5P11",
       [](json& t) {
         auto& rows = t["cues"];
         for (auto it = rows.begin(); it != rows.end(); ++it)
           if ((*it)["frame"] == 1465) {
             // erase invalidates the iterator, so the loop must stop right after it.
             rows.erase(it);
             break;
           }
       },
       "a stated extra row that the sheet does not have"},
      {"an unlisted break", "L5P2",
       [](json& t) { std::swap(rowAt(t, 506)["cues"], rowAt(t, 518)["cues"]); }, "not a stated break"},
      {"a stated break the rows do not make", "L5P2", [](json& t) { t["cueForm"]["rowBreaks"].push_back(390); },
       "a stated break"},
      {"both mouths opened in one row", "L5P2",
       [](json& t) { rowAt(t, 390)["cues"].push_back({"MouthOpen", "casp.cara.boca"}); }, "two mouths talk at once"},
      {"a row of the second range moved", "L7P11", [](json& t) { rowAt(t, 401)["frame"] = 402; }, "moved by 36"},
      {"a sheet unlike the one it states it equals", "L8P6", [](json& t) { rowAt(t, 300)["frame"] = 301; },
       "not L5P5"},
      {"a teacher row with a narrator cue", "L8P2",
       [](json& t) { rowAt(t, 373)["cues"].push_back({"MouthClose", "casp.cara.boca"}); }, "two talkers"},
      {"an unlisted beak repeat", "L6P2", [](json& t) { insertRow(t, 430, json::array({json::array({"MouthClose", "randy.pico"})})); },
       "not a stated repeat"},
      {"a listed repeat the rows do not make", "L4P3", [](json& t) { t["cueForm"]["talkers"][0]["repeats"] = {963}; },
       "that the rows do not make"},
      {"a talker's last cue of the wrong kind", "L5P5", [](json& t) { t["cues"].erase(t["cues"].end() - 1); },
       "the last cue on casp.cara.boca"},
      {"a rule the check does not know", "L4P2", [](json& t) { t["cueForm"]["sameMood"] = true; }, "does not know"},
      {"a page that is not there", "L5P11", [](json& t) { t["cueForm"]["sharedRows"][0]["page"] = "L9P2"; },
       "no page L9P2"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    // The edit works on a copy, so the cached pages stay as loaded. The lookup keeps serving those
    // unedited tables, which is what lets a changed L8P6 be found to differ from L5P5.
    json t = unitPages().at(f.tag);
    ASSERT_TRUE(playertest::checkCueForm(t, unitLookup()).empty());
    f.apply(t);
    auto problems = playertest::checkCueForm(t, unitLookup());
    ASSERT_FALSE(problems.empty());
    // The problems are joined so that the expected text may come from any of them, and a mismatch
    // prints them all. Matching the text ensures the intended rule spoke, not merely some rule.
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_NE(all.find(f.reported), std::string::npos) << all;
  }
}

// The pick-one pages whose options act by data: each package's stops, and each
// class its page places with the step its params give (the label it moves
// the page to, the frame it acts at, what it hides, starts or answers the
// pointer with).
TEST(ContentPages, ThePickOneOptionClassesCarryTheirSteps) {
  struct Class {
    std::string name;
    json params;  // the params the class must carry (others may follow)
  };
  struct Page {
    std::string tag;
    std::vector<int> waits;
    std::vector<Class> classes;
  };
  // For example, jump("p2", 67) gives {"label": "p2", "playFrom": "in", "actAt": 67}.
  auto jump = [](const char* label, int at) {
    return json{{"label", label}, {"playFrom", "in"}, {"actAt", at}};
  };
  auto hides = [](const char* label) { return json{{"label", label}, {"hide", "alternativaMala"}}; };
  // The waits must match the sheet exactly, in number and order, while the classes are only those
  // listed; a page may place others.
  const std::vector<Page> pages{
      {"L6P10", {494, 566, 643, 737, 851, 947},
       {{"S_80", jump("p2", 67)}, {"S_82", jump("p1", 65)}, {"S_85", jump("p3", 67)}, {"mal2_86", jump("p2-2", 65)},
        {"S_88", jump("p4", 67)}, {"mal3_89", jump("p3-2", 65)}, {"S_91", jump("p5", 67)},
        {"mal4_92", jump("p4-2", 65)}, {"S_94", jump("p6", 67)}, {"mal5_95", jump("p5-2", 65)},
        {"S_97", jump("fin", 67)}}},
      {"L6P3", {424, 478, 540, 596, 647, 715},
       {{"S_74", hides("bien1")}, {"S_76", {{"label", "p1"}, {"playFrom", "in"}}}, {"S_79", hides("bien2")},
        {"S_83", hides("bien3")}, {"S_85", hides("bien4")}, {"S_88", hides("bien5")}, {"S_91", hides("bien6")},
        {"S_92", {{"label", "p6"}, {"hide", "alternativaMala"}, {"playFrom", "in"}, {"actAt", 27}}}}},
      {"L8P8", {830, 957, 1107},
       {{"alternativaBuena_mc_78", {{"start", "bien_mc"}, {"over", "overBoton"}}},
        {"alternativaMala_mc_76", {{"start", "mal_mc"}, {"over", "overBoton"}}},
        {"good_84", {{"labelFrom", "nextLabel"}, {"last", 70}}}}},
      {"L8P4", {544, 593, 651, 705, 770, 841, 893, 942, 981, 1030},
       {{"seleccionBien_btn_86", {{"start", "bien_mc"}}},
        {"seleccionMal_btncopia_96", {{"start", "mal_mc"}, {"label", "p1"}}},
        {"S_83", {{"labelFrom", "nextLabel"}, {"last", 63}}},
        {"audio_drag_nok_mc10_144", {{"label", "p10"}, {"last", 134}}}}},
      {"L8P5", {580, 688, 778, 896, 990, 1093},
       {{"S_113", {{"label", "bien1"}}}, {"S_109", jump("p1", 27)}, {"S_150", {{"label", "bien6"}}},
        {"S_151", jump("p6", 27)}}},
  };
  playertest::World w(playertest::realContentDir());
  registerActivities(w);
  for (const Page& p : pages) {
    rt::LoadResult r = w.loader.loadNow("U1/" + p.tag);
    ASSERT_TRUE(r) << r.error;
    const rt::Package& pkg = *rt::packageOf(*r.movie);
    std::vector<int> waits;
    // The frame is added once per Wait cue, in sheet order, so a second Wait in one row would show
    // up as a repeated frame.
    for (const auto& row : pkg.tables()["cues"])
      for (const auto& c : row["cues"])
        if (c[0] == "Wait") waits.push_back(row["frame"].get<int>());
    EXPECT_EQ(waits, p.waits) << p.tag;
    for (const Class& c : p.classes) {
      auto found = pkg.symbols.find(c.name);
      // A symbol may have no params, so both the lookup and the pointer are tested before the
      // dereferences below.
      ASSERT_TRUE(found != pkg.symbols.end() && found->second->params) << p.tag << ": " << c.name;
      const rt::SymbolPtr& sym = found->second;
      // A param the symbol lacks reads as null, which equals none of the listed values, so it is
      // reported by name as a mismatch instead of throwing.
      for (auto it = c.params.begin(); it != c.params.end(); ++it)
        EXPECT_EQ(sym->params->value(it.key(), json()), it.value()) << p.tag << ": " << c.name << "." << it.key();
    }
  }
}

}  // namespace
