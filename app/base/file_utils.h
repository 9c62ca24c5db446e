// Files, folders, streams and text files. Helpers whose failure is expected answer false or an
// empty text; those that write raise a RuntimeException that names the file and says why.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <cstdint>

namespace Kestrin {

// Streams. A length-prefixed string is a 32-bit little-endian count followed by that many units.
// A short read raises InvalidOperationException.
uint32_t ReadUInt32(QIODevice& stream);
bool WriteUInt32(QIODevice& stream, uint32_t value);
// With ansi set the bytes are legacy text converted to UTF-8; otherwise taken as UTF-8.
QByteArray ReadLengthPrefixedString(QIODevice& stream, bool ansi);
bool WriteLengthPrefixedString(const QByteArray& utf8, QIODevice& stream);
QString ReadLengthPrefixedWideString(QIODevice& stream);
// The text of a text file's bytes: by its byte-order mark; else UTF-16 where every other byte
// is zero, as in a file of Latin letters a program wrote without a mark; else UTF-8 when the
// bytes are; else the system's legacy code page, as delimited files are read.
QString DecodeTextBytes(const QByteArray& bytes);
// From the position to the end, decoded as DecodeTextBytes does.
QString ReadRemainingText(QIODevice& stream);
// Appends the whole file at the stream's position; false on any failure.
bool ReadFileToStream(const QString& fileName, QIODevice& stream);
// The whole stream from its start into the file, replacing it.
void WriteStreamToFile(QIODevice& stream, const QString& fileName);

// Files
bool FileExists(const QString& path);
int64_t GetFileSize(const QString& fileName);
// Whether the file cannot be written: by its mode bits for this user (the owner's for the
// superuser), a medium mounted read-only, or a file or folder this user may not write (the
// folder takes the journal of every change); false when missing.
bool IsReadOnlyFile(const QString& fileName);
// Why files cannot be made in `folder`, which the caller has tried to make, as a sentence in a
// person's words ("The disk it is on is read-only."), or empty when they can. Judged on the part
// of the path that exists: a file or a broken link in the folder's place, a read-only medium, no
// permission, or else the folder was not made.
QString DescribeFolderWriteProblem(const QString& folder);
// Raises the RuntimeException that says the file could not be written, and why.
[[noreturn]] void ThrowNotWritten(const QFile& file);
bool EnsureFileExists(const QString& fileName);
// Fails when the target exists.
bool CopyFileNoOverwrite(const QString& source, const QString& target);
// A name in the target's folder that no file has, for a file that is to replace the target.
QString MakeTemporarySiblingName(const QString& target);
// Moves the file over the target in one step (the target is replaced, never first removed).
bool ReplaceFileWith(const QString& source, const QString& target);
// Makes the file writable and deletes it; failures are ignored.
void ForceDeleteFile(const QString& fileName);
// Deletes a notebook file and the journal files the engine may have left beside it.
void DeleteNotebookFile(const QString& path);
// Files are hidden by a leading "." here, which a rename would break: true only for those.
bool SetFileHidden(const QString& path);
// Whether three regions of size + 64 MB of address space can be reserved at once; never more
// than 2147483647 bytes.
bool IsEnoughMemoryAvailable(uint64_t size);

// Paths
// The relative path appended to the folder, "." and ".." steps resolved; the relative path
// unchanged when the folder is empty.
QString CombinePath(const QString& folder, const QString& relativePath);
// The canonical form of a path whose last steps may not exist yet: the existing part resolved
// through links, the rest appended as written (already free of "..").
QString ResolvedPath(const QString& path);
// Equal after dropping one trailing "/"; names differing in letter case are different files here.
bool SamePath(const QString& a, const QString& b);
bool IsAbsolutePath(const QString& path);
bool IsRelativePath(const QString& path);
// True for an absolute local path (links are resolved against such folders only).
bool IsOnFixedDrive(const QString& path);
// True when the path, with links and "." and ".." resolved, is the folder or lies below it.
bool IsInsideFolder(const QString& path, const QString& folder);
QString RemoveLeadingDot(const QString& extension);
QString ResolveFileName(const QString& name, const QString& defaultFolder,
                        const QString& defaultExtension);
// A path over 259 characters with its base name cut so the whole is 259, extension kept.
QString GetShortPathForLongFile(const QString& path);

// Text files
// UTF-16 with a byte-order mark, else UTF-8, else legacy text; empty on failure.
QString LoadTextFile(const QString& fileName);
QString LoadUtf8OrAnsiTextFile(const QString& fileName);
// At most limit bytes, cut before a character the limit would split.
QString ReadTextFileHead(const QString& fileName, int64_t limit);
// The lines, each ended by CR LF; empty when the file cannot be read.
QString LoadStringListText(const QString& fileName);
void SaveStringListText(const QString& text, const QString& fileName);
void SaveUtf8TextFile(const QString& text, const QString& fileName);

// Folders. Nothing here follows a symbolic link out of the folder it works on.
void DeleteFolderIfExists(const QString& folder);
void CopyFolderContents(const QString& sourceFolder, const QString& targetFolder);
void CopyFileOrFolder(const QString& source, const QString& target);
// Copies the tree, empty folders included, and only files the target lacks: nothing in the
// target is ever overwritten.
void MirrorFolder(const QString& sourceFolder, const QString& targetFolder);

// A folder only this user may use: created with mode 0700 when missing; an existing one must be
// a real folder (no symbolic link), owned by this user, closed to everyone else. False when it
// cannot be made so or is someone else's. The parent folder must exist.
bool EnsurePrivateFolder(const QString& folder);
// Whether EnsurePrivateFolder would accept the folder: it is missing or already private. Looks
// only; nothing is made or changed.
bool CanBePrivateFolder(const QString& folder);
// Removes what lies below the folder (links themselves, never what they point to).
void DeleteFolderContents(const QString& folder);

}  // namespace Kestrin
