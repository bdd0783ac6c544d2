// Plays each narrated page headless from frame 1 to its
// report frame, without rendering: the frames a second the player and its
// cue sheets sustain. Activity pages are played by a scripted child, who acts
// whenever the page stands still before its report.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/drag/drag_activity.h"
#include "app/register_all.h"
#include "platform/host.h"
#include "player/page_player.h"
#include "player/register.h"
#include "runtime/debug.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/package.h"
#include "runtime/symbol.h"

namespace {

// What the child does while the page waits.
using Child = std::function<void(rt::Driver& driver, rt::Clip& page)>;

void playToReport(benchmark::State& state, const std::string& tag, const Child& child = {}) {
  rt::setDebugSink([](const std::string&) {});
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt::Driver driver;
    rt::FakeHttpClient http(driver.stage().events());
    platform::RecordingHost host;
    host.state.urlIxoSoapApp = "http://127.0.0.1:8642/ws";
    platform::RecordingMixer mixer;
    platform::Context ctx{&host, &http, &driver.clock(), &driver.calendar(), &mixer, &driver.stage()};
    rt::BehaviourRegistry registry;
    player::ActivityRegistry activities;
    app::registerKinds(registry, activities, ctx);
    player::registerPlayer(registry, ctx, &activities);
    rt::PackageLoader loader(driver.stage().events(), registry, COURSE_CONTENT_DIR);
    auto container = std::make_shared<rt::MovieContainer>();
    driver.stage().addChild(container);
    rt::LoadResult r = loader.loadNow("U1/" + tag);
    if (!r) {
      state.SkipWithError(r.error.c_str());
      return;
    }
    container->load(r.movie);
    rt::Clip* root = container->movie()->root();
    int report = player::pagePlayerOf(*container->movie())->row().report;
    state.ResumeTiming();
    while (root->currentFrame() != report) {
      if (child && !root->isPlaying()) child(driver, *root);
      driver.step();
      ++frames;
    }
    state.PauseTiming();
    container->unload();
    rt::flushGraveyard();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

// A child at a pair page's stop: a wrong pair, then every pair in turn.
void matchEveryPair(rt::Driver& driver, rt::Clip& page) {
  auto touch = [&](const std::string& name) { driver.click(page.find(name)); };
  touch("pregunta1");
  touch("btn2_mc");
  for (int k = 1; page.find("pregunta" + std::to_string(k)); ++k) {
    touch("pregunta" + std::to_string(k));
    touch("btn" + std::to_string(k) + "_mc");
  }
}

// A child at a click-to-continue page's wait: a click on the continue clip.
Child clickToContinue(const std::string& control) {
  return [control](rt::Driver& driver, rt::Clip& page) { driver.click(page.find(control)); };
}

// A child at a drag page's stop: each piece the stop wired laid on its target and let go there.
void dropEveryPiece(rt::Driver&, rt::Clip& page) {
  auto* engine = dynamic_cast<drag::DragDropActivity*>(player::pagePlayerOf(*page.movie())->activity());
  for (const drag::DragStop& stop : engine->table().stops) {
    if (stop.frame != page.currentFrame()) continue;
    for (const drag::DragPiece& p : stop.pieces) {
      rt::DisplayObject* piece = page.getChildByName(p.piece);
      rt::DisplayObject* target = page.getChildByName(p.target);
      piece->setX(target->x());
      piece->setY(target->y());
      page.callMethod(stop.release, p.piece);
    }
  }
}

// A child at a pick-one page's wait: touches the first of the right options
// on the stage (each question shows its own right option, or all one class),
// once a wait: a right option that plays a feedback first, touched again,
// would start it over and the page would never move.
Child touchRight(std::vector<std::string> rights) {
  auto touchedAt = std::make_shared<int>(0);
  return [rights = std::move(rights), touchedAt](rt::Driver& driver, rt::Clip& page) {
    if (*touchedAt == page.currentFrame()) return;
    for (const auto& symbol : rights)
      for (const auto& c : page.children())
        if (c && !c->destroyed() && c->symbol() && c->symbol()->id == symbol) {
          if (driver.click(c.get())) *touchedAt = page.currentFrame();
          return;
        }
  };
}

// A child at a step-click page's run: a number button at rest, once none
// plays, or the click area (a click while the companion moves counts for nothing).
void stepTheRun(rt::Driver& driver, rt::Clip& page) {
  if (rt::DisplayObject* area = page.find("zona")) {
    driver.click(area);
    return;
  }
  std::vector<rt::Clip*> buttons;
  for (int k = 1; k <= 10; ++k)
    if (rt::DisplayObject* b = page.find("numero" + std::to_string(k)); b && b->asClip()) buttons.push_back(b->asClip());
  for (rt::Clip* b : buttons)
    if (b->isPlaying()) return;
  for (rt::Clip* b : buttons)
    if (b->currentFrame() == 1) {
      driver.click(b);
      return;
    }
}

// A child at a colouring page's wait: one part of the drawing painted, then the check.
void paintAndCheck(rt::Driver& driver, rt::Clip& page) {
  for (const char* drawing : {"pizza_mc_115", "pizza_mc_111"})
    if (rt::DisplayObject* d = driver.findByClass(drawing))
      if (rt::DisplayObject* part = d->asContainer()->getChildByName("obj0")) driver.stage().clickObject(*part);
  driver.click(page.find("check8_btn"));
}

// A child at the mouse chase: hits a mouse that is up, else touches the open
// question's right picture (once covered, the touch reaches nothing).
void chaseTheMice(rt::Driver& driver, rt::Clip& page) {
  for (int k = 1; k <= 4; ++k)
    if (rt::DisplayObject* m = page.find("raton" + std::to_string(k)); m && m->asClip()->currentFrame() >= 11) {
      driver.click(m);
      return;
    }
  for (int q = 1; q <= 9; ++q)
    for (const char* which : {"a", "b"})
      if (rt::DisplayObject* o = page.find("p" + std::to_string(q) + which); o && o->className() != "pregunta1b_mc_96") {
        driver.click(o);
        return;
      }
}

// A child at a click-count page's stop: clicks the figure where it stands,
// else touches the right option of the question asking at its stop.
void countAndAnswer(rt::Driver& driver, rt::Clip& page) {
  auto behaves = [](const rt::DisplayObject& o, const char* behaviour) {
    return !o.destroyed() && o.symbol() && o.symbol()->behaviour == behaviour;
  };
  for (const auto& c : page.children()) {
    if (!c) continue;
    if (behaves(*c, "clickCount.figure")) {
      driver.click(c.get());
      return;
    }
    rt::Clip* q = c->asClip();
    if (!q || !behaves(*q, "clickCount.question") || q->isPlaying()) continue;
    for (const auto& o : q->children())
      if (o && behaves(*o, "kit.questionOption") && (*o->symbol()->params)["label"] == "bien") {
        driver.click(o.get());
        return;
      }
  }
}

// A child at the click hunt: at a try's wait clicks the characters in turn,
// at a question's wait touches its right option.
void huntTheCharacters(rt::Driver& driver, rt::Clip& page) {
  static int next = 0;
  for (const auto& c : page.children())
    if (rt::Container* question = c && !c->destroyed() ? c->asContainer() : nullptr)
      for (const auto& o : question->children())
        if (o && o->symbol() && o->symbol()->behaviour == "kit.questionOption" && o->symbol()->params &&
            o->symbol()->params->value("label", "") == "bien" && driver.click(o.get()))
          return;
  driver.click(page.find("c" + std::to_string(next++ % 10 + 1) + "_mc"));
}

}  // namespace

// The click-count pages played by the child (goal: at least 20,000 frames a second).
BENCHMARK_CAPTURE(playToReport, L1P10, std::string("L1P10"), Child(countAndAnswer))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L7P8, std::string("L7P8"), Child(countAndAnswer))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L3P8, std::string("L3P8"), Child(countAndAnswer))->Unit(benchmark::kMillisecond);

// The click hunt played by the child (goal: at least 20,000 frames a second).
BENCHMARK_CAPTURE(playToReport, L7P10, std::string("L7P10"), Child(huntTheCharacters))->Unit(benchmark::kMillisecond);

// The mouse chase played by the child (goal: at least 20,000 frames a second).
BENCHMARK_CAPTURE(playToReport, L1P4, std::string("L1P4"), Child(chaseTheMice))->Unit(benchmark::kMillisecond);

// Colouring pages played by the child.
// The listen-and-repeat pages (L6P1: 2799 frames; goal: at least 20,000 frames a second).
BENCHMARK_CAPTURE(playToReport, L6P1, std::string("L6P1"), touchRight({"opcion_bien"}))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L5P3, std::string("L5P3"), touchRight({"opcion_bien"}))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L7P5, std::string("L7P5"), Child(stepTheRun))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L7P4, std::string("L7P4"), Child(stepTheRun))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L5P6, std::string("L5P6"), Child(paintAndCheck))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L6P8, std::string("L6P8"), Child(paintAndCheck))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L8P9, std::string("L8P9"), Child(paintAndCheck))->Unit(benchmark::kMillisecond);

// Click-to-continue pages, each wait released by the child's click.
BENCHMARK_CAPTURE(playToReport, L2P10, std::string("L2P10"), clickToContinue("m4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L6P4, std::string("L6P4"), clickToContinue("m4"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L6P11, std::string("L6P11"), clickToContinue("sigue"))->Unit(benchmark::kMillisecond);

// Drag pages played by the child (goal: at least 20,000 frames a second).
#define DRAG_PAGE(tag) \
  BENCHMARK_CAPTURE(playToReport, tag, std::string(#tag), Child(dropEveryPiece))->Unit(benchmark::kMillisecond)
DRAG_PAGE(L1P5);
DRAG_PAGE(L2P5);
DRAG_PAGE(L2P8);
DRAG_PAGE(L3P1);
DRAG_PAGE(L4P5);

// Pair pages played by the child (goal: at least 20,000 frames a second).
BENCHMARK_CAPTURE(playToReport, L5P1, std::string("L5P1"), Child(matchEveryPair))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(playToReport, L7P1, std::string("L7P1"), Child(matchEveryPair))->Unit(benchmark::kMillisecond);

#define PAGE(tag) BENCHMARK_CAPTURE(playToReport, tag, std::string(#tag))->Unit(benchmark::kMillisecond)
PAGE(L1P1);
PAGE(L1P2);
PAGE(L1P3);
PAGE(L1P6);
PAGE(L1P7);
PAGE(L1P11);
PAGE(L1P12);
PAGE(L2P2);
PAGE(L2P3);
PAGE(L2P7);
PAGE(L2P11);
PAGE(L2P12);
PAGE(L3P2);
PAGE(L3P6);
PAGE(L3P7);
PAGE(L3P12);
PAGE(L4P2);
PAGE(L4P3);
PAGE(L4P7);
PAGE(L4P11);
PAGE(L4P12);
PAGE(L5P2);
PAGE(L5P5);
PAGE(L5P7);
PAGE(L5P11);
PAGE(L5P12);
PAGE(L6P2);
PAGE(L6P7);
PAGE(L6P12);
PAGE(L7P2);
PAGE(L7P6);
PAGE(L7P7);
PAGE(L7P11);
PAGE(L7P12);
PAGE(L8P1);
PAGE(L8P2);
PAGE(L8P3);
PAGE(L8P6);
PAGE(L8P7);
PAGE(L8P11);

// Pick-one pages, the child touching the right option at each wait (goal: at
// least 20,000 frames a second).
#define PICK_ONE(tag, ...) \
  BENCHMARK_CAPTURE(playToReport, tag, std::string(#tag), touchRight({__VA_ARGS__}))->Unit(benchmark::kMillisecond)
PICK_ONE(L3P3, "seleccionBien_btn_86");
PICK_ONE(L4P1, "seleccionBien_btn_86");
PICK_ONE(L3P11, "p10e_mc_129");
PICK_ONE(L2P1, "S_233", "S_244", "S_246", "S_261", "S_265", "S_281");
PICK_ONE(L2P9, "S_284", "S_297", "S_299", "S_307", "S_315", "S_323", "S_331");
PICK_ONE(L4P6, "S_113", "S_122", "S_129", "S_136", "S_144", "S_150");
PICK_ONE(L5P4, "S_124", "S_135", "S_137", "S_139", "S_141", "S_143");
PICK_ONE(L6P6, "S_85", "S_87", "S_89", "S_91");
PICK_ONE(L6P9, "S_146", "S_156", "S_161", "S_164");
PICK_ONE(L7P3, "S_85", "S_87", "S_89", "S_91");
PICK_ONE(L8P5, "S_113", "S_122", "S_129", "S_136", "S_144", "S_150");
PICK_ONE(L6P10, "S_80", "S_85", "S_88", "S_91", "S_94", "S_97");
PICK_ONE(L6P3, "S_74", "S_79", "S_83", "S_85", "S_88", "S_91");
PICK_ONE(L8P4, "seleccionBien_btn_86");
PICK_ONE(L8P8, "alternativaBuena_mc_78");
