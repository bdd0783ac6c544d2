#include "runtime/html_markup.h"

#include <array>
#include <atomic>
#include <cctype>
#include <string_view>
#include <vector>

namespace rt {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF, which bytes above 0x7F can be when char is signed.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Zero, surrogates and values above 0x10FFFF become U+FFFD. The rest take one to four bytes: 0xE9
// gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the entities it knows; an unknown one stays as written.
std::string decodeEntities(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '&') {
      // The longest entity it knows fits in ten characters: looking further
      // from every '&' would make a text of many of them quadratic.
      std::size_t semi = s.substr(i, 11).find(';');
      if (semi != std::string_view::npos) {
        semi += i;
        std::string name = lower(s.substr(i + 1, semi - i - 1));
        bool done = true;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name == "nbsp") out += "\xC2\xA0";
        else if (name.size() > 1 && name[0] == '#') {
          bool hex = name[1] == 'x';
          std::string digits = name.substr(hex ? 2 : 1);
          bool valid = !digits.empty();
          for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
              valid = false;
          if (valid && digits.size() <= 7) appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
          else done = false;
        } else {
          done = false;
        }
        if (done) {
          i = semi + 1;
          continue;
        }
      }
    }
    out += s[i++];
  }
  return out;
}

// The value of a font's color attribute, when it is a hex colour.
std::string fontColor(std::string_view attrs) {
  std::string a = lower(attrs);
  std::size_t pos = 0;
  while ((pos = a.find("color", pos)) != std::string::npos) {
    // The name must come first or follow a space, which keeps "bgcolor" from matching.
    bool boundary = pos == 0 || std::isspace(static_cast<unsigned char>(a[pos - 1]));
    std::size_t i = pos + 5;
    // Moved on before the checks, so that each continue resumes the search after this match
    // instead of finding it again.
    pos = i;
    if (!boundary) continue;
    while (i < a.size() && std::isspace(static_cast<unsigned char>(a[i]))) ++i;
    if (i >= a.size() || a[i] != '=') continue;
    ++i;
    while (i < a.size() && std::isspace(static_cast<unsigned char>(a[i]))) ++i;
    char quote = 0;
    if (i < a.size() && (a[i] == '"' || a[i] == '\'')) quote = a[i++];
    std::size_t start = i;
    while (i < a.size() && (quote ? a[i] != quote : !std::isspace(static_cast<unsigned char>(a[i])))) ++i;
    std::string v = a.substr(start, i - start);
    // The caller puts this value into an attribute unescaped, so only '#' with three or six hex
    // digits may pass. The first color attribute that has an '=' decides, even when its value is
    // refused.
    if (!v.empty() && v[0] == '#' && (v.size() == 7 || v.size() == 4)) {
      bool hex = true;
      for (std::size_t k = 1; k < v.size(); ++k)
        if (!std::isxdigit(static_cast<unsigned char>(v[k]))) hex = false;
      if (hex) return v;
    }
    return {};
  }
  return {};
}

}  // namespace

// Expects plain text: an '&' that already begins an entity is escaped again, turning "&lt;" into
// "&amp;lt;".
std::string escapeMarkup(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// The tags that stay tags; anything else is dropped and its text kept.
enum class Styled : unsigned char { B, I, U, Font, None };

Styled styledTag(const std::string& name) {
  if (name == "b") return Styled::B;
  if (name == "i") return Styled::I;
  if (name == "u") return Styled::U;
  if (name == "font") return Styled::Font;
  return Styled::None;
}

const char* closeTag(Styled t) {
  switch (t) {
    case Styled::B: return "</b>";
    case Styled::I: return "</i>";
    case Styled::U: return "</u>";
    default: return "</span>";
  }
}

// Styles nested deeper than this add nothing a reader could see, but each
// level costs the layout: a message of 130,000 "<b>" would take it a second.
// Deeper tags still count, so that their closing tags match as before.
constexpr std::size_t kMaxShownNesting = 32;

std::atomic<std::size_t> conversions{0};

}  // namespace

bool isBidiControl(std::string_view utf8, std::size_t at, std::size_t& length) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[at + k]); };
  const std::size_t left = utf8.size() - at;
  if (left >= 2 && byte(0) == 0xD8 && byte(1) == 0x9C) {  // U+061C
    length = 2;
    return true;
  }
  if (left < 3 || byte(0) != 0xE2) return false;
  const unsigned char b1 = byte(1), b2 = byte(2);
  // U+200E, U+200F; U+202A to U+202E; U+2066 to U+2069.
  if ((b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) ||
      (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9)) {
    length = 3;
    return true;
  }
  return false;
}

std::string dropBidiControls(std::string text) {
  std::size_t length = 0, w = 0;
  for (std::size_t r = 0; r < text.size();) {
    if (isBidiControl(text, r, length)) {
      r += length;
      continue;
    }
    text[w++] = text[r++];
  }
  text.resize(w);
  return text;
}

std::size_t htmlConversions() { return conversions.load(std::memory_order_relaxed); }

// One pass: each character is looked at a bounded number of times, so a
// message of a million stray tags costs what its length does.
std::string htmlToPangoMarkup(const std::string& html) {
  conversions.fetch_add(1, std::memory_order_relaxed);
  std::string out;
  out.reserve(html.size());
  std::vector<Styled> open;  // whitelisted tags open now, innermost last
  std::array<std::size_t, 4> openOf{};  // how many of each are open
  std::string pendingText;
  auto flushText = [&] {
    if (!pendingText.empty()) out += escapeMarkup(dropBidiControls(decodeEntities(pendingText)));
    pendingText.clear();
  };
  // A long run of text goes out in pieces that stay in the cache. A piece
  // ends only before a byte that no entity name nor multi-byte character
  // holds, so it decodes as the whole run would.
  auto textGoesOn = [&](char next) {
    const unsigned char b = static_cast<unsigned char>(next);
    if (pendingText.size() >= 4096 && !std::isalnum(b) && next != '#' && next != ';' && (b < 0x80 || b >= 0xC0))
      flushText();
    pendingText += next;
  };
  auto closeInnermost = [&] {
    if (open.size() <= kMaxShownNesting) out += closeTag(open.back());
    --openOf[static_cast<std::size_t>(open.back())];
    open.pop_back();
  };
  // The first '>' at or after the current '<'; npos once none is left.
  std::size_t nextGt = html.find('>');
  bool gtLeft = nextGt != std::string::npos;
  bool lineStarted = false;
  std::string name;  // the tag's, lower case
  for (std::size_t i = 0; i < html.size();) {
    char c = html[i];
    if (c != '<') {
      textGoesOn(c);
      if (c != '\n') lineStarted = true;
      ++i;
      continue;
    }
    // A comment vanishes whole.
    if (html.compare(i, 4, "<!--") == 0) {
      std::size_t end = html.find("-->", i + 4);
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    std::size_t j = i + 1;
    bool closing = j < html.size() && html[j] == '/';
    if (closing) ++j;
    bool tagStart = j < html.size() && (std::isalpha(static_cast<unsigned char>(html[j])) || html[j] == '!' ||
                                        html[j] == '?');
    if (gtLeft && nextGt < i) {
      nextGt = html.find('>', i);
      gtLeft = nextGt != std::string::npos;
    }
    if (!tagStart || !gtLeft) {
      // Not a tag: a literal '<'.
      textGoesOn(c);
      lineStarted = true;
      ++i;
      continue;
    }
    const std::size_t end = nextGt;
    std::size_t nameEnd = j;
    while (nameEnd < end && (std::isalnum(static_cast<unsigned char>(html[nameEnd])))) ++nameEnd;
    name.assign(html, j, nameEnd - j);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string_view attrs = std::string_view(html).substr(nameEnd, end - nameEnd);
    i = end + 1;
    flushText();
    const Styled tag = styledTag(name);
    if (name == "br") {
      out += '\n';
      lineStarted = false;
    } else if (name == "p") {
      if (closing || lineStarted) out += '\n';
      lineStarted = false;
    } else if (tag != Styled::None) {
      if (!closing) {
        if (!attrs.empty() && attrs.back() == '/') continue;  // an empty element
        open.push_back(tag);
        ++openOf[static_cast<std::size_t>(tag)];
        if (open.size() > kMaxShownNesting) continue;
        if (tag == Styled::Font) {
          std::string color = fontColor(attrs);
          out += color.empty() ? "<span>" : "<span foreground=\"" + color + "\">";
        } else {
          out += '<';
          out += name;
          out += '>';
        }
      } else if (openOf[static_cast<std::size_t>(tag)] > 0) {
        // Close back to the matching tag. A stray closing tag is ignored,
        // known stray from the count without a look through what is open.
        while (open.back() != tag) closeInnermost();
        closeInnermost();
      }
    }
    // Anything else: the tag goes, its text stays as text.
  }
  flushText();
  while (!open.empty()) closeInnermost();
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace rt
