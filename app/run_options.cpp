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
  for (const std::string& arg : args) {
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
    const bool hasValue = eq != std::string::npos;
    auto needValue = [&] {
      if (!hasValue) throw console::ConsoleError(name + " needs a value: " + name + "=...");
    };
    if (name == "--frontend") {
      needValue();
      if (value == "window") options.frontEnd = FrontEndKind::Window;
      else if (value == "terminal") options.frontEnd = FrontEndKind::Terminal;
      else if (value == "headless") options.frontEnd = FrontEndKind::Headless;
      else throw console::ConsoleError("--frontend: \"" + value + "\" is not window, terminal or headless");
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
    } else if ((name == "--help" || name == "-h") && !hasValue) {
      options.help = true;
    } else {
      throw console::ConsoleError("unknown option " + arg + " (see --help)");
    }
  }
  return options;
}

std::string usageText(const std::string& programName) {
  return "usage: " + programName + " [options]\n"
         "  --frontend=window|terminal|headless  where to run (default: window with a display, else terminal)\n"
         "  --keys=SCRIPT       keys typed in order: characters, {Enter} {Esc} {Backspace} {Tab} {Space}\n"
         "                      {Up} {Down} {Left} {Right} {Home} {End} {Insert} {Delete} {PgUp} {PgDn}\n"
         "                      {F1}..{F10} {CapsLock} {NumLock} {wait S}, {{ for a brace\n"
         "  --keys-file=PATH    the key script from a file\n"
         "  --idle=S            headless: end S seconds of console time after the script is used up (10)\n"
         "  --dump-screen       at the end print the screen as 25 lines of UTF-8 text\n"
         "  --png=PATH          at the end write a PNG of the screen\n"
         "  --sound-log=PATH    write every tone: start s TAB frequency Hz TAB duration s\n"
         "  --seed=N            seed N wherever the clock would seed the random numbers\n"
         "  --time=HH:MM:SS     the console's time of day at the start\n"
         "  --caps              Caps Lock is on at the start\n"
         "  --games-file=PATH   the menu's label file\n"
         "  --help              this text\n";
}

}  // namespace app
