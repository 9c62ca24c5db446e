// What the tests of the services share: one Qt application for timers and screens, and
// a run of a command-line tool.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QApplication>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "api/core_values.h"
#include "api/database.h"
#include "api/fallible.h"
#include "api/object_deleter.h"
#include "bridge/core_strings.h"

namespace Kestrin {

inline void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "KestrinAppServicesTests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Runs the event loop until the condition holds or the time is up; whether it holds.
inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (condition()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  if (!condition()) loop.exec();
  return condition();
}

// The standard output of a finished tool; empty when it could not run.
inline QByteArray RunTool(const QString& program, const QStringList& arguments,
                          const QByteArray& input = QByteArray()) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted()) return QByteArray();
  process.write(input);
  process.closeWriteChannel();
  process.waitForFinished();
  return process.readAllStandardOutput();
}

// What SQLite's integrity check says of a notebook file, read through the library, which knows
// the notebooks' collations (the sqlite3 tool does not); empty when the file does not open.
inline QString NotebookIntegrity(const QString& file, const QString& password = QString()) {
  const KestrinCore::DestroyingPtr<KestrinCore::Fallible<KestrinCore::Connection>> opened(
      CreateDatabaseFileConnection(ToCoreString(file).get(), ToCoreString(password).get()));
  if (!opened || !opened->IsValid()) return QString();
  const KestrinCore::DestroyingPtr<KestrinCore::Connection> connection(opened->GetValue());
  const KestrinCore::DestroyingPtr<KestrinCore::Database> database(CreateDatabase(connection.get()));
  const KestrinCore::DestroyingPtr<KestrinCore::Statement> check(
      database->CreateStatement(*ToCoreString(QStringLiteral("PRAGMA integrity_check"))));
  if (check->Step() != KestrinCore::StatementResult::Row) return QString();
  const CoreStringPtr text(check->GetString(0));
  return ToUnicodeString(text.get());
}

}  // namespace Kestrin
