// The double under a classroom: many children at once on loopback, a long
// history of reports, and the journal that keeps them across a crash.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "tests/tools/classroom_load.h"
#include "tools/platform-double/double_server.h"

namespace platform_double {
namespace {

using nlohmann::json;

const HeaderList kHeaders = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", "/soap/action/query"}};

Reply time_report(PlatformDouble& d, int n) {
  return d.handle("POST", "/ws/ana", kHeaders,
                  double_test::soap_request("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"},
                                                               {"id_modulo", "10"}, {"id_unidad", "11"}, {"paso", "1"},
                                                               {"nombre_paso", std::to_string(1 + n % 12)},
                                                               {"Ttotal", std::to_string(n)}}));
}

// A data file in a temporary folder, and doubles started from it and its state file.
struct Files {
  double_test::TempDir dir;
  std::string data = dir.file("data.json"), state = dir.file("state.json"), notes;
  explicit Files(const json& doc = double_test::small_document()) { double_test::write_text(data, doc.dump()); }
  std::unique_ptr<PlatformDouble> start() { return PlatformDouble::from_files(data, state, notes); }
};

std::set<std::string> totals(const json& child) {
  std::set<std::string> out;
  for (const json& t : child["times"]) out.insert(t["Ttotal"].get<std::string>());
  return out;
}

TEST(DoubleClassroom, SixtyFourChildrenAtOnceGetEveryAnswerRight) {
  constexpr int kChildren = 64, kRequests = 75;
  Files f(double_test::classroom_document(kChildren));
  auto logic = f.start();
  DoubleServer server(*logic);
  std::string error;
  const int port = server.bind("127.0.0.1", 0, error);
  ASSERT_GT(port, 0) << error;
  std::thread serving([&] { server.run(); });
  server.wait_until_running();
  auto result = double_test::run_classroom(port, kChildren, kRequests);
  server.stop();
  serving.join();

  std::string faults;
  for (const auto& f : result.faults) faults += f + "\n";
  EXPECT_TRUE(result.faults.empty()) << faults;
  EXPECT_EQ(result.answers, kChildren * kRequests);
  // Every child's reports were kept, each once, and survive a new start.
  const json doc = logic->document();
  logic.reset();  // gone without a save; a compaction under way has ended
  EXPECT_EQ(f.start()->document(), doc);
  for (int i = 0; i < kChildren; ++i) {
    std::set<std::string> want;
    for (int n = 3; n < kRequests - 1; ++n)
      if (n % 3 != 0) want.insert(double_test::classroom_user(i) + "-" + std::to_string(n));
    const json& child = doc["children"][i];
    EXPECT_EQ(child["times"].size(), want.size()) << i;
    EXPECT_EQ(totals(child), want) << i;
    EXPECT_FALSE(child["session_open"].get<bool>()) << i;
  }
}

// What a report writes to the disk does not grow with the history: the
// journal takes one line per report, and the snapshot is rewritten ever more
// rarely as it grows.
TEST(DoubleClassroom, TimeReportsCostTheSameWithALongHistory) {
  Files f;
  auto d = f.start();
  constexpr int kEarly = 1000, kAll = 10000;
  std::uint64_t early = 0;
  for (int n = 0; n < kAll; ++n) {
    ASSERT_EQ(time_report(*d, n).status, 200);
    if (n + 1 == kEarly) early = d->persisted_bytes();
  }
  const double per_early = static_cast<double>(early) / kEarly;
  const double per_all = static_cast<double>(d->persisted_bytes()) / kAll;
  EXPECT_LT(per_all, 2 * per_early) << per_early << " bytes a report over the first " << kEarly << ", " << per_all
                                    << " over " << kAll;
  d.reset();  // gone without a save; a compaction under way has ended
  auto again = f.start();
  EXPECT_TRUE(f.notes.empty()) << f.notes;
  EXPECT_EQ(again->document()["children"][0]["times"].size(), static_cast<std::size_t>(kAll));
}

TEST(DoubleJournal, ATornLastLineIsLeftOutAndTheRestKept) {
  Files f;
  {
    auto d = f.start();
    for (int n = 0; n < 3; ++n) time_report(*d, n);
  }
  // A double killed in the middle of a line.
  const std::string journal = StateJournal::journal_path(f.state);
  double_test::write_text(journal, double_test::read_text(journal) + "{\"seq\": 4, \"child\": \"an");
  auto d = f.start();
  EXPECT_TRUE(f.notes.empty()) << f.notes;
  EXPECT_EQ(totals(d->document()["children"][0]), (std::set<std::string>{"0", "1", "2"}));
  // Started again from one clean file: later reports are kept after the three.
  time_report(*d, 3);
  auto next = f.start();
  EXPECT_EQ(totals(next->document()["children"][0]), (std::set<std::string>{"0", "1", "2", "3"}));
}

TEST(DoubleJournal, AKillBetweenSnapshotAndEmptiedJournalReplaysNothingTwice) {
  Files f;
  const std::string journal = StateJournal::journal_path(f.state);
  std::string lines;
  {
    auto d = f.start();
    for (int n = 0; n < 3; ++n) time_report(*d, n);
    lines = double_test::read_text(journal);
    d->save();  // the snapshot now holds the three
    time_report(*d, 3);
  }
  // As if the journal had not been emptied: the three old lines come before the fourth.
  double_test::write_text(journal, lines + double_test::read_text(journal));
  auto d = f.start();
  EXPECT_EQ(d->document()["children"][0]["times"].size(), 4u);
  EXPECT_EQ(totals(d->document()["children"][0]), (std::set<std::string>{"0", "1", "2", "3"}));
}

// A double killed while a journal it had set aside was being folded into
// the snapshot: before the new snapshot was written, and after it but before
// the set-aside lines were removed. Either way each change is there once.
TEST(DoubleJournal, AKillDuringACompactionReplaysEachChangeOnce) {
  for (bool snapshot_written : {false, true}) {
    SCOPED_TRACE(snapshot_written ? "snapshot written" : "snapshot not written");
    Files f;
    const std::string journal = StateJournal::journal_path(f.state);
    const std::string set_aside = StateJournal::set_aside_path(f.state);
    {
      auto d = f.start();
      for (int n = 0; n < 3; ++n) time_report(*d, n);
      const std::string lines = double_test::read_text(journal);
      if (snapshot_written) d->save();  // the snapshot holds the three
      double_test::write_text(set_aside, lines);
      double_test::write_text(journal, "");
      time_report(*d, 3);  // into the new journal
    }
    auto d = f.start();
    EXPECT_TRUE(f.notes.empty()) << f.notes;
    EXPECT_EQ(d->document()["children"][0]["times"].size(), 4u);
    EXPECT_EQ(totals(d->document()["children"][0]), (std::set<std::string>{"0", "1", "2", "3"}));
    // Started again from one file, set-aside lines gone.
    EXPECT_FALSE(std::filesystem::exists(set_aside));
  }
}

// Past the size at which the journal is compacted, the compaction happens
// beside the answers: reports go on into a new journal meanwhile, and a new
// start finds every one of them, the snapshot holding the first ones.
TEST(DoubleJournal, ACompactedJournalKeepsEveryReport) {
  Files f;
  constexpr int kReports = 2000;  // a journal line holds the child's modules: well past a megabyte
  {
    auto d = f.start();
    for (int n = 0; n < kReports; ++n) ASSERT_EQ(time_report(*d, n).status, 200);
  }
  std::string error;
  auto snapshot = load_document_file(f.state, error);
  ASSERT_TRUE(snapshot) << error;
  EXPECT_GT((*snapshot)["children"][0]["times"].size(), 0u);
  auto d = f.start();
  EXPECT_TRUE(f.notes.empty()) << f.notes;
  std::set<std::string> want;
  for (int n = 0; n < kReports; ++n) want.insert(std::to_string(n));
  EXPECT_EQ(totals(d->document()["children"][0]), want);
  EXPECT_EQ(d->document()["children"][0]["times"].size(), static_cast<std::size_t>(kReports));
}

TEST(DoubleJournal, TemporariesOfGoneProcessesAreRemovedAtStart) {
  Files f;
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = f.state + ".tmp." + std::to_string(gone);
  const std::string live = f.state + ".tmp." + std::to_string(::getppid());  // a process that runs
  const std::string other = f.dir.file("notes.json.tmp." + std::to_string(gone));
  for (const auto& f : {stale, live, other}) double_test::write_text(f, "{ half a docu");
  f.start();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(other));  // not the double's
}

}  // namespace
}  // namespace platform_double
