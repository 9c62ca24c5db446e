// The note title bar in a real frame over a real notebook: renaming, the backlinks button and
// its timing, the protection picture and the header's visibility.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include "api/attribute_value_map.h"
#include "api/core_values.h"
#include "api/note_service.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "commands/window_session.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_conversions.h"
#include "panes/note_title_fragment_presenter.h"
#include "panes/note_title_fragment_view_impl.h"
#include "sessions/node_data.h"
#include "sessions/note_facade.h"

namespace Kestrin {
namespace {

class NoteTitleFragmentTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    mainCore.Form()->show();
  }

  // Selects the notes in the frame's outline and shows the focused one at once.
  void Select(TViewFrame& frame, std::initializer_list<KestrinCore::Note*> notes) {
    TreeList* tree = frame.GetTreeList(NoteListKind::kOutline);
    tree->ClearSelection();
    for (KestrinCore::Note* note : notes)
      for (TreeListNode* node = tree->GetFirstNode(); node != nullptr; node = node->GetNext())
        if (UuidEquals(*GetNodeNoteId(node), note->GetId())) {
          node->SetSelected(true);
          tree->SetFocusedNode(node);
        }
    frame.ScheduleShowNoteText(0);
  }

  QLineEdit* Title(TViewFrame& frame) {
    return frame.findChild<QLineEdit*>(QStringLiteral("NoteTitleEditor"));
  }
  QWidget* Header(TViewFrame& frame) {
    return frame.findChild<QWidget*>(QStringLiteral("EditorHeaderPanel"));
  }
  BacklinksButton* Backlinks(TViewFrame& frame) { return frame.findChild<BacklinksButton*>(); }

  QString TitleOf(KestrinCore::Note* note) { return NoteFacade(note, &Manager()).GetTitle(); }

  void Link(KestrinCore::Note* from, KestrinCore::Note* to) {
    from->GetAttributeValueMap().SetSystemValue(*KestrinCore::DestroyingPtr<KestrinCore::Value>(
                                                    CreateSingleNoteCollectionValue(to->GetId())),
                                                1);
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  }
};

TEST_F(NoteTitleFragmentTest, ABlankRenameRestoresEscapeRestoresAndEnterStores) {
  KestrinCore::Note* note = AddNote(QStringLiteral("Alpha"));
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  Select(frame, {note});
  QLineEdit* title = Title(frame);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Alpha"));
  EXPECT_EQ(title->maxLength(), 255);

  struct Case {
    QString typed;
    Qt::Key key;
    QString shown;
    QString stored;
  };
  const Case cases[] = {
      {QStringLiteral("   "), Qt::Key_Return, QStringLiteral("Alpha"), QStringLiteral("Alpha")},
      {QStringLiteral("Gamma"), Qt::Key_Escape, QStringLiteral("Alpha"), QStringLiteral("Alpha")},
      {QStringLiteral("Beta"), Qt::Key_Return, QStringLiteral("Beta"), QStringLiteral("Beta")},
  };
  for (const Case& c : cases) {
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, c.typed);
    QTest::keyClick(title, c.key);
    EXPECT_EQ(title->text(), c.shown) << c.typed.toStdString();
    EXPECT_EQ(TitleOf(note), c.stored) << c.typed.toStdString();
  }
  // The stored rename is one undo step named after the attribute and the new title.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> revisions(
      Manager().GetRevisionService()->GetRevisions());
  ASSERT_TRUE(revisions->MoveNext());
  EXPECT_EQ(ToUnicodeString(revisions->GetCurrent()->GetActionInfo()),
            QStringLiteral("Pseudo.EditAttributeValue"));
  EXPECT_EQ(ToUnicodeString(revisions->GetCurrent()->GetActionName()),
            QStringLiteral("Title\nBeta"));
}

TEST_F(NoteTitleFragmentTest, BacklinksCountWithoutDeletedNotesAndHideWhileThePaneShows) {
  KestrinCore::Note* target = AddNote(QStringLiteral("Target"));
  KestrinCore::Note* first = AddNote(QStringLiteral("First"));
  KestrinCore::Note* second = AddNote(QStringLiteral("Second"));
  Link(first, target);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  Select(frame, {target});
  BacklinksButton* button = Backlinks(frame);
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHidden());
  EXPECT_EQ(button->text(), QStringLiteral("1 backlink"));

  // A note's change updates the count; a linking note in Deleted Notes does not count.
  Link(second, target);
  EXPECT_EQ(button->text(), QStringLiteral("2 backlinks"));
  KestrinCore::Outline* trash = Manager().GetOutline(GetDeletedNotesSectionId());
  ASSERT_NE(trash, nullptr);
  KestrinCore::Note* deleted =
      CreateOutlineBuilder(*trash)->AddLastChild(trash->GetRoot(), GetDefaultNoteTemplateId());
  deleted->SetTitle(*ToCoreString(QStringLiteral("Deleted")));
  Link(deleted, target);
  EXPECT_EQ(frame.GetTitlePresenter()->CountBacklinks(target->GetId()), 2);

  // The open backlinks pane hides the button, whatever the count.
  mainCore.Session().SetPaneVisible(WindowPane::Backlinks, true);
  EXPECT_TRUE(button->isHidden());
  mainCore.Session().SetPaneVisible(WindowPane::Backlinks, false);
  EXPECT_FALSE(button->isHidden());
  Select(frame, {first});
  EXPECT_TRUE(button->isHidden());
  EXPECT_TRUE(button->text().isEmpty());
}

TEST_F(NoteTitleFragmentTest, ASecondPressInTimeOpensTheBacklinksPaneAndAMoveCancelsIt) {
  struct Recorder : NoteTitleFragmentViewEventListener {
    void OnTitleChanged(const QString&) override {}
    void OnTitleAccepted() override {}
    void OnTitleCancelled() override {}
    void OnShowBacklinks() override { log += "list "; }
    void OnShowBacklinksPane() override { log += "pane "; }
    std::string log;
  } recorder;
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  NoteTitleFragmentViewImpl* fragment = frame.GetTitleView();
  ASSERT_NE(fragment, nullptr);
  fragment->SetListener(&recorder);
  BacklinksButton* button = Backlinks(frame);
  fragment->SetBacklinksCaption(QStringLiteral("3 backlinks"));
  fragment->SetBacklinksVisible(true);
  Header(frame)->show();
  const QPoint at = button->rect().center();
  QTest::mousePress(button, Qt::LeftButton, {}, at);
  QTest::mouseRelease(button, Qt::LeftButton, {}, at);
  QTest::mousePress(button, Qt::LeftButton, {}, at);
  QTest::mouseRelease(button, Qt::LeftButton, {}, at);
  EXPECT_EQ(recorder.log, "list pane ");
  recorder.log.clear();
  QTest::mousePress(button, Qt::LeftButton, {}, at);
  QTest::mouseMove(button, at + QPoint(2, 1));
  QTest::mousePress(button, Qt::LeftButton, {}, at);
  EXPECT_EQ(recorder.log, "list list ");
  recorder.log.clear();
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
  QTest::mousePress(button, Qt::LeftButton, {}, at);
  EXPECT_EQ(recorder.log, "list ");
  fragment->SetListener(frame.GetTitlePresenter());
}

TEST_F(NoteTitleFragmentTest, AnotherUsersLockShowsThatUserAndTwoSelectedNotesHideTheHeader) {
  KestrinCore::Note* locked = AddNote(QStringLiteral("Locked"));
  KestrinCore::Note* free = AddNote(QStringLiteral("Free"));
  const CoreUuidPtr id(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(id.get(), ToCoreString(QStringLiteral("Ada")).get(),
                 ToCoreString(QStringLiteral("desk")).get()));
  ASSERT_EQ(Manager().GetNoteService()->LockNoteByUserUntil(
                locked->GetId(), *other, QDateTime::currentSecsSinceEpoch() + 3600),
            KestrinCore::ErrorCode::Success);
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  auto* local = frame.findChild<QLabel*>(QStringLiteral("NoteLocalProtectionImage"));
  auto* user = frame.findChild<QLabel*>(QStringLiteral("NoteUserProtectionImage"));
  ASSERT_TRUE(local != nullptr && user != nullptr);

  Select(frame, {locked});
  EXPECT_TRUE(Header(frame)->isVisible());
  EXPECT_FALSE(user->isHidden());
  EXPECT_TRUE(local->isHidden());
  EXPECT_EQ(user->toolTip(), QStringLiteral("This note is currently edited by 'Ada (@desk)'"));
  EXPECT_TRUE(Title(frame)->isReadOnly());

  Select(frame, {free});
  EXPECT_TRUE(user->isHidden() && local->isHidden());
  EXPECT_FALSE(Title(frame)->isReadOnly());
  // The header's buttons stand right of the title, never over it.
  for (const char* name : {"MoreNoteOptionsButton", "EditorModeButton"}) {
    const QWidget* button = frame.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(button != nullptr) << name;
    EXPECT_FALSE(button->geometry().intersects(Title(frame)->geometry())) << name;
    EXPECT_GE(button->x(), Title(frame)->geometry().right()) << name;
  }

  Select(frame, {locked, free});
  EXPECT_FALSE(Header(frame)->isVisible());
  Select(frame, {free});
  EXPECT_TRUE(Header(frame)->isVisible());
}

TEST_F(NoteTitleFragmentTest, TheFirstClickIntoAStillDefaultTitleSelectsItAll) {
  struct Case {
    QString title;
    bool selected;
  };
  const Case cases[] = {{QStringLiteral("Note"), true}, {QStringLiteral("Alpha"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString());
    KestrinCore::Note* note = AddNote(c.title);
    ViewImpl& view = MakeView();
    TViewFrame& frame = FrameOf(view);
    Select(frame, {note});
    QLineEdit* title = Title(frame);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), c.title);
    title->clearFocus();
    frame.GetTreeList(NoteListKind::kOutline)->GetView()->setFocus();
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, title->height() / 2));
    EXPECT_EQ(title->selectedText(), c.selected ? c.title : QString());
    // A further click into the focused title, not a double click, places the caret.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(4, title->height() / 2));
    EXPECT_EQ(title->selectedText(), QString());
  }
}

TEST_F(NoteTitleFragmentTest, AnEventKindItDoesNotHearIsRefused) {
  ViewImpl& view = MakeView();
  TViewFrame& frame = FrameOf(view);
  const std::unique_ptr<KestrinCore::DomainEventArgs> args(CreateEmptyDomainEventArgs());
  EXPECT_THROW(
      frame.GetTitlePresenter()->OnDomainEvent(KestrinCore::DomainEventKind::TagAdded, *args),
      InvalidArgumentException);
}

}  // namespace
}  // namespace Kestrin
