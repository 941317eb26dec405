/*
 * Routes text through named channels kept in one map. The setters create a channel on first use,
 * while the queries only look it up, so a channel that was never set up counts as off. LogF
 * formats its text and hands it to Log, which decides about the viewer and the log file
 * separately.
 */
#include "base/log/DebugService.h"

#include <cstdarg>

#include "base/io/FileStream.h"
#include "base/io/Path.h"

namespace Qor {
namespace {

constexpr std::size_t kLogFBufferSize = 5000;

void AppendToLogFile(const char* text) {
  IO::FileStream file(AppPath("log.txt").c_str(), OS::OpenAppend);
  if (file.IsOpen()) file.WriteLine(text);
}

}  // namespace

// operator[] inserts a default Channel for a new name, so SetLogToFile on an unknown channel also
// switches its viewer output on.
DebugService::Channel& DebugService::MakeChannel(const char* channel) { return channels_[HeapString(channel)]; }

const DebugService::Channel* DebugService::FindChannel(const char* channel) const {
  auto found = channels_.find(HeapString(channel));
  return found == channels_.end() ? nullptr : &found->second;
}

void DebugService::SetOutput(const char* channel, bool on) { MakeChannel(channel).output = on; }

void DebugService::SetLogToFile(const char* channel, bool on) { MakeChannel(channel).toFile = on; }

bool DebugService::IsOutputEnabled(const char* channel) {
  const Channel* found = FindChannel(channel);
  return found && found->output;
}

bool DebugService::IsLogToFile(const char* channel) {
  const Channel* found = FindChannel(channel);
  return found && found->toFile;
}

void DebugService::Log(const char* channel, const char* text) {
  // Passing text as an argument keeps a percent sign in it from being read as a format directive.
  if (IsOutputEnabled(channel)) DebugLogF("%s", text);
  if (IsLogToFile(channel)) AppendToLogFile(text);
}

void DebugService::LogF(const char* channel, const char* format, ...) {
  if (!IsOutputEnabled(channel) && !IsLogToFile(channel)) return;
  static char buffer[kLogFBufferSize];
  va_list args;
  va_start(args, format);
  FormatV(buffer, sizeof buffer, format, args);
  va_end(args);
  Log(channel, buffer);
}

}  // namespace Qor
