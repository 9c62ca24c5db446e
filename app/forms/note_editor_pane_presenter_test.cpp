// The note editor pane presenter over a real notebook and a real view frame's note lists, with a
// pane that records what the page would get, and the presenter's own page template, stream
// holder and clock.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include "api/note_service.h"
#include "api/user.h"
#include "base/exceptions.h"
#include "editor/note_editor_pane_presenter.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_conversions.h"
#include "sessions/note_facade.h"
#include "settings/options.h"
#include "startup/stream_holder.h"
#include "views/view_frame_body.h"

namespace Kestrin {
namespace {

class RecordingPane : public NoteEditorPaneView {
 public:
  void SetListener(NoteEditorPaneViewEventListener* l) override { listener = l; }
  void LoadHtml(const QString&) override {}
  void LoadUrl(const QString& url) override {
    urls.push_back(url);
    const QString key =
        QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("initial-content-stream-id"));
    streamWasThere.push_back(streams != nullptr && streams->Contains(key));
  }
  void ExecuteJavaScript(const QString& code) override {
    statements.push_back(code);
    if (onStatement) onStatement(code);
  }
  bool IsLoaded() override { return loaded; }
  void SetLoaded(bool value) override { loaded = value; }
  void SetSpellCheckDictionaries(const QStringList&) override {}
  int GetZoom() override { return zoom; }
  void SetZoom(int percent) override {
    zoom = percent;
    ++zoomsSet;
  }
  void SetZoomDelayed(int, int) override {}
  QStringList GetDraggedFileNames() override { return {}; }

  StreamHolder* streams = nullptr;
  std::function<void(const QString&)> onStatement;
  NoteEditorPaneViewEventListener* listener = nullptr;
  std::vector<QString> urls;
  std::vector<bool> streamWasThere;
  std::vector<QString> statements;
  bool loaded = false;
  int zoom = 100;
  int zoomsSet = 0;
};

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

class NoteEditorPanePresenterTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    if (GetOptions() == nullptr) {
      CreateOptions();
      ownOptions = true;
    }
    first = AddNote(QStringLiteral("Première"));
    second = AddNote(QStringLiteral("Zweite"));
    NoteFacade(first, &Manager()).SetContentUtf8("<p>Grüße, 東京</p>");
    ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
    view = &MakeView();
    frame = &FrameOf(*view);
    pane.streams = &streams;
    NoteEditorPageServices services;
    services.readTemplate = [] {
      return QStringLiteral(
          "<css %s><note %s><content %s><has %s><cursor %s><context %s><options %s>");
    };
    services.streams = [this] { return &streams; };
    // Each look at the clock moves it a second on.
    services.nowMs = [this] { return clock += 1000; };
    presenter = std::make_unique<NoteEditorPanePresenter>(&pane, session, view, nullptr, services);
    pane.statements.clear();
  }
  void TearDown() override {
    presenter.reset();
    FrameTest::TearDown();
    if (ownOptions) DestroyOptions();
  }

  // The frame shows the selected note at once, which the presenter hears from the view.
  void Select(KestrinCore::Note* note) { view->GetActiveNoteList()->SelectNote(note->GetId()); }
  QString Id(const KestrinCore::Note* note) { return UuidToUnicodeString(note->GetId()); }
  bool EditableByAnother(const KestrinCore::Note* note) {
    const CoreUuidPtr id(CreateRandomUuid());
    const KestrinCore::DestroyingPtr<KestrinCore::User> other(
        CreateUser(id.get(), ToCoreString(QStringLiteral("Other")).get(),
                   ToCoreString(QStringLiteral("elsewhere")).get()));
    return Manager().GetNoteService()->IsNoteEditableByUser(note->GetId(), *other);
  }
  int Count(const QString& statement) {
    return static_cast<int>(std::count(pane.statements.begin(), pane.statements.end(), statement));
  }
  // The statement of a save the presenter waits for, with the mark it awaits.
  QString Marked(const char* function) {
    return QStringLiteral("editor.%1(%2);")
        .arg(QLatin1String(function))
        .arg(presenter->GetAwaitedSaveMark());
  }

  bool ownOptions = false;
  KestrinCore::Note* first = nullptr;
  KestrinCore::Note* second = nullptr;
  ViewImpl* view = nullptr;
  TViewFrame* frame = nullptr;
  GuardedStreamHolder streams;
  RecordingPane pane;
  qint64 clock = 0;
  std::unique_ptr<NoteEditorPanePresenter> presenter;
};

TEST_F(NoteEditorPanePresenterTest,
       TheFirstNoteLoadsAStartPageWhoseStreamIsRegisteredBeforeItsAddress) {
  Select(first);
  ASSERT_EQ(pane.urls.size(), 1u);
  EXPECT_TRUE(pane.streamWasThere.front());
  const QUrl url(pane.urls.front());
  EXPECT_EQ(url.scheme(), QStringLiteral("kestrin"));
  EXPECT_EQ(url.host(), QStringLiteral("app"));
  const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
  ASSERT_EQ(items.size(), 4);
  const QString key = Id(first) + QStringLiteral("/7");
  EXPECT_EQ(items[0],
            std::make_pair(QStringLiteral("session-id"), QString::number(session->GetId())));
  EXPECT_EQ(items[1], std::make_pair(QStringLiteral("note-id"), Id(first)));
  EXPECT_EQ(items[2], std::make_pair(QStringLiteral("initial-content-stream-id"), key));
  EXPECT_EQ(items[3].first, QStringLiteral("random"));
  bool number = false;
  const int random = items[3].second.toInt(&number);
  EXPECT_TRUE(number);
  EXPECT_GE(random, 0);
  EXPECT_LT(random, kPageUrlRandomRange);

  // The page holds the note's id, its content resource and the options, in the template's order.
  StreamPtr page = streams.TryTake(key);
  ASSERT_NE(page, nullptr);
  if (!page->isOpen()) page->open(QIODevice::ReadOnly);
  const QString html = QString::fromUtf8(page->readAll());
  const QString content =
      UuidToUnicodeString(NoteFacade(first, &Manager()).GetContentResourceId().Get());
  EXPECT_TRUE(html.contains(QStringLiteral("<note ") + Id(first) + u'>')) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<content ") + content + u'>'));
  EXPECT_TRUE(html.contains(QStringLiteral("<has true>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<options {editorFormats: ")));
  // Not loaded yet: nothing was asked of a page, and the note is locked for this user.
  EXPECT_EQ(Count(Marked("saveAndDisconnect")), 0);
  EXPECT_FALSE(EditableByAnother(first));
  EXPECT_TRUE(presenter->IsSaveAcknowledged());
}

// Another note shown: the page is asked for the last text of the one before and then gets the
// loader, which it runs in that order, so what was typed goes to the note it was typed in. The
// page stays connected, and the answer to the disconnect, coming after the loader, leaves it so.
TEST_F(NoteEditorPanePresenterTest, AnotherNoteFollowsTheDisconnectAndThePageStaysConnected) {
  Select(first);
  presenter->PageLoaded();
  pane.loaded = true;
  pane.statements.clear();
  const qint64 start = clock;
  Select(second);
  EXPECT_EQ(pane.urls.size(), 1u);
  ASSERT_EQ(pane.statements.size(), 2u);
  EXPECT_EQ(pane.statements[0], Marked("saveAndDisconnect"));
  EXPECT_TRUE(
      pane.statements[1].startsWith(QStringLiteral("var note = new KESTRIN.Note('") + Id(second)));
  EXPECT_EQ(pane.statements[1].count(QStringLiteral(" \n")), 8);
  // Nothing waits for the answer: a title typed meanwhile keeps its keys.
  EXPECT_EQ(clock, start);
  EXPECT_TRUE(presenter->IsSaveAcknowledged());
  EXPECT_TRUE(pane.loaded);
  EXPECT_TRUE(presenter->ConnectedAfterDisconnect(presenter->GetAwaitedSaveMark()));

  // The next switch asks the page again.
  pane.statements.clear();
  Select(first);
  EXPECT_EQ(pane.statements.front(), Marked("saveAndDisconnect"));
}

// Between notes the page may show none (the last note of a list deleted): nobody answers for
// it then, and it is connected again with the next note there is, whenever the answer for the
// note before comes.
TEST_F(NoteEditorPanePresenterTest, APageWithoutANoteIsConnectedAgainWithTheNextOne) {
  for (const bool answerFirst : {true, false}) {
    SCOPED_TRACE(answerFirst ? "answered before the next note" : "answered after it");
    Select(first);
    presenter->PageLoaded();
    pane.loaded = true;
    ActiveNoteChangedArgs none(view, AutoUuid(), AutoUuid(first->GetId()), &Manager(),
                               NotePositionInfo());
    presenter->OnActiveNoteChanged(none);
    const int mark = presenter->GetAwaitedSaveMark();
    EXPECT_FALSE(pane.loaded);
    if (answerFirst) {
      EXPECT_FALSE(presenter->ConnectedAfterDisconnect(mark));
    }
    Select(second);
    if (!answerFirst) pane.loaded = presenter->ConnectedAfterDisconnect(mark);
    EXPECT_TRUE(pane.loaded);
    // A disconnect nobody loaded a note after lets go of the page.
    presenter->SaveAndDisconnect();
    EXPECT_FALSE(presenter->ConnectedAfterDisconnect(presenter->GetAwaitedSaveMark()));
    Select(first);
    EXPECT_TRUE(pane.loaded);
  }
}

TEST_F(NoteEditorPanePresenterTest, TheWaitsEndAfterTheirBoundOrWhenThePageGoes) {
  Select(first);
  pane.loaded = true;
  // Nobody answers: leaving the note gives up at the bound and lets go of the page.
  const qint64 start = clock;
  presenter->LeaveNote();
  EXPECT_EQ(Count(Marked("saveAndDisconnect")), 1);
  EXPECT_GE(clock - start, kNoteEditWaitMs);
  EXPECT_LE(clock - start, kNoteEditWaitMs + 2000);
  EXPECT_FALSE(pane.loaded);
  EXPECT_TRUE(presenter->IsSaveAcknowledged());

  // The save wait has the same bound.
  pane.loaded = true;
  const qint64 again = clock;
  presenter->SaveAndWait();
  EXPECT_EQ(Count(Marked("saveAndPing")), 1);
  EXPECT_GE(clock - again, kNoteEditWaitMs);
  EXPECT_FALSE(pane.loaded);
  EXPECT_TRUE(presenter->IsSaveAcknowledged());

  // A page that ends while the save is asked for ends the wait at once.
  pane.loaded = true;
  QTimer::singleShot(0, [this] { pane.loaded = false; });
  const qint64 killed = clock;
  presenter->SaveAndWait();
  EXPECT_LT(clock - killed, kNoteEditWaitMs);

  // An answer ends it too.
  pane.loaded = true;
  presenter->SaveAndDisconnect();
  QTimer::singleShot(0, [this] { presenter->NoteSaved(presenter->GetAwaitedSaveMark()); });
  EXPECT_TRUE(presenter->WaitForSave());
  EXPECT_TRUE(pane.loaded);
}

// The page's own update, sent when an edit settled, and the late answer to the previous note's
// disconnect may reach the frame before the answer to the save: they hold older text, and the
// wait goes on until the update with its own mark.
TEST_F(NoteEditorPanePresenterTest, ASaveWaitEndsOnlyOnTheUpdateCarryingItsMark) {
  Select(first);
  pane.loaded = true;
  Select(second);
  const int disconnectMark = presenter->GetAwaitedSaveMark();
  pane.loaded = true;
  int answers = 0;
  bool ackedBeforeItsMark = false;
  QTimer answer;
  answer.setSingleShot(true);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    ++answers;
    presenter->NoteSaved(presenter->GetAwaitedSaveMark());
  });
  QTimer early;
  early.setSingleShot(true);
  QObject::connect(&early, &QTimer::timeout, [&] {
    presenter->NoteSaved(0);
    presenter->NoteSaved(disconnectMark);
    ackedBeforeItsMark = presenter->IsSaveAcknowledged();
    ++answers;
    answer.start(0);
  });
  early.start(0);
  const qint64 start = clock;
  presenter->SaveAndWait();
  EXPECT_EQ(Count(Marked("saveAndPing")), 1);
  EXPECT_NE(presenter->GetAwaitedSaveMark(), disconnectMark);
  EXPECT_FALSE(ackedBeforeItsMark);
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(presenter->IsSaveAcknowledged());
  EXPECT_LT(clock - start, kNoteEditWaitMs);
  EXPECT_TRUE(pane.loaded);
}

TEST_F(NoteEditorPanePresenterTest, ClosingTheViewDisconnectsOnlyALoadedPageWithNotes) {
  ViewEventArgs args(view);
  presenter->OnViewRemoving(args);
  EXPECT_TRUE(pane.statements.empty());
  pane.loaded = true;
  presenter->OnViewRemoving(args);
  EXPECT_EQ(Count(Marked("saveAndDisconnect")), 1);
  EXPECT_FALSE(pane.loaded);
}

TEST_F(NoteEditorPanePresenterTest, StylesColoursAndOptionsSendOnlyWhatChanged) {
  presenter->SetBackgroundColor(Color::FromRgb(1, 2, 3));
  presenter->SetBackgroundColor(Color::FromRgb(1, 2, 3));
  EXPECT_EQ(Count(QStringLiteral("editor.setBackgroundColor('rgb(1, 2, 3)');")), 1);
  presenter->SetBackgroundColor(Color(Color::kNone));
  EXPECT_EQ(Count(QStringLiteral("editor.setBackgroundColor('');")), 1);

  // Styles reload only in a page that has loaded once.
  const Args style(first->GetId());
  const size_t before = pane.statements.size();
  presenter->OnDomainEvent(KestrinCore::DomainEventKind::TextStyleAdded, style);
  EXPECT_EQ(pane.statements.size(), before);
  presenter->PageLoaded();
  presenter->OnDomainEvent(KestrinCore::DomainEventKind::TextStyleChanged, style);
  EXPECT_TRUE(pane.statements.back().startsWith(QStringLiteral("editor.reloadStyles(")));
  // Removing a style shows the focused note again.
  Select(first);
  pane.statements.clear();
  presenter->OnDomainEvent(KestrinCore::DomainEventKind::TextStyleRemoved, style);
  ASSERT_EQ(pane.statements.size(), 1u);
  EXPECT_TRUE(
      pane.statements[0].startsWith(QStringLiteral("var note = new KESTRIN.Note('") + Id(first)));
  EXPECT_THROW(presenter->OnDomainEvent(KestrinCore::DomainEventKind::NoteAdded, style),
               InvalidArgumentException);

  // The zoom is set only when it differs from the option.
  pane.zoom = GetOptions()->GetEditorZoomPercent();
  presenter->OnOptionsChanged(EventArgs());
  EXPECT_EQ(pane.zoomsSet, 0);
  pane.zoom = pane.zoom + 10;
  presenter->OnOptionsChanged(EventArgs());
  EXPECT_EQ(pane.zoomsSet, 1);
  EXPECT_EQ(Count(QStringLiteral("editor.setCtrlClick(true);")), 2);
}

TEST_F(NoteEditorPanePresenterTest, ThePaneReportsTurnIntoPlaceholderStatementsAndAPing) {
  ASSERT_EQ(pane.listener, presenter.get());
  pane.loaded = true;
  pane.listener->EditorFocused();
  pane.listener->EditorLeft();
  ASSERT_EQ(pane.statements.size(), 3u);
  EXPECT_EQ(pane.statements[0],
            QStringLiteral(
                "if(typeof editor !== 'undefined'){ editor.editor_.fire('hidePlaceholder'); }"));
  EXPECT_EQ(pane.statements[1], QStringLiteral("editor.editor_.fire('showPlaceholder');"));
  // The ping carries its own mark: until the page answers it, a note shown waits.
  EXPECT_EQ(pane.statements[2], QStringLiteral("editor.saveAndPing(1);"));
  EXPECT_TRUE(presenter->IsPingUnanswered());
  presenter->NoteSaved(0);
  EXPECT_TRUE(presenter->IsPingUnanswered());
  presenter->NoteSaved(1);
  EXPECT_FALSE(presenter->IsPingUnanswered());
  presenter->SaveAndPing();
  EXPECT_TRUE(presenter->IsPingUnanswered());
  // A page that went answers nothing.
  pane.loaded = false;
  EXPECT_FALSE(presenter->IsPingUnanswered());
  presenter.reset();
  EXPECT_EQ(pane.listener, nullptr);
}

TEST_F(NoteEditorPanePresenterTest, TextAnotherViewStoredReloadsTheShownNoteOrItsClone) {
  Select(first);
  presenter->PageLoaded();
  pane.loaded = true;
  ViewImpl& other = MakeView(8);
  struct Case {
    View* from;
    const KestrinCore::Note* note;
    std::vector<AutoUuid> clones;
    bool reloads;
  };
  const Case cases[] = {
      {&other, first, {}, true},
      {view, first, {}, false},
      {&other, second, {}, false},
      {&other, second, {AutoUuid(first->GetId())}, true},
  };
  for (const Case& c : cases) {
    pane.statements.clear();
    presenter->OnNoteEditorUpdate(NoteEditorUpdateEventArgsImpl(c.from, c.note->GetId(), c.clones));
    const bool reloaded =
        !pane.statements.empty() &&
        pane.statements[0].startsWith(QStringLiteral("var note = new KESTRIN.Note('") + Id(first));
    EXPECT_EQ(reloaded, c.reloads)
        << (c.from == view ? "same view " : "other view ") << c.clones.size();
  }
}

}  // namespace
}  // namespace Kestrin
