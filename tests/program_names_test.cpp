// A program's name is written in the catalogue and its own folder: the code
// elsewhere reads the catalogue. This looks through the code outside those
// (its comments aside) for the catalogue's names, in capitals and, as code
// names files and namespaces, in small letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_catalogue.h"

namespace {

namespace fs = std::filesystem;

// Where the code lives outside programs/. Not looked through, and why:
// tests/, bench/ and fuzz/corpus/ play particular programs (as fixtures do);
// docs/, README.md, HACKING.md and dist/ (the manual page, the desktop entry)
// are for people; data/ holds the programs' own texts, GAMES.FIL and the
// recorded demonstrations.
const char* const kCodeFolders[] = {"app",       "console", "frame", "render", "fonts",
                                    "frontends", "tools",   "cmake", "fuzz"};
const char* const kCodeFiles[] = {"CMakeLists.txt", "Makefile", "data/words.txt"};

// The few places that may name a program, each with its reason.
struct Allowed {
  const char* file;  // under the source folder
  const char* text;  // a part of the line; "" for any line of the file
};
const Allowed kAllowed[] = {
    // The soak's invariants and its sensible player read each game's state
    // through the game's own headers, as the game's tests do.
    {"tools/soak/checks.h", ""},
    {"tools/soak/checks.cpp", ""},
    {"tools/soak/helpers.h", ""},
    {"tools/soak/helpers.cpp", ""},
    // The option's help says what a seed reaches, as the manual page does.
    {"app/run_options.cpp", "(EIGHT's deal too)"},
    // The package's description for the .deb, as the manual page's.
    {"cmake/installed.cmake", "crazy eights (EIGHT)"},
    {"cmake/installed.cmake", "(VOVEZU), drop-four (ZUDOR)"},
    {"cmake/installed.cmake", "(SKORVATE) and a towers puzzle that solves itself (TOWERS)"},
    // The page's description for sites that run no script.
    {"frontends/web/index.html", "<meta "},
    // The web app's manifest is the package's name and nothing else.
    {"frontends/web/manifest.webmanifest", "\"short_name\""},
    // The icon's picture: the package's name on a screen.
    {"tools/icongen.cpp", "│   KAVALUNA   │"},
    // The pad that the window makes is the package's.
    {"frontends/window/window_pad.cpp", "KAVALUNA virtual pad"},
    {"frontends/window/window_pad.cpp", "KAVALUNA plain stick"},
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isComment(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return true;
  const std::string start = line.substr(first, 2);
  return start == "//" || start == "/*" || start[0] == '*' || start[0] == '#';
}

// The line without a comment at its end.
std::string code(const std::string& line) {
  static const std::regex trailing(R"(\s(//|#)\s.*$)");
  return std::regex_replace(line, trailing, "");
}

// The catalogue's names: in capitals as a word (the menu's also names the
// package: "KAVALUNA spelpaket", KAVALUNA_ and Kavaluna are the package's), and
// the others' folders in small letters (the package's is the menu's too).
std::regex namesPattern() {
  std::string capitals, small;
  for (const catalogue::Program& program : catalogue::kPrograms) {
    const bool menu = &program == &catalogue::kPrograms.front();
    if (!capitals.empty()) capitals += '|';
    capitals.append(program.name);
    if (menu) capitals += "(?!_| spelpaket| game pack| developers)";
    if (menu) continue;
    if (!small.empty()) small += '|';
    small.append(program.folder);
  }
  std::string pattern = "\\b(";
  pattern.append(capitals).append(")\\b|\\b(").append(small).append(")\\b");
  return std::regex(pattern);
}

std::vector<fs::path> codeFiles(const fs::path& source) {
  std::vector<fs::path> files;
  for (const char* folder : kCodeFolders)
    for (const auto& entry : fs::recursive_directory_iterator(source / folder))
      if (entry.is_regular_file() && entry.path().string().find("/corpus/") == std::string::npos)
        files.push_back(entry.path());
  for (const char* file : kCodeFiles) files.push_back(source / file);
  return files;
}

TEST(ProgramNames, OnlyTheCatalogueAndTheProgramsFoldersNameThem) {
  const fs::path source(KAVALUNA_SOURCE_DIR);
  const std::regex names = namesPattern();
  int looked = 0;
  for (const fs::path& file : codeFiles(source)) {
    const std::string relative = fs::relative(file, source).string();
    std::istringstream lines(fileText(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      ++looked;
      if (isComment(line) || !std::regex_search(code(line), names)) continue;
      bool allowed = false;
      for (const Allowed& a : kAllowed)
        allowed = allowed || (relative == a.file && line.find(a.text) != std::string::npos);
      EXPECT_TRUE(allowed) << relative << ":" << number << " names a program: " << line;
    }
  }
  EXPECT_GT(looked, 10000) << "the code was not found";
}

TEST(ProgramNames, TheLookFindsANameWrittenInCode) {
  const std::regex names = namesPattern();
  const std::string last(catalogue::kPrograms.back().name), menu(catalogue::kPrograms.front().name);
  const std::string folder(catalogue::kPrograms.back().folder);
  for (const std::string& line : {"if (program == \"" + last + "\") return;", "  " + folder + "::run();",
                                  "con.chain(\"" + menu + "\");", "var x = \"" + last + ": a demo\";"})
    EXPECT_TRUE(std::regex_search(code(line), names)) << line;
  for (const std::string& line : {"// " + last + " draws the discs", "# " + last, menu + "_WORDS.x",
                                  "\"" + menu + " spelpaket\"", "x(); // " + last, last + "S", "a" + folder})
    EXPECT_FALSE(std::regex_search(code(line), names) && !isComment(line)) << line;
}

}  // namespace
