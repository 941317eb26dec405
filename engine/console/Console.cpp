/*
 * Keeps the console's output lines and the line being typed, and splits commands into tokens. Type
 * only hands back a finished line; running it takes a separate call to Execute, which passes the
 * tokens to ProcessCommand for a derived class to act on.
 */
#include "engine/console/Console.h"

#include <cstdarg>

namespace Korvo {

Console::Console() {
  tokenizer_.AddDefaultSymbols();
  tokenizer_.SetEscapes(true);
  static const char* const words[] = {"set",  "inc",  "dec",  "erase", "toggle", "quit",
                                      "help", "sound", "play", "stop",  "loop",   "info"};
  int i = 0;
  // symbolIds_ has 12 slots for these 12 words, so a further word needs a larger array.
  for (const char* word : words) symbolIds_[i++] = AddConsoleSymbol(word);
}

void Console::Execute(const std::string& line) { ProcessCommand(tokenizer_.Tokenize(line), line); }

void Console::Print(const char* format, ...) {
  char buffer[PrintBufferSize];
  va_list args;
  va_start(args, format);
  Qor::FormatV(buffer, sizeof buffer, format, args);
  va_end(args);
  output_.emplace_back(buffer);
  while (output_.size() > MaxLines) output_.pop_front();
}

int Console::AddConsoleSymbol(const char* word) { return tokenizer_.AddSymbol(Qor::CTokenizer::CSymbol(word, 0)); }

std::vector<ConsoleRow> Console::Rows(int displayHeight) const {
  std::vector<ConsoleRow> rows;
  int top = displayHeight - BottomGap;
  // At a height of 480 the tops run 450, 436 and so on to -12, at most 34 rows.
  for (auto it = output_.rbegin(); it != output_.rend() && top >= -LineHeight; ++it, top -= LineHeight)
    rows.push_back({top, *it});
  rows.push_back({InputTop, inputLine_ + "_"});
  return rows;
}

bool Console::Type(int character, std::string& entered) {
  if (character == CharEnter) {
    // The swap puts the caller's old text into inputLine_, and the clear drops it. Enter on an
    // empty line still returns true.
    entered.swap(inputLine_);
    inputLine_.clear();
    return true;
  }
  if (character == CharBackspace) {
    if (!inputLine_.empty()) inputLine_.pop_back();
  } else if (character >= FirstPrintable && character < 256) {
    inputLine_ += static_cast<char>(character);
  }
  return false;
}

}  // namespace Korvo
