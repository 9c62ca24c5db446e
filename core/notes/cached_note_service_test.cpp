/*
 * Checks that a caching service answers repeated questions about whether a user may edit a note
 * without asking the service it wraps. The fixture puts a counting fake behind the cache and a
 * clock that tests move by hand. A test asks, then changes the fake's answer, the time or a lock,
 * asks again, and reads from the count whether the question went through. The last test drives the
 * cache alone, without a service around it.
 */
#include "notes/cached_note_service.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/exceptions.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/user_impl.h"
#include "notes/note_locks_cache.h"

namespace KestrinCore {
namespace {

constexpr int64_t kExpiryMs = 1000;
// The test clock counts microseconds while the expiry is given in milliseconds, so kMs is the
// number of ticks in one millisecond: 999 * kMs is 999,000 ticks, just short of kExpiryMs.
constexpr int64_t kMs = 1000;

// Answers the lock questions from a table and counts every call.
class FakeNoteService : public NoteService {
 public:
  // Reads editable at the time of the call, so a test can flip it after the first answer and tell
  // a cached yes from a fresh no.
  bool IsNoteEditableByUser(const Uuid&, const User&) override {
    ++calls["IsNoteEditableByUser"];
    return editable;
  }
  // Refuses the lock, so the tests see both that the error code comes back unchanged and that a
  // refused lock still makes the cache forget.
  ErrorCode LockNoteByUserUntil(const Uuid&, const User&, int64_t until) override {
    ++calls["LockNoteByUserUntil"];
    lastUntil = until;
    return ErrorCode::NoteLockedByOtherUser;
  }
  // Fails as well: the cached answers have to go even when the unlock returns an error.
  ErrorCode UnlockNoteByUser(const Uuid&, const User&) override {
    ++calls["UnlockNoteByUser"];
    return ErrorCode::InvalidArgument;
  }
  void UnlockNotesOfUser(const User&) override { ++calls["UnlockNotesOfUser"]; }
  // A count other than zero shows that the caller gets this result and not a default.
  int32_t ReleaseLocksOfEndedPrograms() override {
    ++calls["ReleaseLocksOfEndedPrograms"];
    return 1;
  }
  // Not counted, as the distinctive result is enough to show that the call arrived.
  uint32_t GetAttachmentsSize(const Note*) override { return 4711; }
  // The answer depends on the id, which shows that the argument is handed on.
  bool IsFormUsed(const Uuid& formId) override { return !formId.IsNull(); }
  const Uuid& GetDefaultTemplateId(const Uuid&) override { return templateId; }
  void RemoveExpiredNoteLocks() override { ++calls["RemoveExpiredNoteLocks"]; }
  // Owns neither. CachedNoteService(NoteService*, NoteLocksCache* cache) :, cache_(cache) {}
  // uint32_t GetAttachmentsSize(const Note*) override { ++calls["CachedNoteService"]; return
  // nullptr; }
  bool IsNoteDeleted(const Uuid&) override {
    ++calls["IsNoteDeleted"];
    return false;
  }
  // From here on the overrides give a fixed false, null or success result. Of their counts the
  // tests read only that of DissolveSingleMemberCloneGroups.
  bool IsResourceAttached(const Note*, const Uuid&) override {
    ++calls["IsResourceAttached"];
    return false;
  }
  Resource* GetResource(const Note*, const Uuid&) override {
    ++calls["GetResource"];
    return nullptr;
  }
  DestroyableCollection<Resource*>* GetResources(const Note*, const Uuid&) override {
    ++calls["GetResources"];
    return nullptr;
  }
  ErrorCode AttachResource(Note*, Resource*, const Uuid&) override {
    ++calls["AttachResource"];
    return ErrorCode::Success;
  }
  void DetachResource(Note*, Resource*, const Uuid&) override { ++calls["DetachResource"]; }
  DestroyableList<Uuid*>* GetCloneGroupNoteIds(const Uuid&) override {
    ++calls["GetCloneGroupNoteIds"];
    return nullptr;
  }
  ErrorCode UnlinkClonesInSection(const Uuid&) override {
    ++calls["UnlinkClonesInSection"];
    return ErrorCode::Success;
  }
  ErrorCode UncloneNote(Note*) override {
    ++calls["UncloneNote"];
    return ErrorCode::Success;
  }
  void DissolveSingleMemberCloneGroups() override { ++calls["DissolveSingleMemberCloneGroups"]; }
  String* GetAttributeText(const Note*, const Uuid&) override {
    ++calls["GetAttributeText"];
    return nullptr;
  }
  LargeObject* GetAttributeData(const Uuid&, const Uuid&) override {
    ++calls["GetAttributeData"];
    return nullptr;
  }
  void SetAttributeText(Note*, const String&, const Uuid&) override { ++calls["SetAttributeText"]; }
  void SetAttributeData(Note*, const LargeObject&, const Uuid&) override {
    ++calls["SetAttributeData"];
  }
  void UpdateAutoTitleLinks(const Note*) override { ++calls["UpdateAutoTitleLinks"]; }
  DestroyableList<Backlink*>* GetBacklinks(const Note*, const Uuid&) override {
    ++calls["GetBacklinks"];
    return nullptr;
  }
  Fallible<TextStats>* GetTextStats(const Note*) override {
    ++calls["GetTextStats"];
    return nullptr;
  }
  bool HasTag(const Note*, const Tag*, const Uuid&) override {
    ++calls["HasTag"];
    return false;
  }
  DestroyableCollection<Tag*>* GetTags(const Note*, const Uuid&) override {
    ++calls["GetTags"];
    return nullptr;
  }
  ErrorCode SetTags(Note*, const Collection<Tag*>&, const Uuid&) override {
    ++calls["SetTags"];
    return ErrorCode::Success;
  }
  ErrorCode AddTag(Note*, Tag*, const Uuid&) override {
    ++calls["AddTag"];
    return ErrorCode::Success;
  }
  ErrorCode RemoveTag(Note*, const Tag*, const Uuid&) override {
    ++calls["RemoveTag"];
    return ErrorCode::Success;
  }
  bool HasTextItem(const Note*, const String&, const Uuid&) override {
    ++calls["HasTextItem"];
    return false;
  }
  ErrorCode AddTextItem(Note*, const String&, const Uuid&) override {
    ++calls["AddTextItem"];
    return ErrorCode::Success;
  }
  bool NoteMatchesCriteria(const Note*, const CriteriaList&) override {
    ++calls["NoteMatchesCriteria"];
    return false;
  }
  ErrorCode ApplyDefaultValues(Note*) override {
    ++calls["ApplyDefaultValues"];
    return ErrorCode::Success;
  }
  ErrorCode ApplyTemplate(Note*, const Uuid&) override {
    ++calls["ApplyTemplate"];
    return ErrorCode::Success;
  }
  ErrorCode AddTemplateValues(Note*, const Uuid&) override {
    ++calls["AddTemplateValues"];
    return ErrorCode::Success;
  }
  CharacterFormatting* GetFormatting(const Note*) override {
    ++calls["GetFormatting"];
    return nullptr;
  }
  FilterSession* CreateFilterSession(const String&, int32_t, bool, const Uuid&,
                                     const String&) override {
    ++calls["CreateFilterSession"];
    return nullptr;
  }
  bool HasNotesLockedByOtherUsers(const User&) override {
    ++calls["HasNotesLockedByOtherUsers"];
    return false;
  }
  Fallible<User>* GetNoteLockUser(const Uuid&) override {
    ++calls["GetNoteLockUser"];
    return nullptr;
  }
  DestroyableCollection<Uuid*>* GetNotesLockedByOtherUsers(const User&) override {
    ++calls["GetNotesLockedByOtherUsers"];
    return nullptr;
  }

  // Keyed by method name. Reading a name that was never counted inserts it with 0, so a misspelt
  // key reads as "not called" and raises no error.
  std::map<std::string, int> calls;
  bool editable = true;
  int64_t lastUntil = 0;
  // Handed out by reference, so a test can compare addresses to see that no copy was made on the
  // way.
  PocoUuid templateId;
};

class CachedNoteServiceTest : public ::testing::Test {
 public:
  // The clock function reads now at each call, so a test that moves now changes the cache's time
  // at once.
  CachedNoteServiceTest() : cache(kExpiryMs, [this] { return now; }), service(&inner, &cache) {}

  // How often the editable question got past the cache; a repeated question that leaves it
  // unchanged was answered from the cache.
  int Asked() { return inner.calls["IsNoteEditableByUser"]; }

  int64_t now = 1'700'000'000'000'000;
  FakeNoteService inner;
  PocoNoteLocksCache cache;
  // Holds pointers to inner and cache, so it stands after both: members are built in this order
  // and destroyed in reverse.
  CachedNoteService service;
  // The tests need this id to be non-null and different from every other PocoUuid made by default,
  // since the cache tells questions apart by their ids.
  PocoUuid note;
  UserImpl alice{PocoUuid(), StringImpl("alice"), StringImpl("pc1")};
  UserImpl bob{PocoUuid(), StringImpl("bob"), StringImpl("pc2")};
};

TEST_F(CachedNoteServiceTest, AnswersYesFromCacheForOneSecondAndAsksAgainAfterNo) {
  EXPECT_TRUE(service.IsNoteEditableByUser(note, alice));
  inner.editable = false;
  now += 999 * kMs;
  // The fake already says no, but at 999 ms the kept yes still counts.
  EXPECT_TRUE(service.IsNoteEditableByUser(note, alice));
  EXPECT_EQ(Asked(), 1);
  now += 1 * kMs;
  // At exactly 1,000 ms the yes has expired, so the limit itself is outside the cached time.
  EXPECT_FALSE(service.IsNoteEditableByUser(note, alice));
  EXPECT_EQ(Asked(), 2);
  // A no may be a read the file refused: once the file answers again, so does the cache.
  inner.editable = true;
  // The clock has not moved since the no, so a cached no would show here as a false answer and a
  // count of 2.
  EXPECT_TRUE(service.IsNoteEditableByUser(note, alice));
  EXPECT_EQ(Asked(), 3);
  // Another note and another user are other questions.
  service.IsNoteEditableByUser(PocoUuid(), alice);
  service.IsNoteEditableByUser(note, bob);
  EXPECT_EQ(Asked(), 5);
}

// The clock stands still in this test, so an answer can leave the cache only through the lock
// call.
TEST_F(CachedNoteServiceTest, LockForgetsOnlyThatUsersAnswer) {
  service.IsNoteEditableByUser(note, alice);
  service.IsNoteEditableByUser(note, bob);
  EXPECT_EQ(service.LockNoteByUserUntil(note, alice, 1234), ErrorCode::NoteLockedByOtherUser);
  EXPECT_EQ(inner.lastUntil, 1234);
  // Bob's answer survives Alice's lock, and the count stays at 2; only the same question for Alice
  // raises it to 3.
  service.IsNoteEditableByUser(note, bob);
  EXPECT_EQ(Asked(), 2);
  service.IsNoteEditableByUser(note, alice);
  EXPECT_EQ(Asked(), 3);
}

// An unlock can change the answer for other users too, so each of the three ways drops everything,
// whichever note or user it names.
TEST_F(CachedNoteServiceTest, UnlocksForgetEveryAnswer) {
  using Unlock = void (*)(CachedNoteServiceTest&);
  // Lambdas without captures convert to plain function pointers, which is why the fixture is
  // passed in as a parameter.
  const Unlock unlocks[] = {
      [](CachedNoteServiceTest& t) {
        // Unlocks a note that was never asked about, and the answers for the other note still have
        // to go.
        EXPECT_EQ(t.service.UnlockNoteByUser(PocoUuid(), t.alice), ErrorCode::InvalidArgument);
      },
      [](CachedNoteServiceTest& t) { t.service.UnlockNotesOfUser(t.bob); },
      [](CachedNoteServiceTest& t) { EXPECT_EQ(t.service.ReleaseLocksOfEndedPrograms(), 1); },
  };
  for (Unlock unlock : unlocks) {
    service.IsNoteEditableByUser(note, alice);
    service.IsNoteEditableByUser(note, bob);
    // The count runs on through the rounds, so each compares with its own start. Round one goes
    // from 2 to 4; round two finds both answers still cached, starts at 4 and ends at 6.
    const int before = Asked();
    unlock(*this);
    service.IsNoteEditableByUser(note, alice);
    service.IsNoteEditableByUser(note, bob);
    EXPECT_EQ(Asked(), before + 2);
  }
  EXPECT_EQ(inner.calls["UnlockNoteByUser"], 1);
  EXPECT_EQ(inner.calls["UnlockNotesOfUser"], 1);
  EXPECT_EQ(inner.calls["ReleaseLocksOfEndedPrograms"], 1);
}

// PocoNoteLocksCache throws on a null id, so the service has to go around it for the null note
// instead of looking there first.
TEST_F(CachedNoteServiceTest, SystemUserAndNullNoteAreAskedEveryTime) {
  for (int i = 0; i < 2; ++i) {
    service.IsNoteEditableByUser(note, SystemUser());
    service.IsNoteEditableByUser(NullUuid(), alice);
  }
  // Two rounds of two questions, none of them answered from the cache.
  EXPECT_EQ(Asked(), 4);
  // With the system user there is no cached answer to forget, but the lock call itself must still
  // reach the wrapped service.
  service.LockNoteByUserUntil(note, SystemUser(), 1);
  EXPECT_EQ(inner.calls["LockNoteByUserUntil"], 1);
}

TEST_F(CachedNoteServiceTest, OtherOperationsPassStraightThrough) {
  EXPECT_EQ(service.GetAttachmentsSize(nullptr), 4711u);
  EXPECT_TRUE(service.IsFormUsed(note));
  EXPECT_FALSE(service.IsFormUsed(NullUuid()));
  // Compares addresses: the reference must be the wrapped service's own object, not a copy of
  // equal value.
  EXPECT_EQ(&service.GetDefaultTemplateId(note), &inner.templateId);
  service.RemoveExpiredNoteLocks();
  service.DissolveSingleMemberCloneGroups();
  EXPECT_EQ(inner.calls["RemoveExpiredNoteLocks"], 1);
  EXPECT_EQ(inner.calls["DissolveSingleMemberCloneGroups"], 1);
  EXPECT_EQ(Asked(), 0);
}

TEST(PocoNoteLocksCacheTest, KeysOnNoteAndUserAndRefusesNullIds) {
  int64_t now = 0;
  PocoNoteLocksCache cache(kExpiryMs, [&] { return now; });
  PocoUuid note;
  PocoUuid user;
  EXPECT_TRUE(cache.Get(note, user).IsNull());
  // The cache itself keeps a no like a yes; asking again after a no is the service's rule, not the
  // cache's.
  cache.Put(note, user, false);
  EXPECT_FALSE(cache.Get(note, user).GetValue());
  // The same two ids in swapped roles are another key.
  EXPECT_TRUE(cache.Get(user, note).IsNull());
  now += 600 * kMs;
  // A new answer replaces the old one and starts its time again.
  cache.Put(note, user, true);
  now += 600 * kMs;
  // 1,200 ms after the first Put but only 600 ms after the second, so the answer is still valid.
  EXPECT_TRUE(cache.Get(note, user).GetValue());
  cache.Remove(note, user);
  EXPECT_TRUE(cache.Get(note, user).IsNull());
  // A null id is an error of the caller and throws, unlike an unknown pair, which gives a null
  // result.
  EXPECT_THROW(cache.Get(NullUuid(), user), InvalidArgumentException);
  EXPECT_THROW(cache.Put(note, NullUuid(), true), InvalidArgumentException);
}

}  // namespace
}  // namespace KestrinCore
