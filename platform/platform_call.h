#pragma once
// One platform call as the shell, the page player and the quiz player make it:
// the runner for one endpoint, its handlers attached under the ids the course
// names them by ("completeHandlerLogin", "ioErrorHandlerLogin", ...), and what
// each outcome does. Every call goes through here, so the four outcomes are
// told the same way everywhere:
//   - answered: an answer came and reads as deep as the call needs;
//   - unreadable: an answer came that does not (see platform_client.h);
//   - failed: no answer (no connection, time-out, HTTP error status);
//   - refused: the HTTP client refused the send; told at once, inside send().
// A send carries a watch (a screen's visit, a movie's or engine's lifetime):
// the outcomes of that send are dropped once the watch has ended. A later send
// replaces an earlier one; destroying or replacing the call drops what is on
// its way, also from inside one of its own handlers.
//
//   platform::PlatformCall login(client, endpoint, platform::HandlerIds::of("Login"),
//                                {.answered = [this](const platform::SoapAnswer& a) { ... },
//                                 .failed = [this](const rt::HttpResult&) { ... }});
//   login.send(platform::envelopeLogin(user, password, code), visit.watch());
#include <functional>
#include <memory>
#include <string>

#include "platform/envelope.h"
#include "platform/platform_client.h"
#include "runtime/lifetime.h"

namespace platform {

// The ids a call's handlers are attached under; an empty id attaches none.
struct HandlerIds {
  std::string complete{}, ioError{}, security{}, httpStatus{};

  // "completeHandler<name>" and "ioErrorHandler<name>".
  static HandlerIds of(const std::string& name);
  // The same with "securityErrorHandler<name>" and "httpStatusHandler<name>".
  static HandlerIds withAllFour(const std::string& name);
};

// How deep an answer must be read to count as answered.
enum class Reads {
  ReturnElement,  // the operation's return element (records, one-value answers)
  Response,       // the operation's response element only (the reports)
};

// What each outcome does; an outcome left empty does nothing.
struct Outcomes {
  std::function<void(const SoapAnswer&)> answered{};
  std::function<void(const SoapAnswer&)> unreadable{};
  std::function<void(const rt::HttpResult&)> failed{};
  std::function<void()> refused{};
  // Told before answered or failed, when the answer or failure has a status.
  std::function<void(int status)> httpStatus{};
  std::function<void()> security{};
  Reads reads = Reads::ReturnElement;
};

class PlatformCall {
 public:
  PlatformCall() = default;
  PlatformCall(const PlatformClient& client, std::string endpoint, HandlerIds ids, Outcomes outcomes);
  ~PlatformCall();
  PlatformCall(PlatformCall&&) noexcept = default;
  PlatformCall& operator=(PlatformCall&& other) noexcept;
  PlatformCall(const PlatformCall&) = delete;
  PlatformCall& operator=(const PlatformCall&) = delete;

  // False for a call made by the default constructor or moved from.
  explicit operator bool() const { return soap_ != nullptr; }

  // POSTs the body. Its outcomes are told while `guard` lives (an unowned
  // watch always lives). A refused send tells `refused` before returning false.
  bool send(const std::string& body, rt::Watch guard = {});
  bool inFlight() const { return soap_ && soap_->inFlight(); }
  void cancel();

  const SoapCall* runner() const { return soap_.get(); }

 private:
  struct Wiring;
  void release();

  std::unique_ptr<SoapCall> soap_;
  std::shared_ptr<Wiring> wiring_;
};

// The time report of a lesson page or a quiz: registraTiempo, its handlers
// "…HandlerGrabarAvance".
PlatformCall timeReportCall(const PlatformClient& client, std::string endpoint, Outcomes outcomes);

}  // namespace platform
