/*
 * Checks how DebugService manages its channels and what it appends to log.txt. A channel comes
 * into being with the first setter that names it and then holds two independent switches, one for
 * output and one for the file. The file tests compare the exact bytes read back from the program
 * folder.
 */
#include "base/log/DebugService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/io/Path.h"
#include "base/os/OS.h"
#include "base/services/Environment.h"
#include "base/services/ServiceNames.h"

namespace {

TEST(DebugService, ChannelsAreMadeByEitherSetterAndNamedExactly) {
  Qor::DebugService logger;
  EXPECT_FALSE(logger.IsOutputEnabled("Net"));
  EXPECT_FALSE(logger.IsLogToFile("Net"));
  // A channel made through the file switch starts with its output on, whereas an unknown channel
  // reports false for both.
  logger.SetLogToFile("Net", true);
  EXPECT_TRUE(logger.IsOutputEnabled("Net"));
  EXPECT_TRUE(logger.IsLogToFile("Net"));
  EXPECT_FALSE(logger.IsOutputEnabled("net"));
  logger.SetOutput("Net", false);
  EXPECT_FALSE(logger.IsOutputEnabled("Net"));
  EXPECT_TRUE(logger.IsLogToFile("Net"));
  logger.SetOutput("Ui", true);
  EXPECT_FALSE(logger.IsLogToFile("Ui"));
  // Even switching the file off creates the channel, again with output on.
  logger.SetLogToFile("Gfx", false);
  EXPECT_TRUE(logger.IsOutputEnabled("Gfx"));
}

TEST(DebugService, IsAServiceOfTheRegistry) {
  Qor::Service::Environment registry;
  Qor::DebugService logger;
  registry.SetService(Qor::ServiceName::Logger, &logger);
  auto* found = dynamic_cast<Qor::IDebugService*>(registry.GetService(Qor::ServiceName::Logger));
  ASSERT_EQ(found, &logger);
  found->SetOutput("A", true);
  EXPECT_TRUE(logger.IsOutputEnabled("A"));
  // The registry holds the address of a local object that is destroyed before the registry itself,
  // so the entry is taken out first.
  registry.RemoveService(Qor::ServiceName::Logger);
}

// log.txt in the program folder, removed before and after each test.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override { Qor::OS::RemoveFile(path_); }
  void TearDown() override { Qor::OS::RemoveFile(path_); }
  std::string Contents() const {
    // Binary mode keeps \r\n visible to the comparison. If there is no file, the result is an
    // empty string.
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const std::string path_ = Qor::AppPath("log.txt");
};

TEST_F(LogFile, ChannelsWithAFileAppendLines) {
  Qor::DebugService logger;
  logger.SetLogToFile("Net", true);
  logger.Log("Net", "first 100%");
  logger.Log("Other", "not written");
  // Switching the output off does not stop the file, so the second line is still written.
  logger.SetOutput("Net", false);
  logger.LogF("Net", "second %d", 2);
  EXPECT_EQ(Contents(), "first 100%\r\nsecond 2\r\n");

  // A later run appends to what is there.
  Qor::DebugService later;
  later.SetLogToFile("Net", true);
  later.Log("Net", "third");
  EXPECT_EQ(Contents(), "first 100%\r\nsecond 2\r\nthird\r\n");
}

TEST_F(LogFile, NothingIsWrittenWithoutTheFileSwitch) {
  Qor::DebugService logger;
  logger.SetOutput("Net", true);
  logger.Log("Net", "viewer only");
  logger.LogF("Net", "viewer %s", "only");
  // The file must not even be created, which an empty Contents() could not tell apart.
  EXPECT_FALSE(Qor::OS::FileExists(path_));
}

TEST_F(LogFile, LongFormattedLinesAreCut) {
  Qor::DebugService logger;
  logger.SetLogToFile("Net", true);
  logger.SetOutput("Net", false);
  std::string huge(6000, 'z');
  logger.LogF("Net", "%s", huge.c_str());
  // The text is cut to 4999 characters and the line ending is added after that, giving 5001 bytes.
  EXPECT_EQ(Contents(), std::string(4999, 'z') + "\r\n");
}

}  // namespace
