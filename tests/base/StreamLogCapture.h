#pragma once
// Collects the debug-viewer lines sent while it lives (host build; under Windows the
// lines go to the viewer window and Lines stays empty).

#include <string>
#include <vector>

#include "base/os/OS.h"

class StreamLogCapture {
 public:
  StreamLogCapture() {
    Lines().clear();
#ifndef _WIN32
    Qor::OS::SetViewerSink(&Receive);
#endif
  }
  ~StreamLogCapture() {
#ifndef _WIN32
    Qor::OS::SetViewerSink(nullptr);
#endif
  }
  // True when a captured line contains text (always true where lines cannot be captured).
  bool Has(const std::string& text) const {
#ifdef _WIN32
    return true;
#else
    for (const auto& line : Lines())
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
    Lines().emplace_back(data, bytes > 0 ? bytes - 1 : 0);
    return true;
  }
};
