#include "base/graphic/codecs/FormatJPG.h"

#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE
#include <csetjmp>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "base/graphic/codecs/CodecIO.h"

namespace Qor::Graphic {
namespace {

constexpr const char* kCodec = "CFormatJPG";
constexpr std::size_t kChunk = 64 * 1024;
// Huffman-coded data takes at least one bit for each 8 x 8 block of a component: a byte
// of the file stands for at most 512 pixels (past the small allowance).
constexpr std::uint64_t kPixelsPerByte = 512;
// libjpeg's own memory: a progressive picture keeps all its coefficients, 192 MB for
// 8192 x 8192 colour pixels at half-resolution chroma. Past this the decoder fails.
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;
// Every scan of a progressive picture goes over all of its blocks. libjpeg's own scripts
// write 10 scans for colour and 6 for grey; more than 64 is refused.
constexpr int kMaxScans = 64;

// Everything the library calls touch. Only plain data: the error exit leaves libjpeg
// by longjmp, which must not cross anything with a destructor.
struct JpegJob {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_source_mgr source;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  ByteReader* in;
  ImageData* image;
  bool created;
  bool cmyk;
  char message[JMSG_LENGTH_MAX];
  JOCTET buffer[kChunk];
};

JpegJob* JobOf(j_common_ptr info) { return reinterpret_cast<JpegJob*>(info->client_data); }

[[noreturn]] void Fail(JpegJob* job, const char* message) {
  std::snprintf(job->message, sizeof job->message, "%s", message);
  std::longjmp(job->jump, 1);
}

void OnErrorExit(j_common_ptr info) {
  JpegJob* job = JobOf(info);
  // Past its memory the decoder would turn to temporary files, which it does not have.
  if (info->err->msg_code == JERR_NO_BACKING_STORE) Fail(job, "picture needs more than the decoder's memory");
  info->err->format_message(info, job->message);
  std::longjmp(job->jump, 1);
}

// Called between the scans that the decoder reads in.
void OnProgress(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
    Fail(JobOf(info), "too many scans");
}

void OnOutputMessage(j_common_ptr) {}

void OnInitSource(j_decompress_ptr) {}

// The decoder asks for more only before the end-of-image marker: the end of the input
// ends the decoding at once.
boolean OnFillInput(j_decompress_ptr info) {
  JpegJob* job = JobOf(reinterpret_cast<j_common_ptr>(info));
  const std::size_t count = static_cast<std::size_t>(job->in->Remaining() < kChunk ? job->in->Remaining() : kChunk);
  if (count == 0 || !job->in->Read(job->buffer, count)) Fail(job, "file is truncated");
  job->source.next_input_byte = job->buffer;
  job->source.bytes_in_buffer = count;
  return TRUE;
}

void OnSkipInput(j_decompress_ptr info, long bytes) {
  if (bytes <= 0) return;
  JpegJob* job = JobOf(reinterpret_cast<j_common_ptr>(info));
  const auto skip = static_cast<std::size_t>(bytes);
  if (skip <= job->source.bytes_in_buffer) {
    job->source.next_input_byte += skip;
    job->source.bytes_in_buffer -= skip;
    return;
  }
  job->in->Skip(skip - job->source.bytes_in_buffer);
  job->source.bytes_in_buffer = 0;
}

void OnTermSource(j_decompress_ptr) {}

bool ReadHeader(JpegJob* job) {
  job->info.err = jpeg_std_error(&job->errors);
  job->errors.error_exit = OnErrorExit;
  job->errors.output_message = OnOutputMessage;
  if (setjmp(job->jump)) return false;
  jpeg_create_decompress(&job->info);
  job->created = true;
  job->info.client_data = job;
  job->info.mem->max_memory_to_use = kMaxDecoderMemory;
  job->progress.progress_monitor = OnProgress;
  job->info.progress = &job->progress;
  job->source.init_source = OnInitSource;
  job->source.fill_input_buffer = OnFillInput;
  job->source.skip_input_data = OnSkipInput;
  job->source.resync_to_restart = jpeg_resync_to_restart;
  job->source.term_source = OnTermSource;
  job->info.src = &job->source;
  jpeg_read_header(&job->info, TRUE);
  job->cmyk = job->info.jpeg_color_space == JCS_CMYK || job->info.jpeg_color_space == JCS_YCCK;
  job->info.out_color_space = JCS_EXT_BGR;
  return true;
}

// A progressive picture is read in whole here, within the decoder's memory and scans,
// before the pixel rows are allocated.
bool StartDecoding(JpegJob* job) {
  if (setjmp(job->jump)) return false;
  jpeg_start_decompress(&job->info);
  return true;
}

bool ReadRows(JpegJob* job) {
  if (setjmp(job->jump)) return false;
  while (job->info.output_scanline < job->info.output_height) {
    JSAMPROW row = job->image->RowPointer(static_cast<int>(job->info.output_scanline));
    jpeg_read_scanlines(&job->info, &row, 1);
  }
  jpeg_finish_decompress(&job->info);
  return true;
}

struct JobDeleter {
  void operator()(JpegJob* job) const {
    if (job->created) jpeg_destroy_decompress(&job->info);
    delete job;
  }
};

}  // namespace

bool CFormatJPG::IsFileOfType(const char* path) {
  return path && std::strlen(path) >= 4 && (EndsWithNoCase(path, "JPG") || EndsWithNoCase(path, "JPEG"));
}

bool CFormatJPG::CanSave(const ImageData* image) { return image && image->Format() == ImageFormat::R8G8B8; }

ImageSet* CFormatJPG::ReadSet(IIOStream& stream, const char* name) {
  ByteReader in(stream);
  std::unique_ptr<JpegJob, JobDeleter> job(new (std::nothrow) JpegJob());
  if (!job) return nullptr;
  job->in = &in;
  if (!ReadHeader(job.get())) {
    LogCodecError(kCodec, name, job->message);
    return nullptr;
  }
  if (job->cmyk) {
    LogCodecError(kCodec, name, "CMYK images are not supported");
    return nullptr;
  }
  const std::int64_t width = job->info.image_width, height = job->info.image_height;
  if (width > ImageData::kMaxSide || height > ImageData::kMaxSide) {
    LogCodecError(kCodec, name, "image size is beyond the pixel budget");
    return nullptr;
  }
  if (!CheckPackedSize(static_cast<std::uint64_t>(width * height), in.Size(), kPixelsPerByte, kPackedPixelsAllowance,
                       kCodec, name))
    return nullptr;
  if (!StartDecoding(job.get())) {
    LogCodecError(kCodec, name, job->message);
    return nullptr;
  }
  std::unique_ptr<ImageData> image(CreateCodecImage(width, height, ImageFormat::R8G8B8, kCodec, name));
  if (!image) return nullptr;
  job->image = image.get();
  if (!ReadRows(job.get())) {
    LogCodecError(kCodec, name, job->message);
    return nullptr;
  }
  return SingleImageSet(image.release());
}

}  // namespace Qor::Graphic
