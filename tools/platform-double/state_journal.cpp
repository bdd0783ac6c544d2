/*
 * Stores a JSON state as a snapshot file plus a journal of numbered changes. At start, a caller
 * reads the snapshot, passes its snapshot_sequence to read_changes, and gives the last number
 * reached to continue_after before the first append. Skipping that restarts numbering at 1, and
 * read_changes would later drop new lines whose numbers the snapshot already covers. From then on
 * append writes changes and calls write_snapshot when the journal grows past its limit.
 */
#include "tools/platform-double/state_journal.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "tools/platform-double/platform_double.h"

namespace platform_double {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Below this size the journal is never compacted: a short history is cheaper replayed than rewritten.
constexpr std::uint64_t kMinJournalBytes = 1u << 20;
// Past it, once it is this many times the snapshot: a compaction then costs
// each change a fixed share of its own line, however long the history.
constexpr std::uint64_t kJournalPerSnapshot = 4;

// A single write may take only part of the text, so the loop resumes at `done`. On failure errno
// is left for the caller's message.
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// Sizes come from the files already there, so unsaved() and the compaction limit hold across a
// restart; a missing file counts as 0.
StateJournal::StateJournal(std::string state_path) : state_path_(std::move(state_path)) {
  std::error_code ec;
  if (!state_path_.empty()) {
    auto size = fs::file_size(state_path_, ec);
    snapshot_bytes_ = ec ? 0 : size;
    auto jsize = fs::file_size(journal_path(state_path_), ec);
    journal_bytes_ = ec ? 0 : jsize;
  }
}

StateJournal::~StateJournal() {
  if (fd_ >= 0) ::close(fd_);
}

std::string StateJournal::journal_path(const std::string& state_path) { return state_path + ".journal"; }

void StateJournal::remove_stale_temporaries(const std::string& path) {
  if (path.empty()) return;
  fs::path p(path);
  fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string prefix = p.filename().string() + ".tmp.";
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string pid_text = name.substr(prefix.size());
    // Nine digits at most keep the number within stol and pid_t: 999999999 is below 2147483647.
    if (pid_text.empty() || pid_text.size() > 9 ||
        !std::all_of(pid_text.begin(), pid_text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
      continue;
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone; EPERM
    // means it runs under another user.
    const pid_t pid = static_cast<pid_t>(std::stol(pid_text));
    // A process that still runs may be writing it; one that is gone left it behind.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    fs::remove(it->path(), rm);
  }
}

void StateJournal::remove_all(const std::string& state_path) {
  std::error_code ec;
  fs::remove(state_path, ec);
  fs::remove(journal_path(state_path), ec);
}

std::uint64_t StateJournal::snapshot_sequence(const json& raw) {
  auto it = raw.find("journal_seq");
  return it != raw.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
}

std::vector<json> StateJournal::read_changes(std::uint64_t after, std::string& notes) const {
  std::vector<json> out;
  if (state_path_.empty()) return out;
  std::ifstream in(journal_path(state_path_), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline sets eof only when the final line lacks its newline; peek catches a final line that
    // has one.
    const bool last = in.eof() || in.peek() == std::char_traits<char>::eof();
    json change = json::parse(line, nullptr, false);
    if (change.is_discarded() || !change.is_object() || !change.contains("seq") || !change["seq"].is_number_unsigned()) {
      if (!last)
        notes = journal_path(state_path_) + ": an unreadable line; the changes after it are left out";
      break;
    }
    if (change["seq"].get<std::uint64_t>() > after) out.push_back(std::move(change));
  }
  return out;
}

bool StateJournal::open_journal() {
  if (fd_ >= 0) return true;
  // O_APPEND sends each write to the current end, so after truncation the next line starts at
  // offset 0.
  fd_ = ::open(journal_path(state_path_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

void StateJournal::append(json change, const std::function<json()>& document) {
  if (state_path_.empty()) return;
  change["seq"] = ++seq_;
  const std::string line = change.dump() + "\n";
  if (!open_journal() || !write_all(fd_, line)) {
    std::fprintf(stderr, "platform-double: journal not written: %s\n", std::strerror(errno));
    return;
  }
  journal_bytes_ += line.size();
  bytes_written_ += line.size();
  // A 100 KiB snapshot gives a limit of 1 MiB, a 1 MiB one 4 MiB. `document()` must already
  // include this change, because the snapshot claims its number and the journal line is then
  // dropped.
  if (journal_bytes_ > std::max(kMinJournalBytes, kJournalPerSnapshot * snapshot_bytes_)) write_snapshot(document());
}

void StateJournal::write_snapshot(json doc) {
  if (state_path_.empty()) return;
  doc["journal_seq"] = seq_;
  const std::string text = doc.dump(2);
  std::string error;
  // On failure the journal stays whole, so the previous snapshot plus its lines still give the
  // full state.
  if (!write_file_atomically(state_path_, text, error)) {
    std::fprintf(stderr, "platform-double: state not written: %s\n", error.c_str());
    return;
  }
  snapshot_bytes_ = text.size();
  bytes_written_ += text.size();
  // The snapshot holds every change so far; were the double killed before
  // this, the sequence numbers keep the old lines from being replayed.
  if (open_journal() && ::ftruncate(fd_, 0) == 0) journal_bytes_ = 0;
}

}  // namespace platform_double
