#pragma once
// The "Logger" service: named log channels that can be switched on, each sending its
// lines to the debug viewer and, on request, appending them to log.txt in the program
// folder. Channel names compare exactly.

#include "base/log/DebugLog.h"
#include "base/memory/ProcessHeapAllocator.h"
#include "base/plugin_border/Service.h"

namespace Qor {

class IDebugService : public IService {
 public:
  // A channel made by either setter starts with its output on and no file.
  virtual void SetOutput(const char* channel, bool on) = 0;
  virtual void SetLogToFile(const char* channel, bool on) = 0;
  virtual bool IsOutputEnabled(const char* channel) = 0;
  virtual bool IsLogToFile(const char* channel) = 0;
  virtual void Log(const char* channel, const char* text) = 0;
  virtual void LogF(const char* channel, const char* format, ...) QOR_PRINTF(3, 4) = 0;
};

class DebugService : public Service::ServiceImpl<IDebugService> {
 public:
  void SetOutput(const char* channel, bool on) override;
  void SetLogToFile(const char* channel, bool on) override;
  bool IsOutputEnabled(const char* channel) override;
  bool IsLogToFile(const char* channel) override;
  void Log(const char* channel, const char* text) override;
  void LogF(const char* channel, const char* format, ...) override;

 private:
  struct Channel {
    bool output = true;
    bool toFile = false;
  };

  Channel& MakeChannel(const char* channel);
  const Channel* FindChannel(const char* channel) const;

  HeapMap<HeapString, Channel> channels_;
};

}  // namespace Qor
