#include "mainwindow/shared_main.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QUrl>

#include "base/app_analytics.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/fixed_names.h"
#include "base/misc_routines.h"
#include "base/modal_level.h"
#include "commands/app_link_navigation.h"
#include "commands/application_theme.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/window.h"
#include "commands/window_form.h"
#include "commands/window_popups.h"
#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "interop/core_links.h"
#include "logging/poco_logger.h"
#include "mainwindow/application_exit.h"
#include "mainwindow/application_hook.h"
#include "mainwindow/crash_report.h"
#include "mainwindow/global_hot_keys.h"
#include "mainwindow/main_window.h"
#include "mainwindow/main_window_parts.h"
#include "mainwindow/portal_settings.h"
#include "mainwindow/private_events.h"
#include "mainwindow/tray.h"
#include "platform/command_line.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "sessions/undo_service.h"
#include "sessions/view.h"
#include "settings/native_messaging.h"
#include "settings/options.h"
#include "settings/shortcut_manager.h"
#include "startup/app.h"
#include "startup/guarded_application.h"
#include "startup/single_instance.h"
#include "widgets/app_update.h"
#include "widgets/form_placement.h"
#include "widgets/launcher.h"
#include "widgets/look_and_feel.h"
#include "widgets/skin.h"
#include "widgets/system_hot_keys.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

TSharedMain::Clock SteadyClock() {
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  return [started] { return started->elapsed(); };
}

std::vector<MainFormEntry> MainWindows() {
  MainFormCollection* collection = GetMainFormCollection();
  return collection == nullptr ? std::vector<MainFormEntry>() : collection->GetAll();
}

// The link or the notebook file the start was given; a missing notebook file is made.
void OpenStartArgument() {
  const QString argument = FindFirstNonSwitchArgument();
  if (argument.isEmpty()) return;
  const QString link = FindFirstAppLinkArgument();
  if (!link.isEmpty()) {
    OpenAppLinkInActiveWindow(link);
    return;
  }
  OpenOrCreateNotebookFile(QDir::cleanPath(QDir::current().absoluteFilePath(argument)), true,
                           QString());
}

int CountMessageLog() {
  MessageLogStore* store = GetMessageLogStore();
  return store == nullptr ? -1 : store->Count();
}

QString ClipboardBusyText() {
  return QStringLiteral(
      "Another program is using the clipboard. Please try again in a moment.\r\n\r\n"
      "If you were cutting text, use Undo to restore it.");
}

}  // namespace

TSharedMain::TSharedMain(Clock clock) : TSharedMain(Parts{std::move(clock), {}, nullptr, {}}) {}

TSharedMain::TSharedMain(Parts parts)
    : clock_(parts.clock ? std::move(parts.clock) : SteadyClock()), registry_(parts.registry) {
  trayView_ = std::make_unique<TraybarViewImpl>();
  trayPresenter_ = std::make_unique<TraybarPresenter>(*trayView_, session_, GetOptions());
  QObject::connect(&trayView_->GetTrayIcon(), &QSystemTrayIcon::activated, this,
                   &TSharedMain::OnTrayActivated);
  shortcuts_ = std::make_unique<GlobalShortcutManager>(
      [this]() -> ShortcutManager* {
        WindowToolbars* window = RoleOf<WindowToolbars>(GetActiveMainForm());
        return window == nullptr ? nullptr : window->GetShortcutManager();
      },
      [] {
        std::vector<ShortcutManager*> managers;
        for (const MainFormEntry& entry : MainWindows())
          if (WindowToolbars* window = RoleOf<WindowToolbars>(entry.Get()))
            if (ShortcutManager* manager = window->GetShortcutManager())
              managers.push_back(manager);
        return managers;
      });
  idle_ = std::make_unique<IdleTimers>(
      parts.timers ? parts.timers : QtTimerFactory(),
      IdleTimers::Hooks{&CountMessageLog, parts.checkDueReminders, {}});
  hook_ = std::make_unique<ApplicationEventHook>(ApplicationEventHook::Hooks{
      [this] { return RoleOf<WindowPopups>(GetActiveMainForm()); },
      [this] { return GetShortcutManager(); }, [this] { idle_->OnUserInput(); }});

  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->installEventFilter(this);
    application->installEventFilter(hook_.get());
  }
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                     &TSharedMain::OnEventLoopIdle);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    QObject::connect(clipboard, &QClipboard::dataChanged, this, &TSharedMain::OnClipboardChanged);
  sessionEnd_ = std::make_unique<SessionEndWatcher>([this] { EndSession(); });
  portalSettings_ = std::make_unique<PortalSettingsWatcher>(QDBusConnection::sessionBus(),
                                                            [this] { OnColorSchemeChanged(); });

  if (parts.hotKeys == nullptr) {
    systemHotKeys_ = std::make_unique<SystemHotKeys>([](int id) { HandleHotKey(id); });
    ownRegistrar_ = MakeSystemHotKeyRegistrar(*systemHotKeys_);
    parts.hotKeys = ownRegistrar_.get();
  }
  hotKeys_ = std::make_unique<GlobalHotKeys>(*parts.hotKeys);
  if (Options* options = GetOptions()) hotKeys_->Register(*options);
  InstallCrashHandlers(GetCrashReportFolder());
}

TSharedMain::~TSharedMain() {
  FormDestroy();
  UninstallCrashHandlers();
  hotKeys_.reset();
  ownRegistrar_.reset();
  systemHotKeys_.reset();
  portalSettings_.reset();
  sessionEnd_.reset();
  server_.reset();
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeEventFilter(hook_.get());
    application->removeEventFilter(this);
  }
  hook_.reset();
  idle_.reset();
  shortcuts_.reset();
  trayPresenter_.reset();
  trayView_.reset();
}

void TSharedMain::FormCreate() {
  Options* options = GetOptions();
  MainFormCollection* collection = GetMainFormCollection();
  const std::vector<MainWindowMaker> makers = GetRegistry().Items<MainWindowMaker>();
  if (!makers.empty() && makers.back().make && collection != nullptr) {
    if (MainCore* window = makers.back().make(*this)) {
      collection->Add(window);
      QWidget* form = RoleOf<MainWindowRole>(window)->GetForm();
      if (options != nullptr) options->RestoreFormPlacement(form, QStringLiteral("Main"));
      form->show();
    }
  }
  if (theApp != nullptr)
    theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnApplicationStarted,
                                        EventArgs());
  if (GetActiveMainForm() != nullptr) {
    // Before the welcome wizard, whose modal loop would otherwise run the opening.
    OpenStartArgument();
  }
  const bool firstRun = IsFirstRun();
  if (firstRun) {
    // The page that ships with the program: it opens without a network, and always exists. The
    // open-address command takes web addresses alone, so the program's own file goes straight out.
    OpenWithShell(QUrl::fromLocalFile(GetShippedFilePath(GettingStartedFileName.toString(),
                                                         ShippedFolder::Documents))
                      .toString(),
                  DesktopLauncherOf(GetRegistry()));
    // Saved with the settings, so the next start is no first run.
    options->firstRun = false;
  }
  if (firstRun && options->importLegacyTopics) {
    ExecuteCommand(CommandIds::Application::ImportLegacyTopics, nullptr);
  } else if (GetActiveMainForm() != nullptr &&
             GetCommandLineArguments().contains(QStringLiteral("/m"), Qt::CaseInsensitive)) {
    if (options != nullptr && options->GetMinimizeOnClose()) {
      HideActiveWindowToTray();
    } else {
      MinimizeActiveWindow();
    }
  }
  const bool welcome = options != nullptr && options->showWelcome;
  if (welcome) ExecuteCommand(CommandIds::Application::Welcome, nullptr);
  // What the first start and the welcome's answer changed is kept at once: a start after a kill
  // is no first start again, and shows the welcome only when the person asked for it.
  if ((firstRun || welcome) && options != nullptr) options->SaveSettingsJson();
}

void TSharedMain::FormDestroy() {
  if (formDestroyed_) return;
  formDestroyed_ = true;
  hotKeys_->Unregister();
  if (theApp != nullptr && theApp->IsPortable()) UnregisterNativeMessagingHosts();
}

bool TSharedMain::Listen() {
  server_ = std::make_unique<InstanceServer>(*this);
  return server_->Listen();
}

void TSharedMain::ReregisterHotKeys() {
  if (Options* options = GetOptions()) hotKeys_->Reregister(*options);
}

void TSharedMain::UnregisterHotKeys() { hotKeys_->Unregister(); }

bool TSharedMain::IsTerminating() const { return IsApplicationTerminating(); }

void TSharedMain::PostExitRequest(bool mayWait) {
  QCoreApplication::postEvent(this, new PrivateMessageEvent(ExitRequestEvent, mayWait ? 1 : 0));
}

void TSharedMain::BeginExit() { BeginApplicationExit(); }

void TSharedMain::PostNotification(const QString& title, const QString& text, int kind) {
  QCoreApplication::postEvent(this, new NotificationEvent(TrayNotification{title, text, kind}));
}

void TSharedMain::SetDueReminderCheck(std::function<void()> check) {
  idle_->SetCheckDueReminders(std::move(check));
}

void TSharedMain::StartTrayNotification() {
  if (trayPresenter_ != nullptr) trayPresenter_->StartNotification();
}

void TSharedMain::PrepareViewFrame(MainCore* window) {
  TMain* main = MainWindowOf(window);
  if (main == nullptr) return;
  if (const ViewFramePreparer& prepare = main->GetParts().viewFrames.prepare) prepare(window);
}

// --- The active main window

MainCore* TSharedMain::GetActiveMainForm() const {
  const std::vector<MainFormEntry> windows = MainWindows();
  for (const QPointer<QWidget>& form : activation_) {
    if (form.isNull()) continue;
    for (const MainFormEntry& entry : windows) {
      MainCore* window = entry.Get();
      if (window != nullptr && RoleOf<MainWindowRole>(window)->GetForm() == form.data())
        return window;
    }
  }
  for (const MainFormEntry& entry : windows) {
    if (MainCore* window = entry.Get()) return window;
  }
  return nullptr;
}

bool TSharedMain::IsApplicationForeground() const { return IsOwnProcessForeground(); }

bool TSharedMain::IsActiveWindowMinimized() const {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
  if (window == nullptr) return false;
  // A window hidden to the tray before the window manager iconified it comes back withdrawn, its
  // minimised state dropped: out of sight is what counts.
  if (const QWidget* form = window->GetForm(); form != nullptr && !form->isVisible()) return true;
  if (Window* own = window->GetWindow()) return own->IsMinimized();
  return window->GetForm()->isMinimized();
}

bool TSharedMain::IsActiveWindowInTray() const {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
  return window != nullptr && IsActiveWindowMinimized() && !window->GetForm()->isVisible();
}

void TSharedMain::BringActiveWindowToFront() {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
  if (window == nullptr) return;
  if (Window* own = window->GetWindow()) {
    own->BringToFront();
    return;
  }
  QWidget* form = window->GetForm();
  if (!form->isVisible() || !form->isEnabled()) return;
  form->raise();
  form->activateWindow();
}

void TSharedMain::MinimizeActiveWindow() {
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
  if (window == nullptr) return;
  if (Window* own = window->GetWindow()) {
    own->Minimize();
    return;
  }
  QWidget* form = window->GetForm();
  if (!form->isMinimized()) form->showMinimized();
}

void TSharedMain::ShowActiveWindow() {
  WindowForm* window = RoleOf<WindowForm>(GetActiveMainForm());
  if (window == nullptr) return;
  window->Show();
  BringActiveWindowToFront();
}

QString TSharedMain::GetSkinName() const {
  const Skin* skin = GetActiveSkin();
  return skin == nullptr ? QString() : skin->name;
}

void TSharedMain::SetSkinName(const QString& name) {
  if (name == GetSkinName()) return;
  std::unique_ptr<Skin> skin = CreateBuiltInSkin(name);
  if (skin == nullptr) return;
  SetActiveSkin(std::move(skin));
  EnhanceCurrentSkin();
}

void TSharedMain::SynchronizeToolbarLayout(WindowToolbars* source) {
  if (synchronizingToolbars_ || source == nullptr) return;
  synchronizingToolbars_ = true;
  // The applied layouts report changes of their own; the flag keeps them from starting again.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{synchronizingToolbars_};
  const QByteArray layout = source->SaveToolbarLayout();
  for (const MainFormEntry& entry : MainWindows()) {
    WindowToolbars* window = RoleOf<WindowToolbars>(entry.Get());
    if (window != nullptr && window != source) window->ApplyToolbarLayout(layout);
  }
}

void TSharedMain::CollectActionDefaults(const std::vector<ActionDefault>& actions) {
  if (actionDefaultsCollected_) return;
  for (const ActionDefault& action : actions) {
    if (action.id.isEmpty()) continue;
    if (!action.caption.isEmpty()) defaultCaptions_.emplace(action.id, action.caption);
    if (action.imageIndex >= 0) defaultImageIndexes_.emplace(action.id, action.imageIndex);
  }
  actionDefaultsCollected_ = true;
}

QString TSharedMain::GetDefaultCaption(const QString& id) const {
  const auto found = defaultCaptions_.find(id);
  return found == defaultCaptions_.end() ? QString() : found->second;
}

int TSharedMain::GetDefaultImageIndex(const QString& id) const {
  const auto found = defaultImageIndexes_.find(id);
  return found == defaultImageIndexes_.end() ? -1 : found->second;
}

NotebookSessionStore* TSharedMain::GetNotebookSessions() { return GetNotebookSessionStore(); }

ShortcutManager* TSharedMain::GetShortcutManager() { return shortcuts_.get(); }

TraybarView* TSharedMain::GetTraybarView() { return trayView_.get(); }

AppAnalyticsClient* TSharedMain::GetAnalyticsClient() {
  return theApp == nullptr ? nullptr : theApp->GetAnalyticsClient();
}

QFont TSharedMain::GetPrintHeaderFont() const { return QFont(QStringLiteral("Arial"), 10); }

// --- Exit requests

bool TSharedMain::CanExitNow() const { return CanExitAtDepth(1); }

bool TSharedMain::CanExitAtDepth(int outermostDepth) const {
  // The exit frees the windows: under a handler that waits with a loop of its own (for the
  // editor page's save, say) they would go from under it.
  if (GetEventDepth() > outermostDepth) return false;
  if (GetModalLevel() > 0) return false;
  for (const MainFormEntry& entry : MainWindows()) {
    MainWindowRole* window = RoleOf<MainWindowRole>(entry.Get());
    if (window != nullptr && !window->GetForm()->isEnabled()) return false;
  }
  if (IsAppUpdating()) return false;
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  return sessions == nullptr || !sessions->IsClosingAny();
}

void TSharedMain::ExitRequest(bool mayWait) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  const bool closing = sessions != nullptr && sessions->IsClosingAny();
  if (CanExitNow()) {
    exitPending_ = false;
    // The exit command decides about unsaved work; until the program has one, the exit runs here.
    if (bucket_.Find(CommandIds::Application::Exit) != nullptr) {
      ExecuteCommand(CommandIds::Application::Exit, nullptr);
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
  // The idle step runs outside any handler.
  if (CanExitAtDepth(0)) PostExitRequest(true);
}

void TSharedMain::OnEventLoopIdle() {
  CheckPendingExit();
  idle_->OnEventLoopIdle();
}

void TSharedMain::EndSession() {
  // Nobody answers from here on: the exit keeps what it cannot store instead of asking.
  MarkExitUnattended();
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
  // The exit under way goes on once its message (the one a dialog closed above held) returns.
  if (IsApplicationTerminating()) return;
  // The user sees the program that is closing.
  if (IsActiveWindowInTray()) ShowActiveWindow();
  // Runs once the closed dialogs' loops and any wait below this handler have returned.
  PostExitRequest(true);
}

// --- Requests of other processes

int32_t TSharedMain::Ping() {
  if (IsApplicationTerminating() || GetActiveMainForm() == nullptr) return 0;
  if (IsActiveWindowInTray()) {
    ShowActiveMainWindow();
  } else {
    ExecuteCommand(CommandIds::Application::NewWindow, nullptr);
  }
  return 1;
}

void TSharedMain::ToggleAutoPaste() {
  if (GetModalLevel() > 0) {
    PlayDefaultSystemSound();
    return;
  }
  ExecuteAndTrackCommand(CommandIds::Application::ToggleAutoPaste, nullptr);
}

void TSharedMain::QuickPaste() {
  if (!GetCommandState(CommandIds::Application::QuickPaste, nullptr).GetEnabled() ||
      GetModalLevel() > 0) {
    PlayDefaultSystemSound();
    return;
  }
  ExecuteCommand(CommandIds::Application::QuickPaste, nullptr);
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
  MainWindowRole* window = RoleOf<MainWindowRole>(GetActiveMainForm());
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

// --- System notifications

void TSharedMain::OnClipboardChanged() {
  if (IsApplicationTerminating() || theApp == nullptr) return;
  theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnClipboardChanged, EventArgs());
}

void TSharedMain::OnColorSchemeChanged() { FollowSystemThemeMode(); }

void TSharedMain::OnEventException(std::exception_ptr exception) {
  if (IsClipboardException(exception)) {
    if (theApp != nullptr) theApp->ShowError(ClipboardBusyText());
    return;
  }
  // The report names the exception's type; the person reads its message.
  const QString message = DescribeExceptionForUser(exception);
  // A refused write found again by a repaint or a screen reader's question says what the person
  // was told last: told again, it would come back each time its box closes and the window
  // repaints. What the person does, and what the program does for it, is told.
  const bool storage = IsStorageFailureException(exception);
  if (storage && IsHandlingScreensQuestion() && message == lastToldStorageFailure_) {
    try {
      std::rethrow_exception(exception);
    } catch (...) {
      LogCurrentException("A refused write found again", __FILE__, __LINE__);
    }
    return;
  }
  lastToldStorageFailure_ = storage ? message : QString();
  WriteCrashReport(GetCrashReportFolder(), DescribeException(exception));
  if (theApp == nullptr) return;
  // A write the notebook refused is told beside the work, as the editor's own refusals are: a
  // modal box takes the next key typed, closing unread, and holds every message already told
  // aside out of reach until it is answered. One that says the same as a box aside is that box.
  // Once the exit has begun the windows are going: the person reads it before the end.
  if (storage && !IsApplicationTerminating())
    ShowErrorAside(message);
  else
    theApp->ShowError(message);
}

void TSharedMain::OnTrayActivated(QSystemTrayIcon::ActivationReason reason) {
  if (IsApplicationTerminating() || GetActiveMainForm() == nullptr) return;
  // Each click shows or hides: a second click soon after the first arrives as a double click.
  if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
    if (!IsActiveWindowMinimized()) {
      MinimizeActiveWindow();
      Options* options = GetOptions();
      if (options != nullptr && options->GetMinimizeOnClose()) HideActiveWindowToTray();
    } else {
      ShowActiveWindow();
    }
  } else if (reason == QSystemTrayIcon::Context) {
    if (QMenu* menu = RoleOf<WindowPopups>(GetActiveMainForm())->GetTrayMenu())
      menu->popup(QCursor::pos());
  }
}

// --- Private events

bool TSharedMain::event(QEvent* event) {
  const int type = event->type();
  switch (type) {
    case ExitRequestEvent:
    case ToggleAutoPasteEvent:
    case QuickPasteEvent:
    case NewWindowEvent: {
      const auto* message = static_cast<PrivateMessageEvent*>(event);
      if (type == ExitRequestEvent) {
        // A second request during the exit finds nothing to do.
        if (!IsApplicationTerminating()) ExitRequest(message->parameter == 1);
      } else if (!IsApplicationTerminating()) {
        if (type == ToggleAutoPasteEvent) ToggleAutoPaste();
        if (type == QuickPasteEvent) QuickPaste();
        if (type == NewWindowEvent) ExecuteCommand(CommandIds::Application::NewWindow, nullptr);
      }
      return true;
    }
    case NotebookSessionEvent:
      if (OpenCoreSessions* sessions = GetOpenCoreSessions())
        // The notebook may have closed while a refresh of it waited for the keys to rest.
        if (const SessionId id = static_cast<PrivateMessageEvent*>(event)->parameter;
            sessions->Contains(id))
          sessions->NotifySession(id);
      return true;
    case ShowNotificationEvent: {
      // The record goes with the event, shown or not.
      auto* notification = static_cast<NotificationEvent*>(event);
      if (notification->notification) trayView_->ShowBalloon(*notification->notification);
      return true;
    }
    case ActivateWindowEvent: {
      const int id = static_cast<int>(static_cast<PrivateMessageEvent*>(event)->parameter);
      for (const MainFormEntry& entry : MainWindows()) {
        MainWindowRole* window = RoleOf<MainWindowRole>(entry.Get());
        Window* own = window == nullptr ? nullptr : window->GetWindow();
        if (own != nullptr && own->GetId() == id) {
          own->Show();
          own->Activate();
          break;
        }
      }
      return true;
    }
    case WorkspaceRestoredEvent:
      if (AppAnalyticsClient* client = GetAnalyticsClient())
        TrackWorkspaceRestored(*client, GetRegistry());
      return true;
    case RevisionGroupRedoneEvent:
    case RevisionGroupUndoneEvent: {
      auto* step = static_cast<RevisionStepEvent*>(event);
      // The identifier is freed with the event, however the listeners end.
      const CoreUuidPtr groupId = step->TakeActionId();
      if (groupId) {
        const GroupRevisionEventArgs args(*groupId, step->GetSessionId());
        workspaceEvents_.Raise(type == RevisionGroupRedoneEvent
                                   ? &WorkspaceEventListener::OnRevisionGroupRedone
                                   : &WorkspaceEventListener::OnRevisionGroupUndone,
                               args);
      }
      return true;
    }
    case MainWindowActivatedEvent:
      for (const MainFormEntry& entry : MainWindows())
        if (WindowPopups* window = RoleOf<WindowPopups>(entry.Get())) window->HidePopups();
      return true;
    default:
      return QObject::event(event);
  }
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
  } else if (event->type() == QEvent::ApplicationDeactivate) {
    if (WindowPopups* window = RoleOf<WindowPopups>(GetActiveMainForm())) window->HidePopups();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Kestrin
