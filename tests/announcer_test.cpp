// The screen reader's announcer on the headless console: what it says of a
// screen, and what it leaves unsaid.
#include "frontends/common/announcer.h"

#include <gtest/gtest.h>

#include "frontends/common/reader_words.h"
#include "tests/harness.h"

namespace {

using Lines = std::vector<std::string>;

struct Reading {
  testing_harness::ScriptedRun run;
  common::Announcer announcer;
  explicit Reading(console::Language language = console::Language::Swedish)
      : run(withLanguage(language)), announcer(run.console()) {
    run.console().setTextMode(40);
    announcer.look(0.0, true);  // the empty screen
  }
  static testing_harness::RunSetup withLanguage(console::Language language) {
    testing_harness::RunSetup setup;
    setup.language = language;
    return setup;
  }
  console::Console& con() { return run.console(); }
  void write(int row, int column, const std::string& cp437, int foreground = 7) {
    con().color(foreground, 0);
    con().locate(row, column);
    con().print(cp437, false);
  }
};

TEST(Announcer, SaysARowAsPlainText) {
  struct Case {
    const char* written;  // UTF-8
    const char* said;
  };
  const Case cases[] = {
      {"╔═════╗", ""},                                     // frames are silent
      {"Kvar = 37", "Kvar = 37"},                          //
      {"Ditt val     ▓▓ ║ Jag har", "Ditt val, Jag har"},  // a run of blanks is one pause
      {"L U F F A R S C H A C K", "LUFFARSCHACK"},         // letters spaced out are a word
      {"A♥ K♠", "A hjärter K spader"},                     // suits by name
  };
  for (const Case& c : cases) {
    Reading reading;
    reading.write(5, 1, console::toCp437(c.written));
    EXPECT_EQ(reading.announcer.spokenRow(5), c.said) << c.written;
  }
}

TEST(Announcer, NamesWhatColourBlinkingAndTheMarkerShow) {
  Reading reading;
  reading.write(1, 1, " Välj:   Spela    Dra"_cp);
  reading.write(1, 10, "S", 4);
  reading.write(1, 19, "D", 4);
  EXPECT_EQ(reading.announcer.spokenRow(1), "Välj: Spela, Dra. bokstäver i rött: S, D");
  reading.write(2, 7, "K\x03");
  reading.write(3, 7, "\xF0");
  EXPECT_EQ(reading.announcer.spokenRow(3), "markör under K hjärter");
  reading.write(4, 1, "Sätt på CAPS LOCK !"_cp, 30);
  EXPECT_EQ(reading.announcer.spokenRow(4), "blinkar: Sätt på CAPS LOCK !");
  reading.write(5, 1, "--XOUT-", 0);  // black on black: nothing to see
  EXPECT_EQ(reading.announcer.spokenRow(5), "");
}

TEST(Announcer, AnnouncesChangesOnceAndNeverTheEcho) {
  Reading reading;
  reading.write(3, 1, "Vad heter Du ?");
  EXPECT_EQ(reading.announcer.look(0.0, false), Lines{}) << "not yet: the screen may still change";
  EXPECT_EQ(reading.announcer.look(0.2, false), Lines{"Vad heter Du ?"}) << "still for a moment";
  reading.write(3, 1, "Vad heter Du ?");
  EXPECT_EQ(reading.announcer.look(0.3, true), Lines{}) << "the same text again is not said";
  reading.announcer.keyTyped("A");
  reading.write(3, 16, "A");
  EXPECT_EQ(reading.announcer.look(0.4, true), Lines{}) << "the echo of the key typed";
  reading.write(5, 1, "Tryck [ENTER]");
  EXPECT_EQ(reading.announcer.look(0.5, true), Lines{"Tryck [ENTER]"});
  EXPECT_EQ(reading.announcer.repeatLast(), Lines{"Tryck [ENTER]"});
  EXPECT_EQ(reading.announcer.wholeScreen(), (Lines{"Vad heter Du ? A", "Tryck [ENTER]"}));
}

TEST(Announcer, ReadsTheDescriptionInTheRunsLanguage) {
  Reading reading(console::Language::English);
  reading.con().describe({"Markör över kolumn 3"_cp, "Kolumn 1: tom"});
  EXPECT_EQ(reading.announcer.look(1.0, true), (Lines{"Marker over column 3", "Column 1: empty"}));
  reading.con().describe({"Markör över kolumn 4"_cp, "Kolumn 1: tom"});
  EXPECT_EQ(reading.announcer.look(2.0, true), Lines{"Marker over column 4"}) << "only what is new";
  EXPECT_EQ(reading.announcer.describeBoard(), (Lines{"Marker over column 4", "Column 1: empty"}));
  reading.con().cls();
  EXPECT_EQ(reading.announcer.describeBoard(), Lines{"no picture to describe"});
}

// On a picture the program describes, rows of numbers and signs alone are
// its labels and go unsaid; rows with words are said, and so are the labels
// of a picture nobody describes.
TEST(Announcer, LabelsOfADescribedPictureAreSilent) {
  Reading reading;
  reading.con().setGraphicsMode();
  reading.write(2, 1, "1  2  3  4");
  reading.write(3, 1, "[1]");
  reading.write(20, 1, "Ditt drag");
  EXPECT_EQ(reading.announcer.look(1.0, true), (Lines{"1, 2, 3, 4", "[1]", "Ditt drag"})) << "nothing described";
  reading.con().describe({"Bräde 1: tomt"_cp});
  EXPECT_EQ(reading.announcer.wholeScreen(), (Lines{"Ditt drag", "Bräde 1: tomt"}));
  reading.con().setTextMode(40);
  reading.write(2, 1, "1  2  3  4");
  EXPECT_EQ(reading.announcer.spokenRow(2), "1, 2, 3, 4") << "text screens say every row";
}

// Borders drawn of a repeated glyph are silent; one such glyph, and cards
// side by side, are said.
TEST(Announcer, BordersOfARepeatedGlyphAreSilent) {
  Reading reading;
  const struct {
    const char* cp437;
    const char* spoken;
  } rows[] = {
      {"\x08\x08\x08\x08 Tornen i Ferdla \x08\x08\x08\x08", "Tornen i Ferdla"},
      {"\x0E\x0E Musik", "Musik"},
      {"Ett \x08 tecken", "Ett ◘ tecken"},
      {"K\x03 Q\x03 7\x06", "K hjärter Q hjärter 7 spader"},
  };
  for (const auto& row : rows) {
    reading.con().cls();
    reading.write(1, 1, row.cp437);
    EXPECT_EQ(reading.announcer.spokenRow(1), row.spoken) << row.cp437;
  }
}

// The reader's words come from the front ends' word table: every one the
// announcer can ask for is there in both languages, as it was spelled.
TEST(ReaderWords, EveryWordTheAnnouncerAsksForIsInTheTable) {
  using common::ReaderWord;
  for (const auto language : {console::Language::Swedish, console::Language::English}) {
    for (int word = 0; word <= static_cast<int>(ReaderWord::ReaderOn); ++word)
      EXPECT_FALSE(common::readerWord(static_cast<ReaderWord>(word), language).empty()) << word;
    for (int colour = 0; colour < 16; ++colour) EXPECT_FALSE(common::colourName(colour, language).empty()) << colour;
  }
  EXPECT_EQ(common::readerWord(ReaderWord::MarkerUnder, console::Language::Swedish), "markör under");
  EXPECT_EQ(common::readerWord(ReaderWord::Blinking, console::Language::English), "blinking:");
  EXPECT_EQ(common::colourName(4, console::Language::Swedish), "rött");
  EXPECT_EQ(common::colourName(12 + 16, console::Language::English), "light red");
  const struct {
    const char* swedish;
    const char* english;
  } described[] = {
      {"Under: mark, plattan 3 steg åt höger", "Below: ground, the pad 3 steps to the right"},
      {"Bräde 2 rad 1: kryss, tom, ring, sfinx", "Board 2 row 1: cross, empty, nought, sphinx"},
      {"Höjd 120, Fart nedåt 1.5", "Height 120, Speed down 1.5"},
      {"Åt vänster, okänt ord", "To the left, okänt ord"},  // unknown words stay as written
  };
  for (const auto& line : described) {
    EXPECT_EQ(common::describedInLanguage(line.swedish, console::Language::English), line.english);
    EXPECT_EQ(common::describedInLanguage(line.swedish, console::Language::Swedish), line.swedish);
  }
  EXPECT_EQ(common::untranslatedDescriptionWords("Höjd 3 okänt ord X"), "okänt ord");
}

}  // namespace
