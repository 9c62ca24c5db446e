#include "mainwindow/shared_main.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include "base/command_routing.h"
#include "base/misc_routines.h"
#include "base/modal_level.h"
#include "commands/main_form_collection.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/private_events.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/single_instance.h"

namespace Kestrin {
namespace {

TSharedMain* sharedMain = nullptr;

TSharedMain::Clock SteadyClock() {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  return [started] { return started->elapsed(); };
}

}  // namespace

TSharedMain* GetSharedMain() { return sharedMain; }

TSharedMain::TSharedMain(Clock clock) : clock_(clock ? std::move(clock) : SteadyClock()) {
  sharedMain = this;
  SetApplicationBucketSource([this] { return &bucket_; });
  SetActiveWindowSource([this]() -> CommandContainer* {
    return dynamic_cast<CommandContainer*>(GetActiveMainForm());
  });
  if (QCoreApplication* application = QCoreApplication::instance())
    application->installEventFilter(this);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                     &TSharedMain::CheckPendingExit);
  sessionEnd_ = std::make_unique<SessionEndWatcher>([this] { EndSession(); });
}

TSharedMain::~TSharedMain() {
  sessionEnd_.reset();
  server_.reset();
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeEventFilter(this);
  SetActiveWindowSource({});
  SetApplicationBucketSource({});
  sharedMain = nullptr;
}

bool TSharedMain::Listen() {
  server_ = std::make_unique<InstanceServer>(*this);
  return server_->Listen();
}

MainCore* TSharedMain::GetActiveMainForm() const {
  MainFormCollection* collection = GetMainFormCollection();
  if (collection == nullptr) return nullptr;
  const std::vector<MainFormEntry> windows = collection->GetAll();
  for (const QPointer<QWidget>& form : activation_) {
    if (form.isNull()) continue;
    for (const MainFormEntry& entry : windows) {
      MainCore* window = entry.Get();
      if (window != nullptr && window->GetForm() == form.data()) return window;
    }
  }
  for (const MainFormEntry& entry : windows) {
    if (MainCore* window = entry.Get()) return window;
  }
  return nullptr;
}

bool TSharedMain::CanExitNow() const {
  if (GetModalLevel() > 0) return false;
  if (MainFormCollection* collection = GetMainFormCollection()) {
    for (const MainFormEntry& entry : collection->GetAll()) {
      MainCore* window = entry.Get();
      if (window != nullptr && !window->GetForm()->isEnabled()) return false;
    }
  }
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions == nullptr || !sessions->IsClosingAny();
}

void TSharedMain::ExitRequest(bool mayWait) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  const bool closing = sessions != nullptr && sessions->IsClosingAny();
  if (CanExitNow()) {
    exitPending_ = false;
    // The exit command decides about unsaved work; until the program has one, the exit runs here.
    if (bucket_.Find("Application.Exit") != nullptr) {
      ExecuteCommand("Application.Exit", nullptr);
    } else {
      BeginApplicationExit();
    }
    return;
  }
  if (mayWait || closing) {
    if (exitPending_) return;
    exitPending_ = true;
    exitPendingSince_ = clock_();
    CreateExitingEvent();
    return;
  }
  PlayDefaultSystemSound();
}

void TSharedMain::CheckPendingExit() {
  if (!exitPending_) return;
  if (clock_() - exitPendingSince_ >= kPendingExitMs) {
    exitPending_ = false;
    if (!IsApplicationTerminating()) CloseExitingEvent();
    return;
  }
  if (CanExitNow()) QCoreApplication::postEvent(this, new PrivateMessageEvent(ExitRequestEvent, 1));
}

void TSharedMain::EndSession() {
  if (IsApplicationTerminating()) return;
  // Bounded: a window that refuses to close does not keep the session waiting.
  for (int i = 0; i < 16; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
  // Once the closed dialogs' own loops have returned.
  QMetaObject::invokeMethod(
      this,
      [] {
        if (!IsApplicationTerminating()) BeginApplicationExit();
      },
      Qt::QueuedConnection);
}

int32_t TSharedMain::Ping() {
  if (IsApplicationTerminating() || GetActiveMainForm() == nullptr) return 0;
  if (IsActiveWindowInTray()) {
    ShowActiveMainWindow();
  } else {
    ExecuteCommand("Application.NewWindow", nullptr);
  }
  return 1;
}

void TSharedMain::ToggleAutoPaste() {
  if (GetModalLevel() > 0) {
    PlayDefaultSystemSound();
    return;
  }
  ExecuteAndTrackCommand("Application.ToggleAutoPaste", nullptr);
}

void TSharedMain::QuickPaste() {
  if (!GetCommandState("Application.QuickPaste", nullptr).GetEnabled() || GetModalLevel() > 0) {
    PlayDefaultSystemSound();
    return;
  }
  ExecuteCommand("Application.QuickPaste", nullptr);
}

void TSharedMain::OnPostedMessage(InstanceMessage message, uint32_t parameter) {
  switch (message) {
    case ExitRequestMessage:
    case ToggleAutoPasteMessage:
    case QuickPasteMessage:
    case NewWindowMessage:
      QCoreApplication::postEvent(
          this, new PrivateMessageEvent(static_cast<PrivateMessage>(message), parameter));
      break;
    default:
      break;
  }
}

int32_t TSharedMain::OnSentMessage(InstanceMessage message) {
  switch (message) {
    case ActivateInstanceMessage:
      return Ping();
    case CanExitNowMessage:
      return CanExitNow() ? 1 : 0;
    default:
      return 0;
  }
}

bool TSharedMain::OnCopyData(uint32_t dataId, const QByteArray& data) {
  if (dataId != CommandTextData && dataId != JsonClipData) return false;
  if (IsApplicationTerminating()) return false;
  MainCore* window = GetActiveMainForm();
  if (window == nullptr) return false;
  QByteArray bytes = data;
  // Senders count the terminating zero in; the receiver gets the text alone.
  if (bytes.endsWith('\0')) bytes.chop(1);
  QCoreApplication::postEvent(
      window->GetForm(),
      new CopyDataEvent(dataId == CommandTextData ? CommandTextEvent : JsonClipEvent,
                        std::move(bytes)));
  return true;
}

bool TSharedMain::event(QEvent* event) {
  const int type = event->type();
  if (type == ExitRequestEvent || type == ToggleAutoPasteEvent || type == QuickPasteEvent ||
      type == NewWindowEvent) {
    const auto* message = static_cast<PrivateMessageEvent*>(event);
    if (type == ExitRequestEvent) {
      // A second request during the exit finds nothing to do.
      if (!IsApplicationTerminating()) ExitRequest(message->parameter == 1);
    } else if (!IsApplicationTerminating()) {
      if (type == ToggleAutoPasteEvent) ToggleAutoPaste();
      if (type == QuickPasteEvent) QuickPaste();
      if (type == NewWindowEvent) ExecuteCommand("Application.NewWindow", nullptr);
    }
    return true;
  }
  return QObject::event(event);
}

bool TSharedMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
    auto* form = static_cast<QWidget*>(watched);
    if (form->isWindow()) {
      std::erase_if(activation_, [form](const QPointer<QWidget>& known) {
        return known.isNull() || known.data() == form;
      });
      activation_.insert(activation_.begin(), QPointer<QWidget>(form));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Kestrin
