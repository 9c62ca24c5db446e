/*
 * Runs modal dialogs on the caller's stack and turns their result codes into settings, commands,
 * links or window requests. The options, shared core, sessions and application object are looked
 * up when needed, and most of those lookups allow for null, so a part that is absent is skipped.
 * The section chooser is filled from the open sessions, hands back only ids, and
 * SelectSendToSection resolves them again before it builds a link; the options dialog reaches the
 * same path through ChooseSendToSection. The reconnect check loops between the entity manager and
 * a question, then passes the outcome to the main windows as posted requests.
 */
#include "commands/application_options.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "api/collections.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_ids.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/html_text.h"
#include "base/ui_texts.h"
#include "commands/application_commands.h"
#include "commands/application_windows.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core.h"
#include "commands/welcome_dialog.h"
#include "commands/window_requests.h"
#include "commands/window_roles.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "options/options_dialog.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_session_collection.h"
#include "sessions/open_core_sessions.h"
#include "sessions/schema_monitor_service.h"
#include "sessions/sessions_registration.h"
#include "settings/options.h"
#include "startup/app.h"
#include "startup/application_session.h"

namespace Kestrin {
namespace {

// One name serves both the restore in showEvent and the save in SelectSendToSection; if the two
// differed, the dialog would not find its stored place.
constexpr char kSelectSectionPlacement[] = "OptionsSelectSection";
constexpr QSize kBrowseDialogSize(360, 420);
// A notebook row carries the session alone, a section row carries both values. GetSelectedEntity
// relies on the missing section value to tell the two kinds of row apart.
constexpr int kSessionRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1;

// On cancel the link is empty and the file name is left unset, so the link has to be tested before
// the name is derived from it.
SectionChoice ChooseSendToSection() {
  SectionChoice choice;
  choice.link = SelectSendToSection();
  if (!choice.link.isEmpty()) choice.notebookFileName = GetAppLinkFileName(choice.link);
  return choice;
}

// The hot keys come back however the dialog ends.
class HotKeysReleased {
 public:
  // The pointer is kept so that the destructor registers on the very object the constructor
  // released. With no shared core, both do nothing.
  HotKeysReleased() : shared_(GetSharedMainCore()) {
    if (shared_ != nullptr) shared_->UnregisterGlobalHotKeys();
  }
  ~HotKeysReleased() {
    if (shared_ != nullptr) shared_->RegisterGlobalHotKeys();
  }
  // A copy would register the keys again from its own destructor, so there is exactly one release
  // and one return per object.
  HotKeysReleased(const HotKeysReleased&) = delete;
  HotKeysReleased& operator=(const HotKeysReleased&) = delete;

 private:
  SharedMainCore* shared_;
};

}  // namespace

void ShowOptionsDialog(int& page, const std::vector<OptionsPageFactory>& pages,
                       const OptionsChoosersFactory& choosers) {
  SharedMainCore* shared = GetSharedMainCore();
  // Owns the choosers for the whole call, because the run below holds only a raw pointer to them.
  // An empty factory gives null.
  const std::unique_ptr<OptionsChoosers> made = choosers ? choosers() : nullptr;
  OptionsDialogRun run;
  run.choosers = made.get();
  run.owner = GetActiveMainWindowForm();
  run.pages = pages;
  run.page = page;
  run.runCommand = [](const QString& id) { ExecuteAndTrackCommand(id.toStdString(), nullptr); };
  run.browseSection = &ChooseSendToSection;
  run.shortcuts = shared == nullptr ? nullptr : shared->GetShortcutManager();
  // Applying is ours: the theme event and the other windows' settings follow.
  run.apply = [] {};
  // The guard lives until the function returns, so on OK the keys are registered only after the
  // new settings have been applied and announced.
  HotKeysReleased released;
  const OptionsDialogResult result = RunOptionsDialog(run);
  // A cancelled dialog leaves the caller's page as it was and applies nothing.
  if (!result.accepted) return;
  page = result.page;
  // The windows take the settings first, so listeners of the event that follows find them already
  // applied.
  ApplyOptionsToAllWindows();
  NotifyOptionsChanged();
}

void NotifyOptionsChanged() {
  if (theApp == nullptr) return;
  theApp->GetEventDispatcher()->Raise(&ApplicationEventListener::OnOptionsChanged, EventArgs());
}

// --- The section chooser

TSendToSectionDialog::TSendToSectionDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("BrowseForSectionDialog"));
  setWindowTitle(LoadResString(Reconst::SelectSectionDialogCaption));
  auto* layout = new QVBoxLayout(this);
  InstructionsLabel = new QLabel(LoadResString(Reconst::SelectSectionDialogInstructions), this);
  Tree = new QTreeWidget(this);
  Tree->setObjectName(QStringLiteral("Tree"));
  Tree->setHeaderHidden(true);
  InstructionsLabel->setBuddy(Tree);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(LoadResString(Reconst::SelectSectionOkButtonCaption),
                                QDialogButtonBox::AcceptRole);
  OkButton->setDefault(true);
  CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(InstructionsLabel);
  layout->addWidget(Tree);
  layout->addWidget(buttons);
  resize(kBrowseDialogSize);
  // No row is current in an empty tree, so OK starts disabled and the handler below enables it.
  OkButton->setEnabled(false);
  // Asks the same question as the caller does after the dialog, and drops the ids. The button is
  // therefore enabled just when a section can be returned.
  connect(Tree, &QTreeWidget::currentItemChanged, this, [this] {
    SessionId session = 0;
    AutoUuid section;
    OkButton->setEnabled(GetSelectedEntity(session, section));
  });
  // The first click of the pair has already made the row current. On a notebook row OK is
  // disabled, so a double click there does not close the dialog.
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (OkButton->isEnabled()) done(kModalOk);
  });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

void TSendToSectionDialog::showEvent(QShowEvent* event) {
  // Only the first show restores the place; hiding and showing the dialog again leaves it where
  // the user moved it.
  if (!placed_) {
    placed_ = true;
    if (Options* options = GetOptions())
      options->RestoreFormPlacement(this, QString::fromLatin1(kSelectSectionPlacement));
  }
  ModalDialog::showEvent(event);
}

// The tree owns the item. The pointer is kept only so that the AddSection calls that follow know
// their parent.
void TSendToSectionDialog::AddNotebook(const QString& name, SessionId sessionId) {
  notebook_ = new QTreeWidgetItem(Tree, QStringList{name});
  notebook_->setData(0, kSessionRole, QVariant::fromValue(sessionId));
  notebook_->setExpanded(true);
}

void TSendToSectionDialog::AddSection(const QString& title, const KestrinCore::Uuid& sectionId) {
  // A section that arrives before any notebook is dropped.
  if (notebook_ == nullptr) return;
  auto* item = new QTreeWidgetItem(notebook_, QStringList{title});
  // The session is copied from the parent, so one selected row yields both ids without a walk up
  // the tree.
  item->setData(0, kSessionRole, notebook_->data(0, kSessionRole));
  item->setData(0, kSectionRole, UuidToUnicodeString(sectionId));
  notebook_->setExpanded(true);
}

// The outputs are valid only on true: the session id is already written when an unreadable section
// id makes the call fail.
bool TSendToSectionDialog::GetSelectedEntity(SessionId& sessionId, AutoUuid& sectionId) const {
  const QTreeWidgetItem* item = Tree->currentItem();
  if (item == nullptr || item->data(0, kSectionRole).isNull()) return false;
  sessionId = item->data(0, kSessionRole).value<SessionId>();
  const CoreUuidPtr id = ToCoreUuid(item->data(0, kSectionRole).toString());
  if (!id) return false;
  sectionId = *id;
  return true;
}

void FillSendToSectionTree(TSendToSectionDialog& dialog) {
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr) return;
  for (unsigned i = 0; i < sessions->GetCount(); ++i) {
    CoreSession* session = sessions->GetAt(i);
    KestrinCore::EntityManager* manager = session->GetEntityManager();
    // A session without an entity manager gets no row at all, while one whose section list is null
    // keeps a bare notebook row that cannot be chosen.
    if (manager == nullptr) continue;
    dialog.AddNotebook(session->GetName(), session->GetId());
    const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
        manager->GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
    if (!sections) continue;
    for (int32_t s = 0; s < sections->GetCount(); ++s)
      dialog.AddSection(ToUnicodeString(sections->Get(s)->GetTitle()), sections->Get(s)->GetId());
  }
}

QString SelectSendToSection() {
  TSendToSectionDialog dialog(GetActiveMainWindowForm());
  FillSendToSectionTree(dialog);
  const int result = dialog.exec();
  // Saved before the result is looked at, so a cancelled dialog also remembers its place.
  if (Options* options = GetOptions())
    options->SaveFormPlacement(&dialog, QString::fromLatin1(kSelectSectionPlacement));
  if (result != kModalOk) return {};
  SessionId sessionId = 0;
  AutoUuid sectionId;
  if (!dialog.GetSelectedEntity(sessionId, sectionId)) return {};
  CoreSessionCollection* collection = GetCoreSessionCollection();
  // The dialog kept ids, not pointers. A session or section that is gone by now is found missing
  // here and gives an empty link.
  CoreSession* session = collection == nullptr ? nullptr : collection->Get(sessionId);
  if (session == nullptr || session->GetEntityManager() == nullptr) return {};
  if (session->GetEntityManager()->GetSectionRepository()->Find(sectionId.Get()) == nullptr)
    return {};
  return CreateSectionAppLinkText(session->GetFileName(), sectionId.Get(), QString());
}

// --- The first-run wizard

bool ShowWelcomeDialog() {
  Options* options = GetOptions();
  TWelcomeDialog dialog(GetActiveMainWindowForm());
  // Without options the box shows as checked, and its state is not stored afterwards.
  dialog.ShowNextTimeEdit->setChecked(options == nullptr || options->showWelcome);
  OpenCoreSessions* sessions = GetOpenCoreSessions();
  if (sessions == nullptr || sessions->IsEmpty()) dialog.BlankRadio->setChecked(true);
  const int result = dialog.exec();
  if (options != nullptr) options->showWelcome = dialog.ShowNextTimeEdit->isChecked();
  if (result == kModalCancel) return false;
  // The command runs after exec has returned, so it does not start inside the wizard's own event
  // loop. Results other than cancel all return true, with or without a command.
  if (result == kWelcomeLearnMore) ExecuteAndTrackCommand(CommandIds::Application::Help, nullptr);
  if (result == kWelcomeNewNotebook)
    ExecuteAndTrackCommand(CommandIds::Application::NewNotebook, nullptr);
  return true;
}

// --- A notebook that cannot be reached

int AskRetryNotebookConnection(CoreSession& session) {
  using KestrinCore::FileFormatState;
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  if (manager == nullptr || manager->IsTransaction()) return 0;
  // A notebook file put back where it was, as a copy of itself, is written again.
  manager->ReattachReturnedFile();
  // The order of the tests matters: a reconnect is tried only while the file is unreadable, and
  // the question comes only after a failed try. With two failing tries the user is asked twice if
  // both answers are retry, and the third try ends the loop silently. The transaction state is
  // read again on each turn because it may change while the question is open.
  while (!manager->IsTransaction() &&
         manager->GetFileFormatState() == FileFormatState::Unreadable && !manager->Reconnect()) {
    if (theApp == nullptr) break;
    TaskDialog question = theApp->CreateOkCancelDialog();
    question
        .SetMessage(FormatText(LoadResString(Reconst::CannotConnectToNotebookQuestion),
                               {session.GetFileName()}))
        .SetOkCaption(LoadResString(Reconst::RetryConnectionButtonCaption))
        .SetCancelCaption(LoadResString(Reconst::CloseNotebookButtonCaption))
        .SetIcon(TaskDialog::Warning)
        .SetBeep();
    if (!question.Execute()) break;
  }
  if (manager->IsTransaction()) return 0;
  // Reached after a declined question, but also for a state that is neither supported nor
  // unreadable; that one is reopened without asking.
  if (manager->GetFileFormatState() != FileFormatState::Supported) {
    // One window reopens it; the others follow the reopened session through their views.
    MainFormCollection* collection = GetMainFormCollection();
    if (collection != nullptr)
      for (const MainFormEntry& entry : collection->GetAll())
        if (WindowRequests* window = RoleOf<WindowRequests>(entry.Get())) {
          window->PostReopenNotebook(session.GetFileName());
          break;
        }
    // Returned even if no window was there to take the request.
    return 1;
  }
  if (MarkNotebookChangedElsewhere(session)) {
    if (MainFormCollection* collection = GetMainFormCollection())
      for (const MainFormEntry& entry : collection->GetAll())
        if (WindowRequests* window = RoleOf<WindowRequests>(entry.Get()))
          window->PostRevisionsRefresh();
  }
  return 0;
}

// --- Links on the clipboard

void CopyLinkToClipboard(const QString& link, const QString& title) {
  // Done before the clipboard changes, so auto paste is already off when the new content appears.
  if (SharedMainCore* shared = GetSharedMainCore())
    if (ApplicationSession* session = shared->GetApplicationSession())
      session->SetAutoPasteEnabled(false);
  auto data = std::make_unique<QMimeData>();
  data->setData(QStringLiteral("text/plain"), link.toUtf8());
  // Both values go in through one arg call, which replaces the markers in a single pass; a link
  // with percent escapes such as %20 or %2 is not taken for a marker. Escaping turns a title R&D
  // into R&amp;D.
  data->setData(
      QStringLiteral("text/html"),
      QStringLiteral("<a href=\"%1\">%2</a>").arg(EscapeHtml(link), EscapeHtml(title)).toUtf8());
  // The content is a single space; the link itself travels only in the two formats above.
  data->setData(LinkClipboardFormatName.toString(), QByteArray(" "));
  // The clipboard takes ownership of the data, hence the release.
  QGuiApplication::clipboard()->setMimeData(data.release());
}

}  // namespace Kestrin
