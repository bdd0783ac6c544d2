// Reading an answer: the bytes received are read once, in place, into one
// array of nodes; a text is kept as written and its references replaced only
// when its value is asked for, and an element's markup is written out only
// then. A unit's module list of thousands of records is read in a few
// milliseconds this way, where a general document tree with a copy of every
// value and markup took about a frame.
//
// What is read as XML, and what is refused as no XML, follows the parser the
// answer's markup is written with (pugixml with its default options, read as
// a fragment): the five standard entities and character references are
// replaced, a document type is skipped and its entities never expanded,
// comments and processing instructions are skipped, line ends become "\n",
// and text that is only white space is no node. Bytes the parser takes for
// another encoding (UTF-16, UTF-32, Latin-1) are converted to UTF-8 as it
// converts them, and then read like any other answer, once.
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_client.h"
#include "platform/records.h"

namespace platform {

namespace {

enum : std::uint8_t { kSpace = 1, kNameStart = 2, kNameChar = 4 };

constexpr std::array<std::uint8_t, 256> kCharClass = [] {
  std::array<std::uint8_t, 256> t{};
  for (unsigned char c : {' ', '\t', '\r', '\n'}) t[c] = kSpace;
  for (int c = 0; c < 256; ++c) {
    bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    bool name = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
    t[c] |= (start ? kNameStart : 0) | (name ? kNameChar : 0);
  }
  return t;
}();

bool is(char c, std::uint8_t cls) { return kCharClass[static_cast<unsigned char>(c)] & cls; }

// Larger answers are refused unread; the HTTP client's limit is far below.
constexpr std::size_t kLargestBody = std::size_t{1} << 30;

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };

// The encoding of an XML declaration at the start of `b`, as the parser finds
// it: the first "en" inside the declaration begins it; "" when there is none.
std::string_view declaredEncoding(std::string_view b) {
  if (b.size() < 6 || !b.starts_with("<?xml") || !is(b[5], kSpace)) return {};
  for (std::size_t i = 6; i + 1 < b.size(); ++i) {
    if (b[i] == '?') return {};
    if (b[i] != 'e' || b[i + 1] != 'n') continue;
    std::size_t at = i;
    auto scan = [&](char c) { return at < b.size() && b[at] == c ? (++at, true) : false; };
    auto spaces = [&] {
      while (at < b.size() && is(b[at], kSpace)) ++at;
    };
    for (char c : std::string_view("encoding"))
      if (!scan(c)) return {};
    spaces();
    if (!scan('=')) return {};
    spaces();
    const char quote = at < b.size() && b[at] == '"' ? '"' : '\'';
    if (!scan(quote)) return {};
    const std::size_t from = at;
    while (at < b.size() && is(b[at], kNameChar)) ++at;
    const std::string_view name = b.substr(from, at - from);
    return scan(quote) ? name : std::string_view();
  }
  return {};
}

// The encoding the parser takes the bytes for: a byte order mark, "<" or "<?"
// written in UTF-16 or UTF-32, or a declaration naming ISO-8859-1 or latin1.
// Any other name, and anything shorter than four bytes, is read as UTF-8.
Encoding encodingOf(std::string_view b) {
  if (b.size() < 4) return Encoding::Utf8;
  auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  const unsigned d0 = u(0), d1 = u(1), d2 = u(2), d3 = u(3);
  if (d0 == 0 && d1 == 0 && d2 == 0xFE && d3 == 0xFF) return Encoding::Utf32Be;
  if (d0 == 0xFF && d1 == 0xFE && d2 == 0 && d3 == 0) return Encoding::Utf32Le;
  if (d0 == 0xFE && d1 == 0xFF) return Encoding::Utf16Be;
  if (d0 == 0xFF && d1 == 0xFE) return Encoding::Utf16Le;
  if (d0 == 0xEF && d1 == 0xBB && d2 == 0xBF) return Encoding::Utf8;
  if (d0 == 0 && d1 == 0 && d2 == 0 && d3 == '<') return Encoding::Utf32Be;
  if (d0 == '<' && d1 == 0 && d2 == 0 && d3 == 0) return Encoding::Utf32Le;
  if (d0 == 0 && d1 == '<') return Encoding::Utf16Be;
  if (d0 == '<' && d1 == 0) return Encoding::Utf16Le;
  const std::string_view name = declaredEncoding(b);
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  auto is_named = [&](std::string_view want) {
    return name.size() == want.size() &&
           std::equal(name.begin(), name.end(), want.begin(), [&](char a, char w) { return lower(a) == w; });
  };
  if (is_named("iso-8859-1") || is_named("latin1")) return Encoding::Latin1;
  return Encoding::Utf8;
}

struct StringWriter : pugi::xml_writer {
  std::string& out;
  explicit StringWriter(std::string& o) : out(o) {}
  void write(const void* data, std::size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// As the parser writes a code point it was given by number.
void appendCodePoint(std::string& out, std::uint32_t c) {
  auto put = [&](std::uint32_t b) { out.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6)), put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12)), put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18)), put(0x80 | ((c >> 12) & 0x3F)), put(0x80 | ((c >> 6) & 0x3F)), put(0x80 | (c & 0x3F));
  }
}

// The bytes in `encoding` written as UTF-8, as the parser converts them: a
// trailing part of a code unit is left out, and so is a UTF-16 surrogate
// without its partner.
std::string toUtf8(std::string_view b, Encoding encoding) {
  std::string out;
  auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
  if (encoding == Encoding::Latin1) {
    out.reserve(b.size() + b.size() / 8);
    for (std::size_t i = 0; i < b.size(); ++i) appendCodePoint(out, byte(i));
    return out;
  }
  const bool big = encoding == Encoding::Utf16Be || encoding == Encoding::Utf32Be;
  const std::size_t width = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be ? 2 : 4;
  const std::size_t units = b.size() / width;
  auto unit = [&](std::size_t k) {
    std::uint32_t v = 0;
    for (std::size_t j = 0; j < width; ++j) v |= byte(k * width + j) << (8 * (big ? width - 1 - j : j));
    return v;
  };
  out.reserve(units + units / 4);
  for (std::size_t k = 0; k < units; ++k) {
    std::uint32_t c = unit(k);
    if (width == 2 && c >= 0xD800 && c < 0xE000) {
      const std::uint32_t next = k + 1 < units ? unit(k + 1) : 0;
      if (c >= 0xDC00 || next < 0xDC00 || next >= 0xE000) continue;
      c = 0x10000 + ((c & 0x3FF) << 10) + (next & 0x3FF);
      ++k;
    }
    appendCodePoint(out, c);
  }
  return out;
}

// The reference at s[0] == '&': appends what it stands for and returns its
// length, or returns 0 when it is no reference the parser replaces (the '&'
// then stands for itself).
std::size_t replaceReference(std::string_view s, std::string& out) {
  auto at = [&](std::size_t i) { return i < s.size() ? s[i] : '\0'; };
  if (at(1) == '#') {
    const bool hex = at(2) == 'x';
    std::size_t i = hex ? 3 : 2;
    if (at(i) == ';') return 0;
    std::uint32_t code = 0;
    for (;; ++i) {
      char c = at(i);
      if (c >= '0' && c <= '9') {
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(c - '0');
      } else if (hex && (c | ' ') >= 'a' && (c | ' ') <= 'f') {
        code = code * 16 + static_cast<std::uint32_t>((c | ' ') - 'a' + 10);
      } else if (c == ';') {
        break;
      } else {
        return 0;
      }
    }
    // XML has no character 0, and the parser's own text ends at it: the
    // reference stands for nothing, so "1&#0;" reads as the flag 1.
    if (code != 0) appendCodePoint(out, code);
    return i + 1;
  }
  struct Named {
    std::string_view name;
    char stands;
  };
  for (const Named& n : {Named{"&amp;", '&'}, Named{"&lt;", '<'}, Named{"&gt;", '>'}, Named{"&quot;", '"'},
                         Named{"&apos;", '\''}}) {
    if (s.starts_with(n.name)) {
      out.push_back(n.stands);
      return n.name.size();
    }
  }
  return 0;
}

// A text's value: references replaced (plain text only) and line ends made "\n".
std::string replaced(std::string_view s, bool references) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '\r') {
      out.push_back('\n');
      i += i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
    } else if (c == '&' && references) {
      std::size_t n = replaceReference(s.substr(i), out);
      if (n == 0) out.push_back('&');
      i += n == 0 ? 1 : n;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace

// The bytes received and the nodes read from them. Each element's children
// lie side by side in one array, put there when the element ends.
struct AnswerTree {
  std::string body;  // as received
  std::string utf8;  // the body converted to UTF-8, when it came in another encoding
  const AnswerNode* root = nullptr;

  // A node under construction: what an AnswerNode holds.
  struct Built {
    const char* written;
    const AnswerNode* first;
    std::uint32_t size, count;
    AnswerNode::Kind kind;
    bool escaped;
  };
  struct Open {
    std::size_t node;      // in `pending`
    std::size_t children;  // where its children start in `pending`
    std::string_view name;
  };

  // Reads the bytes; false when they are no XML (or not one root element
  // with nothing but white space, comments and the like around it).
  bool read(std::string_view in);

 private:
  // Nodes are placed in blocks; an element's children always share one.
  static constexpr std::size_t kBlock = 4096;
  struct Free {
    void operator()(AnswerNode* p) const { ::operator delete(p); }
  };
  std::vector<std::unique_ptr<AnswerNode, Free>> blocks_;
  AnswerNode* placed_ = nullptr;  // the next free place in the last block
  std::size_t room_ = 0;          // places left in it

  const char* s_ = nullptr;
  const char* end_ = nullptr;
  // The nodes of the elements still open and their children so far, each
  // element's children after it. Texts are kept here too: a plain array, as
  // every node passes through it.
  std::unique_ptr<Built[]> pending_;
  std::size_t pendingSize_ = 0, pendingRoom_ = 0;
  std::vector<Open> open_;

  const char* find(std::string_view what, const char* from) const {
    std::string_view rest(from, static_cast<std::size_t>(end_ - from));
    std::size_t at = rest.find(what);
    return at == std::string_view::npos ? nullptr : from + at + what.size();
  }
  const char* skipSpace(const char* p) const {
    while (p < end_ && is(*p, kSpace)) ++p;
    return p;
  }
  const char* skipName(const char* p) const {
    while (p < end_ && is(*p, kNameChar)) ++p;
    return p;
  }
  Built& push(const char* written, std::size_t size, AnswerNode::Kind kind, bool escaped) {
    if (pendingSize_ == pendingRoom_) {
      pendingRoom_ = std::max<std::size_t>(256, 2 * pendingRoom_);
      std::unique_ptr<Built[]> more(new Built[pendingRoom_]);
      std::copy(pending_.get(), pending_.get() + pendingSize_, more.get());
      pending_ = std::move(more);
    }
    return pending_[pendingSize_++] = {written, nullptr, static_cast<std::uint32_t>(size), 0, kind, escaped};
  }
  // Moves the children of the element at pending_[at] into their place.
  void place(std::size_t at, std::size_t children, const char* after) {
    Built& e = pending_[at];
    const std::size_t n = pendingSize_ - children;
    e.size = static_cast<std::uint32_t>(after - e.written);
    e.first = reserve(n);
    e.count = static_cast<std::uint32_t>(n);
    for (std::size_t i = children; i < pendingSize_; ++i) make(pending_[i]);
    pendingSize_ = children;
  }
  AnswerNode* reserve(std::size_t n) {
    if (room_ < n) {
      const std::size_t size = std::max(kBlock, n);
      blocks_.emplace_back(static_cast<AnswerNode*>(::operator new(size * sizeof(AnswerNode))));
      placed_ = blocks_.back().get();
      room_ = size;
    }
    return placed_;
  }
  const AnswerNode* make(const Built& b) {
    --room_;
    return new (placed_++) AnswerNode(b.written, b.first, b.size,
                                      b.count | (b.kind << 29) | (b.escaped ? AnswerNode::kEscaped : 0));
  }
  bool text();
  bool startTag();
  bool endTag();
  bool instruction();
  bool declaration();
  bool doctype();
  const char* doctypePiece(const char* p) const;
};

bool AnswerTree::read(std::string_view in) {
  // The parser stops at a zero byte as at the end.
  in = in.substr(0, in.find('\0'));
  if (in.starts_with("\xEF\xBB\xBF")) in.remove_prefix(3);
  s_ = in.data();
  end_ = in.data() + in.size();
  while (s_ < end_) {
    bool good = *s_ != '<'              ? text()
                : s_ + 1 == end_        ? false
                : is(s_[1], kNameStart) ? startTag()
                : s_[1] == '/'          ? endTag()
                : s_[1] == '?'          ? instruction()
                : s_[1] == '!'          ? declaration()
                                        : false;
    if (!good) return false;
  }
  if (!open_.empty()) return false;
  // The document's level: one element, and no text around it.
  if (pendingSize_ != 1 || pending_[0].kind != AnswerNode::kElement) return false;
  reserve(1);
  root = make(pending_[0]);
  return true;
}

bool AnswerTree::text() {
  // Texts are short (a field, the line breaks between elements): one pass
  // finds the end and what is to be replaced.
  const char* start = s_;
  const char* p = s_;
  bool escaped = false, blank = true;
  for (; p < end_ && *p != '<'; ++p) {
    escaped = escaped || *p == '&' || *p == '\r';
    blank = blank && is(*p, kSpace);
  }
  s_ = p;
  if (blank) return true;           // only white space: no node
  if (open_.empty()) return false;  // text beside the root element
  push(start, static_cast<std::size_t>(p - start), AnswerNode::kText, escaped);
  return true;
}

bool AnswerTree::startTag() {
  const char* start = s_;
  const char* p = skipName(s_ + 1);
  std::string_view name(start + 1, static_cast<std::size_t>(p - start - 1));
  bool empty = false;
  if (p < end_ && *p == '/') {
    empty = true;
    ++p;
    if (p == end_ || *p != '>') return false;
  } else if (p < end_ && is(*p, kSpace)) {
    for (;;) {
      p = skipSpace(p);
      if (p == end_) return false;
      if (is(*p, kNameStart)) {
        p = skipSpace(skipName(p));
        if (p == end_ || *p != '=') return false;
        p = skipSpace(p + 1);
        if (p == end_ || (*p != '"' && *p != '\'')) return false;
        const void* close = std::memchr(p + 1, *p, static_cast<std::size_t>(end_ - p - 1));
        if (!close) return false;
        p = static_cast<const char*>(close) + 1;
        if (p < end_ && is(*p, kNameStart)) return false;  // attributes stand apart
      } else if (*p == '/') {
        ++p;
        if (p == end_ || *p != '>') return false;
        empty = true;
        break;
      } else if (*p == '>') {
        break;
      } else {
        return false;
      }
    }
  } else if (p == end_ || *p != '>') {
    return false;
  }
  s_ = p + 1;
  Built& e = push(start, 0, AnswerNode::kElement, false);
  if (empty) {
    e.size = static_cast<std::uint32_t>(s_ - start);
    return true;
  }
  open_.push_back({pendingSize_ - 1, pendingSize_, name});
  return true;
}

bool AnswerTree::endTag() {
  if (open_.empty()) return false;
  const Open o = open_.back();
  // The same name, and no more of a name after it.
  const char* p = s_ + 2;
  for (char c : o.name) {
    if (p == end_ || *p != c) return false;
    ++p;
  }
  if (p < end_ && is(*p, kNameChar)) return false;
  p = skipSpace(p);
  if (p == end_ || *p != '>') return false;
  s_ = p + 1;
  open_.pop_back();
  place(o.node, o.children, s_);
  return true;
}

bool AnswerTree::instruction() {
  const char* p = s_ + 2;
  if (p == end_ || !is(*p, kNameStart)) return false;
  s_ = find("?>", skipName(p));
  return s_ != nullptr;
}

bool AnswerTree::declaration() {
  std::string_view rest(s_, static_cast<std::size_t>(end_ - s_));
  if (rest.starts_with("<!--")) {
    s_ = find("-->", s_ + 4);
    return s_ != nullptr;
  }
  if (rest.starts_with("<![CDATA[")) {
    const char* start = s_ + 9;
    const char* after = find("]]>", start);
    if (!after || open_.empty()) return false;  // character data beside the root is text beside it
    const std::size_t size = static_cast<std::size_t>(after - 3 - start);
    push(start, size, AnswerNode::kCharacterData, std::memchr(start, '\r', size) != nullptr);
    s_ = after;
    return true;
  }
  if (rest.starts_with("<!DOCTYPE")) return open_.empty() && doctype();
  return false;
}

// A document type is skipped as the parser skips it: declarations nest in
// brackets and angle brackets; quoted strings, comments and instructions are
// passed over whole; conditional sections nest.
bool AnswerTree::doctype() {
  const char* p = s_ + 2;
  std::size_t depth = 0;
  while (p < end_) {
    const std::size_t left = static_cast<std::size_t>(end_ - p);
    if (p[0] == '<' && left > 1 && p[1] == '!' && (left == 2 || p[2] != '-')) {
      if (left > 2 && p[2] == '[') {
        // A conditional section: to its matching "]]>".
        p += 3;
        std::size_t inner = 0;
        for (;;) {
          std::string_view r(p, static_cast<std::size_t>(end_ - p));
          if (r.empty()) return false;
          if (r.starts_with("<![")) {
            p += 3, ++inner;
          } else if (r.starts_with("]]>")) {
            p += 3;
            if (inner-- == 0) break;
          } else {
            ++p;
          }
        }
      } else {
        p += 2;
        ++depth;
      }
    } else if (*p == '<' || *p == '"' || *p == '\'') {
      p = doctypePiece(p);
      if (!p) return false;
    } else if (*p == '>') {
      if (depth == 0) {
        s_ = p + 1;
        return true;
      }
      --depth;
      ++p;
    } else {
      ++p;
    }
  }
  return false;
}

const char* AnswerTree::doctypePiece(const char* p) const {
  if (*p == '"' || *p == '\'') {
    const void* close = std::memchr(p + 1, *p, static_cast<std::size_t>(end_ - p - 1));
    return close ? static_cast<const char*>(close) + 1 : nullptr;
  }
  std::string_view r(p, static_cast<std::size_t>(end_ - p));
  if (r.starts_with("<?")) return find("?>", p + 2);
  if (r.starts_with("<!--")) return find("-->", p + 4);
  return nullptr;
}

std::string AnswerNode::value() const {
  const std::string_view written(written_, size_);
  auto text = [](const AnswerNode& t) {
    const std::string_view w(t.written_, t.size_);
    return t.escaped() ? replaced(w, t.kind() == kText) : std::string(w);
  };
  if (kind() != kElement) return text(*this);
  if (childCount() == 1 && first_->kind() != kElement) return text(*first_);  // a field: the most common by far
  bool holds = false;
  std::size_t size = 0;
  for (const AnswerNode& c : children()) {
    holds = holds || c.kind() == kElement;
    size += c.size_;
  }
  if (!holds) {
    std::string out;
    out.reserve(size);
    for (const AnswerNode& c : children()) {
      if (c.escaped()) out += text(c);
      else out.append(c.written_, c.size_);
    }
    return out;
  }
  // The markup as the parser writes it.
  pugi::xml_document doc;
  if (!doc.load_buffer(written_, size_, pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8))
    return std::string(written);
  std::string out;
  StringWriter w(out);
  doc.first_child().print(w, "", pugi::format_raw);
  return out;
}

const std::string& SoapAnswer::body() const {
  static const std::string none;
  return tree ? tree->body : none;
}

SoapAnswer readAnswer(std::string_view body, int status) {
  SoapAnswer a;
  a.status = status;
  auto tree = std::make_shared<AnswerTree>();
  tree->body.assign(body);
  a.tree = tree;
  if (body.size() > kLargestBody) return a;
  std::string_view in = tree->body;
  if (const Encoding e = encodingOf(in); e != Encoding::Utf8) {
    tree->utf8 = toUtf8(in, e);
    in = tree->utf8;
  }
  if (!tree->read(in)) return a;
  // Walked by position: the root, its child 0 (body), that one's (response),
  // and that one's (the return element).
  const AnswerNode* node = tree->root;
  a.levels = 1;
  for (int level = 2; level <= 4; ++level) {
    node = node->child(0);
    if (!node) return a;
    a.levels = level;
  }
  a.returnElement = node;
  return a;
}

}  // namespace platform
