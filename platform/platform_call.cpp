#include "platform/platform_call.h"

#include "runtime/stage.h"

namespace platform {

HandlerIds HandlerIds::of(const std::string& name) {
  return {"completeHandler" + name, "ioErrorHandler" + name, {}, {}};
}

HandlerIds HandlerIds::withAllFour(const std::string& name) {
  HandlerIds ids = of(name);
  ids.security = "securityErrorHandler" + name;
  ids.httpStatus = "httpStatusHandler" + name;
  return ids;
}

// Shared by the handlers attached to the runner: the outcomes and the watch
// of the send on its way.
struct PlatformCall::Wiring {
  Outcomes outcomes;
  rt::Watch guard;
  bool live() const { return guard.alive(); }
};

namespace {

bool readsAsDeepAs(const SoapAnswer& a, Reads reads) {
  return reads == Reads::Response ? a.levels >= 3 : a.readable();
}

}  // namespace

PlatformCall::PlatformCall(const PlatformClient& client, std::string endpoint, HandlerIds ids, Outcomes outcomes)
    : soap_(client.makeCall(std::move(endpoint))), wiring_(std::make_shared<Wiring>()) {
  wiring_->outcomes = std::move(outcomes);
  std::shared_ptr<Wiring> w = wiring_;
  if (!ids.httpStatus.empty())
    soap_->onHttpStatus(ids.httpStatus, [w](int status) {
      if (w->live() && w->outcomes.httpStatus) w->outcomes.httpStatus(status);
    });
  if (!ids.security.empty())
    soap_->onSecurityError(ids.security, [w] {
      if (w->live() && w->outcomes.security) w->outcomes.security();
    });
  if (!ids.complete.empty())
    soap_->onComplete(ids.complete, [w](const SoapAnswer& a) {
      if (!w->live()) return;
      const Outcomes& o = w->outcomes;
      bool answered = readsAsDeepAs(a, o.reads);
      if (answered && o.answered) o.answered(a);
      if (!answered && o.unreadable) o.unreadable(a);
    });
  if (!ids.ioError.empty())
    soap_->onTransportFailure(ids.ioError, [w](const rt::HttpResult& r) {
      if (w->live() && w->outcomes.failed) w->outcomes.failed(r);
    });
}

PlatformCall::~PlatformCall() { release(); }

PlatformCall& PlatformCall::operator=(PlatformCall&& other) noexcept {
  if (this != &other) {
    release();
    soap_ = std::move(other.soap_);
    wiring_ = std::move(other.wiring_);
  }
  return *this;
}

void PlatformCall::release() {
  if (!soap_) return;
  // A call may be dropped from inside its own handler: the request goes now,
  // the runner's memory at the end of the dispatch.
  soap_->cancel();
  rt::bury(std::shared_ptr<SoapCall>(std::move(soap_)));
  wiring_.reset();
}

bool PlatformCall::send(const std::string& body, rt::Watch guard) {
  if (!soap_) return false;
  wiring_->guard = guard;
  if (soap_->send(body)) return true;
  // Held by a copy: the refusal's own step may drop this call.
  std::shared_ptr<Wiring> w = wiring_;
  if (w->outcomes.refused) w->outcomes.refused();
  return false;
}

void PlatformCall::cancel() {
  if (soap_) soap_->cancel();
}

PlatformCall timeReportCall(const PlatformClient& client, std::string endpoint, Outcomes outcomes) {
  return PlatformCall(client, std::move(endpoint), HandlerIds::withAllFour("GrabarAvance"), std::move(outcomes));
}

}  // namespace platform
