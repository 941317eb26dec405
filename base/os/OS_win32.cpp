/*
 * Wraps Win32 calls for memory, timing, files, folders, the registry, threads and messaging behind
 * plain C++ types. Paths and registry names come in as UTF-8 and are widened for the W functions;
 * system texts go back through the reverse conversion. A file is used through the handle from
 * OpenFile until CloseFile, and its read/write position lives in the system handle, so reads,
 * writes and seeks on one handle affect each other. Failures come back as values (InvalidFile, -1,
 * false or an empty string), not as exceptions thrown here.
 */
#include "base/os/OS.h"

#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "base/text/Utf.h"

namespace Qor::OS {
namespace {

// wchar_t is 16-bit on Windows: the system's wide texts are the UTF-16 texts.
std::wstring Wide(const std::string& text) {
  std::u16string wide = Utf8ToUtf16Win(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(const wchar_t* text, size_t length) { return Utf16ToUtf8Win(std::u16string(text, text + length)); }

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

// GMEM_FIXED makes the returned handle the block's address itself, so ProcessHeapFree can hand the
// same pointer to GlobalFree.
void* ProcessHeapAlloc(std::size_t bytes) { return GlobalAlloc(GMEM_FIXED, bytes); }
void ProcessHeapFree(void* block) {
  if (block) GlobalFree(block);
}

// Raw ticks, meaningful only with PerformanceFrequency: a difference of 30000 at 10000000 ticks
// per second is 3 ms.
std::int64_t PerformanceCounter() {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  return value.QuadPart;
}

std::int64_t PerformanceFrequency() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  return value.QuadPart;
}

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two readings still gives the
// right interval across one wrap.
std::uint32_t Milliseconds() { return timeGetTime(); }
void SleepMilliseconds(unsigned ms) { Sleep(ms); }

FileHandle OpenFile(const std::string& path, OpenMode mode) {
  DWORD access = 0, sharing = FILE_SHARE_READ, creation = 0;
  switch (mode) {
    case OpenRead: access = GENERIC_READ; creation = OPEN_EXISTING; break;
    // CREATE_ALWAYS empties an existing file, whereas OpenReadWrite keeps the contents and fails
    // if the file is absent.
    case OpenWrite: access = GENERIC_WRITE; creation = CREATE_ALWAYS; break;
    case OpenReadWrite: access = GENERIC_READ | GENERIC_WRITE; creation = OPEN_EXISTING; break;
    case OpenAppend: access = GENERIC_WRITE; creation = OPEN_ALWAYS; break;
    // Adding FILE_SHARE_WRITE lets the open succeed while another handle has the file open for
    // writing.
    case OpenReadShared: access = GENERIC_READ; sharing |= FILE_SHARE_WRITE; creation = OPEN_EXISTING; break;
    default: return InvalidFile;
  }
  HANDLE h = CreateFileW(Wide(path).c_str(), access, sharing, nullptr, creation,
                         FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return InvalidFile;
  return reinterpret_cast<FileHandle>(h);
}

std::int64_t ReadFile(FileHandle file, void* buffer, std::size_t bytes) {
  DWORD done = 0;
  // The leading :: selects the Win32 function; without it the name would find this wrapper. At the
  // end of a file the call succeeds with 0 bytes, so 0 and -1 stay distinct.
  if (!::ReadFile(ToHandle(file), buffer, static_cast<DWORD>(bytes), &done, nullptr)) return -1;
  return done;
}

std::int64_t WriteFile(FileHandle file, const void* buffer, std::size_t bytes) {
  DWORD done = 0;
  if (!::WriteFile(ToHandle(file), buffer, static_cast<DWORD>(bytes), &done, nullptr)) return -1;
  return done;
}

// Returns the new absolute position: offset -4 with origin 2 in a 100-byte file gives 96, and
// offset 0 with origin 1 just reports the current position.
std::int64_t SeekFile(FileHandle file, std::int64_t offset, int origin) {
  static const DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
  if (origin < 0 || origin > 2) return -1;
  LARGE_INTEGER distance, result;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(ToHandle(file), distance, &result, methods[origin])) return -1;
  return result.QuadPart;
}

std::int64_t FileSize(FileHandle file) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToHandle(file), &size)) return -1;
  return size.QuadPart;
}

bool FlushFile(FileHandle file) { return FlushFileBuffers(ToHandle(file)) != 0; }

void CloseFile(FileHandle file) {
  if (file != InvalidFile) CloseHandle(ToHandle(file));
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
  // test a missing path would count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool RemoveFile(const std::string& path) { return DeleteFileW(Wide(path).c_str()) != 0; }

// Without MOVEFILE_COPY_ALLOWED, a file cannot be moved to another volume; write-through delays
// the return until the move has reached the disk.
bool RenameOver(const std::string& source, const std::string& target) {
  return MoveFileExW(Wide(source).c_str(), Wide(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::string ProgramFile() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::string();
    // A truncated path reports n equal to the buffer size, so only a smaller n is complete;
    // otherwise the buffer doubles, 260 to 520 and so on.
    if (n < buffer.size()) return Narrow(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

std::string UserDataFolder() {
  std::string folder;
  ReadRegistryString(RegistryRoot::CurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                     "AppData", folder);
  return folder;
}

namespace {

std::string RegistryText(DWORD type, const std::vector<wchar_t>& value) {
  if (type == REG_EXPAND_SZ) {
    std::vector<wchar_t> expanded(32768, L'\0');
    DWORD n = ExpandEnvironmentStringsW(value.data(), expanded.data(), static_cast<DWORD>(expanded.size()));
    // n is the size needed, terminator included, so a value above the buffer's size means the
    // expansion did not fit.
    if (n == 0 || n > expanded.size()) return std::string();
    return Narrow(expanded.data(), wcslen(expanded.data()));
  }
  if (type == REG_SZ || type == REG_MULTI_SZ) return Narrow(value.data(), wcslen(value.data()));
  return std::string();
}

}  // namespace

bool ReadRegistryString(RegistryRoot root, const std::string& subkey, const std::string& valueName,
                        std::string& out) {
  out.clear();
  HKEY rootKey = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY key;
  if (RegOpenKeyExW(rootKey, Wide(subkey).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  std::wstring name = Wide(valueName);
  DWORD type = 0, bytes = 0;
  bool read = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS;
  if (read) {
    // Two spare characters keep the text terminated even when the stored value is not.
    std::vector<wchar_t> value(bytes / sizeof(wchar_t) + 2, L'\0');
    // The first query supplied the size; if the value has grown since, this one fails and out
    // stays empty.
    read = RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &bytes) ==
           ERROR_SUCCESS;
    if (read) out = RegistryText(type, value);
  }
  RegCloseKey(key);
  return read;
}

unsigned long LastError() { return GetLastError(); }

void PinThreadToFirstProcessor() {
  DWORD_PTR processMask = 0, systemMask = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) || systemMask == 0) return;
  // Isolates the lowest set bit: for mask 1100 the negation ends in 0100, and the AND leaves 0100.
  DWORD_PTR lowest = systemMask & (~systemMask + 1);
  SetThreadAffinityMask(GetCurrentThread(), lowest);
}

bool SendToViewer(const char* data, std::size_t bytes) {
  HWND viewer = FindWindowA(nullptr, "Loomview V2");
  if (!viewer) return false;
  COPYDATASTRUCT copy;
  copy.dwData = 0;
  copy.cbData = static_cast<DWORD>(bytes);
  copy.lpData = const_cast<char*>(data);
  // SendMessageA waits for the receiver to finish, so the local record and the caller's data stay
  // valid throughout. Its result is dropped: true means only that the window was found.
  SendMessageA(viewer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
  return true;
}

}  // namespace Qor::OS
