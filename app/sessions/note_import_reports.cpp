/*
 * Builds the messages about content an import left out and shows them through the application
 * object. Each reporter that can have nothing to say checks its count, list or status first, then
 * passes the matching formatter's text to Show. File lists are shortened to their common folder
 * before they are cut to the name limit, while note titles go straight to the name list.
 */
#include "sessions/note_import_reports.h"

#include "api/entity_limits.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "sessions/note_file_attach.h"
#include "sessions/note_file_kinds.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

QString Format(const ResStringRec& text, std::initializer_list<FormatArgument> arguments) {
  return FormatText(LoadResString(text), arguments);
}

// Without an application object the message is dropped, so the reporters can run before one is
// set.
void Show(const QString& message) {
  if (theApp != nullptr) theApp->ShowInformation(message);
}

}  // namespace

QString FormatMaxNoteSize(const KestrinCore::EntityManager& manager) {
  return FormatFileSize(manager.GetLimits()->GetMaxNoteSize(), 0, 0);
}

QString FormatNameList(const QStringList& names) {
  // mid stops at the end of a shorter list, so up to ten names come out unchanged and an empty
  // list gives an empty string. With 11 names the first ten are kept and the added line reports 11
  // - 10 = 1.
  QStringList lines = names.mid(0, kReportedNameCount);
  if (names.size() > kReportedNameCount) {
    lines << Format(Reconst::ErrorMoreFilesSkipped,
                    {static_cast<long long>(names.size() - kReportedNameCount)});
  }
  return lines.join(QStringLiteral("\r\n"));
}

QString FormatFileList(const QStringList& paths) {
  // The common folder is taken over all paths, including those past the tenth, so a file that is
  // only counted can still lengthen the names shown.
  return FormatNameList(MakePathsRelativeToCommonFolder(paths));
}

// Only returns the text, despite its name; ReportFileTooBig is what displays it.
QString ShowFileTooBig(const KestrinCore::EntityManager& manager) {
  return Format(Reconst::ErrorFileTooBig, {FormatMaxNoteSize(manager)});
}

QString FormatNoteContentTooBig(const KestrinCore::EntityManager& manager) {
  return Format(Reconst::NoteNotCreatedContentTooBig, {FormatMaxNoteSize(manager)});
}

QString FormatLargeImagesSkipped(const KestrinCore::EntityManager& manager, int count) {
  // The count is used twice: to choose between the singular and plural text and as the first
  // argument of the text chosen.
  return FormatPluralResString(Reconst::ErrorImagesSkippedSingleCount,
                               Reconst::ErrorImagesSkippedMultipleCount, count,
                               {static_cast<long long>(count), FormatMaxNoteSize(manager)});
}

QString FormatFilesNotAttached(const KestrinCore::EntityManager& manager,
                               const QStringList& paths) {
  // The order of the arguments matters: the size limit comes first and the file list second, as
  // the message text expects.
  return Format(Reconst::ErrorFilesSkipped, {FormatMaxNoteSize(manager), FormatFileList(paths)});
}

QString FormatTextNotImported(const KestrinCore::EntityManager& manager, const QStringList& paths) {
  return Format(Reconst::ErrorFilesTextSkipped,
                {FormatMaxNoteSize(manager), FormatFileList(paths)});
}

QString FormatFilesUnreadable(const QStringList& paths) {
  return Format(Reconst::ErrorFilesLeftOutUnreadable, {FormatFileList(paths)});
}

QString FormatFilesSkippedLowMemory(const QStringList& paths) {
  return Format(Reconst::ErrorFilesSkippedLowMemory, {FormatFileList(paths)});
}

QString FormatNotesTextLeftOut(const QStringList& titles) {
  // Titles are not paths, so they skip FormatFileList, which would cut a shared start ending in
  // "/" from them.
  return Format(Reconst::NotesTextLeftOutList, {FormatNameList(titles)});
}

QString FormatNotesEncryptedPartsKept(const QStringList& titles) {
  return Format(Reconst::NotesEncryptedPartsKeptList, {FormatNameList(titles)});
}

void ReportFileTooBig(const KestrinCore::EntityManager& manager, AttachStatus attachStatus) {
  // Other statuses, success among them, stay silent, so a caller can pass on the result of each
  // attach.
  if (attachStatus == AttachStatus::kTooBigWithContent) Show(ShowFileTooBig(manager));
}

void ShowNoteContentTooBig(const KestrinCore::EntityManager& manager) {
  // Has no condition of its own: the caller calls it only once the content is known to be too big.
  Show(FormatNoteContentTooBig(manager));
}

void ReportLargeImagesSkipped(const KestrinCore::EntityManager& manager, int count) {
  if (count >= 1) Show(FormatLargeImagesSkipped(manager, count));
}

void ReportFilesNotAttached(const KestrinCore::EntityManager& manager, const QStringList& paths) {
  if (!paths.isEmpty()) Show(FormatFilesNotAttached(manager, paths));
}

void ReportTextNotImported(const KestrinCore::EntityManager& manager, const QStringList& paths) {
  if (!paths.isEmpty()) Show(FormatTextNotImported(manager, paths));
}

void ReportFilesSkipped(const QStringList& paths) {
  // Shows the text for unreadable files; files over the size limit go through
  // ReportFilesNotAttached or ReportTextNotImported instead.
  if (!paths.isEmpty()) Show(FormatFilesUnreadable(paths));
}

void ReportFilesSkippedLowMemory(const QStringList& paths) {
  if (!paths.isEmpty()) Show(FormatFilesSkippedLowMemory(paths));
}

void ReportNotesTextLeftOut(const QStringList& titles) {
  if (!titles.isEmpty()) Show(FormatNotesTextLeftOut(titles));
}

void ReportNotesEncryptedPartsKept(const QStringList& titles) {
  if (!titles.isEmpty()) Show(FormatNotesEncryptedPartsKept(titles));
}

}  // namespace Kestrin
