// The entity manager's import and export services: each operation runs one EntityImporter,
// made for the call, between this notebook and the other one.
#pragma once

#include "api/export_service.h"
#include "api/import_service.h"
#include "api/note_destination.h"

namespace KestrinCore {

// Pulls content from another open notebook into its own.
class ImportServiceImpl : public ImportService {
 public:
  // Not owned.
  explicit ImportServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  // Everything: attributes, forms, styles, tags, templates, user groups and sections with their
  // notes, rules and template perspectives.
  ErrorCode ImportEntities(EntityManager* source, ImportListener* listener) override;
  Fallible<Section>* ImportSection(EntityManager* source, const Uuid& sectionId,
                                   ImportListener* listener) override;
  // The listed notes with their descendants; a copy whose clone partners stayed behind leaves
  // its clone group.
  Fallible<Note>* ImportBranches(EntityManager* source, const Uuid& sectionId,
                                 const List<Uuid*>& noteIds, Note* target,
                                 NoteDestination destination, ImportListener* listener) override;
  // The listed notes alone.
  Fallible<Note>* ImportNotes(EntityManager* source, const Uuid& sectionId,
                              const List<Uuid*>& noteIds, Note* target, NoteDestination destination,
                              ImportListener* listener) override;

 private:
  Fallible<Note>* Import(EntityManager* source, const Uuid& sectionId, const List<Uuid*>& noteIds,
                         Note* target, NoteDestination destination, ImportListener* listener,
                         CopyDepth depth);

  EntityManager* entityManager_;
};

// Pushes its own notebook's content into another one, overwriting the built-in entities there.
class ExportServiceImpl : public ExportService {
 public:
  // Not owned.
  explicit ExportServiceImpl(EntityManager* entityManager) : entityManager_(entityManager) {}

  ErrorCode ExportToNotebook(EntityManager* target, const Uuid& sectionId,
                             ImportListener* listener) override;

 private:
  EntityManager* entityManager_;
};

}  // namespace KestrinCore
