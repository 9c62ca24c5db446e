// The messages about what an import or paste left out of its notes for the per-note size limit,
// for lack of memory or because a file could not be read. Each formatter gives the text; each
// reporter shows it as the application's information message and shows nothing when there is
// nothing to report. File lists name at most ten files relative to their common folder, then
// "and N more"; lines are joined by "\r\n".
#pragma once

#include <QString>
#include <QStringList>

#include "api/entity_manager.h"
#include "sessions/note_file_attach.h"

namespace Kestrin {

// At most ten items, then the line "and %d more" with the number left out.
inline constexpr int kReportedNameCount = 10;

// The notebook's per-note maximum as the messages show it ("200 MB").
QString FormatMaxNoteSize(const KestrinCore::EntityManager& manager);
QString FormatNameList(const QStringList& names);
// The paths relative to their common folder, as a name list.
QString FormatFileList(const QStringList& paths);

QString ShowFileTooBig(const KestrinCore::EntityManager& manager);
QString FormatNoteContentTooBig(const KestrinCore::EntityManager& manager);
QString FormatLargeImagesSkipped(const KestrinCore::EntityManager& manager, int count);
QString FormatFilesNotAttached(const KestrinCore::EntityManager& manager, const QStringList& paths);
QString FormatTextNotImported(const KestrinCore::EntityManager& manager, const QStringList& paths);
QString FormatFilesUnreadable(const QStringList& paths);
QString FormatFilesSkippedLowMemory(const QStringList& paths);
QString FormatNotesTextLeftOut(const QStringList& titles);
QString FormatNotesEncryptedPartsKept(const QStringList& titles);

// Only for the attach status of a file too big for a note that has content.
void ReportFileTooBig(const KestrinCore::EntityManager& manager, AttachStatus attachStatus);
void ShowNoteContentTooBig(const KestrinCore::EntityManager& manager);
void ReportLargeImagesSkipped(const KestrinCore::EntityManager& manager, int count);
void ReportFilesNotAttached(const KestrinCore::EntityManager& manager, const QStringList& paths);
void ReportTextNotImported(const KestrinCore::EntityManager& manager, const QStringList& paths);
void ReportFilesSkipped(const QStringList& paths);
void ReportFilesSkippedLowMemory(const QStringList& paths);
void ReportNotesTextLeftOut(const QStringList& titles);
void ReportNotesEncryptedPartsKept(const QStringList& titles);

}  // namespace Kestrin
