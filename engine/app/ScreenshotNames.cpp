/*
 * Builds numbered screenshot names and probes a folder for the next unused one.
 */
#include "engine/app/ScreenshotNames.h"

#include <climits>

#include "base/io/Path.h"
#include "base/os/OS.h"

namespace Korvo {

std::string ScreenshotName(int number) { return "shot" + std::to_string(number) + ".tga"; }

int NextFreeScreenshotNumber(const std::string& folder, int last) {
  int number = last;
  do {
    // With last 3 and shot4.tga present, the result is 5.
    ++number;
  } while (number < INT_MAX && Qor::OS::FileExists(Qor::PathAppend(folder, ScreenshotName(number), "\\/")));
  return number;
}

}  // namespace Korvo
