// kestrin-bench-csv-import N NOTEBOOK: writes a delimited text file of N records with ten mapped
// columns (title, text, level and seven attributes), imports it into a new section of a new
// notebook the way the import command does, with the dialog confirmed as shown, and prints the
// time, records per second and the peak resident memory; then undoes the import as the Undo
// command does, in one transaction, and prints its time against the import's (aim: at most 2x).
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "api/attribute_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/system_attributes.h"
#include "api/unit_of_work.h"
#include "import/importers/csv_import.h"
#include "import/importers/import_frame.h"
#include "panes/note_list_columns.h"
#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session_impl.h"
#include "sessions/notebook_opening.h"
#include "sessions/notebook_session.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"

namespace {

// Finds the line that starts with the key and a colon and returns its number, which the kernel
// gives in kilobytes. For "VmHWM:   2048 kB" the text after the colon goes to stoll, which skips
// the blanks, stops at the unit and yields 2048. The result is -1 when no line has the key.
long long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  return -1;
}

// Wraps a CSV field in quotes and doubles the quotes inside, so a"b becomes "a""b"; commas and
// line breaks then stay part of the field.
QString Quoted(const QString& text) {
  return u'"' + QString(text).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  // Must be set before the QApplication is constructed, which picks its platform then; the
  // offscreen one needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3) {
    std::printf("usage: kestrin-bench-csv-import N NOTEBOOK\n");
    return 2;
  }
  // Text that is not a number gives 0, which is refused below together with a failed open.
  const int count = std::atoi(argv[1]);
  const QString file = QString::fromLocal8Bit(argv[2]);
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (count <= 0 || !opened || !opened->IsValid()) {
    std::printf("cannot open the notebook %s\n", argv[2]);
    return 1;
  }
  NotebookSession notebookSession;
  CoreSessionImpl session(1, file, opened->GetValue(), &notebookSession, false, {});
  KestrinCore::EntityManager& manager = *session.GetEntityManager();
  KestrinCore::Section* section =
      CreateSection(manager, GetUserRootSectionGroupId(), QStringLiteral("Imported records"),
                    KestrinCore::PerspectiveType::Tree, *GetNullUuid());
  manager.Flush();
  ImportFrame frame(&session, section->GetId(), KestrinCore::PerspectiveType::Tree);

  namespace S = SystemAttributeIndex;
  // The headers are the attributes' own display names, the same text the tree columns get, so the
  // dialog can match them by name. These eight become columns of the frame; text and level are
  // added to the header alone.
  QStringList names;
  for (const int index : {S::kTitle, S::kPriority, S::kSensitivity, S::kPercentCompleted, S::kIcon,
                          S::kUrl, S::kComment, S::kTags}) {
    const KestrinCore::Uuid& id = GetSystemAttributeId(index);
    const QString name =
        AttributeFacade(manager.GetAttributeRepository()->Find(id)).GetDisplayName();
    SetColumnAttribute(frame.tree.CreateColumn(name), id);
    names << name;
  }
  const QString level = AttributeFacade(manager.GetAttributeRepository()->Find(
                                            GetVirtualAttributeId(VirtualAttributeIndex::kLevel)))
                            .GetDisplayName();
  // The order of the two inserts matters: they give title, text, level and then the seven
  // attributes, the order in which each record's values are written below.
  names.insert(1, QStringLiteral(" (Text) "));
  names.insert(2, level);

  QTemporaryDir folder;
  const QString csv = folder.filePath(QStringLiteral("records.csv"));
  {
    // The block ends the file's life, and so flushes and closes it, before the import opens it.
    QFile out(csv);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    QStringList header;
    for (const QString& name : names) header << Quoted(name);
    out.write((header.join(u',') + QStringLiteral("\r\n")).toUtf8());
    for (int i = 0; i < count; ++i) {
      // Record 205 gets level 1, priority 1, sensitivity 1, 3 percent, icon 5 and tag5. The text
      // holds a comma and a line break, so the import has to handle quoted fields that span lines.
      // One arg call takes at most nine strings, so the tags go into %10 through a second call.
      const QString line =
          QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10\r\n")
              .arg(Quoted(QStringLiteral("Record %1").arg(i)),
                   Quoted(QStringLiteral("Text of record %1, with a comma\r\nand a second line")
                              .arg(i)),
                   QString::number(i % 4), QString::number(i % 3), QString::number(i % 4),
                   QString::number(i % 101), QString::number(i % 20),
                   QStringLiteral("https://example.com/%1").arg(i),
                   Quoted(QStringLiteral("Comment %1").arg(i)))
              .arg(Quoted(QStringLiteral("tag%1, common").arg(i % 10)));
      out.write(line.toUtf8());
    }
  }

  // The dialog maps every header by name; it is confirmed as soon as it shows.
  QTimer::singleShot(0, [] {
    // The timer cannot fire before an event loop runs, which here is the dialog's own. It fires
    // once, and the cast makes it do nothing when another window, or none, is modal.
    if (auto* dialog = dynamic_cast<TCsvImportDialog*>(QApplication::activeModalWidget()))
      dialog->OkButton->click();
  });
  // The clock starts after the file is written, so the figure covers reading, the dialog and the
  // import's transaction.
  const auto start = std::chrono::steady_clock::now();
  const ImportResult result = ImportCsvFile(frame, csv);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result != ImportResult::kCommitted) {
    std::printf("import result %d\n", static_cast<int>(result));
    return 1;
  }
  // Undo as the command runs it: the unit of work cleared, the step replayed in one transaction.
  KestrinCore::RevisionService* revisions = manager.GetRevisionService();
  if (!revisions->CanUndo()) {
    std::printf("the import left no step to undo\n");
    return 1;
  }
  const auto undoStart = std::chrono::steady_clock::now();
  if (!manager.IsTransaction()) manager.GetUnitOfWork()->Clear();
  // Declared outside the block so that the outcome outlives the transaction. The block also ends
  // before the clock is read, so the undo time includes the commit.
  bool undone = false;
  {
    ScopedTransaction transaction = ScopedTransaction::FromEntityManager(&manager);
    undone = revisions->UndoReporting(nullptr);
    if (undone) {
      transaction.Commit();
    } else {
      transaction.Abandon();
    }
  }
  const double undoSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - undoStart).count();
  // Comes before the check of the undo, so the options are released whether it ran or not.
  DestroyOptions();
  if (!undone) {
    std::printf("the undo did not run\n");
    return 1;
  }
  // The aim is only printed, not enforced: an import of 10 seconds with an undo of 25 shows 2.50x
  // and the program still returns 0.
  std::printf("records: %d\n", count);
  std::printf("seconds: %.2f\n", seconds);
  std::printf("records per second: %.1f\n", count / seconds);
  std::printf("undo seconds: %.2f, %.2fx the import (aim: at most 2x)\n", undoSeconds,
              undoSeconds / seconds);
  // VmHWM is the highest resident size since the process started, so it covers opening the
  // notebook and the undo as well as the import.
  std::printf("peak resident memory: %.1f MB\n",
              static_cast<double>(StatusKilobytes("VmHWM")) / 1024);
  return 0;
}
