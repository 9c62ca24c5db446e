/*
 * Reads and writes the resources behind a note's attachment values, and takes notes out of clone
 * groups that have no other member. The reading methods and SetAttributeText find the current
 * resources through one helper, which turns a note's value into resource ids; the repository then
 * turns the ids into resources. Changes to notes and resources are left pending for the entity
 * manager's next Flush. Only the clone group operation flushes, and it does so before its query.
 */
#include "entity_manager/content_note_service.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/entity_manager.h"
#include "api/exceptions.h"
#include "api/large_object.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/unit_of_work.h"
#include "api/value.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "notes/note_mapper.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

// Extension given to the resources that SetAttributeText creates.
constexpr const char* kContentExtension = "nodus";

// The resource ids of the note's value for an attachment attribute, in value order.
std::vector<PocoUuid> ResourceIdsOf(EntityManager& manager, const Note& note,
                                    const Uuid& attributeId, bool singleOnly) {
  std::vector<PocoUuid> ids;
  const Value* value = note.GetAttributeValueMap().GetValue(attributeId);
  if (value == nullptr || value->IsNull()) return ids;
  const Attribute* attribute = manager.GetAttributeRepository()->Find(attributeId);
  if (attribute == nullptr || attribute->GetType() != AttributeType::Attachment) return ids;
  // A caller that wants a single resource gets nothing for a multi-file attribute, even if the
  // value happens to hold just one id.
  if (singleOnly) {
    const auto* attachment = dynamic_cast<const AttachmentAttribute*>(attribute);
    if (attachment != nullptr && attachment->IsMultiFile()) return ids;
  }
  // A value can hold one id or a collection. Both forms are read here, because SetAttributeText
  // stores a collection even for a single resource.
  if (const auto* one = dynamic_cast<const ResourceValue*>(value)) {
    if (one->GetValue() != nullptr) ids.emplace_back(*one->GetValue());
  } else if (const auto* many = dynamic_cast<const ResourceCollectionValue*>(value)) {
    DestroyingPtr<Enumerator<Uuid*>> each(many->GetValue().GetEnumerator());
    while (each->MoveNext()) {
      if (each->GetCurrent() != nullptr) ids.emplace_back(*each->GetCurrent());
    }
  }
  return ids;
}

}  // namespace

NoteService* ContentNoteService::Of(EntityManager& entityManager,
                                    std::unique_ptr<ContentNoteService>& standIn) {
  if (NoteService* own = entityManager.GetNoteService()) return own;
  if (!standIn) standIn = std::make_unique<ContentNoteService>(&entityManager);
  return standIn.get();
}

// Throwing means no value of R is ever made, so the same body serves void, references and
// pointers.
template <class R>
R ContentNoteService::Unsupported() {
  throw NotImplementedException();
}

Resource* ContentNoteService::GetResource(const Note* note, const Uuid& attributeId) {
  if (note == nullptr) return nullptr;
  const std::vector<PocoUuid> ids = ResourceIdsOf(*entityManager_, *note, attributeId, true);
  return ids.empty() ? nullptr : entityManager_->GetResourceRepository()->Find(ids.front());
}

DestroyableCollection<Resource*>* ContentNoteService::GetResources(const Note* note,
                                                                   const Uuid& attributeId) {
  // The set does not release its members: the caller destroys the set, while the resources stay
  // with the repository. Ids the repository does not find are left out.
  auto found = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  if (note == nullptr) return found.release();
  for (const PocoUuid& id : ResourceIdsOf(*entityManager_, *note, attributeId, false)) {
    if (Resource* resource = entityManager_->GetResourceRepository()->Find(id)) {
      found->Add(resource);
    }
  }
  return found.release();
}

String* ContentNoteService::GetAttributeText(const Note* note, const Uuid& attributeId) {
  Resource* resource = GetResource(note, attributeId);
  if (resource == nullptr) return new StringImpl();
  const LargeObject& data = resource->GetData();
  const auto* bytes = reinterpret_cast<const char*>(data.GetData());
  // Built from pointer and size, so zero bytes within the content are kept.
  return new StringImpl(bytes == nullptr ? std::string() : std::string(bytes, data.GetSize()));
}

void ContentNoteService::SetAttributeText(Note* note, const String& text,
                                          const Uuid& attributeId) {
  if (note == nullptr) throw InvalidArgumentException();
  ResourceRepository* resources = entityManager_->GetResourceRepository();
  const std::string bytes(text.c_str(), text.GetSize());
  Resource* current = GetResource(note, attributeId);
  // An empty text means detach: the value goes first, so the note no longer refers to the resource
  // when that is removed.
  if (current != nullptr && bytes.empty()) {
    note->GetAttributeValueMap().RemoveValue(attributeId);
    resources->Remove(current);
    return;
  }
  const PocoLargeObject data(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (current != nullptr) {
    const LargeObject& old = current->GetData();
    // Sizes are compared first, so std::equal never reads past the old data. Equal content is not
    // set again.
    const bool same = old.GetSize() == bytes.size() &&
                      (bytes.empty() || std::equal(bytes.begin(), bytes.end(),
                                                   reinterpret_cast<const char*>(old.GetData())));
    if (!same) current->SetData(data);
    return;
  }
  // No resource and no text: nothing is created for an empty content.
  if (bytes.empty()) return;
  Resource* made = CreateResource(StringImpl(), StringImpl(kContentExtension), StringImpl(), data);
  if (made == nullptr) throw std::bad_alloc();
  resources->Add(made);
  // This set owns the id allocated for it and destroys it on leaving the function.
  SetCollection<Uuid*, DestroyReleasePolicy> ids;
  ids.Add(new PocoUuid(made->GetId()));
  DestroyingPtr<Value> value(CreateResourceCollectionValue(ids));
  note->GetAttributeValueMap().SetValue(*value, attributeId);
}

void ContentNoteService::DissolveSingleMemberCloneGroups() {
  // The mapper's query comes after the flush so that it sees pending clone group changes. A failed
  // write stops here, before any note is changed.
  const ErrorCode written = entityManager_->Flush();
  if (written != ErrorCode::Success) throw CommitFailedException(written);
  auto* mapper =
      dynamic_cast<NoteMapper*>(entityManager_->GetUnitOfWork()->GetMapper(EntityType::Note));
  if (mapper == nullptr) throw InvalidOperationException();
  for (const std::string& id : mapper->GetNotesWithUnsharedCloneGroup()) {
    if (Note* note = entityManager_->GetNoteRepository()->Find(PocoUuid(id))) {
      // A null id means no clone group. No flush follows, so the caller has to write this change.
      note->SetCloneGroupId(NullUuid());
    }
  }
}

}  // namespace KestrinCore
