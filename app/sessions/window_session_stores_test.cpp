/*
 * Checks how the sessions of notebook sections are kept: first the generic store, then the keys
 * that name a section, then a window's whole set of stores. The window tests open a section, act
 * on its sessions or on the stores, and open it again to see what they get. Comparing pointers
 * tells a kept object from a copied or replaced one; comparing values tells whether its state came
 * along.
 */
#include "sessions/window_session_stores.h"

#include <gtest/gtest.h>

#include "api/core_values.h"
#include "api/section.h"
#include "interop/auto_uuid.h"
#include "sessions/random_id_test_support.h"

namespace Kestrin {
namespace {

// Counts the objects alive, so a test sees which ones a store deleted.
struct Tracked {
  // The count is right for objects made by the default constructor and then passed on by pointer,
  // as here; the implicit copy constructor does not add to it.
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int value = 0;
};

TEST(SessionStoreTest, OwnsWhatItHolds) {
  {
    // The inner block ends the store's life before the last check, which expects the count to be
    // back at 0.
    SessionStore<Tracked> store;
    EXPECT_FALSE(store.Contains("a"));
    EXPECT_EQ(store.Get("a"), nullptr);
    Tracked& made = store.GetOrCreate("a");
    EXPECT_EQ(&store.GetOrCreate("a"), &made);
    EXPECT_EQ(store.Get("a"), &made);
    // One object after two GetOrCreate calls: the second found the first one's object, and the
    // earlier Contains and Get on the missing key created nothing.
    EXPECT_EQ(Tracked::alive, 1);

    // A taken key keeps its object; the offered one is deleted.
    EXPECT_FALSE(store.Insert("a", std::make_unique<Tracked>()));
    EXPECT_EQ(store.Get("a"), &made);
    EXPECT_TRUE(store.Insert("b", std::make_unique<Tracked>()));
    // The objects under "a" and "b"; the one refused for "a" is already gone, or this would be 3.
    EXPECT_EQ(Tracked::alive, 2);

    // Replacing deletes the held object; under a free key it only stores.
    auto replacement = std::make_unique<Tracked>();
    // A fresh Tracked has value 0, so reading 7 under "a" proves that the new object took the old
    // one's place.
    replacement->value = 7;
    store.Replace("a", std::move(replacement));
    EXPECT_EQ(store.Get("a")->value, 7);
    store.Replace("c", std::make_unique<Tracked>());
    // Now "a", "b" and "c". The first object of "a" was deleted by the replacement, or the count
    // would be 4.
    EXPECT_EQ(Tracked::alive, 3);

    // Take hands ownership to the caller: the key is free at once, yet the count stays at 3
    // because the taken object lives on until the reset below. Taking the same key again gives
    // null.
    std::unique_ptr<Tracked> taken = store.Take("b");
    EXPECT_NE(taken, nullptr);
    EXPECT_FALSE(store.Contains("b"));
    EXPECT_EQ(store.Take("b"), nullptr);
    EXPECT_EQ(Tracked::alive, 3);
    taken.reset();

    // Keys in byte order.
    store.GetOrCreate("B");
    std::string keys;
    store.ForEach([&](const std::string& key, const Tracked&) { keys += key; });
    EXPECT_EQ(keys, "Bac");
  }
  EXPECT_EQ(Tracked::alive, 0);
}

// A store key is the notebook id's text, "#" and the section id's text. The tests further down
// look sessions up with either key function, which works because both give the same string.
TEST(SessionStoreTest, KeysNameNotebookAndSection) {
  const CoreUuidPtr notebook = NewId(), other = NewId(), section = NewId();
  const std::string key = MakeSessionStoreKey(*notebook, *section);
  EXPECT_EQ(key, UuidToStdString(*notebook) + "#" + UuidToStdString(*section));
  EXPECT_EQ(MakeSessionStoreKey2(*notebook, *section), key);
  // One section id in two notebooks: two keys.
  EXPECT_NE(MakeSessionStoreKey(*other, *section), key);
  EXPECT_EQ(UuidToSessionKey(*section), UuidToStdString(*section));
  EXPECT_EQ(UuidToSessionKey2(*section), UuidToSessionKey(*section));
}

TEST(WindowSessionStoresTest, ReopeningASectionFindsItsStateInTheSameWindowOnly) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), perspective = NewId();
  WindowSessionStores window;
  const OpenedSectionSessions opened = window.OpenSection(*notebook, *section);
  opened.view->SetNoteListWidth(444);
  // Group sessions are reached in two steps: the opened section gives a store, and the
  // perspective's id picks the session in it. Both steps must lead to the same object again after
  // reopening.
  PerspectiveGroupSession& groups =
      WindowSessionStores::GetGroupSession(*opened.groups, *perspective);
  groups.SetExpanded(QStringLiteral("Work"), true);

  // Opening again with the same ids returns the same objects, so whatever was set through the
  // first pointers is still there.
  const OpenedSectionSessions reopened = window.OpenSection(*notebook, *section);
  EXPECT_EQ(reopened.view, opened.view);
  EXPECT_EQ(reopened.outline, opened.outline);
  EXPECT_EQ(reopened.groups, opened.groups);
  EXPECT_EQ(&WindowSessionStores::GetGroupSession(*reopened.groups, *perspective), &groups);

  // A second window with the same ids gets objects of its own; its view has the default width and
  // not the 444 set in the first window.
  WindowSessionStores secondWindow;
  const OpenedSectionSessions elsewhere = secondWindow.OpenSection(*notebook, *section);
  EXPECT_NE(elsewhere.view, opened.view);
  EXPECT_EQ(elsewhere.view->GetNoteListWidth(), ViewSession::kDefaultNoteListWidth);
}

TEST(WindowSessionStoresTest, ACopyHoldsItsOwnCopiesOfEveryStore) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), perspective = NewId(), heading = NewId();
  WindowSessionStores source;
  const OpenedSectionSessions opened = source.OpenSection(*notebook, *section);
  opened.view->SetNoteListWidth(444);
  opened.outline->GetHeading(*heading).SetExpanded(true);
  WindowSessionStores::GetGroupSession(*opened.groups, *perspective)
      .SetExpanded(QStringLiteral("Work"), true);

  WindowSessionStores copy;
  // Puts a view under the same key in the target first, so the copy has something to replace: the
  // width must go from 100 to 444.
  copy.OpenSection(*notebook, *section).view->SetNoteListWidth(100);  // replaced by the copy
  copy.CopyFrom(source);
  // Opened after CopyFrom, so these pointers are to the copied sessions and not to the view opened
  // above.
  const OpenedSectionSessions copied = copy.OpenSection(*notebook, *section);
  EXPECT_NE(copied.view, opened.view);
  EXPECT_NE(copied.outline, opened.outline);
  EXPECT_NE(copied.groups, opened.groups);
  EXPECT_EQ(copied.view->GetNoteListWidth(), 444);
  // The target never got a heading of its own, so the one counted here came from the source.
  EXPECT_EQ(copied.outline->GetHeadingCount(), 1);
  PerspectiveGroupSession& groups =
      WindowSessionStores::GetGroupSession(*copied.groups, *perspective);
  EXPECT_TRUE(groups.IsExpanded(QStringLiteral("Work")));

  // Later changes stay in their own window.
  groups.SetExpanded(QStringLiteral("Work"), false);
  copied.view->SetNoteListWidth(300);
  EXPECT_TRUE(WindowSessionStores::GetGroupSession(*opened.groups, *perspective)
                  .IsExpanded(QStringLiteral("Work")));
  EXPECT_EQ(opened.view->GetNoteListWidth(), 444);
}

TEST(WindowSessionStoresTest, RestoringReplacesWithCopiesAndSkipsTheSystemSections) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), perspective = NewId(), hoisted = NewId();
  WindowSessionStores window;
  const OpenedSectionSessions before = window.OpenSection(*notebook, *section);
  // Marks the old view. If the restore wrote the new width into that object instead of replacing
  // it, the tag would still be found below.
  before.view->GetNoteListTags().insert(QStringLiteral("kept only by the old object"));

  // Builds one record to restore in the test's notebook. The ids are cloned because each record
  // holds its own, while the test goes on using the originals.
  auto info = [&](const KestrinCore::Uuid& sectionId, int width) {
    ViewSessionInfo made{CoreUuidPtr(CloneUuid(*notebook)), CoreUuidPtr(CloneUuid(sectionId)),
                         std::make_unique<ViewSession>()};
    made.session->SetNoteListWidth(width);
    return made;
  };
  std::vector<ViewSessionInfo> views;
  views.push_back(info(*section, 500));
  // The widths 501 and 502 are never read back: for the two system sections the test asks whether
  // a view was stored at all.
  views.push_back(info(GetTemplatesSectionId(), 501));
  views.push_back(info(GetDeletedNotesSectionId(), 502));
  window.RestoreViewSessions(views);
  // Looked up in the store and not through OpenSection, which makes a view for a section that has
  // none and so would hide a restore that stored nothing.
  const ViewSession* restored =
      window.GetViewSessions().Get(MakeSessionStoreKey2(*notebook, *section));
  ASSERT_NE(restored, nullptr);
  // The store holds a copy, and the caller's vector keeps its own session.
  EXPECT_NE(restored, views[0].session.get());
  EXPECT_EQ(restored->GetNoteListWidth(), 500);
  EXPECT_TRUE(restored->GetNoteListTags().empty());
  EXPECT_FALSE(
      window.GetViewSessions().Contains(MakeSessionStoreKey2(*notebook, GetTemplatesSectionId())));
  EXPECT_FALSE(window.GetViewSessions().Contains(
      MakeSessionStoreKey2(*notebook, GetDeletedNotesSectionId())));

  std::vector<OutlineSessionInfo> outlines;
  outlines.push_back({CoreUuidPtr(CloneUuid(*notebook)), CoreUuidPtr(CloneUuid(*section)),
                      std::make_unique<OutlineSession>()});
  // The session gets both a note id and an expanded heading. After the restore the heading is
  // there, so the count is 1, but HasNoteId is false: the note id is not carried over.
  outlines[0].session->SetNoteId(*hoisted);
  outlines[0].session->GetHeading(*hoisted).SetExpanded(true);
  outlines.push_back({CoreUuidPtr(CloneUuid(*notebook)),
                      CoreUuidPtr(CloneUuid(GetTemplatesSectionId())),
                      std::make_unique<OutlineSession>()});
  window.RestoreOutlineSessions(outlines);
  const OutlineSession& outline = *window.OpenSection(*notebook, *section).outline;
  EXPECT_EQ(outline.GetHeadingCount(), 1);
  EXPECT_FALSE(outline.HasNoteId());
  EXPECT_FALSE(window.GetOutlineSessions().Contains(
      MakeSessionStoreKey(*notebook, GetTemplatesSectionId())));

  std::vector<PerspectiveGroupSessionInfo> groups;
  // A braced list in a range-for needs one element type, so the section's pointer is cast to the
  // const pointer type of the other entry.
  for (const KestrinCore::Uuid* sectionId :
       {static_cast<const KestrinCore::Uuid*>(section.get()), &GetDeletedNotesSectionId()}) {
    groups.push_back({CoreUuidPtr(CloneUuid(*notebook)), CoreUuidPtr(CloneUuid(*sectionId)),
                      CoreUuidPtr(CloneUuid(*perspective)),
                      std::make_unique<PerspectiveGroupSession>()});
    groups.back().session->SetExpanded(QStringLiteral("Home"), true);
  }
  window.RestorePerspectiveGroupSessions(groups);
  EXPECT_TRUE(WindowSessionStores::GetGroupSession(*window.OpenSection(*notebook, *section).groups,
                                                   *perspective)
                  .IsExpanded(QStringLiteral("Home")));
  // No store of groups may exist for the system section, not even an empty one, so the outer store
  // is asked for the key itself.
  EXPECT_FALSE(window.GetGroupSessionStores().Contains(
      MakeSessionStoreKey2(*notebook, GetDeletedNotesSectionId())));
}

TEST(WindowSessionStoresTest, AnImportReplacesTheSectionsViewAndOutline) {
  const CoreUuidPtr notebook = NewId(), section = NewId(), heading = NewId();
  WindowSessionStores window;
  // Kept for its groups pointer, compared at the end; the view and outline opened here are the
  // ones the import replaces.
  const OpenedSectionSessions before = window.OpenSection(*notebook, *section);
  ViewSession imported;
  imported.SetNoteListWidth(600);
  OutlineSession outline;
  outline.GetHeading(*heading).SetExpanded(true);
  window.ReplaceSectionSessions(*notebook, *section, imported, outline);
  const OpenedSectionSessions after = window.OpenSection(*notebook, *section);
  EXPECT_EQ(after.view->GetNoteListWidth(), 600);
  EXPECT_TRUE(after.outline->GetHeading(*heading).IsExpanded());
  // The import brings no group state, so the section keeps the very same group store.
  EXPECT_EQ(after.groups, before.groups);
}

}  // namespace
}  // namespace Kestrin
