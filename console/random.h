// The console's random numbers: uniform on [0, 1) in single precision, one
// sequence per seed. Every run starts from the same state.
#pragma once

#include <cstdint>

namespace console {

class Random {
 public:
  Random() {
    reseed(0.0);
    state_ = kStartState;
  }
  float next();
  // Any value is a seed, negative and fractional ones too; equal values give
  // equal sequences.
  void reseed(double seed);
  void reset() { state_ = kStartState; }

 private:
  static constexpr std::uint64_t kStartState = 0x853C49E6748FEA9BULL;
  std::uint64_t state_ = kStartState;
};

}  // namespace console
