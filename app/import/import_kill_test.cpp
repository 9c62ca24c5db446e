// An import killed in the middle: the ENEX and folder benchmarks run as child processes and
// get SIGKILL once their progress shows the import under way. Their one transaction never
// committed, so the notebook opens with the notes it had and passes SQLite's integrity check.
#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>

#include "api/criteria.h"
#include "api/note_repository.h"
#include "sessions/test_sessions.h"

namespace Kestrin {
namespace {

// Progress texts to wait for before the kill: well into the import, far from its end.
constexpr int kProgressBeforeKill = 40;
constexpr int kLongWaitMs = 300000;

class ImportKillTest : public SessionsTest {
 protected:
  static uint32_t CountNotes(const QString& file) {
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(OpenManager(file));
    if (!manager) return UINT32_MAX;
    const KestrinCore::DestroyingPtr<KestrinCore::CriteriaList> all(CreateCriteriaList());
    return manager->GetNoteRepository()->CountNotesMatching(*all);
  }
};

TEST_F(ImportKillTest, AKilledImportLeavesTheNotebookWithTheNotesItHad) {
  const struct {
    const char* program;
    const char* name;
  } benches[] = {{KESTRIN_BENCH_ENEX_IMPORT, "enex.knb"},
                 {KESTRIN_BENCH_FOLDER_IMPORT, "folder.knb"}};
  for (const auto& bench : benches) {
    SCOPED_TRACE(bench.name);
    const QString notebook = FilePath(QString::fromLatin1(bench.name));
    QProcess child;
    child.start(QString::fromLocal8Bit(bench.program), {QStringLiteral("3000"), notebook});
    ASSERT_TRUE(child.waitForStarted());
    int notesBefore = -1;
    int progress = 0;
    QByteArray output;
    while (progress < kProgressBeforeKill && child.state() == QProcess::Running) {
      if (!child.canReadLine() && !child.waitForReadyRead(kLongWaitMs)) break;
      // Lines past the count wait unread: a fast import may have written several at once.
      while (progress < kProgressBeforeKill && child.canReadLine()) {
        const QByteArray line = child.readLine();
        output += line;
        if (line.startsWith("notes before the import: "))
          notesBefore = line.mid(25).trimmed().toInt();
        else if (notesBefore >= 0 && line.startsWith("progress: "))
          ++progress;
      }
    }
    ASSERT_EQ(progress, kProgressBeforeKill) << output.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(kLongWaitMs));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(NotebookIntegrity(notebook), QStringLiteral("ok"));
    EXPECT_EQ(CountNotes(notebook), static_cast<uint32_t>(notesBefore));
    EXPECT_EQ(NotebookIntegrity(notebook), QStringLiteral("ok"));
  }
}

}  // namespace
}  // namespace Kestrin
