// The box menu: games on the left, their rules on the right, each label in
// the middle line of an inner box, and the choice box below.
#include <array>
#include <string>
#include <vector>

#include "menu/kavaluna.h"

namespace kavaluna {
namespace {

// Paints the menu in layers that share two rows kept in the object. drawMenuBox clears the screen,
// prints the frame and stores the row below it in promptRow, so it has to run before
// drawChoiceBox, which starts there. writeLabels fills the frame's inner boxes pair by pair,
// moving slotRow down as it goes. The positions here must match the drawn frame.
constexpr int kBoxColumn = 8;
constexpr int kFirstSlotRow = 4;
constexpr int kSlotRowStep = 3;
// The frame starts in column 8, so its inner left box has its edge in column 10 and 27 free cells
// from column 11.
constexpr int kLeftSlotColumn = 11;
constexpr int kRightSlotColumn = 43;
constexpr int kChoiceBoxColumn = 34;

// Two heading lines, six inner boxes of three lines a side and a closing line make 21. Moving a
// box here means changing the slot constants too.
constexpr std::array<const char*, 21> kMenuBox = {
    "┌───────────────────────────────┬───────────────────────────────┐",
    "│         KAVALUNA              │        REGLERMENY             │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
    "└───────────────────────────────┴───────────────────────────────┘",
};

constexpr std::array<const char*, 3> kChoiceBox = {
    "┌──────────┐",
    "│ Ditt val │",
    "└──────────┘",
};

}  // namespace

void Kavaluna::drawMenuBox() {
  con.color(0, 0, 0);
  con.cls();
  con.color(10, 4);
  con.locate(1);
  for (const char* line : kMenuBox) {
    // Only the column is set; the row follows from the print before.
    con.locate(std::nullopt, kBoxColumn);
    con.print(pc::toCp437(line));
  }
  promptRow = con.cursorRow();
}

// Labels past the twelfth would land on the choice box and below the screen,
// so they are read but not shown.
void Kavaluna::writeLabels(const std::vector<std::string>& labels) {
  slotRow = kFirstSlotRow;
  con.color(15);
  for (std::size_t i = 0; i < labels.size() && i < kLabelSlots; ++i) {
    // Counted from 1, so odd labels go left and even ones right: labels 1 and 2 share row 4, label
    // 3 starts row 7.
    const int k = static_cast<int>(i) + 1;
    con.locate(slotRow, k % 2 == 1 ? kLeftSlotColumn : kRightSlotColumn);
    con.print(labels[i]);
    // The row moves only once its right box is filled; after three labels slotRow is still 7.
    if (k % 2 == 0) slotRow += kSlotRowStep;
  }
}

void Kavaluna::drawChoiceBox() {
  con.color(3, 5);
  for (std::size_t i = 0; i < kChoiceBox.size(); ++i) {
    con.locate(promptRow + static_cast<int>(i), kChoiceBoxColumn);
    // The flag is true for the first two lines and false for the last.
    con.print(pc::toCp437(kChoiceBox[i]), i + 1 < kChoiceBox.size());
  }
}

}  // namespace kavaluna
