// Pixel-format conversion of 1024 x 1024 images between the 32-bit formats and the
// 16-bit texture formats; items per second are pixels per second.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "base/graphic/ImageData.h"

namespace {

using Qor::Graphic::ImageData;
using Qor::Graphic::ImageFormat;

constexpr int kSize = 1024;

// The images are created and filled before the timed loop, so an iteration holds only the
// conversion and the two barriers after it.
void ConvertImage(benchmark::State& state, ImageFormat from, ImageFormat to, bool keyed) {
  ImageData source;
  ImageData target;
  if (!source.CreateData(kSize, kSize, from) || !target.CreateData(kSize, kSize, to)) {
    state.SkipWithError("cannot create the images");
    return;
  }
  // The fixed seed gives the same source bytes in every run, which keeps results comparable.
  std::mt19937 random(1);
  // Pitch times rows, widened to 64 bits first, covers whole rows, including bytes a row may have
  // past its pixels.
  const std::int64_t bytes = std::int64_t{source.Pitch()} * kSize;
  for (std::int64_t i = 0; i < bytes; ++i) source.Data()[i] = static_cast<std::uint8_t>(random());
  for (auto _ : state) {
    if (!source.ConvertInto(&target, keyed, 0xFF00FF)) {
      // SkipWithError does not leave a range-based loop by itself, so the break is needed.
      state.SkipWithError("conversion failed");
      break;
    }
    // The two barriers make the compiler treat the target's pixels as observed, so it cannot drop
    // the writes.
    benchmark::DoNotOptimize(target.Data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}

// The arguments are pasted into the case name: CONVERT(X8R8G8B8, R5G6B5, false) is reported as
// ConvertImage/X8R8G8B8_to_R5G6B5_false.
#define CONVERT(from, to, keyed)                                                                 \
  BENCHMARK_CAPTURE(ConvertImage, from##_to_##to##_##keyed, ImageFormat::from, ImageFormat::to, \
                    keyed)->Unit(benchmark::kMillisecond)

CONVERT(X8R8G8B8, R5G6B5, false);
CONVERT(A8R8G8B8, R5G6B5, false);
CONVERT(X8R8G8B8, A1R5G5B5, false);
CONVERT(X8R8G8B8, A1R5G5B5, true);
CONVERT(A8R8G8B8, A1R5G5B5, false);
CONVERT(A8R8G8B8, A1R5G5B5, true);
CONVERT(X8R8G8B8, A4R4G4B4, false);
CONVERT(X8R8G8B8, A4R4G4B4, true);
CONVERT(A8R8G8B8, A4R4G4B4, false);
CONVERT(X8R8G8B8, A8R8G8B8, true);
CONVERT(A1R5G5B5, A8R8G8B8, false);
CONVERT(A1R5G5B5, A8R8G8B8, true);
CONVERT(X1R5G5B5, X8R8G8B8, false);
CONVERT(X1R5G5B5, A8R8G8B8, true);
CONVERT(X1R5G5B5, A1R5G5B5, false);
CONVERT(X1R5G5B5, A4R4G4B4, false);
CONVERT(R5G6B5, A1R5G5B5, false);
CONVERT(R8G8B8, R5G6B5, false);
CONVERT(P8, A8R8G8B8, true);

}  // namespace
