/*
 * Converts integers to text and reads numbers leniently: bad input yields 0 or the part read so
 * far, not an error. The integer readers share ReadInteger, which finds prefix and base, checks
 * the first character and passes on to ReadHex or ReadDecimal. StringToFloat scans on its own and
 * knows no prefixes.
 */
#include "base/text/NumberText.h"

#include <cmath>
#include <limits>

namespace Qor {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// Tested before each multiplication, so the exponent stays below 100000 and cannot overflow an
// int.
constexpr int kMaxExponent = 9999;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reading position and base after the "0x" or '#' prefix and the leading blanks.
struct NumberStart {
  std::size_t at;
  bool hex;
};

// The prefix must come first and blanks may follow it: "0x FF" gives 255, but " 0xFF" gives 0,
// because reading stops at the 'x'.
NumberStart FindStart(const std::string& text, bool hex) {
  std::size_t at = 0;
  if (text.compare(0, 2, "0x") == 0) {
    at = 2;
    hex = true;
  } else if (!text.empty() && text[0] == '#') {
    at = 1;
    hex = true;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  return {at, hex};
}

std::int64_t ReadHex(const std::string& text, std::size_t at) {
  std::uint64_t value = 0;
  // Unsigned arithmetic drops the high digits beyond 16; "FFFFFFFFFFFFFFFF" comes back as -1.
  for (int digit; at < text.size() && (digit = HexValue(text[at])) >= 0; ++at)
    value = value * 16 + static_cast<unsigned>(digit);
  return static_cast<std::int64_t>(value);
}

// Decimal digits from at; skipMinus lets a '-' after the first character pass.
std::int64_t ReadDecimal(const std::string& text, std::size_t at, bool skipMinus) {
  bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  // The negative range reaches one further than the positive, so each sign has its own limit.
  const std::uint64_t limit =
      negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    // "1-2" reads as 12 with skipMinus and as 1 without it.
    if (c == '-' && skipMinus) continue;
    if (!IsDigit(c)) break;
    unsigned digit = static_cast<unsigned>(c - '0');
    // Tests before multiplying, so the product cannot wrap. Once at the limit, the value stays
    // there whatever digits follow.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // A magnitude of 2^63 does not fit a positive int64, so the minimum is returned directly instead
  // of being negated.
  return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
}

std::int64_t ReadInteger(const std::string& text, bool hex, bool skipMinus) {
  NumberStart start = FindStart(text, hex);
  if (start.at >= text.size()) return 0;
  char first = text[start.at];
  // Hexadecimal takes no sign: "-FF" gives 0.
  if (start.hex) return HexValue(first) >= 0 ? ReadHex(text, start.at) : 0;
  return (IsDigit(first) || first == '-') ? ReadDecimal(text, start.at, skipMinus) : 0;
}

}  // namespace

std::string IntToString(std::int64_t value) {
  // Negating as unsigned also works for the smallest int64, whose magnitude has no signed form.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return value < 0 ? "-" + digits : digits;
}

std::string IntToHex(std::uint64_t value, unsigned width) {
  std::string digits;
  do {
    unsigned byte = value & 0xFF;
    // Digits come in pairs, so 0xABC becomes "0ABC". Width 0 strips that to "ABC", while width 3
    // leaves all four digits.
    digits.insert(0, {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]});
    value >>= 8;
  } while (value != 0);
  if (width == 0) {
    std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
  }
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::int64_t StringToInt(const std::string& text, int base) { return ReadInteger(text, base == 16, true); }

std::int32_t StringToInt32(const std::string& text, int base) {
  // Keeps the low 32 bits: "0xFFFFFFFF" gives -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(StringToInt(text, base)));
}

std::int64_t StringToNumber(const std::string& text) { return ReadInteger(text, false, false); }

double StringToFloat(const std::string& text) {
  double value = 0, scale = 1;
  bool negative = false, fraction = false;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == ' ') continue;
    if (c == '-') {
      negative = !negative;
    } else if (c == '.' && !fraction) {
      fraction = true;
    } else if (IsDigit(c)) {
      if (fraction) {
        // For "1.25" scale goes to 0.1 and then 0.01, adding 0.2 and 0.05.
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else {
      break;
    }
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // Blanks are not skipped from here on: "1e 5" has exponent 0 and gives 1.
    std::size_t next = at + 1;
    bool negativeExponent = next < text.size() && text[next] == '-';
    if (next < text.size() && (text[next] == '-' || text[next] == '+')) ++next;
    int exponent = 0;
    for (; next < text.size() && IsDigit(text[next]); ++next)
      exponent = exponent >= kMaxExponent ? kMaxExponent : exponent * 10 + (text[next] - '0');
    value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
  }
  return negative ? -value : value;
}

}  // namespace Qor
