// kestrin-bench-folder-import N [NOTEBOOK]: writes a folder of N files (text, Markdown and HTML
// pages that link to each other, a hundred to a sub-folder) beside the notebook, imports it
// into a new section through the folder importer's transaction with the note importers the
// program's start installs, and prints the time, files per second and the peak resident
// memory. Without NOTEBOOK a new one in a temporary folder is used. Every progress text is
// printed as it comes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "import/bench/import_bench_support.h"
#include "import/import_registration.h"
#include "import/importers/folder_import.h"
#include "settings/options.h"

namespace {

constexpr int kFilesPerFolder = 100;

QString FolderOf(int file) {
  return QStringLiteral("part%1").arg(file / kFilesPerFolder, 3, 10, QLatin1Char('0'));
}

QString NameOf(int file) {
  const char* extension = file % 10 == 0 ? "html" : file % 10 == 5 ? "md" : "txt";
  return QStringLiteral("file%1.%2")
      .arg(file, 5, 10, QLatin1Char('0'))
      .arg(QLatin1String(extension));
}

QByteArray ContentOf(int file) {
  const QByteArray n = QByteArray::number(file);
  QByteArray words;
  for (int p = 0; p < 6; ++p)
    words += "Line " + QByteArray::number(p) + " of file " + n + " with some ordinary words.\n";
  if (file % 10 == 5) return "# File " + n + "\n\n" + words + "\n- first\n- second\n";
  if (file % 10 != 0) return words;
  // A page links to the page before it, across folders too.
  QByteArray link;
  if (file >= 10) {
    const int previous = file - 10;
    const QString target =
        FolderOf(previous) == FolderOf(file)
            ? NameOf(previous)
            : QStringLiteral("../") + FolderOf(previous) + u'/' + NameOf(previous);
    link = "<p><a href=\"" + target.toUtf8() + "\">previous page</a></p>";
  }
  return "<html><head><title>Page " + n + "</title></head><body><h1>Page " + n + "</h1><p>" +
         words + "</p>" + link + "</body></html>";
}

bool WriteFolder(const QString& root, int count) {
  for (int i = 0; i < count; ++i) {
    const QString folder = root + u'/' + FolderOf(i);
    if (i % kFilesPerFolder == 0 && !QDir().mkpath(folder)) return false;
    QFile file(folder + u'/' + NameOf(i));
    const QByteArray content = ContentOf(i);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if ((argc != 2 && argc != 3) || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-folder-import N [NOTEBOOK]\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  QTemporaryDir temporary;
  const QString file = argc == 3 ? QString::fromLocal8Bit(argv[2])
                                 : temporary.filePath(QStringLiteral("folder.knb"));
  CreateOptions();
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  BenchNotebook notebook;
  if (!notebook.Open(file, QStringLiteral("Folder"))) {
    std::printf("cannot open the notebook %s\n", file.toLocal8Bit().constData());
    return 1;
  }
  const QString root = file + QStringLiteral(".files");
  QDir(root).removeRecursively();
  if (!WriteFolder(root, count)) {
    std::printf("cannot write the folder %s\n", root.toLocal8Bit().constData());
    return 1;
  }
  std::printf("notes before the import: %u\n", notebook.CountNotes());
  std::fflush(stdout);

  const auto start = std::chrono::steady_clock::now();
  const ImportResult result = ImportFromFolder(notebook.Frame(), root);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QDir(root).removeRecursively();
  DestroyOptions();
  if (result != ImportResult::kCommitted) {
    std::printf("import failed: %d\n", static_cast<int>(result));
    return 1;
  }
  PrintImportFigures("files", count, seconds);
  return 0;
}
