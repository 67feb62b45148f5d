// The screen reader's keys, the same in the page and the terminal: with Alt,
// which no program reads. R says the last announcement again, S reads the
// whole screen, B describes the picture, Q silences (the page's speech; a
// terminal's screen reader has its own).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontends/common/announcer.h"

namespace common {

enum class ReaderKey { Repeat, WholeScreen, Describe, Silence };

// The action of Alt and `letter` (either case); nullopt for other letters.
std::optional<ReaderKey> readerKeyOfLetter(char letter);

// What the key says (Silence: nothing).
std::vector<std::string> runReaderKey(const Announcer& announcer, ReaderKey key);

}  // namespace common
