// File-system helpers that the link and file routines share.
#pragma once

#include <QString>

namespace Kestrin {

// True for an absolute local path (links are resolved against such folders only).
bool IsOnFixedDrive(const QString& path);
// The relative path appended to the folder, "." and ".." steps resolved; the relative path
// unchanged when the folder is empty.
QString CombinePath(const QString& folder, const QString& relativePath);
// True when the path, with links and "." and ".." resolved, is the folder or lies below it.
bool IsInsideFolder(const QString& path, const QString& folder);

}  // namespace Kestrin
