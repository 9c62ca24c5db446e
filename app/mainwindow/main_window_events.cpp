// The main window's messages and form events: closing, minimising and restoring, the first
// show, activation, the clip and reopen requests, and the opening of new and cloned windows.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindowStateChangeEvent>

#include "base/app_analytics.h"
#include "base/command_ids.h"
#include "base/modal_level.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core.h"
#include "commands/tip_dialog.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/formatting_controls.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/main_window_impl.h"
#include "mainwindow/main_window_shared.h"
#include "mainwindow/main_window_views.h"
#include "mainwindow/private_events.h"
#include "mainwindow/run_time_menus.h"
#include "sessions/outline_session.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/app_update.h"
#include "widgets/popup_edit.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

bool IsOwnModalFormActive() { return QApplication::activeModalWidget() != nullptr; }

}  // namespace

void RunViewMessageAction(View& view) {
  OutlineSession* outline = view.GetOutlineSession();
  if (view.GetCoreSession()->IsBackup())
    view.Execute(CommandIds::View::RestoreBackup, nullptr);
  else if (view.IsInDeletedItemsSectionGroup())
    view.Execute(CommandIds::View::EmptyTrash, nullptr);
  else if (outline != nullptr && outline->HasNoteId())
    view.Execute(CommandIds::View::ToggleHoist, nullptr);
}

namespace {

int MainWindowCount() {
  MainFormCollection* collection = GetMainFormCollection();
  return collection == nullptr ? 0 : collection->GetCount();
}

bool IsCtrlHeld() {
  return ((QGuiApplication::queryKeyboardModifiers() | QGuiApplication::keyboardModifiers()) &
          Qt::ControlModifier) != 0;
}

// The same request File > Exit and the system's signals post: the hidden application object
// runs the exit once no handler below waits in a loop of its own.
void Exit() {
  // The request is one of the application object's private events; a stand-in takes none.
  if (GetSharedMainForm() != nullptr) {
    GetSharedMainCore()->PostExitRequest(false);
  } else if (GetCommandState(CommandIds::Application::Exit, nullptr).IsKnown()) {
    ExecuteAndTrackCommand(CommandIds::Application::Exit, nullptr);
  } else if (!IsApplicationTerminating()) {
    BeginApplicationExit();
  }
}

}  // namespace

bool TMain::event(QEvent* event) {
  const int type = event->type();
  switch (type) {
    case CommandTextEvent:
    case JsonClipEvent:
      HandleClip(event);
      return true;
    case CloseDropDownAndEnterEvent:
    case CloseDropDownEvent: {
      const auto* message = static_cast<WidgetsEvent*>(event);
      auto* edit = dynamic_cast<PopupEdit*>(message->first.data());
      if (edit == nullptr || !edit->IsPopupOpen()) return true;
      edit->ClosePopup();
      if (type == CloseDropDownEvent) {
        edit->setFocus();
      } else if (message->second) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(message->second.data(), &enter);
      }
      return true;
    }
    case FocusEditAfterPopupEvent: {
      const auto* message = static_cast<WidgetsEvent*>(event);
      QWidget* focused = QApplication::focusWidget();
      if (message->first && message->second && focused != nullptr &&
          message->first->isAncestorOf(focused))
        message->second->setFocus();
      return true;
    }
    case HiddenToTrayEvent:
      HideToTray();
      return true;
    case ActivateSectionViewEvent: {
      const auto* message = static_cast<UuidEvent*>(event);
      if (View* active = impl_->window_->GetActiveView())
        if (View* view =
                impl_->window_->FindSectionView(active->GetCoreSession(), message->id.Get()))
          impl_->window_->ActivateView(view);
      return true;
    }
    case ReopenNotebookEvent: {
      const auto* message = static_cast<TextEvent*>(event);
      if (IsOwnModalFormActive() || !impl_->parts_.reopenNotebook) return true;
      // A notebook that is not open (another window may have reopened it already) stays as it is.
      if (!IsNotebookFileOpen(message->text)) return true;
      impl_->parts_.reopenNotebook(message->text);
      return true;
    }
    case SaveColumnLayoutEvent:
      if (View* active = impl_->window_->GetActiveView())
        if (ViewFrameCore* frame = active->GetFrameCore()) frame->SaveColumnLayout();
      return true;
    case TabDoubleClickedEvent:
      if (impl_->views_ != nullptr)
        impl_->views_->OnTabDoubleClicked(
            static_cast<int>(static_cast<PrivateMessageEvent*>(event)->parameter));
      return true;
    case ViewMessageActionEvent: {
      // Not while this window's modal form or in-place editor holds the input.
      if (IsOwnModalFormActive() || core_->IsViewInputSuspended()) return true;
      if (View* view = impl_->window_->FindView(
              static_cast<int>(static_cast<PrivateMessageEvent*>(event)->parameter)))
        RunViewMessageAction(*view);
      return true;
    }
    case UpdateViewTabsEvent:
      if (impl_->views_ != nullptr) impl_->views_->ScrollToActiveTab();
      return true;
    case WindowDeactivatedEvent:
      // The page is asked for its text without waiting, so leaving the window loses no edit.
      if (ViewFrameCore* frame = core_->GetActiveViewFrame()) frame->RequestNoteSave();
      return true;
    case CloseWindowEvent:
      CloseForm();
      return true;
    case ShowInstructionsEvent:
      LayoutInstructions();
      return true;
    case QEvent::WindowActivate:
      if (impl_->hiding_) return BaseFormOf<QMainWindow>::event(event);
      if (QObject* shared = GetSharedMainForm())
        QCoreApplication::postEvent(shared, new PrivateMessageEvent(MainWindowActivatedEvent, 0));
      break;
    case QEvent::WindowDeactivate:
      if (!impl_->hiding_)
        QCoreApplication::postEvent(this, new PrivateMessageEvent(WindowDeactivatedEvent, 0));
      break;
    case QEvent::WinIdChange:
      // The first browser view makes Qt create the window anew, and the new window comes back
      // from the window manager as a normal one: the state the window had is asked for again.
      if (isVisible())
        impl_->keptState_ = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
      break;
    default:
      if (type >= QEvent::User && impl_->parts_.messages && impl_->parts_.messages(*this, event))
        return true;
      break;
  }
  return BaseFormOf<QMainWindow>::event(event);
}

void TMain::HandleClip(const QEvent* event) {
  const auto* clip = static_cast<const CopyDataEvent*>(event);
  // The bytes go with the event whatever happens here.
  if (IsApplicationTerminating()) return;
  const QString text = QString::fromUtf8(clip->bytes);
  const ClipHandler& handler = event->type() == PrivateEventType(CommandTextEvent)
                                   ? impl_->parts_.fieldsClip
                                   : impl_->parts_.jsonClip;
  if (handler) handler(*core_, text);
  // No command holds the pseudo identifier: this only records its usage event.
  ExecuteAndTrackCommand(CommandIds::Pseudo::SendToApp, nullptr);
}

bool TMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == impl_->instructionsPanel_ || watched == impl_->clientPanel_ ||
        impl_->instructionLabels_.contains(watched)) {
      if (!impl_->instructionsPanel_->isHidden())
        ExecuteAndTrackCommand(CommandIds::Application::NewNotebook, nullptr);
      return false;
    }
  }
  if (watched == impl_->clientPanel_) {
    if (event->type() == QEvent::Resize) {
      CenterInstructions();
    } else if (event->type() == QEvent::ChildAdded) {
      // A view frame now covers the panel: its instructions no longer apply nor take clicks.
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child != impl_->instructionsPanel_ && child->isWidgetType())
        impl_->instructionsPanel_->hide();
    } else if (event->type() == QEvent::ChildRemoved) {
      // Shown again only once the window has no views left.
      QCoreApplication::postEvent(this, new PrivateMessageEvent(ShowInstructionsEvent, 0));
    }
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      watched == impl_->statusPanels_[kPerspectivePanel]) {
    impl_->runTimeMenus_->OnPerspectivePanelClicked(
        static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    return true;
  }
  if (event->type() == QEvent::MouseButtonDblClick &&
      watched == impl_->statusPanels_[kRemindersPanel]) {
    if (QAction* reminders = FindAction(QStringLiteral("ViewReminderWindow"))) reminders->trigger();
    return true;
  }
  return BaseFormOf<QMainWindow>::eventFilter(watched, event);
}

void TMain::showEvent(QShowEvent* event) {
  impl_->showing_ = true;
  BaseFormOf<QMainWindow>::showEvent(event);
  impl_->showing_ = false;
  if (impl_->firstShow_) FirstShow();
}

void TMain::FirstShow() {
  impl_->firstShow_ = false;
  impl_->formatting_->LoadRememberedColors();
  if (MainWindowOptions().alwaysOnTop) SetFormTopMost(this, true);
  QCoreApplication::postEvent(this, new PrivateMessageEvent(UpdateViewTabsEvent, 0));
  QCoreApplication::postEvent(this, new PrivateMessageEvent(ShowInstructionsEvent, 0));
}

void TMain::LayoutInstructions() {
  if (!impl_->window_->GetViews().empty()) return;
  int widest = 0;
  for (QLabel* label : impl_->instructionLabels_)
    widest = std::max(widest, label->sizeHint().width());
  impl_->instructionsPanel_->setMinimumWidth(widest);
  impl_->instructionsPanel_->adjustSize();
  CenterInstructions();
  impl_->instructionsPanel_->lower();
  impl_->instructionsPanel_->show();
}

void TMain::CenterInstructions() {
  impl_->instructionsPanel_->move(
      (impl_->clientPanel_->width() - impl_->instructionsPanel_->width()) / 2,
      (impl_->clientPanel_->height() - impl_->instructionsPanel_->height()) / 2);
}

void TMain::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (!event->spontaneous()) {
    CloseForm();
    return;
  }
  RequestClose(IsCtrlHeld());
}

void TMain::RequestClose(bool ctrlHeld) {
  if (MainWindowCount() < 2) {
    if (MainWindowOptions().GetMinimizeOnClose() && !ctrlHeld) {
      // Without a tray there is no way back from a hidden window: it is minimised instead, and
      // the tip about the tray would be wrong.
      if (QSystemTrayIcon::isSystemTrayAvailable()) ShowTip(kMinimizeTip);
      // This window's close button: it is the one that goes.
      showMinimized();
      QCoreApplication::postEvent(this, new PrivateMessageEvent(HiddenToTrayEvent, 0));
    } else {
      Exit();
    }
    return;
  }
  if (IsAppUpdating()) return;
  CloseForm();
}

void TMain::CloseForm() {
  if (impl_->hiding_) return;
  if (impl_->findDialog_) {
    impl_->findDialog_->close();
    impl_->findDialog_->deleteLater();
    impl_->findDialog_ = nullptr;
  }
  HideWindow();
  if (MainFormCollection* collection = GetMainFormCollection()) collection->Remove(core_.get());
  for (View* view : impl_->window_->GetViews()) impl_->window_->GetViewManager()->CloseView(view);
  deleteLater();
}

void TMain::HideWindow() {
  impl_->hiding_ = true;
  hide();
}

void TMain::HideToTray() {
  // Without a tray the window stays minimised, the user's way back.
  if (QSystemTrayIcon::isSystemTrayAvailable()) hide();
  if (ViewFrameCore* frame = core_->GetActiveViewFrame()) frame->SaveNoteIfModified();
  if (theApp != nullptr)
    theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnMainWindowHidden, EventArgs());
}

void TMain::changeEvent(QEvent* event) {
  BaseFormOf<QMainWindow>::changeEvent(event);
  // The pickers' glyphs are inked in the palette's text colour: a new skin draws them again.
  if (event->type() == QEvent::PaletteChange && impl_->formatting_ != nullptr)
    impl_->formatting_->UpdateGalleries();
  if (event->type() != QEvent::WindowStateChange) return;
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if (impl_->keptState_ != Qt::WindowNoState && event->spontaneous()) {
    const Qt::WindowStates lost = impl_->keptState_ & ~windowState();
    impl_->keptState_ = Qt::WindowNoState;
    if (lost != Qt::WindowNoState && !isMinimized()) {
      setWindowState(windowState() | lost);
      return;
    }
  }
  const bool wasMinimized = (change->oldState() & Qt::WindowMinimized) != 0;
  if (isMinimized() && !wasMinimized && event->spontaneous()) {
    // Minimised by the desktop: the window's other forms go with it, as the window's own
    // minimise does.
    if (View* view = impl_->window_->GetActiveView())
      if (ViewFrameCore* frame = view->GetFrameCore()) frame->CommitPendingEdits();
    core_->HidePopupEditors();
    impl_->visibility_.SetOtherWindowsVisible(false);
  } else if (!isMinimized() && wasMinimized && event->spontaneous() && !impl_->restoring_) {
    impl_->visibility_.SetOtherWindowsVisible(true);
  }
}

Window* MainWindowCore::CloneWindow() { return CloneMainWindow(form_)->Core().GetWindow(); }

TMain* CreateMainWindow(const ProgramRegistry* registry) {
  auto* window =
      new TMain(MakeWindowSessionStores(), std::make_unique<WindowSession>(), nullptr, registry);
  if (MainFormCollection* collection = GetMainFormCollection()) collection->Add(&window->Core());
  return window;
}

void FreeMainWindows() {
  MainFormCollection* collection = GetMainFormCollection();
  if (collection == nullptr) return;
  for (const MainFormEntry& entry : collection->GetAll()) {
    MainCore* window = entry.Get();
    if (window == nullptr) continue;
    QWidget* form = window->GetForm();
    collection->Remove(window);
    delete form;
  }
}

TMain* CloneMainWindow(TMain& source) {
  auto session = std::make_unique<WindowSession>();
  session->CopyFrom(*source.Core().GetWindowSession());
  WindowSessionStoresPtr stores = CopyWindowSessionStores(source.Core().GetSessionStores());
  auto* window = new TMain(std::move(stores), std::move(session), &source, source.GetRegistry());
  if (MainFormCollection* collection = GetMainFormCollection()) collection->Add(&window->Core());

  const FormPlacement placement = GetFormPlacement(&source);
  const double scale = source.GetScaleFactor().Ratio();
  const bool maximized = !placement.maximized.IsNull() && placement.maximized.GetValue();
  const QRect normal(placement.left.ToPixels(scale), placement.top.ToPixels(scale),
                     placement.GetWidth().ToPixels(scale), placement.GetHeight().ToPixels(scale));
  if (source.isMinimized() || source.isHidden()) {
    QScreen* screen =
        source.screen() != nullptr ? source.screen() : QGuiApplication::primaryScreen();
    QRect centred(QPoint(0, 0), normal.size());
    if (screen != nullptr) centred.moveCenter(screen->availableGeometry().center());
    window->setGeometry(centred);
    if (maximized) {
      window->showMaximized();
    } else {
      window->show();
    }
  } else if (source.isMaximized()) {
    window->setGeometry(normal);
    window->showMaximized();
  } else {
    const int offset = DIP(kCloneOffset).ToPixels(scale);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setGeometry(source.geometry().translated(offset, offset));
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  return window;
}

}  // namespace Kestrin
