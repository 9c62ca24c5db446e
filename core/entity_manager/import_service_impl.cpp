/*
 * Copies notebook content between two entity managers, in either direction, by driving an
 * EntityImporter through a fixed order of steps: copy the entities, let PostProcessImportedNotes
 * finish the notes, and tell the listener only once the result is Success. The import methods
 * write into entityManager_, while the export swaps the two managers and writes into its target. A
 * null source or target comes back as InvalidArgument before any importer exists, and an exception
 * leaves through the handler of the public method, which passes on that operation's name.
 */
#include "entity_manager/import_service_impl.h"

#include "api/entity_manager.h"
#include "api/note.h"
#include "api/section.h"
#include "api/uuid.h"
#include "base/boundary_guard.h"
#include "base/fallible_impl.h"
#include "entity_manager/entity_importer.h"

namespace KestrinCore {
namespace {

// What every later step may refer to, copied first.
void ImportDefinitions(EntityImporter& importer) {
  importer.ImportAttributes();
  importer.ImportForms();
  importer.ImportTextStyles();
  importer.ImportTags();
  importer.ImportNoteTemplates();
}

}  // namespace

ErrorCode ImportServiceImpl::ImportEntities(EntityManager* source, ImportListener* listener) try {
  // Declared inside the function's try block, so the scope has already ended when the handler
  // below runs.
  const InterfaceScope interfaceScope;
  if (source == nullptr) return ErrorCode::InvalidArgument;
  EntityImporter importer(source, entityManager_);
  importer.SetImportListener(listener);
  ImportDefinitions(importer);
  importer.ImportUserSectionGroupsAndSections();
  importer.ImportFormattingRules();
  importer.ImportTemplatePerspectives();
  const ErrorCode result = importer.PostProcessImportedNotes();
  if (result == ErrorCode::Success && listener != nullptr) listener->ImportFinished();
  return result;
} catch (...) {
  // The handler returns no value, so this call has to leave by throwing. The text is the name that
  // the log line for the failure starts with.
  GuardInterfaceFailure("ImportService::ImportEntities");
}

Fallible<Section>* ImportServiceImpl::ImportSection(EntityManager* source, const Uuid& sectionId,
                                                    ImportListener* listener) try {
  const InterfaceScope interfaceScope;
  if (source == nullptr) return new FallibleImpl<Section>(ErrorCode::InvalidArgument);
  EntityImporter importer(source, entityManager_);
  importer.SetImportListener(listener);
  Section* section = importer.ImportUserSection(sectionId);
  const ErrorCode result = importer.PostProcessImportedNotes();
  // The caller gets either an error code or the section, so the pointer is dropped when the
  // post-processing fails, and the listener is not told of an end.
  if (result != ErrorCode::Success) return new FallibleImpl<Section>(result);
  if (listener != nullptr) listener->ImportFinished();
  return new FallibleImpl<Section>(section);
} catch (...) {
  GuardInterfaceFailure("ImportService::ImportSection");
}

Fallible<Note>* ImportServiceImpl::Import(EntityManager* source, const Uuid& sectionId,
                                          const List<Uuid*>& noteIds, Note* target,
                                          NoteDestination destination, ImportListener* listener,
                                          CopyDepth depth) {
  // An empty list is refused like a null source. There is no try block here because both callers
  // have one, which keeps a failure under the name of the operation that was called.
  if (source == nullptr || noteIds.IsEmpty()) {
    return new FallibleImpl<Note>(ErrorCode::InvalidArgument);
  }
  EntityImporter importer(source, entityManager_);
  importer.SetImportListener(listener);
  Note* first = importer.ImportBranches(sectionId, noteIds, target, destination, depth);
  ErrorCode result = importer.PostProcessImportedNotes();
  if (result == ErrorCode::Success) {
    // Cleaning and flushing run only after successful post-processing, and the flush then decides
    // the result. If post-processing returns an error, that same code skips both steps and reaches
    // the caller instead of the first note.
    importer.CleanAfterImport();
    result = entityManager_->Flush();
  }
  if (result != ErrorCode::Success) return new FallibleImpl<Note>(result);
  if (listener != nullptr) listener->ImportFinished();
  return new FallibleImpl<Note>(first);
}

Fallible<Note>* ImportServiceImpl::ImportBranches(EntityManager* source, const Uuid& sectionId,
                                                  const List<Uuid*>& noteIds, Note* target,
                                                  NoteDestination destination,
                                                  ImportListener* listener) try {
  const InterfaceScope interfaceScope;
  return Import(source, sectionId, noteIds, target, destination, listener,
                CopyDepth::WithDescendants);
} catch (...) {
  GuardInterfaceFailure("ImportService::ImportBranches");
}

Fallible<Note>* ImportServiceImpl::ImportNotes(EntityManager* source, const Uuid& sectionId,
                                               const List<Uuid*>& noteIds, Note* target,
                                               NoteDestination destination,
                                               ImportListener* listener) try {
  const InterfaceScope interfaceScope;
  return Import(source, sectionId, noteIds, target, destination, listener, CopyDepth::NoteOnly);
} catch (...) {
  GuardInterfaceFailure("ImportService::ImportNotes");
}

ErrorCode ExportServiceImpl::ExportToNotebook(EntityManager* target, const Uuid& sectionId,
                                              ImportListener* listener) try {
  const InterfaceScope interfaceScope;
  if (target == nullptr) return ErrorCode::InvalidArgument;
  // The importer takes the source first and the destination second, so this notebook is the one
  // read here.
  EntityImporter importer(entityManager_, target);
  // Set before the first definition is copied, so that the mode holds for the definitions as well
  // as for the sections.
  importer.SetImportMode(EntityImportMode::Overwrite);
  importer.SetImportListener(listener);
  ImportDefinitions(importer);
  // A null section id stands for the whole notebook: all user sections are exported, otherwise
  // just the one named.
  if (sectionId.IsNull()) {
    importer.ImportUserSections();
  } else {
    importer.ImportUserSection(sectionId);
  }
  ErrorCode result = importer.PostProcessImportedNotes();
  if (result != ErrorCode::Success) return result;
  importer.UpdateNotebookAttributes();
  // The listener hears of the end only after the target has flushed, so a failed flush is returned
  // without ImportFinished.
  result = target->Flush();
  if (result == ErrorCode::Success && listener != nullptr) listener->ImportFinished();
  return result;
} catch (...) {
  GuardInterfaceFailure("ExportService::ExportToNotebook");
}

}  // namespace KestrinCore
