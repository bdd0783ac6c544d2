#include "kit/params.h"

namespace kit {

namespace {
// No file of its own: the loader puts the file and the params' place in front.
const char* const kNoFile = "";
}  // namespace

const rt::TableReader& paramsReader() {
  static const rt::TableReader reader(kNoFile);
  return reader;
}

std::string problemOf(const rt::PackageError& e) {
  std::string what = e.what();
  const std::string lead = std::string(kNoFile) + ": ";
  return what.rfind(lead, 0) == 0 ? what.substr(lead.size()) : what;
}

}  // namespace kit
