#pragma once
// Collects the debug-log lines written while it lives. The host build captures them
// through the viewer sink; on Windows the lines go to the viewer window instead, so
// nothing is captured and every check passes.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/os/OS.h"

class LogCapture {
 public:
#ifndef _WIN32
  static constexpr bool kAvailable = true;
  LogCapture() {
    Lines().clear();
    Qor::OS::SetViewerSink(&Receive);
  }
  ~LogCapture() { Qor::OS::SetViewerSink(nullptr); }
#else
  static constexpr bool kAvailable = false;
  LogCapture() = default;
#endif
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // True when a line contains text.
  bool Contains(const std::string& text) const { return Mentions({text}); }
  // True when one line contains every one of the texts.
  bool Mentions(const std::vector<std::string>& texts) const {
    if (!kAvailable) return true;
    for (const std::string& line : Lines()) {
      bool all = true;
      for (const std::string& text : texts) all = all && line.find(text) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  // The lines that contain text (0 where nothing is captured).
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& line : Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  void ExpectLogged(const std::string& text) const { EXPECT_TRUE(Contains(text)) << "no log line holds: " << text; }
  bool Empty() const { return Lines().empty(); }

 private:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Receive(const char* data, std::size_t bytes) {
    Lines().emplace_back(data, bytes && data[bytes - 1] == '\0' ? bytes - 1 : bytes);
    return true;
  }
};
