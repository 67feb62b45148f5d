// The screen reader's own words, from the front ends' word table (data/words.txt): what
// it says for states the screen shows only by colour, blinking or a glyph,
// and the English of the words programs describe their pictures in.
#pragma once

#include <string>
#include <string_view>

#include "console/language.h"

namespace common {

enum class ReaderWord {
  MarkerUnder,  // "marker under" the text above the ≡ marker
  Marker,       // a ≡ marker with nothing above it
  Blinking,     // before a row's blinking text
  LettersIn,    // "letters in" a colour: keys shown in another colour
  Hearts,       // the card suits of code page 437 codes 3-6
  Diamonds,
  Clubs,
  Spades,
  NothingDescribed,  // the describe key with no picture described
  ScreenEmpty,       // the read-screen key on an empty screen
  NothingYet,        // the repeat key before anything was announced
  ReaderOn,          // the first line of a run with the reader on
};

std::string_view readerWord(ReaderWord word, console::Language language);

// Colours 0-15 by name.
std::string_view colourName(int colour, console::Language language);

// A description line (UTF-8, written in Swedish) in `language`: in English
// each word the table knows is replaced by its English; numbers, signs and
// unknown words stay as written.
std::string describedInLanguage(std::string_view swedish, console::Language language);

// The Swedish words of descriptions that the table has no English for (each
// once): for the checks that every program's description reads in English.
std::string untranslatedDescriptionWords(std::string_view swedish);

}  // namespace common
