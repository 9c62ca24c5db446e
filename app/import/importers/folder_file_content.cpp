#include "import/importers/folder_file_content.h"

#include "sessions/note_file_import.h"

namespace Kestrin {

FolderFileContent ImportFolderFileContent(const NoteFacade& note, const QString& notebookFile,
                                          const QString& path, bool useHtmlTitle,
                                          bool importWordFiles) {
  FileImportResult result;
  FolderFileContent content;
  content.result =
      ImportFileIntoNote(note, notebookFile, path, useHtmlTitle, importWordFiles, result);
  content.textTooBig = result.textTooBig;
  content.imagesSkipped = result.imagesSkipped;
  return content;
}

bool HasMemoryForFolderFile(const NoteFacade& note, const QString& path, bool importWordFiles) {
  return HasMemoryForFile(note, path, importWordFiles);
}

}  // namespace Kestrin
