/*
 * Gives tests a throwaway folder, a SQLite session with short query helpers, and a cap on file
 * sizes. The query helpers build on each other: QueryInteger parses what QueryText returns, and
 * QueryText takes the first row of QueryColumn. The folder and the cap are undone by their
 * destructors.
 */
#include "base/test_support_database.h"

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include <Poco/Data/RecordSet.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/Statement.h>

#include "base/unicode_sqlite.h"

namespace KestrinCore::Testing {

TemporaryFolder::TemporaryFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("kestrin-test-" + std::to_string(random()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::unique_ptr<Poco::Data::Session> OpenPlainSession(const std::string& fileName) {
  // The "SQLite" key below is known to Poco only after this.
  Poco::Data::SQLite::Connector::registerConnector();
  RegisterUnicodeExtension(0);
  auto session = std::make_unique<Poco::Data::Session>("SQLite", fileName);
  // SQLite keeps this setting per connection, so each new session needs it.
  Execute(*session, "PRAGMA foreign_keys = ON;");
  return session;
}

void Execute(Poco::Data::Session& session, const std::string& sql) {
  session << sql, Poco::Data::Keywords::now;
}

std::vector<std::string> QueryColumn(Poco::Data::Session& session, const std::string& sql) {
  Poco::Data::Statement statement(session);
  statement << sql;
  statement.execute();
  Poco::Data::RecordSet records(statement);
  std::vector<std::string> rows;
  for (std::size_t row = 0; row < records.rowCount(); ++row) {
    const Poco::Dynamic::Var value = records.value(0, row);
    rows.push_back(value.isEmpty() ? "<null>" : value.convert<std::string>());
  }
  return rows;
}

std::string QueryText(Poco::Data::Session& session, const std::string& sql) {
  const std::vector<std::string> rows = QueryColumn(session, sql);
  return rows.empty() ? "<none>" : rows.front();
}

int64_t QueryInteger(Poco::Data::Session& session, const std::string& sql) {
  return std::stoll(QueryText(session, sql));
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  // Without this the kernel ends the process instead of failing the write.
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  // Only the soft limit drops; the hard limit stays, so an unprivileged process can raise it
  // again.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  // The limit goes back first, while SIGXFSZ is still ignored.
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previousHandler_);
}

}  // namespace KestrinCore::Testing
