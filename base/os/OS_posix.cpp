/*
 * Implements the OS layer with POSIX calls. File descriptors travel as FileHandle values, and
 * failures come back as InvalidFile, -1, false or an empty text. Where the host has no counterpart
 * the function is reduced: registry reads fail, pinning a thread does nothing, and viewer lines go
 * to the installed sink, if there is one.
 */
#include "base/os/OS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace Qor::OS {
namespace {
ViewerSink viewerSink = nullptr;
}

void* ProcessHeapAlloc(std::size_t bytes) { return std::malloc(bytes); }
void ProcessHeapFree(void* block) { std::free(block); }

std::int64_t PerformanceCounter() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Ticks are nanoseconds, matching PerformanceFrequency: 2 s and 5 ns give 2000000005. The
  // monotonic clock does not jump when the wall time is set.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t PerformanceFrequency() { return 1000000000; }

// The cast keeps the low 32 bits, so the value wraps to 0 about every 49.7 days; unsigned
// differences stay right across one wrap.
std::uint32_t Milliseconds() { return static_cast<std::uint32_t>(PerformanceCounter() / 1000000); }

void SleepMilliseconds(unsigned ms) {
  // nanosleep rejects a nanosecond part of a full second or more, hence the split: 2500 ms becomes
  // 2 s and 500000000 ns.
  timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  nanosleep(&wait, nullptr);
}

FileHandle OpenFile(const std::string& path, OpenMode mode) {
  int flags = 0;
  switch (mode) {
    case OpenRead: case OpenReadShared: flags = O_RDONLY; break;
    case OpenWrite: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenReadWrite: flags = O_RDWR; break;
    // O_APPEND is not set, so writing starts at offset 0 and would overwrite old text until the
    // caller seeks to the end.
    case OpenAppend: flags = O_WRONLY | O_CREAT; break;
    default: return InvalidFile;
  }
  int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return InvalidFile;
  struct stat info;
  // Opening a directory for reading succeeds on POSIX, so it has to be turned away here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return InvalidFile;
  }
  return fd;
}

std::int64_t ReadFile(FileHandle file, void* buffer, std::size_t bytes) {
  ssize_t n;
  // Retries only when a signal interrupted the call. The count may be smaller than bytes, and 0
  // means the end of the file.
  do n = ::read(static_cast<int>(file), buffer, bytes); while (n < 0 && errno == EINTR);
  return n;
}

std::int64_t WriteFile(FileHandle file, const void* buffer, std::size_t bytes) {
  ssize_t n;
  do n = ::write(static_cast<int>(file), buffer, bytes); while (n < 0 && errno == EINTR);
  return n;
}

std::int64_t SeekFile(FileHandle file, std::int64_t offset, int origin) {
  // The order of the table follows the origin numbers 0, 1 and 2.
  static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return -1;
  return ::lseek(static_cast<int>(file), offset, whence[origin]);
}

std::int64_t FileSize(FileHandle file) {
  struct stat info;
  if (fstat(static_cast<int>(file), &info) != 0) return -1;
  return info.st_size;
}

bool FlushFile(FileHandle file) { return ::fsync(static_cast<int>(file)) == 0; }

void CloseFile(FileHandle file) {
  if (file != InvalidFile) ::close(static_cast<int>(file));
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir makes only the last folder of the path, so parents must be created first, as CreateSubDir
// does.
bool CreateFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RenameOver(const std::string& source, const std::string& target) {
  return std::rename(source.c_str(), target.c_str()) == 0;
}

std::string ProgramFile() {
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink writes no terminating zero, so the length must come from n. On failure the empty text
  // makes ProgramFolderOf return an empty folder too.
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string UserDataFolder() {
  // A variable that is set but empty counts as unset, and the next choice is tried.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return data;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share";
  return std::string();
}

bool ReadRegistryString(RegistryRoot, const std::string&, const std::string&, std::string& out) {
  out.clear();
  return false;
}

// errno is overwritten by later failing calls, so this must be read directly after the failure.
unsigned long LastError() { return static_cast<unsigned long>(errno); }

void PinThreadToFirstProcessor() {}

void SetViewerSink(ViewerSink sink) { viewerSink = sink; }

bool SendToViewer(const char* data, std::size_t bytes) { return viewerSink && viewerSink(data, bytes); }

}  // namespace Qor::OS
