/*
 * Drives the mass importer against notebook files on disk and checks the statuses, section titles,
 * window stores and favourites it leaves. Each import test pairs topic files with notebooks
 * through Target and hands them to Run, which builds a new importer with the fixture itself as the
 * notebook opener, so the opener calls show up in created and opened. Open notebooks, favourites
 * and the listener's records belong to the fixture and add up over the runs of one test; the test
 * with several runs therefore uses a new notebook name for each.
 */
#include "import/legacy/legacy_mass_importer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <deque>

#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/file_utils.h"
#include "base/localization_hook.h"
#include "commands/main_core.h"
#include "commands/main_form_collection.h"
#include "commands/shared_main_core_test_support.h"
#include "import/importers/import_test_frame.h"
#include "import/importers/transacted_import.h"
#include "import/legacy/legacy_notebooks_test_support.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_session_collection.h"
#include "sessions/legacy_app_link.h"
#include "sessions/session_store.h"

namespace Kestrin {
namespace {

constexpr ImportResult kIn = ImportResult::kCommitted;
constexpr ImportResult kStopped = ImportResult::kCancelled;
constexpr ImportResult kFailed = ImportResult::kFailed;

// A main window that only keeps the two stores.
class StoreWindow : public MainCore {
 public:
  QWidget* GetForm() override { return &form; }
  SessionStore<OutlineSession>* GetOutlineSessions() override { return &outlines; }
  SessionStore<ViewSession>* GetViewSessions() override { return &views; }
  QWidget form;
  SessionStore<OutlineSession> outlines;
  SessionStore<ViewSession> views;
};

// Answers that the one shortcut in taken belongs to an action called "Bold"; any other gets a
// default ShortcutState. A test has to set taken before its run.
class TakenShortcuts : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut shortcut) override {
    return shortcut == taken ? ShortcutState{false, QStringLiteral("Bold")} : ShortcutState{};
  }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString&, ShortCut) override {}
  void RemoveShortcut(ShortCut) override {}
  void ResetShortcuts() override {}
  ShortCut taken;
};

// Cancels at the report of that topic with that position, and keeps the overall percentages.
class RecordingListener : public LegacyMassImporterEventListener {
 public:
  // Only ever sets cancel, never clears it. The position is compared with >= so that a run whose
  // reports skip the exact position is still stopped.
  void OnProgress(const LegacyMassImportProgress& progress, bool& cancel) override {
    overall.push_back(progress.overallPercent);
    topicNumbers.push_back(progress.topicNumber);
    if (progress.topicNumber == cancelTopic && progress.position >= cancelPosition) cancel = true;
  }
  // Filled in step with topicNumbers: the same index in both is the same report.
  std::vector<float> overall;
  std::vector<int> topicNumbers;
  // Topic numbers start at 1, so 0 matches no report and lets the run finish.
  int cancelTopic = 0;
  int cancelPosition = 0;
};

class LegacyMassImportTest : public LegacyNotebooksTest {
 protected:
  void SetUp() override {
    LegacyNotebooksTest::SetUp();
    EnsureTestApplication();
    InstallResStringHook();
    window_ = std::make_unique<StoreWindow>();  // a widget: after the application
    windows_.Add(window_.get());
  }
  // The collection was given a plain pointer, so the window has to leave it before the fixture
  // destroys the window.
  void TearDown() override { windows_.Remove(window_.get()); }

  // Takes the notebook as a name inside the test's folder. The topic's name loses only its last
  // suffix: "topics/Alpha.kio" gives "Alpha", the title its section is expected to get.
  LegacyTopicTarget Target(const QString& topicPath, const QString& notebook) {
    return {{topicPath, QFileInfo(topicPath).completeBaseName()}, FilePath(notebook)};
  }
  std::vector<ImportResult> Statuses(const LegacyTopicResultVector& results) {
    std::vector<ImportResult> statuses;
    for (const LegacyTopicResult& result : results) statuses.push_back(result.status);
    return statuses;
  }
  // Reads through the open session and gives an empty list for a closed notebook, so a match also
  // shows that the run left the notebook open.
  std::vector<QString> SectionTitles(const QString& notebook) {
    return SectionTitlesOf(FilePath(notebook));
  }
  // A new importer for each call means that a cancelled run does not carry its cancelled state
  // into the next one.
  LegacyTopicResultVector Run(const LegacyTopicTargetVector& targets,
                              const LegacyFavoriteVector& favorites = {}) {
    LegacyMassImporter importer(&open_, &favorites_, &shortcuts_, this);
    importer.SetListener(&listener_);
    return importer.Import(targets, favorites, &mapper_);
  }

  AppFavorites favorites_;
  TakenShortcuts shortcuts_;
  RecordingListener listener_;
  StandardLegacyStateIconMapper mapper_;
  TestSharedMainCore application_;
  // Bound to a member of application_, so it must stay declared after it.
  MainFormCollection& windows_ = application_.GetMainForms();
  std::unique_ptr<StoreWindow> window_;
};

TEST_F(LegacyMassImportTest, FindTopicsListsTheFoldersOwnTopicFiles) {
  Topic(QStringLiteral("Alpha"));
  Topic(QStringLiteral("Beta"));
  QDir().mkpath(FilePath(QStringLiteral("topics/below")));
  // Empty files are enough here, since the search is expected to go by folder and extension. One
  // is a topic in a sub-folder, the next has a foreign extension in the right folder; neither may
  // be listed.
  QFile(FilePath(QStringLiteral("topics/below/Deep.kio"))).open(QIODevice::WriteOnly);
  QFile(FilePath(QStringLiteral("topics/other.out"))).open(QIODevice::WriteOnly);
  const LegacyTopicVector topics =
      LegacyMassImporter::FindTopics(FilePath(QStringLiteral("topics")));
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].name, QStringLiteral("Alpha"));
  EXPECT_EQ(topics[1].path, FilePath(QStringLiteral("topics/Beta.kio")));
  EXPECT_TRUE(LegacyMassImporter::FindTopics(FilePath(QStringLiteral("nowhere"))).empty());
}

TEST_F(LegacyMassImportTest, AnEmptyRunChangesNothing) {
  EXPECT_TRUE(Run({}).empty());
  EXPECT_TRUE(created.empty());
  EXPECT_TRUE(opened.empty());
}

TEST_F(LegacyMassImportTest, TwoTopicsIntoOneNewNotebookWithTheirProgress) {
  const LegacyTopicResultVector results = Run({Target(Topic(QStringLiteral("Alpha")), "New.knb"),
                                               Target(Topic(QStringLiteral("Beta")), "New.knb")});
  EXPECT_EQ(Statuses(results), (std::vector<ImportResult>{kIn, kIn}));
  EXPECT_EQ(created.size(), 1u);
  // The second topic finds the notebook already open, so one create and one open serve both.
  EXPECT_EQ(opened.size(), 1u);
  // CreateNotebook puts a "Section 1" into each new file. Its absence here shows that the run
  // drops it from a notebook it made itself; one that existed before keeps it.
  EXPECT_EQ(SectionTitles("New.knb"), (std::vector<QString>{"Alpha", "Beta"}));

  CoreSession* session = open_.FindByFileName(FilePath("New.knb"));
  KestrinCore::EntityManager* manager = session->GetEntityManager();
  KestrinCore::Section* alpha =
      manager->GetSectionRepository()->FindByTitle(*ToCoreString("Alpha"));
  // The first imported section is the active one, not the last.
  EXPECT_TRUE(UuidEquals(session->GetNotebookSession()->GetActiveSectionId(), alpha->GetId()));
  const std::string key = MakeSessionStoreKey2(*manager->GetNotebookId(), alpha->GetId());
  ASSERT_TRUE(window_->views.Get(key));
  EXPECT_FALSE(window_->views.Get(key)->GetActiveNoteId().IsNull());
  EXPECT_TRUE(
      window_->outlines.Contains(MakeSessionStoreKey(*manager->GetNotebookId(), alpha->GetId())));

  // Half of the first topic is a quarter of the run; the second starts at half.
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  EXPECT_TRUE(std::any_of(listener_.overall.begin(), listener_.overall.end(),
                          [&](float p) { return near(p, 25.0f); }));
  // The first report of topic 2 must stand at (1 + 0) / 2, which is 50 percent: one topic finished
  // and nothing of the next read.
  const auto second = std::find(listener_.topicNumbers.begin(), listener_.topicNumbers.end(), 2);
  ASSERT_NE(second, listener_.topicNumbers.end());
  EXPECT_TRUE(near(listener_.overall[second - listener_.topicNumbers.begin()], 50.0f));
}

TEST_F(LegacyMassImportTest, AnExistingClosedNotebookKeepsItsSections) {
  ASSERT_TRUE(CreateNotebook(FilePath("Old.knb")));
  // The call above was recorded too; without clearing it, the check that the run itself creates
  // nothing would fail.
  created.clear();
  EXPECT_EQ(Statuses(Run({Target(Topic(QStringLiteral("Alpha")), "Old.knb")})),
            (std::vector<ImportResult>{kIn}));
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(SectionTitles("Old.knb"), (std::vector<QString>{"Section 1", "Alpha"}));
}

TEST_F(LegacyMassImportTest, ATopicIntoAnOpenNotebookRefreshesItsWindows) {
  struct Refreshes : OpenCoreSessionsEventListener {
    void OnCoreSessionRefreshed(CoreSession*) override { ++count; }
    int count = 0;
  } refreshes;
  ASSERT_TRUE(CreateNotebook(FilePath("Open.knb")));
  ASSERT_TRUE(OpenNotebook(FilePath("Open.knb")));
  // Added only after the notebook is open, so that just the run's refreshes count. It also comes
  // after the ASSERT lines, whose early return would otherwise leave a pointer to a dead local in
  // open_.
  open_.AddListener(&refreshes);
  EXPECT_EQ(Statuses(Run({Target(Topic(QStringLiteral("Alpha")), "Open.knb")})),
            (std::vector<ImportResult>{kIn}));
  open_.RemoveListener(&refreshes);
  EXPECT_EQ(refreshes.count, 1);
}

TEST_F(LegacyMassImportTest, CancelAndFailuresOfSingleTopics) {
  listener_.cancelTopic = 2;
  // B has four notes, so this stops it partway: B is abandoned, C is not started, and both count
  // as cancelled while A stays committed.
  listener_.cancelPosition = 1;
  EXPECT_EQ(Statuses(Run({Target(Topic(QStringLiteral("A"), 4), "N.knb"),
                          Target(Topic(QStringLiteral("B"), 4), "N.knb"),
                          Target(Topic(QStringLiteral("C"), 4), "N.knb")})),
            (std::vector<ImportResult>{kIn, kStopped, kStopped}));
  EXPECT_EQ(SectionTitles("N.knb"), (std::vector<QString>{"A"}));

  // A cancel at a topic's last report comes when the topic is read through: it is committed and
  // reported as in, and only the later topics as cancelled.
  listener_.cancelTopic = 1;
  listener_.cancelPosition = 4;
  EXPECT_EQ(Statuses(Run({Target(Topic(QStringLiteral("E"), 4), "L.knb"),
                          Target(Topic(QStringLiteral("F"), 4), "L.knb")})),
            (std::vector<ImportResult>{kIn, kStopped}));
  EXPECT_EQ(SectionTitles("L.knb"), (std::vector<QString>{"E"}));

  // A topic whose importer throws, and one that is no topic: the run goes on.
  listener_.cancelTopic = 0;
  const QString odd = FilePath(QStringLiteral("topics/odd.xyz"));
  QFile(odd).open(QIODevice::WriteOnly);
  const QString broken = FilePath(QStringLiteral("topics/broken.kio"));
  QFile file(broken);
  file.open(QIODevice::WriteOnly);
  file.write("no zip");
  file.close();
  EXPECT_EQ(Statuses(Run({Target(odd, "M.knb"), Target(broken, "M.knb"),
                          Target(Topic(QStringLiteral("D")), "M.knb")})),
            (std::vector<ImportResult>{kFailed, kFailed, kIn}));
  // The failed topics left no notebook behind: the later one made it anew.
  EXPECT_EQ(SectionTitles("M.knb"), (std::vector<QString>{"D"}));
}

TEST_F(LegacyMassImportTest, FavouritesIntoTheTopicFollowIt) {
  const QString alpha = Topic(QStringLiteral("Alpha"));
  // Topic numbers its notes from 17, so 18 is the second one. Its title is "Node 1", which differs
  // from the caption "Second" in the link; the check below thus proves that the caption comes from
  // the favourite.
  const QString alphaLink = FormatLegacyAppLink(alpha, 18, QString(), QStringLiteral("Second"));
  const QString otherLink =
      FormatLegacyAppLink(FilePath("topics/Other.kio"), 17, QString(), QString());
  shortcuts_.taken = ParseShortcutText(QStringLiteral("Ctrl+F2"));
  // One favourite per line: link, character 0x0B, optional shortcut. The "-" line makes the next
  // favourite start a group. The literals are split after \x000B because a hex escape takes in
  // every hex digit that follows, and the C of "Ctrl" is one.
  const LegacyFavoriteVector favorites =
      ParseLegacyFavorites(alphaLink +
                           QStringLiteral("\x000B"
                                          "Ctrl+F1\r\n-\r\n") +
                           otherLink + QStringLiteral("\x000B\r\n") +
                           FormatLegacyAppLink(alpha, 17, QString(), QString()) +
                           QStringLiteral("\x000B"
                                          "Ctrl+F2\r\n"));
  ASSERT_EQ(favorites.size(), 3u);
  EXPECT_TRUE(favorites[1].startsGroup);

  EXPECT_EQ(Statuses(Run({Target(alpha, "Fav.knb")}, favorites)), (std::vector<ImportResult>{kIn}));
  // Three favourites go in and two come out: the one for Other.kio points to a topic outside this
  // run and is left out.
  ASSERT_EQ(favorites_.GetCount(), 2);
  EXPECT_EQ(favorites_.GetAt(0).GetShortcut(), ParseShortcutText(QStringLiteral("Ctrl+F1")));
  EXPECT_EQ(GetAppLinkCaption(favorites_.GetAt(0).GetLink()), QStringLiteral("Second"));
  EXPECT_TRUE(IsValidAppLink(favorites_.GetAt(0).GetLink()));
  EXPECT_TRUE(SamePath(GetAppLinkFileName(favorites_.GetAt(0).GetLink()), FilePath("Fav.knb")));
  // The favourite itself is still added; only its shortcut is dropped.
  EXPECT_TRUE(favorites_.GetAt(1).GetShortcut().IsNone());  // taken by another action
}

}  // namespace
}  // namespace Kestrin
