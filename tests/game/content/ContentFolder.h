#pragma once
// Where the build writes the game's content: the program folder on Windows (where the
// tests run too), the folder the build names on the host.

#include <string>

#include "base/io/Path.h"

inline std::string ContentFolder() {
#ifdef VQ_CONTENT_DIR
  return std::string(VQ_CONTENT_DIR) + "/";
#else
  return Qor::ProgramFolder();
#endif
}
