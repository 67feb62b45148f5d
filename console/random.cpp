#include "console/random.h"

#include <bit>

namespace console {

float Random::next() {
  // SplitMix64 step; the top 24 bits make an exact single-precision fraction.
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / 16777216.0f;
}

void Random::reseed(double seed) {
  // -0.0 and 0.0 are the same seed.
  if (seed == 0.0) seed = 0.0;
  state_ = std::bit_cast<std::uint64_t>(seed) ^ 0x2545F4914F6CDD1DULL;
}

}  // namespace console
