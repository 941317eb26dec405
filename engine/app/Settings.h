#pragma once
// The user's choices kept in "korvo.cfg": key bindings, volumes, the plug-in files that
// worked and the display mode. One chunk 0xF100 holds them all (little-endian).

#include <cstdint>
#include <map>
#include <string>

#include "base/plugin_border/DisplayMode.h"

namespace Qor {
class IIOStream;
}

namespace Korvo {


class Settings {
 public:
  static constexpr std::uint16_t ChunkId = 0xF100;
  static constexpr const char* FileName = "korvo.cfg";
  static constexpr int DefaultMusicVolume = 80;
  static constexpr int DefaultEffectVolume = 100;

  // Writes the chunk; false when the stream took fewer bytes than offered.
  bool SaveSettings(Qor::IIOStream* stream) const;
  // Resets to the defaults, then reads the chunk. False, with the defaults kept, when the
  // stream holds no settings chunk or the chunk is corrupt (sourceName names it in the log),
  // or without a stream (no file: the caller reports that).
  bool LoadSettings(Qor::IIOStream* stream, const char* sourceName = "stream");

  // Writes the whole file under a temporary name first, so a failed write never replaces
  // a good file.
  bool SaveFile(const std::string& path) const;
  bool LoadFile(const std::string& path);

  // The key bound to the action, or 0.
  int GetBinding(int action) const;
  void Reset();

  // Action number to key id of the input plug-in.
  std::map<int, int> bindings;
  int effectVolume = DefaultEffectVolume;
  int musicVolume = DefaultMusicVolume;
  std::string inputPlugin;
  std::string soundPlugin;
  std::string musicPlugin;
  std::string rendererPlugin;
  DisplayMode displayMode;
  // Stored and read back; nothing else uses it.
  bool flag = false;

 private:
  bool ReadPayload(const std::uint8_t* data, std::uint32_t size, const char* sourceName);
};

}  // namespace Korvo
