#pragma once
// The program's two folders: the per-user folder for the files it writes and the data
// folder (the program folder) for the files it reads. Service "ValueStorage".

#include <string>

#include "base/plugin_border/Service.h"

namespace Qor::Gamebase {

class IValueStorage : public IService {
 public:
  // The file name joined to the user folder.
  virtual std::string GetUserPath(const std::string& file) = 0;
  // The file name joined to the data folder.
  virtual std::string GetDataPath(const std::string& file) = 0;
};

class ValueStorage : public Service::ServiceImpl<IValueStorage> {
 public:
  std::string GetUserPath(const std::string& file) override;
  std::string GetDataPath(const std::string& file) override;

  // User folder = the user's application-data folder joined with userSubFolder, data
  // folder = the program folder. A non-empty sub-folder is created with every missing
  // level; false, with a log line, when that fails.
  bool InitFolders(const std::string& userSubFolder);
  // The same with the two base folders given.
  bool InitFolders(const std::string& appDataFolder, const std::string& programFolder,
                   const std::string& userSubFolder);

  const std::string& UserFolder() const { return userFolder_; }
  const std::string& DataFolder() const { return dataFolder_; }

 private:
  std::string userFolder_;
  std::string dataFolder_;
};

}  // namespace Qor::Gamebase
