// Outside text (a file's line, an argument, a path, the page's address) as
// an error message may show it: a stranger's file must not reach the terminal
// as controls, nor fill it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The characters of a quote at most; a longer one ends in an ellipsis.
inline constexpr std::size_t kQuotedCharacters = 80;

// A path a person is told so as to find the file (a screenshot's): whole.
inline constexpr std::size_t kQuotedPathCharacters = 4096;

// `text` with every control character (C0, DEL, C1, raw or as UTF-8) and
// every byte that is not UTF-8 written as an escape (\x1b, \u009b), cut
// after `most` characters with "…".
std::string quoted(std::string_view text, std::size_t most = kQuotedCharacters);

// quoted(text) between double quotes.
std::string inQuotes(std::string_view text);

}  // namespace console
