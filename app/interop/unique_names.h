// New identifier texts from the library's random identifiers, and the folders named with them.
#pragma once

#include <QString>

namespace Kestrin {

// A new random identifier as 36 lower-case characters.
QString GenerateUuidString();
// parent + the first ten characters of the file's base name + "-" + a new UUID + "/".
QString MakeUniqueFolderForFile(const QString& parentFolder, const QString& fileName);

}  // namespace Kestrin
