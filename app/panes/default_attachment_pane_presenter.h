// The default attachment pane below a view's note editor: a note whose template (or itself, with
// no template) has External Content or URL as its primary attribute is a document, and the pane
// shows the document's icon, name, hint and the actions that fit; where the options allow, the
// document opens at once in the frame's web preview below it. The presenter decides; the frame
// draws (NoteDefaultAttachmentPaneView) and lends its preview (DefaultAttachmentPreview). The
// same document selected again is not loaded again. UI thread only.
#pragma once

#include <QIcon>
#include <QString>
#include <string>

#include "api/domain_events.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"
#include "views/view_frame_body.h"

namespace Kestrin {

class NoteFacade;

// The frame's web preview as the pane drives it.
class DefaultAttachmentPreview {
 public:
  virtual ~DefaultAttachmentPreview() = default;
  // False while the frame has made no web browser.
  virtual bool HasBrowser() = 0;
  virtual bool IsVisible() = 0;
  virtual void Hide() = 0;
  // Empty without a page.
  virtual QString GetUrl() = 0;
  virtual void Navigate(const QString& url) = 0;
  virtual void Reload() = 0;
};

// GetDisplayMode's answers.
namespace DefaultAttachmentPaneMode {
inline constexpr int kNone = 1;
inline constexpr int kLink = 2;
inline constexpr int kAttachment = 3;
}  // namespace DefaultAttachmentPaneMode

// The preview's empty page.
inline constexpr const char* kBlankAddress = "about:blank";

// The file type name and large icon the pane shows for a path; the desktop's by default.
QString GetFileTypeName(const QString& path);
QIcon GetFileIcon(const QString& path);
// The mark of a document that opens outside the program: U+29C9 and a blank before the text.
QString PrefixWithExternalMark(const QString& text);

class NoteDefaultAttachmentPanePresenter final : public ViewEventListener,
                                                 public KestrinCore::DomainEventListener,
                                                 public ApplicationEventListener {
 public:
  // Nothing is owned; the application's events may be null. Registers with the view, the
  // notebook's note-changed and resource-content-changed events and the application.
  NoteDefaultAttachmentPanePresenter(View* view, CoreSession* session, ViewFrameCore* frame,
                                     NoteDefaultAttachmentPaneView* pane,
                                     DefaultAttachmentPreview* preview,
                                     ApplicationEventDispatcherImpl* application);
  ~NoteDefaultAttachmentPanePresenter() override;
  NoteDefaultAttachmentPanePresenter(const NoteDefaultAttachmentPanePresenter&) = delete;
  NoteDefaultAttachmentPanePresenter& operator=(const NoteDefaultAttachmentPanePresenter&) = delete;

  int GetDisplayMode();
  // Shows or hides the pane for the current note.
  void Update();
  DefaultAttachmentPaneDisplayData BuildDisplayData(const NoteFacade& note, int mode);

  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnViewRefreshed(ViewEventArgs& args) override;
  // Note changed (13) and resource content changed (29); any other kind is refused.
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnOptionsChanged(const EventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  NoteFacade GetCurrentNote();
  QString GetPreviewAddress(const NoteFacade& note, int mode);
  QString GetDocumentPath(const NoteFacade& note, int mode);
  QString GetDocumentName(const NoteFacade& note, int mode);
  QString GetDocumentHint(const NoteFacade& note, int mode);
  void ShowContent(int mode);
  void HidePaneAndPreview();
  bool IsPreviewShown();
  void ClosePreview();
  void ReloadAttachmentPreview();
  void Execute(const std::string& id);

  CoreSessionAccessor accessor_;
  View* view_;
  ViewFrameCore* frame_;
  NoteDefaultAttachmentPaneView* pane_;
  DefaultAttachmentPreview* preview_;
  ApplicationEventDispatcherImpl* application_;
};

}  // namespace Kestrin
