/*
 * Checks notes in memory, with a null outline and no database: which setters tell the listener,
 * which also stamp "Updated", and how absent or null values read back. The fixture's note reports
 * to a recording listener, so a test makes a change and then compares the attribute ids that
 * arrived, in order. The remaining tests cover the root note's refusals, the template id
 * predicates, the note factory for tests and the writing of file URIs.
 */
#include "notes/note_impl.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/formatting.h"
#include "base/exceptions.h"
#include "notes/file_uri.h"
#include "schema/built_in_tables.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

// Keeps attribute ids as texts, which compare by value and print readably when an expectation
// fails. The clones are kept as bare pointers, to compare identity only.
struct RecordingNoteListener : NoteEventListener {
  void OnPropertyChanged(Entity*) override { ++propertyChanges; }
  void OnNotePropertyChanged(Note&, const Uuid& attributeId) override {
    attributes.push_back(UuidToStdString(attributeId));
  }
  void OnCloneAdded(Note&, Note& clone) override { clones.push_back(&clone); }
  int propertyChanges = 0;
  std::vector<std::string> attributes;
  std::vector<Note*> clones;
};

std::string Id(int32_t systemIndex) { return UuidToStdString(GetSystemAttributeId(systemIndex)); }
std::string TreePosition() {
  return UuidToStdString(GetVirtualAttributeId(VirtualAttribute::TreePosition));
}
// The id a finished batch reports in place of the attributes that changed in it.
const std::string kNull = "00000000-0000-0000-0000-000000000000";

class NoteImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    note.SetEventListener(&listener);
    // 100 lies far in the past, so any later stamp with the current time shows as a greater value.
    note.SetUpdated(100);
    // Must come last: SetUpdated has just notified the listener. Assigning a fresh one empties the
    // records but keeps the object's address, so the note's pointer to it stays good.
    listener = RecordingNoteListener();
  }
  NoteImpl note{PocoUuid(), nullptr, NullUuid()};
  RecordingNoteListener listener;
};

TEST_F(NoteImplTest, NewNoteHasCreatedAndUpdatedAndPositionZero) {
  NoteImpl fresh(PocoUuid(), nullptr, NullUuid());
  EXPECT_GT(fresh.GetCreated(), 0);
  EXPECT_EQ(fresh.GetCreated(), fresh.GetUpdated());
  EXPECT_EQ(fresh.TakeNewPosition(), std::optional<uint64_t>(0));
  // The first take forgot the recorded 0, so an empty optional is told apart from position 0.
  EXPECT_EQ(fresh.TakeNewPosition(), std::nullopt);
}

TEST_F(NoteImplTest, BatchSendsOneNotificationAndAnEmptyBatchNone) {
  note.BeginUpdate();
  note.EndUpdate();
  EXPECT_TRUE(listener.attributes.empty());
  note.BeginUpdate();
  note.SetTitle(StringImpl("t"));
  note.SetComment(StringImpl("c"));
  // Both setters stay silent until EndUpdate, which sends one notification for the two changes.
  EXPECT_TRUE(listener.attributes.empty());
  note.EndUpdate();
  EXPECT_EQ(listener.attributes, std::vector<std::string>{kNull});
  EXPECT_EQ(listener.propertyChanges, 1);
}

TEST_F(NoteImplTest, ValueChangesStampUpdatedAndEqualValuesAreSilent) {
  note.SetTitle(StringImpl("x"));
  EXPECT_EQ(listener.attributes, std::vector<std::string>{Id(SystemAttribute::Title)});
  EXPECT_GT(note.GetUpdated(), 100);
  note.SetUpdated(100);
  // Needed after SetUpdated(100), which notifies by itself; otherwise its entry would be taken for
  // one from the equal title.
  listener.attributes.clear();
  note.SetTitle(StringImpl("x"));
  EXPECT_TRUE(listener.attributes.empty());
  EXPECT_EQ(note.GetUpdated(), 100);
}

TEST_F(NoteImplTest, SetUpdatedAlwaysNotifies) {
  // The note already holds 100 from SetUp, so both calls write an equal value, and both must still
  // be announced, unlike an equal title.
  note.SetUpdated(100);
  note.SetUpdated(100);
  EXPECT_EQ(note.GetUpdated(), 100);
  EXPECT_EQ(listener.attributes,
            (std::vector<std::string>{Id(SystemAttribute::Updated), Id(SystemAttribute::Updated)}));
}

TEST_F(NoteImplTest, TreeChangesAnnounceTreePositionWithoutStamping) {
  RootNoteImpl root(nullptr);
  note.SetParent(root);
  // The root's id is null, as is the parent id the note was made with, so nothing changes and
  // nothing is announced.
  EXPECT_TRUE(listener.attributes.empty());
  NoteImpl parent(PocoUuid(), nullptr, NullUuid());
  note.SetParent(parent);
  EXPECT_TRUE(note.HasParent());
  note.SetNewPosition(5000);
  note.SetNewPosition(5000);
  // One entry comes from SetParent(parent) and one from the first SetNewPosition(5000); the
  // repeated 5000 adds none.
  EXPECT_EQ(listener.attributes, (std::vector<std::string>{TreePosition(), TreePosition()}));
  EXPECT_EQ(note.GetUpdated(), 100);
  EXPECT_EQ(note.TakeNewPosition(), std::optional<uint64_t>(5000));
  EXPECT_EQ(note.TakeNewPosition(), std::nullopt);
}

TEST_F(NoteImplTest, TypedAccessorsReadNeutralValuesAndStoreTheirKinds) {
  EXPECT_TRUE(note.GetTemplateId().IsNull());
  EXPECT_STREQ(note.GetTemplateName().c_str(), "");
  // A stored text value that is null must read as "", the same as no value at all.
  note.GetAttributeValueMap().SetSystemValue(TextValueImpl(), SystemAttribute::TemplateName);
  EXPECT_STREQ(note.GetTemplateName().c_str(), "");
  EXPECT_EQ(note.GetReminderAt(), 0);

  const PocoUuid id;
  note.SetTemplateId(id);
  EXPECT_EQ(UuidToStdString(note.GetTemplateId()), UuidToStdString(id));
  EXPECT_EQ(note.GetAttributeValueMap().GetSystemValue(SystemAttribute::Template)->GetValueType(),
            ValueType::Note);
  note.SetReminderAt(123456);
  EXPECT_EQ(note.GetReminderAt(), 123456);

  note.SetFormId(NullUuid());
  // A null form id is stored as a value, whereas a null clone group id, below, removes the value.
  EXPECT_TRUE(note.HasSystemValue(SystemAttribute::Form));
  note.SetCloneGroupId(id);
  EXPECT_TRUE(note.IsClone());
  note.SetCloneGroupId(NullUuid());
  EXPECT_FALSE(note.IsClone());
  EXPECT_FALSE(note.HasSystemValue(SystemAttribute::CloneGroup));
}

TEST_F(NoteImplTest, AddCloneGivesACloneGroupOnceAndTellsTheListener) {
  NoteImpl clone(PocoUuid(), nullptr, NullUuid());
  note.AddClone(clone);
  ASSERT_TRUE(note.IsClone());
  const std::string group = UuidToStdString(note.GetCloneGroupId());
  note.AddClone(clone);
  EXPECT_EQ(UuidToStdString(note.GetCloneGroupId()), group);
  // The listener hears of each call, even for a clone added before; only the group id is made
  // once.
  EXPECT_EQ(listener.clones, (std::vector<Note*>{&clone, &clone}));
}

TEST_F(NoteImplTest, EmptyFormattingRemovesTheValue) {
  DestroyingPtr<CharacterFormatting> formatting(CreateCharacterFormatting());
  note.SetFormatting(*formatting);
  // Empty formatting on a note that has none changes nothing, so it is silent.
  EXPECT_TRUE(listener.attributes.empty());
  formatting->SetBold(true);
  note.SetFormatting(*formatting);
  EXPECT_TRUE(note.GetFormatting().HasBold());
  EXPECT_EQ(listener.attributes.size(), 2u);
  DestroyingPtr<CharacterFormatting> empty(CreateCharacterFormatting());
  note.SetFormatting(*empty);
  EXPECT_FALSE(note.HasSystemValue(SystemAttribute::Formatting));
  EXPECT_FALSE(note.GetFormatting().HasAnyFormatting());
}

TEST(RootNoteImplTest, HasNoIdentityAndRefusesValues) {
  RootNoteImpl root(nullptr);
  EXPECT_TRUE(root.GetId().IsNull());
  EXPECT_EQ(root.GetLevel(), -1);
  EXPECT_EQ(root.GetParent(), nullptr);
  EXPECT_TRUE(root.IsRoot());
  EXPECT_THROW(root.GetTitle(), InvalidOperationException);
  EXPECT_THROW(root.BeginUpdate(), InvalidOperationException);
  EXPECT_THROW(root.SetUpdated(1), InvalidOperationException);
  EXPECT_THROW(root.GetAttributeValueMap(), InvalidOperationException);
  NoteImpl other(PocoUuid(), nullptr, NullUuid());
  // AddClone refuses with a different exception from the value accessors above.
  EXPECT_THROW(root.AddClone(other), InvalidArgumentException);
}

TEST(NoteApiTest, TemplateIdTestsAgree) {
  std::vector<const Uuid*> ids{&NullUuid()};
  // Keeps addresses, so the ids returned must be references that outlive the loop. With the null
  // and the random id this makes eight candidates, of which exactly four must be protected.
  for (int32_t i = -1; i <= 4; ++i) ids.push_back(&::GetSystemTemplateId(i));
  const PocoUuid random;
  ids.push_back(&random);
  int protectedCount = 0;
  for (const Uuid* id : ids) {
    EXPECT_EQ(IsProtectedTemplateId(*id), IsSystemTemplateId(*id));
    protectedCount += IsProtectedTemplateId(*id);
  }
  EXPECT_EQ(protectedCount, 4);
  EXPECT_FALSE(IsSystemTemplateId(NullUuid()));
}

TEST(NoteApiTest, CreateNoteForTestSetsTheTitle) {
  DestroyingPtr<Note> titled(CreateNoteForTest(StringImpl("A title")));
  EXPECT_STREQ(titled->GetTitle().c_str(), "A title");
  DestroyingPtr<Note> untitled(CreateNoteForTest(StringImpl("")));
  // An empty title leaves the note without a title value, rather than with an empty one.
  EXPECT_FALSE(untitled->HasSystemValue(SystemAttribute::Title));
}

TEST(FileUriTest, WritesDriveUncPosixAndRelativePaths) {
  struct Case {
    const char* path;
    const char* uri;
  };
  // Expected texts as Python's PureWindowsPath / PurePosixPath as_uri() writes them.
  const Case cases[] = {
      {"C:\\a b\\c.txt", "file:///C:/a%20b/c.txt"},
      {"c:/Docs/r\xc3\xa9sum\xc3\xa9 #1.pdf", "file:///c:/Docs/r%C3%A9sum%C3%A9%20%231.pdf"},
      {"\\\\srv\\share\\x y", "file://srv/share/x%20y"},
      {"/home/me/a b/100%.txt", "file:///home/me/a%20b/100%25.txt"},
      {"docs\\file.txt", "docs/file.txt"},
      {"docs/file.txt", "docs/file.txt"},
  };
  // Each path goes through both the std::string function and the exported one, which must agree. A
  // literal percent sign is escaped too ("100%.txt" gives "100%25.txt"), a UNC server becomes the
  // host, and a relative path gets forward slashes but no scheme.
  for (const Case& c : cases) {
    EXPECT_EQ(CreateUriFromPathText(c.path), c.uri) << c.path;
    DestroyingPtr<String> exported(CreateUriFromPath(StringImpl(c.path)));
    EXPECT_STREQ(exported->c_str(), c.uri);
  }
}

}  // namespace
}  // namespace KestrinCore
