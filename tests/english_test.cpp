// English on screen: the table of texts, the console showing its English
// where the programs write Swedish, and coverage: every golden replay, the
// programs' own key scripts and a soak of each program played in English
// leave no text without its English and no å, ä or ö on screen, and the
// English screens keep the Swedish ones' colours and pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "console/console.h"
#include "console/language.h"
#include "console/session_device.h"
#include "console/session_file.h"
#include "frontends/common/run_ending.h"
#include "frontends/web/web_query.h"
#include "harness.h"
#include "programs/vovezu/vovezu.h"
#include "programs/zudor/zudor.h"
#include "tools/soak/soak_run.h"

namespace {

using console::Language;
using testing_harness::ScriptedRun;
using testing_harness::throughMenu;

// ---- The table -------------------------------------------------------------------

TEST(EnglishTable, EveryEntryTakesTheWidthOfItsSwedish) {
  // The programs place their texts by column, so an English text of another width would push what
  // follows it on the row, or leave Swedish letters standing behind it.
  const console::TextTable table = console::TextTable::english();
  ASSERT_GT(table.entries().size(), 100u);
  // Proper names keep their letters: the ship is the SE NÄRKE in English too.
  const std::vector<std::string> names = {console::toCp437("NÄRKE")};
  for (const auto& entry : table.entries()) {
    // A lead's "{}" says where the rest goes, and takes no cell.
    const bool placed = entry.lead && entry.english.find("{}") != std::string::npos;
    // For example, "Again, {}? J=yes N=no   " has 24 characters, and without the braces 22, as
    // many as "Vill Du spela igen ?, ".
    EXPECT_EQ(entry.english.size() - (placed ? 2 : 0), entry.swedish.size()) << console::toUtf8(entry.swedish);
    std::string words = entry.english;
    for (const std::string& name : names)
      if (const std::size_t at = words.find(name); at != std::string::npos) words.erase(at, name.size());
    // These bytes are å, ä, ö, Å, Ä and Ö in code page 437. The ship's name is cut out of the copy
    // first, or its Ä would count as Swedish left over.
    EXPECT_EQ(words.find_first_of("\x86\x84\x94\x8F\x8E\x99"), std::string::npos) << console::toUtf8(entry.english);
  }
}

TEST(EnglishTable, AMalformedTableIsRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // A lead's braces are not counted, so "Hi, {}!!" is 6 wide; in a plain en text they are ordinary
  // characters, and "Hi{}!" is 5. A missing en line is reported at the sv line that lacks it, even
  // when the fault shows only further down, while a repeated Swedish text is reported at the
  // second one.
  const Case cases[] = {
      {"sv \"Hej\"\nen \"Hello\"\n", "english.txt line 2: 5 characters wide, the Swedish 3"},
      {"sv+ \"Hej \"\nen+ \"Hi, {}!!\"\n", "english.txt line 2: 6 characters wide, the Swedish 4"},
      {"sv \"Hej \"\nen \"Hi{}!\"\n", "english.txt line 2: 5 characters wide, the Swedish 4"},
      {"sv \"Hej\"\n\n# a note\n", "english.txt line 1: an sv line without its en line"},
      {"en \"Hi\"\n", "english.txt line 1: an en line without an sv line ahead of it"},
      {"sv \"Hej\"\nsv \"Då\"\n", "english.txt line 1: an sv line without its en line"},
      {"sv \"Hej\"\nen \"Hi!\"\nsv \"Hej\"\n", "english.txt line 3: this Swedish text is in the table already"},
      {"sv+ \"Hej \"\nen \"Hi  \"\n", "english.txt line 2: sv+ goes with en+, sv with en"},
      {"de \"Hallo\"\n", "english.txt line 1: starts with sv, sv+, label, en or en+"},
      {"sv \"Hej\n", "english.txt line 1: a text goes between two \""},
      {"sv \"Hej\" x\n", "english.txt line 1: nothing may follow the closing \""},
  };
  for (const Case& c : cases) {
    try {
      console::TextTable::parse(c.text);
      // Reached only when the faulty table was accepted; otherwise parse has thrown and the
      // message is compared below, line number included.
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const console::ConsoleError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

TEST(EnglishTable, AnExactTextFirstThenTheLongestLeadWithWhatFollowsAsWritten) {
  const console::TextTable table = console::TextTable::parse(
      "sv \"Din tur\"\nen \"Your go\"\n"
      "sv+ \"Din \"\nen+ \"You \"\n"
      "sv+ \"Din tur, \"\nen+ \"Your go, \"\n"
      "sv \"Säg \"hej\"\"\nen \"Say \"hi\" \"\n");
  // This text also begins with the lead "Din ", so without the rule that exact entries go first it
  // would become "You tur".
  EXPECT_EQ(table.translate("Din tur"), "Your go");
  // Two leads fit here, "Din " and "Din tur, ", and the longer one decides. The name behind it
  // stays as it was typed, Å and all.
  EXPECT_EQ(table.translate("Din tur, Åsa !"_cp), "Your go, Åsa !"_cp);
  EXPECT_EQ(table.translate("Din bil"), "You bil");
  // A text runs to the last quotation mark on its line, so marks inside it need no escape. The
  // English ends in a blank to reach the same 9 characters.
  EXPECT_EQ(table.translate("Säg \"hej\""_cp), "Say \"hi\" ");
  // No match gives no value, not the Swedish text, so a caller can tell a missing entry from one
  // that reads the same in both languages.
  EXPECT_EQ(table.translate("Min tur"), std::nullopt);
}

// A lead's English may put the rest inside it ("Again, Anna? J=yes N=no"),
// as wide as the Swedish with it; and a label file's text is shown in
// English only by a shipped label's entry, never by a program's text.
TEST(EnglishTable, TheRestWhereTheEnglishPutsItAndLabelsByTheirOwnEntries) {
  const console::TextTable table = console::TextTable::parse(
      "sv+ \"Vill Du spela igen ?, \"\nen+ \"Again, {}? J=yes N=no   \"\n"
      "sv \"Jag vann !\"\nen \"I won !   \"\n"
      "label \"9 Avsluta\"\nen \"9 Quit   \"\n");
  const std::string swedish = "Vill Du spela igen ?, Anna";
  const auto english = table.translate(swedish);
  // The 22 characters of the lead and the 4 of the name make 26 in both languages, although the
  // name now stands in the middle.
  EXPECT_EQ(english, "Again, Anna? J=yes N=no   ");
  EXPECT_EQ(english->size(), swedish.size());
  // With nothing after the lead the braces vanish and no blanks are put in their place.
  EXPECT_EQ(table.translate("Vill Du spela igen ?, "), "Again, ? J=yes N=no   ");
  // The separation works one way. A label is looked up among the label entries alone, so a
  // program's sentence is not found for it, but a program's own text may find a label's entry, as
  // the last check shows.
  EXPECT_EQ(table.translateLabel("Jag vann !"), std::nullopt);
  EXPECT_EQ(table.translateLabel("9 Avsluta"), "9 Quit   ");
  EXPECT_EQ(table.translate("9 Avsluta"), "9 Quit   ");
}

TEST(EnglishTable, OnlyTextsWithWordsNeedAnEntry) {
  // Single letters do not make a word, whether alone, in brackets or set two blanks apart, and
  // neither do digits and line drawing characters. These texts are not reported when the table
  // lacks them.
  for (const char* text : {"S", " [S] = \x06  [H] = \x03", "  ", "12:05", "\xC9\xCD\xBB", "\x86", "X O", "A  B  C"})
    EXPECT_FALSE(console::hasWords(text)) << text;
  // Two letters side by side are enough, Swedish ones and small ones included. Letters spread with
  // one blank between them, as in "L U F", count as a word too, which sets them apart from "A  B
  // C" above.
  for (const char* text : {"Du", "Kvar = ##", "\x8E\x94", "ok", "3 - D I M", "L U F"})
    EXPECT_TRUE(console::hasWords(text)) << text;
}

// ---- The choice -------------------------------------------------------------------

TEST(EnglishChoice, FromTheCommandLineAndThePageAddress) {
  // No choice is kept apart from choosing Swedish, so that a recording's own language can still
  // apply when the command line names none.
  EXPECT_EQ(app::parseRunOptions({}).language, std::nullopt);
  EXPECT_EQ(app::parseRunOptions({"--language=en"}).language, Language::English);
  EXPECT_EQ(app::parseRunOptions({"--language=sv"}).language, Language::Swedish);
  // The value must be in small letters; a near miss is an error and does not quietly fall back to
  // a default.
  EXPECT_THROW(app::parseRunOptions({"--language=EN"}), console::ConsoleError);
  // A recording decides its own language, but the command line may show it in another.
  EXPECT_EQ(app::parseRunOptions({"--replay=x.session", "--language=en"}).language, Language::English);
  // The page address is first turned into command line options and those are parsed as usual, so
  // both ways in share the same rules.
  EXPECT_EQ(app::parseRunOptions(web::pageStartFromQuery("?program=TOWERS&lang=en").options).language,
            Language::English);
  EXPECT_EQ(app::parseRunOptions(web::pageStartFromQuery("?program=TOWERS").options).language, std::nullopt);
  EXPECT_THROW(app::parseRunOptions(web::pageStartFromQuery("lang=fi").options), console::ConsoleError);
}

// ---- The console -------------------------------------------------------------------

TEST(EnglishConsole, PlainWritesTemplatesPromptsAndGraphicsTextShowTheEnglish) {
  struct Case {
    Language language;
    std::vector<std::string> text;  // the three rows the writes leave
    const char* graphics;
    std::vector<std::string> untranslated;
  };
  const Case cases[] = {
      {Language::Swedish, {"Rutan är upptagen !", "Jag har  7 kort", " Vad heter Du ? Ada"}, "Min tur ...", {}},
      {Language::English,
       {"That cell is taken!", "I have  7 cards", " Name, please ? Ada"},
       "My turn..  ",
       {"Ett ord utan engelska"}},
  };
  // Both languages go through the same calls, so the two rows of the table differ only in what is
  // expected.
  for (const Case& c : cases) {
    testing_harness::RunSetup setup;
    setup.keys = "Ada{Enter}";
    setup.language = c.language;
    ScriptedRun run(setup);
    console::Console& con = run.console();
    con.setTextMode(40);
    con.print("Rutan är upptagen !"_cp);
    con.printUsing("Jag har ## kort", {7.0});
    EXPECT_EQ(con.lineInput(" Vad heter Du ? "), "Ada");
    // A search backwards from position 0 can match only at the start of the row, so this compares
    // beginnings and leaves the blanks to the right out of it.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(run.row(row).rfind(c.text[row - 1], 0), 0u) << run.row(row);
    // The graphics screen starts empty, so the next text lands on row 1 again.
    con.setGraphicsMode();
    con.print("Min tur ...");
    EXPECT_EQ(run.row(1).rfind(c.graphics, 0), 0u) << run.row(1);
    // Checked before the unknown text is written, so that an entry missing for one of the texts
    // above is not mixed up with it.
    EXPECT_TRUE(con.untranslated().empty());
    // A text without its English is shown as written and noted once.
    con.print("Ett ord utan engelska");
    con.print("Ett ord utan engelska");
    // Two writes leave one note. The Swedish run notes nothing, since no English is looked for
    // there.
    EXPECT_EQ(con.untranslated(), c.untranslated);
    EXPECT_EQ(run.row(2).rfind("Ett ord utan engelska", 0), 0u);
  }
}

TEST(EnglishConsole, EachTextIsShownInThePlaceOfTheSwedish) {
  std::vector<std::string> rows[2];
  for (const Language language : {Language::Swedish, Language::English}) {
    testing_harness::RunSetup setup;
    setup.keys = "Ada{Enter}";
    setup.language = language;
    ScriptedRun run(setup);
    console::Console& con = run.console();
    con.setTextMode(40);
    con.locate(3, 5);
    // The false keeps the cursor on the row, so the bar printed next lands right behind the text
    // and marks where it ended.
    con.printUsing("Jag har ## kort", {7.0}, false);
    con.print("|");
    con.lineInput(" Vad heter Du ? ");
    auto& out = rows[language == Language::English ? 1 : 0];
    out = {run.row(3), run.row(4)};
    // The bar ended row 3, the prompt took row 4, and the Enter after the name moved on to row 5,
    // in both languages.
    EXPECT_EQ(con.cursorRow(), 5);
  }
  // Four blanks for column 5, 15 characters of text, the bar and 20 blanks fill the 40 columns.
  EXPECT_EQ(rows[0][0], "    Jag har  7 kort|" + std::string(20, ' '));
  EXPECT_EQ(rows[1][0].find('|'), rows[0][0].find('|'));
  EXPECT_EQ(rows[1][1].find("Ada"), rows[0][1].find("Ada"));
}

// ---- Coverage --------------------------------------------------------------------

// What an English run left that a person would read as Swedish: texts with no
// English, and å ä ö on the screen (but in a proper name).
std::string swedishLeft(const std::vector<std::string>& untranslated, const console::Screen& screen) {
  std::string found;
  for (const std::string& text : untranslated) found += "\n  no English: \"" + console::toUtf8(text) + "\"";
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text = console::rowText(screen, row);
    // Proper names keep their letters (the ship SE NÄRKE).
    for (std::size_t at; (at = text.find("NÄRKE")) != std::string::npos;) text.erase(at, std::string("NÄRKE").size());
    // The row is UTF-8 here, where these letters take two bytes, so they are looked for as strings
    // and not as characters.
    for (const char* letter : {"å", "ä", "ö", "Å", "Ä", "Ö"})
      if (text.find(letter) != std::string::npos) found += "\n  row " + std::to_string(row) + ": " + text;
  }
  return found;
}

// What is left of a replay after its console is gone. An empty mismatch means the recording was
// followed to its end.
struct Replayed {
  console::Screen screen;
  std::vector<std::string> untranslated;
  std::string mismatch;
};

// A recorded session replayed headless in `language`, as --replay does.
Replayed replay(const console::Session& session, Language language) {
  headless::HeadlessFrontEnd frontEnd;
  console::ConsoleOptions options;
  options.startTimeOfDay = session.start.timeOfDay;
  options.seed = session.start.seed;
  options.language = language;
  options.script = session.typed;
  options.locateFile = app::dataFileLocator({std::string(KAVALUNA_SOURCE_DIR) + "/data/GAMES.FIL", {}, {}});
  console::SessionDevice device(frontEnd.device(), session, 1.0, false);
  console::Console con(device, options);
  // The recording needs the keyboard of a console that already exists, and has to be under way
  // before the first program asks for a key.
  device.begin(con.keyboard(), session.start);
  const common::RunEnding end = common::runToItsEnd([&] {
    frame::ProgramHost host(con, programs::systemPrograms());
    host.run(session.start.program);
  });
  // Finds the first script line with something still untyped, and stays 0 when there is none. The
  // device gets it with the kind of ending, to judge whether the run went as recorded.
  int untyped = 0;
  for (const console::ScriptItem& item : con.scriptLeft())
    if (item.line > 0 && untyped == 0) untyped = item.line;
  // The screen and the texts are copied into the result, as the console and device end with this
  // function.
  return {con.screen(), con.untranslated(), device.finish(end.ending, untyped)};
}

// Where the English screen differs from the Swedish outside the text: the
// colours of every cell, and on the graphics screen the pixels of every cell
// that holds no character in either.
std::string differencesOutsideText(const console::Screen& swedish, const console::Screen& english) {
  // Cells cannot be paired when the screens are of different kinds, so this one difference is
  // reported alone.
  if (swedish.mode != english.mode || swedish.columns != english.columns) return "another mode";
  std::string found;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= swedish.columns; ++column) {
      const console::Cell& s = swedish.cell(row, column);
      const console::Cell& e = english.cell(row, column);
      const std::string at = " at row " + std::to_string(row) + " column " + std::to_string(column);
      // Colours are compared under the text too: a translated word must stand in the colours of
      // the Swedish one, blanks at its end included.
      if (s.attr != e.attr) found += "\n  colour" + at;
      // Codes 0 and blank both count as empty. A character in either language takes the cell out
      // of the pixel check, since different letters give different pixels.
      const bool text = (s.code != ' ' && s.code != 0) || (e.code != ' ' && e.code != 0);
      if (swedish.mode != console::ScreenMode::Graphics || text) continue;
      // A cell is 8 by 8 pixels, so row 2, column 3 covers x from 16 to 23 and y from 8 to 15.
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if (swedish.pixel((column - 1) * 8 + x, (row - 1) * 8 + y) !=
              english.pixel((column - 1) * 8 + x, (row - 1) * 8 + y)) {
            found += "\n  pixels" + at;
            // Setting y ends the outer loop as the break ends the inner one, so a cell is reported
            // once however many of its pixels differ.
            y = 8;
            break;
          }
    }
  }
  return found;
}

// Recordings made in English are told by a name ending in _en; the flag picks either those or the
// rest.
std::vector<std::filesystem::path> goldenSessions(bool english) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVALUNA_SOURCE_DIR) + "/tests/replays"))
    if (entry.path().extension() == ".session" && (entry.path().stem().string().ends_with("_en") == english))
      found.push_back(entry.path());
  // A directory is listed in no fixed order, so sorting keeps the order of failures the same on
  // different machines.
  std::sort(found.begin(), found.end());
  return found;
}

console::Session readSession(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return console::parseSession(text.str());
}

TEST(EnglishCoverage, EveryGoldenReplayPlaysInEnglishWithTheSameColoursAndPictures) {
  const auto sessions = goldenSessions(false);
  // Without a lower bound an empty folder would let the loop below run no times and the test pass.
  ASSERT_GE(sessions.size(), 6u);
  for (const auto& path : sessions) {
    SCOPED_TRACE(path.filename().string());
    const console::Session session = readSession(path);
    ASSERT_EQ(session.start.language, Language::Swedish);
    const Replayed swedish = replay(session, Language::Swedish);
    const Replayed english = replay(session, Language::English);
    // Both runs are held against the same Swedish recording, so a language that changed which keys
    // a program waits for would show up here.
    EXPECT_EQ(swedish.mismatch, "");
    EXPECT_EQ(english.mismatch, "");
    EXPECT_EQ(swedishLeft(english.untranslated, english.screen), "");
    EXPECT_EQ(differencesOutsideText(swedish.screen, english.screen), "");
    const std::string swedishText = console::toCp437(console::screenText(swedish.screen));
    // A closing screen with no words on it may look alike in both languages. Where there are words
    // the two must differ, which catches a run that ignored the language.
    if (console::hasWords(swedishText)) {
      EXPECT_NE(swedishText, console::toCp437(console::screenText(english.screen)));
    }
  }
}

TEST(EnglishCoverage, TheEnglishGoldenReplaysPlayInEnglish) {
  const auto english = goldenSessions(true);
  EXPECT_GE(english.size(), 6u);
  for (const auto& path : english) {
    SCOPED_TRACE(path.filename().string());
    const console::Session session = readSession(path);
    EXPECT_EQ(session.start.language, Language::English);
    // Played in the language it was recorded in, without a Swedish run beside it: colours and
    // pictures are compared in the test above.
    const Replayed played = replay(session, session.start.language);
    EXPECT_EQ(played.mismatch, "");
    EXPECT_EQ(swedishLeft(played.untranslated, played.screen), "");
  }
}

// The screens the replays do not reach, as the programs' own tests reach them.
struct ScriptCase {
  const char* what;
  const char* program;
  std::int16_t menuChoice;  // 0: started by itself
  const char* keys;
  bool capsLock;
  std::int64_t seed;
};

// Some cases lean on the lock or the seed: the capitals request needs the lock off, and the
// refused card needs a deal in which the second card does not fit. In the case that draws to the
// limit, twenty D's are far more than the seven draws from 7 to 14 cards, so the message for a
// full hand is reached too.
const ScriptCase kScripts[] = {
    {"the launch guard", "EIGHT", 0, "", true, 1},
    {"the capitals request", "ZUDOR", 7, "", false, 1},
    {"the VOVEZU rules, beginner", "KAVALUNA", 0, "21", false, 1},
    {"the ZUDOR rules", "KAVALUNA", 0, "8", false, 1},
    {"the EIGHT rules", "KAVALUNA", 0, "6", false, 1},
    {"the SKORVATE title", "KAVALUNA", 0, "4", false, 1},
    {"the SKORVATE instructions", "KAVALUNA", 0, "4{Esc}", false, 1},
    {"EIGHT: the marker", "EIGHT", 5, "S", true, 1},
    {"EIGHT: a refused card", "EIGHT", 5, "S {Enter}", true, 3},
    {"EIGHT: the quit question", "EIGHT", 5, "A", true, 1},
    {"EIGHT: drawing to the limit", "EIGHT", 5, "DDDDDDDDDDDDDDDDDDDD", true, 1},
    {"VOVEZU: the short game", "VOVEZU", 1, "Anna{Enter}{Enter}111112113", false, 1},
    {"VOVEZU: a taken cell", "VOVEZU", 1, "Bo{Enter}{Enter}111111", false, 1},
    {"ZUDOR: against the computer", "ZUDOR", 7, "1J{Right}{Enter}{Right}{Enter}", true, 1},
    {"ZUDOR: the computer begins", "ZUDOR", 7, "1N", true, 1},
    {"ZUDOR: the names", "ZUDOR", 7, "2", true, 1},
    {"SKORVATE: a crash", "SKORVATE", 3, "{wait 20}", false, 1},
    {"TOWERS: one disc", "TOWERS", 0, "1{Enter}", false, 1},
    {"TOWERS: the count asked again", "TOWERS", 0, "1{Enter}0{Enter}", false, 1},
};

TEST(EnglishCoverage, TheProgramsOwnScreensAreInEnglishWithTheSameColoursAndPictures) {
  for (const ScriptCase& c : kScripts) {
    SCOPED_TRACE(c.what);
    testing_harness::RunSetup setup;
    setup.keys = c.keys;
    setup.capsLock = c.capsLock;
    setup.seed = c.seed;
    ScriptedRun swedish(setup);
    // A choice of 0 hands over an empty block, as when a program is started without the menu. For
    // EIGHT that brings up its launch guard.
    swedish.run(c.program, c.menuChoice == 0 ? frame::SharedBlock{} : throughMenu(c.menuChoice));
    // The setup is used again with one field changed, so keys, lock and seed are the same for both
    // runs.
    setup.language = Language::English;
    ScriptedRun english(setup);
    english.run(c.program, c.menuChoice == 0 ? frame::SharedBlock{} : throughMenu(c.menuChoice));
    EXPECT_EQ(english.error(), "");
    EXPECT_EQ(swedishLeft(english.console().untranslated(), english.screen()), "") << english.screenText();
    EXPECT_EQ(differencesOutsideText(swedish.screen(), english.screen()), "");
    // No condition here, unlike for the recordings: each of these scripts stops at a screen with
    // words on it.
    EXPECT_NE(swedish.screenText(), english.screenText());
  }
}

// The endings a short script seldom reaches, set up in the program itself.
TEST(EnglishCoverage, TheEndingsScriptsSeldomReachAreInEnglish) {
  testing_harness::RunSetup setup;
  setup.language = Language::English;
  {
    ScriptedRun run(setup);
    frame::SharedBlock block = throughMenu(3);
    // The program object is made directly, so its state can be set by hand and one step called
    // without playing a whole game to that ending.
    vovezu::Vovezu game(run.console(), block);
    // The ending is drawn on the graphics screen, which has to be set here because the program's
    // own run is not used.
    run.console().setGraphicsMode();
    game.startGame();
    game.winLine = 57;
    game.announceEnding(vovezu::Ending::PlayerWon);
    EXPECT_EQ(run.row(23).substr(0, 26), "Booo....Beaten again......");
    EXPECT_TRUE(run.console().untranslated().empty());
  }
  // 0 stands for a drawn match. With the computer as opponent a win for kSphinx is the person's
  // win, as the expected "You won !" shows.
  for (const int winner : {0, zudor::kSphinx}) {
    ScriptedRun run(setup);
    frame::SharedBlock block = throughMenu(7);
    zudor::Zudor game(run.console(), block);
    run.console().setGraphicsMode();
    game.opponentKind = zudor::Opponent::Computer;
    game.matchWinner = winner;
    game.showResult();
    EXPECT_NE(run.screenText().find(winner == 0 ? "A draw !" : "You won !"), std::string::npos) << run.screenText();
    EXPECT_TRUE(run.console().untranslated().empty());
  }
}

// SKORVATE's record line: the initials a person typed, and the score. A name,
// not a text to translate.
bool isInitialsAndScore(const std::string& text) {
  // The length is tested first, so the positions read below exist.
  if (text.size() < 6 || text[3] != ' ') return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (text[i] == ' ') return false;
  // The number is read and written again, and must come out as it stood. A text such as "ABC 12
  // poäng" reads as 12 but does not come back the same, so it is still reported as missing its
  // English.
  return text.substr(4) == console::numberText(std::stod(text.substr(4)));
}

TEST(EnglishCoverage, AnEnglishSoakOfEachProgramWritesNoTextWithoutItsEnglish) {
  for (const char* program : {"KAVALUNA", "VELMORI", "EIGHT", "VOVEZU", "ZUDOR", "SKORVATE", "TOWERS"}) {
    SCOPED_TRACE(program);
    soak::SoakSetup setup;
    setup.program = program;
    // Random play of 3000 keys per program reaches texts that no script above was written for, and
    // the fixed seed lets a failure be repeated.
    setup.keys = 3000;
    setup.seed = 26;
    setup.dataDirectory = std::string(KAVALUNA_SOURCE_DIR) + "/data";
    setup.language = Language::English;
    const soak::SoakResult result = soak::runSoak(setup);
    EXPECT_TRUE(result.passed) << result.failure;
    std::string left;
    // The missing texts are collected before the comparison, so one failure lists them all and not
    // just the first.
    for (const std::string& text : result.untranslated)
      if (!isInitialsAndScore(text)) left += "\n  \"" + console::toUtf8(text) + "\"";
    EXPECT_EQ(left, "");
  }
}

}  // namespace
