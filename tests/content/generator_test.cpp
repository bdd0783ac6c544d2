// The packages are generated: each one comes back byte for byte from its
// descriptor, no package outlives its descriptor, and a faulty descriptor stops
// the generator with the file and the field named.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = COURSE_SOURCE_DIR;

// Folders the generator writes, and the files in them written by hand.
const char* const kGenerated[] = {"content", "tests/player/packages"};
const std::set<std::string> kHandWritten = {"content/shell.json", "content/shared/mc_btn_reintento.json",
                                            "content/shared/vocabulary.json"};

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome generate(const fs::path& out, const std::string& extra = "") {
  std::string cmd = quoted(PYTHON3_EXECUTABLE) + " " + quoted((kSource / "tools/content/make_content.py").string()) +
                    " --out " + quoted(out.string()) + extra + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string readAll(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = fs::temp_directory_path() / ("course-content-" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }
  fs::path tmp_;
};

TEST_F(Generator, RegeneratesEveryPackageUnchanged) {
  Outcome r = generate(tmp_);
  ASSERT_EQ(r.status, 0) << r.output;
  std::set<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(tmp_)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), tmp_).generic_string();
    written.insert(rel);
    fs::path kept = kSource / rel;
    ASSERT_TRUE(fs::exists(kept)) << rel << ": generated but not in the repository (run the generator)";
    EXPECT_TRUE(readAll(e.path()) == readAll(kept)) << rel << ": differs from what its descriptor generates";
  }
  EXPECT_FALSE(written.empty());
  for (const char* folder : kGenerated)
    for (const auto& e : fs::recursive_directory_iterator(kSource / folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), kSource).generic_string();
      EXPECT_TRUE(written.count(rel) || kHandWritten.count(rel)) << rel << ": no descriptor writes it";
    }
}

TEST_F(Generator, AFaultyDescriptorStopsItNamingTheFileAndTheField) {
  struct Fault {
    const char* kind;
    const char* descriptor;
    const char* field;
  };
  const Fault faults[] = {
      {"page", "tests/content/faults/U1/L9P1.json", "cues[2].frame"},  // a cue past the timeline
      {"page", "tests/content/faults/U1/L9P2.json", "page.report"},    // a row without its report frame
      {"page", "tests/content/faults/U1/L9P3.json", "sameTimelineAs"},  // on a timeline that is itself another's
      {"page", "tests/content/faults/U1/L9P4.json", "options[0].word"},  // an option's picture of no word
      {"page", "tests/content/faults/U1/L9P5.json", "scene[0].word"},    // a drag piece of no word
      {"page", "tests/content/faults/U1/L9P6.json", "cards[1].word"},    // a card of no word
      {"quiz", "tests/content/faults/U1/evaluacion9.json", "questions[0].pictures[1]"},  // a picture out of its place
  };
  for (const Fault& f : faults) {
    Outcome r = generate(tmp_, std::string(" --") + f.kind + " " + quoted((kSource / f.descriptor).string()));
    EXPECT_EQ(r.status, 1) << f.descriptor << ": " << r.output;
    EXPECT_NE(r.output.find(std::string(f.descriptor) + ": " + f.field + ":"), std::string::npos)
        << f.descriptor << ": " << r.output;
    EXPECT_FALSE(fs::exists(tmp_ / "content")) << f.descriptor << ": a package was written";
  }
}

}  // namespace
