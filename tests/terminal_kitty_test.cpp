// The graphics screen as a kitty image: the sequences carry the very picture
// the renderer makes, in chunks the protocol allows.
#include <gtest/gtest.h>
#include <zlib.h>

#include "console/console.h"
#include "frontends/headless/headless.h"
#include "frontends/terminal/kitty_image.h"
#include "render/renderer.h"
#include "tools/term_picture/replay_terminal.h"

namespace {

// Joins the payloads of all chunks, decodes and inflates them, then compares the bytes pixel by
// pixel with what renderScreen makes of the same screen.
TEST(TerminalKitty, TheImageIsTheRenderedGraphicsScreenInChunks) {
  headless::HeadlessFrontEnd frontEnd;
  console::Console con{frontEnd.device(), console::ConsoleOptions{}};
  con.setGraphicsMode();
  con.graphicsColor(1, 0);
  // The ends stay on the 320-wide screen: at i = 39 the line runs from x 273 to x 202.
  for (int i = 0; i < 40; ++i) con.line(i * 7, 0, 319 - i * 3, 199, i % 4);
  con.paint(5, 190, 2, 3);
  const std::string bytes = terminal::kittyShowImage(con.screen(), 80, 25);

  std::string payload;
  std::size_t pos = 0;
  int chunks = 0;
  bool last = false;
  while ((pos = bytes.find("\x1b_G", pos)) != std::string::npos) {
    const std::size_t semicolon = bytes.find(';', pos);
    const std::size_t end = bytes.find("\x1b\\", pos);
    ASSERT_NE(end, std::string::npos);
    const std::string keys = bytes.substr(pos + 3, semicolon - pos - 3);
    if (chunks == 0) {
      for (const char* key : {"a=T", "f=24", "o=z", "s=320", "v=200", "c=80", "r=25", "C=1", "z=-1", "q=2"})
        EXPECT_NE(keys.find(key), std::string::npos) << key << " in " << keys;
    }
    EXPECT_LE(end - semicolon - 1, 4096u);
    // Overwritten for each chunk, so after the loop it tells whether the final one carried m=0,
    // the protocol's mark for no more data.
    last = keys.find("m=0") != std::string::npos;
    payload += bytes.substr(semicolon + 1, end - semicolon - 1);
    pos = end + 2;
    ++chunks;
  }
  EXPECT_TRUE(last);
  EXPECT_GE(chunks, 1);

  // Decoded only once joined, since the chunks are cuts of one base64 text holding one zlib
  // stream.
  const std::vector<std::uint8_t> packed = replay::fromBase64(payload);
  std::vector<unsigned char> rgb(320 * 200 * 3);
  // Goes in as the buffer's capacity, 192000 bytes, and comes back as the inflated length, so a
  // short picture fails the size check.
  uLongf size = rgb.size();
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), packed.size()), Z_OK);
  ASSERT_EQ(size, rgb.size());
  const render::Picture picture = render::renderScreen(con.screen());
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // Red is in bits 16 to 23, green in 8 to 15, blue lowest: 0x55FF00 must arrive as 85, 255, 0.
    const std::uint32_t p = picture.pixels[i];
    ASSERT_EQ(rgb[3 * i], (p >> 16) & 255) << i;
    ASSERT_EQ(rgb[3 * i + 1], (p >> 8) & 255) << i;
    ASSERT_EQ(rgb[3 * i + 2], p & 255) << i;
  }
}

}  // namespace
