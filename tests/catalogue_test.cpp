// The catalogue of the programs (programs/catalogue.txt): the registry and
// the start by name read it, every program folder is in it, and what the
// page and the menu take from it holds together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/program_choice.h"
#include "program_catalogue.h"
#include "programs/registry.h"

namespace {

// Holds the catalogue table against what depends on it. Each test walks catalogue::kPrograms and
// compares it with another side: the registry and command line, the folders on disk, the menu's
// digits or the page's key names. The tests share no state. Here both name lists are sorted, so
// registration order is free but a missing or doubled name fails, while the table's first entry
// must stay the one a bare start chooses.
TEST(Catalogue, TheRegistryHoldsTheCataloguesPrograms) {
  std::vector<std::string> names;
  for (const catalogue::Program& program : catalogue::kPrograms) names.emplace_back(program.name);
  std::vector<std::string> registered = programs::systemPrograms().names();
  std::sort(registered.begin(), registered.end());
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(registered, sorted);
  for (const std::string& name : names) {
    EXPECT_TRUE(app::isProgramName(name)) << name;
    const char* argv[] = {"kavaluna", name.c_str()};
    EXPECT_EQ(app::chooseProgram(2, argv).program, name);
  }
  // The first is the menu, started when no name is given.
  const char* bare[] = {"kavaluna"};
  EXPECT_EQ(app::chooseProgram(1, bare).program, std::string(catalogue::kPrograms.front().name));
}

// Comparing the sets for equality catches a lack on either side. Plain files beside the folders
// are skipped, and entries sharing a folder would count once.
TEST(Catalogue, EveryProgramFolderIsInTheCatalogueAndEveryEntryHasOne) {
  std::set<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVALUNA_SOURCE_DIR) + "/programs"))
    if (entry.is_directory()) folders.insert(entry.path().filename().string());
  std::set<std::string> catalogued;
  for (const catalogue::Program& program : catalogue::kPrograms) catalogued.insert(std::string(program.folder));
  EXPECT_EQ(folders, catalogued);
}

TEST(Catalogue, MenuDigitsAreTheMenusAndDistinct) {
  std::set<int> digits;
  for (const catalogue::Program& program : catalogue::kPrograms) {
    // Zero means no digit, so several programs may have it without counting as duplicates.
    if (program.menuDigit == 0) continue;
    // 9 ends the menu; 1 to 8 start a game or its rules.
    EXPECT_GE(program.menuDigit, 1) << program.name;
    EXPECT_LE(program.menuDigit, 8) << program.name;
    EXPECT_TRUE(digits.insert(program.menuDigit).second) << program.name << "'s digit is another's";
  }
  EXPECT_EQ(catalogue::kPrograms.front().menuDigit, 0) << "the menu does not start itself";
}

// The keys text is split into rows at slashes and into words at blanks: "DIGITS/Space Enter" is
// one whole-row name and then two named keys.
TEST(Catalogue, ThePagesKeysAreKeysThePageKnows) {
  const std::set<std::string> kRows = {"DIGITS", "LETTERS", "ARROWS", "FKEYS"};
  const std::set<std::string> kNamed = {"Space", "Backspace", "Enter"};
  for (const catalogue::Program& program : catalogue::kPrograms) {
    std::istringstream rows{std::string(program.keys)};
    std::string row;
    int count = 0;
    while (std::getline(rows, row, '/')) {
      ++count;
      std::istringstream keys(row);
      std::vector<std::string> words;
      for (std::string key; keys >> key;) words.push_back(key);
      ASSERT_FALSE(words.empty()) << program.name << ": an empty row";
      // A row name counts only when alone: in "DIGITS A" the word DIGITS goes on to the check
      // below and fails.
      if (words.size() == 1 && kRows.count(words[0])) continue;
      // Other keys must be one printable ASCII character, from '!' to '~'.
      for (const std::string& key : words)
        EXPECT_TRUE(kNamed.count(key) || (key.size() == 1 && key[0] > ' ' && key[0] < 0x7F))
            << program.name << ": " << key << " is no key the page has";
    }
    // An empty text gives no rows, so the loop would pass without checking anything.
    EXPECT_GT(count, 0) << program.name;
  }
}

}  // namespace
