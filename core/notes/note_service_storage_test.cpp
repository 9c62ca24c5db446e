// The note service as the program reaches it: from the entity manager that the factory opens,
// over a real notebook file with its resources, tags, rules and locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/backlink.h"
#include "api/character_formatting.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/formatting.h"
#include "api/formatting_rule.h"
#include "api/formatting_rule_repository.h"
#include "api/large_object.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/notebook.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/outline_builder.h"
#include "api/resource.h"
#include "api/resource_repository.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "api/text_stats.h"
#include "api/unit_of_work.h"
#include "api/user.h"
#include "api/values.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/user_impl.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/note_mapper.h"
#include "schema/system_attributes.h"
#include "storage/poco_large_object.h"
#include "storage/test_support_entities.h"

namespace KestrinCore {
namespace {

using Testing::CommitOrFail;
using Testing::Execute;
using Testing::SessionOf;

// A notebook must have rows for this section before GetOutline is asked for it, so both OpenWith
// and the bulk test insert them right after opening the file.
constexpr const char* kSectionId = "5ec00000-0000-4000-8000-0000000000c1";

const Uuid& SystemId(int32_t index) { return GetSystemAttributeId(index); }

std::string IdText(const Uuid& id) { return UuidToStdString(id); }

using Testing::LargeObjectOf;

// The Fallible is destroyed on return, while the manager it carried passes to the returned
// pointer. On a null or failed result the test is marked as failed and null comes back, so the
// caller has to check the pointer before using it.
DestroyingPtr<EntityManager> Open(const std::string& file, EntityManagerProfile profile) {
  DestroyingPtr<Fallible<EntityManager>> result(
      GetEntityManagerFactory()->CreateFromFile(StringImpl(file), profile));
  if (result == nullptr || !result->IsValid()) {
    // ADD_FAILURE records the failure without leaving the function. The ASSERT macros return
    // without a value and would not compile in a function that returns a pointer.
    ADD_FAILURE() << file << " does not open";
    return nullptr;
  }
  return DestroyingPtr<EntityManager>(result->GetValue());
}

// Gives each test a temporary folder and a newly created notebook with one section in it, opened
// through the factory as the program does it. Tests read back through the service and, where the
// stored rows matter, with SQL on the manager's session.
class NoteServiceStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { OpenWith(2); }

  // A test may call this again to go on under another profile. The old manager is closed first, so
  // the service pointer is fetched anew and notes made before the call must not be used after it.
  // The counter gives each call its own file: SetUp takes notes-1.knb, a second call notes-2.knb.
  void OpenWith(EntityManagerProfile profile) {
    manager.reset();
    manager = Open(folder.File("notes-" + std::to_string(++opened) + ".knb"), profile);
    ASSERT_TRUE(manager);
    Testing::InsertSectionRows(SessionOf(*manager), kSectionId);
    service = manager->GetNoteService();
    ASSERT_NE(service, nullptr);
  }

  // The note is reached through the section's outline and stays a borrowed pointer that no test
  // destroys. It is not committed here, so a test that counts rows or needs the note stored
  // commits first.
  Note* NewNote(const std::string& title) {
    Note* note = manager->GetOutline(PocoUuid(kSectionId))->AddTopLevelNote();
    note->SetTitle(StringImpl(title));
    return note;
  }
  // Copies the characters into a std::string before the returned String is destroyed at the end of
  // the function.
  std::string Text(const Note* note) {
    DestroyingPtr<String> text(service->GetAttributeText(note, Content()));
    return text->c_str();
  }
  static const Uuid& Content() { return SystemId(SystemAttribute::NoteContent); }
  static const Uuid& Attachments() { return SystemId(SystemAttribute::Attachments); }
  // Runs on the manager's own session, so it also sees what an open transaction has written but
  // not yet committed. The query has to yield one integer.
  int64_t Count(const std::string& sql) { return Testing::QueryInteger(SessionOf(*manager), sql); }

  // Declared before the manager on purpose: members are destroyed in reverse order, so the
  // notebook is closed before its folder goes away.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  NoteService* service = nullptr;
  int opened = 0;
};

// Rules apply in their priority order, each set property overriding the one before; the note's
// own formatting comes last. Disabled rules, rules of another section and rules that do not
// match add nothing.
TEST_F(NoteServiceStorageTest, FormattingMergesRulesByPriorityAndTheNotesOwnLast) {
  // Clears whatever rules the notebook already holds, so that just the five added below can shape
  // the result.
  Execute(SessionOf(*manager), "DELETE FROM formatting_rule");
  FormattingRuleRepository* rules = manager->GetFormattingRuleRepository();
  ASSERT_NE(rules, nullptr);
  // Builds a rule that matches when the title contains the wanted text, and lets the style
  // callback set only the properties under test. Criterion, criteria and formatting are destroyed
  // when the lambda ends, so the rule cannot go on referring to them. The rule itself is handed to
  // the repository and not destroyed here.
  auto addRule = [&](const std::string& title, const std::string& wanted, bool enabled,
                     const Uuid& sectionId, auto style) {
    DestroyingPtr<CriteriaList> criteria(CreateCriteriaList());
    DestroyingPtr<Criterion> criterion(
        CreateTextCriterion(SystemId(SystemAttribute::Title), Condition::Contains, wanted));
    criteria->Add(*criterion);
    DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
    style(*formatting);
    FormattingRule* rule =
        CreateSectionFormattingRule(sectionId, StringImpl(title), *criteria, *formatting, enabled);
    rules->Add(rule);
    return rule;
  };
  const PocoUuid elsewhere("5ec00000-0000-4000-8000-0000000000c2");
  Testing::InsertSectionRows(SessionOf(*manager), elsewhere.ToStdString());
  // A null section id makes the rule count for the note's section too. Bold is set by this rule
  // alone, so it must survive in either order, while the font size collides with the one of
  // "Second".
  addRule("First", "Alpha", true, NullUuid(), [](CharacterFormatting& f) {
    f.SetBold(true);
    f.SetFontSize(int16_t{10});
  });
  FormattingRule* second =
      addRule("Second", "Alpha", true, PocoUuid(kSectionId), [](CharacterFormatting& f) {
        f.SetFontSize(int16_t{14});
        f.SetItalic(true);
      });
  // Matches the title and the section, so the enabled flag is the one thing that keeps it out.
  // Underline is set nowhere else, and seeing it in the result would point straight at this rule.
  addRule("Disabled", "Alpha", false, NullUuid(),
          [](CharacterFormatting& f) { f.SetUnderline(true); });
  // Enabled and matching by title; its section alone rules it out.
  addRule("Foreign", "Alpha", true, elsewhere,
          [](CharacterFormatting& f) { f.SetStrikeout(true); });
  // Enabled for the note's section, but "Alpha one" does not contain "Beta".
  addRule("Other", "Beta", true, NullUuid(), [](CharacterFormatting& f) { f.SetSubscript(true); });
  Note* note = NewNote("Alpha one");
  DestroyingPtr<CharacterFormatting> own(CreateCharacterFormatting());
  // An explicit false is a set property, unlike one left alone: it overrides the italic of
  // "Second", while bold, which the note does not set, comes through from "First".
  own->SetItalic(false);
  note->SetFormatting(*own);
  CommitOrFail(*manager);

  // An added rule takes the lowest priority, so "Second" comes before "First" until it moves to
  // the end.
  struct Case {
    bool secondLast;
    int16_t fontSize;
  };
  // The move is not undone, so the unmoved case has to run first. There "Second" sets 14 and
  // "First" then sets 10, giving 10; after the move "First" sets 10 and "Second" ends with 14.
  for (const Case& c : {Case{false, 10}, Case{true, 14}}) {
    if (c.secondLast) {
      rules->MoveToEnd(second);
      CommitOrFail(*manager);
    }
    DestroyingPtr<CharacterFormatting> merged(service->GetFormatting(note));
    EXPECT_EQ(merged->GetFontSize().GetValue(), c.fontSize) << c.secondLast;
    EXPECT_TRUE(merged->GetBold().GetValue());
    EXPECT_FALSE(merged->GetItalic().GetValue());  // the note's own
    // The Has methods ask whether the property is set at all, which is stricter than reading a
    // false value: a rule that adds nothing must leave no trace.
    EXPECT_FALSE(merged->HasUnderline());
    EXPECT_FALSE(merged->HasStrikeout());
    EXPECT_FALSE(merged->HasSubscript());
  }
}

TEST_F(NoteServiceStorageTest, AnAttachmentPastTheLimitOfTheProfileIsRefused) {
  // 41,943,040 bytes, chosen to lie above the note size limit of the restricted profile and within
  // that of the other one.
  constexpr uint32_t kFortyMiB = 40 * 1'048'576;
  const std::string bytes(kFortyMiB, 'x');
  struct Case {
    EntityManagerProfile profile;
    ErrorCode expected;
  };
  for (const Case& c : {Case{kRestrictedEntityManagerProfile, ErrorCode::NoteTooLarge},
                        Case{2, ErrorCode::Success}}) {
    // Replaces the manager that SetUp opened, which is why the note and the starting count are
    // taken anew for each case.
    OpenWith(c.profile);
    Note* note = NewNote("Big");
    CommitOrFail(*manager);
    // The notebook may hold resources of its own, so the check below compares with this count
    // instead of a fixed number.
    const int64_t resourcesBefore = Count("SELECT COUNT(*) FROM resource");
    Resource* file =
        CreateResource(StringImpl("film"), StringImpl("mp4"), StringImpl(""), LargeObjectOf(bytes));
    // The resource is not touched after this call, whether it was attached or refused; the test
    // neither adds it to a repository nor destroys it.
    EXPECT_EQ(service->AttachResource(note, file, Attachments()), c.expected) << c.profile;
    CommitOrFail(*manager);
    const bool attached = c.expected == ErrorCode::Success;
    // A refusal has to leave nothing behind: no value on the note, no resource row after the
    // commit and an attachment size of 0.
    EXPECT_EQ(note->GetAttributeValueMap().HasValue(Attachments()), attached);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM resource"), resourcesBefore + (attached ? 1 : 0));
    EXPECT_EQ(service->GetAttachmentsSize(note), attached ? kFortyMiB : 0u);
  }
}

TEST_F(NoteServiceStorageTest, ContentIsANodusResourceRewrittenOnlyWhenItChanged) {
  Note* note = NewNote("Text");
  service->SetAttributeText(note, StringImpl("<p>one</p>"), Content());
  Resource* resource = service->GetResource(note, Content());
  ASSERT_NE(resource, nullptr);
  EXPECT_STREQ(resource->GetExtension().c_str(), "nodus");
  // Id and hash are copied as strings, so that the later comparisons do not read them from a
  // resource that has been rewritten since.
  const std::string resourceId = IdText(resource->GetId());
  const std::string sha1 = resource->GetSha1().c_str();
  // Plants an old time that no real change would produce. If writing the same text again touched
  // the note, the time would move away from 1000; the real change further down must raise it.
  note->SetUpdated(1'000);
  CommitOrFail(*manager);

  service->SetAttributeText(note, StringImpl("<p>one</p>"), Content());
  EXPECT_EQ(IdText(service->GetResource(note, Content())->GetId()), resourceId);
  EXPECT_EQ(service->GetResource(note, Content())->GetSha1().c_str(), sha1);
  EXPECT_EQ(note->GetUpdated(), 1'000);

  // Different text keeps the resource and its id and replaces the data inside it, which shows as a
  // new hash under the same id.
  service->SetAttributeText(note, StringImpl("<p>two</p>"), Content());
  CommitOrFail(*manager);
  EXPECT_EQ(IdText(service->GetResource(note, Content())->GetId()), resourceId);
  EXPECT_NE(service->GetResource(note, Content())->GetSha1().c_str(), sha1);
  EXPECT_GT(note->GetUpdated(), 1'000);
  // Reads by note id instead of through the note object. The bytes are compared by pointer and
  // size, since binary data need not end in a zero.
  DestroyingPtr<LargeObject> stored(service->GetAttributeData(note->GetId(), Content()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored->GetData()), stored->GetSize()),
            "<p>two</p>");
  DestroyingPtr<Fallible<TextStats>> stats(service->GetTextStats(note));
  ASSERT_TRUE(stats->IsValid());
  DestroyingPtr<TextStats> counted(stats->GetValue());
  EXPECT_EQ(counted->GetParagraphCount(), 1);
  EXPECT_EQ(counted->GetWordCount(), 1);
  // A null note gives a Fallible that carries the error, not a null pointer. The temporary owner
  // lives until the end of the full expression, so the code is read before the result is
  // destroyed.
  EXPECT_EQ(DestroyingPtr<Fallible<TextStats>>(service->GetTextStats(nullptr))->GetErrorCode(),
            ErrorCode::InvalidArgument);

  // Empty text does not store an empty resource: the value leaves the note, the resource row goes
  // with the commit, and reading the content gives an empty string again.
  service->SetAttributeText(note, StringImpl(""), Content());
  CommitOrFail(*manager);
  EXPECT_FALSE(note->GetAttributeValueMap().HasValue(Content()));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM resource WHERE id = '" + resourceId + "'"), 0);
  EXPECT_EQ(Text(note), "");
}

// Every content change runs the markup passes, and a new title reaches the links that show it.
TEST_F(NoteServiceStorageTest, ContentChangesKeepLinksPicturesAndTitlesInStep) {
  Note* target = NewNote("Target");
  // The picture is attached to the target and not to the linking note, so whatever the linking
  // note records about it must come from the img tag in its own text.
  Resource* picture =
      CreateResource(StringImpl("pic"), StringImpl("png"), StringImpl(""), LargeObjectOf("png"));
  const std::string pictureId = IdText(picture->GetId());
  ASSERT_EQ(service->AttachResource(target, picture, Attachments()), ErrorCode::Success);
  Note* linking = NewNote("Linking");
  CommitOrFail(*manager);
  // The link text equals the target's title, which is what makes it an automatic title link. That
  // is why the note gets the auto-title value and not the custom-title one, and why the stored
  // markup carries the marker attribute.
  const std::string link =
      "<a href=\"kestrinapp:///?note-id=" + IdText(target->GetId()) + "\">Target</a>";
  service->SetAttributeText(
      linking, StringImpl("<p>" + link + "<img src=\"" + pictureId + ".png\"/></p>"), Content());
  CommitOrFail(*manager);
  const AttributeValueMap& values = linking->GetAttributeValueMap();
  EXPECT_TRUE(values.HasSystemValue(SystemAttribute::AutoTitleLinkedNotes));
  EXPECT_FALSE(values.HasSystemValue(SystemAttribute::CustomTitleLinkedNotes));
  EXPECT_TRUE(values.HasSystemValue(SystemAttribute::NoteContentResources));
  EXPECT_NE(Text(linking).find("data-link-auto-title"), std::string::npos);

  // The service is not called here: changing the title and committing must be enough to rewrite
  // the text of the link inside the other note.
  target->SetTitle(StringImpl("Renamed"));
  CommitOrFail(*manager);
  EXPECT_NE(Text(linking).find(">Renamed</a>"), std::string::npos) << Text(linking);
  // The first argument is the note that contains the links and the second the note they point to,
  // so the one entry found bears the link's new text.
  DestroyingPtr<DestroyableList<Backlink*>> backlinks(
      service->GetBacklinks(linking, target->GetId()));
  ASSERT_EQ(backlinks->GetCount(), 1);
  EXPECT_STREQ(backlinks->Get(0)->GetText().c_str(), "Renamed");
}

// Un-cloning copies the content only, so former clones still share their attachments: a detach
// from one must leave the other's file in the notebook.
TEST_F(NoteServiceStorageTest, UncloningSplitsTheContentAndDetachingKeepsSharedFiles) {
  Note* first = NewNote("First");
  service->SetAttributeText(first, StringImpl("<p>shared</p>"), Content());
  Resource* file =
      CreateResource(StringImpl("a"), StringImpl("txt"), StringImpl(""), LargeObjectOf("abc"));
  // Kept as text because the file is looked up by id and counted in SQL after commits and
  // detaches, when the pointer from its creation is no longer relied on.
  const std::string fileId = IdText(file->GetId());
  ASSERT_EQ(service->AttachResource(first, file, Attachments()), ErrorCode::Success);
  Note* second = NewNote("Second");
  // From here on both notes show the same content resource and the same attachment, although the
  // second was given neither directly.
  first->AddClone(*second);
  CommitOrFail(*manager);
  ASSERT_TRUE(second->IsClone());
  EXPECT_EQ(IdText(service->GetResource(second, Content())->GetId()),
            IdText(service->GetResource(first, Content())->GetId()));

  // The second note gets a content resource of its own with the same text. Without that new id the
  // write of "own" below would also change the first note.
  EXPECT_EQ(service->UncloneNote(second), ErrorCode::Success);
  CommitOrFail(*manager);
  EXPECT_FALSE(first->IsClone());  // a group of one is dissolved
  EXPECT_FALSE(second->IsClone());
  EXPECT_NE(IdText(service->GetResource(second, Content())->GetId()),
            IdText(service->GetResource(first, Content())->GetId()));
  EXPECT_EQ(Text(second), "<p>shared</p>");
  service->SetAttributeText(second, StringImpl("<p>own</p>"), Content());
  EXPECT_EQ(Text(first), "<p>shared</p>");

  Resource* shared = manager->GetResourceRepository()->Find(PocoUuid(fileId));
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(service->IsResourceAttached(second, shared->GetId()));
  // The second note still refers to the file, so its row must remain after this detach. Only the
  // detach from the second note takes away the last reference, and the count drops from 1 to 0.
  service->DetachResource(first, shared, Attachments());
  CommitOrFail(*manager);
  EXPECT_FALSE(service->IsResourceAttached(first, PocoUuid(fileId)));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM resource WHERE id = '" + fileId + "'"), 1);
  // Fetched again after the commit instead of using the earlier pointer.
  shared = manager->GetResourceRepository()->Find(PocoUuid(fileId));
  service->DetachResource(second, shared, Attachments());
  CommitOrFail(*manager);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM resource WHERE id = '" + fileId + "'"), 0);
}

// Unlinking a section's clones leaves the groups elsewhere whole, and a group left with one
// member is no group any more.
TEST_F(NoteServiceStorageTest, UnlinkingASectionsClonesDissolvesWhatIsLeftAlone) {
  const PocoUuid other("5ec00000-0000-4000-8000-0000000000c3");
  Testing::InsertSectionRows(SessionOf(*manager), other.ToStdString());
  Note* kept = NewNote("Kept");
  Note* keptToo = NewNote("Kept too");
  Note* lonely = NewNote("Lonely");
  Note* away = manager->GetOutline(other)->AddTopLevelNote();
  Note* awayToo = manager->GetOutline(other)->AddTopLevelNote();
  // Makes two groups across the two sections: "Kept", "Kept too" and one note of the other
  // section, then "Lonely" with the second note of that section. Taking the other section's notes
  // out leaves two members in the first group and one in the second.
  kept->AddClone(*keptToo);
  kept->AddClone(*away);
  lonely->AddClone(*awayToo);
  CommitOrFail(*manager);
  // The list includes the note that was asked about, hence 3 for a note with two clones. A note
  // without a group still gives 1, itself, as the check further down shows.
  EXPECT_EQ(DestroyingPtr<DestroyableList<Uuid*>>(service->GetCloneGroupNoteIds(kept->GetId()))
                ->GetCount(),
            3);
  // A null section is refused; the groups made above must still be whole for the call that
  // follows.
  EXPECT_EQ(service->UnlinkClonesInSection(NullUuid()), ErrorCode::InvalidArgument);

  EXPECT_EQ(service->UnlinkClonesInSection(other), ErrorCode::Success);
  CommitOrFail(*manager);
  struct Case {
    const Note* note;
    bool clone;
  };
  for (const Case& c : {Case{kept, true}, Case{keptToo, true}, Case{lonely, false},
                        Case{away, false}, Case{awayToo, false}}) {
    EXPECT_EQ(c.note->IsClone(), c.clone) << c.note->GetTitle().c_str();
  }
  EXPECT_EQ(DestroyingPtr<DestroyableList<Uuid*>>(service->GetCloneGroupNoteIds(away->GetId()))
                ->GetCount(),
            1);
  // Each member carries its own clone group value, so the two notes still joined account for both
  // rows. A row left over on "Lonely" or the unlinked notes would raise the count.
  EXPECT_EQ(Count("SELECT count(*) FROM attribute_value WHERE attribute_id = '" +
                  IdText(SystemId(SystemAttribute::CloneGroup)) + "'"),
            2);
}

TEST_F(NoteServiceStorageTest, NotesInTheDeletedItemsAreDeleted) {
  const PocoUuid bin("5ec00000-0000-4000-8000-0000000000c4");
  // Inserted by hand because the section has to belong to the deleted items group, and the helper
  // used elsewhere is given a section id and no group.
  Execute(SessionOf(*manager),
          "INSERT INTO section (id, section_group_id, origin, position, title, created, updated, "
          "color_code) VALUES ('" +
              bin.ToStdString() + "', '" + IdText(GetDeletedItemsSectionGroupId()) +
              "', 1, 1, 'Bin', 0, 0, 16)");
  Note* living = NewNote("Living");
  // Two ways to be deleted: this note lies in an ordinary section inside the deleted items group,
  // the next one directly in the section for deleted notes.
  Note* binned = manager->GetOutline(bin)->AddTopLevelNote();
  Note* deleted = manager->GetOutline(GetDeletedNotesSectionId())->AddTopLevelNote();
  CommitOrFail(*manager);
  EXPECT_FALSE(service->IsNoteDeleted(living->GetId()));
  EXPECT_TRUE(service->IsNoteDeleted(binned->GetId()));
  EXPECT_TRUE(service->IsNoteDeleted(deleted->GetId()));
  EXPECT_FALSE(service->IsNoteDeleted(PocoUuid()));
}

TEST_F(NoteServiceStorageTest, DefaultValuesAdvanceNumbersAndListItemsAccumulate) {
  const StringImpl counterTitle("Counter");
  Attribute* counter =
      CreateAttribute(AttributeType::Number, AttributeEditable::Editable, &counterTitle, nullptr);
  // The default is the next number to hand out, and the increment is what it grows by once a note
  // has taken it.
  counter->SetDefaultValue(*DestroyingPtr<Value>(CreateNumberValue(5)));
  dynamic_cast<NumberAttribute&>(*counter).SetIncrement(Nullable<float>(1.0f));
  const StringImpl choicesTitle("Choices");
  Attribute* choices = CreateAttribute(AttributeType::MultiSelectList, AttributeEditable::Editable,
                                       &choicesTitle, nullptr);
  manager->GetAttributeRepository()->Add(counter);
  manager->GetAttributeRepository()->Add(choices);
  Note* first = NewNote("First");
  Note* second = NewNote("Second");
  // Comes before the real calls on purpose: a refused call must not use up a number, so the first
  // note still gets 5.
  EXPECT_EQ(service->ApplyDefaultValues(nullptr), ErrorCode::InvalidArgument);
  // The order decides the numbers: the first note takes 5 and the default moves on by 1, so the
  // second takes 6.
  for (Note* note : {first, second}) {
    EXPECT_EQ(service->ApplyDefaultValues(note), ErrorCode::Success);
  }
  auto numberOf = [&](const Note* note) {
    // The cast is unchecked and relies on the value being present and a number, which holds once
    // the defaults have been applied to the note.
    return static_cast<const NumberValue*>(note->GetAttributeValueMap().GetValue(counter->GetId()))
        ->GetValue();
  };
  EXPECT_EQ(numberOf(first), 5);
  EXPECT_EQ(numberOf(second), 6);

  EXPECT_EQ(service->AddTextItem(first, StringImpl("red"), choices->GetId()), ErrorCode::Success);
  EXPECT_EQ(service->AddTextItem(first, StringImpl("blue"), choices->GetId()), ErrorCode::Success);
  // The counter is a number attribute, so a text item is refused rather than converted.
  EXPECT_EQ(service->AddTextItem(first, StringImpl("red"), counter->GetId()),
            ErrorCode::InvalidArgument);
  EXPECT_TRUE(service->HasTextItem(first, StringImpl("red"), choices->GetId()));
  EXPECT_TRUE(service->HasTextItem(first, StringImpl("blue"), choices->GetId()));
  // Differs from the stored "blue" in case and in its trailing space, and is not found.
  EXPECT_FALSE(service->HasTextItem(first, StringImpl("Blue "), choices->GetId()));
  EXPECT_FALSE(service->HasTextItem(second, StringImpl("red"), choices->GetId()));
}

TEST_F(NoteServiceStorageTest, TagsAreAddedOnceAndRemovedWithTheirValue) {
  Note* note = NewNote("Tagged");
  const Uuid& tagsId = SystemId(SystemAttribute::Tags);
  Tag* red = CreateTag(StringImpl("red"));
  Tag* blue = CreateTag(StringImpl("blue"));
  EXPECT_EQ(service->AddTag(note, red, tagsId), ErrorCode::Success);
  // Adding the same tag twice is a success and not an error, but it leaves a single entry, which
  // is why the count below is 2 after three accepted calls.
  EXPECT_EQ(service->AddTag(note, red, tagsId), ErrorCode::Success);
  EXPECT_EQ(service->AddTag(note, blue, tagsId), ErrorCode::Success);
  EXPECT_EQ(service->AddTag(note, blue, Content()), ErrorCode::InvalidArgument);
  CommitOrFail(*manager);
  // The test never adds the tag to the repository; attaching it to a note and committing must be
  // enough to store it.
  EXPECT_NE(manager->GetTagRepository()->Find(red->GetId()), nullptr);
  EXPECT_EQ(DestroyingPtr<DestroyableCollection<Tag*>>(service->GetTags(note, tagsId))->GetCount(),
            2);
  EXPECT_EQ(service->RemoveTag(note, red, tagsId), ErrorCode::Success);
  EXPECT_FALSE(service->HasTag(note, red, tagsId));
  EXPECT_TRUE(service->HasTag(note, blue, tagsId));
  // Removing the last tag must take the value itself off the note and not leave an empty list
  // there.
  EXPECT_EQ(service->RemoveTag(note, blue, tagsId), ErrorCode::Success);
  EXPECT_FALSE(note->GetAttributeValueMap().HasValue(tagsId));
}

// A note written again in the same transaction (stored content flushes it, then more fields
// follow) replaces only the rows of what changed; what a rolled-back flush wrote is not taken
// for written later.
TEST_F(NoteServiceStorageTest, ANoteWrittenAgainReplacesOnlyTheRowsOfWhatChanged) {
  const Uuid& title = SystemId(SystemAttribute::Title);
  const Uuid& comment = SystemId(SystemAttribute::Comment);
  const Uuid& tags = SystemId(SystemAttribute::Tags);
  // "value#rowid" of the attribute's rows, sorted.
  auto rows = [&](const Uuid& noteId, const Uuid& attributeId) {
    // The rowid stands beside the value so that a row written again with the same value can be
    // told from one left alone. Text, resource id and tag name sit in different columns, and
    // coalesce takes whichever the attribute fills.
    return Testing::QueryColumn(
        SessionOf(*manager),
        "SELECT coalesce(v.text_value, v.resource_id_value, t.name) || '#' || v.rowid FROM "
        "attribute_value v LEFT JOIN tag t ON t.id = v.tag_id_value WHERE v.note_id = '" +
            IdText(noteId) + "' AND v.attribute_id = '" + IdText(attributeId) + "' ORDER BY 1");
  };
  using Rows = std::vector<std::string>;
  // Cuts each row at the first number sign to leave the bare value, so the values used here must
  // not contain that sign.
  auto value = [](const Rows& found) {
    Rows values;
    for (const std::string& row : found) values.push_back(row.substr(0, row.find('#')));
    return values;
  };

  manager->BeginTransaction();
  Note* note = NewNote("first");
  // Copied, since the id is needed after the rollback and the cache clearing, when the note object
  // is not used any more.
  const PocoUuid id(note->GetId());
  // Written by the flush that the content below sets off and removed before the commit, so the
  // second write has to delete a row that the same transaction inserted.
  note->SetComment(StringImpl("dropped later"));
  service->SetAttributeText(note, StringImpl("<p>body</p>"), Content());
  const Rows content = rows(id, Content());
  const Rows firstTitle = rows(id, title);
  ASSERT_EQ(content.size(), 1u);
  ASSERT_EQ(value(firstTitle), Rows{"first"});
  EXPECT_EQ(service->AddTag(note, CreateTag(StringImpl("red")), tags), ErrorCode::Success);
  EXPECT_EQ(service->AddTag(note, CreateTag(StringImpl("blue")), tags), ErrorCode::Success);
  note->SetTitle(StringImpl("second"));
  note->GetAttributeValueMap().RemoveValue(comment);
  ASSERT_EQ(manager->Commit(), ErrorCode::Success) << manager->GetLastErrorText().c_str();

  // Compares value and rowid: the content did not change after the flush, so its row must be the
  // very one written then.
  EXPECT_EQ(rows(id, Content()), content);
  const Rows secondTitle = rows(id, title);
  EXPECT_EQ(value(secondTitle), Rows{"second"});
  EXPECT_EQ(value(rows(id, tags)), (Rows{"blue", "red"}));
  EXPECT_EQ(rows(id, comment), Rows{});

  manager->BeginTransaction();
  note->SetTitle(StringImpl("rolled back"));
  // Puts the new title into the database inside the transaction, and the rollback takes it out
  // again. The title row must then be the earlier one, with the same rowid, even after the next
  // commit writes the comment.
  ASSERT_EQ(manager->Flush(), ErrorCode::Success);
  manager->Rollback();
  Note* again = manager->GetNoteRepository()->Find(id);
  ASSERT_NE(again, nullptr);
  again->SetComment(StringImpl("later"));
  CommitOrFail(*manager);
  EXPECT_EQ(rows(id, title), secondTitle);
  EXPECT_EQ(value(rows(id, comment)), Rows{"later"});
  EXPECT_EQ(rows(id, Content()), content);
  // Forces the next Find to build the note from its rows, so that the stored state is checked and
  // not an object still in memory.
  manager->ClearCache();
  Note* reloaded = manager->GetNoteRepository()->Find(id);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_STREQ(reloaded->GetTitle().c_str(), "second");
  EXPECT_STREQ(reloaded->GetComment().c_str(), "later");
}

TEST_F(NoteServiceStorageTest, AttributesSetAndRemovedBetweenWritesKeepOneRowEach) {
  const Uuid& comment = SystemId(SystemAttribute::Comment);
  const Uuid& tags = SystemId(SystemAttribute::Tags);
  auto count = [&](const Uuid& noteId, const Uuid& attributeId) {
    return Count("SELECT count(*) FROM attribute_value WHERE note_id = '" + IdText(noteId) +
                 "' AND attribute_id = '" + IdText(attributeId) + "'");
  };
  Note* note = NewNote("rows");
  const PocoUuid id(note->GetId());
  CommitOrFail(*manager);
  ASSERT_EQ(count(id, comment), 0);

  // Unset at the last write: set, removed and set again makes a single row.
  note->SetComment(StringImpl("one"));
  // The attribute had no row at the last write, so the three steps together amount to one insert;
  // counting each set on its own would give two rows or a key conflict.
  note->GetAttributeValueMap().RemoveValue(comment);
  note->SetComment(StringImpl("two"));
  CommitOrFail(*manager);
  EXPECT_EQ(count(id, comment), 1);
  // Set at the last write: removed and set again replaces its row.
  note->GetAttributeValueMap().RemoveValue(comment);
  note->SetComment(StringImpl("three"));
  CommitOrFail(*manager);
  EXPECT_EQ(count(id, comment), 1);
  note->GetAttributeValueMap().RemoveValue(comment);
  CommitOrFail(*manager);
  EXPECT_EQ(count(id, comment), 0);
  // The comment was removed at the last write and returns in the same write as the forty tags, so
  // its row has to survive next to the large batch.
  note->SetComment(StringImpl("four"));
  // More rows than one statement takes.
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(service->AddTag(note, CreateTag(StringImpl("tag" + std::to_string(i))), tags),
              ErrorCode::Success);
  }
  CommitOrFail(*manager);
  EXPECT_EQ(count(id, comment), 1);
  EXPECT_EQ(count(id, tags), 40);

  manager->ClearCache();
  Note* reloaded = manager->GetNoteRepository()->Find(id);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_STREQ(reloaded->GetComment().c_str(), "four");
  const DestroyingPtr<DestroyableCollection<Tag*>> loaded(service->GetTags(reloaded, tags));
  EXPECT_EQ(loaded->GetCount(), 40);
}

TEST_F(NoteServiceStorageTest, TemplatesFillWhatTheNoteLacksAndRefuseThemselves) {
  Note* model = NewNote("Model");
  model->SetComment(StringImpl("from the template"));
  Note* note = NewNote("Own title");
  CommitOrFail(*manager);
  // A note cannot be its own template, and this has its own error code, apart from the one for a
  // null id or a null note.
  EXPECT_EQ(service->ApplyTemplate(note, note->GetId()), ErrorCode::TemplateIsNote);
  EXPECT_EQ(service->ApplyTemplate(note, PocoUuid()), ErrorCode::InvalidArgument);
  EXPECT_EQ(service->ApplyTemplate(nullptr, model->GetId()), ErrorCode::InvalidArgument);
  // The note's own title wins over "Model", the missing comment is filled in, and the note
  // remembers which template it came from.
  EXPECT_EQ(service->ApplyTemplate(note, model->GetId()), ErrorCode::Success);
  EXPECT_STREQ(note->GetTitle().c_str(), "Own title");
  EXPECT_STREQ(note->GetComment().c_str(), "from the template");
  EXPECT_EQ(IdText(note->GetTemplateId()), IdText(model->GetId()));

  // Adding a template's values brings its empty fields and its own template values only.
  Note* plain = NewNote("Plain");
  // A null value with a type makes a field that is present but empty, which is different from a
  // field the note does not have.
  const DestroyingPtr<Value> noDate(CreateNullValue(ValueType::DateTime));
  model->GetAttributeValueMap().SetSystemValue(*noDate, SystemAttribute::DueDate);
  model->SetTemplateName(StringImpl("Trip"));
  // The template changes just above are not committed, yet the call must see them. Unlike
  // ApplyTemplate it leaves out the filled comment and records no template id on the note.
  EXPECT_EQ(service->AddTemplateValues(plain, model->GetId()), ErrorCode::Success);
  EXPECT_TRUE(plain->GetAttributeValueMap().HasSystemValue(SystemAttribute::DueDate));
  EXPECT_STREQ(plain->GetTemplateName().c_str(), "Trip");
  EXPECT_STREQ(plain->GetComment().c_str(), "");
  EXPECT_TRUE(plain->GetTemplateId().IsNull());
}

TEST_F(NoteServiceStorageTest, TheDefaultTemplateFallsBackFromSectionToGroupToNotebook) {
  const PocoUuid section(kSectionId);
  // Nothing has been chosen in this notebook yet, so the answer is the built-in template; a null
  // section id leads to the same one.
  EXPECT_EQ(IdText(service->GetDefaultTemplateId(section)), IdText(GetSystemTemplateId(2)));
  EXPECT_EQ(IdText(service->GetDefaultTemplateId(PocoUuid())), IdText(GetSystemTemplateId(2)));
  // The section has no choice of its own, so the notebook's default reaches it. Once the section
  // gets one below, that one wins although the notebook's stays set.
  manager->GetNotebook()->SetDefaultNoteTemplateId(GetSystemTemplateId(3));
  EXPECT_EQ(IdText(service->GetDefaultTemplateId(section)), IdText(GetSystemTemplateId(3)));
  manager->GetSectionRepository()->Find(section)->SetDefaultNoteTemplateId(GetSystemTemplateId(0));
  EXPECT_EQ(IdText(service->GetDefaultTemplateId(section)), IdText(GetSystemTemplateId(0)));
}

// Two users with the program's 1020-second locks on a clock the test moves.
TEST_F(NoteServiceStorageTest, LocksKeepOtherUsersOutUntilTheyLapse) {
  constexpr int64_t kStart = 1'800'000'000;
  constexpr int64_t kLockSeconds = 1020;
  int64_t now = kStart;
  auto* mapper = dynamic_cast<NoteMapper*>(manager->GetUnitOfWork()->GetMapper(EntityType::Note));
  ASSERT_NE(mapper, nullptr);
  // The lambda reads the variable at each call, so assigning to it moves the mapper's time without
  // waiting.
  mapper->SetClock([&now] { return now; });
  // Both users are built with a default id, so the user names and machine names are what this test
  // gives to tell them apart.
  const UserImpl alice(PocoUuid(), StringImpl("alice"), StringImpl("desk-a"));
  const UserImpl bob(PocoUuid(), StringImpl("bob"), StringImpl("desk-b"));
  Note* note = NewNote("Shared");
  CommitOrFail(*manager);
  // Reads the stored end of the lock directly, because a renewal that is skipped also returns
  // Success and would not show in the result.
  auto lockedUntil = [&] {
    return Count("SELECT locked_until FROM user_note WHERE note_id = '" + IdText(note->GetId()) +
                 "'");
  };

  EXPECT_EQ(service->LockNoteByUserUntil(NullUuid(), alice, now), ErrorCode::InvalidArgument);
  EXPECT_EQ(service->LockNoteByUserUntil(note->GetId(), alice, now + kLockSeconds),
            ErrorCode::Success);
  EXPECT_TRUE(service->IsNoteEditableByUser(note->GetId(), alice));
  EXPECT_FALSE(service->IsNoteEditableByUser(note->GetId(), bob));
  EXPECT_TRUE(service->HasNotesLockedByOtherUsers(bob));
  DestroyingPtr<Fallible<User>> holder(service->GetNoteLockUser(note->GetId()));
  ASSERT_TRUE(holder->IsValid());
  DestroyingPtr<User> holderUser(holder->GetValue());
  EXPECT_STREQ(holderUser->GetMachineName().c_str(), "desk-a");
  // The refused attempt must leave the lock with its holder and its end at start + 1020, which the
  // first renewal case relies on.
  EXPECT_EQ(service->LockNoteByUserUntil(note->GetId(), bob, now + kLockSeconds),
            ErrorCode::NoteLockedByOtherUser);

  // Renewed only inside the last 120 seconds.
  struct Renewal {
    int64_t at;
    int64_t expectedUntil;
  };
  // At start + 900 exactly 120 seconds remain, which is not less than the window, so the end stays
  // at start + 1020. One second later 119 remain and the end moves to start + 1921.
  for (const Renewal& r : {Renewal{kStart + 900, kStart + kLockSeconds},
                           Renewal{kStart + 901, kStart + 901 + kLockSeconds}}) {
    now = r.at;
    EXPECT_EQ(service->LockNoteByUserUntil(note->GetId(), alice, now + kLockSeconds),
              ErrorCode::Success);
    EXPECT_EQ(lockedUntil(), r.expectedUntil) << r.at;
  }

  // One second past the renewed end, at start + 1922. The other user gets the note although nobody
  // has unlocked it or removed expired locks.
  now = kStart + 901 + kLockSeconds + 1;
  EXPECT_EQ(service->LockNoteByUserUntil(note->GetId(), bob, now + kLockSeconds),
            ErrorCode::Success);
  DestroyingPtr<Fallible<User>> next(service->GetNoteLockUser(note->GetId()));
  DestroyingPtr<User> nextUser(next->GetValue());
  EXPECT_STREQ(nextUser->GetUserName().c_str(), "bob");
  EXPECT_EQ(service->UnlockNoteByUser(note->GetId(), bob), ErrorCode::Success);
  // After the unlock no holder is reported, not even the first user, whose lock lapsed without
  // being released.
  DestroyingPtr<Fallible<User>> none(service->GetNoteLockUser(note->GetId()));
  EXPECT_EQ(none->GetErrorCode(), ErrorCode::NoUser);
}

// As an importer stores them: a thousand notes with content in one transaction, each written
// through the note service, all there with their content after the notebook opens again.
TEST(NoteServiceBulkStorageTest, AThousandNotesWithContentInOneTransactionAllReadBack) {
  constexpr int kNotes = 1000;
  // The text follows from the number alone, so it can be built again for the comparison. Note 0
  // holds word0 to word39 and note 96 starts with word96, word0, word1. Texts repeat only after 97
  // notes, so content swapped between neighbours would show.
  const auto contentOf = [](int n) {
    std::string text = "<p>";
    for (int word = 0; word < 40; ++word) text += "word" + std::to_string((n + word) % 97) + " ";
    return text + "</p>";
  };
  for (const std::string password : {"", "bulk password"}) {
    // A folder for each round, so that the second password does not meet the file of the first.
    Testing::TemporaryFolder folder;
    const std::string file = folder.File("bulk.knb");
    // Lives outside the inner block because the ids are what remains of the notes once the first
    // manager is gone.
    std::vector<PocoUuid> ids;
    {
      // The block ends the manager's life before the file is opened again, so what is read below
      // comes from the file and not from objects in memory.
      DestroyingPtr<EntityManager> manager = Testing::OpenNotebook(file, password);
      ASSERT_TRUE(manager);
      Testing::InsertSectionRows(SessionOf(*manager), kSectionId);
      // Declared after the manager and therefore destroyed before it, since it works on an outline
      // that the manager gave out.
      DestroyingPtr<OutlineBuilder> builder(
          CreateOutlineBuilder(manager->GetOutline(PocoUuid(kSectionId))));
      manager->BeginTransaction();
      for (int n = 0; n < kNotes; ++n) {
        Note* note = builder->AddTopLevelNote();
        note->SetTitle(StringImpl("Note " + std::to_string(n)));
        // Storing content flushes pending changes, so each note is written inside the open
        // transaction as the loop goes on, and none of it is final until the commit below.
        manager->GetNoteService()->SetAttributeText(note, StringImpl(contentOf(n)),
                                                    SystemId(SystemAttribute::NoteContent));
        ids.emplace_back(note->GetId());
      }
      ASSERT_EQ(manager->Commit(), ErrorCode::Success)
          << password << ": " << manager->GetLastErrorText().c_str();
    }
    DestroyingPtr<EntityManager> reopened = Testing::OpenNotebook(file, password);
    ASSERT_TRUE(reopened);
    // The position in the list is the number the text was made from, so each id is checked against
    // its own content.
    for (int n = 0; n < kNotes; ++n) {
      const Note* note = reopened->GetNoteRepository()->Find(ids[n]);
      ASSERT_NE(note, nullptr) << password << ": note " << n;
      DestroyingPtr<String> text(reopened->GetNoteService()->GetAttributeText(
          note, SystemId(SystemAttribute::NoteContent)));
      // The match has to be exact, down to the space before the closing tag: neither storing nor
      // the passes over the markup may alter plain text.
      EXPECT_EQ(text->c_str(), contentOf(n)) << password << ": note " << n;
    }
  }
}

}  // namespace
}  // namespace KestrinCore
