#pragma once
// File-system helpers that create the per-user folder.

#include <string>

#include "base/text/StringUtil.h"

namespace Qor::Win::Util {

using Qor::ReplaceAll;

// The path with every "\.\" turned into "\" and every "/" into "\", in UTF-16 and with
// the long-path prefix "\\?\" in front.
std::u16string ToLongPath(const std::string& path);
// True when path names an existing directory.
bool DirectoryExists(const std::string& path);
// Creates every missing directory along path, splitting it at any of separators (and at
// quotes). The first four characters (a drive, its root and one more) are never a
// directory of their own. False, with a log line, when a directory cannot be created.
bool CreateSubDir(const std::string& path, const std::string& separators);

}  // namespace Qor::Win::Util
