// kestrin-bench-section-export N FILE: writes one HTML file of N generated notes through the
// section exporter and prints the seconds it took and the peak memory.
#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "editor/rich_styles.h"
#include "export/bench/bench_notes.h"
#include "export/section_exporter.h"
#include "settings/options.h"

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
  int status = 0;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    TreeList tree;
    MakeBenchNotes(*manager, tree, count);
    const auto start = std::chrono::steady_clock::now();
    try {
      const auto exporter =
          CreateSectionExporter({manager.get(), file}, 0, &tree, StandardStyleSheet(), {}, nullptr,
                                nullptr, SectionExportOptions());
      if (!exporter->SaveHtml(target)) status = 1;
    } catch (const std::exception& error) {
      std::printf("failed: %s\n", error.what());
      status = 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("notes: %d\nseconds: %.2f\nnotes per second: %.1f\npeak memory kB: %ld\n", count,
                seconds, count / seconds, PeakMemoryKb());
    tree.Clear();
  }
  DestroyOptions();
  return status;
}
