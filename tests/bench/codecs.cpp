// Decoding speed of every image codec at 1024 x 1024, from memory. PNG and JPEG also
// run straight through libpng and libjpeg on the same bytes as the baseline.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csetjmp>
#include <memory>
#include <vector>

#include <jpeglib.h>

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
#include "base/io/MemoryStream.h"

namespace {

using namespace Qor::Graphic;
using Bytes = std::vector<std::uint8_t>;

// Width and height of every picture; the throughput figures are computed from it too.
constexpr int kSize = 1024;

// A picture with smooth areas and some noise, like a game's artwork.
std::unique_ptr<ImageData> Picture(ImageFormat format) {
  // The noise starts from a fixed seed, so each call with the same format yields the same picture
  // and runs can be compared.
  auto image = std::make_unique<ImageData>();
  image->CreateData(kSize, kSize, format);
  std::uint32_t seed = 7;
  for (int y = 0; y < kSize; ++y) {
    std::uint8_t* row = image->RowPointer(y);
    // Works on bytes, not pixels, and so fills a row of any format.
    for (int i = 0; i < image->LineBytes(); ++i) {
      // The unsigned product wraps modulo 2^32, which is well defined and part of the generator.
      seed = seed * 1664525 + 1013904223;
      // Three neighbouring bytes share a value. For i = 1536 and y = 40 it is 512 * 255 / 1024 +
      // 10 = 137.
      const int smooth = ((i / 3) * 255 / kSize + y / 4) & 255;
      // Blocks of 48 bytes by 48 rows alternate like a chessboard. Half of them add 0 to 3 from
      // the generator's top bits, and the cast wraps sums above 255.
      row[i] = static_cast<std::uint8_t>(((i / 48 + y / 48) & 1) ? smooth : smooth + ((seed >> 28) & 3));
    }
  }
  // Set for every format, though only indexed pictures depend on it.
  for (int i = 0; i < 256; ++i) image->GetPalette().SetColor(i, i, 255 - i, i / 2);
  return image;
}

Bytes Encode(AbstractImageFileFormat& codec, const ImageData& image) {
  Qor::MemoryStream stream;
  stream.OpenMemory(nullptr, 0, 2);
  codec.SaveTo(stream, "bench", image, nullptr);
  const Qor::ByteBuffer& buffer = stream.OwnBuffer();
  // Copies the data out, because the stream and its buffer end with this function.
  return Bytes(buffer.Data(), buffer.Data() + buffer.Size());
}

Bytes EncodeGif(const ImageData& image) {
  CFormatGIF codec;
  return Encode(codec, image);
}

Bytes MakeDds() {
  Bytes out = {'D', 'D', 'S', ' '};
  // The 31 words make 124 bytes, the value in the first word. Those not named here are zero
  // through the initialiser.
  std::uint32_t words[31] = {124, 0, kSize, kSize};
  words[18] = 32;
  words[19] = 0x41;
  words[22] = 0x00FF0000;
  words[25] = 0xFF000000;
  // The four letters and the header take 128 bytes; the pixels follow directly.
  out.resize(4 + sizeof words);
  std::memcpy(out.data() + 4, words, sizeof words);
  auto image = Picture(ImageFormat::A8R8G8B8);
  // Four bytes per pixel without gaps between rows. The size_t makes the product one of that type.
  out.insert(out.end(), image->Data(), image->Data() + std::size_t{kSize} * kSize * 4);
  return out;
}

// libpng calls this repeatedly with pieces of the file, so each piece is appended to the vector
// registered with png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

Bytes MakePng() {
  auto image = Picture(ImageFormat::R8G8B8);
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  // The header has to be set before png_write_info, and all rows written before png_write_end.
  png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kSize; ++y) png_write_row(png, image->RowPointer(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes MakeJpeg() {
  auto image = Picture(ImageFormat::R8G8B8);
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be in place before the compressor is created, since creating it can
  // already fail.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer, libjpeg allocates the memory itself and enlarges it as needed. Pointer and
  // size are final only after jpeg_finish_compress, and the caller has to free the block.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kSize;
  info.image_height = kSize;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs the input colour space set above, and resets the quality, so the quality must be set
  // after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  for (int y = 0; y < kSize; ++y) {
    JSAMPROW row = image->RowPointer(y);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Copied before the block is freed below.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

template <class Codec>
void Decode(benchmark::State& state, const Bytes& bytes) {
  // One codec object serves all iterations.
  Codec codec;
  for (auto _ : state) {
    // The decoded set is destroyed at the end of each iteration, so releasing it belongs to the
    // measured time.
    std::unique_ptr<ImageSet> set(codec.LoadSetFromMemory(bytes.data(), bytes.size(), "bench"));
    if (!set) state.SkipWithError("decoding failed");
    benchmark::DoNotOptimize(set.get());
  }
  // Counts one byte per pixel whatever the format, so the rate reads as pixels per second and can
  // be compared across formats.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize);
}

template <class Codec>
void EncodedWith(benchmark::State& state, ImageFormat format) {
  Codec codec;
  static const Bytes bytes = Encode(codec, *Picture(format));
  Decode<Codec>(state, bytes);
}

// Built on the first call and then kept, so libpng and the codec decode the very same bytes.
const Bytes& PngBytes() {
  static const Bytes bytes = MakePng();
  return bytes;
}

const Bytes& JpegBytes() {
  static const Bytes bytes = MakeJpeg();
  return bytes;
}

// A reading position in bytes that it doesn't own; the offset is that of the next unread byte.
struct PngSource {
  const Bytes* bytes;
  std::size_t at;
};

void ReadPngMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // libpng expects exactly the requested length. png_error doesn't return but jumps to the setjmp
  // in DirectPng, so the copy below is not reached.
  if (source->at + length > source->bytes->size()) png_error(png, "short");
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
}

// libpng on its own: header, then all rows into one block.
void DirectPng(std::vector<std::uint8_t>& pixels, std::vector<png_bytep>& rows) {
  PngSource source{&PngBytes(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here. The two vectors belong to the caller, so the jump
  // skips none of their destructors, and both pointers were set before setjmp and so keep their
  // values.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return;
  }
  png_set_read_fn(png, &source, ReadPngMemory);
  png_read_info(png, info);
  // Must come before the row size is queried, which depends on the updated information.
  png_read_update_info(png, info);
  const png_size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(rowBytes * height);
  rows.resize(height);
  // The pointers are taken only after the resize, which may move the block. For this picture each
  // row is 3072 bytes after the one before.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + rowBytes * y;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

void BM_PngLibpng(benchmark::State& state) {
  for (auto _ : state) {
    // New vectors in each iteration, so allocating the memory is measured as well, as it is for a
    // codec that returns a new image set.
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    DirectPng(pixels, rows);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize);
}

// libjpeg on its own: all rows into one RGB block.
void BM_JpegLibjpeg(benchmark::State& state) {
  // Fetched ahead of the loop, so that encoding the picture on the first call isn't measured.
  const Bytes& bytes = JpegBytes();
  for (auto _ : state) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output size is known only once decompression has started.
    const std::size_t rowBytes = std::size_t{info.output_width} * info.output_components;
    std::vector<std::uint8_t> pixels(rowBytes * info.output_height);
    // libjpeg advances output_scanline with every row it delivers, so it serves both as the loop's
    // counter and as the index of the next row.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
      jpeg_read_scanlines(&info, &row, 1);
    }
    // Requires that all rows have been read, which the loop guarantees.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize * kSize);
}

void BM_Png(benchmark::State& state) { Decode<CFormatPNG>(state, PngBytes()); }
void BM_Jpeg(benchmark::State& state) { Decode<CFormatJPG>(state, JpegBytes()); }
void BM_Bmp24(benchmark::State& state) { EncodedWith<CFormatBMP>(state, ImageFormat::R8G8B8); }
void BM_Bmp8(benchmark::State& state) { EncodedWith<CFormatBMP>(state, ImageFormat::P8); }
void BM_Tga32(benchmark::State& state) { EncodedWith<CFormatTGA>(state, ImageFormat::A8R8G8B8); }
void BM_Pcx24(benchmark::State& state) { EncodedWith<CFormatPCX>(state, ImageFormat::R8G8B8); }
void BM_Pcx8(benchmark::State& state) { EncodedWith<CFormatPCX>(state, ImageFormat::P8); }
void BM_Ico8(benchmark::State& state) { EncodedWith<CFormatIcon>(state, ImageFormat::P8); }
void BM_Igf24(benchmark::State& state) { EncodedWith<CFormatIGF>(state, ImageFormat::R8G8B8); }
void BM_Btn(benchmark::State& state) { EncodedWith<CFormatBTN>(state, ImageFormat::P8); }
// The picture is encoded on the first call, before the timed loop in Decode; later calls reuse the
// bytes.
void BM_Gif(benchmark::State& state) {
  static const Bytes bytes = EncodeGif(*Picture(ImageFormat::P8));
  Decode<CFormatGIF>(state, bytes);
}
void BM_Dds(benchmark::State& state) {
  static const Bytes bytes = MakeDds();
  Decode<CFormatDDS>(state, bytes);
}

}  // namespace

// Benchmarks run in the order of registration, so each library baseline is reported directly above
// the codec it is compared with.
BENCHMARK(BM_PngLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tga32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcx24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pcx8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ico8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Igf24)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Btn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dds)->Unit(benchmark::kMillisecond);
