// Damaged notebooks, and names that are no notebook file at all, handed to the program's real
// start as its command line and to File > Open: each opens, or is refused with a message that
// names the file and says what is wrong with it, and a refused file keeps every byte. Each case
// runs in a child process with a time limit, so a crash or a hang fails that case alone; after
// it the same run opens a good notebook, so the program is still usable.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "base/command_args.h"
#include "commands/command_routing.h"
#include "commands/password_dialog.h"
#include "mainwindow/shared_main_test_support.h"
#include "program_registration.h"
#include "program_test_notebooks.h"
#include "sessions/open_core_sessions.h"
#include "sessions/sessions_registration.h"
#include "startup/browser_test_support.h"
#include "startup/program_entry.h"
#include "startup/test_program_home.h"
#include "widgets/task_dialog_form.h"

namespace Kestrin {
// A namespace of its own: the file compiles in a batch with the folder's other tests.
namespace damaged_notebook_program_test {

// A case that has not ended by then hangs; a busy machine takes seconds for what takes one.
constexpr unsigned kCaseSeconds = 180;
constexpr qint64 kPageSize = 8192;

enum class Road { StartArgument, FileOpen };
enum class Result { Opens, Refused, AsksPassword };

// Makes the case's file under the name; false when that failed.
using Maker = std::function<bool(const QString& file)>;

struct Case {
  const char* name;
  Maker make;
  Result result;
  // Words the refusal's message holds besides the file's name.
  const char* words = "";
  // Permissions do not hold the superuser back.
  bool needsOrdinaryUser = false;
};

bool Sql(const QString& file, const QString& statements, const QString& then = QString()) {
  QProcess sqlite;
  QStringList arguments{file, statements};
  if (!then.isEmpty()) arguments << then;
  sqlite.start(QStringLiteral("sqlite3"), arguments);
  if (!sqlite.waitForFinished(30000) || sqlite.exitCode() != 0) {
    ADD_FAILURE() << "sqlite3: " << sqlite.readAllStandardError().toStdString();
    return false;
  }
  return true;
}

QByteArray Bytes(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool Write(const QString& file, const QByteArray& bytes) {
  QFile out(file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// The notebook as the library makes it, with a note and a tag.
bool MakeNotebook(const QString& file) {
  MakeTasksNotebook(file, QStringLiteral("First note"), {QStringLiteral("alpha")});
  return QFileInfo(file).size() > 0;
}

Maker Changed(const char* statements) {
  return [statements](const QString& file) {
    return MakeNotebook(file) && Sql(file, QString::fromUtf8(statements));
  };
}

// The notebook with its bytes changed by the function.
Maker Patched(std::function<void(QByteArray&)> patch) {
  return [patch](const QString& file) {
    if (!MakeNotebook(file)) return false;
    QByteArray bytes = Bytes(file);
    patch(bytes);
    return Write(file, bytes);
  };
}

Maker HeaderByte(int offset, char value) {
  return Patched([offset, value](QByteArray& bytes) { bytes[offset] = value; });
}

// The page that holds the table's root, filled with bytes of no meaning.
Maker NoisePage(const char* table) {
  return [table](const QString& file) {
    if (!MakeNotebook(file)) return false;
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {file, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'")
                            .arg(QLatin1String(table))});
    if (!sqlite.waitForFinished(30000)) return false;
    const qint64 page = sqlite.readAllStandardOutput().trimmed().toLongLong();
    QByteArray bytes = Bytes(file);
    if (page < 1 || page * kPageSize > bytes.size()) return false;
    quint32 state = 2463534242u;
    for (qint64 i = (page - 1) * kPageSize; i < page * kPageSize; ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      bytes[i] = static_cast<char>(state);
    }
    return Write(file, bytes);
  };
}

const Case kChangedSchemas[] = {
    {"a column more in note", Changed("ALTER TABLE note ADD COLUMN extra TEXT"), Result::Refused,
     "is not a valid notebook file"},
    {"no table tag", Changed("DROP TABLE tag"), Result::Refused, "is not a valid notebook file"},
    {"no table note", Changed("DROP TABLE note"), Result::Refused, "is not a valid notebook file"},
    // The schema's own text is changed where the sqlite3 tool, without the library's collation,
    // cannot rebuild a table.
    {"table section renamed",
     Changed("PRAGMA writable_schema = ON; UPDATE sqlite_master SET name = 'chapter', tbl_name = "
             "'chapter', sql = replace(sql, 'TABLE section(', 'TABLE chapter(') WHERE name = "
             "'section'; UPDATE sqlite_master SET tbl_name = 'chapter', sql = replace(sql, ' ON "
             "section(', ' ON chapter(') WHERE type = 'index' AND tbl_name = 'section'"),
     Result::Refused, "is not a valid notebook file"},
    {"a column fewer in note",
     Changed("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'position "
             "INTEGER NULL,', '') WHERE name = 'note'"),
     Result::Refused, "is not a valid notebook file"},
    // SQLite keeps any value in any column: the declared type alone changes nothing.
    {"a column's type changed",
     Changed("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
             "'color_code INTEGER', 'color_code BLOB') WHERE name = 'tag'"),
     Result::Opens},
    {"a trigger added", Changed("CREATE TRIGGER noted AFTER UPDATE ON note BEGIN SELECT 1; END"),
     Result::Opens},
    {"a view added", Changed("CREATE VIEW titles AS SELECT id FROM note"), Result::Opens},
    {"a huge section title",
     Changed("UPDATE section SET title = printf('%.*c', 8000000, 'x') WHERE title = 'Tasks' "
             "COLLATE BINARY"),
     Result::Opens},
    {"an index missing", Changed("DROP INDEX note_parent_id"), Result::Opens},
};

const Case kDamagedPages[] = {
    {"a page of noise in note", NoisePage("note"), Result::Refused, "is not a valid notebook file"},
    {"a page of noise in section", NoisePage("section"), Result::Refused,
     "is not a valid notebook file"},
    // The page size's high byte, then a payload fraction that SQLite takes only as 64.
    {"page size byte flipped", HeaderByte(16, '\x21'), Result::Refused,
     "is not a valid notebook file"},
    {"payload byte flipped", HeaderByte(21, '\x41'), Result::Refused,
     "is not a valid notebook file"},
    // Without SQLite's header the file looks as a protected one does.
    {"first header byte flipped", HeaderByte(0, 'T'), Result::AsksPassword},
    {"truncated to half", Patched([](QByteArray& bytes) { bytes.truncate(bytes.size() / 2); }),
     Result::Refused, "is not a valid notebook file"},
    {"truncated in its first page", Patched([](QByteArray& bytes) { bytes.truncate(100); }),
     Result::Refused, "is not a valid notebook file"},
    // A file in rollback mode reads no write-ahead log, not even one left by another file; the
    // other file's log is copied while its connection still holds it.
    {"a write-ahead log of another file",
     [](const QString& file) {
       const QString other = file + QStringLiteral(".other");
       return MakeNotebook(file) && MakeNotebook(other) &&
              Sql(other,
                  QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = "
                                 "0; CREATE TABLE other(x); INSERT INTO other VALUES (1)"),
                  QStringLiteral(".shell cp '%1-wal' '%2-wal'").arg(other, file)) &&
              QFileInfo::exists(file + QStringLiteral("-wal"));
     },
     Result::Opens},
};

const Case kOtherFiles[] = {
    {"a folder", [](const QString& file) { return QDir().mkdir(file); }, Result::Refused,
     "is a folder"},
    {"a pipe",
     [](const QString& file) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; },
     Result::Refused, "is a device or a pipe"},
    {"a link to a device",
     [](const QString& file) { return QFile::link(QStringLiteral("/dev/zero"), file); },
     Result::Refused, "is a device or a pipe"},
    {"a link to the null device",
     [](const QString& file) { return QFile::link(QStringLiteral("/dev/null"), file); },
     Result::Refused, "is a device or a pipe"},
    {"a page of random bytes",
     [](const QString& file) {
       QByteArray bytes(kPageSize, '\0');
       for (qint64 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
       return Write(file, bytes);
     },
     Result::AsksPassword},
    {"a text file",
     [](const QString& file) { return Write(file, "SQLite format 3 is not enough\n"); },
     Result::AsksPassword},
    {"a file of SQLite's header alone",
     [](const QString& file) { return Write(file, QByteArray("SQLite format 3\0\x20\x00", 18)); },
     Result::Refused, "is not a valid notebook file"},
    // An empty file is where a new notebook is made, as a dropped new name makes one.
    {"an empty file", [](const QString& file) { return Write(file, QByteArray()); }, Result::Opens},
    {"an unreadable notebook",
     [](const QString& file) {
       return MakeNotebook(file) && QFile::setPermissions(file, QFileDevice::WriteOwner);
     },
     Result::Refused, "no permission to read", true},
};

// What the run showed: the texts of its message boxes and the kinds of its other dialogs, each
// answered as a person who reads and closes it.
struct Outcome {
  QString failure = QStringLiteral("did not run");
  QStringList messages;
  QStringList dialogs;
  bool open = false;
  bool changed = false;
  bool goodOpens = false;
};

class DialogAnswers {
 public:
  explicit DialogAnswers(Outcome& outcome) : outcome_(outcome) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start();
  }

 private:
  void Answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = dynamic_cast<TTaskDialogForm*>(modal)) {
      outcome_.messages << box->MessageLabel->text();
      box->OkButton->click();
    } else if (auto* password = dynamic_cast<TGetPasswordDialog*>(modal)) {
      outcome_.dialogs << QStringLiteral("password");
      password->reject();
    } else if (auto* dialog = dynamic_cast<QDialog*>(modal)) {
      outcome_.dialogs << QString::fromLatin1(dialog->metaObject()->className());
      dialog->reject();
    }
  }

  Outcome& outcome_;
  QTimer timer_;
};

void OpenByMenu(const QString& file) {
  StringCommandArgs path(file);
  ExecuteCommand("Application.OpenNotebook", &path);
}

void Run(const Case& test, Road road, const QString& file, Outcome& outcome) {
  const QString good = QDir::current().absoluteFilePath(QStringLiteral("Good.knb"));
  if (!MakeNotebook(good) || !test.make(file)) {
    outcome.failure = QStringLiteral("the case's file was not made");
    return;
  }
  const bool regular = QFileInfo(file).isFile();
  const QByteArray before = regular ? Bytes(file) : QByteArray();
  {
    const DialogAnswers answers(outcome);
    // The start reads its command line here, as the program's own run does.
    ProgramSharedMain()->FormCreate();
    QApplication::processEvents();
    if (road == Road::FileOpen) OpenByMenu(file);
    QApplication::processEvents();
    OpenCoreSessions* sessions = GetOpenCoreSessions();
    if (sessions == nullptr) return;
    outcome.open = sessions->FindByFileName(file) != nullptr;
    outcome.changed = regular && Bytes(file) != before;
    OpenByMenu(good);
    QApplication::processEvents();
    outcome.goodOpens = sessions->FindByFileName(good) != nullptr;
  }
  outcome.failure.clear();
}

int RunCase(const Case& test, Road road) {
  // A case that hangs ends here by the alarm's signal.
  ::alarm(kCaseSeconds);
  QTemporaryDir folder;
  if (!PrepareProgramHome(folder.path())) return 2;
  const QString file = QDir(folder.path()).absoluteFilePath(QStringLiteral("Case.knb"));
  Outcome outcome;
  ProgramRegistry registry;
  RegisterProgram(registry);
  registry.SetRun([&] { Run(test, road, file, outcome); });
  QByteArray argument = QFile::encodeName(file);
  char program[] = "kestrin";
  char* argv[] = {program, argument.data(), nullptr};
  const int argc = road == Road::StartArgument ? 2 : 1;
  if (road == Road::FileOpen) argv[1] = nullptr;
  const int result = RunProgram(argc, argv, registry);
  // The folder and the pipe go with the temporary folder; a file without permissions too.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return RunReporting([&] {
    EXPECT_EQ(result, 0);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_TRUE(outcome.goodOpens) << "the program no longer opens a good notebook";
    const QString messages = outcome.messages.join(QStringLiteral(" | ")).replace(u'\n', u' ');
    switch (test.result) {
      case Result::Opens:
        EXPECT_TRUE(outcome.open);
        EXPECT_EQ(messages, QString());
        EXPECT_EQ(outcome.dialogs, QStringList());
        break;
      case Result::Refused:
        EXPECT_FALSE(outcome.open);
        EXPECT_FALSE(outcome.changed) << "the refused file was changed";
        EXPECT_EQ(outcome.messages.size(), 1) << messages.toStdString();
        EXPECT_TRUE(messages.contains(QStringLiteral("Case.knb"))) << messages.toStdString();
        EXPECT_TRUE(messages.contains(QString::fromUtf8(test.words))) << messages.toStdString();
        EXPECT_EQ(outcome.dialogs, QStringList());
        break;
      case Result::AsksPassword:
        EXPECT_FALSE(outcome.open);
        EXPECT_FALSE(outcome.changed) << "the refused file was changed";
        EXPECT_EQ(messages, QString());
        EXPECT_EQ(outcome.dialogs, QStringList{QStringLiteral("password")});
        break;
    }
  });
}

void RunCases(const Case* begin, const Case* end) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case* test = begin; test != end; ++test) {
    if (test->needsOrdinaryUser && ::geteuid() == 0) continue;
    for (const Road road : {Road::StartArgument, Road::FileOpen}) {
      SCOPED_TRACE(std::string(test->name) +
                   (road == Road::StartArgument ? ", as the start argument" : ", by File > Open"));
      EXPECT_EXIT(std::exit(RunCase(*test, road)), ::testing::ExitedWithCode(0), "");
    }
  }
}

TEST(DamagedNotebookProgramTest, ANotebookOfOtherTablesOpensOrIsRefusedInWordsAndKeptAsItWas) {
  RunCases(std::begin(kChangedSchemas), std::end(kChangedSchemas));
}

TEST(DamagedNotebookProgramTest, ANotebookOfDamagedPagesOpensOrIsRefusedInWordsAndKeptAsItWas) {
  RunCases(std::begin(kDamagedPages), std::end(kDamagedPages));
}

TEST(DamagedNotebookProgramTest, WhatIsNoNotebookFileIsRefusedInWordsWithoutReadingItThrough) {
  RunCases(std::begin(kOtherFiles), std::end(kOtherFiles));
}

}  // namespace damaged_notebook_program_test
}  // namespace Kestrin
