// kestrin-bench-site-export N FOLDER: writes a web site of N generated notes into FOLDER with the
// program's progress and prints the seconds it took, the longest the event loop waited meanwhile
// and the peak memory.
#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "base/file_locations.h"
#include "base/program_resources.h"
#include "commands/bench/loop_gap_meter.h"
#include "commands/progress_indicators.h"
#include "export/bench/bench_notes.h"
#include "export/web_site_generator.h"
#include "sessions/node_iterator.h"
#include "settings/options.h"

// Generates a notebook and a tree list, then times the making of a whole web site from them. The
// resource package has to be opened before the generator runs, because the site template comes
// from it. A failed export still prints its figures and ends with exit code 1, as does a notebook
// that cannot be made; bad arguments give 2.
int main(int argc, char** argv) {
  using namespace Kestrin;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-site-export N FOLDER\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  QTemporaryDir notebookFolder;
  const QString file = notebookFolder.filePath(QStringLiteral("Site.knb"));
  // The site template is in the resource package beside the program.
  InitializeAppFolders(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("..")));
  // Depends on the folders set just above. A missing package does not stop the run, but the
  // figures then describe a site of empty pages.
  if (!OpenProgramResources()) std::printf("warning: no resource package, pages stay empty\n");
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) {
    std::printf("cannot make the notebook %s\n", qPrintable(file));
    return 1;
  }
  // Lives outside the block, so it can be returned after the tree and the manager are destroyed.
  int status = 0;
  {
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(opened->GetValue());
    TreeList tree;
    MakeBenchNotes(*manager, tree, count);
    const auto start = std::chrono::steady_clock::now();
    // Made after the clock has started, so building the iterator is part of the measured time. The
    // generator gets a plain pointer to it, so the iterator has to outlive the call to Generate.
    const auto notes = CreateNodeIterator(&tree, NodeIteratorKind::kAllNodes);
    const LoopGapMeter gaps;
    try {
      // The generator is a temporary that is destroyed at the end of this statement, before the
      // clock and the meter are read. Failure is noticed only through an exception.
      CreateWebSiteGenerator(WebSiteSource{manager.get(), file, &tree, true}, notes.get(), folder,
                             QStringLiteral("Bench site"), QString(), nullptr,
                             &NewTurningProgressIndicator)
          ->Generate();
    } catch (const std::exception& error) {
      std::printf("failed: %s\n", error.what());
      status = 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "notes: %d\nseconds: %.2f\nnotes per second: %.1f\n"
        "longest event loop gap ms: %lld (goal <= %lld)\npeak memory kB: %ld\n",
        count, seconds, count / seconds, static_cast<long long>(gaps.LongestGapMs()),
        static_cast<long long>(kLoopGapGoalMs), PeakMemoryKb());
    tree.Clear();
  }
  DestroyOptions();
  // Runs whether or not the package could be opened, and after the options are destroyed, the
  // reverse of the order in which the two were set up.
  CloseProgramResources();
  return status;
}
