/*
 * Walks a folder depth first and builds notes for the folders and files it takes in, then goes
 * over the finished notes again to turn file links into note links. Prepare settles the folder,
 * DoImport creates the top note, and ImportFolder calls itself for subfolders and ImportFile for
 * files. Meanwhile importedFiles_ ties note ids to paths and noteDates_ gathers file dates; both
 * must be complete before links are converted and dates applied. Problem files land in lists,
 * which ImportFromFolder reports once the import is committed.
 */
#include "import/importers/folder_import.h"

#include <sys/stat.h>
#include <tinyxml2.h>

#include <QDir>
#include <QFileInfo>
#include <new>

#include "api/note_repository.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "base/file_names.h"
#include "base/fixed_captions.h"
#include "base/ui_texts.h"
#include "base/xml_utils.h"
#include "commands/file_dialogs.h"
#include "import/convert/markup_parsing.h"
#include "import/files/file_info.h"
#include "import/importers/folder_file_content.h"
#include "interop/resource_facade.h"
#include "platform/res_string.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_import_reports.h"
#include "sessions/note_value_texts.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"

namespace Kestrin {
namespace {

// Endings in several languages. The separator is part of each entry, so a folder named just
// "files" does not match.
constexpr const char* kPageFolderSuffixes[] = {
    "_archivos",    "_arquivos", "_bestanden", "_bylos",    "-Dateien", "_datoteke",
    "_dosyalar",    "_elemei",   "_failid",    "_fails",    "_fajlovi", "_ficheiros",
    "_fichiers",    "-filer",    ".files",     "_files",    "_file",    "_fitxers",
    "_fitxategiak", "_pliki",    "_soubory",   "_tiedostot"};

// "/a/b/" gives "b". The loop keeps a lone "/", for which the result is empty; DoImport then uses
// the whole path as title.
QString LastComponent(const QString& path) {
  QString trimmed = path;
  while (trimmed.size() > 1 && trimmed.endsWith(u'/')) trimmed.chop(1);
  return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

}  // namespace

bool IsPageFolder(const QString& folder) {
  QString path = folder;
  while (path.endsWith(u'/')) path.chop(1);
  for (const char* suffix : kPageFolderSuffixes)
    if (path.endsWith(QLatin1String(suffix), Qt::CaseSensitive)) return true;
  return false;
}

QString FindFolderContentFile(const QString& folder) {
  QString path = folder;
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  static constexpr const char* kFolderContentExtensions[] = {
      ".rtf", ".html", ".htm", ".docx", ".txt", ".md", ".markdown", ".mkd", ".mkdn", ".mdown"};
  // The order of the list is the priority: with both "Topic.html" and "Topic.txt" beside "Topic",
  // the HTML page is returned.
  for (const char* extension : kFolderContentExtensions) {
    const QString candidate = path + QLatin1String(extension);
    // isFile keeps out a folder that happens to be named like "Topic.txt".
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return QString();
}

// Judges by the name alone; the file need not exist.
bool IsContentFileKind(const QString& file) {
  return IsRtfFileName(file) || IsDocxFileName(file) || IsMarkdownFileName(file) ||
         IsHtmlFileName(file) || file.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

// "Topic.txt" in "/Tree" counts when "/Tree/Topic" is a folder. ImportFolder uses this to give
// such a file no note of its own.
bool IsFolderContentFile(const QString& file, const QString& parentFolder) {
  const QString stem = FileInfo(file).GetNameWithoutExtension();
  return QFileInfo(parentFolder + u'/' + stem).isDir() && IsContentFileKind(file);
}

ImportedNoteDates ReadFileDates(const QString& path) {
  ImportedNoteDates dates;
  try {
    const QFileInfo info(path);
    if (info.isFile()) {
      const FileInfo file(path);
      dates.created = file.GetCreationTime();
      dates.updated = file.GetModificationTime();
      dates.hasCreated = dates.hasUpdated = true;
    } else if (info.isDir()) {
      // Not every file system stores a birth time; the modification time then stands in for the
      // creation date.
      const QDateTime birth = info.birthTime();
      dates.created = DateTime::FromQDateTime(birth.isValid() ? birth : info.lastModified());
      dates.updated = DateTime::FromQDateTime(info.lastModified());
      dates.hasCreated = dates.hasUpdated = true;
    }
  } catch (...) {
    // Drops dates that were half filled in when the exception came, so that both flags are clear
    // again.
    dates = ImportedNoteDates();
  }
  return dates;
}

// The base class is initialized first, so entityManager and the section id are available when the
// outline builder is created.
FolderImporter::FolderImporter(ViewFrameCore& context, OptionSet options)
    : TransactedImport(context),
      outlineBuilder_(CreateOutlineBuilder(*entityManager->GetOutline(GetSectionId()))),
      options_(options) {}

bool FolderImporter::ChooseFolder(QString& folder) {
  return SelectFolder(QStringLiteral("Import From Folder:"), folder);
}

ImportResult FolderImporter::Prepare() {
  // A path set beforehand through SetFolderPath skips the picker.
  if (!folderPath_.isEmpty()) return ImportResult::kCommitted;
  QString folder;
  if (!ChooseFolder(folder) || folder.isEmpty()) return ImportResult::kCancelled;
  folderPath_ = folder;
  return ImportResult::kCommitted;
}

// Notes are remembered by id, not by pointer. The dates are read now but applied at the end of
// DoImport, after the last content change made by ConvertLinks.
void FolderImporter::RecordNote(KestrinCore::Note* note, const QString& path) {
  importedFiles_.Add(note->GetId(), path);
  if (Has(FolderImportOption::kPreserveImportedDates))
    noteDates_.emplace_back(note->GetId(), ReadFileDates(path));
}

ImportResult FolderImporter::DoImport() {
  Progress();
  QString title = LastComponent(folderPath_);
  if (title.isEmpty() || title == QLatin1String("/")) title = folderPath_;
  KestrinCore::Note* anchor = GetImportParentNote();
  // Under the root the new tree becomes the last child; next to any other note it becomes the
  // following sibling.
  KestrinCore::Note* top =
      anchor->IsRoot() ? outlineBuilder_->AddLastChild(anchor) : outlineBuilder_->AddAfter(anchor);
  NoteFacade(top, entityManager).SetTitle(title);
  topNoteId_ = top->GetId();
  // The top note gets its dates here because it does not go through RecordNote; it is therefore
  // neither in the link table nor in the progress count.
  if (Has(FolderImportOption::kPreserveImportedDates))
    noteDates_.emplace_back(top->GetId(), ReadFileDates(folderPath_));
  ImportFolder(folderPath_, top);
  // ImportFolder returns nothing, so a cancelled walk is recognized by the flag or by the progress
  // itself. Links and dates are then left alone.
  if (cancelled_ || Progress().IsCancelled()) return ImportResult::kCancelled;
  // Pending changes are written out before ConvertLinks looks the notes up by id.
  FlushOrThrow(entityManager);
  ConvertLinks();
  ApplyImportedNoteDatesToNotes(entityManager, noteDates_);
  return ImportResult::kCommitted;
}

// Adds the entries of path below parentNote. The caller has already created the note for the
// folder itself, so a folder that was entered before still keeps its note, only without children.
void FolderImporter::ImportFolder(const QString& path, KestrinCore::Note* parentNote) {
  struct stat folderStat {};
  // Device and inode identify a folder whatever path led to it, so a symbolic link back to a
  // parent ends here instead of recursing forever. When stat fails, the check is passed over and
  // the listing is tried anyway.
  if (::stat(QFile::encodeName(path).constData(), &folderStat) == 0 &&
      !enteredFolders_.insert({folderStat.st_dev, folderStat.st_ino}).second)
    return;
  // The parent is kept as an id and looked up again for each entry, so the loop does not rely on
  // the pointer staying valid across imports and recursion.
  const AutoUuid parentId(parentNote->GetId());
  QDir dir(path);
  const QStringList names = dir.entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  // Avoids a double slash when the path is "/" or was given with a trailing slash.
  const QString base = path.endsWith(u'/') ? path : path + u'/';
  for (const QString& name : names) {
    if (cancelled_ || Progress().IsCancelled()) {
      // The flag outlasts this call: the loops of the outer folders see it and stop too.
      cancelled_ = true;
      return;
    }
    if (name.startsWith(u'.')) continue;
    const QString full = base + name;
    KestrinCore::Note* parent = entityManager->GetNoteRepository()->Find(parentId.Get());
    const QFileInfo info(full);
    if (info.isDir()) {
      // Tested before a note is created, so a skipped page folder leaves no trace in the outline.
      if (Has(FolderImportOption::kSkipFilesFoldersImport) && IsPageFolder(full)) continue;
      KestrinCore::Note* note = outlineBuilder_->AddLastChild(parent);
      const AutoUuid noteId(note->GetId());
      const NoteFacade facade(note, entityManager);
      QString content;
      if (Has(FolderImportOption::kSmartFolderImport)) {
        // The file beside the folder supplies the content of the folder's note; the else branch
        // below leaves that file out when the walk meets it.
        content = FindFolderContentFile(full);
        if (!content.isEmpty()) ImportFile(facade, content);
      }
      // Must follow ImportFile, which sets the title from the content file: the note for "Topic"
      // would otherwise be called "Topic.html".
      facade.SetTitle(name);
      ApplyDefaultTemplate(facade);
      RecordNote(note, full);
      // Links to the merged page go to the folder's note.
      if (!content.isEmpty()) importedFiles_.AddAlias(note->GetId(), content);
      ImportFolder(full, note);
    } else if (!(Has(FolderImportOption::kSmartFolderImport) && IsFolderContentFile(full, path))) {
      KestrinCore::Note* note = outlineBuilder_->AddLastChild(parent);
      const NoteFacade facade(note, entityManager);
      ImportFile(facade, full);
      ApplyDefaultTemplate(facade);
      RecordNote(note, full);
    }
    Progress().ShowText(FormatCancelableImportProgressText(importedFiles_.GetCount()));
  }
}

void FolderImporter::ImportFile(const NoteFacade& note, const QString& file) {
  // Nothing is done for a path that does not exist, such as a broken symbolic link.
  if (!QFileInfo::exists(file)) return;
  const FileInfo info(file);
  note.SetTitle(Has(FolderImportOption::kImportFileExtension) ? info.GetName()
                                                              : info.GetNameWithoutExtension());
  if (Has(FolderImportOption::kAutoAssignState)) {
    // Zero means that the extension has no icon.
    if (const int icon = GetStateIconForExtension(info.GetExtensionWithDot())) note.SetIcon(icon);
  }
  // Returns before the memory check and the content import: this mode reads no file content and
  // attaches nothing.
  if (Has(FolderImportOption::kLinksOnly)) {
    QString target = QFileInfo(file).absoluteFilePath();
    if (Has(FolderImportOption::kRelativeLinks)) {
      const QString notebookFolder = QFileInfo(coreSession->GetFileName()).absolutePath();
      // Relative to the notebook's folder: with the notebook in "/n", the file "/n/Tree/doc.txt"
      // becomes "Tree/doc.txt".
      target = QDir(notebookFolder).relativeFilePath(target);
    }
    note.ApplyTemplate(GetSystemTemplateId(1));
    note.SetUrl(target);
    return;
  }
  // The check comes before any content is read. A file that fails it keeps its titled note and is
  // listed for the report.
  if (!HasMemoryForFolderFile(coreSession->GetNoteImportServices(), note, file,
                              Has(FolderImportOption::kImportWordFiles))) {
    filesLowMemory_.append(file);
    return;
  }
  try {
    ImportFileContent(note, file);
  } catch (const std::bad_alloc&) {
    filesLowMemory_.append(file);
  }
}

void FolderImporter::ImportFileContent(const NoteFacade& note, const QString& file) {
  const FolderFileContent result = ImportFolderFileContent(
      coreSession->GetNoteImportServices(), note, coreSession->GetFileName(), file,
      Has(FolderImportOption::kImportHtmlTitle), Has(FolderImportOption::kImportWordFiles));
  skippedImageCount_ += result.imagesSkipped;
  const bool notImported = result.result == NoteImportResult::kNotImportable ||
                           result.result == NoteImportResult::kFailed;
  // The file is attached when its content could not be imported or when the original is to be kept
  // as well. A note that already has a URL gets no attachment.
  if (!note.GetUrl().isEmpty() || (!notImported && !Has(FolderImportOption::kSaveOriginal))) return;
  const AttachStatus r = AttachFileToNote(note, file);
  // The branches exclude each other, so one file enters at most one of these lists.
  if (r == AttachStatus::kTooBigWithContent || r == AttachStatus::kTooBigWithoutContent) {
    filesNotAttached_.append(file);
  } else if (r == AttachStatus::kOpenFailed) {
    filesUnreadable_.append(file);
  } else if (result.textTooBig) {
    textNotImported_.append(file);
  }
}

// Runs after the whole walk because a page may link to a file that was met later and had no note
// yet.
void FolderImporter::ConvertLinks() {
  KestrinCore::NoteRepository* notes = entityManager->GetNoteRepository();
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Uuid*>> ids(
      importedFiles_.GetEnumerator());
  while (ids->MoveNext()) {
    const AutoUuid id(*ids->GetCurrent());
    if (KestrinCore::Note* note = notes->Find(id.Get())) {
      const NoteFacade facade(note, entityManager);
      // Entities stay undecoded and whitespace is kept, so that printing the document back does
      // not alter text around the links.
      tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
      // Content that does not parse without repair is left as it is.
      if (ReadNoteMarkupDocument(document, facade.GetContentUtf8(),
                                 KestrinCore::MarkupRepair::Refused)) {
        ImportLinkConverter converter(
            QFileInfo(importedFiles_.GetFileName(id.Get())).absolutePath(), &importedFiles_,
            folderPath_);
        document.Accept(&converter);
        // Notes without a converted link are not rewritten.
        if (converter.IsModified()) {
          Html5Printer printer(nullptr, true);
          document.Print(&printer);
          facade.SetContentUtf8(QByteArray(printer.CStr()));
        }
      }
    }
    Progress().ShowText(LoadResString(Reconst::ConvertingLinksStatus));
  }
}

ImportResult ImportFromFolder(ViewFrameCore& context, const QString& path) {
  FolderImporter importer(context, GetFolderImportOptions());
  if (!path.isEmpty()) importer.SetFolderPath(path);
  const ImportResult result = importer.Run();
  // A cancelled or failed import shows no reports.
  if (result != ImportResult::kCommitted) return result;
  KestrinCore::EntityManager& manager = *context.GetEntityManager();
  if (importer.GetSkippedImageCount() > 0)
    ReportLargeImagesSkipped(manager, importer.GetSkippedImageCount());
  if (!importer.GetTextNotImported().isEmpty())
    ReportTextNotImported(manager, importer.GetTextNotImported());
  if (!importer.GetFilesNotAttached().isEmpty())
    ReportFilesNotAttached(manager, importer.GetFilesNotAttached());
  if (!importer.GetFilesLowMemory().isEmpty())
    ReportFilesSkippedLowMemory(importer.GetFilesLowMemory());
  if (!importer.GetFilesUnreadable().isEmpty()) ReportFilesSkipped(importer.GetFilesUnreadable());
  return result;
}

ImportResult ImportFromFolderVariant(ViewFrameCore& context, const QString& path) {
  OptionSet options = GetFolderImportOptions();
  // Added to the stored options, so the choice of relative links still applies. The report lists
  // stay empty in this mode, as ImportFile returns before anything could fill them.
  options.Include(FolderImportOption::kLinksOnly);
  FolderImporter importer(context, options);
  if (!path.isEmpty()) importer.SetFolderPath(path);
  return importer.Run();
}

}  // namespace Kestrin
