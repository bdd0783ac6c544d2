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
#include <malloc.h>
#include <sys/file.h>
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

StateJournal::StateJournal(std::string state_path) : state_path_(std::move(state_path)) {
  std::error_code ec;
  if (!state_path_.empty()) {
    auto size = fs::file_size(state_path_, ec);
    snapshot_bytes_ = ec ? 0 : size;
  }
}

StateJournal::~StateJournal() {
  wait_for_compaction();
  if (fd_ >= 0) ::close(fd_);
}

std::string StateJournal::journal_path(const std::string& state_path) { return state_path + ".journal"; }
std::string StateJournal::set_aside_path(const std::string& state_path) { return state_path + ".journal.old"; }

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
  fs::remove(set_aside_path(state_path), ec);
}

int StateJournal::lock(const std::string& state_path, std::string& error) {
  const std::string path = state_path + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    std::string pid(holder, n > 0 ? static_cast<std::size_t>(n) : 0);
    pid.erase(std::remove_if(pid.begin(), pid.end(), [](unsigned char c) { return !std::isdigit(c); }), pid.end());
    error = why == EWOULDBLOCK
                ? state_path + ": the state file is in use by another platform-double" +
                      (pid.empty() ? std::string() : " (process " + pid + ")") +
                      "; two doubles on one state file would each overwrite what the other keeps"
                : path + ": " + std::strerror(why);
    ::close(fd);
    return -1;
  }
  const std::string mine = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, mine.data(), mine.size(), 0) < 0) {
    // The lock holds without the note; only a refused double's message is the poorer.
  }
  return fd;
}

std::uint64_t StateJournal::snapshot_sequence(const json& raw) {
  auto it = raw.find("journal_seq");
  return it != raw.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() : 0;
}

std::vector<json> StateJournal::read_changes(std::uint64_t after, std::string& notes) {
  std::vector<json> out;
  if (state_path_.empty()) return out;
  adopted_ = true;
  for (const std::string& path : {set_aside_path(state_path_), journal_path(state_path_)}) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      const bool last = in.eof() || in.peek() == std::char_traits<char>::eof();
      json change = json::parse(line, nullptr, false);
      if (change.is_discarded() || !change.is_object() || !change.contains("seq") ||
          !change["seq"].is_number_unsigned()) {
        if (!last) notes = path + ": an unreadable line; the changes after it are left out";
        break;
      }
      if (change["seq"].get<std::uint64_t>() > after) out.push_back(std::move(change));
    }
  }
  return out;
}

bool StateJournal::journal_on_disk() const {
  return !state_path_.empty() && (::access(journal_path(state_path_).c_str(), F_OK) == 0 ||
                                  ::access(set_aside_path(state_path_).c_str(), F_OK) == 0);
}

bool StateJournal::open_journal() {
  if (fd_ >= 0) return true;
  // A journal nobody read at start continues some other history: it starts anew.
  const int fresh = adopted_ ? 0 : O_TRUNC;
  if (!adopted_) ::unlink(set_aside_path(state_path_).c_str());
  fd_ = ::open(journal_path(state_path_).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | fresh, 0600);
  adopted_ = adopted_ || fd_ >= 0;
  return fd_ >= 0;
}

void StateJournal::append(json change) {
  if (state_path_.empty()) return;
  change["seq"] = ++seq_;
  const std::string line = change.dump() + "\n";
  if (!open_journal() || !write_all(fd_, line)) {
    std::fprintf(stderr, "platform-double: journal not written: %s\n", std::strerror(errno));
    return;
  }
  journal_bytes_ += line.size();
  bytes_written_ += line.size();
  if (!compacting_ && !set_aside_left_ && journal_bytes_ > std::max(kMinJournalBytes, kJournalPerSnapshot * snapshot_bytes_))
    set_aside();
}

// The one step of a compaction on the serving side: a rename and a new file.
void StateJournal::set_aside() {
  wait_for_compaction();  // ended already: only its thread is joined
  if (::rename(journal_path(state_path_).c_str(), set_aside_path(state_path_).c_str()) != 0) {
    std::fprintf(stderr, "platform-double: journal not set aside: %s\n", std::strerror(errno));
    return;
  }
  ::close(fd_);
  fd_ = -1;
  journal_bytes_ = 0;
  compacting_ = true;
  std::optional<json> start;
  if (!from_disk_) start = start_;
  compactor_ = std::thread([this, start = std::move(start), upto = seq_]() mutable { compact(std::move(start), upto); });
  open_journal();
}

void StateJournal::compact(std::optional<json> start, std::uint64_t upto) {
  std::string error;
  {
    json doc;
    std::uint64_t after = 0;
    if (start) {
      doc = std::move(*start);
    } else {
      std::ifstream in(state_path_, std::ios::binary);
      doc = json::parse(in, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) error = state_path_ + ": no longer readable";
      after = error.empty() ? snapshot_sequence(doc) : 0;
    }
    std::string text;
    if (error.empty()) {
      std::ifstream in(set_aside_path(state_path_), std::ios::binary);
      std::string line;
      // Every line set aside was written whole before the rename.
      while (std::getline(in, line)) {
        json change = json::parse(line, nullptr, false);
        if (change.is_object() && change.contains("seq") && change["seq"].is_number_unsigned() &&
            change["seq"].get<std::uint64_t>() > after)
          apply_change(doc, change);
      }
      doc["journal_seq"] = upto;
      text = doc.dump(2);
      doc = json();
    }
    if (error.empty() && write_file_atomically(state_path_, text, error)) {
      snapshot_bytes_ = text.size();
      bytes_written_ += text.size();
      from_disk_ = true;
      // The snapshot holds every line set aside; were the double killed
      // before this, their sequence numbers keep them from being replayed.
      ::unlink(set_aside_path(state_path_).c_str());
    }
  }
  if (!error.empty()) {
    std::fprintf(stderr, "platform-double: journal kept beside the state file, not folded into it: %s\n",
                 error.c_str());
    set_aside_left_ = true;
  }
  // The document read and written here was as large as the whole history:
  // handed back, or the process keeps its peak for good.
  ::malloc_trim(0);
  compacting_ = false;
}

void StateJournal::wait_for_compaction() {
  if (compactor_.joinable()) compactor_.join();
}

void StateJournal::write_snapshot(json doc) {
  if (state_path_.empty()) return;
  wait_for_compaction();
  doc["journal_seq"] = seq_;
  std::string text = doc.dump(2);
  doc = json();
  std::string error;
  const bool written = write_file_atomically(state_path_, text, error);
  const std::size_t size = text.size();
  text = std::string();
  ::malloc_trim(0);  // as after a compaction
  if (!written) {
    std::fprintf(stderr, "platform-double: state not written: %s\n", error.c_str());
    return;
  }
  snapshot_bytes_ = size;
  bytes_written_ += size;
  from_disk_ = true;
  // The snapshot holds every change so far; were the double killed before
  // this, the sequence numbers keep the old lines from being replayed.
  adopted_ = true;
  ::unlink(set_aside_path(state_path_).c_str());
  set_aside_left_ = false;
  if (open_journal() && ::ftruncate(fd_, 0) == 0) journal_bytes_ = 0;
}

}  // namespace platform_double
