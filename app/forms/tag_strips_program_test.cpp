// The tag strips, the message overlay and the tags pane over a real notebook in a real view
// frame, made the way the frame makes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "commands/command_routing.h"
#include "commands/shared_main_core_test_support.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "panes/editor_auto_completer.h"
#include "panes/note_list_tags_fragment.h"
#include "panes/note_multiselection_overlay.h"
#include "panes/note_tags_fragment.h"
#include "panes/tag_editor.h"
#include "panes/tags_pane.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/note_list.h"
#include "sessions/perspective_rules.h"
#include "sessions/tag_lineage.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "views/drag_objects.h"
#include "widgets/auto_complete.h"

namespace Kestrin {
namespace {

// Makes the comparison independent of the order in which a note gives its tags: "d, a" and "a, d"
// both become a, d. An empty text gives an empty list, not a list with one empty tag.
QStringList SortedTags(const QString& text) {
  QStringList tags = text.split(QStringLiteral(", "), Qt::SkipEmptyParts);
  tags.sort(Qt::CaseInsensitive);
  return tags;
}

// The note-list tag commands as the view answers them: the filter set changes and the view
// tells its listeners. Every run is recorded.
class FilterCommands final : public CommandContainer {
 public:
  // Keeps references only, so the view and the dispatcher must outlive this object.
  FilterCommands(ViewImpl& view, ViewEventDispatcher& events) : view_(view), events_(events) {}
  bool Execute(const std::string& id, CommandArgs* args) override {
    // Recorded before the id is looked at, so a clear with nothing to clear and an id this class
    // does not answer show up in runs as well.
    runs.push_back(id);
    // A reference to the session's own set: inserting or erasing here changes the view's filter
    // directly.
    std::set<QString>& tags = view_.GetViewSession()->GetNoteListTags();
    if (id == CommandIds::View::AddNoteListTags) {
      for (const QString& tag : AsStringsCommandArgs(args)->GetValues()) tags.insert(tag);
    } else if (id == CommandIds::View::RemoveNoteListTag) {
      tags.erase(AsStringCommandArgs(args)->GetValue());
    } else if (id == CommandIds::View::ClearNoteListTags) {
      // Counts as handled, but nothing changed, so the listeners are not told.
      if (tags.empty()) return true;
      tags.clear();
    } else {
      return false;
    }
    // Sent after the set has changed, so listeners that read the tags back find the new ones.
    ViewEventArgs changed(&view_);
    events_.Dispatch(&view_, &ViewEventListener::OnTagFilterChanged, changed);
    return true;
  }
  CommandState GetState(const std::string&, CommandArgs*) override { return DefaultCommandState(); }

  std::vector<std::string> runs;

 private:
  ViewImpl& view_;
  ViewEventDispatcher& events_;
};

// The fixture for the strips, also the base of the tags pane tests. Its helpers write tags through
// the note facade, select rows in the trees and find a strip by its object name.
class TagStripsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    mainCore.Form()->show();
    // The tests type into inplace editors and check the focus, which a widget gets only in a
    // shown, active window.
    QApplication::setActiveWindow(mainCore.Form());
    // Messages go into a list, so the tests can count them and no message box waits for an answer.
    services.messages = [this](const QString& message) { messages << message; };
  }

  // Tags are given as one comma-separated text, with a slash between levels as in "a/c". The note
  // is flushed, so views made later find it with its tags.
  KestrinCore::Note* AddTagged(const QString& title, const QString& tags) {
    KestrinCore::Note* note = AddNote(title);
    NoteFacade(note, &Manager()).SetTags(tags);
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return note;
  }
  // Reads through a new facade made from the note's id, so the tests see what the notebook holds
  // and not what the strip shows.
  QString TagsOf(KestrinCore::Note* note) {
    return NoteFacade::FromNoteId(Manager(), note->GetId()).GetTagsText();
  }
  void SelectAll(TViewFrame& frame, NoteListKind kind = NoteListKind::kOutline) {
    TreeList* tree = frame.GetTreeList(kind);
    tree->ClearSelection();
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      node->SetSelected(true);
    // Lets work that the selection change has put into the event loop finish before the test looks
    // at the frame.
    QApplication::processEvents();
  }
  void SelectFirst(TViewFrame& frame, int count) {
    TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
    tree->ClearSelection();
    TreeListNode* node = tree->GetFirstNode();
    // Stops at the last row, so a count larger than the tree selects all rows instead of running
    // past the end.
    for (int i = 0; i < count && node != nullptr; ++i, node = node->GetNext())
      node->SetSelected(true);
    QApplication::processEvents();
  }
  TTagEditor* Strip(TViewFrame& frame, const char* name = "TagEditor") {
    // Null when the frame has no strip of that name. The default is the strip for the selected
    // notes' tags; the note list's filter strip is "NoteListTagEditor".
    return frame.findChild<TTagEditor*>(QString::fromLatin1(name));
  }

  QStringList messages;
};

TEST_F(TagStripsTest, NoteTagsStripShowsTheCommonTagsAndChangesEverySelectedNote) {
  KestrinCore::Note* one = AddTagged(QStringLiteral("One"), QStringLiteral("a, b"));
  KestrinCore::Note* two = AddTagged(QStringLiteral("Two"), QStringLiteral("b, c"));
  TViewFrame& frame = FrameOf(MakeView());
  TTagEditor* strip = Strip(frame);
  ASSERT_NE(strip, nullptr);
  SelectAll(frame);
  // The notes carry a, b and b, c, so b is the one tag they share.
  EXPECT_EQ(strip->GetTags(), QStringList({"b"}));

  strip->ShowEditor();
  QLineEdit* edit = strip->GetInplaceEditor();
  QTest::keyClicks(edit, QStringLiteral("d"));
  QTest::keyClick(edit, Qt::Key_Return);
  // The typed tag is added to what each note has. Writing the strip's own list to the notes
  // instead would lose a from the first and c from the second.
  EXPECT_EQ(SortedTags(TagsOf(one)), QStringList({"a", "b", "d"}));
  EXPECT_EQ(SortedTags(TagsOf(two)), QStringList({"b", "c", "d"}));
  EXPECT_EQ(strip->GetTags(), QStringList({"b", "d"}));

  // The close mark of b.
  const TagBox& box = strip->GetBoxLayout().boxes.at(0);
  // The box is laid out in content coordinates while the click goes to the viewport, hence the
  // scroll position is taken off. Two pixels in from the corner hits the close mark rather than
  // its edge.
  QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                    QPoint(box.closeLeft + 2, box.top + 2 - strip->ScrollPosition()));
  EXPECT_EQ(SortedTags(TagsOf(one)), QStringList({"a", "d"}));
  EXPECT_EQ(SortedTags(TagsOf(two)), QStringList({"c", "d"}));

  // Pasted tags are stored, not only shown.
  QApplication::clipboard()->setText(QStringLiteral("x, y"));
  strip->PasteFromClipboard();
  EXPECT_EQ(SortedTags(TagsOf(one)), QStringList({"a", "d", "x", "y"}));
  EXPECT_EQ(SortedTags(TagsOf(two)), QStringList({"c", "d", "x", "y"}));
  // The notes now hold a, d, x, y and c, d, x, y. Both pasted tags are common to them, so the
  // strip shows them beside d.
  EXPECT_EQ(strip->GetTags(), QStringList({"d", "x", "y"}));
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TagStripsTest, NoteTagsStripSkipsALockedNoteAndSaysHowMany) {
  KestrinCore::Note* one = AddTagged(QStringLiteral("One"), QStringLiteral("b"));
  KestrinCore::Note* two = AddTagged(QStringLiteral("Two"), QStringLiteral("b"));
  KestrinCore::Note* locked = AddTagged(QStringLiteral("Locked"), QStringLiteral("b"));
  NoteFacade(locked, &Manager()).SetLocked(true);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  TViewFrame& frame = FrameOf(MakeView());
  SelectAll(frame);
  // Calls the presenter directly, with no typing, since the test is about which notes are changed.
  frame.GetNoteTagsPresenter()->OnAddTags({QStringLiteral("e")});
  EXPECT_EQ(SortedTags(TagsOf(one)), QStringList({"b", "e"}));
  EXPECT_EQ(SortedTags(TagsOf(two)), QStringList({"b", "e"}));
  EXPECT_EQ(TagsOf(locked), QStringLiteral("b"));
  // One message for the whole action, and its number counts the skipped notes, not the changed
  // ones.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("1 of the selected notes")))
      << messages[0].toStdString();
}

// A tag the notebook refuses (another connection holds its write lock) leaves the note as it
// was, throws nothing into the event loop and stays typed in the strip, which keeps the keys:
// Enter adds it once the notebook takes writes again.
TEST_F(TagStripsTest, ARefusedTagStaysTypedInTheStripUntilTheNotebookTakesIt) {
  KestrinCore::Note* one = AddTagged(QStringLiteral("One"), QStringLiteral("a"));
  TViewFrame& frame = FrameOf(MakeView());
  SelectAll(frame);
  TTagEditor* strip = Strip(frame);
  ASSERT_EQ(strip->GetTags(), QStringList({"a"}));
  // A second entity manager on the same file, to compete with the fixture's one for writing.
  FallibleEntityManagerPtr other = OpenEntityManager(session->GetFileName());
  ASSERT_TRUE(other && other->IsValid());
  const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> blocker(other->GetValue());
  blocker->BeginTransaction();
  CreateSection(*blocker, GetUserRootSectionGroupId(), QStringLiteral("Lock"),
                KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  // Writes inside the open transaction without ending it, so the write lock stays taken until the
  // rollback below.
  blocker->Flush();

  strip->ShowEditor();
  QLineEdit* edit = strip->GetInplaceEditor();
  QTest::keyClicks(edit, QStringLiteral("later"));
  QTest::keyClick(edit, Qt::Key_Return);
  // The refused tag shows in three places: the note is unchanged, the strip is back to a alone,
  // and the editor still holds the typed text with the focus.
  EXPECT_EQ(TagsOf(one), QStringLiteral("a"));
  EXPECT_EQ(strip->GetTags(), QStringList({"a"}));
  ASSERT_TRUE(strip->IsEditorVisible());
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->text(), QStringLiteral("later"));
  // Removed by Backspace, the tag comes back.
  edit->clear();
  // In an empty editor Backspace removes the tag before it, here a. The notebook refuses that as
  // well, so a has to be back in both the note and the strip.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(TagsOf(one), QStringLiteral("a"));
  EXPECT_EQ(strip->GetTags(), QStringList({"a"}));

  // Ends the transaction, which gives the lock back and drops the section that was made only to
  // take it.
  blocker->Rollback();
  QTest::keyClicks(edit, QStringLiteral("later"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(SortedTags(TagsOf(one)), QStringList({"a", "later"}));
  EXPECT_TRUE(edit->text().isEmpty());
  // Neither the refused add nor the refused removal has shown a message.
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TagStripsTest, NoteTagsCompletionOffersLevelsTabInsertsAndEnterCommits) {
  AddTagged(QStringLiteral("Elsewhere"), QStringLiteral("Projects/Children, Home"));
  KestrinCore::Note* one = AddTagged(QStringLiteral("One"), QString());
  TViewFrame& frame = FrameOf(MakeView());
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  tree->ClearSelection();
  // Elsewhere is the first row, so its next sibling is One, the note without tags. Elsewhere is
  // there only to make its tags known to the completion.
  tree->GetFirstNode()->GetNextSibling()->SetSelected(true);
  QApplication::processEvents();
  TTagEditor* strip = Strip(frame);
  strip->ShowEditor();
  QLineEdit* edit = strip->GetInplaceEditor();
  ASSERT_TRUE(edit->hasFocus());
  // The text matches the start of the second level, yet the popup offers the full path,
  // Projects/Children.
  QTest::keyClicks(edit, QStringLiteral("ch"));
  TAutoComplete* popup = GetAutoCompleteForm();
  ASSERT_TRUE(popup->IsPopupVisible());
  ASSERT_GE(popup->GetList()->count(), 1);
  EXPECT_EQ(popup->GetList()->item(0)->text(), QStringLiteral("Projects/Children"));
  // Tab puts the completion into the editor and no more: the editor stays open and the note has no
  // tag until Enter commits it.
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(strip->IsEditorVisible());
  EXPECT_EQ(edit->text(), QStringLiteral("Projects/Children"));
  EXPECT_TRUE(TagsOf(one).isEmpty());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(TagsOf(one), QStringLiteral("Projects/Children"));
  // The popup comes from a global function and not from this frame, so it is closed here rather
  // than left open for the next test.
  HideAutoCompletePopup();
}

TEST_F(TagStripsTest, TagFilterStripAddsDroppedTagsInOneCommandAndFiltersTheList) {
  KestrinCore::Note* both = AddTagged(QStringLiteral("Both"), QStringLiteral("a, b"));
  AddTagged(QStringLiteral("OnlyA"), QStringLiteral("a"));
  AddTagged(QStringLiteral("OnlyB"), QStringLiteral("b"));
  KestrinCore::PerspectiveRepository& repository = *Manager().GetPerspectiveRepository();
  KestrinCore::Perspective* list =
      AddNewSectionPerspective(repository, KestrinCore::PerspectiveType::List, sectionId.Get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  const AutoUuid listId(list->GetId());
  // The count before filtering, to compare with the perspective as it is stored afterwards.
  const int storedCriteria = list->GetCriteria().GetCount();
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  FilterCommands commands(view, mainCore.ViewEvents());
  // Lets the strip's commands reach the recording container as the active one. It is declared
  // after the commands it refers to, so it is destroyed before them.
  TestSharedMainCore application;
  application.activeContainer = [&commands] { return &commands; };
  QWidget* panel = frame.findChild<QWidget*>(QStringLiteral("NoteListTagsPanel"));
  TTagEditor* strip = Strip(frame, "NoteListTagEditor");
  ASSERT_NE(strip, nullptr);
  view.SetActivePerspective(list);
  EXPECT_TRUE(panel->isHidden());
  TreeList* flat = frame.GetTreeList(NoteListKind::kFlatList);
  EXPECT_EQ(flat->GetRoot()->GetCount(), 3);

  // Forgets what the setup above may have run, so that the next check sees the drop alone.
  commands.runs.clear();
  const TagDragControlObject drag(nullptr, {QStringLiteral("a"), QStringLiteral("b")});
  std::unique_ptr<QMimeData> data(drag.CreateMimeData());
  ASSERT_TRUE(strip->Events().dragOver(data.get(), nullptr));
  strip->Events().dragDrop(data.get(), nullptr);
  // Two dropped tags make a single command, so the list is filtered once and not tag by tag.
  EXPECT_EQ(commands.runs, std::vector<std::string>({CommandIds::View::AddNoteListTags}));
  EXPECT_FALSE(panel->isHidden());
  EXPECT_EQ(strip->GetTags(), QStringList({"a", "b"}));
  // A note needs all the filter tags: of a, b and a and b alone, only the first passes. The ASSERT
  // protects the first node read below.
  ASSERT_EQ(flat->GetRoot()->GetCount(), 1);
  ASSERT_NE(GetNodeNoteId(flat->GetFirstNode()), nullptr);
  EXPECT_TRUE(UuidEquals(*GetNodeNoteId(flat->GetFirstNode()), both->GetId()));

  // Nothing of the filter reaches the stored perspective.
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  {
    // Opened anew from the file, so the checks see what was stored and not the perspective object
    // the view is using.
    FallibleEntityManagerPtr second = OpenEntityManager(session->GetFileName());
    ASSERT_TRUE(second && second->IsValid());
    KestrinCore::Perspective* stored =
        second->GetValue()->GetPerspectiveRepository()->FindById(listId.Get());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetCriteria().GetCount(), storedCriteria);
    EXPECT_TRUE(stored->GetAdditionalCriteria().IsEmpty());
    EXPECT_EQ(stored->GetEffectiveCriteria().GetCount(), storedCriteria);
  }

  // Re-activating the same perspective keeps the filter; another one clears it.
  commands.runs.clear();
  view.SetActivePerspective(list);
  // Activating the same perspective again must not even run a clear, as runs would record one that
  // changed nothing.
  EXPECT_TRUE(commands.runs.empty());
  EXPECT_EQ(view.GetViewSession()->GetNoteListTags().size(), 2u);
  KestrinCore::Perspective* outline = view.GetDefaultPerspective();
  ASSERT_NE(outline, nullptr);
  view.SetActivePerspective(outline);
  // The change of perspective clears the filter through the command, so the other listeners learn
  // of it too.
  EXPECT_EQ(commands.runs, std::vector<std::string>({CommandIds::View::ClearNoteListTags}));
  EXPECT_TRUE(view.GetViewSession()->GetNoteListTags().empty());
  EXPECT_TRUE(panel->isHidden());
  // In an outline the strip stays hidden even with filter tags.
  strip->Events().dragDrop(data.get(), nullptr);
  // The dropped tags are kept in the session although the strip is hidden. The tag-filter
  // perspective below starts with these two.
  EXPECT_EQ(view.GetViewSession()->GetNoteListTags().size(), 2u);
  EXPECT_TRUE(panel->isHidden());

  // The view's own tag-filter perspective filters too, and losing its last tag returns the view
  // to the section's perspective.
  view.ActivateTagFilterPerspective();
  ASSERT_TRUE(view.IsTagFilterPerspectiveActive());
  EXPECT_EQ(view.GetViewSession()->GetNoteListTags().size(), 2u);
  // The tag set itself has not changed since the drop, so the event is sent by hand to make the
  // strip and the list catch up with the new perspective.
  ViewEventArgs changed(&view);
  mainCore.ViewEvents().Dispatch(&view, &ViewEventListener::OnTagFilterChanged, changed);
  EXPECT_FALSE(panel->isHidden());
  EXPECT_EQ(flat->GetRoot()->GetCount(), 1);
  StringCommandArgs a(QStringLiteral("a"));
  StringCommandArgs b(QStringLiteral("b"));
  // With a gone the filter is b alone, which Both and OnlyB carry, so the list grows from one row
  // to two.
  commands.Execute(CommandIds::View::RemoveNoteListTag, &a);
  EXPECT_TRUE(view.IsTagFilterPerspectiveActive());
  EXPECT_EQ(flat->GetRoot()->GetCount(), 2);
  commands.Execute(CommandIds::View::RemoveNoteListTag, &b);
  EXPECT_FALSE(view.IsTagFilterPerspectiveActive());
  ASSERT_NE(view.GetActivePerspective(), nullptr);
  // The view is back at the section's default perspective, the outline that was active before the
  // tag filter.
  EXPECT_TRUE(UuidEquals(view.GetActivePerspective()->GetId(), outline->GetId()));
  EXPECT_TRUE(panel->isHidden());
}

TEST_F(TagStripsTest, MultiSelectionOverlaySaysWhatTheListHolds) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  NoteMultiselectionOverlayPresenter* overlay = frame.GetOverlayPresenter();
  ASSERT_NE(overlay, nullptr);
  auto* message = frame.findChild<QLabel*>(QStringLiteral("MessageLabel"));
  auto* action = frame.findChild<QLabel*>(QStringLiteral("MessageActionLabel"));
  auto* button = frame.findChild<QPushButton*>(QStringLiteral("MultiSelectMoreNoteOptionsButton"));
  QWidget* panel = frame.findChild<QWidget*>(QStringLiteral("MessagePanel"));
  ASSERT_TRUE(message && action && button && panel);
  // Updated directly, so the text can be checked without waiting for an event.
  overlay->Update();
  EXPECT_EQ(message->text(), QStringLiteral("This section is empty"));
  EXPECT_TRUE(action->isHidden());
  EXPECT_FALSE(panel->isHidden());

  AddNote(QStringLiteral("Alpha"));
  frame.RebuildOutlineTree();
  // The overlay counts the section's notes only while nothing is selected, so whatever the rebuild
  // selected is cleared first.
  frame.GetTreeList(NoteListKind::kOutline)->ClearSelection();
  overlay->Update();
  EXPECT_EQ(message->text(), QStringLiteral("1 note"));
  AddNote(QStringLiteral("Beta"));
  AddNote(QStringLiteral("Gamma"));
  frame.RebuildOutlineTree();
  QTest::qWait(50);  // the row the rebuild selects is selected from the event loop
  frame.GetTreeList(NoteListKind::kOutline)->ClearSelection();
  overlay->Update();
  EXPECT_EQ(message->text(), QStringLiteral("3 notes"));
  EXPECT_TRUE(button->isHidden());
  // With nothing selected the count follows the notebook, not only the selection.
  AddNote(QStringLiteral("Delta"));
  // Neither a rebuild nor an Update is called this time. The new count has to arrive through the
  // notebook's change, so the test polls while the event loop runs.
  EXPECT_TRUE(QTest::qWaitFor([&] { return message->text() == QStringLiteral("4 notes"); }))
      << message->text().toStdString();

  SelectFirst(frame, 1);
  // A single selected note needs no overlay. From two on it returns, with the count and the button
  // for more options.
  EXPECT_TRUE(panel->isHidden());
  SelectFirst(frame, 2);
  EXPECT_EQ(message->text(), QStringLiteral("2 selected notes"));
  EXPECT_FALSE(button->isHidden());
  EXPECT_FALSE(panel->isHidden());

  // A list perspective that finds nothing offers the way back.
  KestrinCore::Perspective* list = AddNewSectionPerspective(
      *Manager().GetPerspectiveRepository(), KestrinCore::PerspectiveType::List, sectionId.Get());
  // No note carries this tag, so the perspective is empty although the section has four notes.
  // That is a different message from the one for an empty section, and it comes with a link.
  SetTagCriteria(list->GetAdditionalCriteria(), {QStringLiteral("nothing-has-this")});
  view.SetActivePerspective(list);
  overlay->Update();
  EXPECT_EQ(message->text(), QStringLiteral("No notes found in this perspective"));
  EXPECT_FALSE(action->isHidden());
  EXPECT_EQ(action->text(), QStringLiteral("View All Notes"));
  EXPECT_TRUE(button->isHidden());
}

// Puts a tags pane, view and presenter, into a dock of the main form without going through the
// frame's window code. The commands the pane asks for are recorded in runs and not carried out.
class TagsPaneTest : public TagStripsTest {
 protected:
  void SetUp() override {
    TagStripsTest::SetUp();
    CreateOptions();
    dock = new QDockWidget(mainCore.Form());
    dock->setWidget(new QWidget(dock));
    dock->show();
    TagsPaneControls controls;
    controls.dockSite = dock;
    controls.content = dock->widget();
    paneView = std::make_unique<TagsPaneViewImpl>(controls);
    // The presenter gets plain pointers to the view, the window and popupVars, so all of them have
    // to outlive it.
    presenter = std::make_unique<TagsPanePresenter>(
        paneView.get(), &openSessions, window.get(), &popupVars, nullptr, nullptr,
        [this](const std::string& id, CommandArgs*) { runs.push_back(id); });
  }
  void TearDown() override {
    // The reverse of the setup: the presenter points to the view, and the view was given the dock
    // and its content. The dock is deleted before the base fixture goes down; a deleted QObject
    // leaves its parent, so the form does not delete it again.
    presenter.reset();
    paneView.reset();
    delete dock;
    DestroyOptions();
    TagStripsTest::TearDown();
  }
  // Tells the presenter which view is active, which is what gives the pane a notebook to show.
  void Show(ViewImpl& view) {
    ActiveViewChangedArgs args(window.get(), &view, nullptr);
    presenter->OnActiveViewChanged(args);
  }
  // One string for each row: two spaces for each level, the name and the count. The second level
  // row c with two notes reads "  c 2", so nesting, order and counts are checked together.
  QStringList Rows() {
    QStringList rows;
    TreeList* tree = paneView->GetTree();
    for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
      rows << QString(node->GetLevel() * 2, u' ') + node->GetText() + QLatin1Char(' ') +
                  QString::number(paneView->GetCount(node));
    return rows;
  }
  // Goes by the last part of the name and returns the first match, so the tests use names that
  // occur once in the tree. Null when there is no such row.
  TreeListNode* Row(const QString& name) {
    for (TreeListNode* node = paneView->GetTree()->GetFirstNode(); node != nullptr;
         node = node->GetNext())
      if (node->GetText() == name) return node;
    return nullptr;
  }

  QDockWidget* dock = nullptr;
  // Receives the ids of the tags selected in the pane, which the tests read back.
  WindowPopupVars popupVars;
  std::unique_ptr<TagsPaneViewImpl> paneView;
  std::unique_ptr<TagsPanePresenter> presenter;
  std::vector<std::string> runs;
};

TEST_F(TagsPaneTest, TagsPaneOrdersByCountOrByNameAndLeavesOutTheTrash) {
  AddTagged(QStringLiteral("1"), QStringLiteral("a, a/c, d"));
  AddTagged(QStringLiteral("2"), QStringLiteral("a, a/c, d"));
  AddTagged(QStringLiteral("3"), QStringLiteral("a, a/B"));
  // A tag carried only in the trash counts nothing.
  KestrinCore::Section* trash =
      CreateSection(Manager(), GetDeletedItemsSectionGroupId(), QStringLiteral("Trash"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  ASSERT_NE(trash, nullptr);
  KestrinCore::Outline* outline = Manager().GetOutline(trash->GetId());
  // The note is built straight into the trash section's outline, so its tag exists in the notebook
  // without a note outside the trash.
  KestrinCore::Note* trashed =
      CreateOutlineBuilder(*outline)->AddLastChild(outline->GetRoot(), GetDefaultNoteTemplateId());
  NoteFacade(trashed, &Manager()).SetTags(QStringLiteral("gone"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  // 1 orders by count and 0 by name. It is set before the pane is filled for the first time.
  GetOptions()->SetTagsOrder(1);
  Show(view);
  // The order applies among siblings: c with 2 comes before B with 1, both beneath a. The tag
  // known only from the trash keeps its row, with a count of 0.
  EXPECT_EQ(Rows(), QStringList({"a 3", "  c 2", "  B 1", "d 2", "gone 0"}));
  GetOptions()->SetTagsOrder(0);
  // The pane is refreshed by hand after the option has changed. By name, B now comes before c.
  presenter->RefreshTags();
  EXPECT_EQ(Rows(), QStringList({"a 3", "  B 1", "  c 2", "d 2", "gone 0"}));
  // Closing the notebook empties the pane.
  presenter->OnCoreSessionClosing(session);
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(paneView->GetEmptyMessage(), QStringLiteral("No tags available"));
}

TEST_F(TagsPaneTest, ACommitOfManyNotesRefreshesOnceAtOnceAndOnceWhenTheEventLoopTurns) {
  AddTagged(QStringLiteral("b"), QStringLiteral("b"));
  std::vector<KestrinCore::Note*> notes;
  for (const char* title : {"1", "2", "3"})
    notes.push_back(AddTagged(QString::fromLatin1(title), QStringLiteral("a")));
  GetOptions()->SetTagsOrder(0);
  ViewImpl& view = MakeView();
  Show(view);
  QApplication::processEvents();
  EXPECT_EQ(Rows(), QStringList({"a 3", "b 1"}));
  // The refreshes up to here are not what is tested, so the checks below use differences from this
  // count.
  const long long before = presenter->GetRefreshCount();
  for (KestrinCore::Note* note : notes)
    NoteFacade(note, &Manager()).SetTags(QStringLiteral("a, b"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // Three changed notes in one flush make one refresh and not three, and the rows are right before
  // the event loop has run.
  EXPECT_EQ(presenter->GetRefreshCount() - before, 1);
  EXPECT_EQ(Rows(), QStringList({"a 3", "b 4"}));
  QApplication::processEvents();
  // One more refresh is put off to the event loop. The second turn below adds none, so the delayed
  // refresh does not start another.
  EXPECT_EQ(presenter->GetRefreshCount() - before, 2);
  QApplication::processEvents();
  EXPECT_EQ(presenter->GetRefreshCount() - before, 2);
  // A tag change still refreshes at once, also within the same turn.
  NoteFacade(notes[0], &Manager()).SetTags(QStringLiteral("a"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // No events are processed in between, so the count of b falling from 4 to 3 comes from the
  // immediate refresh.
  EXPECT_EQ(Rows(), QStringList({"a 3", "b 3"}));
  NoteFacade(notes[1], &Manager()).SetTags(QStringLiteral("a, c"));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // The second note swaps b for c. That leaves b on the note titled b and on the one titled 3,
  // hence 2.
  EXPECT_EQ(Rows(), QStringList({"a 3", "b 2", "c 1"}));
}

TEST_F(TagsPaneTest, ARefreshOfTheSameTagsChangesCountsInPlaceAndOtherTagsMakeTheRowsAnew) {
  AddTagged(QStringLiteral("1"), QStringLiteral("a, a/c, d"));
  KestrinCore::Note* second = AddTagged(QStringLiteral("2"), QStringLiteral("a"));
  GetOptions()->SetTagsOrder(0);
  ViewImpl& view = MakeView();
  Show(view);
  QApplication::processEvents();
  ASSERT_EQ(Rows(), QStringList({"a 2", "  c 1", "d 1"}));
  // The node addresses are kept to tell a row that was updated from a new one that looks the same.
  TreeListNode* a = Row(QStringLiteral("a"));
  TreeListNode* c = Row(QStringLiteral("c"));
  a->SetExpanded(true);
  // Saves the second note and lets the delayed refresh run as well. An empty text means a save
  // that changes only the title and leaves the tags alone.
  const auto save = [&](const QString& tags) {
    NoteFacade note(second, &Manager());
    if (tags.isEmpty())
      note.SetTitle(QStringLiteral("saved again"));
    else
      note.SetTags(tags);
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    QApplication::processEvents();
  };
  // A save leaving the tags alone and one changing counts only keep the rows and their state.
  save(QString());
  save(QStringLiteral("a, d"));
  // The second note went from a to a, d, so d rises to 2 while a stays at 2.
  EXPECT_EQ(Rows(), QStringList({"a 2", "  c 1", "d 2"}));
  // The same addresses and the row still expanded: the counts were changed in place.
  EXPECT_EQ(Row(QStringLiteral("a")), a);
  EXPECT_EQ(Row(QStringLiteral("c")), c);
  EXPECT_TRUE(Row(QStringLiteral("a"))->IsExpanded());
  TreeList& tree = *paneView->GetTree();
  // The displayed cell has to follow too, not only the count that Rows reads from the view.
  EXPECT_EQ(tree.GetCellText(Row(QStringLiteral("d")), tree.GetColumn(1)), QStringLiteral("2"));
  // A new tag at the end, a renamed one, a removed one and a count order that moves rows.
  save(QStringLiteral("a, d, e"));
  EXPECT_EQ(Rows(), QStringList({"a 2", "  c 1", "d 2", "e 1"}));
  KestrinCore::TagService* tags = Manager().GetTagService();
  tags->Rename(tags->FindByLineage(*ToCoreString(QStringLiteral("d"))),
               *ToCoreString(QStringLiteral("b")));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  QApplication::processEvents();
  // The renamed tag stands where d stood, because b also sorts between a and e, and it keeps its
  // count.
  EXPECT_EQ(Rows(), QStringList({"a 2", "  c 1", "b 2", "e 1"}));
  tags->Delete(tags->FindByLineage(*ToCoreString(QStringLiteral("e"))));
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  QApplication::processEvents();
  EXPECT_EQ(Rows(), QStringList({"a 2", "  c 1", "b 2"}));
  save(QStringLiteral("a/c"));
  GetOptions()->SetTagsOrder(1);
  presenter->RefreshTags();
  // The second note now has only a/c. A note counts for the tag it carries and not for the parent,
  // so a drops to 1 while c beneath it rises to 2.
  EXPECT_EQ(Rows(), QStringList({"a 1", "  c 2", "b 1"}));
  save(QStringLiteral("b"));
  // The second note moved from a/c to b, so b has 2 against 1 for a and goes to the top, while c
  // stays with its parent.
  EXPECT_EQ(Rows(), QStringList({"b 2", "a 1", "  c 1"}));
}

TEST_F(TagsPaneTest, TagsPaneDropsNestTagsRefuseTheirOwnParentAndGoTopLevelOnEmptySpace) {
  // Creates four tags: a, a/b, a/b/c and d.
  AddTagged(QStringLiteral("1"), QStringLiteral("a/b/c, d"));
  GetOptions()->SetTagsOrder(0);
  ViewImpl& view = MakeView();
  Show(view);
  const QStringList b = {QStringLiteral("a/b")};
  // The three refusals for a/b: its present parent would change nothing, its own child c would
  // close a circle, and it cannot go under itself.
  EXPECT_FALSE(paneView->CanDropOn(b, Row(QStringLiteral("a"))));
  EXPECT_FALSE(paneView->CanDropOn(b, Row(QStringLiteral("c"))));
  EXPECT_FALSE(paneView->CanDropOn(b, Row(QStringLiteral("b"))));
  // Empty space accepts tags in general, but not one the notebook does not know.
  EXPECT_FALSE(paneView->CanDropOn({QStringLiteral("no/such")}, nullptr));
  EXPECT_TRUE(paneView->CanDropOn(b, Row(QStringLiteral("d"))));
  // A null row is the empty space below the tags and stands for the top level.
  ASSERT_TRUE(paneView->CanDropOn(b, nullptr));
  paneView->DropOn(b, nullptr);
  // The child moves along: a/b/c is now b/c, and the old path a/b is gone.
  EXPECT_FALSE(FindTagIdByLineage(QStringLiteral("b/c"), Manager()).IsNull());
  EXPECT_TRUE(FindTagIdByLineage(QStringLiteral("a/b"), Manager()).IsNull());
  // The tag's path has changed, and the pane asks once for the note list's tag filters to be
  // updated.
  EXPECT_EQ(runs, std::vector<std::string>({CommandIds::View::UpdateNoteListTagFilters}));
  presenter->RefreshTags();
  EXPECT_EQ(Row(QStringLiteral("b"))->GetLevel(), 0);
  // Selecting fills the window's tag list; Delete on the last tag selects the one before.
  TreeListNode* d = Row(QStringLiteral("d"));
  paneView->GetTree()->ClearSelection();
  d->SetSelected(true);
  d->SetFocused(true);
  ASSERT_EQ(popupVars.tagIds.size(), 1u);
  EXPECT_TRUE(
      UuidEquals(popupVars.tagIds[0].Get(), FindTagIdByLineage(QStringLiteral("d"), Manager())));
  // The delete below is about the last row, so the test stops here if d is not that row.
  ASSERT_EQ(paneView->GetTree()->GetLastNode(), d);
  // The id is copied while d is still in place, so the final check does not depend on the rows
  // staying as they are.
  const AutoUuid before(*GetNodeUuid(d->GetPrev()));
  // Nothing is selected any more, only focused, which shows that the delete goes by the focus.
  paneView->GetTree()->ClearSelection();
  d->SetFocused(true);
  paneView->DeleteFocusedTag();
  // The pane only asks for the deletion. The command is recorded and not run here, so the new
  // selection comes from the pane itself.
  EXPECT_EQ(runs.back(), CommandIds::View::DeleteTag);
  ASSERT_EQ(popupVars.tagIds.size(), 1u);
  EXPECT_TRUE(UuidEquals(popupVars.tagIds[0].Get(), before.Get()));
}

}  // namespace
}  // namespace Kestrin
