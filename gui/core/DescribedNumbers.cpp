/*
 * Narrows the 64-bit numbers of a description to bounded 32-bit ones. DescribedNumber reads the
 * attribute, and the other helpers saturate its value through one clamp.
 */
#include "gui/core/DescribedNumbers.h"

#include <algorithm>

#include "base/data/XMLElement.h"
#include "base/text/NumberText.h"

namespace GUI {

namespace {

std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
}

}  // namespace

std::int64_t DescribedNumber(const Qor::Strings::XMLElement& element, const char* key) {
  return Qor::StringToInt(element.GetAttribute(key), 10);
}

std::int32_t DescribedCoordinate(std::int64_t value) { return Clamp(value, -kDescribedExtent, kDescribedExtent); }

std::int32_t DescribedSize(std::int64_t value) { return Clamp(value, 0, kDescribedExtent); }

std::int32_t DescribedCount(std::int64_t value) { return Clamp(value, 0, kDescribedRangeLimit); }

DescribedRange DescribedRangeOf(std::int64_t min, std::int64_t max) {
  const std::int32_t low = Clamp(min, -kDescribedRangeLimit, kDescribedRangeLimit);
  // The window for the maximum reaches one limit to either side of the minimum, cut to the limits
  // themselves. With L as the limit, a minimum of L and a maximum of -L give from 0 and to L, so
  // the maximum becomes 0.
  const std::int64_t from = std::max<std::int64_t>(-kDescribedRangeLimit, std::int64_t{low} - kDescribedRangeLimit);
  const std::int64_t to = std::min<std::int64_t>(kDescribedRangeLimit, std::int64_t{low} + kDescribedRangeLimit);
  return DescribedRange{low, static_cast<std::int32_t>(std::clamp(max, from, to))};
}

}  // namespace GUI
