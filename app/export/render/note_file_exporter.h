// The view's single-note export over TextExporter, installed by the program's start.
#pragma once

#include "views/note_exporter.h"

namespace Kestrin {

class NoteFileExporter : public NoteExporter {
 public:
  void ExportNote(const NoteFacade& note, const QString& notebookFileName, const QString& fileName,
                  int filterIndex) override;
};

void InstallNoteFileExporter();

}  // namespace Kestrin
