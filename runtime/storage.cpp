/*
 * Keeps named JSON records on disk. open() hands out a shared record filled by read(); changes
 * gather in that record's memory until its flush() passes the whole object back to write(), which
 * replaces the file by way of a synced temporary file and a rename. The storage remembers open
 * records only weakly, while each record points back to it with a plain pointer, so the storage
 * must outlive its records.
 */
#include "runtime/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/debug.h"

namespace rt {

std::optional<nlohmann::json> StorageRecord::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return *it;
}

bool StorageRecord::flush() { return storage_->write(name_, data_); }

Storage::Storage(std::filesystem::path directory) : dir_(std::move(directory)) {}

std::filesystem::path Storage::defaultDirectory(const std::string& app) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / app;
  const char* home = std::getenv("HOME");
  // With neither variable usable the path still gets the same tail, for example
  // /tmp/.local/share/app when /tmp is the temporary directory.
  std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
  return base / ".local" / "share" / app;
}

bool Storage::validName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (unsigned char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::shared_ptr<StorageRecord> Storage::open(const std::string& name) {
  if (!validName(name)) {
    debugLine("storage", "refused record name " + name);
    return nullptr;
  }
  // The map holds weak pointers: two holders of one name share changes, but once the last lets go,
  // unflushed changes are gone and the next open reads the file again.
  if (auto it = open_.find(name); it != open_.end())
    if (auto rec = it->second.lock()) return rec;
  std::shared_ptr<StorageRecord> rec(new StorageRecord(*this, name, read(name)));
  open_[name] = rec;
  return rec;
}

nlohmann::json Storage::read(const std::string& name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  if (!in) return nlohmann::json::object();
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() || !j.is_object()) {
    if (!ss.str().empty()) debugLine("storage", "unreadable record " + name + ", read as empty");
    return nlohmann::json::object();
  }
  return j;
}

namespace {
bool writeAll(int fd, const std::string& s) {
  const char* p = s.data();
  std::size_t left = s.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in the directory itself last through a power loss. A failure is not reported, as
// the new record is already in place by then.
void syncDir(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool Storage::write(const std::string& name, const nlohmann::json& data) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string text;
  try {
    // Invalid UTF-8 in a stored text is replaced rather than refused.
    text = data.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const std::exception&) {
    return false;
  }
  std::string tmpl = (dir_ / ("." + name + ".json.XXXXXX")).string();
  // mkostemp fills in the six X in place, so from here on tmpl is the real file name that unlink
  // and rename use.
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    debugLine("storage", "cannot write record " + name);
    return false;
  }
  // The contents must reach the disk before the rename, or a power loss could leave the record's
  // name on an incomplete file.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  // close() stands first so that the descriptor is released even after a failed write.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(tmpl.c_str());
    debugLine("storage", "cannot write record " + name);
    return false;
  }
  if (crashBeforeRename_) return false;  // the temporary file stays behind, as after a crash
  if (::rename(tmpl.c_str(), pathOf(name).c_str()) != 0) {
    ::unlink(tmpl.c_str());
    debugLine("storage", "cannot write record " + name);
    return false;
  }
  syncDir(dir_);
  // Temporary files that an earlier crash left behind are of no use now.
  std::string prefix = "." + name + ".json.";
  try {
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
      std::string f = e.path().filename().string();
      // Six characters from mkostemp follow the prefix: for a record "save" the prefix has 11
      // characters, so a leftover's name has exactly 17.
      if (f.size() == prefix.size() + 6 && f.compare(0, prefix.size(), prefix) == 0)
        std::filesystem::remove(e.path(), ec);
    }
  } catch (const std::exception&) {
    // Leftovers are harmless; the record itself is written.
  }
  return true;
}

}  // namespace rt
