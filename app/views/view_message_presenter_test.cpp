/*
 * Tests the presenter against a recording strip, and the real strip widget on its own. The fixture
 * opens notebooks in a test window, and Watch builds a presenter on one of their views, which
 * fills the strip at once. Tests then change the notebook, dispatch a view event or call the
 * strip's listener as a click would, and compare what the strip recorded. The presenter gets no
 * application dispatcher here, so theme changes are not exercised through it.
 */
#include "views/view_message_presenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <memory>

#include "api/note.h"
#include "api/section.h"
#include "api/section_repository.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "mainwindow/private_events.h"
#include "platform/res_string.h"
#include "sessions/note_facade.h"
#include "sessions/outline_session.h"
#include "views/test_view_fixture.h"
#include "views/view_lifecycle_service_impl.h"

namespace Kestrin {
namespace {

// What the presenter asked the band to show.
class RecordingStrip : public ViewMessageView {
 public:
  void SetEventListener(ViewMessageViewEventListener* l) override { listener = l; }
  bool IsVisible() const override { return visible; }
  // UpdateMessage calls this once on each path that settles the band, so updates counts finished
  // updates rather than single calls to the strip.
  void SetVisible(bool v) override {
    visible = v;
    ++updates;
  }
  void ApplyTheme() override { ++themes; }
  void ShowMessage(const QString& t, Color c) override {
    text = t;
    color = c;
  }
  void ShowActionButton(const QString& caption) override {
    action = caption;
    actionEnabled = true;
  }
  void DisableActionButton() override { actionEnabled = false; }
  // Clears the caption only; actionEnabled keeps its last value, so it says something only while
  // action is not empty.
  void HideActionButton() override { action.clear(); }
  void ShowReturnButton() override { returnShown = true; }
  void HideReturnButton() override { returnShown = false; }

  ViewMessageViewEventListener* listener = nullptr;
  bool visible = false;
  int updates = 0;
  int themes = 0;
  QString text;
  Color color;
  QString action;
  bool actionEnabled = false;
  bool returnShown = false;
};

// Keeps the private messages posted to the main form.
class MainForm : public QWidget {
 public:
  // The event goes on to QWidget after it is noted, so the form still handles its ordinary events.
  // The parameter was posted as unsigned and is cast back to compare with the int view id.
  bool event(QEvent* e) override {
    if (e->type() == PrivateEventType(ViewMessageActionEvent))
      posted.push_back(static_cast<int>(static_cast<PrivateMessageEvent*>(e)->parameter));
    return QWidget::event(e);
  }
  std::vector<int> posted;
};

// Holds the strip and the form that the presenter points to. They are declared before the
// presenter, so they are still there when it unhooks itself.
class ViewMessagePresenterTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    // Built after the base SetUp, since it takes pointers to the fixture's stores, core and
    // frames.
    service = std::make_unique<ViewLifecycleServiceImpl>(
        &openSessions, &stores.GetOutlineSessions(), &stores.GetGroupSessionStores(),
        &stores.GetViewSessions(), mainCore.Core(), &viewIds, frames);
  }
  void TearDown() override {
    // The presenter goes first: its destructor removes it from the view and the domain events,
    // which the base TearDown may end.
    presenter.reset();
    service.reset();
    ViewsTest::TearDown();
  }

  // The window can hold views of several notebooks, as the table test opens one for each row. The
  // session id keeps a search for the trash from finding that of an earlier notebook. Gives null
  // if nothing matches.
  View* FindView(CoreSession* session, const std::function<bool(View*)>& test) {
    for (View* view : window->GetViews())
      if (view->GetCoreSessionId() == session->GetId() && test(view)) return view;
    return nullptr;
  }
  View* ViewOf(CoreSession* session, const QString& title) {
    return FindView(session, [&](View* v) { return v->GetTitle() == title; });
  }
  View* TrashOf(CoreSession* session) {
    return FindView(session, [](View* v) { return v->IsDeletedNotesSection(); });
  }
  // The strip already shows its message when this returns, because the constructor updates it.
  void Watch(View* view) {
    ASSERT_NE(view, nullptr);
    presenter = std::make_unique<ViewMessagePresenter>(&strip, view->GetCoreSession(),
                                                       &windowSession, view, nullptr, &form);
  }
  // A note of the section hoisted in the view.
  void Hoist(View* view, CoreSession* session, const QString& title) {
    // The note is flushed before its id goes into the outline session, as the presenter looks it
    // up in the repository and shows its title. Setting the id is followed by the dispatch, which
    // is what makes the presenter look again.
    KestrinCore::Note* note = AddTopLevelNote(*session->GetEntityManager(), view->GetSectionId());
    NoteFacade(note, session->GetEntityManager()).SetTitle(title);
    ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
    view->GetOutlineSession()->SetNoteId(note->GetId());
    ViewEventArgs args(view);
    mainCore.ViewEvents().Dispatch(view, &ViewEventListener::OnHoistChanged, args);
  }

  int viewIds = 0;
  std::unique_ptr<ViewLifecycleServiceImpl> service;
  WindowSession windowSession;
  RecordingStrip strip;
  MainForm form;
  std::unique_ptr<ViewMessagePresenter> presenter;
};

// The cases cover a plain stamp, brackets inside the name that must stay, a name without brackets,
// and a name that is nothing but brackets, which would become empty if the blank were not
// required.
TEST(ViewMessageTextTest, TheBackupNameLosesItsTrailingBracketsOnly) {
  struct Case {
    const char* file;
    const char* name;
  };
  for (const Case& c : {Case{"/b/Work (2026-12-01 10-00).kbk", "Work"},
                        Case{"/b/My (old) notes (1).kbk", "My (old) notes"},
                        Case{"/b/Plain.kbk", "Plain"}, Case{"/b/(Only).kbk", "(Only)"}})
    EXPECT_EQ(BackupNotebookName(QString::fromLatin1(c.file)), QString::fromLatin1(c.name))
        << c.file;
}

// Each row opens its own notebook and differs in the file, the read-only flag, the editor mode or
// the view. The first row shows the trash of a backup, where two rules apply and the backup must
// win.
TEST_F(ViewMessagePresenterTest, TheFirstRuleThatAppliesDecidesTheBand) {
  const QString emptyTrash = LoadResString(Reconst::EmptyTrashButtonCaption);
  struct Case {
    const char* name;
    const char* file;
    bool readOnly;
    bool editorMode;
    // Which view: "trash", "templates", or a section title.
    const char* view;
    QString text;
    QString action;
    bool actionEnabled;
    bool returnShown;
    bool visible;
  };
  const QString trashText = LoadResString(Reconst::DeletedSectionMessage);
  const Case cases[] = {
      {"a backup's trash is the backup", "Work (2026-12-01).kbk", false, false, "trash",
       QStringLiteral("This is a backup copy of 'Work' from "),
       LoadResString(Reconst::RevertToBackupButtonCaption), true, false, true},
      {"the trash", "Trash.knb", false, false, "trash", trashText, emptyTrash, true, true, true},
      {"the trash in editor mode", "Editor.knb", false, true, "trash",
       LoadResString(Reconst::DeletedNoteMessage), QString(), false, false, true},
      {"a read-only trash", "Locked.knb", true, false, "trash", trashText, emptyTrash, false, true,
       true},
      {"the templates", "Templates.knb", false, false, "templates",
       LoadResString(Reconst::TemplatesSectionMessage), QString(), false, true, true},
      {"a plain section", "Plain.knb", false, false, "Ideas", QString(), QString(), false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreSession* session = OpenNotebook(QString::fromLatin1(c.file), c.readOnly);
    ASSERT_NE(session, nullptr);
    AddSection(*session, QStringLiteral("Ideas"));
    // Set before Watch, since the presenter reads the mode while it is being built. Each row sets
    // it again, so the mode of the editor row does not carry over.
    windowSession.SetEditorModeEnabled(c.editorMode);
    const QString which = QString::fromLatin1(c.view);
    View* view = which == QLatin1String("trash") ? TrashOf(session)
                 : which == QLatin1String("templates")
                     ? FindView(session, [](View* v) { return v->IsTemplatesSection(); })
                     : ViewOf(session, which);
    // A fresh strip for each row, so that a caption or button left by the row before cannot pass
    // for a result of this one.
    strip = RecordingStrip();
    Watch(view);
    EXPECT_EQ(strip.visible, c.visible);
    if (c.visible) {
      // Only the beginning is compared, because the backup message goes on with the file's date.
      EXPECT_TRUE(strip.text.startsWith(c.text)) << strip.text.toStdString();
      EXPECT_EQ(strip.action, c.action);
      // A hidden action has no enabled state worth checking.
      if (!c.action.isEmpty()) {
        EXPECT_EQ(strip.actionEnabled, c.actionEnabled);
      }
      EXPECT_EQ(strip.returnShown, c.returnShown);
    }
    EXPECT_EQ(strip.listener, presenter.get());
    // Ends the presenter while the strip lives on, to show that its destructor takes the listener
    // back. It also leaves no presenter on the strip when the next row starts.
    presenter.reset();
    EXPECT_EQ(strip.listener, nullptr);
  }
}

// Hoists a note first in a list section, where the band must stay hidden, and then in an outline
// section, where it must appear and go again with the hoist.
TEST_F(ViewMessagePresenterTest, AHoistShowsOnlyInAnOutlinePerspectiveAndGoesWithIt) {
  CoreSession* session = OpenNotebook(QStringLiteral("Hoist.knb"));
  AddSection(*session, QStringLiteral("Tree"));
  AddSection(*session, QStringLiteral("Flat"), KestrinCore::PerspectiveType::List);

  View* flat = ViewOf(session, QStringLiteral("Flat"));
  flat->SetActivePerspective(flat->GetDefaultPerspective());
  Watch(flat);
  // The note id is set and the event arrives, yet the band stays hidden: the list perspective
  // alone decides it.
  Hoist(flat, session, QStringLiteral("Plan"));
  EXPECT_FALSE(strip.visible);

  View* tree = ViewOf(session, QStringLiteral("Tree"));
  tree->SetActivePerspective(tree->GetDefaultPerspective());
  Watch(tree);
  Hoist(tree, session, QStringLiteral("Plan"));
  EXPECT_TRUE(strip.visible);
  EXPECT_EQ(strip.text, QStringLiteral("Hoisting 'Plan'"));
  EXPECT_EQ(strip.color, kHoistMessageColor);
  EXPECT_EQ(strip.action, LoadResString(Reconst::DehoistHint));
  EXPECT_FALSE(strip.returnShown);

  // The null id ends the hoist. With no other rule for this section, UpdateMessage reaches its
  // last line and hides the strip.
  tree->GetOutlineSession()->SetNoteId(*GetNullUuid());
  ViewEventArgs args(tree);
  mainCore.ViewEvents().Dispatch(tree, &ViewEventListener::OnHoistChanged, args);
  EXPECT_FALSE(strip.visible);
}

TEST_F(ViewMessagePresenterTest, OnlyAChangeOfTheViewsOwnSectionUpdatesTheBand) {
  CoreSession* session = OpenNotebook(QStringLiteral("Own.knb"));
  AddSection(*session, QStringLiteral("Mine"));
  AddSection(*session, QStringLiteral("Other"));
  Watch(ViewOf(session, QStringLiteral("Mine")));
  KestrinCore::SectionRepository* sections = session->GetEntityManager()->GetSectionRepository();
  // Taken after Watch, because the constructor's own update is already counted.
  const int before = strip.updates;
  sections->Find(ViewOf(session, QStringLiteral("Other"))->GetSectionId())
      ->SetTitle(*ToCoreString(QStringLiteral("Renamed")));
  // The count is read right after Flush, so the test relies on the domain events having been
  // delivered by then.
  ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  EXPECT_EQ(strip.updates, before);
  sections->Find(ViewOf(session, QStringLiteral("Mine"))->GetSectionId())
      ->SetTitle(*ToCoreString(QStringLiteral("Mine too")));
  ASSERT_EQ(session->GetEntityManager()->Flush(), KestrinCore::ErrorCode::Success);
  // Exactly one more: the rename leads to a single update, even though the strip stays hidden.
  EXPECT_EQ(strip.updates, before + 1);
}

// The trash is watched because it offers both buttons. The clicks are played by calling the
// listener that the presenter set on the strip.
TEST_F(ViewMessagePresenterTest, TheActionIsPostedAndTheWayBackActivatesTheLastUserSection) {
  CoreSession* session = OpenNotebook(QStringLiteral("Back.knb"));
  AddSection(*session, QStringLiteral("Home"));
  View* trash = TrashOf(session);
  Watch(trash);
  strip.listener->OnActionButtonClicked();
  // Nothing runs inside the click.
  EXPECT_TRUE(form.posted.empty());
  // Delivers the form's waiting events now, without an event loop. One entry with the trash's view
  // id must arrive.
  QCoreApplication::sendPostedEvents(&form);
  EXPECT_EQ(form.posted, std::vector<int>{trash->GetId()});

  View* home = ViewOf(session, QStringLiteral("Home"));
  // The way back looks for this remembered section. The trash is then made the active view, so
  // that the change to Home can be seen.
  notebookSession.SetActiveSectionId(home->GetSectionId());
  window->ActivateView(trash);
  strip.listener->OnReturnButtonClicked();
  EXPECT_EQ(window->GetActiveView(), home);
}

// Uses the real widget at scale 2.0, so that a size left unscaled would show: height and button
// padding must come out doubled.
TEST(ViewMessageViewTest, TheActionButtonIsAsWideAsItsCaptionAndAMargin) {
  EnsureTestApplication();
  QWidget frame;
  ViewMessageViewImpl strip(&frame, 2.0);
  EXPECT_FALSE(strip.IsVisible());
  EXPECT_EQ(strip.GetPanel()->height(), 2 * kViewMessageHeight);
  for (const QString& caption : {QStringLiteral("&Empty Trash"),
                                 QStringLiteral("A much longer caption for the action button")}) {
    strip.ShowActionButton(caption);
    // The "&" marks a shortcut letter and is not drawn, so "&Empty Trash" is measured as "Empty
    // Trash".
    const int text = QFontMetrics(strip.GetActionButton()->font())
                         .horizontalAdvance(QString(caption).remove(u'&'));
    EXPECT_EQ(strip.GetActionButton()->width(), text + 2 * kViewMessageButtonPadding);
  }
  strip.DisableActionButton();
  // A new action must be usable even if the one before it was disabled.
  strip.ShowActionButton(QStringLiteral("De-Hoist"));
  EXPECT_TRUE(strip.GetActionButton()->isEnabled());
  strip.ShowMessage(QStringLiteral("Hello"), kBackupMessageColor);
  EXPECT_EQ(strip.GetLabel()->text(), QStringLiteral("Hello"));
  // The lowest byte is red: 0x00BBF5 gives F5 = 245 red, BB = 187 green and 00 = 0 blue. In the
  // same way 0xF0CAA6 gives 166, 202 and 240.
  EXPECT_EQ(kBackupMessageColor.ToQColor(), QColor(245, 187, 0));
  EXPECT_EQ(kHoistMessageColor.ToQColor(), QColor(166, 202, 240));
}

}  // namespace
}  // namespace Kestrin
