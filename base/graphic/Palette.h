#pragma once
// Colour table of the indexed pixel formats: entries of three bytes red, green, blue.

#include <cstdint>
#include <vector>

namespace Qor {
class IIOStream;
}

namespace Qor::Graphic {

class Palette {
 public:
  // 256 black entries.
  Palette() : Palette(256) {}
  // `count` black entries (0 gives an empty palette).
  explicit Palette(std::uint32_t count) { Create(count); }

  void Free() { entries_.clear(); }
  // `count` black entries in place of the old ones.
  bool Create(std::uint32_t count);

  std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size() / 3); }
  // The entries, three bytes each; null when there are none.
  std::uint8_t* Entries() { return entries_.empty() ? nullptr : entries_.data(); }
  const std::uint8_t* Entries() const { return entries_.empty() ? nullptr : entries_.data(); }

  // 256 entries read from the stream as one block of 768 bytes (red, green, blue each).
  // False and a log line when the stream is not open or ends early; the palette is then unchanged.
  bool LoadAt(IIOStream& stream);

  // False and a log line for an index (taken without sign) outside the palette.
  bool SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // The channel of an entry; 0 and a log line for an index outside the palette.
  std::uint8_t Red(int index) const;
  std::uint8_t Green(int index) const;
  std::uint8_t Blue(int index) const;
  // Entry as 0xRRGGBB, read through Red, Green and Blue.
  std::uint32_t ColorRGB(int index) const;

  // The first entry equal to the colour (0xRRGGBB); else the nearest entry by
  // 3 x (|dr| + |dg| + |db|) when that distance is below 945 (earlier wins a tie); else 0.
  std::uint32_t FindNearestColor(std::uint32_t rgb) const;

 private:
  std::uint8_t Channel(int index, int channel, const char* name, const char* germanName) const;

  std::vector<std::uint8_t> entries_;
};

}  // namespace Qor::Graphic
