// The filter, notebook-editor and perspective commands of a view through the program's real start:
// a real notebook in the first main window, the commands reached through the program's routing, and
// the dialogs answered by a stand-in host that records what the commands gave it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "api/core_values.h"
#include "api/criteria.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/system_attributes.h"
#include "api/system_perspectives.h"
#include "api/values.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/window_popup_vars.h"
#include "commands/window_popups.h"
#include "forms/view_frame.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "panes/note_list_pane_presenter.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/perspective_rules.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "settings/options.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/entity_dialog_services.h"
#include "views/filter_notes_bar_presenter.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace filter_dialog_commands_program_test {

// Drives one long scenario of view commands in a running program and judges it afterwards.
// RunScenario starts the program with hosts that answer the dialogs, RunCommands executes commands
// and stores what it sees in an Outcome, and the expectations run once the program has ended. The
// hosts keep references into that same Outcome, so it has to outlive the program run. The steps
// build on each other: the default perspective, the number of perspectives and the shown
// perspective left by one step are what the next one starts from. The test itself runs the
// scenario in a child process and sees only its exit code.
struct Record {
  int stylesRuns = 0;
  int categoryGiven = -1;
  bool applyShown = true;
  bool presetGiven = false;
  int preset = -1;
  int formsRuns = 0;
};

// Answers the notebook-wide dialogs at once, without showing anything, so no command waits for a
// user. What a command passed in goes to the shared Record, and the answers are fixed values that
// the scenario later looks for in the note and in the options.
class RecordingHost final : public EntityDialogsHost {
 public:
  explicit RecordingHost(Record& record) : record_(record) {}
  void RunConditionalFormatting(QWidget*, KestrinCore::EntityManager&,
                                const KestrinCore::Uuid&) override {}
  void RunForms(QWidget*, KestrinCore::EntityManager&) override { ++record_.formsRuns; }
  // The answer 7 does double duty: it must turn up as the note's icon after the first run, and as
  // the preset handed in on the second. Each call overwrites the record, so a caller has to read
  // it before the dialog runs again.
  bool ChooseState(QWidget*, bool hasPreset, int preset, int& state) override {
    record_.presetGiven = hasPreset;
    record_.preset = preset;
    state = 7;
    return true;
  }
  // category works both ways: the incoming value is recorded before it is overwritten with 2. With
  // 1 stored in the options beforehand, the record must show 1 and the options must end at 2.
  bool RunStyles(QWidget*, const QString&, KestrinCore::EntityManager&, ShortcutManager&,
                 bool showApply, int& category, QString& chosen) override {
    ++record_.stylesRuns;
    record_.categoryGiven = category;
    record_.applyShown = showApply;
    category = 2;
    chosen = QStringLiteral("Normal");
    return true;
  }

 private:
  // Refers to the Record inside Outcome, so the results stay readable after the program has
  // released the host.
  Record& record_;
};

// Picks the perspectives it is given, as the copy dialog would after the user checked them.
class PickingPerspectiveHost final : public PerspectiveDialogsHost {
 public:
  explicit PickingPerspectiveHost(const std::vector<AutoUuid>& picked) : picked_(picked) {}
  void RunPerspectives(QWidget*, View&, const KestrinCore::Uuid&) override {}
  bool RunColumns(QWidget*, View&, SectionSession&, TreeList&) override { return false; }
  std::vector<AutoUuid> ChoosePerspectivesToCopy(QWidget*, View&) override { return picked_; }

 private:
  // A reference, not a copy: the host is built before any perspective id is known, and RunCommands
  // fills the vector just before the copy command runs.
  const std::vector<AutoUuid>& picked_;
};

// Holds plain values and no pointers into the notebook, so it can be examined after the program
// has closed. Flags that are expected to be false start as true and the other way round, and
// counts start at -1, so a step that was never reached does not pass by accident.
struct Outcome {
  // Says "did not run" until CHECK replaces it with the text of a failed condition or the last
  // line of RunCommands clears it. Empty therefore means that the whole scenario was reached.
  QString failure = QStringLiteral("did not run");
  bool rebuildPendingBefore = false;
  bool rebuildPendingAfter = true;
  bool checkedBefore = true;
  bool checkedAfter = false;
  // Stays empty until the active list is read, so a list that was never read cannot be taken for a
  // real kind.
  std::optional<NoteListKind> kindAfter;
  bool boxEmptyAfterClear = false;
  Record record;
  int storedCategory = -1;
  int iconAfter = -1;
  bool presetOnSecondRun = false;
  int secondPreset = -1;
  bool enabledWhileUnlocked = false;
  bool enabledWhileLocked = true;
  int formsRuns = 0;
  QStringList messages;
  // The View commands' messages are kept while this holds.
  bool listening = false;
  // The program's own registry gives the notebook-wide editors.
  bool programHasEntityDialogs = false;
  // What the copy of perspectives picks.
  std::vector<AutoUuid> picked;
  bool filteredBecameDefault = true;
  bool placeholderBecameDefault = false;
  bool menuPerspectiveLeft = true;
  bool setDefaultEnabledAfterwards = true;
  bool outOfRangeChangedActive = true;
  bool firstAppliedByIndex = false;
  bool perspectivesToggled = false;
  bool deleteEnabledForDefault = true;
  // What the perspective menu offers on a system perspective listed in the section.
  bool systemDeleteEnabled = true;
  bool systemSetDefaultEnabled = true;
  bool systemCustomizeEnabled = true;
  bool systemDuplicateEnabled = false;
  bool systemApplied = false;
  // Remains empty if no dialog came up, or if none of its labels named the perspective; the
  // expectation on its beginning then fails.
  QString question;
  int perspectivesAfterDelete = -1;
  QString deleteUndoCaption;
  int perspectivesAfterDuplicate = -1;
  QString duplicateUndoInfo;
  bool copyApplied = false;
  bool columnShownBefore = true;
  bool columnShownAfter = false;
  QString toggleUndoInfo;
  QString toggleUndoCaption;
  QString captionAsList;
  bool treeWithoutFilter = false;
  QString captionAsTree;
  bool listWithPlaceholder = false;
  int iconAfterBoth = -1;
  int copiedFromSection = -1;
  int revisionsForCopy = -1;
  QString copyUndoInfo;
  struct Made {
    int added = -1;
    QString title;
    bool applied = false;
    int type = -1;
    int icon = -1;
    // For the tree perspective false is the expected value as well as the starting one; there the
    // type 0 and the icon 1, which both start at -1, show that the values were really read.
    bool sortedAndPlaceholder = false;
    QString undoInfo;
    QString undoCaption;
  } newList, newOutline, secondList;
};

// A list perspective of the section filtering Title by "contains" the text.
AutoUuid AddListPerspective(KestrinCore::EntityManager& manager, const KestrinCore::Uuid& sectionId,
                            const QString& title, const QString& contains) {
  // The perspective is handed to the repository as a raw pointer and is not destroyed here, while
  // the text value and the criterion are destroyed when the function returns.
  KestrinCore::Perspective* perspective =
      CreateSectionPerspective(KestrinCore::PerspectiveType::List, sectionId);
  perspective->SetTitle(*ToCoreString(title));
  // Icon 5 differs from the icons expected on newly made perspectives, 7 for a list and 1 for a
  // tree. Finding 5 after the conversions thus shows that the icon was kept and not replaced by a
  // standard one.
  perspective->SetIconIndex(5);
  KestrinCore::DestroyingPtr<KestrinCore::TextValue> value(
      CreateTextValue(*ToCoreString(contains)));
  KestrinCore::DestroyingPtr<KestrinCore::Criterion> criterion(
      CreateCriterion(&::GetSystemAttributeId(SystemAttributeIndex::kTitle),
                      KestrinCore::Condition::Contains, value.get()));
  perspective->GetCriteria().Add(*criterion);
  // The id is taken before the perspective is handed over, so the return value does not depend on
  // the object afterwards.
  const AutoUuid id(perspective->GetId());
  manager.GetPerspectiveRepository()->Add(perspective);
  return id;
}

// Notes the text of the failed condition and leaves the enclosing function. It needs a variable
// named outcome in scope and a function returning void; inside a lambda it would leave only the
// lambda. Macros ignore namespaces, so it is undefined again at the end for the sake of the other
// tests in the batch.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

// Runs inside the started program. It makes no test assertions of its own: it stores values, and
// stops at the first condition without which the following steps would make no sense.
void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Filters.knb"));
  {
    // The notebook is filled in a block of its own so that this entity manager is gone before the
    // program opens the same file. Everything needed later is looked up again through the
    // program's session.
    FallibleEntityManagerPtr made = OpenEntityManager(file);
    CHECK(made && made->IsValid());
    KestrinCore::EntityManager& manager = *made->GetValue();
    KestrinCore::Section* section =
        CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Tasks"),
                      KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    KestrinCore::Outline* outline = manager.GetOutline(section->GetId());
    OutlineBuilderPtr builder = CreateOutlineBuilder(*outline);
    KestrinCore::Note* note = builder->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
    note->SetTitle(*ToCoreString(QStringLiteral("Alpha")));
    // Together with the Tree perspective the section is created with, these two make three, the
    // count on which the later index and delete steps rely.
    AddListPerspective(manager, section->GetId(), QStringLiteral("Filtered"), QStringLiteral("x"));
    AddListPerspective(manager, section->GetId(), QStringLiteral("Placeholder"), QString());
    // Writes the section, note and perspectives to the file; the program reads them from there.
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  TMain* window = StartFirstMainWindow();
  CHECK(window != nullptr);
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  // Found by the same path that was just opened, since opening reports only success or failure
  // here.
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(section != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  // Lets work that was queued by the activation run before the frame is asked for.
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  CHECK(frame != nullptr);
  // The value was stored while the services were being registered, before this function ran. It
  // shows that the program brings its own editors, even though the scenario uses the recording
  // ones.
  CHECK(outcome.programHasEntityDialogs);

  // The flat list: checked exactly while it is shown, and a rebuild it put off while hidden runs
  // once it shows.
  frame->ActivateList(NoteListKind::kOutline);
  // The presenter with its pending flag is reached through the concrete frame type, not through
  // the core interface the view returns.
  auto* viewFrame = dynamic_cast<TViewFrame*>(frame);
  CHECK(viewFrame != nullptr &&
        viewFrame->GetNoteListPanePresenter(NoteListKind::kFlatList) != nullptr);
  {
    const AutoUuid sectionId(view->GetSectionId());
    const ChildNotesSortedEventArgs sorted(session, sectionId.Get(), *GetNullUuid());
    // Raising the event directly gives the hidden flat list a reason to rebuild without changing
    // any note. The outline has to be active first, otherwise the flat list would be showing and
    // would have nothing to put off.
    GetSharedMainCore()->GetWorkspaceEventDispatcher()->Raise(
        &WorkspaceEventListener::OnChildNotesSorted, sorted);
  }
  outcome.rebuildPendingBefore =
      viewFrame->GetNoteListPanePresenter(NoteListKind::kFlatList)->IsRebuildPending();
  outcome.checkedBefore = GetCommandState("View.ActivateFilter", nullptr).IsChecked();
  ExecuteCommand("View.ActivateFilter", nullptr);
  outcome.rebuildPendingAfter =
      viewFrame->GetNoteListPanePresenter(NoteListKind::kFlatList)->IsRebuildPending();
  outcome.kindAfter = frame->GetActiveListKind();
  outcome.checkedAfter = GetCommandState("View.ActivateFilter", nullptr).IsChecked();

  // The filter box empties.
  auto* bar = dynamic_cast<FilterNotesBarPresenter*>(frame->GetNoteFilter());
  CHECK(bar != nullptr);
  bar->SetBoxText(QStringLiteral("alpha"));
  // Makes sure there is something to clear; without it an empty box after the command would prove
  // nothing.
  CHECK(!bar->IsBoxEmpty());
  ExecuteCommand("View.ClearFilterNotes", nullptr);
  outcome.boxEmptyAfterClear = bar->IsBoxEmpty();

  // The outline with Alpha selected and focused, the editor not.
  frame->ActivateList(NoteListKind::kOutline);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  // Clearing first leaves Alpha as the only selected note, so the note commands below have exactly
  // one target.
  tree->ClearSelection();
  tree->GetFirstNode()->SetSelected(true);
  tree->SetFocusedNode(tree->GetFirstNode());
  QApplication::processEvents();

  // Styles: the stored category goes in, the one shown last comes back into the options.
  GetOptions()->styleDialogCategory = 1;
  ExecuteCommand("View.Styles", nullptr);
  outcome.storedCategory = GetOptions()->styleDialogCategory;

  ExecuteCommand("View.Forms", nullptr);

  // The state icon: the chosen state reaches the note through "View.SetStateIcon".
  outcome.enabledWhileUnlocked = GetCommandState("View.StateIconDialog", nullptr).GetEnabled();
  ExecuteCommand("View.StateIconDialog", nullptr);
  const KestrinCore::Uuid* alphaId = GetNodeNoteId(tree->GetFirstNode());
  CHECK(alphaId != nullptr);
  // Copied so that the later lookups need only the id and not the tree node it was read from.
  const AutoUuid alpha(*alphaId);
  outcome.iconAfter = NoteFacade::FromNoteId(manager, alpha.Get()).GetIcon();
  // The second run shows that the dialog is offered the icon the note already has: 7 was stored by
  // the first run and must come in as the preset.
  ExecuteCommand("View.StateIconDialog", nullptr);
  outcome.presetOnSecondRun = outcome.record.presetGiven;
  outcome.secondPreset = outcome.record.preset;

  // Locked: the dialog is not offered.
  ExecuteCommand("View.ToggleLocked", nullptr);
  // Without a note that is really locked, the state read next would say nothing about locking. The
  // note stays locked for the rest of the scenario.
  CHECK(NoteFacade::FromNoteId(manager, alpha.Get()).IsLocked());
  outcome.enabledWhileLocked = GetCommandState("View.StateIconDialog", nullptr).GetEnabled();

  // Perspectives: a filtered one is refused as the default, the placeholder one is taken from
  // the menu once.
  outcome.listening = true;
  AutoUuid filteredId, placeholderId, firstId;
  {
    // The list is destroyed at the end of the block, which is why only the three ids are carried
    // out of it.
    KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Perspective*>> list(
        manager.GetPerspectiveRepository()->FindBySection(view->GetSectionId()));
    CHECK(list && list->GetCount() == 3);
    // Position 0 in this list is the perspective that applying by index 0 is expected to show.
    firstId = AutoUuid(list->Get(0)->GetId());
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const QString title = ToUnicodeString(list->Get(i)->GetTitle());
      if (title == QStringLiteral("Filtered")) filteredId = AutoUuid(list->Get(i)->GetId());
      if (title == QStringLiteral("Placeholder")) placeholderId = AutoUuid(list->Get(i)->GetId());
    }
  }
  CHECK(!filteredId.Get().IsNull() && !placeholderId.Get().IsNull());
  UuidCommandArgs filtered(filteredId.Get());
  // The perspective comes in as a command argument here; below it comes from the popup variables
  // with no argument. Both ways of naming the target are covered.
  ExecuteCommand("View.SetDefaultPerspective", &filtered);
  outcome.filteredBecameDefault =
      UuidEquals(view->GetDefaultPerspectiveId().Get(), filteredId.Get());
  window->As<WindowPopups>().GetPopupVars()->SetPerspectiveId(placeholderId.Get());
  ExecuteCommand("View.SetDefaultPerspective", nullptr);
  outcome.placeholderBecameDefault =
      UuidEquals(view->GetDefaultPerspectiveId().Get(), placeholderId.Get());
  // The command has to use up the menu's perspective; if it stayed, a later call without an
  // argument would act on it again.
  outcome.menuPerspectiveLeft =
      !window->As<WindowPopups>().GetPopupVars()->perspectiveId.Get().IsNull();
  outcome.setDefaultEnabledAfterwards =
      GetCommandState("View.SetDefaultPerspective", nullptr).GetEnabled();

  // Applying by index: past the end changes nothing, 0 is the first by position.
  UuidCommandArgs placeholder(placeholderId.Get());
  // Starts from a known perspective that is not the first one. An ignored index then leaves the
  // placeholder active, and index 0 causes a visible change.
  ExecuteCommand("View.ApplyPerspective", &placeholder);
  CHECK(UuidEquals(view->GetActivePerspectiveId().Get(), placeholderId.Get()));
  // Three perspectives have the indexes 0 to 2, so 3 is the first one outside.
  IntegerCommandArgs pastTheEnd(3);
  ExecuteCommand("View.ApplyPerspective", &pastTheEnd);
  outcome.outOfRangeChangedActive =
      !UuidEquals(view->GetActivePerspectiveId().Get(), placeholderId.Get());
  IntegerCommandArgs first(0);
  ExecuteCommand("View.ApplyPerspective", &first);
  outcome.firstAppliedByIndex = UuidEquals(view->GetActivePerspectiveId().Get(), firstId.Get());

  const bool shown = GetOptions()->GetShowPerspectives();
  ExecuteCommand("View.TogglePerspectives", nullptr);
  outcome.perspectivesToggled = GetOptions()->GetShowPerspectives() != shown;

  // Deleting: not offered for the default; the other one goes after the question, as one step
  // captioned with its title.
  window->As<WindowPopups>().GetPopupVars()->SetPerspectiveId(
      view->GetDefaultPerspectiveId().Get());
  outcome.deleteEnabledForDefault = GetCommandState("View.DeletePerspective", nullptr).GetEnabled();
  // A system perspective belongs to the notebook: shown here, but never deleted, customized or
  // made the default from a section.
  const KestrinCore::Uuid& tagged = GetSystemPerspectiveId(KestrinCore::SystemPerspective::Tagged);
  // One id set here serves all four queries, so asking for a command's state must leave it in
  // place.
  window->As<WindowPopups>().GetPopupVars()->SetPerspectiveId(tagged);
  outcome.systemDeleteEnabled = GetCommandState("View.DeletePerspective", nullptr).GetEnabled();
  outcome.systemSetDefaultEnabled =
      GetCommandState("View.SetDefaultPerspective", nullptr).GetEnabled();
  outcome.systemCustomizeEnabled =
      GetCommandState("View.CustomizePerspective", nullptr).GetEnabled();
  outcome.systemDuplicateEnabled =
      GetCommandState("View.DuplicatePerspective", nullptr).GetEnabled();
  // Queries do not use the id up, so it is taken out by hand before the scenario goes on.
  window->As<WindowPopups>().GetPopupVars()->TakePerspectiveId();
  UuidCommandArgs taggedArgs(tagged);
  ExecuteCommand("View.ApplyPerspective", &taggedArgs);
  outcome.systemApplied = UuidEquals(view->GetActivePerspectiveId().Get(), tagged);
  window->As<WindowPopups>().GetPopupVars()->SetPerspectiveId(filteredId.Get());
  // Must be queued before the command: the question is modal and blocks inside ExecuteCommand, and
  // the timer fires in the dialog's own event loop. Queued afterwards, it would never get its turn
  // and the program would wait for an answer.
  QTimer::singleShot(0, [&outcome] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      for (const QLabel* label : box->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Filtered"))) outcome.question = label->text();
      // Accepting answers the question with yes and lets ExecuteCommand return.
      box->accept();
    }
  });
  ExecuteCommand("View.DeletePerspective", nullptr);
  // Counted from the repository: three before, so two once Filtered is gone. Duplicating then
  // brings it back to three.
  outcome.perspectivesAfterDelete =
      manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId());
  outcome.deleteUndoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  // Duplicating the menu perspective: a copy of its own, one step, shown at once.
  window->As<WindowPopups>().GetPopupVars()->SetPerspectiveId(placeholderId.Get());
  ExecuteCommand("View.DuplicatePerspective", nullptr);
  outcome.perspectivesAfterDuplicate =
      manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId());
  // The step is expected under "View.NewPerspectiveFromTemplate", not under the id of the command
  // executed here.
  outcome.duplicateUndoInfo =
      QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
  const AutoUuid shownId = view->GetActivePerspectiveId();
  outcome.copyApplied = !shownId.Get().IsNull() &&
                        !UuidEquals(shownId.Get(), placeholderId.Get()) &&
                        !UuidEquals(shownId.Get(), firstId.Get());

  // An attribute's column in the shown perspective: one step captioned with its name.
  UuidCommandArgs comment(::GetSystemAttributeId(SystemAttributeIndex::kComment));
  outcome.columnShownBefore =
      GetCommandState("View.TogglePerspectiveAttribute", &comment).IsChecked();
  ExecuteCommand("View.TogglePerspectiveAttribute", &comment);
  outcome.columnShownAfter =
      GetCommandState("View.TogglePerspectiveAttribute", &comment).IsChecked();
  outcome.toggleUndoInfo =
      QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
  outcome.toggleUndoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  // Converting the default (a list with its placeholder) to a tree and back; the chosen icon
  // stays both ways.
  const AutoUuid defaultId = view->GetDefaultPerspectiveId();
  UuidCommandArgs target(defaultId.Get());
  // Looks the perspective up again on each use, so nothing depends on an object that a conversion
  // may have replaced; just the id is held.
  auto perspectiveNow = [&] {
    return manager.GetPerspectiveRepository()->FindById(defaultId.Get());
  };
  // The caption names the kind it would convert to: a list offers "Convert to &Tree", a tree
  // "Convert to &List".
  outcome.captionAsList = GetCommandState("View.ConvertDefaultPerspective", &target).GetCaption();
  ExecuteCommand("View.ConvertDefaultPerspective", &target);
  CHECK(perspectiveNow() != nullptr);
  // As a tree it must have lost both its criterion and its sort order; one left behind would still
  // affect a perspective that is meant to show everything.
  outcome.treeWithoutFilter = perspectiveNow()->GetType() == KestrinCore::PerspectiveType::Tree &&
                              perspectiveNow()->GetCriteria().GetCount() == 0 &&
                              perspectiveNow()->GetSortSpec() == nullptr;
  outcome.captionAsTree = GetCommandState("View.ConvertDefaultPerspective", &target).GetCaption();
  ExecuteCommand("View.ConvertDefaultPerspective", &target);
  CHECK(perspectiveNow() != nullptr);
  // Going back has to create the sort order and the single placeholder criterion anew, because the
  // tree step was checked to have neither.
  outcome.listWithPlaceholder = perspectiveNow()->GetType() == KestrinCore::PerspectiveType::List &&
                                perspectiveNow()->GetCriteria().GetCount() == 1 &&
                                perspectiveNow()->GetSortSpec() != nullptr &&
                                IsUnfilteredCriteriaList(perspectiveNow()->GetCriteria());
  outcome.iconAfterBoth = perspectiveNow()->GetIconIndex();

  // Two perspectives copied in: one step for both.
  {
    const int before = manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId());
    const int revisions = manager.GetRevisionService()->GetRevisionCount();
    // Filled only now; the host sees it through its reference and returns both ids when the
    // command asks.
    outcome.picked = {firstId, placeholderId};
    ExecuteCommand("View.NewPerspectiveFromSection", nullptr);
    outcome.copiedFromSection =
        manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId()) - before;
    // Two perspectives are added but the revision count may rise by just one, so a single undo
    // covers them both.
    outcome.revisionsForCopy = manager.GetRevisionService()->GetRevisionCount() - revisions;
    outcome.copyUndoInfo =
        QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
  }

  // Empty perspectives, each its own step captioned with its unique title, then shown.
  auto makeNew = [&](const char* id, Outcome::Made& made) {
    const int before = manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId());
    ExecuteCommand(id, nullptr);
    made.added = manager.GetPerspectiveRepository()->CountBySection(view->GetSectionId()) - before;
    made.undoInfo = QString::fromUtf8(manager.GetRevisionService()->GetUndoActionInfo().c_str());
    made.undoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());
    KestrinCore::Perspective* shown = view->GetActivePerspective();
    // Leaves the title, type and icon at their starting values, which the expectations reject.
    if (shown == nullptr) return;
    made.title = ToUnicodeString(shown->GetTitle());
    // The undo caption carries the new perspective's title, so equal texts mean that the
    // perspective now shown is the one just made.
    made.applied = made.title == made.undoCaption;
    made.type = static_cast<int>(shown->GetType());
    made.icon = shown->GetIconIndex();
    made.sortedAndPlaceholder = shown->GetSortSpec() != nullptr &&
                                shown->GetCriteria().GetCount() == 1 &&
                                IsUnfilteredCriteriaList(shown->GetCriteria());
  };
  makeNew("View.NewPerspectiveList", outcome.newList);
  makeNew("View.NewPerspectiveOutline", outcome.newOutline);
  // Has to follow the first list: the title "List" is then taken, and the new one must begin with
  // "List" yet be different.
  makeNew("View.NewPerspectiveList", outcome.secondList);
  outcome.listening = false;
  // Reached only when no CHECK has returned early.
  outcome.failure.clear();
}

// Returns the exit code of the child process. A home folder that cannot be prepared gives 2, which
// the test does not accept as success.
int RunScenario() {
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram(
      [&outcome] { RunCommands(outcome); },
      [&outcome](ProgramRegistry& registry) {
        // Read before the test's services are added, so that it tells what the program itself
        // registered.
        outcome.programHasEntityDialogs = ViewCommandServicesOf(registry).entityDialogs != nullptr;
        KeepViewMessages(outcome.messages, outcome.listening)(registry);
        ViewCommandServices services;
        services.entityDialogs = std::make_shared<RecordingHost>(outcome.record);
        // The vector is still empty at this point; the host keeps a reference to it.
        services.perspectiveDialogs = std::make_shared<PickingPerspectiveHost>(outcome.picked);
        registry.Add(std::move(services));
      });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    // Stops here when the scenario broke off. The values after that point were never set, and
    // their failures would only hide the real cause.
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.rebuildPendingBefore);
    EXPECT_FALSE(outcome.rebuildPendingAfter);
    EXPECT_FALSE(outcome.checkedBefore);
    EXPECT_EQ(outcome.kindAfter, NoteListKind::kFlatList);
    EXPECT_TRUE(outcome.checkedAfter);
    EXPECT_TRUE(outcome.boxEmptyAfterClear);
    EXPECT_EQ(outcome.record.stylesRuns, 1);
    EXPECT_EQ(outcome.record.categoryGiven, 1);
    // The outline has the focus and not the editor, and the styles dialog is then expected not to
    // offer applying a style.
    EXPECT_FALSE(outcome.record.applyShown);
    EXPECT_EQ(outcome.storedCategory, 2);
    EXPECT_EQ(outcome.record.formsRuns, 1);
    EXPECT_TRUE(outcome.enabledWhileUnlocked);
    EXPECT_EQ(outcome.iconAfter, 7);
    EXPECT_TRUE(outcome.presetOnSecondRun);
    EXPECT_EQ(outcome.secondPreset, 7);
    EXPECT_FALSE(outcome.enabledWhileLocked);
    EXPECT_FALSE(outcome.filteredBecameDefault);
    EXPECT_EQ(
        outcome.messages,
        QStringList{QStringLiteral(
            "Only perspectives without filter criteria and group clause can be set as default.")});
    EXPECT_TRUE(outcome.placeholderBecameDefault);
    EXPECT_FALSE(outcome.menuPerspectiveLeft);
    EXPECT_FALSE(outcome.setDefaultEnabledAfterwards);
    EXPECT_FALSE(outcome.outOfRangeChangedActive);
    EXPECT_TRUE(outcome.firstAppliedByIndex);
    EXPECT_TRUE(outcome.perspectivesToggled);
    EXPECT_FALSE(outcome.deleteEnabledForDefault);
    EXPECT_FALSE(outcome.systemDeleteEnabled);
    EXPECT_FALSE(outcome.systemSetDefaultEnabled);
    EXPECT_FALSE(outcome.systemCustomizeEnabled);
    EXPECT_TRUE(outcome.systemDuplicateEnabled);
    EXPECT_TRUE(outcome.systemApplied);
    EXPECT_TRUE(outcome.question.startsWith(
        QStringLiteral("Are you sure you want to delete the following perspective from 'Tasks':")))
        << outcome.question.toStdString();
    EXPECT_EQ(outcome.perspectivesAfterDelete, 2);
    EXPECT_EQ(outcome.deleteUndoCaption, QStringLiteral("Filtered"));
    EXPECT_EQ(outcome.perspectivesAfterDuplicate, 3);
    EXPECT_EQ(outcome.duplicateUndoInfo, QStringLiteral("View.NewPerspectiveFromTemplate"));
    EXPECT_TRUE(outcome.copyApplied);
    EXPECT_FALSE(outcome.columnShownBefore);
    EXPECT_TRUE(outcome.columnShownAfter);
    EXPECT_EQ(outcome.toggleUndoInfo, QStringLiteral("View.TogglePerspectiveAttribute"));
    EXPECT_EQ(outcome.toggleUndoCaption, QStringLiteral("Comment"));
    EXPECT_EQ(outcome.captionAsList, QStringLiteral("Convert to &Tree"));
    EXPECT_TRUE(outcome.treeWithoutFilter);
    EXPECT_EQ(outcome.captionAsTree, QStringLiteral("Convert to &List"));
    EXPECT_TRUE(outcome.listWithPlaceholder);
    EXPECT_EQ(outcome.iconAfterBoth, 5);
    EXPECT_EQ(outcome.copiedFromSection, 2);
    EXPECT_EQ(outcome.revisionsForCopy, 1);
    EXPECT_EQ(outcome.copyUndoInfo, QStringLiteral("View.NewPerspectiveFromSection"));
    // Refers to the stored results without copying them. The undo text doubles as the label that
    // tells which case failed.
    struct Case {
      const Outcome::Made& made;
      const char* undoInfo;
      int type;
      int icon;
      bool sortedAndPlaceholder;
    };
    const Case cases[] = {
        {outcome.newList, "View.NewPerspectiveList", 1, 7, true},
        {outcome.newOutline, "View.NewPerspectiveOutline", 0, 1, false},
        {outcome.secondList, "View.NewPerspectiveList", 1, 7, true},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(c.made.added, 1) << c.undoInfo;
      EXPECT_TRUE(c.made.applied) << c.undoInfo;
      EXPECT_EQ(c.made.undoInfo, QString::fromLatin1(c.undoInfo));
      EXPECT_EQ(c.made.type, c.type) << c.undoInfo;
      EXPECT_EQ(c.made.icon, c.icon) << c.undoInfo;
      EXPECT_EQ(c.made.sortedAndPlaceholder, c.sortedAndPlaceholder) << c.undoInfo;
    }
    EXPECT_EQ(outcome.newList.title, QStringLiteral("List"));
    EXPECT_EQ(outcome.newOutline.title, QStringLiteral("Tree"));
    EXPECT_TRUE(outcome.secondList.title.startsWith(QStringLiteral("List")));
    EXPECT_NE(outcome.secondList.title, QStringLiteral("List"));
  });
}

TEST(FilterCommandProgramTest, FilterEditorAndPerspectiveCommandsThroughTheProgram) {
  // This style starts the test binary afresh for the child instead of continuing from a fork, so
  // the program begins in a clean process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Failed expectations inside the child do not reach this process by themselves; the exit code
  // carries the verdict, and only 0 passes.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace filter_dialog_commands_program_test
}  // namespace Kestrin
