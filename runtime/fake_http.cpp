/*
 * Records each accepted post and lets a test or a responder decide its outcome. log_ and entries_
 * grow together, so one index names both a request and its completion state. Outcomes pass through
 * settle(), which queues the callback instead of calling it, so the caller's callback doesn't run
 * inside post() even when a responder replies at once.
 */
#include "runtime/fake_http.h"

#include <cctype>

#include "runtime/lifetime.h"

namespace rt {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter because std::tolower is undefined for negative values other than EOF.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The handle the owner keeps; dropping it ends the watch the completion carries.
class FakeRequest : public HttpRequest {
 public:
  Lifetime life;
};

}  // namespace

std::size_t FakeHttpClient::Request::headerCount(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& h : headers) {
    if (sameName(h.name, name)) ++n;
  }
  return n;
}

std::optional<std::string> FakeHttpClient::Request::header(std::string_view name) const {
  for (const auto& h : headers) {
    if (sameName(h.name, name)) return h.value;
  }
  return std::nullopt;
}

FakeHttpClient::FakeHttpClient(EventQueue& events) : events_(events) {}
FakeHttpClient::~FakeHttpClient() = default;

std::unique_ptr<HttpRequest> FakeHttpClient::post(const std::string& url, const std::vector<HttpHeader>& headers,
                                                  const std::string& body, HttpCallback done) {
  // A refused send uses up one refusal and leaves no record, so indexes count accepted sends only.
  if (refuse_ > 0) {
    --refuse_;
    return nullptr;
  }
  auto handle = std::make_unique<FakeRequest>();
  log_.push_back(Request{url, headers, body});
  entries_.push_back(Entry{handle->life.watch(), std::move(done), false});
  if (responder_) {
    std::size_t i = log_.size() - 1;
    if (auto reply = responder_(log_[i])) {
      if (reply->transportFailure) {
        fail(i, "scripted transport failure");
      } else {
        answer(i, reply->status, std::move(reply->body));
      }
    }
  }
  return handle;
}

std::size_t FakeHttpClient::pendingCount() const {
  std::size_t n = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (pending(i)) ++n;
  }
  return n;
}

// Also true for a request that was settled before its handle was dropped.
bool FakeHttpClient::dropped(std::size_t i) const { return i < entries_.size() && !entries_[i].owner.alive(); }

bool FakeHttpClient::pending(std::size_t i) const {
  return i < entries_.size() && !entries_[i].settled && entries_[i].owner.alive();
}

bool FakeHttpClient::settle(std::size_t i, HttpResult result) {
  if (!pending(i)) return false;
  Entry& e = entries_[i];
  // Marked when the outcome is queued, not when the callback runs, so a second answer is turned
  // down even before the next drain.
  e.settled = true;
  HttpCallback done = std::move(e.done);
  events_.post([done = std::move(done), result = std::move(result)]() {
    if (done) done(result);
  }, e.owner);
  // The watch goes along, so a handle dropped between settling and draining still silences the
  // callback.
  return true;
}

bool FakeHttpClient::answer(std::size_t i, int status, std::string body) {
  // A body of exactly the limit passes; one byte more turns the answer into a failure with status
  // 0 and no body.
  if (body.size() > answerLimit()) return fail(i, answerLimitError(answerLimit()));
  HttpResult r;
  r.status = status;
  r.ok = status >= 200 && status < 300;
  r.body = std::move(body);
  if (!r.ok) r.error = "HTTP status " + std::to_string(status);
  return settle(i, std::move(r));
}

bool FakeHttpClient::fail(std::size_t i, std::string error) {
  HttpResult r;
  r.ok = false;
  r.status = 0;
  r.error = std::move(error);
  return settle(i, std::move(r));
}

bool FakeHttpClient::answerNext(int status, std::string body) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Settled and dropped requests are passed over, so the first match is the oldest one still
    // waiting.
    if (pending(i)) return answer(i, status, std::move(body));
  }
  return false;
}

bool FakeHttpClient::failNext(std::string error) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (pending(i)) return fail(i, std::move(error));
  }
  return false;
}

}  // namespace rt
