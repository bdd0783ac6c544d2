#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Turns the platform's HTML into Pango markup through a whitelist: b, i, u,
// br, p and font color only. Every other tag (script, a, img, style...) is
// dropped and its text shown as inert characters; attributes other than a
// font's hex colour are dropped; text is escaped. Nothing is fetched or
// followed. The result is always well-formed markup, without the characters
// that would turn the direction of the text around (dropBidiControls).
// Linear in the length of the message.
std::string htmlToPangoMarkup(const std::string& html);
// How many messages htmlToPangoMarkup has converted since the start: a field
// converts its message once, however often it is drawn.
std::size_t htmlConversions();

// The characters that embed, override, isolate or mark a direction
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): in a text
// from outside they would show the rest of it reversed. True, with the
// character's length in bytes, when one starts at `at`.
bool isBidiControl(std::string_view utf8, std::size_t at, std::size_t& length);
std::string dropBidiControls(std::string text);

// Escapes text for Pango markup.
std::string escapeMarkup(const std::string& text);

}  // namespace rt
