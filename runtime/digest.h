#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace rt {

// FNV-1a over what is fed in, eight bytes at a step: the whole visible tree
// is fed on every frame, and a byte at a step made that a visible part of a
// still screen's cost.
class Digest {
 public:
  Digest() = default;
  explicit Digest(std::uint64_t seed) : h_(seed) {}
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, b + i, 8);
      h_ = (h_ ^ w) * 1099511628211ull;
      h_ ^= h_ >> 29;
    }
    for (; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(const std::string& s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace rt
