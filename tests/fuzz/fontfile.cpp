// The renderer's font loading on arbitrary bytes: the file reader, the packing of the
// letters onto pages and the building of the page images, over the recording renderer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/renderer_d3d9/drawing/RecordingBasicRenderer.h"

namespace {

// The font loader reads files: each input goes into this process's own scratch file.
const std::string& ScratchPath() {
  static const std::string path = "/tmp/vq-fuzz-font-" + std::to_string(::getpid()) + ".fnt";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
  if (!file) return 0;
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return 0;
  RendererTest::RecordingBasicRenderer renderer;
  if (KFont* font = renderer.LoadFont(ScratchPath().c_str(), 0)) font->TextWidth("Ag");
  std::remove(ScratchPath().c_str());
  return 0;
}
