#pragma once
// A classroom against the platform double: many children at once, each on its
// own kept-alive connection, logging in and reporting pages the way the course
// does. Every answer is read by position and checked; the slowest answer is
// kept for the benchmark. Loopback only, a fixed number of requests per child.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "tests/tools/double_test_support.h"

namespace double_test {

inline std::string classroom_user(int i) { return "kid" + std::to_string(i + 1); }
inline std::string classroom_id(int i) { return std::to_string(1000 + i); }

// The small unit with `children` children, kid1 (id 1000) onwards.
inline nlohmann::json classroom_document(int children) {
  nlohmann::json doc = small_document();
  doc["children"] = nlohmann::json::array();
  for (int i = 0; i < children; ++i)
    doc["children"].push_back({{"user", classroom_user(i)},
                               {"password", "pw" + std::to_string(i)},
                               {"id", classroom_id(i)},
                               {"key", classroom_user(i)},
                               {"name", "Child " + std::to_string(i + 1)}});
  return doc;
}

struct ClassroomResult {
  int answers = 0;                  // answers read and found right
  std::vector<std::string> faults;  // the first few that were not
  double slowest_ms = 0;            // from the first try of a request to its answer
  int resent = 0;                   // requests sent again on a new connection
};

// `children` threads start together; child i sends `requests` requests on one
// connection: the directory, login, the unit's modules, then time reports of
// lesson 1's pages with a connection check every third request, and logs out
// last. Time reports carry "<child>-<n>" as their total, so that a test can
// find each one in the double's state.
//
// A server may close a kept-alive connection it finds idle at any moment
// (the double after a second, measured on the wall clock, so a loaded
// machine that stalls either side long enough makes it happen): a request
// then fails on the closed connection before the server has read it. Each
// child does what libcurl, the course's client, does then: it sends that
// request once more on a new connection. The double's journal would show a
// report that was taken twice, and the classroom test holds each once.
inline ClassroomResult run_classroom(int port, int children, int requests) {
  ClassroomResult out;
  std::mutex m;
  std::condition_variable go;
  int ready = 0;
  auto note = [&](const std::string& what) {
    std::lock_guard lock(m);
    if (out.faults.size() < 10) out.faults.push_back(what);
  };
  auto child = [&](int i) {
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);  // as libcurl does: no wait for the acknowledgement of the headers
    c.set_connection_timeout(30, 0);
    c.set_read_timeout(30, 0);
    const std::string user = classroom_user(i), id = classroom_id(i), ws = "/ws/" + user;
    {
      std::unique_lock lock(m);
      ++ready;
      go.notify_all();
      go.wait(lock, [&] { return ready == children; });
    }
    int right = 0, resent = 0;
    double slowest = 0;
    bool kept = false;  // the connection is one that has answered before
    std::chrono::steady_clock::time_point answered;
    for (int n = 0; n < requests; ++n) {
      std::string path = ws, op, expect;
      Params p;
      int field = 0;
      if (n == 0) {
        path = "/directory", op = "obtieneWSUsuario", p = {{"usuario", user}};
        expect = "http://127.0.0.1:" + std::to_string(port) + ws, field = -1;
      } else if (n == 1) {
        op = "login", p = {{"usuario", user}, {"clave", "pw" + std::to_string(i)}, {"modulo", lesson_code(1)}};
        expect = "1";
      } else if (n == 2) {
        op = "obtieneDatosModulo", p = {{"usuario_id", id}, {"modulo", lesson_code(1)}};
        expect = "17";  // the number of module records, counted below
        field = 5;
      } else if (n == requests - 1) {
        op = "cerrarSesion", p = {{"usuario_id", id}}, expect = "1", field = -1;
      } else if (n % 3 == 0) {
        op = "verificaConexion", p = {{"usuario_id", id}}, expect = "1", field = -1;
      } else {
        op = "registraTiempo";
        p = {{"usuario_id", id},       {"curso", "101"},  {"id_modulo", "10"}, {"id_unidad", "11"},
             {"paso", "1"}, {"nombre_paso", std::to_string(1 + n % 12)}, {"Ttotal", user + "-" + std::to_string(n)}};
        expect = "1";
      }
      auto start = std::chrono::steady_clock::now();
      const double idle = n == 0 ? 0 : std::chrono::duration<double, std::milli>(start - answered).count();
      const std::string body = soap_request(op, p);
      auto r = c.Post(path.c_str(), {{"SOAPAction", "/soap/action/query"}}, body, "text/xml");
      if (!r && kept && (r.error() == httplib::Error::Write || r.error() == httplib::Error::Read)) {
        ++resent;
        r = c.Post(path.c_str(), {{"SOAPAction", "/soap/action/query"}}, body, "text/xml");
      }
      kept = r && r->get_header_value("Connection") != "close";
      answered = std::chrono::steady_clock::now();
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(answered - start).count());
      if (!r || r->status != 200) {
        note(user + " " + op + ": " + (r ? "status " + std::to_string(r->status) : httplib::to_string(r.error())) +
             " after " + std::to_string(static_cast<int>(idle)) + " ms idle");
        continue;
      }
      Read a(r->body);
      std::string got = !a.ok ? "(unreadable)"
                        : field < 0 ? a.text()
                        : op == "obtieneDatosModulo" ? std::to_string(Read::count(a.at(field)))
                                                     : a.field(field);
      if (got == expect) ++right;
      else note(user + " " + op + ": expected " + expect + ", got " + got);
    }
    std::lock_guard lock(m);
    out.answers += right;
    out.resent += resent;
    out.slowest_ms = std::max(out.slowest_ms, slowest);
  };
  std::vector<std::thread> threads;
  for (int i = 0; i < children; ++i) threads.emplace_back(child, i);
  for (auto& t : threads) t.join();
  return out;
}

}  // namespace double_test
