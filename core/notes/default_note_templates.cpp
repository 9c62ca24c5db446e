/*
 * Creates the built-in note templates a notebook lacks and adds empty values to templates and
 * notes. A table holds one row per template; for each row the fixed id is looked up, and where no
 * note has it, one is appended under the outline's root and filled from the row. Filling sets the
 * title and the template's own values first and the empty values of its category last.
 */
#include "notes/default_note_templates.h"

#include <optional>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/form.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "attributes/attribute_tables.h"
#include "base/exceptions.h"
#include "base/string_impl.h"
#include "notes/outline_impl.h"
#include "schema/system_attributes.h"

namespace KestrinCore {

namespace {

// Indexes of the built-in templates and forms, and the catalogue's icons they show.
constexpr int32_t kBookmarkTemplate = 0;
constexpr int32_t kExternalDocumentTemplate = 1;
constexpr int32_t kNoteTemplate = 2;
constexpr int32_t kTaskTemplate = 3;
constexpr int32_t kBookmarkForm = 0;
constexpr int32_t kTaskForm = 1;
constexpr double kBookmarkIcon = 110;
constexpr double kExternalDocumentIcon = 157;
constexpr double kTaskIcon = 159;

// An empty optional means that Fill leaves that value unset on the note.
struct TemplateContent {
  int32_t index;
  const char* title;
  int32_t primaryAttribute;
  std::optional<int32_t> form;
  std::optional<double> icon;
  std::optional<AttributeCategory> category;
};

// The order of rows is the order in which the notes are appended. It is independent of the
// indexes, which pick the fixed ids: "Note" comes first with index 2.
const TemplateContent kTemplates[] = {
    {kNoteTemplate, "Note", SystemAttribute::NoteContent, {}, {}, {}},
    {kBookmarkTemplate, "Bookmark", SystemAttribute::Url, kBookmarkForm, kBookmarkIcon,
     AttributeCategory::Document},
    {kExternalDocumentTemplate,
     "External Document",
     SystemAttribute::ExternalContent,
     {},
     kExternalDocumentIcon,
     AttributeCategory::Document},
    {kTaskTemplate, "Task", SystemAttribute::NoteContent, kTaskForm, kTaskIcon,
     AttributeCategory::Task},
};

// Throws when the entity manager or its note repository is missing, so callers use the repository
// without a null check of their own.
EntityManager& EntityManagerOf(OutlineImpl& outline) {
  EntityManager* entityManager = outline.GetEntityManager();
  if (entityManager == nullptr || entityManager->GetNoteRepository() == nullptr) {
    throw InvalidOperationException();
  }
  return *entityManager;
}

void SetUuid(AttributeValueMap& values, int32_t index, const Uuid& id) {
  const DestroyingPtr<Value> value(CreateUuidValue(id));
  values.SetSystemValue(*value, index);
}

void Fill(Note& note, const TemplateContent& content, AttributeRepository* attributes) {
  const StringImpl title(content.title);
  note.SetTitle(title);
  AttributeValueMap& values = note.GetAttributeValueMap();
  const DestroyingPtr<Value> name(CreateTextValue(title));
  values.SetSystemValue(*name, SystemAttribute::TemplateName);
  SetUuid(values, SystemAttribute::PrimaryAttribute,
          GetSystemAttributeId(content.primaryAttribute));
  if (content.form) SetUuid(values, SystemAttribute::Form, GetSystemFormId(*content.form));
  if (content.icon) {
    const DestroyingPtr<Value> icon(CreateNumberValue(*content.icon));
    values.SetSystemValue(*icon, SystemAttribute::Icon);
  }
  // Comes last because it skips attributes that already have a value, so what was set above stays.
  // Without an attribute repository only the category's empty values are left out.
  if (content.category && attributes != nullptr) {
    AddMissingCategoryValues(note, *attributes, *content.category);
  }
}

}  // namespace

void CreateMissingDefaultNoteTemplates(OutlineImpl& outline) {
  EntityManager& entityManager = EntityManagerOf(outline);
  NoteRepository& notes = *entityManager.GetNoteRepository();
  for (const TemplateContent& content : kTemplates) {
    const Uuid& id = GetSystemTemplateId(content.index);
    // The id alone decides: a template that exists is not filled again, even if its title or
    // values have changed.
    if (notes.Find(id) != nullptr) continue;
    Note* note = outline.AppendChildWithId(*outline.GetRoot(), id);
    Fill(*note, content, entityManager.GetAttributeRepository());
  }
}

void AddMissingDefaultNoteTemplateValues(OutlineImpl& outline) {
  Note* task =
      EntityManagerOf(outline).GetNoteRepository()->Find(GetSystemTemplateId(kTaskTemplate));
  if (task == nullptr) return;
  task->GetAttributeValueMap().SetValue(*GetNullValue(ValueType::Number),
                                        GetSystemAttributeId(SystemAttribute::Recurring));
}

void AddMissingCategoryValues(Note& note, AttributeRepository& attributes,
                              AttributeCategory category) {
  const DestroyingPtr<DestroyableList<Attribute*>> list(
      attributes.GetByCategory(GetCategoryString(category)));
  // A null list is treated like a category without attributes.
  if (!list) return;
  AttributeValueMap& values = note.GetAttributeValueMap();
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const Attribute* attribute = list->Get(i);
    if (attribute->GetOrigin() != Origin::BuiltIn || values.HasValue(attribute->GetId())) {
      continue;
    }
    // The null value must be of the attribute's own type, so it is chosen anew for each attribute.
    values.SetValue(*GetNullValue(attribute->GetValueType()), attribute->GetId());
  }
}

}  // namespace KestrinCore
