#include "panes/note_list_pane_presenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QTest>

#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/system_perspectives.h"
#include "base/command.h"
#include "base/exceptions.h"
#include "base/fixed_names.h"
#include "interop/uuid_command_args.h"
#include "mainwindow/private_events.h"
#include "panes/note_list_inserters.h"
#include "panes/note_list_test_frame.h"
#include "sessions/domain_event_batch.h"
#include "sessions/notebook_session.h"
#include "sessions/notes_selection.h"
#include "sessions/view_session.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// The main window's side of message 2054.
class LayoutWindow : public QWidget {
 public:
  // The layout save arrives as a posted Qt event, so nothing is counted or saved until the event
  // queue is run for this window. Returning true marks it handled; other events go on to QWidget.
  bool event(QEvent* event) override {
    if (event->type() == PrivateEventType(SaveColumnLayoutEvent)) {
      ++saves;
      if (frame) frame->SaveColumnLayout();
      return true;
    }
    return QWidget::event(event);
  }
  // Not owned, and null until PanesView sets it. It follows the view made last by PanesView, so
  // with two such views only the newer frame saves its layout.
  ViewFrameCore* frame = nullptr;
  int saves = 0;
};

// The least an event needs to carry: an entity id, kept as a copy, and no entity manager. It suits
// handler calls that end before the manager is asked for.
class Args : public KestrinCore::DomainEventArgs {
 public:
  explicit Args(const KestrinCore::Uuid& id) : id_(id) {}
  const KestrinCore::Uuid& GetEntityId() const override { return id_.Get(); }
  KestrinCore::EntityManager* GetEntityManager() const override { return nullptr; }
  bool Equals(const KestrinCore::DomainEventArgs& other) const override {
    return UuidEquals(other.GetEntityId(), id_.Get());
  }

 private:
  AutoUuid id_;
};

class NoteListPanePresenterTest : public NoteListTest {
 protected:
  // The options exist before the base builds its part and go after the base is torn down. The
  // default locale is fixed to US English so that formatted texts do not depend on the machine.
  void SetUp() override {
    CreateOptions();
    NoteListTest::SetUp();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    // workspace and mainWindow belong to this class, so C++ destroys them before the members of
    // the base. The panes were attached to both and are therefore let go here first. Views whose
    // frame is not a ListsFrame are skipped.
    for (auto& made : views) {
      if (auto* lists = dynamic_cast<ListsFrame*>(made->GetFrameCore())) lists->DetachPanes();
    }
    QLocale::setDefault(QLocale::system());
    NoteListTest::TearDown();
    DestroyOptions();
  }
  // Making a view moves the inherited frame pointer to the new view's frame, and Presenter and
  // Tree follow it. A test with two views must keep the earlier frame in a local before it calls
  // this or OpenSecondWindow again.
  ViewImpl& PanesView(int id = 7) {
    ViewImpl& view = MakeView(id);
    frame->AttachPanes(&workspace, &mainWindow);
    mainWindow.frame = frame;
    return view;
  }
  // A window of its own over the same section, made the active one; its frame has the panes.
  struct SecondWindow {
    // Members are destroyed in reverse order: the view goes before the section sessions and the
    // window it was built with, and the core goes last. Reordering these lines changes that.
    TestMainWindow core;
    std::unique_ptr<WindowImpl> window;
    OpenedSectionSessions opened;
    std::unique_ptr<ViewImpl> view;
  };
  ListsFrame* OpenSecondWindow(SecondWindow& second) {
    // The lambda looks the window up when called, because second.window is still empty while the
    // constructor runs. It holds second by reference, so the struct must stay in place as long as
    // the window lives.
    second.window = std::make_unique<WindowImpl>(
        2, second.core.Core(), second.core.Form(), &windowEvents,
        [&second]() -> CommandContainer* { return second.window.get(); });
    second.core.SetWindow(second.window.get());
    second.opened = stores.OpenSection(*Manager().GetNotebookId(), sectionId.Get());
    second.view = std::make_unique<ViewImpl>(
        8, second.window.get(), second.core.Core(), &second.core.ViewEvents(), session->GetId(),
        sectionId.Get(), second.opened.outline, second.opened.groups, second.opened.view,
        &openSessions, frames);
    // Called for its effect alone: it creates the frame, and only then does the frame pointer read
    // on the next line belong to this view.
    second.view->GetFrameCore();
    ListsFrame* made = frame;
    // No main window is passed, so mainWindow and its save count stay tied to the view made by
    // PanesView.
    made->AttachPanes(&workspace, nullptr);
    second.window->ActivateView(second.view.get());
    return made;
  }
  NoteListPanePresenter& Presenter(NoteListKind kind = NoteListKind::kOutline) {
    return *frame->presenters[kind];
  }
  TreeList& Tree(NoteListKind kind = NoteListKind::kOutline) { return frame->trees[kind]; }
  // Flushes before it returns, so that views already open have heard of the attribute by then. The
  // flush is checked with EXPECT because gtest's ASSERT macros cannot be used in a function that
  // returns a value.
  KestrinCore::Attribute* AddAttribute(KestrinCore::AttributeType type, const char* title,
                                       bool editable = true) {
    KestrinCore::Attribute* attribute = CreateAttribute(
        type,
        editable ? KestrinCore::AttributeEditable::Editable
                 : KestrinCore::AttributeEditable::ReadOnly,
        ToCoreString(QString::fromUtf8(title)).get(), ToCoreString(QString()).get());
    Manager().GetAttributeRepository()->Add(attribute);
    EXPECT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    return attribute;
  }

  WorkspaceEventDispatcher workspace;
  LayoutWindow mainWindow;
};

TEST_F(NoteListPanePresenterTest, ItHearsItsDomainKindsOnlyAndMakesAColumnPerShownAttribute) {
  PanesView();
  // Written as numbers, so that both a changed enum value and a changed order in kHeardKinds fail
  // here. The loop runs over this array, so a kind added to kHeardKinds needs its number added
  // here too.
  const int kinds[] = {1, 2, 3, 7, 8, 10, 11, 13, 14, 19, 25, 26, 36, 40, 41};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(static_cast<int>(NoteListPanePresenter::kHeardKinds[i]), kinds[i]);
  }
  // The handler is called directly, since a dispatcher would not deliver a kind that was not
  // subscribed. FormAdded serves as an example of such a kind.
  Args args(GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get());
  EXPECT_THROW(Presenter().OnDomainEvent(KestrinCore::DomainEventKind::FormAdded, args),
               InvalidArgumentException);

  TreeList& tree = Tree();
  EXPECT_TRUE(UuidEquals(*GetColumnAttributeId(tree.GetColumn(0)),
                         GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get()));
  // These two system attributes and the two virtual ones below get no column at all, which is
  // different from having a hidden one: the lookup returns null.
  for (int index : {SystemAttributeIndex::kNoteBackground, SystemAttributeIndex::kRecurring}) {
    EXPECT_EQ(FindColumnForSystemAttribute(tree, index), nullptr) << index;
  }
  EXPECT_EQ(
      FindColumnForAttribute(tree, GetVirtualAttributeUuid(VirtualAttributeIndex::kNote).Get()),
      nullptr);
  EXPECT_EQ(FindColumnForAttribute(
                tree, GetVirtualAttributeUuid(VirtualAttributeIndex::kTreePosition).Get()),
            nullptr);
  EXPECT_NE(FindColumnForSystemAttribute(tree, SystemAttributeIndex::kComment), nullptr);

  // An attribute made later gets its column through the event.
  const int before = tree.GetColumnCount();
  KestrinCore::Attribute* added = AddAttribute(KestrinCore::AttributeType::Text, "Later");
  // The count guards against a duplicate column, which the lookup on the next line would not
  // notice.
  EXPECT_EQ(tree.GetColumnCount(), before + 1);
  EXPECT_NE(FindColumnForAttribute(tree, added->GetId()), nullptr);
}

TEST(NoteListPanePresenterRules, TheSortCycleOfAHeader) {
  struct Case {
    bool ordered;
    int defaultDirection;
    std::vector<int> cycle;  // from none, click after click
  };
  // With default 0 and no ordering by the perspective, clicks go from -1 to 0, 1 and back to -1.
  // When the perspective already orders by the column, direction 0 would change nothing, so the
  // first click gives 1 and the second -1.
  const Case cases[] = {
      {false, 0, {0, 1, -1}},
      {false, 1, {1, 0, -1}},
      {true, 0, {1, -1}},
      {true, 1, {0, -1}},
  };
  for (const Case& c : cases) {
    int state = -1;
    for (int expected : c.cycle) {
      // The result is fed back as the next current state, so each expected value depends on the
      // click before it. Ending at -1 shows that the cycle closes.
      state = NextUserSortDirection(state, c.ordered, c.defaultDirection);
      EXPECT_EQ(state, expected) << c.ordered << c.defaultDirection;
    }
  }
}

TEST(NoteListPanePresenterRules, CurrencyAndNumberTextsRoundAsTheirSettingSays) {
  // The grouped results, such as 1,234.50, need this locale. The test does not use the fixture, so
  // it sets and restores the locale itself.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  struct Case {
    bool currency;
    int setting;
    const char* text;
    const char* shown;
  };
  // The ties show the two roundings. Without decimals 2.5 becomes 3 and -2.5 becomes -3, away from
  // zero; with two decimals 0.125 becomes 0.12 and 0.375 becomes 0.38, to the even digit. These
  // values are exact in binary, so they are true ties. For numbers the setting is one more than
  // the decimals: 3 turns 0.125 into 0.12, 2 turns 0.25 into 0.2.
  const Case cases[] = {
      {true, 2, "0", ""},          {true, 2, "1234.5", "1,234.50"}, {true, 0, "2.5", "3"},
      {true, 0, "-2.5", "-3"},     {true, 2, "0.125", "0.12"},      {true, 2, "0.375", "0.38"},
      {true, 2, "n/a", "n/a"},     {false, 0, "2.25", "2.25"},      {false, 1, "2.5", "3"},
      {false, 1, "1234", "1,234"}, {false, 3, "0.125", "0.12"},     {false, 2, "0.25", "0.2"},
      {false, 9, "2.5", "2.5"},    {false, 3, "abc", "abc"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    const QString shown = c.currency ? FormatCurrencyCellText(text, c.setting)
                                     : FormatNumberCellText(text, c.setting);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.currency << " " << c.setting << " " << c.text;
  }
  QLocale::setDefault(QLocale::system());
}

TEST_F(NoteListPanePresenterTest, HeaderClicksCycleTheUserSortOfAListAndDoNothingInAnOutline) {
  // Added out of alphabetical order, so that the sorted rows cannot be mistaken for the order of
  // creation.
  AddNote(QStringLiteral("b"));
  AddNote(QStringLiteral("a"));
  AddNote(QStringLiteral("c"));
  KestrinCore::Perspective* list = AddListPerspective();  // ordered by Title ascending
  ViewImpl& view = PanesView();
  window->ActivateView(&view);
  const AutoUuid title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
  const AutoUuid comment = GetSystemAttributeUuid(SystemAttributeIndex::kComment);

  // In the outline nothing changes.
  Presenter().ColumnHeaderClicked(title.Get());
  // A user's sort is kept in the session of the perspective, not in the tree, so that is where an
  // ignored click has to leave no trace.
  PerspectiveSession& outlineSession =
      session->GetNotebookSession()
          ->GetSectionSession(sectionId.Get())
          .GetPerspectiveSession(view.GetViewSession()->GetActivePerspectiveId());
  EXPECT_FALSE(outlineSession.HasSorting());

  // The kind is switched before the perspective, so the flat list is already the current kind when
  // the presenter hears of the change.
  frame->kind = NoteListKind::kFlatList;
  view.SetActivePerspective(list);
  NoteListPanePresenter& presenter = Presenter(NoteListKind::kFlatList);
  PerspectiveSession& sorting = session->GetNotebookSession()
                                    ->GetSectionSession(sectionId.Get())
                                    .GetPerspectiveSession(list->GetId());
  // Marker 2 says that the perspective itself orders ascending by this column. A sort chosen by
  // the user shows as 0 for ascending or 1 for descending, as the checks below expect.
  EXPECT_EQ(presenter.GetSortMarker(title.Get()), 2);
  EXPECT_EQ(presenter.GetSortMarker(comment.Get()), kTreeListNoSortMarker);
  // Already ordered by Title ascending: descending, then the perspective's order.
  presenter.ColumnHeaderClicked(title.Get());
  EXPECT_TRUE(sorting.HasSorting() && sorting.GetSorting().IsDescending());
  EXPECT_EQ(presenter.GetSortMarker(title.Get()), 1);
  // Each row reads as title and level, so c/0 is the note c at the top level.
  EXPECT_EQ(Rows(Tree(NoteListKind::kFlatList), Manager()),
            std::vector<std::string>({"c/0", "b/0", "a/0"}));
  presenter.ColumnHeaderClicked(title.Get());
  EXPECT_FALSE(sorting.HasSorting());
  EXPECT_EQ(Rows(Tree(NoteListKind::kFlatList), Manager()),
            std::vector<std::string>({"a/0", "b/0", "c/0"}));
  // Another column: its default, the opposite, none.
  presenter.ColumnHeaderClicked(comment.Get());
  // The perspective does not order by this column, so no direction is skipped and three clicks are
  // needed to get back to none, against two for Title.
  EXPECT_EQ(presenter.GetSortMarker(comment.Get()), 0);
  presenter.ColumnHeaderClicked(comment.Get());
  EXPECT_EQ(presenter.GetSortMarker(comment.Get()), 1);
  presenter.ColumnHeaderClicked(comment.Get());
  EXPECT_FALSE(sorting.HasSorting());
}

TEST_F(NoteListPanePresenterTest, TreeHintsShowOnlyInTheFocusedRowsEmptyEditableCells) {
  KestrinCore::Attribute* place = AddAttribute(KestrinCore::AttributeType::Text, "Place");
  KestrinCore::Attribute* fixed = AddAttribute(KestrinCore::AttributeType::Text, "Fixed", false);
  KestrinCore::Note* note = AddNote(QStringLiteral("n"));
  PanesView();
  // The hints must be on to begin with, or the empty texts expected further down would prove
  // nothing.
  ASSERT_TRUE(GetOptions()->showTreeHints);
  QString text;
  Presenter().GetDisplayText(note->GetId(), place->GetId(), true, text);
  EXPECT_EQ(text, QStringLiteral("Place?"));
  // The text goes in as well as out. A leftover "Place?" would count as the cell's own content and
  // hide whether a hint was added.
  text.clear();
  Presenter().GetDisplayText(note->GetId(), place->GetId(), false, text);
  EXPECT_EQ(text, QString());
  Presenter().GetDisplayText(note->GetId(), fixed->GetId(), true, text);
  EXPECT_EQ(text, QString());
  // No options event is raised here, so the next call shows that the option is read each time a
  // text is asked for.
  GetOptions()->showTreeHints = false;
  Presenter().GetDisplayText(note->GetId(), place->GetId(), true, text);
  EXPECT_EQ(text, QString());
  GetOptions()->showTreeHints = true;
}

TEST_F(NoteListPanePresenterTest, ANoteMadeInAnotherWindowAppearsOnceWithoutARebuild) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  ViewImpl& here = PanesView(7);
  ListsFrame* hereFrame = frame;
  window->ActivateView(&here);
  here.SetActivePerspective(here.GetDefaultPerspective());
  RebuildOutlineTreeCollapsed(*hereFrame);
  // The baseline is taken after the explicit rebuild, so that any later difference comes from the
  // new note.
  const int rebuilds = hereFrame->outlineRebuilds;

  // A second window, the active one, showing the same section.
  SecondWindow other;
  ListsFrame* thereFrame = OpenSecondWindow(other);
  ViewImpl& there = *other.view;
  there.SetActivePerspective(there.GetDefaultPerspective());
  RebuildOutlineTreeCollapsed(*thereFrame);
  // The inserter places the note relative to a row of the frame it is given, so the parent is both
  // selected and focused in the second window's tree.
  TreeListNode* reference = RowOf(thereFrame->trees[NoteListKind::kOutline], parent);
  reference->SetSelected(true);
  thereFrame->trees[NoteListKind::kOutline].SetFocusedNode(reference);
  ASSERT_NE(CreateNoteListInserter(thereFrame)
                ->InsertAndSelect(GetDefaultNoteTemplateId(), QStringLiteral("Child"),
                                  NodeInsertPosition::LastChild),
            nullptr);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);

  // The second window gets its row from the inserter and also hears of the new note. Comparing the
  // whole list catches a second Child row there as well as a missing one in the first window.
  const std::vector<std::string> expected = {"Parent/0", "Child/1"};
  EXPECT_EQ(Rows(hereFrame->trees[NoteListKind::kOutline], Manager()), expected);
  EXPECT_EQ(Rows(thereFrame->trees[NoteListKind::kOutline], Manager()), expected);
  EXPECT_EQ(hereFrame->outlineRebuilds, rebuilds);
  // The second view is owned by the local struct and is not in views, so TearDown does not reach
  // it. Its panes are detached here, while the frame still exists.
  thereFrame->DetachPanes();
}

TEST_F(NoteListPanePresenterTest, ABatchOfNotesFromAnotherWindowRebuildsTheListOnceAtItsEnd) {
  KestrinCore::Note* cut = AddNote(QStringLiteral("Cut"));
  ViewImpl& here = PanesView(7);
  ListsFrame* hereFrame = frame;
  window->ActivateView(&here);
  here.SetActivePerspective(here.GetDefaultPerspective());
  RebuildOutlineTreeCollapsed(*hereFrame);
  const int rebuilds = hereFrame->outlineRebuilds;
  // Another window is the active one, as while an import of another window runs.
  SecondWindow other;
  ListsFrame* thereFrame = OpenSecondWindow(other);
  // Allocated without a parent because the clipboard takes ownership in setMimeData; it must not
  // be deleted or changed after that.
  auto* data = new QMimeData;
  WriteNotesSelection(NotesSelection(session->GetFileName(), *Manager().GetNotebookId(),
                                     sectionId.Get(), false, {AutoUuid(cut->GetId())}),
                      *data);
  // The selection alone would be a copy. This extra format marks it as a cut, and its
  // disappearance is what the test watches.
  data->setData(NotesCutClipboardFormatName.toString(), QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(data);
  // Asks the clipboard anew on each call, since the data object may have been replaced in the
  // meantime, and allows for there being none.
  const auto cutPending = [] {
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    return left && left->hasFormat(NotesCutClipboardFormatName.toString());
  };
  {
    // The batch closes when this object leaves the inner braces, so the checks inside see the
    // state before the close and those after the brace the state after it.
    const DomainEventBatch batch;
    for (const char* title : {"One", "Two", "Three"}) AddNote(QString::fromUtf8(title));
    EXPECT_EQ(hereFrame->outlineRebuilds, rebuilds);
    EXPECT_TRUE(cutPending());
  }
  // Three notes cost one rebuild, not three. It is not put off either: another window is active,
  // but this view is still the active one in its own window.
  EXPECT_EQ(hereFrame->outlineRebuilds, rebuilds + 1);
  EXPECT_FALSE(cutPending());
  thereFrame->DetachPanes();
}

TEST_F(NoteListPanePresenterTest, ARebuildAskedForInABackgroundViewRunsOnActivation) {
  AddNote(QStringLiteral("A"));
  ViewImpl& background = PanesView(7);
  ListsFrame* backgroundFrame = frame;
  ViewImpl& shown = PanesView(8);
  window->ActivateView(&shown);
  // Counted after the other view was activated, so that rebuilds caused by opening and switching
  // views are left out.
  const int before = backgroundFrame->outlineRebuilds;

  ChildNotesSortedEventArgs sorted(session, sectionId.Get(), *GetNullUuid());
  // The event goes through the dispatcher shared by both views. The one in the background may only
  // note that a rebuild is due.
  workspace.Raise(&WorkspaceEventListener::OnChildNotesSorted, sorted);
  EXPECT_EQ(backgroundFrame->outlineRebuilds, before);
  EXPECT_TRUE(backgroundFrame->presenters[NoteListKind::kOutline]->IsRebuildPending());

  window->ActivateView(&background);
  // Exactly one rebuild on activation: the pending one is carried out and its flag cleared, so it
  // is not run again at the next switch.
  EXPECT_EQ(backgroundFrame->outlineRebuilds, before + 1);
  EXPECT_FALSE(backgroundFrame->presenters[NoteListKind::kOutline]->IsRebuildPending());
}

TEST_F(NoteListPanePresenterTest, ColumnLayoutChangesAreStoredAndAReopenedViewShowsThem) {
  KestrinCore::Attribute* place = AddAttribute(KestrinCore::AttributeType::Text, "Place");
  KestrinCore::Perspective* list = AddListPerspective();
  ShowPerspectiveAttribute(list, place->GetId());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // The view's command that hides a perspective's column.
  struct Toggle : Command {
    Toggle(KestrinCore::Perspective* p, KestrinCore::EntityManager* m)
        : perspective(p), manager(m) {}
    bool IsEnabled(CommandArgs*) override { return true; }
    bool IsVisible(CommandArgs*) override { return true; }
    bool IsChecked(CommandArgs* args) override {
      auto* id = dynamic_cast<UuidCommandArgs*>(args);
      return id && IsPerspectiveAttributeVisible(perspective, id->GetValue().Get());
    }
    QString GetCaption(CommandArgs*) override { return QString(); }
    QString GetHint(CommandArgs*) override { return QString(); }
    bool DrawImage(CommandArgs*, QImage*) override { return false; }
    int GetImageIndex(CommandArgs*) override { return -1; }
    void DoExecute(CommandArgs* args) override {
      auto* id = dynamic_cast<UuidCommandArgs*>(args);
      HidePerspectiveAttribute(perspective, id->GetValue().Get());
      manager->Flush();
    }
    KestrinCore::Perspective* perspective;
    KestrinCore::EntityManager* manager;
  };
  // Set before PanesView, so that the view made next receives the command. The lambda holds the
  // locals by reference and must not be called after the test body ends.
  frames.commands = [&](CommandBucket& bucket, ViewExt&, ViewFrameCore&) {
    bucket.Add("View.TogglePerspectiveAttribute", std::make_unique<Toggle>(list, &Manager()));
  };

  ViewImpl& view = PanesView(7);
  frame->form.show();
  window->ActivateView(&view);
  frame->kind = NoteListKind::kFlatList;
  view.SetActivePerspective(list);
  TreeList& tree = Tree(NoteListKind::kFlatList);
  TreeListColumn* placeColumn = FindColumnForAttribute(tree, place->GetId());
  TreeListColumn* titleColumn = tree.GetColumn(0);
  ASSERT_TRUE(placeColumn && placeColumn->IsVisible());

  // The user widens the title column, then drags the place column out of the header.
  titleColumn->SetWidth(240);
  // Setting the width in code is no user action, so the pane's handler is called by hand, as is
  // done below for the column dragged out.
  frame->panes[NoteListKind::kFlatList]->ColumnSizeChanged(titleColumn);
  placeColumn->SetVisible(false);
  frame->panes[NoteListKind::kFlatList]->ColumnPositionChanged(placeColumn);
  // The save request is only posted, so without this call it would still wait in the queue. At
  // least one save is expected, not an exact number, as two changes were made before the queue
  // ran.
  QCoreApplication::sendPostedEvents(&mainWindow);
  EXPECT_GE(mainWindow.saves, 1);
  EXPECT_FALSE(IsPerspectiveAttributeVisible(list, place->GetId()));
  // The layout lives in two places: whether a column shows belongs to the perspective and was
  // changed through the command, while the width is kept in the section's perspective session.
  const PerspectiveSession& stored = session->GetNotebookSession()
                                         ->GetSectionSession(sectionId.Get())
                                         .GetPerspectiveSession(list->GetId());
  bool found = false;
  // The column is looked up by its attribute, as its place in the list is not relied on. The found
  // flag makes the test fail if it is absent, when the checks inside would never run.
  for (const ColumnSession& column : stored.GetColumns()) {
    if (UuidEquals(column.GetAttributeId(),
                   GetSystemAttributeUuid(SystemAttributeIndex::kTitle).Get())) {
      found = true;
      // The width is nullable, so it must be known to be set before its value is read.
      ASSERT_FALSE(column.GetWidth().IsNull());
      EXPECT_EQ(column.GetWidth().GetValue(), 240);
    }
  }
  EXPECT_TRUE(found);

  // A view opened again shows the stored layout.
  ViewImpl& again = PanesView(9);
  window->ActivateView(&again);
  // Removes the view made first, after the new one was activated, so the window is not left with a
  // destroyed view as its active one. From here on view, tree and both column pointers must not be
  // used.
  views.erase(views.begin());
  frame->kind = NoteListKind::kFlatList;
  again.SetActivePerspective(list);
  TreeList& reopened = Tree(NoteListKind::kFlatList);
  // The new tree never had its width set by the test, so 240 can only come from the stored
  // session, and the hidden column from the perspective.
  EXPECT_EQ(reopened.GetColumn(0)->GetWidth(), 240);
  EXPECT_FALSE(FindColumnForAttribute(reopened, place->GetId())->IsVisible());
}

TEST_F(NoteListPanePresenterTest, DeletingANoteEndsAPendingCutAndTakesItsRow) {
  KestrinCore::Note* a = AddNote(QStringLiteral("A"));
  AddNote(QStringLiteral("B"));
  ViewImpl& view = PanesView();
  window->ActivateView(&view);
  RebuildOutlineTreeCollapsed(*frame);
  auto* data = new QMimeData;
  WriteNotesSelection(NotesSelection(session->GetFileName(), *Manager().GetNotebookId(),
                                     sectionId.Get(), false, {AutoUuid(a->GetId())}),
                      *data);
  data->setData(NotesCutClipboardFormatName.toString(), QByteArray("1"));
  QGuiApplication::clipboard()->setMimeData(data);
  // Makes sure that the cut is really pending. The last check also passes on an empty clipboard,
  // so without this it could succeed for the wrong reason.
  ASSERT_TRUE(
      QGuiApplication::clipboard()->mimeData()->hasFormat(NotesCutClipboardFormatName.toString()));

  Manager().GetNoteRepository()->Remove(a);
  // The flush carries the removal out and lets the presenter hear of it; the pointer a must not be
  // used afterwards.
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(Rows(Tree(), Manager()), std::vector<std::string>({"B/0"}));
  const QMimeData* left = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(!left || !left->hasFormat(NotesCutClipboardFormatName.toString()));
}

}  // namespace
}  // namespace Kestrin
