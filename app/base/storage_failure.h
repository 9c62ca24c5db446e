// A write to a notebook file that failed, in a person's words: what stopped it, found from how
// the file, its folder and its disk are now and from what the database engine said, and what
// became of the change. The engine's own text is for the log; no caller words its own message.
#pragma once

#include <QString>

namespace Kestrin {

enum class StorageFailureCause { DiskFull, ReadOnly, FileGone, FolderGone, Other };

// The file's state first (a folder or file that is gone, a disk without free room, a read-only
// medium or file), then the engine's text. A file that was being made is not missed.
StorageFailureCause FindStorageFailureCause(const QString& fileName, const QString& engineText,
                                            bool beingMade = false);
// Whether the file cannot even be read until it can be written: a write cut short left its
// journal beside it, which the engine must roll back before any read.
bool IsUnreadableUntilWritable(const QString& fileName);
// Whether the text is the engine's word for a file it could not write.
bool IsStorageFailureText(const QString& engineText);
// The cause, naming the notebook by its file name, then what happened to the change: it was not
// kept, and the person can make it again.
QString DescribeStorageFailure(StorageFailureCause cause, const QString& fileName);
// What becomes of a note's text that its notebook refused: it stays in the editor and is saved
// later, or its notebook closes without it, which keeps it in a recovery file unless the notebook
// has a password.
enum class RefusedTextFate { StaysInEditor, KeptForNextStart, NotKept };
// The same for a note's text from its editor.
QString DescribeRefusedTextFailure(StorageFailureCause cause, const QString& fileName,
                                   RefusedTextFate fate);
// The same for an import, which was rolled back as a whole: nothing of it stays, and it can be
// run again.
QString DescribeImportStorageFailure(StorageFailureCause cause, const QString& fileName);
// The same for a change of tags, which the notebook still holds as they were.
QString DescribeTagsStorageFailure(StorageFailureCause cause, const QString& fileName);
// From the exit on, a change that fails is said to be lost with the program, not kept in the
// editor; false again only for tests.
void SetStorageFailuresEndWithProgram(bool ending);
// The cause alone, for a notebook that could not be made.
QString DescribeCreationFailure(StorageFailureCause cause, const QString& fileName);

}  // namespace Kestrin
