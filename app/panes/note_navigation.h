// Finding a note's row in the note lists, making a row the current one and showing its note,
// opening links found in notes, searching the current note and the following ones, and filling
// the history and template menus.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "api/uuid.h"
#include "platform/desktop_launcher.h"
#include "sessions/note_facade.h"
#include "sessions/note_tree_rows.h"

class QMenu;

namespace Kestrin {

class FrameEditor;
class FrameLists;
class FrameRole;
class NavigationHistory;
class RichEditorAdaptor;
class TreeList;
class TreeListNode;
class ViewFrameCore;

// Modes of ScheduleShowNoteText.
inline constexpr int kShowNoteTextNow = 0;
inline constexpr int kShowNoteTextLater = 1;
inline constexpr int kShowNoteTextStopped = 2;
// As soon as the page answered the ping its leaving sent (the timer's wait at most): a click
// from the note's text, whose refusal must keep the person on the note.
inline constexpr int kShowNoteTextOnceAnswered = 3;

// The focused row when it is selected, else the selected row lowest in the list.
TreeListNode* GetReferenceNode(const TreeList& tree);
TreeListNode* GetSelectedOrFocusedNode(const TreeList& tree);
void ScheduleShowNoteText(FrameEditor& frame, int mode);
bool IsExistingNoteNode(FrameLists& frame, const TreeListNode* node);
// The facade of the row's note; its note is null for rows without one.
NoteFacade GetNodeNoteFacade(FrameLists& frame, const TreeListNode* node);

// A link a note holds, handed to the desktop. App links open in the active window; relative
// paths and relative file URLs ("file://notes/a.txt") open the file of that name in the
// notebook's folder when it exists. Web, mail and app links open directly; file links and any
// other scheme are asked about first, and a file that runs something is warned about by the
// launcher. A text that only looks like an app link does nothing.
void OpenLinkTarget(FrameRole& frame, const QString& link, DesktopLauncher& launcher);
// What OpenLinkTarget would hand over for the link, given the notebook's file; empty for app
// links and texts that only look like them.
QString ResolveLinkTarget(const QString& link, const QString& notebookFileName);

// The search of the find dialog: the next hit in the note editor; else, for a scope other than
// 0 (all notes), the first following note in the active list's tree order (previous when not
// downwards) whose text holds it, selected and shown with the hit selected. Not found anywhere:
// "Kestrin has finished searching the note. ..." for the text.
//
// The browser editor finds asynchronously and reports a miss as the page's "/text-not-found"
// request: the frame hands that to HandleTextNotFound, which goes on with the pending search
// (true) or, when none is pending for the frame, leaves the report to the frame (false).
void FindInNote(ViewFrameCore& frame, const QString& text, bool wholeWords, bool matchCase,
                int scopeIndex, bool downwards);
bool HandleTextNotFound(ViewFrameCore& frame);
// A frame that goes away first.
void ForgetPendingSearch(ViewFrameCore& frame);
// Replaces every occurrence in the note editor; for a scope other than 0 the count is shown
// ("Text not found." for none).
void ReplaceAllInNote(ViewFrameCore& frame, const QString& text, const QString& replacement,
                      bool wholeWords, bool matchCase, int scopeIndex, bool forward);
// Whether the note's text holds the text, with the editor's whole-word and case rules.
bool NoteTextContains(const NoteFacade& note, const QString& text, bool wholeWords, bool matchCase);

// The captions of the places back (forward) of the history, nearest first, at most as many as
// the history's current index (forward count), each cut to 64 characters; empty while the
// window's "Window.GoBack" ("Window.GoForward") command is disabled.
inline constexpr int kHistoryCaptionLength = 64;
void FillBackHistoryItems(QStringList& items, const NavigationHistory& history);
void FillForwardHistoryItems(QStringList& items, const NavigationHistory& history);

// Replaces the menu's actions with one per template note of the notebook, in the repository's
// order: "&" and the note's display title (its "&" doubled), the note's icon, and the note's id
// as the action's data; onClick gets the id. Empty without a notebook.
void FillNoteTemplatesMenu(QMenu& menu, KestrinCore::EntityManager* manager,
                           const std::function<void(const KestrinCore::Uuid& noteId)>& onClick);

}  // namespace Kestrin
