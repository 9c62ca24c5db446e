/*
 * Makes, reads and rewrites app links given as text, on top of the core's link objects. New links
 * go through a null check that also takes ownership, and are then written out and freed. Functions
 * that read a text parse it first and ask whether it is valid; those that rewrite a link hand any
 * other text back unchanged. A link is never altered in place: a new notebook or caption means a
 * new link object.
 */
#include "sessions/app_link_utils.h"

#include <QDir>
#include <QFileInfo>
#include <new>

#include "api/core_values.h"
#include "base/exceptions.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"

namespace Kestrin {

using KestrinCore::AppLink;
using KestrinCore::Uuid;

namespace {

using AppLinkPtr = KestrinCore::DestroyingPtr<AppLink>;

// Turns a null from the core into an exception and takes ownership at once, so the link is freed
// on every way out.
AppLinkPtr Made(AppLink* link) {
  if (!link) throw std::bad_alloc();
  return AppLinkPtr(link);
}

// Takes the link by value, so it is freed on return even when writing it out throws.
QString TextOf(AppLinkPtr link) { return AppLinkToText(*link); }

// The link's file name in this system's notation.
QString NativeFileName(const AppLink& link) {
  const CoreStringPtr path(CreateNativePathFromAppLink(link));
  if (!path) throw std::bad_alloc();
  return ToUnicodeString(*path);
}

// Drive and network names of links made on Windows stay as written; they are no relative path.
bool IsFullFileName(const QString& path) {
  // Only the first two characters decide on a drive, so "C:\Notes\a.knb" is full on Linux too,
  // while "sub/b.knb" is not. Without this, a Windows name would be hung below the current
  // notebook's folder.
  const bool drive = path.size() >= 2 && path[1] == u':' && path[0].isLetter();
  return drive || path.startsWith(QStringLiteral("\\\\")) || QDir::isAbsolutePath(path);
}

QString FolderOf(const QString& file) { return QFileInfo(file).path(); }

// The name without folder, from a file name in either notation.
QString DisplayFileName(const QString& path) {
  // On Linux QFileInfo splits at the slash alone; after the replacement "C:\Notes\a.knb" gives
  // "a.knb". The replacement works on a copy because it changes the string in place.
  return QFileInfo(QString(path).replace(u'\\', u'/')).fileName();
}

// Every CloneWith... drops a link's tag, so a tag link is made again for its new notebook.
AppLinkPtr WithNotebook(const AppLink& link, const QString& notebookPart) {
  // ConvertAppLinkText passes an empty part to turn a link into an internal one.
  const CoreStringPtr file = ToCoreString(notebookPart);
  if (link.IsTagLink()) return Made(CreateTagAppLink(*file, link.GetTag()));
  return Made(link.CloneWithFileName(*file));
}

}  // namespace

// The paragraph id is left empty, so the link names the note as a whole. Ownership passes from the
// checked pointer to the returned object through release, leaving a single owner.
AutoAppLink CreateNoteAutoAppLink(const QString& notebookFile, const Uuid& noteId,
                                  const QString& caption) {
  return AutoAppLink(Made(CreateAppLink(*ToCoreString(notebookFile), noteId, *GetEmptyString(),
                                        *ToCoreString(caption)))
                         .release());
}

QString AppLinkToText(const AppLink& link) {
  const CoreStringPtr text(link.ToString());
  if (!text) throw std::bad_alloc();
  return ToUnicodeString(*text);
}

QString CreateAppLinkText(const QString& notebookFile, const Uuid& noteId,
                          const QString& paragraphId, const QString& caption) {
  // The temporary core strings live until the end of the whole expression, so the references stay
  // good while the link is made.
  return TextOf(Made(CreateAppLink(*ToCoreString(notebookFile), noteId, *ToCoreString(paragraphId),
                                   *ToCoreString(caption))));
}

QString CreateInternalAppLinkText(const Uuid& noteId, const QString& paragraphId,
                                  const QString& caption) {
  return TextOf(
      Made(CreateInternalAppLink(noteId, *ToCoreString(paragraphId), *ToCoreString(caption))));
}

QString CreateSectionAppLinkText(const QString& notebookFile, const Uuid& sectionId,
                                 const QString& caption) {
  return TextOf(
      Made(CreateSectionAppLink(*ToCoreString(notebookFile), sectionId, *ToCoreString(caption))));
}

QString CreatePerspectiveAppLinkText(const QString& notebookFile, const Uuid& sectionId,
                                     const Uuid& perspectiveId, const QString& caption) {
  return TextOf(Made(CreatePerspectiveAppLink(*ToCoreString(notebookFile), sectionId, perspectiveId,
                                              *ToCoreString(caption))));
}

QString CreateTagAppLinkText(const QString& notebookFile, const QString& tag) {
  return TextOf(Made(CreateTagAppLink(*ToCoreString(notebookFile), *ToCoreString(tag))));
}

// The leading :: is needed here and in the two functions below: without it the lookup would stop
// at this namespace's own function of that name.
bool LooksLikeAppLink(const QString& text) { return ::LooksLikeAppLink(*ToCoreString(text)); }

bool LooksLikeNoteLink(const QString& text) { return ::LooksLikeNoteLink(*ToCoreString(text)); }

bool LooksLikeSectionLink(const QString& text) {
  return ::LooksLikeSectionLink(*ToCoreString(text));
}

bool IsValidAppLink(const QString& text) { return AutoAppLink(text)->IsValid(); }

// Text that is no valid link is taken for a file name already and comes back as it is, whereas the
// caption function gives an empty string for it.
QString GetAppLinkFileName(const QString& text) {
  const AutoAppLink link(text);
  return link->IsValid() ? NativeFileName(*link) : text;
}

QString GetAppLinkCaption(const QString& text) {
  const AutoAppLink link(text);
  return link->IsValid() ? ToUnicodeString(link->GetCaption()) : QString();
}

// A relative name counts from the folder of the current notebook, not from the working directory:
// in "/n/a.knb", "sub/b.knb" names "/n/sub/b.knb".
QString GetAppLinkNotebookFileName(const AppLink& link, const QString& currentNotebook) {
  if (!link.HasFileName()) return currentNotebook;
  const QString part = NativeFileName(link);
  return IsFullFileName(part) ? part : CombinePath(FolderOf(currentNotebook), part);
}

// Seen from "/n/a.knb", a link to "/n/a.knb" becomes internal whatever makeRelative says, and one
// to "/n/sub/b.knb" becomes "sub/b.knb" when it is set.
QString ConvertAppLinkText(const QString& text, const QString& notebookFile, bool makeRelative) {
  const AutoAppLink link(text);
  if (!link->IsValid()) return text;
  if (link->IsInternal()) return AppLinkToText(*link);
  const QString target = GetAppLinkNotebookFileName(*link, notebookFile);
  // Linux file names are case-sensitive: a link to "Work.knb" does not name "work.knb", though
  // on Windows the two would be one file.
  if (SamePath(target, notebookFile)) return TextOf(WithNotebook(*link, QString()));
  // Without makeRelative the link keeps the file name it has, so a relative one is not made
  // absolute. A Windows drive or network name is not absolute to QDir on Linux and is kept as
  // well.
  if (!makeRelative || !QDir::isAbsolutePath(target)) return AppLinkToText(*link);
  return TextOf(WithNotebook(*link, QDir(FolderOf(notebookFile)).relativeFilePath(target)));
}

// Undoes the internal form by putting the notebook back in. A link that already names a file keeps
// that name, even a relative one.
QString ResolveAppLinkText(const QString& text, const QString& notebookFile) {
  const AutoAppLink link(text);
  if (!link->IsValid()) return text;
  if (!link->IsInternal()) return AppLinkToText(*link);
  return TextOf(WithNotebook(*link, notebookFile));
}

QString SetAppLinkCaption(const QString& text, const QString& caption) {
  const AutoAppLink link(text);
  if (!link->IsValid()) return text;
  return TextOf(Made(link->CloneWithCaption(*ToCoreString(caption))));
}

QString RemoveAppLinkCaption(const QString& text) { return SetAppLinkCaption(text, QString()); }

// The order of the tests matters: an internal link has no file name to show, so it is settled
// first, and the note wins over the section. A link to another notebook with neither id shows its
// file name in full, folder included.
QString GetAppLinkDisplayText(const QString& text) {
  const AutoAppLink link(text);
  if (!link->IsValid()) return text;
  const bool note = link->HasNoteId();
  if (link->IsInternal())
    return LoadResString(note ? Reconst::NoteInThisNotebookCaption
                              : Reconst::SectionInThisNotebookCaption);
  const QString part = NativeFileName(*link);
  const QString title = GetFileTitle(DisplayFileName(part), false);
  if (note) return FormatText(LoadResString(Reconst::NoteInOtherNotebookCaption), {title});
  if (link->HasSectionId())
    return FormatText(LoadResString(Reconst::SectionInOtherNotebookCaption), {title});
  return part;
}

// The whole result is escaped, since it may be the given text itself or hold a file name with
// characters such as & or <.
QString GetAppLinkDisplayHtml(const QString& text) {
  return GetAppLinkDisplayText(text).toHtmlEscaped();
}

// Callers may pass an empty or invalid text, which gives the caption for no target, but a valid
// link without a section id throws. A section link captioned Inbox in "/n/a.knb" gives "Inbox"
// (a.knb), quotation marks included.
QString GetQuickNotesTargetCaption(const QString& text) {
  const AutoAppLink link(text);
  if (!link->IsValid()) return LoadResString(Reconst::EmptyQuickNotesCaption);
  if (!link->HasSectionId()) throw NotImplementedException();
  return FormatText(QStringLiteral("\"%s\" (%s)"),
                    {ToUnicodeString(link->GetCaption()), DisplayFileName(NativeFileName(*link))});
}

}  // namespace Kestrin
