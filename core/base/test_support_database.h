// Helpers for tests that work on real notebook files in a fresh temporary folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <Poco/Data/Session.h>

namespace KestrinCore::Testing {

// A new empty folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A plain SQLite session on the file with the Unicode collations registered and foreign keys
// on, the way notebooks are used.
std::unique_ptr<Poco::Data::Session> OpenPlainSession(const std::string& fileName);

void Execute(Poco::Data::Session& session, const std::string& sql);
// Every row's first column as text; NULL reads as "<null>".
std::vector<std::string> QueryColumn(Poco::Data::Session& session, const std::string& sql);
// The first row's first column; "<none>" without rows.
std::string QueryText(Poco::Data::Session& session, const std::string& sql);
int64_t QueryInteger(Poco::Data::Session& session, const std::string& sql);

std::vector<uint8_t> ReadFileBytes(const std::string& fileName);

// While it lives, writes beyond the given size of any file fail as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

}  // namespace KestrinCore::Testing
