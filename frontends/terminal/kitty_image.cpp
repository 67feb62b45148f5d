/*
 * Renders the screen to pixels, packs them as RGB bytes, compresses those with zlib, encodes the
 * result in base64 and cuts it into kitty graphics sequences. The first sequence carries the
 * picture's size and placement, later ones only the flag telling whether more follows. Showing and
 * deleting both name image 1, so the delete sequence takes away what was shown.
 */
#include "frontends/terminal/kitty_image.h"

#include <zlib.h>

#include <vector>

#include "frontends/terminal/base64.h"
#include "render/renderer.h"

namespace terminal {
namespace {

constexpr std::size_t kChunkBytes = 4096;  // the protocol's largest payload a sequence

}  // namespace

std::string kittyShowImage(const console::Screen& screen, int columns, int rows, int firstRow) {
  const render::Picture picture = render::renderScreen(screen);
  std::vector<unsigned char> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint32_t p : picture.pixels) {
    rgb.push_back(static_cast<unsigned char>(p >> 16));
    rgb.push_back(static_cast<unsigned char>(p >> 8));
    rgb.push_back(static_cast<unsigned char>(p));
  }
  // compressBound gives the worst-case size for the buffer; compress2 then writes the real size
  // back, and the buffer is cut to it.
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packedSize);
  compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  const std::string payload = base64(packed);

  std::string out;
  // A payload of 10000 characters goes out as 4096, 4096 and 1808, marked m=1, m=1 and m=0.
  for (std::size_t pos = 0; pos < payload.size() || pos == 0; pos += kChunkBytes) {
    const bool more = pos + kChunkBytes < payload.size();
    out += "\x1b_G";
    if (pos == 0) {
      // q=2 keeps the terminal from answering, since its answers would arrive among the typed
      // keys.
      out += "a=T,f=24,o=z,i=1,p=1,q=2,C=1,z=-1,s=" + std::to_string(picture.width) +
             ",v=" + std::to_string(picture.height) + ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) +
             ",";
      // Fewer rows than the screen's: only those rows of the picture.
      if (rows < console::kRows)
        out += "y=" + std::to_string(firstRow * picture.height / console::kRows) +
               ",h=" + std::to_string(rows * picture.height / console::kRows) + ",";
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
