#pragma once
// File-system helpers that create the per-user folder.

#include <string>

#include "base/text/StringUtil.h"

namespace Qor::Win::Util {

using Qor::ReplaceAll;

// Put in front of a path, it lifts the classic path-length limit of 260 characters.
constexpr char16_t LongPathPrefix[] = u"\\\\?\\";

// The path with every "\.\" turned into "\", every "/" into "\" and doubled separators
// made single, in UTF-16 and with the long-path prefix "\\?\" in front.
std::u16string ToLongPath(const std::string& path);
// True when path names an existing directory (asked in the long-path form on Windows).
bool DirectoryExists(const std::string& path);
// Creates the directory named by a ToLongPath result; true when it was made or exists.
bool CreateLongDirectory(const std::u16string& longPath);
// Creates every missing directory along path, splitting it at any of separators (and at
// quotes), each through its long-path form. The first four characters (a drive, its root
// and one more) are never a directory of their own. False, with a log line showing the
// long-path form, when a directory cannot be created.
bool CreateSubDir(const std::string& path, const std::string& separators);

}  // namespace Qor::Win::Util
