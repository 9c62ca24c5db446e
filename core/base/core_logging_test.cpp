#include "api/core_logging.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>

#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <gtest/gtest.h>

namespace KestrinCore {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CoreLoggingTest, AccessorsHandOutOneSetUpLoggerEach) {
  Poco::Logger& first = GetDefaultLogger();
  Poco::Channel::Ptr channel = first.getChannel();
  first.setLevel(Poco::Message::PRIO_ERROR);
  Poco::Logger& second = GetDefaultLogger();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.getChannel(), channel);
  EXPECT_EQ(second.getLevel(), Poco::Message::PRIO_TRACE);
  EXPECT_EQ(second.name(), "KestrinCore");
  EXPECT_EQ(GetSqlLogger().name(), "KestrinCoreSql");
  EXPECT_EQ(&GetSqlLogger(), &Poco::Logger::get("KestrinCoreSql"));
  EXPECT_EQ(GetSqlLogger().getLevel(), Poco::Message::PRIO_TRACE);
}

// The files are opened on the first message, relative to the current directory then.
TEST(CoreLoggingTest, FilesGetTheirLineFormats) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("kestrin-logging-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);

  Poco::Logger& logger = GetDefaultLogger();
  const int line = __LINE__ + 1;
  poco_information(logger, "abc \"quoted\"");
  GetSqlLogger().trace("SELECT 1");
  logger.getChannel()->close();
  GetSqlLogger().getChannel()->close();
  std::filesystem::current_path(before);

  // The source file name as a pattern: its dots and slashes taken literally.
  const std::string file = std::regex_replace(__FILE__, std::regex(R"([.()\\/+\[\]])"), R"(\$&)");
  const std::string time = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})";
  const std::string plain = ReadFile(folder / "KestrinCore.log");
  const std::string csv = ReadFile(folder / "KestrinCore.log.csv");
  const std::string sql = ReadFile(folder / "KestrinCoreSql.log");
  EXPECT_TRUE(std::regex_match(plain, std::regex("I " + file + "\\(" + std::to_string(line) +
                                                 "\\): abc \"quoted\" \\(" + time + "\\)\\r?\\n")))
      << plain;
  EXPECT_TRUE(std::regex_match(csv, std::regex("I;" + file + ";" + std::to_string(line) +
                                               ";\"abc \"quoted\"\";" + time + "\\r?\\n")))
      << csv;
  EXPECT_TRUE(std::regex_match(sql, std::regex("SELECT 1\\r?\\n"))) << sql;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace KestrinCore
