#pragma once
// Fixture files in the test program's folder, where the asset bridge looks for the files
// that an asset project names; removed again with the object.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/graphic/ImageFormatManager.h"
#include "base/io/Path.h"
#include "tests/renderer_d3d9/fonts/FontFileBuilder.h"

namespace RendererTest {

class ProgramFolderFiles {
 public:
  explicit ProgramFolderFiles(Qor::Graphic::IImageFormatManager& images) : images_(images) {}
  ~ProgramFolderFiles() {
    for (const std::string& name : written_) std::remove(Path(name.c_str()).c_str());
  }
  ProgramFolderFiles(const ProgramFolderFiles&) = delete;
  ProgramFolderFiles& operator=(const ProgramFolderFiles&) = delete;

  static std::string Path(const char* name) { return Qor::AppPath("%s", name); }

  // A square A8R8G8B8 image: in every 16-pixel cell the first four columns are opaque
  // white, the others transparent black.
  bool WriteBarImage(const char* name, int size) {
    Qor::Graphic::ImageData image;
    if (!image.CreateData(size, size, Qor::Graphic::ImageFormat::A8R8G8B8)) return false;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        reinterpret_cast<std::uint32_t*>(image.RowPointer(y))[x] = (x % 16 < 4) ? 0xffffffffu : 0u;
    written_.emplace_back(name);
    return images_.SaveImage(Path(name).c_str(), &image);
  }
  // A square opaque A8R8G8B8 image whose every pixel has a colour of its own.
  bool WriteSheetImage(const char* name, int size) {
    Qor::Graphic::ImageData image;
    if (!image.CreateData(size, size, Qor::Graphic::ImageFormat::A8R8G8B8)) return false;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        reinterpret_cast<std::uint32_t*>(image.RowPointer(y))[x] =
            0xff000000u | static_cast<std::uint32_t>(x * 255 / size) << 16 |
            static_cast<std::uint32_t>(y * 255 / size) << 8 | 0x80u;
    written_.emplace_back(name);
    return images_.SaveImage(Path(name).c_str(), &image);
  }
  void WriteFontFile(const char* name, const std::vector<FileLetter>& letters) {
    const std::vector<std::uint8_t> bytes = FontBytes(letters);
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    written_.emplace_back(name);
  }

 private:
  Qor::Graphic::IImageFormatManager& images_;
  std::vector<std::string> written_;
};

}  // namespace RendererTest
