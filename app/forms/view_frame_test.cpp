/*
 * Tests view frames as live widgets in a main window's form: how a frame is built or taken ready
 * made, which note-list sizes it saves, which addresses the preview gets, and how keys and clicks
 * in the note list reach the note shown. Tests that need notes add them before MakeView, which
 * builds the frame that FrameOf returns. Saved sizes are compared through ScaleFactor, since the
 * view session keeps them unscaled. Where timers or posted messages carry the effect, the order of
 * waits and deliveries is part of what is tested, and listeners on the stack are removed before
 * their test ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include "api/order_spec.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "forms/frame_messages.h"
#include "forms/test_frame_fixture.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"
#include "sessions/perspective_group_session.h"
#include "sessions/perspective_rules.h"
#include "sessions/view.h"
#include "sessions/view_session.h"
#include "settings/options.h"
#include "widgets/base_form.h"

namespace Kestrin {
namespace {

class ViewFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The form must be on show: a child of a hidden window reports isVisible() as false, and
    // clicks and row positions need widgets that are laid out.
    mainCore.Form()->show();
  }
  QWidget* Child(TViewFrame& frame, const char* name) {
    return frame.findChild<QWidget*>(QString::fromLatin1(name));
  }
  QSplitter* Splitter(TViewFrame& frame) {
    return frame.findChild<QSplitter*>(QStringLiteral("Splitter"));
  }
  // The frames in the form; the frame has no meta-object of its own for findChildren.
  std::vector<TViewFrame*> Frames() {
    std::vector<TViewFrame*> frames;
    // Direct children are enough, since a prepared frame and a placed one both have the form as
    // parent when it holds no ClientPanel.
    for (QWidget* child : mainCore.Form()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (auto* frame = dynamic_cast<TViewFrame*>(child)) frames.push_back(frame);
    return frames;
  }
};

TEST_F(ViewFrameTest, AViewBuildsItsFrameOnceWithTheNamedControlsAndTheSectionsNotes) {
  AddNote(QStringLiteral("Alpha"));
  AddNote(QStringLiteral("Beta"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  EXPECT_EQ(view.GetFrameCore(), &frame);
  EXPECT_TRUE(frame.ArePanesCreated());
  EXPECT_EQ(frame.parentWidget(), mainCore.Form());
  // These names are a contract and not decoration: the placement code finds "Splitter" and
  // "NoteEditor" by name and quietly does nothing when a lookup fails, so a renamed control would
  // show up here first.
  for (const char* name :
       {"Splitter", "LeftPane", "NoteListPane", "FilterNotesBarPanel", "TreeEditor", "FilteredList",
        "PerspectivesPanel", "RightPane", "NoteContentPanel", "EditorSplitter", "NoteEditorPanel",
        "NoteEditor", "DefaultAttachmentPanel", "PreviewPanel", "WebAddressBar", "WebToolbar",
        "NoteTagsPanel"})
    EXPECT_NE(Child(frame, name), nullptr) << name;
  for (const char* name : {"ShowTagsTimer", "ShowCommentTimer", "AutoExpandTimer",
                           "ShowNoteTextTimer", "ShowAttachmentTimer"})
    EXPECT_NE(frame.findChild<QTimer*>(QString::fromLatin1(name)), nullptr) << name;
  // isHidden() tells whether the panel itself was hidden, whatever its parents do, so this holds
  // for a reason of the panel's own.
  EXPECT_TRUE(Child(frame, "DefaultAttachmentPanel")->isHidden());
  EXPECT_EQ(frame.GetActiveListKind(), NoteListKind::kOutline);
  TreeList* outline = frame.GetTreeList(NoteListKind::kOutline);
  ASSERT_NE(outline->GetRoot()->GetFirstChild(), nullptr);
  EXPECT_EQ(outline->GetRoot()->GetCount(), 2);
}

TEST_F(ViewFrameTest, AFrameBuiltAheadStaysHiddenUntilTheNextViewTakesItOnce) {
  AddNote(QStringLiteral("Alpha"));
  frames.prepare(mainCore.Core());
  // The second call finds a frame for the same window and returns early, so one frame stands in
  // the form.
  frames.prepare(mainCore.Core());
  const std::vector<TViewFrame*> built = Frames();
  ASSERT_EQ(built.size(), 1u);
  TViewFrame* ahead = built.front();
  // The first stage has run and the second has not: there is no view and there are no panes until
  // a view takes the frame.
  EXPECT_FALSE(ahead->HasView());
  EXPECT_FALSE(ahead->ArePanesCreated());
  // The layout's own show comes through the event loop.
  QCoreApplication::processEvents();
  // The layout could show its new child once events run. The explicit hide() in
  // PrepareViewFrameFor is what keeps it out of sight.
  EXPECT_TRUE(ahead->isHidden());

  ViewImpl& first = MakeView(7);
  TViewFrame& taken = FrameOf(first);
  // The same object is handed over, not a copy of it, so the pointer taken before the view existed
  // must match.
  EXPECT_EQ(&taken, ahead);
  EXPECT_EQ(taken.GetView(), &first);
  EXPECT_TRUE(taken.ArePanesCreated());
  EXPECT_TRUE(taken.isVisible());
  EXPECT_EQ(taken.GetTreeList(NoteListKind::kOutline)->GetRoot()->GetCount(), 1);

  ViewImpl& second = MakeView(8);
  // The first view emptied the slot, so the second gets a frame made from scratch, and the form
  // then holds two.
  EXPECT_NE(&FrameOf(second), ahead);
  EXPECT_EQ(Frames().size(), 2u);
}

TEST_F(ViewFrameTest, PaneStatesMaximiseAndRestoreTheNoteListWithThePerspectivesPanel) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  QWidget* perspectives = Child(frame, "PerspectivesPanel");
  // A fixed width makes the sums known: a left part of 520 is a list of 400 and a panel of 120.
  perspectives->setFixedWidth(120);
  perspectives->show();
  frame.SetLeftMeasure(400 + 120);
  QApplication::processEvents();
  EXPECT_EQ(frame.GetPaneState(), 2);
  frame.SetPaneState(1);
  EXPECT_EQ(frame.GetPaneState(), 1);
  frame.SetPaneState(2);
  EXPECT_EQ(frame.GetPaneState(), 2);
  // The size comes back from the session: the saved 400 plus the panel's 120 gives 520 again. Had
  // the panel been saved too, the left part would grow by 120 at each restore.
  EXPECT_EQ(frame.LeftMeasure(), 520);
  EXPECT_EQ(view.GetViewSession()->GetNoteListWidth(),
            ScaleFactor(frame.GetScaleFactor()).Revert(400));
  frame.SetPaneState(0);
  EXPECT_EQ(frame.GetPaneState(), 0);
  // Already maximised: the saved size stays.
  frame.SetPaneState(0);
  EXPECT_EQ(view.GetViewSession()->GetNoteListWidth(),
            ScaleFactor(frame.GetScaleFactor()).Revert(400));
}

TEST_F(ViewFrameTest, ARestoreLargerThanTheFrameGivesHalfAndSavesIt) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  // Far more than the form's width, so the restore cannot use it. A frame 800 wide would give 400.
  view.GetViewSession()->SetNoteListWidth(5000);
  frame.SetPaneState(2);
  EXPECT_EQ(frame.LeftMeasure(), frame.width() / 2);
  // The halved size replaces the 5000 in the session, so the next restore starts from a size that
  // fits.
  EXPECT_EQ(view.GetViewSession()->GetNoteListWidth(),
            ScaleFactor(frame.GetScaleFactor()).Revert(frame.width() / 2));
}

TEST_F(ViewFrameTest, ChangingTheLayoutToTopStoresHalfTheHeightAndTheSameLayoutNothing) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  ASSERT_FALSE(IsNoteListOnTop(frame));
  // An odd value that no layout sum is likely to give, so any write made by the first SetLayout
  // call would show.
  view.GetViewSession()->SetNoteListWidth(222);
  frame.SetLayout(kNoteListOnLeft);
  EXPECT_EQ(view.GetViewSession()->GetNoteListWidth(), 222);
  frame.SetLayout(kNoteListOnTop);
  EXPECT_TRUE(IsNoteListOnTop(frame));
  EXPECT_EQ(Splitter(frame)->orientation(), Qt::Vertical);
  // On top the saved number is a height, so it starts afresh from the form: 600 high gives 300 at
  // scale 1. The old width of 222 would mean nothing there.
  EXPECT_EQ(view.GetViewSession()->GetNoteListWidth(),
            ScaleFactor(frame.GetScaleFactor()).Revert(mainCore.Form()->height() / 2));
}

TEST_F(ViewFrameTest, MovingTheSplitterStoresTheListWidthWithoutThePerspectivesPanel) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  mainCore.Form()->show();
  QWidget* perspectives = Child(frame, "PerspectivesPanel");
  perspectives->show();
  QApplication::processEvents();
  // With a panel of no width the subtraction below would prove nothing.
  ASSERT_GT(perspectives->width(), 0);
  // QSplitter's handle 0 lies before the first widget and stays hidden. Handle 1 is the one
  // between the left and right parts.
  QSplitterHandle* handle = Splitter(frame)->handle(1);
  const QPoint middle = handle->rect().center();
  const int before = frame.LeftMeasure();
  QTest::mousePress(handle, Qt::LeftButton, {}, middle);
  QTest::mouseMove(handle, middle + QPoint(40, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(40, 0));
  // The exact distance is not checked, as the splitter may stop short at a minimum size. It is
  // enough that the drag moved something.
  ASSERT_NE(frame.LeftMeasure(), before);
  EXPECT_EQ(
      view.GetViewSession()->GetNoteListWidth(),
      ScaleFactor(frame.GetScaleFactor()).Revert(frame.LeftMeasure() - perspectives->width()));
}

TEST_F(ViewFrameTest, AWindowNarrowerThanTheSavedSizeGivesTheDefaultSize) {
  // The window is made small before the view, because the size is chosen while the frame is being
  // completed. With 500 < 600 the saved width is refused and the default of 330 is used.
  mainCore.Form()->resize(500, 400);
  OpenedSectionSessions opened = stores.OpenSection(*Manager().GetNotebookId(), sectionId.Get());
  // Saved through the stores before MakeView, so that the view finds 600 when it opens the
  // section.
  opened.view->SetNoteListWidth(600);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  EXPECT_EQ(frame.LeftMeasure(), ScaleFactor(frame.GetScaleFactor()).Apply(kDefaultNoteListSize));
}

TEST_F(ViewFrameTest, ActivatingTheFlatListInEditorModeSwitchesWithoutFocusing) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  mainCore.Session().SetEditorModeEnabled(true);
  QWidget* title = Child(frame, "NoteTitleEditor");
  frame.ActivateList(NoteListKind::kFlatList);
  EXPECT_EQ(frame.GetActiveListKind(), NoteListKind::kFlatList);
  // Switching lists and moving the focus are separate effects. In editor mode the list is switched
  // but must not take the keyboard.
  EXPECT_FALSE(Child(frame, "FilteredList")->hasFocus());
  (void)title;
}

TEST_F(ViewFrameTest, WebAddressesCompareIgnoringCaseAndPreviewAddressesTakeTheirScheme) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  // A new frame starts at about:blank, and the upper case shows that the comparison ignores case.
  EXPECT_TRUE(frame.IsWebAddress(QStringLiteral("ABOUT:BLANK")));
  frame.SetWebAddress(QStringLiteral("https://example.org/"));
  EXPECT_FALSE(frame.IsWebAddress(QStringLiteral("about:blank")));
  frame.ResetWebAddress();
  EXPECT_TRUE(frame.IsWebAddress(QStringLiteral("about:blank")));
  EXPECT_EQ(GetPreviewAddress(QStringLiteral("file:///tmp/a.cpp"), false),
            QStringLiteral("preview:///tmp/a.cpp"));
  // "://" is found at 4, so "/tmp/r.md" goes behind the new scheme, and the query is added because
  // the name is a Markdown one and rendering is asked for. The next check has the same name
  // without the query.
  EXPECT_EQ(GetPreviewAddress(QStringLiteral("file:///tmp/r.md"), true),
            QStringLiteral("preview:///tmp/r.md?render=markdown"));
  EXPECT_EQ(GetPreviewAddress(QStringLiteral("file:///tmp/r.md"), false),
            QStringLiteral("preview:///tmp/r.md"));
}

TEST_F(ViewFrameTest, CodeFilesAreShownAsSourceUnlessTheBrowserMayShowThemItself) {
  // The options belong to the whole process. The test makes them when there are none, destroys
  // them in that case alone, and otherwise puts back the two values it changed.
  const bool made = GetOptions() == nullptr;
  if (made) CreateOptions();
  Options* options = GetOptions();
  ASSERT_NE(options, nullptr);
  const QString savedExtensions = options->internalViewFileExtensions;
  const bool savedRender = options->autoRenderMarkdown;
  // .htm is listed and .html is not, so two names of one language part ways below. .txt is listed
  // to show that the list has no say over plain text.
  options->internalViewFileExtensions = QStringLiteral(".txt;.htm;");
  options->autoRenderMarkdown = true;
  const struct {
    const char* address;
    const char* shown;
  } cases[] = {
      {"file:///t/a.cpp", "preview:///t/a.cpp"},
      {"/t/a.cpp", "preview:///t/a.cpp"},
      {"file:///t/notes.txt", "preview:///t/notes.txt"},
      {"file:///t/r.md", "preview:///t/r.md?render=markdown"},
      // HTML and SVG only when the options leave them to the browser.
      {"file:///t/page.htm", "file:///t/page.htm"},
      {"file:///t/page.html", "preview:///t/page.html"},
      {"file:///t/p.svg", "preview:///t/p.svg"},
      {"file:///t/a.zip", "file:///t/a.zip"},
      {"https://example.org/a.cpp", "https://example.org/a.cpp"},
      {"preview:///t/a.cpp", "preview:///t/a.cpp"},
  };
  // An address already under the preview scheme must come back unchanged, so that passing an
  // address through twice does no harm. The address is printed on failure to name the case.
  for (const auto& c : cases)
    EXPECT_EQ(GetShownAddress(QString::fromLatin1(c.address)).toStdString(), c.shown) << c.address;
  options->autoRenderMarkdown = false;
  EXPECT_EQ(GetShownAddress(QStringLiteral("file:///t/r.md")), QStringLiteral("preview:///t/r.md"));
  options->internalViewFileExtensions = savedExtensions;
  options->autoRenderMarkdown = savedRender;
  if (made) DestroyOptions();
}

TEST_F(ViewFrameTest, EditorModeHidesTheNoteListOfEveryFrameAndShowsItAgain) {
  ViewImpl& first = MakeView(7);
  ViewImpl& second = MakeView(8);
  TViewFrame& a = FrameOf(first);
  TViewFrame& b = FrameOf(second);
  // The mode belongs to the main window's session and not to a frame, so one call must reach both
  // frames.
  mainCore.Session().SetEditorModeEnabled(true);
  EXPECT_FALSE(a.IsNoteListVisible());
  EXPECT_FALSE(b.IsNoteListVisible());
  EXPECT_TRUE(Child(a, "LeftPane")->isHidden());
  mainCore.Session().SetEditorModeEnabled(false);
  EXPECT_TRUE(a.IsNoteListVisible());
  EXPECT_TRUE(b.IsNoteListVisible());
}

TEST_F(ViewFrameTest, ViewFrameBodyOnlyTheActivePerspectivesGroupingReachesItsGroupSession) {
  ViewImpl& view = MakeView();
  (void)FrameOf(view);
  KestrinCore::PerspectiveRepository& perspectives = *Manager().GetPerspectiveRepository();
  const AutoUuid activeId(
      AddNewSectionPerspective(perspectives, KestrinCore::PerspectiveType::List, sectionId.Get())
          ->GetId());
  const AutoUuid otherId(
      AddNewSectionPerspective(perspectives, KestrinCore::PerspectiveType::List, sectionId.Get())
          ->GetId());
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  // From here one of the two perspectives is active. They are alike in type and section, so being
  // active is what tells them apart.
  view.SetActivePerspective(perspectives.FindById(activeId.Get()));
  ASSERT_EQ(view.GetStoredActivePerspectiveId(), activeId);
  PerspectiveGroupSession* group = view.GetPerspectiveGroupSession(activeId.Get());
  ASSERT_NE(group, nullptr);
  const AutoUuid before(group->GetGroupAttributeId());
  const AutoUuid title = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
  // Owned here throughout: the same pointer is handed to both perspectives in turn, so
  // SetGroupSpec must not take it over.
  const KestrinCore::DestroyingPtr<KestrinCore::OrderSpec> byTitle(
      CreateOrderSpec(title.Get(), KestrinCore::ValueType::Text, 0));
  auto groupAndSave = [&](const AutoUuid& id) {
    KestrinCore::Perspective* perspective = perspectives.FindById(id.Get());
    // A failed ASSERT leaves the lambda and not the test, so the checks after the call still run.
    ASSERT_NE(perspective, nullptr);
    perspective->SetGroupSpec(byTitle.get());
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  };
  // The inactive perspective goes first, while the group still has its old attribute. The second
  // call then shows that the same change does arrive when the perspective is active.
  groupAndSave(otherId);
  EXPECT_EQ(AutoUuid(group->GetGroupAttributeId()), before);
  groupAndSave(activeId);
  EXPECT_EQ(AutoUuid(group->GetGroupAttributeId()), title);
}

class NoteListHandlersTest : public ViewFrameTest {};

TEST_F(NoteListHandlersTest, FiveQuickDownPressesActivateOnceAfterTheLast) {
  // Seven notes leave room for five steps down from the first without reaching the end, so each
  // press moves the focus.
  for (int i = 0; i < 7; ++i) AddNote(QStringLiteral("Note %1").arg(i));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  struct Counter : ViewEventListener {
    int changes = 0;
    void OnActiveNoteChanged(ActiveNoteChangedArgs&) override { ++changes; }
  } counter;
  mainCore.ViewEvents().AddListener(&counter);
  QWidget* tree = Child(frame, "TreeEditor");
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Home);
  // Lets the activation caused by Home pass before the count starts from zero.
  QTest::qWait(400);
  counter.changes = 0;
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 5; ++i) QTest::keyClick(tree, Qt::Key_Down);
  QTest::qWait(100);
  // Each press starts the wait anew, so shortly after the last one nothing has been activated yet.
  EXPECT_EQ(counter.changes, 0);
  QTRY_COMPARE_WITH_TIMEOUT(counter.changes, 1, 2000);
  // The clock started before the presses, so the time must hold at least one whole delay. The wait
  // after it would catch a late second activation.
  EXPECT_GE(clock.elapsed(), kShowNoteTextDelayMs);
  QTest::qWait(400);
  EXPECT_EQ(counter.changes, 1);
  mainCore.ViewEvents().RemoveListener(&counter);
}

TEST_F(NoteListHandlersTest, AClickShowsTheClickedNoteAtOnceAndOnlyIt) {
  for (int i = 0; i < 3; ++i) AddNote(QStringLiteral("Note %1").arg(i));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  ShownNotesRecorder recorder;
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  auto* list = frame.findChild<TreeListView*>(QStringLiteral("TreeEditor"));
  TreeListNode* first = tree->GetRoot()->GetFirstChild();
  ASSERT_NE(first, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(tree->IndexFromNode(first)).center());
  // The first click's timer has to run out before the recorder listens, or its note could be
  // counted with the next one.
  QTest::qWait(2 * kShowNoteTextDelayMs);
  mainCore.ViewEvents().AddListener(&recorder);
  for (TreeListNode* node : {first->GetNextSibling(), first->GetNextSibling()->GetNextSibling()}) {
    recorder.shown.clear();
    // The press shows the note before the event loop runs a timer, without the selection
    // cleared on the way shown as no note.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(tree->IndexFromNode(node)).center());
    // No events are processed between the click and this check, so the note must have been shown
    // within the press itself.
    ASSERT_EQ(recorder.shown.size(), 1u);
    EXPECT_EQ(recorder.shown[0], AutoUuid(*GetNodeNoteId(node)));
    QTest::qWait(2 * kShowNoteTextDelayMs);
    // The timer may still fire after the click, but must not report the same note again.
    EXPECT_EQ(recorder.shown.size(), 1u);
  }
  mainCore.ViewEvents().RemoveListener(&recorder);
}

// A click from the note's text waits for the page's answer to the ping its leaving sent, and no
// longer: the note clicked is shown as that answer is handled, not after the keys' timer.
TEST_F(NoteListHandlersTest, AClickFromTheNoteTextShowsItsNoteOnceThePageAnswered) {
  for (int i = 0; i < 2; ++i) AddNote(QStringLiteral("Note %1").arg(i));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  auto* list = frame.findChild<TreeListView*>(QStringLiteral("TreeEditor"));
  TreeListNode* first = tree->GetRoot()->GetFirstChild();
  TreeListNode* second = first->GetNextSibling();
  const auto click = [&](TreeListNode* node) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(tree->IndexFromNode(node)).center());
  };
  click(first);
  QTest::qWait(2 * kShowNoteTextDelayMs);
  ShownNotesRecorder recorder;
  mainCore.ViewEvents().AddListener(&recorder);
  // The page has the first note and is asked for its text, as the focus leaves it.
  NoteEditorPanePresenter* presenter = frame.GetNoteEditorPresenter();
  ASSERT_NE(presenter, nullptr);
  // Marks the page as loaded by hand, so the test does not depend on how far the browser has got.
  frame.GetNoteEditorPaneView()->SetLoaded(true);
  // The leaving of the first note was the last mark asked for; the ping takes the next.
  const int pingMark = presenter->GetAwaitedSaveMark() + 1;
  // Leaves a ping open, and the click that follows has to wait for its answer. The assertion makes
  // sure that the wait is real.
  presenter->SaveAndPing();
  ASSERT_TRUE(presenter->IsPingUnanswered());
  click(second);
  EXPECT_TRUE(recorder.shown.empty());
  // A timed update of the page is no answer to the ping.
  auto update = std::make_unique<NoteUpdateParams>();
  // Comes from the right note but carries no save mark, so it must not release the waiting click.
  update->noteId = AutoUuid(*GetNodeNoteId(first));
  PostFrameMessage(&frame, kMsgStoreNoteText, std::move(update));
  // Delivers the messages posted to the frame and runs no timers, so whatever is shown next comes
  // from the message alone.
  QCoreApplication::sendPostedEvents(&frame);
  EXPECT_TRUE(recorder.shown.empty());
  QElapsedTimer clock;
  clock.start();
  auto answer = std::make_unique<NoteUpdateParams>();
  answer->noteId = AutoUuid(*GetNodeNoteId(first));
  // The mark is what ties this message to the ping. Note and message kind are the same as in the
  // update above.
  answer->saveMark = pingMark;
  PostFrameMessage(&frame, kMsgStoreNoteText, std::move(answer));
  QCoreApplication::sendPostedEvents(&frame);
  ASSERT_EQ(recorder.shown.size(), 1u);
  // Less than the keys' delay has passed since the answer was made, so the timer cannot be what
  // showed the note.
  EXPECT_LT(clock.elapsed(), kShowNoteTextDelayMs);
  EXPECT_EQ(recorder.shown[0], AutoUuid(*GetNodeNoteId(second)));
  // The timer the click started has nothing more to show.
  QTest::qWait(2 * kShowNoteTextDelayMs);
  EXPECT_EQ(recorder.shown.size(), 1u);
  mainCore.ViewEvents().RemoveListener(&recorder);
}

TEST_F(NoteListHandlersTest, ABlankTitleEditPutsTheOldTitleBack) {
  AddNote(QStringLiteral("Keep me"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  TreeListNode* node = tree->GetRoot()->GetFirstChild();
  ASSERT_NE(node, nullptr);
  node->SetSelected(true);
  // Goes straight to the commit step without opening an editor. Three spaces are not empty as a
  // string, so the title has to be judged without its blanks.
  tree->CommitEdit(node, tree->GetColumn(0), QStringLiteral("   "));
  const NoteFacade note = NoteFacade::FromNoteId(Manager(), *GetNodeNoteId(node));
  EXPECT_EQ(note.GetTitle(), QStringLiteral("Keep me"));
  // The stored title and the cell are checked apart: refusing the edit must also put the old text
  // back on screen.
  EXPECT_EQ(tree->GetCellText(node, tree->GetColumn(0)), QStringLiteral("Keep me"));
}

TEST_F(NoteListHandlersTest, ACtrlClickOnANoteOfAnotherParentIsNotAdded) {
  KestrinCore::Note* parent = AddNote(QStringLiteral("Parent"));
  AddNote(QStringLiteral("Child"), parent);
  AddNote(QStringLiteral("Sibling"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
  TreeListNode* top = tree->GetRoot()->GetFirstChild();
  // The child needs a row of its own to be clicked, and the events after this let the list lay it
  // out before the rectangles are read.
  top->Expand(false);
  QApplication::processEvents();
  TreeListNode* child = top->GetFirstChild();
  TreeListNode* sibling = top->GetNextSibling();
  ASSERT_NE(child, nullptr);
  ASSERT_NE(sibling, nullptr);
  auto* list = frame.findChild<TreeListView*>(QStringLiteral("TreeEditor"));
  const QRect topRect = list->visualRect(tree->IndexFromNode(top));
  const QRect childRect = list->visualRect(tree->IndexFromNode(child));
  const QRect siblingRect = list->visualRect(tree->IndexFromNode(sibling));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, topRect.center());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, childRect.center());
  // The selection holds a top-level note, and this one lies under a parent, so the Ctrl-click must
  // leave it out.
  EXPECT_FALSE(child->IsSelected());
  // This note shares its parent with the selected one and is added. That the first stays selected
  // shows that the refused click did not disturb the selection.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, siblingRect.center());
  EXPECT_TRUE(sibling->IsSelected());
  EXPECT_TRUE(top->IsSelected());
}

}  // namespace
}  // namespace Kestrin
