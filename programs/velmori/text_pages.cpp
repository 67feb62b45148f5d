// The rules pages of VOVEZU, EIGHT and ZUDOR on the yellow-on-blue 80-column
// screen, each with its way of going on to the game.
#include <array>
#include <string>

#include "frame/launch_guard.h"
#include "programs/velmori/velmori.h"

namespace velmori {
namespace {

// The page supplies the column, so the rows of a rules text share one left edge.
struct PageLine {
  int row;
  const char* text;
};

// Unlike a rules line, a start prompt carries its own column, because it stands apart from the
// text block.
struct PlacedText {
  int row;
  int column;
  const char* text;
};

// The boxes are 25 and 24 characters wide, so starting at column 28 the wider one fills columns
// 28-52, centred on column 40 of the 80.
constexpr int kHeadingColumn = 28;

constexpr const char* kVovezuHeading[3] = {
    "┌───────────────────────┐",
    "│ REGLER FÖR VOVEZU.EXE │",
    "└───────────────────────┘",
};
constexpr int kVovezuColumn = 5;
// Rows from this one on are placed with the cursor flag false; row 10 is placed without giving a
// flag.
constexpr int kVovezuFirstHiddenCursorRow = 11;
// Row 12 shows the arrow glyph, code 24, in the middle of the text.
constexpr int kVovezuArrowRow = 12;
constexpr std::array<PageLine, 12> kVovezuRules = {{
    {10, " Tredimensionellt luffarschack spelas på fyra bräden. "},
    {11, " Du måste ha fyra i rad för att vinna. "},
    {12, " [Horisontellt "},
    {13, " Det finns 4 rader och 4 kolumner på varje bräde."},
    {14, " Du anger Ditt val med tre siffror ur serien 1-4"},
    {15, " som indikerar i ordning rad,kolumn, bräde ! "},
    {16, " T. ex. [231] är rad 2, kolumn 3 samt bräde 1."},
    {17, " Dina drag markeras med X, mina med O "},
    {18, " Du får börja spelet ! "},
    {19, " Det finns två spelvarianter enligt nedan:"},
    {20, " [1] Nybörjare"},
    {21, " [2] Proffs"},
}};
// Appended after the arrow in this order, so row 12 is built from four pieces: its table text, the
// glyph and these two.
constexpr const char* kVovezuArrowRowRest[2] = {", vertikalt <====>", ", eller diagonalt / \\ "};
constexpr int kVariantRow = 22;
constexpr const char* kVariantQuestion = " Välj variant,&, [1 eller 2] !";
constexpr int kWrongKeyHz = 243;
constexpr double kWrongKeyTicks = 4;
constexpr int kOneMomentRow = 23;
constexpr const char* kOneMoment = " Ett ögonblick.....";

constexpr const char* kEightHeading[3] = {
    "┌──────────────────────┐",
    "│ REGLER FÖR ZEVAD.EXE │",
    "└──────────────────────┘",
};
constexpr int kEightColumn = 7;
constexpr std::array<PageLine, 17> kEightRules = {{
    {5, "Detta är en hederlig vändåtta, med några avvikelser."},
    {6, "[1] När datorn lägger upp en 8:a gäller kortets färg"},
    {7, "[2] När endera sidorna har fått 14 kort övergår spelet"},
    {8, "    till den andre spelaren."},
    {9, "[3] Man kan välja att spela mot datorn eller någon eländig kompis."},
    {10, "    Bra kompisar används inte i vändåttaspelet."},
    {11, "    Det gäller att följa färg så långt det går. Det är tillåtet"},
    {12, "    att skifta färg om man lägger ett kort med samma valör som"},
    {13, "    det som finns på bordet. Har Du inte ett sådant kort, kanske "},
    {14, "    Du har en åtta och då skiftar Du naturligtvis till rätt färg."},
    {15, "    Har du inte någon av de nämnda möjligheterna måste du dra "},
    {16, "    ett kort från högen."},
    {17, "[4] Det gäller att bli av med alla kort."},
    {18, "    Om någon går ut räknas den andres valörprickar och en 8:a"},
    {19, "    är då värd 50 poäng."},
    {20, "    Man kan tävla om ett spel i taget eller en max totalpoäng,"},
    {21, "    t. ex. 500 poäng."},
}};
// Has to name ENTER, since the wait in showEightPage accepts no other key.
constexpr PlacedText kEightStart = {24, 24, "Tryck på ENTER  för start "};

constexpr const char* kZudorHeading[3] = {
    "┌──────────────────────┐",
    "│ REGLER FÖR ZUDOR.EXE │",
    "└──────────────────────┘",
};
constexpr int kZudorColumn = 11;
// Trailing blanks bring each text to 59 characters, which fills columns 11-69. Row numbers left
// out, such as 7 and 10, are the blank rows between paragraphs.
constexpr std::array<PageLine, 12> kZudorRules = {{
    {5, "Nära de forntida pyramiderna i Giseh,inte långt från Nilen,"},
    {6, "poserar den outgrundliga egyptiska sfinxen.                "},
    {8, "Den mäktiga sfinxen, hälften man, hälften lejon,           "},
    {9, "är Din spelpjäs.                                           "},
    {11, "Försök att få fyra sfinxar i en rad, i valfri riktning,    "},
    {12, "innan jag får fyra pyramider i rad.                        "},
    {14, "Använd piltangenterna för att flytta längs spelplanens     "},
    {15, "övre kant och Du väljer nerfallet med ENTER.               "},
    {16, "Sfinxen kommer att falla nedåt mot bottnen av kolumnen.    "},
    {18, "Jag flyttar min pjäs pyramiden på ett liknande sätt !      "},
    {20, "Spelet är svårt, men med tålamod går det att besegra mig ! "},
    {21, "List lönar sig icke !                                      "},
}};
constexpr PlacedText kZudorStart = {24, 26, "Tryck på en tangent för spel"};

// Already a screen code, so it is added to converted text and not passed through toCp437 itself.
constexpr char kArrowUp = 24;
constexpr const char* kEnter = "\r";

}  // namespace

// Writes the box on rows 1-3. The parameter is a reference to an array of exactly three strings,
// so a heading with another number of lines does not compile. Call it after the screen has been
// set up and before the rules text.
void Velmori::writeRulesHeading(const char* const (&lines)[3]) {
  for (int i = 0; i < 3; ++i) {
    con.locate(i + 1, kHeadingColumn);
    con.print(console::toCp437(lines[i]));
  }
}

// Shows the rules, then asks for the variant and leaves it in the shared block for VOVEZU. The
// method is declared as not returning, so the chain call has to stay its last step.
void Velmori::showVovezuPage() {
  frame::yellowOnBlueScreen(con);
  writeRulesHeading(kVovezuHeading);
  for (const PageLine& line : kVovezuRules) {
    if (line.row >= kVovezuFirstHiddenCursorRow) {
      con.locate(line.row, kVovezuColumn, false);
    } else {
      con.locate(line.row, kVovezuColumn);
    }
    // Convert first, then append: the table text is UTF-8, while the arrow is a single byte of the
    // screen's own character set.
    std::string text = console::toCp437(line.text);
    if (line.row == kVovezuArrowRow) {
      text += kArrowUp;
      for (const char* rest : kVovezuArrowRowRest) text += console::toCp437(rest);
    }
    con.print(text);
  }
  // The "!" field of the question has no value left, so output stops ahead
  // of it and the row ends in the blank before it.
  con.locate(kVariantRow, kVovezuColumn, false);
  con.printUsing(console::toCp437(kVariantQuestion), {std::string()}, false);

  // The loop ends only on '1' or '2', so the subtraction below needs no range check: '1' gives 1 +
  // 1 = 2 and '2' gives 2 + 1 = 3. Any other key sounds the tone and is read again without being
  // shown.
  char key = con.waitChar();
  while (key != '1' && key != '2') {
    con.tone(kWrongKeyHz, kWrongKeyTicks);
    key = con.waitChar();
  }
  // VOVEZU takes this as its level: 2 for beginners, 3 for experts.
  shared.menuChoice = static_cast<std::int16_t>(key - '0' + 1);
  // Written before the chain call, since nothing after that call runs.
  con.locate(kOneMomentRow, kVovezuColumn, false);
  con.print(console::toCp437(kOneMoment), false);
  con.chain("VOVEZU");
}

// Same course as the other rules pages, but it asks nothing and leaves the shared menu choice as
// it was.
void Velmori::showEightPage() {
  frame::yellowOnBlueScreen(con);
  writeRulesHeading(kEightHeading);
  for (const PageLine& line : kEightRules) {
    con.locate(line.row, kEightColumn);
    con.print(console::toCp437(line.text));
  }
  con.locate(kEightStart.row, kEightStart.column);
  con.print(console::toCp437(kEightStart.text), false);
  // inkey does not wait, so this polls until the key read is ENTER; other keys are taken and
  // dropped.
  while (con.inkey() != kEnter) {
  }
  con.chain("EIGHT");
}

// Any key goes on from here, in contrast to the ENTER that showEightPage insists on.
void Velmori::showZudorPage() {
  frame::yellowOnBlueScreen(con);
  writeRulesHeading(kZudorHeading);
  for (const PageLine& line : kZudorRules) {
    con.locate(line.row, kZudorColumn);
    con.print(console::toCp437(line.text));
  }
  con.locate(kZudorStart.row, kZudorStart.column);
  con.print(console::toCp437(kZudorStart.text), false);
  // An empty string means that no key has been pressed yet. Testing for that, not for a certain
  // key, also lets keys through that arrive as more than one character.
  while (con.inkey().empty()) {
  }
  // The switch to graphics has to come ahead of the chain call, which does not come back.
  con.setGraphicsMode();
  con.chain("ZUDOR");
}

}  // namespace velmori
