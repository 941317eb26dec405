/*
 * Registers one instance of each standard codec with an image-format manager, under the codec's
 * own description.
 */
#include "base/graphic/codecs/StandardCodecs.h"

#include "base/graphic/codecs/FormatBMP.h"
#include "base/graphic/codecs/FormatBTN.h"
#include "base/graphic/codecs/FormatDDS.h"
#include "base/graphic/codecs/FormatGIF.h"
#include "base/graphic/codecs/FormatIGF.h"
#include "base/graphic/codecs/FormatIcon.h"
#include "base/graphic/codecs/FormatJPG.h"
#include "base/graphic/codecs/FormatPCX.h"
#include "base/graphic/codecs/FormatPNG.h"
#include "base/graphic/codecs/FormatTGA.h"

namespace Qor::Graphic {
namespace {

template <class Codec>
void Register(ImageFormatManager& manager) {
  // One static object exists per codec type, built on the first call. The manager is given its
  // address, so it must not be a plain local; a second call would pass the same object again.
  static Codec codec;
  manager.RegisterFormat(codec.GetDescription(), &codec);
}

}  // namespace

void RegisterStandardCodecs(ImageFormatManager& manager) {
  Register<CFormatBMP>(manager);
  Register<CFormatBTN>(manager);
  Register<CFormatDDS>(manager);
  Register<CFormatGIF>(manager);
  Register<CFormatIcon>(manager);
  Register<CFormatIGF>(manager);
  Register<CFormatJPG>(manager);
  Register<CFormatPCX>(manager);
  Register<CFormatPNG>(manager);
  Register<CFormatTGA>(manager);
}

}  // namespace Qor::Graphic
