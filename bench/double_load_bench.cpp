// The platform double under a classroom: many children at once on loopback,
// the cost of one time report once the history is long, and what the process
// keeps for each report.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/classroom_load.h"
#include "tools/platform-double/double_server.h"

namespace {

using platform_double::DoubleServer;
using platform_double::PlatformDouble;

// A double with `children` children serving on a loopback thread while it lives.
struct Serving {
  PlatformDouble logic;
  DoubleServer server{logic};
  std::string error;
  int port;
  std::thread thread;
  Serving(int children, const std::string& state_path)
      : logic(double_test::classroom_document(children), state_path), port(server.bind("127.0.0.1", 0, error)) {
    server.set_logging(false);
    if (port <= 0) return;
    thread = std::thread([this] { server.run(); });
    server.wait_until_running();
  }
  ~Serving() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
};

// `children` children, 75 requests each, all starting at once; the counter is
// the slowest single answer.
void BM_Classroom(benchmark::State& state) {
  double_test::TempDir dir;
  const int children = static_cast<int>(state.range(0));
  Serving serving(children, dir.file("state.json"));
  const int port = serving.port;
  if (port <= 0) {
    state.SkipWithError(serving.error.c_str());
    return;
  }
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
  state.counters["slowest_ms"] = slowest;
  state.counters["resent"] = resent;  // requests sent again after the double closed an idle connection
  state.counters["requests"] = benchmark::Counter(static_cast<double>(children) * 75 * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Classroom)->Arg(64)->Arg(256)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

const platform_double::HeaderList kHeaders = {{"Content-Type", "text/xml"}, {"SOAPAction", "/soap/action/query"}};

std::string time_report(const std::string& user_id, long n) {
  return double_test::soap_request("registraTiempo", {{"usuario_id", user_id}, {"curso", "101"},
                                                      {"id_modulo", "10"}, {"id_unidad", "11"},
                                                      {"paso", "1"}, {"nombre_paso", std::to_string(1 + n % 12)},
                                                      {"Ttotal", std::to_string(n)}});
}

// One time report (answered and kept in the state file) after `history`
// earlier ones. The slowest answer is taken over the history too: a
// compaction of the journal that an answer waited for shows there.
void BM_TimeReportAfter(benchmark::State& state) {
  double_test::TempDir dir;
  PlatformDouble logic(double_test::small_document(), dir.file("state.json"));
  double slowest = 0;
  auto report = [&](long n) {
    auto start = std::chrono::steady_clock::now();
    auto reply = logic.handle("POST", "/ws/ana", kHeaders, time_report("501", n));
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return reply;
  };
  long n = 0;
  for (; n < state.range(0); ++n) report(n);
  for (auto _ : state) benchmark::DoNotOptimize(report(n++));
  state.counters["slowest_ms"] = slowest;
}
// A fixed count, so that both runs measure the same span of history (compactions included).
BENCHMARK(BM_TimeReportAfter)->Arg(10)->Arg(10000)->Arg(100000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

long resident_bytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
  return 0;
}

// `reports` time reports sent by 32 children at once over the server, as a
// classroom sends them: what the process holds afterwards at rest, per
// report, in resident memory and in memory still allocated (the latter also
// holds the last 10,000 requests the double keeps for its control page).
void BM_MemoryPerReport(benchmark::State& state) {
  const long reports = state.range(0);
  const int children = 32;
  for (auto _ : state) {
    double_test::TempDir dir;
    ::malloc_trim(0);  // what earlier benchmarks freed is not counted against this one
    const long rss_before = resident_bytes();
    const auto heap_before = static_cast<long>(mallinfo2().uordblks + mallinfo2().hblkhd);
    {
      Serving serving(children, dir.file("state.json"));
      const int port = serving.port;
      if (port <= 0) {
        state.SkipWithError(serving.error.c_str());
        return;
      }
      std::atomic<long> next{0};
      std::atomic<bool> failed{false};
      std::vector<std::thread> sending;
      for (int i = 0; i < children; ++i)
        sending.emplace_back([&, i] {
          httplib::Client c("127.0.0.1", port);
          c.set_keep_alive(true);
          c.set_tcp_nodelay(true);
          c.set_read_timeout(30, 0);
          const std::string path = "/ws/" + double_test::classroom_user(i), id = double_test::classroom_id(i);
          for (long n = next++; n < reports; n = next++) {
            auto r = c.Post(path.c_str(), {{"SOAPAction", "/soap/action/query"}}, time_report(id, n), "text/xml");
            if (!r) r = c.Post(path.c_str(), {{"SOAPAction", "/soap/action/query"}}, time_report(id, n), "text/xml");
            if (!r || r->status != 200) failed = true;
          }
        });
      for (auto& t : sending) t.join();
      serving.logic.save();  // at rest: a compaction under way has ended
      const long rss = resident_bytes() - rss_before;
      const auto heap = static_cast<long>(mallinfo2().uordblks + mallinfo2().hblkhd) - heap_before;
      state.counters["rss_per_report"] = static_cast<double>(rss) / static_cast<double>(reports);
      state.counters["heap_per_report"] = static_cast<double>(heap) / static_cast<double>(reports);
      state.counters["rss_mb"] = static_cast<double>(rss) / 1e6;
      if (failed) state.SkipWithError("a report was not answered");
    }
  }
}
BENCHMARK(BM_MemoryPerReport)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
