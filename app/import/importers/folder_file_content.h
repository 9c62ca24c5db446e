// The file-content calls of the folder import: one file into its note through the note
// importers, and whether the memory for it is left.
#pragma once

#include <QString>

#include "sessions/note_facade.h"
#include "sessions/note_importers.h"

namespace Kestrin {

struct FolderFileContent {
  NoteImportResult result = NoteImportResult::kImported;
  bool textTooBig = false;
  int imagesSkipped = 0;
};

FolderFileContent ImportFolderFileContent(NoteImportServices* imports, const NoteFacade& note,
                                          const QString& notebookFile, const QString& path,
                                          bool useHtmlTitle, bool importWordFiles);
bool HasMemoryForFolderFile(NoteImportServices* imports, const NoteFacade& note,
                            const QString& path, bool importWordFiles);

}  // namespace Kestrin
