// The Win32 side of the drawing layer: the window's styles around full-screen switches
// and the system's GUI font drawn into a page.
#include <windows.h>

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
  Qor::Graphic::WinGPage page;
  if (!page.Create(window, kPageSize, kPageSize, 16)) return false;
  HDC dc = static_cast<HDC>(page.DeviceContext());
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  for (int code = 0; code < 256; ++code) {
    const char letter = static_cast<char>(code);
    TextOutA(dc, (code % 16) * kCellSize, (code / 16) * kCellSize, &letter, 1);
  }
  GdiFlush();
  // A copy, since the page's pixels go with the page.
  Qor::Graphic::ImageData view;
  if (!view.AttachData(kPageSize, kPageSize, page.pitch, Qor::Graphic::ImageFormat::X1R5G5B5, page.pixels))
    return false;
  image = view;
  return true;
}
