// PNG files of the screen: 8-bit RGB, no interlacing, every row with filter
// type 0, the image data deflated by zlib in one IDAT chunk.
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/output_file.h"
#include "console/quoted.h"
#include "render/renderer.h"

namespace render {

namespace {

// Builds a complete PNG in memory, and for writePng hands the bytes to the file writer in a single
// call. encodePng puts down the signature and then the header, image data and end chunks, an order
// the format requires. Pixels go through rawRows and deflated before appendChunk wraps them. The
// path is passed down the chain only so that an error can name it.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgb = 2;

// PNG stores its integers most significant byte first: 640 (0x280) is appended as 00 00 02 80. The
// shift must be signed, since the loop ends when it reaches -8.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void appendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the CRC leaves the length out. An index stays valid
  // when the inserts below reallocate the vector; a pointer would not.
  const std::size_t typeStart = out.size();
  // The array's fifth character is the terminating null, which must not reach the file.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> rawRows(const Picture& picture) {
  std::vector<std::uint8_t> raw;
  // One filter byte and three colour bytes per pixel: a 720x400 picture takes 400 * 2161 = 864400
  // bytes.
  raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 3 * static_cast<std::size_t>(picture.width)));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // filter type: none
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t rgb = picture.at(x, y);
      raw.push_back(static_cast<std::uint8_t>(rgb >> 16));
      raw.push_back(static_cast<std::uint8_t>(rgb >> 8));
      raw.push_back(static_cast<std::uint8_t>(rgb));
    }
  }
  return raw;
}

std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& raw, const std::string& path) {
  // The worst-case size, so the buffer has room for data that does not shrink. compress2 then
  // overwrites size with the length really used, and the resize below trims to it.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw console::ConsoleError("cannot write PNG file " + console::quoted(path) + ": compression failed");
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> encodePng(const Picture& picture, const std::string& path) {
  std::vector<std::uint8_t> header;
  appendBigEndian(header, static_cast<std::uint32_t>(picture.width));
  appendBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});  // deflate, adaptive filters, no interlace

  std::vector<std::uint8_t> file(kSignature.begin(), kSignature.end());
  appendChunk(file, "IHDR", header);
  appendChunk(file, "IDAT", deflated(rawRows(picture), path));
  appendChunk(file, "IEND", {});
  return file;
}

}  // namespace

std::vector<std::uint8_t> pngBytes(const Picture& picture) { return encodePng(picture, "in memory"); }

void writePng(const Picture& picture, const std::string& path) {
  const auto fail = [&](const std::string& reason) {
    return console::ConsoleError("cannot write PNG file " + console::quoted(path) + ": " + reason);
  };
  // Picture::at indexes without a bounds check, so the pixel count must match before rawRows runs.
  // The signs are tested first, as a negative width would turn into a huge unsigned number in the
  // product.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
    throw fail("the picture is empty or malformed");
  const std::vector<std::uint8_t> bytes = encodePng(picture, path);
  console::writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          "PNG file");
}

}  // namespace render
