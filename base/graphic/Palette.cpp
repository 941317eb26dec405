/*
 * Stores colours as one flat run of bytes, so entry i starts at byte 3 x i. Single channels are
 * read through Channel, which checks the index as SetColor does, while the colour search walks the
 * bytes directly.
 */
#include "base/graphic/Palette.h"

#include <cstdlib>

#include "base/io/IOStream.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {

bool Palette::Create(std::uint32_t count) {
  entries_.assign(std::size_t{count} * 3, 0);
  return true;
}

bool Palette::LoadAt(IIOStream& stream) {
  constexpr std::uint32_t kBytes = 256 * 3;
  // The data goes into a separate vector that is swapped in only after all 768 bytes have arrived.
  std::vector<std::uint8_t> loaded(kBytes);
  if (!stream.IsOpen() || stream.ReadBlock(loaded.data(), kBytes) != kBytes) {
    DebugLogError("Fehler: Palette.LoadAt Could'nt load Palette.");
    return false;
  }
  entries_.swap(loaded);
  return true;
}

bool Palette::SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (entries_.empty()) {
    DebugLogError("Fehler: Palette.SetColor Keine Palette da.");
    return false;
  }
  // The cast turns -1 into 4294967295, so one comparison rejects both negative and too large
  // indices.
  if (static_cast<std::uint32_t>(index) >= Count()) {
    DebugLogF("Palette::SetColor Index out of bounds (%d>%d)\n", index, static_cast<int>(Count()));
    return false;
  }
  std::uint8_t* entry = &entries_[static_cast<std::size_t>(index) * 3];
  entry[0] = red;
  entry[1] = green;
  entry[2] = blue;
  return true;
}

// The two names serve only the log lines; `channel` is the byte offset within the entry.
std::uint8_t Palette::Channel(int index, int channel, const char* name, const char* germanName) const {
  if (entries_.empty()) {
    DebugLogError("Fehler: Palette.Get%s Keine Palette da.", germanName);
    return 0;
  }
  if (static_cast<std::uint32_t>(index) >= Count()) {
    DebugLogF("Palette::%s Index out of bounds (%d > %d)", name, index, static_cast<int>(Count()));
    return 0;
  }
  return entries_[static_cast<std::size_t>(index) * 3 + channel];
}

std::uint8_t Palette::Red(int index) const { return Channel(index, 0, "Red", "Red"); }
std::uint8_t Palette::Green(int index) const { return Channel(index, 1, "Green", "Green"); }
std::uint8_t Palette::Blue(int index) const { return Channel(index, 2, "Blue", "Blue"); }

std::uint32_t Palette::ColorRGB(int index) const {
  return (std::uint32_t{Red(index)} << 16) | (std::uint32_t{Green(index)} << 8) | Blue(index);
}

std::uint32_t Palette::FindNearestColor(std::uint32_t rgb) const {
  const int red = (rgb >> 16) & 0xFF;
  const int green = (rgb >> 8) & 0xFF;
  const int blue = rgb & 0xFF;
  const std::uint32_t count = Count();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = &entries_[i * 3];
    if (e[0] == red && e[1] == green && e[2] == blue) return i;
  }
  // Only entries whose channel differences add up to less than 315 can win. With black at 0 and
  // white at 1, 0xC0C0C0 is 3 x 189 = 567 from white and gives 1, but 0x808080 is 1152 from black
  // and 1143 from white, so neither counts and the result is 0.
  constexpr int kFarthest = 945;
  int best = kFarthest;
  std::uint32_t bestIndex = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = &entries_[i * 3];
    const int distance = 3 * (std::abs(e[0] - red) + std::abs(e[1] - green) + std::abs(e[2] - blue));
    if (distance < best) {
      best = distance;
      bestIndex = i;
    }
  }
  return bestIndex;
}

}  // namespace Qor::Graphic
