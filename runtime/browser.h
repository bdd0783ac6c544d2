#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Starts the desktop's way of showing a web address. True when it could be
// asked to; what the browser then does with the address is its own matter.
class BrowserOpener {
 public:
  virtual ~BrowserOpener() = default;
  virtual bool open(const std::string& url) = 0;
};

// For tests: remembers the addresses and answers as told.
class RecordingOpener : public BrowserOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return succeed;
  }
  std::vector<std::string> opened;
  bool succeed = true;
};

using UrlVars = std::vector<std::pair<std::string, std::string>>;

enum class OpenResult { Opened, Refused, Failed };

// Percent-encoding of a query name or value: letters, digits and -_.~ stay,
// every other byte becomes %XX.
std::string urlEncode(const std::string& s);

// The address to open: only an absolute http or https address with a host;
// characters that may not stand in an address (blanks, quotes, angle
// brackets, controls, bytes above 127) are percent-encoded; the variables are
// appended to the query the address already has, before any fragment.
// nullopt for any other address (file:, javascript:, data:, relative...).
std::optional<std::string> buildWebAddress(const std::string& url, const UrlVars& vars = {});

// Refused without asking the opener when buildWebAddress refuses; Failed when
// the opener could not be started.
OpenResult openUrl(BrowserOpener& opener, const std::string& url, const UrlVars& vars = {});

}  // namespace rt
