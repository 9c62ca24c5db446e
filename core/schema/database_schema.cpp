#include "schema/database_schema.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <Poco/Data/Session.h>

#include "base/exceptions.h"
#include "cipher/cipher_codec.h"
#include "schema/config_repository.h"
#include "schema/migration.h"
#include "schema/schema_statements.h"
#include "schema/table_schemas.h"
#include "sql/database_constants.h"
#include "storage/prepared_statement.h"
#include "storage/sqlite_session.h"

namespace KestrinCore {

namespace {

namespace DC = DatabaseConstants;

using Poco::Data::Keywords::into;
using Poco::Data::Keywords::now;

// Below 43.1 the markup of every note needs its line heights repaired; no step does it, the
// entity manager does after the upgrade.
const FileFormatVersion kLineHeightRepairVersion(43, 1);

// Repairs that no file version marks: each runs once on a notebook, and the notebook's settings
// record that it ran.
struct OneTimeRepair {
  const char* key;
  std::set<SchemaFollowUp> followUps;
};

const std::vector<OneTimeRepair>& OneTimeRepairs() {
  static const std::vector<OneTimeRepair> repairs{
      {kHtmlMarkupRepairKey,
       {SchemaFollowUp::ProcessResourceReferences, SchemaFollowUp::ProcessLinkedNotes,
        SchemaFollowUp::ReindexNoteTexts}},
  };
  return repairs;
}

bool IsLegacy(const FileFormatVersion& version) {
  return version.major != 0 && version.major < DC::MinSupportedSchemaVersion.major;
}

bool IsFuture(const FileFormatVersion& version) {
  return version.major > DC::MaxSupportedSchemaMajorVersion;
}

// Every table of the file with its columns, in one statement.
std::map<std::string, std::set<std::string>> StoredColumns(Poco::Data::Session& session) {
  std::map<std::string, std::set<std::string>> tables;
  PreparedStatement columns(session,
                            "SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) "
                            "c WHERE m.type = 'table'");
  while (columns.Step()) tables[columns.Text(0)].insert(columns.Text(1));
  return tables;
}

}  // namespace

void CheckStoredTables(Poco::Data::Session& session) {
  const std::map<std::string, std::set<std::string>> stored = StoredColumns(session);
  for (const SqlTable& table : AllTableSchemas()) {
    const auto found = stored.find(table.GetName());
    if (found == stored.end()) {
      // The opening makes the search index's tables again.
      if (table.GetName() == DC::SearchNoteDataTable) continue;
      throw InvalidDatabaseException("The notebook has no table " + table.GetName());
    }
    const std::vector<std::string> defined = table.GetColumnNames();
    for (const std::string& column : defined) {
      if (found->second.count(column) == 0)
        throw InvalidDatabaseException("The table " + table.GetName() + " has no column " + column);
    }
    for (const std::string& column : found->second) {
      if (std::find(defined.begin(), defined.end(), column) == defined.end())
        throw InvalidDatabaseException("The table " + table.GetName() + " has a column " + column +
                                       " that notebooks do not have");
    }
  }
}

DatabaseSchema::DatabaseSchema(Poco::Data::Session& session, std::string_view password)
    : session_(session), password_(password) {
  try {
    PrepareSession();
  } catch (...) {
    WipeString(password_);
    throw;
  }
}

DatabaseSchema::~DatabaseSchema() { WipeString(password_); }

void DatabaseSchema::PrepareSession() {
  ConfigureSession(session_);
  // A file that the opening will refuse must be left exactly as it was.
  FileFormatVersion version;
  int objects = 0;
  {
    // Version and schema under one lock of the file: another program's creation that commits
    // between the two reads would otherwise show version 0 with objects, a foreign database.
    const ReadTogether reads(session_);
    version = ReadVersion();
    if (version == FileFormatVersion())
      session_ << "SELECT count(*) FROM sqlite_master", into(objects), now;
  }
  SetPageCacheSize(session_);
  if (IsLegacy(version) || IsFuture(version)) return;
  if (version == FileFormatVersion()) {
    // Version 0 is a new file only when it holds nothing at all: anything else is another
    // program's database. A new file gets the view with the rest of its schema, inside the
    // caller's transaction, so a failed creation leaves it empty.
    if (objects > 0) throw InvalidDatabaseException();
    return;
  }
  // An older file has the tables of its own version until its upgrade, which checks them then.
  if (!VersionNeedsAnyUpdate(version)) {
    try {
      CheckStoredTables(session_);
    } catch (const InvalidDatabaseException&) {
      // A later minor version may have added to its tables: the file wants the newer program.
      if (DC::CurrentlySupportedSchemaVersion < version)
        throw UnsupportedFutureFileFormatException();
      throw;
    }
  }
  session_ << TagLineageViewStatement(), now;
}

void DatabaseSchema::Create() {
  for (const std::string& statement : SchemaCreationStatements()) session_ << statement, now;
  session_ << TagLineageViewStatement(), now;
  SetSqliteDatabaseUserVersion(session_, DC::CurrentlySupportedSchemaVersion);
  // A new file holds nothing that an older program read wrongly.
  ConfigRepository config(session_);
  for (const OneTimeRepair& repair : OneTimeRepairs()) config.WriteFlag(repair.key, true);
}

bool DatabaseSchema::RestoreSearchIndexTables() {
  if (TableExists(session_, DC::SearchNoteDataTable) && TableExists(session_, DC::SearchNoteTable))
    return false;
  // The index holds nothing that the notes do not: made again empty, it is filled by the
  // rebuild that follows the opening.
  session_.begin();
  try {
    session_ << "DROP TABLE IF EXISTS " + DC::SearchNoteTable, now;
    session_ << "DROP TABLE IF EXISTS " + DC::SearchNoteDataTable, now;
    for (const std::string& statement : SearchIndexCreationStatements()) session_ << statement, now;
    session_.commit();
  } catch (...) {
    session_.rollback();
    throw;
  }
  return true;
}

void DatabaseSchema::RecordRepairs(const SchemaUpdate& update) {
  ConfigRepository config(session_);
  for (const std::string& key : update.repairs) config.WriteFlag(key, true);
}

FileFormatVersion ReadFileFormatVersion(Poco::Data::Session& session) {
  CheckSqliteDatabaseConsistency(session);
  return GetSqliteDatabaseFileFormatVersion(session);
}

bool VersionNeedsMajorUpdate(const FileFormatVersion& version) {
  return version != FileFormatVersion() && version.major < DC::MaxSupportedSchemaMajorVersion;
}

bool VersionNeedsAnyUpdate(const FileFormatVersion& version) {
  return version != FileFormatVersion() && version < DC::CurrentlySupportedSchemaVersion;
}

FileFormatVersion DatabaseSchema::ReadVersion() { return ReadFileFormatVersion(session_); }

bool DatabaseSchema::IsNew() { return ReadVersion() == FileFormatVersion(); }

bool DatabaseSchema::NeedsMajorUpdate() { return VersionNeedsMajorUpdate(ReadVersion()); }

bool DatabaseSchema::NeedsAnyUpdate() { return VersionNeedsAnyUpdate(ReadVersion()); }

SchemaUpdateResult DatabaseSchema::CreateOrUpgrade() {
  const FileFormatVersion version = ReadVersion();
  const bool isNew = ReadVersion() == FileFormatVersion();
  if (IsLegacy(version)) throw UnsupportedLegacyFileFormatException();
  if (IsFuture(version)) throw UnsupportedFutureFileFormatException();

  SchemaUpdateResult result;
  if (isNew) {
    Create();
    result.outcome = SchemaOutcome::Created;
  } else if (version < DC::CurrentlySupportedSchemaVersion) {
    result = Upgrade(version);
  } else {
    result.outcome = SchemaOutcome::UpToDate;
  }
  if (!isNew) {
    if (RestoreSearchIndexTables()) result.followUps.insert(SchemaFollowUp::RebuildIndex);
    const ConfigRepository config(session_);
    if (config.ReadFlag(kSearchTextsBehindKey, false))
      result.followUps.insert(SchemaFollowUp::ReindexNoteTexts);
    for (const OneTimeRepair& repair : OneTimeRepairs()) {
      if (config.ReadFlag(repair.key, false)) continue;
      result.followUps.insert(repair.followUps.begin(), repair.followUps.end());
      result.repairs.insert(repair.key);
    }
  }
  return result;
}

SchemaUpdateResult DatabaseSchema::Upgrade(const FileFormatVersion& fileVersion) {
  SchemaUpdateResult result;
  result.outcome = SchemaOutcome::Upgraded;

  Migration41_0(*this, session_).Run(fileVersion);
  if (Migration42_0(*this, session_).Run(fileVersion)) Reopen();
  if (fileVersion < kLineHeightRepairVersion)
    result.followUps.insert(SchemaFollowUp::FixLineHeights);
  Migration43_2(*this, session_).Run(fileVersion);
  Migration43_3(*this, session_).Run(fileVersion);
  Migration43_4(*this, session_).Run(fileVersion);
  Migration43_5(*this, session_).Run(fileVersion);
  Migration43_6(*this, session_).Run(fileVersion);
  Migration43_7(*this, session_).Run(fileVersion);
  Migration43_8(*this, session_).Run(fileVersion);

  SetSqliteDatabaseUserVersion(session_, DC::CurrentlySupportedSchemaVersion);
  CheckStoredTables(session_);
  return result;
}

void DatabaseSchema::Reopen() {
  session_.close();
  ReopenSqliteSession(session_, "");
  // Without the key the reopened connection of an encrypted file could not read a page.
  if (!password_.empty()) SetSessionEncryption(session_, password_);
  PrepareSession();
}

void CreateDatabaseSchemaForTest(Poco::Data::Session& session) {
  DatabaseSchema schema(session);
  schema.CreateOrUpgrade();
}

}  // namespace KestrinCore
