// The file-content calls of the folder import, kept apart: the note importers' result codes
// share their namespace's name with those of the collection imports.
#pragma once

#include <QString>

#include "sessions/note_facade.h"

namespace Kestrin {

struct FolderFileContent {
  // 2: a kind not imported; 3: the import failed; else the text importer's result.
  int result = 0;
  bool textTooBig = false;
  int imagesSkipped = 0;
};

FolderFileContent ImportFolderFileContent(const NoteFacade& note, const QString& notebookFile,
                                          const QString& path, bool useHtmlTitle,
                                          bool importWordFiles);
bool HasMemoryForFolderFile(const NoteFacade& note, const QString& path, bool importWordFiles);

}  // namespace Kestrin
