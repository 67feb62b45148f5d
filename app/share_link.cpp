/*
 * Turns a session's text into a page link and back. shareLink checks the address, has
 * shareFragment deflate and encode the text, then refuses a fragment over the limit.
 * sessionFromFragment runs the reverse path, checking the length before it decodes and the size
 * while it inflates. Both directions rely on the same alphabet and on deflate data without a zlib
 * header, so a change to either must be made on both sides.
 */
#include "app/share_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "console/errors.h"
#include "console/quoted.h"

namespace app {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes become four characters; a short last group gets two or three and no "=" padding. The
// single byte 0xFF gives the values 63 and 48, so "_w".
std::string base64url(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t triple = (a << 16) | (b << 8) | c;
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    if (i + 1 < bytes.size()) out += kAlphabet[(triple >> 6) & 63];
    if (i + 2 < bytes.size()) out += kAlphabet[triple & 63];
  }
  return out;
}

std::vector<std::uint8_t> fromBase64url(const std::string& text) {
  std::array<int, 256> value{};
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
  // Two, three or four characters end a group; one alone carries six bits, too few for a byte.
  if (text.size() % 4 == 1) throw console::ConsoleError("the link's session is cut short");
  std::vector<std::uint8_t> out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    const int v = value[static_cast<unsigned char>(c)];
    if (v < 0) throw console::ConsoleError("the link's session has a character base64url has not");
    bits = (bits << 6) | static_cast<std::uint32_t>(v);
    count += 6;
    // `count` is how many low bits of `bits` are not yet written out. For "_w" it reaches 12, the
    // byte 0xFF goes out and four filler bits stay behind, dropped at the end. Older bits shifted
    // off the top were already written.
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

}  // namespace

std::string shareFragment(const std::string& sessionText) {
  z_stream stream{};
  // Raw deflate (negative window bits), at the best compression.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
    throw console::ConsoleError("cannot compress the session for a link");
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete the
  // stream.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(sessionText.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sessionText.data()));
  stream.avail_in = static_cast<uInt>(sessionText.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw console::ConsoleError("cannot compress the session for a link");
  return base64url(out);
}

std::string sessionFromFragment(const std::string& fragment) {
  if (fragment.size() > kLongestShareFragment)
    throw console::ConsoleError("the link is too long to be a shared session");
  const std::vector<std::uint8_t> packed = fromBase64url(fragment);
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) throw console::ConsoleError("cannot read the link's session");
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string text;
  std::array<char, 16384> chunk{};
  int result = Z_OK;
  while (result == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(chunk.data(), chunk.size() - stream.avail_out);
    // Checked after each chunk, so a small fragment that inflates enormously stops at most one
    // chunk past the limit. The error code only ends the loop; the size test after it picks the
    // message.
    if (text.size() > kLargestSharedSession) result = Z_MEM_ERROR;
    if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
  }
  inflateEnd(&stream);
  if (text.size() > kLargestSharedSession)
    throw console::ConsoleError("the link's session is larger than a session may be");
  // Input that runs out before the stream's end, an empty fragment included, lands here.
  if (result != Z_STREAM_END) throw console::ConsoleError("the link's session is damaged");
  return text;
}

std::string shareLink(const std::string& base, const std::string& sessionText) {
  const bool web = base.starts_with("https://") || base.starts_with("http://");
  // The cast keeps UTF-8 bytes above 0x7F from counting as negative, and so as blanks. A "#" in
  // the base would start the fragment too early.
  bool clean = true;
  for (const char c : base)
    if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F' || c == '#' || c == '"' || c == '<' || c == '>')
      clean = false;
  if (!web || !clean)
    throw console::ConsoleError("--share-link: \"" + console::quoted(base) +
                                "\" is no page address a link can start with (https://..., no #, blanks or quotes)");
  const std::string fragment = shareFragment(sessionText);
  if (fragment.size() > kLongestShareFragment)
    throw console::ConsoleError("--share-link: the session is too long for a link (" + std::to_string(fragment.size()) +
                                " characters; a link holds at most " + std::to_string(kLongestShareFragment) + ")");
  return base + "#s=" + fragment;
}

}  // namespace app
