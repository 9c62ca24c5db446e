// Forms as the program stores them: through the factory's entity manager, its form repository
// and mapper, and a real notebook file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Poco/Data/Session.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attributes.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/unit_of_work.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "entity_manager/test_support_notebooks.h"
#include "forms/form_impl.h"
#include "forms/form_mapper.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::now;
using Testing::DomainEventCounter;
using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::SessionOf;
using Testing::TitlesOf;

// The fields as "attribute id text:height", "-" for a field without an attribute.
std::vector<std::string> FieldsOf(const Form& form) {
  // Keeps list order, so comparing two results also compares the order of the fields.
  std::vector<std::string> fields;
  DestroyingPtr<Enumerator<FormField*>> items(form.GetFields().GetEnumerator());
  while (items->MoveNext()) {
    const FormField& field = *items->GetCurrent();
    fields.push_back(
        (field.IsEmpty() ? std::string("-") : UuidToStdString(field.GetAttributeId())) + ":" +
        std::to_string(field.GetHeightMultiplier()));
  }
  return fields;
}

class CountingListener : public PropertyChangedEventListener {
 public:
  void OnPropertyChanged(Entity*) override { ++count; }
  int count = 0;
};

class FormStorageTest : public ::testing::Test {
 protected:
  // The old manager goes before the file is opened again, so nothing in memory carries over. Form
  // pointers from before are dead afterwards, and forms is fetched anew.
  void Open() {
    manager.reset();
    manager = OpenNotebook(folder.File("forms.knb"));
    ASSERT_NE(manager, nullptr);
    forms = manager->GetFormRepository();
    ASSERT_NE(forms, nullptr);
  }
  void SetUp() override {
    Open();
    // Fields name attributes, which must exist for their rows.
    for (const char* title : {"Due", "Owner"}) {
      const StringImpl text(title);
      Attribute* attribute =
          CreateAttribute(AttributeType::Text, AttributeEditable::Editable, &text, &text);
      // Ids are kept as text because attribute objects don't survive a second Open. Index 0 is
      // "Due", 1 is "Owner".
      attributeIds.push_back(UuidToStdString(attribute->GetId()));
      manager->GetAttributeRepository()->Add(attribute);
    }
    // Writes the attribute rows before a test adds field rows that refer to them.
    Commit();
  }
  void Commit() { Testing::CommitOrFail(*manager); }
  // A form with the fields: attribute index or -1 for none, and height.
  Form* NewForm(const char* title, std::initializer_list<std::pair<int, uint32_t>> fields) {
    const StringImpl text(title);
    Form* form = CreateForm(text);
    VectorList<FormField*, DestroyReleasePolicy> list;
    for (auto [attribute, height] : fields) {
      const PocoUuid id = attribute < 0 ? NullUuid() : PocoUuid(attributeIds[attribute]);
      list.Add(CreateFormField(id, height));
    }
    // SetFields copies the fields, so list can destroy its own when it goes out of scope.
    form->SetFields(list);
    return form;
  }

  // Declared before manager and so destroyed after it: the notebook closes before its folder goes.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  FormRepository* forms = nullptr;
  std::vector<std::string> attributeIds;
};

// Follows one form through saving, reopening, a rewrite of its fields and the removal of an
// attribute, checking the field order each time.
TEST_F(FormStorageTest, FieldsKeepTheirOrderAndEmptyAttributesThroughSaveAndLoad) {
  Form* form = NewForm("Task", {{1, 1}, {-1, 2}, {0, 3}});
  // A copy, since the form it comes from is gone after Open.
  const PocoUuid id(form->GetId());
  forms->Add(form);
  forms->Add(NewForm("Empty", {}));
  Commit();
  const std::vector<std::string> expected = {attributeIds[1] + ":1", "-:2", attributeIds[0] + ":3"};
  // Reads the rows directly: rowid order is insertion order here, so 1, 2, 3 shows that fields are
  // written in list order.
  EXPECT_EQ(QueryColumn(SessionOf(*manager),
                        FormatSql("SELECT position FROM form_field WHERE form_id = '%s' ORDER BY "
                                  "rowid",
                                  id.ToStdString())),
            (std::vector<std::string>{"1", "2", "3"}));

  Open();
  Form* loaded = forms->Find(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(FieldsOf(*loaded), expected);
  EXPECT_EQ(loaded->GetOrigin(), Origin::User);
  // Stored as "Empty"; finding it as "EMPTY" shows that case is ignored, and it comes back with no
  // fields.
  Form* empty = forms->FindByTitle(StringImpl("EMPTY"));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->IsEmpty());

  // An update rewrites the fields in their new order.
  VectorList<FormField*, DestroyReleasePolicy> reversed;
  // The same three fields backwards, so the count is equal and only the field comparison in
  // SetFields can notice the change.
  reversed.Add(new FormFieldImpl(PocoUuid(attributeIds[0]), 3));
  reversed.Add(CreateFormField(NullUuid(), 2));
  reversed.Add(new FormFieldImpl(PocoUuid(attributeIds[1]), 1));
  loaded->SetFields(reversed);
  Commit();
  Open();
  EXPECT_EQ(FieldsOf(*forms->Find(id)),
            (std::vector<std::string>{attributeIds[0] + ":3", "-:2", attributeIds[1] + ":1"}));
  // Removing an attribute takes its fields along.
  manager->GetAttributeRepository()->Remove(
      manager->GetAttributeRepository()->Find(PocoUuid(attributeIds[0])));
  Commit();
  // Makes Find read the rows again, so the two fields left are those in the database.
  manager->ClearCache();
  EXPECT_EQ(FieldsOf(*forms->Find(id)), (std::vector<std::string>{"-:2", attributeIds[1] + ":1"}));
}

// Works on forms that are never added to the repository, so the test owns and destroys them.
TEST_F(FormStorageTest, SettersTellOnlyOfChangesAndClonesAreUserForms) {
  DestroyingPtr<Form> form(NewForm("Task", {{0, 1}, {1, 1}}));
  CountingListener listener;
  dynamic_cast<PropertyChangedEventListenerSetter&>(*form).SetPropertyChangedEventListener(
      &listener);
  // Kept to check that setting equal fields leaves the very same objects in place.
  const FormField* first = const_cast<List<FormField*>&>(form->GetFields()).Get(0);
  VectorList<FormField*, DestroyReleasePolicy> same;
  same.Add(new FormFieldImpl(PocoUuid(attributeIds[0]), 1));
  same.Add(new FormFieldImpl(PocoUuid(attributeIds[1]), 1));
  form->SetFields(same);
  form->SetTitle(StringImpl("Task"));
  EXPECT_EQ(listener.count, 0);
  EXPECT_EQ(const_cast<List<FormField*>&>(form->GetFields()).Get(0), first);
  VectorList<FormField*, DestroyReleasePolicy> swapped;
  swapped.Add(new FormFieldImpl(PocoUuid(attributeIds[1]), 1));
  swapped.Add(new FormFieldImpl(PocoUuid(attributeIds[0]), 1));
  form->SetFields(swapped);
  form->SetTitle(StringImpl("Chore"));
  // One for the swapped fields, one for the title: the order of fields matters though both lists
  // hold the same values.
  EXPECT_EQ(listener.count, 2);

  DestroyingPtr<Form> builtIn(
      RecreateForm(PocoUuid(), Origin::BuiltIn, StringImpl("Bookmark"), nullptr));
  builtIn->SetFields(swapped);
  DestroyingPtr<Form> clone(builtIn->CloneWithNewId());
  EXPECT_EQ(clone->GetOrigin(), Origin::User);
  EXPECT_NE(UuidToStdString(clone->GetId()), UuidToStdString(builtIn->GetId()));
  EXPECT_EQ(FieldsOf(*clone), FieldsOf(*builtIn));
  // Equal values in different objects: the clone has copies, so destroying one form leaves the
  // other's fields alone.
  EXPECT_NE(const_cast<List<FormField*>&>(clone->GetFields()).Get(0),
            const_cast<List<FormField*>&>(builtIn->GetFields()).Get(0));
}

// Queries run before Commit and must still see the added and removed forms, while events are
// counted after it.
TEST_F(FormStorageTest, RepositoryQueriesSeeUnsavedWorkAndRaiseOneEventPerOperation) {
  DomainEventCounter events(*manager, {DomainEventKind::FormAdded, DomainEventKind::FormChanged,
                                       DomainEventKind::FormRemoved});
  forms->Add(NewForm("b's form", {}));
  // A new notebook holds the built-in "Bookmark" and "Task" already.
  Form* task = NewForm("Job", {});
  forms->Add(task);
  forms->Add(RecreateForm(PocoUuid(), Origin::BuiltIn, StringImpl("Clip"), nullptr));
  // Sorted without regard to case: bytewise, "Bookmark" would come before "b's form". The
  // apostrophe sorts before "o".
  EXPECT_EQ(TitlesOf(forms->GetAll()),
            (std::vector<std::string>{"b's form", "Bookmark", "Clip", "Job", "Task"}));
  EXPECT_EQ(TitlesOf(forms->GetByOrigin(0)),
            (std::vector<std::string>{"Bookmark", "Clip", "Task"}));
  // Only "b's form" and "Job" are user forms; "Clip" was recreated as built-in.
  EXPECT_EQ(forms->CountByOrigin(1), 2);
  EXPECT_NE(forms->FindByTitle(StringImpl("B'S FORM")), nullptr);
  DestroyingPtr<String> unique(forms->MakeUniqueTitle(StringImpl("job")));
  EXPECT_EQ(AsStdString(*unique), "job 2");
  Commit();
  // The queries in between already flushed the added forms, yet each is counted once.
  EXPECT_EQ(events.Count(DomainEventKind::FormAdded), 3);

  task->SetTitle(StringImpl("Chore"));
  // Two changes before one Commit give a single changed event.
  task->SetTitle(StringImpl("Errand"));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::FormChanged), 1);
  forms->Remove(task);
  EXPECT_EQ(TitlesOf(forms->GetAll()),
            (std::vector<std::string>{"b's form", "Bookmark", "Clip", "Task"}));
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::FormRemoved), 1);
}

// Checks that a new id reaches the form row, its field rows and the notes' form values, and leaves
// equal text under another attribute alone.
TEST_F(FormStorageTest, ChangeFormIdMovesTheNotesFormValues) {
  Poco::Data::Session& session = SessionOf(*manager);
  // The notebook holds the built-in "Form" attribute, whose values name forms.
  ASSERT_EQ(Testing::QueryInteger(
                session, FormatSql("SELECT COUNT(*) FROM attribute WHERE id = '%s'",
                                   UuidToStdString(GetSystemAttributeId(SystemAttribute::Form)))),
            1);
  Form* form = NewForm("Task", {{0, 1}, {-1, 1}});
  const PocoUuid oldId(form->GetId());
  forms->Add(form);
  Commit();
  Testing::InsertSectionRows(session, "5ec00000-0000-4000-8000-000000000001");
  const std::string noteId = "00000000-0000-4000-8000-00000000000e";
  Execute(session, "INSERT INTO note (id, section_id, parent_id, position) VALUES ('" + noteId +
                       "', '5ec00000-0000-4000-8000-000000000001', NULL, 1024)");
  auto value = [&](const std::string& attributeId, const std::string& text) {
    session << "INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES (?, ?, ?)",
        bind(attributeId), bind(noteId), bind(text), now;
  };
  value(UuidToStdString(GetSystemAttributeId(SystemAttribute::Form)), oldId.ToStdString());
  // The same id text under "Owner", an ordinary text attribute, must stay as it is.
  value(attributeIds[1], oldId.ToStdString());
  // ChangeFormId works on rows only, so a cached form would still answer to the old id.
  manager->ClearCache();

  const PocoUuid newId;
  ChangeFormId(dynamic_cast<FormMapper&>(*manager->GetUnitOfWork()->GetMapper(EntityType::Form)),
               oldId, newId);
  // The comparison in ORDER BY gives 0 for the form value and 1 for the "Owner" value, so the
  // changed text comes first.
  EXPECT_EQ(
      QueryColumn(session, "SELECT text_value FROM attribute_value WHERE note_id = '" + noteId +
                               "' ORDER BY attribute_id = '" + attributeIds[1] + "'"),
      (std::vector<std::string>{newId.ToStdString(), oldId.ToStdString()}));
  // Both field rows followed the new id, the one without an attribute included.
  EXPECT_EQ(QueryColumn(session, FormatSql("SELECT COUNT(*) FROM form_field WHERE form_id = '%s'",
                                           newId.ToStdString())),
            std::vector<std::string>{"2"});
  EXPECT_EQ(forms->Find(oldId), nullptr);
  ASSERT_NE(forms->Find(newId), nullptr);
  EXPECT_EQ(forms->Find(newId)->GetFields().GetCount(), 2);
}

}  // namespace
}  // namespace KestrinCore
