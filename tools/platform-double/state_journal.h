#pragma once
// The double's progress on disk: a snapshot (the state file, always replaced
// whole through a temporary file and a rename) and a journal beside it
// ("<state file>.journal") to which each change appends one line. A change
// thus costs the same however long the history is.
//
// When the journal has outgrown the snapshot it is set aside by a rename
// ("<state file>.journal.old", a new journal takes the next lines) and a
// background thread folds it into a new snapshot: it reads the snapshot and
// the set-aside lines from the disk and replays them, so the serving side
// neither copies its document nor waits for the writing.
//
// Each line carries a sequence number and the snapshot the last number it
// holds, so a double killed at any step of a compaction replays no change
// twice. A line is written before the change is answered: a double killed at
// any moment keeps every change it acknowledged. Lines are not synced to the
// disk one by one (a classroom's reports would queue behind the disk); the
// snapshot is.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform_double {

class StateJournal {
 public:
  // `state_path` "" keeps nothing.
  explicit StateJournal(std::string state_path);
  // Waits for a compaction under way.
  ~StateJournal();
  StateJournal(const StateJournal&) = delete;
  StateJournal& operator=(const StateJournal&) = delete;

  static std::string journal_path(const std::string& state_path);
  // The journal set aside for a compaction (left behind by a double killed during one).
  static std::string set_aside_path(const std::string& state_path);
  // Removes what a killed double left beside `path`: temporary files of
  // processes that no longer run.
  static void remove_stale_temporaries(const std::string& path);
  // Forgets the progress: the state file and its journals.
  static void remove_all(const std::string& state_path);
  // Keeps every other process off the state at `state_path` while the
  // returned descriptor stays open (a lock on "<state file>.lock", which
  // names the holder's process). -1 and `error` set when another holds it.
  static int lock(const std::string& state_path, std::string& error);

  // The sequence number a snapshot document holds (0 when none).
  static std::uint64_t snapshot_sequence(const nlohmann::json& raw_snapshot);
  // The changes after `after` in the journals (the one set aside first), in
  // order. A torn last line (the double was killed while writing it) is left
  // out; `notes` gets a line when an unreadable line stopped the reading
  // earlier. The journals read are this double's from now on.
  std::vector<nlohmann::json> read_changes(std::uint64_t after, std::string& notes);
  // Whether a journal (or one set aside) lies beside the state file.
  bool journal_on_disk() const;
  // Continue numbering after `seq` (the last change read at start).
  void continue_after(std::uint64_t seq) { seq_ = seq; }
  // What the journal's first changes apply to until a snapshot is written:
  // the state file as read at start, or else `start` (the data document).
  void starts_from_state_file() { from_disk_ = true; }
  void starts_from(nlohmann::json start) { start_ = std::move(start); }

  // Appends one change (an object; its "seq" is set here). When the journal
  // has outgrown the snapshot, it is set aside and compacted in the background.
  void append(nlohmann::json change);
  // Writes `doc` as the snapshot and empties the journal, after a compaction
  // under way has ended.
  void write_snapshot(nlohmann::json doc);
  // Waits until no compaction is under way.
  void wait_for_compaction();

  // Whether the journals hold changes the snapshot does not.
  bool unsaved() const { return journal_bytes_ > 0 || compacting_ || set_aside_left_; }
  // Bytes written to the disk so far (journal lines and snapshots).
  std::uint64_t bytes_written() const { return bytes_written_; }

 private:
  bool open_journal();
  void set_aside();
  void compact(std::optional<nlohmann::json> start, std::uint64_t upto);

  std::string state_path_;
  int fd_ = -1;
  bool adopted_ = false;  // the journal on disk is this double's (read at start, or emptied)
  std::uint64_t seq_ = 0;
  std::uint64_t journal_bytes_ = 0;
  nlohmann::json start_;
  std::atomic<bool> from_disk_{false};
  std::atomic<std::uint64_t> snapshot_bytes_{0};
  std::atomic<std::uint64_t> bytes_written_{0};
  std::atomic<bool> compacting_{false};
  std::atomic<bool> set_aside_left_{false};  // a compaction failed: its lines wait for the next snapshot
  std::thread compactor_;
};

}  // namespace platform_double
