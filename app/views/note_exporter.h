// The single-note export the view's "Misc.ExportNote" command runs once its save dialog has a
// file: the file type comes from the dialog's filter (1 Word, 2 RTF, 3 web page, any other plain
// text). The exporter lives above the views; the export folder adds it to the View commands'
// hosts. Without one the command stays disabled.
#pragma once

#include <QString>
#include <memory>

#include "sessions/note_facade.h"

namespace Kestrin {

namespace NoteExportFilter {
inline constexpr int kDocx = 1;
inline constexpr int kRtf = 2;
inline constexpr int kHtml = 3;
inline constexpr int kPlainText = 4;
}  // namespace NoteExportFilter

class NoteExporter {
 public:
  virtual ~NoteExporter() = default;
  // Writes the note to the file; Word and RTF with the settings' default page dimensions, a web
  // page with its companion folder. Errors of the file system are raised to the command.
  virtual void ExportNote(const NoteFacade& note, const QString& notebookFileName,
                          const QString& fileName, int filterIndex) = 0;
};

}  // namespace Kestrin
