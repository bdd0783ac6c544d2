/*
 * Logs a request with its secrets masked, POSTs it, and turns what comes back into calls on the
 * attached handler lists. An HTTP result enters through deliver, which tells the status first,
 * then either the failure handlers or, with the body parsed, the completion handlers; a disallowed
 * endpoint reaches the completion handlers through the event queue with an empty answer. Two
 * lifetimes guard deferred work: one ends with the call object, the other is renewed at each send
 * or cancel. The one-shot form attaches its two handlers before it sends.
 */
#include "platform/platform_client.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "runtime/debug.h"

namespace platform {

namespace {

// A body on one console line: line breaks and their indentation dropped.
std::string oneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // Only spaces right after a line break are dropped, so "x\n  y" becomes "xy" while spaces inside
  // a text stay.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\n') {
      while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
      continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

template <class V, class H>
void addOnce(V& list, const std::string& id, H h) {
  for (const auto& e : list) {
    if (e.id == id) return;
  }
  list.push_back({id, std::move(h)});
}

}  // namespace

const char* outcomeName(Outcome o) {
  switch (o) {
    case Outcome::Success: return "success";
    case Outcome::Refused: return "refused";
    case Outcome::TransportFailure: return "transport failure";
    case Outcome::Unreadable: return "unreadable";
  }
  return "?";
}

Value SoapAnswer::returnText() const {
  if (!returnElement) return std::nullopt;
  return returnElement->value();
}

SoapCall::SoapCall(rt::HttpClient& http, rt::EventQueue& events, std::string endpoint)
    : http_(http), events_(events), endpoint_(std::move(endpoint)) {}

SoapCall::~SoapCall() { life_.end(); }

void SoapCall::onComplete(const std::string& id, CompleteHandler h) { addOnce(complete_, id, std::move(h)); }
void SoapCall::onTransportFailure(const std::string& id, FailureHandler h) { addOnce(failure_, id, std::move(h)); }
void SoapCall::onHttpStatus(const std::string& id, StatusHandler h) { addOnce(status_, id, std::move(h)); }
void SoapCall::onSecurityError(const std::string& id, SecurityHandler h) { addOnce(security_, id, std::move(h)); }

std::size_t SoapCall::handlerCount() const {
  return complete_.size() + failure_.size() + status_.size() + security_.size();
}

// Dropping the handle stops an HTTP request; renewing sendLife_ stops a queued local answer, which
// has no handle. Attached handlers stay, so the call can be sent again.
void SoapCall::cancel() {
  request_.reset();
  pendingLocal_ = false;
  sendLife_.renew();
}

bool SoapCall::send(const std::string& body) {
  cancel();  // a send replaces the one on its way
  rt::debugLine("soapRequest", endpoint_ + " " + oneLine(maskSecrets(body)));
  if (!isAllowedEndpoint(endpoint_)) {
    // Never sent; the call comes to its unreadable-answer outcome, later, as
    // an answer would.
    rt::debugLine("soapEndpointNotAllowed", endpoint_);
    pendingLocal_ = true;
    // Two watches, since either can end first: the queue is given `mine`, which ends with this
    // object, and the lambda tests thisSend, which also ends at a cancel or a newer send while the
    // object lives on.
    rt::Watch mine = life_.watch();
    rt::Watch thisSend = sendLife_.watch();
    events_.post([this, thisSend]() {
      if (!thisSend.alive()) return;
      pendingLocal_ = false;
      // A default answer has levels 0 and no return element, so readable() is false.
      completeWith(SoapAnswer{});
    }, mine);
    return true;
  }
  std::vector<rt::HttpHeader> headers{
      {std::string(kHeaderSoapTypeName), std::string(kHeaderSoapTypeValue)},
      {std::string(kHeaderSoapActionName), std::string(kHeaderSoapActionValue)},
  };
  // The handle is ours: dropping it (cancel, a new send, destruction) cancels
  // the request, and its completion never reaches us.
  request_ = http_.post(endpoint_, headers, body, [this](const rt::HttpResult& r) { deliver(r); });
  if (!request_) {
    rt::debugLine("soapSendRefused", endpoint_);
    return false;
  }
  return true;
}

void SoapCall::deliver(const rt::HttpResult& r) {
  // Keep the handle alive until the handlers have run (one of them may send
  // again, which replaces it), but the request itself is over.
  std::unique_ptr<rt::HttpRequest> done = std::move(request_);
  // A handler may destroy this call, so the watch is a local and is asked again before members are
  // used.
  rt::Watch alive = life_.watch();
  if (r.status != 0) {
    // A copy is walked, because a handler may attach another or destroy the call, and either could
    // invalidate the list.
    auto handlers = status_;
    for (auto& e : handlers) {
      if (!alive.alive()) return;
      if (e.handler) e.handler(r.status);
    }
  }
  if (!alive.alive()) return;
  if (!r.ok) {
    rt::debugLine("soapTransportFailure", r.error);
    auto handlers = failure_;
    for (auto& e : handlers) {
      if (!alive.alive()) return;
      if (e.handler) e.handler(r);
    }
    return;
  }
  completeWith(readAnswer(r.body, r.status));
}

void SoapCall::completeWith(const SoapAnswer& a) {
  if (!a.readable()) rt::debugLine("soapUnreadableAnswer", std::to_string(a.levels));
  rt::Watch alive = life_.watch();
  auto handlers = complete_;
  for (auto& e : handlers) {
    if (!alive.alive()) return;
    if (e.handler) e.handler(a);
  }
}

std::unique_ptr<SoapCall> PlatformClient::makeCall(std::string endpoint) const {
  return std::make_unique<SoapCall>(http_, events_, std::move(endpoint));
}

std::unique_ptr<SoapCall> PlatformClient::call(std::string endpoint, const std::string& body,
                                               std::function<void(const CallResult&)> done) const {
  auto c = makeCall(std::move(endpoint));
  // One shared function serves both handlers and the refusal below, so state captured in `done`
  // exists once.
  auto shared = std::make_shared<std::function<void(const CallResult&)>>(std::move(done));
  c->onComplete("done", [shared](const SoapAnswer& a) {
    CallResult r;
    r.outcome = a.readable() ? Outcome::Success : Outcome::Unreadable;
    r.answer = a;
    if (*shared) (*shared)(r);
  });
  c->onTransportFailure("failed", [shared](const rt::HttpResult& t) {
    CallResult r;
    r.outcome = Outcome::TransportFailure;
    r.transport = t;
    if (*shared) (*shared)(r);
  });
  // A refused send runs no attached handler, so `done` is told here.
  if (!c->send(body)) {
    CallResult r;
    r.outcome = Outcome::Refused;
    if (*shared) (*shared)(r);
    return nullptr;
  }
  return c;
}

std::string PlatformClient::directoryUrl() { return platform::directoryUrl(); }

}  // namespace platform
