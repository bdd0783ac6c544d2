#include "platform/platform_client.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "platform/settings.h"
#include "runtime/debug.h"

namespace platform {

namespace {

bool keptChild(pugi::xml_node n) {
  // The default parse keeps no comments, processing instructions or blank
  // text; declarations and doctypes are not children either.
  auto t = n.type();
  return t == pugi::node_element || t == pugi::node_pcdata || t == pugi::node_cdata;
}

pugi::xml_node childAt(pugi::xml_node parent, std::size_t i) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (!keptChild(c)) continue;
    if (i == 0) return c;
    --i;
  }
  return {};
}

// Records are read no deeper than a few levels below the return element
// (module list, module, field). Deeper nodes keep their value but not their
// children, so a deeply nested answer cannot exhaust the stack.
constexpr int kKeptDepth = 8;

// Appends what the parser's own serialiser writes.
struct StringWriter : pugi::xml_writer {
  std::string& out;
  explicit StringWriter(std::string& o) : out(o) {}
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

void printRaw(pugi::xml_node n, std::string& out) {
  StringWriter w(out);
  n.print(w, "", pugi::format_raw);
}

bool holdsElements(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return true;
  return false;
}

// An element's start and end tags as the serialiser writes them around its
// children: an empty copy of it with one child element is printed and cut.
void printTags(pugi::xml_node n, std::string& start, std::string& end) {
  pugi::xml_document scratch;
  pugi::xml_node copy = scratch.append_child(n.name());
  for (pugi::xml_attribute a : n.attributes()) copy.append_copy(a);
  copy.append_child("x");
  std::string all;
  printRaw(copy, all);
  // Attribute values are written escaped, so the first '<' after the start
  // tag's own is the child's.
  start = all.substr(0, all.find('<', 1));
  end = all.substr(all.rfind("</"));
}

// The element's markup as the serialiser writes it, put together from its
// children's: the markup of a module list holds every module's, and writing
// each level out anew would write the whole list once per level. Children
// that hold elements lend theirs (kept[i] is child i's node when it was kept).
std::string markupOf(pugi::xml_node n, const std::vector<AnswerNode>& kept) {
  std::string start, end;
  printTags(n, start, end);
  std::vector<std::string> printed;
  std::vector<const std::string*> pieces;
  std::size_t total = start.size() + end.size(), k = 0;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    const AnswerNode* mine = keptChild(c) && k < kept.size() ? &kept[k++] : nullptr;
    if (mine && c.type() == pugi::node_element && holdsElements(c)) {
      pieces.push_back(&mine->value);
    } else {
      printed.emplace_back();
      printRaw(c, printed.back());
      pieces.push_back(nullptr);
    }
  }
  for (const auto& p : printed) total += p.size();
  for (const auto* p : pieces) total += p ? p->size() : 0;
  std::string out;
  out.reserve(total);
  out += start;
  std::size_t next = 0;
  for (const auto* p : pieces) out += p ? *p : printed[next++];
  out += end;
  return out;
}

// `holds`: set when the element holds elements (its value is then its markup).
AnswerNode convert(pugi::xml_node n, int depth, bool& holds) {
  AnswerNode out;
  holds = false;
  if (n.type() != pugi::node_element) {
    out.element = false;
    out.value = n.value();
    return out;
  }
  bool nested = false;
  if (depth < kKeptDepth) {
    std::size_t count = 0;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) count += keptChild(c) ? 1 : 0;
    out.children.reserve(count);
  }
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (!keptChild(c)) continue;
    if (c.type() == pugi::node_element)
      holds = true;
    else
      out.value += c.value();
    if (depth < kKeptDepth) {
      bool childHolds = false;
      out.children.push_back(convert(c, depth + 1, childHolds));
      nested = nested || childHolds;
    }
  }
  if (!holds) return out;
  // Children that hold elements lend their markup to this one's.
  if (nested) {
    out.value = markupOf(n, out.children);
  } else {
    out.value.clear();
    printRaw(n, out.value);
  }
  return out;
}

// A body on one console line: line breaks and their indentation dropped.
std::string oneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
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
  return returnElement->value;
}

SoapAnswer readAnswer(std::string_view body, int status) {
  SoapAnswer a;
  a.body = std::string(body);
  a.status = status;
  pugi::xml_document doc;
  // Only the five standard entities and character references are replaced;
  // a document type's entities are never expanded.
  // Parsed as a fragment so that text and further elements around the root
  // stay visible: pugixml would otherwise drop them silently, and a document
  // with anything but one root element (say, a server warning printed after
  // the envelope) is no well-formed XML.
  pugi::xml_parse_result parsed =
      doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
  if (!parsed) return a;
  pugi::xml_node node;
  for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
    if (top.type() == pugi::node_pcdata || top.type() == pugi::node_cdata) return a;
    if (top.type() != pugi::node_element) continue;
    if (node) return a;  // a second root element
    node = top;
  }
  if (!node) return a;
  a.levels = 1;
  for (int level = 2; level <= 4; ++level) {
    node = childAt(node, 0);
    if (!node) return a;
    a.levels = level;
  }
  bool holds = false;
  a.returnElement = convert(node, 0, holds);
  return a;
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
    rt::Watch mine = life_.watch();
    rt::Watch thisSend = sendLife_.watch();
    events_.post([this, thisSend]() {
      if (!thisSend.alive()) return;
      pendingLocal_ = false;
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
  rt::Watch alive = life_.watch();
  if (r.status != 0) {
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
