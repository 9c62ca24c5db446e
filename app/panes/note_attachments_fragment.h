// The attachments strip of a view frame: one box per attachment of the single selected note, its
// file-type icon and "name (size)", shown only while that note has attachments. A right click on
// a box remembers the attachment for the window's attachment commands and opens their menu; one
// on free space opens the insert menu; a double click opens the attachment in the program the
// desktop associates with it. The presenter reads the note on every refresh and keeps nothing.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "api/domain_events.h"
#include "base/fragment.h"
#include "commands/window.h"
#include "interop/auto_uuid.h"
#include "panes/command_executor.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"

class QMenu;
class QWidget;

namespace Kestrin {

class TAttachmentList;
class WindowPopupVars;

// The icons' design size.
inline constexpr int kAttachmentIconSize = 16;

class NoteAttachmentsFragmentViewEventListener {
 public:
  virtual void OnAttachmentContextPopup(const KestrinCore::Uuid& resourceId) = 0;
  virtual void OnAttachmentDoubleClick(const KestrinCore::Uuid& resourceId) = 0;

 protected:
  ~NoteAttachmentsFragmentViewEventListener() = default;
};

class NoteAttachmentsFragmentView : public Fragment {
 public:
  virtual void SetEventListener(NoteAttachmentsFragmentViewEventListener* listener) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  virtual void AddAttachment(const QString& caption, const KestrinCore::Uuid& resourceId,
                             const QPixmap& icon) = 0;
  virtual void SetColor(Color color) = 0;
  // The icon size in device-independent pixels the strip wants now.
  virtual int GetIconSize() const = 0;
};

// Over the frame's controls, none owned. The menus are the main window's (either may be null);
// scale answers the frame's scale factor at the time it is asked, so icons follow a DPI change.
std::unique_ptr<NoteAttachmentsFragmentView> CreateNoteAttachmentsFragmentView(
    QWidget* shape, TAttachmentList* list, QMenu* attachmentMenu, QMenu* freeAreaMenu,
    std::function<double()> scale);

// "name (size)".
QString FormatAttachmentCaption(const QString& name, double sizeInBytes);

class NoteAttachmentsFragmentPresenter final : public NoteAttachmentsFragmentViewEventListener,
                                               public ViewEventListener,
                                               public WindowEventListener,
                                               public KestrinCore::DomainEventListener,
                                               public ApplicationEventListener {
 public:
  // Nothing is owned; the popup variables and the application events may be null.
  NoteAttachmentsFragmentPresenter(CoreSession* session, View* view, WindowPopupVars* popupVars,
                                   NoteAttachmentsFragmentView* fragment,
                                   ApplicationEventDispatcherImpl* application,
                                   CommandExecutor executor);
  ~NoteAttachmentsFragmentPresenter() override;
  NoteAttachmentsFragmentPresenter(const NoteAttachmentsFragmentPresenter&) = delete;
  NoteAttachmentsFragmentPresenter& operator=(const NoteAttachmentsFragmentPresenter&) = delete;

  void Refresh();

  void OnAttachmentContextPopup(const KestrinCore::Uuid& resourceId) override;
  void OnAttachmentDoubleClick(const KestrinCore::Uuid& resourceId) override;
  void OnActiveNoteChanged(ActiveNoteChangedArgs& args) override;
  void OnNoteSelectionChanged(ViewEventArgs& args) override;
  void OnDpiChanged(WindowEventArgs& args) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  Color NoteColor();

  CoreSessionAccessor accessor_;
  WindowPopupVars* popupVars_;
  View* view_;
  Window* window_;
  NoteAttachmentsFragmentView* fragment_;
  ApplicationEventDispatcherImpl* application_;
  CommandExecutor executor_;
};

}  // namespace Kestrin
