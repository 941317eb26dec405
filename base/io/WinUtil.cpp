#include "base/io/WinUtil.h"

#include "base/os/OS.h"
#include "base/text/Utf.h"

namespace Qor::Win::Util {
namespace {

constexpr std::size_t kDriveRootLength = 4;

bool EndsDirectory(char c, const std::string& separators) { return c == '"' || separators.find(c) != std::string::npos; }

bool EnsureDirectory(const std::string& directory) {
  if (DirectoryExists(directory) || OS::CreateFolder(directory)) return true;
  DebugLogError("Win::Util::CreateSubDir  Failed to create directory %s (%lx)", directory.c_str(), OS::LastError());
  return false;
}

}  // namespace

std::u16string ToLongPath(const std::string& path) {
  std::string normal = ReplaceAll(ReplaceAll(path, "/", "\\"), "\\.\\", "\\");
  return u"\\\\?\\" + Utf8ToUtf16(normal);
}

bool DirectoryExists(const std::string& path) { return OS::FolderExists(path); }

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
