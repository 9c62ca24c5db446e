// Imports arbitrary bytes as a TreePad file (its text, or the ".tpd" archive its first bytes
// name) into a section of an in-memory notebook, the way the import command does. A protected
// file's password dialog is answered once with a password and then cancelled, so that both the
// decryption of the nodes and the way out run.
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QTimer>
#include <cstddef>
#include <cstdint>

#include "commands/password_dialog.h"
#include "import/importers/fuzz/fuzz_notebook.h"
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzProgram(argc, argv);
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
