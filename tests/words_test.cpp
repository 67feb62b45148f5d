// The front ends' word table: every text in every language, every key the
// code asks for there, and the reader's faults.
#include "frontends/common/words.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "console/errors.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The front ends' and the runner's sources, C++ and the page's scripts.
std::vector<std::filesystem::path> frontEndSources() {
  std::vector<std::filesystem::path> sources;
  for (const char* folder : {"app", "frontends"})
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(KAVALUNA_SOURCE_DIR) + "/" + folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".cpp" || extension == ".h" || extension == ".js" || extension == ".html")
        sources.push_back(entry.path());
    }
  return sources;
}

TEST(Words, EveryTextIsInEveryLanguage) {
  const common::WordTable& table = common::WordTable::builtIn();
  ASSERT_EQ(table.languages(), (std::vector<std::string>{"sv", "en"}));
  ASSERT_FALSE(table.rows().empty());
  for (const auto& [key, texts] : table.rows())
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_FALSE(texts[i].empty()) << key << " has no text in " << table.languages()[i];
}

TEST(Words, EveryKeyTheCodeAsksForIsThere) {
  // common::word("key", ...) in C++, KAVALUNA_WORDS.key in the page's scripts.
  const std::regex asked(R"(word\("([a-z_]+)\"|KAVALUNA_WORDS\.([a-z_]+))");
  const common::WordTable& table = common::WordTable::builtIn();
  std::set<std::string> seen;
  for (const auto& source : frontEndSources()) {
    const std::string text = fileText(source);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it) {
      const std::string key = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      seen.insert(key);
      EXPECT_TRUE(table.rows().count(key)) << source << " asks for " << key << ", which data/words.txt lacks";
    }
  }
  // The scan finds the window's, the terminal's, the runner's and the page's.
  for (const char* key : {"screenshot", "caps_on", "replay", "language_name"}) EXPECT_TRUE(seen.count(key)) << key;
}

TEST(Words, NoFrontEndChoosesItsWordsItself) {
  const std::regex chosen(R"(\benglish_?(\(\))?\s*\?)");
  for (const auto& source : frontEndSources())
    EXPECT_FALSE(std::regex_search(fileText(source), chosen)) << source << " chooses between languages itself";
}

TEST(Words, TheTextsOfALanguageAndTheFallBack) {
  const common::WordTable table = common::WordTable::parse(
      "# a comment\n\nkey | sv | en | de\n"
      "hello | hej  där | hello there | hallo\n"
      "only  | bara |  |\n");
  EXPECT_EQ(table.text("hello", "sv"), "hej  där");  // spaces inside a text are kept
  EXPECT_EQ(table.text("hello", "en"), "hello there");
  EXPECT_EQ(table.text("hello", "de"), "hallo");     // a third language is a column
  EXPECT_EQ(table.text("only", "en"), "bara");       // missing: the first column's
  EXPECT_EQ(table.text("hello", "fi"), "hej  där");  // no such column: the first
  EXPECT_THROW(table.text("nothing", "sv"), console::ConsoleError);
  EXPECT_EQ(common::word("sound_off", console::Language::English), "sound off");
  EXPECT_EQ(common::word("sound_off", console::Language::Swedish), "ljud av");
}

TEST(Words, AFaultyTableNamesItsLine) {
  const struct {
    const char* table;
    const char* fault;
  } kCases[] = {
      {"", "no line heads the columns"},
      {"# only a comment\n", "no line heads the columns"},
      {"name | sv | en\n", "line 1: the first line heads the columns"},
      {"key\n", "line 1: the first line heads the columns"},
      {"key | sv | sv\n", "line 1: the language sv twice"},
      {"key | sv | \n", "line 1: a column without a language"},
      {"key | sv | en\nhello | hej\n", "line 2: 2 fields, not 3"},
      {"key | sv | en\n\nhello | hej | hi | extra\n", "line 3: 4 fields, not 3"},
      {"key | sv | en\n | hej | hi\n", "line 2: a text without a key"},
      {"key | sv | en\nhello | hej | hi\nhello | hejsan | hello\n", "line 3: the key hello twice"},
  };
  for (const auto& c : kCases) {
    try {
      common::WordTable::parse(c.table);
      ADD_FAILURE() << "read without a fault: " << c.table;
    } catch (const console::ConsoleError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fault), std::string::npos) << error.what() << " for " << c.table;
    }
  }
}

}  // namespace
