#pragma once
// Log lines for the debug viewer: three printf-style functions, one per level.

#include <cstdarg>
#include <cstddef>

namespace Qor {

struct DebugLogSettingsRecord {
  int levelMask = 11;  // bit 1 warnings, bit 2 errors, bit 8 plain lines
  const char* prefix = "";
};

enum DebugLogLevel { LogLevelWarning = 1, LogLevelError = 2, LogLevelPlain = 8 };

DebugLogSettingsRecord& DebugLogSettings();

// Sends prefix + line to the viewer window; false when there is none.
bool SendToDebugViewer(const char* line);

// printf formatting into buffer; a text that does not fit is cut. -1 on a formatting error.
int FormatV(char* buffer, std::size_t size, const char* format, va_list args);

#if defined(__GNUC__)
#define QOR_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define QOR_PRINTF(f, a)
#endif

bool DebugLogF(const char* format, ...) QOR_PRINTF(1, 2);
bool DebugLogError(const char* format, ...) QOR_PRINTF(1, 2);
bool DebugLogWarning(const char* format, ...) QOR_PRINTF(1, 2);

// The same lines for reports that a lookup made in every frame would repeat: a line that
// was already sent once is not sent again until ForgetRepeatedLines. False when the line
// is not sent.
bool DebugLogFOnce(const char* format, ...) QOR_PRINTF(1, 2);
bool DebugLogErrorOnce(const char* format, ...) QOR_PRINTF(1, 2);
bool DebugLogWarningOnce(const char* format, ...) QOR_PRINTF(1, 2);
// Every line may be sent once more (the things they named may have changed).
void ForgetRepeatedLines();

}  // namespace Qor
