// The tune the menu plays while it waits: piano keys and clock ticks, one
// note per pass of the wait loop, looping for as long as nobody chooses.
#include <array>
#include <cmath>

#include "programs/kavaluna/kavaluna.h"

namespace kavaluna {
namespace {

struct TunePair {
  int key;
  int ticks;
};

constexpr TunePair kEndPair = {-1, -1};

// 98 notes, then the end pair that sends the tune back to its start.
// clang-format off
constexpr std::array<TunePair, 99> menuTune = {{
    {44, 2},  {49, 2}, {53, 2},  {56, 4}, {53, 2},  {56, 12}, {45, 2}, {50, 2},  {54, 2}, {57, 4},
    {54, 2},  {57, 12}, {46, 2}, {51, 2}, {55, 2},  {58, 4},  {55, 2}, {58, 12}, {47, 2}, {52, 2},
    {56, 2},  {59, 4}, {56, 2},  {59, 12}, {0, 4},  {42, 1},  {0, 1},  {42, 1},  {0, 1},  {42, 1},
    {0, 1},   {47, 1}, {0, 5},   {51, 1}, {0, 3},   {42, 1},  {0, 1},  {42, 1},  {0, 1},  {42, 1},
    {0, 1},   {47, 1}, {0, 5},   {51, 1}, {0, 5},   {30, 1},  {0, 1},  {30, 1},  {0, 1},  {35, 1},
    {0, 3},   {47, 1}, {0, 1},   {47, 1}, {0, 1},   {46, 1},  {0, 1},  {46, 1},  {0, 1},  {44, 1},
    {0, 1},   {44, 1}, {0, 1},   {42, 8}, {0, 2},   {42, 1},  {0, 1},  {42, 1},  {0, 1},  {42, 1},
    {0, 1},   {46, 1}, {0, 5},   {49, 1}, {0, 3},   {42, 1},  {0, 1},  {42, 1},  {0, 1},  {42, 1},
    {0, 1},   {46, 1}, {0, 5},   {49, 1}, {0, 5},   {37, 1},  {0, 1},  {37, 1},  {0, 1},  {30, 1},
    {0, 3},   {54, 2}, {56, 2},  {54, 2}, {52, 2},  {51, 2},  {49, 2}, {47, 8},  kEndPair,
}};
// clang-format on

constexpr int kLowestPitchedKey = 7;  // keys below are rests
constexpr int kHighestKey = 88;
constexpr float kKeySixHz = 36.8f;  // key 6, a semitone below key 7

}  // namespace

// Single precision throughout, as the table has always been computed: the
// semitone ratio is 2 to the power 0.0833333, not an exact twelfth root.
void Kavaluna::buildKeyFrequencyTable() {
  keyFrequency.fill(0.0f);
  for (int key = 0; key < kLowestPitchedKey; ++key) keyFrequency[static_cast<std::size_t>(key)] = kRestFrequencyHz;
  const float semitone = std::pow(2.0f, 0.0833333f);
  for (float k = kLowestPitchedKey; k <= kHighestKey; k += 1.0f) {
    keyFrequency[static_cast<std::size_t>(k)] = kKeySixHz * std::pow(semitone, k - 6.0f);
  }
}

int Kavaluna::toneFrequencyHz(int key) const { return static_cast<int>(std::lround(keyFrequencyOf(key))); }

void Kavaluna::playNextNote() {
  TunePair pair = menuTune[tunePosition++];
  if (pair.key == kEndPair.key) {
    tunePosition = 0;
    pair = menuTune[tunePosition++];
  }
  con.tone(toneFrequencyHz(pair.key), pair.ticks);
}

}  // namespace kavaluna
