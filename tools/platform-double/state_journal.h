#pragma once
// The double's progress on disk: a snapshot (the state file, always replaced
// whole through a temporary file and a rename) and a journal beside it
// ("<state file>.journal") to which each change appends one line. A change
// thus costs the same however long the history is; when the journal has
// outgrown the snapshot, the snapshot is written anew and the journal emptied.
//
// Each line carries a sequence number and the snapshot the last number it
// holds, so a double killed between the two steps of a compaction replays no
// change twice. A line is written before the change is answered: a double
// killed at any moment keeps every change it acknowledged. Lines are not
// synced to the disk one by one (a classroom's reports would queue behind the
// disk); the snapshot is.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform_double {

class StateJournal {
 public:
  // `state_path` "" keeps nothing.
  explicit StateJournal(std::string state_path);
  ~StateJournal();
  StateJournal(const StateJournal&) = delete;
  StateJournal& operator=(const StateJournal&) = delete;

  static std::string journal_path(const std::string& state_path);
  // Removes what a killed double left beside `path`: temporary files of
  // processes that no longer run.
  static void remove_stale_temporaries(const std::string& path);
  // Forgets the progress: the state file and its journal.
  static void remove_all(const std::string& state_path);

  // The sequence number a snapshot document holds (0 when none).
  static std::uint64_t snapshot_sequence(const nlohmann::json& raw_snapshot);
  // The journal's changes after `after`, in order. A torn last line (the
  // double was killed while writing it) is left out; `notes` gets a line when
  // an unreadable line stopped the reading earlier.
  std::vector<nlohmann::json> read_changes(std::uint64_t after, std::string& notes) const;
  // Continue numbering after `seq` (the last change read at start).
  void continue_after(std::uint64_t seq) { seq_ = seq; }

  // Appends one change (an object; its "seq" is set here). When the journal
  // has outgrown the snapshot, `document()` is written as the new snapshot.
  void append(nlohmann::json change, const std::function<nlohmann::json()>& document);
  // Writes `doc` as the snapshot and empties the journal.
  void write_snapshot(nlohmann::json doc);

  // Whether the journal holds changes the snapshot does not.
  bool unsaved() const { return journal_bytes_ > 0; }
  // Bytes written to the disk so far (journal lines and snapshots).
  std::uint64_t bytes_written() const { return bytes_written_; }

 private:
  bool open_journal();

  std::string state_path_;
  int fd_ = -1;
  std::uint64_t seq_ = 0;
  std::uint64_t journal_bytes_ = 0;
  std::uint64_t snapshot_bytes_ = 0;
  std::uint64_t bytes_written_ = 0;
};

}  // namespace platform_double
