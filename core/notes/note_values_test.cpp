// Notes keep their values through the factory's entity manager: the attribute repository it
// registers lets the note mapper read value rows back as the values they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/unit_of_work.h"
#include "api/values.h"
#include "attributes/attribute_impl.h"
#include "base/poco_uuid.h"
#include "base/set_collection.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "notes/note_impl.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"

namespace KestrinCore {
namespace {

using Testing::OpenNotebook;

// Owns its value, so a list of these can be moved but not copied.
struct KindValue {
  AttributeType type;
  DestroyingPtr<Value> value;
};

// Several kinds share a value type: currency, number and rating are numbers, while email, phone,
// single selection and URL are text. The samples are picky on purpose: 12.34 has no exact binary
// form, 5'400'000'000 does not fit in 32 bits (cut down it would be 1'105'032'704), and the text
// holds a line break and quotes.
std::vector<KindValue> OneValueOfEveryUserKind() {
  SetCollection<String*, DestroyReleasePolicy> choices;
  choices.Add(new StringImpl("Blue"));
  choices.Add(new StringImpl("Grün"));
  std::vector<KindValue> values;
  // Takes ownership of the raw pointer from the create function as it stores it.
  auto add = [&](AttributeType type, Value* value) {
    values.push_back({type, DestroyingPtr<Value>(value)});
  };
  add(AttributeType::Checkbox, CreateBooleanValue(true));
  add(AttributeType::Currency, CreateNumberValue(12.34));
  add(AttributeType::DateTime, CreateDateTimeValue(1'750'000'000));
  add(AttributeType::Duration, CreateDurationValue(5'400'000'000));
  add(AttributeType::Email, CreateTextValue(StringImpl("someone@example.org")));
  add(AttributeType::MultiSelectList, CreateTextCollectionValue(choices));
  add(AttributeType::Number, CreateNumberValue(-0.125));
  add(AttributeType::Phone, CreateTextValue(StringImpl("+41 44 000 00 00")));
  add(AttributeType::Rating, CreateNumberValue(4));
  add(AttributeType::SingleSelectList, CreateTextValue(StringImpl("Red")));
  add(AttributeType::Text, CreateTextValue(StringImpl("Two\nlines, 'quoted'")));
  add(AttributeType::Url, CreateTextValue(StringImpl("https://example.org/?q=1")));
  return values;
}

class NoteValuesTest : public ::testing::TestWithParam<const char*> {};

// Writes the values through one entity manager, lets it go, and reads them through a second one on
// the same file, so the comparison is with what was stored and not with objects still loaded.
TEST_P(NoteValuesTest, EveryUserKindComesBackEqualAfterReopening) {
  Testing::TemporaryFolder folder;
  const std::string file = folder.File("values.knb");
  const std::string password = GetParam();
  const PocoUuid sectionId("5ec00000-0000-4000-8000-000000000001");
  const std::vector<KindValue> values = OneValueOfEveryUserKind();
  // Runs parallel to values: attributeIds[i] is the attribute of values[i], which both loops over
  // i rely on.
  std::vector<PocoUuid> attributeIds;
  // Declared outside the block because the note is made under this id inside it and looked up by
  // it after reopening.
  PocoUuid noteId;
  {
    DestroyingPtr<EntityManager> manager = OpenNotebook(file, password);
    ASSERT_NE(manager, nullptr);
    // The note's outline names this section, so its row is put in before the note is written.
    Testing::InsertSectionRows(Testing::SessionOf(*manager), sectionId.ToStdString());
    // The built-in attributes a note keeps values of by itself (created, updated and the like)
    // come with the notebook.
    for (const BuiltInAttribute& builtIn : SystemAttributes()) {
      ASSERT_NE(manager->GetAttributeRepository()->Find(PocoUuid(builtIn.id)), nullptr);
    }
    for (const KindValue& kind : values) {
      // Numbered by the ids gathered so far, "Kind 0" to "Kind 11", so every title is different.
      const StringImpl title("Kind " + std::to_string(attributeIds.size()));
      Attribute* attribute =
          CreateAttribute(kind.type, AttributeEditable::Editable, &title, nullptr);
      // Checks the sample list itself: a kind paired with the wrong type of value stops here,
      // before anything is stored.
      ASSERT_EQ(attribute->GetValueType(), kind.value->GetValueType());
      attributeIds.emplace_back(attribute->GetId());
      manager->GetAttributeRepository()->Add(attribute);
    }
    // Declared after the manager it points to, and so destroyed before it.
    Testing::FakeOutline outline(manager.get(), sectionId);
    auto* note = new NoteImpl(noteId, &outline, NullUuid());
    note->SetNewPosition(0);
    for (size_t i = 0; i < values.size(); ++i) {
      note->GetAttributeValueMap().SetValue(*values[i].value, attributeIds[i]);
    }
    manager->GetUnitOfWork()->RegisterNew(note);
    manager->BeginTransaction();
    // A failed commit ends the test with the manager's own error text, as there would be nothing
    // to read back.
    ASSERT_EQ(manager->Commit(), ErrorCode::Success) << manager->GetLastErrorText().c_str();
  }

  DestroyingPtr<EntityManager> manager = OpenNotebook(file, password);
  ASSERT_NE(manager, nullptr);
  // The cast gives null for a missing entity as well as for one that is no note, so one assertion
  // covers both.
  auto* note = dynamic_cast<Note*>(manager->FindEntity(noteId, EntityType::Note));
  ASSERT_NE(note, nullptr);
  const AttributeValueMap& loaded = note->GetAttributeValueMap();
  for (size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(values[i].type));
    const Value* value = loaded.GetValue(attributeIds[i]);
    // A value row that loading skipped shows up here as a missing value.
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->Equals(*values[i].value));
  }
}

// The string is the password for both openings, so each run closes and reopens its file with the
// same one.
INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, NoteValuesTest, ::testing::Values("", "s3cret"));

}  // namespace
}  // namespace KestrinCore
