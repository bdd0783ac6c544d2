#include "tools/platform-double/double_server.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "tools/platform-double/soap_xml.h"

namespace platform_double {

using nlohmann::json;

namespace {

// The library serves a connection on one worker for as long as it is kept
// alive, idle or not. A fixed pool makes every connection past its size wait
// for one to close (at 128 workers, 256 children waited up to 2 s), so the
// pool grows by a worker whenever a connection finds none free: a classroom
// gets one per child. Workers stay once made and are taken again; past
// kMaxWorkers, connections wait their turn.
constexpr std::size_t kMaxWorkers = 2048;

class GrowingPool : public httplib::TaskQueue {
 public:
  ~GrowingPool() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(fn));
      if (idle_ < jobs_.size() && threads_.size() < kMaxWorkers) threads_.emplace_back([this] { work(); });
    }
    cond_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      if (shut_) return;
      shut_ = true;
    }
    cond_.notify_all();
    for (auto& t : threads_) t.join();  // no enqueue after shutdown: the list no longer changes
  }

 private:
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ++idle_;
      cond_.wait(lock, [this] { return shut_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;  // shut, and nothing left to serve
      std::function<void()> fn = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      fn();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool shut_ = false;
};

void json_reply(httplib::Response& res, const json& j, int status = 200) {
  res.status = status;
  res.set_content(j.dump(2), "application/json");
}

const char* kVoicePage =
    "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>Voz</title></head>"
    "<body><h1>Página de voz</h1><p>Esta página reemplaza la de la plataforma durante las pruebas.</p></body></html>";

}  // namespace

DoubleServer::DoubleServer(PlatformDouble& logic) : logic_(logic) {
  // A peer that goes away while we write must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  server_.set_payload_max_length(4 * 1024 * 1024);
  server_.set_read_timeout(10, 0);
  server_.set_write_timeout(10, 0);
  server_.set_keep_alive_max_count(100);
  // An idle kept-alive connection holds a worker, and stop() waits for it: keep that short.
  server_.set_keep_alive_timeout(1);
  server_.set_tcp_nodelay(true);
  server_.new_task_queue = [] { return new GrowingPool(); };
  // The library's own options share the port (SO_REUSEPORT): a second double
  // would then listen beside the first and take half of its connections.
  // Only a port left in TIME_WAIT by an earlier run may be taken again.
  server_.set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_socket_ = sock;
  });

  auto soap = [this](const httplib::Request& req, httplib::Response& res) { handle_soap(req, res); };
  server_.Post("/directory", soap);
  server_.Post(R"(/ws/([A-Za-z0-9_-]+))", soap);

  server_.Get("/control/requests", [this](const httplib::Request&, httplib::Response& res) {
    json_reply(res, logic_.requests_json());
  });
  server_.Post("/control/requests/clear", [this](const httplib::Request&, httplib::Response& res) {
    logic_.clear_requests();
    json_reply(res, {{"ok", true}});
  });
  server_.Post("/control/fault", [this](const httplib::Request& req, httplib::Response& res) {
    json j = json::parse(req.body, nullptr, false);
    if (!j.is_object() || !j.contains("operation") || !j["operation"].is_string()) {
      json_reply(res, {{"error", "expected {\"operation\": ..., \"kind\": ...}"}}, 400);
      return;
    }
    std::string op = j["operation"];
    const auto& ops = PlatformDouble::operations();
    if (op != "*" && std::find(ops.begin(), ops.end(), op) == ops.end()) {
      json_reply(res, {{"error", "no such operation: " + op}}, 400);
      return;
    }
    std::string kindName = j.value("kind", std::string("none"));
    auto kind = fault_kind_from_name(kindName);
    if (!kind) {
      json_reply(res, {{"error", "unknown fault kind: " + kindName}}, 400);
      return;
    }
    Fault f;
    f.kind = *kind;
    f.delay_ms = j.contains("delay_ms") && j["delay_ms"].is_number_integer() ? j["delay_ms"].get<int>() : 0;
    f.times = j.contains("times") && j["times"].is_number_integer() ? j["times"].get<int>() : -1;
    if (f.delay_ms < 0 || f.delay_ms > 600000) {
      json_reply(res, {{"error", "delay_ms: expected 0 to 600000"}}, 400);
      return;
    }
    logic_.set_fault(op, f);
    json_reply(res, logic_.faults_json());
  });
  server_.Get("/control/faults", [this](const httplib::Request&, httplib::Response& res) {
    json_reply(res, logic_.faults_json());
  });
  server_.Post("/control/faults/clear", [this](const httplib::Request&, httplib::Response& res) {
    logic_.clear_faults();
    json_reply(res, {{"ok", true}});
  });
  server_.Post("/control/reset", [this](const httplib::Request&, httplib::Response& res) {
    logic_.reset();
    json_reply(res, {{"ok", true}});
  });
  server_.Get("/control/state", [this](const httplib::Request&, httplib::Response& res) {
    json_reply(res, logic_.state_json());
  });
  server_.Get("/voice", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kVoicePage, "text/html; charset=utf-8");
  });

  server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(soap_fault("Server", "internal error"), "text/xml; charset=utf-8");
  });
  server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (logging_) std::fprintf(stderr, "%s %s -> %d\n", req.method.c_str(), req.path.c_str(), res.status);
  });
}

DoubleServer::~DoubleServer() { stop(); }

int DoubleServer::bind(const std::string& host, int port, std::string& error) {
  if (host != "127.0.0.1") {
    error = "only 127.0.0.1 is served, not " + host;
    return -1;
  }
  if (port < 0 || port > 65535) {
    error = "port out of range";
    return -1;
  }
  errno = 0;
  int bound = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    const int why = errno;
    error = "cannot listen on " + host + ":" + std::to_string(port) + ": " +
            (why == EADDRINUSE ? std::string("the port is in use (another platform-double or another program listens on it)")
             : why != 0        ? std::string(std::strerror(why))
                               : std::string("the address is refused"));
    return -1;
  }
  // The library listens with a backlog of 5: connection attempts of a burst
  // beyond it are dropped, and the client's TCP tries again only after a
  // second, then three, then seven. Listening again only widens the queue.
  if (listen_socket_ >= 0) ::listen(listen_socket_, SOMAXCONN);
  port_ = bound;
  logic_.set_base_url("http://127.0.0.1:" + std::to_string(port_));
  return port_;
}

bool DoubleServer::run() {
  if (port_ <= 0) return false;
  entered_ = true;
  bool stopped;
  {
    std::lock_guard lock(stop_mutex_);
    stopped = stopping_;
  }
  bool ok = stopped || server_.listen_after_bind();  // stopped before it began: done
  left_ = true;
  return ok;
}

void DoubleServer::stop() {
  {
    std::lock_guard lock(stop_mutex_);
    stopping_ = true;
  }
  stop_cv_.notify_all();
  // The library's stop does nothing to a loop that has not started yet, and
  // that loop would then serve for ever; a loaded machine can take a while
  // to start it. So the stop is repeated until the loop has ended. (A run()
  // not entered yet sees `stopping_` and does not start at all.)
  server_.stop();
  while (entered_ && !left_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // pacing only
    server_.stop();
  }
}

void DoubleServer::wait_until_running() const {
  for (int i = 0; i < 10000 && !server_.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void DoubleServer::wait_interruptible(int ms) {
  std::unique_lock lock(stop_mutex_);
  stop_cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

// The server library offers no way to close a connection without answering,
// so the socket is found among the process's descriptors by its two ends and
// shut: the client sees the connection end with no answer at all, and the
// zero linger makes the final close a reset.
void DoubleServer::break_connection(const httplib::Request& req) {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    if (!end || *end != '\0' || fd < 0) continue;
    sockaddr_in local{}, peer{};
    socklen_t ll = sizeof local, pl = sizeof peer;
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (local.sin_family != AF_INET || ntohs(local.sin_port) != port_) continue;
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    if (ntohs(peer.sin_port) != req.remote_port) continue;
    char addr[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, addr, sizeof addr);
    if (req.remote_addr != addr) continue;
    linger lg{1, 0};
    ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    ::shutdown(static_cast<int>(fd), SHUT_RDWR);
    break;
  }
  ::closedir(dir);
}

void DoubleServer::handle_soap(const httplib::Request& req, httplib::Response& res) {
  // The server library files the connection's addresses among the headers; they were not sent.
  HeaderList headers;
  for (const auto& [name, value] : req.headers)
    if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
      headers.emplace_back(name, value);
  Reply r = logic_.handle(req.method, req.path, headers, req.body);
  if (r.delay_ms > 0) wait_interruptible(r.delay_ms);
  if (r.action == FaultKind::Refuse) {
    break_connection(req);
    res.status = 500;
    res.set_header("Connection", "close");
    return;
  }
  if (r.action == FaultKind::Drop) {
    auto body = std::make_shared<std::string>(std::move(r.body));
    const std::size_t half = body->size() / 2;
    res.status = 200;
    res.set_header("Connection", "close");
    res.set_content_provider(body->size(), r.content_type,
                             [body, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset < half) {
                                 sink.write(body->data() + offset, half - offset);
                                 return true;
                               }
                               return false;  // the rest never comes: the connection is closed
                             });
    return;
  }
  res.status = r.status;
  res.set_content(r.body, r.content_type);
}

}  // namespace platform_double
