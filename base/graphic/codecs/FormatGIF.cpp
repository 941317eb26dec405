/*
 * Converts between GIF files and image sets. When reading, Screen keeps the canvas size, the
 * shared palette and the pixel budget of the whole set, while a ControlBlock carries delay and
 * transparent index from an extension to the next image, which uses and resets it. Each image
 * becomes a P8 frame as large as the canvas, filled through RowOrder as DecodeGifLzw delivers its
 * pixels. Writing runs from the screen header through colour tables, control blocks and LZW data
 * to the trailer byte; Write stores one image, WriteSet a repeating animation.
 */
#include "base/graphic/codecs/FormatGIF.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/graphic/codecs/CodecIO.h"
#include "base/graphic/codecs/GifLzw.h"
#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatGIF";
// Every frame is a whole canvas, and a frame that changes a few pixels takes a few bytes:
// the canvases of a set may have at most 16384 pixels a byte of the file (past the small
// allowance), so a short file cannot ask for hundreds of megabytes.
constexpr std::uint64_t kCanvasPixelsPerByte = 16384;

struct ControlBlock {
  bool present = false;
  // -1 means that no index is transparent, which no 8-bit pixel can equal.
  int transparent = -1;
  std::uint32_t delay = 0;  // milliseconds
};

struct Screen {
  int width = 0;
  int height = 0;
  Palette global{256};
  std::uint32_t globalEntries = 256;
  std::int64_t pixelsLeft = 0;  // budget of the whole set
};

void ReadColourTable(ByteReader& in, Palette& palette, std::uint32_t entries) {
  for (std::uint32_t i = 0; i < entries; ++i) {
    std::uint8_t rgb[3];
    in.Read(rgb, 3);
    palette.SetColor(static_cast<int>(i), rgb[0], rgb[1], rgb[2]);
  }
}

void SkipSubBlocks(ByteReader& in) {
  // A count of 0 ends the chain; the test for failure ends it when the file stops early.
  for (std::uint8_t count = in.U8(); count != 0 && !in.Failed(); count = in.U8()) in.Skip(count);
}

void ReadExtension(ByteReader& in, ControlBlock& control) {
  const std::uint8_t label = in.U8();
  if (label == 0xF9) {
    in.U8();  // block size
    const std::uint8_t packed = in.U8();
    // The file counts hundredths of a second: 7 becomes 70 ms.
    control.delay = std::uint32_t{in.U16()} * 10;
    const std::uint8_t index = in.U8();
    control.transparent = (packed & 1) ? index : -1;
    control.present = true;
    in.U8();  // terminator
    return;
  }
  if (label == 0xFF) in.Skip(in.U8());
  SkipSubBlocks(in);
}

// Rows of an image in the order of its data: plain, or the four interlace passes.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  // The row that the n-th row of data fills.
  int Row(int n) const {
    if (!interlaced_) return n;
    static const int start[4] = {0, 4, 2, 1};
    static const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      // Rows in this pass, rounded up, or none if it would start below the image. For height 10
      // the passes hold 2, 1, 2 and 5 rows, so data row 3 is the first of the third pass and fills
      // row 2.
      const int rows = start[pass] < height_ ? (height_ - start[pass] + step[pass] - 1) / step[pass] : 0;
      if (n < rows) return start[pass] + n * step[pass];
      n -= rows;
    }
    return height_;
  }

 private:
  int height_;
  bool interlaced_;
};

// Reads one image descriptor and its data into a new frame; false when the file is damaged.
bool ReadImage(ByteReader& in, Screen& screen, ControlBlock& control, ImageSet& set, const char* name) {
  const int left = in.U16(), top = in.U16(), width = in.U16(), height = in.U16();
  const std::uint8_t packed = in.U8();
  const std::int64_t canvas = std::int64_t{screen.width} * screen.height;
  if (in.Failed() || canvas > screen.pixelsLeft) {
    LogCodecError(kCodec, name, in.Failed() ? "file is truncated" : "frames are beyond the pixel budget");
    return false;
  }
  // Charged by canvas and not by the image's own size, because that is what the next line
  // allocates.
  screen.pixelsLeft -= canvas;
  ImageData* image = CreateCodecImage(screen.width, screen.height, ImageFormat::P8, kCodec, name);
  if (!image) return false;
  // From here the frame belongs to the set, even if its data proves damaged; ReadSet then drops
  // the whole set.
  ImageSetFrame* frame = set.AddFrame(image, nullptr);
  frame->left = left;
  frame->top = top;
  const int transparent = control.present ? control.transparent : -1;
  if (control.present) {
    frame->delay = control.delay;
    // Without a transparent index the key is a value outside the range of P8 pixels.
    image->SetColorKey(transparent < 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(transparent));
    image->SetHasColorKey(true);
    // Pixels that the image does not cover, or skips as transparent, keep this fill and so show as
    // transparent when there is an index.
    std::memset(image->Data(), transparent < 0 ? 0xFF : transparent, static_cast<std::size_t>(canvas));
  }
  // A control block holds for one image only. The transparent index was copied above because the
  // pixel callback still needs it.
  control = ControlBlock{};
  if (packed & 0x80) {
    // The low three bits give the table size: 3 means 2 << 3 = 16 colours, 7 means 256.
    ReadColourTable(in, image->GetPalette(), 2u << (packed & 7));
  } else {
    for (std::uint32_t i = 0; i < screen.globalEntries; ++i) {
      image->GetPalette().SetColor(static_cast<int>(i), screen.global.Red(static_cast<int>(i)),
                                   screen.global.Green(static_cast<int>(i)), screen.global.Blue(static_cast<int>(i)));
    }
  }
  const RowOrder rows(height, (packed & 0x40) != 0);
  int column = 0, n = 0;
  const auto put = [&](std::uint8_t pixel) {
    const int x = left + column, y = top + rows.Row(n);
    // Pixels beyond the canvas are dropped but still counted below, which keeps column and row in
    // step with the data. Both offsets come from unsigned fields, so x and y cannot be negative.
    if (pixel != transparent && x < screen.width && y < screen.height) image->RowPointer(y)[x] = pixel;
    if (++column == width) {
      column = 0;
      ++n;
    }
  };
  const LzwResult result = DecodeGifLzw(in, std::int64_t{width} * height, put);
  if (result == LzwResult::Done) return true;
  DebugLogF("GIF File Corrupt\n");
  LogCodecError(kCodec, name, result == LzwResult::Truncated ? "file is truncated" : "image data is corrupt");
  return false;
}

bool WriteScreen(ByteWriter& out, const ImageData& first) {
  out.Write("GIF89a", 6);
  out.U16(static_cast<std::uint16_t>(first.Width()));
  out.U16(static_cast<std::uint16_t>(first.Height()));
  // Announces a shared table, and its low bits of 7 mean 256 entries, the number that
  // WriteColourTable writes.
  out.U8(0xF7);
  out.U8(0);
  out.U8(0);
  return out.Ok();
}

void WriteColourTable(ByteWriter& out, const Palette& palette) {
  const std::uint8_t* entries = palette.Entries();
  std::uint8_t table[768] = {};
  // The table has its full 768 bytes whatever the palette holds; missing colours stay black.
  if (entries) std::memcpy(table, entries, std::min<std::size_t>(768, 3 * std::size_t{palette.Count()}));
  out.Write(table, sizeof table);
}

void WriteControl(ByteWriter& out, std::uint8_t packed, std::uint32_t delay, std::uint8_t transparent) {
  const std::uint8_t block[4] = {0x21, 0xF9, 4, packed};
  out.Write(block, 4);
  // Milliseconds to hundredths, truncated and capped to the 16-bit field: 45 ms is written as 4.
  out.U16(static_cast<std::uint16_t>(std::min<std::uint32_t>(delay / 10, 0xFFFF)));
  out.U8(transparent);
  out.U8(0);
}

// The image descriptor at (0, 0) of the screen's size, then the LZW data of the image
// (pixels outside its own buffer are 0).
void WriteImage(ByteWriter& out, const ImageData& image, int width, int height, std::uint8_t packed,
                const Palette* localTable) {
  out.U8(0x2C);
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<std::uint16_t>(width));
  out.U16(static_cast<std::uint16_t>(height));
  out.U8(packed);
  if (localTable) WriteColourTable(out, *localTable);
  EncodeGifLzw(out, std::int64_t{width} * height, [&](std::int64_t i) -> std::uint8_t {
    // Turns the running index into a position: at width 10, i = 23 is x = 3, y = 2. An image
    // larger than the screen is cut off.
    const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
    return image.Contains(x, y) ? image.RowPointer(y)[x] : 0;
  });
}

bool IsP8(const ImageData* image) { return image && image->Format() == ImageFormat::P8; }

}  // namespace

bool CFormatGIF::IsFileOfType(const char* path) { return EndsWithNoCase(path, "GIF"); }

// Looks at the first frame only; WriteSet checks the others.
bool CFormatGIF::CanSaveSet(const ImageSet* set) {
  return set && !set->frames.empty() && IsP8(set->frames.front()->FirstImage());
}

bool CFormatGIF::CanSave(const ImageData* image) { return IsP8(image); }

ImageSet* CFormatGIF::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  char signature[6];
  if (!in.Read(signature, 6) || signature[0] != 'G' || signature[1] != 'I') {
    LogCodecError(kCodec, name, "no GIF signature");
    return nullptr;
  }
  Screen screen;
  screen.width = in.U16();
  screen.height = in.U16();
  const std::uint8_t packed = in.U8();
  in.Skip(2);
  if (!CheckImageSize(screen.width, screen.height, kCodec, name)) return nullptr;
  // With 100 bytes left the budget is 1048576 + 1638400 = 2686976 pixels, unless kMaxPixels is
  // lower: two canvases of 1000 x 1000 fit, a third is refused.
  screen.pixelsLeft = static_cast<std::int64_t>(
      std::min<std::uint64_t>(ImageData::kMaxPixels, kPackedPixelsAllowance + in.Remaining() * kCanvasPixelsPerByte));
  if (packed & 0x80) {
    screen.globalEntries = 2u << (packed & 7);
    ReadColourTable(in, screen.global, screen.globalEntries);
  } else {
    // Without a shared table the indices stand for a ramp of greys, and globalEntries keeps its
    // 256.
    for (int i = 0; i < 256; ++i) screen.global.SetColor(i, i, i, i);
  }
  auto set = std::make_unique<ImageSet>();
  ControlBlock control;
  // Unknown introducer bytes are passed over one at a time. A file that ends between blocks
  // without a trailer keeps its frames, and one without images gives an empty set.
  while (!in.AtEnd()) {
    const std::uint8_t introducer = in.U8();
    if (introducer == 0x3B) break;
    if (introducer == 0x21) ReadExtension(in, control);
    if (introducer == 0x2C && !ReadImage(in, screen, control, *set, name)) return nullptr;
  }
  return set.release();
}

bool CFormatGIF::Write(IIOStream& stream, const char*, const ImageData& image, const ImageData*) {
  ByteWriter out(stream);
  if (!WriteScreen(out, image)) return false;
  WriteColourTable(out, image.GetPalette());
  // The lowest bit of 5 marks the index as valid, the same bit that ReadExtension tests.
  if (image.HasColorKey()) WriteControl(out, 5, 0, static_cast<std::uint8_t>(image.ColorKey()));
  WriteImage(out, image, image.Width(), image.Height(), 0, nullptr);
  out.U8(0x3B);
  return out.Ok();
}

bool CFormatGIF::SaveSet(const char* path, ImageSet* set) {
  if (!path || !CanSaveSet(set)) return false;
  IO::FileStream file;
  if (!file.Open(path, OS::OpenWrite)) {
    LogCodecError(kCodec, path, "cannot create the file");
    return false;
  }
  return WriteSet(file, path, *set) && file.Flush();
}

bool CFormatGIF::WriteSet(IIOStream& stream, const char* name, const ImageSet& set) {
  // All frames are checked before the first byte goes out, so a mixed set writes nothing to the
  // stream.
  for (const ImageSetFrame* frame : set.frames) {
    if (!IsP8(frame->FirstImage())) {
      LogCodecError(kCodec, name, "every frame needs a P8 image");
      return false;
    }
  }
  // The first frame sets the canvas size, so the set must not be empty; SaveSet ensures that
  // through CanSaveSet.
  const ImageData& first = *set.frames.front()->FirstImage();
  ByteWriter out(stream);
  if (!WriteScreen(out, first)) return false;
  WriteColourTable(out, first.GetPalette());
  // The application extension that asks viewers to repeat the animation; its loop count of 0 means
  // without end.
  static const std::uint8_t loop[19] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                        'E',  '2',  '.',  '0', 3,   1,   0,   0,   0};
  out.Write(loop, sizeof loop);
  for (const ImageSetFrame* frame : set.frames) {
    const ImageData& image = *frame->FirstImage();
    const bool keyed = image.HasColorKey();
    WriteControl(out, keyed ? 9 : 8, frame->delay, keyed ? static_cast<std::uint8_t>(image.ColorKey()) : 0);
    // Written at (0, 0) without the frame's left and top: in frames made by ReadImage the pixels
    // already stand at their place on the canvas. The flags 0x87 announce a local table of 256
    // colours.
    WriteImage(out, image, first.Width(), first.Height(), 0x87, &image.GetPalette());
  }
  out.U8(0x3B);
  return out.Ok();
}

}  // namespace Qor::Graphic
