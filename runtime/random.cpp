/*
 * Turns 64-bit Mersenne Twister output into fractions, and those into whole numbers.
 */
#include "runtime/random.h"

namespace rt {

Random::Random() {
  std::random_device rd;
  engine_.seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

// Dropping 11 of the 64 bits leaves 53, which a double holds exactly.
double Random::next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

int Random::below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(next() * n);
}

}  // namespace rt
