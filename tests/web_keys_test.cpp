// The web page's keys and address: KeyboardEvent values to console keys,
// the page's own commands, and the query string to the run's options.
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_options.h"
#include "console/errors.h"
#include "console/keyboard.h"
#include "frontends/web/web_query.h"

namespace {

using web::KeyAction;
using web::KeyEvent;
using web::PageCommand;

struct KeyCase {
  KeyEvent event;
  KeyAction action;
};

std::string ext(int code) { return console::extendedKey(code); }
KeyAction typed(std::string key) { return KeyAction{PageCommand::None, std::move(key)}; }
const KeyAction kBrowser{};

TEST(WebKeys, KeyboardEventsToConsoleKeys) {
  const std::vector<KeyCase> cases = {
      // printable characters as the layout typed them, in code page 437
      {{"a"}, typed("a")},
      {{"A"}, typed("A")},
      {{"7"}, typed("7")},
      {{" "}, typed(" ")},
      {{"?"}, typed("?")},
      {{"å"}, typed("\x86")},
      {{"ä"}, typed("\x84")},
      {{"ö"}, typed("\x94")},
      {{"Å"}, typed("\x8F")},
      {{"Ä"}, typed("\x8E")},
      {{"Ö"}, typed("\x99")},
      {{"@", true, true}, typed("@")},  // AltGr as Ctrl+Alt on Windows
      {{"€"}, kBrowser},                // code page 437 lacks it
      {{"ø"}, kBrowser},
      // control keys
      {{"Enter"}, typed("\r")},
      {{"Escape"}, typed("\x1B")},
      {{"Backspace"}, typed("\b")},
      {{"Tab"}, typed("\t")},
      // extended keys: code 0 and the key code
      {{"ArrowUp"}, typed(ext(72))},
      {{"ArrowDown"}, typed(ext(80))},
      {{"ArrowLeft"}, typed(ext(75))},
      {{"ArrowRight"}, typed(ext(77))},
      {{"Home"}, typed(ext(71))},
      {{"End"}, typed(ext(79))},
      {{"Insert"}, typed(ext(82))},
      {{"Delete"}, typed(ext(83))},
      {{"PageUp"}, typed(ext(73))},
      {{"PageDown"}, typed(ext(81))},
      {{"F1"}, typed(ext(59))},
      {{"F10"}, typed(ext(68))},
      // the page's own
      {{"F11"}, KeyAction{PageCommand::ToggleFullscreen, {}}},
      {{"m", true}, KeyAction{PageCommand::ToggleMute, {}}},
      {{"M", true}, KeyAction{PageCommand::ToggleMute, {}}},
      // the browser's
      {{"F12"}, kBrowser},
      {{"r", true}, kBrowser},
      {{"c", true}, kBrowser},
      {{"q", false, false, true}, kBrowser},
      {{"ArrowLeft", false, true}, kBrowser},  // Alt+Left: back
      {{"F4", false, true}, kBrowser},
      {{"Shift"}, kBrowser},
      {{"CapsLock"}, kBrowser},
      {{"Dead"}, kBrowser},
      {{"Unidentified"}, kBrowser},
      {{""}, kBrowser},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE("key \"" + std::string(c.event.key) + "\"" + (c.event.ctrl ? " ctrl" : "") +
                 (c.event.alt ? " alt" : "") + (c.event.meta ? " meta" : ""));
    const KeyAction action = web::actionForKey(c.event);
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(action.keptFromBrowser(), c.action != kBrowser);
  }
}

TEST(WebKeys, LockFlags) {
  EXPECT_EQ(web::lockFlagsFor(false, false), 0);
  EXPECT_EQ(web::lockFlagsFor(true, false), console::kCapsLockBit);
  EXPECT_EQ(web::lockFlagsFor(false, true), console::kNumLockBit);
  EXPECT_EQ(web::lockFlagsFor(true, true), console::kCapsLockBit | console::kNumLockBit);
}

TEST(WebQuery, AddressToOptions) {
  const web::PageStart start =
      web::pageStartFromQuery("?program=TOWERS&keys=5%7BEnter%7D&seed=42&time=12%3A30%3A00&caps&utm_source=x");
  EXPECT_EQ(start.program, "TOWERS");
  const app::RunOptions options = app::parseRunOptions(start.options);
  EXPECT_EQ(options.keys, "5{Enter}");
  EXPECT_EQ(options.seed, 42);
  EXPECT_EQ(options.timeOfDay, 12 * 3600.0 + 30 * 60.0);
  EXPECT_TRUE(options.capsLock);
}

TEST(WebQuery, DecodesAsAFormDoes) {
  struct Case {
    const char* query;
    const char* keys;
  };
  for (const Case& c : {Case{"keys=J+N", "J N"}, Case{"keys=%2B", "+"}, Case{"keys=%C3%A5", "å"},
                        Case{"keys=100%", "100%"}, Case{"keys=%zz", "%zz"}, Case{"keys=a=b", "a=b"}}) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(app::parseRunOptions(web::pageStartFromQuery(c.query).options).keys, c.keys);
  }
}

TEST(WebQuery, DefaultsAndFaults) {
  const web::PageStart empty = web::pageStartFromQuery("");
  EXPECT_EQ(empty.program, "KAVALUNA");
  EXPECT_TRUE(empty.options.empty());
  EXPECT_TRUE(web::pageStartFromQuery("caps=off").options.empty());
  EXPECT_THROW(web::pageStartFromQuery("caps=maybe"), console::ConsoleError);
  // Every run is recorded unless the address says otherwise.
  EXPECT_TRUE(empty.record);
  EXPECT_TRUE(web::pageStartFromQuery("record=1").record);
  EXPECT_FALSE(web::pageStartFromQuery("record=0").record);
  EXPECT_THROW(web::pageStartFromQuery("record=maybe"), console::ConsoleError);
  EXPECT_THROW(web::pageStartFromQuery("program="), console::ConsoleError);
  EXPECT_THROW(web::pageStartFromQuery("play="), console::ConsoleError);
  // Malformed values are said in the page's words, in both languages.
  for (const char* query :
       {"seed=x", "seed=", "seed=1.5", "time=25:00:00", "time=12:00", "time=12:60:00", "time=1a:00:00"}) {
    SCOPED_TRACE(query);
    try {
      web::pageStartFromQuery(query);
      ADD_FAILURE() << "taken";
    } catch (const console::ConsoleError& error) {
      const std::string said = error.what();
      EXPECT_EQ(said.find(query), 0u) << said;
      EXPECT_NE(said.find(" — "), std::string::npos) << said;
    }
  }
  EXPECT_NO_THROW(app::parseRunOptions(web::pageStartFromQuery("seed=-7&time=23:59:59").options));
}

// program= in any case; play= is the menu with the game's entry typed ahead
// of keys=, so the game starts with the menu's marker and replays as it ran.
TEST(WebQuery, ProgramAndPlay) {
  struct Case {
    const char* query;
    const char* program;
    const char* keys;  // nullptr: no key script
  };
  for (const Case& c : {Case{"program=towers", "TOWERS", nullptr}, Case{"program=Eight", "EIGHT", nullptr},
                        Case{"play=eight", "KAVALUNA", "5"}, Case{"play=ZUDOR&keys=J", "KAVALUNA", "7J"},
                        Case{"keys=J&play=vovezu", "KAVALUNA", "1J"}, Case{"play=skorvate", "KAVALUNA", "3"},
                        Case{"play=velmori", "KAVALUNA", "2"}, Case{"play=towers", "TOWERS", nullptr},
                        Case{"play=eight&program=zudor", "ZUDOR", nullptr}}) {
    SCOPED_TRACE(c.query);
    const web::PageStart start = web::pageStartFromQuery(c.query);
    EXPECT_EQ(start.program, c.program);
    const app::RunOptions options = app::parseRunOptions(start.options);
    EXPECT_EQ(options.keys, c.keys ? c.keys : "");
  }
  // A name the system lacks is said so, in both languages, with the names it has.
  try {
    web::pageStartFromQuery("program=nope");
    ADD_FAILURE() << "program=nope was taken";
  } catch (const console::ConsoleError& error) {
    EXPECT_EQ(std::string(error.what()).find("okänt program 'nope' — unknown program 'nope'"), 0u) << error.what();
  }
  EXPECT_THROW(web::pageStartFromQuery("play=nope"), console::ConsoleError);
}

}  // namespace
