// The platform double under a classroom: 64 children at once on loopback, and
// the cost of one time report once the history is long.
#include <benchmark/benchmark.h>

#include <thread>

#include "tests/tools/classroom_load.h"
#include "tools/platform-double/double_server.h"

namespace {

using platform_double::DoubleServer;
using platform_double::PlatformDouble;

// 64 children, 75 requests each, all starting at once; the counter is the
// slowest single answer.
void BM_Classroom(benchmark::State& state) {
  double_test::TempDir dir;
  const int children = static_cast<int>(state.range(0));
  PlatformDouble logic(double_test::classroom_document(children), dir.file("state.json"));
  DoubleServer server(logic);
  std::string error;
  int port = server.bind("127.0.0.1", 0, error);
  if (port <= 0) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::thread serving([&] { server.run(); });
  server.wait_until_running();
  double slowest = 0;
  int resent = 0;
  for (auto _ : state) {
    auto r = double_test::run_classroom(port, children, 75);
    if (!r.faults.empty()) {
      state.SkipWithError(r.faults.front().c_str());
      break;
    }
    slowest = std::max(slowest, r.slowest_ms);
    resent += r.resent;
  }
  server.stop();
  serving.join();
  state.counters["slowest_ms"] = slowest;
  state.counters["resent"] = resent;  // requests sent again after the double closed an idle connection
  state.counters["requests"] = benchmark::Counter(static_cast<double>(children) * 75 * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Classroom)->Arg(64)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One time report (answered and kept in the state file) after `history` earlier ones.
void BM_TimeReportAfter(benchmark::State& state) {
  double_test::TempDir dir;
  PlatformDouble logic(double_test::small_document(), dir.file("state.json"));
  const platform_double::HeaderList headers = {{"Content-Type", "text/xml"}, {"SOAPAction", "/soap/action/query"}};
  auto report = [&](long n) {
    return logic.handle("POST", "/ws/ana",  headers,
                        double_test::soap_request("registraTiempo", {{"usuario_id", "501"}, {"curso", "101"},
                                                                     {"id_modulo", "10"}, {"id_unidad", "11"},
                                                                     {"paso", "1"}, {"nombre_paso", std::to_string(1 + n % 12)},
                                                                     {"Ttotal", std::to_string(n)}}));
  };
  long n = 0;
  for (; n < state.range(0); ++n) report(n);
  for (auto _ : state) benchmark::DoNotOptimize(report(n++));
}
// A fixed count, so that both runs measure the same span of history (compactions included).
BENCHMARK(BM_TimeReportAfter)->Arg(10)->Arg(10000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
