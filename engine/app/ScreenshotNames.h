#pragma once
// The names of F3's screenshots, "shot1.tga", "shot2.tga", ...: a number whose file is
// already in the folder is passed over, so the shots of earlier runs are kept.

#include <string>

namespace Korvo {

std::string ScreenshotName(int number);
// The first number after `last` whose screenshot is not in folder yet.
int NextFreeScreenshotNumber(const std::string& folder, int last);

}  // namespace Korvo
