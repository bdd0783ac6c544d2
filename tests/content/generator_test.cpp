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

// The build must define COURSE_SOURCE_DIR. The generator script, the faulty descriptors and the
// kept packages are all found below this root.
const fs::path kSource = COURSE_SOURCE_DIR;

// Folders the generator writes, and the files in them written by hand.
const char* const kGenerated[] = {"content", "tests/player/packages"};
// Paths below the source root with forward slashes, the form generic_string() gives, so that the
// lookup matches. A new .json written by hand in one of the folders above has to be listed here,
// or the regeneration test reports it.
const std::set<std::string> kHandWritten = {"content/shell.json", "content/shared/mc_btn_reintento.json",
                                            "content/shared/vocabulary.json"};

// A status of -1 means there is no exit code to report: the shell could not be started, or the
// process did not end by a normal exit.
struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr
};

// Wraps a text in single quotes for the shell. A quote inside closes the text, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the generator with its output folder set to `out`. `extra` goes into the shell command as
// it stands, so a caller quotes the paths in it itself.
Outcome generate(const fs::path& out, const std::string& extra = "") {
  // popen reads stdout alone; the closing 2>&1 sends stderr the same way, so that error messages
  // reach `output` too.
  std::string cmd = quoted(PYTHON3_EXECUTABLE) + " " + quoted((kSource / "tools/content/make_content.py").string()) +
                    " --out " + quoted(out.string()) + extra + " 2>&1";
  Outcome r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  // The pipe is read to its end before pclose shuts it; a generator still writing then would fail
  // on the closed pipe and end with another status.
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
  int st = pclose(p);
  // pclose gives a wait status, not an exit code. WEXITSTATUS has a meaning only after a normal
  // exit, so a process killed by a signal gives -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string readAll(const fs::path& f) {
  // Binary mode keeps line ends as they are, which a comparison byte for byte needs. A file that
  // cannot be opened reads as an empty text.
  std::ifstream in(f, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets an output folder of its own, made before it runs and removed after it, also when
// an assertion has failed.
class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps test runs that share the temporary folder from writing into each
    // other's output.
    tmp_ = fs::temp_directory_path() / ("course-content-" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp_);
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
    // be removed does not fail the test.
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }
  fs::path tmp_;
};

TEST_F(Generator, RegeneratesEveryPackageUnchanged) {
  Outcome r = generate(tmp_);
  // Without a successful run there is nothing to compare, so the test ends here and shows what the
  // generator printed.
  ASSERT_EQ(r.status, 0) << r.output;
  std::set<std::string> written;
  // First direction: each file just generated must exist in the source tree with the same bytes.
  // The second loop goes the other way.
  for (const auto& e : fs::recursive_directory_iterator(tmp_)) {
    if (!e.is_regular_file()) continue;
    // The output folder mirrors the source root: content/U1/L1P9.json below `tmp_` is compared
    // with the same path below `kSource`.
    std::string rel = fs::relative(e.path(), tmp_).generic_string();
    written.insert(rel);
    fs::path kept = kSource / rel;
    ASSERT_TRUE(fs::exists(kept)) << rel << ": generated but not in the repository (run the generator)";
    // Comparing inside EXPECT_TRUE keeps a failure to one line; EXPECT_EQ would print both files.
    EXPECT_TRUE(readAll(e.path()) == readAll(kept)) << rel << ": differs from what its descriptor generates";
  }
  // With no files written, the loop above would pass without comparing anything.
  EXPECT_FALSE(written.empty());
  // Second direction: a .json kept in these folders must have been written by this run or be
  // listed as hand-written. This catches a package left behind after its descriptor is gone.
  for (const char* folder : kGenerated)
    for (const auto& e : fs::recursive_directory_iterator(kSource / folder)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), kSource).generic_string();
      EXPECT_TRUE(written.count(rel) || kHandWritten.count(rel)) << rel << ": no descriptor writes it";
    }
}

// Each fault stops the generator with "file: field: reason" and exit code 1,
// never with Python's own error, and writes no package.
TEST_F(Generator, AFaultyDescriptorStopsItNamingTheFileAndTheField) {
  // `kind` becomes the option --page or --quiz. `descriptor` is a path below the source root and
  // serves twice, as the input and as the start of the expected message.
  struct Fault {
    const char* kind;
    const char* descriptor;
    const char* field;
    const char* reason;
  };
  const Fault faults[] = {
      {"page", "tests/content/faults/U1/L9P1.json", "cues[2].frame", "is past the timeline's last frame 22"},
      {"page", "tests/content/faults/U1/L9P2.json", "page.report", "is missing"},
      {"page", "tests/content/faults/U1/L9P3.json", "sameTimelineAs", "L7P3 plays another page's timeline itself"},
      {"page", "tests/content/faults/U1/L9P4.json", "options[0].word", "is no word of the vocabulary"},
      {"page", "tests/content/faults/U1/L9P5.json", "scene[0].word", "is no word of the vocabulary"},
      {"page", "tests/content/faults/U1/L9P6.json", "cards[1].word", "is no word of the vocabulary"},
      {"page", "tests/content/faults/U1/L9P17.json", "clips[1]",
       "'brilo' is no clip a kind module names (S_68, audio_nok, bien_star, brillo, cabeza_resting, opcion_bien, "
       "opcion_mal, pizarra_mc)"},
      {"page", "tests/content/faults/U1/L9P18.json", "symbols.audio_nok",
       "is a clip the page names in clips; define it once"},
      {"page", "tests/content/faults/U1/L9P19.json", "symbols.S_1.clearOption.captionAt", "must be [y, height]"},
      {"page", "tests/content/faults/U1/L9P31.json", "symbols.carta_dgo.pictureCard", "is no word of the vocabulary"},
      {"page", "tests/content/faults/U1/L9P32.json", "symbols.S_1.params.label", "follows from the option's question"},
      {"page", "tests/content/faults/U1/L9P33.json", "sequence.rounds[0].presses[1]", "is past the last button 2"},
      {"page", "tests/content/faults/U1/L9P34.json", "symbols.pregunta1_mc.huntQuestion.options[1]",
       "'p1_opcion2_mc_99' is no roll-over option (rollover_options)"},
      {"page", "tests/content/faults/U1/L9P40.json", "symbols.cabeza",
       "a symbol written as a text is the clip of its name: \"clip\""},
      {"page", "tests/content/faults/U1/L9P41.json", "symbols.S_67.repeatWord.last", "is missing"},
      {"page", "tests/content/faults/U1/L9P42.json", "symbols.S_16.clickObject.mouth",
       "a decoy (an object without a flag) says nothing"},
      {"page", "tests/content/faults/U1/L9P43.json", "symbols.S_77.numberCard.label",
       "a card that says its own sound sends no other clip on"},
      {"page", "tests/content/faults/U1/L9P44.json", "symbols.strip1.strip.at[1]", "must be [x, y] or [x, y, piece]"},
      {"quiz", "tests/content/faults/U1/evaluacion9.json", "questions[0].pictures[1]",
       "'S_155' is the position 3 picture of question 1"},
      // Fields of another type, or missing, where the generator reads them itself.
      {"page", "tests/content/faults/U1/L9P7.json", "scene[1].depth", "must be a whole number"},
      {"page", "tests/content/faults/U1/L9P8.json", "cues[0].frame", "is missing"},  // on a pair page
      {"page", "tests/content/faults/U1/L9P9.json", "uses[0]", "must be a non-empty text"},
      {"page", "tests/content/faults/U1/L9P12.json", "runner.classes.curso_propio", "must be an object"},
      {"page", "tests/content/faults/U1/L9P13.json", "runner.classes.buena.right.actAt", "is missing"},
      {"page", "tests/content/faults/U1/L9P14.json", "runner.classes.curso.coins[1]", "must be a whole number"},
      {"page", "tests/content/faults/U1/L9P15.json", "runner.questions[0]", "must be an object"},
      {"page", "tests/content/faults/U1/L9P16.json", "activityTable.questions[0]", "must be an object"},
      {"quiz", "tests/content/faults/U1/evaluacion10.json", "questions[0].words[2]", "must be a non-empty text"},
      {"quiz", "tests/content/faults/U1/evaluacion11.json", "questions[0].pictures[3]", "must be a non-empty text"},
      {"quiz", "tests/content/faults/U1/evaluacion12.json", "ownPictures[1]", "must be a non-empty text"},
      {"quiz", "tests/content/faults/U1/evaluacion13.json", "labelSuffix", "must be a non-empty text"},
      // Numbers no package can hold, which Python's JSON reader takes, even where a field passes through.
      {"page", "tests/content/faults/U1/L9P10.json", "scene[0].x", "must be a finite number, not 1e999"},
      {"page", "tests/content/faults/U1/L9P11.json", "tables.pace.speed", "must be a finite number, not NaN"},
  };
  for (const Fault& f : faults) {
    // The descriptor is passed as a full path, while the message is expected to name it relative
    // to the source root.
    Outcome r = generate(tmp_, std::string(" --") + f.kind + " " + quoted((kSource / f.descriptor).string()));
    EXPECT_EQ(r.status, 1) << f.descriptor << ": " << r.output;
    // The whole output is compared, so a traceback or a second message fails too. For L9P2 it must
    // be "tests/content/faults/U1/L9P2.json: page.report: is missing" and one line end.
    EXPECT_EQ(r.output, std::string(f.descriptor) + ": " + f.field + ": " + f.reason + "\n");
    // All faults share one output folder. Once one of them has let a package through, the entries
    // after it fail here as well, so the first failure is the one to read.
    EXPECT_FALSE(fs::exists(tmp_ / "content")) << f.descriptor << ": a package was written";
  }
}

}  // namespace
