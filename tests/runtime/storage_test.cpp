/*
 * Checks that `rt::Storage` keeps named JSON records in a directory and never swaps a good file
 * for a bad one. Each test gets its own temporary directory, changes a record in memory through
 * `open` and `set`, and writes it with `flush`. What reached the disk is then judged in two ways:
 * by reading the file's bytes, or by opening the name through a second `Storage`, which cannot see
 * the first one's memory. Further tests cover damaged files, size and nesting limits, an
 * interrupted write, refused names and the choice of default directory.
 */
#include "runtime/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "runtime/debug.h"
#include "runtime/table_reader.h"

namespace fs = std::filesystem;

namespace {

struct StorageFixture : ::testing::Test {
  fs::path dir;
  StorageFixture() {
    std::string tmpl = (fs::temp_directory_path() / "storage_test_XXXXXX").string();
    // `mkdtemp` replaces the six X's in the buffer it is given, so it needs a writable string and
    // not a literal. The pointer it returns is that same buffer, which `dir` copies before `tmpl`
    // goes away.
    dir = ::mkdtemp(tmpl.data());
  }
  ~StorageFixture() override { fs::remove_all(dir); }
  // Reads in binary so that comparisons hold byte for byte. A file that cannot be opened reads as
  // an empty string.
  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void put(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary);
    out << s;
  }
  // Counts direct entries only, subdirectories included, without going into them.
  int filesIn(const fs::path& d) const {
    int n = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(d)) ++n;
    return n;
  }
};

TEST_F(StorageFixture, ValuesSurviveANewStorageAndMissingDiffersFromNull) {
  {
    // The inner scope ends before the second `Storage` is built, so the values checked below can
    // only come from disk.
    rt::Storage st(dir / "app");
    auto rec = st.open("game");
    ASSERT_TRUE(rec);
    EXPECT_FALSE(rec->get("volume").has_value());
    rec->set("volume", 0);
    // `nullptr` is stored as a JSON null: the key is then present with a null value, unlike a key
    // never set, for which `get` returns an empty optional.
    rec->set("max_score", nullptr);
    EXPECT_TRUE(rec->flush());
  }
  rt::Storage again(dir / "app");
  auto rec = again.open("game");
  ASSERT_TRUE(rec->get("volume").has_value());
  EXPECT_EQ(*rec->get("volume"), 0);
  ASSERT_TRUE(rec->has("max_score"));
  EXPECT_TRUE(rec->get("max_score")->is_null());
  EXPECT_FALSE(rec->has("other"));
  EXPECT_FALSE(rec->get("other").has_value());
}

TEST_F(StorageFixture, OpeningTheSameNameSharesOneRecord) {
  rt::Storage st(dir);
  auto a = st.open("game");
  auto b = st.open("game");
  a->set("volume", 1);
  // Comparing the pointers shows one shared object, so two holders cannot overwrite each other's
  // changes from separate copies.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(*b->get("volume"), 1);
}

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. `content` is a `std::string` because one case contains a NUL byte.
struct BadFile {
  const char* name;
  std::string content;
  bool exists;
};

class StorageBadFiles : public StorageFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(StorageBadFiles, ReadAsEmptyAndKeptUntilASuccessfulWrite) {
  const auto& c = GetParam();
  fs::path file = dir / "game.json";
  if (c.exists) put(file, c.content);
  rt::Storage st(dir);
  auto rec = st.open("game");
  ASSERT_TRUE(rec);
  EXPECT_TRUE(rec->data().empty());
  rec->set("volume", 1);  // changed in memory only
  if (c.exists) {
    // Neither opening nor `set` may touch the unreadable file; its bytes stay until `flush`
    // replaces them.
    EXPECT_EQ(slurp(file), c.content);
  }
  ASSERT_TRUE(rec->flush());
  rt::Storage fresh(dir);
  EXPECT_EQ(*fresh.open("game")->get("volume"), 1);
}

// The binary case passes its length, 4, since the literal would otherwise end at its leading NUL.
// The oversized case wraps `kMaxRecordBytes` characters in 8 more bytes of JSON. `1e999` is valid
// JSON grammar but does not fit a double.
INSTANTIATE_TEST_SUITE_P(Files, StorageBadFiles,
                         ::testing::Values(BadFile{"missing", "", false}, BadFile{"empty", "", true},
                                           BadFile{"truncated", "{\"volume\": 1, \"max_", true},
                                           BadFile{"not_an_object", "[1, 2, 3]", true},
                                           BadFile{"plain_number", "7", true},
                                           BadFile{"binary", std::string("\0\xff\xfe{", 4), true},
                                           BadFile{"nested_far_too_deep", "{\"x\":" + std::string(100000, '[') +
                                                                              std::string(100000, ']') + "}",
                                                   true},
                                           BadFile{"past_the_size_limit",
                                                   "{\"x\":\"" + std::string(rt::Storage::kMaxRecordBytes, 'x') + "\"}",
                                                   true},
                                           BadFile{"number_past_a_double", "{\"x\":1e999}", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// `levels` lists one inside the other, built without recursion.
nlohmann::json nestedLists(std::size_t levels) {
  nlohmann::json top = nlohmann::json::array();
  nlohmann::json* inner = &top;
  for (std::size_t i = 1; i < levels; ++i) {
    // Each list gets a single element, and `inner` moves to it only after the push, so no later
    // push can invalidate the pointer. For `levels` 0 or 1 the result is one empty list.
    inner->push_back(nlohmann::json::array());
    inner = &inner->back();
  }
  return top;
}

// What is written is what a later read accepts: records up to the limits read
// and write back compactly, and a value that would pass them is not written.
TEST_F(StorageFixture, ReadsAndWritesUpToTheLimitsAndWritesNothingPastThem) {
  std::vector<std::string> lines;
  rt::DebugSink old = rt::setDebugSink([&](const std::string& l) { lines.push_back(l); });
  const std::size_t deepest = rt::TableReader::kMaxNesting;
  // The record's own object is one level; its value holds the rest.
  const std::string atTheLimit = "{\"x\":" + std::string(deepest - 1, '[') + std::string(deepest - 1, ']') + "}";
  std::string fullSize = "{\"x\":\"\"}\n";
  // Offset 6 lies just between the quotes of the empty text. The frame is 9 bytes with its
  // newline, so the padding brings the file to exactly `kMaxRecordBytes`: the newline counts
  // towards the limit.
  fullSize.insert(6, rt::Storage::kMaxRecordBytes - fullSize.size(), 'x');
  for (const std::string& text : {atTheLimit + "\n", fullSize}) {
    put(dir / "game.json", text);
    rt::Storage st(dir);
    auto rec = st.open("game");
    ASSERT_TRUE(rec->has("x")) << text.size();
    ASSERT_TRUE(rec->flush());
    EXPECT_EQ(slurp(dir / "game.json"), text) << "written back compactly, byte for byte";
  }
  EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);

  put(dir / "game.json", "{\"volume\":1}");
  rt::Storage st(dir);
  auto rec = st.open("game");
  // Made in place: copying a value two hundred thousand levels deep would itself recurse.
  const std::function<nlohmann::json()> pastTheLimits[] = {
      [&] { return nestedLists(deepest); }, [] { return nestedLists(200000); },
      [] { return nlohmann::json(std::string(rt::Storage::kMaxRecordBytes, 'x')); }};
  // The first value has `deepest` lists, one level too many once the record's object is added. The
  // last has `kMaxRecordBytes` characters before its key and quotes are counted. Each must fail
  // with a single debug line.
  for (const auto& make : pastTheLimits) {
    lines.clear();
    rec->set("x", make());
    EXPECT_FALSE(rec->flush());
    EXPECT_EQ(slurp(dir / "game.json"), "{\"volume\":1}") << "the record on disk stays as it was";
    EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  }
  // Failed flushes do not spoil the record: once the offending value is gone, the next flush
  // succeeds.
  rec->erase("x");
  rec->set("volume", 0);
  EXPECT_TRUE(rec->flush());
  EXPECT_EQ(slurp(dir / "game.json"), "{\"volume\":0}\n");
  rt::setDebugSink(old);
}

TEST_F(StorageFixture, CrashBetweenWriteAndRenameLeavesTheOldRecordIntact) {
  rt::Storage st(dir);
  auto rec = st.open("game");
  rec->set("max_score", 120);
  ASSERT_TRUE(rec->flush());
  std::string before = slurp(dir / "game.json");

  // Makes `flush` stop after the temporary file is written but before it is renamed over the
  // record, so the old file must still hold 120.
  st.simulateCrashBeforeRename(true);
  rec->set("max_score", 999);
  EXPECT_FALSE(rec->flush());
  EXPECT_EQ(filesIn(dir), 2);  // the record and the abandoned temporary file
  EXPECT_EQ(slurp(dir / "game.json"), before);

  rt::Storage afterRestart(dir);
  auto again = afterRestart.open("game");
  EXPECT_EQ(*again->get("max_score"), 120);
  again->set("max_score", 130);
  EXPECT_TRUE(again->flush());
  EXPECT_EQ(*rt::Storage(dir).open("game")->get("max_score"), 130);
  EXPECT_EQ(filesIn(dir), 1);  // the abandoned temporary file is gone
}

TEST_F(StorageFixture, WriteFailureIsReportedAndTheRecordStaysInMemory) {
  fs::path blocker = dir / "file";
  put(blocker, "x");
  // The parent is a regular file, so creating the directory fails whatever rights the test runs
  // with.
  rt::Storage st(blocker / "sub");  // cannot be a directory
  auto rec = st.open("game");
  rec->set("volume", 0);
  EXPECT_FALSE(rec->flush());
  EXPECT_EQ(*rec->get("volume"), 0);
}

TEST_F(StorageFixture, RecordNamesCannotReachOutsideTheDirectory) {
  fs::path inner = dir / "data";
  rt::Storage st(inner);
  for (const char* bad : {"", ".", "..", "../game", "a/b", "/etc/passwd", "game.json", "x y", "é", "a\\b",
                          "name\n"}) {
    EXPECT_FALSE(rt::Storage::validName(bad)) << bad;
    EXPECT_EQ(st.open(bad), nullptr) << bad;
  }
  EXPECT_FALSE(rt::Storage::validName(std::string(65, 'a')));
  for (const char* good : {"game", "Game_2", "max-score"}) EXPECT_TRUE(rt::Storage::validName(good)) << good;
  // `inner` is absent too: neither building the `Storage` nor refusing a name creates the
  // directory.
  EXPECT_EQ(filesIn(dir), 0);
}

TEST_F(StorageFixture, DefaultDirectoryFollowsTheBaseDirectoryRules) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied because the `setenv` calls below may invalidate the pointer from `getenv`. If the
  // variable was unset at the start, the `unsetenv` below already leaves it that way.
  std::string saved = oldXdg ? oldXdg : "";
  const char* home = std::getenv("HOME");
  ::setenv("XDG_DATA_HOME", "/data/home", 1);
  EXPECT_EQ(rt::Storage::defaultDirectory("course"), fs::path("/data/home/course"));
  ::setenv("XDG_DATA_HOME", "relative/dir", 1);
  // A relative `XDG_DATA_HOME` is ignored just as if it were unset, so the path falls back to
  // `.local/share` under the home directory.
  if (home) {
    EXPECT_EQ(rt::Storage::defaultDirectory("course"), fs::path(home) / ".local/share/course");
  }
  ::unsetenv("XDG_DATA_HOME");
  if (home) {
    EXPECT_EQ(rt::Storage::defaultDirectory("course"), fs::path(home) / ".local/share/course");
  }
  if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
