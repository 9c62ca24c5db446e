// kestrin-bench-section-export N FILE: writes one file of N generated notes through the section
// exporter, HTML, text, RTF or Word as the file's extension says, with the program's progress,
// and prints the seconds it took, the longest the event loop waited meanwhile and the peak
// memory before and after it.
#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "commands/bench/loop_gap_meter.h"
#include "commands/progress_indicators.h"
#include "editor/rich_styles.h"
#include "export/bench/bench_notes.h"
#include "export/section_exporter.h"
#include "settings/options.h"

// Generates a notebook and a matching tree list, then times a single export of all its notes into
// one file. The format follows the file's extension, and the figures are printed even when the
// export fails. The exit code is 2 for bad arguments, 1 when the notebook cannot be made or the
// export fails, and 0 otherwise.
int main(int argc, char** argv) {
  using namespace Kestrin;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-section-export N FILE\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString target = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  QTemporaryDir notebookFolder;
  const QString file = notebookFolder.filePath(QStringLiteral("Section.knb"));
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) {
    std::printf("cannot make the notebook %s\n", qPrintable(file));
    return 1;
  }
  // Declared outside the block, whose end destroys the tree and the manager, so both are gone
  // before the options are.
  int status = 0;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    TreeList tree;
    MakeBenchNotes(*manager, tree, count);
    // Read before the export, since the peak never falls. The difference from the later reading is
    // what the export added on top; equal figures mean that it stayed below the notebook's own
    // peak.
    const long notebookPeak = PeakMemoryKb();
    // Lower case, so "Notes.DOCX" is written as Word. An extension that matches none of the three
    // below, or a missing one, gives HTML.
    const QString kind = QFileInfo(target).suffix().toLower();
    const auto start = std::chrono::steady_clock::now();
    const LoopGapMeter gaps;
    try {
      // The exporter lives only inside the try block, so the time measured below includes its
      // destruction.
      const auto exporter = CreateSectionExporter(
          {manager.get(), file, {}}, NodeIteratorKind::kAllNodes, &tree, StandardStyleSheet(), {},
          nullptr, [] { return NewDefaultCancelableProgressIndicator(); }, SectionExportOptions());
      bool saved = false;
      if (kind == QLatin1String("txt"))
        saved = exporter->SaveText(target);
      else if (kind == QLatin1String("rtf"))
        saved = exporter->SaveRtf(target);
      else if (kind == QLatin1String("docx"))
        saved = exporter->SaveDocx(target);
      else
        saved = exporter->SaveHtml(target);
      // An export can fail without an exception; a false result sets the exit code but prints no
      // message of its own.
      if (!saved) status = 1;
    } catch (const std::exception& error) {
      std::printf("failed: %s\n", error.what());
      status = 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "format: %s\nnotes: %d\nseconds: %.2f\nnotes per second: %.1f\n"
        "longest event loop gap ms: %lld (goal <= %lld)\n"
        "peak memory kB with the notebook: %ld\npeak memory kB: %ld\n",
        qPrintable(kind), count, seconds, count / seconds,
        static_cast<long long>(gaps.LongestGapMs()), static_cast<long long>(kLoopGapGoalMs),
        notebookPeak, PeakMemoryKb());
    // Empties the rows while the manager still exists.
    tree.Clear();
  }
  DestroyOptions();
  return status;
}
