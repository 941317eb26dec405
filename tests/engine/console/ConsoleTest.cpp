/*
 * Exercises a text console: the bounded list of printed lines, the editing of the input line, the
 * layout of rows for drawing and the hand-over of an entered command. Each test makes its own
 * console, so nothing carries over between them. Typed characters change the input line until 13
 * moves it into the caller's string.
 */
#include "engine/console/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Console, KeepsTheLast49Lines) {
  Korvo::Console console;
  // Of 60 lines the first 11 must drop out, which leaves 12 to 60, or 49 lines.
  for (int i = 1; i <= 60; ++i) console.Print("line %d", i);
  ASSERT_EQ(console.Output().size(), 49u);
  EXPECT_EQ(console.Output().front(), "line 12");
  EXPECT_EQ(console.Output().back(), "line 60");
}

TEST(Console, PrintIsBounded) {
  Korvo::Console console;
  std::string huge(10000, 'x');
  console.Print("%s", huge.c_str());
  EXPECT_EQ(console.Output().back().size(), Korvo::Console::PrintBufferSize - 1);
}

TEST(Console, TypingEditsTheInputLine) {
  Korvo::Console console;
  std::string entered;
  // The steps run in order on one console, so each expected line builds on the one before.
  struct Step {
    int character;
    const char* line;
    bool enters;
  };
  const Step steps[] = {
      {8, "", false},  // backspace on an empty line does nothing
      {'a', "a", false}, {'=', "a=", false}, {'5', "a=5", false}, {8, "a=", false},
      {'4', "a=4", false}, {7, "a=4", false},  // control characters are ignored
      {13, "", true},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(console.Type(s.character, entered), s.enters);
    EXPECT_EQ(console.InputLine(), s.line);
  }
  // Entering hands over the edited text, with the deleted 5 gone, while the input line is already
  // empty again.
  EXPECT_EQ(entered, "a=4");
}

// Rows as "top:text", in drawing order.
std::string RowsOf(const Korvo::Console& console, int displayHeight) {
  std::string text;
  for (const Korvo::ConsoleRow& row : console.Rows(displayHeight))
    text += std::to_string(row.top) + ":" + row.text + " ";
  return text;
}

TEST(Console, RowsRunUpFromTheBottomAndTheInputLineStaysInPlace) {
  Korvo::Console console;
  std::string entered;
  for (char c : std::string("ab")) console.Type(c, entered);
  EXPECT_EQ(RowsOf(console, 600), "465:ab_ ");
  for (int i = 1; i <= 4; ++i) console.Print("%d", i);
  // The newest line comes first at display height minus 30, and each older one lies 14 higher:
  // 570, 556, 542, 528. The input row stays at 465 whatever the height.
  EXPECT_EQ(RowsOf(console, 600), "570:4 556:3 542:2 528:1 465:ab_ ");
  // A low display: rows stop once a top would lie above -14.
  EXPECT_EQ(RowsOf(console, 44), "14:4 0:3 -14:2 465:ab_ ");
}

TEST(Console, ExecuteHandsTokensToProcessCommand) {
  // Overrides the command hook to keep what Execute passes on.
  struct Recording : Korvo::Console {
    std::size_t tokens = 0;
    std::string line;
    void ProcessCommand(const Qor::CTokenizer::TokenList& t, const std::string& l) override {
      tokens = t.size();
      line = l;
    }
  } console;
  console.Execute("set x 5");
  // The token count is checked as a lower bound, but the line itself must arrive unchanged.
  EXPECT_GE(console.tokens, 3u);
  EXPECT_EQ(console.line, "set x 5");
}

}  // namespace
