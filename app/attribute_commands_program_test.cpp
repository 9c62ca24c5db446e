// The attribute commands of a view through the program's real start: a real notebook in the
// first main window, the commands reached through the program's routing, the attribute dialogs
// answered by a stand-in host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/index_service.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/perspective.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/values.h"
#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/main_form_collection.h"
#include "commands/main_window_role.h"
#include "commands/notebook_open.h"
#include "commands/shared_main_core.h"
#include "commands/window_popup_vars.h"
#include "interop/core_strings.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/main_window.h"
#include "mainwindow/shared_main.h"
#include "mainwindow/shared_main_test_support.h"
#include "platform/tree_list.h"
#include "program_registration.h"
#include "program_test_support.h"
#include "sessions/core_lookups.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/open_core_sessions.h"
#include "sessions/perspective_session.h"
#include "sessions/section_session.h"
#include "sessions/sessions_registration.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "views/attribute_commands.h"
#include "views/view_command_services.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace attribute_commands_program_test {

struct Outcome {
  QString failure = QStringLiteral("did not run");
  QStringList messages;
  // The View commands' messages are kept while this holds.
  bool listening = false;
  // What the stand-in attribute dialogs pick and keep out as the note's own.
  AutoUuid standInOffered, standInOwn;
  bool hostInstalled = false;
  // Here and below each flag starts opposite to what is expected, so a state that was never asked
  // for fails.
  bool propertiesForTitle = true;
  bool propertiesForLegacyId = false;
  bool propertiesForLocation = true;
  bool propertiesForPlace = false;
  bool deleteForTitle = true;
  bool deleteForPlace = false;
  bool foundBeforeDelete = false;
  bool foundAfterDelete = true;
  bool placeLeft = true;
  QString deleteUndoCaption;
  bool newMade = false;
  bool newColumnAfterTitle = false;
  bool newColumnSession = false;
  QString newUndoCaption;
  bool pickLeavesOutCommon = false;
  bool pickLeavesOutOwnValue = false;
  bool pickOffersOther = false;
  bool valueAdded = false;
  // Counts host calls, which shows that View.Attributes reached the host exactly once.
  int attributesRuns = 0;
};

// Makes what it is asked to, and picks the attribute it was given after recording the filter.
class StandInHost final : public AttributeDialogsHost {
 public:
  // Offers and owns the attributes the outcome names once the scenario has made them.
  explicit StandInHost(Outcome& outcome) : outcome_(outcome) {}
  void RunAttributes(QWidget*, View&, KestrinCore::AttributeRepository&) override {
    // Opens nothing and returns at once, so the command does not wait for a dialog.
    ++outcome_.attributesRuns;
  }
  bool EditAttribute(QWidget*, KestrinCore::AttributeRepository&, KestrinCore::Attribute&,
                     const QStringList&) override {
    return false;
  }
  bool RunNewAttribute(QWidget*, KestrinCore::AttributeRepository&, const QStringList& taken,
                       const AttributeMaker& make) override {
    // The caller has to pass the titles in use. If "Title" is missing from them, nothing is made
    // and newMade stays false.
    if (!taken.contains(QStringLiteral("Title"))) return false;
    // The command's own maker creates the attribute, so the undo step and the new column come from
    // the program and not from this host. A null result is reported as not made.
    return make(KestrinCore::AttributeType::Text, QStringLiteral("Fresh"),
                QStringLiteral("Work")) != nullptr;
  }
  AutoUuid PickAttribute(QWidget*, View&, KestrinCore::AttributeRepository& repository,
                         const AttributePickFilter& leaveOut) override {
    // The filter returns true for an attribute to be left out. It is tried on three: Title, the
    // attribute the note has a value for, and one it has no value for. Only the last should be
    // offered. The lookups are dereferenced unchecked, so both ids in the outcome must name
    // existing attributes before Misc.AddValue runs.
    outcome_.pickLeavesOutCommon =
        leaveOut(*repository.Find(::GetSystemAttributeId(SystemAttributeIndex::kTitle)));
    outcome_.pickLeavesOutOwnValue = leaveOut(*repository.Find(outcome_.standInOwn.Get()));
    outcome_.pickOffersOther = !leaveOut(*repository.Find(outcome_.standInOffered.Get()));
    return outcome_.standInOffered;
  }
  void RebuildAttributesPane(WindowPanes&) override {}

 private:
  // A reference, because the host is made during registration, when the ids it needs do not exist
  // yet. They are read at the time of the call.
  Outcome& outcome_;
};

// Leaves the scenario at the first condition that does not hold and keeps its text. The locals are
// destroyed on the way out, including the first entity manager when the condition stands in the
// preparing block.
#define CHECK(condition)                          \
  if (!(condition)) {                             \
    outcome.failure = QStringLiteral(#condition); \
    return;                                       \
  }

AutoUuid AddUserAttribute(KestrinCore::EntityManager& manager, KestrinCore::AttributeType type,
                          const QString& name) {
  KestrinCore::Attribute* attribute =
      CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(name).get(),
                      ToCoreString(QStringLiteral("Work")).get());
  // The id is copied out before the attribute is handed to the repository. Callers keep ids only,
  // which stay valid when the notebook is opened again by another entity manager.
  const AutoUuid id(attribute->GetId());
  manager.GetAttributeRepository()->Add(attribute);
  return id;
}

// True as soon as the search has a first hit. A null enumerator counts as nothing found.
bool Finds(KestrinCore::EntityManager& manager, const QString& word) {
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> found(
      manager.GetNoteRepository()->SearchItems(*ToCoreString(word), *GetNullUuid()));
  return found && found->MoveNext();
}

// The order follows the limit of 255 user attributes. The notebook is filled up to it, so the
// first View.NewAttribute is refused. Deleting "Place" leaves 254, so the second one succeeds and
// makes it 255 again.
void RunCommands(Outcome& outcome) {
  const QString file = QDir::current().filePath(QStringLiteral("Attributes.knb"));
  // Declared outside the block below, because the ids are needed after the entity manager that
  // made the attributes is gone.
  AutoUuid place, location, other;
  {
    // Lives only in this block, so the writing is finished before the program opens the same file.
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
    // Two of the three attributes differ only in use: "Place" gets a value on the note and is
    // deleted later, "Other" has none and is offered for adding. "Where" serves the state of the
    // properties command for a location.
    place = AddUserAttribute(manager, KestrinCore::AttributeType::Text, QStringLiteral("Place"));
    location =
        AddUserAttribute(manager, KestrinCore::AttributeType::Location, QStringLiteral("Where"));
    other = AddUserAttribute(manager, KestrinCore::AttributeType::Text, QStringLiteral("Other"));
    // Up to the limit of user attributes.
    while (manager.GetAttributeRepository()->CountByOrigin(1) < 255)
      AddUserAttribute(
          manager, KestrinCore::AttributeType::Number,
          QStringLiteral("N%1").arg(manager.GetAttributeRepository()->CountByOrigin(1)));
    const KestrinCore::DestroyingPtr<KestrinCore::TextValue> value(
        CreateTextValue(*ToCoreString(QStringLiteral("zanzibar"))));
    note->GetAttributeValueMap().SetValue(*value, place.Get());
    // Comes after the value is set, so the indexed note includes the word the searches look for.
    manager.GetIndexService()->IndexNote(note, nullptr);
    // Until the changes are written, a second opening of the file cannot be relied on to see them.
    CHECK(manager.Flush() == KestrinCore::ErrorCode::Success);
  }
  ProgramSharedMain()->FormCreate();
  MainFormCollection* windows = GetMainFormCollection();
  // With exactly one window, the first entry is the window the notebook will open in.
  CHECK(windows != nullptr && windows->GetCount() == 1);
  auto* window = MainWindowOf(windows->GetAll()[0].Get());
  CHECK(window != nullptr);
  window->show();
  CHECK(OpenOrCreateNotebookFile(file, true, QString()));
  CoreSession* session = GetOpenCoreSessions()->FindByFileName(file);
  CHECK(session != nullptr);
  // The session's own manager. Objects of the one used for writing are gone, so the section is
  // looked up again by its title.
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Section* section =
      manager.GetSectionRepository()->FindByTitle(*ToCoreString(QStringLiteral("Tasks")));
  CHECK(section != nullptr);
  View* view = window->As<MainWindowRole>().GetWindow()->FindSectionView(session, section->GetId());
  CHECK(view != nullptr);
  window->As<MainWindowRole>().GetWindow()->ActivateView(view);
  QApplication::processEvents();
  ViewFrameCore* frame = view->GetFrameCore();
  CHECK(frame != nullptr);
  TreeList* tree = frame->GetTreeList(NoteListKind::kOutline);
  CHECK(tree != nullptr && tree->GetFirstNode() != nullptr);
  // Leaves one selected and focused row, so the commands on the selection concern the note "Alpha"
  // alone.
  tree->ClearSelection();
  tree->GetFirstNode()->SetSelected(true);
  tree->SetFocusedNode(tree->GetFirstNode());
  QApplication::processEvents();
  // A copy of the id, so the note can be found later without the tree node, which the commands may
  // rebuild.
  const AutoUuid alpha(*GetNodeNoteId(tree->GetFirstNode()));
  // From here on messages are kept. Any that came up during start and opening are not part of the
  // comparison.
  outcome.listening = true;

  // Asks for the state with fresh arguments each time, so one query cannot influence the next.
  auto enabled = [](const char* id, const KestrinCore::Uuid& attribute) {
    AttributeIdCommandArgs args(attribute);
    return GetCommandState(id, &args).GetEnabled();
  };
  outcome.propertiesForTitle =
      enabled("View.AttributeProperties", ::GetSystemAttributeId(SystemAttributeIndex::kTitle));
  outcome.propertiesForLegacyId =
      enabled("View.AttributeProperties", ::GetSystemAttributeId(SystemAttributeIndex::kLegacyId));
  // Of the attributes made above, the location is expected to have no editable properties, while
  // the text attribute "Place" does.
  outcome.propertiesForLocation = enabled("View.AttributeProperties", location.Get());
  outcome.propertiesForPlace = enabled("View.AttributeProperties", place.Get());
  outcome.deleteForTitle =
      enabled("View.DeleteAttribute", ::GetSystemAttributeId(SystemAttributeIndex::kTitle));
  outcome.deleteForPlace = enabled("View.DeleteAttribute", place.Get());

  // At the limit nothing is asked.
  outcome.standInOffered = other;
  // Both ids have to be set before Misc.AddValue, whose pick reads them from the outcome.
  outcome.standInOwn = place;
  // Expected to leave the message about the limit and no new attribute. It must run before the
  // deletion, which takes the notebook below the limit.
  ExecuteCommand("View.NewAttribute", nullptr);
  ExecuteCommand("View.Attributes", nullptr);

  // The pick list leaves out what the note has; the chosen value arrives once the list closed.
  ExecuteCommand("Misc.AddValue", nullptr);
  // Needed before the check: the value is set by a queued step, not within the command itself.
  QApplication::processEvents();
  outcome.valueAdded = NoteFacade::FromNoteId(manager, alpha.Get()).ContainsValue(other.Get());

  // Shows that the word can be found at all; without it, finding nothing after the deletion would
  // prove nothing.
  outcome.foundBeforeDelete = Finds(manager, QStringLiteral("zanzibar"));
  // Queued before the command, because the command does not return while its question is open. The
  // timer fires in the question's event loop and accepts it. It fires once, so a further question
  // would not be answered.
  QTimer::singleShot(0, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->accept();
  });
  AttributeIdCommandArgs target(place.Get());
  ExecuteCommand("View.DeleteAttribute", &target);
  outcome.placeLeft = manager.GetAttributeRepository()->Find(place.Get()) != nullptr;
  outcome.foundAfterDelete = Finds(manager, QStringLiteral("zanzibar"));
  // Read before the next command, which puts a step of its own on top of the undo history.
  outcome.deleteUndoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());

  // Below the limit again, from the Title column's menu: one step captioned with the new name,
  // its column right after Title's.
  CHECK(view->GetViewSession() != nullptr);
  // Stands for opening the menu on the Title column: the command finds in the view session which
  // column it was called from.
  view->GetViewSession()->SetColumnAttributeId(
      ::GetSystemAttributeId(SystemAttributeIndex::kTitle));
  ExecuteCommand("View.NewAttribute", nullptr);
  const KestrinCore::Attribute* fresh =
      manager.GetAttributeRepository()->FindByTitle(*ToCoreString(QStringLiteral("Fresh")));
  outcome.newMade = fresh != nullptr;
  outcome.newUndoCaption = ToUnicodeString(manager.GetRevisionService()->GetUndoActionName());
  CHECK(fresh != nullptr && view->GetActivePerspective() != nullptr);
  // The cast list is only read. It holds the shown attributes in column order, so neighbours in it
  // are neighbours on the screen.
  auto& shown = const_cast<KestrinCore::List<KestrinCore::Uuid*>&>(
      view->GetActivePerspective()->GetVisibleAttributes());
  // The bound leaves room for a right neighbour: with 4 entries i runs from 0 to 2. If Title were
  // the last column, there would be nothing to compare and the flag would stay false.
  for (int32_t i = 0; i + 1 < shown.GetCount(); ++i)
    if (UuidEquals(*shown.Get(i), ::GetSystemAttributeId(SystemAttributeIndex::kTitle)))
      outcome.newColumnAfterTitle = UuidEquals(*shown.Get(i + 1), fresh->GetId());
  const AutoUuid perspectiveId = view->GetActivePerspectiveId();
  // The column sessions are kept apart from the perspective's list, so the new column is looked
  // for here as well. Without an entry for it the flag stays false.
  for (const ColumnSession& column : session->GetNotebookSession()
                                         ->GetSectionSession(view->GetSectionId())
                                         .GetPerspectiveSession(perspectiveId.Get())
                                         .GetColumns())
    if (UuidEquals(column.GetAttributeId(), fresh->GetId()))
      outcome.newColumnSession = column.IsVisible();
  // Messages that come up while the program closes are not kept, so they cannot disturb the exact
  // comparison of the list.
  outcome.listening = false;
  outcome.failure.clear();
}

int RunScenario() {
  // Declared before the run, so the folder is still there when the program closes the notebook in
  // it.
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  Outcome outcome;
  const int result = RunRealProgram(
      [&outcome] { RunCommands(outcome); },
      [&outcome](ProgramRegistry& registry) {
        outcome.hostInstalled = ViewCommandServicesOf(registry).attributeDialogs != nullptr;
        // Applied to the registry at once. The message list and the switch are shared with the
        // scenario, which turns the keeping on and off while the program runs.
        KeepViewMessages(outcome.messages, outcome.listening)(registry);
        // Only the dialogs host is filled in; the other members keep their defaults.
        ViewCommandServices services;
        services.attributeDialogs = std::make_shared<StandInHost>(outcome);
        registry.Add(std::move(services));
      });
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.hostInstalled);
    EXPECT_FALSE(outcome.propertiesForTitle);
    EXPECT_TRUE(outcome.propertiesForLegacyId);
    EXPECT_FALSE(outcome.propertiesForLocation);
    EXPECT_TRUE(outcome.propertiesForPlace);
    EXPECT_FALSE(outcome.deleteForTitle);
    EXPECT_TRUE(outcome.deleteForPlace);
    // Compares the whole list, so the refusal at the limit has to be the only message. One from
    // the deletion or from the second View.NewAttribute would fail here.
    EXPECT_EQ(outcome.messages,
              QStringList{QStringLiteral(
                  "Maximum amount of user attributes (255) for this notebook was reached!")});
    EXPECT_EQ(outcome.attributesRuns, 1);
    EXPECT_TRUE(outcome.pickLeavesOutCommon);
    EXPECT_TRUE(outcome.pickLeavesOutOwnValue);
    EXPECT_TRUE(outcome.pickOffersOther);
    EXPECT_TRUE(outcome.valueAdded);
    EXPECT_TRUE(outcome.foundBeforeDelete);
    EXPECT_FALSE(outcome.placeLeft);
    EXPECT_FALSE(outcome.foundAfterDelete);
    // Undo steps are captioned with the attribute's name: "Place" after the deletion, "Fresh"
    // after the creation.
    EXPECT_EQ(outcome.deleteUndoCaption, QStringLiteral("Place"));
    EXPECT_TRUE(outcome.newMade);
    EXPECT_EQ(outcome.newUndoCaption, QStringLiteral("Fresh"));
    EXPECT_TRUE(outcome.newColumnAfterTitle);
    EXPECT_TRUE(outcome.newColumnSession);
  });
}

TEST(AttributeCommandProgramTest, AttributeCommandsThroughTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The scenario's result is the child's exit code, so a home folder that could not be prepared
  // (2) fails the test as well.
  EXPECT_EXIT(std::exit(RunScenario()), ::testing::ExitedWithCode(0), "");
}

#undef CHECK

}  // namespace attribute_commands_program_test
}  // namespace Kestrin
