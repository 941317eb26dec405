// Reads arbitrary bytes as a settings file and writes the result back.
#include <cstddef>
#include <cstdint>

#include "base/io/ByteBuffer.h"
#include "base/io/MemoryStream.h"
#include "engine/app/Settings.h"

// Whatever loads is saved to memory and loaded into a second object; a refused reload or a
// difference in bindings, renderer plug-in or flag traps, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Longer inputs are skipped, so the cast to 32 bits below loses nothing.
  if (size > 0xFFFFFFu) return 0;
  Qor::MemoryStream input;
  input.OpenMemory(data, static_cast<std::uint32_t>(size), 1);
  Korvo::Settings settings;
  if (!settings.LoadSettings(&input, "fuzz.cfg")) return 0;

  Qor::ByteBuffer written;
  Qor::MemoryStream output;
  output.OpenBuffer(written, 2);
  settings.SaveSettings(&output);
  Qor::MemoryStream again;
  again.OpenMemory(written.Data(), written.Size(), 1);
  Korvo::Settings reread;
  if (!reread.LoadSettings(&again, "fuzz.cfg") || reread.bindings != settings.bindings ||
      reread.rendererPlugin != settings.rendererPlugin || reread.flag != settings.flag)
    __builtin_trap();
  return 0;
}
