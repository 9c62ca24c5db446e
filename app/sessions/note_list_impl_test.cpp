/*
 * Tests the note list against a real core session and a real tree, with one object playing the
 * frame, the view and the note filter. The fixture creates notes in the session and places their
 * rows in the tree by hand, so a row's place in the tree is independent of the note's place in the
 * notebook. A test usually opens a transaction, adds rows, sets a selection and compares the
 * list's answers, or the counters of the frame, with worked values. Rows are looked up by title,
 * so titles must be unique within a test.
 */
#include "sessions/note_list_impl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <map>

#include "api/core_values.h"
#include "api/formatting.h"
#include "api/note_service.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/test_sessions.h"
#include "sessions/view.h"
#include "sessions/view_session.h"

namespace Kestrin {
namespace {

using CharacterFormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

// The frame and view around the list under test: they answer from fields and record what the
// list asks of them.
class TestFrame : public View, public ViewFrameCore, public NoteFilter {
 public:
  TestFrame(CoreSession* session, TreeList* tree) : session_(session), tree_(tree) {}

  bool Execute(const std::string&, CommandArgs*) override { return false; }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }
  Window* GetWindow() override { return nullptr; }
  int GetId() const override { return 1; }
  SessionId GetCoreSessionId() const override { return session_->GetId(); }
  CoreSession* GetCoreSession() override { return session_; }
  const KestrinCore::Uuid& GetSectionId() const override { return *GetNullUuid(); }
  bool IsInSystemSectionGroup() const override { return false; }
  bool IsCreatingFrame() const override { return false; }
  ViewFrameCore* GetFrameCore() override { return this; }
  const KestrinCore::Uuid& GetShownNoteId() const override { return *GetNullUuid(); }
  QString ComposeCaption(bool) override { return QString(); }
  // Read at each call, so a test can withdraw the permission halfway and see whether the list
  // notices.
  bool CanModify() override { return canModify; }
  KestrinCore::Perspective* GetActivePerspective() override { return nullptr; }
  KestrinCore::Perspective* GetDefaultPerspective() override { return nullptr; }
  void SetActivePerspective(KestrinCore::Perspective*) override { ++perspectivesSet; }
  // Tests set the filter text on this session, from which Refresh reads it.
  ViewSession* GetViewSession() override { return &viewSession; }

  void SetVisible(bool) override {}
  void ReapplyListMode() override {}
  void CommitPendingEdits() override {}
  View* GetView() override { return this; }
  QWidget* GetParentForm() override { return parentForm; }
  KestrinCore::EntityManager* GetEntityManager() override { return session_->GetEntityManager(); }
  NoteFilter* GetNoteFilter() override { return this; }
  TreeList* GetCurrentNoteTree() override { return tree_; }
  // Fixed to the outline, the kind the fixture gives its list, so the list under test counts as
  // active. HasFocus would otherwise answer false at once.
  NoteListKind GetActiveListKind() override { return NoteListKind::kOutline; }
  void ActivateList(NoteListKind) override {}
  void SaveNote() override { ++editorSaves; }
  void ResetLastShownNote() override {}
  bool CheckNotebookConnection() override { return connectionClosed; }
  // Counts the call and leaves the rows alone, so a test of Refresh can look at the same rows
  // afterwards.
  void RebuildOutlineTree() override { ++outlineRebuilds; }
  void RebuildNoteList(KestrinCore::Perspective&, bool) override {}
  void ScheduleShowNoteText(int mode) override { shows.push_back(mode); }
  void MakeNodeVisible(TreeListNode*) override {}
  TreeListNode* GetTopVisibleNode(TreeList* tree) override { return tree->GetFirstNode(); }

  // The filter text plays no part: a note passes when its id is in accepted. Tests therefore
  // choose the matches freely and use the text to switch filtering on or off.
  bool FilterAccepts(const KestrinCore::Uuid& noteId) override {
    return accepted.count(AutoUuid(noteId)) != 0;
  }

  QWidget* parentForm = nullptr;
  bool canModify = true;
  bool connectionClosed = false;
  int perspectivesSet = 0;
  int editorSaves = 0;
  int outlineRebuilds = 0;
  std::vector<int> shows;
  std::set<AutoUuid> accepted;
  ViewSession viewSession;

 private:
  CoreSession* session_;
  TreeList* tree_;
};

class NoteListTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    session_ = OpenSession(QStringLiteral("List.knb"));
    // Ends the setup here on failure, since the next line already uses the session.
    ASSERT_TRUE(session_);
    manager_ = session_->GetEntityManager();
    frame_ = std::make_unique<TestFrame>(session_.get(), &tree_);
    // The same object is passed as the frame and as the view.
    list_ =
        std::make_unique<NoteListImpl>(frame_.get(), &tree_, frame_.get(), NoteListKind::kOutline);
  }

  // A new note with that title in a row under parent (the root for the top level).
  TreeListNode* AddNoteRow(TreeListNode* parent, const QString& title) {
    // The note goes into the first section at top level whatever parent is; the nesting exists in
    // the rows alone. The tests that add rows open a ScopedTransaction first.
    KestrinCore::Note* note = AddTopLevelNote(*manager_, FirstSection(*manager_)->GetId());
    NoteFacade(note, manager_).SetTitle(title);
    TreeListNode* row = parent->AddChild();
    row->SetText(title);
    // Expanded from the start, so that rows added below count as shown without further steps.
    row->SetExpanded(true);
    AttachNoteNodeData(row, note->GetId());
    // A second row with the same title would replace the first in this map.
    rows_[title] = row;
    return row;
  }
  // Makes a top-level row with group data and no note id. The row is already in the tree when the
  // count is taken, so the first group is made with 1.
  TreeListNode* AddGroupRow() {
    TreeListNode* row = tree_.GetRoot()->AddChild();
    row->SetExpanded(true);
    SetNodeData(row, CreateSmartGroupNodeData(tree_.GetTopCount()));
    return row;
  }
  NoteFacade Note(const QString& title) {
    return NoteFacade::FromNoteId(*manager_, *GetNodeNoteId(rows_.at(title)));
  }
  // The rows are selected in the order given, which matters where the list looks at the first
  // selected row.
  void Select(std::initializer_list<const char*> titles) {
    tree_.ClearSelection();
    for (const char* title : titles) rows_.at(QString::fromUtf8(title))->SetSelected(true);
  }
  QString TitleOf(const AutoUuid& id) {
    return NoteFacade::FromNoteId(*manager_, id.Get()).GetTitle();
  }

  // Members are destroyed in reverse order: the list goes before the frame and the tree it points
  // to, and the session goes last.
  std::unique_ptr<CoreSessionImpl> session_;
  KestrinCore::EntityManager* manager_ = nullptr;
  TreeList tree_;
  std::unique_ptr<TestFrame> frame_;
  std::unique_ptr<NoteListImpl> list_;
  std::map<QString, TreeListNode*> rows_;
};

TEST_F(NoteListTest, GroupRowsAreNotCountedAndAGroupFirstSelectionHasNoNotes) {
  ScopedTransaction transaction(session_.get());
  std::vector<TreeListNode*> groups{AddGroupRow(), AddGroupRow(), AddGroupRow()};
  // Spread by remainder, so the first group gets N0, N3, N6 and N9, and the other two get three
  // notes each.
  for (int i = 0; i < 10; ++i) AddNoteRow(groups[i % 3], QStringLiteral("N%1").arg(i));
  EXPECT_EQ(list_->GetNoteCount(), 10);
  EXPECT_EQ(list_->GetVisibleNoteCount(), 10);
  groups[0]->SetExpanded(false);
  // Collapsing the first group hides its four notes: 3 group rows and 6 notes stay shown, less the
  // 3 groups.
  EXPECT_EQ(list_->GetVisibleNoteCount(), 6);
  EXPECT_FALSE(list_->IsEmpty());

  // The group is selected before the note, so the list takes the selection as one without notes
  // and reports it read-only.
  groups[1]->SetSelected(true);
  rows_.at("N1")->SetSelected(true);
  EXPECT_FALSE(list_->HasSelectedNotes());
  EXPECT_EQ(list_->GetSelectionEditability(), EditabilityStatus::ReadOnly);
  tree_.ClearSelection();
  // The same two rows in the other order: now a note comes first, and the group row is skipped
  // when the editability is worked out.
  rows_.at("N1")->SetSelected(true);
  groups[1]->SetSelected(true);
  EXPECT_TRUE(list_->HasSelectedNotes());
  EXPECT_EQ(list_->GetSelectionEditability(), EditabilityStatus::Editable);
  tree_.ClearSelection();
  // Selected out of order on purpose. The ids must come back in tree order; all three notes are in
  // the second group, where they were added as N1, N4, N7.
  for (const char* title : {"N7", "N1", "N4"})
    rows_.at(QString::fromUtf8(title))->SetSelected(true);
  QStringList titles;
  for (const AutoUuid& id : list_->GetSelectedNoteIds(NoteSelectionScope::kSelectedNodes)) {
    titles << TitleOf(id);
  }
  EXPECT_EQ(titles,
            (QStringList{QStringLiteral("N1"), QStringLiteral("N4"), QStringLiteral("N7")}));
}

TEST_F(NoteListTest, AnEmptyOrPlaceholderTreeIsEmpty) {
  EXPECT_TRUE(list_->IsEmpty());
  EXPECT_EQ(list_->GetNoteCount(), 0);
  // A row with text but without node data is not a note, so it must not make the list count as
  // filled.
  tree_.GetRoot()->AddChild()->SetText(QStringLiteral("(no notes)"));
  EXPECT_TRUE(list_->IsEmpty());
  EXPECT_TRUE(list_->GetSelectedNoteId().IsNull());
  // No single note is selected, so the position is a default one.
  EXPECT_EQ(list_->GetSelectedNotePosition().GetSiblingCount(), 0);
}

TEST_F(NoteListTest, LockedNotesAndForeignLocksStopFormatting) {
  {
    // The inner scope commits the notes and ends the transaction before the list is asked about
    // them.
    ScopedTransaction transaction(session_.get());
    for (const char* title : {"A", "B"}) AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
    transaction.Commit();
  }
  const CharacterFormattingPtr bold(CreateCharacterFormatting());
  bold->SetBold(true);
  Select({"A", "B"});
  EXPECT_TRUE(list_->AreSelectedNotesEditable());

  {
    ScopedTransaction transaction(session_.get());
    Note("B").SetLocked(true);
    transaction.Commit();
  }
  // One locked note is enough to make the whole selection locked.
  EXPECT_EQ(list_->GetSelectionEditability(), EditabilityStatus::Locked);
  list_->ApplyCharacterFormatting(*bold);
  // A itself is free, but the check covers the selection before anything is written, so A stays
  // unformatted as well.
  EXPECT_FALSE(Note("A").HasFormatting());
  {
    ScopedTransaction transaction(session_.get());
    Note("B").SetLocked(false);
    transaction.Commit();
  }

  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> otherId(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(otherId.get(), ToCoreString(QStringLiteral("Other")).get(),
                 ToCoreString(QStringLiteral("elsewhere")).get()));
  // Another user holds B for 3600 seconds from now, long enough not to run out during the test. A
  // user's lock shows as ReadOnly, unlike SetLocked above, which gives Locked.
  ASSERT_EQ(manager_->GetNoteService()->LockNoteByUserUntil(
                Note("B").GetId(), *other, QDateTime::currentSecsSinceEpoch() + 3600),
            KestrinCore::ErrorCode::Success);
  EXPECT_EQ(list_->GetSelectionEditability(), EditabilityStatus::ReadOnly);
  FontFormatting font;
  font.SetStyle(FontStyle::Bold, true);
  list_->ApplyFontFormatting(font);
  list_->ApplyCharacterFormatting(*bold);
  EXPECT_FALSE(Note("A").HasFormatting());
  EXPECT_FALSE(Note("B").HasFormatting());

  // The kept status belongs to its selection: another selection is asked afresh.
  EXPECT_EQ(list_->GetCachedSelectionEditability(), EditabilityStatus::ReadOnly);
  Select({"A"});
  // Asked straight after the read-only answer, so a status kept by time alone would still say
  // ReadOnly here.
  EXPECT_EQ(list_->GetCachedSelectionEditability(), EditabilityStatus::Editable);
  frame_->canModify = false;
  // The selection is unchanged and Editable was just kept for it; the view's permission must win
  // over the kept status.
  EXPECT_EQ(list_->GetCachedSelectionEditability(), EditabilityStatus::ReadOnly);
  EXPECT_FALSE(list_->CanEditSelectedNote());
  frame_->canModify = true;
  EXPECT_TRUE(list_->CanEditSelectedNote());
  list_->ApplyFontFormatting(font);
  // With A alone selected, the formatting call that B's lock stopped before now goes through.
  EXPECT_TRUE(Note("A").GetFormatting().GetBold().GetValueOr(false));
}

TEST_F(NoteListTest, CommonValuesAgreeOrAreUnassigned) {
  ScopedTransaction transaction(session_.get());
  KestrinCore::Attribute* amount =
      CreateAttribute(KestrinCore::AttributeType::Number, KestrinCore::AttributeEditable::Editable,
                      ToCoreString(QStringLiteral("Amount")).get(), ToCoreString(QString()).get());
  manager_->GetAttributeRepository()->Add(amount);
  const KestrinCore::Uuid& id = amount->GetId();
  for (const char* title : {"A", "B", "C"}) AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
  Note("A").SetNumber(5, id);
  Note("B").SetNumber(5, id);
  Note("C").SetNumber(6, id);
  struct Case {
    std::initializer_list<const char*> selection;
    bool unassigned;
  };
  // A and B hold 5 and C holds 6. The first selection agrees on 5; the other two meet C and become
  // unassigned.
  for (const Case& c :
       {Case{{"A", "B"}, false}, Case{{"A", "C"}, true}, Case{{"A", "B", "C"}, true}}) {
    Select(c.selection);
    const Variant value = list_->GetCommonValue(id);
    EXPECT_EQ(value.IsUnassigned(), c.unassigned);
    if (!c.unassigned) {
      EXPECT_EQ(value.AsNumber(), 5.0);
    }
  }
  // B now has no value, which differs from A's 5, so the common value is lost and the attribute is
  // no longer present on both.
  Note("B").RemoveValue(id);
  Select({"A", "B"});
  EXPECT_TRUE(list_->GetCommonValue(id).IsUnassigned());
  // The null id belongs to no attribute.
  EXPECT_TRUE(list_->GetCommonValue(*GetNullUuid()).IsUnassigned());
  EXPECT_FALSE(list_->AllSelectedNotesHaveAttribute(id));
  Select({"A", "C"});
  // Having the attribute is about presence and not equality: A holds 5 and C holds 6.
  EXPECT_TRUE(list_->AllSelectedNotesHaveAttribute(id));
}

TEST_F(NoteListTest, ReadOnlyAttributesStopComparingAfterAThousandNotes) {
  ScopedTransaction transaction(session_.get());
  const auto attribute = [this](KestrinCore::AttributeEditable editable, const char* title) {
    KestrinCore::Attribute* made = CreateAttribute(KestrinCore::AttributeType::Number, editable,
                                                   ToCoreString(QString::fromUtf8(title)).get(),
                                                   ToCoreString(QString()).get());
    manager_->GetAttributeRepository()->Add(made);
    // Returned as a copy of the id, which the loop below uses for setting the values.
    return AutoUuid(made->GetId());
  };
  const AutoUuid readOnly = attribute(KestrinCore::AttributeEditable::ReadOnly, "Fixed");
  const AutoUuid editable = attribute(KestrinCore::AttributeEditable::Editable, "Free");
  // The notes with index 0 to 1000 hold 5 and the last, index 1001, holds 6. The differing note is
  // the 1002nd, just past the 1001 notes compared for a read-only attribute.
  for (int i = 0; i < 1002; ++i) {
    TreeListNode* row = AddNoteRow(tree_.GetRoot(), QStringLiteral("N%1").arg(i));
    const NoteFacade note = NoteFacade::FromNoteId(*manager_, *GetNodeNoteId(row));
    const int value = i < 1001 ? 5 : 6;
    note.SetNumber(value, readOnly.Get());
    note.SetNumber(value, editable.Get());
  }
  tree_.SelectAll();
  // The read-only attribute stops before the differing note and still reports 5, while the
  // editable one reaches it and finds no common value.
  EXPECT_EQ(list_->GetCommonValue(readOnly.Get()).AsNumber(), 5.0);
  EXPECT_TRUE(list_->GetCommonValue(editable.Get()).IsUnassigned());
}

TEST_F(NoteListTest, TheNoteAfterRemovalFollowsTheSelection) {
  ScopedTransaction transaction(session_.get());
  for (const char* title : {"A", "B", "C", "D"})
    AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
  struct Case {
    std::initializer_list<const char*> selection;
    QString expected;
  };
  // Removing B and C moves on to D below them. Removing C and D leaves nothing below, so B above
  // is chosen. With all four removed nothing is left. D and A, selected in that order, give B.
  for (const Case& c : {Case{{"B", "C"}, "D"}, Case{{"C", "D"}, "B"},
                        Case{{"A", "B", "C", "D"}, ""}, Case{{"D", "A"}, "B"}}) {
    Select(c.selection);
    const AutoUuid next = list_->GetNoteIdAfterRemoval();
    EXPECT_EQ(next.Get().IsNull() ? QString() : TitleOf(next), c.expected);
  }
}

TEST_F(NoteListTest, AnOutlineFilterKeepsTheAncestorsOfMatches) {
  ScopedTransaction transaction(session_.get());
  TreeListNode* a = AddNoteRow(tree_.GetRoot(), QStringLiteral("A"));
  TreeListNode* a1 = AddNoteRow(a, QStringLiteral("A1"));
  AddNoteRow(a1, QStringLiteral("A1x"));
  AddNoteRow(a, QStringLiteral("A2"));
  AddNoteRow(tree_.GetRoot(), QStringLiteral("B"));
  // A1x, two levels down, is the one accepted note, so A and A1 can be visible just as its
  // ancestors. A2 and B must vanish.
  frame_->accepted.insert(AutoUuid(Note("A1x").GetId()));
  list_->ApplyFilter(QStringLiteral("x"));
  for (const auto& [title, row] : rows_) {
    const bool shown = title == "A" || title == "A1" || title == "A1x";
    EXPECT_EQ(row->IsVisible(), shown) << title.toStdString();
  }
  // The three visible rows are also expanded, so all of them count as shown.
  EXPECT_EQ(list_->GetVisibleNoteCount(), 3);

  frame_->viewSession.SetFilterText(QStringLiteral("x"));
  // B is accepted after the first filtering. It can turn visible only if Refresh applies the
  // session's filter text again.
  frame_->accepted.insert(AutoUuid(Note("B").GetId()));
  list_->Refresh();
  EXPECT_EQ(frame_->outlineRebuilds, 1);
  EXPECT_TRUE(rows_.at("B")->IsVisible());

  // An empty text shows all rows, including A2, which the filter still doesn't accept.
  list_->ApplyFilter(QString());
  for (const auto& [title, row] : rows_) EXPECT_TRUE(row->IsVisible()) << title.toStdString();
}

TEST_F(NoteListTest, CommonFormattingKeepsWhatEveryNoteShares) {
  ScopedTransaction transaction(session_.get());
  for (const char* title : {"A", "B"}) AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
  // Both notes get the same font name and A alone is bold, so the name must survive the comparison
  // and bold must not.
  const CharacterFormattingPtr a(CreateCharacterFormatting());
  a->SetBold(true);
  a->SetFontName(*ToCoreString(QStringLiteral("Serif")));
  Note("A").ApplyCharacterFormatting(*a);
  const CharacterFormattingPtr b(CreateCharacterFormatting());
  b->SetFontName(*ToCoreString(QStringLiteral("Serif")));
  Note("B").ApplyCharacterFormatting(*b);

  Select({"A", "B"});
  const CharacterFormattingPtr common(CreateCharacterFormatting());
  list_->GetCommonCharacterFormatting(*common);
  // B sets no bold of its own, so A's bold is compared with the defaults and dropped.
  EXPECT_FALSE(common->HasBold());
  EXPECT_EQ(ToUnicodeString(common->GetFontName()), QStringLiteral("Serif"));
  FontFormatting font;
  list_->GetFontFormatting(font);
  // Nothing was asked for, so nothing comes back, although the font name is shared.
  EXPECT_FALSE(font.HasAnyProperty());
  // Now all properties are requested: the shared name is filled in, and bold is removed because
  // the notes differ.
  font.AddAllProperties();
  list_->GetFontFormatting(font);
  EXPECT_FALSE(font.HasProperty(FontProperty::Bold));
  EXPECT_TRUE(font.HasProperty(FontProperty::Name));
  EXPECT_EQ(font.GetName(), QStringLiteral("Serif"));

  Select({"A"});
  list_->GetCommonCharacterFormatting(*common);
  EXPECT_TRUE(common->GetBold().GetValueOr(false));

  tree_.ClearSelection();
  list_->GetCommonCharacterFormatting(*common);
  // The values left from the call before must be cleared when no row is selected.
  EXPECT_FALSE(common->HasAnyFormatting());
}

TEST_F(NoteListTest, TextColoursMustBeTheNotesOwn) {
  ScopedTransaction transaction(session_.get());
  for (const char* title : {"A", "B"}) AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
  const Color red = Color::FromRgb(200, 0, 0);
  FontFormatting font;
  font.SetColor(red);
  Note("A").ApplyFontFormatting(font);
  Select({"A"});
  EXPECT_TRUE(list_->IsCurrentColor(red));
  EXPECT_FALSE(list_->IsCurrentColor(Color(Color::kNone)));
  // The text colour was set and the background was not, so the same red must not be reported for
  // both.
  EXPECT_FALSE(list_->IsCurrentBackgroundColor(red));
  Select({"A", "B"});
  // B has no colour of its own, which is enough to make the answer false.
  EXPECT_FALSE(list_->IsCurrentColor(red));
  tree_.ClearSelection();
  EXPECT_FALSE(list_->IsCurrentColor(red));
}

TEST_F(NoteListTest, SelectingByTitleAndById) {
  ScopedTransaction transaction(session_.get());
  TreeListNode* hidden = AddNoteRow(tree_.GetRoot(), QStringLiteral("Hidden apple"));
  // This row comes first in the tree and its title matches the search below, so a search that
  // ignored visibility would stop here.
  hidden->SetVisible(false);
  for (const char* title : {"First", "Apple pie", "Apple tart"}) {
    AddNoteRow(tree_.GetRoot(), QString::fromUtf8(title));
  }
  list_->SelectNoteByTitle(QStringLiteral("APPLE"));
  EXPECT_EQ(list_->GetSelectedNoteTitle(), QStringLiteral("Apple pie"));
  EXPECT_EQ(tree_.GetFocusedNode(), rows_.at("Apple pie"));
  EXPECT_TRUE(list_->SelectedNoteTitleContains(QStringLiteral("PIE")));
  list_->SelectNoteByTitle(QStringLiteral("nothing like it"));
  // Without a match the first shown note is selected, and the hidden row above it is passed over.
  EXPECT_EQ(list_->GetSelectedNoteTitle(), QStringLiteral("First"));
  // Both searches scheduled the note text, the one with a match and the one that fell back.
  EXPECT_EQ(frame_->shows, (std::vector<int>{0, 0}));

  list_->SelectNote(Note("Hidden apple").GetId());
  // Selecting a hidden note by id does nothing, so the earlier selection remains.
  EXPECT_EQ(list_->GetSelectedNoteTitle(), QStringLiteral("First"));

  // Of the four ids, the hidden note and the null id are skipped, which leaves two selected rows.
  // The focus goes to Apple tart, the first usable id, although First is higher in the tree.
  list_->SelectNotes({AutoUuid(Note("Apple tart").GetId()), AutoUuid(Note("Hidden apple").GetId()),
                      AutoUuid(*GetNullUuid()), AutoUuid(Note("First").GetId())});
  EXPECT_EQ(frame_->editorSaves, 1);
  EXPECT_EQ(list_->GetSelectionCount(), 2);
  EXPECT_EQ(tree_.GetFocusedNode(), rows_.at("Apple tart"));
  EXPECT_TRUE(list_->IsNoteSelected(Note("First").GetId()));
  EXPECT_FALSE(list_->IsNoteSelected(Note("Hidden apple").GetId()));

  NoteIdEnumerator* enumerator =
      list_->CreateSelectedNoteEnumerator(NoteSelectionScope::kSelectedNodes);
  QStringList titles;
  while (enumerator->MoveNext()) titles << TitleOf(AutoUuid(*enumerator->GetCurrent()));
  enumerator->Destroy();
  // The enumerator follows the tree and not the order in which the ids were selected.
  EXPECT_EQ(titles, (QStringList{QStringLiteral("First"), QStringLiteral("Apple tart")}));
}

TEST_F(NoteListTest, InPlaceEditsOfTheTreesViewEndOrCancel) {
  // The test creates widgets, and Qt needs an application object before the first of them.
  EnsureTestApplication();
  ScopedTransaction transaction(session_.get());
  AddNoteRow(tree_.GetRoot(), QStringLiteral("A"));
  TreeListColumn* titles = tree_.CreateColumn(QStringLiteral("Title"));
  // The view gets its editor from this factory. The line edit is created with the given parent,
  // which owns it.
  titles->SetEditorFactory(
      [](QWidget* parent, TreeListNode*, TreeListColumn*) { return new QLineEdit(parent); });
  QStringList committed;
  tree_.SetEditedCallback([&committed](TreeListNode*, TreeListColumn*, const QVariant& value) {
    committed << value.toString();
  });
  QWidget form;
  TreeListView* view = tree_.CreateView(&form);
  // The list finds the focus widget through the frame's form.
  frame_->parentForm = &form;
  form.show();
  view->setFocus();
  // Lets the pending show and focus events take effect before the editor is opened.
  QApplication::processEvents();
  rows_.at("A")->SetSelected(true);
  tree_.SetFocusedNode(rows_.at("A"));
  tree_.SetFocusedColumn(titles);
  EXPECT_FALSE(list_->IsEditing());

  ASSERT_TRUE(view->ShowEdit());
  EXPECT_TRUE(list_->IsEditing());
  // The frame reports the outline as active and an editor is open, which together count as focus.
  EXPECT_TRUE(list_->HasFocus());
  qobject_cast<QLineEdit*>(view->GetEditor())->setText(QStringLiteral("Kept"));
  list_->EndEdit();
  // The editor must be closed when EndEdit returns, since the next step opens it again.
  EXPECT_FALSE(list_->IsEditing());
  ASSERT_TRUE(view->ShowEdit());
  qobject_cast<QLineEdit*>(view->GetEditor())->setText(QStringLiteral("Dropped"));
  list_->CancelEdit();
  EXPECT_FALSE(list_->IsEditing());
  // The edited callback ran for EndEdit and not for CancelEdit, so the second text is missing.
  EXPECT_EQ(committed, QStringList{QStringLiteral("Kept")});
}

// A command that counts its runs.
class CountingCommand : public Command {
 public:
  // The counter belongs to the test. The bucket holds the command beyond the end of the test body,
  // so the command must not run after that.
  explicit CountingCommand(int* runs) : runs_(runs) {}
  bool IsEnabled(CommandArgs*) override { return true; }
  bool IsVisible(CommandArgs*) override { return true; }
  bool IsChecked(CommandArgs*) override { return false; }
  QString GetCaption(CommandArgs*) override { return QStringLiteral("Count"); }
  QString GetHint(CommandArgs*) override { return QString(); }
  bool DrawImage(CommandArgs*, QImage*) override { return false; }
  int GetImageIndex(CommandArgs*) override { return -1; }

 protected:
  void DoExecute(CommandArgs*) override { ++*runs_; }

 private:
  int* runs_;
};

TEST_F(NoteListTest, CommandsRunFromTheBucketWhileTheNotebookIsReachable) {
  int runs = 0;
  list_->GetBucket()->Add("NoteList.Count", std::make_unique<CountingCommand>(&runs));
  EXPECT_TRUE(list_->Execute("NoteList.Count", nullptr));
  EXPECT_FALSE(list_->Execute("NoteList.Other", nullptr));
  frame_->connectionClosed = true;
  // With the connection reported closed the command counts as handled, yet the counter stays at
  // the 1 from the first call.
  EXPECT_TRUE(list_->Execute("NoteList.Count", nullptr));
  EXPECT_EQ(runs, 1);
  // The state is still available with the connection closed, because GetState doesn't check it.
  EXPECT_EQ(list_->GetState("NoteList.Count", nullptr).GetCaption(), QStringLiteral("Count"));
  EXPECT_FALSE(list_->GetState("NoteList.Other", nullptr).IsKnown());
}

}  // namespace
}  // namespace Kestrin
