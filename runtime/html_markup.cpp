/*
 * Converts HTML to Pango markup in one pass from left to right. Text collects in pendingText and
 * is decoded, then escaped, before it is written, so a decoded '<' comes out as text and not as a
 * tag. Whitelisted tags go on a stack, which a closing tag unwinds to its match and the end of
 * input empties, keeping the output nested. Line breaks and paragraphs become newlines, and other
 * tags vanish while their text stays.
 */
#include "runtime/html_markup.h"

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
      std::size_t semi = s.find(';', i);
      // The semicolon must be at most ten characters after the '&', so a lone ampersand in running
      // text isn't paired with a distant one.
      if (semi != std::string_view::npos && semi - i <= 10) {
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
          // Seven digits at most keep std::stoul within range, as even 0xFFFFFFF fits an unsigned
          // long; appendUtf8 then deals with values that are no character.
          if (valid && digits.size() <= 7) appendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
          else done = false;
        } else {
          done = false;
        }
        if (done) {
          // Decoded output isn't scanned again, so "&amp;lt;" yields the text "&lt;" and not "<".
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

std::string htmlToPangoMarkup(const std::string& html) {
  std::string out;
  std::vector<std::string> open;  // whitelisted tags open now, innermost last
  std::string pendingText;
  // Must run before a tag's own output is written, or the text in front of the tag would land
  // behind it.
  auto flushText = [&] {
    if (!pendingText.empty()) out += escapeMarkup(decodeEntities(pendingText));
    pendingText.clear();
  };
  auto closeTag = [](const std::string& t) { return t == "font" ? std::string("</span>") : "</" + t + ">"; };
  // True once the current line has a character other than a newline. It lets an opening p break a
  // line only when there is one to end: "a<p>b</p>" gives "a\nb" after the final trim, and a
  // leading p adds nothing.
  bool lineStarted = false;
  for (std::size_t i = 0; i < html.size();) {
    char c = html[i];
    if (c != '<') {
      pendingText += c;
      if (c != '\n') lineStarted = true;
      ++i;
      continue;
    }
    // A comment vanishes whole.
    if (html.compare(i, 4, "<!--") == 0) {
      std::size_t end = html.find("-->", i + 4);
      // An unclosed comment swallows the rest of the input.
      i = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    std::size_t j = i + 1;
    bool closing = j < html.size() && html[j] == '/';
    if (closing) ++j;
    // '!' and '?' count as tag starts so that a doctype or processing instruction is dropped
    // rather than shown.
    bool tagStart = j < html.size() && (std::isalpha(static_cast<unsigned char>(html[j])) || html[j] == '!' ||
                                        html[j] == '?');
    std::size_t end = html.find('>', i);
    if (!tagStart || end == std::string::npos) {
      // Not a tag: a literal '<'.
      pendingText += c;
      lineStarted = true;
      ++i;
      continue;
    }
    std::size_t nameEnd = j;
    while (nameEnd < end && (std::isalnum(static_cast<unsigned char>(html[nameEnd])))) ++nameEnd;
    std::string name = lower(std::string_view(html).substr(j, nameEnd - j));
    std::string_view attrs = std::string_view(html).substr(nameEnd, end - nameEnd);
    i = end + 1;
    flushText();
    if (name == "br") {
      out += '\n';
      lineStarted = false;
    } else if (name == "p") {
      if (closing || lineStarted) out += '\n';
      lineStarted = false;
    } else if (name == "b" || name == "i" || name == "u" || name == "font") {
      if (!closing) {
        // No closing tag will follow, so pushing it would leave the style on for the text after
        // it.
        if (!attrs.empty() && attrs.back() == '/') continue;  // an empty element
        open.push_back(name);
        if (name == "font") {
          std::string color = fontColor(attrs);
          out += color.empty() ? "<span>" : "<span foreground=\"" + color + "\">";
        } else {
          out += "<" + name + ">";
        }
      } else {
        // Close back to the matching tag; a stray closing tag is ignored.
        std::size_t k = open.size();
        while (k > 0 && open[k - 1] != name) --k;
        if (k == 0) continue;
        // Here k is the matching tag's position counted from one. With b and i open, "</b>" finds
        // k = 1 and closes i, then b; a later "</i>" finds no match and is ignored.
        while (open.size() >= k) {
          out += closeTag(open.back());
          open.pop_back();
        }
      }
    }
    // Anything else: the tag goes, its text stays as text.
  }
  flushText();
  while (!open.empty()) {
    out += closeTag(open.back());
    open.pop_back();
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace rt
