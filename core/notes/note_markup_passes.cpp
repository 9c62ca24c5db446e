#include "notes/note_markup_passes.h"

#include "api/attribute_value_map.h"
#include "api/backlink.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/resource_repository.h"
#include "api/string.h"
#include "api/system_attributes.h"
#include "api/value.h"
#include "api/values.h"
#include "base/exceptions.h"
#include "base/string_impl.h"
#include "markup/note_nodus_visitor.h"
#include "notes/nodus_note_visitors.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

const Uuid& NoteContentId() { return GetSystemAttributeId(SystemAttribute::NoteContent); }

template <class T>
T& Required(T* service) {
  if (service == nullptr) throw InvalidOperationException();
  return *service;
}

// The value is set only when it differs, so an unchanged set leaves the note clean.
template <class ValuePtr>
void StoreIds(Note& note, int32_t index, const UuidSet& ids,
              ValuePtr (*create)(const Collection<Uuid*>&)) {
  AttributeValueMap& values = note.GetAttributeValueMap();
  if (ids.IsEmpty()) {
    values.RemoveSystemValue(index);
    return;
  }
  const DestroyingPtr<Value> value(create(ids));
  if (value == nullptr) throw OutOfMemoryException();
  values.SetSystemValue(*value, index);
}

}  // namespace

// What the passes collect decides what the purge deletes and what links are kept: when the
// markup could not be read, the stored lists stay as they are.
void NoteMarkupPasses::ProcessResourceReferences(Note& note) {
  NodusResourceCollector collector(Required(entityManager_.GetResourceRepository()));
  SingleNoteNodusVisitor pass(&noteService_, &NoteContentId(), &note);
  pass.Visit(collector);
  if (pass.GetUnreadCount() != 0) return;
  StoreIds(note, SystemAttribute::NoteContentResources, collector.GetResourceIds(),
           &::CreateResourceCollectionValue);
}

void NoteMarkupPasses::ProcessLinkedNotes(Note& note) {
  NodusLinkedNotesCollector collector(Required(entityManager_.GetNoteRepository()));
  SingleNoteNodusVisitor pass(&noteService_, &NoteContentId(), &note);
  pass.Visit(collector);
  if (pass.GetUnreadCount() != 0) return;
  StoreIds(note, SystemAttribute::AutoTitleLinkedNotes, collector.GetAutoTitleNoteIds(),
           &::CreateNoteCollectionValue);
  StoreIds(note, SystemAttribute::CustomTitleLinkedNotes, collector.GetCustomTitleNoteIds(),
           &::CreateNoteCollectionValue);
}

void NoteMarkupPasses::ProcessReferences(Note& note) {
  NodusResourceCollector resources(Required(entityManager_.GetResourceRepository()));
  NodusLinkedNotesCollector links(Required(entityManager_.GetNoteRepository()));
  SingleNoteNodusVisitor pass(&noteService_, &NoteContentId(), &note);
  pass.Visit({&resources, &links});
  if (pass.GetUnreadCount() != 0) return;
  StoreIds(note, SystemAttribute::NoteContentResources, resources.GetResourceIds(),
           &::CreateResourceCollectionValue);
  StoreIds(note, SystemAttribute::AutoTitleLinkedNotes, links.GetAutoTitleNoteIds(),
           &::CreateNoteCollectionValue);
  StoreIds(note, SystemAttribute::CustomTitleLinkedNotes, links.GetCustomTitleNoteIds(),
           &::CreateNoteCollectionValue);
}

void NoteMarkupPasses::UpdateAutoTitleLinks(const Note& note) {
  NoteRepository& notes = Required(entityManager_.GetNoteRepository());
  const DestroyingPtr<CriteriaList> linking(::CreateCriteriaList());
  const DestroyingPtr<Value> target(::CreateSingleNoteCollectionValue(note.GetId()));
  const DestroyingPtr<Criterion> criterion(::CreateCriterion(
      &GetSystemAttributeId(SystemAttribute::AutoTitleLinkedNotes), Condition::Is, target.get()));
  if (linking == nullptr || target == nullptr || criterion == nullptr) {
    throw OutOfMemoryException();
  }
  linking->Add(*criterion);
  const DestroyingPtr<Enumerator<Note*>> linkingNotes(notes.GetNotesMatching(*linking));
  NodusAutoTitleLinksUpdater updater(note.GetId(), AsStdString(note.GetTitle()));
  NoteEnumeratorNodusVisitor(&noteService_, &NoteContentId(), linkingNotes.get()).Visit(updater);
}

DestroyableList<Backlink*>* NoteMarkupPasses::GetBacklinks(const Note* linkingNote,
                                                           const Uuid& targetNoteId) {
  if (linkingNote == nullptr) return nullptr;
  NodusBacklinksCollector collector(linkingNote->GetId(), targetNoteId);
  // The collector only reads, so the driver never writes through the note.
  SingleNoteNodusVisitor(&noteService_, &NoteContentId(), const_cast<Note*>(linkingNote))
      .Visit(collector);
  return collector.TakeBacklinks().release();
}

bool NoteMarkupPasses::FixLineHeightsOfAllNotes() {
  const DestroyingPtr<Enumerator<Note*>> withContent(
      Required(entityManager_.GetNoteRepository()).GetNotesWithContent());
  NodusLineHeightFixer fixer;
  return NoteEnumeratorNodusVisitor(&noteService_, &NoteContentId(), withContent.get())
             .Visit(fixer) > 0;
}

void NoteMarkupPasses::ProcessLinkedNotesOfAllNotes() {
  const DestroyingPtr<Enumerator<Note*>> withContent(
      Required(entityManager_.GetNoteRepository()).GetNotesWithContent());
  while (withContent->MoveNext()) ProcessLinkedNotes(*withContent->GetCurrent());
}

void NoteMarkupPasses::ProcessResourceReferencesOfAllNotes() {
  const DestroyingPtr<Enumerator<Note*>> all(
      Required(entityManager_.GetNoteRepository()).GetAllNotes());
  while (all->MoveNext()) ProcessResourceReferences(*all->GetCurrent());
}

}  // namespace KestrinCore
