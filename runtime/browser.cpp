/*
 * Builds a percent-encoded web address from a raw one plus query variables and passes it to the
 * desktop's opener. buildWebAddress() trims, checks scheme and host, escapes, and only then adds
 * the variables; openUrl() relies on it for every check, so the opener is not asked when it
 * returns nullopt.
 */
#include "runtime/browser.h"

#include "runtime/debug.h"

namespace rt {

namespace {
const char kHex[] = "0123456789ABCDEF";

bool unreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~';
}

std::string lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Bytes that a well-formed address never holds as they are.
bool mustEscape(unsigned char c) {
  // '%' is not listed, so an escape already present, such as %20, is kept and not encoded twice.
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
         c == '{' || c == '|' || c == '}';
}
}  // namespace

// For example "a b&c" becomes "a%20b%26c". The bytes are read as unsigned, so the shift gives an
// index from 0 to 15 for bytes above 127 too.
std::string urlEncode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::optional<std::string> buildWebAddress(const std::string& url, const UrlVars& vars) {
  // Surrounding blanks are a typing matter, not part of the address.
  std::size_t b = url.find_first_not_of(" \t\r\n");
  std::size_t e = url.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return std::nullopt;
  std::string u = url.substr(b, e - b + 1);
  std::size_t colon = u.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string scheme = lower(u.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  if (u.compare(colon + 1, 2, "//") != 0) return std::nullopt;
  std::size_t hostStart = colon + 3;
  std::size_t hostEnd = u.find_first_of("/?#", hostStart);
  std::string authority = u.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
  std::size_t at = authority.rfind('@');
  std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host[0] == ':') return std::nullopt;

  std::string safe = scheme + ":";
  for (std::size_t i = colon + 1; i < u.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(u[i]);
    if (mustEscape(c)) {
      safe += '%';
      safe += kHex[c >> 4];
      safe += kHex[c & 0xF];
    } else {
      safe += static_cast<char>(c);
    }
  }
  if (vars.empty()) return safe;

  std::string fragment;
  if (std::size_t hash = safe.find('#'); hash != std::string::npos) {
    fragment = safe.substr(hash);
    safe.resize(hash);
  }
  std::string added;
  for (const auto& [k, v] : vars) {
    if (!added.empty()) added += '&';
    added += urlEncode(k) + "=" + urlEncode(v);
  }
  // An address without '?' gets one; one ending in a bare '?' or in '&' needs no separator;
  // otherwise '&' joins the old query to the new variables.
  std::size_t q = safe.find('?');
  if (q == std::string::npos)
    safe += "?" + added;
  else if (q + 1 == safe.size() || safe.back() == '&')
    safe += added;
  else
    safe += "&" + added;
  return safe + fragment;
}

OpenResult openUrl(BrowserOpener& opener, const std::string& url, const UrlVars& vars) {
  auto address = buildWebAddress(url, vars);
  if (!address) {
    debugLine("open address", "refused, not a web address");
    return OpenResult::Refused;
  }
  if (!opener.open(*address)) {
    debugLine("open address", "the desktop's opener could not be started");
    return OpenResult::Failed;
  }
  return OpenResult::Opened;
}

}  // namespace rt
