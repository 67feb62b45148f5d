#include "tools/soak/helpers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "console/cp437.h"
#include "console/keyboard.h"
#include "console/screen_text.h"
#include "programs/eight/eight.h"
#include "programs/skorvate/skorvate.h"
#include "programs/vovezu/vovezu.h"

namespace soak {
namespace {

constexpr int kEightPromptRow = 13;
constexpr int kVovezuPromptRow = 23;
constexpr int kCapitalsRequestRow = 24;  // "Sätt på CAPS LOCK !"
constexpr int kGuardQuestionRow = 17;    // "Ditt val" at the foot of the launch guard's box
constexpr double kGuardEndChance = 0.3;  // back to the operating system; else to the menu

// At EIGHT's prompt: mark the first card that may be played and play it
// (naming spades for an eight), or draw when none may.
std::vector<std::string> eightKeys(const eight::Eight& game, const console::Screen& screen) {
  if (game.turn != eight::Side::Player || game.tableCard.empty()) return {};
  if (console::rowText(screen, kEightPromptRow).find("Välj:") == std::string::npos) return {};
  for (int i = 1; i <= game.playerHand.count; ++i) {
    const eight::Card card = game.playerHand.cards[static_cast<std::size_t>(i)];
    const eight::Verdict verdict = eight::judgeCard(card, game.tableRank, game.tableSuit);
    if (verdict == eight::Verdict::Refuse) continue;
    std::vector<std::string> keys = {"S"};
    keys.insert(keys.end(), static_cast<std::size_t>(i - 1), " ");
    keys.push_back("\r");
    if (verdict == eight::Verdict::NameSuit) keys.push_back("S");
    return keys;
  }
  return {"D"};
}

// At VOVEZU's move prompt: complete a line of three crosses, or else take
// the cell that most builds on the lines the computer has not yet spoilt.
std::vector<std::string> vovezuKeys(const vovezu::Vovezu& game, const console::Screen& screen) {
  const std::string prompt = console::rowText(screen, kVovezuPromptRow);
  if (prompt.find("Ditt drag") == std::string::npos || prompt.find("...") == std::string::npos) return {};
  std::array<int, vovezu::kCellCount + 1> worth{};
  for (int line = 1; line <= vovezu::kLineCount; ++line) {
    int crosses = 0;
    int noughts = 0;
    for (const int cell : vovezu::winningLine(line)) {
      crosses += game.cells[static_cast<std::size_t>(cell)] == vovezu::kCross;
      noughts += game.cells[static_cast<std::size_t>(cell)] == vovezu::kNought;
    }
    if (noughts > 0) continue;
    for (const int cell : vovezu::winningLine(line))
      worth[static_cast<std::size_t>(cell)] += crosses == 3 ? 1000 : (crosses + 1) * (crosses + 1);
  }
  int best = 0;
  for (int cell = 1; cell <= vovezu::kCellCount; ++cell)
    if (game.cells[static_cast<std::size_t>(cell)] == vovezu::kEmpty &&
        (best == 0 || worth[static_cast<std::size_t>(cell)] > worth[static_cast<std::size_t>(best)]))
      best = cell;
  if (best == 0) return {};
  const vovezu::Coordinates at = vovezu::coordinatesOf(best);
  return {std::to_string(at.row), std::to_string(at.column), std::to_string(at.board)};
}

// In SKORVATE's flight: head for the pad at a height, then sink onto it
// slowly. An empty key is a moment in which the pilot types nothing.
std::vector<std::string> pilotKeys(const skorvate::Skorvate& game, const console::Screen& screen) {
  if (screen.mode != console::ScreenMode::Graphics) return {};
  const std::string up = console::extendedKey(console::keycode::kUp);
  const float padCentre = (skorvate::kPadLeftX + skorvate::kPadRightX) / 2.0f;
  const float offset = padCentre - game.landerX;
  if (std::abs(offset) < 12.0f && std::abs(game.speedX) < 0.5f) {
    const float sinkSpeed = game.landerY < 150.0f ? 1.1f : 0.6f;  // brake over the last stretch
    return {game.speedY > sinkSpeed ? up : std::string()};
  }
  // Cruise above the hills between the start and the pad, falling no faster
  // than allows a stop there: low and fast while the record is still the one
  // every run starts with, high and safe once the player holds it.
  const float cruiseY = game.recordScore == skorvate::kStartRecordScore ? 150.0f : 90.0f;
  const float allowedFall = std::clamp((cruiseY - game.landerY) / 20.0f, 0.1f, 1.8f);
  if (game.speedY > allowedFall) return {up};
  const float wantedSpeedX = std::clamp(offset / 30.0f, -2.0f, 2.0f);
  if (game.speedX < wantedSpeedX - 0.2f) return {console::extendedKey(console::keycode::kRight)};
  if (game.speedX > wantedSpeedX + 0.2f) return {console::extendedKey(console::keycode::kLeft)};
  return {std::string()};
}

}  // namespace

std::vector<Stroke> answerToScreen(const console::Screen& screen, Typist& typist) {
  if (console::rowText(screen, kCapitalsRequestRow).find("CAPS LOCK") != std::string::npos)
    return {Stroke{Stroke::Kind::CapsLock, {}}};
  if (console::rowText(screen, kGuardQuestionRow).find("Ditt val") != std::string::npos)
    return {Stroke{Stroke::Kind::Key, typist.chance(kGuardEndChance) ? "1" : "2"}};
  return {};
}

std::vector<Stroke> sensibleStrokes(const frame::Program& program, const console::Screen& screen) {
  std::vector<std::string> keys;
  if (const auto* game = dynamic_cast<const eight::Eight*>(&program)) keys = eightKeys(*game, screen);
  if (const auto* game = dynamic_cast<const skorvate::Skorvate*>(&program)) keys = pilotKeys(*game, screen);
  if (const auto* game = dynamic_cast<const vovezu::Vovezu*>(&program)) keys = vovezuKeys(*game, screen);
  std::vector<Stroke> strokes;
  for (std::string& key : keys) strokes.push_back(Stroke{Stroke::Kind::Key, std::move(key)});
  return strokes;
}

}  // namespace soak
