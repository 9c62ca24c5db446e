/*
 * Owns the one program-wide set of import services: installing a set destroys the previous one, so
 * pointers lent out earlier become invalid.
 */
#include "sessions/note_importers.h"

namespace Kestrin {
namespace {

std::unique_ptr<NoteImportServices>& InstalledServices() {
  static std::unique_ptr<NoteImportServices> services;
  return services;
}

}  // namespace

void InstallNoteImportServices(std::unique_ptr<NoteImportServices> services) {
  InstalledServices() = std::move(services);
}

NoteImportServices* GetNoteImportServices() { return InstalledServices().get(); }

}  // namespace Kestrin
