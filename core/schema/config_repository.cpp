/*
 * Turns typed reads and writes of notebook settings into one SELECT and one upsert on the
 * key-value table. The named accessors pair a key with its default and go through ReadInteger or
 * ReadFlag, which both end in the Read template; writes go through Poco on the same session. The
 * first read makes the prepared statement and later ones bind a new key to it, so reads share
 * state although they are const.
 */
#include "schema/config_repository.h"

#include <Poco/Data/Session.h>
#include <Poco/Nullable.h>

#include "sql/format_sql.h"
#include "storage/prepared_statement.h"

namespace KestrinCore {

namespace {

using Poco::Data::Keywords::now;
using Poco::Data::Keywords::use;

// These texts are stored in notebook files: after a change of one, existing files would read that
// setting as its default.
const std::string kCurrentRevisionKey = "current_revision";
const std::string kLastRevisionKey = "last_revision";
const std::string kMaxRevisionsKey = "max_revisions";
const std::string kRevisionSupportKey = "revision_support";

const uint32_t kDefaultRevision = 0;
const uint32_t kDefaultMaxRevisions = 20;
const bool kDefaultRevisionSupport = true;

const char* const kReadTemplate = "SELECT value FROM {config} WHERE key = :key";
// The conflict clause needs a unique key column; without one SQLite refuses to compile the
// statement.
const char* const kWriteTemplate =
    "INSERT INTO {config}(key,value) VALUES(:key,:value) ON CONFLICT(key) DO UPDATE SET "
    "value=:value";

template <typename T>
void Write(Poco::Data::Session& session, const std::string& key, T value) {
  // Poco's use keeps a reference, so the key and value must live until now has run the statement.
  std::string boundKey = key;
  session << FormatSql(kWriteTemplate), use(boundKey), use(value), use(value), now;
}

}  // namespace

ConfigRepository::ConfigRepository(Poco::Data::Session& session) : session_(session) {}

// Defined here because the header only declares PreparedStatement, and destroying the unique_ptr
// needs the complete type.
ConfigRepository::~ConfigRepository() = default;

// Compiled straight by SQLite, once: Poco's statement costs more than the read itself.
template <typename T>
T ConfigRepository::Read(const std::string& key, T defaultValue) const {
  if (!read_) read_ = std::make_unique<PreparedStatement>(session_, FormatSql(kReadTemplate));
  PreparedStatement& read = *read_;
  read.Bind(1, key);
  if (!read.Step()) return defaultValue;
  // Taken while the row is current, before Reset ends it. Through int32_t, a stored -1 and a
  // stored 4294967295 both read as 4294967295u.
  const bool isNull = read.IsNull(0);
  // 32 bits, as Poco read them.
  const T value = isNull ? defaultValue : static_cast<T>(static_cast<int32_t>(read.Integer(0)));
  // The finished read lets the file go.
  read.Reset();
  return value;
}

uint32_t ConfigRepository::ReadInteger(const std::string& key, uint32_t defaultValue) const {
  return Read<uint32_t>(key, defaultValue);
}

bool ConfigRepository::ReadFlag(const std::string& key, bool defaultValue) const {
  return Read<bool>(key, defaultValue);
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

// A count of 0 reads back as 0, not as the default 20.
void ConfigRepository::WriteMaxRevisions(uint32_t count) { WriteInteger(kMaxRevisionsKey, count); }

bool ConfigRepository::ReadRevisionSupport() const {
  return ReadFlag(kRevisionSupportKey, kDefaultRevisionSupport);
}

void ConfigRepository::WriteRevisionSupport(bool enabled) {
  WriteFlag(kRevisionSupportKey, enabled);
}

}  // namespace KestrinCore
