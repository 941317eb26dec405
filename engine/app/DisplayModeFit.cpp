/*
 * Settles the display mode and words the reason for any change. FitDisplayMode first raises a size
 * that is too small, then tests the result against the mode list or the desktop and falls back to
 * the start-up mode. FitAfterFailedFullScreen serves the later case, when making the mode has
 * failed.
 */
#include "engine/app/DisplayModeFit.h"

#include <algorithm>

namespace Korvo {

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string Described(const DisplayMode& mode) {
  return SizeText(mode.width, mode.height) + (mode.fullscreen ? " full screen" : " in a window");
}

// A full-screen mode that a known list does not hold.
bool Unlisted(const std::vector<DisplayMode>& listed, const DisplayMode& mode) {
  const auto sameSize = [&](const DisplayMode& entry) {
    return entry.width == mode.width && entry.height == mode.height;
  };
  // An empty list means that the modes are unknown, so no mode counts as unlisted then.
  return mode.fullscreen && !listed.empty() && std::none_of(listed.begin(), listed.end(), sameSize);
}

std::string UsedInstead(const DisplayMode& used) { return ": " + Described(used) + " used"; }

}  // namespace

DisplayModeFit FitDisplayMode(const DisplayMode& wanted, const DisplayMode& startup, const DesktopSize& desktop,
                              const std::vector<DisplayMode>& listed) {
  DisplayModeFit fit{wanted, std::string()};
  // One short side replaces both: 1920 x 600 with a start-up size of 1024 x 768 becomes 1024 x
  // 768.
  if (wanted.width < startup.width || wanted.height < startup.height) {
    fit.mode.width = startup.width;
    fit.mode.height = startup.height;
    fit.reason = Described(wanted) + " is smaller than the play field";
  }
  // Tests fit.mode, not wanted, because the raised size may itself be unavailable.
  const bool unlisted = Unlisted(listed, fit.mode);
  const bool tooLarge = !fit.mode.fullscreen && desktop.width > 0 && desktop.height > 0 &&
                        (fit.mode.width > desktop.width || fit.mode.height > desktop.height);
  if (unlisted || tooLarge) {
    // Replaces an earlier reason, and must be built before fit.mode is overwritten, as it names
    // the rejected mode.
    fit.reason = Described(fit.mode) + (unlisted ? " is not a mode of the display"
                                                 : " is larger than the desktop of " +
                                                       SizeText(desktop.width, desktop.height));
    fit.mode = startup;
  }
  // Comes last so that it names the mode finally chosen.
  if (!fit.reason.empty()) fit.reason += UsedInstead(fit.mode);
  return fit;
}

DisplayModeFit FitAfterFailedFullScreen(const DisplayMode& failed, const DisplayMode& startup,
                                        const std::vector<DisplayMode>& listed) {
  const char* why = Unlisted(listed, failed) ? " is not a mode of the display" : " could not be made";
  return DisplayModeFit{startup, Described(failed) + why + UsedInstead(startup)};
}

}  // namespace Korvo
