#pragma once
#include <cstdint>
#include <random>

namespace rt {

// Uniform numbers in [0, 1). Seeded from the system by default; tests seed it
// to get the same sequence every run.
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  void seed(std::uint64_t s) { engine_.seed(s); }
  // 53 random bits scaled into [0, 1): never 1.
  double next();
  // A whole number in [0, n) (0 when n <= 0).
  int below(int n);

 private:
  std::mt19937_64 engine_;
};

}  // namespace rt
