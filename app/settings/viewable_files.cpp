/*
 * Tests a file name's last extension against the code-snippet languages; the recent-documents call
 * does nothing.
 */
#include "settings/viewable_files.h"

#include <QFileInfo>

#include "base/code_snippet_languages.h"

namespace Kestrin {

bool IsKnownCodeSnippetFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return !suffix.isEmpty() && IsCodeFileExtension(suffix);
}

void AddToRecentDocuments(const QString&) {}

}  // namespace Kestrin
