// Builds a CintaNotes notebook from arbitrary bytes and imports every section of it into an
// in-memory notebook, the way the import command does. The bytes are rows: a row ends at 0x1E,
// its values at 0x1F, and its first value names one of the tables the import reads. A value of
// digits is an integer, "~" is NULL, "#" and hexadecimal digits a blob, anything else text, so
// the fuzzer varies the notes, formats, links, paragraphs, tags and attachment pieces, not the
// database file's pages, which are the database engine's affair.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <exception>

#include "api/connection.h"
#include "api/database.h"
#include "api/section.h"
#include "import/importers/cintanotes_import.h"
#include "import/importers/fuzz/fuzz_notebook.h"
#include "interop/core_strings.h"

using namespace Kestrin;

namespace {

// The tables as the import reads them.
const char* const kSchema[] = {
    "CREATE TABLE Sections(id INTEGER PRIMARY KEY, name TEXT, color INTEGER, num INTEGER)",
    "CREATE TABLE Notes(id INTEGER PRIMARY KEY, sectionid INTEGER, link TEXT)",
    "CREATE TABLE NotesData_content(docid INTEGER PRIMARY KEY, c0title TEXT, c1text TEXT, "
    "c2remarks TEXT)",
    "CREATE TABLE TextFormat(id INTEGER PRIMARY KEY, noteid INTEGER, start INTEGER, "
    "length INTEGER, effects INTEGER)",
    "CREATE TABLE NoteLinks(id INTEGER PRIMARY KEY, noteuid TEXT)",
    "CREATE TABLE ParaFormat(noteid INTEGER, start INTEGER, liststyle INTEGER, indent INTEGER, "
    "align INTEGER)",
    "CREATE TABLE Tags(id INTEGER PRIMARY KEY, name TEXT)",
    "CREATE TABLE Notes_Tags(noteid INTEGER, tagid INTEGER)",
    "CREATE TABLE Attachments(noteid INTEGER, num INTEGER, name TEXT, fileid INTEGER)",
    "CREATE TABLE Files(id INTEGER PRIMARY KEY, size INTEGER, hash TEXT)",
    "CREATE TABLE FilesData(id INTEGER PRIMARY KEY, fileid INTEGER, offset INTEGER, data BLOB)",
};
const char* const kTables[] = {
    "Sections", "Notes",      "NotesData_content", "TextFormat", "NoteLinks", "ParaFormat",
    "Tags",     "Notes_Tags", "Attachments",       "Files",      "FilesData"};
constexpr int kMostValues = 8;

FuzzNotebook* notebook = nullptr;

bool IsInteger(const QByteArray& value) {
  bool ok = false;
  value.toLongLong(&ok);
  return ok && !value.trimmed().isEmpty() && value.trimmed() == value;
}

// One row into its table; a row the table refuses is left out.
void InsertRow(KestrinCore::Database& database, const QList<QByteArray>& values) {
  bool known = false;
  for (const char* table : kTables) known = known || values[0] == table;
  if (!known || values.size() < 2 || values.size() > kMostValues + 1) return;
  QStringList places;
  QList<QByteArray> texts;
  for (qsizetype i = 1; i < values.size(); ++i) {
    const QByteArray& value = values[i];
    if (value == "~") {
      places << QStringLiteral("NULL");
    } else if (value.startsWith('#')) {
      places << QStringLiteral("X'%1'").arg(
          QString::fromLatin1(QByteArray::fromHex(value.mid(1)).toHex()));
    } else if (IsInteger(value)) {
      places << QString::number(value.toLongLong());
    } else {
      places << QStringLiteral("?");
      texts << value;
    }
  }
  const QString sql = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                          .arg(QString::fromLatin1(values[0]), places.join(u','));
  try {
    const KestrinCore::DestroyingPtr<KestrinCore::Statement> statement(
        database.CreateStatement(*ToCoreString(sql)));
    if (!statement) return;
    for (const QByteArray& text : texts)
      statement->BindString(*ToCoreString(QString::fromUtf8(text)));
    (void)statement->Execute();
  } catch (const std::exception&) {
    // A constraint or a count the table does not have: the row is not in the notebook.
  }
}

bool WriteCintaNotesDatabase(const QString& path, const QByteArray& input) {
  QFile::remove(path);
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> made(
      CreateDatabaseFileConnection(ToCoreString(path).get(), GetEmptyString()));
  if (!made || !made->IsValid()) return false;
  const KestrinCore::DestroyingPtr<KestrinCore::Connection> connection(made->GetValue());
  const KestrinCore::DestroyingPtr<KestrinCore::Database> database(
      CreateDatabase(connection.get()));
  if (!database) return false;
  // One transaction and no syncing: the file lives for one run.
  database->Execute(*ToCoreString(QStringLiteral("PRAGMA synchronous = OFF")));
  database->Execute(*ToCoreString(QStringLiteral("BEGIN")));
  for (const char* table : kSchema) database->Execute(*ToCoreString(QString::fromLatin1(table)));
  for (const QByteArray& row : input.split('\x1e')) InsertRow(*database, row.split('\x1f'));
  database->Execute(*ToCoreString(QStringLiteral("COMMIT")));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzProgram(argc, argv);
  notebook = new FuzzNotebook();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = notebook->FilePath(QStringLiteral("notebook.db"));
  if (!WriteCintaNotesDatabase(
          path, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
    return 0;
  notebook->Next();
  RunGuarded([&path] {
    // Every section is taken and nothing is shown.
    const CintaNotesPrompts prompts{
        [](const ThirdPartySections& sections, ThirdPartySections& chosen) {
          chosen = sections;
          return true;
        },
        [](const QString&) {}};
    (void)RunCintaNotesImport(notebook->Session(), GetUserRootSectionGroupId(), path, nullptr,
                              prompts);
  });
  return 0;
}
