// The attributes pane: the presenter over a recording pane view, a real notebook and a view whose
// note list selects real notes; the grid view offscreen with a recording listener.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/core_values.h"
#include "api/note.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/system_attributes.h"
#include "base/fixed_captions.h"
#include "commands/test_views.h"
#include "commands/window.h"
#include "commands/window_session.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "info/attributes/note_attributes_pane_view_impl.h"
#include "interop/core_strings.h"
#include "interop/unique_names.h"
#include "panes/attribute_ui_builders.h"
#include "panes/inplace_tag_completion.h"
#include "platform/date_time.h"
#include "platform/test_application.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/note_value_texts.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "sessions/tag_parser.h"
#include "views/drag_objects.h"

namespace Kestrin {
namespace {

// Hands on the reference GetSystemAttributeId returns, and tests keep it in a local for their
// whole run, as with priority in the first test, so what it refers to has to stay put while
// attributes are added.
const KestrinCore::Uuid& SystemId(int index) { return GetSystemAttributeId(index); }
// The notebook's built-in task template: another template than a new note's.
constexpr int32_t kTaskTemplateIndex = 3;

// The rows the presenter made, by attribute, with the calls that matter.
class RecordingPaneView final : public NoteAttributesPaneView {
 public:
  bool IsVisible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  std::optional<int> GetSize() const override { return width; }
  void SetSize(int size) override { width = size; }
  void SetListener(NoteAttributesPaneViewEventListener* l) override { listener = l; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  // Reports no open editor at any time, so when a rebuild waits in these tests it waits because of
  // the presenter's own edit and not because of this view.
  bool IsEditing() override { return false; }
  void ShowEdit() override {}
  void HideEdit() override {}
  bool IsEmpty() override { return rows.empty(); }
  bool HasFocusedAttribute() override { return false; }
  NoteAttributeProperties GetFocusedProperties() override { return {}; }
  bool CanRemoveFocusedValue() override { return false; }
  Variant GetFocusedValue() override { return {}; }
  QString GetFocusedDisplayText() override { return {}; }
  // The counter is how tests tell a rebuild from a mere value update: a rebuild clears the rows
  // first, an update through SetRowValue leaves clears as it was.
  void Clear() override {
    rows.clear();
    ++clears;
  }
  void FocusAttribute(const KestrinCore::Uuid& id) override { focused = UuidToUnicodeString(id); }
  void AddRow(const NoteAttributeProperties& p, const Variant& v) override { Add(p, v, false); }
  void AddRowInCategory(const NoteAttributeProperties& p, const Variant& v) override {
    Add(p, v, true);
  }
  // An id without a row is ignored and gets none, so a value update can't hide a missing AddRow.
  // Tests also call this themselves to plant a value that exists in the row but not in the
  // notebook.
  void SetRowValue(const KestrinCore::Uuid& id, const Variant& v) override {
    if (auto row = rows.find(UuidToUnicodeString(id)); row != rows.end()) row->second.value = v;
  }
  void RemoveRow(const KestrinCore::Uuid& id) override { rows.erase(UuidToUnicodeString(id)); }
  void CollapseCategory(const QString& name) override { collapsed << name; }
  // Only counts the request. Nothing comes back by itself, so a test has to call OnDeferredRefresh
  // to play the queued refresh, and can look at the state in between.
  void PostDeferredRefresh() override { ++posted; }

  struct Row {
    NoteAttributeProperties properties;
    Variant value;
    bool inCategory = false;
  };
  // Null means the attribute has no row. The pointer leads into the map, so it is good until that
  // row is removed or the pane is cleared; tests look the row up anew after each rebuild.
  const Row* Find(const KestrinCore::Uuid& id) const {
    auto row = rows.find(UuidToUnicodeString(id));
    return row == rows.end() ? nullptr : &row->second;
  }

  std::map<QString, Row> rows;
  // Set through SetListener. Tests call it to play the user's edits, so those take the same way
  // into the presenter as edits from a real pane.
  NoteAttributesPaneViewEventListener* listener = nullptr;
  bool visible = true;
  int width = 0;
  int clears = 0;
  int posted = 0;
  QString focused;
  QStringList collapsed;

 private:
  // A second row for the same attribute replaces the first. The flag keeps which of the two add
  // calls was used, and that is the only trace grouping leaves in this view.
  void Add(const NoteAttributeProperties& p, const Variant& v, bool inCategory) {
    rows[UuidToUnicodeString(p.attributeId.Get())] = Row{p, v, inCategory};
  }
};

// Real notes, selected as a view's list would select them.
class SelectionList final : public NoteList {
 public:
  // View and manager are borrowed. The list holds only note ids and reads each value from the
  // manager when asked, so it shows the notebook's present state without being told of changes.
  SelectionList(View* view, KestrinCore::EntityManager* manager) : view_(view), manager_(manager) {}
  bool Execute(const std::string&, CommandArgs*) override { return false; }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  void GetFontFormatting(FontFormatting&) override {}
  void ApplyFontFormatting(const FontFormatting&) override {}
  View* GetView() override { return view_; }
  bool HasFocus() override { return false; }
  void Activate() override {}
  bool IsActive() override { return true; }
  bool IsOutline() override { return true; }
  bool IsFlatList() override { return false; }
  bool IsEmpty() override { return selected.empty(); }
  int GetNoteCount() override { return static_cast<int>(selected.size()); }
  int GetVisibleNoteCount() override { return GetNoteCount(); }
  bool HasSelectedNotes() override { return !selected.empty(); }
  bool IsFocusedNodeSelected() override { return true; }
  int GetSelectionCount() override { return GetNoteCount(); }
  bool IsSingleNoteSelected() override { return selected.size() == 1; }
  bool IsSingleSelectionFocused() override { return IsSingleNoteSelected(); }
  bool IsSingleFocusedNote() override { return IsSingleNoteSelected(); }
  bool HasVisibleSingleSelection() override { return IsSingleNoteSelected(); }
  // With no note or several selected the answer is the default id none_. Otherwise the reference
  // points into selected and is lost when the selection is changed.
  const KestrinCore::Uuid& GetSelectedNoteId() override {
    return selected.size() == 1 ? selected[0].Get() : none_.Get();
  }
  QString GetSelectedNoteTitle() override {
    return selected.size() == 1 ? Note(selected[0]).GetTitle() : QString();
  }
  bool CanEditSelectedNote() override { return true; }
  bool AreSelectedNotesEditable() override { return true; }
  EditabilityStatus GetSelectionEditability() override { return EditabilityStatus::Editable; }
  bool AreSelectedNotesEditableCached() override { return true; }
  EditabilityStatus GetCachedSelectionEditability() override { return EditabilityStatus::Editable; }
  bool IsNoteSelected(const KestrinCore::Uuid&) override { return false; }
  NoteIdEnumerator* CreateSelectedNoteEnumerator(int) override { return nullptr; }
  std::vector<AutoUuid> GetSelectedNoteIds(int) override { return selected; }
  NotePositionInfo GetSelectedNotePosition() override { return {}; }
  AutoUuid GetTopVisibleNoteId() override { return AutoUuid(); }
  // The value all selected notes share, or an unassigned Variant once one differs. Priorities 2
  // and 3: the first pass takes 2 as common, the second finds 3 and returns the unassigned value.
  // An empty selection also ends unassigned, as the loop doesn't run.
  Variant GetCommonValue(const KestrinCore::Uuid& attributeId) override {
    const AttributeFacade attribute(manager_->GetAttributeRepository()->Find(attributeId));
    Variant common;
    for (size_t i = 0; i < selected.size(); ++i) {
      const Variant value = NoteValueToVariant(Note(selected[i]), attribute);
      // The first note sets the measure instead of being compared, because common starts
      // unassigned and a first value of "x" would otherwise count as a difference.
      if (i == 0)
        common = value;
      else if (!(value == common))
        return Variant();
    }
    return common;
  }
  // One note without the value is enough for false. An empty selection is false too, where the
  // bare loop would have let it through as true.
  bool AllSelectedNotesHaveAttribute(const KestrinCore::Uuid& attributeId) override {
    for (const AutoUuid& id : selected)
      if (!Note(id).ContainsValue(attributeId)) return false;
    return !selected.empty();
  }
  AutoUuid GetNoteIdAfterRemoval() override { return AutoUuid(); }
  void GetCommonCharacterFormatting(KestrinCore::CharacterFormatting&) override {}
  void ApplyCharacterFormatting(const KestrinCore::CharacterFormatting&) override {}
  bool SelectedNoteTitleContains(const QString&) override { return false; }
  void SelectNoteByTitle(const QString&) override {}
  void SelectNote(const KestrinCore::Uuid&) override {}
  void SelectNotes(const std::vector<AutoUuid>& ids) override { selected = ids; }
  void Refresh() override {}
  void ApplyFilter(const QString&) override {}
  bool IsEditing() override { return false; }
  void EndEdit() override {}
  void CancelEdit() override {}

  // Tests write this directly. No listener hears of it, so a changed selection reaches the pane
  // only when the test calls RebuildAttributes or makes the presenter.
  std::vector<AutoUuid> selected;

 private:
  // Makes a new facade from the id on each call, so no note object is held from one transaction to
  // the next.
  NoteFacade Note(const AutoUuid& id) const { return NoteFacade::FromNoteId(*manager_, id.Get()); }
  View* view_;
  KestrinCore::EntityManager* manager_;
  AutoUuid none_;
};

// Stands in for the active view: tests set the note list and the templates flag by hand, and
// commands are written down instead of run. Listeners are collected but nothing here calls them,
// so selection and note changes must be followed by an explicit rebuild.
class PaneTestView final : public TestView {
 public:
  using TestView::TestView;
  bool Execute(const std::string& id, CommandArgs*) override {
    executed.push_back(id);
    return true;
  }
  NoteList* GetActiveNoteList() override { return list; }
  bool IsInTemplatesSectionGroup() override { return templates; }
  void AddListener(ViewEventListener* l) override { listeners.push_back(l); }
  void RemoveListener(ViewEventListener* l) override { std::erase(listeners, l); }
  NoteList* list = nullptr;
  bool templates = false;
  std::vector<ViewEventListener*> listeners;
  std::vector<std::string> executed;
};

// A window that records commands and keeps its listeners where the fixture can call them. Its
// session is a real WindowSession, so collapsed categories are really kept there between rebuilds.
class RecordingWindow final : public Window {
 public:
  bool Execute(const std::string& id, CommandArgs*) override {
    commands.push_back(id);
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  void AddListener(WindowEventListener* l) override { listeners.push_back(l); }
  void RemoveListener(WindowEventListener* l) override { std::erase(listeners, l); }
  bool IsActive() override { return true; }
  void Activate() override {}
  bool IsMinimized() override { return false; }
  void Minimize() override {}
  void Show() override {}
  void BringToFront() override {}
  int GetId() const override { return 1; }
  WindowSession* GetWindowSession() override { return &session; }
  // Null although the fixture has a view: the presenter gets its view from the OnActiveViewChanged
  // call that Presenter() makes, not by asking the window.
  View* GetActiveView() override { return nullptr; }
  std::vector<View*> GetViews() override { return {}; }
  std::vector<View*> GetViewsOfActiveNotebook() override { return {}; }
  View* FindSectionView(CoreSession*, const KestrinCore::Uuid&) override { return nullptr; }
  View* FindView(int) override { return nullptr; }
  void ActivateView(View*) override {}

  WindowSession session;
  std::vector<std::string> commands;
  std::vector<WindowEventListener*> listeners;
};

// Builds a real notebook file with one section, and around it the doubles for view, list, window
// and pane. A test first makes notes and attributes, sets list_->selected, then calls Presenter(),
// which makes the presenter on first use. The helpers write straight to the notebook and so act as
// changes from outside the pane.
class AttributesPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    ASSERT_TRUE(folder_.isValid());
    FallibleEntityManagerPtr opened =
        OpenEntityManager(folder_.filePath(QStringLiteral("Pane.knb")));
    ASSERT_TRUE(opened && opened->IsValid());
    const SessionId id = sessions_.NextId();
    session_ = new CoreSessionImpl(id, folder_.filePath(QStringLiteral("Pane.knb")),
                                   opened->GetValue(), nullptr, false, ProgressFactory());
    sessions_.Add(session_);
    manager_ = session_->GetEntityManager();
    // Objects are created inside a transaction, and the explicit Commit below is what keeps them.
    // The section's id is copied out because later steps refer to the section by id alone.
    ScopedTransaction transaction(session_);
    section_ = AutoUuid(CreateSection(*manager_, GetUserRootSectionGroupId(), QStringLiteral("S"),
                                      KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                            ->GetId());
    transaction.Commit();
    // The view's session is a separate object with the same id and entity manager as the one in
    // the collection, so looking the session up by id and asking the view both lead to the same
    // notebook.
    testSession_ = std::make_unique<TestCoreSession>(id, manager_);
    view_ = std::make_unique<PaneTestView>(&window_, 7, testSession_.get(), section_, &log_);
    list_ = std::make_unique<SelectionList>(view_.get(), manager_);
    view_->list = list_.get();
  }
  // The presenter goes first because it borrows the view, the window and the collection and reads
  // the session through them. Removing the session comes after, and session_ and manager_ must not
  // be used from then on.
  void TearDown() override {
    presenter_.reset();
    sessions_.Remove(session_->GetId());
  }

  // Made on first use, so notes and values a test adds before that raise no events in the
  // presenter. The lambdas collect errors and opened links in place of a message box and the
  // desktop's launcher.
  NoteAttributesPanePresenter& Presenter() {
    if (!presenter_) {
      presenter_ = std::make_unique<NoteAttributesPanePresenter>(
          pane_, sessions_, window_, popupVars_, options_,
          [this](const QString& message) { errors_ << message; },
          [this](const QString& address, bool mail) {
            opened_ << (mail ? "mail " : "web ") + address;
          });
      ActiveViewChangedArgs args(&window_, view_.get(), nullptr);
      // The constructor has put the presenter into window_.listeners, and this call gives it the
      // view. It runs once, after construction, since the listener list is empty before that. The
      // loop walks the live vector, so a listener must not add or remove window listeners in its
      // answer.
      for (WindowEventListener* listener : window_.listeners) listener->OnActiveViewChanged(args);
    }
    return *presenter_;
  }

  AutoUuid AddNote(const QString& title) {
    ScopedTransaction transaction(session_);
    const NoteFacade note(AddTopLevelNote(*manager_, section_.Get()), manager_);
    note.SetTitle(title);
    AutoUuid id(note.GetId());
    transaction.Commit();
    return id;
  }
  // Creates an attribute without giving it to any note. A row for it therefore shows that it was
  // pinned, or that the test stored a value with SetValue.
  AutoUuid AddAttribute(KestrinCore::AttributeType type, const QString& title,
                        const QString& category) {
    ScopedTransaction transaction(session_);
    // The core strings are temporaries freed at the end of this statement, so their pointers serve
    // only for the duration of the CreateAttribute call.
    KestrinCore::Attribute* attribute =
        CreateAttribute(type, KestrinCore::AttributeEditable::Editable, ToCoreString(title).get(),
                        ToCoreString(category).get());
    manager_->GetAttributeRepository()->Add(attribute);
    AutoUuid id(attribute->GetId());
    transaction.Commit();
    return id;
  }
  // Stores a value past the presenter, from text read according to the attribute's type, so "2"
  // serves for a priority as "red" does for a text. Domain events of the change have reached the
  // presenter by the time this returns; the event test relies on that.
  void SetValue(const AutoUuid& note, const KestrinCore::Uuid& attribute, const QString& text) {
    ScopedTransaction transaction(session_);
    SetNoteValueFromText(NoteFacade::FromNoteId(*manager_, note.Get()), text,
                         AttributeFacade(manager_->GetAttributeRepository()->Find(attribute)));
    transaction.Commit();
  }
  // Reads from the notebook's note and not from the pane's row, so it shows what an edit stored
  // even if the row says something else.
  QString Value(const AutoUuid& note, const KestrinCore::Uuid& attribute) {
    return NoteValueToVariant(NoteFacade::FromNoteId(*manager_, note.Get()),
                              AttributeFacade(manager_->GetAttributeRepository()->Find(attribute)))
        .ToText();
  }

  // Declared first and so destroyed last: the folder with the notebook file is removed after
  // everything that uses the file is gone.
  QTemporaryDir folder_;
  CoreSessionCollection sessions_;
  CoreSessionImpl* session_ = nullptr;  // the collection's
  KestrinCore::EntityManager* manager_ = nullptr;
  AutoUuid section_;
  std::unique_ptr<TestCoreSession> testSession_;
  ViewLog log_;
  RecordingWindow window_;
  std::unique_ptr<PaneTestView> view_;
  std::unique_ptr<SelectionList> list_;
  WindowPopupVars popupVars_;
  Options options_;
  RecordingPaneView pane_;
  QStringList errors_;
  QStringList opened_;
  // Declared last and so destroyed first, before the pane, options, window and view it borrows,
  // even when TearDown has not reset it.
  std::unique_ptr<NoteAttributesPanePresenter> presenter_;
};

// Five attributes on two notes cover the row rules. Priority 2 and 3 gives a row without a value,
// "x" on both a removable row with "x", and "y" on one note no row. The one in the common category
// has no value but still gets a row that can't be removed, and the one in the template category
// gets none until the view shows templates.
TEST_F(AttributesPaneTest, RowsFollowTheHiddenPinnedAndValueRules) {
  const AutoUuid a = AddNote(QStringLiteral("A"));
  const AutoUuid b = AddNote(QStringLiteral("B"));
  const KestrinCore::Uuid& priority = SystemId(SystemAttributeIndex::kPriority);
  SetValue(a, priority, QStringLiteral("2"));
  SetValue(b, priority, QStringLiteral("3"));
  const AutoUuid both = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Both"),
                                     QStringLiteral("Mine"));
  const AutoUuid one =
      AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("One"), QStringLiteral("Mine"));
  const AutoUuid pinned = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Pinned"),
                                       GetCategoryText(kCommonCategory));
  const AutoUuid stencil = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Stencil"),
                                        GetCategoryText(kTemplateCategory));
  SetValue(a, both.Get(), QStringLiteral("x"));
  SetValue(b, both.Get(), QStringLiteral("x"));
  SetValue(a, one.Get(), QStringLiteral("y"));
  list_->selected = {a, b};
  Presenter().RebuildAttributes();

  // Asserted before the lookup is dereferenced. A row with an unassigned value and a missing row
  // are different results here: the notes have different priorities, but both have one.
  ASSERT_NE(pane_.Find(priority), nullptr);
  EXPECT_TRUE(pane_.Find(priority)->value.IsUnassigned());
  EXPECT_EQ(pane_.Find(both.Get())->value.ToText(), QStringLiteral("x"));
  EXPECT_TRUE(pane_.Find(both.Get())->properties.removable);
  EXPECT_EQ(pane_.Find(one.Get()), nullptr);
  ASSERT_NE(pane_.Find(pinned.Get()), nullptr);
  EXPECT_FALSE(pane_.Find(pinned.Get())->properties.removable);
  EXPECT_EQ(pane_.Find(stencil.Get()), nullptr);
  for (int hidden : {SystemAttributeIndex::kAttachments, SystemAttributeIndex::kIsLocked,
                     SystemAttributeIndex::kNoteBackground, SystemAttributeIndex::kRecurring})
    EXPECT_EQ(pane_.Find(SystemId(hidden)), nullptr) << hidden;
  EXPECT_TRUE(pane_.Find(both.Get())->inCategory);  // grouping is on by default

  // A templates view pins the template category and hides the Template attribute.
  view_->templates = true;
  // Both notes get a template value, so the attribute has a value to show. Its absence in the
  // templates view then comes from the hiding rule alone, and the last rebuild proves it by
  // bringing the row back with the same values.
  SetValue(a, SystemId(SystemAttributeIndex::kTemplate),
           UuidToUnicodeString(GetDefaultNoteTemplateId()));
  SetValue(b, SystemId(SystemAttributeIndex::kTemplate),
           UuidToUnicodeString(GetDefaultNoteTemplateId()));
  Presenter().RebuildAttributes();
  EXPECT_NE(pane_.Find(stencil.Get()), nullptr);
  EXPECT_EQ(pane_.Find(SystemId(SystemAttributeIndex::kTemplate)), nullptr);
  view_->templates = false;
  Presenter().RebuildAttributes();
  EXPECT_NE(pane_.Find(SystemId(SystemAttributeIndex::kTemplate)), nullptr);
}

// The notes start with "red" and "blue", so finding "green" on both shows the edit reached each
// note and not just the first. The second half makes the commit fail and checks that nothing of
// the edit remains.
TEST_F(AttributesPaneTest, AnEditStoresOnEverySelectedNoteInOneTransaction) {
  const AutoUuid a = AddNote(QStringLiteral("A"));
  const AutoUuid b = AddNote(QStringLiteral("B"));
  const AutoUuid text = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Colour"),
                                     QStringLiteral("Mine"));
  SetValue(a, text.Get(), QStringLiteral("red"));
  SetValue(b, text.Get(), QStringLiteral("blue"));
  list_->selected = {a, b};
  Presenter().RebuildAttributes();
  pane_.listener->OnValueEdited(text.Get(), Variant(QStringLiteral("green")));
  EXPECT_EQ(Value(a, text.Get()), QStringLiteral("green"));
  EXPECT_EQ(Value(b, text.Get()), QStringLiteral("green"));
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_EQ(EditAttributeValueCaption(QStringLiteral("Colour"), false, QStringLiteral("A")),
            QStringLiteral("Colour"));
  EXPECT_EQ(EditAttributeValueCaption(QStringLiteral("Colour"), true, QStringLiteral("A")),
            QStringLiteral("Colour\nA"));

  // A failed commit: another connection holds the notebook's write lock. The error is shown,
  // the notebook keeps its values.
  FallibleEntityManagerPtr other = OpenEntityManager(folder_.filePath(QStringLiteral("Pane.knb")));
  ASSERT_TRUE(other && other->IsValid());
  // Owns the second entity manager on the same file and destroys it at the end of the test, when
  // the fixture's own manager is still open.
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> blocker(other->GetValue());
  blocker->BeginTransaction();
  CreateSection(*blocker, GetUserRootSectionGroupId(), QStringLiteral("Lock"),
                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // Flush sends the new section to the file while the transaction stays open. That keeps the write
  // lock held during the edit below; a commit here would release it and let the edit succeed.
  blocker->Flush();
  pane_.listener->OnValueEdited(text.Get(), Variant(QStringLiteral("black")));
  // Gives the lock back and drops the helper section, so the notebook is left as it was apart from
  // the stored "green".
  blocker->Rollback();
  // Two notes are selected but the failure is told once, as the edit is a single transaction. The
  // value is then read through the fixture's open manager, so "green" shows that "black" was also
  // taken back in memory and not merely kept out of the file.
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_EQ(Value(a, text.Get()), QStringLiteral("green"));
}

TEST_F(AttributesPaneTest, DomainEventsRefreshOnlyWhatTheyConcern) {
  const AutoUuid a = AddNote(QStringLiteral("A"));
  const AutoUuid b = AddNote(QStringLiteral("B"));
  const AutoUuid text = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Colour"),
                                     QStringLiteral("Mine"));
  SetValue(a, text.Get(), QStringLiteral("red"));
  SetValue(b, text.Get(), QStringLiteral("blue"));
  list_->selected = {a};
  Presenter().RebuildAttributes();
  const int clears = pane_.clears;
  // The marker exists only in the row; the notebook still says "red". Any value refresh would
  // overwrite it, so its survival proves that the change to the unselected note caused none.
  pane_.SetRowValue(text.Get(), Variant(QStringLiteral("marker")));
  SetValue(b, text.Get(), QStringLiteral("violet"));  // another note: nothing
  EXPECT_EQ(pane_.Find(text.Get())->value.ToText(), QStringLiteral("marker"));
  SetValue(a, text.Get(), QStringLiteral("cyan"));  // the focused note: values, no rebuild
  EXPECT_EQ(pane_.Find(text.Get())->value.ToText(), QStringLiteral("cyan"));
  // Read together with the line above: the row has the new "cyan" while the clear count is the
  // same, so the value was put into the existing row.
  EXPECT_EQ(pane_.clears, clears);
  SetValue(a, SystemId(SystemAttributeIndex::kTemplate),
           UuidToUnicodeString(::GetSystemTemplateId(kTaskTemplateIndex)));
  EXPECT_GT(pane_.clears, clears);  // a template change rebuilds
}

// The order matters: the edit stores the template, the change event asks for a rebuild while the
// edit is still running, and the presenter posts a refresh instead of clearing. The clear count
// stays the same until the test plays the queued refresh.
TEST_F(AttributesPaneTest, ARebuildWhileStoringWaitsForTheQueuedRefresh) {
  const AutoUuid a = AddNote(QStringLiteral("A"));
  list_->selected = {a};
  Presenter().RebuildAttributes();
  const int clears = pane_.clears;
  // Storing a value raises a template change, which asks for a rebuild during the edit.
  pane_.listener->OnValueEdited(
      SystemId(SystemAttributeIndex::kTemplate),
      Variant(UuidToUnicodeString(::GetSystemTemplateId(kTaskTemplateIndex))));
  // Shows the store went through. Without this, an edit that failed early would leave the clear
  // count unchanged too and look like a rebuild that waited.
  EXPECT_TRUE(errors_.isEmpty());
  EXPECT_EQ(pane_.clears, clears);
  EXPECT_EQ(pane_.posted, 1);
  pane_.listener->OnDeferredRefresh();
  EXPECT_GT(pane_.clears, clears);
}

TEST_F(AttributesPaneTest, ButtonsCommandsAndCategoriesGoWhereTheyBelong) {
  const AutoUuid a = AddNote(QStringLiteral("A"));
  const AutoUuid site =
      AddAttribute(KestrinCore::AttributeType::Url, QStringLiteral("Site"), QStringLiteral("Mine"));
  const AutoUuid mail = AddAttribute(KestrinCore::AttributeType::Email, QStringLiteral("Mail"),
                                     QStringLiteral("Mine"));
  const AutoUuid rating = AddAttribute(KestrinCore::AttributeType::Rating, QStringLiteral("Stars"),
                                       QStringLiteral("Mine"));
  list_->selected = {a};
  NoteAttributesPanePresenter& presenter = Presenter();
  presenter.OnButtonClick(site.Get(), QStringLiteral("example.org"));
  presenter.OnButtonClick(mail.Get(), QStringLiteral("me@example.org"));
  EXPECT_EQ(opened_, (QStringList{QStringLiteral("web example.org"),
                                  QStringLiteral("mail me@example.org")}));
  // The icon attribute's button doesn't open a link: it runs a command on the active view, so the
  // view records it and opened_ gains nothing.
  presenter.OnButtonClick(SystemId(SystemAttributeIndex::kIcon), QString());
  EXPECT_EQ(view_->executed, std::vector<std::string>{"View.StateIconDialog"});
  presenter.OnCloseRequested();
  EXPECT_EQ(window_.commands, std::vector<std::string>{"Window.ToggleAttributesPane"});
  EXPECT_TRUE(presenter.IsImmediatePostAttribute(rating.Get()));
  EXPECT_FALSE(presenter.IsImmediatePostAttribute(site.Get()));
  EXPECT_TRUE(presenter.IsAutoCompleteAttribute(SystemId(SystemAttributeIndex::kTags)));
  // Collapsing is written to the window's session, and the rebuild reads it back from there. The
  // pane's list holds the name exactly once, so the notice itself did not send the collapse back
  // to the pane that reported it.
  presenter.OnCategoryCollapsed(QStringLiteral("Mine"));
  EXPECT_EQ(window_.session.GetCollapsedAttributeCategories().count(QStringLiteral("Mine")), 1u);
  presenter.RebuildAttributes();
  EXPECT_EQ(pane_.collapsed, QStringList{QStringLiteral("Mine")});
  // Each pane remembers its own grouping: the first notice always rebuilds.
  const int clears = pane_.clears;
  presenter.OnOptionsChanged(EventArgs());
  EXPECT_GT(pane_.clears, clears);
  // No OnOptionsChanged call follows: setting the option notifies the presenter by itself, and the
  // rows are rebuilt without categories by the time the setter returns.
  options_.SetGroupAttributesByCategory(false);
  EXPECT_FALSE(pane_.rows.empty());
  EXPECT_FALSE(pane_.rows.begin()->second.inCategory);
}

// The grid offscreen, with a listener that answers as the presenter would.
class GridListener final : public NoteAttributesPaneViewEventListener {
 public:
  // Answers the grid's questions from the real notebook and counts or records its notices. Values
  // are not stored anywhere, so what the grid shows after an edit is the grid's own doing.
  explicit GridListener(KestrinCore::EntityManager* manager) : manager_(manager) {}
  void OnFragmentVisible() override {}
  void OnCloseRequested() override { ++closeRequests; }
  std::unique_ptr<AttributeUiBuilder> CreateAttributeUiBuilder(const KestrinCore::Uuid& id,
                                                               const ImageList* images) override {
    KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->Find(id);
    if (attribute == nullptr) return nullptr;
    // The namespace is needed: inside the class the plain name finds this member function, which
    // hides the free function and takes other arguments.
    return Kestrin::CreateAttributeUiBuilder(*attribute, manager_, images,
                                             AttributeUiMode::OnNotes);
  }
  void OnContextPopup(const KestrinCore::Uuid&) override { ++popups; }
  void OnEditingStarted(const KestrinCore::Uuid&) override {}
  int GetSessionId() override { return 5; }
  // Records "id=value". Tests compare the end including the equals sign, so "=4" matches the value
  // 4 but not 14.
  void OnValueEdited(const KestrinCore::Uuid& id, const Variant& value) override {
    edits << UuidToUnicodeString(id) + u'=' + value.ToText();
  }
  void OnButtonClick(const KestrinCore::Uuid&, const QString&) override {}
  void OnGetDisplayText(const KestrinCore::Uuid&, QString&) override {}
  bool IsAutoCompleteAttribute(const KestrinCore::Uuid& id) override {
    return UuidEquals(id, SystemId(SystemAttributeIndex::kTags));
  }
  bool IsIconAttribute(const KestrinCore::Uuid&) override { return false; }
  bool IsImmediatePostAttribute(const KestrinCore::Uuid& id) override {
    const KestrinCore::Attribute* attribute = manager_->GetAttributeRepository()->Find(id);
    return attribute != nullptr && attribute->GetType() == KestrinCore::AttributeType::Rating;
  }
  QStringList GetAutoCompleteItems(const KestrinCore::Uuid&) override {
    return {QStringLiteral("Work")};
  }
  void OnCategoryCollapsed(const QString& name) override { collapsed << name; }
  void OnCategoryExpanded(const QString& name) override { expanded << name; }
  void OnDeferredRefresh() override { ++refreshes; }

  QStringList edits;
  QStringList collapsed;
  QStringList expanded;
  int closeRequests = 0;
  int popups = 0;
  int refreshes = 0;

 private:
  KestrinCore::EntityManager* manager_;
};

// A completion list whose popup is open and takes Enter.
class OpenCompleter final : public InplaceTagCompleter {
 public:
  // The count lives in the test because the completer itself is handed over to the grid.
  explicit OpenCompleter(int* enters) : enters_(enters) {}
  bool IsPopupVisible() const override { return true; }
  // True means the key was used up by the list and must not reach the editor. Only the main Enter
  // key is taken, so other keys still go to the text.
  bool HandleKeyDown(QKeyEvent& event) override {
    if (event.key() == Qt::Key_Return) ++*enters_;
    return event.key() == Qt::Key_Return;
  }

 private:
  int* enters_;
};

// Puts the real grid into a dock of a shown main window, on top of the notebook from the base
// fixture. Here the test adds the rows itself and GridListener answers in place of the presenter,
// so these tests cover drawing, editing and keys without any rule about which attributes get a
// row.
class AttributesPaneGridTest : public AttributesPaneTest {
 protected:
  void SetUp() override {
    // Runs first because the listener takes manager_, which is null until the base has opened the
    // notebook.
    AttributesPaneTest::SetUp();
    host_ = std::make_unique<QMainWindow>();
    dock_ = new QDockWidget(host_.get());
    host_->addDockWidget(Qt::RightDockWidgetArea, dock_);
    listener_ = std::make_unique<GridListener>(manager_);
    RemakeGrid({});
    host_->resize(600, 400);
    // The window has to be shown, as the tests click at cell positions and type into editors, and
    // both need laid-out, visible widgets.
    host_->show();
  }
  void TearDown() override {
    // The grid goes before the window because it works in the dock, which the window owns and
    // deletes. The notebook closes last.
    grid_.reset();
    host_.reset();
    AttributesPaneTest::TearDown();
  }
  // A grid whose Tags values complete through the factory.
  void RemakeGrid(InplaceTagCompleterFactory tagCompleter) {
    // The old grid is destroyed before the new one is built. Assigning alone would construct the
    // second grid while the first still occupied the same dock.
    grid_.reset();
    grid_ = std::make_unique<NoteAttributesPaneViewImpl>(
        dock_, nullptr, 1.0, [] {}, std::move(tagCompleter));
    // Needed for each new grid, as the listener is set on the grid object and does not carry over
    // from the one before.
    grid_->SetListener(listener_.get());
  }
  NoteAttributeProperties Row(const AutoUuid& id, const QString& caption, bool editable = true) {
    return NoteAttributeProperties(id.Get(), caption, QStringLiteral("Mine"), editable, true,
                                   false);
  }

  std::unique_ptr<QMainWindow> host_;
  QDockWidget* dock_ = nullptr;
  std::unique_ptr<NoteAttributesPaneViewImpl> grid_;
  std::unique_ptr<GridListener> listener_;
};

// Qt's complaints about editors, which a pane edit must never cause.
QStringList& EditorWarnings() {
  // A static local, since a Qt message handler is a plain function and can't capture a list from
  // the test. Being shared, it must be emptied before each use.
  static QStringList warnings;
  return warnings;
}

// While this handler is installed, messages without "editor" are dropped and not passed on, so it
// should be in place only for the steps under test.
void CollectEditorWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QLatin1String("editor"))) EditorWarnings() << message;
}

TEST_F(AttributesPaneGridTest, OneClickStoresAChecksAndStarsAndNoMenuOpensWhileEditing) {
  const AutoUuid rating = AddAttribute(KestrinCore::AttributeType::Rating, QStringLiteral("Stars"),
                                       QStringLiteral("Mine"));
  const AutoUuid check = AddAttribute(KestrinCore::AttributeType::Checkbox, QStringLiteral("Done"),
                                      QStringLiteral("Mine"));
  const AutoUuid text = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Colour"),
                                     QStringLiteral("Mine"));
  grid_->AddRow(Row(rating, QStringLiteral("Stars")), Variant(2.0));
  grid_->AddRow(Row(check, QStringLiteral("Done")), Variant(false));
  grid_->AddRow(Row(text, QStringLiteral("Colour")), Variant(QStringLiteral("red")));
  TreeList& tree = grid_->GetTree();
  TreeListColumn* values = tree.GetColumn(kAttributeValueColumn);
  // Measured anew at each use, so a click hits the right place even if an earlier edit changed the
  // layout.
  auto cellOf = [&](const AutoUuid& id) {
    return grid_->GetGrid()->GetCellRect(grid_->FindRow(id.Get()), values);
  };
  // Plays one user click: the row is focused first, the press goes to the viewport, which is where
  // an item view takes mouse input, and pending events run before the test looks at the result.
  auto click = [&](const AutoUuid& id, int x) {
    grid_->FocusAttribute(id.Get());
    QTest::mouseClick(grid_->GetGrid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, cellOf(id).center().y()));
    QApplication::processEvents();
  };
  auto checked = [&] {
    return tree.data(tree.IndexFromNode(grid_->FindRow(check.Get()), kAttributeValueColumn),
                     Qt::CheckStateRole);
  };

  // Stars are drawn, filled up to the value; a click on a star sets it, on the current one
  // takes the rating away.
  EXPECT_EQ(grid_->GetDisplayText(grid_->FindRow(rating.Get())),
            QStringLiteral("\u2605\u2605\u2606\u2606\u2606"));
  // The width of one drawn star in the grid's own font, so the click positions fit whatever font
  // the machine uses.
  const int star = grid_->GetGrid()->fontMetrics().horizontalAdvance(QChar(0x2605));
  const int firstStar = cellOf(rating).left() + 4;
  struct StarCase {
    int clickedStar;
    const char* stored;
  };
  // The cases build on each other from the starting value 2: star 4 stores 4, star 4 again is the
  // current one and stores 0, then star 1 stores 1. Their order can't be changed.
  for (const StarCase& c : {StarCase{4, "=4"}, StarCase{4, "=0"}, StarCase{1, "=1"}}) {
    // Aims at the middle of the star: for star 4 that is three whole star widths past the first
    // one's left edge, plus half a width.
    click(rating, firstStar + (c.clickedStar - 1) * star + star / 2);
    ASSERT_FALSE(listener_->edits.isEmpty());
    EXPECT_TRUE(listener_->edits.last().endsWith(QLatin1String(c.stored)))
        << listener_->edits.last().toStdString();
    EXPECT_FALSE(grid_->IsEditing());
  }

  // A check box is drawn, false unticked, and one click toggles it without an editor.
  EXPECT_EQ(checked().toInt(), Qt::Unchecked);
  EXPECT_TRUE(grid_->GetDisplayText(grid_->FindRow(check.Get())).isEmpty());
  // Taken so the count can show that one click posts exactly one edit, not one for the press and
  // another for the release.
  const qsizetype before = listener_->edits.size();
  click(check, cellOf(check).left() + 8);
  EXPECT_EQ(listener_->edits.size(), before + 1);
  EXPECT_TRUE(listener_->edits.last().endsWith(QStringLiteral("=True")));
  EXPECT_EQ(checked().toInt(), Qt::Checked);
  EXPECT_FALSE(grid_->IsEditing());
  // The keyboard takes the same way as the mouse: the box is ticked from the click before, so
  // Space turns it back and posts False.
  QTest::keyClick(grid_->GetGrid(), Qt::Key_Space);
  EXPECT_TRUE(listener_->edits.last().endsWith(QStringLiteral("=False")));
  grid_->ShowEdit();
  EXPECT_FALSE(grid_->IsEditing()) << "no editor is drawn over a check box";

  // The same request is made twice on the same row. The first opens a menu and raises popups to 1;
  // with the editor open the second is refused and the count stays at 1.
  grid_->FocusAttribute(text.Get());
  EXPECT_TRUE(grid_->RequestContextMenu());
  EXPECT_EQ(listener_->popups, 1);
  grid_->ShowEdit();
  ASSERT_TRUE(grid_->IsEditing());
  EXPECT_FALSE(grid_->RequestContextMenu());
  EXPECT_EQ(listener_->popups, 1);
  // Enter posts the edit once, and Qt has nothing to say about the editor afterwards.
  auto* line = qobject_cast<QLineEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(line, nullptr);
  line->setText(QStringLiteral("blue"));
  EditorWarnings().clear();
  // The former handler is kept and put back straight after, so later messages are reported as
  // usual.
  const QtMessageHandler previous = qInstallMessageHandler(CollectEditorWarnings);
  const qsizetype posted = listener_->edits.size();
  // Sent to the editor, not to the grid. The two event passes let the editor's closing finish,
  // including work the first pass queues, before warnings and edits are counted.
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();
  qInstallMessageHandler(previous);
  EXPECT_FALSE(grid_->IsEditing());
  // Exactly one more edit: both Enter and the closing of the editor are occasions to post, and the
  // value must go out for only one of them.
  EXPECT_EQ(listener_->edits.size(), posted + 1);
  EXPECT_TRUE(listener_->edits.last().endsWith(QStringLiteral("=blue")));
  EXPECT_TRUE(EditorWarnings().isEmpty()) << EditorWarnings().join(u'\n').toStdString();
  // With no editor open, Escape is a request to close the pane. The grid only reports it, and what
  // happens then is up to the listener.
  QTest::keyClick(grid_->GetGrid(), Qt::Key_Escape);
  EXPECT_EQ(listener_->closeRequests, 1);
}

// The stored value is a number but the cell shows its caption: 5 is displayed as
// GetColorCaption(5), with an image beside it. After picking the caption of 2 the grid posts the
// number 2 again, not the text.
TEST_F(AttributesPaneGridTest, AListValueShowsItsItemsTextAndImage) {
  const AutoUuid colour = AddAttribute(KestrinCore::AttributeType::ColorCode, QStringLiteral("Hue"),
                                       QStringLiteral("Mine"));
  grid_->AddRow(Row(colour, QStringLiteral("Hue")), Variant(5.0));
  TreeListNode* node = grid_->FindRow(colour.Get());
  TreeList& tree = grid_->GetTree();
  EXPECT_EQ(grid_->GetDisplayText(node), GetColorCaption(5));
  // Checked before the call below, because calling an empty callback would end the test run
  // instead of failing this test.
  ASSERT_TRUE(static_cast<bool>(tree.GetCellIconCallback()));
  EXPECT_FALSE(tree.GetCellIconCallback()(node, tree.GetColumn(kAttributeValueColumn)).isNull());
  // Picking another colour posts its code.
  grid_->FocusAttribute(colour.Get());
  grid_->ShowEdit();
  auto* box = qobject_cast<QComboBox*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(box, nullptr);
  // Chosen by caption, so the test doesn't depend on the order of the items in the box.
  box->setCurrentIndex(box->findText(GetColorCaption(2)));
  // Ends the edit and posts the changed value; CancelEdit is the way to leave without posting.
  grid_->HideEdit();
  ASSERT_FALSE(listener_->edits.isEmpty());
  EXPECT_TRUE(listener_->edits.last().endsWith(QStringLiteral("=2")));
  EXPECT_EQ(grid_->GetDisplayText(node), GetColorCaption(2));
}

TEST_F(AttributesPaneGridTest, AnEmptyDateStartsNowAndStoresOnlyWhatThePersonChanges) {
  const AutoUuid when = AddAttribute(KestrinCore::AttributeType::DateTime, QStringLiteral("When"),
                                     QStringLiteral("Mine"));
  grid_->AddRow(Row(when, QStringLiteral("When")), Variant());
  grid_->FocusAttribute(when.Get());
  grid_->ShowEdit();
  auto* edit = qobject_cast<QDateTimeEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(edit, nullptr);
  // Typing edits the current date, not the no-value minimum of year 100.
  EXPECT_EQ(edit->date(), QDate::currentDate());
  grid_->HideEdit();
  EXPECT_TRUE(listener_->edits.isEmpty()) << "an untouched proposal stores nothing";

  grid_->ShowEdit();
  // Fetched again, because the editor of the first edit went with that edit and its pointer must
  // not be used.
  edit = qobject_cast<QDateTimeEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(edit, nullptr);
  // Makes the Down key act on the day, so one press moves the date back by one day and leaves the
  // other parts alone.
  edit->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(edit, Qt::Key_Down);
  // Read before Enter, since the editor is closed by it and can't be asked afterwards.
  const QDateTime typed = edit->dateTime();
  EXPECT_EQ(typed.date(), QDate::currentDate().addDays(-1));
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(grid_->IsEditing());
  ASSERT_EQ(listener_->edits.size(), 1);
  EXPECT_TRUE(
      listener_->edits.last().endsWith(u'=' + Variant(DateTime::FromQDateTime(typed)).ToText()))
      << listener_->edits.last().toStdString();

  // A stored date comes back as itself.
  grid_->ShowEdit();
  edit = qobject_cast<QDateTimeEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->dateTime(), typed);
  // Leaves without posting; this edit was opened only to look at the proposed date.
  grid_->CancelEdit();
}

TEST_F(AttributesPaneGridTest, TagsCompleteAtTheCaretAndEnterGoesToAnOpenList) {
  int enters = 0;
  // The factory ignores the line edit, the tags and the callback and returns a list that says it
  // is open, so the test checks who gets Enter without depending on a real popup.
  RemakeGrid([&enters](QLineEdit&, const QStringList&, std::function<void(const QString&)>) {
    return std::make_unique<OpenCompleter>(&enters);
  });
  const AutoUuid tags(SystemId(SystemAttributeIndex::kTags));
  grid_->AddRow(Row(tags, QStringLiteral("Tags")), Variant(QStringLiteral("Home, Wo")));
  grid_->FocusAttribute(tags.Get());
  grid_->ShowEdit();
  auto* line = qobject_cast<QLineEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(line, nullptr);
  ASSERT_NE(grid_->GetTagCompleter(), nullptr);
  // The caret decides which tag is completed. At the end of "Home, Wo" that is "Wo", so choosing
  // "Work" gives "Home, Work" and leaves the first tag alone.
  line->setCursorPosition(static_cast<int>(line->text().size()));
  grid_->OnTagChosen(QStringLiteral("Work"));
  EXPECT_EQ(line->text(), QStringLiteral("Home, Work"));
  QTest::keyClick(line, Qt::Key_Return);
  QApplication::processEvents();
  // The list counted one Enter while the editor stayed open and nothing was posted, so the key
  // went to the list first and was not handled twice.
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(grid_->IsEditing());  // the list took Enter, the edit is not posted
  EXPECT_TRUE(listener_->edits.isEmpty());

  // The tag around the caret is replaced whole, also when the caret is inside it: in "Wo, Home"
  // with the caret at 1 both letters go, and ", Home" stays. The other two cases have the caret at
  // the end of the text, with and without a tag before it.
  struct Case {
    QString text;
    int caret;
    QString expected;
  };
  for (const Case& c : {Case{QStringLiteral("Home, Wo"), 8, QStringLiteral("Home, Work")},
                        Case{QStringLiteral("Wo"), 2, QStringLiteral("Work")},
                        Case{QStringLiteral("Wo, Home"), 1, QStringLiteral("Work, Home")}}) {
    int caret = c.caret;
    EXPECT_EQ(ReplaceTagAtCaret(c.text, caret, QStringLiteral("Work")), c.expected)
        << c.text.toStdString();
  }
}

TEST_F(AttributesPaneGridTest, CategoriesDragsAndDropsBehave) {
  const AutoUuid text = AddAttribute(KestrinCore::AttributeType::Text, QStringLiteral("Colour"),
                                     QStringLiteral("Mine"));
  grid_->AddRowInCategory(Row(text, QStringLiteral("Colour")), Variant(QStringLiteral("red")));
  grid_->AddRowInCategory(
      Row(AutoUuid(SystemId(SystemAttributeIndex::kTitle)), QStringLiteral("Title"), false),
      Variant(QStringLiteral("A")));
  // Rows added by category hang below a node for "Mine", so the first top item is the category and
  // not an attribute.
  TreeListNode* category = grid_->GetTree().GetTopItem(0);
  ASSERT_NE(category, nullptr);
  // The user collapses it; a focus request opens it again without telling the window.
  grid_->GetGrid()->collapse(grid_->GetTree().IndexFromNode(category));
  EXPECT_EQ(listener_->collapsed, QStringList{QStringLiteral("Mine")});
  grid_->FocusAttribute(text.Get());
  EXPECT_TRUE(category->IsExpanded());
  EXPECT_TRUE(listener_->expanded.isEmpty());
  // The category row carries no record.
  grid_->GetTree().SetFocusedNode(category);
  EXPECT_FALSE(grid_->HasFocusedAttribute());
  EXPECT_TRUE(grid_->GetFocusedProperties().attributeId.Get().IsNull());
  EXPECT_EQ(grid_->CreateDragObject(), nullptr);
  grid_->FocusAttribute(text.Get());
  const std::unique_ptr<AttributeDragControlObject> drag = grid_->CreateDragObject();
  ASSERT_NE(drag, nullptr);
  // CreateMimeData hands over a new object that the caller must free; in a real drag Qt would take
  // it over.
  const std::unique_ptr<QMimeData> payload(drag->CreateMimeData());
  const std::optional<AttributeDragRecord> record = ReadAttributeDrag(payload.get());
  ASSERT_TRUE(record.has_value());
  EXPECT_TRUE(UuidEquals(record->attributeId.Get(), text.Get()));
  // The 5 is what GridListener::GetSessionId returns, so the record names the session the
  // attribute comes from as well as the attribute.
  EXPECT_EQ(record->coreSessionId, 5u);
  EXPECT_FALSE(grid_->GetGrid()->acceptDrops());
  EXPECT_FALSE(grid_->GetGrid()->viewport()->acceptDrops());
  // The deferred refresh arrives after the current event.
  grid_->PostDeferredRefresh();
  EXPECT_EQ(listener_->refreshes, 0);
  QApplication::processEvents();
  EXPECT_EQ(listener_->refreshes, 1);
}

// The same steps as the test before, but with the real popup, to show the two-step Enter: the
// first chooses the tag and keeps the edit open, the second posts "Home, Work".
TEST_F(AttributesPaneGridTest, TheTagsRowCompletesThroughTheProgramsPopup) {
  RemakeGrid(&CreatePopupTagCompleter);
  const AutoUuid tags(SystemId(SystemAttributeIndex::kTags));
  grid_->AddRow(Row(tags, QStringLiteral("Tags")), Variant(QStringLiteral("Home")));
  // The popup and the typed keys depend on keyboard focus, so the window is made active before the
  // editor opens and the line is given the focus explicitly.
  host_->activateWindow();
  grid_->FocusAttribute(tags.Get());
  grid_->ShowEdit();
  auto* line = qobject_cast<QLineEdit*>(grid_->GetGrid()->GetEditor());
  ASSERT_NE(line, nullptr);
  line->setFocus();
  line->setCursorPosition(static_cast<int>(line->text().size()));
  // Sent as key presses so the completion reacts as it does to a user. After ", Wo" the tag at the
  // caret is "Wo", which matches "Work", the one item GridListener offers.
  QTest::keyClicks(line, QStringLiteral(", Wo"));
  ASSERT_NE(grid_->GetTagCompleter(), nullptr);
  EXPECT_TRUE(grid_->GetTagCompleter()->IsPopupVisible());
  QTest::keyClick(line, Qt::Key_Return);  // the popup chooses; the edit stays open
  QApplication::processEvents();
  EXPECT_EQ(line->text(), QStringLiteral("Home, Work"));
  EXPECT_TRUE(grid_->IsEditing());
  EXPECT_TRUE(listener_->edits.isEmpty());
  QTest::keyClick(line, Qt::Key_Return);  // now Enter posts the edit
  EXPECT_FALSE(grid_->IsEditing());
  ASSERT_FALSE(listener_->edits.isEmpty());
  EXPECT_TRUE(listener_->edits.last().endsWith(QStringLiteral("=Home, Work")));
}

}  // namespace
}  // namespace Kestrin
