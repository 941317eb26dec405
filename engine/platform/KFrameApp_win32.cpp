// The application's window system: the main window's class and procedure, the messages
// handed to the application's handlers, splash, message box, and the console drawn
// without a renderer.
#include <windows.h>

#include "base/text/Utf.h"
#include "engine/app/KFrameApp.h"
#include "engine/window/AppWindowBase.h"

namespace Korvo {
namespace {

// The application the window procedure calls; set at window creation.
CKFrameApp* windowApp = nullptr;

// The main window: resizable with a maximize box, or of a fixed size; with a caption.
constexpr DWORD ResizableStyle = WS_VISIBLE | WS_DLGFRAME | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
// Neither style holds the whole of WS_CAPTION; CreateMainWindow adds it before it works out the
// outer size.
constexpr DWORD FixedSizeStyle = WS_VISIBLE | WS_SYSMENU;
constexpr DWORD MainWindowExStyle = WS_EX_WINDOWEDGE;
static_assert(ResizableStyle == 0x104D0000u && FixedSizeStyle == 0x10080000u, "the main window's styles");

MessageResult DefaultProcedure(void*, WindowHandle window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  return DefWindowProcA(static_cast<HWND>(window), message, wParam, lParam);
}

// The app pointer is the one CreateMainWindow gave to AddHandler. The window argument is dropped,
// as HandleMessage takes the handle from the application's window.
MessageResult MainAppHandler(void* app, WindowHandle, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  return static_cast<CKFrameApp*>(app)->WindowProc(message, wParam, lParam);
}

class Win32Window : public AppWindowBase {
 public:
  Win32Window() : AppWindowBase(DefaultProcedure) {}
  void Invalidate() override {
    // InvalidateRect with a null window would invalidate every window on the desktop, hence the
    // test. FALSE leaves the background unerased before the repaint.
    if (handle) InvalidateRect(static_cast<HWND>(handle), nullptr, FALSE);
  }
};

// The cast is unchecked, so the application's window must be one made by MakeAppWindow.
Win32Window* MainWindowOf(CKFrameApp* app) { return static_cast<Win32Window*>(app->Window()); }

// Messages take one of three ways: to DefWindowProcA while no application is set, straight to the
// application while the handler chain is empty, and otherwise through the chain.
LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    windowApp = static_cast<CKFrameApp*>(create->lpCreateParams);
    // WM_NCCREATE arrives while CreateWindowExA is still running. The handle is set here because
    // HandleMessage needs it for the messages that follow before that call returns.
    if (windowApp) MainWindowOf(windowApp)->SetHandle(window);
  }
  if (!windowApp) return DefWindowProcA(window, message, wParam, lParam);
  SubclassManager& chain = MainWindowOf(windowApp)->Chain();
  // The chain is empty during creation, since CreateMainWindow adds "MainApp" only afterwards.
  if (chain.IsEmpty()) return windowApp->WindowProc(message, wParam, lParam);
  return chain.Dispatch(window, message, wParam, lParam);
}

// The window's client area filled black, ready for white text in the default GUI font
// on a transparent background; the drawing context is given back when it goes.
class BlackTextArea {
 public:
  // GetDC(nullptr) would return the whole screen's context, so a null window gives a null dc
  // instead.
  explicit BlackTextArea(HWND window) : window_(window), dc(window ? GetDC(window) : nullptr) {
    if (!dc) return;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    oldFont_ = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
  }
  ~BlackTextArea() {
    if (!dc) return;
    // The stock font must be deselected before the context is released.
    SelectObject(dc, oldFont_);
    ReleaseDC(window_, dc);
  }
  // A copy would release the same context twice.
  BlackTextArea(const BlackTextArea&) = delete;
  BlackTextArea& operator=(const BlackTextArea&) = delete;

 private:
  HWND window_;
  HGDIOBJ oldFont_ = nullptr;

 public:
  HDC dc;
  RECT client{};
};

void DrawTextLine(HDC dc, const std::string& text, int top, int right) {
  RECT line{0, top, right, top + Console::LineHeight};
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next letter.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

// The outer size of a window whose client area is width by height.
SIZE OuterSize(int width, int height, DWORD style, bool menu, DWORD exStyle) {
  RECT outer{0, 0, width, height};
  // The call moves the left and top edges below zero, so the size is a difference. With 8-pixel
  // borders and 31 pixels on top, 640 by 480 becomes (-8, -31, 648, 488), that is 656 by 519.
  AdjustWindowRectEx(&outer, style, menu, exStyle);
  return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// The top-left corner that centres a window of that size on the screen.
POINT CentredOnScreen(SIZE size) {
  // On a 1920 by 1080 primary screen, a 656 by 519 window goes to (632, 280). A window larger than
  // the screen gets a negative corner.
  return POINT{(GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2};
}

class Win32WindowSystem : public IWindowSystem {
 public:
  bool RegisterWindowClass(const std::string& className, int iconId) override;
  void* CreateMainWindow(const MainWindowParams& params, CKFrameApp& app) override;
  // Later messages go to DefWindowProcA, so the window may outlive the application object.
  void DetachApplication() override { windowApp = nullptr; }
  // Without the leading :: the method would call itself. Windows sends WM_DESTROY before this
  // returns.
  void DestroyWindow(void* window) override { ::DestroyWindow(static_cast<HWND>(window)); }
  void CentreWindow(void* window, int width, int height) override;
  DesktopSize Desktop() override { return DesktopSize{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
  std::intptr_t HandleMessage(CKFrameApp& app, unsigned message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
  std::string CommandLine() override;
  void ShowSplash(void* window) override;
  void ShowMessageBox(void* window, const char* text, const char* caption) override {
    MessageBoxA(static_cast<HWND>(window), text, caption, MB_OK);
  }
  void PostQuit() override { PostQuitMessage(0); }
  // Clears the whole update region; until that is done, Windows keeps generating WM_PAINT.
  void Validate(void* window) override { ValidateRect(static_cast<HWND>(window), nullptr); }
  void PaintBlank(void* window, bool black) override;
  void DrawConsole(void* window, const Console& console) override;
  // A null cursor hides the pointer.
  void ShowArrowCursor(bool arrow) override { SetCursor(arrow ? LoadCursorW(nullptr, IDC_ARROW) : nullptr); }
};

}  // namespace

std::unique_ptr<IAppWindow> MakeAppWindow() { return std::make_unique<Win32Window>(); }

IWindowSystem& SystemWindowSystem() {
  static Win32WindowSystem windows;
  return windows;
}

bool Win32WindowSystem::RegisterWindowClass(const std::string& className, int iconId) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  // The whole client area is repainted when its width or height changes. The background brush
  // stays null, so DefWindowProcA erases nothing.
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = FrameWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = className.c_str();
  return RegisterClassA(&windowClass) != 0;
}

// Passes the application through the creation parameter to FrameWindowProc, then installs it as
// the chain's first handler here. The style has WS_VISIBLE, so the application must be ready for
// messages such as WM_SIZE before this returns.
void* Win32WindowSystem::CreateMainWindow(const MainWindowParams& params, CKFrameApp& app) {
  const DWORD style = (params.fixedSize ? FixedSizeStyle : ResizableStyle) | WS_CAPTION;
  const SIZE outer = OuterSize(params.width, params.height, style, false, MainWindowExStyle);
  const POINT at = CentredOnScreen(outer);
  HWND handle = CreateWindowExA(0, params.className.c_str(), params.caption.c_str(), style, at.x, at.y, outer.cx,
                                outer.cy, nullptr, nullptr, GetModuleHandleA(nullptr), &app);
  if (handle) MainWindowOf(&app)->Chain().AddHandler("MainApp", &app, MainAppHandler);
  // On failure this stores null, clearing a handle that WM_NCCREATE may have set.
  MainWindowOf(&app)->SetHandle(handle);
  return handle;
}

void Win32WindowSystem::CentreWindow(void* window, int width, int height) {
  HWND handle = static_cast<HWND>(window);
  // Width and height are for the client area, so the frame is computed from the window's current
  // styles and menu.
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_EXSTYLE));
  const SIZE outer = OuterSize(width, height, style, GetMenu(handle) != nullptr, exStyle);
  const POINT at = CentredOnScreen(outer);
  RECT now;
  GetWindowRect(handle, &now);
  // An unchanged position and size are left alone, which avoids needless size and move messages.
  if (now.left != at.x || now.top != at.y || now.right - now.left != outer.cx || now.bottom - now.top != outer.cy)
    SetWindowPos(handle, nullptr, at.x, at.y, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string Win32WindowSystem::CommandLine() {
  const wchar_t* line = GetCommandLineW();
  std::u16string wide;
  // Characters are copied as UTF-16 units, so surrogate pairs stay whole for the conversion. A
  // null line gives an empty string.
  for (; line && *line; ++line) wide.push_back(static_cast<char16_t>(*line));
  return Qor::Utf16ToUtf8(wide);
}

void Win32WindowSystem::ShowSplash(void* window) {
  HWND handle = static_cast<HWND>(window);
  if (!handle) return;
  {
    // The inner block releases the drawing context before UpdateWindow, which can run the
    // application's OnPaint at once.
    BlackTextArea area(handle);
    DrawTextA(area.dc, "loading...", -1, &area.client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  UpdateWindow(handle);
}

void Win32WindowSystem::PaintBlank(void* window, bool black) {
  HWND handle = static_cast<HWND>(window);
  PAINTSTRUCT paint;
  // BeginPaint also validates the update region, so no separate Validate is needed; only the part
  // due for repainting is filled.
  HDC dc = BeginPaint(handle, &paint);
  FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
  EndPaint(handle, &paint);
}

void Win32WindowSystem::DrawConsole(void* window, const Console& console) {
  // This draws through GetDC, which leaves the update region as it was. A caller answering
  // WM_PAINT must also call Validate.
  BlackTextArea area(static_cast<HWND>(window));
  if (!area.dc) return;
  for (const ConsoleRow& row : console.Rows(area.client.bottom))
    DrawTextLine(area.dc, row.text, row.top, area.client.right);
}

// Cases that return have settled the message; those that break also let DefWindowProcA act on it.
std::intptr_t Win32WindowSystem::HandleMessage(CKFrameApp& app, unsigned message, std::uintptr_t wParam,
                                               std::intptr_t lParam) {
  switch (message) {
    case WM_DESTROY:
      app.OnWindowDestroyed();
      return 0;
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
      app.OnWindowSized();
      break;
    case WM_ACTIVATE:
      // Only the low word tells activation; the high word is the minimized flag. A wParam of
      // 0x00010000 therefore means deactivated.
      app.OnWindowActivated(LOWORD(wParam) != 0);
      break;
    case WM_PAINT:
      app.OnPaint();
      return 0;
    case WM_CLOSE:
      // DefWindowProcA would destroy the window here, so returning 0 leaves the decision to
      // OnClose.
      app.OnClose();
      return 0;
    case WM_ERASEBKGND:
      if (app.OnEraseBackground()) return 1;
      break;
    case WM_SETCURSOR:
      // Outside the client area the default procedure picks the cursor, such as the sizing arrows
      // on the border.
      if (LOWORD(lParam) != HTCLIENT) break;
      app.OnSetCursor();
      return 1;
    case WM_COPYDATA: {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // The data is valid only during this message and need not end in a zero, so its length goes
      // with it.
      if (copy) app.OnCopyData(static_cast<const char*>(copy->lpData), copy->cbData);
      return 1;
    }
    case WM_KEYDOWN:
      app.OnKeyDown(static_cast<int>(wParam));
      break;
    case WM_CHAR:
      app.OnChar(static_cast<int>(wParam));
      break;
    case WM_SYSCHAR:
      // An Alt combination that is not handled goes on to the default menu handling.
      if (app.OnSysChar(static_cast<int>(wParam))) return 0;
      break;
    case WM_GETICON:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(static_cast<HWND>(app.Window()->GetHandle()), message, wParam, lParam);
}

}  // namespace Korvo
