#pragma once
#include <string>

namespace rt {

// Turns the platform's HTML into Pango markup through a whitelist: b, i, u,
// br, p and font color only. Every other tag (script, a, img, style...) is
// dropped and its text shown as inert characters; attributes other than a
// font's hex colour are dropped; text is escaped. Nothing is fetched or
// followed. The result is always well-formed markup.
std::string htmlToPangoMarkup(const std::string& html);

// Escapes text for Pango markup.
std::string escapeMarkup(const std::string& text);

}  // namespace rt
