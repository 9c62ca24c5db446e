// The code-snippet file test and the recent-documents hand-over that the settings need.
#pragma once

#include <QString>

namespace Kestrin {

// True when the file's extension selects one of the code-snippet languages.
bool IsKnownCodeSnippetFile(const QString& fileName);

// Hands a file to the desktop's list of recent documents. This desktop keeps no such list for
// the program, so nothing happens.
void AddToRecentDocuments(const QString& fileName);

}  // namespace Kestrin
