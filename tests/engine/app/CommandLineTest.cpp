/*
 * Checks how a command line is split into arguments, how options are found among them, how comma
 * lists are cut and how log switches reach a DebugService. The splitting runs from a table of
 * lines; the other tests parse one line and question the result.
 */
#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log/DebugService.h"

namespace {

using Texts = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Texts arguments;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesTheArguments) {
  Korvo::CommandLine commandLine;
  // Parsed first so that arguments kept from an earlier line would show up in the comparison
  // below.
  commandLine.Parse("old leftovers");
  commandLine.Parse(GetParam().line);
  EXPECT_EQ(commandLine.Line(), GetParam().line);
  EXPECT_EQ(commandLine.Arguments(), GetParam().arguments);
}

// An opening quote inside a word does not split it, but the closing one does: pre"fix"post gives
// prefix and post. After an open quote the rest is dropped, even the b of the sixth case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(
        SplitCase{"C:\\Games\\vq.exe -f \"my file\" /log:Net,Assets",
                  {"C:\\Games\\vq.exe", "-f", "my file", "/log:Net,Assets"}},
        SplitCase{"", {}}, SplitCase{"  a   b  ", {"a", "b"}},
        SplitCase{"a \"\" b", {"a", "", "b"}},           // an empty quoted part is an argument
        SplitCase{"pre\"fix\"post", {"prefix", "post"}},  // the quote ends the argument
        SplitCase{"a \"open b", {"a"}},                   // an open quote ends the splitting
        SplitCase{"x \"open", {"x"}}));

TEST(CommandLine, HasOptionMatchesTheWholeNameAfterDashOrSlash) {
  Korvo::CommandLine commandLine;
  commandLine.Parse("vq.exe -full /w -F");
  // Neither -full nor -F answers to "f": a prefix is not enough and case counts.
  EXPECT_FALSE(commandLine.HasOption("f"));
  EXPECT_TRUE(commandLine.HasOption("full"));
  EXPECT_TRUE(commandLine.HasOption("w"));
  EXPECT_TRUE(commandLine.HasOption("F"));
  EXPECT_FALSE(commandLine.HasOption("vq.exe"));
  commandLine.Parse("vq.exe -f");
  EXPECT_TRUE(commandLine.HasOption("f"));
}

// The pieces number one more than the commas, except that an empty text gives none.
TEST(CommandLine, SplitCommaKeepsEmptyPieces) {
  EXPECT_EQ(Korvo::SplitComma(""), Texts{});
  EXPECT_EQ(Korvo::SplitComma("a"), Texts{"a"});
  EXPECT_EQ(Korvo::SplitComma("a,"), (Texts{"a", ""}));
  EXPECT_EQ(Korvo::SplitComma("a,,b"), (Texts{"a", "", "b"}));
  EXPECT_EQ(Korvo::SplitComma(","), (Texts{"", ""}));
}

TEST(CommandLine, LogSwitchesSwitchTheNamedChannels) {
  Korvo::CommandLine commandLine;
  commandLine.Parse("vq.exe /log:Net,Assets /logtofile:Disk -log:Dash /LOG:Upper /logtofile: /log:a,,b");
  Qor::DebugService logger;
  commandLine.ApplyLogSwitches(logger);
  EXPECT_TRUE(logger.IsOutputEnabled("Net"));
  EXPECT_TRUE(logger.IsOutputEnabled("Assets"));
  // /log turns on the output alone, /logtofile both the output and the file.
  EXPECT_FALSE(logger.IsLogToFile("Net"));
  EXPECT_TRUE(logger.IsOutputEnabled("Disk"));
  EXPECT_TRUE(logger.IsLogToFile("Disk"));
  EXPECT_FALSE(logger.IsOutputEnabled("Dash"));   // only "/" starts a log switch
  EXPECT_FALSE(logger.IsOutputEnabled("Upper"));  // the prefix is compared exactly
  EXPECT_TRUE(logger.IsOutputEnabled("a"));
  // The empty channel name comes from the middle piece of "a,,b".
  EXPECT_TRUE(logger.IsOutputEnabled(""));
  EXPECT_TRUE(logger.IsOutputEnabled("b"));
  EXPECT_FALSE(logger.IsLogToFile(""));  // "/logtofile:" with nothing after it names no channel
}

}  // namespace
