#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace rt {

class Storage;

// One named record of key-value pairs, values as JSON. Changes stay in memory
// until flush(), which writes the whole record to disk at once.
class StorageRecord {
 public:
  const std::string& name() const { return name_; }
  // Present (a stored null counts as present).
  bool has(const std::string& key) const { return data_.contains(key); }
  // nullopt when missing; a JSON null when stored as null.
  std::optional<nlohmann::json> get(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value) { data_[key] = std::move(value); }
  void erase(const std::string& key) { data_.erase(key); }
  void clear() { data_ = nlohmann::json::object(); }
  const nlohmann::json& data() const { return data_; }
  // Writes the record now, atomically; false when it could not be written
  // (the file on disk is then the one before).
  bool flush();

 private:
  friend class Storage;
  StorageRecord(Storage& storage, std::string name, nlohmann::json data)
      : storage_(&storage), name_(std::move(name)), data_(std::move(data)) {}
  Storage* storage_;
  std::string name_;
  nlohmann::json data_;
};

// Records kept as JSON files (<name>.json) in a data directory. A missing,
// empty, unreadable or corrupt file reads as an empty record; so does one
// larger than kMaxRecordBytes or nested deeper than a package may be. The bad
// file stays as it is until a write succeeds. A write, compact JSON, goes to a
// temporary file in the same directory, is synced, then renamed over the
// record, so a crash leaves either the old record or the new one, never a
// torn file.
class Storage {
 public:
  explicit Storage(std::filesystem::path directory);

  // A record is a handful of settings: a file past this is no record of ours,
  // and a record that would write past it is not written.
  static constexpr std::size_t kMaxRecordBytes = 64 * 1024;

  // $XDG_DATA_HOME/<app>, else ~/.local/share/<app> (a relative or unset
  // XDG_DATA_HOME is ignored, as the base directory rules ask).
  static std::filesystem::path defaultDirectory(const std::string& app);
  // Letters, digits, '_' and '-', 1 to 64 of them: nothing that leaves the directory.
  static bool validName(const std::string& name);

  // The record by name, read from disk on first open and shared afterwards;
  // nullptr for a name that is not valid.
  std::shared_ptr<StorageRecord> open(const std::string& name);

  const std::filesystem::path& directory() const { return dir_; }
  std::filesystem::path pathOf(const std::string& name) const { return dir_ / (name + ".json"); }

  // Test seam: the next writes stop after the temporary file is synced and
  // before the rename, as if the application died there.
  void simulateCrashBeforeRename(bool on) { crashBeforeRename_ = on; }

 private:
  friend class StorageRecord;
  bool write(const std::string& name, const nlohmann::json& data);
  nlohmann::json read(const std::string& name) const;
  std::filesystem::path dir_;
  std::map<std::string, std::weak_ptr<StorageRecord>> open_;
  bool crashBeforeRename_ = false;
};

}  // namespace rt
