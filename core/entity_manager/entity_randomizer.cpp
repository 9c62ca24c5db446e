/*
 * Re-keys rows kind by kind and then translates the ids inside the note markup. ReKey changes a
 * row through its mapper and records the old and new id in maps_; Translate, behind the Resolve
 * methods, reads the same maps while the markup is rewritten. The content pass therefore has to
 * come last, when each pair is known. The walk over sections and groups depends on rows found by
 * their parent's current id, so its order matters as well. Ids are gathered into vectors before
 * the rows they name are changed.
 */
#include "entity_manager/entity_randomizer.h"

#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/resource_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "api/system_perspectives.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/unit_of_work.h"
#include "attributes/attribute_mapper.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/vector_list.h"
#include "criteria/formatting_rule_mapper.h"
#include "forms/form_mapper.h"
#include "markup/nodus_entity_replacer.h"
#include "markup/note_nodus_visitor.h"
#include "notes/note_mapper.h"
#include "perspectives/perspective_mapper.h"
#include "resources/resource_mapper.h"
#include "schema/system_attributes.h"
#include "sections/notebook_mapper.h"
#include "sections/section_group_mapper.h"
#include "sections/section_mapper.h"
#include "storage/entity_id_setter.h"
#include "styles/text_style_mapper.h"
#include "tags/tag_mapper.h"

namespace KestrinCore {
namespace {

// The repositories take the origin as a plain integer.
constexpr int32_t kUserOrigin = static_cast<int32_t>(Origin::User);

// Finds the mapper for the type and checks that it really is an M. A missing mapper and one of
// another class both end in InvalidOperationException, because dynamic_cast gives null for either.
template <class M>
M& MapperOf(UnitOfWork& unitOfWork, EntityType type) {
  auto* mapper = dynamic_cast<M*>(unitOfWork.GetMapper(type));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

// The ids of a borrowed list, taken before any of them changes.
template <class T>
std::vector<PocoUuid> IdsOf(DestroyableList<T*>* list) {
  // Destroys the list itself on every way out. A null list counts as empty.
  DestroyingPtr<DestroyableList<T*>> owned(list);
  std::vector<PocoUuid> ids;
  if (!owned) return ids;
  // Copies the id, as the entity's own id is just a reference.
  for (int32_t i = 0; i < owned->GetCount(); ++i) ids.emplace_back(owned->Get(i)->GetId());
  return ids;
}

// Serves enumerators of entities as well as of plain ids. A null skip keeps all of them; otherwise
// ids for which it answers true are left out. The enumerator must not be null.
template <class E>
std::vector<PocoUuid> IdsOf(Enumerator<E>* enumerator, bool (*skip)(const Uuid&)) {
  DestroyingPtr<Enumerator<E>> each(enumerator);
  std::vector<PocoUuid> ids;
  while (each->MoveNext()) {
    // The spelled-out return type keeps this a reference; without it the lambda would return a
    // Uuid by value. The id is copied below, before the enumerator moves on.
    const Uuid& id = [&]() -> const Uuid& {
      if constexpr (std::is_same_v<E, const Uuid*>) {
        return *each->GetCurrent();
      } else {
        return each->GetCurrent()->GetId();
      }
    }();
    if (skip == nullptr || !skip(id)) ids.emplace_back(id);
  }
  return ids;
}

}  // namespace

EntityRandomizer::EntityRandomizer(EntityManager* entityManager, EntityIdSetter* idSetter,
                                   UnitOfWork* unitOfWork)
    : entityManager_(entityManager), idSetter_(idSetter), unitOfWork_(unitOfWork) {}

EntityRandomizer::~EntityRandomizer() = default;

// Changes the row first and records the pair afterwards, so a statement that fails leaves no
// mapping for a row that kept its old id.
const Uuid& EntityRandomizer::ReKey(IdMapKind kind, const Uuid& oldId) {
  const PocoUuid newId;
  UnitOfWork& unitOfWork = *unitOfWork_;
  switch (kind) {
    case IdMapKind::Attribute:
      MapperOf<AttributeMapper>(unitOfWork, EntityType::Attribute).ChangeAttributeId(oldId, newId);
      break;
    case IdMapKind::Form:
      MapperOf<FormMapper>(unitOfWork, EntityType::Form).ChangeFormId(oldId, newId);
      break;
    case IdMapKind::FormattingRule:
      MapperOf<FormattingRuleMapper>(unitOfWork, EntityType::FormattingRule).ChangeId(oldId, newId);
      break;
    case IdMapKind::Notebook:
      MapperOf<NotebookMapper>(unitOfWork, EntityType::Notebook).ChangeId(oldId, newId);
      break;
    case IdMapKind::Note:
      MapperOf<NoteMapper>(unitOfWork, EntityType::Note).ChangeNoteId(oldId, newId);
      break;
    case IdMapKind::Perspective:
      MapperOf<PerspectiveMapper>(unitOfWork, EntityType::Perspective).ChangeId(oldId, newId);
      break;
    case IdMapKind::Resource:
      MapperOf<ResourceMapper>(unitOfWork, EntityType::Resource).ChangeId(oldId, newId);
      break;
    case IdMapKind::SectionGroup:
      MapperOf<SectionGroupMapper>(unitOfWork, EntityType::SectionGroup).ChangeId(oldId, newId);
      break;
    case IdMapKind::Section:
      MapperOf<SectionMapper>(unitOfWork, EntityType::Section).ChangeId(oldId, newId);
      break;
    case IdMapKind::Tag:
      MapperOf<TagMapper>(unitOfWork, EntityType::Tag).ChangeId(oldId, newId);
      break;
    case IdMapKind::TextStyle:
      MapperOf<TextStyleMapper>(unitOfWork, EntityType::TextStyle).ChangeId(oldId, newId);
      break;
    case IdMapKind::CloneGroup:
      // A clone group is not re-keyed, so asking for it is a caller's mistake. It throws before a
      // pair is recorded.
      throw InvalidArgumentException();
  }
  maps_.AddIdMapping(kind, oldId, newId);
  // Answers the copy held by the maps; newId ends with this call, and a reference to it would
  // dangle.
  return maps_.MapId(kind, oldId);
}

void EntityRandomizer::RandomizeNotebook(Notebook* notebook) {
  // Both checks come before the first row is touched.
  if (notebook == nullptr) throw InvalidArgumentException();
  if (entityManager_->GetNoteService() == nullptr) throw InvalidOperationException();
  // The old id is copied, so it does not depend on the notebook object while the row changes.
  const PocoUuid notebookId(notebook->GetId());
  idSetter_->SetNotebookId(ReKey(IdMapKind::Notebook, notebookId));

  // The two root groups keep their ids; just what hangs below them is re-keyed.
  ReKeyGroup(GetUserRootSectionGroupId());
  ReKeyGroup(GetDeletedItemsSectionGroupId());

  for (const PocoUuid& id :
       IdsOf(entityManager_->GetAttributeRepository()->GetByOrigin(kUserOrigin))) {
    ReKey(IdMapKind::Attribute, id);
  }
  for (const PocoUuid& id : IdsOf(entityManager_->GetFormRepository()->GetByOrigin(kUserOrigin))) {
    ReKey(IdMapKind::Form, id);
  }
  // Tags and text styles are taken without an origin filter, unlike attributes, forms and
  // formatting rules, where built-in rows are left out.
  for (const PocoUuid& id : IdsOf(entityManager_->GetTagRepository()->GetAll())) {
    ReKey(IdMapKind::Tag, id);
  }
  for (const PocoUuid& id : IdsOf(entityManager_->GetTextStyleRepository()->GetAll())) {
    ReKey(IdMapKind::TextStyle, id);
  }
  for (const PocoUuid& id :
       IdsOf(entityManager_->GetFormattingRuleRepository()->GetByOrigin(kUserOrigin))) {
    ReKey(IdMapKind::FormattingRule, id);
  }
  // The templates section keeps its own id, but its perspectives can be the user's and are handled
  // here.
  ReKeySectionPerspectives(GetTemplatesSectionId());
  // Enumerators read while rows change could meet a re-keyed row again: the ids come first.
  for (const PocoUuid& id :
       IdsOf(entityManager_->GetResourceRepository()->GetResourceIds(), nullptr)) {
    ReKey(IdMapKind::Resource, id);
  }
  for (const PocoUuid& id :
       IdsOf(entityManager_->GetNoteRepository()->GetAllNotes(), &IsSystemTemplateId)) {
    ReKey(IdMapKind::Note, id);
  }
  // Markup can name any kind of entity. Run earlier, it would meet ids not yet in the maps and
  // leave them as they are, pointing to rows that later change.
  RewriteNoteContent();
}

void EntityRandomizer::ReKeyGroup(const Uuid& groupId) {
  for (const PocoUuid& sectionId :
       IdsOf(entityManager_->GetSectionRepository()->GetSectionsOfGroup(groupId))) {
    // Comes before the section is re-keyed, because the perspectives are looked up by the
    // section's present id. It also comes before the system check, so user perspectives of a
    // built-in section get new ids too.
    ReKeySectionPerspectives(sectionId);
    if (IsSystemSection(sectionId)) continue;
    // ReKey runs first as an argument; the outline is then moved from the old id to the new one.
    idSetter_->ChangeOutlineId(sectionId, ReKey(IdMapKind::Section, sectionId));
  }
  for (const PocoUuid& childId :
       IdsOf(entityManager_->GetSectionGroupRepository()->GetChildren(groupId))) {
    // Leaves out the built-in group together with everything below it, as the recursion is skipped
    // too.
    if (IsSystemSectionGroup(childId)) continue;
    // Its sections and sub-groups followed it through the cascading keys.
    const PocoUuid newId(ReKey(IdMapKind::SectionGroup, childId));
    // Must use the new id: the children now refer to it, and the old one would find none. It is a
    // copy, so it does not rely on the maps, which grow during the recursion.
    ReKeyGroup(newId);
  }
}

void EntityRandomizer::ReKeySectionPerspectives(const Uuid& sectionId) {
  for (const PocoUuid& id :
       IdsOf(entityManager_->GetPerspectiveRepository()->FindBySection(sectionId))) {
    if (!IsSystemPerspective(id)) ReKey(IdMapKind::Perspective, id);
  }
}

void EntityRandomizer::RewriteNoteContent() {
  NoteService* notes = entityManager_->GetNoteService();
  // Every note as it is now, loaded under its new id; the pass may write while it walks.
  VectorList<Note*, NoReleasePolicy> all;
  DestroyingPtr<Enumerator<Note*>> each(entityManager_->GetNoteRepository()->GetAllNotes());
  while (each->MoveNext()) all.Add(each->GetCurrent());
  // Walks the collected list and not the repository. The list does not own the notes and has to
  // live longer than this enumerator, hence the order of declaration.
  DestroyingPtr<Enumerator<Note*>> walk(all.GetEnumerator());
  const Uuid& contentId = GetSystemAttributeId(SystemAttribute::NoteContent);
  // The replacer asks this object for each id it meets, which leads back to Translate.
  NodusEntityReplacer replacer(*this);
  NoteEnumeratorNodusVisitor(notes, &contentId, walk.get()).Visit(replacer);
}

// The maps answer a null id for an unknown one, and then the given id is returned: a link to a
// built-in entity stays as it was. In that case the result is the caller's own reference and lasts
// no longer than the argument.
const Uuid& EntityRandomizer::Translate(IdMapKind kind, const Uuid& id) const {
  const Uuid& mapped = maps_.MapId(kind, id);
  return mapped.IsNull() ? id : mapped;
}

// Each kind has its own lookup, so an id is translated only as the kind of entity the markup says
// it is.
const Uuid& EntityRandomizer::ResolveAttributeId(const Uuid& id) {
  return Translate(IdMapKind::Attribute, id);
}
const Uuid& EntityRandomizer::ResolveFormId(const Uuid& id) {
  return Translate(IdMapKind::Form, id);
}
const Uuid& EntityRandomizer::ResolveFormattingRuleId(const Uuid& id) {
  return Translate(IdMapKind::FormattingRule, id);
}
const Uuid& EntityRandomizer::ResolveNoteId(const Uuid& id) {
  return Translate(IdMapKind::Note, id);
}
const Uuid& EntityRandomizer::ResolvePerspectiveId(const Uuid& id) {
  return Translate(IdMapKind::Perspective, id);
}
const Uuid& EntityRandomizer::ResolveResourceId(const Uuid& id) {
  return Translate(IdMapKind::Resource, id);
}
const Uuid& EntityRandomizer::ResolveSectionGroupId(const Uuid& id) {
  return Translate(IdMapKind::SectionGroup, id);
}
const Uuid& EntityRandomizer::ResolveSectionId(const Uuid& id) {
  return Translate(IdMapKind::Section, id);
}
const Uuid& EntityRandomizer::ResolveTagId(const Uuid& id) { return Translate(IdMapKind::Tag, id); }

}  // namespace KestrinCore
