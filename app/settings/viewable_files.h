// The code-snippet test and the recent-documents hand-over that the settings need of others.
#pragma once

#include <QString>

namespace Kestrin {

// The code-snippet languages belong to the note editor, which installs its test here at start;
// until then no extension names a language.
using CodeSnippetLanguageTest = bool (*)(const QString& extensionWithoutDot);
void SetCodeSnippetLanguageTest(CodeSnippetLanguageTest test);
bool IsKnownCodeSnippetFile(const QString& fileName);

// Hands a file to the desktop's list of recent documents. This desktop keeps no such list for
// the program, so nothing happens.
void AddToRecentDocuments(const QString& fileName);

}  // namespace Kestrin
