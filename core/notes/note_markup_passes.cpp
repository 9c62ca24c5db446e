#include "notes/note_markup_passes.h"

#include <string_view>

#include "api/attribute_value_map.h"
#include "api/backlink.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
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

// The elements the reference passes read: links and pictures.
constexpr std::string_view kReferenceElements[] = {"a", "img"};

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a tag of a reference element starts anywhere in the markup, in any case: the cleaner
// reads broken markup as a browser would, and may make such a tag an element.
bool MayHoldReferences(std::string_view markup) {
  for (size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at + 1)) {
    const std::string_view rest = markup.substr(at + 1);
    for (const std::string_view name : kReferenceElements) {
      if (rest.size() < name.size()) continue;
      bool same = true;
      for (size_t i = 0; same && i < name.size(); ++i) same = (rest[i] | 0x20) == name[i];
      if (same && (rest.size() == name.size() || !IsAsciiLetterOrDigit(rest[name.size()])))
        return true;
    }
  }
  return false;
}

bool HoldsReferenceLists(const Note& note) {
  for (const int32_t index :
       {SystemAttribute::NoteContentResources, SystemAttribute::AutoTitleLinkedNotes,
        SystemAttribute::CustomTitleLinkedNotes}) {
    if (note.HasSystemValue(index)) return true;
  }
  return false;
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
  // A long note is stored at every pause of its typing. With no list to empty and no link or
  // picture in its markup, the passes can neither find nor change anything, read or not, and
  // reading all of it would be most of the store.
  if (!HoldsReferenceLists(note)) {
    const DestroyingPtr<String> markup(noteService_.GetAttributeText(&note, NoteContentId()));
    if (markup != nullptr &&
        !MayHoldReferences(std::string_view(markup->c_str(), markup->GetSize())))
      return;
  }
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
