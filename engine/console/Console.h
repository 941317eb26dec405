#pragma once
// The F11 console: the last lines of output and an input line.

#include <deque>
#include <string>

#include "base/log/DebugLog.h"
#include "base/text/Tokenizer.h"

namespace Korvo {

class Console {
 public:
  static constexpr std::size_t MaxLines = 49;
  static constexpr std::size_t PrintBufferSize = 3000;

  Console();
  virtual ~Console() = default;

  // Tokenizes the line and hands it to ProcessCommand.
  virtual void Execute(const std::string& line);
  virtual void ProcessCommand(const Qor::CTokenizer::TokenList& tokens, const std::string& line) {}

  // Appends a line (printf style, cut at the buffer's size); the oldest goes beyond 49 lines.
  void Print(const char* format, ...) QOR_PRINTF(2, 3);
  int AddConsoleSymbol(const char* word);

  // Typing into the input line: Enter (13) hands back the entered line in `entered`
  // and empties the input line; Backspace (8) removes the last character; characters
  // from 32 up are appended. True when a line was entered.
  bool Type(int character, std::string& entered);

  const std::deque<std::string>& Output() const { return output_; }
  const std::string& InputLine() const { return inputLine_; }

 private:
  std::deque<std::string> output_;
  std::string inputLine_;
  Qor::CTokenizer tokenizer_;
  int symbolIds_[12] = {};
};

}  // namespace Korvo
