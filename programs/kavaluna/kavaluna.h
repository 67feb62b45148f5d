// KAVALUNA: the menu. It marks the shared block, draws the box menu with the
// labels of GAMES.FIL, plays its tune while it waits for a key, and hands
// over to the chosen game or to the rules viewer; entry 9 ends the system.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "frame/program.h"

namespace kavaluna {

// Piano-key numbers 0-88 and two spare entries that stay 0.
inline constexpr int kKeyFrequencyEntries = 91;
// The frequency of the rest keys 0-6: above hearing, so silence.
inline constexpr float kRestFrequencyHz = 32767.0f;
// The inner boxes hold six rows of two labels.
inline constexpr int kLabelSlots = 12;

class Kavaluna final : public frame::Program {
 public:
  using Program::Program;
  void run() override;

  // The menu tune.
  void buildKeyFrequencyTable();
  void restartTune() { tunePosition = 0; }
  void playNextNote();
  // The table value of `key`, and what a tone of it sounds at.
  float keyFrequencyOf(int key) const { return keyFrequency.at(static_cast<std::size_t>(key)); }
  int toneFrequencyHz(int key) const;

 private:
  void drawMenuBox();
  void writeLabels(const std::vector<std::string>& labels);
  void drawChoiceBox();
  int waitForChoice();
  [[noreturn]] void actOn(int choice);

  std::array<float, kKeyFrequencyEntries> keyFrequency{};
  std::size_t tunePosition = 0;  // the next pair of the tune to play
  int promptRow = 0;             // the row below the box, where the choice box goes
  int slotRow = 0;               // the row of the next label pair
};

}  // namespace kavaluna
