// The front ends' word table: every text in every language, every key the
// code asks for there, and the reader's faults.
#include "frontends/common/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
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
  // Each column is a language the console knows, the programs' own first.
  ASSERT_FALSE(table.languages().empty());
  EXPECT_EQ(table.languages().front(), console::languageCode(console::Language::Swedish));
  for (const std::string& code : table.languages()) {
    const std::optional<console::Language> language = console::parseLanguage(code);
    ASSERT_TRUE(language.has_value()) << code << " is no language of the console";
    EXPECT_EQ(console::languageCode(*language), code);
  }
  for (const console::Language language : {console::Language::Swedish, console::Language::English})
    EXPECT_NE(std::find(table.languages().begin(), table.languages().end(), console::languageCode(language)),
              table.languages().end())
        << console::languageCode(language) << " has no column";
  ASSERT_FALSE(table.rows().empty());
  for (const auto& [key, texts] : table.rows())
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_FALSE(texts[i].empty()) << key << " has no text in " << table.languages()[i];
}

TEST(Words, EveryKeyTheCodeAsksForIsThere) {
  // common::word("key", ...) and everyWord("key") in C++; in the page's
  // scripts KAVALUNA_WORDS.key, text("key") and everyText("key") (a conditional
  // choice of two keys is both asked for), a button's label("id", "key"), and
  // index.html's data-title="key" and data-label="key".
  const std::regex asked(
      R"re((?:[wW]ord|[tT]ext)\((?:[^"()]*\? )?"([a-z_]+)"(?: : "([a-z_]+)")?|KAVALUNA_WORDS\.([a-z_]+)|)re"
      R"re(label\("[a-z-]+", "([a-z_]+)"\)|data-(?:title|label)="([a-z_]+)")re");
  const common::WordTable& table = common::WordTable::builtIn();
  std::set<std::string> seen;
  for (const auto& source : frontEndSources()) {
    const std::string text = fileText(source);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator(); ++it)
      for (std::size_t group = 1; group < it->size(); ++group) {
        if (!(*it)[group].matched) continue;
        const std::string key = (*it)[group].str();
        seen.insert(key);
        EXPECT_TRUE(table.rows().count(key)) << source << " asks for " << key << ", which data/words.txt lacks";
      }
  }
  // The scan finds the window's, the terminal's, the runner's and the page's,
  // each way the page asks.
  for (const char* key : {"screenshot", "caps_on", "replay", "language_name", "can_continue", "cannot_play",
                          "unknown_program", "welcome_opens", "note_watch_ended", "note_ended", "continue_button",
                          "mute_title", "screen_label", "sound_on_button"})
    EXPECT_TRUE(seen.count(key)) << key;
}

// The "{name}"s of a text.
std::multiset<std::string> placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{[a-z]+\})");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// The programs' own words on the page, the catalogue's lines after its
// "text" line, read as a word table.
common::WordTable catalogueTexts() {
  const std::string catalogue = fileText(std::string(KAVALUNA_SOURCE_DIR) + "/programs/catalogue.txt");
  const std::size_t heading = catalogue.find("\ntext ");
  if (heading == std::string::npos) return common::WordTable::parse("key | sv\n");
  return common::WordTable::parse("key" + catalogue.substr(heading + 5));
}

TEST(Words, EveryLanguageOfATextFillsTheSamePlaceholders) {
  const common::WordTable programs = catalogueTexts();
  EXPECT_EQ(programs.languages(), common::WordTable::builtIn().languages()) << "the catalogue's texts' languages";
  EXPECT_FALSE(programs.rows().empty());
  for (const common::WordTable* table : {&common::WordTable::builtIn(), &programs})
    for (const auto& [key, texts] : table->rows())
      for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_FALSE(texts[i].empty()) << key << " has no text in " << table->languages()[i];
        EXPECT_EQ(placeholders(texts[i]), placeholders(texts.front()))
            << key << " in " << table->languages()[i] << " fills other placeholders than in "
            << table->languages().front();
      }
}

TEST(Words, PlaceholdersAreFilledAndEveryLanguageSaidAtOnce) {
  EXPECT_EQ(common::filled("{a} and {b}, {a}", {{"a", "1"}, {"b", "{a}"}}),
            "1 and {a}, 1");  // a value is not read again
  EXPECT_EQ(common::filled("{a} {unknown}", {{"a", "x"}}), "x {unknown}");
  EXPECT_EQ(common::filled("{a}{a}", {{"a", "{a}{a}"}}), "{a}{a}{a}{a}");
  EXPECT_EQ(common::everyWord("cannot_play"), "Inspelningen kan inte spelas — the recording cannot be played");
  EXPECT_EQ(common::everyWord("unknown_program", {{"name", "x"}}), "okänt program 'x' — unknown program 'x'");
  EXPECT_EQ(common::word("can_continue", console::Language::English, {{"program", "P"}, {"command", "p"}}),
            "an unfinished run of P can be continued: p --continue");
}

// The front ends' sources without their comments: the code and its texts.
std::string withoutComments(const std::string& text) {
  static const std::regex comment(R"((^|\s)//[^\n]*|<!--[\s\S]*?-->)");
  return std::regex_replace(text, comment, "$1");
}

TEST(Words, NoFrontEndWritesATextOfItsOwn) {
  // A literal with a Swedish letter and a space is a text: it belongs in the
  // table. Single letters and keyboard rows are keys; a <meta> line is read by
  // sites that run no script.
  const std::regex text(R"x("[^"\n]*(?:å|ä|ö|Å|Ä|Ö)[^"\n]*"|"[^"\n]* — [^"\n]*")x");  // UTF-8: not a [class]
  for (const auto& source : frontEndSources()) {
    std::istringstream lines(withoutComments(fileText(source)));
    for (std::string line; std::getline(lines, line);) {
      if (line.find("<meta ") != std::string::npos) continue;
      for (auto it = std::sregex_iterator(line.begin(), line.end(), text); it != std::sregex_iterator(); ++it) {
        const std::string literal = it->str();
        const bool words = literal.find(' ') != std::string::npos && literal != "\" — \"";
        EXPECT_FALSE(words) << source << " writes a text itself: " << literal;
      }
    }
  }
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
