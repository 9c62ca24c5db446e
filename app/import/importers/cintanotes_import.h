// The CintaNotes import: the sections of a CintaNotes notebook (an SQLite file) the user ticks
// become list sections of the open notebook, their notes notes with title, comment, link, text
// (formatting, paragraphs and links kept), tags and attachments, all in one transaction and one
// undo step.
//
// The file is only read: a copy in the program's import folder is opened (and deleted
// afterwards), so no journal or change ever lands beside the user's file. Only decimal ids are
// put into the SQL. Text ranges are clipped to the note's text; inflated attachments are bounded
// by the note's room, and one that does not fit is reported, not dropped silently.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/database.h"
#include "api/object_deleter.h"
#include "api/uuid.h"
#include "base/shared_types.h"
#include "commands/import_modules.h"
#include "import/importers/choose_import_sections_dialog.h"
#include "sessions/core_session.h"
#include "sessions/frame_role.h"
#include "sessions/note_facade.h"

namespace Kestrin {

class RichDoc;

inline constexpr int kCintaNotesSectionImage = 16;
inline constexpr char kCintaNotesEmptyMessage[] = "CintaNotes notebook is empty!";

struct CintaNotesItem {
  int32_t id = 0;
  QString title;
  QString text;
  QString comment;
  QString link;
  bool hasTextFormat = false;
};

// The notes of one CintaNotes section, in the order SQLite returns them.
class SqliteCintaNotesItemEnumerator {
 public:
  explicit SqliteCintaNotesItemEnumerator(KestrinCore::Statement* statement)
      : statement_(statement) {}
  bool MoveNext();
  const CintaNotesItem* GetCurrent() const { return &current_; }

 private:
  KestrinCore::DestroyingPtr<KestrinCore::Statement> statement_;
  CintaNotesItem current_;
};
using CintaNotesItemEnumeratorPtr = std::unique_ptr<SqliteCintaNotesItemEnumerator>;

// The notes query: six lines joined by line feeds, then the section id.
QString CintaNotesItemsQuery(int32_t sectionId);
ThirdPartySections ReadCintaNotesSections(KestrinCore::Database& database);
CintaNotesItemEnumeratorPtr CreateCintaNotesItemEnumerator(KestrinCore::Database& database,
                                                           int32_t sectionId);

// One item into one note; one engine document serves every note of an import.
class CintaNotesItemImporter {
 public:
  CintaNotesItemImporter(KestrinCore::Database& database, CoreSession& session);
  ~CintaNotesItemImporter();
  void Import(const CintaNotesItem& item, const NoteFacade& note);
  // The names of attachments that did not fit their notes.
  const QStringList& GetFilesNotAttached() const { return notAttached_; }

  // The RTF of a formatted note's text, as the import makes it (exposed for its checks).
  QByteArray FormatText(const CintaNotesItem& item);

 private:
  void ImportText(const CintaNotesItem& item, const NoteFacade& note);
  void ImportAttachments(const CintaNotesItem& item, const NoteFacade& note);
  void AddAttachment(const NoteFacade& note, const QString& name,
                     const KestrinCore::LargeObject& data);

  KestrinCore::Database& database_;
  CoreSession& session_;
  std::unique_ptr<RichDoc> doc_;
  QStringList notAttached_;
};

// What the import asks of the user; an empty function asks with the program's dialogs.
struct CintaNotesPrompts {
  // False for anything but OK; the ticked sections go into chosen.
  std::function<bool(const ThirdPartySections& sections, ThirdPartySections& chosen)>
      chooseSections;
  std::function<void(const QString& message)> showInformation;
};

// kCancelled in the chooser, kFailed for a file that is no database or has no section.
ImportResult RunCintaNotesImport(CoreSession& session, const KestrinCore::Uuid& sectionGroupId,
                                 const QString& fileName, const ProgressFactory& progress,
                                 const CintaNotesPrompts& prompts = {});
// The import command's entry: the view's notebook and section group; the note list reloads
// whatever the result.
ImportResult ImportCintaNotesFile(FrameRole& context, const QString& fileName);

}  // namespace Kestrin
