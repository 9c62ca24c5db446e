#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <string>
#include <vector>

#include "api/core_values.h"
#include "api/note.h"
#include "api/revision.h"
#include "api/revision_service.h"
#include "base/exceptions.h"
#include "editor/chromium_rich_editor_adaptor.h"
#include "editor/note_editor_pane_presenter.h"
#include "editor/note_editor_pane_view.h"
#include "forms/frame_messages.h"
#include "forms/note_editor_requests.h"
#include "forms/test_frame_fixture.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "platform/test_application.h"
#include "sessions/current_user.h"
#include "sessions/note_facade.h"
#include "sessions/note_recovery.h"
#include "sessions/notebook_session.h"
#include "sessions/resource_utils.h"
#include "sessions/sessions_registration.h"

namespace Kestrin {
namespace {

// Keeps every frame message it gets, sent or posted.
class Recorder : public QObject {
 public:
  struct Entry {
    int message;
    std::unique_ptr<FramePayload> payload;
  };
  bool event(QEvent* event) override {
    if (!IsFrameEvent(event)) return QObject::event(event);
    auto* message = static_cast<FrameEvent*>(event);
    entries.push_back({message->Message(), nullptr});
    // The payload stays the event's; keep a description instead.
    if (auto* text = message->PayloadAs<TextPayload>())
      texts.push_back(text->hasText ? text->text : "<none>");
    if (auto* update = message->PayloadAs<NoteUpdateParams>())
      texts.push_back(QStringLiteral("%1 %2 %3")
                          .arg(update->update)
                          .arg(update->disconnect)
                          .arg(QString::fromUtf8(update->text)));
    if (auto* caret = message->PayloadAs<CursorPositionParams>())
      texts.push_back(QStringLiteral("%1@%2").arg(caret->path).arg(caret->startOffset));
    if (auto* headings = message->PayloadAs<HeadingsUpdateParams>())
      texts.push_back(QStringLiteral("%1|%2|%3")
                          .arg(headings->headings)
                          .arg(headings->viewId)
                          .arg(headings->activePath));
    if (auto* picture = message->PayloadAs<SavePictureParams>())
      texts.push_back(picture->key + u'|' + QString::fromUtf8(picture->body));
    if (message->Payload() == nullptr) texts.push_back(QStringLiteral("-"));
    return true;
  }
  std::vector<Entry> entries;
  QStringList texts;
};

QByteArray NoteIdText() {
  static const QByteArray text = UuidToUnicodeString(*CoreUuidPtr(CreateRandomUuid())).toUtf8();
  return text;
}

NoteEditorRequest Request(const char* host, const char* path, QueryPairs pairs = {},
                          const char* body = "") {
  NoteEditorRequest request;
  request.host = host;
  request.path = path;
  request.pairs = std::move(pairs);
  request.body = body;
  return request;
}

QueryPairs WithNote(QueryPairs more = {}) {
  QueryPairs pairs{{"noteId", NoteIdText()}};
  for (QueryPair& pair : more) pairs.push_back(std::move(pair));
  return pairs;
}

TEST(NoteEditorBridgeTest, EveryRowSendsItsMessageWithItsPayload) {
  EnsureTestApplication();
  struct Row {
    const char* host;
    const char* path;
    QueryPairs pairs;
    const char* body;
    bool toMainForm;
    int message;
    const char* payload;
  };
  const std::vector<Row> rows = {
      {"note", "/update-cursor-position", WithNote({{"startOffset", "12"}}), "/p[2]", false,
       kMsgRememberCaret, "/p[2]@12"},
      {"note", "/update-cursor-position", WithNote({{"startOffset", "x"}}), "/p", false,
       kMsgRememberCaret, "/p@0"},
      {"note", "/update-headings", WithNote({{"activeXPath", "/h1[1]"}}), "[h]", true,
       kMsgNoteHeadings, "[h]|7|/h1[1]"},
      {"note", "/update-active-heading", WithNote({{"activeXPath", "/h2[3]"}}), "", true,
       kMsgActiveHeading, "/h2[3]"},
      {"note", "/update", WithNote({{"update", "true"}, {"disconnect", "nonsense"}}), "<p>x</p>",
       false, kMsgStoreNoteText, "1 0 <p>x</p>"},
      {"command",
       "/save-picture",
       {{"id", "k1"}, {"x", "y"}},
       "data:,",
       false,
       kMsgSavePicture,
       "k1|data:,"},
      {"command", "/copy", {}, "<b>c</b>", false, kMsgCopySelection, "<b>c</b>"},
      {"command", "/copy-picture", {}, "pic", false, kMsgCopyPicture, "pic"},
      {"command", "/create-note", {}, "", false, kMsgCreateNote, ""},
      {"command", "/drag-to-editor", {}, "<i>d</i>", false, kMsgDragToEditor, "<i>d</i>"},
      {"command", "/drag-files-to-editor", {}, "", false, kMsgDragFilesToEditor, "-"},
      {"command", "/editor-touch", {}, "", false, kMsgEditorTouched, "-"},
      {"command", "/insert-text-link", {}, "word", false, kMsgInsertLink, "word"},
      {"command", "/insert-link", {}, "ignored", false, kMsgInsertLink, "<none>"},
      {"command", "/insert-snippet", {}, "code", false, kMsgCodeSnippet, "code"},
      {"command", "/edit-snippet", {}, "code2", false, kMsgCodeSnippet, "code2"},
      {"command", "/export-snippet", {}, "code3", false, kMsgExportCodeSnippet, "code3"},
      {"command", "/text-not-found", {}, "", false, kMsgTextNotFound, "-"},
      {"command", "/openlink", {}, "app/#top", false, kMsgOpenLink, "app/#top"},
      {"command", "/loaded", {}, "", false, kMsgPageLoaded, "-"},
      {"command", "/rename-to-selection", {}, "", false, kMsgRenameToSelection, "-"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.host) + row.path);
    Recorder frame;
    Recorder mainForm;
    EXPECT_TRUE(DispatchNoteEditorRequest(Request(row.host, row.path, row.pairs, row.body), &frame,
                                          &mainForm, 7));
    QCoreApplication::sendPostedEvents();
    Recorder& got = row.toMainForm ? mainForm : frame;
    const Recorder& other = row.toMainForm ? frame : mainForm;
    ASSERT_EQ(got.entries.size(), 1u);
    EXPECT_EQ(got.entries[0].message, row.message);
    EXPECT_EQ(got.texts.value(0), QString::fromUtf8(row.payload));
    EXPECT_TRUE(other.entries.empty());
  }
}

TEST(NoteEditorBridgeTest, UnknownPathsHostsAndNoteRequestsWithoutAnIdSendNothing) {
  EnsureTestApplication();
  const std::vector<NoteEditorRequest> ignored = {
      Request("command", "/Copy"),
      Request("command", "/copy/"),
      Request("note", "/copy"),
      Request("editor", "/update", WithNote()),
      Request("note", "/update"),
      Request("note", "/update", {{"noteId", "not an id"}}),
      Request("note", "/update-headings", {{"noteId", ""}}),
  };
  for (const NoteEditorRequest& request : ignored) {
    Recorder frame;
    Recorder mainForm;
    DispatchNoteEditorRequest(request, &frame, &mainForm, 1);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.entries.empty()) << request.host.constData() << request.path.constData();
    EXPECT_TRUE(mainForm.entries.empty()) << request.host.constData() << request.path.constData();
  }
}

TEST(NoteEditorBridgeTest, QueryValuesReadAsThePageWritesThem) {
  const QueryPairs pairs = {{"a", "true"}, {"b", "1"},   {"c", "0"},
                            {"d", "yes"},  {"n", " 42"}, {"m", "4x"}};
  EXPECT_TRUE(ReadBoolValue(pairs, "a"));
  EXPECT_TRUE(ReadBoolValue(pairs, "b"));
  EXPECT_FALSE(ReadBoolValue(pairs, "c"));
  EXPECT_FALSE(ReadBoolValue(pairs, "d"));
  EXPECT_FALSE(ReadBoolValue(pairs, "missing"));
  EXPECT_EQ(ReadIntValue(pairs, "n"), 42);
  EXPECT_EQ(ReadIntValue(pairs, "m"), 0);
  EXPECT_EQ(ReadIntValue(pairs, "missing"), 0);
}

// The frame's handlers over a real notebook.
class NoteEditorBridgeFrameTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    first = AddNote(QStringLiteral("First"));
    second = AddNote(QStringLiteral("Second"));
    view = &MakeView();
    frame = &FrameOf(*view);
    frame->SetLoadedNoteId(first->GetId());
  }

  void Send(const char* host, const char* path, QueryPairs pairs, const char* body = "") {
    NoteEditorRequest request = Request(host, path, std::move(pairs), body);
    frame->HandleNoteEditorRequest(request);
    QCoreApplication::sendPostedEvents();
  }
  QueryPairs For(const KestrinCore::Note* note, QueryPairs more = {}) {
    QueryPairs pairs{{"noteId", UuidToUnicodeString(note->GetId()).toUtf8()}};
    for (QueryPair& pair : more) pairs.push_back(std::move(pair));
    return pairs;
  }
  QString ContentOf(const KestrinCore::Note* note) {
    return QString::fromUtf8(NoteFacade::FromNoteId(Manager(), note->GetId()).GetContentUtf8());
  }
  std::vector<std::pair<QString, QString>> Revisions() {
    std::vector<std::pair<QString, QString>> all;
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::Revision*>> list(
        Manager().GetRevisionService()->GetRevisions());
    while (list->MoveNext())
      all.emplace_back(ToUnicodeString(list->GetCurrent()->GetActionInfo()),
                       ToUnicodeString(list->GetCurrent()->GetActionName()));
    return all;
  }
  qint64 LockedUntil(const KestrinCore::Note* note) {
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {session->GetFileName(),
                 QStringLiteral("SELECT locked_until FROM user_note WHERE note_id = '%1'")
                     .arg(UuidToUnicodeString(note->GetId()))});
    EXPECT_TRUE(shell.waitForFinished(30000));
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed().toLongLong();
  }
  bool EditableByAnother(const KestrinCore::Note* note) {
    const CoreUuidPtr id(CreateRandomUuid());
    const KestrinCore::DestroyingPtr<KestrinCore::User> other(
        CreateUser(id.get(), ToCoreString(QStringLiteral("Other")).get(),
                   ToCoreString(QStringLiteral("elsewhere")).get()));
    return Manager().GetNoteService()->IsNoteEditableByUser(note->GetId(), *other);
  }

  KestrinCore::Note* first = nullptr;
  KestrinCore::Note* second = nullptr;
  ViewImpl* view = nullptr;
  TViewFrame* frame = nullptr;
};

TEST_F(NoteEditorBridgeFrameTest, AnUpdateStoresTheTextAsOneUndoStepAndRenewsTheLock) {
  const size_t before = Revisions().size();
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  Send("note", "/update", For(first, {{"update", "true"}}), "<p>Typed</p>");
  EXPECT_EQ(ContentOf(first), QStringLiteral("<p>Typed</p>"));
  const auto revisions = Revisions();
  ASSERT_EQ(revisions.size(), before + 1);
  EXPECT_EQ(revisions.front().first, QStringLiteral("Pseudo.EditNoteContent"));
  EXPECT_EQ(revisions.front().second, QStringLiteral("First"));
  EXPECT_FALSE(EditableByAnother(first));
  const qint64 until = LockedUntil(first);
  EXPECT_GE(until, now + 1020);
  EXPECT_LE(until, QDateTime::currentSecsSinceEpoch() + 1020);
}

TEST_F(NoteEditorBridgeFrameTest, AnUpdateWithoutTextRenewsTheLockAndStoresNothing) {
  const QString before = ContentOf(first);
  const size_t revisions = Revisions().size();
  Send("note", "/update", For(first, {{"update", "false"}, {"disconnect", "false"}}), "<p>No</p>");
  EXPECT_EQ(ContentOf(first), before);
  EXPECT_EQ(Revisions().size(), revisions);
  EXPECT_FALSE(EditableByAnother(first));
}

TEST_F(NoteEditorBridgeFrameTest, AnUpdateForANoteTheEditorDidNotLoadIsRefused) {
  const QString before = ContentOf(second);
  Send("note", "/update", For(second, {{"update", "true"}}), "<p>Overwrite</p>");
  EXPECT_EQ(ContentOf(second), before);
  EXPECT_TRUE(EditableByAnother(second));
}

// The notebook refuses every note text while the trigger stands, with a full disk's words.
void RefuseNoteTexts(const QString& file, bool refuse) {
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"),
              {file, refuse ? QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON resource_data "
                                             "BEGIN SELECT RAISE(ABORT, 'database or disk is "
                                             "full'); END;")
                            : QStringLiteral("DROP TRIGGER refuse;")});
  ASSERT_TRUE(shell.waitForFinished(30000));
  ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

TEST_F(NoteEditorBridgeFrameTest, ARefusedTextIsHeldToldOnceAndForgottenOnceStored) {
  StartSessions();
  struct Stop {
    ~Stop() { StopSessions(); }
  } stop;
  UnstoredNoteTexts& held = *GetUnstoredNoteTexts();
  const QString file = session->GetFileName();
  RefuseNoteTexts(file, true);
  // Told beside the work, not thrown at the person's next key.
  EXPECT_NO_THROW(Send("note", "/update", For(first, {{"update", "true"}}), "<p>Full disk</p>"));
  ASSERT_EQ(held.GetAll().size(), 1u);
  EXPECT_EQ(held.GetAll()[0].notebookPath, file);
  EXPECT_EQ(held.GetAll()[0].title, QStringLiteral("First"));
  EXPECT_EQ(held.GetAll()[0].text, "<p>Full disk</p>");
  // Sent again as the focus leaves the editor: told before.
  EXPECT_NO_THROW(Send("note", "/update", For(first, {{"update", "true"}}), "<p>Full disk</p>"));
  // From the exit's first step a new text is the exit's to tell.
  held.SetHeldForExit(true);
  EXPECT_NO_THROW(
      Send("note", "/update", For(first, {{"update", "true"}}), "<p>Full disk and more</p>"));
  ASSERT_EQ(held.GetAll().size(), 1u);
  EXPECT_EQ(held.GetAll()[0].text, "<p>Full disk and more</p>");
  held.SetHeldForExit(false);

  RefuseNoteTexts(file, false);
  Send("note", "/update", For(first, {{"update", "true"}}), "<p>Room again</p>");
  EXPECT_TRUE(held.IsEmpty());
  EXPECT_EQ(ContentOf(first), QStringLiteral("<p>Room again</p>"));
}

TEST_F(NoteEditorBridgeFrameTest, AnUpdateForANoteLockedByAnotherUserStoresNothing) {
  const CoreUuidPtr id(CreateRandomUuid());
  const KestrinCore::DestroyingPtr<KestrinCore::User> other(
      CreateUser(id.get(), ToCoreString(QStringLiteral("Other")).get(),
                 ToCoreString(QStringLiteral("elsewhere")).get()));
  ASSERT_EQ(Manager().GetNoteService()->LockNoteByUserUntil(
                first->GetId(), *other, QDateTime::currentSecsSinceEpoch() + 3600),
            KestrinCore::ErrorCode::Success);
  const QString before = ContentOf(first);
  Send("note", "/update", For(first, {{"update", "true"}}), "<p>Mine</p>");
  EXPECT_EQ(ContentOf(first), before);
}

TEST_F(NoteEditorBridgeFrameTest, ADisconnectReleasesTheLockAndClearsTheConnectedFlag) {
  Send("command", "/loaded", {});
  EXPECT_TRUE(frame->IsEditorConnected());
  Send("note", "/update", For(first, {{"update", "true"}}), "<p>A</p>");
  ASSERT_FALSE(EditableByAnother(first));
  Send("note", "/update", For(first, {{"update", "false"}, {"disconnect", "true"}}));
  EXPECT_TRUE(EditableByAnother(first));
  EXPECT_FALSE(frame->IsEditorConnected());
}

TEST_F(NoteEditorBridgeFrameTest, TheCaretGoesIntoTheNoteSession) {
  Send("note", "/update-cursor-position", For(first, {{"startOffset", "5"}}), "/p[3]");
  NoteSession& note = session->GetNotebookSession()->GetNoteSession(first->GetId());
  EXPECT_EQ(note.GetCursorPath(), QStringLiteral("/p[3]"));
  EXPECT_EQ(note.GetCursorOffset(), 5);
}

TEST_F(NoteEditorBridgeFrameTest, PendingRequestsAreFreedWithTheFrame) {
  auto request = std::make_unique<NoteEditorRequest>(Request("command", "/text-not-found"));
  QCoreApplication::postEvent(frame->GetRequestWindow(),
                              new NoteEditorRequestEvent(std::move(request)));
  views.clear();
  // Nothing is left to deliver to the gone receiver.
  QCoreApplication::sendPostedEvents();
  SUCCEED();
}

TEST_F(NoteEditorBridgeFrameTest, ThePageReportsReachThePaneViewAndItsPresenter) {
  NoteEditorPanePresenter* presenter = frame->GetNoteEditorPresenter();
  NoteEditorPaneView* pane = frame->GetNoteEditorPaneView();
  ASSERT_NE(presenter, nullptr);
  Send("command", "/loaded", {});
  EXPECT_TRUE(pane->IsLoaded());
  EXPECT_TRUE(presenter->IsPageLoadedOnce());
  // Only the update with the save's mark acknowledges it, not the page's own one; a disconnect
  // lets go of the page.
  presenter->SaveAndDisconnect();
  EXPECT_FALSE(presenter->IsSaveAcknowledged());
  Send("note", "/update", For(first, {{"update", "false"}}));
  EXPECT_FALSE(presenter->IsSaveAcknowledged());
  const QByteArray mark = QByteArray::number(presenter->GetAwaitedSaveMark());
  Send("note", "/update", For(first, {{"update", "false"}, {"save", mark}}));
  EXPECT_TRUE(presenter->IsSaveAcknowledged());
  EXPECT_TRUE(pane->IsLoaded());
  Send("note", "/update", For(first, {{"update", "false"}, {"disconnect", "true"}}));
  EXPECT_FALSE(pane->IsLoaded());

  // The answer for a note gone meanwhile still ends the wait: nobody else would answer it.
  const CoreUuidPtr gone(CreateRandomUuid());
  frame->SetLoadedNoteId(*gone);
  presenter->SaveAndDisconnect();
  const QByteArray goneMark = QByteArray::number(presenter->GetAwaitedSaveMark());
  Send("note", "/update",
       {{"noteId", UuidToUnicodeString(*gone).toUtf8()},
        {"update", "true"},
        {"disconnect", "true"},
        {"save", goneMark}},
       "<p>Late</p>");
  EXPECT_TRUE(presenter->IsSaveAcknowledged());
}

TEST_F(NoteEditorBridgeFrameTest, TheFrameAnswersItsTextEditorAndAdaptorAndPicksTheEditorMenu) {
  ASSERT_NE(frame->GetTextEditor(), nullptr);
  EXPECT_EQ(view->GetTextEditor(), frame->GetTextEditor());
  ChromiumRichEditorAdaptor* adaptor = frame->GetChromiumEditorAdaptor();
  ASSERT_NE(adaptor, nullptr);
  EXPECT_EQ(frame->GetNoteEditorAdaptor(), adaptor);
  struct Case {
    QueryPairs caret;
    const char* misspelled;
    const char* menu;
  };
  const Case cases[] = {
      {{}, "", "NoteEditorPopupMenu"},
      {{}, "teh", "NoteEditorSpellingPopupMenu"},
      {{{"is-table", ""}}, "", "NoteEditorTablePopupMenu"},
      {{{"is-table", ""}}, "teh", "NoteEditorSpellingPopupMenu"},
      {{{"is-table", ""}, {"type", "picture"}}, "", "NoteEditorPopupMenu"},
      {{{"type", "code-snippet"}}, "teh", "NoteEditorCodeSnippetPopupMenu"},
  };
  for (const Case& c : cases) {
    adaptor->HandleReport({"/caret", c.caret});
    EXPECT_EQ(ChooseNoteEditorMenu(adaptor, QString::fromLatin1(c.misspelled)),
              QString::fromLatin1(c.menu))
        << c.menu << " " << c.misspelled;
  }
  // A context menu report keeps the word for the spelling commands.
  auto params = std::make_unique<ContextMenuParams>();
  params->misspelledWord = QStringLiteral("teh");
  PostFrameMessage(frame, kMsgContextMenu, std::move(params));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(frame->GetMisspelledWord(), QStringLiteral("teh"));
  EXPECT_EQ(frame->GetLastEditorMenu(), QStringLiteral("NoteEditorCodeSnippetPopupMenu"));
}

TEST_F(NoteEditorBridgeFrameTest, CopiedSelectionsAndPicturesReachTheClipboard) {
  view->GetActiveNoteList()->SelectNote(first->GetId());
  Send("command", "/copy", {}, "<p>Grüße aus Köln</p>");
  QClipboard* clipboard = QGuiApplication::clipboard();
  EXPECT_TRUE(clipboard->text().contains(QStringLiteral("Grüße aus Köln")))
      << clipboard->text().toStdString();
  EXPECT_TRUE(clipboard->mimeData()->hasHtml());

  QImage dot(3, 2, QImage::Format_RGB32);
  dot.fill(Qt::red);
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  dot.save(&out, "PNG");
  QBuffer in(&png);
  in.open(QIODevice::ReadOnly);
  const AddResourceResult added =
      NoteFacade(first, &Manager())
          .AddResource(SystemAttributeIndex::kAttachments, in, "dot", "png", "");
  ASSERT_NE(added.resource, nullptr);
  ASSERT_EQ(Manager().Flush(), KestrinCore::ErrorCode::Success);
  clipboard->clear();
  Send("command", "/copy-picture", {},
       ("kestrin://app/" + GetResourceFileName(*added.resource) + "?session-id=1")
           .toUtf8()
           .constData());
  EXPECT_EQ(clipboard->image().size(), QSize(3, 2));
}

}  // namespace
}  // namespace Kestrin
