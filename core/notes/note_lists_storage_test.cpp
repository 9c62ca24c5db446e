// The note repository's ready-made lists, by clone group, template name, tags and content,
// through the factory's entity manager and the criteria it registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "api/attribute_value_map.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/outline.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/release_policy.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"
#include "storage/poco_large_object.h"

namespace KestrinCore {
namespace {

using Testing::kSection;

// Works on a notebook file of its own with the section kSection. The members' order matters:
// folder comes before manager, so it exists when the constructor opens the file and outlives the
// manager at the end.
class NoteListsStorageTest : public ::testing::Test {
 protected:
  NoteListsStorageTest() : manager(Testing::OpenNotebook(folder.File("lists.knb"))) {
    Testing::InsertSectionRows(Testing::SessionOf(*manager), kSection);
  }
  NoteRepository& Notes() { return *manager->GetNoteRepository(); }
  Note* Add(const std::string& title) {
    Note* note = manager->GetOutline(PocoUuid(kSection))->AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    return note;
  }
  // The list only borrows the ids, which belong to the tags, hence NoReleasePolicy; the cast is
  // there because the list takes non-const pointers. The temporary value lives until
  // SetSystemValue returns.
  void Tag(Note* note, const std::vector<std::string>& lineages) {
    VectorList<Uuid*, NoReleasePolicy> ids;
    for (const std::string& lineage : lineages) {
      ids.Add(const_cast<Uuid*>(
          &manager->GetTagService()->FindOrCreateByLineage(StringImpl(lineage))->GetId()));
    }
    note->GetAttributeValueMap().SetSystemValue(
        *DestroyingPtr<Value>(CreateTagCollectionValue(ids)), SystemAttribute::Tags);
  }
  // The sorted titles of the listed notes of this test's section; destroys the enumerator.
  std::vector<std::string> Titles(Enumerator<Note*>* listed) {
    DestroyingPtr<Enumerator<Note*>> owned(listed);
    std::vector<std::string> titles;
    while (owned->MoveNext()) {
      Note* note = owned->GetCurrent();
      // Leaves out notes of other sections, so whatever else the notebook holds cannot change the
      // expected names. Duplicates stay, as two notes may share a title.
      if (UuidToStdString(note->GetOutline()->GetSectionId()) == kSection)
        titles.push_back(note->GetTitle().c_str());
    }
    std::sort(titles.begin(), titles.end());
    return titles;
  }

  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
};

using Names = std::vector<std::string>;

TEST_F(NoteListsStorageTest, ListsByCloneGroupTemplateNameAndTags) {
  Note* source = Add("source");
  Note* clone = Add("clone");
  Note* named = Add("named");
  Note* tagged = Add("tagged");
  // Gives the four notes their rows first, so that what follows is a set of pending changes to
  // stored notes.
  Testing::CommitOrFail(*manager);
  source->AddClone(*clone);
  named->SetTemplateName(StringImpl("Meeting"));
  Tag(tagged, {"Work/Projects", "home"});
  Tag(named, {"work"});

  // Unwritten changes count: every list writes them first.
  const PocoUuid group(source->GetCloneGroupId());
  // The note added as "clone" shows the source's title once it joins the group, so the name
  // appears twice.
  EXPECT_EQ(Titles(Notes().GetNotesOfCloneGroup(group)), (Names{"source", "source"}));
  // Only "named" has a template name; the other three remain, the clone again as "source".
  EXPECT_EQ(Titles(Notes().GetNotesWithoutTemplateName()), (Names{"source", "source", "tagged"}));
  // Case is ignored, but the whole lineage must match: "tagged" has Work/Projects and is not
  // listed under its parent tag.
  EXPECT_EQ(Titles(Notes().GetNotesWithTag(StringImpl("WORK"))), (Names{"named"}));
  EXPECT_EQ(Titles(Notes().GetNotesWithTag(StringImpl("work/projects"))), (Names{"tagged"}));
  EXPECT_EQ(Titles(Notes().GetNotesWithTag(StringImpl("elsewhere"))), (Names{}));

  // This list owns its strings, unlike the id list in Tag, and deletes them with itself.
  VectorList<String*, DestroyReleasePolicy> any;
  any.Add(new StringImpl("home"));
  any.Add(new StringImpl("work"));
  // One matching tag is enough: "home" brings in "tagged" and "work" brings in "named".
  EXPECT_EQ(Titles(Notes().GetNotesWithAnyTag(any)), (Names{"named", "tagged"}));
  // No note has content yet, so the same call after the value is set shows that the value alone
  // makes the difference.
  EXPECT_EQ(Titles(Notes().GetNotesWithContent()), (Names{}));
  const std::string markup = "<html><body><p>text</p></body></html>";
  const PocoLargeObject bytes(reinterpret_cast<const uint8_t*>(markup.data()), markup.size());
  Resource* content =
      CreateResource(StringImpl("content"), StringImpl("html"), StringImpl(""), bytes);
  // The resource joins the repository before the note's value refers to its id.
  manager->GetResourceRepository()->Add(content);
  tagged->GetAttributeValueMap().SetSystemValue(
      *DestroyingPtr<Value>(CreateResourceValue(content->GetId())), SystemAttribute::NoteContent);
  EXPECT_EQ(Titles(Notes().GetNotesWithContent()), (Names{"tagged"}));
}

}  // namespace
}  // namespace KestrinCore
