#pragma once
// The HTTP side of the platform double: a cpp-httplib server on the loopback
// address that hands SOAP requests to PlatformDouble and carries out its
// replies (delays, refused and dropped connections), plus the control
// interface that tests use:
//   GET  /control/requests        the received requests (JSON: headers, bodies, warnings)
//   POST /control/requests/clear  forget them
//   POST /control/fault           {"operation": "login" or "*", "kind": ..., "delay_ms": n, "times": n}
//   GET  /control/faults          the faults in force
//   POST /control/faults/clear    no fault any more
//   POST /control/reset           progress and faults back to the data file, requests forgotten
//   GET  /control/state           the current document, passwords left out
//   GET  /voice                   a small page standing in for the voice link
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <httplib.h>

#include "tools/platform-double/platform_double.h"

namespace platform_double {

class DoubleServer {
 public:
  explicit DoubleServer(PlatformDouble& logic);
  ~DoubleServer();
  DoubleServer(const DoubleServer&) = delete;
  DoubleServer& operator=(const DoubleServer&) = delete;

  // Binds to `host`, which must be 127.0.0.1, and `port` (0: any free port).
  // Returns the bound port, or -1 with `error` set.
  int bind(const std::string& host, int port, std::string& error);
  // Serves until stop(); returns false when it could not serve.
  bool run();
  // Ends run(), whether its loop has started yet or not, and waits for it to
  // end; a run() entered after it returns at once. Not from a handler.
  void stop();
  int port() const { return port_; }
  bool is_running() const { return server_.is_running(); }
  // Waits until run() has started accepting (for tests that run it on a thread).
  void wait_until_running() const;
  // Logs one line per request (method, path, status) to stderr; never a body.
  void set_logging(bool on) { logging_ = on; }

 private:
  void handle_soap(const httplib::Request& req, httplib::Response& res);
  void break_connection(const httplib::Request& req);
  void wait_interruptible(int ms);

  PlatformDouble& logic_;
  httplib::Server server_;
  int port_ = -1;
  int listen_socket_ = -1;
  bool logging_ = false;
  std::mutex stop_mutex_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::atomic<bool> entered_{false}, left_{false};  // of run()
};

}  // namespace platform_double
