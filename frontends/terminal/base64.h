// Base64 as the terminals' image protocols carry their payloads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace terminal {

// Packs three bytes at a time into 24 bits and writes them as four six-bit digits. Bytes lacking
// at the end count as zero and show as '=': "Ma" gives "TWE=". Empty data gives an empty string.
inline std::string base64(const std::vector<std::uint8_t>& data) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const unsigned v =
        (data[i] << 16) | ((i + 1 < data.size() ? data[i + 1] : 0) << 8) | (i + 2 < data.size() ? data[i + 2] : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

}  // namespace terminal
