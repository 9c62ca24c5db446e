// Imports arbitrary bytes as a TreePad file (its text, or the ".tpd" archive its first bytes
// name) into a section of an in-memory notebook, the way the import command does. A protected
// file's password dialog is answered once with a password and then cancelled, so that both the
// decryption of the nodes and the way out run.
//
// With KESTRIN_FUZZ_SEEDS set to a folder, it writes a ".tpd" archive there, as the tests write
// them, and ends; the text seeds come from the fuzz script.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "commands/password_dialog.h"
#include "import/importers/fuzz/fuzz_notebook.h"
#include "import/importers/tpd_test_support.h"
#include "import/importers/treepad_import.h"

using namespace Kestrin;

namespace {

class PasswordAnswerer : public QObject {
 public:
  void Reset() { answers_ = 0; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = dynamic_cast<TGetPasswordDialog*>(object);
    if (dialog && event->type() == QEvent::Show) {
      QTimer::singleShot(0, dialog, [this, dialog] {
        if (answers_++ > 0) {
          dialog->reject();
          return;
        }
        dialog->PasswordEdit->setText(QStringLiteral("fuzz"));
        dialog->OkButton->click();
      });
    }
    return false;
  }

 private:
  int answers_ = 0;
};

FuzzNotebook* notebook = nullptr;
PasswordAnswerer* answerer = nullptr;

void WriteSeeds(const QString& folder) {
  using namespace TpdWriter;
  constexpr uint32_t kTop = 0xFFFFFFFF;
  const QByteArray tree =
      "<Treepad version 4.0>\r\ndt=RTF\r\nid=1\r\n<node>\r\nA\r\n0\r\n{\\rtf1 text "
      "{\\pict\\pngblip 89504e47}\\par}\r\n<end node> 5P9i0s8y19Z\r\n<node>\r\nB\r\n1\r\n"
      "plain\r\n<end node> 5P9i0s8y19Z\r\n";
  const QByteArray archive =
      Archive(2048, {{"TreePad", kTop, true, {}},
                     {"Tree.HJT", 0, false, Pack({tree.left(30), tree.mid(30)})},
                     {"images", 0, true, {}},
                     {"p.png", 2, false, Pack({"picture"})}});
  QDir().mkpath(folder);
  QFile file(folder + QStringLiteral("/seed-tpd"));
  if (file.open(QIODevice::WriteOnly)) file.write(archive);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzProgram(argc, argv, WriteSeeds);
  notebook = new FuzzNotebook();
  answerer = new PasswordAnswerer();
  qApp->installEventFilter(answerer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = notebook->Write(
      QStringLiteral("pad.hjt"),
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  answerer->Reset();
  RunGuarded([&path] { (void)ImportTreePadFile(notebook->Next(), path); });
  return 0;
}
