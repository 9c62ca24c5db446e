/*
 * Carries out one paste: Paste opens a transaction, PasteKind picks the first kind of data present
 * in a fixed order, and the method for that kind creates notes and fills them. CreateNote places
 * each new note and moves the insertion point along, so that several files land in drop order. The
 * kind methods signal failure by returning false or by throwing; Paste then abandons the
 * transaction and with it the notes already made. The counters and lists of what was left out stay
 * readable after a failed paste.
 */
#include "sessions/data_source_paster.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

#include "api/entity_limits.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/html_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "base/url_utils.h"
#include "interop/core_links.h"
#include "interop/resource_facade.h"
#include "logging/logger.h"
#include "sessions/note_facade.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_file_import.h"
#include "sessions/scoped_transaction.h"

namespace Kestrin {
namespace {

// The host of the program's own pages, stored as "http://app/..." or served as "kestrin://app/".
constexpr QStringView kAppPageHost = u"app";

// Schemes that run code where a link is followed.
bool IsScriptScheme(const QString& url) {
  const QString scheme = url.section(QLatin1Char(':'), 0, 0).trimmed();
  return scheme.compare(QLatin1String("javascript"), Qt::CaseInsensitive) == 0 ||
         scheme.compare(QLatin1String("vbscript"), Qt::CaseInsensitive) == 0 ||
         scheme.compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Flag 9 lives in byte 1 at bit 1 (9 / 8 and 9 % 8). The range check keeps the index inside the
// two bytes.
bool PasteOptions::Has(int flag) const {
  if (flag < 0 || flag >= kFlagCount) return false;
  return (bytes_[flag / 8] >> (flag % 8)) & 1;
}

// A number out of range changes nothing, so a caller can chain a value such as -1 to mean no flag.
PasteOptions& PasteOptions::Set(int flag, bool on) {
  if (flag < 0 || flag >= kFlagCount) return *this;
  const uint8_t bit = static_cast<uint8_t>(1u << (flag % 8));
  bytes_[flag / 8] = on ? (bytes_[flag / 8] | bit) : (bytes_[flag / 8] & ~bit);
  return *this;
}

// The insertion point starts at the target, so until a note is made GetLastNoteId returns the
// target's id.
DataSourcePaster::DataSourcePaster(KestrinCore::Outline& outline, const QString& notebookFile,
                                   DataSource& source, const KestrinCore::Uuid& targetNoteId,
                                   PasteOptions options, NoteImportServices* imports)
    : outline_(&outline),
      imports_(imports),
      builder_(CreateOutlineBuilder(outline)),
      notebookFile_(notebookFile),
      manager_(outline.GetEntityManager()),
      sectionId_(outline.GetSectionId()),
      source_(&source),
      options_(options),
      insertionNoteId_(targetNoteId),
      targetNoteId_(targetNoteId) {}

bool DataSourcePaster::Paste() {
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager_);
  bool pasted = false;
  // An exception from an importer becomes an ordinary failed paste here. The commit stays outside
  // the try block so that its exception reaches the caller.
  try {
    pasted = PasteKind();
  } catch (...) {
    LogCurrentException("Pasting into notes failed", __FILE__, __LINE__);
    pasted = false;
  }
  if (pasted) {
    transaction.Commit();
  } else {
    transaction.Abandon();
  }
  return pasted;
}

bool DataSourcePaster::PasteKind() {
  if (source_->HasFiles()) return PasteFiles();
  if (source_->HasStreams()) return PasteStreams();
  // A URL that fails this test does not end the search: a mailto link that comes with HTML is
  // pasted as HTML.
  if (source_->HasUrl() && IsUrl(source_->GetUrl(), true)) return PasteLink();
  if (source_->HasHtml()) return PasteHtml();
  if (source_->HasRtf()) return PasteRtf();
  if (source_->HasBitmap()) return PastePicture();
  if (source_->HasText()) return PasteText();
  return false;
}

// Without a target, or with the outline's root as target, the first note goes to the top level.
// With InsertAsChildren notes are appended below the target. Otherwise the first note goes before
// or after the target and later ones follow the note made last: dropping f1 and f2 before B gives
// f1, f2, B.
NoteFacade DataSourcePaster::CreateNote() {
  KestrinCore::Note* made = nullptr;
  KestrinCore::Note* root = outline_->GetRoot();
  if (root != nullptr && insertionNoteId_ == root->GetId()) {
    made = builder_->AddTopLevelNote();
  } else {
    KestrinCore::NoteRepository* notes = manager_->GetNoteRepository();
    KestrinCore::Note* target =
        targetNoteId_.Get().IsNull() ? nullptr : notes->Find(targetNoteId_.Get());
    KestrinCore::Note* insertion =
        insertionNoteId_.Get().IsNull() ? nullptr : notes->Find(insertionNoteId_.Get());
    if (target != nullptr && options_.Has(PasteOptions::InsertAsChildren)) {
      made = builder_->AddLastChild(target);
    } else if (insertion != nullptr && first_ && options_.Has(PasteOptions::InsertBefore)) {
      made = builder_->AddBefore(insertion);
    } else if (insertion != nullptr) {
      made = builder_->AddAfter(insertion);
    } else {
      made = builder_->AddTopLevelNote();
    }
  }
  insertionNoteId_ = made->GetId();
  first_ = false;
  return NoteFacade(made, manager_);
}

bool DataSourcePaster::PasteFiles() {
  for (const QString& path : source_->GetFiles()) PasteFile(CreateNote(), path);
  return true;
}

void DataSourcePaster::PasteFile(const NoteFacade& note, const QString& path) {
  const QFileInfo info(path);
  const bool isFolder = info.isDir();
  // The note has already been made and stays blank, and PasteFiles still reports success.
  if (!isFolder && !info.isFile()) return;
  const QString title =
      options_.Has(PasteOptions::ImportFileExtension) ? info.fileName() : info.completeBaseName();
  const QString link = options_.Has(PasteOptions::RelativeLinks)
                           ? QFileInfo(notebookFile_).absoluteDir().relativeFilePath(path)
                           : path;
  if (options_.Has(PasteOptions::AutoAssignState)) {
    note.SetIcon(GetStateIconForExtension(QLatin1Char('.') + info.suffix().toLower()));
  }
  note.SetTitle(title);
  const KestrinCore::Uuid& fileTemplate = GetSystemTemplateId(kFileTemplate);
  if (isFolder || options_.Has(PasteOptions::LinkFiles)) {
    note.ApplyTemplate(fileTemplate);
    note.SetUrl(link);
    return;
  }
  const bool importWordFiles = options_.Has(PasteOptions::ImportWordFiles);
  // A file refused here leaves a note with its title and perhaps an icon, but with no content or
  // URL.
  if (!HasMemoryForFile(imports_, note, path, importWordFiles)) {
    filesLowMemory_ << path;
    return;
  }
  FileImportResult result;
  ResetPasteResult(result);
  const NoteImportResult imported =
      ImportFileIntoNote(imports_, note, notebookFile_, path,
                         options_.Has(PasteOptions::ImportHtmlTitle), importWordFiles, result);
  imagesSkipped_ += result.imagesSkipped;
  // An imported Internet shortcut has set the note's URL and is not kept whole.
  if (note.HasUrl()) return;
  // Converted content stands in for the file unless the original is wanted as well. A file that
  // was not converted is attached whatever the option says, as the note would otherwise hold
  // nothing of it.
  if (imported != NoteImportResult::kNotImportable && imported != NoteImportResult::kFailed &&
      !options_.Has(PasteOptions::SaveOriginal)) {
    return;
  }
  const AttachStatus status = AttachFileToNote(note, path);
  if (IsTooBigStatus(status)) {
    filesNotAttached_ << path;
  } else if (status == AttachStatus::kOpenFailed) {
    filesUnreadable_ << path;
  } else if (status == AttachStatus::kAttached) {
    note.ApplyTemplate(fileTemplate);
    // Listed just when the attachment succeeded: the file is in the note whole, but its text is
    // not the note's content.
    if (result.textTooBig) filesTextNotImported_ << path;
  }
  // Reached after a failed attachment too, so the note still points to the file.
  note.SetUrl(link);
}

bool DataSourcePaster::PasteStreams() {
  for (const NamedStream& named : source_->GetStreams()) {
    const NoteFacade note = CreateNote();
    note.ApplyTemplate(GetSystemTemplateId(kFileTemplate));
    note.SetTitle(named.name);
    if (named.stream != nullptr) AttachStream(note, named.name, *named.stream, QString());
  }
  return true;
}

bool DataSourcePaster::PasteLink() {
  const NoteFacade note = CreateNote();
  note.ApplyTemplate(GetSystemTemplateId(kWebLinkTemplate));
  const QString url = source_->GetUrl();
  const QString title = source_->GetTitle();
  // remove edits in place and the title is const, hence the copy. A blank title falls back to the
  // URL.
  note.SetTitle(
      IsBlank(title) ? url : GetFirstNonBlankLine(QString(title).remove(QStringLiteral("\r\n"))));
  note.SetUrl(url);
  return true;
}

bool DataSourcePaster::PasteHtml() {
  const NoteFacade note = CreateNote();
  const QString text = source_->GetText();
  // When the plain text is itself the clipboard's HTML form, its first line is header data such as
  // "Version:0.9", so the note gets the default title instead.
  note.SetTitle(IsClipboardHtmlText(text) ? LoadResString(Reconst::UntitledNoteTitle)
                                          : GetFirstNonBlankLine(text));
  const std::unique_ptr<NoteTextImporter> importer =
      imports_ != nullptr ? imports_->CreateTextImporter(note, notebookFile_) : nullptr;
  // The note exists by now; returning false makes Paste abandon it together with the transaction.
  if (!importer) return false;
  const NoteImportResult imported =
      importer->ImportClipboardHtmlText(source_->GetHtml(), QString(), true);
  imagesSkipped_ += importer->GetImagesSkipped();
  contentTooBig_ = importer->IsTextTooBig();
  if (imported != NoteImportResult::kImported) return false;
  if (options_.Has(PasteOptions::AutoAssignState)) note.SetIcon(kWebPageIcon);
  if (options_.Has(PasteOptions::IncludeLinkToSource)) AppendSourceLink(note);
  return true;
}

bool DataSourcePaster::PasteRtf() {
  const NoteFacade note = CreateNote();
  note.SetTitle(GetFirstNonBlankLine(source_->GetText()));
  const std::unique_ptr<NoteTextImporter> importer =
      imports_ != nullptr ? imports_->CreateTextImporter(note, notebookFile_) : nullptr;
  if (!importer) return false;
  QBuffer rtf;
  rtf.setData(source_->GetRtf().toUtf8());
  rtf.open(QIODevice::ReadOnly);
  const NoteImportResult imported = importer->ImportRtf(rtf);
  imagesSkipped_ += importer->GetImagesSkipped();
  contentTooBig_ = importer->IsTextTooBig();
  if (imported != NoteImportResult::kImported) return false;
  if (options_.Has(PasteOptions::IncludeLinkToSource)) AppendSourceLink(note);
  return true;
}

bool DataSourcePaster::PastePicture() {
  const QImage* bitmap = source_->GetBitmap();
  if (bitmap == nullptr || bitmap->isNull()) return false;
  const QImage copy = bitmap->copy();
  QByteArray bytes;
  QBuffer stream(&bytes);
  stream.open(QIODevice::WriteOnly);
  // The BMP bytes serve just to measure the picture; the image itself goes to the import service.
  // Measuring before CreateNote means that a picture over the limit makes no note.
  copy.save(&stream, "BMP");
  if (static_cast<uint64_t>(bytes.size()) > manager_->GetLimits()->GetMaxNoteSize()) {
    ++imagesSkipped_;
    return false;
  }
  if (imports_ == nullptr) return false;
  const NoteFacade note = CreateNote();
  note.SetTitle(LoadResString(Reconst::DraggedPictureTitle));
  const PictureImportResult stored = imports_->ImportGraphic(note, copy, QString());
  if (stored == PictureImportResult::kStored) {
    if (options_.Has(PasteOptions::AutoAssignState)) note.SetIcon(kPictureIcon);
    return true;
  }
  if (stored == PictureImportResult::kTooBig) ++imagesSkipped_;
  return false;
}

bool DataSourcePaster::PasteText() {
  const NoteFacade note = CreateNote();
  const QString text = source_->GetText();
  note.SetTitle(GetFirstNonBlankLine(text));
  // A text no longer than the stored title has nothing left for the content: "One line" is 8
  // against 8. "two\nlines" is 9 against 3, so it is imported whole, with its first line repeated
  // in the content.
  if (text.size() <= note.GetTitle().size()) return true;
  const std::unique_ptr<NoteTextImporter> importer =
      imports_ != nullptr ? imports_->CreateTextImporter(note, notebookFile_) : nullptr;
  if (!importer) return false;
  const NoteImportResult imported = importer->ImportText(text);
  contentTooBig_ = importer->IsTextTooBig();
  return imported == NoteImportResult::kImported;
}

void DataSourcePaster::AppendSourceLink(const NoteFacade& note) {
  const QString url = GetClipboardHtmlSourceUrl(QString::fromUtf8(source_->GetHtml())).trimmed();
  // A source that is no URL, has a script scheme or is one of the program's own pages adds no
  // link, and the paste still succeeds.
  if (!IsUrl(url, false) || IsScriptScheme(url)) return;
  if (GetUrlHostName(url).compare(kAppPageHost, Qt::CaseInsensitive) == 0) return;
  // The address comes from the clipboard and lands both in the href attribute and in the visible
  // text. Unescaped, a quote in it would end the attribute and the rest would be read as markup.
  const QString escaped = EscapeHtml(url);
  AppendToNoteContent(note, FormatText(LoadResString(Reconst::SourceLinkHtml), {escaped, escaped}));
}

}  // namespace Kestrin
