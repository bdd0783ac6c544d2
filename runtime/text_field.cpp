/*
 * Keeps a field's content as plain UTF-8 text and, for an HTML text, also the given HTML and the
 * Pango markup made from it on demand. The setters replace the content and put the caret at its
 * end; the editing methods then work on the plain text at the caret, a byte offset. Wherever a
 * position moves or a text is cut, bytes of the form 10xxxxxx are skipped, because they continue a
 * character and must not be parted from its first byte.
 */
#include "runtime/text_field.h"

#include <algorithm>

#include "runtime/html_markup.h"

namespace rt {

std::size_t utf8Length(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// One pass from left to right, so a decoded entity is not read again: "&amp;lt;" becomes "&lt;". A
// '<' without a '>' ends the text there, and line breaks at the end are dropped, so "<p>Hi</p>"
// gives "Hi".
std::string htmlToPlain(const std::string& html) {
  std::string out;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      std::size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      for (auto& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (tag == "br" || tag == "br/" || tag == "br /" || tag == "/p") out += '\n';
      i = end + 1;
    } else if (html[i] == '&') {
      static const std::pair<const char*, const char*> ents[] = {
          {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
      bool done = false;
      for (auto [e, r] : ents) {
        std::size_t len = std::char_traits<char>::length(e);
        if (html.compare(i, len, e) == 0) {
          out += r;
          i += len;
          done = true;
          break;
        }
      }
      if (!done) out += html[i++];
    } else {
      out += html[i++];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TextField::setText(std::string t) {
  t = dropBidiControls(std::move(t));
  if (maxChars > 0 && type == Input) {
    std::size_t n = 0, i = 0;
    // Stops at the first byte of the character after the last allowed one. With maxChars 2, "aéb"
    // stops at byte 3 and keeps "aé".
    for (; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && n++ == static_cast<std::size_t>(maxChars)) break;
    t.resize(i);
  }
  text_ = std::move(t);
  html_.clear();
  markup_.reset();
  isHtml_ = false;
  caret_ = text_.size();
}

void TextField::setHtmlText(std::string h) {
  html_ = dropBidiControls(std::move(h));
  markup_.reset();
  text_ = htmlToPlain(html_);
  isHtml_ = true;
  caret_ = text_.size();
}

const std::string& TextField::markup() const {
  if (!markup_) markup_ = htmlToPangoMarkup(html_);
  return *markup_;
}

std::string TextField::displayText() const {
  if (!displayAsPassword) return text_;
  // A bullet takes three bytes, so caret(), an offset into text_, does not index this string.
  std::string out;
  for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) out += "\xE2\x80\xA2";
  return out;
}

void TextField::setCaret(std::size_t c) {
  c = std::min(c, text_.size());
  while (c > 0 && c < text_.size() && (static_cast<unsigned char>(text_[c]) & 0xC0) == 0x80) --c;
  caret_ = c;
}

void TextField::insertText(const std::string& utf8) {
  std::string add;
  for (char ch : utf8) {
    if (ch == '\r' || (ch == '\n' && !multiline)) continue;
    add += ch;
  }
  if (maxChars > 0) {
    // The sizes are unsigned: without the comparison, a text already longer than the limit would
    // wrap round to a huge room.
    std::size_t room = utf8Length(text_) >= static_cast<std::size_t>(maxChars)
                           ? 0
                           : static_cast<std::size_t>(maxChars) - utf8Length(text_);
    std::size_t n = 0, i = 0;
    for (; i < add.size(); ++i)
      if ((static_cast<unsigned char>(add[i]) & 0xC0) != 0x80 && n++ == room) break;
    add.resize(i);
  }
  // Typing turns an HTML text into plain text, since the kept HTML would no longer match it.
  if (isHtml_) {
    html_.clear();
    markup_.reset();
    isHtml_ = false;
  }
  text_.insert(caret_, add);
  caret_ += add.size();
}

void TextField::backspace() {
  if (caret_ == 0) return;
  std::size_t start = caret_ - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  text_.erase(start, caret_ - start);
  caret_ = start;
}

void TextField::deleteForward() {
  if (caret_ >= text_.size()) return;
  std::size_t end = caret_ + 1;
  while (end < text_.size() && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
  text_.erase(caret_, end - caret_);
}

void TextField::caretLeft() {
  if (caret_ == 0) return;
  --caret_;
  while (caret_ > 0 && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80) --caret_;
}

void TextField::caretRight() {
  if (caret_ >= text_.size()) return;
  ++caret_;
  while (caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xC0) == 0x80) ++caret_;
}

void TextField::collectDrawing(std::vector<const Graphics*>& out) const {
  // The field's box is what the pointer hits and what its bounds are.
  box_.clear();
  // Rebuilt on each call so that it follows the current size; the list receives a pointer to this
  // field's own member, not a copy.
  DrawOp op;
  op.kind = DrawOp::Text;
  op.x = 0, op.y = 0, op.w = width, op.h = height;
  op.fontSize = fontSize;
  op.textColor = textColor;
  box_.add(op);
  out.push_back(&box_);
  DisplayObject::collectDrawing(out);
}

}  // namespace rt

