// Whether another program still holds a file. Linux has no sharing modes that refuse an open, so
// the test looks for the two signs an editing program leaves: a process of this user with the
// file open (its descriptors under /proc), and the lock file that office suites put beside a
// document they edit (".~lock.<name>#"). Processes of other users cannot be seen and do not
// count; this process does not count either.
#pragma once

#include <QString>

namespace Kestrin {

bool IsFileInUse(const QString& path);
// The office lock file's path for the document; it need not exist.
QString OfficeLockFilePath(const QString& path);

// Whether opening the file with the desktop's handler would run something: it has an execute
// permission bit, is a desktop entry (".desktop") or starts with "#!".
bool RunsProgramsWhenOpened(const QString& path);

}  // namespace Kestrin
