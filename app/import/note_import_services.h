// The program's import services for the note functions of an open notebook: the memory
// estimates and the picture importer of this folder, and the text importer once one is
// installed here. Installed at start-up, removed at shut-down.
#pragma once

#include <functional>
#include <memory>

#include "base/program_registry.h"
#include "sessions/note_importers.h"

namespace Kestrin {

using NoteTextImporterFactory = std::function<std::unique_ptr<NoteTextImporter>(
    const NoteFacade& note, const QString& baseLocation)>;

// The maker of the text importers the services hand out; without one they hand out none.
void SetNoteTextImporterFactory(NoteTextImporterFactory factory);

// A picture stored in the note as a content resource and shown at the end of its content.
// PictureImportResult codes; the picture is kept in its own format (a QImage as PNG).
int ImportGraphicIntoNote(const NoteFacade& note, const QImage& image, const QString& name);
int ImportPictureFileIntoNote(const NoteFacade& note, const QString& path);

void RegisterNoteImportServices(ProgramRegistry& registry);

}  // namespace Kestrin
