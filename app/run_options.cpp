/*
 * Turns the command line into a RunOptions, and holds the help text. parseRunOptions splits each
 * argument at its equals sign, ruleFor finds its row in kOptionRules, and the row's apply function
 * converts and stores the value. checkTheMix then judges the combination as a whole. Whatever is
 * wrong is thrown as a console::ConsoleError, so a caller gets either a complete set of options or
 * none. A new option needs a row in the table and a line in usageText, which are not tied to each
 * other.
 */
#include "app/run_options.h"

#include <charconv>

#include "console/errors.h"
#include "console/quoted.h"
#include "console/regular_file.h"
#include "console/session_file.h"
#include "program_catalogue.h"

namespace app {
namespace {

// Being noreturn, it lets the parsers use it as their last step without a return value after it.
[[noreturn]] void badValue(const std::string& option, const std::string& value, const std::string& what) {
  throw console::ConsoleError(option + ": \"" + console::quoted(value) + "\" " + what);
}

// The whole text must be the number: "10s" leaves end at the s and is refused, and so is "" or "
// 10", since from_chars skips no blanks.
double parseSeconds(const std::string& text, const std::string& option) {
  double value = -1.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as !(value >= 0.0) so that "nan", which from_chars reads as a number, is refused too;
  // value < 0.0 would let it through. An infinite value fails the upper limit.
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0) || value > console::kLongestSession)
    badValue(option, text, "is not a number of seconds");
  return value;
}

std::string readKeysFile(const std::string& path) {
  std::string keys;
  try {
    keys = console::readRegularFile(path, console::kLargestKeysFile);
  } catch (const console::ConsoleError& error) {
    // Thrown anew with the option's name in front, since the reader's own message knows only about
    // the file.
    throw console::ConsoleError(std::string("--keys-file: ") + error.what());
  }
  // A final line break of a text file is not a key.
  while (!keys.empty() && (keys.back() == '\n' || keys.back() == '\r')) keys.pop_back();
  // Line breaks inside the script are still there; only those at its very end were taken off,
  // however many there were.
  return keys;
}

FrontEndKind parseFrontEnd(const std::string& value) {
  if (value == "window") return FrontEndKind::Window;
  if (value == "terminal") return FrontEndKind::Terminal;
  if (value == "headless") return FrontEndKind::Headless;
  badValue("--frontend", value, "is not window, terminal or headless");
}

std::int64_t parseSeed(const std::string& value) {
  std::int64_t seed = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
  // A number too large for 64 bits sets ec and is refused, not cut down to fit. Negative seeds are
  // accepted.
  if (ec != std::errc() || end != value.data() + value.size()) badValue("--seed", value, "is not a whole number");
  return seed;
}

double parseSpeed(const std::string& value) {
  double speed = 0.0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), speed);
  // The negated comparison refuses "nan" as well. The limits are constants here but are written
  // out by hand in the message below and in usageText, so a change must reach all three.
  if (ec != std::errc() || end != value.data() + value.size() || !(speed >= kSlowestReplay) || speed > kFastestReplay)
    badValue("--replay-speed", value, "is not a speed from 0.01 to 1000");
  return speed;
}

// One option: its name, whether it takes a value (then never an empty one,
// so that --replay=$UNSET is not taken for no replay), whether a replay's
// recording decides it instead, and what it sets.
struct OptionRule {
  const char* name;
  bool takesValue;
  // True for what a recording or a kept run already fixes, such as the keys and the seed.
  // checkTheMix refuses these with --replay and with --continue.
  bool decidesTheRun;
  // A plain function pointer, which the table's lambdas convert to only as long as they capture
  // nothing.
  void (*apply)(RunOptions& options, const std::string& value);
};

// Each name stands once, and ruleFor takes the first row that matches. --keys and --keys-file fill
// the same field, so when both are given the later one wins. --version has no row because
// chooseProgram looks for it before the options get here.
constexpr OptionRule kOptionRules[] = {
    {"--frontend", true, false, [](RunOptions& o, const std::string& v) { o.frontEnd = parseFrontEnd(v); }},
    {"--keys", true, true, [](RunOptions& o, const std::string& v) { o.keys = v; }},
    {"--keys-file", true, true, [](RunOptions& o, const std::string& v) { o.keys = readKeysFile(v); }},
    {"--idle", true, false, [](RunOptions& o, const std::string& v) { o.idleSeconds = parseSeconds(v, "--idle"); }},
    {"--dump-screen", false, false, [](RunOptions& o, const std::string&) { o.dumpScreen = true; }},
    {"--png", true, false, [](RunOptions& o, const std::string& v) { o.pngPath = v; }},
    {"--sound-log", true, false, [](RunOptions& o, const std::string& v) { o.soundLogPath = v; }},
    {"--seed", true, true, [](RunOptions& o, const std::string& v) { o.seed = parseSeed(v); }},
    {"--time", true, true,
     [](RunOptions& o, const std::string& v) {
       // The parsed time is kept apart until it is known to be good, so timeOfDay is set only from
       // a valid value.
       const auto time = console::parseClockTime(v);
       if (!time) badValue("--time", v, "is not a time of day HH:MM:SS");
       o.timeOfDay = *time;
     }},
    {"--caps", false, true, [](RunOptions& o, const std::string&) { o.capsLock = true; }},
    {"--mute", false, false, [](RunOptions& o, const std::string&) { o.mute = true; }},
    {"--reader", false, false, [](RunOptions& o, const std::string&) { o.reader = true; }},
    {"--games-file", true, false, [](RunOptions& o, const std::string& v) { o.gamesFile = v; }},
    {"--record", true, false, [](RunOptions& o, const std::string& v) { o.recordPath = v; }},
    {"--force", false, false, [](RunOptions& o, const std::string&) { o.force = true; }},
    {"--replay", true, false, [](RunOptions& o, const std::string& v) { o.replayPath = v; }},
    {"--replay-speed", true, false, [](RunOptions& o, const std::string& v) { o.replaySpeed = parseSpeed(v); }},
    {"--language", true, false,
     [](RunOptions& o, const std::string& v) {
       o.language = console::parseLanguage(v);
       // Tested after it is stored, which does no harm: badValue throws, and the options being
       // filled are dropped with it.
       if (!o.language) badValue("--language", v, "is not sv or en");
     }},
    {"--continue", false, false, [](RunOptions& o, const std::string&) { o.continueRun = true; }},
    {"--share-link", true, false, [](RunOptions& o, const std::string& v) { o.shareBase = v; }},
    {"--help", false, false, [](RunOptions& o, const std::string&) { o.help = true; }},
    {"-h", false, false, [](RunOptions& o, const std::string&) { o.help = true; }},
};

// Finds the rule and checks that a value is there or absent as the rule wants. "--seed" alone gets
// the message that it needs a value, while "--mute=1" is reported as unknown, with the whole
// argument quoted. The reference returned points into the static table and stays valid.
const OptionRule& ruleFor(const std::string& arg, const std::string& name, bool hasValue) {
  for (const OptionRule& rule : kOptionRules) {
    if (name != rule.name) continue;
    if (rule.takesValue && !hasValue) throw console::ConsoleError(name + " needs a value: " + name + "=...");
    // Leaves the loop for the error below, since no later row can have the same name.
    if (!rule.takesValue && hasValue) break;
    return rule;
  }
  throw console::ConsoleError("unknown option " + console::quoted(arg) + " (see --help)");
}

// Options that only make sense together, checked once all are read.
void checkTheMix(const RunOptions& options, const std::vector<std::string>& decidingTheRun, bool sawSpeed) {
  // replayPath can serve as the sign that --replay was given, because parseRunOptions lets no
  // empty value through for it. The same holds for recordPath and shareBase further down.
  if (!options.replayPath.empty()) {
    if (!decidingTheRun.empty())
      throw console::ConsoleError(decidingTheRun.front() + " cannot go with --replay: the recording decides the run");
  } else if (sawSpeed) {
    // sawSpeed is handed in because the stored speed cannot tell a typed value from the default.
    throw console::ConsoleError("--replay-speed needs --replay");
  }
  if (options.continueRun) {
    if (!options.replayPath.empty()) throw console::ConsoleError("--continue and --replay cannot go together");
    // The same options are barred as for a replay, but the message names the kept run as the
    // reason.
    if (!decidingTheRun.empty())
      throw console::ConsoleError(decidingTheRun.front() + " cannot go with --continue: the kept run decides the run");
  }
  // Either of the two is enough, as the link carries the session replayed or the one recorded.
  if (!options.shareBase.empty() && options.replayPath.empty() && options.recordPath.empty())
    throw console::ConsoleError("--share-link needs --replay or --record: it links to that session");
  if (options.force && options.recordPath.empty()) throw console::ConsoleError("--force needs --record");
  // Only a window asked for by name is refused. With the default front end --reader is fine,
  // because makeFrontEnd then passes over the window.
  if (options.reader && options.frontEnd == FrontEndKind::Window)
    throw console::ConsoleError("--reader is for the terminal (or headless): the window has no screen reader");
}

}  // namespace

// Takes the arguments from left to right, so a repeated option overrides its earlier value. The
// list must hold the options alone, without the name the program was started by.
RunOptions parseRunOptions(const std::vector<std::string>& args) {
  RunOptions options;
  bool sawSpeed = false;
  std::vector<std::string> decidingTheRun;  // options a replay takes from its recording
  for (const std::string& arg : args) {
    const auto eq = arg.find('=');
    // Only the first equals sign divides: "--png=a=b.png" gives the name "--png" and the value
    // "a=b.png". Without one, eq is npos and substr returns the whole argument.
    const std::string name = arg.substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? arg.substr(eq + 1) : std::string();
    const OptionRule& rule = ruleFor(arg, name, hasValue);
    // An empty key script is a script of no keys; any other empty value is a slip.
    if (rule.takesValue && value.empty() && name != "--keys")
      throw console::ConsoleError(name + " is given an empty value: " + name + "=... names what it means");
    // Runs only after the checks for a missing and an empty value, so the apply functions need not
    // repeat them; --keys alone may hand over an empty string.
    rule.apply(options, value);
    // Kept in the order typed, so the first one is what an error message names. "--seed=1 --caps
    // --replay=x" complains about --seed.
    if (rule.decidesTheRun) decidingTheRun.push_back(name);
    if (name == "--replay-speed") sawSpeed = true;
  }
  // Waits for the end of the loop so that order does not matter: --force may stand before
  // --record.
  checkTheMix(options, decidingTheRun, sawSpeed);
  return options;
}

namespace {

// What each program is, for a person who found it in bin/ and typed --help.
std::string whatItIs(const std::string& programName) {
  const catalogue::Program* program = catalogue::programNamed(programName);
  std::string text;
  // A name the catalogue does not hold just loses its line of description; the rest of the text
  // still comes.
  if (program) text = programName + ": " + std::string(program->about) + ".\n";
  text += "One of seven small programs in Swedish (KAVALUNA spelpaket) on an emulated PC console;\n";
  // A program the menu starts is guarded: started by itself it shows a box.
  text += "start with ";
  text += catalogue::kPrograms.front().name;
  text += ", the menu.";
  // The null test must come first, as menuDigit is read through the same pointer. A digit of 0
  // means the menu does not start this program, so the remark about the box is left out.
  if (!program || program->menuDigit == 0) return text + "\n";
  return text + " Started by itself this one shows a box: 2 starts the menu.\n";
}

}  // namespace

// The neighbouring literals are joined into one at compile time, and only programName is put in at
// run time. Defaults and limits in the text, such as the 10 seconds of --idle, are typed in by
// hand and must be changed along with the code that sets them.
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
         "  --language=sv|en    the texts on screen in Swedish (the default) or English;\n"
         "                      KAVALUNA_LANGUAGE=en in the environment does the same\n"
         "  --record=PATH       write the session (options, every key at its console time) to PATH;\n"
         "                      an existing file is never overwritten unless it is a recording and\n"
         "  --force             is given too\n"
         "  --replay=PATH       play a recorded session back exactly (a key stops it early)\n"
         "                      (with --record, the replay is written down again as a recording)\n"
         "  --replay-speed=N    window and terminal: replay N times as fast, 0.01 to 1000\n"
         "  --continue          go on with the last unfinished run of a window or terminal, kept in\n"
         "                      $XDG_STATE_HOME/kavaluna (~/.local/state/kavaluna) as it is played\n"
         "  --share-link=BASE   with --replay or --record: print a link to the page at BASE that\n"
         "                      carries the session (e.g. https://example.org/kavaluna/)\n"
         "  --mute              start silent (window and terminal; Ctrl+M in the window turns the sound on);\n"
         "                      a terminal run then loads no SDL at all\n"
         "  --reader            for a screen reader: no pictures, what changes on screen written as\n"
         "                      lines (terminal; headless writes them to standard output)\n"
         "  --help              this text\n"
         "  --version           the program's name and version\n"
         "\n"
         "Keys of the window (they never reach the program):\n"
         "  F11, Alt+Enter      full screen on and off\n"
         "  Ctrl+M              sound off and on\n"
         "  F12, PrintScreen    a screenshot PNG in ~/Pictures/kavaluna (XDG_PICTURES_DIR)\n"
         "  Tab (held)          fast-forward: console time runs 8 times as fast\n"
         "  closing the window  ends the run\n"
         "Keys and signals of the terminal (the keys never reach the program):\n"
         "  Ctrl+C              ends the run (so do SIGTERM, SIGHUP, SIGUSR1, SIGUSR2, SIGALRM\n"
         "                      and the terminal hanging up)\n"
         "  F12                 a screenshot PNG, as in the window\n"
         "  Tab (held)          fast-forward, as in the window (while its repeats come)\n"
         "  Ctrl+L              switches the terminal's own Caps Lock, where the terminal\n"
         "                      cannot tell the real one (it goes on by itself when a\n"
         "                      program asks for capitals; the title shows it)\n"
         "  Ctrl+Z              is no key of the terminal's: it goes to the program, as on a PC;\n"
         "                      kill -TSTP stops the run, giving the terminal back, and fg\n"
         "                      takes it again\n";
}

}  // namespace app
