#pragma once
// The display mode that the game starts in, chosen from the one the settings ask for:
// the play field is always shown whole, and a mode the display cannot give is not tried.

#include <string>
#include <vector>

#include "base/plugin_border/DisplayMode.h"

namespace Korvo {

struct DesktopSize {
  int width = 0;  // 0: not known
  int height = 0;
};

struct DisplayModeFit {
  DisplayMode mode;
  // Why the mode differs from the one asked for; empty when it is kept.
  std::string reason;
};

// startup: the start-up size, windowed, in its pixel format. A size smaller than the
// start-up size (either side) becomes the start-up size, windowed or full screen as
// asked. A full-screen size that listed does not hold (compared by width and height; an
// empty list tells nothing), or a window larger than the desktop, becomes the start-up
// mode.
DisplayModeFit FitDisplayMode(const DisplayMode& wanted, const DisplayMode& startup, const DesktopSize& desktop,
                              const std::vector<DisplayMode>& listed);
// The start-up mode in place of a full-screen mode that the renderer could not make,
// listed or not; the reason tells which.
DisplayModeFit FitAfterFailedFullScreen(const DisplayMode& failed, const DisplayMode& startup,
                                        const std::vector<DisplayMode>& listed);

}  // namespace Korvo
