/*
 * Carries out the note operations that reach past a note's own values: attachments and markup,
 * clone groups, tags and list items, templates, formatting and filter sessions. A note's value map
 * holds ids, which the resource and tag repositories turn into objects. Writing markup goes
 * through StoreContent, then a flush, then the markup passes, which get this service and may call
 * back into it; passesRunningOn_ keeps them from starting over on the same note. The clone group
 * queries read stored rows through the mapper, so pending changes are flushed before them.
 * Exceptions that reach an interface method go to GuardInterfaceFailure, while expected refusals
 * come back as error codes, nulls or empty results.
 */
#include "notes/note_service_impl.h"

#include <string>
#include <utility>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/character_formatting.h"
#include "api/criteria.h"
#include "api/digests.h"
#include "api/entity_limits.h"
#include "api/entity_manager.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/large_object.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_group_repository.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/text_stats.h"
#include "api/values.h"
#include "base/boundary_guard.h"
#include "base/exceptions.h"
#include "base/fallible_impl.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/text_utilities.h"
#include "base/vector_list.h"
#include "criteria/note_criteria_services.h"
#include "markup/nodus_text_stats_extractor.h"
#include "markup/note_nodus_visitor.h"
#include "notes/note_mapper.h"
#include "notes/note_markup_passes.h"
#include "notes/note_values_copier.h"
#include "schema/system_attributes.h"
#include "schema/system_sections.h"
#include "search/note_result_factories.h"
#include "storage/poco_large_object.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {
namespace {

using IdSet = SetCollection<Uuid*, DestroyReleasePolicy>;
using IdList = VectorList<Uuid*, DestroyReleasePolicy>;

// The extension of the resource that holds a note's markup.
constexpr const char* kContentExtension = "nodus";
// The system note template a section falls back to when nobody chose one.
constexpr int32_t kFallbackTemplateIndex = 2;

const Uuid& SystemId(int32_t index) { return GetSystemAttributeId(index); }

// Compares the id values, so two separate objects holding the same id count as equal.
bool SameId(const Uuid& a, const Uuid& b) { return PocoValueOf(a) == PocoValueOf(b); }

// The ids a resource value or resource-collection value holds, in its order.
std::vector<PocoUuid> ResourceIdsOf(const Value* value) {
  std::vector<PocoUuid> ids;
  // An absent value, a null value and a value of another type all end as an empty list, so callers
  // need no type test of their own.
  if (value == nullptr || value->IsNull()) return ids;
  if (value->GetValueType() == ValueType::Resource) {
    if (const Uuid* id = static_cast<const ResourceValue*>(value)->GetValue())
      ids.emplace_back(*id);
  } else if (value->GetValueType() == ValueType::ResourceCollection) {
    // The ids are copied out, so the returned list stays usable after the note's value has been
    // replaced.
    const auto& items = static_cast<const ResourceCollectionValue*>(value)->GetValue();
    DestroyingPtr<Enumerator<Uuid*>> each(items.GetEnumerator());
    while (each->MoveNext()) {
      if (const Uuid* id = each->GetCurrent()) ids.emplace_back(*id);
    }
  }
  return ids;
}

// Covers the single and the collection form alike, since ResourceIdsOf turns both into one list.
bool HoldsResource(const Value* value, const Uuid& resourceId) {
  for (const PocoUuid& id : ResourceIdsOf(value)) {
    if (SameId(id, resourceId)) return true;
  }
  return false;
}

// A true result also proves that the value is a TagCollectionValue. RemoveTag relies on this for
// its unchecked cast, so the type test has to stay here.
bool HoldsTag(const Value* value, const Uuid& tagId) {
  if (value == nullptr || value->GetValueType() != ValueType::TagCollection) return false;
  const auto& items = static_cast<const TagCollectionValue*>(value)->GetValue();
  DestroyingPtr<Enumerator<Uuid*>> each(items.GetEnumerator());
  while (each->MoveNext()) {
    if (const Uuid* id = each->GetCurrent(); id != nullptr && SameId(*id, tagId)) return true;
  }
  return false;
}

// The caller owns the result. Where it is dereferenced directly inside a SetValue call, the
// temporary lives until the end of that statement.
DestroyingPtr<Value> OneResourceCollection(const Uuid& resourceId) {
  IdSet ids;
  ids.Add(new PocoUuid(resourceId));
  return DestroyingPtr<Value>(CreateResourceCollectionValue(ids));
}

// Single-resource attachment attributes hold one id in a collection value, as every attachment
// attribute does.
bool TakesSeveral(const Attribute& attribute) {
  // An attribute that is not an AttachmentAttribute counts as taking one resource.
  const auto* attachment = dynamic_cast<const AttachmentAttribute*>(&attribute);
  return attachment != nullptr && attachment->IsMultiFile();
}

// A note without an outline yields the null id, so callers can go on to compare or look up without
// testing for the outline.
const Uuid& SectionOf(const Note& note) {
  const Outline* outline = note.GetOutline();
  return outline != nullptr ? outline->GetSectionId() : NullUuid();
}

}  // namespace

// Criteria and results are addresses of slots, not the objects themselves. Each is tested when it
// is used, so a slot may be filled after this service has been built.
NoteServiceImpl::NoteServiceImpl(EntityManager* entityManager,
                                 const std::unique_ptr<NoteCriteriaServices>* criteria,
                                 const std::unique_ptr<NoteResultFactories>* results)
    : entityManager_(entityManager), criteria_(criteria), results_(results) {
  // Work() reads entityManager_, which the initializer list has already set, and throws without a
  // unit of work. The unit of work must therefore exist before this service is created.
  Work().AddListener(UnitOfWorkEvent::ChangesWritten, this);
  Work().AddListener(UnitOfWorkEvent::Cleared, this);
}

// The unit of work has to be there still when this service goes: Work() throws without one, and an
// exception leaving a destructor ends the program.
NoteServiceImpl::~NoteServiceImpl() {
  Work().RemoveListener(UnitOfWorkEvent::ChangesWritten, this);
  Work().RemoveListener(UnitOfWorkEvent::Cleared, this);
}

void NoteServiceImpl::OnUnitOfWorkEvent(UnitOfWorkEvent event) try {
  const InterfaceScope interfaceScope;
  if (event != UnitOfWorkEvent::ChangesWritten && event != UnitOfWorkEvent::Cleared) return;
  // Once changes are written or dropped, section rules fetched earlier may no longer match the
  // notebook. Forgetting them makes the next GetFormatting work from current ones.
  if (criteria_ != nullptr && *criteria_) (*criteria_)->ForgetSectionRules();
} catch (...) {
  GuardInterfaceFailure("NoteService::OnUnitOfWorkEvent");
}

// Turns a missing unit of work into an exception, so callers can use the reference without a test.
UnitOfWork& NoteServiceImpl::Work() const {
  UnitOfWork* work = entityManager_->GetUnitOfWork();
  if (work == nullptr) throw InvalidOperationException();
  return *work;
}

NoteMapper& NoteServiceImpl::Mapper() const {
  // The cast gives null both for a missing mapper and for one of another class, so the single test
  // below covers both.
  auto* mapper = dynamic_cast<NoteMapper*>(Work().GetMapper(EntityType::Note));
  if (mapper == nullptr) throw InvalidOperationException();
  return *mapper;
}

// For callers that cannot go on with unwritten changes. The exception carries the error code;
// Attach and DetachResource call Flush themselves because they handle a failure on the spot.
void NoteServiceImpl::FlushOrThrow() {
  const ErrorCode result = entityManager_->Flush();
  if (result != ErrorCode::Success) throw CommitFailedException(result);
}

ResourceRepository& NoteServiceImpl::Resources() const {
  ResourceRepository* resources = entityManager_->GetResourceRepository();
  if (resources == nullptr) throw InvalidOperationException();
  return *resources;
}

// Gives the same null for a missing repository, an unknown id and an attribute of another type.
// Callers use it as their check that an attribute fits the operation before they touch the value.
const Attribute* NoteServiceImpl::FindAttribute(const Uuid& attributeId, AttributeType type) const {
  AttributeRepository* attributes = entityManager_->GetAttributeRepository();
  if (attributes == nullptr) return nullptr;
  const Attribute* attribute = attributes->Find(attributeId);
  return attribute != nullptr && attribute->GetType() == type ? attribute : nullptr;
}

// Resources.

uint32_t NoteServiceImpl::GetAttachmentsSize(const Note* note) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr) return 0;
  // The sum runs in 64 bits and is capped at the end. Sizes of 3,000,000,000 and 2,000,000,000
  // give 4,294,967,295, where a 32-bit sum would wrap to 705,032,704 and slip under a limit.
  uint64_t total = 0;
  DestroyingPtr<Enumerator<AttributeValue*>> each(note->GetAttributeValueMap().GetEnumerator());
  while (each->MoveNext()) {
    const AttributeValue* item = each->GetCurrent();
    // Attributes for a single attachment are counted as well when they store their id in a
    // collection. A resource held under two attributes counts twice, as each attribute is resolved
    // on its own.
    if (item->GetValue().GetValueType() != ValueType::ResourceCollection) continue;
    DestroyingPtr<DestroyableCollection<Resource*>> resources(
        GetResources(note, item->GetAttributeId()));
    DestroyingPtr<Enumerator<Resource*>> resource(resources->GetEnumerator());
    while (resource->MoveNext()) total += resource->GetCurrent()->GetDataSize();
  }
  // Sizes are counted in 32 bits everywhere; a total beyond that is past every limit anyway.
  return total > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(total);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetAttachmentsSize");
}

bool NoteServiceImpl::IsNoteDeleted(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  NoteRepository* notes = entityManager_->GetNoteRepository();
  const Note* note = notes != nullptr ? notes->Find(noteId) : nullptr;
  // A note that cannot be found is reported as not deleted, so false does not prove that the note
  // exists.
  if (note == nullptr) return false;
  const Uuid& sectionId = SectionOf(*note);
  // A note counts as deleted in two ways: it lies directly in the deleted notes section, or the
  // section it lies in has itself been deleted.
  if (SameId(sectionId, DeletedNotesSectionId())) return true;
  SectionService* sections = entityManager_->GetSectionService();
  return sections != nullptr && sections->IsSectionDeleted(sectionId);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsNoteDeleted");
}

bool NoteServiceImpl::IsResourceAttached(const Note* note, const Uuid& resourceId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr) return false;
  // Just these two system attributes are searched. The markup resource under NoteContent, or a
  // resource under some other attachment attribute, does not count as attached here.
  const AttributeValueMap& values = note->GetAttributeValueMap();
  return HoldsResource(values.GetSystemValue(SystemAttribute::ExternalContent), resourceId) ||
         HoldsResource(values.GetSystemValue(SystemAttribute::Attachments), resourceId);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsResourceAttached");
}

Resource* NoteServiceImpl::GetResource(const Note* note, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr) return nullptr;
  const Value* value = note->GetAttributeValueMap().GetValue(attributeId);
  if (value == nullptr) return nullptr;
  const Attribute* attribute = FindAttribute(attributeId, AttributeType::Attachment);
  // An attribute that takes several files gives null even when it holds exactly one; GetResources
  // is the call for those.
  if (attribute == nullptr || TakesSeveral(*attribute)) return nullptr;
  const std::vector<PocoUuid> ids = ResourceIdsOf(value);
  return ids.empty() ? nullptr : Resources().Find(ids.front());
} catch (...) {
  GuardInterfaceFailure("NoteService::GetResource");
}

DestroyableCollection<Resource*>* NoteServiceImpl::GetResources(const Note* note,
                                                                const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // The set does not release its members, so the caller destroys the collection and leaves the
  // resources alone. The result is never null, and GetAttachmentsSize uses it without a test.
  auto found = std::make_unique<SetCollection<Resource*, NoReleasePolicy>>();
  if (note == nullptr || FindAttribute(attributeId, AttributeType::Attachment) == nullptr) {
    return found.release();
  }
  for (const PocoUuid& id : ResourceIdsOf(note->GetAttributeValueMap().GetValue(attributeId))) {
    // An id whose resource cannot be found is skipped, so the result can be smaller than the
    // stored value.
    if (Resource* resource = Resources().Find(id)) found->Add(resource);
  }
  return found.release();
} catch (...) {
  GuardInterfaceFailure("NoteService::GetResources");
}

ErrorCode NoteServiceImpl::AttachResource(Note* note, Resource* resource,
                                          const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  return Attach(note, resource, attributeId, true);
} catch (...) {
  GuardInterfaceFailure("NoteService::AttachResource");
}

ErrorCode NoteServiceImpl::Attach(Note* note, Resource* resource, const Uuid& attributeId,
                                  bool checkSize) {
  // Ours until the repository takes it.
  DestroyingPtr<Resource> owned(resource);
  // Until the resource is released to the repository, every return destroys it. After a refusal
  // such as NoteTooLarge the caller must not use its pointer again.
  if (note == nullptr || resource == nullptr) return ErrorCode::InvalidArgument;
  // Pending resource changes are written before the note is touched. If that fails, the note keeps
  // its values and the new resource is destroyed.
  if (Work().HasChanges(EntityType::Resource)) {
    const ErrorCode flushed = entityManager_->Flush();
    if (flushed != ErrorCode::Success) return flushed;
  }
  const Attribute* attribute = FindAttribute(attributeId, AttributeType::Attachment);
  if (attribute == nullptr) return ErrorCode::InvalidArgument;

  // This total still includes whatever the attribute holds now, which is why the single-file path
  // below takes the previous size off again.
  const uint64_t total = GetAttachmentsSize(note);
  const uint64_t limit = entityManager_->GetLimits()->GetMaxNoteSize();
  const uint64_t size = resource->GetDataSize();
  AttributeValueMap& values = note->GetAttributeValueMap();
  const Value* current = values.GetValue(attributeId);
  // A copy of the id, taken while the resource is still owned here, so nothing after the hand-over
  // to the repository has to read the resource.
  const PocoUuid resourceId(resource->GetId());

  if (TakesSeveral(*attribute)) {
    // Tests whether total plus size passes the limit without adding them. The first half keeps
    // limit - size from wrapping below zero. With a limit of 100 and a total of 70, size 30 leaves
    // 70 and is accepted, while size 31 leaves 69 and is refused.
    if (checkSize && (size > limit || limit - size < total)) return ErrorCode::NoteTooLarge;
    Resources().Add(owned.release());
    // Only an existing collection is extended. With no value, or a value of another type, the
    // attribute starts a new collection holding just this id.
    if (current != nullptr && current->GetValueType() == ValueType::ResourceCollection) {
      DestroyingPtr<Value> more(
          static_cast<const ResourceCollectionValue*>(current)->CloneWith(resourceId));
      values.SetValue(*more, attributeId);
    } else {
      values.SetValue(*OneResourceCollection(resourceId), attributeId);
    }
    return ErrorCode::Success;
  }

  // Looked up before SetValue overwrites the id, since afterwards the note no longer leads to the
  // resource being replaced.
  Resource* previous = GetResource(note, attributeId);
  const uint64_t previousSize = previous != nullptr ? previous->GetDataSize() : 0;
  // What the note weighs without the resource being replaced. With a limit of 100, a total of 70
  // and a previous size of 50 this is 20, so the new resource may have up to 80. The clamp to 0
  // matters because a previous resource held in a single value is not part of the total, and the
  // unsigned subtraction would wrap.
  const uint64_t reduced = previousSize > total ? 0 : total - previousSize;
  if (checkSize && (size > limit || limit - size < reduced)) return ErrorCode::NoteTooLarge;
  Resources().Add(owned.release());
  values.SetValue(*OneResourceCollection(resourceId), attributeId);
  // Written before the reference test, which reads stored values: the note's old reference would
  // otherwise still count. On failure the code is returned with the new value already set on the
  // note and the previous resource left in place.
  const ErrorCode flushed = entityManager_->Flush();
  if (flushed != ErrorCode::Success) return flushed;
  // Members of a clone group share their content resource, so the replaced one goes only when
  // nothing refers to it any more.
  if (previous != nullptr && !Resources().IsReferenced(previous)) Resources().Remove(previous);
  return ErrorCode::Success;
}

void NoteServiceImpl::DetachResource(Note* note, Resource* resource, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || resource == nullptr) return;
  if (FindAttribute(attributeId, AttributeType::Attachment) == nullptr) return;
  AttributeValueMap& values = note->GetAttributeValueMap();
  const Value* current = values.GetValue(attributeId);
  if (current == nullptr) return;
  const PocoUuid resourceId(resource->GetId());
  if (current->GetValueType() == ValueType::ResourceCollection) {
    DestroyingPtr<Value> fewer(
        static_cast<const ResourceCollectionValue*>(current)->CloneWithout(resourceId));
    // When nothing is left the attribute loses its value altogether, so that a note without
    // attachments does not carry a null collection.
    if (fewer->IsNull()) {
      values.RemoveValue(attributeId);
    } else {
      values.SetValue(*fewer, attributeId);
    }
  } else if (HoldsResource(current, resourceId)) {
    // Reached for a value that holds a single resource. If it holds a different one the value
    // stays, though the flush and the reference test below still run.
    values.RemoveValue(attributeId);
  }
  // The reference test reads the stored values, so the change above is written first; when
  // that fails the resource stays, and the purge takes it once nothing refers to it.
  if (entityManager_->Flush() != ErrorCode::Success) return;
  // Another clone or another attribute may still hold the resource, so detaching it here does not
  // by itself remove it.
  if (!Resources().IsReferenced(resource)) Resources().Remove(resource);
} catch (...) {
  GuardInterfaceFailure("NoteService::DetachResource");
}

// Content.

String* NoteServiceImpl::GetAttributeText(const Note* note, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  Resource* resource = GetResource(note, attributeId);
  // The caller gets an empty string, not null, when there is no resource. That includes unknown
  // attributes and those that take several files, for which GetResource gives null.
  if (resource == nullptr) return new StringImpl();
  const LargeObject& data = resource->GetData();
  const auto* bytes = reinterpret_cast<const char*>(data.GetData());
  // Built from pointer and size, so zero bytes inside the data do not cut the text short. The null
  // test keeps a null pointer out of the std::string constructor.
  return new StringImpl(bytes == nullptr ? std::string() : std::string(bytes, data.GetSize()));
} catch (...) {
  GuardInterfaceFailure("NoteService::GetAttributeText");
}

LargeObject* NoteServiceImpl::GetAttributeData(const Uuid& noteId, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // Asks the mapper by id and, unlike the clone group queries, does not flush first.
  return Mapper().GetNoteResourceData(noteId, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetAttributeData");
}

void NoteServiceImpl::SetAttributeText(Note* note, const String& text,
                                       const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  const PocoLargeObject data(reinterpret_cast<const uint8_t*>(text.c_str()), text.GetSize());
  StoreContent(note, data, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::SetAttributeText");
}

void NoteServiceImpl::SetAttributeData(Note* note, const LargeObject& data,
                                       const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  StoreContent(note, data, attributeId);
} catch (...) {
  GuardInterfaceFailure("NoteService::SetAttributeData");
}

// Four cases: existing content and empty data detaches the resource; existing content and new data
// rewrites that resource in place; no content and new data creates and attaches one; no content
// and empty data does nothing.
void NoteServiceImpl::StoreContent(Note* note, const LargeObject& data, const Uuid& attributeId) {
  if (note == nullptr) return;
  Resource* current = GetResource(note, attributeId);
  const bool empty = data.GetSize() == 0;
  if (current != nullptr && empty) {
    DetachResource(note, current, attributeId);
    AfterContentChanged(note);
  } else if (current != nullptr) {
    // Bytes of another size differ for sure; the resource takes their digest anyway.
    if (static_cast<size_t>(current->GetDataSize()) == data.GetSize()) {
      DestroyingPtr<String> digest(Sha1HashFromObject(data));
      // Same size and same digest means the same bytes, so the call ends without a new update
      // time, a flush or a run of the markup passes.
      if (std::string(digest->c_str()) == current->GetSha1().c_str()) return;
    }
    // The resource keeps its id, so notes that share it see the new data without any change to
    // their own values.
    current->SetData(data);
    // The note's value still holds the same resource id, so nothing in its value map changes; the
    // update time has to be set explicitly.
    note->SetUpdated(ToEpochDateTime(Now()));
    AfterContentChanged(note);
  } else if (!empty) {
    const StringImpl none;
    // Attach takes ownership at once and destroys the resource if it refuses it. The passes run
    // only after a successful attach.
    Resource* created = CreateResource(none, StringImpl(kContentExtension), none, data);
    if (Attach(note, created, attributeId, true) == ErrorCode::Success) AfterContentChanged(note);
  }
}

void NoteServiceImpl::AfterContentChanged(Note* note) {
  // Comes before the nested-call test below, so that markup the passes write back to their own
  // note is stored as well.
  FlushOrThrow();
  // The passes write a note back only to mark which links show their note's title, which
  // changes none of the lists they gathered from that very markup: running them again on it
  // would read, parse and flush the note a second time for nothing.
  if (passesRunningOn_ == note) return;
  // The earlier value is kept instead of assuming null. If the passes on one note change the
  // content of a second, the second gets its own run, and afterwards the first is marked as
  // running again.
  const Note* const outer = std::exchange(passesRunningOn_, note);
  try {
    NoteMarkupPasses(*entityManager_, *this).ProcessReferences(*note);
  } catch (...) {
    // Without this reset a failed run would leave the note marked, and later content changes to it
    // would skip the passes.
    passesRunningOn_ = outer;
    throw;
  }
  passesRunningOn_ = outer;
}

// Clone groups.

DestroyableList<Uuid*>* NoteServiceImpl::GetCloneGroupNoteIds(const Uuid& noteId) try {
  const InterfaceScope interfaceScope;
  auto ids = std::make_unique<IdList>();
  // The null id belongs to no note, so the empty list is returned before any flush.
  if (noteId.IsNull()) return ids.release();
  // The mapper reads stored rows, so a group that was just set or cleared has to be written first
  // to show up in the answer.
  FlushOrThrow();
  for (const std::string& id : Mapper().GetCloneGroupNoteIds(noteId)) ids->Add(new PocoUuid(id));
  return ids.release();
} catch (...) {
  GuardInterfaceFailure("NoteService::GetCloneGroupNoteIds");
}

void NoteServiceImpl::ClearCloneGroupOf(const Uuid& noteId) {
  NoteRepository* notes = entityManager_->GetNoteRepository();
  // An id whose note cannot be found is passed over, so one missing note does not stop the
  // callers' loops.
  if (Note* note = notes != nullptr ? notes->Find(noteId) : nullptr) {
    note->SetCloneGroupId(NullUuid());
  }
}

ErrorCode NoteServiceImpl::UnlinkClonesInSection(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  if (sectionId.IsNull()) return ErrorCode::InvalidArgument;
  FlushOrThrow();
  // Through the notes rather than the rows alone: a loaded note would otherwise write its
  // group back with its next change.
  for (const std::string& id : Mapper().GetCloneNoteIdsInSection(sectionId)) {
    ClearCloneGroupOf(PocoUuid(id));
  }
  // Unlinking one section can leave a single member elsewhere. If two of a group's three notes lie
  // in this section, both are cleared, and the third, now alone, is cleared by this call, which
  // first flushes the two changes so that the mapper sees them.
  DissolveSingleMemberCloneGroups();
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::UnlinkClonesInSection");
}

ErrorCode NoteServiceImpl::UncloneNote(Note* note) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr) return ErrorCode::InvalidArgument;
  if (!note->IsClone()) return ErrorCode::Success;
  // The note leaves its group before its content is replaced. The note repository keeps the
  // members of a group identical, so a change made while still in the group would be carried over
  // to the others.
  note->SetCloneGroupId(NullUuid());
  const Uuid& contentId = SystemId(SystemAttribute::NoteContent);
  if (note->GetAttributeValueMap().HasValue(contentId)) {
    // Attach writes the new id and then drops the old resource only if nothing refers to it, so
    // the remaining members keep theirs.
    if (Resource* shared = GetResource(note, contentId)) {
      // The other members keep the shared resource; this note takes a copy, unchecked, since
      // its size was allowed when it was shared.
      const ErrorCode attached = Attach(note, shared->CloneWithNewId(), contentId, false);
      if (attached != ErrorCode::Success) return attached;
    }
  }
  // Leaving a group of two makes the other note its only member, so that note's group id is
  // cleared too.
  DissolveSingleMemberCloneGroups();
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::UncloneNote");
}

void NoteServiceImpl::DissolveSingleMemberCloneGroups() try {
  const InterfaceScope interfaceScope;
  // Group changes made by the caller must be stored before the mapper looks for groups with one
  // member.
  FlushOrThrow();
  for (const std::string& id : Mapper().GetNotesWithUnsharedCloneGroup()) {
    // The ids cleared here are not flushed by this method; they are written with the caller's next
    // flush.
    ClearCloneGroupOf(PocoUuid(id));
  }
} catch (...) {
  GuardInterfaceFailure("NoteService::DissolveSingleMemberCloneGroups");
}

// Links and statistics.

void NoteServiceImpl::UpdateAutoTitleLinks(const Note* note) try {
  const InterfaceScope interfaceScope;
  // A note never written yet has no stored links to it, and looking for them would write it
  // out in the middle of its first changes.
  if (note == nullptr || Work().GetEntityState(note) == EntityState::New) return;
  NoteMarkupPasses(*entityManager_, *this).UpdateAutoTitleLinks(*note);
} catch (...) {
  GuardInterfaceFailure("NoteService::UpdateAutoTitleLinks");
}

DestroyableList<Backlink*>* NoteServiceImpl::GetBacklinks(const Note* linkingNote,
                                                          const Uuid& targetNoteId) try {
  const InterfaceScope interfaceScope;
  // The passes receive this service along with the entity manager, so reading markup from there
  // comes back through the methods above.
  return NoteMarkupPasses(*entityManager_, *this).GetBacklinks(linkingNote, targetNoteId);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetBacklinks");
}

Fallible<TextStats>* NoteServiceImpl::GetTextStats(const Note* note) try {
  const InterfaceScope interfaceScope;
  // A bad argument comes back inside the Fallible, so callers have to check the result before they
  // read the statistics.
  if (note == nullptr) return new FallibleImpl<TextStats>(ErrorCode::InvalidArgument);
  NodusTextStatsExtractor extractor;
  SingleNoteNodusVisitor(this, &SystemId(SystemAttribute::NoteContent), const_cast<Note*>(note))
      .Visit(extractor);
  return new FallibleImpl<TextStats>(extractor.GetStats().release());
} catch (...) {
  GuardInterfaceFailure("NoteService::GetTextStats");
}

// Tags and list items.

bool NoteServiceImpl::HasTag(const Note* note, const Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || tag == nullptr) return false;
  if (FindAttribute(attributeId, AttributeType::Tags) == nullptr) return false;
  return HoldsTag(note->GetAttributeValueMap().GetValue(attributeId), tag->GetId());
} catch (...) {
  GuardInterfaceFailure("NoteService::HasTag");
}

DestroyableCollection<Tag*>* NoteServiceImpl::GetTags(const Note* note,
                                                      const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  // The tags stay with their repository; the caller destroys just the collection.
  auto found = std::make_unique<SetCollection<Tag*, NoReleasePolicy>>();
  if (note == nullptr || FindAttribute(attributeId, AttributeType::Tags) == nullptr) {
    return found.release();
  }
  const Value* value = note->GetAttributeValueMap().GetValue(attributeId);
  TagRepository* tags = entityManager_->GetTagRepository();
  if (value == nullptr || value->GetValueType() != ValueType::TagCollection || tags == nullptr) {
    return found.release();
  }
  DestroyingPtr<Enumerator<Uuid*>> each(
      static_cast<const TagCollectionValue*>(value)->GetValue().GetEnumerator());
  while (each->MoveNext()) {
    // Null entries and ids without a known tag are skipped, so the result may hold fewer tags than
    // the value has ids.
    if (Tag* tag = each->GetCurrent() ? tags->Find(*each->GetCurrent()) : nullptr) found->Add(tag);
  }
  return found.release();
} catch (...) {
  GuardInterfaceFailure("NoteService::GetTags");
}

// Replaces the whole tag value; tags the note had before and that are not in the collection are
// dropped.
ErrorCode NoteServiceImpl::SetTags(Note* note, const Collection<Tag*>& tags,
                                   const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || FindAttribute(attributeId, AttributeType::Tags) == nullptr) {
    return ErrorCode::InvalidArgument;
  }
  TagRepository* repository = entityManager_->GetTagRepository();
  IdSet ids;
  DestroyingPtr<Enumerator<Tag*>> each(tags.GetEnumerator());
  while (each->MoveNext()) {
    Tag* tag = each->GetCurrent();
    if (tag == nullptr) continue;
    // A tag the repository does not know is added before its id is stored, so that GetTags can
    // find it again from the id.
    if (repository != nullptr && repository->Find(tag->GetId()) == nullptr) repository->Add(tag);
    ids.Add(new PocoUuid(tag->GetId()));
  }
  AttributeValueMap& values = note->GetAttributeValueMap();
  // An empty collection, or one with only null entries, removes the value instead of storing an
  // empty one.
  if (ids.IsEmpty()) {
    values.RemoveValue(attributeId);
  } else {
    values.SetValue(*DestroyingPtr<Value>(CreateTagCollectionValue(ids)), attributeId);
  }
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::SetTags");
}

ErrorCode NoteServiceImpl::AddTag(Note* note, Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || tag == nullptr ||
      FindAttribute(attributeId, AttributeType::Tags) == nullptr) {
    return ErrorCode::InvalidArgument;
  }
  AttributeValueMap& values = note->GetAttributeValueMap();
  const Value* current = values.GetValue(attributeId);
  // The note already has the tag, so SetValue is not called and no change to the note arises.
  if (HoldsTag(current, tag->GetId())) return ErrorCode::Success;
  TagRepository* repository = entityManager_->GetTagRepository();
  if (repository != nullptr && repository->Find(tag->GetId()) == nullptr) repository->Add(tag);
  DestroyingPtr<Value> more;
  // The new value is built from the current one before SetValue replaces it. With no value, or one
  // of another type, a new set with this tag alone is started.
  if (current != nullptr && current->GetValueType() == ValueType::TagCollection) {
    more.reset(static_cast<const TagCollectionValue*>(current)->CloneWith(tag->GetId()));
  } else {
    IdSet ids;
    ids.Add(new PocoUuid(tag->GetId()));
    more.reset(CreateTagCollectionValue(ids));
  }
  values.SetValue(*more, attributeId);
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTag");
}

ErrorCode NoteServiceImpl::RemoveTag(Note* note, const Tag* tag, const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || tag == nullptr) return ErrorCode::InvalidArgument;
  AttributeValueMap& values = note->GetAttributeValueMap();
  const Value* current = values.GetValue(attributeId);
  // Tested before the attribute: with no value there is nothing to remove, so the call succeeds
  // even when the attribute is unknown or not a tag attribute.
  if (current == nullptr) return ErrorCode::Success;
  if (FindAttribute(attributeId, AttributeType::Tags) == nullptr) return ErrorCode::InvalidArgument;
  // Besides ending early for a tag the note lacks, this test guarantees the type needed by the
  // cast below.
  if (!HoldsTag(current, tag->GetId())) return ErrorCode::Success;
  DestroyingPtr<Value> fewer(
      static_cast<const TagCollectionValue*>(current)->CloneWithout(tag->GetId()));
  // Removing the last tag removes the value itself, as SetTags does for an empty collection.
  if (fewer->IsNull()) {
    values.RemoveValue(attributeId);
  } else {
    values.SetValue(*fewer, attributeId);
  }
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::RemoveTag");
}

bool NoteServiceImpl::HasTextItem(const Note* note, const String& text,
                                  const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || FindAttribute(attributeId, AttributeType::MultiSelectList) == nullptr) {
    return false;
  }
  const Value* value = note->GetAttributeValueMap().GetValue(attributeId);
  if (value == nullptr || value->GetValueType() != ValueType::TextCollection) return false;
  DestroyingPtr<Enumerator<String*>> each(
      static_cast<const TextCollectionValue*>(value)->GetValue().GetEnumerator());
  while (each->MoveNext()) {
    const String* item = each->GetCurrent();
    // Compares the text itself, not the pointers. Upper and lower case differ, so "Red" does not
    // match "red".
    if (item != nullptr && std::string(item->c_str()) == text.c_str()) return true;
  }
  return false;
} catch (...) {
  GuardInterfaceFailure("NoteService::HasTextItem");
}

ErrorCode NoteServiceImpl::AddTextItem(Note* note, const String& text,
                                       const Uuid& attributeId) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr || FindAttribute(attributeId, AttributeType::MultiSelectList) == nullptr) {
    return ErrorCode::InvalidArgument;
  }
  AttributeValueMap& values = note->GetAttributeValueMap();
  const Value* current = values.GetValue(attributeId);
  DestroyingPtr<Value> more;
  if (current != nullptr && current->GetValueType() == ValueType::TextCollection) {
    // Unlike AddTag, nothing here tests whether the text is already in the list; a repeated text
    // is left to CloneWith, and the value is set in either case.
    more.reset(static_cast<const TextCollectionValue*>(current)->CloneWith(text));
  } else {
    SetCollection<String*, DestroyReleasePolicy> texts;
    texts.Add(new StringImpl(text));
    more.reset(CreateTextCollectionValue(texts));
  }
  values.SetValue(*more, attributeId);
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTextItem");
}

// Forms, criteria, templates and defaults.

bool NoteServiceImpl::IsFormUsed(const Uuid& formId) try {
  const InterfaceScope interfaceScope;
  NoteRepository* notes = entityManager_->GetNoteRepository();
  if (notes == nullptr) return false;
  DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
  DestroyingPtr<Criterion> usesForm(
      CreateUuidCriterion(SystemId(SystemAttribute::Form), Condition::Is, formId));
  criteria->Add(*usesForm);
  // The repository writes pending note changes before it queries, so a form used only by an
  // unsaved note is found too.
  return notes->ExistNotesMatching(*criteria);
} catch (...) {
  GuardInterfaceFailure("NoteService::IsFormUsed");
}

bool NoteServiceImpl::NoteMatchesCriteria(const Note* note, const CriteriaList& criteria) try {
  const InterfaceScope interfaceScope;
  // Until the criteria slot is filled no note matches; the caller gets false, not an exception.
  if (note == nullptr || criteria_ == nullptr || !*criteria_) return false;
  return (*criteria_)->Matches(*note, criteria);
} catch (...) {
  GuardInterfaceFailure("NoteService::NoteMatchesCriteria");
}

const Uuid& NoteServiceImpl::GetDefaultTemplateId(const Uuid& sectionId) try {
  const InterfaceScope interfaceScope;
  SectionRepository* sections = entityManager_->GetSectionRepository();
  // The nearest choice wins: the section's template, then its group's, then the notebook's, then
  // the system one. An unknown section goes straight to the notebook, and a section whose group is
  // not found does the same.
  if (const Section* section = sections != nullptr ? sections->Find(sectionId) : nullptr) {
    if (!section->GetDefaultNoteTemplateId().IsNull()) return section->GetDefaultNoteTemplateId();
    SectionGroupRepository* groups = entityManager_->GetSectionGroupRepository();
    const SectionGroup* group =
        groups != nullptr ? groups->Find(section->GetSectionGroupId()) : nullptr;
    if (group != nullptr && !group->GetDefaultNoteTemplateId().IsNull()) {
      return group->GetDefaultNoteTemplateId();
    }
  }
  if (const Notebook* notebook = entityManager_->GetNotebook()) {
    if (!notebook->GetDefaultNoteTemplateId().IsNull()) return notebook->GetDefaultNoteTemplateId();
  }
  return GetSystemTemplateId(kFallbackTemplateIndex);
} catch (...) {
  GuardInterfaceFailure("NoteService::GetDefaultTemplateId");
}

ErrorCode NoteServiceImpl::ApplyDefaultValues(Note* note) try {
  const InterfaceScope interfaceScope;
  if (note == nullptr) return ErrorCode::InvalidArgument;
  AttributeRepository* attributes = entityManager_->GetAttributeRepository();
  if (attributes == nullptr) return ErrorCode::Success;
  DestroyingPtr<DestroyableList<Attribute*>> all(attributes->GetAll());
  if (!all) return ErrorCode::Success;
  for (int32_t i = 0; i < all->GetCount(); ++i) {
    Attribute* attribute = all->Get(i);
    if (attribute == nullptr || attribute->GetDefaultValue().IsNull()) continue;
    // Nothing tests for a value already present, so defaults overwrite what the note has. Call
    // this before filling in the note's own values.
    note->GetAttributeValueMap().SetValue(attribute->GetDefaultValue(), attribute->GetId());
    // The note takes the default as it stands, and only then is the attribute told to step. In the
    // other order this note would get the value meant for the next one.
    if (auto* number = dynamic_cast<NumberAttribute*>(attribute)) number->ApplyIncrement();
  }
  return ErrorCode::Success;
} catch (...) {
  GuardInterfaceFailure("NoteService::ApplyDefaultValues");
}

ErrorCode NoteServiceImpl::ApplyTemplate(Note* note, const Uuid& templateId) try {
  const InterfaceScope interfaceScope;
  return CopyTemplateValues(note, templateId, true);
} catch (...) {
  GuardInterfaceFailure("NoteService::ApplyTemplate");
}

ErrorCode NoteServiceImpl::AddTemplateValues(Note* note, const Uuid& templateId) try {
  const InterfaceScope interfaceScope;
  return CopyTemplateValues(note, templateId, false);
} catch (...) {
  GuardInterfaceFailure("NoteService::AddTemplateValues");
}

ErrorCode NoteServiceImpl::CopyTemplateValues(Note* note, const Uuid& templateId, bool apply) {
  if (note == nullptr) return ErrorCode::InvalidArgument;
  // A note cannot serve as its own template. This is tested before the lookup and has its own
  // code, so callers can tell it from an unknown template, which gives InvalidArgument.
  if (SameId(templateId, note->GetId())) return ErrorCode::TemplateIsNote;
  NoteRepository* notes = entityManager_->GetNoteRepository();
  const Note* source = notes != nullptr ? notes->Find(templateId) : nullptr;
  if (source == nullptr) return ErrorCode::InvalidArgument;
  NoteValuesCopier copier(entityManager_->GetAttributeRepository(), this,
                          entityManager_->GetResourceService(), TheSameValueEntityResolver());
  // Set in both modes, so values the note already has are not replaced by those of the template.
  copier.IgnoreExistingValues();
  // Applying a template skips its null values and its template category, which describes the
  // template and not the notes made from it. The other mode is the reverse: it passes over the
  // non-null values and forces the template category across.
  if (apply) {
    copier.IgnoreNullValues();
    copier.IgnoreValuesFromSystemCategory(AttributeCategory::Template);
  } else {
    copier.IgnoreNonNullValues();
    copier.ForceCopyValuesFromSystemCategory(AttributeCategory::Template);
  }
  copier.CopyValues(*source, *note);
  // Recorded only when a template is applied, and only after the copy has gone through; if copying
  // throws, the note does not name a template it never received.
  if (apply) note->SetTemplateId(templateId);
  return ErrorCode::Success;
}

// Formatting and filtering.

CharacterFormatting* NoteServiceImpl::GetFormatting(const Note* note) try {
  const InterfaceScope interfaceScope;
  DestroyingPtr<CharacterFormatting> result(CreateCharacterFormatting());
  if (note == nullptr) return result.release();
  // Without criteria services the section rules are left out, and the note's own formatting alone
  // decides the result.
  if (criteria_ != nullptr && *criteria_) {
    NoteCriteriaServices& criteria = **criteria_;
    DestroyingPtr<DestroyableList<FormattingRule*>> rules(
        criteria.GetSectionRules(SectionOf(*note)));
    // The list may be null, which the loop condition covers. Rules are laid onto the same result
    // in list order, so where two matching rules set the same thing, the later one wins.
    for (int32_t i = 0; rules && i < rules->GetCount(); ++i) {
      const FormattingRule* rule = rules->Get(i);
      if (rule != nullptr && criteria.Matches(*note, rule->GetCriteria())) {
        ApplyCharacterFormattingToAnother(&rule->GetFormatting(), result.get());
      }
    }
  }
  // The note's own formatting wins over every rule.
  ApplyCharacterFormattingToAnother(&note->GetFormatting(), result.get());
  return result.release();
} catch (...) {
  GuardInterfaceFailure("NoteService::GetFormatting");
}

FilterSession* NoteServiceImpl::CreateFilterSession(const String& query, int32_t columnKind,
                                                    bool keepTerms, const Uuid& scope,
                                                    const String& name) try {
  const InterfaceScope interfaceScope;
  if (results_ == nullptr || !*results_) throw InvalidOperationException();
  return (*results_)->CreateFilterSession(query.c_str(), columnKind, keepTerms, scope,
                                          name.c_str());
} catch (...) {
  GuardInterfaceFailure("NoteService::CreateFilterSession");
}

}  // namespace KestrinCore
