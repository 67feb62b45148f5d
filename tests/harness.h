// Scripted headless runs for tests: start a program with keys and options,
// run it on console time until it ends or waits for keys that will not come,
// and look at the screen, the sound and where the run ended.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_files.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_text.h"
#include "frame/program.h"
#include "frame/program_host.h"
#include "frontends/headless/headless.h"
#include "programs/registry.h"

namespace testing_harness {

// The block as the menu hands it on with entry `menuChoice`.
inline frame::SharedBlock throughMenu(std::int16_t menuChoice) {
  return frame::SharedBlock{frame::kLaunchMarkerText, menuChoice};
}

struct LoggedTone {
  double start = 0.0;
  int frequencyHz = 0;
  double seconds = 0.0;
};

struct RunSetup {
  std::string keys;  // key script
  double idleSeconds = 10.0;
  double timeOfDay = 12 * 3600.0;  // noon unless a test says otherwise
  std::optional<std::int64_t> seed = 1;
  bool capsLock = false;
  std::string gamesFile;
  std::string dataDirectory;
  std::string executableDirectory;
  console::Language language = console::Language::Swedish;
};

// A run's setup: keys, how long it may idle, and the label file.
inline RunSetup setup(std::string keys = {}, double idleSeconds = 10.0, std::string gamesFile = {}) {
  RunSetup s;
  s.keys = std::move(keys);
  s.idleSeconds = idleSeconds;
  s.gamesFile = std::move(gamesFile);
  return s;
}

// The screen's cells from (row, column) on, as UTF-8.
inline std::string textAt(const console::Screen& screen, int row, int column, int length) {
  std::string cp;
  for (int c = column; c < column + length; ++c) cp.push_back(static_cast<char>(screen.cell(row, c).code));
  return console::toUtf8(cp);
}

// A fresh directory for a test's own files, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kavaluna-test-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Writes `bytes` to `name` here and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  std::string path() const { return path_.string(); }
  // The path of `name` here, for a test that writes it another way.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A headless console that outlives the run, so tests can look at it.
class ScriptedRun {
 public:
  explicit ScriptedRun(const RunSetup& setup) : console_(frontEnd_.device(), optionsFrom(setup)) {
    console_.speaker().enableLog();
  }

  // Runs `program` (and whatever it chains to). Returns the exit code the
  // runner would give: 0, or 1 for a console error (kept in error()).
  // `block` is what the program finds: empty as when started by itself, or
  // throughMenu() as the menu leaves it.
  int run(const std::string& program, frame::SharedBlock block = {}) {
    frame::ProgramHost host(console_, programs::systemPrograms());
    try {
      host.run(program, std::move(block));
    } catch (const console::RunEnd& end) {
      lastProgram_ = host.current();
      return end.exitCode;
    } catch (const console::ConsoleError& e) {
      lastProgram_ = host.current();
      error_ = e.what();
      return 1;
    }
    lastProgram_ = host.current();
    ended_ = true;
    return 0;
  }

  console::Console& console() { return console_; }
  const console::Screen& screen() const { return console_.screen(); }
  std::string screenText() const { return console::screenText(console_.screen()); }
  std::string row(int r) const { return console::rowText(console_.screen(), r); }
  // True when the last program ended by itself (not cut short by the script).
  bool programEnded() const { return ended_; }
  const std::string& lastProgram() const { return lastProgram_; }
  const std::string& error() const { return error_; }
  double now() { return console_.now(); }

  std::vector<LoggedTone> tones() const {
    std::ostringstream out;
    const_cast<console::Console&>(console_).speaker().writeLog(out);
    std::istringstream in(out.str());
    std::vector<LoggedTone> tones;
    LoggedTone tone;
    while (in >> tone.start >> tone.frequencyHz >> tone.seconds) tones.push_back(tone);
    return tones;
  }

 private:
  static console::ConsoleOptions optionsFrom(const RunSetup& setup) {
    console::ConsoleOptions options;
    options.script = console::parseKeyScript(setup.keys);
    options.idleSeconds = setup.idleSeconds;
    options.startTimeOfDay = setup.timeOfDay;
    options.seed = setup.seed;
    options.capsLock = setup.capsLock;
    options.language = setup.language;
    options.locateFile = app::dataFileLocator(
        {setup.gamesFile, setup.executableDirectory,
         setup.dataDirectory.empty() ? std::string(KAVALUNA_SOURCE_DIR) + "/data" : setup.dataDirectory});
    return options;
  }

  headless::HeadlessFrontEnd frontEnd_;
  console::Console console_;
  std::string lastProgram_;
  std::string error_;
  bool ended_ = false;
};

}  // namespace testing_harness
