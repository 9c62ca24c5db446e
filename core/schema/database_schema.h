// The schema manager of one notebook session: prepares every opened session, creates the
// schema of a new file, and decides on opening whether a file is new, current, to be upgraded
// or refused.
#pragma once

#include <string>
#include <string_view>

#include "api/file_format_version.h"
#include "storage/notebook_storage.h"

namespace Poco::Data {
class Session;
}

namespace KestrinCore {

using SchemaUpdateResult = SchemaUpdate;

class DatabaseSchema {
 public:
  // Borrows the session, which must outlive the schema manager, and prepares it at once. The
  // password (empty for a plain file) keys the connection that an upgrade reopens; the one copy
  // kept of it is wiped when the schema manager goes.
  explicit DatabaseSchema(Poco::Data::Session& session, std::string_view password = {});
  ~DatabaseSchema();
  DatabaseSchema(const DatabaseSchema&) = delete;
  DatabaseSchema& operator=(const DatabaseSchema&) = delete;

  // Page size, foreign keys, busy time-out and the tag lineage view; again after a reopen.
  // InvalidDatabaseException, before anything is written, for a file of version 0 that holds
  // any schema object (another program's database), and for a current file whose tables fail
  // CheckStoredTables (UnsupportedFutureFileFormatException for a later minor version, whose
  // tables may have grown); a new, empty file gets the view in Create.
  void PrepareSession();

  // The whole schema of an empty file, stamped with the current version, with every one-time
  // repair recorded as done. On a file that already has tables the first statement fails;
  // nothing is undone here, the caller owns the transaction.
  void Create();

  // New files are created, outdated ones upgraded step by step, current ones left untouched
  // (later minors of 43 included). A file whose settings do not record a one-time repair as
  // done gets the repair's follow-ups and its key in the result's repairs. Raises
  // UnsupportedLegacyFileFormatException below 41 and UnsupportedFutureFileFormatException above 43
  // before writing anything, and InvalidDatabaseException for a file that is no readable database.
  SchemaUpdateResult CreateOrUpgrade();

  bool IsNew();
  // A file older than major 43; false for a new file.
  bool NeedsMajorUpdate();
  // A file older than the current version; false for a new file.
  bool NeedsAnyUpdate();

  // Runs every step whose version is above the file's, each in its own transaction that also
  // records the step's version, so an interrupted upgrade resumes at the first step missing.
  // A failing step's exception passes out; the steps after it do not run. The upgraded tables
  // are then checked (CheckStoredTables).
  SchemaUpdateResult Upgrade(const FileFormatVersion& fileVersion);

  // Notes the update's repairs as done in the file's settings, in the caller's transaction.
  void RecordRepairs(const SchemaUpdate& update);

  Poco::Data::Session& GetSession() { return session_; }

 private:
  FileFormatVersion ReadVersion();
  // Makes the search index's tables again when either is missing (a file another program wrote
  // without them); true when it did, and the index must then be rebuilt.
  bool RestoreSearchIndexTables();
  // Closes and reopens the SQLite connection on the same file, keyed and prepared again.
  void Reopen();

  Poco::Data::Session& session_;
  std::string password_;
};

// A notebook of the current version holds every table of the schema (the search index's may be
// missing: the opening makes it again) with exactly the columns the schema defines: the
// library's statements and the undo recording's triggers name them all. Raises
// InvalidDatabaseException naming the first table that differs; reads only.
void CheckStoredTables(Poco::Data::Session& session);

// The file's format version after the consistency check (InvalidDatabaseException for a file
// that is no readable database); reads only, outside or inside a transaction.
FileFormatVersion ReadFileFormatVersion(Poco::Data::Session& session);
// The answers of NeedsMajorUpdate and NeedsAnyUpdate for a version already read.
bool VersionNeedsMajorUpdate(const FileFormatVersion& version);
bool VersionNeedsAnyUpdate(const FileFormatVersion& version);

// The settings key of the repair after notes were read by a parser that gave up on HTML (an
// unclosed "<br>" or "<img>"): their index text, picture and link lists had been stored empty.
inline constexpr const char* kHtmlMarkupRepairKey = "html_markup_read_again";

// The settings flag of a file whose index lags behind some note's text, set while a note's row
// waits to be written: its note texts are indexed again when it opens.
inline constexpr const char* kSearchTextsBehindKey = "search_texts_behind";

// Creates or upgrades the schema of the session's file; for tests of other modules.
void CreateDatabaseSchemaForTest(Poco::Data::Session& session);

}  // namespace KestrinCore
