// What the message strip of a view says, by the first rule that applies: a backup copy of a
// notebook (revert to it), the trash (empty it, or only the note's fate in editor mode), the
// templates section, a hoisted note in an outline perspective (de-hoist); otherwise the strip
// hides. It follows the view's perspective and hoist, the window session, changes of the view's
// own section (domain events of kind 36 only; any other kind raises InvalidArgumentException)
// and the theme. The action runs later, when the main form handles message 2112.
#pragma once

#include <QPointer>
#include <QWidget>

#include "api/domain_events.h"
#include "commands/window_session.h"
#include "platform/color.h"
#include "sessions/core_session_accessor.h"
#include "sessions/view.h"
#include "startup/application_events.h"
#include "views/view_message_view_impl.h"

namespace Kestrin {

// The band colours as the notebooks of older versions stored them (0x00BBGGRR).
inline constexpr Color kBackupMessageColor{0x00BBF5};
inline constexpr Color kHoistMessageColor{0xF0CAA6};

class ViewMessagePresenter final : public ViewMessageViewEventListener,
                                   public ViewEventListener,
                                   public WindowSessionEventListener,
                                   public KestrinCore::DomainEventListener,
                                   public ApplicationEventListener {
 public:
  // Nothing is owned; application events and the main form may be null.
  ViewMessagePresenter(ViewMessageView* strip, CoreSession* session, WindowSession* windowSession,
                       View* view, ApplicationEventDispatcherImpl* application, QWidget* mainForm);
  ~ViewMessagePresenter() override;
  ViewMessagePresenter(const ViewMessagePresenter&) = delete;
  ViewMessagePresenter& operator=(const ViewMessagePresenter&) = delete;

  void UpdateMessage();

  void OnActionButtonClicked() override;
  void OnReturnButtonClicked() override;
  void OnActivePerspectiveChanged(ActivePerspectiveChangeArgs& args) override;
  void OnHoistChanged(ViewEventArgs& args) override;
  void OnWindowSessionChanged(WindowSession& session) override;
  void OnDomainEvent(KestrinCore::DomainEventKind kind,
                     const KestrinCore::DomainEventArgs& args) override;
  void OnThemeChanged(const ApplicationThemeChangedEventArgs& args) override;

 private:
  QString BackupMessage() const;

  CoreSessionAccessor accessor_;
  ViewMessageView* strip_;
  View* view_;
  WindowSession* windowSession_;
  ApplicationEventDispatcherImpl* application_;
  QPointer<QWidget> mainForm_;
};

// "Work (2026-12-01 10-00)" gives "Work": a trailing part in brackets after a blank goes.
QString BackupNotebookName(const QString& fileName);

}  // namespace Kestrin
