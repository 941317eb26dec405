#pragma once
// The F11 console: the last lines of output and an input line.

#include <deque>
#include <string>
#include <vector>

#include "base/log/DebugLog.h"
#include "base/text/Tokenizer.h"

namespace Korvo {

// One line of the drawn console: its text and the pixel row of its top.
struct ConsoleRow {
  int top;
  std::string text;
};

class Console {
 public:
  static constexpr std::size_t MaxLines = 49;
  static constexpr std::size_t PrintBufferSize = 3000;

  // Characters with a meaning of their own while typing.
  static constexpr int CharBackspace = 8;
  static constexpr int CharEnter = 13;
  static constexpr int FirstPrintable = 32;

  // The drawn console, in pixels: the newest output line starts BottomGap above the
  // display's bottom, older ones go up by LineHeight while their top is at least
  // -LineHeight; the input line is at InputTop whatever the display's height.
  static constexpr int Left = 4;
  static constexpr int LineHeight = 14;
  static constexpr int BottomGap = 30;
  static constexpr int InputTop = 465;

  Console();
  virtual ~Console() = default;

  // Tokenizes the line and hands it to ProcessCommand.
  virtual void Execute(const std::string& line);
  virtual void ProcessCommand(const Qor::CTokenizer::TokenList& tokens, const std::string& line) {}

  // Appends a line (printf style, cut at the buffer's size); the oldest goes beyond 49 lines.
  void Print(const char* format, ...) QOR_PRINTF(2, 3);
  int AddConsoleSymbol(const char* word);

  // The rows to draw on a display of that height: the output lines from the newest
  // upward, then the input line followed by "_".
  std::vector<ConsoleRow> Rows(int displayHeight) const;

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
