#include "runtime/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "runtime/debug.h"
#include "runtime/table_reader.h"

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
  // One byte past the limit tells a record too large from one just at it.
  std::string text(kMaxRecordBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.empty()) return nlohmann::json::object();
  if (text.size() > kMaxRecordBytes) {
    debugLine("storage", "record " + name + " larger than " + std::to_string(kMaxRecordBytes) +
                             " bytes, read as empty");
    return nlohmann::json::object();
  }
  nlohmann::json j;
  try {
    // The packages' reader: the same nesting limit, and a fault says where it stands.
    j = TableReader(name).parse(text);
  } catch (const PackageError& e) {
    debugLine("storage", "unreadable record " + name + ", read as empty (" + e.what() + ")");
    return nlohmann::json::object();
  }
  if (!j.is_object()) {
    debugLine("storage", "unreadable record " + name + ", read as empty (not an object)");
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

// The record as compact JSON, walked with a stack of its own so that no value
// set in memory can exhaust the thread's; nullopt when the text would pass the
// size limit or nest deeper than a read accepts, as it could not be read back.
std::optional<std::string> compactText(const nlohmann::json& data, std::size_t maxBytes) {
  using nlohmann::json;
  auto scalar = [](const json& v) {
    // Invalid UTF-8 in a stored text is replaced rather than refused.
    return v.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  struct Open {
    const json* value;
    json::const_iterator next;
  };
  std::vector<Open> open;
  std::string out;
  auto begin = [&](const json& v) {
    if (!v.is_structured()) {
      out += scalar(v);
      return true;
    }
    if (open.size() >= TableReader::kMaxNesting) return false;
    out += v.is_object() ? '{' : '[';
    open.push_back({&v, v.cbegin()});
    return true;
  };
  if (!begin(data)) return std::nullopt;
  while (!open.empty()) {
    if (out.size() > maxBytes) return std::nullopt;
    Open& top = open.back();
    if (top.next == top.value->cend()) {
      out += top.value->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.value->cbegin()) out += ',';
    auto item = top.next++;
    if (top.value->is_object()) out += scalar(json(item.key())) + ':';
    if (!begin(*item)) return std::nullopt;
  }
  out += '\n';
  if (out.size() > maxBytes) return std::nullopt;
  return out;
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
  std::optional<std::string> compact;
  try {
    compact = compactText(data, kMaxRecordBytes);
  } catch (const std::exception&) {
    return false;
  }
  if (!compact) {
    debugLine("storage", "record " + name + " not written: past " + std::to_string(kMaxRecordBytes) +
                             " bytes or nested deeper than " + std::to_string(TableReader::kMaxNesting) + " levels");
    return false;
  }
  const std::string& text = *compact;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string tmpl = (dir_ / ("." + name + ".json.XXXXXX")).string();
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) {
    debugLine("storage", "cannot write record " + name);
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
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
      if (f.size() == prefix.size() + 6 && f.compare(0, prefix.size(), prefix) == 0)
        std::filesystem::remove(e.path(), ec);
    }
  } catch (const std::exception&) {
    // Leftovers are harmless; the record itself is written.
  }
  return true;
}

}  // namespace rt
