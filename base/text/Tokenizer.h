#pragma once
// Splits one line of text into tokens: identifiers, numbers, quoted strings, comments, line
// ends, registered symbols (punctuation or keywords) and single characters.

#include <cstdint>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Qor {

class CToken {
 public:
  enum Type : std::int32_t {
    Identifier = 1,
    Integer = 2,
    Real = 3,
    String = 4,
    Character = 5,
    LineEnd = 6,
    Comment = 7,
    FirstSymbol = 8  // registered symbols carry their id, 8 and more for the default set
  };

  CToken() = default;
  CToken(std::int32_t type, std::string text) : type(type), text(std::move(text)) {}
  virtual ~CToken() = default;
  CToken(const CToken&) = default;
  CToken& operator=(const CToken&) = default;

  std::int32_t type = 0;
  std::string text;
  std::int32_t intValue = 0;  // type Integer
  double realValue = 0.0;     // type Real
};

class CTokenizer {
 public:
  class CSymbol {
   public:
    CSymbol() = default;
    explicit CSymbol(std::string text, std::int32_t id = 0) : text(std::move(text)), id(id) {}
    virtual ~CSymbol() = default;
    CSymbol(const CSymbol&) = default;
    CSymbol& operator=(const CSymbol&) = default;

    std::string text;
    std::int32_t id = 0;
    std::int32_t refCount = 0;  // how often the symbol was added
  };

  using TokenList = std::vector<CToken>;

  CTokenizer() = default;
  virtual ~CTokenizer() = default;

  // A known text gains a reference and keeps its id; a new one gets the largest id + 1.
  virtual std::int32_t AddSymbol(const CSymbol& symbol);
  virtual TokenList Tokenize(const std::string& line);
  virtual void RemoveNewlineTokens(TokenList& tokens);
  virtual void RemoveCommentTokens(TokenList& tokens);
  // A known text gains a reference and keeps its id; a new one gets the given id.
  virtual std::int32_t AddSymbolWithId(const CSymbol& symbol, const std::int32_t& id);
  // The twenty punctuation symbols "(" 8 to "!" 27, only when no symbol is registered yet.
  virtual void AddDefaultSymbols();

  // Whether backslash sequences in quoted strings are translated.
  void SetEscapes(bool on) { escapes = on; }
  bool Escapes() const { return escapes; }
  const std::map<std::string, CSymbol>& Symbols() const { return symbols; }

 private:
  std::size_t ReadString(const std::string& line, std::size_t pos, TokenList& tokens) const;
  std::size_t ReadNumber(const std::string& line, std::size_t pos, TokenList& tokens) const;
  std::size_t ReadIdentifier(const std::string& line, std::size_t pos, TokenList& tokens) const;
  std::size_t ReadSymbol(const std::string& line, std::size_t pos, TokenList& tokens) const;
  void RemoveType(TokenList& tokens, std::int32_t type) const;

  std::map<std::string, CSymbol> symbols;  // by text, byte-wise
  bool escapes = false;
};

}  // namespace Qor
