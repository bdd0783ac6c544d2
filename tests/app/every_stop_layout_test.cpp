// Every page of the unit, every quiz and the pretest as the child meets them:
// the scripted child plays each one, and on the first frame of each place
// where the main timeline stands still (a stop, a question's wait) the screen
// is held to the layout check, nothing the child can touch lies under another
// control or under the shell's "Salir", and every clip that looks like a
// control answers a touch: a speaker says something, a button is listened to.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/button.h"
#include "runtime/clip.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/sound.h"
#include "runtime/stage.h"
#include "tests/app/layout_check.h"
#include "tests/app/unit_flow.h"
#include "tests/font_caches.h"

namespace {

namespace fs = std::filesystem;

using flowtest::PageCase;

// The faces of the course's buttons (blue, and red for one that leaves).
bool buttonFace(const rt::DrawOp& op) {
  return op.kind == rt::DrawOp::Rect && op.fill && (op.fillColor == 0x3366cc || op.fillColor == 0xcc3333);
}

bool drawsSpeaker(const rt::DisplayObject& o) {
  std::vector<const rt::Graphics*> drawings;
  o.collectDrawing(drawings);
  for (const rt::Graphics* g : drawings)
    for (const rt::DrawOp& op : g->ops())
      if (op.kind == rt::DrawOp::Picture && op.word == "speaker") return true;
  return false;
}

bool drawsButtonFace(const rt::DisplayObject& o) {
  std::vector<const rt::Graphics*> drawings;
  o.collectDrawing(drawings);
  return !drawings.empty() && !drawings.front()->ops().empty() && buttonFace(drawings.front()->ops().front());
}

bool listened(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* p = &o; p; p = p->parent())
    for (rt::EventType t : {rt::EventType::Click, rt::EventType::MouseDown, rt::EventType::MouseUp})
      if (p->hasEventListener(t)) return true;
  return false;
}

bool shownOnStage(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* p = &o; p; p = p->parent())
    if (p->destroyed() || !p->visible || p->alpha <= 0.01) return false;
  return o.stage() != nullptr;
}

// Faults the check finds that are still to be mended, each with what it
// needs; the test holds them to stay as they are named.
struct OpenFault {
  std::string path, fault;
};
const std::vector<OpenFault> kOpen = {};

class EveryStop : public flowtest::UnitFlow {
 protected:
  // Plays what is shown until `left` holds, holding each first frame of a
  // stand-still of the shown movie to the checks.
  template <class F>
  void playChecking(F left) {
    const rt::Movie* movie = nullptr;
    int stoodAt = 0, playingFor = 0;
    ASSERT_TRUE(playUntil([&] {
      if (left()) return true;
      rt::Movie* m = shownMovie();
      if (!m || !m->root()) return false;
      rt::Clip& root = *m->root();
      if (m != movie) movie = m, stoodAt = 0;
      if (root.isPlaying()) {
        stoodAt = 0;
        // Until it first stands still a page is held as it plays, once a
        // second: a page that never stands still is held too.
        if (++playingFor % 24 == 0 && stops == 0) layout(*m);
      } else if (root.currentFrame() != stoodAt) {
        stoodAt = root.currentFrame();
        check(*m);
      }
      return false;
    })) << "stuck on " << run.where();
  }

  static std::string whereOn(rt::Movie& m) { return m.path() + " at frame " + std::to_string(m.root()->currentFrame()); }

  void layout(rt::Movie& m) {
    ++held;
    rt::CairoRenderer image(1024, 768);
    image.render(driver.stage());
    for (const std::string& f : flowtest::LayoutCheck(driver.stage(), image).faults())
      faults.insert(whereOn(m) + ": " + f);
  }

  void check(rt::Movie& m) {
    const std::string where = whereOn(m);
    ++stops;
    layout(m);
    // What looks like a control.
    std::vector<rt::DisplayObject*> speakers, faces;
    walk(*m.root(), speakers, faces);
    for (rt::DisplayObject* f : faces) {
      if (!f->mouseEnabled || (f->kind() == rt::Kind::Button && !static_cast<rt::Button*>(f)->enabled)) continue;
      if (!listened(*f)) faults.insert(where + ": " + f->name + " looks like a button and nothing listens to it");
    }
    for (rt::DisplayObject* s : speakers) {
      std::size_t before = audio.log().size();
      if (!driver.click(s)) {
        faults.insert(where + ": the speaker " + s->name + " cannot be touched");
        continue;
      }
      bool said = false;
      for (int f = 0; f < 30 && !said; ++f) {
        driver.step();
        for (std::size_t i = before; i < audio.log().size(); ++i)
          said = said || (audio.log()[i].kind == rt::RecordingAudio::Entry::Play && !audio.log()[i].says.empty());
      }
      if (!said) faults.insert(where + ": the speaker " + s->name + " says nothing when touched");
    }
  }

  void walk(rt::DisplayObject& o, std::vector<rt::DisplayObject*>& speakers, std::vector<rt::DisplayObject*>& faces) {
    if (!shownOnStage(o) || o.isMask) return;
    if (o.kind() == rt::Kind::Button || drawsButtonFace(o)) {
      faces.push_back(&o);
      return;
    }
    if (drawsSpeaker(o)) {
      speakers.push_back(&o);
      return;
    }
    if (rt::Container* c = o.asContainer())
      for (int i = 0; i < c->numChildren(); ++i) walk(*c->getChildAt(i), speakers, faces);
  }

  // Every fault found, less those still open; an open one no longer found
  // fails too, so the list goes as they are mended.
  void report(const std::string& path) {
    std::set<const OpenFault*> met;
    for (const std::string& f : faults) {
      const OpenFault* open = nullptr;
      for (const OpenFault& o : kOpen)
        if (f.rfind(o.path + " at frame ", 0) == 0 && f.find(o.fault) != std::string::npos) open = &o;
      if (open)
        met.insert(open);
      else
        ADD_FAILURE() << f;
    }
    for (const OpenFault& o : kOpen)
      if (o.path == path && !met.count(&o)) ADD_FAILURE() << path << " no longer shows \"" << o.fault << "\": take it off the open list";
    EXPECT_GT(held, 0) << "nothing was held to the checks";
  }

  std::set<std::string> faults;
  int stops = 0, held = 0;
};

class PageStops : public EveryStop, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageStops, HoldTheLayoutAndEveryControlAnswers) {
  const PageCase p = GetParam();
  if (!fs::exists(fs::path(COURSE_CONTENT_DIR) / "U1" / (p.tag() + rt::kPackageExtension)))
    GTEST_SKIP() << p.tag() << " is still to come";
  startWithLessonsOpen({p.lesson});
  ASSERT_TRUE(driver.click("shell.btn_leccion" + std::to_string(p.lesson)));
  ASSERT_TRUE(playUntil([&] { return shownMovie() != nullptr; }, 400));
  shell().goMovie(p.tag());
  ASSERT_TRUE(playUntil([&] { return shownPath() == "U1/" + p.tag(); }, 400));
  playChecking([&] { return shownPath() != "U1/" + p.tag(); });
  report("U1/" + p.tag());
}

INSTANTIATE_TEST_SUITE_P(Unit, PageStops, ::testing::ValuesIn(flowtest::unitPages()),
                         [](const ::testing::TestParamInfo<PageCase>& i) { return i.param.tag(); });

class QuizStops : public EveryStop, public ::testing::WithParamInterface<int> {};

TEST_P(QuizStops, HoldTheLayoutAndEveryControlAnswers) {
  const int n = GetParam();
  openModules({quizCode(n)});
  start();
  login();
  toUnitMenu();
  ASSERT_TRUE(driver.click("shell.btn_quiz" + std::to_string(n)));
  const std::string path = "U1/evaluacion" + std::to_string(n);
  ASSERT_TRUE(playUntil([&] { return shownPath() == path; }, 400));
  playChecking([&] { return shownPath() != path; });
  report(path);
}

INSTANTIATE_TEST_SUITE_P(Unit, QuizStops, ::testing::Range(1, 9));

TEST_F(EveryStop, PretestHoldsTheLayoutAndEveryControlAnswers) {
  start();
  login();
  ASSERT_TRUE(stepUntil([&] { return driver.click("shell.btn_pretest1"); }, 200));
  const std::string path = "PRETEST/first_evaluation_1";
  ASSERT_TRUE(playUntil([&] { return shownPath() == path; }, 400));
  playChecking([&] { return shownPath() != path; });
  report(path);
}

}  // namespace
