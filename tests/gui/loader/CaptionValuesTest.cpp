// Named values inside captions: expansion in turn, unmatched brackets, and the bounds.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/loader/CaptionValues.h"

namespace {

using Values = std::map<std::string, std::string>;

// Runs caption expansion against a plain map, where a name that isn't in the map has the empty
// string as its value. Tests that pass visits also get each replaced name with the text as it
// stood before that replacement. The cases cover the order of replacement, since a value put into
// the text is itself searched for names, and the two bounds, on the number of replacements and on
// the length, that end an expansion which would otherwise go on.
GUI::CaptionExpansion Expand(const std::string& text, const Values& values,
                             std::vector<std::pair<std::string, std::string>>* visits = nullptr) {
  auto valueOf = [&values](const std::string& name) {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
  if (!visits) return GUI::ExpandCaptionValues(text, valueOf);
  return GUI::ExpandCaptionValues(text, valueOf, [visits](const std::string& name, const std::string& before) {
    visits->emplace_back(name, before);
  });
}

TEST(CaptionValuesTest, ReplacesNamesByTheirValues) {
  struct Case {
    const char* text;
    Values values;
    const char* expanded;
  };
  // In the third case "[a][b]" first becomes "[b][b]", because the value of a is a name itself;
  // both then become y, giving "yy". A bracket without a partner stays as text, and "[]" is a name
  // of length zero.
  const Case cases[] = {
      {"Level [Lvl]", {{"Lvl", "3"}}, "Level 3"},
      {"[a][b]", {{"a", "x"}, {"b", "y"}}, "xy"},
      {"[a][b]", {{"a", "[b]"}, {"b", "y"}}, "yy"},
      {"Unknown [nope]!", {}, "Unknown !"},
      {"open [a and more", {{"a", "x"}}, "open [a and more"},
      {"[a] then [", {{"a", "x"}}, "x then ["},
      {"close] [a]", {{"a", "x"}}, "close] x"},
      {"[]", {{"", "empty name"}}, "empty name"},
      {"no names", {}, "no names"},
  };
  for (const Case& c : cases) {
    const GUI::CaptionExpansion result = Expand(c.text, c.values);
    EXPECT_EQ(c.expanded, result.text) << c.text;
    EXPECT_FALSE(result.cut) << c.text;
  }
}

TEST(CaptionValuesTest, VisitSeesTheTextBeforeEachReplacement) {
  std::vector<std::pair<std::string, std::string>> visits;
  Expand("A[a]B[b]", {{"a", "1"}, {"b", "2"}}, &visits);
  const std::vector<std::pair<std::string, std::string>> expected = {{"a", "A[a]B[b]"}, {"b", "A1B[b]"}};
  EXPECT_EQ(expected, visits);
}

TEST(CaptionValuesTest, AValueNamingItselfStopsAfterTheReplacementBound) {
  const GUI::CaptionExpansion result = Expand("x[loop]", {{"loop", "[loop]"}});
  EXPECT_TRUE(result.cut);
  // Each replacement restores the same text, so the cut result still shows the name.
  EXPECT_EQ("x[loop]", result.text);
}

TEST(CaptionValuesTest, TwoValuesNamingEachOtherStopAtTheBound) {
  int visits = 0;
  const GUI::CaptionExpansion result = GUI::ExpandCaptionValues(
      "[a]", [](const std::string& name) { return name == "a" ? std::string("[b]") : std::string("[a]"); },
      [&visits](const std::string&, const std::string&) { ++visits; });
  EXPECT_TRUE(result.cut);
  // The text swaps between "[a]" and "[b]" without growing, so the count has to end it. One visit
  // is made for each replacement allowed, and none for the refused one.
  EXPECT_EQ(GUI::kMaxCaptionReplacements, visits);
}

TEST(CaptionValuesTest, AGrowingValueStopsAtTheLengthBound) {
  // Each replacement doubles the text: the bound on length ends it long before the count.
  const GUI::CaptionExpansion result = Expand("[g]", {{"g", "[g][g]" + std::string(100, 'x')}});
  EXPECT_TRUE(result.cut);
  // A replacement takes out 3 characters and puts in 106, so the text grows by 103 each time and
  // still holds a name when it is cut.
  EXPECT_LE(result.text.size(), GUI::kMaxCaptionLength);
  EXPECT_NE(std::string::npos, result.text.find("[g]"));
}

TEST(CaptionValuesTest, ALongValueThatFitsIsKeptWhole) {
  // The two angle brackets bring the result to exactly kMaxCaptionLength, which still counts as
  // fitting.
  const std::string value(GUI::kMaxCaptionLength - 2, 'v');
  const GUI::CaptionExpansion result = Expand("<[v]>", {{"v", value}});
  EXPECT_FALSE(result.cut);
  EXPECT_EQ("<" + value + ">", result.text);
}

}  // namespace
