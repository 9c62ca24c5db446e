// The code-snippet languages: the 51 languages the program knows, with their ids and alias ids,
// display names, the file extensions that select them, default extensions and file masks.
// Every lookup ignores case, takes the first hit in the table's order and answers the empty
// text when nothing matches.
#pragma once

#include <QString>
#include <QStringList>

namespace Kestrin {

// The id of snippets without a language, and its display name.
inline constexpr char kDefaultCodeSnippetLanguage[] = "none";

// The language an extension (without its dot) selects; "h" selects C and "m" MATLAB.
QString CodeSnippetLanguageByExtension(const QString& extension);
bool IsCodeFileExtension(const QString& extension);
// For a language id or alias id.
QString CodeSnippetLanguageName(const QString& languageId);
QString CodeSnippetLanguageExtension(const QString& languageId);
// "(*.cpp,*.h)|*.cpp;*.h;" — shown masks, a bar, the dialog's pattern; empty without masks.
QString CodeSnippetLanguageMasks(const QString& languageId);
// The display names in the table's order (the languages offered to the user).
QStringList CodeSnippetLanguageDisplayNames();
QString CodeSnippetLanguageByDisplayName(const QString& name);
// Every language id and alias id, and every extension that selects a language, in table order.
QStringList CodeSnippetLanguageIds();
QStringList CodeSnippetFileExtensions();
// The file-dialog filter of a language: "<name> Files <masks>", or the all-files filter when the
// language has no name or no masks.
QString CodeSnippetLanguageFileFilter(const QString& languageId);

// The language of a file extension for pages that show code, the default one when the
// extension selects none; and a language's display name, the default one's for an unknown id.
QString CodeSnippetLanguageByName(const QString& extension);
QString CodeSnippetLanguageDisplayName(const QString& languageId);

}  // namespace Kestrin
