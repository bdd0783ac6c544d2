/*
 * Decides which strings may name content and holds the content and audio folder settings. The path
 * checks share segmentsOk: movie paths and shared names allow no dots, content files allow single
 * ones, and normaliseMoviePath strips the extension before it checks. Each setting lives in a
 * function static, built on first use and replaced by its setter.
 */
#include "runtime/content_path.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rt {

namespace {

bool segmentChar(char c) {
  // isalnum is undefined for negative values other than EOF, which a plain char holding a
  // non-ASCII byte can have; hence the cast.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Segments of allowed characters joined by '/', nothing empty, no leading '/'.
bool segmentsOk(const std::string& p, bool allowDot) {
  if (p.empty() || p.size() > 200) return false;
  std::size_t start = 0;
  // Runs for start equal to the size too, so that "a/" yields a last, empty segment and is
  // refused.
  while (start <= p.size()) {
    std::size_t end = p.find('/', start);
    if (end == std::string::npos) end = p.size();
    std::string seg = p.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (allowDot && seg.find("..") != std::string::npos) return false;
    for (char c : seg)
      if (!segmentChar(c) && !(allowDot && c == '.')) return false;
    start = end + 1;
  }
  return true;
}

std::string defaultDir() {
#ifdef COURSE_CONTENT_DIR
  return COURSE_CONTENT_DIR;
#else
  // The source tree's content folder, next to runtime/.
  std::string here = __FILE__;
  std::size_t slash = here.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : here.substr(0, slash);
  return dir + "/../content";
#endif
}

std::string& contentDirSetting() {
  static std::string dir = defaultDir();
  return dir;
}

}  // namespace

std::string normaliseMoviePath(const std::string& path) {
  std::string p = path;
  const std::size_t extLen = std::strlen(kPackageExtension);
  // Must be longer than the extension: ".json" alone keeps its dot and is then refused.
  if (p.size() > extLen && p.compare(p.size() - extLen, extLen, kPackageExtension) == 0) p.resize(p.size() - extLen);
  return segmentsOk(p, false) ? p : std::string();
}

bool isValidMoviePath(const std::string& path) { return !normaliseMoviePath(path).empty(); }

bool isValidSharedName(const std::string& name) { return segmentsOk(name, false); }

bool isValidContentFile(const std::string& path) { return segmentsOk(path, true); }

const std::string& defaultContentDir() { return contentDirSetting(); }
void setDefaultContentDir(std::string dir) { contentDirSetting() = std::move(dir); }

namespace {
std::string& audioDirSetting() {
  static std::string dir;
  return dir;
}
}  // namespace

const std::string& defaultAudioDir() { return audioDirSetting(); }
void setDefaultAudioDir(std::string dir) { audioDirSetting() = std::move(dir); }

bool readTextFile(const std::string& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Tests in, not ss: an empty file sets only the fail bit of ss and still counts as read, with
  // empty text.
  if (in.bad()) return false;
  text = ss.str();
  return true;
}

}  // namespace rt
