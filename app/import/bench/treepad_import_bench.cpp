// kestrin-bench-treepad-import N NOTEBOOK: writes a TreePad file of N RTF nodes (levels 0 to 3,
// links between them, properties), imports it into a new section of the notebook through the
// TreePad importer and its transaction, and prints the time and the peak resident memory.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "import/importers/import_test_frame.h"
#include "import/importers/treepad_import.h"
#include "import/rich_doc_reader.h"
#include "settings/options.h"

namespace {

// Generates a TreePad file, imports it and times the import. main first sets up what the importer
// needs: options, the notebook, a session with an RTF reader, and a committed section for the
// import frame to point at. The text from TreePadText is written beside the notebook before the
// clock starts, and the file is removed after the import whatever the result.
long long StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1));
  }
  // Reached when the status file cannot be read or has no such line; main would then print -0.0
  // MB.
  return -1;
}

QByteArray TreePadText(int count) {
  QByteArray text = "<Treepad version 4.0>\r\n";
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(i);
    // A node's id is its index, so a link can name a node that comes later in the file. Levels run
    // 0, 1, 2, 3 and start again: nodes 0 to 3 go one level deeper each time, and node 4 is back
    // at the top.
    text += "dt=RTF\r\nid=" + n +
            "\r\nnft=1;FF;C;0;Arial\r\ndtcr=20240102-030405\r\n<node>\r\nNode " + n + "\r\n" +
            QByteArray::number(i % 4) + "\r\n";
    // The word link is shown underlined and the target after it is hidden text, until \plain
    // resets both. The remainder keeps the target an existing id: with 10 nodes, node 9 links to
    // 16 % 10 = 6; with 7 nodes each one links to itself.
    text +=
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil Tahoma;}}{\\colortbl "
        ";\\red0\\green0\\blue0;}"
        "\\pard\\plain\\f1\\fs20\\cf0 Text of node " +
        n +
        " with \\b bold\\b0  words and a "
        "\\plain\\f1\\fs20\\cf0\\ul\\uldb link\\plain\\f1\\fs20\\cf0\\v idnode://" +
        QByteArray::number((i + 7) % count) + "\\plain\\f1\\fs20\\cf0  to another node.\\par\r\n";
    for (int p = 0; p < 8; ++p)
      text +=
          "\\pard\\plain\\f1\\fs20\\cf0 A paragraph of ordinary text that fills the node a "
          "little.\\par\r\n";
    text += "}\r\n<end node> 5P9i0s8y19Z\r\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Kestrin;
  // Qt chooses its platform when the application object is built, so this has to come first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 3 || std::atoi(argv[1]) <= 0) {
    std::printf("usage: kestrin-bench-treepad-import N NOTEBOOK\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const QString file = QString::fromLocal8Bit(argv[2]);
  CreateOptions();
  FallibleEntityManagerPtr opened = OpenEntityManager(file);
  if (!opened || !opened->IsValid()) {
    std::printf("cannot open the notebook %s\n", argv[2]);
    return 1;
  }
  // Declared before the session, which is given its address, so that it is destroyed after the
  // session.
  NotebookSession notebookSession;
  // The nodes' RTF read by the engine, as in the program.
  NotebookServiceMakers services;
  services.richDocuments = std::make_shared<RichDocReader>();
  CoreSessionImpl session(1, file, opened->GetValue(), &notebookSession, false, ProgressFactory(),
                          services);
  KestrinCore::EntityManager* manager = session.GetEntityManager();
  AutoUuid sectionId;
  {
    // The block ends this transaction before the import runs its own. The section's id is declared
    // outside it because the frame needs it later.
    ScopedTransaction transaction(&session);
    sectionId =
        AutoUuid(CreateSection(*manager, GetUserRootSectionGroupId(), QStringLiteral("TreePad"),
                               KestrinCore::PerspectiveType::Tree, *GetNullUuid())
                     ->GetId());
    transaction.Commit();
  }
  const QString hjt = file + QStringLiteral(".hjt");
  QFile out(hjt);
  if (!out.open(QIODevice::WriteOnly) || out.write(TreePadText(count)) < 0) return 1;
  // QFile buffers what it writes, so the file has to be closed before the importer opens the same
  // path.
  out.close();

  ImportFrame frame(&session, sectionId.Get(), KestrinCore::PerspectiveType::Tree);
  const auto start = std::chrono::steady_clock::now();
  const ImportResult result = ImportTreePadFile(frame, hjt);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  QFile::remove(hjt);
  DestroyOptions();
  if (result != ImportResult::kCommitted) {
    std::printf("import failed: %d\n", static_cast<int>(result));
    return 1;
  }
  std::printf("nodes: %d\n", count);
  std::printf("seconds: %.2f\n", seconds);
  std::printf("nodes per second: %.1f\n", count / seconds);
  std::printf("peak resident memory: %.1f MB\n",
              static_cast<double>(StatusKilobytes("VmHWM")) / 1024);
  return 0;
}
