// The display mode the game starts in, from the one the settings ask for.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/app/DisplayModeFit.h"

namespace {

using Korvo::DesktopSize;
using Qor::Graphic::ImageFormat;

// The default format differs from that of the start-up mode below, so the format of a result tells
// a kept or raised mode from the fall-back even where both are 800 x 600 windows.
DisplayMode Mode(int width, int height, bool fullscreen, ImageFormat format = ImageFormat::X8R8G8B8) {
  DisplayMode mode;
  mode.width = width;
  mode.height = height;
  mode.format = format;
  mode.fullscreen = fullscreen;
  return mode;
}

// Two steps are covered. A mode with either side too small is first raised to 800 x 600, keeping
// its format and its choice of window or full screen. The result is then held against the desktop
// for a window, or against the list for full screen, and a failure there gives the whole start-up
// mode.
TEST(DisplayModeFit, KeepsWhatTheDisplayCanShowAndFallsBackOtherwise) {
  const DisplayMode startup = Mode(800, 600, false, ImageFormat::R5G6B5);
  // A window may equal this size. One side too long is enough to refuse it: 1600 x 600 fails on
  // its width although 600 is below 1024.
  const DesktopSize desktop{1280, 1024};
  // All of these are X8R8G8B8, yet a wanted R5G6B5 mode of a listed size is kept, so the format
  // plays no part in the lookup.
  const std::vector<DisplayMode> listed = {Mode(640, 480, true), Mode(800, 600, true), Mode(1024, 768, true),
                                           Mode(1280, 1024, true)};
  struct Case {
    const char* what;
    DisplayMode wanted;
    DesktopSize desktop;
    std::vector<DisplayMode> listed;
    DisplayMode used;
    const char* reason;  // "" when kept
  };
  // An empty list or a default DesktopSize means not known, and the matching check is passed over.
  // Raising replaces both sides, so 1024 x 500 becomes 800 x 600 and not 1024 x 600. In the last
  // case the raised mode fails the list, and the reason names the raised 800 x 600, not the 640 x
  // 480 asked for.
  const Case cases[] = {
      {"a window of the start-up size", Mode(800, 600, false), desktop, listed, Mode(800, 600, false), ""},
      {"a bigger window", Mode(1024, 768, false), desktop, listed, Mode(1024, 768, false), ""},
      {"a window as big as the desktop", Mode(1280, 1024, false), desktop, listed, Mode(1280, 1024, false), ""},
      {"a listed full-screen mode", Mode(1024, 768, true), desktop, listed, Mode(1024, 768, true), ""},
      {"a full-screen mode listed in another format", Mode(1024, 768, true, ImageFormat::R5G6B5), desktop, listed,
       Mode(1024, 768, true, ImageFormat::R5G6B5), ""},
      {"full screen before the list is known", Mode(1600, 1200, true), desktop, {}, Mode(1600, 1200, true), ""},
      {"a huge window without a known desktop", Mode(4000, 3000, false), DesktopSize{}, listed,
       Mode(4000, 3000, false), ""},
      {"a full-screen mode the display does not list", Mode(1600, 1200, true), desktop, listed, startup,
       "1600 x 1200 full screen is not a mode of the display: 800 x 600 in a window used"},
      {"a window larger than the desktop", Mode(INT_MAX, INT_MAX, false), desktop, listed, startup,
       "2147483647 x 2147483647 in a window is larger than the desktop of 1280 x 1024: 800 x 600 in a window used"},
      {"a window wider than the desktop", Mode(1600, 600, false), desktop, listed, startup,
       "1600 x 600 in a window is larger than the desktop of 1280 x 1024: 800 x 600 in a window used"},
      {"a tiny window", Mode(640, 480, false), desktop, listed, Mode(800, 600, false),
       "640 x 480 in a window is smaller than the play field: 800 x 600 in a window used"},
      {"a window too short", Mode(1024, 500, false), desktop, listed, Mode(800, 600, false),
       "1024 x 500 in a window is smaller than the play field: 800 x 600 in a window used"},
      {"a negative size", Mode(-5, -5, false), desktop, listed, Mode(800, 600, false),
       "-5 x -5 in a window is smaller than the play field: 800 x 600 in a window used"},
      {"a tiny full-screen mode", Mode(640, 480, true), desktop, listed, Mode(800, 600, true),
       "640 x 480 full screen is smaller than the play field: 800 x 600 full screen used"},
      {"a tiny full-screen mode whose raise is not listed", Mode(640, 480, true), desktop, {Mode(640, 480, true)},
       startup, "800 x 600 full screen is not a mode of the display: 800 x 600 in a window used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Korvo::DisplayModeFit fit = Korvo::FitDisplayMode(c.wanted, startup, c.desktop, c.listed);
    EXPECT_EQ(fit.mode.width, c.used.width);
    EXPECT_EQ(fit.mode.height, c.used.height);
    // Separates the start-up fall-back, R5G6B5, from a raised window of the same size, which stays
    // X8R8G8B8.
    EXPECT_EQ(fit.mode.format, c.used.format);
    EXPECT_EQ(fit.mode.fullscreen, c.used.fullscreen);
    EXPECT_EQ(fit.reason, c.reason);
  }
}

}  // namespace
