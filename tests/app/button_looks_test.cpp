// Every button of the course wears its one look, in whatever package it is
// drawn: the shell, the page frame, the quizzes and the games. A button with
// a label or an icon has the blue face (red for one that leaves or quits) with
// its outline and rounded corners, is lighter under the pointer and darker when pressed, stands in
// one of the three heights with that height's letters, white and bold, and sets
// its label in its whole face, so the label sits in its middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/package.h"
#include "tests/app/headless_course.h"

namespace {

namespace fs = std::filesystem;

struct Look {
  std::uint32_t face, over, down, line;
};
const Look kCourse{0x3366cc, 0x5588ee, 0x224499, 0x1f3d7a};
const Look kLeave{0xcc3333, 0xe05555, 0xa02424, 0x7a1f1f};
// Heights and their letters.
const std::vector<std::pair<double, double>> kHeights = {{34, 16}, {44, 18}, {56, 22}};

const rt::DrawOp* firstOf(const rt::Graphics& g, rt::DrawOp::Kind k) {
  for (const auto& op : g.ops())
    if (op.kind == k && !op.debug) return &op;
  return nullptr;
}

// What is wrong with one button symbol's look; empty when nothing.
std::string faultsOf(const rt::Symbol& b) {
  const rt::DrawOp* face = firstOf(b.up, rt::DrawOp::Rect);
  bool shows = false;  // a label or an icon over its face
  for (const auto& op : b.up.ops()) shows = shows || (&op != face && !op.debug);
  if (!face || !shows || face->fillAlpha < 0.5) return {};  // a hit area or a swatch of colour
  std::string bad;
  const Look& look = face->fillColor == kLeave.face ? kLeave : kCourse;
  if (face->fillColor != look.face) bad += " face colour";
  if (face->lineColor != look.line || face->lineWidth != 2) bad += " outline";
  if (face->radius != 8) bad += " corners";
  const rt::DrawOp* over = firstOf(b.over, rt::DrawOp::Rect);
  const rt::DrawOp* down = firstOf(b.down, rt::DrawOp::Rect);
  if (!over || over->fillColor != look.over) bad += " pointer-over face";
  if (!down || down->fillColor != look.down) bad += " pressed face";
  double letters = 0;
  for (const auto& [h, l] : kHeights)
    if (face->h == h) letters = l;
  if (letters == 0) bad += " height " + std::to_string(int(face->h));
  if (const rt::DrawOp* label = firstOf(b.up, rt::DrawOp::Text)) {
    if (label->fontSize != letters || !label->bold || label->textColor != 0xffffff) bad += " letters";
    if (label->x != face->x || label->y != face->y || label->w != face->w || label->h != face->h)
      bad += " label not set in the whole face";
  }
  return bad;
}

TEST(ButtonLooks, EveryButtonOfEveryPackageWearsTheCourseLook) {
  flowtest::HeadlessCourse headless(COURSE_CONTENT_DIR);
  app::Course& course = *headless.course;

  std::vector<std::string> paths = {"shell"};
  for (const char* folder : {"U1", "PRETEST"})
    for (const auto& e : fs::directory_iterator(fs::path(COURSE_CONTENT_DIR) / folder))
      if (e.path().extension() == rt::kPackageExtension)
        paths.push_back(std::string(folder) + "/" + e.path().stem().string());
  int buttons = 0;
  for (const std::string& path : paths) {
    rt::LoadResult r = course.loader().loadNow(path);
    ASSERT_TRUE(r) << path << ": " << r.error;
    for (const auto& [name, symbol] : r.movie->package->symbols) {
      if (symbol->kind != rt::Kind::Button) continue;
      ++buttons;
      std::string bad = faultsOf(*symbol);
      EXPECT_TRUE(bad.empty()) << path << ": " << name << ":" << bad;
    }
  }
  EXPECT_GT(buttons, 0);
}

}  // namespace
