#pragma once
// Joining paths, the program folder and the per-user folder.

#include <string>

#include "base/log/DebugLog.h"
#include "base/os/OS.h"

namespace Qor {

// first joined to second with the first of separators between them, unless first is
// empty or already ends with a separator; a leading separator of second is dropped.
std::string PathAppend(const std::string& first, const std::string& second, const std::string& separators);
// The text before the last separator; empty when there is none.
std::string PathDirectory(const std::string& path, const std::string& separators);

// The folder of a program file, ending in its separator. A last folder named "Release" is
// left out, and then a last folder named "Debug" (either compared without regard to case).
std::string ProgramFolderOf(const std::string& programFile);
// The running program's folder (ProgramFolderOf, computed once).
const std::string& ProgramFolder();
// The printf-formatted name appended to the program folder. The name is formatted into a
// static 3000-byte buffer (cut to fit).
std::string AppPath(const char* format, ...) QOR_PRINTF(1, 2);

// A text value of the system registry; false, with out empty, when it cannot be read.
bool RegistryReadString(OS::RegistryRoot root, const std::string& subkey, const std::string& valueName,
                        std::string& out);
// The user's application-data folder; empty when it cannot be found.
std::string UserAppDataFolder();

}  // namespace Qor
