// The player who plays by ear, as a process: it hears the screen reader's
// announcements on standard input and answers with keys on standard output,
// so the same ear plays the terminal's --reader and the page's live region
// (tests/reader_terminal_play.py, tests/web/reader_test.py drive it).
//
//   reader_ear [MENU_ENTRY...]
//
// In, a line each:  said TEXT   a line heard
//                   screen      the lines until `end` are the whole screen
//                   end         an announcement is over: the ear answers
//                   waiting     the program waits and nothing new was said
// Out, after each end or waiting:  keys[TAB KEY]...   then   games N
// A key is one character, or {Enter} {Esc} {Space} {Left} {Right} {Up}
// {CapsLock}, or {ReadScreen} (the reader's key that reads the whole screen).
#include <iostream>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "tests/reader_ear.h"

namespace {

std::string nameOf(const std::string& key) {
  if (key == "\r") return "{Enter}";
  if (key == "\x1b") return "{Esc}";
  if (key == " ") return "{Space}";
  if (key == reader_ear::kLeft) return "{Left}";
  if (key == reader_ear::kRight) return "{Right}";
  if (key == reader_ear::kUp) return "{Up}";
  return key;  // a character, {CapsLock} or {ReadScreen}
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> entries(argv + 1, argv + argc);
  reader_ear::Player player(entries);
  std::vector<std::string> heard;
  bool wholeScreen = false;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.rfind("said ", 0) == 0) {
      heard.push_back(line.substr(5));
      continue;
    }
    if (line == "screen") {
      wholeScreen = true;
      heard.clear();
      continue;
    }
    if (line != "end" && line != "waiting") continue;
    const std::vector<std::string> keys =
        player.hear(line == "waiting" ? std::vector<std::string>{} : heard, wholeScreen && line == "end");
    heard.clear();
    wholeScreen = false;
    std::cout << "keys";
    for (const std::string& key : keys) std::cout << '\t' << nameOf(key);
    std::cout << "\ngames " << player.gamesFinished() << std::endl;
  }
  return 0;
}
