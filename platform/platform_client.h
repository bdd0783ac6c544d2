#pragma once
// The platform client: how every part of the course talks to the school's
// learning platform. A call is one SOAP 1.1 request (see platform/envelope.h
// for the bodies) POSTed with the headers `content-type: text/xml` and
// `SOAPAction: /soap/action/query`, and one answer read by child position
// (see platform/records.h for the records).
//
// A call comes to one of four outcomes besides the platform's own "no", which
// the record's flags leave to the caller:
//   - Success: an answer arrived and its return element was found;
//   - Refused: the HTTP client refused the send at once (SoapCall::send
//     returns false; nothing is called back);
//   - TransportFailure: no answer (connection refused or dropped, time-out, or
//     an HTTP status outside 2xx, a SOAP fault with 500 included);
//   - Unreadable: an answer that is no XML or lacks the body, response or
//     return element. An endpoint that is not an allowed address (see
//     platform/settings.h) is never sent to and takes this outcome too.
//
// Typical use, a runner made once and reused (a scene's loader):
//
//   platform::PlatformClient client(http, events);
//   auto call = client.makeCall(endpoint);
//   call->onComplete("completeHandlerDatosModulo", [&](const platform::SoapAnswer& a) {
//     if (!a.readable()) { /* unreadable */ return; }
//     platform::UnitRecord unit = platform::readUnitRecord(*a.returnElement);
//   });
//   call->onTransportFailure("ioErrorHandlerDatosModulo", [&](const rt::HttpResult&) { ... });
//   if (!call->send(platform::envelopeObtieneDatosModulo(id, "Level 1_u1_l1"))) { /* refused */ }
//
// Handlers run later, from EventQueue::drain(), never inside send().
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/envelope.h"
#include "platform/records.h"
#include "runtime/event_queue.h"
#include "runtime/http.h"
#include "runtime/lifetime.h"

namespace platform {

inline constexpr std::string_view kHeaderSoapTypeName = "content-type";
inline constexpr std::string_view kHeaderSoapTypeValue = "text/xml";
inline constexpr std::string_view kHeaderSoapActionName = "SOAPAction";
inline constexpr std::string_view kHeaderSoapActionValue = "/soap/action/query";

enum class Outcome { Success, Refused, TransportFailure, Unreadable };
const char* outcomeName(Outcome o);

// An answer that arrived (2xx), walked by position.
struct SoapAnswer {
  int status = 0;
  // How far the walk came: 0 no XML (no root element), 1 the root, 2 its
  // child 0 (body), 3 the body's child 0 (response), 4 the response's child 0
  // (the return element). Callers that need less than the return element
  // (the quizzes' reports) can test this.
  int levels = 0;
  const AnswerNode* returnElement = nullptr;  // present exactly when levels == 4
  // The body as received and the nodes read from it, shared by the answer's copies.
  std::shared_ptr<const AnswerTree> tree;

  const std::string& body() const;
  bool readable() const { return returnElement != nullptr; }
  // The return element's text (the answer of the one-value operations:
  // obtieneWSUsuario, verificaConexion, cerrarSesion); no value when unreadable.
  Value returnText() const;
};

// Parses an answer body and walks it to the return element. Never throws.
SoapAnswer readAnswer(std::string_view body, int status = 200);

// A loader with its request: one endpoint, listener sets, at most one request
// on its way. It can be made for one call or kept and sent again; every send
// carries each of the two headers exactly once. Destroying it (or cancel())
// drops the request on its way: no handler runs afterwards.
class SoapCall {
 public:
  using CompleteHandler = std::function<void(const SoapAnswer&)>;
  using FailureHandler = std::function<void(const rt::HttpResult&)>;
  using StatusHandler = std::function<void(int status)>;
  using SecurityHandler = std::function<void()>;

  SoapCall(rt::HttpClient& http, rt::EventQueue& events, std::string endpoint);
  ~SoapCall();
  SoapCall(const SoapCall&) = delete;
  SoapCall& operator=(const SoapCall&) = delete;

  // The address, fixed when the call was made.
  const std::string& endpoint() const { return endpoint_; }

  // Listener sets, one per event. A handler is known by its id (its name in
  // the course, "completeHandlerLogin"); attaching an id already attached to
  // that event keeps the first handler only, so an answer is handled once
  // however often the listeners are attached. Handlers stay attached.
  void onComplete(const std::string& id, CompleteHandler h);
  void onTransportFailure(const std::string& id, FailureHandler h);
  // The HTTP status of an answer or failure that came with one, before the
  // completion or failure handlers.
  void onHttpStatus(const std::string& id, StatusHandler h);
  // Never raised by this client (certificate failures are transport failures);
  // kept so callers can attach their four handlers as the course does.
  void onSecurityError(const std::string& id, SecurityHandler h);
  std::size_t handlerCount() const;

  // POSTs the body to the endpoint. Returns false when the send is refused at
  // once (the refused-send outcome; no handler will run for it). A send while
  // an earlier one is still on its way replaces it: the earlier one is dropped.
  bool send(const std::string& body);
  bool inFlight() const { return request_ != nullptr || pendingLocal_; }
  void cancel();

 private:
  template <class H>
  struct Entry {
    std::string id;
    H handler;
  };
  void deliver(const rt::HttpResult& r);
  void completeWith(const SoapAnswer& a);

  rt::HttpClient& http_;
  rt::EventQueue& events_;
  std::string endpoint_;
  std::vector<Entry<CompleteHandler>> complete_;
  std::vector<Entry<FailureHandler>> failure_;
  std::vector<Entry<StatusHandler>> status_;
  std::vector<Entry<SecurityHandler>> security_;
  std::unique_ptr<rt::HttpRequest> request_;
  bool pendingLocal_ = false;
  rt::Lifetime life_;   // ends with the call: deferred work for it is dropped
  rt::Lifetime sendLife_;  // renewed at each send: a replaced send's deferred work is dropped
};

// Everything a one-handler call is told.
struct CallResult {
  Outcome outcome = Outcome::Unreadable;
  SoapAnswer answer;          // Success or Unreadable: the answer as walked
  rt::HttpResult transport;   // TransportFailure: what the HTTP client said
};

// Makes calls on one HTTP client and event queue.
class PlatformClient {
 public:
  PlatformClient(rt::HttpClient& http, rt::EventQueue& events) : http_(http), events_(events) {}

  // A runner for the endpoint, with no handlers yet.
  std::unique_ptr<SoapCall> makeCall(std::string endpoint) const;

  // A one-shot call told its outcome by a single handler. On a refused send
  // the handler runs at once with Outcome::Refused and nullptr is returned;
  // otherwise it runs later from the event queue, unless the returned runner
  // has been destroyed first.
  std::unique_ptr<SoapCall> call(std::string endpoint, const std::string& body,
                                 std::function<void(const CallResult&)> done) const;

  // The directory address (see platform/settings.h).
  static std::string directoryUrl();

  rt::HttpClient& http() const { return http_; }
  rt::EventQueue& events() const { return events_; }

 private:
  rt::HttpClient& http_;
  rt::EventQueue& events_;
};

}  // namespace platform
