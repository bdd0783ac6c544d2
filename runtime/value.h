#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The platform's texts are read as numbers the way the course's scripts read
// them: blanks around the number are ignored, an empty text is 0, a decimal
// with an optional sign, digits and one point is a number ("1.0" is 1, "03"
// is 3); anything else (a word, hex, an exponent) is no number.
std::optional<double> toNumber(std::string_view text);

// A flag is on when its text reads as the number 1.
bool isOn(std::string_view text);

// True when the text reads as the given whole number.
bool readsAs(std::string_view text, double n);

// A number printed the way the scripts print it: 10.0 as "10", 2.5 as "2.5".
std::string formatNumber(double n);

std::string_view trim(std::string_view s);

}  // namespace rt
