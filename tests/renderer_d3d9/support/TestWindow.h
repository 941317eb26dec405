#pragma once
// A top-level window of the test program with a client area of a given size, for the
// renderer to draw into; destroyed with the object. It is not shown: the device draws
// into it all the same, and showing a window costs seconds under Xvfb.

#include <windows.h>

class TestWindow {
 public:
  TestWindow(int clientWidth, int clientHeight) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellorTestWindow";
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, kStyle, FALSE);
    handle = CreateWindowA(windowClass.lpszClassName, "Vellor test", kStyle, 0, 0, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  }
  ~TestWindow() { DestroyWindow(handle); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  // Gives the window a new client size.
  void Resize(int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&frame, kStyle, FALSE);
    SetWindowPos(handle, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE);
    Pump();
  }
  LONG Style() const { return GetWindowLongA(handle, GWL_STYLE); }

  static void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

  static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  HWND handle = nullptr;
};
