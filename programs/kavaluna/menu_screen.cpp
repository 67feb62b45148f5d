// The box menu: games on the left, their rules on the right, each label in
// the middle line of an inner box, and the choice box below.
#include <array>
#include <string>
#include <vector>

#include "programs/kavaluna/kavaluna.h"

namespace kavaluna {
namespace {

constexpr int kBoxColumn = 8;
constexpr int kFirstSlotRow = 4;
constexpr int kSlotRowStep = 3;
constexpr int kLeftSlotColumn = 11;
constexpr int kRightSlotColumn = 43;
constexpr int kChoiceBoxColumn = 34;

// The menu box, 21 lines: its top, the two headings, six rows of inner boxes
// (one pair of label slots each), its bottom.
constexpr const char* kBoxTop = "┌───────────────────────────────┬───────────────────────────────┐";
constexpr const char* kBoxHeadings = "│         KAVALUNA              │        REGLERMENY             │";
constexpr std::array<const char*, 3> kInnerBoxRow = {
    "│ ┌───────────────────────────┐ │ ┌───────────────────────────┐ │",
    "│ │                           │ │ │                           │ │",
    "│ └───────────────────────────┘ │ └───────────────────────────┘ │",
};
constexpr int kInnerBoxRows = 6;
constexpr const char* kBoxBottom = "└───────────────────────────────┴───────────────────────────────┘";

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
  const auto writeLine = [this](const char* line) {
    con.locate(std::nullopt, kBoxColumn);
    con.print(console::toCp437(line));
  };
  writeLine(kBoxTop);
  writeLine(kBoxHeadings);
  for (int row = 0; row < kInnerBoxRows; ++row)
    for (const char* line : kInnerBoxRow) writeLine(line);
  writeLine(kBoxBottom);
  promptRow = con.cursorRow();
}

// Labels past the twelfth would land on the choice box and below the screen,
// so they are read but not shown.
void Kavaluna::writeLabels(const std::vector<std::string>& labels) {
  slotRow = kFirstSlotRow;
  con.color(15);
  // Departure: [menu-count] at most 12 labels are shown; more would fall over the choice box and off the screen
  for (std::size_t i = 0; i < labels.size() && i < kLabelSlots; ++i) {
    const int k = static_cast<int>(i) + 1;
    con.locate(slotRow, k % 2 == 1 ? kLeftSlotColumn : kRightSlotColumn);
    // Departure: [label-glyphs] label codes 7, 9-13 and 28-31 show their glyphs instead of acting as controls (a label
    // is shown, never obeyed)
    con.printGlyphs(labels[i]);
    if (k % 2 == 0) slotRow += kSlotRowStep;
  }
}

void Kavaluna::drawChoiceBox() {
  con.color(3, 5);
  for (std::size_t i = 0; i < kChoiceBox.size(); ++i) {
    con.locate(promptRow + static_cast<int>(i), kChoiceBoxColumn);
    con.print(console::toCp437(kChoiceBox[i]), i + 1 < kChoiceBox.size());
  }
}

}  // namespace kavaluna
