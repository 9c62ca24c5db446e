/*
 * Tests how a copy run repoints picture references, without copying a note: a note is reported as
 * a copy through OnNoteCopied, then ReplaceReferences rewrites its markup through an id mapping.
 * The markup lives in a map behind the note service stub, so the result can be compared as text.
 * Reports must come before ReplaceReferences, which visits only the ids gathered until then.
 */
#include "notes/local_branch_copier.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "api/index_service.h"
#include "api/note.h"
#include "api/string.h"
#include "base/string_impl.h"
#include "notes/outline_service_impl.h"
#include "notes/test_support_notes.h"
#include "storage/entity_id_maps.h"
#include "storage/mapped_entity_resolver.h"

namespace KestrinCore {
namespace {

constexpr const char* kOldResource = "0a1b2c3d-0000-4000-8000-00112233aabb";
constexpr const char* kNewResource = "11111111-2222-4333-8444-555555555555";
constexpr const char* kKeptResource = "22222222-2222-4333-8444-555555555555";

// Keeps each note's markup as text, by note id.
class MarkupNoteService : public Testing::StubNoteService {
 public:
  // Null is the answer for a note without an entry, which differs from a note whose markup is
  // empty.
  String* GetAttributeText(const Note* note, const Uuid&) override {
    auto found = markup.find(UuidToStdString(note->GetId()));
    return found == markup.end() ? nullptr : new StringImpl(found->second);
  }
  void SetAttributeText(Note* note, const String& text, const Uuid&) override {
    markup[UuidToStdString(note->GetId())] = text.c_str();
  }

  std::map<std::string, std::string> markup;
};

std::string Picture(const char* resourceId) {
  return std::string("<p><img src=\"") + resourceId + ".png\"/></p>";
}

TEST(LocalBranchCopierTest, CopiesReferToTheResourcesTheRunDuplicated) {
  Testing::NotebookFixture fixture;
  MarkupNoteService notes;
  fixture.EntityManager().SetNoteService(&notes);
  NoteImpl* copy = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  NoteImpl* other = fixture.AddNote(fixture.sectionId, NullUuid(), 1);
  fixture.Commit();
  notes.markup[UuidToStdString(copy->GetId())] = Picture(kOldResource) + Picture(kKeptResource);
  notes.markup[UuidToStdString(other->GetId())] = Picture(kOldResource);

  OutlineServiceImpl outlines(&fixture.EntityManager());
  LocalBranchCopier copier(fixture.EntityManager(), outlines, nullptr);
  EntityIdMaps maps;
  // Only the old resource is mapped. The kept one has no entry, so the pass-through resolver must
  // answer it unchanged and its picture stays as it was.
  maps.AddIdMapping(IdMapKind::Resource, PocoUuid(kOldResource), PocoUuid(kNewResource));
  MappedEntityResolver resolver(&maps, MappedEntityResolver::kPassThrough);
  // Reported by hand in place of a copy made by the run; the source id is ignored, only the copy's
  // id is remembered.
  copier.OnNoteCopied(other->GetId(), copy->GetId());
  // A copy that went meanwhile is passed over.
  copier.OnNoteCopied(other->GetId(), PocoUuid());
  copier.ReplaceReferences(resolver);

  EXPECT_EQ(notes.markup[UuidToStdString(copy->GetId())],
            Picture(kNewResource) + Picture(kKeptResource));
  // Only the copies are rewritten.
  EXPECT_EQ(notes.markup[UuidToStdString(other->GetId())], Picture(kOldResource));
}

}  // namespace
}  // namespace KestrinCore
