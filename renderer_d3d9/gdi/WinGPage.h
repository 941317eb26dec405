#pragma once
// A drawing page that Windows GDI draws into as well: a DIB section selected into the
// page's own memory device context, so GDI text lands in pixels the renderer reads.
// Win32 only (WinGPage_win32.cpp).

#include <cstdint>

#include "renderer_d3d9/gdi/GFXPage.h"

namespace Qor::Graphic {

// Field for field the Win32 logical palette of 256 entries (red, green, blue, flags).
struct LogPalette256 {
  std::uint16_t version = 0x300;
  std::uint16_t count = 256;
  std::uint8_t entries[256][4] = {};
};

class WinGPage : public GFXPage {
 public:
  WinGPage();
  ~WinGPage();

  // Makes the page's DIB section; width and height both 0 become 1 by 1. False (logged)
  // for an unsupported depth or when GDI refuses.
  bool Create(void* ownerWindow, int pageWidth, int pageHeight, int pageDepth);
  // Frees the DIB section, the device context and the palette.
  void Release();

  void SetPalette(const Palette* colours) override;
  void GetPalette(Palette* colours) override;

  LogPalette256 logPalette;
};

}  // namespace Qor::Graphic
