#include "base/io/WinUtil.h"

#include <algorithm>

#include "base/os/OS.h"
#include "base/text/Utf.h"

namespace Qor::Win::Util {
namespace {

constexpr std::size_t kDriveRootLength = 4;

bool EndsDirectory(char c, const std::string& separators) { return c == '"' || separators.find(c) != std::string::npos; }

bool EnsureDirectory(const std::string& directory) {
  if (DirectoryExists(directory)) return true;
  std::u16string longPath = ToLongPath(directory);
  if (CreateLongDirectory(longPath)) return true;
  unsigned long error = OS::LastError();
  DebugLogError("Win::Util::CreateSubDir  Failed to create directory %s (%lx)", Utf16ToUtf8(longPath).c_str(), error);
  return false;
}

}  // namespace

// The system takes a long-path name as it stands, so the path gets the form that it would
// otherwise make itself: '\' only, no "\.\" and no doubled separators.
std::u16string ToLongPath(const std::string& path) {
  std::string normal = ReplaceAll(ReplaceAll(path, "/", "\\"), "\\.\\", "\\");
  auto doubled = [](char a, char b) { return a == '\\' && b == '\\'; };
  normal.erase(std::unique(normal.begin(), normal.end(), doubled), normal.end());
  return LongPathPrefix + Utf8ToUtf16(normal);
}

bool CreateSubDir(const std::string& path, const std::string& separators) {
  for (std::size_t end = kDriveRootLength; end <= path.size(); ++end) {
    if (end < path.size() && !EndsDirectory(path[end], separators)) continue;
    std::string directory = path.substr(0, end);
    if (EndsDirectory(directory.back(), separators)) directory.pop_back();
    if (directory.size() >= kDriveRootLength && !EnsureDirectory(directory)) return false;
  }
  return true;
}

}  // namespace Qor::Win::Util
