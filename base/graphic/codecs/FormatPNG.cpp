/*
 * Decodes a PNG stream through libpng into an image and, when there is transparency, a separate P8
 * mask. ReadSet checks the signature, creates the libpng structures and lets ReadHeader choose the
 * conversions; only after a size check does DecodePixels allocate the image and have ReadPixels
 * fill it. All steps share one PngJob, which libpng hands back to the error and read callbacks.
 * Library errors come back as a false result from ReadHeader or ReadPixels, with the text left in
 * the job's message.
 */
#include "base/graphic/codecs/FormatPNG.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "base/graphic/codecs/CodecIO.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatPNG";
// A byte of deflated data inflates to at most 1032 bytes.
constexpr std::uint64_t kInflatedPerByte = 1032;
// Any chunk but the image data may take at most 4 MB once read (and inflated), and at
// most 32 ancillary chunks are kept.
constexpr png_alloc_size_t kMaxChunkBytes = 4 * 1024 * 1024;
constexpr png_uint_32 kMaxKeptChunks = 32;
// Chunks of text, metadata and colour profiles that the codec never looks at: libpng
// steps over them without reading them into memory.
constexpr png_byte kSkippedChunks[] = "iCCP\0iTXt\0pCAL\0sCAL\0sPLT\0tEXt\0zTXt\0eXIf";

// Everything the library calls touch. Only plain data: libpng leaves its calls by
// longjmp, which must not cross anything with a destructor.
struct PngJob {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ByteReader* in = nullptr;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  png_size_t rowBytes = 0;
  png_size_t storedRowBytes = 0;  // of a row as the file stores it
  png_bytep* rows = nullptr;
  char message[160] = {};
};

// libpng requires that an error handler does not return, so this jumps back to the setjmp of
// whichever of ReadHeader or ReadPixels is running. The message is copied first, cut to 159
// characters so that the zeroed buffer keeps its terminator.
void OnError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::strncpy(job->message, message ? message : "error", sizeof job->message - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng expects exactly `length` bytes, as there is no way to report a short read, so a failed
// read has to leave through png_error.
void OnRead(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (!job->in->Read(data, length)) png_error(png, "file is truncated");
}

// The limits and the chunk rules must be set before png_read_info, which already reads the chunks
// ahead of the pixels. The conversions are requested after it, because they depend on the header,
// and take effect in the reported layout with png_read_update_info.
bool ReadHeader(PngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_set_user_limits(job->png, ImageData::kMaxSide, ImageData::kMaxSide);
  png_set_chunk_malloc_max(job->png, kMaxChunkBytes);
  png_set_chunk_cache_max(job->png, kMaxKeptChunks);
  png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, sizeof kSkippedChunks / 5);
  png_set_read_fn(job->png, job, OnRead);
  png_set_sig_bytes(job->png, 8);
  png_read_info(job->png, job->info);
  // Taken before any conversion, since the size check concerns the data as packed in the file. A
  // 16-bit RGB row of 10 pixels is 60 bytes here but 30 in rowBytes after stripping.
  job->storedRowBytes = png_get_rowbytes(job->png, job->info);
  if (png_get_bit_depth(job->png, job->info) == 16) png_set_strip_16(job->png);
  // This also expands the pixels: a palette image with tRNS is reported as RGB with alpha, and a
  // grey one as 8-bit grey with alpha. FormatOf and the mask code therefore see only the converted
  // types.
  if (png_get_valid(job->png, job->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(job->png);
  png_set_bgr(job->png);
  png_set_interlace_handling(job->png);
  png_read_update_info(job->png, job->info);
  png_get_IHDR(job->png, job->info, &job->width, &job->height, &job->bitDepth, &job->colourType, nullptr, nullptr,
               nullptr);
  job->rowBytes = png_get_rowbytes(job->png, job->info);
  return true;
}

// setjmp has its own small function so that a jump crosses no C++ objects; the vectors and smart
// pointers belong to DecodePixels, the caller, and are destroyed normally. png_read_end reads on
// to the end of the file's chunks, so an error after the last row fails the image too.
bool ReadPixels(PngJob* job) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  png_read_image(job->png, job->rows);
  png_read_end(job->png, nullptr);
  return true;
}

ImageFormat FormatOf(int colourType, int bitDepth) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return FormatFromDepth(bitDepth);  // P1, P2, P4 or P8
    case PNG_COLOR_TYPE_RGB: return ImageFormat::R8G8B8;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return ImageFormat::P8;
    case PNG_COLOR_TYPE_RGB_ALPHA: return ImageFormat::A8R8G8B8;
    default: return ImageFormat::None;
  }
}

void SetGreyRamp(Palette& palette, int bitDepth) {
  // Spreads the grey levels evenly over 0 to 255: at 2 bits top is 3, and the entries become 0,
  // 85, 170 and 255.
  const int top = (1 << bitDepth) - 1;
  for (int i = 0; i <= top; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 255 / top);
    palette.SetColor(i, v, v, v);
  }
}

void SetFilePalette(const PngJob& job, Palette& palette) {
  png_colorp colours = nullptr;
  int count = 0;
  if (!png_get_PLTE(job.png, job.info, &colours, &count)) return;
  // The file may hold fewer or more colours than the palette; the shorter of the two decides, and
  // palette entries past the file's count are left as they were.
  for (int i = 0; i < count && i < static_cast<int>(palette.Count()); ++i)
    palette.SetColor(i, colours[i].red, colours[i].green, colours[i].blue);
}

// Every pixel's alpha byte (the last of `stride` bytes) into the mask.
void ExtractAlpha(const std::uint8_t* source, std::size_t rowBytes, int stride, ImageData& mask, ImageData* grey) {
  for (int y = 0; y < mask.Height(); ++y) {
    const std::uint8_t* row = source + rowBytes * static_cast<std::size_t>(y);
    std::uint8_t* alpha = mask.RowPointer(y);
    std::uint8_t* value = grey ? grey->RowPointer(y) : nullptr;
    for (int x = 0; x < mask.Width(); ++x) {
      // For grey with alpha the stride is 2, so pixel 3 has its grey at byte 6 and its alpha at
      // byte 7.
      alpha[x] = row[x * stride + stride - 1];
      if (value) value[x] = row[x * stride];
    }
  }
}

struct PngReadGuard {
  explicit PngReadGuard(PngJob& job) : job(job) {}
  ~PngReadGuard() { png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr); }
  PngJob& job;
};

// Image and mask from the header that libpng reported; null when the layout is not one of ours.
ImageSet* DecodePixels(PngJob& job, const char* name) {
  const ImageFormat format = FormatOf(job.colourType, job.bitDepth);
  std::unique_ptr<ImageData> image(format == ImageFormat::None ? nullptr
                                                               : CreateCodecImage(job.width, job.height, format,
                                                                                  kCodec, name));
  if (!image) return nullptr;
  const bool greyAlpha = job.colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  // libpng writes rowBytes bytes through each row pointer, so a longer row would run past the
  // image's line. Grey with alpha is exempt because its two bytes per pixel go to `block` first
  // and are split afterwards.
  if (!greyAlpha && job.rowBytes > static_cast<png_size_t>(image->LineBytes())) {
    LogCodecError(kCodec, name, "unexpected row layout");
    return nullptr;
  }
  std::vector<std::uint8_t> block;
  std::vector<png_bytep> rows(job.height);
  if (greyAlpha) block.resize(job.rowBytes * job.height);
  for (png_uint_32 y = 0; y < job.height; ++y)
    rows[y] = greyAlpha ? block.data() + job.rowBytes * y : image->RowPointer(static_cast<int>(y));
  // `rows` and `block` must outlive ReadPixels, as the job only borrows the pointers.
  job.rows = rows.data();
  if (!ReadPixels(&job)) {
    LogCodecError(kCodec, name, job.message);
    return nullptr;
  }
  std::unique_ptr<ImageData> mask;
  if (job.colourType & PNG_COLOR_MASK_ALPHA) {
    mask.reset(CreateCodecImage(job.width, job.height, ImageFormat::P8, kCodec, name));
    if (!mask) return nullptr;
    if (greyAlpha) {
      ExtractAlpha(block.data(), job.rowBytes, 2, *mask, image.get());
    } else {
      ExtractAlpha(image->Data(), static_cast<std::size_t>(image->Pitch()), 4, *mask, nullptr);
    }
  }
  if (job.colourType == PNG_COLOR_TYPE_GRAY || greyAlpha) SetGreyRamp(image->GetPalette(), greyAlpha ? 8 : job.bitDepth);
  if (job.colourType == PNG_COLOR_TYPE_PALETTE) SetFilePalette(job, image->GetPalette());
  return AbstractImageFileFormat::SingleImageSet(image.release(), mask.release());
}

}  // namespace

bool CFormatPNG::IsFileOfType(const char* path) { return EndsWithNoCase(path, "PNG"); }

ImageSet* CFormatPNG::LoadSet(const char* path) {
  return IsFileOfType(path) ? AbstractImageFileFormat::LoadSet(path) : nullptr;
}

ImageSet* CFormatPNG::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  png_byte signature[8];
  if (!in.Read(signature, 8) || png_sig_cmp(signature, 0, 8) != 0) {
    LogCodecError(kCodec, name, "no PNG signature");
    return nullptr;
  }
  PngJob job;
  job.in = &in;
  job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
  if (job.png) job.info = png_create_info_struct(job.png);
  // Stands before the checks so that each return below frees the libpng structures, including the
  // case where only the first of them was created.
  PngReadGuard guard(job);
  if (!job.info) {
    LogCodecError(kCodec, name, "cannot create the decoder");
    return nullptr;
  }
  if (!ReadHeader(&job)) {
    LogCodecError(kCodec, name, job.message);
    return nullptr;
  }
  if (!CheckPackedSize(std::uint64_t{job.storedRowBytes} * job.height, in.Remaining(), kInflatedPerByte, 0, kCodec,
                       name))
    return nullptr;
  return DecodePixels(job, name);
}

}  // namespace Qor::Graphic
