/*
 * Turns an application link into a shown section, note or tag list. OpenAppLinkInWindow finds and
 * opens the notebook, then hands over to GoToNoteLink, GoToSectionLink or the tag command; the
 * note route shows the section through ShowNoteSectionView before it selects the row. The later
 * steps look the notebook up by path among the open sessions, so it must be open before they run.
 * Window and view ids are noted up front, because an id can still be checked when the object
 * behind a pointer may be gone.
 */
#include "commands/app_link_navigation.h"

#include <QDir>
#include <QFileInfo>

#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_utils.h"
#include "commands/application_commands.h"
#include "commands/application_windows.h"
#include "commands/main_form_collection.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "commands/window_form.h"
#include "commands/window_roles.h"
#include "commands/window_view_host.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "platform/tree_list.h"
#include "sessions/app_link_utils.h"
#include "sessions/note_tree_rows.h"
#include "sessions/open_core_sessions.h"
#include "sessions/outline_session.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

CoreSession* FindOpenSession(const QString& path) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions == nullptr ? nullptr : sessions->FindByFileName(path);
}

// The id the window list knows the window by.
int WindowIdOf(WindowViewHost& window) {
  Window* own = window.GetWindow();
  return own != nullptr ? own->GetId() : window.GetWindowId();
}

View* ActiveViewOf(WindowViewHost& window) {
  if (View* view = window.GetActiveView()) return view;
  Window* own = window.GetWindow();
  return own == nullptr ? nullptr : own->GetActiveView();
}

// Tries the host's own frame first, then the frame of the view that ActiveViewOf finds; null when
// there is neither.
ViewFrameCore* ActiveFrameOf(WindowViewHost& window) {
  if (ViewFrameCore* frame = window.GetActiveViewFrame()) return frame;
  View* view = ActiveViewOf(window);
  return view == nullptr ? nullptr : view->GetFrameCore();
}

// A frame without a note tree counts as not having the note.
bool FindsNote(ViewFrameCore& frame, const KestrinCore::Uuid& noteId) {
  TreeList* tree = frame.GetCurrentNoteTree();
  return tree != nullptr && FindNodeForNote(*tree, noteId) != nullptr;
}

// Works only on a view that already exists. With refuseDeleted, a section that is not in the
// repository or lies in the deleted items group is turned down. That check comes before the
// activation, so a refusal leaves the window as it was.
bool ShowSectionView(const QString& path, const KestrinCore::Uuid& sectionId, Window& window,
                     bool refuseDeleted) {
  if (sectionId.IsNull()) return false;
  CoreSession* session = FindOpenSession(path);
  if (session == nullptr) return false;
  View* view = window.FindSectionView(session, sectionId);
  if (view == nullptr) return false;
  if (refuseDeleted) {
    KestrinCore::Section* section =
        session->GetEntityManager()->GetSectionRepository()->Find(sectionId);
    if (section == nullptr ||
        UuidEquals(section->GetSectionGroupId(), GetDeletedItemsSectionGroupId()))
      return false;
  }
  window.ActivateView(view);
  return true;
}

}  // namespace

QString ResolveAppLinkFileName(const AutoAppLink& link, const QString& baseFile) {
  if (!link->HasFileName()) return baseFile;
  const QString named = GetAppLinkFileName(ToUnicodeString(link->GetText()));
  if (named.isEmpty()) return baseFile;
  if (QFileInfo(named).isAbsolute() || baseFile.isEmpty()) return named;
  // For the base /books/work/a and the name ../b this joins /books/work/../b, which cleans to
  // /books/b.
  return QDir::cleanPath(QFileInfo(baseFile).absolutePath() + u'/' + named);
}

bool OpenAppLinkInActiveWindow(const QString& text) {
  WindowViewHost* window = RoleOf<WindowViewHost>(GetActiveMainCore());
  return window != nullptr && OpenAppLinkInWindow(text, *window);
}

bool OpenAppLinkInWindow(const QString& text, WindowViewHost& window) {
  if (!IsValidAppLink(text)) return false;
  const AutoAppLink link(text);
  // Noted before the notebook opens, since the window may be closed meanwhile and could then no
  // longer be asked for its id.
  const int windowId = WindowIdOf(window);
  View* active = ActiveViewOf(window);
  // Without an active view the base is empty, and a link that names no file ends at the empty path
  // check below.
  const QString baseFile = active == nullptr ? QString() : active->GetCoreSession()->GetFileName();
  QString path = ResolveAppLinkFileName(link, baseFile);
  if (path.isEmpty()) return false;
  // The base file is accepted without looking on the disk. For another path that does not exist,
  // only the file name is kept and tried in the notebooks folder, so /old/sub/b becomes b directly
  // in that folder.
  if (!SamePath(path, baseFile) && !QFileInfo::exists(path)) {
    // A notebook moved into the notebooks folder is still found.
    Options* options = GetOptions();
    if (options != nullptr)
      path =
          options->GetResolvedFileLocation(kNotebooksLocation) + u'/' + QFileInfo(path).fileName();
    if (!SamePath(path, baseFile) && !QFileInfo::exists(path)) return false;
  }
  const bool opened = OpenNotebookFile(path, true);
  if (!IsWindowOpen(windowId)) return false;
  // The caller learns that nothing was shown.
  if (!opened) return false;
  // The first matching branch decides: a note id goes before a section id, and a note link without
  // a note id can still lead to its section. A link with no target just opens the notebook.
  if (link->IsNoteLink() && link->HasNoteId()) {
    if (!GoToNoteLink(link, path, window)) return false;
  } else if (link->HasSectionId()) {
    if (!GoToSectionLink(link, path, window)) return false;
  } else if (link->IsTagLink() && link->HasTag()) {
    if (Window* own = window.GetWindow()) {
      StringCommandArgs lineage(ToUnicodeString(link->GetTag()));
      own->Execute(CommandIds::View::ShowNotesForTags, &lineage);
    }
  }
  // Looked up again by id, because the steps above run commands that may have closed the window.
  Window* own = FindWindowById(windowId);
  if (own == nullptr) return false;
  own->BringToFront();
  return true;
}

bool OpenAppLinkInNewWindow(const QString& text) {
  // Checked before cloning, so that text which is no link does not create a window.
  if (!IsValidAppLink(text)) return false;
  WindowForm* active = RoleOf<WindowForm>(GetActiveMainCore());
  if (active == nullptr) return false;
  Window* clone = active->CloneWindow();
  if (clone == nullptr) return false;
  WindowViewHost* cloneHost = RoleOf<WindowViewHost>(FindMainForm(clone));
  if (cloneHost == nullptr || !OpenAppLinkInWindow(text, *cloneHost)) return false;
  clone->Activate();
  return true;
}

namespace {

// Takes the frame that is active at the time of the call, so it must run after the link has
// opened. Without such a frame the text is dropped.
void HandHighlightTextToActiveFrame(const QString& text) {
  WindowViewHost* window = RoleOf<WindowViewHost>(GetActiveMainCore());
  if (ViewFrameCore* frame = window != nullptr ? window->GetActiveViewFrame() : nullptr)
    frame->SetPendingHighlightText(text);
}

}  // namespace

bool OpenSearchResult(const QString& link, const QString& searchText, const std::set<int>& flags) {
  // Both flags are needed for the clone: {1, 2} takes this branch, {1} alone the one below. Here
  // any valid link will do, while below it must be a note link.
  if (flags.count(1) != 0 && flags.count(2) != 0) {
    if (!OpenAppLinkInNewWindow(link)) return false;
    // Relies on the clone having been activated, so that the command goes to it and not to the
    // window it was made from.
    if (Window* own = GetActiveMainWindow())
      own->Execute(CommandIds::Window::ToggleEditorMode, nullptr);
    HandHighlightTextToActiveFrame(searchText);
    return true;
  }
  if (!IsValidAppLink(link) || !AutoAppLink(link)->IsNoteLink()) return false;
  if (!OpenAppLinkInActiveWindow(link)) return false;
  HandHighlightTextToActiveFrame(searchText);
  return true;
}

// Looks for the note's row up to three times: in the list as it stands, after ending a hoist, and
// after clearing the filter. Each command may rebuild the list or close the view, so the view is
// checked and the tree and node are fetched anew after it.
bool GoToNoteLink(const AutoAppLink& link, const QString& path, WindowViewHost& window) {
  const int windowId = WindowIdOf(window);
  const AutoUuid noteId(link->GetNoteId());
  ShowNoteSectionView(path, noteId.Get(), window);
  if (!IsWindowOpen(windowId)) return false;
  ViewFrameCore* frame = ActiveFrameOf(window);
  if (frame == nullptr) return false;
  View* view = frame->GetView();
  const int viewId = view->GetId();
  TreeList* tree = frame->GetCurrentNoteTree();
  TreeListNode* node = tree == nullptr ? nullptr : FindNodeForNote(*tree, noteId.Get());
  if (node == nullptr && frame->GetActiveListKind() == NoteListKind::kOutline) {
    const OutlineSession* outline = view->GetOutlineSession();
    // The command is a toggle, so it is run only when the outline has a note id; otherwise it
    // could start a hoist rather than end one.
    if (outline != nullptr && !outline->GetNoteId().IsNull()) {
      CommandArgs none;
      view->Execute(CommandIds::View::ToggleHoist, &none);
      if (!WindowHasView(windowId, viewId)) return false;
      tree = frame->GetCurrentNoteTree();
      node = tree == nullptr ? nullptr : FindNodeForNote(*tree, noteId.Get());
    }
  }
  // A note without a row does not count as a failure: the caller goes on and brings the window to
  // the front.
  if (node == nullptr) return true;
  NoteFilter* filter = frame->GetNoteFilter();
  // Here the row exists but is hidden, so the filter is cleared only when it may stand in the way.
  if (!node->IsVisible() && filter != nullptr) {
    CommandArgs none;
    view->Execute(CommandIds::View::ClearFilterNotes, &none);
    if (!WindowHasView(windowId, viewId)) return false;
    tree = frame->GetCurrentNoteTree();
    node = tree == nullptr ? nullptr : FindNodeForNote(*tree, noteId.Get());
    if (node == nullptr) return true;
  }
  SelectNodeAndShowNote(node, *frame);
  // Selecting the note can run events too, so the result tells whether the view outlived them.
  return WindowHasView(windowId, viewId);
}

bool GoToSectionLink(const AutoAppLink& link, const QString& path, WindowViewHost& window) {
  const int windowId = WindowIdOf(window);
  Window* own = window.GetWindow();
  if (own == nullptr) return false;
  const bool shown = ShowSectionInWindow(path, link->GetSectionId(), *own);
  if (!IsWindowOpen(windowId)) return false;
  // The perspective is applied only when the section was shown, as it would otherwise change
  // whichever view was active before.
  if (shown && link->HasPerspectiveId()) {
    UuidCommandArgs perspective(link->GetPerspectiveId());
    own->Execute(CommandIds::View::ApplyPerspective, &perspective);
  }
  return true;
}

bool ShowSectionInWindow(const QString& path, const KestrinCore::Uuid& sectionId, Window& window) {
  // False lets a section in the deleted items group be shown as well.
  return ShowSectionView(path, sectionId, window, false);
}

void ShowNoteSectionView(const QString& path, const KestrinCore::Uuid& noteId,
                         WindowViewHost& window) {
  CoreSession* session = FindOpenSession(path);
  if (session == nullptr) return;
  KestrinCore::Note* note = session->GetEntityManager()->GetNoteRepository()->Find(noteId);
  if (note == nullptr) return;
  Window* own = window.GetWindow();
  if (own == nullptr) return;
  const int windowId = WindowIdOf(window);
  // The path leads from the note to its outline and on to the section id. The note is not touched
  // after this call, which can run events; from here on only its id is used.
  ShowSectionInWindow(path, note->GetOutline()->GetSectionId(), *own);
  if (!IsWindowOpen(windowId)) return;
  ViewFrameCore* frame = ActiveFrameOf(window);
  // A note that already has a row keeps the current perspective; only a missing one causes the
  // switch to the default.
  if (frame == nullptr || FindsNote(*frame, noteId)) return;
  View* view = frame->GetView();
  if (KestrinCore::Perspective* perspective = view->GetDefaultPerspective())
    view->SetActivePerspective(perspective);
}

}  // namespace Kestrin
