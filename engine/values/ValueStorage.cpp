/*
 * Joins file names to two folders that InitFolders sets; until it has run both are empty, so it
 * has to come before the first path request.
 */
#include "engine/values/ValueStorage.h"

#include "base/io/Path.h"
#include "base/io/WinUtil.h"
#include "base/log/DebugLog.h"

namespace Qor::Gamebase {
namespace {

// Either separator ends a folder; the first is the one put between folder and file.
#ifdef _WIN32
constexpr char kSeparators[] = "\\/";
#else
constexpr char kSeparators[] = "/\\";
#endif

}  // namespace

std::string ValueStorage::GetUserPath(const std::string& file) { return PathAppend(userFolder_, file, kSeparators); }

std::string ValueStorage::GetDataPath(const std::string& file) { return PathAppend(dataFolder_, file, kSeparators); }

bool ValueStorage::InitFolders(const std::string& userSubFolder) {
  return InitFolders(UserAppDataFolder(), ProgramFolder(), userSubFolder);
}

bool ValueStorage::InitFolders(const std::string& appDataFolder, const std::string& programFolder,
                               const std::string& userSubFolder) {
  dataFolder_ = PathAppend(programFolder, "", kSeparators);
  if (userSubFolder.empty()) {
    // Without a sub-folder the base folder is used as given: nothing is created, so this branch
    // cannot fail.
    userFolder_ = appDataFolder;
    return true;
  }
  userFolder_ = PathAppend(appDataFolder, userSubFolder, kSeparators);
  // userFolder_ has to be set by now, as GetUserPath builds the path to create from it. On failure
  // both folders stay set, and the path calls go on using them.
  if (Win::Util::CreateSubDir(GetUserPath(""), kSeparators)) return true;
  DebugLogError("ValueStorage::InitFolders Could not create the user folder %s", userFolder_.c_str());
  return false;
}

}  // namespace Qor::Gamebase
