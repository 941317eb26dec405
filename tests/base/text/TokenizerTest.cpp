/*
 * Tests the splitting of a text into typed tokens. A parameterised table runs complete lines
 * through a tokenizer with the default symbols, escapes and one added word, and compares type and
 * text of every token. The other tests build their own tokenizers to look at number values, symbol
 * ids and the removal of tokens, since results depend on what was set up before Tokenize is
 * called.
 */
#include "base/text/Tokenizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Qor::CToken;
using Qor::CTokenizer;

struct Expected {
  // In the table, 1 to 7 are kinds of token such as word, number or comment, and higher values are
  // the ids of symbols.
  std::int32_t type;
  std::string text;
};

struct TokenCase {
  std::string line;
  std::vector<Expected> tokens;
};

// GoogleTest finds this function through the type's namespace and uses it to show the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class TokenizerTable : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, SplitsLine) {
  CTokenizer tokenizer;
  tokenizer.AddDefaultSymbols();
  tokenizer.SetEscapes(true);
  // Added after the default symbols, so it gets the next id, 28. It matches whole words only:
  // "quitx" stays an ordinary word.
  tokenizer.AddSymbol(CTokenizer::CSymbol("quit"));
  CTokenizer::TokenList tokens = tokenizer.Tokenize(GetParam().line);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
  ASSERT_EQ(tokens.size(), GetParam().tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].type, GetParam().tokens[i].type) << "token " << i;
    EXPECT_EQ(tokens[i].text, GetParam().tokens[i].text) << "token " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TokenizerTable,
    ::testing::Values(
        TokenCase{"set x = 3.5 // c", {{1, "set"}, {1, "x"}, {24, "="}, {3, "3.5"}, {7, "// c"}}},
        TokenCase{"-12", {{17, "-"}, {2, "12"}}},
        TokenCase{"a<b", {{1, "a"}, {25, "<"}, {1, "b"}}},
        TokenCase{"quit now", {{28, "quit"}, {1, "now"}}},
        TokenCase{"quitx", {{1, "quitx"}}},
        TokenCase{"\"a\\tb\"", {{4, "a\tb"}}},
        TokenCase{"\"q\\\"\\\\\\n\\z\"", {{4, "q\"\\\nz"}}},
        TokenCase{"\"open", {{4, "open"}}},
        TokenCase{"\"broken\nx", {{5, "broken"}, {6, "\n"}, {1, "x"}}},
        TokenCase{"a\r\nb\nc\rd", {{1, "a"}, {6, "\n"}, {1, "b"}, {6, "\n"}, {1, "c"}, {5, "\r"}, {1, "d"}}},
        TokenCase{"x/*c*/y /* open", {{1, "x"}, {7, "/*c*/"}, {1, "y"}, {7, "/* open*/"}}},
        TokenCase{"/*/", {{7, "/*/*/"}}},
        TokenCase{"a//b\r\nc", {{1, "a"}, {7, "//b"}, {6, "\n"}, {1, "c"}}},
        TokenCase{"f(1,2)@", {{1, "f"}, {8, "("}, {2, "1"}, {19, ","}, {2, "2"}, {9, ")"}, {5, "@"}}},
        TokenCase{"Gr\xF6\xDF" "e _a1", {{1, "Gr\xF6\xDF" "e"}, {1, "_a1"}}},
        TokenCase{"\xE9", {{5, "\xE9"}}},
        TokenCase{" \t ", {}}));

TEST(Tokenizer, NumbersKeepTheirValues) {
  CTokenizer tokenizer;
  CTokenizer::TokenList tokens = tokenizer.Tokenize("1.2.3 42 7. 2147483647 2147483648 99999999999999999999");
  // "1.2.3" is a single token whose value ends at the second point.
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].type, CToken::Real);
  EXPECT_DOUBLE_EQ(tokens[0].realValue, 1.2);
  EXPECT_EQ(tokens[1].intValue, 42);
  EXPECT_EQ(tokens[2].type, CToken::Real);
  EXPECT_DOUBLE_EQ(tokens[2].realValue, 7.0);
  EXPECT_EQ(tokens[3].intValue, 2147483647);
  // Too large for 32 bits: the largest value, no overflow.
  EXPECT_EQ(tokens[4].intValue, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(tokens[5].intValue, std::numeric_limits<std::int32_t>::max());
  // The text keeps every digit even where the value was limited.
  EXPECT_EQ(tokens[5].text, "99999999999999999999");
  CToken copy = tokens[0];
  EXPECT_DOUBLE_EQ(copy.realValue, 1.2);
}

TEST(Tokenizer, LongerSymbolWinsOverItsBeginning) {
  CTokenizer tokenizer;
  tokenizer.AddDefaultSymbols();
  // The new id follows the highest default one.
  EXPECT_EQ(tokenizer.AddSymbol(CTokenizer::CSymbol("<=")), 28);
  CTokenizer::TokenList tokens = tokenizer.Tokenize("a<=b<c");
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[1].type, 28);
  EXPECT_EQ(tokens[1].text, "<=");
  EXPECT_EQ(tokens[3].type, 25);
}

TEST(Tokenizer, SymbolsCountTheirAdditions) {
  CTokenizer tokenizer;
  EXPECT_EQ(tokenizer.AddSymbol(CTokenizer::CSymbol("go")), 1);
  // Adding a symbol again returns its existing id and only raises its count.
  EXPECT_EQ(tokenizer.AddSymbol(CTokenizer::CSymbol("go")), 1);
  EXPECT_EQ(tokenizer.Symbols().at("go").refCount, 2);
  EXPECT_EQ(tokenizer.AddSymbolWithId(CTokenizer::CSymbol("stop"), 40), 40);
  // The requested id is ignored because the symbol already has one.
  EXPECT_EQ(tokenizer.AddSymbolWithId(CTokenizer::CSymbol("go"), 50), 1);
  // Numbering goes on after the highest id in use, here 40.
  EXPECT_EQ(tokenizer.AddSymbol(CTokenizer::CSymbol("next")), 41);
  tokenizer.AddDefaultSymbols();
  // The default symbols aren't added to a table that already has entries.
  EXPECT_EQ(tokenizer.Symbols().size(), 3u);
}

TEST(Tokenizer, EmptySymbolNeverMatches) {
  CTokenizer tokenizer;
  // A match of no characters would not move the tokenizer forward.
  tokenizer.AddSymbol(CTokenizer::CSymbol(""));
  CTokenizer::TokenList tokens = tokenizer.Tokenize("@");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].type, CToken::Character);
}

TEST(Tokenizer, EscapesOffKeepBackslashes) {
  CTokenizer tokenizer;
  CTokenizer::TokenList tokens = tokenizer.Tokenize("\"a\\tb\"");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].text, "a\\tb");
}

TEST(Tokenizer, RemovesLineEndsAndComments) {
  CTokenizer tokenizer;
  CTokenizer::TokenList tokens = tokenizer.Tokenize("a // x\r\nb /* y */\n");
  tokenizer.RemoveNewlineTokens(tokens);
  // Six tokens at first: two words, two comments and two line ends. Both calls shorten the list in
  // place.
  ASSERT_EQ(tokens.size(), 4u);
  tokenizer.RemoveCommentTokens(tokens);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, "a");
  EXPECT_EQ(tokens[1].text, "b");
}

}  // namespace
