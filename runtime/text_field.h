#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/graphics.h"

namespace rt {

// A dynamic or input text; an input field is edited by the stage while it has the focus.
class TextField : public DisplayObject {
 public:
  TextField() : DisplayObject(Kind::Text) {}
  enum Type { Dynamic, Input };
  Type type = Dynamic;
  bool displayAsPassword = false;
  bool multiline = false;
  bool wordWrap = false;
  bool selectable = true;
  bool border = false;
  bool background = false;
  std::uint32_t backgroundColor = 0xFFFFFF;
  std::uint32_t textColor = 0x000000;
  double fontSize = 16;
  bool bold = false;
  enum Align { AlignLeft, AlignCenter, AlignRight } align = AlignLeft;
  double width = 100, height = 20;
  int maxChars = 0;  // 0: no limit

  const std::string& text() const { return text_; }
  void setText(std::string t);
  // HTML from the platform is kept as given; the renderer shows it through a
  // whitelist and text() holds its plain characters. Both setters drop the
  // characters that turn a text's direction around: a text from outside
  // must not show the rest of itself reversed.
  const std::string& htmlText() const { return html_; }
  void setHtmlText(std::string h);
  bool isHtml() const { return isHtml_; }
  // The HTML text as Pango markup, converted on first use after it changes.
  const std::string& markup() const;
  // What is drawn: the text, or one bullet per character for a password field.
  std::string displayText() const;

  // Editing, by the focused input field: caret as a byte offset on a character boundary.
  std::size_t caret() const { return caret_; }
  void setCaret(std::size_t c);
  void insertText(const std::string& utf8);
  void backspace();
  void deleteForward();
  void caretLeft();
  void caretRight();

  void collectDrawing(std::vector<const Graphics*>& out) const override;

 private:
  std::string text_, html_;
  mutable std::optional<std::string> markup_;
  bool isHtml_ = false;
  std::size_t caret_ = 0;
  mutable Graphics box_;
};

// Strips tags and decodes the basic entities: the plain characters of an HTML text.
std::string htmlToPlain(const std::string& html);
std::size_t utf8Length(const std::string& s);

}  // namespace rt
