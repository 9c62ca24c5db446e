// The base of every View command: a ViewCommand (the framework transaction around the body)
// that also holds the view's frame, the frame's core, the view's outline session (whose note is
// the hoisted note) and the outline tree, all taken once at construction and valid for the
// view's life. The shared tests and operations below read the view, its notebook and its window
// afresh on every call; none keeps state. The commands live in
// Kestrin::ViewCommandImplementations. UI thread only.
#pragma once

#include <QString>
#include <string>

#include "api/note.h"
#include "api/section.h"
#include "interop/auto_uuid.h"
#include "sessions/node_insert_position.h"
#include "sessions/note_facade.h"
#include "sessions/view.h"
#include "views/view_command.h"
#include "views/view_command_services.h"

namespace Kestrin {

class MainCore;
class MainWindowRole;
class NoteList;
class TreeList;
class TreeListNode;
class WindowFocus;
class WindowForm;
class WindowPanes;
class WindowPopupVars;
class WindowRequests;
class WindowSession;
class WindowToolbars;
class WindowViewHost;

// The longest title a rename takes from a text.
inline constexpr int kRenameTitleLength = 128;

// The first non-blank line of a text taken from outside for a title: control characters other
// than tab dropped, tabs turned into spaces, trimmed, cut to 128; empty when there is none.
QString TitleFromText(const QString& text);

namespace ViewCommandImplementations {

class InternalViewCommand : public ViewCommand {
 public:
  InternalViewCommand(View* view, ViewFrameCore* frame);

 protected:
  View* GetOwnerView() const;
  ViewFrameCore* GetFrame() const { return frame_; }
  ViewFrameCore* GetFrameCore() const { return frameCore_; }
  OutlineSession* GetOutlineSession() const { return outlineSession_; }
  TreeList* GetOutlineTree() const { return outlineTree_; }
  // The hoisted note's id; the null id when nothing is hoisted.
  AutoUuid GetHoistedNoteId() const;

  // What the command hands files and addresses to: its frame's launcher.
  DesktopLauncher& GetLauncher() const {
    return frame_ != nullptr ? frame_->GetLauncher() : SystemDesktopLauncher();
  }
  // The hosts of the command's frame; each null while the frame has none.
  const ViewCommandServices& GetServices() const { return CommandServicesOf(frame_); }
  NoteListOperations* GetNoteListOperations() const { return GetServices().noteLists.get(); }
  FileNoteInserter* GetFileNoteInserter() const { return GetServices().fileNotes.get(); }
  FrameWebAddress* GetFrameWebAddress() const { return GetServices().webAddress.get(); }
  GoToAnythingDialogHost* GetGoToAnythingDialogHost() const {
    return GetServices().goToAnything.get();
  }
  SectionPickerHost* GetSectionPickerHost() const { return GetServices().sectionPicker.get(); }
  PerspectiveDialogsHost* GetPerspectiveDialogsHost() const {
    return GetServices().perspectiveDialogs.get();
  }
  FindReplaceDialogHost* GetFindReplaceDialogHost() const {
    return GetServices().findReplace.get();
  }
  BacklinksPopupHost* GetBacklinksPopupHost() const { return GetServices().backlinks.get(); }
  WordCountDialogHost* GetWordCountDialogHost() const { return GetServices().wordCount.get(); }
  WebPageCapture* GetWebPageCapture() const { return GetServices().webPageCapture.get(); }
  AttachmentFileOperations* GetAttachmentFileOperations() const {
    return GetServices().attachmentFiles.get();
  }
  FramePreview* GetFramePreview() const { return GetServices().framePreview.get(); }
  ViewExportPrint* GetViewExportPrint() const { return GetServices().exportPrint.get(); }
  OrganizeFavoritesDialogHost* GetOrganizeFavoritesDialogHost() const {
    return GetServices().organizeFavorites.get();
  }
  AttributeDialogsHost* GetAttributeDialogsHost() const {
    return GetServices().attributeDialogs.get();
  }
  TagCommandHost* GetTagCommandHost() const { return GetServices().tagCommands.get(); }
  EntityDialogsHost* GetEntityDialogsHost() const { return GetServices().entityDialogs.get(); }
  NoteExporter* GetNoteExporter() const { return GetServices().noteExporter.get(); }
  // In the frame's message sink, else the application's information box.
  void ShowViewCommandMessage(const QString& text) const {
    Kestrin::ShowViewCommandMessage(frame_, text);
  }
  void ShowViewCommandRefusal(const QString& text) const {
    Kestrin::ShowViewCommandRefusal(frame_, text);
  }

  bool CanExpandOrCollapseNode();
  bool CanExpandOrCollapseAll();
  bool CanInsertNote();
  bool CanInsertSubnote();
  bool HasSingleNoteSelected();
  bool CanEditSelectedNote();
  bool CanRenameSelectedNote();
  bool IsEditorModeEnabled();
  void LeaveEditorMode();
  // Clears the filter, focuses the shown list, inserts a note from the template at the
  // note-list position and opens its title for editing.
  void InsertNewNote(const KestrinCore::Uuid& templateId, NodeInsertPosition position);
  void RenameSelectedNote(const QString& text);
  // True (after telling the user, the notebook's name for %s) while another user holds an
  // unexpired note lock in the notebook.
  bool RefuseWhileOthersHoldLocks(const QString& formatText);
  // True after telling the user that the editor fills the window.
  bool RefuseInEditorMode();

  // Null once the notebook is closed.
  CoreSession* GetCoreSession();
  KestrinCore::EntityManager* GetEntityManager();
  WindowSession* GetWindowSession();
  // The main window of the command's view, in the role the caller uses; null without one.
  MainWindowRole* GetMainWindow();
  WindowForm* GetWindowForm();
  WindowViewHost* GetWindowViewHost();
  WindowPanes* GetWindowPanes();
  WindowFocus* GetWindowFocus();
  WindowToolbars* GetWindowToolbars();
  WindowRequests* GetWindowRequests();
  WindowPopupVars* GetPopupVars();
  // The shown note list (the flat list while a filter shows, else the outline) and its control.
  NoteList* GetActiveNoteList();
  TreeList* GetActiveListControl();
  bool IsEditingTitle();
  AutoUuid GetSelectedNoteId();
  KestrinCore::Note* GetSelectedNote();
  NoteFacade GetSelectedNoteFacade();
  KestrinCore::Note* GetSelectedNoteTemplate();
  AutoUuid GetDefaultTemplateId();
  KestrinCore::Note* GetDefaultTemplate();
  NoteFacade GetDefaultTemplateFacade();
  KestrinCore::Section* GetSection();
  QString GetNotebookFileName();
  QString GetNotebookLinkText();
  QString GetSectionLinkText();
  QString GetSelectedNoteLinkText();
  QString GetNotebookFolder();

 private:
  // The view's own window, else the open window that shows it.
  MainCore* FindMainWindow();

  ViewFrameCore* frame_;
  ViewFrameCore* frameCore_;
  OutlineSession* outlineSession_;
  TreeList* outlineTree_;
};

}  // namespace ViewCommandImplementations
}  // namespace Kestrin
