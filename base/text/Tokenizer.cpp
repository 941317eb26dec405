/*
 * Tokenize walks the text once, and its first matching branch decides the kind of token. Each Read
 * method appends one token and returns the position where the walk goes on. The symbol table is
 * shared by ReadIdentifier and ReadSymbol, so keywords and punctuation must be registered before
 * the text is tokenized. Line ends and comments stay in the list until the Remove methods filter
 * them out.
 */
#include "base/text/Tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/log/DebugLog.h"

namespace Qor {
namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Takes an unsigned char because plain char may be signed, and a negative value would match none
// of the umlaut cases.
bool IsIdentifierChar(unsigned char c) {
  if (c == '_' || IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // Latin-1 umlauts and sharp s
  switch (c) {
    case 0xE4: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC: case 0xDF:
      return true;
    default:
      return false;
  }
}

// Decimal digits as a signed 32-bit value; a value too large for it stays at the largest one.
std::int32_t DigitsToInt(const std::string& digits) {
  constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
  std::int32_t value = 0;
  for (char c : digits) {
    int digit = c - '0';
    // Tested before the multiplication so that the signed value cannot overflow. At 214748364 a
    // following 7 still fits, while an 8 lowers the limit to 214748363 and gives the largest
    // value.
    if (value > (largest - digit) / 10) return largest;
    value = value * 10 + digit;
  }
  return value;
}

// An unknown sequence stands for its second character, which is how an escaped quote or backslash
// yields itself.
char Unescape(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

struct DefaultSymbol {
  const char* text;
  std::int32_t id;
};

constexpr DefaultSymbol defaultSymbols[] = {
    {"(", 8},  {")", 9},  {"[", 10}, {"]", 11}, {"{", 12}, {"}", 13}, {":", 14}, {".", 15}, {"+", 16}, {"-", 17},
    {";", 18}, {",", 19}, {"*", 20}, {"/", 21}, {"|", 22}, {"#", 23}, {"=", 24}, {"<", 25}, {">", 26}, {"!", 27}};

}  // namespace

std::int32_t CTokenizer::AddSymbol(const CSymbol& symbol) {
  std::int32_t largest = 0;
  for (const auto& entry : symbols) largest = std::max(largest, entry.second.id);
  // The new id is worked out even for a known text; AddSymbolWithId then ignores it and returns
  // the existing one.
  return AddSymbolWithId(symbol, largest + 1);
}

std::int32_t CTokenizer::AddSymbolWithId(const CSymbol& symbol, const std::int32_t& id) {
  auto found = symbols.find(symbol.text);
  if (found != symbols.end()) {
    ++found->second.refCount;
    return found->second.id;
  }
  // Only the text is taken from the caller's symbol; its own id and reference count are ignored.
  CSymbol added(symbol.text, id);
  added.refCount = 1;
  symbols.emplace(symbol.text, added);
  return id;
}

void CTokenizer::AddDefaultSymbols() {
  // Also keeps a second call from raising the reference counts.
  if (!symbols.empty()) return;
  for (const DefaultSymbol& symbol : defaultSymbols) AddSymbolWithId(CSymbol(symbol.text), symbol.id);
}

void CTokenizer::RemoveNewlineTokens(TokenList& tokens) { RemoveType(tokens, CToken::LineEnd); }

void CTokenizer::RemoveCommentTokens(TokenList& tokens) { RemoveType(tokens, CToken::Comment); }

void CTokenizer::RemoveType(TokenList& tokens, std::int32_t type) const {
  tokens.erase(std::remove_if(tokens.begin(), tokens.end(), [type](const CToken& token) { return token.type == type; }),
               tokens.end());
}

CTokenizer::TokenList CTokenizer::Tokenize(const std::string& line) {
  TokenList tokens;
  std::size_t pos = 0;
  while (pos < line.size()) {
    char c = line[pos];
    char next = pos + 1 < line.size() ? line[pos + 1] : '\0';
    if (c == ' ' || c == '\t') {
      ++pos;
    } else if (c == '"') {
      // Starts behind the opening quote, which is not part of the token's text.
      pos = ReadString(line, pos + 1, tokens);
    } else if (c == '/' && next == '/') {
      // Without a line break find_first_of returns npos, which min turns into the text's end. The
      // break itself is left for the next pass, so it still gets its own token.
      std::size_t end = std::min(line.find_first_of("\r\n", pos), line.size());
      tokens.emplace_back(CToken::Comment, line.substr(pos, end - pos));
      pos = end;
    } else if (c == '/' && next == '*') {
      std::size_t close = line.find("*/", pos + 2);
      std::size_t end = close == std::string::npos ? line.size() : close + 2;
      std::string text = line.substr(pos, end - pos);
      // An unclosed comment runs to the end of the text and is completed here, so its token is two
      // characters longer than the source.
      if (close == std::string::npos) text += "*/";
      tokens.emplace_back(CToken::Comment, text);
      pos = end;
    } else if (c == '\n' || (c == '\r' && next == '\n')) {
      tokens.emplace_back(CToken::LineEnd, "\n");
      // "\r\n" counts as one line end; a lone "\r" does not reach this branch and goes to
      // ReadSymbol.
      pos += c == '\r' ? 2 : 1;
    } else if (IsDigit(static_cast<unsigned char>(c))) {
      // Must come before the identifier test, which accepts digits too: "12ab" gives the integer
      // 12 and then the identifier "ab".
      pos = ReadNumber(line, pos, tokens);
    } else if (IsIdentifierChar(static_cast<unsigned char>(c))) {
      pos = ReadIdentifier(line, pos, tokens);
    } else {
      pos = ReadSymbol(line, pos, tokens);
    }
  }
  return tokens;
}

// A string from behind its opening quote; returns the position behind it.
std::size_t CTokenizer::ReadString(const std::string& line, std::size_t pos, TokenList& tokens) const {
  std::string text;
  while (pos < line.size()) {
    char c = line[pos];
    if (c == '"') {
      tokens.emplace_back(CToken::String, text);
      return pos + 1;
    }
    if (c == '\r' || c == '\n') {
      DebugLogF("Tokenizer: Fehler! Zeilenumbruch innerhalb einer Konstanten!");
      DebugLogF("\"%s\"...", text.c_str());
      // A line break inside the quotes turns the text so far into a Character token. The break is
      // not consumed, so Tokenize handles it next.
      tokens.emplace_back(CToken::Character, text);
      return pos;
    }
    // The character behind the backslash skips the quote and line break tests above, so an escaped
    // quote does not end the string. With escapes off, the backslash is kept as text and the quote
    // ends the string.
    if (c == '\\' && escapes) {
      // A backslash at the very end is dropped, and the text before it becomes the string.
      if (++pos == line.size()) break;
      c = Unescape(line[pos]);
    }
    text += c;
    ++pos;
  }
  tokens.emplace_back(CToken::String, text);
  return pos;
}

std::size_t CTokenizer::ReadNumber(const std::string& line, std::size_t pos, TokenList& tokens) const {
  // Takes every dot along, so "1.2.3" is one Real token with its full text, though strtod stops at
  // the second dot. A sign is never part of the number.
  std::size_t end = line.find_first_not_of("0123456789.", pos);
  if (end == std::string::npos) end = line.size();
  CToken token(CToken::Integer, line.substr(pos, end - pos));
  if (token.text.find('.') == std::string::npos) {
    token.intValue = DigitsToInt(token.text);
  } else {
    token.type = CToken::Real;
    token.realValue = std::strtod(token.text.c_str(), nullptr);
  }
  tokens.push_back(std::move(token));
  return end;
}

std::size_t CTokenizer::ReadIdentifier(const std::string& line, std::size_t pos, TokenList& tokens) const {
  std::size_t end = pos;
  while (end < line.size() && IsIdentifierChar(static_cast<unsigned char>(line[end]))) ++end;
  std::string text = line.substr(pos, end - pos);
  // The whole word is looked up, so a registered "if" does not split "iffy".
  auto symbol = symbols.find(text);
  tokens.emplace_back(symbol != symbols.end() ? symbol->second.id : CToken::Identifier, text);
  return end;
}

// The longest registered symbol at pos (symbols are tried in descending byte order), else
// the character itself.
std::size_t CTokenizer::ReadSymbol(const std::string& line, std::size_t pos, TokenList& tokens) const {
  // A longer text sorts after its own prefix, so walking backwards tries "==" before "=".
  for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) {
    const std::string& text = it->first;
    if (!text.empty() && line.compare(pos, text.size(), text) == 0) {
      tokens.emplace_back(it->second.id, text);
      return pos + text.size();
    }
  }
  tokens.emplace_back(CToken::Character, line.substr(pos, 1));
  return pos + 1;
}

}  // namespace Qor
