// Carries the custom shortcuts of older versions over: their file has the current line form
// ("name=shortcut text") but older command names, which are rewritten to current identifiers.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace Kestrin {

// The older command names and their current identifiers, in table order.
struct LegacyCommandName {
  const char16_t* olderName;
  std::string identifier;
};
const std::vector<LegacyCommandName>& GetLegacyCommandNames();

// The program's command identifiers (base/command_ids.h) as texts, in table order.
const QStringList& GetCommandIdentifierTexts();

// Rewrites the name (the text before the first "=") of each line that an older name matches
// exactly; values and lines without a match stay. A converted name without its family
// ("Family.") takes the family of the known command of that name, so its line still loads.
void ConvertLegacyShortcutNames(
    QStringList& lines, const QStringList& commandIdentifiers = GetCommandIdentifierTexts());
// Reads the older file (its byte-order mark honoured, else the ANSI code page), converts it and
// replaces the current file in the same encoding, CR LF line ends. Read and write failures
// reach the caller.
void ConvertLegacyShortcutsFile(
    const QString& olderFile, const QString& currentFile,
    const QStringList& commandIdentifiers = GetCommandIdentifierTexts());

}  // namespace Kestrin
