#include "schema/config_repository.h"

#include <Poco/Data/Session.h>
#include <Poco/Nullable.h>

#include "sql/format_sql.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

namespace {

using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

const std::string kCurrentRevisionKey = "current_revision";
const std::string kLastRevisionKey = "last_revision";
const std::string kMaxRevisionsKey = "max_revisions";
const std::string kRevisionSupportKey = "revision_support";

const uint32_t kDefaultRevision = 0;
const uint32_t kDefaultMaxRevisions = 20;
const bool kDefaultRevisionSupport = true;

const char* const kReadTemplate = "SELECT value FROM {config} WHERE key = :key";
const char* const kWriteTemplate =
    "INSERT INTO {config}(key,value) VALUES(:key,:value) ON CONFLICT(key) DO UPDATE SET "
    "value=:value";

// Compiled straight by SQLite: opening a notebook reads several keys, and Poco's statement costs
// more than the read itself.
template <typename T>
T Read(Poco::Data::Session& session, const std::string& key, T defaultValue) {
  static const std::string sql = FormatSql(kReadTemplate);
  PreparedStatement read(session, sql);
  read.Bind(1, key);
  if (!read.Step() || read.IsNull(0)) return defaultValue;
  // 32 bits, as Poco read them.
  return static_cast<T>(static_cast<int32_t>(read.Integer(0)));
}

template <typename T>
void Write(Poco::Data::Session& session, const std::string& key, T value) {
  std::string boundKey = key;
  session << FormatSql(kWriteTemplate), use(boundKey), use(value), use(value), now;
}

}  // namespace

uint32_t ConfigRepository::ReadInteger(const std::string& key, uint32_t defaultValue) const {
  return Read<uint32_t>(session_, key, defaultValue);
}

bool ConfigRepository::ReadFlag(const std::string& key, bool defaultValue) const {
  return Read<bool>(session_, key, defaultValue);
}

void ConfigRepository::WriteInteger(const std::string& key, uint32_t value) {
  Write<uint32_t>(session_, key, value);
}

void ConfigRepository::WriteFlag(const std::string& key, bool value) {
  Write<bool>(session_, key, value);
}

uint64_t ConfigRepository::ReadCurrentRevision() const {
  return ReadInteger(kCurrentRevisionKey, kDefaultRevision);
}

void ConfigRepository::WriteCurrentRevision(uint64_t revisionId) {
  WriteInteger(kCurrentRevisionKey, static_cast<uint32_t>(revisionId));
}

uint64_t ConfigRepository::ReadLastRevision() const {
  return ReadInteger(kLastRevisionKey, kDefaultRevision);
}

void ConfigRepository::WriteLastRevision(uint64_t revisionId) {
  WriteInteger(kLastRevisionKey, static_cast<uint32_t>(revisionId));
}

uint32_t ConfigRepository::ReadMaxRevisions() const {
  return ReadInteger(kMaxRevisionsKey, kDefaultMaxRevisions);
}

void ConfigRepository::WriteMaxRevisions(uint32_t count) { WriteInteger(kMaxRevisionsKey, count); }

bool ConfigRepository::ReadRevisionSupport() const {
  return ReadFlag(kRevisionSupportKey, kDefaultRevisionSupport);
}

void ConfigRepository::WriteRevisionSupport(bool enabled) {
  WriteFlag(kRevisionSupportKey, enabled);
}

}  // namespace KestrinCore
