#pragma once
// Decimal and hexadecimal texts of integers, and the lenient number readers used for
// XML attributes, theme colours and asset values.

#include <cstdint>
#include <string>

namespace Qor {

// Decimal text; a negative value gives "-" and the digits of its magnitude.
std::string IntToString(std::int64_t value);
// Upper-case hexadecimal text, left-padded with '0' to width digits (never cut); width 0
// gives the text without leading zeros ("0" for 0).
std::string IntToHex(std::uint64_t value, unsigned width);

// Reads an integer: "0x" and '#' select base 16, otherwise base 16 when base is 16 and
// base 10 for any other base. Leading blanks are skipped; reading stops at the first
// character that cannot belong to the number. A decimal value beyond the 64-bit range
// stops at the largest value of its sign; hexadecimal keeps the low 64 bits.
std::int64_t StringToInt(const std::string& text, int base);
// StringToInt taken as 32 bits.
std::int32_t StringToInt32(const std::string& text, int base);
// As StringToInt with base 10, except that a '-' after the first digit ends the number.
std::int64_t StringToNumber(const std::string& text);
// Reads a decimal fraction: blanks are skipped anywhere, every '-' flips the sign, an
// 'e' or 'E' introduces a power of ten (itself optionally signed).
double StringToFloat(const std::string& text);

}  // namespace Qor
