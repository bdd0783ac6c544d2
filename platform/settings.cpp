/*
 * Decides which addresses platform requests may go to. directoryUrl() picks the directory's
 * address, from the environment or else from the build, and isAllowedEndpoint() judges an address
 * by its text alone, without resolving a name. The two are separate: directoryUrl() does not apply
 * the rule itself, so a caller that needs it asks isAllowedEndpoint().
 */
#include "platform/settings.h"

#include <cctype>
#include <cstdlib>

#ifndef COURSE_DEFAULT_DIRECTORY_URL
#define COURSE_DEFAULT_DIRECTORY_URL ""
#endif

namespace platform {

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, so each char goes through unsigned char first.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// 127.a.b.c, each part a decimal 0..255.
bool loopbackV4(std::string_view host) {
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = host.find('.', start);
    std::string_view part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (!allDigits(part) || part.size() > 3 || std::stoi(std::string(part)) > 255) return false;
    if (parts == 0 && part != "127") return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

}  // namespace

std::string defaultDirectoryUrl() { return COURSE_DEFAULT_DIRECTORY_URL; }

std::string directoryUrl() {
  const char* env = std::getenv("COURSE_DIRECTORY_URL");
  if (env && *env) return env;
  return defaultDirectoryUrl();
}

bool isAllowedEndpoint(std::string_view url) {
  for (char c : url) {
    unsigned char u = static_cast<unsigned char>(c);
    // Some URL parsers read a backslash as a slash and would see another host than the one judged
    // here.
    if (u <= 0x20 || u == 0x7f || c == '\\') return false;
  }
  std::string l = lower(url);
  bool https;
  std::size_t rest;
  if (l.rfind("https://", 0) == 0) {
    https = true;
    rest = 8;
  } else if (l.rfind("http://", 0) == 0) {
    https = false;
    rest = 7;
  } else {
    return false;
  }
  std::size_t end = l.find_first_of("/?#", rest);
  std::string_view authority = std::string_view(l).substr(rest, end == std::string::npos ? std::string::npos : end - rest);
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;

  std::string_view host, port;
  if (authority.front() == '[') {
    std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
      if (!allDigits(port)) return false;
    }
  } else {
    std::size_t colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      // allDigits() refuses an empty text, so a colon with no port after it is refused too.
      if (!allDigits(port)) return false;
    }
  }
  if (host.empty()) return false;
  if (https) return true;
  return host == "localhost" || host == "[::1]" || loopbackV4(host);
}

}  // namespace platform
