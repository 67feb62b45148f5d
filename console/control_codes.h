// The control codes the console acts on when text is written (the Enter key
// types the carriage return).
#pragma once

#include <cstdint>

namespace console::control {

inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kHome = 11;
inline constexpr std::uint8_t kFormFeed = 12;        // clears the screen
inline constexpr std::uint8_t kCarriageReturn = 13;  // also the Enter key
inline constexpr std::uint8_t kCursorRight = 28;
inline constexpr std::uint8_t kCursorLeft = 29;
inline constexpr std::uint8_t kCursorUp = 30;
inline constexpr std::uint8_t kCursorDown = 31;

}  // namespace console::control
