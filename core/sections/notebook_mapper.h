// The data mapper of the notebook row: every statement on table notebook. The row's title is
// written empty when the row is made and is never read or updated; the program names a notebook
// after its file.
#pragma once

#include "sections/deferred_template_references.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class Notebook;

class NotebookMapper : public AbstractMapper {
 public:
  NotebookMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork);

  EntityType GetEntityType() const override { return EntityType::Notebook; }
  void Insert(Entity* entity) override;
  void Update(Entity* entity) override;
  // A notebook row is never deleted: raises NotImplementedException.
  void Delete(Entity* entity) override;
  void AfterWrite() override;
  // Rewrites the row's id at once; rows that refer to it follow through their foreign keys.
  void ChangeId(const Uuid& oldId, const Uuid& newId);
  Entity* Load(const Uuid& id) override;
  // A stored colour above 16 reads as 16; a negative one fails the conversion and the load.
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

 private:
  DeferredTemplateReferences templates_;
};

// The notebook of the file, or null for an empty table. With several rows, whichever the
// database returns first.
Notebook* LoadNotebookRow(NotebookMapper& mapper);
// Rewrites the row's id at once; the loaded entity keeps its id until the caller changes it.
void ChangeNotebookId(NotebookMapper& mapper, const Uuid& oldId, const Uuid& newId);

}  // namespace KestrinCore
