// App links as the program keeps them: texts. These functions make link texts, recognise them,
// read their notebook file and caption, move their notebook part between its three forms when a
// link is stored into a notebook or taken out of it, and describe them for the user. A text that
// is no valid link never raises: each function then answers its fallback.
//
// The notebook part: empty (internal: the notebook that holds or uses the link), a path relative
// to the folder of the notebook file that stores the link, or a full file name.
#pragma once

#include <QString>

#include "api/app_link.h"
#include "api/uuid.h"
#include "sessions/auto_app_link.h"

namespace Kestrin {

AutoAppLink CreateNoteAutoAppLink(const QString& notebookFile, const KestrinCore::Uuid& noteId,
                                  const QString& caption);
QString AppLinkToText(const KestrinCore::AppLink& link);
QString CreateAppLinkText(const QString& notebookFile, const KestrinCore::Uuid& noteId,
                          const QString& paragraphId, const QString& caption);
QString CreateInternalAppLinkText(const KestrinCore::Uuid& noteId, const QString& paragraphId,
                                  const QString& caption);
QString CreateSectionAppLinkText(const QString& notebookFile, const KestrinCore::Uuid& sectionId,
                                 const QString& caption);
QString CreatePerspectiveAppLinkText(const QString& notebookFile,
                                     const KestrinCore::Uuid& sectionId,
                                     const KestrinCore::Uuid& perspectiveId,
                                     const QString& caption);
QString CreateTagAppLinkText(const QString& notebookFile, const QString& tag);

// Cheap tests of the text's form; IsValidAppLink parses it.
bool LooksLikeAppLink(const QString& text);
bool LooksLikeNoteLink(const QString& text);
bool LooksLikeSectionLink(const QString& text);
bool IsValidAppLink(const QString& text);

// A valid link's notebook part as a path of this system; any other text unchanged.
QString GetAppLinkFileName(const QString& text);
// A valid link's caption; empty otherwise.
QString GetAppLinkCaption(const QString& text);
// The notebook file the link points to: a relative part taken from the current notebook's
// folder, an absolute one as it is, an internal link the current notebook.
QString GetAppLinkNotebookFileName(const KestrinCore::AppLink& link,
                                   const QString& currentNotebook);
// The text for storing into the notebook: a link into that notebook becomes internal; with
// makeRelative a link into another notebook gets its path relative to this notebook's folder.
QString ConvertAppLinkText(const QString& text, const QString& notebookFile, bool makeRelative);
// The text taken out of the notebook: an internal link gets the notebook's file name.
QString ResolveAppLinkText(const QString& text, const QString& notebookFile);
QString SetAppLinkCaption(const QString& text, const QString& caption);
QString RemoveAppLinkCaption(const QString& text);

// "Note in this notebook", "Section in this notebook", "Note in '<title>' notebook", "Section in
// '<title>' notebook", else the notebook part; the text itself when it is no valid link.
QString GetAppLinkDisplayText(const QString& text);
QString GetAppLinkDisplayHtml(const QString& text);
// "[None]" for no valid link, else "\"<caption>\" (<notebook file name>)". A valid link that
// names no section raises NotImplementedException.
QString GetQuickNotesTargetCaption(const QString& text);

}  // namespace Kestrin
