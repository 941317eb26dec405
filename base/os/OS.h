#pragma once
// The few things the base library needs from the operating system. Everything
// above this header is platform-neutral; OS_win32.cpp and OS_posix.cpp hold the
// two implementations.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Qor::OS {

// Process-heap memory shared by every module of the process (GlobalAlloc/GlobalFree on Windows).
void* ProcessHeapAlloc(std::size_t bytes);
void ProcessHeapFree(void* block);

// High-resolution clock.
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();
// Milliseconds since an arbitrary origin (timeGetTime on Windows).
std::uint32_t Milliseconds();
void SleepMilliseconds(unsigned ms);

// File handles. Paths are UTF-8.
using FileHandle = std::intptr_t;
constexpr FileHandle InvalidFile = -1;

// Open modes. Streams keep the number and hand it across module borders as an int, so
// the values stay as they are.
enum OpenMode : int {
  OpenRead = 1,        // an existing file
  OpenWrite = 2,       // new or emptied
  OpenReadWrite = 3,   // an existing file
  OpenAppend = 4,      // created when missing; the caller seeks to the end
  OpenReadShared = 5,  // an existing file, while others may write to it
};

// InvalidFile for a mode outside OpenMode.
FileHandle OpenFile(const std::string& path, OpenMode mode);
// Bytes read or written, or -1 on an error.
std::int64_t ReadFile(FileHandle file, void* buffer, std::size_t bytes);
std::int64_t WriteFile(FileHandle file, const void* buffer, std::size_t bytes);
// origin: 0 start, 1 current, 2 end. The new position, or -1 on an error.
std::int64_t SeekFile(FileHandle file, std::int64_t offset, int origin);
std::int64_t FileSize(FileHandle file);
bool FlushFile(FileHandle file);
void CloseFile(FileHandle file);

// Folders and files. Paths are UTF-8 with the platform's separator.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
bool CreateFolder(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames source over target, replacing it when it exists.
bool RenameOver(const std::string& source, const std::string& target);
// Full path of the running program file.
std::string ProgramFile();
// The per-user application-data folder ("AppData" of the user's shell folders), expanded.
std::string UserDataFolder();

// A text value of the system registry (Windows only; elsewhere always false). Expandable
// values come back expanded. False, with out empty, when the key or value cannot be read;
// a value that is not text is read as an empty text.
enum class RegistryRoot { CurrentUser, LocalMachine };
bool ReadRegistryString(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                        std::string& out);

// The error code of the last failed call of this layer (GetLastError or errno).
unsigned long LastError();

// Pins the calling thread to the lowest processor of the system's affinity mask, so that
// counter readings stay comparable (Windows only; a no-op elsewhere).
void PinThreadToFirstProcessor();

// The debug viewer: the top-level window titled "Loomview V2" receives each line as a
// WM_COPYDATA message of `bytes` bytes. False when there is no such window.
bool SendToViewer(const char* data, std::size_t bytes);

}  // namespace Qor::OS

#ifndef _WIN32
namespace Qor::OS {
// The host build has no viewer window; tests install a receiver in its place.
using ViewerSink = bool (*)(const char* data, std::size_t bytes);
void SetViewerSink(ViewerSink sink);
}  // namespace Qor::OS
#endif
