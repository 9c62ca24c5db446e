// One notebook's life as a program lives it, through the interface headers and the shared
// library alone: an encrypted file, a section, a note with values, tags, text, a style and a
// perspective with criteria; a search, an undo and a redo; then closing, reopening with the
// password and finding everything again.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "api/attribute_value_map.h"
#include "api/connection.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/entity_manager.h"
#include "api/entity_manager_factory.h"
#include "api/index_service.h"
#include "api/note.h"
#include "api/note_list_items.h"
#include "api/note_repository.h"
#include "api/note_service.h"
#include "api/object_deleter.h"
#include "api/outline.h"
#include "api/perspective.h"
#include "api/perspective_repository.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/section_service.h"
#include "api/system_attributes.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/value.h"
#include "api/values.h"

namespace KestrinCore {
namespace {

template <class T>
using Owned = DestroyingPtr<T>;

// Indexes of the built-in attributes this test fills.
constexpr int32_t kNoteContent = 15;
constexpr int32_t kPercentCompleted = 17;
constexpr int32_t kTags = 25;

Owned<String> Text(const char* text) { return Owned<String>(CreateString(text)); }

class NotebookRoundTripTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("kestrin-round-trip-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The entity manager of the file under the password, or the code it failed with.
  Owned<EntityManager> Open(const char* password, ErrorCode* failure = nullptr) {
    const Owned<String> name = Text((folder_ / "trips.knb").c_str());
    const Owned<String> key = Text(password);
    Owned<Fallible<Connection>> connection(CreateDatabaseFileConnection(name.get(), key.get()));
    if (connection == nullptr || !connection->IsValid()) {
      if (failure != nullptr && connection != nullptr) *failure = connection->GetErrorCode();
      return nullptr;
    }
    Owned<Fallible<EntityManager>> result(
        GetEntityManagerFactory()->Create(connection->GetValue(), 2));
    if (!result->IsValid()) {
      if (failure != nullptr) *failure = result->GetErrorCode();
      return nullptr;
    }
    return Owned<EntityManager>(result->GetValue());
  }
  // One user action: a transaction around a revision.
  template <class Action>
  void Do(EntityManager& manager, const char* name, Action action) {
    RevisionService* revisions = manager.GetRevisionService();
    manager.BeginTransaction();
    revisions->BeginRevision();
    action();
    // The revision holds what reached the file, so the pending changes are written first.
    ASSERT_EQ(manager.Flush(), ErrorCode::Success);
    revisions->EndRevision(*Text(name), *Text(""), *GetSystemUser());
    ASSERT_EQ(manager.Commit(), ErrorCode::Success) << manager.GetLastErrorText().c_str();
  }
  static Note* TripNote(EntityManager& manager) {
    Section* section = manager.GetSectionRepository()->FindByTitle(*Text("Trips"));
    return section ? manager.GetNoteRepository()->GetFirstTopLevelNote(section->GetId()) : nullptr;
  }
  static std::string Found(EntityManager& manager, const char* query) {
    Owned<Enumerator<const SearchItem*>> items(
        manager.GetNoteRepository()->SearchItems(*Text(query), *GetNullUuid()));
    std::string titles;
    while (items->MoveNext()) titles += std::string(items->GetCurrent()->GetTitle().c_str()) + ";";
    return titles;
  }

  std::filesystem::path folder_;
};

TEST_F(NotebookRoundTripTest, WhatANotebookHoldsComesBackAfterReopeningWithThePassword) {
  {
    Owned<EntityManager> manager = Open("trip'key");
    ASSERT_NE(manager, nullptr);
    manager->GetRevisionService()->StartRecording();
    Do(*manager, "Note.Create", [&] {
      Section* section = manager->GetSectionService()->CreateSection(
          GetUserRootSectionGroupId(), *Text("Trips"), PerspectiveType::Tree, *GetNullUuid());
      ASSERT_NE(section, nullptr);
      Note* note = manager->GetOutline(section->GetId())->AddTopLevelNote();
      note->SetTitle(*Text("Lisbon"));
      note->SetComment(*Text("spring"));
      Owned<Value> half(CreateNumberValue(50));
      note->GetAttributeValueMap().SetSystemValue(*half, kPercentCompleted);
      NoteService* notes = manager->GetNoteService();
      Tag* europe = manager->GetTagService()->FindOrCreateByLineage(*Text("Travel/Europe"));
      ASSERT_EQ(notes->AddTag(note, europe, GetSystemAttributeId(kTags)), ErrorCode::Success);
      notes->SetAttributeText(note, *Text("<p>tram 28 to the castle</p>"),
                              GetSystemAttributeId(kNoteContent));
      manager->GetTextStyleRepository()->Add(
          CreateTextStyle(*Text("Sight"), *Text("span"), *GetNullUuid()));
      Perspective* tagged = CreateSectionPerspective(PerspectiveType::Tree, section->GetId());
      tagged->SetTitle(*Text("Tagged"));
      Owned<Criterion> hasTags(CreateEmptyCriterion(
          GetSystemAttributeId(kTags), Condition::IsNotEmpty, ValueType::TagCollection));
      tagged->GetCriteria().Add(*hasTags);
      manager->GetPerspectiveRepository()->Add(tagged);
      const IndexOptions everything;
      manager->GetIndexService()->IndexNote(note, &everything);
    });
    EXPECT_EQ(Found(*manager, "tram"), "Lisbon;");

    Do(*manager, "Note.Rename", [&] { TripNote(*manager)->SetTitle(*Text("Porto")); });
    RevisionService* revisions = manager->GetRevisionService();
    EXPECT_STREQ(revisions->GetUndoActionName().c_str(), "Note.Rename");
    struct Step {
      bool undo;
      const char* title;
    };
    for (const Step& step : {Step{true, "Lisbon"}, Step{false, "Porto"}}) {
      manager->BeginTransaction();
      const bool stepped = step.undo ? revisions->Undo() : revisions->Redo();
      ASSERT_EQ(manager->Commit(), ErrorCode::Success);
      ASSERT_TRUE(stepped) << step.title;
      manager->ClearCache();
      Note* note = TripNote(*manager);
      ASSERT_NE(note, nullptr);
      EXPECT_STREQ(note->GetTitle().c_str(), step.title);
    }
  }

  ErrorCode failure = ErrorCode::Success;
  EXPECT_EQ(Open("wrong", &failure), nullptr);
  EXPECT_EQ(failure, ErrorCode::WrongPassword);

  Owned<EntityManager> manager = Open("trip'key");
  ASSERT_NE(manager, nullptr);
  Note* note = TripNote(*manager);
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note->GetTitle().c_str(), "Porto");
  EXPECT_STREQ(note->GetComment().c_str(), "spring");
  const Value* half = note->GetAttributeValueMap().GetSystemValue(kPercentCompleted);
  ASSERT_NE(half, nullptr);
  EXPECT_EQ(static_cast<const NumberValue*>(half)->GetValue(), 50);
  Tag* europe = manager->GetTagService()->FindByLineage(*Text("Travel/Europe"));
  ASSERT_NE(europe, nullptr);
  EXPECT_TRUE(manager->GetNoteService()->HasTag(note, europe, GetSystemAttributeId(kTags)));
  Owned<String> content(
      manager->GetNoteService()->GetAttributeText(note, GetSystemAttributeId(kNoteContent)));
  EXPECT_STREQ(content->c_str(), "<p>tram 28 to the castle</p>");
  EXPECT_NE(manager->GetTextStyleRepository()->FindByName(*Text("Sight")), nullptr);
  Owned<DestroyableList<Perspective*>> perspectives(
      manager->GetPerspectiveRepository()->FindBySection(note->GetOutline()->GetSectionId()));
  bool taggedFound = false;
  for (int32_t i = 0; i < perspectives->GetCount(); ++i) {
    Perspective* perspective = perspectives->Get(i);
    if (std::string(perspective->GetTitle().c_str()) != "Tagged") continue;
    taggedFound = true;
    EXPECT_EQ(perspective->GetCriteria().GetCount(), 1u);
  }
  EXPECT_TRUE(taggedFound);
  EXPECT_EQ(Found(*manager, "castle"), "Porto;");
  EXPECT_EQ(Found(*manager, "nowhere"), "");
}

}  // namespace
}  // namespace KestrinCore
