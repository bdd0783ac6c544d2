#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

struct HttpHeader {
  std::string name;
  std::string value;
};

// What a request came to. An HTTP error status (a SOAP fault comes with 500)
// is a transport failure, like a refused or dropped connection or a time-out.
struct HttpResult {
  bool ok = false;      // true: the server answered with a 2xx status
  int status = 0;       // HTTP status, 0 when none was received
  std::string body;     // the answer's body (also kept on a failure with a status)
  std::string error;    // why it failed, for the developer console
};

using HttpCallback = std::function<void(const HttpResult&)>;

// A request on its way. Destroying the handle cancels it: its callback never runs.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
};

class HttpClient {
 public:
  // The platform's largest real answer (a unit's module list) is a few KB; a
  // peer sending more than this is not read further.
  static constexpr std::size_t kDefaultAnswerLimit = 1024 * 1024;

  virtual ~HttpClient() = default;
  // Starts a POST and returns its handle at once, or returns nullptr when the
  // send is refused at once (bad address, a scheme other than http or https).
  // The callback comes later through the deferred event queue, never inside
  // this call.
  virtual std::unique_ptr<HttpRequest> post(const std::string& url, const std::vector<HttpHeader>& headers,
                                            const std::string& body, HttpCallback done) = 0;
  // Moves transfers on without blocking; called once per loop turn.
  virtual void poll() {}
  // True while any request is still on its way.
  virtual bool busy() const { return false; }

  // An answer whose body is longer than this many bytes is a transport
  // failure (its error says the limit was passed); one of exactly this size
  // is read. Applies to requests started afterwards.
  void setAnswerLimit(std::size_t bytes) { answerLimit_ = bytes; }
  std::size_t answerLimit() const { return answerLimit_; }

 protected:
  static std::string answerLimitError(std::size_t limit) {
    return "the answer passed the size limit of " + std::to_string(limit) + " bytes";
  }

 private:
  std::size_t answerLimit_ = kDefaultAnswerLimit;
};

}  // namespace rt
