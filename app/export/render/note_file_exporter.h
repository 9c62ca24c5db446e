// The view's single-note export over TextExporter, one of the View commands' hosts.
#pragma once

#include <memory>

#include "views/note_exporter.h"

namespace Kestrin {

class NoteFileExporter : public NoteExporter {
 public:
  void ExportNote(const NoteFacade& note, const QString& notebookFileName, const QString& fileName,
                  int filterIndex) override;
};

// The exporter of the View commands' hosts.
std::shared_ptr<NoteExporter> MakeNoteFileExporter();

}  // namespace Kestrin
