#include "base/io/WinUtil.h"

#include "base/os/OS.h"
#include "base/text/Utf.h"

namespace Qor::Win::Util {

bool DirectoryExists(const std::string& path) { return OS::FolderExists(path); }

// The host has no long-path form: the prefix goes and the separators become '/' again.
bool CreateLongDirectory(const std::u16string& longPath) {
  std::string path = Utf16ToUtf8(longPath.substr(std::char_traits<char16_t>::length(LongPathPrefix)));
  return OS::CreateFolder(ReplaceAll(path, "\\", "/"));
}

}  // namespace Qor::Win::Util
