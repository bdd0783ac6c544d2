#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "runtime/event_queue.h"
#include "runtime/http.h"

namespace rt {

// The real HTTP client: libcurl's multi interface, moved on by poll() once per
// loop turn, never blocking. Completions and failures are posted to the
// EventQueue with the request handle's watch, so a dropped handle never calls
// back. Only http and https are spoken, redirects are not followed, TLS
// certificates are verified, and an HTTP status outside 2xx is a transport
// failure (ok=false, status and body kept).
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(EventQueue& events);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Time-outs for requests started afterwards: by default 15 s to connect and
  // 60 s in all, after which the request fails in transport.
  void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);

  // Refused at once (nullptr) for an address that is not http or https, or
  // when a transfer cannot be set up.
  std::unique_ptr<HttpRequest> post(const std::string& url, const std::vector<HttpHeader>& headers,
                                    const std::string& body, HttpCallback done) override;
  void poll() override;
  bool busy() const override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace rt
