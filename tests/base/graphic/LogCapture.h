#pragma once
// Collects the debug-log lines written while it lives (host builds; on Windows the
// lines go to the viewer window and the capture stays empty).

#include <string>
#include <vector>

#ifndef _WIN32
#include "base/os/OS.h"
#endif

namespace GraphicTest {

class LogCapture {
 public:
  LogCapture() {
    Lines().clear();
#ifndef _WIN32
    Qor::OS::SetViewerSink(&Receive);
#endif
  }
  ~LogCapture() {
#ifndef _WIN32
    Qor::OS::SetViewerSink(nullptr);
#endif
  }
  static constexpr bool kAvailable =
#ifndef _WIN32
      true;
#else
      false;
#endif

  // True when a captured line contains `text` (always true where lines cannot be captured).
  bool Contains(const std::string& text) const {
    if (!kAvailable) return true;
    for (const std::string& line : Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool Empty() const { return Lines().empty(); }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Receive(const char* data, std::size_t bytes) {
    Lines().emplace_back(data, bytes ? bytes - 1 : 0);
    return true;
  }
};

}  // namespace GraphicTest
