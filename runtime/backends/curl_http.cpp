/*
 * Sends HTTP POST requests without blocking and hands each answer to a callback through an event
 * queue. post() checks its input, files a Transfer under a new number and adds it to curl's multi
 * handle; poll() must then be called repeatedly to move the data and collect finished transfers.
 * Dropping the returned request cancels its transfer by that number. Requests hold the shared
 * state only weakly, so they may outlive the client.
 */
#include "runtime/backends/curl_http.h"

#include <curl/curl.h>

#include <cctype>
#include <map>
#include <mutex>

#include "runtime/lifetime.h"

namespace rt {

namespace {

// Curl's global setup must come before its other calls and is not repeated, however many clients
// are made.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool httpScheme(const std::string& url) {
  auto starts = [&](const char* p) {
    std::size_t n = std::char_traits<char>::length(p);
    if (url.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

}  // namespace

// Curl is given pointers to this object, its body and its error buffer, so it must stay at one
// address until its easy handle is released.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;      // the request body; curl reads it while the transfer runs
  std::string received;  // the answer's body
  std::size_t limit = 0;  // the most of it that is read
  bool overLimit = false;
  char error[CURL_ERROR_SIZE] = {};
  HttpCallback done;
  Watch owner;
};

// Held by the client through a shared pointer. The event queue is only referred to, so it must
// live as long as poll() is called.
struct CurlHttpClient::Impl {
  EventQueue& events;
  CURLM* multi = nullptr;
  long connectMs = 15000;
  long totalMs = 60000;
  // Numbers count up and are not handed out again, so a late cancel cannot hit another transfer.
  std::uintptr_t nextId = 1;
  // A map keeps its entries in place as others come and go, which the pointers given to curl need.
  std::map<std::uintptr_t, Transfer> transfers;

  explicit Impl(EventQueue& q) : events(q) {}

  // The easy handle leaves the multi handle before it is cleaned up, and the header list is freed
  // last because the easy handle refers to it. Cleared pointers make a second call do nothing.
  void release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (t.headers) {
      curl_slist_free_all(t.headers);
      t.headers = nullptr;
    }
  }

  void cancel(std::uintptr_t id) {
    auto it = transfers.find(id);
    // The normal case for a request dropped after its transfer ended: poll() has already erased
    // the entry.
    if (it == transfers.end()) return;
    release(it->second);
    transfers.erase(it);
  }

  ~Impl() {
    for (auto& [id, t] : transfers) release(t);
    transfers.clear();
    if (multi) curl_multi_cleanup(multi);
  }
};

namespace {

size_t collect(char* data, size_t size, size_t n, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  // What is received never exceeds the limit, so the subtraction cannot wrap. With a limit of 100
  // and 90 received, a piece of 16 is refused whole.
  if (size * n > t.limit - t.received.size()) {
    t.overLimit = true;
    return 0;  // curl ends the transfer with a write error
  }
  t.received.append(data, size * n);
  return size * n;
}

// The owner's handle: dropping it removes the transfer from the multi handle
// and frees it, and ends the watch any already-posted completion carries.
class CurlRequest : public HttpRequest {
 public:
  CurlRequest(std::weak_ptr<CurlHttpClient::Impl> impl, std::uintptr_t id) : impl_(std::move(impl)), id_(id) {}
  ~CurlRequest() override {
    life_.end();
    // If the client is gone, its destructor has already released the transfer.
    if (auto impl = impl_.lock()) impl->cancel(id_);
  }
  Watch watch() const { return life_.watch(); }

 private:
  Lifetime life_;
  std::weak_ptr<CurlHttpClient::Impl> impl_;
  std::uintptr_t id_;
};

}  // namespace

CurlHttpClient::CurlHttpClient(EventQueue& events) : impl_(std::make_shared<Impl>(events)) {
  globalInit();
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() = default;

// Curl takes these values when a request is set up, so they affect only later posts.
void CurlHttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
  impl_->connectMs = static_cast<long>(connect.count());
  impl_->totalMs = static_cast<long>(total.count());
}

std::unique_ptr<HttpRequest> CurlHttpClient::post(const std::string& url, const std::vector<HttpHeader>& headers,
                                                  const std::string& body, HttpCallback done) {
  // Every refusal returns null and the callback is never called, so the caller must handle the
  // null itself.
  if (!impl_->multi || !httpScheme(url)) return nullptr;
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return nullptr;  // no blanks or controls in an address
  }
  for (const auto& h : headers) {
    // A line break inside a header would start a header of its own.
    if (h.name.find_first_of("\r\n:") != std::string::npos || h.value.find_first_of("\r\n") != std::string::npos)
      return nullptr;
  }
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;

  std::uintptr_t id = impl_->nextId++;
  auto handle = std::make_unique<CurlRequest>(impl_, id);
  Transfer& t = impl_->transfers[id];
  t.easy = easy;
  // Curl does not copy the data given as CURLOPT_POSTFIELDS, so the body is kept here for the
  // whole transfer.
  t.body = body;
  t.limit = answerLimit();
  t.done = std::move(done);
  t.owner = handle->watch();

  for (const auto& h : headers) {
    std::string line = h.name + ": " + h.value;
    if (h.value.empty()) line = h.name + ";";  // curl's form for a header sent with an empty value
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  // No "Expect: 100-continue" round trip before the body.
  t.headers = curl_slist_append(t.headers, "Expect:");

  bool good = true;
  // One failed option is enough to keep the transfer from being added, though the remaining ones
  // are still tried.
  auto set = [&](CURLcode c) { good = good && c == CURLE_OK; };
  set(curl_easy_setopt(easy, CURLOPT_URL, url.c_str()));
  set(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
  set(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
  set(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, impl_->connectMs));
  set(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, impl_->totalMs));
  set(curl_easy_setopt(easy, CURLOPT_POST, 1L));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data()));
  set(curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())));
  set(curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers));
  set(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect));
  set(curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t));
  // An answer announcing more than the limit is refused before its body comes.
  set(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limit)));
  set(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error));
  set(curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(id)));
  // Adding the handle only queues it; the data starts to move with the next poll().
  if (good) good = curl_multi_add_handle(impl_->multi, easy) == CURLM_OK;
  if (!good) {
    // Frees the handle and the header list; the request object then finds no entry when it is
    // destroyed.
    impl_->cancel(id);
    return nullptr;
  }
  return handle;
}

void CurlHttpClient::poll() {
  if (!impl_->multi) return;
  int running = 0;
  // Does what can be done at once and returns without waiting for the network.
  curl_multi_perform(impl_->multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    auto it = impl_->transfers.find(reinterpret_cast<std::uintptr_t>(priv));
    if (it == impl_->transfers.end()) continue;
    Transfer& t = it->second;

    HttpResult r;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.body = std::move(t.received);
    // Too long an answer shows in two ways: collect() stopped it, or curl refused the announced
    // length. This is tested first because a stop by collect() also arrives as a curl error.
    if (t.overLimit || msg->data.result == CURLE_FILESIZE_EXCEEDED) {
      r.ok = false;
      r.body.clear();  // a part of an answer is no answer
      r.error = answerLimitError(t.limit);
    } else if (msg->data.result != CURLE_OK) {
      r.ok = false;
      // The buffer stays empty unless curl had details to give, and then the general text for the
      // code is used.
      r.error = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(msg->data.result));
    } else if (status < 200 || status >= 300) {
      // Redirects are not followed, so a 301 ends here as a failure too. The body is kept, as it
      // may explain the error.
      r.ok = false;
      r.error = "HTTP status " + std::to_string(status);
    } else {
      r.ok = true;
    }
    HttpCallback done = std::move(t.done);
    Watch owner = t.owner;
    // The callback, the watch and the result have been taken out by now, since the entry goes away
    // here. The curl message is not to be read after this either.
    impl_->release(t);
    impl_->transfers.erase(it);
    // The callback runs from the queue and not inside this loop, so it may start or drop requests
    // without disturbing the map being worked on.
    impl_->events.post([done = std::move(done), r = std::move(r)]() {
      if (done) done(r);
    }, owner);
  }
}

// Turns false as soon as the last transfer is collected, even while its callback still waits in
// the queue.
bool CurlHttpClient::busy() const { return !impl_->transfers.empty(); }

}  // namespace rt
