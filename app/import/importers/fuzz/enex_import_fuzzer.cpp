// Imports arbitrary bytes as an ENEX export into a section of an in-memory notebook, the way the
// import command does: every note, tag, resource and link that the reader takes from the file
// goes through the notebook.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "import/importers/enex_import.h"
#include "import/importers/fuzz/fuzz_notebook.h"

using namespace Kestrin;

namespace {
FuzzNotebook* notebook = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  InitializeFuzzProgram(argc, argv);
  notebook = new FuzzNotebook();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = notebook->Write(
      QStringLiteral("export.enex"),
      QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  RunGuarded([&path] { (void)ImportEnexFile(notebook->Next(), path); });
  return 0;
}
