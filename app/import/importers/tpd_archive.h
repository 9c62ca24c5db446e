// TreePad's ".tpd" archives: a block file system of folders and zlib-packed files, read only.
// Every limit of the header, the chains and the packed streams is checked before it is used;
// an archive that breaks one reads as unreadable.
#pragma once

#include <QByteArray>
#include <QString>

namespace Kestrin {

// The first eight bytes are the archive signature.
bool IsTpdArchive(const QString& path);
// The bytes of "treepad\tree.hjt" (any case); false when the archive or the entry cannot be read.
bool ReadTpdTreeFile(const QString& path, QByteArray& out);
// The files directly in "treepad\images" written into the folder under their own names; false
// when the directory cannot be read or the folder made.
bool ExtractTpdImages(const QString& path, const QString& folder);

}  // namespace Kestrin
