#pragma once
// The codecs of the base library. Whoever owns the image-format registry registers
// them once at start-up; the codec objects live until the program ends.

#include "base/graphic/ImageFormatManager.h"

namespace Qor::Graphic {

void RegisterStandardCodecs(ImageFormatManager& manager);

}  // namespace Qor::Graphic
