#include "base/graphic/codecs/StandardCodecs.h"

#include "base/graphic/codecs/FormatBMP.h"
#include "base/graphic/codecs/FormatJPG.h"
#include "base/graphic/codecs/FormatPNG.h"
#include "base/graphic/codecs/FormatTGA.h"

namespace Qor::Graphic {
namespace {

template <class Codec>
void Register(ImageFormatManager& manager) {
  static Codec codec;
  manager.RegisterFormat(codec.GetDescription(), &codec);
}

}  // namespace

void RegisterStandardCodecs(ImageFormatManager& manager) {
  Register<CFormatBMP>(manager);
  Register<CFormatJPG>(manager);
  Register<CFormatPNG>(manager);
  Register<CFormatTGA>(manager);
}

}  // namespace Qor::Graphic
