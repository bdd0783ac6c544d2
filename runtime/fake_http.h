#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/event_queue.h"
#include "runtime/http.h"

namespace rt {

// A scripted HTTP client for unit tests. Every post is recorded in order; the
// test then decides what each request comes to: an answer (status and body), a
// transport failure, or nothing yet (the request is held until the test acts).
// The test can also make the next sends refused at once. Outcomes are posted to
// the EventQueue with the request handle's watch: a handle that its owner has
// dropped never calls back.
class FakeHttpClient : public HttpClient {
 public:
  struct Request {
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    // How many headers of this name (compared without case) the request carried.
    std::size_t headerCount(std::string_view name) const;
    // The value of the first header of this name, if any.
    std::optional<std::string> header(std::string_view name) const;
  };

  // What a responder decides for a request: nullopt holds it.
  struct Reply {
    int status = 200;
    std::string body;
    bool transportFailure = false;  // true: fails without an answer (status and body unused)
  };
  using Responder = std::function<std::optional<Reply>(const Request&)>;

  explicit FakeHttpClient(EventQueue& events);
  ~FakeHttpClient() override;

  std::unique_ptr<HttpRequest> post(const std::string& url, const std::vector<HttpHeader>& headers,
                                    const std::string& body, HttpCallback done) override;
  bool busy() const override { return pendingCount() > 0; }

  // Every request that was sent (refused sends are not recorded), in order.
  const std::vector<Request>& requests() const { return log_; }
  const Request& last() const { return log_.back(); }
  // Requests neither answered, failed nor dropped.
  std::size_t pendingCount() const;
  // Whether request i's handle has been dropped by its owner.
  bool dropped(std::size_t i) const;
  bool pending(std::size_t i) const;

  // Answer request i (index into requests()); a status outside 2xx arrives as a
  // transport failure carrying that status and body, as the real client does.
  // Returns false when the request is no longer pending (answered, failed, dropped).
  bool answer(std::size_t i, int status, std::string body);
  // Answer the oldest pending request.
  bool answerNext(int status, std::string body);
  // Fail request i as a transport failure (refused or dropped connection, time-out).
  bool fail(std::size_t i, std::string error = "connection failed");
  bool failNext(std::string error = "connection failed");

  // The next n sends are refused at once (post returns nullptr).
  void refuseNext(int n = 1) { refuse_ += n; }
  // A responder consulted at every send; its reply is delivered as answer() or
  // fail() would. Without one (the default) every request is held.
  void setResponder(Responder r) { responder_ = std::move(r); }

 private:
  struct Entry {
    Watch owner;
    HttpCallback done;
    bool settled = false;
  };
  bool settle(std::size_t i, HttpResult result);

  EventQueue& events_;
  std::vector<Request> log_;
  std::vector<Entry> entries_;
  int refuse_ = 0;
  Responder responder_;
};

}  // namespace rt
