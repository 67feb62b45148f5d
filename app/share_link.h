// A link to the page that carries a whole session in its fragment, where no
// server sees it: BASE#s= and the session's text, raw-deflated (what the
// browser's CompressionStream("deflate-raw") makes) and in base64url. The
// page reads it back with DecompressionStream and checks it as a session file.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// The longest fragment a page takes (characters after "#s="): links longer
// than this are not shared well by messengers or mail, and a page refuses them.
inline constexpr std::size_t kLongestShareFragment = 65536;
// The most text a shared session may inflate to in the page.
inline constexpr std::size_t kLargestSharedSession = std::size_t{4} << 20;

// Throws console::ConsoleError when `base` is no http(s) address a link can
// start with, or the session does not fit in a link.
std::string shareLink(const std::string& base, const std::string& sessionText);

// The fragment alone (base64url of the raw-deflated text); for measuring.
std::string shareFragment(const std::string& sessionText);

// The session text back from a fragment; throws console::ConsoleError when
// it is not one, or inflates beyond kLargestSharedSession.
std::string sessionFromFragment(const std::string& fragment);

}  // namespace app
