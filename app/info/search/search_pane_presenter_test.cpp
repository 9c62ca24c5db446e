/*
 * Runs whole searches through a SearchPanePresenter over notebook files on disk and checks what
 * the list, labels, options and window events hold afterwards. The fixture opens two notebooks,
 * Work and Home, each with an Ideas section and one note with "plan" in its title, and the
 * expected counts build on these two hits. Presenter() makes the view and the presenter on first
 * use and wires them to callbacks that record opened links and progress texts in the fixture.
 * Searches end before StartSearch returns, so a test can look at the results at once; only a
 * repeated message needs a wait. The presenter borrows everything it is given and therefore has to
 * go first at teardown.
 */
#include "info/search/search_pane_presenter.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <map>

#include "api/connection.h"
#include "api/database_file.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "commands/progress_indicators.h"
#include "commands/test_views.h"
#include "info/search/search_pane_test_support.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {
namespace {

// Stops after it was asked a given number of times, as a held Esc does.
class CountingProgress : public CancelableProgressIndicator {
 public:
  CountingProgress(int allowed, QStringList* texts) : allowed_(allowed), texts_(texts) {}
  void ShowProgress(const QString&, int) override {}
  void ShowText(const QString& text) override { *texts_ << text; }
  void Hide() override {}
  // Counts its own calls: with allowed_ = 1 the first call answers false (0 >= 1) and the second
  // true (1 >= 1). How far a search gets thus depends on how often it asks, not on time.
  bool IsCancelled() override { return asked_++ >= allowed_; }

 private:
  int allowed_;
  int asked_ = 0;
  QStringList* texts_;
};

// One call of the opener, copied so that a test can check it after the search.
struct Opened {
  QString link;
  QString text;
  std::set<int> flags;
};

// Counts the window's search events. The tests compare counts, so an event raised twice shows up
// as well as a missing one.
struct ResultEvents : WindowEventListener {
  void OnSearchResultOpened(WindowEventArgs&) override { ++opened; }
  void OnSearchResultsChanged(WindowEventArgs&) override { ++changed; }
  int opened = 0;
  int changed = 0;
};

// Fingerprint of a file's bytes, to show that a search left the file as it was. A file that cannot
// be opened gives an empty array.
QByteArray Checksum(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class SearchPanePresenterTest : public InfoNotebooksTest {
 protected:
  // The widgets of the view need an application object, so it has to exist before the first test
  // of the suite.
  static void SetUpTestSuite() { EnsureApplication(); }
  void SetUp() override {
    InfoNotebooksTest::SetUp();
    ASSERT_TRUE(notebooksFolder_.isValid());
    // The folder that kSearchAllNotebooks walks. It is a temporary directory per test, so just the
    // files a test puts there can turn up as extra hits or skips.
    options_.SetFileLocation(0, notebooksFolder_.path());
    dispatcher_.AddSource(&window_);
    // Listens to the window through the dispatcher, the same one the presenter gets, so events_
    // counts what the presenter raises for this window.
    dispatcher_.AddSourceListener(&window_, &events_);
    work_ = OpenNotebook(QStringLiteral("Work.knb"));
    home_ = OpenNotebook(QStringLiteral("Home.knb"));
    ASSERT_TRUE(work_ && home_);
    // Both sections are named Ideas on purpose: captions and groups must tell them apart by
    // notebook. The 4 is the image index that the grouping test later reads from the group row.
    workIdeas_ = AddSection(work_, QStringLiteral("Ideas"), 4);
    homeIdeas_ = AddSection(home_, QStringLiteral("Ideas"));
    AddNote(work_, workIdeas_.Get(), QStringLiteral("Harbour plan"));
    AddNote(home_, homeIdeas_.Get(), QStringLiteral("Garden plan"));
  }
  void TearDown() override {
    // The presenter holds references to the sessions, the window, the dispatcher and the view, so
    // it is destroyed before the listener is removed and the base class takes the notebooks down.
    presenter_.reset();
    dispatcher_.RemoveSourceListener(&window_, &events_);
    InfoNotebooksTest::TearDown();
  }

  // Built on first use, so a test can still prepare files and options before the presenter exists.
  // Later calls return the same presenter, also one that a test made itself and stored in
  // presenter_.
  SearchPanePresenter& Presenter() {
    if (!presenter_) {
      view_ = CreateSearchPaneView(widgets_.controls);
      presenter_ = std::make_unique<SearchPanePresenter>(
          *view_, window_, &dispatcher_, popupVars_, open_,
          [this](const QString& link, const QString& text, const std::set<int>& flags) {
            // Records the request and returns true, which tells the presenter that the link was
            // opened, though no window appears.
            opened_.push_back({link, text, flags});
            return true;
          },
          SearchLayoutCallback(), nullptr,
          [this]() -> std::unique_ptr<CancelableProgressIndicator> {
            // Each call of the factory makes a new indicator whose count starts at 0.
            // allowedFiles_ is read at that moment, so a test may set it after the presenter was
            // made.
            return std::make_unique<CountingProgress>(allowedFiles_, &progressTexts_);
          },
          options_);
    }
    return *presenter_;
  }

  // Group captions, each followed by its results' titles.
  QStringList Shown() {
    QStringList shown;
    // GetNext walks groups and their results in one sequence, so position in the list shows both
    // the order of the groups and which results belong to which caption.
    for (TreeListNode* node = view_->GetList().GetFirstNode(); node; node = node->GetNext())
      shown << (view_->IsGroupNode(node) ? QStringLiteral("[%1]").arg(node->GetText())
                                         : node->GetText());
    return shown;
  }
  QString Info() const { return widgets_.controls.infoPanel->text(); }

  // A notebook file in the notebooks folder, made and closed again.
  QString MakeFolderNotebook(const QString& name, const QString& noteTitle,
                             const QByteArray& content = QByteArray()) {
    const QString file = notebooksFolder_.filePath(name);
    FallibleEntityManagerPtr opened = OpenEntityManager(file);
    EXPECT_TRUE(opened && opened->IsValid());
    // Takes ownership of the opened manager and destroys it on return. The search then meets a
    // notebook on disk that no session holds open.
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    {
      // The transaction has its own block, so it is finished before the manager goes away.
      ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
      KestrinCore::Section* section =
          CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Archive"),
                        KestrinCore::PerspectiveType::Tree, *GetNullUuid());
      const NoteFacade note(AddTopLevelNote(*manager, section->GetId()), manager.get());
      note.SetTitle(noteTitle);
      if (!content.isEmpty()) note.SetContentUtf8(content);
      transaction.Commit();
      // Indexing comes after the commit. The search finds notes by the index, so a note left out
      // here would not count as a hit.
      IndexNote(*note.GetNote(), *manager);
    }
    return file;
  }
  // Like MakeFolderNotebook but inside a notebook that stays open, for notes whose text matters.
  // The content has to be set before IndexNote, or the words of the body would not be found.
  static void AddTextNote(CoreSession* session, const KestrinCore::Uuid& sectionId,
                          const QString& title, const QByteArray& content) {
    ScopedTransaction transaction(session);
    const NoteFacade note(AddTopLevelNote(Manager(session), sectionId), &Manager(session));
    note.SetTitle(title);
    note.SetContentUtf8(content);
    transaction.Commit();
    IndexNote(*note.GetNote(), Manager(session));
  }
  // Each result's excerpt as the list shows it, by its link.
  std::map<QString, QString> ShownExcerpts() {
    std::map<QString, QString> shown;
    for (TreeListNode* node = view_->GetList().GetFirstNode(); node; node = node->GetNext())
      if (view_->ResultOf(node) != nullptr) shown[view_->LinkOf(node)] = view_->ExcerptOf(node);
    return shown;
  }

  SearchPaneWidgets widgets_;
  QTemporaryDir notebooksFolder_;
  Options options_;
  RecordingWindow window_;
  WindowEventDispatcher dispatcher_;
  ResultEvents events_;
  WindowPopupVars popupVars_;
  // Members are destroyed in reverse order, so presenter_ stays declared below view_ and the other
  // objects it borrows.
  std::unique_ptr<SearchPaneViewImpl> view_;
  std::unique_ptr<SearchPanePresenter> presenter_;
  std::vector<Opened> opened_;
  QStringList progressTexts_;
  // High enough that no search in these tests is cancelled unless a test lowers it.
  int allowedFiles_ = 1000;
  CoreSession* work_ = nullptr;
  CoreSession* home_ = nullptr;
  AutoUuid workIdeas_;
  AutoUuid homeIdeas_;
};

TEST_F(SearchPanePresenterTest, AllNotebooksSearchesTheFolderAndSkipsWhatItCannotRead) {
  MakeFolderNotebook(QStringLiteral("Third.knb"), QStringLiteral("Attic plan"));
  // The note matches "plan", so the count of 3 further down also shows that nothing from a
  // notebook with a password gets into the results.
  const QString locked =
      MakeFolderNotebook(QStringLiteral("Locked.knb"), QStringLiteral("Secret plan"));
  {
    // The password is set on a plain database connection after the notebook was filled and closed.
    // The block closes that connection again before the search.
    const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> connection(
        CreateDatabaseFileConnection(ToCoreString(locked).get(), ToCoreString(QString()).get()));
    ASSERT_TRUE(connection && connection->IsValid());
    const ConnectionPtr owned(connection->GetValue());
    ASSERT_EQ(ChangeDatabasePassword(owned.get(), ToCoreString(QStringLiteral("pw")).get()),
              KestrinCore::ErrorCode::Success);
  }
  const QString old = MakeFolderNotebook(QStringLiteral("Old.knb"), QStringLiteral("Old plan"));
  {
    // An older file format: the SQLite header's user version of a version-42 notebook.
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite keeps the user version at byte 60 of the header as four big-endian bytes. The bytes
    // below read 0x1068, which is 4200.
    ASSERT_TRUE(file.seek(60));
    const char version[] = {0x00, 0x00, 0x10, 0x68};
    file.write(version, 4);
  }
  // Full of the search word but no notebook: it must appear neither among the results nor among
  // the skipped files.
  QFile text(notebooksFolder_.filePath(QStringLiteral("plan.txt")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("plan plan plan");
  text.close();
  // Taken after the block above has closed the file, so the changed version is on disk and part of
  // the sum.
  const QByteArray oldSum = Checksum(old);

  Presenter().StartSearch(QStringLiteral("plan"), kSearchAllNotebooks, kGroupBySection);
  // Harbour plan and Garden plan from the open notebooks and Attic plan from Third.knb. Locked.knb
  // and Old.knb hold a match each but are skipped.
  EXPECT_EQ(Presenter().GetResultCount(), 3);
  QStringList shown = Shown();
  EXPECT_TRUE(shown.contains("[Ideas - Work]") && shown.contains("[Ideas - Home]") &&
              shown.contains("[Archive - Third]"))
      << shown.join(", ").toStdString();
  EXPECT_TRUE(shown.contains("Attic plan"));
  QStringList skipped;
  for (const QString& file : Presenter().GetSkippedFiles()) skipped << QFileInfo(file).fileName();
  // Sorted so that the check does not depend on the order in which the folder is listed.
  skipped.sort();
  EXPECT_EQ(skipped, (QStringList{"Locked.knb", "Old.knb"}));
  EXPECT_EQ(widgets_.controls.skippedLabel->text(), QStringLiteral("2 notebooks skipped"));
  EXPECT_TRUE(widgets_.controls.skippedLabel->toolTip().contains(QStringLiteral("\nLocked")));
  // Trying an older file must not convert or touch it: its bytes are the same as before the
  // search.
  EXPECT_EQ(Checksum(old), oldSum);
  EXPECT_EQ(widgets_.controls.countLabel->text(), QStringLiteral("3 notes found"));
  // The search itself shows the pane and puts the typed text first among the recent searches.
  EXPECT_TRUE(window_.session.IsPaneVisible(WindowPane::Search));
  EXPECT_EQ(options_.recentSearches.GetAt(0), QStringLiteral("plan"));
}

// The list makes the excerpts of open notebooks as it shows the rows; a file of the folder gives
// them with the search. Every one is the excerpt the library's search gives the hit. A notebook
// that closes takes its results along at once, none of its excerpts made, and the rest stay.
TEST_F(SearchPanePresenterTest,
       TheExcerptsShownAreTheSearchsOwnAndAClosingNotebookTakesItsResults) {
  AddTextNote(work_, workIdeas_.Get(), QStringLiteral("Dues"),
              "<p>The council met on Tuesday and agreed the new harbour dues for every berth "
              "along the quay</p>");
  AddTextNote(home_, homeIdeas_.Get(), QStringLiteral("Sailing"),
              "<p>harbour first, then the open sea</p>");
  MakeFolderNotebook(QStringLiteral("Third.knb"), QStringLiteral("Archive"),
                     "<p>An old map of the harbour</p>");
  std::map<QString, QString> expected;
  for (CoreSession* session : {work_, home_}) {
    // Asks the library directly, with the null id for all sections, and stores its excerpts by
    // link. This is the yardstick for what the list makes lazily.
    const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<const KestrinCore::SearchItem*>> hits(
        Manager(session).GetNoteRepository()->SearchItems(*ToCoreString(QStringLiteral("harbour")),
                                                          *GetNullUuid()));
    while (hits->MoveNext())
      expected[CreateAppLinkText(session->GetFileName(), hits->GetCurrent()->GetNoteId(), QString(),
                                 QString())] = ToUnicodeString(hits->GetCurrent()->GetExcerpt());
  }
  ASSERT_EQ(expected.size(), 3u);  // "Harbour plan" of the fixture has no text.

  Presenter().StartSearch(QStringLiteral("harbour"), kSearchAllNotebooks, kGroupBySection);
  // Two hits in Work (Harbour plan by its title, Dues by its text), Sailing in Home, and the note
  // in Third.knb, which has no entry in expected and is compared with its full text instead.
  ASSERT_EQ(Presenter().GetResultCount(), 4);
  const std::map<QString, QString> before = ShownExcerpts();
  ASSERT_EQ(before.size(), 4u);
  for (const auto& [link, excerpt] : before)
    EXPECT_EQ(excerpt, expected.count(link) != 0 ? expected[link]
                                                 : QStringLiteral("An old map of the harbour"))
        << link.toStdString();

  // Read before closing, because the session must not be used afterwards. work_ is cleared for the
  // same reason.
  const QString workFile = work_->GetFileName();
  ASSERT_TRUE(open_.Close(work_->GetId()));
  work_ = nullptr;
  const std::map<QString, QString> after = ShownExcerpts();
  // Of the four results, Harbour plan and Dues belonged to Work. Sailing and the folder's note
  // stay, with unchanged excerpts.
  EXPECT_EQ(after.size(), 2u);
  for (const auto& [link, excerpt] : after) {
    EXPECT_NE(GetAppLinkFileName(link), workFile) << "a closed notebook's result stays listed";
    EXPECT_EQ(excerpt, before.at(link));
  }
  EXPECT_EQ(Presenter().GetResultCount(), 2);
  EXPECT_EQ(widgets_.controls.countLabel->text(), QStringLiteral("2 notes found"));

  // The last notebook with results going empties the list.
  ASSERT_TRUE(open_.Close(home_->GetId()));
  home_ = nullptr;
  EXPECT_EQ(ShownExcerpts().size(), 1u);  // the folder's file was never open
}

// The list makes each row's link when it is first read: read before any painting, every link
// is the one made from the row's own note, whichever notebook and group it is in.
TEST_F(SearchPanePresenterTest, EveryLinkReadBeforePaintingIsItsOwnNotesLink) {
  // Keyed by title, which works because the seven titles made here are all different: three each
  // for Work and Home, and Other plan.
  std::map<QString, QString> expected;
  for (CoreSession* session : {work_, home_})
    for (int n = 0; n < 3; ++n) {
      const QString title =
          QStringLiteral("%1 plan %2").arg(session == work_ ? "Work" : "Home").arg(n);
      const AutoUuid note =
          AddNote(session, (session == work_ ? workIdeas_ : homeIdeas_).Get(), title);
      expected[title] = CreateAppLinkText(session->GetFileName(), note.Get(), QString(), QString());
    }
  const AutoUuid other = AddSection(work_, QStringLiteral("Other"));
  const AutoUuid otherNote = AddNote(work_, other.Get(), QStringLiteral("Other plan"));
  expected[QStringLiteral("Other plan")] =
      CreateAppLinkText(work_->GetFileName(), otherNote.Get(), QString(), QString());

  for (int grouping : {kGroupBySection, kGroupByTitle, kGroupByUpdated}) {
    SCOPED_TRACE(grouping);
    Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, grouping);
    int checked = 0;
    for (TreeListNode* node = view_->GetList().GetFirstNode(); node; node = node->GetNext()) {
      // A group row has no result and must give an empty link rather than that of a neighbouring
      // row.
      if (view_->ResultOf(node) == nullptr) {
        EXPECT_TRUE(view_->LinkOf(node).isEmpty());
        continue;
      }
      const auto found = expected.find(node->GetText());
      if (found == expected.end()) continue;  // The fixture's own notes.
      EXPECT_EQ(view_->LinkOf(node), found->second) << node->GetText().toStdString();
      ++checked;
    }
    // Without this count the loop would also pass on an empty list. All seven notes must have been
    // met in each grouping.
    EXPECT_EQ(checked, static_cast<int>(expected.size()));
  }
  // The selected row's link goes to the opener as it was read.
  view_->SelectNextResult();
  ASSERT_FALSE(opened_.empty());
  EXPECT_EQ(opened_.back().link, view_->GetSelectedResultLink());
  EXPECT_TRUE(LooksLikeNoteLink(opened_.back().link));
}

TEST_F(SearchPanePresenterTest, AHeldEscKeepsTheResultsAndSkipsFoundSoFar) {
  MakeFolderNotebook(QStringLiteral("A.knb"), QStringLiteral("First plan"));
  MakeFolderNotebook(QStringLiteral("B.knb"), QStringLiteral("Second plan"));
  // One file may be searched. The indicator is asked before each file, so the first goes through
  // and the second question ends the search.
  allowedFiles_ = 1;
  Presenter().StartSearch(QStringLiteral("plan"), kSearchAllNotebooks, kGroupByTitle);
  // The open notebooks and the one folder file searched before the cancel.
  EXPECT_EQ(Presenter().GetResultCount(), 3);
  // A text was shown for the searched file but not for the one the cancel kept out.
  ASSERT_EQ(progressTexts_.size(), 1);
  EXPECT_TRUE(progressTexts_[0].startsWith(
      QStringLiteral("Searching in notebooks (hold ESC to cancel): ")));
}

TEST_F(SearchPanePresenterTest, AnInjectedEscStopsTheProgramsOwnIndicator) {
  MakeFolderNotebook(QStringLiteral("A.knb"), QStringLiteral("First plan"));
  // Built by hand because Presenter() would use CountingProgress, and this test needs the default
  // indicator, which has to notice a real key press.
  view_ = CreateSearchPaneView(widgets_.controls);
  presenter_ = std::make_unique<SearchPanePresenter>(
      *view_, window_, &dispatcher_, popupVars_, open_, SearchResultOpener(),
      SearchLayoutCallback(), nullptr, [] { return NewDefaultCancelableProgressIndicator(); },
      options_);
  widgets_.host.show();
  // postEvent just queues the key, so it is delivered while the search runs. sendEvent would
  // deliver it before the search had begun.
  QCoreApplication::postEvent(widgets_.controls.searchEdit,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  presenter_->StartSearch(QStringLiteral("plan"), kSearchAllNotebooks, kGroupBySection);
  // The open notebooks were searched before the folder; the folder's file was not.
  EXPECT_EQ(presenter_->GetResultCount(), 2);
  EXPECT_FALSE(Shown().contains(QStringLiteral("First plan")));
}

TEST_F(SearchPanePresenterTest, TheThreeGroupingsWithTheNewestFirstByDate) {
  const AutoUuid older = AddNote(work_, workIdeas_.Get(), QStringLiteral("apple plan"));
  // The emoji takes two UTF-16 units in a QString, so a caption made from the first unit alone
  // would be broken.
  const AutoUuid emoji = AddNote(work_, workIdeas_.Get(), QStringLiteral("\U0001F600 plan"));
  AddNote(work_, workIdeas_.Get(), QString());
  {
    ScopedTransaction transaction(work_);
    Manager(work_)
        .GetNoteRepository()
        ->Find(older.Get())
        ->SetUpdated(QDateTime::currentSecsSinceEpoch() - 400 * 86400);
    transaction.Commit();
    IndexNote(*Manager(work_).GetNoteRepository()->Find(older.Get()), Manager(work_));
  }

  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupByTitle);
  QStringList shown = Shown();
  // The caption comes from "apple plan", so the first letter is put in upper case.
  EXPECT_TRUE(shown.contains(QStringLiteral("[A]")));
  EXPECT_TRUE(shown.contains(QStringLiteral("[G]")));
  // The emoji is one code point, not half of it.
  EXPECT_TRUE(shown.contains(QStringLiteral("[\U0001F600]"))) << shown.join(",").toStdString();
  // A search also updates the button's text and stores the grouping in the options.
  EXPECT_EQ(widgets_.controls.groupButton->text(), QStringLiteral("By Title"));
  EXPECT_EQ(options_.GetSearchGrouping(), kGroupByTitle);

  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupByUpdated);
  shown = Shown();
  ASSERT_GE(shown.size(), 3);
  EXPECT_EQ(shown.first(), QStringLiteral("[Today]"));
  EXPECT_EQ(shown.last(), QStringLiteral("apple plan"));
  // The oldest group comes last and holds one note, so its caption is the last row but one.
  EXPECT_EQ(shown.at(shown.size() - 2),
            QStringLiteral("[%1]").arg(QLocale().toString(
                QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 400 * 86400),
                QStringLiteral("MMMM yyyy"))));

  Presenter().StartSearch(QStringLiteral("plan"), kSearchThisNotebook, kGroupBySection);
  // The notebook scope depends on the active view and this test sets up none, so nothing is found
  // even though the open notebooks hold matches.
  EXPECT_EQ(Presenter().GetResultCount(), 0);
  EXPECT_EQ(Info(), QStringLiteral("No matching notes found.."));
  (void)emoji;
}

TEST_F(SearchPanePresenterTest, TwoSameTitledSectionsOfTwoNotebooksFormTwoGroups) {
  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupBySection);
  // Groups are ordered by caption: Home comes before Work although Work was opened first.
  EXPECT_EQ(Shown(),
            (QStringList{"[Ideas - Home]", "Garden plan", "[Ideas - Work]", "Harbour plan"}));
  // Top item 1 is the second group, Ideas of Work, whose section was made with image 4 in SetUp.
  EXPECT_EQ(view_->GetList().GetImageIndex(view_->GetList().GetTopItem(1)), 4);

  // With one section per notebook the caption is the notebook's name, still one group each.
  options_.SetDisableMultiSections(true);
  const AutoUuid other = AddSection(work_, QStringLiteral("Other"));
  AddNote(work_, other.Get(), QStringLiteral("Other plan"));
  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupBySection);
  // Two sections of Work now share the caption "[Work]" and still form two groups, so groups are
  // told apart by section and not by caption text.
  EXPECT_EQ(Shown().filter(QStringLiteral("[Work]")).size(), 2);
}

TEST_F(SearchPanePresenterTest, MessagesForNoTermsAndNoResultsAndARepeatBlinks) {
  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupBySection);
  EXPECT_FALSE(view_->IsInfoPanelVisible());
  // This section without an active view: nothing to search.
  window_.activeView = nullptr;
  Presenter().StartSearch(QStringLiteral("plan"), kSearchThisSection, kGroupBySection);
  EXPECT_EQ(Info(), QStringLiteral("No matching notes found.."));
  EXPECT_TRUE(view_->IsInfoPanelVisible());
  // isVisibleTo asks whether the label would show if its parent did, so the check works although
  // the window was never shown.
  EXPECT_FALSE(widgets_.controls.countLabel->isVisibleTo(widgets_.controls.listParent));

  // The same message again: empty first, then back after the pause.
  Presenter().StartSearch(QStringLiteral("nothingmatches"), kSearchOpenNotebooks, kGroupBySection);
  EXPECT_TRUE(Info().isEmpty());
  // Waits 400 ms, longer than the 300 ms pause, with the event loop running so that the blink
  // timer can fire.
  QTest::qWait(kSearchMessageBlinkMs + 100);
  EXPECT_EQ(Info(), QStringLiteral("No matching notes found.."));

  // A lone dash leaves no term to search for, which has a message of its own, apart from the one
  // for no hits.
  Presenter().StartSearch(QStringLiteral("-"), kSearchOpenNotebooks, kGroupBySection);
  QTest::qWait(kSearchMessageBlinkMs + 100);
  EXPECT_EQ(Info(), QStringLiteral("Please write at least one search term.."));
  // A pasted page says the limit; one word fewer searches.
  for (const int words : {300, 257, 256}) {
    QStringList text;
    for (int i = 0; i < words; ++i) text << QStringLiteral("plan");
    Presenter().StartSearch(text.join(u' '), kSearchOpenNotebooks, kGroupBySection);
    QTest::qWait(kSearchMessageBlinkMs + 100);
    if (words > 256) {
      EXPECT_EQ(Info(), QStringLiteral("A search reads at most 256 words: please shorten it.."))
          << words;
    } else {
      EXPECT_GT(Presenter().GetResultCount(), 0);
    }
  }
  // Scopes run from 1 to 4. Any other number is a caller's mistake and throws instead of showing a
  // message.
  EXPECT_THROW(Presenter().StartSearch(QStringLiteral("plan"), 5, kGroupBySection),
               InvalidArgumentException);
}

TEST_F(SearchPanePresenterTest, TheActiveViewsSectionAndAHitOfADeletedSection) {
  ViewLog log;
  // Shares the id and entity manager of work_, so the view stands in the Work notebook and its
  // Ideas section is the one searched.
  TestCoreSession viewSession(work_->GetId(), work_->GetEntityManager());
  TestView view(&window_, 1, &viewSession, workIdeas_, &log);
  window_.activeView = &view;
  Presenter().StartSearch(QStringLiteral("plan"), kSearchThisSection, kGroupBySection);
  // Within a single section the caption leaves out the notebook's name, unlike "[Ideas - Work]"
  // for several notebooks.
  EXPECT_EQ(Shown(), (QStringList{"[Ideas]", "Harbour plan"}));
  EXPECT_NE(std::find(log.entries.begin(), log.entries.end(), "finish 1"), log.entries.end());

  // The view is a local of this test, while window_ lives on until the fixture goes, so the
  // pointer is cleared.
  window_.activeView = nullptr;
  {
    ScopedTransaction transaction(home_);
    KestrinCore::SectionRepository* sections = Manager(home_).GetSectionRepository();
    // Removes the section but makes no indexing call for its note. A hit whose section is gone
    // must be neither listed nor counted, so 1 result remains.
    sections->Remove(sections->Find(homeIdeas_.Get()));
    transaction.Commit();
  }
  Presenter().StartSearch(QStringLiteral("plan"), kSearchOpenNotebooks, kGroupBySection);
  EXPECT_EQ(Presenter().GetResultCount(), 1);
  EXPECT_EQ(Shown(), (QStringList{"[Ideas - Work]", "Harbour plan"}));
}

TEST_F(SearchPanePresenterTest, OpeningHandsTheTypedTextAndTellsTheWindow) {
  Presenter().StartSearch(QStringLiteral("harbour"), kSearchOpenNotebooks, kGroupBySection);
  // Noted after the first search, which raises the event too, so the later check counts just what
  // follows.
  const int changed = events_.changed;
  Presenter().SelectNextResult();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].text, QStringLiteral("harbour"));
  // A plain opening passes flag 0 alone. With Ctrl held, 1 and 2 are added, which together ask for
  // a new window.
  EXPECT_EQ(opened_[0].flags, std::set<int>{0});
  EXPECT_TRUE(LooksLikeNoteLink(opened_[0].link));
  EXPECT_EQ(events_.opened, 1);
  Presenter().OpenRequested(opened_[0].link, true);
  EXPECT_EQ(opened_.back().flags, (std::set<int>{0, 1, 2}));
  Presenter().ReloadResult();
  // ReloadResult opens the result again through the same opener: selection, Ctrl and reload make
  // three calls.
  EXPECT_EQ(opened_.size(), 3u);

  Presenter().ResultPopup(opened_[0].link, QStringLiteral("Harbour plan"));
  // The popup menu's commands take their link from popupVars_, and the title travels inside it as
  // the caption.
  EXPECT_EQ(GetAppLinkCaption(popupVars_.text), QStringLiteral("Harbour plan"));
  Presenter().ClearRequested();
  EXPECT_EQ(Info(), QStringLiteral("No active search"));
  EXPECT_FALSE(view_->HasResults());
  EXPECT_GT(events_.changed, changed);
  Presenter().CloseRequested();
  // Closing goes through the window's command instead of hiding the view directly.
  EXPECT_EQ(window_.commands.back(), "Window.ToggleSearchResults");
}

}  // namespace
}  // namespace Kestrin
