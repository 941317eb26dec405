/*
 * Splits the command line into arguments once, in Parse; HasOption and LogSwitches then scan the
 * stored list and find nothing before Parse has run.
 */
#include "engine/app/CommandLine.h"

namespace Korvo {

namespace {

constexpr const char* LogPrefix = "/log:";
constexpr const char* LogToFilePrefix = "/logtofile:";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> pieces;
  std::string::size_type start = 0;
  // An empty piece between commas is kept: "a,,b" gives "a", "" and "b".
  for (std::string::size_type comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  if (!text.empty()) pieces.push_back(text.substr(start));
  return pieces;
}

void CommandLine::Parse(const std::string& line) {
  line_ = line;
  arguments_.clear();
  std::string current;
  for (std::string::size_type i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == ' ') {
      if (!current.empty()) arguments_.push_back(current);
      current.clear();
    } else if (c == '"') {
      std::string::size_type closing = line.find('"', i + 1);
      // The rest from the open quote on is dropped, but text directly before the quote is still
      // added after the loop.
      if (closing == std::string::npos) break;
      // Text before the quote joins the quoted part, so /log:"My Channel" is one argument; the
      // closing quote ends it even without a blank.
      current += line.substr(i + 1, closing - i - 1);
      // Added without a test for emptiness, so arguments can be empty and HasOption must check
      // before reading the first character.
      arguments_.push_back(current);
      current.clear();
      i = closing;
    } else {
      current += c;
    }
  }
  if (!current.empty()) arguments_.push_back(current);
}

bool CommandLine::HasOption(const std::string& name) const {
  for (const std::string& argument : arguments_)
    if (!argument.empty() && (argument[0] == '-' || argument[0] == '/') && argument.compare(1, std::string::npos, name) == 0)
      return true;
  return false;
}

std::vector<CommandLine::LogSwitch> CommandLine::LogSwitches() const {
  std::vector<LogSwitch> switches;
  for (const std::string& argument : arguments_) {
    // The two prefixes differ at their fifth character, so no argument matches both.
    bool toFile = StartsWith(argument, LogToFilePrefix);
    if (!toFile && !StartsWith(argument, LogPrefix)) continue;
    const std::string prefix = toFile ? LogToFilePrefix : LogPrefix;
    // "/log:a,b" gives two switches, a bare "/log:" none.
    for (std::string& channel : SplitComma(argument.substr(prefix.size())))
      switches.push_back({std::move(channel), toFile});
  }
  return switches;
}

}  // namespace Korvo
