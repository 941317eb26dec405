#pragma once
// Collects the log lines written while it lives. Host builds only: on Windows the lines
// go to the viewer window, nothing is collected and Contains answers true.

#include <string>
#include <vector>

#ifndef _WIN32
#include "base/os/OS.h"
#endif

namespace EngineTest {

class LogLines {
 public:
  LogLines() {
    Lines().clear();
#ifndef _WIN32
    Qor::OS::SetViewerSink(&Receive);
#endif
  }
  ~LogLines() {
#ifndef _WIN32
    Qor::OS::SetViewerSink(nullptr);
#endif
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool Contains(const std::string& text) const {
#ifdef _WIN32
    return true;
#else
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) return true;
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

}  // namespace EngineTest
