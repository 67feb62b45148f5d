// The SKORVATE pages on the 40-column graphics screen: the big-letter title
// with its credits, and the instructions that Esc on the title leads to.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "programs/velmori/velmori.h"

namespace velmori {
namespace {

// Row, column, cursor flag (always hidden) and text. A "*" of the big letters
// shows as the glyph of code 14.
struct TitleEntry {
  int row;
  int column;
  int cursorFlag;
  std::string_view text;
};

constexpr std::array<TitleEntry, 16> kTitleTable = {{
    {1, 6, 0, " ***** **  **  *****  ***** "},
    {2, 6, 0, "**     ** **  **   ** **  **"},
    {3, 6, 0, " ****  ****   **   ** ***** "},
    {4, 6, 0, "    ** ** **  **   ** ** ** "},
    {5, 6, 0, "*****  **  **  *****  **  **"},
    {8, 6, 0, "**    **   ****   ******** ********   "},
    {9, 6, 0, "**    **  **  **     **    **         "},
    {10, 6, 0, " **  **  ********    **    ******     "},
    {11, 6, 0, "  ****   **    **    **    **         "},
    {12, 6, 0, "   **    **    **    **    ********   "},
    {19, 8, 0, "En månlandning i fyra färger"},
    {20, 8, 0, "Idé och program: Kavaluna-gänget"},
    {21, 8, 0, "Ljud: datorns egen högtalare"},
    {22, 8, 0, "Lycka till, kapten!"},
    {24, 6, 0, "Tryck <ESC> för instruktioner."},
    {25, 9, 0, "Tryck <ENTER> för start."},
}};

// The two title words fill fixed widths: 28 and 38 characters. The second
// starts at column 6 of a 40-column row, so its last three characters wrap
// onto the next row: they are blanks, and the letters stay whole.
constexpr bool titleWordsFit() {
  for (std::size_t i = 0; i < 10; ++i) {
    if (kTitleTable[i].text.size() != (i < 5 ? 28u : 38u)) return false;
    if (i >= 5 && !kTitleTable[i].text.ends_with("   ")) return false;
  }
  return true;
}
static_assert(titleWordsFit());

constexpr char kBigLetterDot = 14;
constexpr const char* kEnter = "\r";
constexpr const char* kEsc = "\x1b";

struct InstructionLine {
  int row;  // 0: the row the cursor is on
  int column;
  const char* text;
};

constexpr char kArrowLeft = 27;
constexpr char kArrowRight = 26;
constexpr char kArrowUp = 24;
constexpr char kArrowDown = 25;

constexpr std::array<InstructionLine, 5> kInstructionsAbove = {{
    {6, 5, "Du är kapten på rymdskeppet"},
    {7, 5, "SE NÄRKE. Din uppgift är att landa"},
    {8, 5, "säkert på månen. Du kontrollerar"},
    {9, 6, "Din bångstyriga farkost"},
    {10, 5, "med hjälp av piltangenterna."},
}};

struct ArrowLine {
  int row;
  char arrow;
  const char* text;
};
constexpr int kArrowColumn = 12;
constexpr std::array<ArrowLine, 4> kArrowLines = {{
    {12, kArrowLeft, " förflyttning vänster "},
    {13, kArrowRight, " förflyttning höger   "},
    {14, kArrowUp, " förflyttning upp     "},
    {15, kArrowDown, " förflyttning ner     "},
}};

// The fuel line is one character too long for its row; the line after it
// goes wherever the wrap has left the cursor.
constexpr InstructionLine kFuelLine = {17, 3, "Ett pip indikerar att bränslet tar slut"};
constexpr InstructionLine kFuelLineEnd = {0, 14, "eller är slut."};
constexpr InstructionLine kPressAnyKey = {24, 1, "Tryck på en tangent för start"};

}  // namespace

void Velmori::showSkorvateTitle() {
  con.setGraphicsMode();
  for (const TitleEntry& entry : kTitleTable) {
    con.locate(entry.row, entry.column, entry.cursorFlag != 0);
    std::string text = console::toCp437(entry.text);
    std::replace(text.begin(), text.end(), '*', kBigLetterDot);
    con.print(text, false);
  }
  std::string key;
  do {
    key = con.inkey();
  } while (key != kEnter && key != kEsc);
  con.cls();
  if (key == kEnter) con.chain("SKORVATE");
  showSkorvateInstructions();
}

void Velmori::showSkorvateInstructions() {
  for (const InstructionLine& line : kInstructionsAbove) {
    con.locate(line.row, line.column);
    con.print(console::toCp437(line.text));
  }
  for (const ArrowLine& line : kArrowLines) {
    con.locate(line.row, kArrowColumn);
    con.print(line.arrow + console::toCp437(line.text) + line.arrow);
  }
  con.locate(kFuelLine.row, kFuelLine.column);
  con.print(console::toCp437(kFuelLine.text));
  con.locate(std::nullopt, kFuelLineEnd.column);
  con.print(console::toCp437(kFuelLineEnd.text));
  con.locate(kPressAnyKey.row, kPressAnyKey.column);
  con.print(console::toCp437(kPressAnyKey.text), false);
  con.waitChar();
  con.chain("SKORVATE");
}

}  // namespace velmori
