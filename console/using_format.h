// Formatted output after a template: "#" a digit position (right-aligned),
// "+" a sign position at either end of a number field, "." the decimal
// point, "&" a whole text, "!" the first character of a text; everything
// else is written as it stands. Numbers are rounded to the field; a number
// wider than its field is written in full behind a "%". Output stops at the
// first field for which no value is left; when values remain at the end of
// the template, it is used again from its start.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace console {

using UsingValue = std::variant<double, std::string>;  // a number, or code page 437 text

// Throws ConsoleError when a value does not suit its field (a text for "#",
// a number for "&"), or when values are given to a template without fields.
std::string formatUsing(std::string_view templ, const std::vector<UsingValue>& values);

// A number as a plain write shows it: a blank (or "-") for the sign, the
// shortest form up to 7 significant digits of single precision, and a
// trailing blank: " 5727 ", "-0.5 ".
std::string numberText(double value);

}  // namespace console
