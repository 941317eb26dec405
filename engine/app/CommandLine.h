#pragma once
// The program's command line: the whole text, its arguments, the switches "-name" or
// "/name", and the log switches "/log:" and "/logtofile:".

#include <string>
#include <utility>
#include <vector>

namespace Korvo {

// The pieces between commas: each piece before a comma, also when empty, then the rest
// after the last comma unless the text is empty ("a," gives "a" and "").
std::vector<std::string> SplitComma(const std::string& text);

class CommandLine {
 public:
  // A log channel named by a switch; toFile for "/logtofile:".
  struct LogSwitch {
    std::string channel;
    bool toFile = false;
  };

  // Keeps the text (UTF-8) and splits it into arguments at blanks; a part in double
  // quotes is one argument, also when empty. A quote that is never closed ends the text.
  void Parse(const std::string& line);

  // True when an argument is "-" or "/" followed by exactly the name.
  bool HasOption(const std::string& name) const;
  // The channels of every "/log:" and "/logtofile:" argument, in order.
  std::vector<LogSwitch> LogSwitches() const;

  // Switches the named channels on, and into the log file for "/logtofile:", on the
  // logger service (SetOutput and SetLogToFile taking a channel name and a bool).
  template <class Logger>
  void ApplyLogSwitches(Logger& logger) const {
    for (const LogSwitch& entry : LogSwitches()) {
      logger.SetOutput(entry.channel.c_str(), true);
      if (entry.toFile) logger.SetLogToFile(entry.channel.c_str(), true);
    }
  }

  const std::string& Line() const { return line_; }
  const std::vector<std::string>& Arguments() const { return arguments_; }

 private:
  std::string line_;
  std::vector<std::string> arguments_;
};

}  // namespace Korvo
