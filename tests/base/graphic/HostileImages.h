#pragma once
// The hostile image files of the image fuzz targets' seed corpora (written by
// scripts/make-hostile-images.py): short files that declare huge pictures, many scans or
// huge chunks. The host tests check how each ends, the benchmark what each costs.

#include <memory>
#include <vector>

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

namespace HostileImages {

struct File {
  const char* path;  // below the corpus folder
  std::unique_ptr<Qor::Graphic::AbstractImageFileFormat> (*codec)();
  const char* refusal;  // what the refusal's log line says; null when the picture loads
};

template <class Codec>
std::unique_ptr<Qor::Graphic::AbstractImageFileFormat> Make() {
  return std::make_unique<Codec>();
}

inline const std::vector<File>& All() {
  using namespace Qor::Graphic;
  constexpr const char* kShort = "file is shorter than its pixels";
  constexpr const char* kTruncated = "file is truncated";
  static const std::vector<File> files = {
      {"img_jpeg/hostile_huge_progressive.jpg", Make<CFormatJPG>, "image size is beyond the pixel budget"},
      {"img_jpeg/hostile_progressive_16k.jpg", Make<CFormatJPG>, kShort},
      {"img_jpeg/hostile_baseline_16k.jpg", Make<CFormatJPG>, kShort},
      {"img_jpeg/hostile_many_scans.jpg", Make<CFormatJPG>, "too many scans"},
      {"img_png/hostile_huge_itxt.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_pcal.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_scal.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_splt.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_text.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_ztxt.png", Make<CFormatPNG>, kTruncated},
      {"img_png/hostile_huge_image.png", Make<CFormatPNG>, kShort},
      {"img_png/ztxt_bomb.png", Make<CFormatPNG>, nullptr},
      {"img_bmp/hostile_rle_16k.bmp", Make<CFormatBMP>, kShort},
      {"img_gif/hostile_huge_canvas.gif", Make<CFormatGIF>, "frames are beyond the pixel budget"},
      {"img_gif/hostile_many_frames.gif", Make<CFormatGIF>, "frames are beyond the pixel budget"},
      {"img_tga/hostile_rle_16k.tga", Make<CFormatTGA>, kShort},
      {"img_pcx/hostile_16k.pcx", Make<CFormatPCX>, kShort},
      {"img_dds/hostile_16k.dds", Make<CFormatDDS>, kShort},
      {"img_btn/hostile_16k.btn", Make<CFormatBTN>, kShort},
      {"img_igf/hostile_16k.igf", Make<CFormatIGF>, kShort},
      {"img_ico/hostile_16k.ico", Make<CFormatIcon>, kShort},
  };
  return files;
}

}  // namespace HostileImages
