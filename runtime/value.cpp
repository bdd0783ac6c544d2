/*
 * Reads texts as numbers and prints numbers as texts. toNumber() checks the characters itself
 * before strtod sees them, and the flag tests rest on it, so a text that is no number equals
 * nothing.
 */
#include "runtime/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {

std::string_view trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::optional<double> toNumber(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return 0.0;
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or point has no digit and is refused, while "5." and ".5" pass.
  if (!digits) return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string copy(s);
  return std::strtod(copy.c_str(), nullptr);
}

bool readsAs(std::string_view text, double n) {
  auto v = toNumber(text);
  return v && *v == n;
}

bool isOn(std::string_view text) { return readsAs(text, 1.0); }

std::string formatNumber(double n) {
  if (std::isnan(n)) return "NaN";
  if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
  if (n == std::floor(n) && std::fabs(n) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", n);
    return buf;
  }
  char buf[40];
  // Fifteen digits hide the rounding noise of binary fractions: 0.1 + 0.2 prints as 0.3.
  std::snprintf(buf, sizeof buf, "%.15g", n);
  return buf;
}

}  // namespace rt
