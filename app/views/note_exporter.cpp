/*
 * Keeps one note exporter in a function-local static; setting another destroys the previous one,
 * and setting null leaves none.
 */
#include "views/note_exporter.h"

namespace Kestrin {
namespace {

std::unique_ptr<NoteExporter>& Installed() {
  static std::unique_ptr<NoteExporter> exporter;
  return exporter;
}

}  // namespace

void SetNoteExporter(std::unique_ptr<NoteExporter> exporter) { Installed() = std::move(exporter); }

NoteExporter* GetNoteExporter() { return Installed().get(); }

}  // namespace Kestrin
