/*
 * Turns printf-style calls into single lines for the debug viewer. Each logging function lends a
 * static buffer of its own to LogAtLevel, which checks the level mask, formats, and adds the tag
 * and newline. The Once functions also consult one shared record of earlier lines. What remains
 * goes through SendToDebugViewer, which puts the prefix in front.
 */
#include "base/log/DebugLog.h"

#include <cstdio>
#include <set>
#include <string>

#include "base/os/OS.h"

namespace Qor {
namespace {

// bufferSize must not exceed the array size given to QOR_DEFINE_LOG for the same level, because
// LogAtLevel receives only a pointer and trusts this number.
struct Level {
  int bit;
  const char* tag;
  std::size_t bufferSize;
};

constexpr Level warningLevel{LogLevelWarning, "[Warning]", 4999};
constexpr Level errorLevel{LogLevelError, "[Error]", 4999};
constexpr Level plainLevel{LogLevelPlain, "", 25000};

// The lines of the once-only functions sent so far. Past this many the record starts
// again, so that a stream of ever new lines cannot take memory without end.
constexpr std::size_t RepeatedLinesKept = 4096;

std::set<std::string>& SentOnce() {
  static std::set<std::string> lines;
  return lines;
}

bool LogAtLevel(const Level& level, char* buffer, bool once, const char* format, va_list args) {
  // Tested before formatting, so a masked line costs little and is not recorded as sent. The
  // default mask 11 is 1 + 2 + 8 and lets all three levels through.
  if (!(DebugLogSettings().levelMask & level.bit)) return false;
  if (FormatV(buffer, level.bufferSize, format, args) < 0) buffer[0] = '\0';
  std::string line(level.tag);
  line += buffer;
  line += '\n';
  if (once) {
    std::set<std::string>& sent = SentOnce();
    if (sent.size() >= RepeatedLinesKept) sent.clear();
    // The key is the whole line with its tag, so the same text as a warning and as an error counts
    // as two lines.
    if (!sent.insert(line).second) return false;
  }
  return SendToDebugViewer(line.c_str());
}

}  // namespace

DebugLogSettingsRecord& DebugLogSettings() {
  static DebugLogSettingsRecord settings;
  return settings;
}

bool SendToDebugViewer(const char* line) {
  std::string text(DebugLogSettings().prefix);
  text += line;
  // The extra byte carries the terminating zero: "abc" and a newline travel as 5 bytes.
  return OS::SendToViewer(text.c_str(), text.size() + 1);
}

int FormatV(char* buffer, std::size_t size, const char* format, va_list args) {
  if (size == 0) return -1;
  // The result is the length of the full text, so a value of size or more means that the text was
  // cut.
  int n = std::vsnprintf(buffer, size, format, args);
  if (n < 0) buffer[0] = '\0';
  return n;
}

void ForgetRepeatedLines() { SentOnce().clear(); }

#define QOR_DEFINE_LOG(name, level, size, once)                  \
  bool name(const char* format, ...) {                           \
    static char buffer[size];                                    \
    va_list args;                                                \
    va_start(args, format);                                      \
    bool sent = LogAtLevel(level, buffer, once, format, args);   \
    va_end(args);                                                \
    return sent;                                                 \
  }

QOR_DEFINE_LOG(DebugLogF, plainLevel, 25000, false)
QOR_DEFINE_LOG(DebugLogError, errorLevel, 4999, false)
QOR_DEFINE_LOG(DebugLogWarning, warningLevel, 4999, false)
QOR_DEFINE_LOG(DebugLogFOnce, plainLevel, 25000, true)
QOR_DEFINE_LOG(DebugLogErrorOnce, errorLevel, 4999, true)
QOR_DEFINE_LOG(DebugLogWarningOnce, warningLevel, 4999, true)

}  // namespace Qor
