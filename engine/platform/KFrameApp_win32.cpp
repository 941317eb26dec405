// The application's window: class, procedure, messages, splash, message box and the
// console drawn without a renderer.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "base/text/Utf.h"
#include "engine/app/KFrameApp.h"
#include "engine/window/AppWindowBase.h"

namespace Korvo {
namespace {

// The application the window procedure calls; set at window creation.
CKFrameApp* windowApp = nullptr;

constexpr int ConsoleLineStep = 14;

MessageResult DefaultProcedure(void*, WindowHandle window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  return DefWindowProcA(static_cast<HWND>(window), message, wParam, lParam);
}

MessageResult MainAppHandler(void* app, WindowHandle, unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
  return static_cast<CKFrameApp*>(app)->WindowProc(message, wParam, lParam);
}

class Win32Window : public AppWindowBase {
 public:
  Win32Window() : AppWindowBase(DefaultProcedure) {}
  void Invalidate() override {
    if (handle) InvalidateRect(static_cast<HWND>(handle), nullptr, FALSE);
  }
};

Win32Window* MainWindowOf(CKFrameApp* app) { return static_cast<Win32Window*>(app->Window()); }

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    windowApp = static_cast<CKFrameApp*>(create->lpCreateParams);
    if (windowApp) MainWindowOf(windowApp)->SetHandle(window);
  }
  if (!windowApp) return DefWindowProcA(window, message, wParam, lParam);
  SubclassManager& chain = MainWindowOf(windowApp)->Chain();
  if (chain.IsEmpty()) return windowApp->WindowProc(message, wParam, lParam);
  return chain.Dispatch(window, message, wParam, lParam);
}

// "[set]name=value" from another program: bounded by cbData, whatever the bytes hold.
void ApplyCopyData(CKFrameApp& app, const COPYDATASTRUCT* copy) {
  if (!copy || !copy->lpData || copy->cbData == 0) return;
  const char* data = static_cast<const char*>(copy->lpData);
  const std::size_t length = strnlen(data, copy->cbData - 1);
  const std::string text(data, length);
  static const std::string prefix = "[set]";
  if (text.compare(0, prefix.size(), prefix) != 0) return;
  const std::size_t equals = text.find('=', prefix.size());
  if (equals == std::string::npos) return;
  app.SetValue(text.substr(prefix.size(), equals - prefix.size()), text.substr(equals + 1));
  app.Window()->Invalidate();
}

// The window's client area filled black, ready for white text in the default GUI font
// on a transparent background; the drawing context is given back when it goes.
class BlackTextArea {
 public:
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
    SelectObject(dc, oldFont_);
    ReleaseDC(window_, dc);
  }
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
  RECT line{0, top, right, top + ConsoleLineStep};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

std::unique_ptr<IAppWindow> MakeAppWindow() { return std::make_unique<Win32Window>(); }

bool CKFrameApp::CreateAppWindow(int width, int height, const std::string& caption, int iconId) {
  const DWORD style = (startup.fixedSize ? 0x10080000u : 0x104D0000u) | WS_CAPTION;
  RECT outer{0, 0, width, height};
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_WINDOWEDGE);
  HINSTANCE instance = GetModuleHandleA(nullptr);

  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = FrameWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = windowClassName.c_str();
  if (!RegisterClassA(&windowClass)) return false;

  const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
  renderFrame.width = width;
  renderFrame.height = height;
  HWND handle = CreateWindowExA(0, windowClassName.c_str(), caption.c_str(), style, x, y, outerWidth, outerHeight,
                                nullptr, nullptr, instance, this);
  if (handle) MainWindowOf(this)->Chain().AddHandler("MainApp", this, MainAppHandler);
  MainWindowOf(this)->SetHandle(handle);
  renderFrame.window = handle;
  LoadAndPrepareAssets();
  return handle != nullptr;
}

std::string CKFrameApp::SystemCommandLine() {
  const wchar_t* line = GetCommandLineW();
  std::u16string wide;
  for (; line && *line; ++line) wide.push_back(static_cast<char16_t>(*line));
  return Qor::Utf16ToUtf8(wide);
}

void CKFrameApp::ShowSplash() {
  HWND handle = static_cast<HWND>(window->GetHandle());
  if (!handle) return;
  {
    BlackTextArea area(handle);
    DrawTextA(area.dc, "loading...", -1, &area.client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  UpdateWindow(handle);
}

void CKFrameApp::ShowErrorBox(const char* text, const char* caption) {
  Qor::DebugLogError("%s", text);
  MessageBoxA(static_cast<HWND>(window->GetHandle()), text, caption, MB_OK);
}

void CKFrameApp::DestroyAppWindow() {
  if (HWND handle = static_cast<HWND>(window->GetHandle())) DestroyWindow(handle);
}

void CKFrameApp::DetachWindowProcedure() { windowApp = nullptr; }

void CKFrameApp::SetWindowMode(int width, int height, int depthBits) {
  HWND handle = static_cast<HWND>(window->GetHandle());
  if (renderer && renderer->IsFullscreen()) {
    ::DisplayMode mode;
    mode.width = width;
    mode.height = height;
    mode.format = Qor::Graphic::FormatFromDepth(depthBits);
    mode.fullscreen = true;
    renderer->SetMode(&mode);
  } else if (handle) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(handle, GWL_EXSTYLE));
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, GetMenu(handle) != nullptr, exStyle);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    RECT now;
    GetWindowRect(handle, &now);
    if (now.left != x || now.top != y || now.right - now.left != w || now.bottom - now.top != h)
      SetWindowPos(handle, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  renderFrame.width = width;
  renderFrame.height = height;
}

std::intptr_t CKFrameApp::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  HWND handle = static_cast<HWND>(window->GetHandle());
  switch (message) {
    case WM_DESTROY:
      ExitGame();
      Qor::EventProducer<Qor::Gamebase::tKFrameEvent>::RemoveListener(this);
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
    case WM_EXITSIZEMOVE:
      if (renderer) {
        renderer->OnWindowChanged();
        consoleFont = nullptr;
        renderFrame.width = renderer->Width();
        renderFrame.height = renderer->Height();
        renderFrame.SendResized(renderFrame.width, renderFrame.height);
        Qor::Gamebase::tKFrameEvent resized;
        resized.type = Qor::Gamebase::FrameWindowResized;
        SendEvent(resized);
      }
      break;
    case WM_ACTIVATE:
      SetActive(LOWORD(wParam) != 0);
      if (IsActive())
        States().ActivateAll();
      else
        States().DeactivateAll();
      break;
    case WM_PAINT:
      if (renderer) {
        RenderScene();
        ValidateRect(handle, nullptr);
        return 0;
      }
      if (IsConsoleOpen()) {
        DrawConsole();
        ValidateRect(handle, nullptr);
        return 0;
      } else {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(handle, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(std::rand() % 2 ? WHITE_BRUSH : BLACK_BRUSH)));
        EndPaint(handle, &paint);
        return 0;
      }
    case WM_CLOSE:
      Quit(0);
      return 0;
    case WM_ERASEBKGND:
      if (renderer) return 1;
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        return 1;
      }
      break;
    case WM_COPYDATA:
      ApplyCopyData(*this, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      return 1;
    case WM_KEYDOWN:
      if (wParam == VK_F11) ToggleConsole();
      if (!renderer) window->Invalidate();
      break;
    case WM_CHAR:
      if (IsConsoleOpen()) {
        std::string entered;
        if (Type(static_cast<int>(wParam), entered)) {
          Qor::Gamebase::tKFrameEvent line;
          line.type = Qor::Gamebase::FrameConsoleLine;
          line.text = entered;
          SendEvent(line);
        }
        if (!renderer) window->Invalidate();
      }
      break;
    case WM_SYSCHAR:
      if (wParam == VK_RETURN && renderer) {
        ToggleFullscreen();
        return 0;
      }
      break;
    case WM_GETICON:
      return 0;
    default:
      break;
  }
  return DefWindowProcA(handle, message, wParam, lParam);
}

void CKFrameApp::DrawConsole() {
  if (renderer) {
    DrawConsoleWithRenderer();
    return;
  }
  BlackTextArea area(static_cast<HWND>(window->GetHandle()));
  if (!area.dc) return;
  int y = area.client.bottom - 30;
  const auto& lines = Output();
  for (auto it = lines.rbegin(); it != lines.rend() && y >= -ConsoleLineStep; ++it, y -= ConsoleLineStep)
    DrawTextLine(area.dc, *it, y, area.client.right);
  DrawTextLine(area.dc, InputLine() + "_", 465, area.client.right);
}

}  // namespace Korvo
