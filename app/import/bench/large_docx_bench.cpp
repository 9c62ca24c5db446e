// kestrin-bench-large-docx [MB ...]: for each size (40 and 250 when none is given) a small Word
// file whose document part unpacks to that many megabytes of one-word paragraphs, imported into
// a note of a new notebook as Insert > Note from File imports it, each size in a process of its
// own (the file is written before, by the parent). Prints the packed size, the seconds, the
// import's result and the peak resident memory.
#include <zip.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "import/bench/import_bench_support.h"
#include "import/import_registration.h"
#include "sessions/core_session_impl.h"
#include "sessions/note_file_import.h"
#include "sessions/notebook_opening.h"
#include "settings/options.h"

namespace {

// Measures what importing a Word file of one repeated paragraph costs in time and memory. The
// parent builds each file with WriteDocx and starts this same program with --one and the file's
// path; RunOne then opens a fresh notebook, adds a note and times the import into it. Peak memory
// is a high-water mark that does not fall, so in a shared process a size run after a larger one
// would show the larger one's peak.
constexpr char kParagraph[] = "<w:p><w:r><w:t>word</w:t></w:r></w:p>";

bool WriteDocx(const QString& path, qint64 megabytes) {
  QByteArray document =
      "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
      "wordprocessingml/2006/main\"><w:body>";
  const QByteArray paragraph(kParagraph);
  // The shift turns megabytes into bytes and the division rounds down to whole paragraphs: 40
  // gives 41943040 / 37 = 1133595 paragraphs, 25 bytes short of 40 MB.
  document += paragraph.repeated((megabytes << 20) / paragraph.size());
  document += "</w:body></w:document>";
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  // The last 0 leaves the buffer with this function. libzip reads it while zip_close writes the
  // archive, so document has to live until then.
  zip_source_t* source = zip_source_buffer(archive, document.constData(), document.size(), 0);
  if (!source || zip_file_add(archive, "word/document.xml", source, 0) < 0) {
    zip_discard(archive);
    return false;
  }
  return zip_close(archive) == 0;
}

int RunOne(int argc, char** argv, const QString& docx) {
  using namespace Kestrin;
  // The caller passes 1 as argc, so Qt sees the program's name but not --one or the path.
  QApplication application(argc, argv);
  QTemporaryDir folder;
  CreateOptions();
  ProgramRegistry registry;
  RegisterImport(registry);
  registry.RunStartUp();
  NoteImportServices* imports = NotebookServiceMakersOf(registry).noteImports.get();
  BenchNotebook notebook;
  const QString file = folder.filePath(QStringLiteral("large.knb"));
  if (imports == nullptr || !notebook.Open(file, QStringLiteral("Large"))) {
    std::printf("cannot open the notebook %s\n", qPrintable(file));
    return 1;
  }
  ImportFrame& frame = notebook.Frame();
  KestrinCore::EntityManager& manager = *frame.GetEntityManager();
  const NoteFacade note(AddTopLevelNote(manager, frame.GetSectionId()), &manager);
  // Taken after start-up and the opening of the notebook, so the later figure minus this one is
  // how far the import raised the peak.
  const double before = PeakResidentMegabytes();
  FileImportResult result;
  const auto start = std::chrono::steady_clock::now();
  const NoteImportResult imported =
      ImportFileIntoNote(imports, note, file, docx, true, true, result);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "packed file: %.1f KB\nseconds: %.2f\nresult: %s\n"
      "note content: %.1f MB\npeak resident memory before: %.1f MB\n"
      "peak resident memory: %.1f MB\n",
      QFileInfo(docx).size() / 1024.0, seconds,
      imported == NoteImportResult::kImported ? "imported"
      : result.textTooBig                     ? "refused as too large for a note"
                                              : "not imported",
      note.GetContentUtf8().size() / 1048576.0, before, PeakResidentMegabytes());
  std::fflush(stdout);
  registry.RunShutDown();
  DestroyOptions();
  // A refused or failed import still returns 0, as its outcome is one of the printed figures.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 3 && QByteArray(argv[1]) == "--one")
    return RunOne(1, argv, QString::fromLocal8Bit(argv[2]));
  QStringList sizes;
  for (int i = 1; i < argc; ++i) sizes << QString::fromLocal8Bit(argv[i]);
  if (sizes.isEmpty()) sizes << QStringLiteral("40") << QStringLiteral("250");
  int status = 0;
  const QTemporaryDir folder;
  for (const QString& size : sizes) {
    const QString docx = folder.filePath(size + QStringLiteral("MB.docx"));
    // Text that is no number converts to 0 and stops the run here. Sizes are checked as their turn
    // comes, so earlier ones have already been measured.
    if (size.toLongLong() <= 0 || !WriteDocx(docx, size.toLongLong())) {
      std::printf("usage: kestrin-bench-large-docx [MB ...]\n");
      return 2;
    }
    std::printf("document part: %s MB\n", qPrintable(size));
    // The child writes to the same output, so the heading has to leave this process's buffer
    // before the child starts.
    std::fflush(stdout);
    QProcess one;
    one.setProcessChannelMode(QProcess::ForwardedChannels);
    one.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), docx});
    // -1 waits without a time limit. A failed child sets the exit status, and the sizes after it
    // still run.
    if (!one.waitForFinished(-1) || one.exitCode() != 0) status = 1;
    std::printf("\n");
  }
  return status;
}
