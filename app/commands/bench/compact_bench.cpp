// Prints how long a compaction keeps the UI thread from its events: a notebook file of MB
// megabytes (default 120), half of it free pages, plain and encrypted, compacted once straight
// on the UI thread, as the program did, and once as the program does now (the VACUUM on a worker
// while the UI thread turns its loop), with the longest gap of the event loop (LoopGapMeter).
//
//     KestrinCompactBench [MB]
//     KestrinCompactBench --free-pages FILE PASSWORD MB [KEPT_MB]
//     KestrinCompactBench --integrity FILE PASSWORD
//
// The other forms serve a journey that compacts a notebook, plain or encrypted (an empty
// PASSWORD opens the file plain): one adds MB megabytes of free pages to it (a table filled and
// dropped), and KEPT_MB in a table that stays, for a VACUUM of a few seconds; the other prints
// its "PRAGMA integrity_check".
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "api/connection.h"
#include "api/database.h"
#include "api/database_file.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "commands/bench/loop_gap_meter.h"
#include "commands/progress_indicators.h"
#include "interop/core_strings.h"

namespace {

using namespace Kestrin;
using KestrinCore::DestroyingPtr;

constexpr int kDefaultMegabytes = 120;
constexpr int kBlobBytes = 4000;
constexpr int kBytesPerMegabyte = 1 << 20;

DestroyingPtr<KestrinCore::Connection> Connect(const QString& file, const QString& password) {
  DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(ToCoreString(file).get(), ToCoreString(password).get()));
  if (opened == nullptr || !opened->IsValid()) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    std::exit(1);
  }
  return DestroyingPtr<KestrinCore::Connection>(opened->GetValue());
}

void Execute(KestrinCore::Connection& connection, const std::string& sql) {
  DestroyingPtr<KestrinCore::Database> database(CreateDatabase(&connection));
  database->Execute(*ToCoreString(QString::fromStdString(sql)));
}

void FillTable(KestrinCore::Connection& connection, const std::string& table, int megabytes) {
  const int rows = megabytes * (kBytesPerMegabyte / kBlobBytes);
  Execute(connection, "CREATE TABLE " + table + "(b BLOB)");
  Execute(connection, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(rows) + ") INSERT INTO " + table + " SELECT randomblob(" +
                          std::to_string(kBlobBytes) + ") FROM n");
}

// MB megabytes of rows in a table of their own; dropped, or every other run of 8 deleted (whole
// pages, whatever the page size).
void AddBallast(KestrinCore::Connection& connection, int megabytes, bool dropAll) {
  FillTable(connection, "bench_ballast", megabytes);
  Execute(connection, dropAll ? "DROP TABLE bench_ballast"
                              : "DELETE FROM bench_ballast WHERE (rowid - 1) / 8 % 2 = 0");
}

struct Figures {
  qint64 totalMs = 0;
  qint64 longestGapMs = 0;
  int result = 0;
};

Figures Measure(const std::function<int()>& compact) {
  const LoopGapMeter meter;
  QElapsedTimer total;
  total.start();
  Figures figures;
  figures.result = compact();
  figures.totalMs = total.elapsed();
  figures.longestGapMs = meter.LongestGapMs();
  return figures;
}

void Report(const char* kind, const char* road, const Figures& figures) {
  std::printf(
      "%-9s %-22s %6lld ms, longest gap %6lld ms (goal <= %lld)%s\n", kind, road,
      static_cast<long long>(figures.totalMs), static_cast<long long>(figures.longestGapMs),
      static_cast<long long>(kLoopGapGoalMs),
      figures.result == 1 ? "" : qPrintable(QStringLiteral(" FAILED (%1)").arg(figures.result)));
}

int PrintIntegrity(const QString& file, const QString& password) {
  DestroyingPtr<KestrinCore::Connection> connection = Connect(file, password);
  DestroyingPtr<KestrinCore::Database> database(CreateDatabase(connection.get()));
  DestroyingPtr<KestrinCore::Statement> check(
      database->CreateStatement(*ToCoreString(QStringLiteral("PRAGMA integrity_check"))));
  while (check->Step() == KestrinCore::StatementResult::Row) {
    DestroyingPtr<KestrinCore::String> line(check->GetString(0));
    std::printf("%s\n", qPrintable(ToUnicodeString(*line)));
  }
  return 0;
}

int Bench(int megabytes) {
  QTemporaryDir folder;
  for (const QString& password : {QString(), QStringLiteral("bench")}) {
    const char* kind = password.isEmpty() ? "plain" : "encrypted";
    for (int road = 0; road < 2; ++road) {
      const QString file = folder.filePath(QStringLiteral("bench-%1.knb").arg(road));
      QFile::remove(file);
      DestroyingPtr<KestrinCore::Connection> connection = Connect(file, password);
      AddBallast(*connection, megabytes, false);
      KestrinCore::Connection* raw = connection.get();
      if (road == 0)
        std::printf(
            "%s: %lld MB in the file, %lld MB free\n", kind,
            static_cast<long long>(QFileInfo(file).size() / kBytesPerMegabyte),
            static_cast<long long>(CalculateUnusedSpaceInDatabase(raw) / kBytesPerMegabyte));
      if (road == 0) {
        Report(kind, "on the UI thread",
               Measure([raw] { return static_cast<int>(CompactDatabaseFile(raw)); }));
      } else {
        const std::unique_ptr<ProgressIndicator> progress = NewSilentProgressIndicator();
        Report(kind, "on a worker", Measure([&] {
                 int result = 0;
                 RunIndivisibleWork(*progress, QStringLiteral("Compacting"),
                                    [&] { result = static_cast<int>(CompactDatabaseFile(raw)); });
                 return result;
               }));
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--free-pages") == 0) {
    QCoreApplication application(argc, argv);
    DestroyingPtr<KestrinCore::Connection> connection =
        Connect(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // Kept first: a table filled after the drop would take the free pages again.
    if (argc == 6) FillTable(*connection, "bench_ballast_kept", std::atoi(argv[5]));
    AddBallast(*connection, std::atoi(argv[4]), true);
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--integrity") == 0) {
    QCoreApplication application(argc, argv);
    return PrintIntegrity(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultMegabytes;
  std::printf("compaction of a %d MB file, half of it free\n", megabytes);
  return Bench(megabytes);
}
