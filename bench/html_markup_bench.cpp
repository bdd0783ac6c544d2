// The platform's HTML message turned into markup, for messages that try the
// converter's worst ways: 130,000 "<b>" then 150,000 stray "</i>" (just under
// the 1 MB answer cap), and the same kinds of hostile text at 100,000 and
// 1,000,000 bytes to show the cost is linear (the 1 MB within 10 times the
// 100 KB; the complexity fit reads O(N)). Targets: the 130,000/150,000
// message converts in at most 50 ms; a field holding it is drawn the first
// time in at most 50 ms, and again without converting it again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "runtime/backends/cairo_renderer.h"
#include "runtime/clock.h"
#include "runtime/html_markup.h"
#include "runtime/stage.h"
#include "runtime/text_field.h"

namespace {

std::string openThenStray(std::size_t opens, std::size_t strays) {
  std::string m;
  m.reserve(opens * 3 + strays * 4);
  for (std::size_t i = 0; i < opens; ++i) m += "<b>";
  for (std::size_t i = 0; i < strays; ++i) m += "</i>";
  return m;
}

void BM_OpenTagsThenStrayClosings(benchmark::State& state) {
  const std::string message = openThenStray(130000, 150000);
  for (auto _ : state) benchmark::DoNotOptimize(rt::htmlToPangoMarkup(message));
  state.SetBytesProcessed(static_cast<std::int64_t>(message.size()) * state.iterations());
}
BENCHMARK(BM_OpenTagsThenStrayClosings)->Unit(benchmark::kMillisecond);

// About `bytes` of one hostile kind: open tags then stray closings, '<' with
// no '>' after it, '&' with no ';', or a mix of all with text between.
std::string hostile(int kind, std::size_t bytes) {
  std::string m;
  m.reserve(bytes + 16);
  switch (kind) {
    case 0:
      return openThenStray(bytes * 3 / 7 / 3, bytes * 4 / 7 / 4);
    case 1:
      while (m.size() < bytes) m += "<b x";
      return m;
    case 2:
      while (m.size() < bytes) m += "&amp";
      return m;
    default:
      while (m.size() < bytes) m += "<b>Hola <i>Ana</b> &amp; <font color=\"#ff0000\">x</u></p><br>&#x202E;";
      return m;
  }
}

void BM_HostileMessage(benchmark::State& state) {
  const std::string message = hostile(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(rt::htmlToPangoMarkup(message));
  state.SetComplexityN(state.range(1));
  state.SetBytesProcessed(static_cast<std::int64_t>(message.size()) * state.iterations());
}
#define HOSTILE_KIND(kind)                                                                     \
  BENCHMARK(BM_HostileMessage)                                                                 \
      ->Name("BM_HostileMessage/kind:" #kind)                                                  \
      ->Args({kind, 100000})                                                                   \
      ->Args({kind, 1000000})                                                                  \
      ->Complexity(benchmark::oN)                                                              \
      ->Unit(benchmark::kMillisecond)
HOSTILE_KIND(0);
HOSTILE_KIND(1);
HOSTILE_KIND(2);
HOSTILE_KIND(3);

// A frame of a stage whose one field holds the 130,000/150,000 message: the
// first draw converts and lays it out, every later one reuses both.
void BM_DrawTheFieldAgain(benchmark::State& state) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  auto field = std::make_shared<rt::TextField>();
  field->width = 600;
  field->height = 200;
  field->wordWrap = field->multiline = true;
  field->setHtmlText(openThenStray(130000, 150000));
  stage.addChild(field);
  rt::CairoRenderer cairo(320, 240);
  cairo.render(stage);
  const std::size_t before = rt::htmlConversions();
  for (auto _ : state) cairo.render(stage);
  if (rt::htmlConversions() != before) state.SkipWithError("the field converted its message again");
}
BENCHMARK(BM_DrawTheFieldAgain)->Unit(benchmark::kMillisecond);

// The first draw of that field, by a renderer that has laid out nothing yet:
// converted and laid out once.
void BM_DrawTheFieldFirst(benchmark::State& state) {
  rt::TestClock clock;
  rt::Stage stage(clock);
  const std::string message = openThenStray(130000, 150000);
  for (auto _ : state) {
    state.PauseTiming();
    while (stage.numChildren() > 0) stage.removeChildAt(0);
    auto field = std::make_shared<rt::TextField>();
    field->width = 600;
    field->height = 200;
    field->wordWrap = field->multiline = true;
    field->setHtmlText(message);
    stage.addChild(field);
    auto cairo = std::make_unique<rt::CairoRenderer>(320, 240);
    state.ResumeTiming();
    cairo->render(stage);
  }
}
BENCHMARK(BM_DrawTheFieldFirst)->Unit(benchmark::kMillisecond);

}  // namespace
