/*
 * Keeps the player's settings in memory and moves them to and from one binary chunk. Saving builds
 * the whole payload in a buffer first, because its size goes ahead of it in the stream. Loading
 * checks the chunk id and then reads the fields back in the order they were written; they carry no
 * tags, so SaveSettings and ReadPayload must change together. A load that fails leaves the
 * defaults in place, not a partly read mix.
 */
#include "engine/app/Settings.h"

#include "base/io/ByteBuffer.h"
#include "base/io/ByteReader.h"
#include "base/io/FileStream.h"
#include "base/log/DebugLog.h"
#include "base/os/OS.h"

namespace Korvo {

namespace {

// A u32 length and the text's bytes; false when the length runs past the payload.
bool ReadText(Qor::ByteReader& reader, std::string& text) {
  const std::uint32_t length = reader.U32();
  // Checked before the resize, so a corrupt length cannot ask for a huge allocation.
  if (length > reader.Remaining()) return false;
  text.resize(length);
  return reader.Read(text.data(), length);
}

void AppendText(Qor::ByteBuffer& buffer, const std::string& text) {
  buffer.AppendU32(static_cast<std::uint32_t>(text.size()));
  buffer.Append(text.data(), static_cast<std::uint32_t>(text.size()));
}

}  // namespace

void Settings::Reset() {
  bindings.clear();
  effectVolume = DefaultEffectVolume;
  musicVolume = DefaultMusicVolume;
  inputPlugin.clear();
  soundPlugin.clear();
  musicPlugin.clear();
  rendererPlugin.clear();
  displayMode = DisplayMode();
  flag = false;
}

int Settings::GetBinding(int action) const {
  auto found = bindings.find(action);
  // An unbound action gives 0, the same as one whose stored binding is 0.
  return found == bindings.end() ? 0 : found->second;
}

bool Settings::SaveSettings(Qor::IIOStream* stream) const {
  if (stream == nullptr) return false;
  Qor::ByteBuffer payload;
  payload.AppendU32(static_cast<std::uint32_t>(bindings.size()));
  for (const auto& binding : bindings) {
    payload.AppendU32(static_cast<std::uint32_t>(binding.first));
    payload.AppendU32(static_cast<std::uint32_t>(binding.second));
  }
  payload.AppendU32(static_cast<std::uint32_t>(effectVolume));
  payload.AppendU32(static_cast<std::uint32_t>(musicVolume));
  AppendText(payload, inputPlugin);
  AppendText(payload, soundPlugin);
  AppendText(payload, musicPlugin);
  AppendText(payload, rendererPlugin);
  payload.AppendU32(static_cast<std::uint32_t>(displayMode.width));
  payload.AppendU32(static_cast<std::uint32_t>(displayMode.height));
  payload.AppendU32(static_cast<std::uint32_t>(displayMode.format));
  payload.AppendU32(displayMode.fullscreen ? 1 : 0);
  payload.AppendU32(flag ? 1 : 0);

  std::uint32_t written = stream->WriteU16(ChunkId);
  written += stream->WriteU32(payload.Size());
  written += stream->WriteBlock(payload.Data(), payload.Size());
  // The 6 is the chunk header: two bytes of id and four of size. A short write anywhere makes the
  // sum differ.
  return written == 6 + payload.Size();
}

bool Settings::LoadSettings(Qor::IIOStream* stream, const char* sourceName) {
  // Comes before the null check, so even a null stream leaves the defaults.
  Reset();
  if (stream == nullptr) return false;
  Qor::ByteBuffer chunk;
  if (!chunk.ReadChunk(stream)) {
    Qor::DebugLogWarning("Settings: %s holds no settings chunk", sourceName);
    return false;
  }
  if (chunk.ChunkId() != ChunkId) {
    Qor::DebugLogWarning("Settings: %s starts with chunk 0x%04X, not 0x%04X", sourceName, chunk.ChunkId(), ChunkId);
    return false;
  }
  if (ReadPayload(chunk.Data(), chunk.Size(), sourceName)) return true;
  // ReadPayload may already have filled bindings and volumes before it met the bad name.
  Reset();
  return false;
}

bool Settings::ReadPayload(const std::uint8_t* data, std::uint32_t size, const char* sourceName) {
  // A value cut by the payload's end reads as 0; a count or length that claims more
  // bytes than are left marks the payload corrupt.
  Qor::ByteReader reader(data, size);
  std::uint32_t count = reader.U32();
  // Each binding takes 8 bytes, so 20 bytes left allow at most 2. Dividing avoids count * 8, which
  // could wrap in 32 bits and let a huge count pass.
  if (count > reader.Remaining() / 8) {
    Qor::DebugLogError("Settings: %s claims %u key bindings in %u bytes", sourceName, count,
                       static_cast<unsigned>(reader.Remaining()));
    return false;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    int action = reader.I32();
    // An action listed twice keeps its last binding.
    bindings[action] = reader.I32();
  }
  effectVolume = reader.I32();
  musicVolume = reader.I32();
  if (!ReadText(reader, inputPlugin) || !ReadText(reader, soundPlugin) || !ReadText(reader, musicPlugin) ||
      !ReadText(reader, rendererPlugin)) {
    Qor::DebugLogError("Settings: %s holds a plug-in name longer than its data", sourceName);
    return false;
  }
  displayMode.width = reader.I32();
  displayMode.height = reader.I32();
  displayMode.format = static_cast<Qor::Graphic::ImageFormat>(reader.U32());
  // Only 1 means true, so a payload that ends before this field gives windowed mode.
  displayMode.fullscreen = reader.U32() == 1;
  flag = reader.U32() == 1;
  return true;
}

bool Settings::SaveFile(const std::string& path) const {
  const std::string temporary = path + ".tmp";
  bool written = false;
  {
    Qor::IO::FileStream file;
    if (file.Open(temporary.c_str(), Qor::OS::OpenWrite)) {
      // The temporary file counts as written only if the flush succeeds too; it is closed before
      // the rename below.
      written = SaveSettings(&file) && file.Flush();
      file.Close();
    }
  }
  // The old file is replaced only by a complete new one, so a failed write leaves the previous
  // settings readable.
  if (written && Qor::OS::RenameOver(temporary, path)) return true;
  Qor::OS::RemoveFile(temporary);
  Qor::DebugLogError("Settings: cannot write %s", path.c_str());
  return false;
}

bool Settings::LoadFile(const std::string& path) {
  Qor::IO::FileStream file;
  if (!file.Open(path.c_str(), Qor::OS::OpenRead)) {
    // Needed here because LoadSettings, which resets otherwise, is not reached.
    Reset();
    Qor::DebugLogF("Settings: %s not found, using the defaults", path.c_str());
    return false;
  }
  return LoadSettings(&file, path.c_str());
}

}  // namespace Korvo
