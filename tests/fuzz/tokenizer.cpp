// Feeds arbitrary bytes to the console's tokenizer as one line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/Tokenizer.h"

// Runs the tokenizer and both token filters without checking the result, so only a crash or hang
// shows a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Qor::CTokenizer tokenizer;
  tokenizer.AddDefaultSymbols();
  tokenizer.AddSymbol(Qor::CTokenizer::CSymbol("<="));
  tokenizer.AddSymbol(Qor::CTokenizer::CSymbol("quit"));
  // The first byte's low bit turns escapes on, yet the byte stays in the text; empty input leaves
  // them off.
  tokenizer.SetEscapes(size > 0 && (data[0] & 1));
  Qor::CTokenizer::TokenList tokens = tokenizer.Tokenize(std::string(reinterpret_cast<const char*>(data), size));
  tokenizer.RemoveCommentTokens(tokens);
  tokenizer.RemoveNewlineTokens(tokens);
  return 0;
}
