#include "base/io/WinUtil.h"

#include <windows.h>

namespace Qor::Win::Util {
namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

// Asked in the long-path form, so that "/" and "\.\" are normalised first: the file system
// takes such paths as they stand. A path that cannot be queried counts as missing.
bool DirectoryExists(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Wide(ToLongPath(path)), GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateLongDirectory(const std::u16string& longPath) {
  return CreateDirectoryW(Wide(longPath), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace Qor::Win::Util
