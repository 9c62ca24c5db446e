#include "sessions/app_scheme_rules.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "api/core_values.h"
#include "api/entity_manager.h"
#include "api/resource.h"
#include "api/section.h"
#include "api/section_group.h"
#include "base/file_locations.h"
#include "base/test_package.h"
#include "base/ui_texts.h"
#include "build_paths.h"
#include "interop/auto_uuid.h"
#include "interop/core_conversions.h"
#include "interop/unique_names.h"
#include "platform/res_string.h"
#include "platform/test_application.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_collection.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_facade.h"
#include "sessions/notebook_opening.h"
#include "sessions/open_core_sessions.h"
#include "sessions/resource_utils.h"
#include "sessions/sessions_registration.h"
#include "settings/settings_registration.h"
#include "startup/app.h"
#include "startup/app_impl.h"
#include "startup/browser_test_support.h"
#include "startup/engine_set_up.h"
#include "startup/program_entry.h"
#include "startup/stream_holder.h"

namespace Kestrin {
namespace {

// RegisterStartPage stores the page under this key and the page address asks for it, so both must
// use the same one.
constexpr char kStartKey[] = "note/view";

// A home of the test's own, where the engine may run as root.
void UseHome(const QTemporaryDir& home) {
  QDir::setCurrent(home.path());
  // A runtime directory must be accessible to its owner alone, otherwise Qt complains about its
  // permissions.
  QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
  // Chromium refuses to start as root while its sandbox is on.
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QByteArray PngBytes() {
  // Width and height differ and are small, so a width of 3 read back in the page proves that this
  // very picture was decoded.
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  image.save(&bytes, "PNG");
  return bytes.data();
}

// A notebook of the run, opened as the open operations open one: a picture, and notes whose
// titles the suggestions find.
struct RunNotebook {
  // Stays 0 when the notebook could not be opened; callers check it before going on.
  SessionId id = 0;
  KestrinCore::EntityManager* manager = nullptr;
  QString pictureName;
  QByteArray picture;
  // The ids of the titled notes in the order of the titles given. The note with the picture is not
  // among them.
  std::vector<AutoUuid> noteIds;
};

// Builds the content first and opens the session last: a section, a note with the picture, one
// indexed note for each title, then the commit. Once the session is in the open list, requests
// with its id reach the notebook.
RunNotebook OpenRunNotebook(const QString& file, const QStringList& titles) {
  RunNotebook notebook;
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  EXPECT_TRUE(opened && opened->IsValid());
  // EXPECT_TRUE only records the failure, so this return is what keeps GetValue from being called
  // on a failed result.
  if (!opened || !opened->IsValid()) return notebook;
  notebook.manager = opened->GetValue();
  KestrinCore::EntityManager& manager = *notebook.manager;
  const KestrinCore::Uuid& sectionId =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid())
          ->GetId();
  EXPECT_EQ(manager.Flush(), KestrinCore::ErrorCode::Success);
  manager.BeginTransaction();
  const NoteFacade pictured(AddTopLevelNote(manager, sectionId), &manager);
  notebook.picture = PngBytes();
  QBuffer bytes(&notebook.picture);
  bytes.open(QIODevice::ReadOnly);
  const AddResourceResult added =
      pictured.AddResource(SystemAttributeIndex::kAttachments, bytes, "dot", "png", "");
  EXPECT_NE(added.resource, nullptr);
  // The file name under which the picture is requested; pages use it as a relative address.
  if (added.resource) notebook.pictureName = GetResourceFileName(*added.resource);
  for (const QString& title : titles) {
    KestrinCore::Note* note = AddTopLevelNote(manager, sectionId);
    NoteFacade(note, &manager).SetTitle(title);
    // Comes after SetTitle, so that the index receives the title. The suggestions are found by
    // search and would miss a note that is not indexed.
    IndexNote(*note, manager);
    notebook.noteIds.emplace_back(note->GetId());
  }
  EXPECT_EQ(manager.Commit(), KestrinCore::ErrorCode::Success);
  NotebookSession& state =
      GetOrCreateNotebookSession(*GetNotebookSessionStore(), *manager.GetNotebookId());
  notebook.id = GetCoreSessionCollection()->NextId();
  GetOpenCoreSessions()->Add(
      new CoreSessionImpl(notebook.id, file, notebook.manager, &state, false, ProgressFactory()));
  return notebook;
}

// The first arg fills %1, the call with two values fills %2 and %3 together, and the last fills
// %4. With session 7 and the start key this gives session-id=7, a random note id,
// initial-content-stream-id=note/view and random=4711.
QString EditorPageAddress(SessionId session, const QString& key) {
  return QStringLiteral(
             "kestrin://app/?session-id=%1&note-id=%2&initial-content-stream-id=%3"
             "&random=%4")
      .arg(session)
      .arg(GenerateUuidString(), key)
      .arg(4711);
}

// The holder gives the page out once, so a second load of the same address needs a new
// registration.
void RegisterStartPage(const QByteArray& html) {
  auto page = std::make_unique<QBuffer>();
  page->setData(html);
  theApp->GetStreamHolder()->Put(QString::fromLatin1(kStartKey), std::move(page));
}

// "<type>|<body>" of a GET from the page, the body read byte for byte; "failed" when the
// request failed.
QString Fetch(QWebEnginePage& page, const QString& url) {
  // The request is synchronous (the false in open), so the script's own value is the answer. The
  // charset x-user-defined turns every byte into one character: bytes below 0x80 stay, and higher
  // ones move to U+F780 and up with their low byte kept. The address is pasted between single
  // quotes and must not contain one.
  return RunScript(page, QStringLiteral(
                             "(() => { const r = new XMLHttpRequest(); r.open('GET', '%1', false);"
                             " r.overrideMimeType('text/plain; charset=x-user-defined');"
                             " try { r.send(); } catch (e) { return 'failed'; }"
                             " return r.status != 200 ? 'status ' + r.status :"
                             " r.getResponseHeader('content-type') + '|' + r.responseText; })()")
                             .arg(url))
      .toString();
}

// The same with the body read as UTF-8.
QString FetchText(QWebEnginePage& page, const QString& url) {
  const QString fetched = Fetch(page, url);
  const qsizetype bar = fetched.indexOf(u'|');
  // Answers without a bar, such as failed or status 500, have no body to decode.
  if (bar < 0) return fetched;
  QByteArray bytes;
  // The low byte of each character is the original byte. An é arrives as U+F7C3 U+F7A9, becomes C3
  // A9 here, and is read as UTF-8 below.
  for (QChar c : fetched.mid(bar + 1)) bytes.append(static_cast<char>(c.unicode() & 0xff));
  return fetched.left(bar + 1) + QString::fromUtf8(bytes);
}

// An answer without a bar comes back whole, so a failed request shows as failed in the comparison.
QString TypeOf(const QString& fetched) { return fetched.section(u'|', 0, 0); }

// The run as main composes it: the start page comes once from the application's stream holder,
// the note's picture from the notebook of the page's session.
void ComposedEditorPage() {
  QTemporaryDir home;
  // The environment is set before RunProgram, since the engine and its helper processes read it
  // when they start.
  UseHome(home);
  qputenv("QTWEBENGINEPROCESS_PATH", BuildPaths::EngineHost());
  ProgramRegistry registry;
  RegisterSettings(registry);
  RegisterSessions(registry);
  // The body runs inside RunProgram below, when the application and the engine exist. A failing
  // ASSERT leaves only this lambda; the program still shuts down in order and the failure stays
  // recorded.
  registry.SetRun([&] {
    const RunNotebook notebook = OpenRunNotebook(home.filePath("Pictures.knb"), {});
    ASSERT_NE(notebook.id, 0u);
    // The picture's address is relative and resolves against the address of the page, so it needs
    // the session id of its own to find the notebook.
    RegisterStartPage(
        QStringLiteral("<html><body><p id='p'>Grüße 🦅</p><img id='i' src='%1?%2=%3'>"
                       "</body></html>")
            .arg(notebook.pictureName, kSessionIdParameter)
            .arg(notebook.id)
            .toUtf8());
    QWebEnginePage page(GetBrowserProfile());
    const QUrl address(EditorPageAddress(notebook.id, kStartKey));
    ASSERT_TRUE(LoadPage(page, [&] { page.load(address); }));
    // Loading the page has taken it out of the holder.
    EXPECT_FALSE(theApp->GetStreamHolder()->Contains(kStartKey));
    EXPECT_EQ(RunScript(page, "document.contentType").toString(), "text/html");
    EXPECT_EQ(RunScript(page, "document.getElementById('p').textContent").toString(),
              QStringLiteral("Grüße 🦅"));
    // The page may count as loaded before the picture is ready, so its state is polled for up to
    // ten seconds.
    EXPECT_TRUE(WaitFor(
        [&] { return RunScript(page, "document.getElementById('i').complete").toBool(); }, 10000));
    EXPECT_EQ(RunScript(page, "document.getElementById('i').naturalWidth").toInt(), 3);
    const QString picture =
        Fetch(page, notebook.pictureName + "?session-id=" + QString::number(notebook.id));
    EXPECT_EQ(TypeOf(picture), "image/png");
    // One character stands for one byte here. For image/png the bar is at index 9, so a body of n
    // bytes makes a text of n + 10 characters, and n + 10 - 9 - 1 gives n.
    EXPECT_EQ(picture.size() - picture.indexOf(u'|') - 1, notebook.picture.size());

    // The start page was taken: the same address now gives an empty page.
    ASSERT_TRUE(LoadPage(page, [&] { page.load(address); }));
    // The load itself succeeds: a start page that is gone yields an empty document and not an
    // error.
    EXPECT_EQ(RunScript(page, "document.body.innerHTML").toString(), QString());
  });
  // Writable arrays, because argv is not const. The closing null is not counted in the 2 passed
  // below.
  char program[] = "kestrin";
  char minimized[] = "/m";
  char* argv[] = {program, minimized, nullptr};
  EXPECT_EQ(RunProgram(2, argv, registry), 0);
}

TEST(AppSchemeRulesTest, TheComposedRunServesTheStartPageOnceAndTheNotesPicture) {
  // In a process of its own: the engine's schemes go before the application object.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style starts the test binary again and runs the statement there. The value
  // RunReporting returns becomes the exit code, which is how a failure in the child reaches this
  // process. The empty pattern accepts any error output.
  EXPECT_EXIT(std::exit(RunReporting(&ComposedEditorPage)), ::testing::ExitedWithCode(0), "");
}

// The program's objects over a package of small stand-ins, with the open notebooks' rules
// installed the way start-up installs them.
class EditorPageRun {
 public:
  // The order matters: the package must exist before the folders are initialised, and schemes and
  // engine switches must be set before the application object. Start-up runs last, over the
  // finished engine.
  explicit EditorPageRun(const QTemporaryDir& home) {
    // Some names are there for the edge cases below: an extension in capitals, a space in a name,
    // and content.min.css both inside and outside the editor's skin directory. The short bodies
    // show in an answer which files went into it.
    MakePackage(home, {{"Editor/page.js", "window.packaged = 42;"},
                       {"Editor/page.css", "#p { color: rgb(1, 2, 3); }"},
                       {"Editor/Page.JS", "window.capital = 1;"},
                       {"Editor/my file.js", "window.spaced = 1;"},
                       {"Editor/kx-todo.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
                       {"Editor/_content-styles.css",
                        "body{color:%s;font-family:%s;"
                        "font-size:%dpt;font-weight:%s;font-style:%s}"},
                       {"Editor/_skin.css", "SKIN"},
                       {"Vendor/PrismJS/prism.css", "LIGHT"},
                       {"Vendor/tinymce/skins/ui/oxide/content.min.css", "BASE;"},
                       {"Vendor/tinymce/skins/ui/oxide/skin.min.css", "EDITORSKIN;"},
                       {"Other/content.min.css", "OTHER;"}});
    InitializeAppFolders(home.path());
    RegisterAppSchemes();
    SetEngineSwitches();
    EnsureTestApplication();
    NameEngineSubProcess(QFileInfo(QString::fromUtf8(BuildPaths::EngineHost())).path());
    app_ = std::make_unique<AppImpl>();
    theApp = app_.get();
    RegisterSettings(registry_);
    RegisterSessions(registry_);
    const AppRequestRulesLookup installed = AppRequestRulesOf(registry_);
    // The engine gets a function and not a fixed pointer, so that ReplaceRules takes effect on
    // later requests without a new set-up. The function captures this object, which releases the
    // engine in its destructor before its members go.
    EXPECT_TRUE(SetUpBrowserEngine([this, installed]() -> AppRequestRules* {
      return replaced_ != nullptr ? replaced_ : installed();
    }));
    registry_.RunStartUp();
  }
  // Shuts down in reverse: the engine is released while the application object still exists, and
  // the global pointer is cleared before the object it points to is destroyed.
  ~EditorPageRun() {
    registry_.RunShutDown();
    ReleaseBrowserEngine();
    theApp = nullptr;
    app_.reset();
  }
  // The rules the page's requests reach in place of the open notebooks'; null gives them back.
  void ReplaceRules(AppRequestRules* rules) { replaced_ = rules; }

 private:
  std::unique_ptr<AppImpl> app_;
  ProgramRegistry registry_;
  // Borrowed. Null means that the rules installed by the registrations answer.
  AppRequestRules* replaced_ = nullptr;
};

void EditorPageRequests() {
  QTemporaryDir home;
  UseHome(home);
  // Declared after the home folder and before the pages. The pages are destroyed first, as the
  // profile must outlive them, and the folder is removed last.
  EditorPageRun run(home);
  // Long and 123 times x make 127 UTF-16 units, and the eagle takes units 128 and 129. A cut at
  // 128 therefore falls between its two halves.
  const QString cut = QStringLiteral("Long") + QString(123, u'x') + QStringLiteral("🦅 and more");
  // Control characters, a quote and a backslash must be escaped in JSON. The title is short, so it
  // must come back whole.
  const QString controls = QStringLiteral("Ctl \x01\x1f\t\"q\\ 🦅");
  QStringList titles;
  // Eleven matching titles, one more than the limit of ten.
  for (int i = 1; i <= 11; ++i) titles << QStringLiteral("Alpha %1").arg(i);
  // The title with control characters goes last; its note is later taken as the last of the ids.
  titles << cut << controls;
  const RunNotebook notebook = OpenRunNotebook(home.filePath("Book.knb"), titles);
  ASSERT_NE(notebook.id, 0u);
  const QString session = QStringLiteral("session-id=") + QString::number(notebook.id);

  RegisterStartPage(
      "<html><head><link rel='stylesheet' href='Editor/page.css'>"
      "<script src='Editor/page.js'></script></head><body><p id='p'>x</p></body>"
      "</html>");
  QWebEnginePage page(GetBrowserProfile());
  ASSERT_TRUE(LoadPage(page, [&] { page.load(QUrl(EditorPageAddress(notebook.id, kStartKey))); }));
  // The script and the style sheet of the start page came from the package and took effect.
  EXPECT_EQ(RunScript(page, "window.packaged").toInt(), 42);
  EXPECT_EQ(RunScript(page, "getComputedStyle(document.getElementById('p')).color").toString(),
            QStringLiteral("rgb(1, 2, 3)"));

  struct Case {
    QString url;
    const char* answer;  // "<type>|<body>"; "failed" when refused or not found
  };
  const QString oxide = QStringLiteral("Vendor/tinymce/skins/ui/oxide/");
  // Within the skin directory, content.min.css needs a notebook, so it fails without a session,
  // and with a capital C it fails even with one. The skin sheet is answered as two package files
  // joined, EDITORSKIN; and SKIN. The same file name under Other is served as it is. An unknown
  // start page key gives an empty page, while an unknown session or resource id fails. A search
  // without matches is answered with an empty array.
  const Case cases[] = {
      {"Editor/my%20file.js", "application/javascript|window.spaced = 1;"},
      // Capitals are no static extension: asked as a resource id, which it is not.
      {"Editor/Page.JS", "failed"},
      {"Editor/kx-todo.svg", "image/svg+xml|<svg xmlns='http://www.w3.org/2000/svg'/>"},
      {"Other/content.min.css", "text/css|OTHER;"},
      {oxide + "Content.min.css?" + session, "failed"},
      {oxide + "content.min.css", "failed"},
      {oxide + "skin.min.css", "text/css|EDITORSKIN;SKIN"},
      {"?initial-content-stream-id=unknown", "text/html; charset=utf-8|"},
      {notebook.pictureName + "?session-id=999", "failed"},
      {GenerateUuidString() + ".png?" + session, "failed"},
      {"autocomplete-links.json?pattern=Alpha", "failed"},
      // A quote would end the title phrase and let the rest act as query syntax.
      {"autocomplete-links.json?" + session + "&pattern=Alpha%22%20OR%20title%3A%22x", "failed"},
      {"autocomplete-links.json?" + session + "&pattern=Zebra", "application/json|[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(FetchText(page, c.url), c.answer) << c.url.toStdString();

  // The content sheet under the directory in other letter case, the notebook's styles inside.
  const QString css = FetchText(page, "Vendor/tinymce/skins/UI/Oxide/content.min.css?" + session);
  // The packaged sheet comes first and the notebook's styles follow, so among equal selectors the
  // notebook's win.
  EXPECT_TRUE(css.startsWith("text/css|BASE;")) << css.left(80).toStdString();
  EXPECT_TRUE(css.contains("/* notebook user styles */\np {")) << css.toStdString();
  EXPECT_TRUE(css.contains(".heading-1, h1 {")) << css.toStdString();

  const QString picture = Fetch(page, notebook.pictureName + "?" + session);
  EXPECT_EQ(TypeOf(picture), "image/png");
  EXPECT_EQ(picture.size() - picture.indexOf(u'|') - 1, notebook.picture.size());

  // Suggestions: at most ten, and valid JSON for titles with control characters and for a title
  // cut inside a character beyond the BMP.
  const auto suggestions = [&](const QString& pattern) {
    // The pattern is percent-encoded, so that characters with a meaning in an address reach the
    // rule as part of the value.
    const QString fetched = FetchText(page, "autocomplete-links.json?" + session +
                                                "&pattern=" + QUrl::toPercentEncoding(pattern));
    EXPECT_EQ(TypeOf(fetched), "application/json") << fetched.toStdString();
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(fetched.section(u'|', 1).toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << fetched.toStdString();
    return document.array();
  };
  const QJsonArray alphas = suggestions(QStringLiteral("Alpha"));
  EXPECT_EQ(alphas.size(), kAutoCompleteLinkLimit);
  // Checked on the raw text, because a parsed QJsonObject sorts its keys and cannot show that text
  // is written first.
  EXPECT_TRUE(FetchText(page, "autocomplete-links.json?" + session + "&pattern=Alpha")
                  .startsWith(R"(application/json|[{"text":"Alpha )"));
  for (const QJsonValue& item : alphas) {
    EXPECT_EQ(item.toObject().keys(), (QStringList{"text", "value"}));
    EXPECT_TRUE(item["text"].toString().startsWith("Alpha "));
    // Choosing a suggestion inserts its value, so each must be a link to a note and not only a
    // title.
    EXPECT_TRUE(LooksLikeNoteLink(item["value"].toString()));
  }
  const QJsonArray withControls = suggestions(QStringLiteral("Ctl"));
  EXPECT_EQ(withControls.size(), 1);
  EXPECT_EQ(withControls.first()["text"].toString(), controls);
  EXPECT_EQ(withControls.first()["value"].toString(),
            CreateInternalAppLinkText(notebook.noteIds.back().Get(), QString(), QString()));
  const QJsonArray cutTitle = suggestions(QStringLiteral("Long"));
  EXPECT_EQ(cutTitle.size(), 1);
  const QString text = cutTitle.first()["text"].toString();
  // The 127 units before the eagle stay as they were. The unit after them is half a pair and is
  // not compared, as it cannot survive the way through UTF-8; the two dots mark the cut.
  EXPECT_EQ(text.left(127), cut.left(127));
  EXPECT_TRUE(text.endsWith("..")) << text.toStdString();

  const QString link =
      CreateInternalAppLinkText(notebook.noteIds.front().Get(), QString(), QString());
  // Sent without a session id: the hint depends only on the link. The expected text is the one for
  // Ctrl and a click, which the settings of this new home give.
  EXPECT_EQ(FetchText(page, "html-link-hint?link=" + QUrl::toPercentEncoding(link)),
            "text/html; charset=utf-8|" + GetAppLinkDisplayHtml(link) + "<br/><strong>" +
                LoadResString(Reconst::FollowCtrlClickLink) + "</strong>");

  // Requests dropped before their queued answer get none, and nothing breaks: aborted by the
  // page, and left behind by a page that moves on.
  RunScript(page,
            QStringLiteral("for (let i = 0; i < 20; ++i) { const r = new XMLHttpRequest();"
                           " r.open('GET', 'autocomplete-links.json?%1&pattern=Alpha&n=' + i);"
                           " r.onload = () => { window.answered = true; }; r.send(); r.abort(); }")
                .arg(session));
  // The condition never becomes true, so this is a plain wait of half a second in which late
  // answers could still arrive.
  WaitFor([] { return false; }, 500);
  // The flag is set only by an onload handler; it stays undefined when all twenty aborted requests
  // remain without an answer.
  EXPECT_FALSE(RunScript(page, "window.answered === true").toBool());
  RunScript(page, QStringLiteral("for (let i = 0; i < 5; ++i) { const r = new XMLHttpRequest();"
                                 " r.open('GET', '%1?%2&n=' + i); r.send(); }")
                      .arg(notebook.pictureName, session));
  // The page moves on while the five picture requests may still be open. The new address names
  // neither a session nor a start page and still loads.
  EXPECT_TRUE(LoadPage(page, [&] { page.load(QUrl("kestrin://app/?random=1")); }));
  // The new page has the same origin, so the relative address still leads to the notebook, which
  // answers as before.
  EXPECT_EQ(TypeOf(Fetch(page, notebook.pictureName + "?" + session)), "image/png");

  // A rule that raises answers "not found", and the next request is served again.
  struct Raising : AppRequestRules {
    MemoryStreamPtr OpenBody(const AppRequest&) override { throw std::runtime_error("broken"); }
  } raising;
  run.ReplaceRules(&raising);
  EXPECT_EQ(Fetch(page, notebook.pictureName + "?" + session), "failed");
  // The raising rules are a local object declared after the run and destroyed before it, so the
  // run must let go of them here.
  run.ReplaceRules(nullptr);
  EXPECT_EQ(TypeOf(Fetch(page, notebook.pictureName + "?" + session)), "image/png");

  // A page of another origin reaches no notebook.
  QWebEnginePage foreign(GetBrowserProfile());
  // The base address gives this page the origin example.invalid.
  EXPECT_TRUE(LoadPage(foreign, [&] {
    foreign.setHtml("<html><body></body></html>", QUrl("https://example.invalid/"));
  }));
  // The full address is needed, since a relative one would resolve against the foreign base. The
  // same picture was served to the program's own page just before, so the refusal comes from the
  // origin alone.
  EXPECT_EQ(Fetch(foreign, "kestrin://app/" + notebook.pictureName + "?" + session), "failed");
}

TEST(AppSchemeRulesTest, TheEditorPagesRequestsGetTheirRulesAnswers) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A child process again, so the schemes registered here cannot collide with those of the other
  // test.
  EXPECT_EXIT(std::exit(RunReporting(&EditorPageRequests)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Kestrin
