#include "console/using_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/cp437.h"
#include "console/errors.h"

namespace console {
namespace {

// The programs compute in single precision, and a number is shown as the
// decimal that single precision would show: 2.675 rounds to 2.68 and 0.1 + 0.2
// prints 0.3, instead of exposing the binary value a double happens to hold.
constexpr int kPrintDigits = 7;

// value = 0 when `digits` is empty; otherwise the first digit (never '0') has
// the place value 10^`exponent` and the last digit is never '0'.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  bool isZero() const { return digits.empty(); }
};

std::string utf8Quoted(std::string_view cp437) { return "\"" + toUtf8(cp437) + "\""; }

Decimal toDecimal(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
    throw ConsoleError("overflow: " + std::to_string(value) + " is beyond single precision");
  }
  const float single = static_cast<float>(value);
  Decimal d;
  if (single == 0.0f) return d;
  d.negative = single < 0.0f;
  // The shortest text that reads back as the same single: "d.ddddde+xx".
  char buf[32] = {};
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(single), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `keep` leading digits, rounding half away from zero.
void roundDigits(Decimal& d, long keep) {
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

void roundToDecimals(Decimal& d, int decimals) {
  if (!d.isZero()) roundDigits(d, static_cast<long>(d.exponent) + 1 + decimals);
}

// The digit whose place value is 10^place.
char digitAt(const Decimal& d, int place) {
  const long index = static_cast<long>(d.exponent) - place;
  if (d.isZero() || index < 0 || index >= static_cast<long>(d.digits.size())) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

// The digits ahead of the point, "" for a number below 1.
std::string integerPart(const Decimal& d) {
  std::string out;
  if (d.isZero()) return out;
  for (int place = d.exponent; place >= 0; --place) out.push_back(digitAt(d, place));
  return out;
}

std::string fractionPart(const Decimal& d, int decimals) {
  std::string out;
  for (int place = -1; place >= -decimals; --place) out.push_back(digitAt(d, place));
  return out;
}

struct NumberField {
  int intDigits = 0;  // "#" ahead of the point
  int decimals = 0;   // "#" behind the point
  bool point = false;
  bool leadingSign = false;
  bool trailingSign = false;
  std::size_t width = 0;  // characters the field covers in the template
};

// A number field starts with "#", or with a "+" directly ahead of a "#".
bool numberFieldAt(std::string_view t, std::size_t i) {
  return t[i] == '#' || (t[i] == '+' && i + 1 < t.size() && t[i + 1] == '#');
}

NumberField parseNumberField(std::string_view t, std::size_t i) {
  NumberField f;
  const std::size_t start = i;
  if (t[i] == '+') {
    f.leadingSign = true;
    ++i;
  }
  while (i < t.size() && t[i] == '#') ++f.intDigits, ++i;
  // A point belongs to the field only when digit positions follow it, so
  // that "## kort." keeps its full stop.
  if (i + 1 < t.size() && t[i] == '.' && t[i + 1] == '#') {
    f.point = true;
    ++i;
    while (i < t.size() && t[i] == '#') ++f.decimals, ++i;
  }
  if (!f.leadingSign && i < t.size() && t[i] == '+') {
    f.trailingSign = true;
    ++i;
  }
  f.width = i - start;
  return f;
}

std::string formatNumber(const NumberField& f, double value) {
  Decimal d = toDecimal(value);
  roundToDecimals(d, f.decimals);
  // A value that rounds to nothing shows no minus sign.
  const bool negative = d.negative && !d.isZero();
  const char sign = negative ? '-' : '+';

  auto compose = [&](const std::string& digitsAhead) {
    std::string body = digitsAhead;
    if (f.point) {
      body += '.';
      body += fractionPart(d, f.decimals);
    }
    if (f.leadingSign) return sign + body;
    if (f.trailingSign) return body + sign;
    return negative ? "-" + body : body;
  };
  std::string intText = integerPart(d);
  std::string text = compose(intText.empty() ? "0" : intText);
  // Below 1 the "0" ahead of the point gives way when the field is too
  // narrow for it ("#.##" shows -0.5 as "-.50").
  if (intText.empty() && f.point && text.size() > f.width) {
    std::string without = compose("");
    if (without.size() <= f.width) text = without;
  }
  if (text.size() > f.width) return "%" + text;
  return std::string(f.width - text.size(), ' ') + text;
}

[[noreturn]] void mismatch(std::string_view templ, std::size_t index, const char* wanted) {
  throw ConsoleError("formatted write " + utf8Quoted(templ) + ": value " + std::to_string(index + 1) +
                     " does not suit its field (" + wanted + " wanted)");
}

}  // namespace

std::string formatUsing(std::string_view templ, const std::vector<UsingValue>& values) {
  std::string out;
  std::size_t next = 0;  // the next value to place
  bool anyField = false;
  std::size_t i = 0;
  while (true) {
    if (i == templ.size()) {
      if (next == values.size()) break;
      if (!anyField) {
        throw ConsoleError("formatted write " + utf8Quoted(templ) + ": values given but the template has no field");
      }
      i = 0;  // values are left: the template starts over
      continue;
    }
    const char c = templ[i];
    const bool textField = c == '&' || c == '!';
    if (!textField && !numberFieldAt(templ, i)) {
      out.push_back(c);
      ++i;
      continue;
    }
    if (next == values.size()) break;
    anyField = true;
    const UsingValue& value = values[next];
    if (textField) {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr) mismatch(templ, next, "a text");
      // "!" is one character wide; an empty text leaves a blank there.
      if (c == '&')
        out += *text;
      else
        out.push_back(text->empty() ? ' ' : text->front());
      ++i;
    } else {
      const auto* number = std::get_if<double>(&value);
      if (number == nullptr) mismatch(templ, next, "a number");
      const NumberField field = parseNumberField(templ, i);
      out += formatNumber(field, *number);
      i += field.width;
    }
    ++next;
  }
  return out;
}

std::string numberText(double value) {
  Decimal d = toDecimal(value);
  roundDigits(d, kPrintDigits);
  std::string out = (d.negative && !d.isZero()) ? "-" : " ";
  if (d.isZero()) return out + "0 ";
  const long fractionDigits = static_cast<long>(d.digits.size()) - 1 - d.exponent;
  if (d.exponent < kPrintDigits && fractionDigits <= kPrintDigits) {
    const std::string intText = integerPart(d);
    out += intText.empty() ? "0" : intText;
    if (fractionDigits > 0) {
      out += '.';
      out += fractionPart(d, static_cast<int>(fractionDigits));
    }
  } else {
    // Beyond seven digits either way: d.dddddd, then the power of ten.
    out.push_back(d.digits.front());
    if (d.digits.size() > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    const int power = std::abs(d.exponent);
    out += d.exponent < 0 ? "E-" : "E+";
    if (power < 10) out.push_back('0');
    out += std::to_string(power);
  }
  return out + " ";
}

}  // namespace console
