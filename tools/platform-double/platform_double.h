#pragma once
// A stand-in learning platform: answers the course's SOAP operations from a JSON
// document, keeps what the children do (pages seen, evaluations) so that the
// menus show progress, records every request for tests and can be told to fail.
//
// This header is the server's logic, free of any socket: the HTTP layer
// (double_server.h) hands each request to PlatformDouble::handle and carries
// out the reply it gets back (answer, delay, refuse, drop).
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/platform-double/state_journal.h"

namespace platform_double {

// How an operation is told to misbehave.
enum class FaultKind {
  None,         // answer normally
  Refuse,       // close the connection before any byte of an answer
  Drop,         // send the headers and part of the body, then close
  Http500,      // HTTP 500 with a SOAP fault
  Malformed,    // HTTP 200 with a body that is no well-formed XML
  HeaderFirst,  // a well-formed answer whose envelope opens with a header element
  Empty,        // HTTP 200 with an empty body
  No,           // the platform's "no" for that operation
};

std::optional<FaultKind> fault_kind_from_name(const std::string& name);
std::string fault_kind_name(FaultKind kind);

struct Fault {
  FaultKind kind = FaultKind::None;
  int delay_ms = 0;  // wait this long before acting (also with kind None)
  int times = -1;    // how many requests it still applies to; -1: every one
};

// What the HTTP layer is to do with one request.
struct Reply {
  FaultKind action = FaultKind::None;  // None: send status/body; Refuse or Drop: break the connection
  int delay_ms = 0;
  int status = 200;
  std::string content_type = "text/xml; charset=utf-8";
  std::string body;
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as received, for the control interface. The password's text is
// replaced before the body is kept.
struct RecordedRequest {
  std::uint64_t seq = 0;
  std::string method;
  std::string path;
  std::string operation;  // local name of the operation element, "" when none was found
  HeaderList headers;
  std::string body;
  std::vector<std::string> warnings;  // where the request strays from the platform's conventions
};

// Loads and checks a data or state document; on failure returns nullopt and
// sets `error` to a message naming the field.
std::optional<nlohmann::json> normalise_document(const nlohmann::json& doc, std::string& error);
std::optional<nlohmann::json> load_document_file(const std::string& path, std::string& error);

// Writes `text` to `path` through a temporary file in the same folder and a
// rename, so a reader sees the old file or the new one, never a part.
bool write_file_atomically(const std::string& path, const std::string& text, std::string& error);

// Applies one journalled change (a child's mutable fields and the history
// entry it adds) to a state document; false for a change for no known child.
bool apply_change(nlohmann::json& doc, const nlohmann::json& change);

class PlatformDouble {
 public:
  // `data` is the data document as loaded (already normalised or not);
  // `state_path` is where progress is kept after each change ("" for none):
  // that file and its journal (state_journal.h).
  // Throws std::invalid_argument when the document is invalid.
  PlatformDouble(nlohmann::json data, std::string state_path);

  // Start-up: the state file and its journal when they exist and are valid,
  // else the data document. Temporary files a killed double left are removed.
  // `notes` receives a line when a state file was present but unusable.
  // Throws std::invalid_argument when the data file is unusable.
  static std::unique_ptr<PlatformDouble> from_files(const std::string& data_path, const std::string& state_path,
                                                    std::string& notes);

  // Base of the endpoints that the directory hands out, e.g. "http://127.0.0.1:8642".
  void set_base_url(std::string base);
  std::string base_url() const;

  // One SOAP request: path "/directory" or "/ws/<child key>".
  Reply handle(const std::string& method, const std::string& path, const HeaderList& headers,
               const std::string& body);

  // Control interface.
  std::vector<RecordedRequest> requests() const;
  nlohmann::json requests_json() const;
  void set_fault(const std::string& operation, const Fault& fault);  // operation "*": every operation
  void clear_faults();
  nlohmann::json faults_json() const;
  // Back to the data document's progress and faults, requests forgotten; the
  // state file is written anew.
  void reset();
  void clear_requests();
  // The current document without passwords.
  nlohmann::json state_json() const;
  // The full current document (passwords included), as the state file holds it.
  nlohmann::json document() const;
  // Writes the state file whole and empties its journal (at a clean stop).
  void save();
  // Bytes written to keep the progress so far.
  std::uint64_t persisted_bytes() const;

  static const std::vector<std::string>& operations();

 private:
  struct Params;
  Reply dispatch(const std::string& path, const std::string& op, const Params& params, const std::string& body);
  Reply answer_directory(const Params& p);
  Reply answer_login(nlohmann::json& child, const Params& p, bool no);
  Reply answer_flag_op(nlohmann::json& child, const std::string& op, const Params& p, bool no);
  Reply answer_module_data(nlohmann::json& child, const Params& p, bool no);
  Reply answer_time(nlohmann::json& child, const Params& p, bool no);
  Reply answer_evaluation(nlohmann::json& child, const std::string& body, bool no);
  nlohmann::json* child_by_key(const std::string& key);
  void apply_unlocks(nlohmann::json& child, const nlohmann::json& module);
  void persist(nlohmann::json& child, const char* history = nullptr, nlohmann::json entry = {});
  void load_faults();
  std::optional<Fault> take_fault(const std::string& op);

  mutable std::mutex mutex_;
  nlohmann::json initial_;  // the data document, normalised: what reset returns to
  nlohmann::json doc_;      // the current document
  StateJournal journal_;
  std::string base_url_ = "http://127.0.0.1:0";
  std::map<std::string, Fault> faults_;
  std::deque<RecordedRequest> requests_;
  std::uint64_t next_seq_ = 1;
};

}  // namespace platform_double
