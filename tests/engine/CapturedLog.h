#pragma once
// The log lines written while a CapturedLog lives. Host builds only: on Windows the lines
// go to the viewer window, nothing is captured and Mentions answers true.

#include <cstddef>
#include <string>
#include <vector>

#ifndef _WIN32
#include "base/os/OS.h"
#endif

namespace EngineAssetTest {

class CapturedLog {
 public:
  CapturedLog() {
    Lines().clear();
#ifndef _WIN32
    Qor::OS::SetViewerSink(&Receive);
#endif
  }
  ~CapturedLog() {
#ifndef _WIN32
    Qor::OS::SetViewerSink(nullptr);
#endif
  }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  // True when one line holds every one of the texts.
  bool Mentions(const std::vector<std::string>& texts) const {
#ifdef _WIN32
    (void)texts;
    return true;
#else
    for (const std::string& line : Lines()) {
      bool all = true;
      for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
      if (all) return true;
    }
    return false;
#endif
  }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Receive(const char* data, std::size_t bytes) {
    Lines().emplace_back(data, bytes);
    return true;
  }
};

}  // namespace EngineAssetTest
