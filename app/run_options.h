// The options every program accepts (a contract: tests and tools drive the
// programs through them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/language.h"

namespace app {

enum class FrontEndKind { Default, Window, Terminal, Headless };

struct RunOptions {
  FrontEndKind frontEnd = FrontEndKind::Default;
  std::string keys;  // the key script, from --keys or --keys-file
  double idleSeconds = 10.0;
  bool dumpScreen = false;
  std::string pngPath;
  std::string soundLogPath;
  std::optional<std::int64_t> seed;
  std::optional<double> timeOfDay;  // seconds since midnight
  bool capsLock = false;
  std::string gamesFile;
  std::string recordPath;  // --record: write the session there
  std::string replayPath;  // --replay: play that session back
  bool force = false;      // --record may replace an earlier recording
  double replaySpeed = 1.0;
  std::optional<console::Language> language;  // --language; none: the recording's, else KAVALUNA_LANGUAGE
  bool mute = false;                          // the window, terminal and page start silent
  bool continueRun = false;                   // --continue: the last unfinished run goes on
  std::string shareBase;                      // --share-link: the page's address a link starts with
  bool reader = false;                        // --reader: the screen reader's announcements as lines
  bool help = false;
};

// --replay-speed's range: slower would leave a replay waiting for days.
inline constexpr double kSlowestReplay = 0.01;
inline constexpr double kFastestReplay = 1000.0;

// Throws console::ConsoleError naming the problem (unknown option, bad value,
// missing keys file, malformed key script is checked by the caller).
RunOptions parseRunOptions(const std::vector<std::string>& args);

std::string usageText(const std::string& programName);

}  // namespace app
