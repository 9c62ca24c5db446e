/*
 * Hands one file to the shared note importers and returns the outcome together with two details
 * the folder import needs for its reports, so the caller deals with one value instead of an out
 * parameter.
 */
#include "import/importers/folder_file_content.h"

#include "sessions/note_file_import.h"

namespace Kestrin {

FolderFileContent ImportFolderFileContent(NoteImportServices* imports, const NoteFacade& note,
                                          const QString& notebookFile, const QString& path,
                                          bool useHtmlTitle, bool importWordFiles) {
  FileImportResult result;
  FolderFileContent content;
  content.result =
      ImportFileIntoNote(imports, note, notebookFile, path, useHtmlTitle, importWordFiles, result);
  // Read after the call above, which reports these details through result.
  content.textTooBig = result.textTooBig;
  content.imagesSkipped = result.imagesSkipped;
  return content;
}

bool HasMemoryForFolderFile(NoteImportServices* imports, const NoteFacade& note,
                            const QString& path, bool importWordFiles) {
  return HasMemoryForFile(imports, note, path, importWordFiles);
}

}  // namespace Kestrin
