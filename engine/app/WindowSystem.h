#pragma once
// The window system as the application sees it: the main window's class, creation and
// end, the few drawing and cursor calls its message handlers make, and the translation
// of the window's messages into calls of those handlers. The application decides; an
// implementation only carries out. Window handles are the platform's, as void*.

#include <cstdint>
#include <string>

#include "engine/app/DisplayModeFit.h"

namespace Korvo {

class CKFrameApp;
class Console;

struct MainWindowParams {
  std::string className;
  std::string caption;
  int width = 0;  // of the client area
  int height = 0;
  bool fixedSize = false;
};

class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;

  // Registers the main window's class; false when the system refuses it.
  virtual bool RegisterWindowClass(const std::string& className, int iconId) = 0;
  // Makes the main window, centred on the screen, whose procedure calls the
  // application; stores its handle in the application's window. Null on failure.
  virtual void* CreateMainWindow(const MainWindowParams& params, CKFrameApp& app) = 0;
  // The window procedure stops calling into the application.
  virtual void DetachApplication() = 0;
  virtual void DestroyWindow(void* window) = 0;
  // Gives the window a client area of width by height, centred on the screen; the
  // window is moved only when its place or size differs.
  virtual void CentreWindow(void* window, int width, int height) = 0;
  // The size of the screen the window is shown on; 0 x 0 when it is not known.
  virtual DesktopSize Desktop() = 0;
  // One message of the main window, handed to the application's handlers.
  virtual std::intptr_t HandleMessage(CKFrameApp& app, unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;

  // The program's command line, UTF-8.
  virtual std::string CommandLine() = 0;
  virtual void ShowSplash(void* window) = 0;
  virtual void ShowMessageBox(void* window, const char* text, const char* caption) = 0;
  // The end of the message queue: the main loop ends after the pending messages.
  virtual void PostQuit() = 0;

  // The window needs no more painting for now.
  virtual void Validate(void* window) = 0;
  // Paints the client area in one colour: black, else white.
  virtual void PaintBlank(void* window, bool black) = 0;
  // The console over a black client area, with the system's own font.
  virtual void DrawConsole(void* window, const Console& console) = 0;
  // Over the client area: the arrow, else no cursor.
  virtual void ShowArrowCursor(bool arrow) = 0;
};

// The window system of the platform.
IWindowSystem& SystemWindowSystem();

}  // namespace Korvo
