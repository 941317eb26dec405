#pragma once
// The bounds of the numbers a description gives, applied where they are read: whatever
// a description says, the geometry and ranges built from it leave the arithmetic on
// them (sums of positions and sizes, spans of ranges, steps past either end) inside
// 32 bits. Each kind of number has one helper, which takes the whole 64-bit value read
// from the attribute.

#include <cstdint>

namespace Qor::Strings {
class XMLElement;
}

namespace GUI {

// Positions lie within +-kDescribedExtent and sizes within 0 to kDescribedExtent: four
// times the widest screen, and a sum of tens of thousands of them still fits.
constexpr std::int32_t kDescribedExtent = 32767;
// The ends of a range, its span and counts of its units lie within +-kDescribedRangeLimit:
// half of what 32 bits hold, so that a position stepped past either end still fits.
constexpr std::int32_t kDescribedRangeLimit = 1 << 30;

struct DescribedRange {
  std::int32_t min;
  std::int32_t max;
};

// The attribute as a whole decimal (or "0x" hexadecimal) number, 0 when it is missing.
std::int64_t DescribedNumber(const Qor::Strings::XMLElement& element, const char* key);

// A position (X, Y): clamped to +-kDescribedExtent.
std::int32_t DescribedCoordinate(std::int64_t value);
// A length in pixels (a width, a height, a thumb, a caption strip, an item): clamped to
// 0 to kDescribedExtent.
std::int32_t DescribedSize(std::int64_t value);
// A number of units of a range or of characters: clamped to 0 to kDescribedRangeLimit.
std::int32_t DescribedCount(std::int64_t value);
// Both ends clamped to +-kDescribedRangeLimit; a span wider than that keeps the minimum
// and brings the maximum in, on whichever side of the minimum it lies.
DescribedRange DescribedRangeOf(std::int64_t min, std::int64_t max);

}  // namespace GUI
