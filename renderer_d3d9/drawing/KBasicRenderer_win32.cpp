// The Win32 side of the drawing layer: the window's styles around full-screen switches
// and the system's GUI font drawn into a page.
#include <windows.h>

#include <algorithm>
#include <cstring>

#include "renderer_d3d9/drawing/KBasicRenderer.h"
#include "renderer_d3d9/gdi/WinGPage.h"

namespace {

void ToPlacement(const Vellor::SavedPlacement& saved, WINDOWPLACEMENT& placement) {
  placement.length = sizeof(WINDOWPLACEMENT);
  placement.flags = saved.flags;
  placement.showCmd = saved.showCommand;
  placement.ptMinPosition = POINT{saved.minPosition[0], saved.minPosition[1]};
  placement.ptMaxPosition = POINT{saved.maxPosition[0], saved.maxPosition[1]};
  placement.rcNormalPosition = RECT{saved.normalRect[0], saved.normalRect[1], saved.normalRect[2], saved.normalRect[3]};
}

Vellor::SavedPlacement FromPlacement(const WINDOWPLACEMENT& placement) {
  Vellor::SavedPlacement saved;
  saved.flags = placement.flags;
  saved.showCommand = placement.showCmd;
  saved.minPosition[0] = placement.ptMinPosition.x;
  saved.minPosition[1] = placement.ptMinPosition.y;
  saved.maxPosition[0] = placement.ptMaxPosition.x;
  saved.maxPosition[1] = placement.ptMaxPosition.y;
  const RECT& r = placement.rcNormalPosition;
  saved.normalRect[0] = r.left;
  saved.normalRect[1] = r.top;
  saved.normalRect[2] = r.right;
  saved.normalRect[3] = r.bottom;
  return saved;
}

std::uint32_t StyleOf(HWND window, int which) { return static_cast<std::uint32_t>(GetWindowLongA(window, which)); }

constexpr int kPageSize = 256;
constexpr int kCellSize = 16;
// Each letter is first drawn alone on a page of this size, a cell's width and height
// in from its corner, so that the strokes reaching past where GDI starts it (the tail of
// "j", the bar of "t") or past its advance are drawn too and no neighbour is near.
constexpr int kScratchSize = 3 * kCellSize;
constexpr int kLetterOrigin = kCellSize;

// Draws the letter alone on the scratch page (seen through the view) and returns the
// first column with ink, or -1 for a letter without ink.
int DrawLetterAlone(HDC dc, const Qor::Graphic::ImageData& view, char letter) {
  PatBlt(dc, 0, 0, kScratchSize, kScratchSize, BLACKNESS);
  TextOutA(dc, kLetterOrigin, kLetterOrigin, &letter, 1);
  GdiFlush();
  for (int x = 0; x < kScratchSize; ++x)
    for (int y = 0; y < kScratchSize; ++y)
      if (view.GetPixel(x, y) & 0x7FFF) return x;
  return -1;
}

// The letter's cell of the font image receives the letter's rows from the top of its
// text line, its ink starting at the cell's left edge; whatever lies beyond the cell is cut.
void CopyLetterToCell(const Qor::Graphic::ImageData& letter, int inkLeft, Qor::Graphic::ImageData& image,
                      int code) {
  const int columns = std::min(kCellSize, kScratchSize - inkLeft);
  const int cellX = (code % 16) * kCellSize, cellY = (code / 16) * kCellSize;
  for (int row = 0; row < kCellSize; ++row)
    std::memcpy(image.PixelPointer(cellX, cellY + row), letter.PixelPointer(inkLeft, kLetterOrigin + row),
                static_cast<std::size_t>(columns) * 2);
}

}  // namespace

void KBasicRenderer::AdjustWindowForMode(void* handle, bool windowed) {
  HWND hwnd = static_cast<HWND>(handle);
  if (!hwnd) return;
  if (!windowed) {
    savedMenu = GetMenu(hwnd);
    SetMenu(hwnd, nullptr);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd, &placement);
    savedPlacement = FromPlacement(placement);
    savedStyle = StyleOf(hwnd, GWL_STYLE);
    savedExStyle = StyleOf(hwnd, GWL_EXSTYLE) & ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto logStyles = [&](const char* line) {
    LogCategory(Vellor::kCategoryFull, "%s", line);
    LogCategory(Vellor::kCategoryFull, "Actual Window Styles %x", StyleOf(hwnd, GWL_STYLE));
    LogCategory(Vellor::kCategoryFull, "Actual Window ExStyles %x", StyleOf(hwnd, GWL_EXSTYLE));
  };
  logStyles("AdjustWindowForMode Windowed");
  LogCategory(Vellor::kCategoryFull, "Stored Window Styles %x", savedStyle);
  LogCategory(Vellor::kCategoryFull, "Stored Window ExStyles %x", savedExStyle);
  savedExStyle &= ~static_cast<std::uint32_t>(WS_EX_TOPMOST);
  WINDOWPLACEMENT placement{};
  ToPlacement(savedPlacement, placement);
  SetWindowPlacement(hwnd, &placement);
  SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(savedStyle));
  SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG>(savedExStyle));
  logStyles("AdjustWindowForMode Windowed after setting styles");
  SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
  SetMenu(hwnd, static_cast<HMENU>(savedMenu));
  logStyles("AdjustWindowForMode Windowed done");
}

bool KBasicRenderer::DrawDefaultFontImage(Qor::Graphic::ImageData& image) {
  using Qor::Graphic::ImageFormat;
  Qor::Graphic::WinGPage scratch;
  if (!scratch.Create(window, kScratchSize, kScratchSize, 16)) return false;
  Qor::Graphic::ImageData letter;
  if (!letter.AttachData(kScratchSize, kScratchSize, scratch.pitch, ImageFormat::X1R5G5B5, scratch.pixels) ||
      !image.CreateData(kPageSize, kPageSize, ImageFormat::X1R5G5B5))
    return false;
  HDC dc = static_cast<HDC>(scratch.DeviceContext());
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  for (int code = 0; code < 256; ++code) {
    const int inkLeft = DrawLetterAlone(dc, letter, static_cast<char>(code));
    if (inkLeft >= 0) CopyLetterToCell(letter, inkLeft, image, code);
  }
  return true;
}
