#include "settings/viewable_files.h"

#include <QFileInfo>

namespace Kestrin {
namespace {

CodeSnippetLanguageTest codeSnippetLanguageTest = nullptr;

}  // namespace

void SetCodeSnippetLanguageTest(CodeSnippetLanguageTest test) { codeSnippetLanguageTest = test; }

bool IsKnownCodeSnippetFile(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return codeSnippetLanguageTest != nullptr && !suffix.isEmpty() && codeSnippetLanguageTest(suffix);
}

void AddToRecentDocuments(const QString&) {}

}  // namespace Kestrin
