// The window's and the terminal's own words about continuing, taking over
// and sharing, one table a language.
#pragma once

#include "console/language.h"

namespace app {

struct ContinueWords {
  const char* canContinue;  // said on start: "<this> PROGRAM <rest> NAME --continue"
  const char* canContinueRest;
  const char* titleNote;  // beside the program's name for a while
  const char* continued;  // the run note of a continued run
  const char* takeOver;   // the run note of a replay: the key that takes over
  const char* takenOver;  // the run note once taken over
};

inline constexpr ContinueWords kSwedishContinueWords = {
    "en avbruten körning av", "kan fortsättas:", "kan fortsättas med --continue", "fortsatt", "T tar över", "övertagen",
};

inline constexpr ContinueWords kEnglishContinueWords = {
    "an unfinished run of", "can be continued:", "can be continued with --continue", "continued",
    "T takes over",         "taken over",
};

inline const ContinueWords& continueWords(console::Language language) {
  return language == console::Language::English ? kEnglishContinueWords : kSwedishContinueWords;
}

}  // namespace app
