#include "frontends/terminal/kitty_image.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/renderer.h"

namespace terminal {
namespace {

constexpr std::size_t kChunkBytes = 4096;  // the protocol's largest payload a sequence

std::string base64(const std::vector<unsigned char>& data) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < data.size(); i += 3) {
    const unsigned v = (data[i] << 16) | ((i + 1 < data.size() ? data[i + 1] : 0) << 8) |
                       (i + 2 < data.size() ? data[i + 2] : 0);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < data.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < data.size() ? kDigits[v & 63] : '=';
  }
  return out;
}

bool envIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v && std::strcmp(v, value) == 0;
}

}  // namespace

bool kittyGraphicsWanted() {
  if (std::getenv("TMUX") || envIs("TERM", "screen")) return false;
  if (envIs("KAVALUNA_TERMINAL_GRAPHICS", "kitty")) return true;
  if (envIs("KAVALUNA_TERMINAL_GRAPHICS", "blocks")) return false;
  return envIs("TERM", "xterm-kitty") || std::getenv("KITTY_WINDOW_ID") != nullptr;
}

std::string kittyShowImage(const console::Screen& screen, int columns, int rows) {
  const render::Picture picture = render::renderScreen(screen);
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint32_t p : picture.pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  const std::string payload = base64(packed);

  std::string out;
  for (std::size_t pos = 0; pos < payload.size() || pos == 0; pos += kChunkBytes) {
    const bool more = pos + kChunkBytes < payload.size();
    out += "\x1b_G";
    if (pos == 0) {
      out += "a=T,f=24,o=z,i=1,p=1,q=2,C=1,z=-1,s=" + std::to_string(picture.width) +
             ",v=" + std::to_string(picture.height) + ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",";
    }
    out += more ? "m=1;" : "m=0;";
    out += payload.substr(pos, kChunkBytes);
    out += "\x1b\\";
    if (payload.empty()) break;
  }
  return out;
}

std::string kittyDeleteImage() { return "\x1b_Ga=d,d=i,i=1,q=2\x1b\\"; }

}  // namespace terminal
