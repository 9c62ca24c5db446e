// kestrin-bench-backup MB FOLDER: makes a notebook of about MB megabytes in FOLDER, backs it up
// through the notebook's backup service while the UI thread keeps serving a 10 ms timer, and
// prints how long the copy took and the longest the UI thread went without a tick.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "api/core_values.h"
#include "api/database.h"
#include "api/entity_manager.h"
#include "api/fallible.h"
#include "api/section_group.h"
#include "interop/core_strings.h"
#include "services/active_backups_list.h"
#include "services/backup_service.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"

namespace {

// Used twice: as the timer's interval and as the part of each measured gap that is expected and so
// not counted as a stall.
constexpr int kTickMs = 10;
constexpr long kMegabyte = 1048576;

// Works in two stages with a connection each: the first creates a proper notebook with one
// section, the second adds the ballast by plain SQL. The inner scope ends the first before the
// second opens the file.
bool MakeNotebook(const QString& file, long megabytes) {
  {
    Kestrin::FallibleEntityManagerPtr made = Kestrin::OpenEntityManager(file);
    if (!made || !made->IsValid()) return false;
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(made->GetValue());
    Kestrin::CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("Notes"),
                           KestrinCore::PerspectiveType::Tree, *GetNullUuid());
    manager->Flush();
  }
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(Kestrin::ToCoreString(file).get(), GetEmptyString()));
  if (!opened || !opened->IsValid()) return false;
  // The database is declared after the connection it was made from, so it is destroyed first.
  const KestrinCore::DestroyingPtr<KestrinCore::Connection> connection(opened->GetValue());
  const KestrinCore::DestroyingPtr<KestrinCore::Database> database(
      CreateDatabase(connection.get()));
  database->Execute(*Kestrin::ToCoreString(QStringLiteral("CREATE TABLE ballast(b BLOB)")));
  // One row per megabyte: for 96 the recursion runs i from 1 to 96 and stores 100663296 bytes. The
  // first row does not depend on the limit, so even 0 gives one.
  database->Execute(*Kestrin::ToCoreString(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                     "INSERT INTO ballast SELECT randomblob(%2) FROM n")
          .arg(megabytes)
          .arg(kMegabyte)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrin-bench-backup MB FOLDER\n");
    return 2;
  }
  const long megabytes = std::strtol(argv[1], nullptr, 10);
  // Has to exist before the timer and the service, which both need its event loop.
  QCoreApplication application(argc, argv);
  const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QDir().mkpath(folder);
  const QString file = folder + QStringLiteral("/Bench.knb");
  if (!MakeNotebook(file, megabytes)) {
    std::fprintf(stderr, "cannot make the notebook %s\n", qPrintable(file));
    return 1;
  }
  Kestrin::FallibleEntityManagerPtr opened = Kestrin::OpenEntityManager(file);
  if (!opened || !opened->IsValid()) return 1;
  Kestrin::NotebookSession state;
  Kestrin::CoreSessionImpl session(1, file, opened->GetValue(), &state, false,
                                   Kestrin::ProgressFactory());
  Kestrin::ActiveBackupsListImpl active(nullptr);
  Kestrin::AsyncBackupService backups(&session, &active);

  QElapsedTimer sinceTick;
  qint64 longestStall = 0;
  QTimer ticks;
  ticks.setInterval(kTickMs);
  // restart returns the milliseconds since the previous tick, so a gap of 45 ms counts as a stall
  // of 35.
  QObject::connect(&ticks, &QTimer::timeout,
                   [&] { longestStall = std::max(longestStall, sinceTick.restart() - kTickMs); });
  QElapsedTimer copy;
  copy.start();
  sinceTick.start();
  ticks.start();
  // The clocks are already running, so work the request does on this thread is measured too.
  backups.CheckBackupDue();
  while (backups.IsBusy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kTickMs);
  // Includes the end of the backup as handled on this thread, not just the copying. If no copy
  // started, the loop is not entered and the time is close to zero.
  const double seconds = copy.nsecsElapsed() / 1e9;
  ticks.stop();
  std::printf("megabytes: %ld\ncopy seconds: %.3f\nlongest stall ms: %lld\n", megabytes, seconds,
              static_cast<long long>(std::max<qint64>(longestStall, 0)));
  return 0;
}
