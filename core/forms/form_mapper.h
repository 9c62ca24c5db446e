// The data mapper of forms: every statement on the form and form_field tables. A form's fields
// are rows numbered from 1 in field order; a field without an attribute has a NULL attribute_id.
#pragma once

#include <cstdint>
#include <string>

#include "base/release_policy.h"
#include "base/vector_list.h"
#include "forms/form_impl.h"
#include "storage/abstract_mapper.h"

namespace KestrinCore {

class Form;
class FormRepository;
class String;

using FormList = VectorList<Form*, NoReleasePolicy>;

class FormMapper : public AbstractMapper {
 public:
  static constexpr const char* kColumns = "id, title, origin";

  // Not owned. The repository listens to every form the mapper loads; null for none.
  FormMapper(Poco::Data::Session& session, UnitOfWork& unitOfWork, FormRepository* repository)
      : AbstractMapper(session, unitOfWork), repository_(repository) {}

  EntityType GetEntityType() const override { return EntityType::Form; }
  void Insert(Entity* entity) override;
  // Rewrites every field row and the title; the origin never changes.
  void Update(Entity* entity) override;
  // The field rows go with it by the cascade.
  void Delete(Entity* entity) override;
  Entity* Load(const Uuid& id) override;
  Entity* CreateFromRow(const Uuid& id, Poco::Data::RecordSet& rows) override;

  void InsertFormFields(const Form& form);
  void DeleteFormFields(const Form& form);
  void LoadFormFields(const Uuid& formId, FormFieldList& fields);
  // New lists ordered by title that borrow their forms; forms with pending changes are left
  // out.
  FormList* SelectForms(const std::string& condition);
  FormList* FindAll();
  FormList* FindByOrigin(int32_t origin);
  // Titles compare case-insensitively.
  Form* FindByTitle(const String& title);
  bool IsTitleUnique(const String& title);
  int32_t CountByOrigin(int32_t origin);
  // Works on the rows alone: the form row, through the cascade its field rows, and the notes'
  // "Form" values that name it.
  void ChangeFormId(const Uuid& oldId, const Uuid& newId);

 private:
  FormRepository* repository_;
};

// What the notebook randomizer calls for each user form.
void ChangeFormId(FormMapper& mapper, const Uuid& oldId, const Uuid& newId);

}  // namespace KestrinCore
