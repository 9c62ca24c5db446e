// Spelling dictionary files of the browser engine: packages (zip archives of ".bdic" and ".aff"
// files) installed into the dictionaries folder, one dictionary's files removed, and the user's
// own words written as the engine's custom dictionary with its checksum line.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "settings/spelling_dictionaries.h"

namespace Kestrin {

// Shows a message to the user; the program's information box unless a caller gives another.
using InformationSink = std::function<void(const QString& text)>;

// The open-file dialog for a package; empty when the user cancels. It starts in the folder of
// the last package chosen in this run, at first in the documents folder.
QString ChooseDictionaryPackage();
// Extracts the package's ".bdic" files, then its ".aff" files, into the dictionaries folder, each
// under its base name. A package is outside input: an entry whose name climbs with "..", is
// absolute or is a link makes the whole package invalid, and nothing is extracted. True when the
// dictionary files were extracted; every outcome is shown to the user.
bool InstallDictionaryPackage(const QString& packageFile, const InformationSink& show = {});
// A bare name becomes the first file of the dictionaries folder whose name begins with it (the
// folder itself, with a delimiter, when none does); a name with a folder stays as it is.
QString ResolveDictionaryFilePath(const QString& name);
// Deletes the ".bdic", ".aff" and their ".disabled" files of one dictionary, ignoring failures.
void UninstallDictionaryFiles(const QString& fileName);

// A switched-off dictionary keeps its files under the ".disabled" suffix, which the engine does
// not load. The first ".bdic.disabled" file of the code in the dictionaries folder; empty when
// there is none.
QString FindDisabledDictionaryFile(const QString& code);
// Renames the ".bdic" and ".aff" files of one dictionary (named by either of its main file's
// names) to or from their ".disabled" names. The main file's name afterwards; empty when it
// could not be renamed.
QString SetDictionaryFilesEnabled(const QString& fileName, bool enabled);

// Reads an older custom dictionary (UTF-16 little-endian, one word per line) and replaces the
// engine's custom dictionary with it; file errors reach the caller as SettingsFileException.
void ImportCustomDictionary(const QString& fileName);
void WriteCustomDictionary(const QStringList& words);
// Sorts the words by their UTF-16 code units and returns them, each followed by a line feed,
// then "checksum_v1 = " and the MD5 digest of all that precedes it, and a final line feed.
QString FormatCustomDictionary(QStringList& words);

// The engine reads only its own format: makes "<code>.bdic" in the dictionaries folder from the
// system's hunspell dictionary of the language ("en_US.dic" and ".aff" in the folder) with the
// engine's converter. The new file's path; empty, with nothing left behind, when there is no such
// dictionary or the converter is missing or fails.
QString MakeDictionaryFromSystem(const QString& code, const QString& hunspellFolder,
                                 const QString& converter);
// The engine looks dictionaries up by file name: each chosen language maps to the base name of
// its first ".bdic" file ("en-US-10-1"); a language without one, and not switched off, gets one
// made from the system's dictionary; languages still without a file are left out.
QStringList ResolveSpellCheckLanguages(const SpellingDictionaries& dictionaries);
// Points the browser engine at the dictionaries folder. Must run before the application object
// is made.
void PrepareSpellChecking();

}  // namespace Kestrin
