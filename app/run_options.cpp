#include "app/run_options.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "console/errors.h"

namespace app {
namespace {

double parseSeconds(const std::string& text, const std::string& option) {
  double value = -1.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0) || value > 1e7)
    throw console::ConsoleError(option + ": \"" + text + "\" is not a number of seconds");
  return value;
}

double parseTimeOfDay(const std::string& text) {
  int h = -1, m = -1, s = -1;
  char tail = 0;
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) != 3 || text[2] != ':' ||
      text[5] != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
    throw console::ConsoleError("--time: \"" + text + "\" is not a time of day HH:MM:SS");
  return h * 3600.0 + m * 60.0 + s;
}

std::string readKeysFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw console::ConsoleError("--keys-file: cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  std::string keys = text.str();
  // A final line break of a text file is not a key.
  while (!keys.empty() && (keys.back() == '\n' || keys.back() == '\r')) keys.pop_back();
  return keys;
}

}  // namespace

RunOptions parseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  bool sawSpeed = false;
  std::vector<std::string> decidingTheRun;  // options a replay takes from its recording
  for (const std::string& arg : args) {
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    const bool hasValue = eq != std::string::npos;
    auto needValue = [&] {
      if (!hasValue) throw console::ConsoleError(name + " needs a value: " + name + "=...");
    };
    if (name == "--keys" || name == "--keys-file" || name == "--seed" || name == "--time" || name == "--caps")
      decidingTheRun.push_back(name);
    if (name == "--frontend") {
      needValue();
      if (value == "window")
        options.frontEnd = FrontEndKind::Window;
      else if (value == "terminal")
        options.frontEnd = FrontEndKind::Terminal;
      else if (value == "headless")
        options.frontEnd = FrontEndKind::Headless;
      else
        throw console::ConsoleError("--frontend: \"" + value + "\" is not window, terminal or headless");
    } else if (name == "--keys") {
      needValue();
      options.keys = value;
    } else if (name == "--keys-file") {
      needValue();
      options.keys = readKeysFile(value);
    } else if (name == "--idle") {
      needValue();
      options.idleSeconds = parseSeconds(value, "--idle");
    } else if (name == "--dump-screen" && !hasValue) {
      options.dumpScreen = true;
    } else if (name == "--png") {
      needValue();
      options.pngPath = value;
    } else if (name == "--sound-log") {
      needValue();
      options.soundLogPath = value;
    } else if (name == "--seed") {
      needValue();
      std::int64_t seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size())
        throw console::ConsoleError("--seed: \"" + value + "\" is not a whole number");
      options.seed = seed;
    } else if (name == "--time") {
      needValue();
      options.timeOfDay = parseTimeOfDay(value);
    } else if (name == "--caps" && !hasValue) {
      options.capsLock = true;
    } else if (name == "--games-file") {
      needValue();
      options.gamesFile = value;
    } else if (name == "--record") {
      needValue();
      options.recordPath = value;
    } else if (name == "--replay") {
      needValue();
      options.replayPath = value;
    } else if (name == "--replay-speed") {
      needValue();
      double speed = 0.0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), speed);
      if (ec != std::errc() || end != value.data() + value.size() || !(speed > 0.0) || speed > 1000.0)
        throw console::ConsoleError("--replay-speed: \"" + value + "\" is not a speed above 0, at most 1000");
      options.replaySpeed = speed;
      sawSpeed = true;
    } else if ((name == "--help" || name == "-h") && !hasValue) {
      options.help = true;
    } else {
      throw console::ConsoleError("unknown option " + arg + " (see --help)");
    }
  }
  if (!options.replayPath.empty()) {
    if (!options.recordPath.empty()) throw console::ConsoleError("--record and --replay cannot go together");
    if (!decidingTheRun.empty())
      throw console::ConsoleError(decidingTheRun.front() + " cannot go with --replay: the recording decides the run");
  } else if (sawSpeed) {
    throw console::ConsoleError("--replay-speed needs --replay");
  }
  return options;
}

namespace {

// What each program is, for a person who found it in bin/ and typed --help.
std::string whatItIs(const std::string& programName) {
  struct Entry {
    const char* name;
    const char* what;
  };
  static constexpr Entry kPrograms[] = {
      {"KAVALUNA", "the menu: press a digit 1-8 for a game or its rules, 9 to end"},
      {"VELMORI", "the rules of the games; reached from the menu (2, 4, 6, 8)"},
      {"VOVEZU", "noughts and crosses on a 4x4x4 cube against the computer; reached from the menu (1)"},
      {"EIGHT", "crazy eights against the computer, with Caps Lock on; reached from the menu (5)"},
      {"ZUDOR", "drop-four on a 7x7 field, with Caps Lock on; reached from the menu (7)"},
      {"SKORVATE", "a moon landing steered with the arrow keys; reached from the menu (3)"},
      {"TOWERS", "the towers puzzle that solves itself for 1 to 13 discs; stands alone"},
  };
  std::string text;
  for (const Entry& entry : kPrograms)
    if (programName == entry.name) text = programName + ": " + entry.what + ".\n";
  text += "One of seven small programs in Swedish (KAVALUNA spelpaket) on an emulated PC console;\n";
  if (programName == "KAVALUNA" || programName == "TOWERS") return text + "start with KAVALUNA, the menu.\n";
  return text + "start with KAVALUNA, the menu. Started by itself this one shows a box: 2 starts the menu.\n";
}

}  // namespace

std::string usageText(const std::string& programName) {
  return whatItIs(programName) +
         "\n"
         "usage: " +
         programName +
         " [options]\n"
         "  --frontend=window|terminal|headless  where to run (default: window with a display, else terminal)\n"
         "  --keys=SCRIPT       keys typed in order: characters, {Enter} {Esc} {Backspace} {Tab} {Space}\n"
         "                      {Up} {Down} {Left} {Right} {Home} {End} {Insert} {Delete} {PgUp} {PgDn}\n"
         "                      {F1}..{F10} {CapsLock} {NumLock} {wait S}, {{ for a brace\n"
         "  --keys-file=PATH    the key script from a file\n"
         "  --idle=S            headless: end S seconds of console time after the script is used up (10)\n"
         "  --dump-screen       at the end print the screen as 25 lines of UTF-8 text\n"
         "  --png=PATH          at the end write a PNG of the screen\n"
         "  --sound-log=PATH    write every tone: start s TAB frequency Hz TAB duration s\n"
         "  --seed=N            seed N wherever the clock would seed the random numbers (EIGHT's deal too)\n"
         "  --time=HH:MM:SS     the console's time of day at the start\n"
         "  --caps              Caps Lock is on at the start\n"
         "  --games-file=PATH   the menu's label file\n"
         "  --record=PATH       write the session (options, every key at its console time) to PATH\n"
         "  --replay=PATH       play a recorded session back exactly (a key stops it early)\n"
         "  --replay-speed=N    window and terminal: replay N times as fast (headless takes no time)\n"
         "  --help              this text\n"
         "  --version           the program's name and version\n"
         "\n"
         "Keys of the window (they never reach the program):\n"
         "  F11, Alt+Enter      full screen on and off\n"
         "  Ctrl+M              sound off and on\n"
         "  F12, PrintScreen    a screenshot PNG in ~/Pictures/kavaluna (XDG_PICTURES_DIR)\n"
         "  closing the window  ends the run\n"
         "Keys of the terminal (they never reach the program):\n"
         "  Ctrl+C              ends the run\n"
         "  F12                 a screenshot PNG, as in the window\n"
         "  Ctrl+L              switches the terminal's own Caps Lock, where the terminal\n"
         "                      cannot tell the real one (it goes on by itself when a\n"
         "                      program asks for capitals; the title shows it)\n";
}

}  // namespace app
