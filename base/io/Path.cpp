/*
 * Builds paths purely as text, without asking the file system whether anything exists. The program
 * folder is worked out once from the running program's file name and then reused, and AppPath
 * joins a formatted name to it. Registry and per-user lookups pass straight through to the OS
 * layer.
 */
#include "base/io/Path.h"

#include <cstdarg>

namespace Qor {
namespace {

constexpr char kPathSeparators[] = "\\/";

// Only a is folded to upper case, and only its ASCII letters, so b must already be in upper case
// to match.
bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != b[i]) return false;
  }
  return i == a.size() && !b[i];
}

// Removes the last folder of a path ending in a separator when its name is upperName.
void DropLastFolderNamed(std::string& folder, const char* upperName) {
  // Also keeps size() - 2 below from wrapping round on a shorter text.
  if (folder.size() < 2) return;
  // The search starts in front of the closing separator. For "C:\App\Release\" (15 characters) it
  // finds index 6, the name is the 7 characters after it, and the erase leaves "C:\App\".
  std::size_t before = folder.find_last_of(kPathSeparators, folder.size() - 2);
  if (before == std::string::npos) return;
  if (EqualsNoCase(folder.substr(before + 1, folder.size() - before - 2), upperName)) folder.erase(before + 1);
}

}  // namespace

std::string PathAppend(const std::string& first, const std::string& second, const std::string& separators) {
  std::string joined = first;
  if (!first.empty() && !separators.empty() && separators.find(first.back()) == std::string::npos)
    joined += separators[0];
  // Just one separator is dropped: "a" and "//b" joined with "/" give "a//b".
  bool leading = !second.empty() && separators.find(second[0]) != std::string::npos;
  return joined.append(second, leading ? 1 : 0, std::string::npos);
}

std::string PathDirectory(const std::string& path, const std::string& separators) {
  std::size_t last = path.find_last_of(separators);
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string ProgramFolderOf(const std::string& programFile) {
  std::size_t last = programFile.find_last_of(kPathSeparators);
  if (last == std::string::npos) return std::string();
  std::string folder = programFile.substr(0, last + 1);
  // The order matters: "Debug\Release\" loses both folders, but "Release\Debug\" loses only the
  // last one.
  DropLastFolderNamed(folder, "RELEASE");
  DropLastFolderNamed(folder, "DEBUG");
  return folder;
}

const std::string& ProgramFolder() {
  static const std::string folder = ProgramFolderOf(OS::ProgramFile());
  return folder;
}

std::string AppPath(const char* format, ...) {
  static char name[3000];
  va_list args;
  va_start(args, format);
  FormatV(name, sizeof name, format, args);
  va_end(args);
  return PathAppend(ProgramFolder(), name, kPathSeparators);
}

bool RegistryReadString(OS::RegistryRoot root, const std::string& subkey, const std::string& valueName,
                        std::string& out) {
  return OS::ReadRegistryString(root, subkey, valueName, out);
}

std::string UserAppDataFolder() { return OS::UserDataFolder(); }

}  // namespace Qor
