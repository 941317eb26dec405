/*
 * Backs a drawing page with a GDI bitmap, so that GDI and the pixel code of the base class write
 * to the same memory. The constructor prepares the logical palette; Create then makes the device
 * context and the DIB section, selects one into the other and clears the page. SetPalette and
 * GetPalette work on the logical palette, and SetPalette also passes the colours on to the bitmap.
 * Release undoes Create in the order GDI needs and serves Create and the destructor as well.
 */
#include "renderer_d3d9/gdi/WinGPage.h"

#include <windows.h>

#include <cstring>

#include "base/graphic/Palette.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {

namespace {

static_assert(sizeof(PALETTEENTRY) == 4, "palette entries are four bytes");

// The cast relies on LogPalette256 having the layout of LOGPALETTE: two 16-bit fields, then the
// four-byte entries that the assertion above checks.
LOGPALETTE* AsLogPalette(LogPalette256& palette) { return reinterpret_cast<LOGPALETTE*>(&palette); }

// A GDI palette from the first count entries of the logical palette.
HPALETTE MakePalette(LogPalette256& palette, std::uint16_t count) {
  const std::uint16_t kept = palette.count;
  // CreatePalette takes the number of entries from the structure itself, so the count is changed
  // for the call and put back afterwards.
  palette.count = count;
  HPALETTE made = CreatePalette(AsLogPalette(palette));
  palette.count = kept;
  return made;
}

// The header with a colour table of palette indexes, as many as a depth of 8 bits or
// fewer needs (GDI reads 2 to the depth of them).
struct IndexedBitmapInfo {
  BITMAPINFOHEADER header;
  WORD indexes[256];
};

void SetEntriesBlack(LogPalette256& palette, int first, int last) {
  for (int i = first; i <= last; ++i) {
    std::memset(palette.entries[i], 0, 3);
    // The flag asks GDI to give the entry a slot of its own in the system palette instead of
    // matching it to a colour already there.
    palette.entries[i][3] = PC_NOCOLLAPSE;
  }
}

}  // namespace

WinGPage::WinGPage() {
  SetEntriesBlack(logPalette, 0, 255);
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  HPALETTE made = MakePalette(logPalette, 256);
  if (made) {
    HPALETTE before = SelectPalette(screen, made, FALSE);
    RealizePalette(screen);
    // A palette must not be deleted while a device context holds it, so the earlier one is
    // selected back first.
    SelectPalette(screen, before, FALSE);
    DeleteObject(made);
  }
  // NUMCOLORS is -1 on displays of more than 8 bits per pixel, which have no system palette to
  // read.
  if (GetDeviceCaps(screen, NUMCOLORS) != -1) {
    auto* entries = reinterpret_cast<PALETTEENTRY*>(logPalette.entries);
    // Reads the first and last ten system colours, entries 0 to 9 and 246 to 255. Create at depth
    // 8 blackens only 10 to 245 and so keeps them.
    GetSystemPaletteEntries(screen, 0, 10, entries);
    GetSystemPaletteEntries(screen, 246, 10, entries + 246);
  }
  ReleaseDC(nullptr, screen);
}

WinGPage::~WinGPage() { Release(); }

bool WinGPage::Create(void* ownerWindow, int pageWidth, int pageHeight, int pageDepth) {
  if (pageWidth == 0 && pageHeight == 0) pageWidth = pageHeight = 1;
  if (!IsSupportedDepth(pageDepth)) {
    DebugLogF("WinGPage::Create Unsupported Bit Depth %d.", pageDepth);
    return false;
  }
  if (pageWidth < 0 || pageHeight < 0) {
    DebugLogError("WinGPage::Create - negative size %d x %d", pageWidth, pageHeight);
    return false;
  }
  // The argument checks come before this, so a refused size or depth keeps the old page, while a
  // GDI failure further down leaves the page empty. Owner and geometry are set after it because
  // Release clears them.
  Release();
  owner = ownerWindow;
  SetGeometry(static_cast<std::uint32_t>(pageWidth), static_cast<std::uint32_t>(pageHeight), pageDepth);

  IndexedBitmapInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = pageWidth;
  info.header.biHeight = -pageHeight;  // rows top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(pageDepth == 15 ? 16 : pageDepth);
  info.header.biCompression = BI_RGB;
  // Pixel value i stands for entry i of the device context's palette.
  for (WORD i = 0; i < 256; ++i) info.indexes[i] = i;

  HDC memory = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP section = memory ? CreateDIBSection(memory, reinterpret_cast<const BITMAPINFO*>(&info), DIB_PAL_COLORS,
                                              &bits, nullptr, 0)
                           : nullptr;
  if (!section) {
    DebugLogError("WinGPage::Create - GDI made no %d x %d page of depth %d", pageWidth, pageHeight, pageDepth);
    if (memory) DeleteDC(memory);
    ClearGeometry();
    return false;
  }
  dc = memory;
  bitmap = section;
  pixels = static_cast<std::uint8_t*>(bits);
  // The context's first bitmap is kept because Release has to select it back before the section
  // can be deleted.
  previousBitmap = SelectObject(memory, section);

  switch (pageDepth) {
    case 1:
    case 4:
      // Depth 4 has 1 << 4 = 16 colours, so entries 0 to 15 turn black and the palette gets 16
      // entries.
      SetEntriesBlack(logPalette, 0, (1 << pageDepth) - 1);
      palette = MakePalette(logPalette, static_cast<std::uint16_t>(1 << pageDepth));
      break;
    case 8:
      SetEntriesBlack(logPalette, 10, 245);
      palette = MakePalette(logPalette, 256);
      break;
    case 15:
    case 16:
      extra = 0x40000000u;
      break;
    default:
      break;
  }
  // Clears the whole page to 0. The coordinates are absolute so that offsets set earlier do not
  // shift the box.
  HLine(0, 0, static_cast<int>(width) - 1, static_cast<int>(height) - 1, 0, true);
  return true;
}

// GDI does not delete a bitmap that is still selected, so the order is: select the old one back,
// delete the section, then the context. Handles are nulled on the way, which makes a second call
// do nothing.
void WinGPage::Release() {
  if (bitmap) {
    SelectObject(static_cast<HDC>(dc), static_cast<HGDIOBJ>(previousBitmap));
    DeleteObject(static_cast<HGDIOBJ>(bitmap));
    bitmap = nullptr;
    previousBitmap = nullptr;
  }
  if (dc) DeleteDC(static_cast<HDC>(dc));
  dc = nullptr;
  if (palette) DeleteObject(static_cast<HGDIOBJ>(palette));
  palette = nullptr;
  ClearGeometry();
}

void WinGPage::SetPalette(const Palette* colours) {
  // Pages above 8 bits hold colours in the pixels themselves and have no table to set.
  if (!colours || depth > 8 || !dc) return;
  const int count = 1 << depth;
  RGBQUAD table[256] = {};
  for (int i = 0; i < count; ++i) {
    const std::uint8_t red = colours->Red(i);
    const std::uint8_t green = colours->Green(i);
    const std::uint8_t blue = colours->Blue(i);
    table[i] = RGBQUAD{blue, green, red, 0};
    logPalette.entries[i][0] = red;
    logPalette.entries[i][1] = green;
    logPalette.entries[i][2] = blue;
    logPalette.entries[i][3] = PC_NOCOLLAPSE;
  }
  // Changes the table of the section selected into dc, so pixels already drawn take the new
  // colours without being rewritten.
  SetDIBColorTable(static_cast<HDC>(dc), 0, static_cast<UINT>(count), table);
  HPALETTE made = MakePalette(logPalette, 256);
  if (palette) DeleteObject(static_cast<HGDIOBJ>(palette));
  palette = made;
}

void WinGPage::GetPalette(Palette* colours) {
  // The colours come from the logical palette, not from GDI. Depth 0 means there is no page;
  // without the test, 1 << 0 would still copy one colour.
  if (!colours || depth > 8 || depth == 0) return;
  for (int i = 0; i < (1 << depth); ++i)
    colours->SetColor(i, logPalette.entries[i][0], logPalette.entries[i][1], logPalette.entries[i][2]);
}

}  // namespace Qor::Graphic
