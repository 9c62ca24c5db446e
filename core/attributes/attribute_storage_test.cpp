// Attributes as the program stores them: through the factory's entity manager, its attribute
// repository, service and mapper, and a real notebook file.
#include <gtest/gtest.h>

#include "api/system_attributes.h"

#include <functional>
#include <string>
#include <vector>

#include <Poco/Data/Session.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/attribute_service.h"
#include "api/attributes.h"
#include "api/exceptions.h"
#include "api/tag.h"
#include "api/tag_service.h"
#include "api/unit_of_work.h"
#include "attributes/attribute_impl.h"
#include "attributes/attribute_mapper.h"
#include "attributes/test_support_attributes.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "base/test_support_database.h"
#include "base/test_support_log.h"
#include "base/vector_list.h"
#include "entity_manager/test_support_notebooks.h"
#include "schema/system_attributes.h"
#include "sql/format_sql.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Poco::Data::Keywords::bind;
using Poco::Data::Keywords::now;
using Testing::DomainEventCounter;
using Testing::Execute;
using Testing::OpenNotebook;
using Testing::QueryColumn;
using Testing::QueryText;
using Testing::SessionOf;
using Testing::TitlesOf;

using Testing::As;

// The caller owns the result until it is added to a repository. Attributes that are only compared
// or shown have to be held in a DestroyingPtr.
Attribute* NewAttribute(AttributeType type, const char* title, const char* category = "Common") {
  const StringImpl titleText(title);
  const StringImpl categoryText(category);
  return CreateAttribute(type, AttributeEditable::Editable, &titleText, &categoryText);
}

std::string DataOf(EntityManager& manager, const Uuid& id) {
  return QueryText(SessionOf(manager), FormatSql("SELECT IFNULL(data, '<null>') FROM attribute "
                                                 "WHERE id = '%s'",
                                                 UuidToStdString(id)));
}

// The titles of the listed attributes the test made: the built-in ones every notebook holds
// are left out.
std::vector<std::string> MadeTitles(DestroyableList<Attribute*>* list) {
  DestroyingPtr<DestroyableList<Attribute*>> owned(list);
  std::vector<std::string> titles;
  // The list is taken over and destroyed on return, so the result of a repository call can be
  // passed straight in. The titles are copied out before that.
  for (int32_t i = 0; i < owned->GetCount(); ++i) {
    const Attribute* attribute = owned->Get(i);
    if (IsSystemAttributeId(attribute->GetId()) || IsVirtualAttributeId(attribute->GetId())) {
      continue;
    }
    titles.push_back(attribute->GetTitle().c_str());
  }
  return titles;
}

// Gives each test a new notebook in a folder of its own and a repository for it. Tests reopen the
// notebook with Open to make sure that they read the file and not the attributes still in memory.
class AttributeStorageTest : public ::testing::Test {
 protected:
  void Open(const std::string& password = "") {
    // The old manager has to go first. Without this line the assignment below would open the file
    // while the old manager still had it open, because the right side is evaluated before the old
    // one is released.
    manager.reset();
    manager = OpenNotebook(folder.File("attributes.knb"), password);
    ASSERT_NE(manager, nullptr);
    // Fetched anew at each opening, as the pointer belongs with the manager it came from. The same
    // goes for attribute pointers, which tests must not carry over a call of Open.
    attributes = manager->GetAttributeRepository();
    ASSERT_NE(attributes, nullptr);
  }
  void SetUp() override { Open(); }
  void Commit() { Testing::CommitOrFail(*manager); }
  AttributeMapper& Mapper() {
    return dynamic_cast<AttributeMapper&>(
        *manager->GetUnitOfWork()->GetMapper(EntityType::Attribute));
  }

  // Declared before the manager and therefore destroyed after it, so the notebook is closed before
  // its folder goes.
  Testing::TemporaryFolder folder;
  DestroyingPtr<EntityManager> manager;
  // Borrowed from the manager.
  AttributeRepository* attributes = nullptr;
};

// A kind, the change made to it and the expected text of its data column; "<null>" means that
// nothing is stored for it.
struct KindCase {
  AttributeType type;
  std::function<void(Attribute&)> setup;
  const char* data;
};

// The setups choose values that differ from the constructed ones, so a setting that was not stored
// would be noticed after loading.
std::vector<KindCase> EveryKind() {
  return {
      {AttributeType::Attachment,
       [](Attribute& a) { As<AttachmentAttribute>(a).SetMultiFile(false); },
       R"({"text":{"multiFile":false}})"},
      {AttributeType::Checkbox, [](Attribute& a) { As<CheckboxAttribute>(a).SetHeaderIcon(2); },
       R"({"checkbox":{"checkedIcon":0,"headerIcon":2}})"},
      {AttributeType::Currency,
       [](Attribute& a) {
         // A new currency attribute has format 2, so 0 shows that a zero is stored and read like
         // any other number.
         As<CurrencyAttribute>(a).SetFormat(0);
         As<CurrencyAttribute>(a).SetCurrencyCode(StringImpl("CHF"));
       },
       R"({"currency":{"currencyCode":"CHF","format":0}})"},
      {AttributeType::DateTime, [](Attribute& a) { As<DateTimeAttribute>(a).SetFormat(4); },
       R"({"dateTime":{"format":4}})"},
      {AttributeType::FixedSelect,
       [](Attribute& a) {
         FixedSelectItemImpl item(StringImpl("Low"), 1, 1);
         As<FixedSelectAttribute>(a).GetItems().Add(&item);
       },
       R"({"fixedSelect":{"headerIcon":0,"items":[{"icon":1,"title":"Low","value":1}]}})"},
      {AttributeType::Form, nullptr, "<null>"},
      {AttributeType::Formatting, nullptr, "<null>"},
      {AttributeType::Note, nullptr, "<null>"},
      {AttributeType::Number,
       [](Attribute& a) {
         // One half is exact both as float and as double, so the text is 0.5 without a tail of
         // digits.
         As<NumberAttribute>(a).SetIncrement(0.5f);
         a.SetDefaultValue(NumberValueImpl(3));
       },
       R"({"defaultValue":{"value":"3","valueType":4},"number":{"format":0,"increment":0.5}})"},
      {AttributeType::PrimaryAttribute, nullptr, "<null>"},
      {AttributeType::SingleSelectList,
       [](Attribute& a) {
         // The quotes need escaping in JSON, and the comma and the accented letter must pass
         // through unchanged.
         StringImpl text("Ja, \"ganz\" ñ");
         As<SelectAttribute>(a).GetValues().Add(&text);
       },
       R"({"singleSelect":{"values":["Ja, \"ganz\" ñ"]}})"},
      {AttributeType::Tags, nullptr, "<null>"},
      {AttributeType::Template, nullptr, "<null>"},
      {AttributeType::Text, [](Attribute& a) { As<TextAttribute>(a).SetMultiline(true); },
       R"({"text":{"multiline":true}})"},
      {AttributeType::Url,
       [](Attribute& a) { a.SetDefaultValue(TextValueImpl(StringImpl("https://x"))); },
       R"({"defaultValue":{"value":"https://x","valueType":8}})"},
      {AttributeType::Uuid, nullptr, "<null>"},
      {AttributeType::Photo, nullptr, "<null>"},
      {AttributeType::MultiSelectList,
       [](Attribute& a) {
         StringImpl text("x");
         As<SelectAttribute>(a).GetValues().Add(&text);
         // The same text a second time: the list of values keeps duplicates.
         As<SelectAttribute>(a).GetValues().Add(&text);
       },
       R"({"multiSelect":{"values":["x","x"]}})"},
      {AttributeType::Email, nullptr, "<null>"},
      {AttributeType::Duration, nullptr, "<null>"},
      {AttributeType::Location, nullptr, "<null>"},
      {AttributeType::Phone, nullptr, "<null>"},
      {AttributeType::Rating, [](Attribute& a) { As<RatingAttribute>(a).SetMaximalRating(10); },
       R"({"rating":{"maximalRating":10}})"},
      {AttributeType::ColorCode, nullptr, "<null>"},
  };
}

// Checks the round trip of the kinds in the table twice, first as column text after the commit,
// then as loaded attributes after reopening. It also shows that loading alone is no change.
TEST_F(AttributeStorageTest, EveryKindSurvivesReopeningWithItsSettings) {
  const std::vector<KindCase> kinds = EveryKind();
  std::vector<std::string> ids;
  for (const KindCase& kind : kinds) {
    // The title takes its number from the ids collected so far, so the first is "Kind 0". The loop
    // after reopening builds the same title from its index.
    Attribute* attribute = NewAttribute(kind.type, ("Kind " + std::to_string(ids.size())).c_str());
    // Runs before Add, so the settings belong to the new attribute and are written with its
    // insert.
    if (kind.setup) kind.setup(*attribute);
    // Kept as text, because the attributes themselves go with the manager at the reopening.
    ids.push_back(UuidToStdString(attribute->GetId()));
    attributes->Add(attribute);
  }
  Commit();
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(DataOf(*manager, PocoUuid(ids[i])), kinds[i].data) << ids[i];
  }

  Open();
  // Set up after Open, as it listens to one manager; it must see the loading below to prove that
  // this raises nothing.
  DomainEventCounter events(*manager, {DomainEventKind::AttributeChanged});
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(kinds[i].type));
    Attribute* loaded = attributes->Find(PocoUuid(ids[i]));
    ASSERT_NE(loaded, nullptr);
    // A second attribute built the same way serves as the yardstick. It is never added, so the
    // test has to destroy it.
    DestroyingPtr<Attribute> expected(
        NewAttribute(kinds[i].type, ("Kind " + std::to_string(i)).c_str()));
    if (kinds[i].setup) kinds[i].setup(*expected);
    EXPECT_TRUE(loaded->Equals(*expected));
    EXPECT_TRUE(loaded->GetDefaultValue().Equals(expected->GetDefaultValue()));
    EXPECT_EQ(AttributeMapper::BuildSettingsJson(*loaded),
              AttributeMapper::BuildSettingsJson(*expected));
    EXPECT_EQ(loaded->GetOrigin(), Origin::User);
    // Loading fills the attribute through its setters. If those counted as changes, each attribute
    // read would be dirty and be written again.
    EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(loaded), EntityState::Clean);
  }
  EXPECT_FALSE(manager->GetUnitOfWork()->HasChanges(EntityType::Attribute));
  // A commit with nothing pending must stay silent too, hence the count after it.
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::AttributeChanged), 0);
}

// Writes and reads a setting through a notebook with a password. It works on a second file and
// asks the manager for the repository each time, since the fixture's own pointer still stems from
// the notebook opened in SetUp.
TEST_F(AttributeStorageTest, EncryptedNotebooksKeepAttributesToo) {
  const std::string file = folder.File("secret.knb");
  manager = OpenNotebook(file, "pass word");
  ASSERT_NE(manager, nullptr);
  Attribute* rating = NewAttribute(AttributeType::Rating, "Stars");
  As<RatingAttribute>(*rating).SetMaximalRating(7);
  // A copy of the id, because the attribute does not outlive its manager.
  const PocoUuid id(rating->GetId());
  manager->GetAttributeRepository()->Add(rating);
  Commit();
  manager = OpenNotebook(file, "pass word");
  ASSERT_NE(manager, nullptr);
  Attribute* loaded = manager->GetAttributeRepository()->Find(id);
  ASSERT_NE(loaded, nullptr);
  // Not the constructed value but the 7 set above, so the settings were really read from the file.
  EXPECT_EQ(As<RatingAttribute>(*loaded).GetMaximalRating(), 7);
}

// Follows one attribute from new through changed to removed and counts the events at each commit.
TEST_F(AttributeStorageTest, EventsAreRaisedOncePerOperation) {
  DomainEventCounter events(*manager,
                            {DomainEventKind::AttributeAdded, DomainEventKind::AttributeChanged,
                             DomainEventKind::AttributeRemoved});
  Attribute* attribute = NewAttribute(AttributeType::Text, "Note");
  attributes->Add(attribute);
  // Still new: its insert writes the change, and nobody needs to hear of it.
  attribute->SetTitle(StringImpl("Remark"));
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(attribute), EntityState::New);
  Commit();
  // The added event is counted once, and the change of title before the first commit adds no
  // changed event.
  EXPECT_EQ(events.Count(DomainEventKind::AttributeAdded), 1);
  EXPECT_EQ(events.Count(DomainEventKind::AttributeChanged), 0);

  // Copied before the cache is cleared; from there on the attribute is reached by its id and the
  // old pointer is not used again.
  const PocoUuid id(attribute->GetId());
  manager->ClearCache();
  Attribute* loaded = attributes->Find(id);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(AsStdString(loaded->GetTitle()), "Remark");
  // Two changes before one commit, one of a common property and one of a setting. Together they
  // must give one changed event.
  loaded->SetTitle(StringImpl("Comment 2"));
  As<TextAttribute>(*loaded).SetMultiline(true);
  EXPECT_EQ(manager->GetUnitOfWork()->GetEntityState(loaded), EntityState::Dirty);
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::AttributeChanged), 1);
  EXPECT_EQ(DataOf(*manager, id), R"({"text":{"multiline":true}})");

  attributes->Remove(loaded);
  // The removal is not committed yet, but the list must leave the attribute out already.
  EXPECT_EQ(MadeTitles(attributes->GetAll()), std::vector<std::string>{});
  Commit();
  EXPECT_EQ(events.Count(DomainEventKind::AttributeRemoved), 1);
  EXPECT_EQ(DataOf(*manager, id), "<none>");
}

// Runs the queries over four uncommitted attributes that differ in case, category, visibility and
// origin, so that each filter and each sort order has something to tell apart.
TEST_F(AttributeStorageTest, QueriesSeeUnsavedWorkAndCompareTitlesCaseInsensitively) {
  attributes->Add(NewAttribute(AttributeType::Number, "Price", "Shop"));
  attributes->Add(NewAttribute(AttributeType::Text, "Don't", ""));
  // Hidden and built in by origin, but with an id of its own, so MadeTitles keeps it. It should
  // turn up in the lists by category, by origin and of all attributes, but not among the visible
  // ones.
  Attribute* hidden = RecreateAttribute(PocoUuid(), Origin::BuiltIn, AttributeType::Text,
                                        AttributeVisibility::Hidden, AttributeEditable::ReadOnly,
                                        StringImpl("Apple"), StringImpl("Shop"));
  attributes->Add(hidden);
  // Nothing committed: the queries write the pending attributes themselves.
  Attribute* price = attributes->FindByTitle(StringImpl("PRICE"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(AsStdString(price->GetTitle()), "Price");
  // The apostrophe also shows that a title with a quote does not break the SQL.
  EXPECT_NE(attributes->FindByTitle(StringImpl("don't")), nullptr);
  // The whole title has to match; the beginning of one is not enough.
  EXPECT_EQ(attributes->FindByTitle(StringImpl("Don")), nullptr);
  // Type and title must both fit: "price" exists, but as a number and not as a text.
  EXPECT_EQ(attributes->FindByTypeAndTitle(static_cast<int32_t>(AttributeType::Text),
                                           StringImpl("price")),
            nullptr);
  EXPECT_EQ(attributes->FindByTypeAndTitle(static_cast<int32_t>(AttributeType::Number),
                                           StringImpl("price")),
            price);

  // "PRICE" collides with "Price" because case is ignored. The result keeps the spelling that was
  // asked for and counts from 2.
  DestroyingPtr<String> unique(attributes->MakeUniqueTitle(StringImpl("PRICE")));
  EXPECT_EQ(AsStdString(*unique), "PRICE 2");
  // Takes the next candidate, again in another case, so the search has to go on to 3.
  attributes->Add(NewAttribute(AttributeType::Text, "price 2"));
  unique.reset(attributes->MakeUniqueTitle(StringImpl("PRICE")));
  EXPECT_EQ(AsStdString(*unique), "PRICE 3");
  // A title that is free comes back unchanged, without a number.
  unique.reset(attributes->MakeUniqueTitle(StringImpl("Fresh")));
  EXPECT_EQ(AsStdString(*unique), "Fresh");

  // By title alone and ignoring case, so "Price" stands before "price 2". Apple is missing, as it
  // is hidden.
  EXPECT_EQ(MadeTitles(attributes->GetVisibleSorted(0)),
            (std::vector<std::string>{"Don't", "Price", "price 2"}));
  // The categories are the empty one, Common and Shop in that order, which puts "price 2" from
  // Common before "Price" from Shop.
  EXPECT_EQ(MadeTitles(attributes->GetVisibleSorted(1)),
            (std::vector<std::string>{"Don't", "price 2", "Price"}));
  // Price and the hidden Apple: a query by category does not filter by visibility.
  EXPECT_EQ(MadeTitles(attributes->GetByCategory(StringImpl("Shop"))).size(), 2u);
  EXPECT_EQ(MadeTitles(attributes->GetByOrigin(0)), std::vector<std::string>{"Apple"});
  // Price, Don't and "price 2". This number does not pass through MadeTitles, so it also shows
  // that no built-in attribute is counted under origin 1.
  EXPECT_EQ(attributes->CountByOrigin(1), 3);
  EXPECT_EQ(MadeTitles(attributes->GetVisible()).size(), 3u);
  EXPECT_EQ(MadeTitles(attributes->GetAll()).size(), 4u);

  // The built-in attributes bring their own categories; the test's come in sorted among them.
  DestroyingPtr<DestroyableList<String*>> categories(attributes->GetCategories());
  std::vector<std::string> names;
  for (int32_t i = 0; i < categories->GetCount(); ++i)
    names.push_back(AsStdString(*categories->Get(i)));
  // Two attributes are in Shop, yet the name comes once. The empty category counts as one and
  // sorts first.
  EXPECT_EQ(names, (std::vector<std::string>{"", "Common", "Document", "Imported", "Shop", "Task",
                                             "Template"}));
}

// A transaction lists the attributes once and hands the same ones out again; one that has left
// the unit of work meanwhile is read anew, not handed out as it was.
TEST_F(AttributeStorageTest, TheAttributesListedAgainInATransactionAreTheLoadedOnes) {
  Attribute* made = NewAttribute(AttributeType::Text, "Kept");
  const PocoUuid keptId(made->GetId());
  attributes->Add(made);
  Commit();
  // Finds the attribute by id in a fresh list. The list is destroyed on return but the attribute
  // is not, so the pointer can be compared with that of a later call.
  const auto listed = [&]() -> Attribute* {
    DestroyingPtr<DestroyableList<Attribute*>> all(attributes->GetAll());
    for (int32_t i = 0; i < all->GetCount(); ++i) {
      if (PocoUuid(all->Get(i)->GetId()) == keptId) return all->Get(i);
    }
    return nullptr;
  };
  manager->BeginTransaction();
  Attribute* kept = listed();
  ASSERT_NE(kept, nullptr);
  // The same pointer and not just an equal attribute: a second object for one id would let changes
  // to the two drift apart.
  EXPECT_EQ(listed(), kept);
  // From here on the unit of work no longer knows the attribute, and the test has to destroy it.
  manager->GetUnitOfWork()->Unregister(kept);
  // Takes over the ownership and keeps the object alive to the end of the test. If it were freed
  // here, the newly read attribute could land at the same address and the comparison below would
  // mean nothing.
  const DestroyingPtr<Attribute> taken(kept);
  Attribute* again = listed();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, kept);
  // The attribute read anew must also be the one registered under the id, so that Find and the
  // lists agree.
  EXPECT_EQ(manager->GetUnitOfWork()->FindLoaded(keptId, EntityType::Attribute),
            dynamic_cast<Entity*>(again));
  EXPECT_EQ(listed(), again);
  // Ends the transaction begun above.
  Commit();
}

// Damages two cells in different ways, one that is no JSON and one that is JSON with an incomplete
// item. Both attributes must load with constructed settings, and the cells must keep their text.
TEST_F(AttributeStorageTest, ADamagedSettingsCellLoadsWithDefaultsAndStaysAsItIs) {
  Attribute* number = NewAttribute(AttributeType::Number, "Amount");
  // A format other than the constructed 0, so that the 0 expected later shows that the setting was
  // not read.
  As<NumberAttribute>(*number).SetFormat(3);
  const PocoUuid damagedId(number->GetId());
  attributes->Add(number);
  Attribute* select = NewAttribute(AttributeType::FixedSelect, "Choice");
  const PocoUuid partialId(select->GetId());
  attributes->Add(select);
  // A sound neighbour, to show that damaged cells do not keep other attributes from loading.
  attributes->Add(NewAttribute(AttributeType::Text, "Intact"));
  Commit();
  // The first item reads; the second lacks its value.
  const std::string partial =
      R"({"fixedSelect":{"items":[{"title":"a","icon":0,"value":1},{"title":"b","icon":0}]}})";
  // Writes the column by SQL behind the manager's back. The attributes in memory do not notice, so
  // the test has to reopen the notebook before it reads.
  auto setData = [&](const PocoUuid& id, const std::string& data) {
    SessionOf(*manager) << "UPDATE attribute SET data = ? WHERE id = ?", bind(data),
        bind(id.ToStdString()), now;
  };
  // Cut off in the middle of a key, so parsing itself fails.
  setData(damagedId, R"({"number":{"form)");
  setData(partialId, partial);

  Open();
  // Starts recording before the first query, since the attributes are read, and the messages
  // written, during that query.
  Testing::RecordedLog log;
  // All three are listed; a damaged cell costs an attribute its settings but not its place.
  EXPECT_EQ(MadeTitles(attributes->GetAll()).size(), 3u);
  // Each unreadable cell is told to the core logger, with its attribute and its text.
  std::string told;
  for (const std::string& text : log.texts) told += text + "\n";
  EXPECT_NE(told.find(damagedId.ToStdString()), std::string::npos) << told;
  EXPECT_NE(told.find(R"({"number":{"form)"), std::string::npos) << told;
  EXPECT_NE(told.find(partialId.ToStdString()), std::string::npos) << told;
  Attribute* damaged = attributes->Find(damagedId);
  ASSERT_NE(damaged, nullptr);
  EXPECT_EQ(As<NumberAttribute>(*damaged).GetFormat(), 0);
  // Empty although the first item is readable: settings read halfway are dropped, so the attribute
  // never shows a part of its items as if it were the whole.
  EXPECT_TRUE(As<FixedSelectAttribute>(*attributes->Find(partialId)).GetItems().IsEmpty());
  // Commits after the faulty loading. If falling back to the constructed settings counted as a
  // change, this would overwrite the cells and lose the text that someone might still repair.
  Commit();
  EXPECT_EQ(DataOf(*manager, damagedId), R"({"number":{"form)");
  EXPECT_EQ(DataOf(*manager, partialId), partial);
}

// Makes a query fail while it turns a row into an attribute, not in the SQL, and expects the
// library's own exception type from a list and from a single lookup.
TEST_F(AttributeStorageTest, QueryFailuresReachTheProgramAsLibraryExceptions) {
  Execute(SessionOf(*manager),
          "INSERT INTO attribute (id, origin, type, visible, editable, title, category) VALUES "
          "('not an id', 1, 13, 1, 1, 'Odd', '')");
  // A row whose id is no id: Poco's parse error must not leave the library as it is.
  EXPECT_THROW(TitlesOf(attributes->GetAll()), KestrinCoreException);
  // Titles are compared without case, so "odd" does reach the bad row; with no match there would
  // be nothing to fail on.
  EXPECT_THROW(attributes->FindByTitle(StringImpl("odd")), KestrinCoreException);
}

// An id can stand in the values table in two roles, as the owner of a value and as the text of a
// Primary Attribute value. Both must follow the change, while the same text under an ordinary
// attribute must stay.
TEST_F(AttributeStorageTest, ChangeAttributeIdRewritesPrimaryAttributeValuesAndNothingElse) {
  Poco::Data::Session& session = SessionOf(*manager);
  // The note inserted below names this section, so its row has to be there first.
  Testing::InsertSectionRows(session, "5ec00000-0000-4000-8000-000000000001");
  Attribute* comment = NewAttribute(AttributeType::Text, "Comment");
  const PocoUuid oldId(comment->GetId());
  attributes->Add(comment);
  // The notebook holds the built-in Primary Attribute already.
  ASSERT_NE(attributes->Find(GetSystemAttributeId(SystemAttribute::PrimaryAttribute)), nullptr);
  // An ordinary text attribute that will hold the old id as plain text, as the counterexample.
  Attribute* other = NewAttribute(AttributeType::Text, "Other");
  const PocoUuid otherId(other->GetId());
  attributes->Add(other);
  Commit();
  const std::string noteId = "00000000-0000-4000-8000-00000000000e";
  Execute(session, "INSERT INTO note (id, section_id, parent_id, position) VALUES ('" + noteId +
                       "', '5ec00000-0000-4000-8000-000000000001', NULL, 1024)");
  auto value = [&](const Uuid& attributeId, const std::string& text) {
    session << "INSERT INTO attribute_value (attribute_id, note_id, text_value) VALUES (?, ?, ?)",
        bind(UuidToStdString(attributeId)), bind(noteId), bind(text), now;
  };
  // Three rows for one note: a value of the attribute itself, a Primary Attribute value that names
  // it, and the same id as mere text of the other attribute.
  value(oldId, "some text");
  value(GetSystemAttributeId(SystemAttribute::PrimaryAttribute), oldId.ToStdString());
  value(otherId, oldId.ToStdString());
  // Nothing stays loaded under the old id, so the lookup at the end has to read the row as the
  // change left it.
  manager->ClearCache();

  const PocoUuid newId;
  // Goes to the mapper directly, because the change works on stored rows and not on a loaded
  // attribute.
  Mapper().ChangeAttributeId(oldId, newId);
  auto textOf = [&](const Uuid& attributeId) {
    // The built-in templates hold values of their own.
    return QueryColumn(session, FormatSql("SELECT text_value FROM attribute_value WHERE "
                                          "attribute_id = '%s' AND note_id = '%s'",
                                          UuidToStdString(attributeId), noteId));
  };
  // The value moved to the new id with its text intact, and the next check shows that no copy
  // stayed under the old one.
  EXPECT_EQ(textOf(newId), std::vector<std::string>{"some text"});
  EXPECT_TRUE(textOf(oldId).empty());
  EXPECT_EQ(textOf(GetSystemAttributeId(SystemAttribute::PrimaryAttribute)),
            std::vector<std::string>{newId.ToStdString()});
  // Still the old id: text is rewritten by the attribute it belongs to, not because it looks like
  // an id.
  EXPECT_EQ(textOf(otherId), std::vector<std::string>{oldId.ToStdString()});
  EXPECT_NE(attributes->Find(newId), nullptr);
}

// Goes through the display texts of select items, references, plain texts and tags, each with a
// found case and its misses.
TEST_F(AttributeStorageTest, DisplayTextsFollowTheKind) {
  AttributeService* service = manager->GetAttributeService();
  ASSERT_NE(service, nullptr);
  Attribute* priority = NewAttribute(AttributeType::FixedSelect, "Priority");
  for (auto [text, number] : {std::pair{"Low", 1}, {"Normal", 2}, {"High", 3}}) {
    FixedSelectItemImpl item(StringImpl(text), 0, number);
    As<FixedSelectAttribute>(*priority).GetItems().Add(&item);
  }
  // Added to the repository, so the unit of work owns it from here. The service gets the attribute
  // passed in and needs no lookup for it.
  attributes->Add(priority);
  Attribute* named = NewAttribute(AttributeType::Text, "Named");
  // This one must be added, since the primary attribute case finds it through the repository by
  // its id.
  attributes->Add(named);
  // These four are only passed to the service and never added, so the test holds and destroys
  // them.
  DestroyingPtr<Attribute> primary(NewAttribute(AttributeType::PrimaryAttribute, "Primary"));
  DestroyingPtr<Attribute> form(NewAttribute(AttributeType::Form, "Form"));
  DestroyingPtr<Attribute> text(NewAttribute(AttributeType::Text, "Text"));
  DestroyingPtr<Attribute> tagged(NewAttribute(AttributeType::Tags, "Tagged"));
  // Creates the tag under its parent from the path and keeps the id as text, which is the form a
  // tag value holds. The text shown later is the name "Spain" alone, without the path.
  const std::string spain = UuidToStdString(
      manager->GetTagService()->FindOrCreateByLineage(StringImpl("Travel/Spain"))->GetId());
  // Builds a text collection value. The list owns the strings added to it and destroys them at the
  // end of the lambda, so the value made from it must stand on its own.
  auto texts = [](std::initializer_list<std::string> items) {
    VectorList<String*, DestroyReleasePolicy> list;
    for (const std::string& item : items) list.Add(new StringImpl(item));
    return DestroyingPtr<Value>(new TextCollectionValueImpl(list));
  };

  struct Case {
    const char* name;
    DestroyingPtr<Value> value;
    const Attribute* attribute;
    const char* expected;
  };
  // Some rows rest on details. Number 7 has no item and shows as "7", while a null number shows as
  // nothing. In "lowest text" the id wins over "x" because hexadecimal digits sort below that
  // letter. In "no id" the text "Spain" is the name of an existing tag but not an id, and tags are
  // found by id only, so the result is empty.
  Case cases[] = {
      {"item", DestroyingPtr<Value>(new NumberValueImpl(2)), priority, "Normal"},
      {"no item", DestroyingPtr<Value>(new NumberValueImpl(7)), priority, "7"},
      {"null item", DestroyingPtr<Value>(new NumberValueImpl()), priority, ""},
      {"attribute", DestroyingPtr<Value>(new UuidValueImpl(named->GetId())), primary.get(),
       "Named"},
      {"missing attribute", DestroyingPtr<Value>(new UuidValueImpl(PocoUuid())), primary.get(), ""},
      {"missing form", DestroyingPtr<Value>(new UuidValueImpl(PocoUuid())), form.get(), ""},
      {"text", DestroyingPtr<Value>(new TextValueImpl(StringImpl("plain"))), text.get(), "plain"},
      {"null text", DestroyingPtr<Value>(new TextValueImpl()), text.get(), ""},
      {"tag", DestroyingPtr<Value>(new TextValueImpl(StringImpl(spain))), tagged.get(), "Spain"},
      {"lowest text", texts({"x", spain}), tagged.get(), "Spain"},
      {"no tags", texts({}), tagged.get(), ""},
      {"missing tag", texts({PocoUuid().ToStdString()}), tagged.get(), ""},
      {"no id", DestroyingPtr<Value>(new TextValueImpl(StringImpl("Spain"))), tagged.get(), ""},
  };
  for (const Case& c : cases) {
    // Each call gives a string that the caller has to destroy, also when it is empty.
    DestroyingPtr<String> shown(service->GetDisplayText(*c.value, *c.attribute));
    EXPECT_EQ(AsStdString(*shown), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace KestrinCore
