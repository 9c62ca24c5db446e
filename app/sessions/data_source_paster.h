// Turns one drop or paste onto a view's note tree into new notes of its section: files and
// folders, virtual files, a web link, HTML, RTF, a picture or text, taken in that order of
// preference. The notes are made in one transaction without an undo step, at the place the user
// chose, and are all abandoned when the paste fails. What the per-note size limit, memory or
// unreadable files left out is counted and listed for the caller's reports.
//
// A paster is made for one paste and used once; it borrows the outline and the source, which
// must outlive it.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "api/outline.h"
#include "interop/auto_uuid.h"
#include "sessions/data_source.h"
#include "sessions/notebook_opening.h"

namespace Kestrin {

class NoteFacade;
class NoteImportServices;

class PasteOptions {
 public:
  enum Flag {
    SaveOriginal = 0,
    AutoAssignState = 1,
    ImportFileExtension = 2,
    ImportHtmlTitle = 3,
    ImportWordFiles = 4,
    // The drop point lies in the upper half of the target row.
    InsertBefore = 5,
    // The drop point lies on the target row's leading area.
    InsertAsChildren = 6,
    IncludeLinkToSource = 7,
    // Files become link notes instead of being imported.
    LinkFiles = 8,
    RelativeLinks = 9,
  };
  static constexpr int kFlagCount = 10;

  // False for a number outside 0 to 9.
  bool Has(int flag) const;
  PasteOptions& Set(int flag, bool on = true);

 private:
  uint8_t bytes_[2] = {0, 0};
};

class DataSourcePaster {
 public:
  // The template of file and external-content notes, and of web links.
  static constexpr int kFileTemplate = 1;
  static constexpr int kWebLinkTemplate = 0;
  // The state icons of pasted web pages and pictures.
  static constexpr int kWebPageIcon = 83;
  static constexpr int kPictureIcon = 34;

  // targetNoteId is the note dropped on, the null id for none. The notebook's import services
  // (borrowed; null: none) convert files, HTML, RTF, pictures and text.
  DataSourcePaster(KestrinCore::Outline& outline, const QString& notebookFile, DataSource& source,
                   const KestrinCore::Uuid& targetNoteId, PasteOptions options,
                   NoteImportServices* imports);
  DataSourcePaster(const DataSourcePaster&) = delete;
  DataSourcePaster& operator=(const DataSourcePaster&) = delete;

  // Whether notes were made and committed. A failing commit raises CommitException.
  bool Paste();
  // After a successful paste, the last note made.
  const KestrinCore::Uuid& GetLastNoteId() const { return insertionNoteId_.Get(); }
  int GetImagesSkipped() const { return imagesSkipped_; }
  bool IsContentTooBig() const { return contentTooBig_; }
  const QStringList& GetFilesNotAttached() const { return filesNotAttached_; }
  const QStringList& GetFilesTextNotImported() const { return filesTextNotImported_; }
  const QStringList& GetFilesLowMemory() const { return filesLowMemory_; }
  const QStringList& GetFilesUnreadable() const { return filesUnreadable_; }

 private:
  bool PasteKind();
  NoteFacade CreateNote();
  bool PasteFiles();
  void PasteFile(const NoteFacade& note, const QString& path);
  bool PasteStreams();
  bool PasteLink();
  bool PasteHtml();
  bool PasteRtf();
  bool PastePicture();
  bool PasteText();
  void AppendSourceLink(const NoteFacade& note);

  KestrinCore::Outline* outline_;
  NoteImportServices* imports_;
  OutlineBuilderPtr builder_;
  QString notebookFile_;
  KestrinCore::EntityManager* manager_;
  AutoUuid sectionId_;
  DataSource* source_;
  PasteOptions options_;
  AutoUuid insertionNoteId_;
  AutoUuid targetNoteId_;
  bool first_ = true;
  int imagesSkipped_ = 0;
  QStringList filesNotAttached_;
  QStringList filesTextNotImported_;
  QStringList filesLowMemory_;
  QStringList filesUnreadable_;
  bool contentTooBig_ = false;
};

}  // namespace Kestrin
