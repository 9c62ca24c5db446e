/*
 * Checks that attribute values of a note survive the way from memory to rows of attribute_value
 * and back. A test either sets values on a note and commits them, or writes rows straight into the
 * table, then loads through the mapper and compares with what it expects. Reopening between
 * writing and loading matters: otherwise the mapper could hand back the objects still in memory
 * and the rows would go untested. An attribute is defined before a value or row uses it, and
 * forgotten afterwards where a test needs rows that nobody can interpret.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>
#include <gtest/gtest.h>

#include "api/core_logging.h"
#include "api/formatting.h"
#include "api/values.h"
#include "base/test_support_log.h"
#include "notes/test_support_notes.h"
#include "value_types/json_forms.h"
#include "value_types/location_impl.h"
#include "values/value_conversion.h"
#include "values/value_impl.h"

namespace KestrinCore {
namespace {

using Testing::NotebookFixture;
using Testing::QueryColumn;

// The fixture constructor inserts a row under each of these three ids, so values that point at
// them refer to something that exists.
const std::string kResourceId = "e0000000-0000-4000-8000-00000000000e";
const std::string kTagId = "7a900000-0000-4000-8000-000000000001";
const std::string kTargetNoteId = "0e000000-0000-4000-8000-000000000001";

DestroyingPtr<Value> Owned(Value* value) { return DestroyingPtr<Value>(value); }

// Collections hold their elements in no fixed order: compared by their sorted element texts.
bool SameContent(const Value& a, const Value& b) {
  // A multiset sorts the texts but keeps duplicates, so {a, a} and {a} count as different content.
  auto sortedTexts = [](const Value& value) {
    std::multiset<std::string> texts;
    // Shared by the three collections of ids; text collections need their own loop because their
    // elements are strings. The enumerator stands before the first element, so an empty collection
    // yields nothing, and it has to be destroyed by hand.
    auto collect = [&](auto* collection) {
      auto* items = collection->GetValue().GetEnumerator();
      while (items->MoveNext()) {
        texts.insert(UuidToStdString(*items->GetCurrent()));
      }
      items->Destroy();
    };
    if (auto* notes = dynamic_cast<const NoteCollectionValue*>(&value)) collect(notes);
    if (auto* resources = dynamic_cast<const ResourceCollectionValue*>(&value)) collect(resources);
    if (auto* tags = dynamic_cast<const TagCollectionValue*>(&value)) collect(tags);
    // The texts are taken through c_str(), so an element would be compared only up to its first
    // zero character.
    if (auto* textCollection = dynamic_cast<const TextCollectionValue*>(&value)) {
      auto* items = textCollection->GetValue().GetEnumerator();
      while (items->MoveNext()) texts.insert(items->GetCurrent()->c_str());
      items->Destroy();
    }
    return texts;
  };
  // Only the type of the first value picks the branch; the type of the second is checked inside
  // it.
  switch (a.GetValueType()) {
    case ValueType::NoteCollection:
    case ValueType::ResourceCollection:
    case ValueType::TagCollection:
    case ValueType::TextCollection:
      // The types are compared first because the texts alone do not tell them apart: an empty tag
      // collection and an empty text collection both give an empty set.
      return a.GetValueType() == b.GetValueType() && sortedTexts(a) == sortedTexts(b);
    default:
      return a.Equals(b);
  }
}

// Gives each test a notebook of its own that already holds one resource, one tag and one target
// note.
class NoteValueRowsTest : public ::testing::Test {
 protected:
  // The notebook is opened in the initializer list, before the body runs its inserts through the
  // session.
  explicit NoteValueRowsTest(const std::string& password = "") : fixture(password) {
    Testing::Execute(fixture.Session(),
                     "INSERT INTO resource (id, data_size, data_sha1, created, updated, name, "
                     "extension, source_url) VALUES ('" +
                         kResourceId + "', 0, '', 0, 0, 'r', '', '')");
    Testing::Execute(fixture.Session(), "INSERT INTO tag (id, name, normalized_name) VALUES ('" +
                                            kTagId + "', 'Tag', 'tag')");
    fixture.InsertNoteRow(kTargetNoteId, fixture.sectionId, "", 1);
  }

  // The rows of the note's attribute as "text|number|note|resource|tag".
  std::vector<std::string> RowsOf(const Uuid& noteId, const Uuid& attributeId) {
    // Joining with || gives NULL as soon as one part is NULL, hence a coalesce around each column.
    // The marker also keeps NULL apart from an empty text: the first reads "<null>|...", the
    // second "|...". Sorting by the joined text gives the several rows of a collection a fixed
    // order, such as "one" before "two's".
    return QueryColumn(fixture.Session(),
                       "SELECT coalesce(text_value, '<null>') || '|' || coalesce(number_value, "
                       "'<null>') || '|' || coalesce(note_id_value, '<null>') || '|' || "
                       "coalesce(resource_id_value, '<null>') || '|' || coalesce(tag_id_value, "
                       "'<null>') FROM attribute_value WHERE note_id = '" +
                           UuidToStdString(noteId) + "' AND attribute_id = '" +
                           UuidToStdString(attributeId) + "' ORDER BY 1");
  }

  // A value of every kind, each with an attribute id of its own, not yet defined.
  struct Case {
    // Shown when a check fails, and also used by the round trip to recognise the empty text
    // collection.
    const char* name;
    DestroyingPtr<Value> value;
    std::vector<std::string> rows;  // as RowsOf gives them
    // Used by the bulk loading test; the round trip makes its own list of ids instead.
    PocoUuid attribute;
  };
  // The order of the cases matters to callers: the bulk loading test takes the first as a boolean
  // and the one at index 5 as a number, so new cases belong at the end.
  std::vector<Case> EveryValueKind();
  void CheckThatEveryValueKindSurvivesWriteReopenAndReload();

  // A value row written directly; columns and values are SQL lists without the two ids.
  void InsertRow(const std::string& noteId, const PocoUuid& attribute, const std::string& columns,
                 const std::string& values) {
    // The values go into the statement as they are, so the caller writes the SQL quotes: "'a'"
    // stores the text a, while "NULL" stores no value.
    Testing::Execute(fixture.Session(), "INSERT INTO attribute_value (attribute_id, note_id, " +
                                            columns + ") VALUES ('" + attribute.ToStdString() +
                                            "', '" + noteId + "', " + values + ")");
  }

  NotebookFixture fixture;
};

// Runs with a password that contains a single quote, the character that ends an SQL string literal
// unless it is doubled.
class EncryptedNoteValueRowsTest : public NoteValueRowsTest {
 protected:
  EncryptedNoteValueRowsTest() : NoteValueRowsTest("pass'word") {}
};

std::vector<NoteValueRowsTest::Case> NoteValueRowsTest::EveryValueKind() {
  const PocoUuid resource(kResourceId);
  const PocoUuid tag(kTagId);
  const PocoUuid target(kTargetNoteId);
  DestroyingPtr<CharacterFormatting> bold(CreateCharacterFormatting());
  bold->SetBold(true);
  SetCollection<Uuid*, DestroyReleasePolicy> resources;
  resources.Add(new PocoUuid(resource));
  SetCollection<Uuid*, DestroyReleasePolicy> tags;
  tags.Add(new PocoUuid(tag));
  SetCollection<Uuid*, DestroyReleasePolicy> notes;
  notes.Add(new PocoUuid(target));
  SetCollection<String*, DestroyReleasePolicy> texts;
  texts.Add(new StringImpl("one"));
  texts.Add(new StringImpl("two's"));
  const LocationImpl place(GeoCoordinateImpl(-33.8688, 151.2093));

  std::vector<Case> cases;
  // Takes over the raw value at once, so a case owns it from here on, and gives the case a new
  // attribute id.
  auto add = [&](const char* name, Value* value, std::vector<std::string> rows) {
    cases.push_back({name, Owned(value), std::move(rows), PocoUuid()});
  };
  add("boolean true", new BooleanValueImpl(true), {"<null>|1|<null>|<null>|<null>"});
  add("boolean false", new BooleanValueImpl(false), {"<null>|0|<null>|<null>|<null>"});
  add("date-time", DateTimeValueImpl::FromSeconds(1700000000),
      {"<null>|1700000000|<null>|<null>|<null>"});
  // Empty rows here mean that the stored form is not compared, not that no row is written. The
  // value itself is still checked after loading, and the same goes for the location below.
  add("formatting", new FormattingValueImpl(*bold), {});
  add("note", new NoteValueImpl(target), {"<null>|<null>|" + kTargetNoteId + "|<null>|<null>"});
  add("number", new NumberValueImpl(3.25), {"<null>|3.25|<null>|<null>|<null>"});
  add("resource", new ResourceValueImpl(resource),
      {"<null>|<null>|<null>|" + kResourceId + "|<null>"});
  add("resource collection", new ResourceCollectionValueImpl(resources),
      {"<null>|<null>|<null>|" + kResourceId + "|<null>"});
  add("tag collection", new TagCollectionValueImpl(tags),
      {"<null>|<null>|<null>|<null>|" + kTagId});
  // Mixes a quote, braces, a percent sign and a two-byte UTF-8 character. The encrypted test
  // searches the file for the part "{note} 100%", so both have to change together.
  add("text", new TextValueImpl(std::string("it's {note} 100% \xc3\xa9")),
      {"it's {note} 100% \xc3\xa9|<null>|<null>|<null>|<null>"});
  add("empty text", new TextValueImpl(std::string()), {"|<null>|<null>|<null>|<null>"});
  // A null value still gets a row, with every value column NULL. That row is what lets it load as
  // a null value instead of as no value at all.
  add("null text", new TextValueImpl(), {"<null>|<null>|<null>|<null>|<null>"});
  add("text collection", new TextCollectionValueImpl(texts),
      {"one|<null>|<null>|<null>|<null>", "two's|<null>|<null>|<null>|<null>"});
  // Unlike formatting and location, the empty list is a real expectation here: a collection has
  // one row per element, so an empty one leaves none.
  add("empty text collection", new TextCollectionValueImpl(), {});
  add("uuid", new UuidValueImpl(PocoUuid("12345678-0000-4000-8000-000000000009")),
      {"12345678-0000-4000-8000-000000000009|<null>|<null>|<null>|<null>"});
  add("duration", new DurationValueImpl(90000000), {"<null>|90000000|<null>|<null>|<null>"});
  add("location", CreateLocationValueFromJson(LocationToJson(place)), {});
  add("color code", new ColorCodeValueImpl(-1), {"<null>|-1|<null>|<null>|<null>"});
  add("note collection", new NoteCollectionValueImpl(notes),
      {"<null>|<null>|" + kTargetNoteId + "|<null>|<null>"});
  // Its row looks just like that of the null text, so only the type of the attribute can tell
  // which kind of value to build.
  add("null number", new NumberValueImpl(), {"<null>|<null>|<null>|<null>|<null>"});
  return cases;
}

// A failed ASSERT returns from this method only, so a test that calls it carries on with its own
// checks.
void NoteValueRowsTest::CheckThatEveryValueKindSurvivesWriteReopenAndReload() {
  const std::vector<Case> cases = EveryValueKind();
  NoteImpl* note = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  // The id is copied so that nothing after the reopen goes through the old note pointer.
  const PocoUuid noteId(note->GetId());
  std::vector<PocoUuid> attributeIds;
  for (const Case& c : cases) {
    attributeIds.emplace_back();
    fixture.DefineAttribute(attributeIds.back(), c.value->GetValueType());
    note->GetAttributeValueMap().SetValue(*c.value, attributeIds.back());
  }
  fixture.Commit();
  fixture.Reopen();

  auto* loaded = dynamic_cast<Note*>(fixture.Mapper().Find(noteId));
  ASSERT_NE(loaded, nullptr);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // A case without rows is skipped unless it is a text collection, where no rows is the expected
    // result.
    if (!c.rows.empty() || c.value->GetValueType() == ValueType::TextCollection) {
      EXPECT_EQ(RowsOf(noteId, attributeIds[i]), c.rows) << c.name;
    }
    const Value* back = loaded->GetAttributeValueMap().GetValue(attributeIds[i]);
    // With no rows to load, an empty text collection comes back as no value. The check has to
    // leave the loop here, before the assertion that a value exists.
    if (std::string(c.name) == "empty text collection") {
      EXPECT_EQ(back, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(back, nullptr) << c.name;
    EXPECT_TRUE(SameContent(*back, *c.value)) << c.name;
    // Checked separately because the comparison of collections looks at their elements and never
    // at whether the value is null.
    EXPECT_EQ(back->IsNull(), c.value->IsNull()) << c.name;
  }
}

TEST_F(NoteValueRowsTest, EveryValueKindSurvivesWriteReopenAndReload) {
  CheckThatEveryValueKindSurvivesWriteReopenAndReload();
}

// Repeats the round trip on a notebook with a password, then looks at the raw bytes of its file.
TEST_F(EncryptedNoteValueRowsTest, EveryValueKindSurvivesWriteReopenAndReload) {
  CheckThatEveryValueKindSurvivesWriteReopenAndReload();
  const std::vector<uint8_t> bytes = Testing::ReadFileBytes(fixture.FileName());
  const std::string file(bytes.begin(), bytes.end());
  // An unencrypted SQLite database begins with this text. Searching backwards from position 0 can
  // match only at the very start, so a result of 0 would mean a readable header.
  EXPECT_NE(file.rfind("SQLite format 3", 0), 0u);
  EXPECT_EQ(file.find("{note} 100%"), std::string::npos);
}

// The type of the attribute decides which column is read. What happens when that column is empty
// depends on the type and on what else the row holds.
TEST_F(NoteValueRowsTest, CreateValueFromRowFollowsTheAttributeType) {
  Testing::FakeAttribute text(PocoUuid(), ValueType::Text);
  Testing::FakeAttribute number(PocoUuid(), ValueType::Number);
  Testing::FakeAttribute tags(PocoUuid(), ValueType::TagCollection);
  LoadedValueRow tagOnly;
  tagOnly.tagIdValue = kTagId;
  auto fromTagOnly = Owned(fixture.Mapper().CreateValueFromRow(text, tagOnly));
  ASSERT_NE(fromTagOnly, nullptr);
  // A text attribute whose row has only a tag id gives a null text value, not a null pointer.
  EXPECT_TRUE(fromTagOnly->IsNull());
  EXPECT_EQ(fromTagOnly->GetValueType(), ValueType::Text);

  LoadedValueRow numberOnly;
  numberOnly.numberValue = 5.0;
  // The same text attribute throws when the row holds a number instead, so a filled number column
  // is not mistaken for a null text.
  EXPECT_THROW(fixture.Mapper().CreateValueFromRow(text, numberOnly), Poco::NullValueException);
  auto five = Owned(fixture.Mapper().CreateValueFromRow(number, numberOnly));
  EXPECT_EQ(static_cast<const NumberValue&>(*five).GetValue(), 5.0);
  // For a collection, a row without the matching id simply adds no element: the result is a null
  // pointer, with no exception.
  EXPECT_EQ(fixture.Mapper().CreateValueFromRow(tags, numberOnly), nullptr);
}

// Loads one note whose rows are partly usable, and checks that the bad ones do not stop the others
// from loading.
TEST_F(NoteValueRowsTest, LoadingGroupsCollectionsAndSkipsBrokenRows) {
  const PocoUuid texts;
  const PocoUuid linked;
  const PocoUuid title;
  const PocoUuid brokenNumber;
  const PocoUuid goneAttribute;
  fixture.DefineAttribute(texts, ValueType::TextCollection);
  fixture.DefineAttribute(linked, ValueType::NoteCollection);
  fixture.DefineAttribute(title, ValueType::Text);
  fixture.DefineAttribute(brokenNumber, ValueType::Number);
  // Known to the table but no longer to the repository.
  fixture.DefineAttribute(goneAttribute, ValueType::Text);
  const std::string noteId = "0e000000-0000-4000-8000-000000000002";
  fixture.InsertNoteRow(noteId, fixture.sectionId, "", 2);
  InsertRow(noteId, texts, "text_value", "'a'");
  InsertRow(noteId, texts, "text_value", "'b'");
  // Not an element: the collection ends up with two texts from three rows.
  InsertRow(noteId, texts, "text_value", "NULL");
  // The only row of this collection holds no id, so the note gets no value for it, not even an
  // empty collection.
  InsertRow(noteId, linked, "note_id_value", "NULL");
  InsertRow(noteId, title, "text_value", "'kept'");
  InsertRow(noteId, brokenNumber, "text_value", "'not a number'");
  InsertRow(noteId, goneAttribute, "text_value", "'orphan'");
  // Forgotten only after its row is in the table, which leaves a row whose attribute can no longer
  // be looked up.
  fixture.Attributes().Forget(goneAttribute);

  AttributeValueMapImpl values;
  // Created before the load so that it is there to record the messages about skipped rows.
  Testing::RecordedLog log;
  fixture.Mapper().LoadAttributeValues(PocoUuid(noteId), values);
  const auto* collection = dynamic_cast<const TextCollectionValue*>(values.GetValue(texts));
  ASSERT_NE(collection, nullptr);
  EXPECT_EQ(collection->GetValue().GetCount(), 2);
  EXPECT_FALSE(values.HasValue(linked));
  EXPECT_STREQ(static_cast<const TextValue*>(values.GetValue(title))->GetValue()->c_str(), "kept");
  EXPECT_FALSE(values.HasValue(brokenNumber));
  EXPECT_FALSE(values.HasValue(goneAttribute));
  // The text collection counts once however many rows it has, and the title is the other value.
  EXPECT_EQ(values.GetCount(), 2);
  // Each skipped row is told to the core logger with its attribute.
  std::string told;
  for (const std::string& text : log.texts) told += text + "\n";
  EXPECT_NE(told.find(brokenNumber.ToStdString()), std::string::npos) << told;
  EXPECT_NE(told.find(goneAttribute.ToStdString()), std::string::npos) << told;
  // A row that loads properly must not be reported.
  EXPECT_EQ(told.find(title.ToStdString()), std::string::npos) << told;
}

// What a loaded note holds, kept apart from the note: its place, values and unread rows.
struct LoadedNote {
  std::string sectionId;
  std::string parentId;
  AttributeValueMapImpl values;
  // Ids of the attributes whose rows could not be turned into values.
  std::set<std::string> unread;
};

// Compares a note with a kept copy; the name only labels failures.
void ExpectSameNote(const LoadedNote& expected, NoteImpl& note, const std::string& name) {
  EXPECT_EQ(UuidToStdString(note.GetOutline()->GetSectionId()), expected.sectionId) << name;
  EXPECT_EQ(UuidToStdString(note.GetParentId()), expected.parentId) << name;
  EXPECT_EQ(note.GetUnreadAttributeIds(), expected.unread) << name;
  const AttributeValueMapImpl& values = note.GetValues();
  // Equal counts, together with finding each expected value below, also prove that the note holds
  // no extra ones.
  EXPECT_EQ(values.GetCount(), expected.values.GetCount()) << name;
  expected.values.ForEach([&](const Poco::UUID& attributeId, const Value& value) {
    const Value* loaded = values.GetValue(PocoUuid(attributeId));
    // Inside the lambda a failed ASSERT ends only this call, so the remaining values are still
    // compared.
    ASSERT_NE(loaded, nullptr) << name << " " << attributeId.toString();
    EXPECT_TRUE(SameContent(*loaded, value)) << name << " " << attributeId.toString();
    EXPECT_EQ(loaded->IsNull(), value.IsNull()) << name << " " << attributeId.toString();
  });
  // Loaded values are written already: nothing is rewritten at the next commit.
  EXPECT_TRUE(values.GetChangedAttributeIds().empty()) << name;
}

// Takes the notes loaded one at a time as the reference, then loads the same ids in bulk from a
// fresh start and expects the same places, values and unread rows.
TEST_F(NoteValueRowsTest, NotesLoadedInBulkEqualNotesLoadedOneByOne) {
  std::vector<Case> cases = EveryValueKind();
  NoteImpl* full = fixture.AddNote(fixture.sectionId, NullUuid(), 0);
  for (Case& c : cases) {
    fixture.DefineAttribute(c.attribute, c.value->GetValueType());
    full->GetAttributeValueMap().SetValue(*c.value, c.attribute);
  }
  NoteImpl* child = fixture.AddNote(fixture.sectionId, full->GetId(), 0);
  child->GetAttributeValueMap().SetValue(*cases.front().value, cases.front().attribute);
  // The order is relied on below: index 0 has all kinds of value, 1 is its child with the
  // unreadable rows, and 2 has no values. The list of names follows it.
  const std::vector<PocoUuid> ids = {PocoUuid(full->GetId()), PocoUuid(child->GetId()),
                                     PocoUuid(kTargetNoteId)};
  // The child has to be in the database before rows are added to it directly.
  fixture.Commit();
  // Rows the loader cannot read: of an attribute nobody knows, and one of the wrong column.
  const PocoUuid gone;
  fixture.DefineAttribute(gone, ValueType::Text);
  InsertRow(ids[1].ToStdString(), gone, "text_value", "'orphan'");
  fixture.Attributes().Forget(gone);
  // Index 5 is the plain number. The child was given only the boolean, so this text is the single
  // row it has for that attribute.
  InsertRow(ids[1].ToStdString(), cases[5].attribute, "text_value", "'not a number'");
  fixture.Reopen();

  // Copies are kept because the reopen below comes between this load and the comparison.
  std::vector<LoadedNote> oneByOne(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    auto* note = dynamic_cast<NoteImpl*>(fixture.Mapper().Find(ids[i]));
    ASSERT_NE(note, nullptr);
    oneByOne[i].sectionId = UuidToStdString(note->GetOutline()->GetSectionId());
    oneByOne[i].parentId = UuidToStdString(note->GetParentId());
    note->GetValues().ForEach([&](const Poco::UUID& attributeId, const Value& value) {
      oneByOne[i].values.SetValue(value, PocoUuid(attributeId));
    });
    oneByOne[i].unread = note->GetUnreadAttributeIds();
  }
  // One fewer than the cases, since the empty text collection has no rows to load.
  ASSERT_GE(oneByOne[0].values.GetCount(), static_cast<int32_t>(cases.size()) - 1);
  // The forgotten attribute and the text in the number attribute.
  ASSERT_EQ(oneByOne[1].unread.size(), 2u);
  // Starts again with nothing loaded, so that the bulk load has to do the work itself.
  fixture.Reopen();

  // A note loaded before keeps its instance, and its unsaved change, through a bulk load.
  auto* early = dynamic_cast<NoteImpl*>(fixture.Mapper().Find(ids[1]));
  ASSERT_NE(early, nullptr);
  // Sets a value under one of the attributes the child could not read, which makes it differ from
  // the database until it is saved.
  early->GetAttributeValueMap().SetValue(TextValueImpl(std::string("unsaved")), gone);
  Testing::RecordedLog log;
  fixture.Mapper().LoadNotesInBulk(ids, NoteMapper::BulkLoad::Always);
  EXPECT_EQ(fixture.Mapper().Find(ids[1]), early);
  EXPECT_TRUE(early->GetValues().HasValue(gone));
  const std::vector<std::string> names = {"every value kind", "child", "without values"};
  // The step of 2 passes over the child: it was loaded early and carries the unsaved value, so it
  // would not match its copy. It is compared after the next reopen.
  for (size_t i = 0; i < ids.size(); i += 2) {
    // Asks for the loaded instance before calling Find, which would load a missing note itself and
    // so hide a bulk load that did nothing.
    auto* note = dynamic_cast<NoteImpl*>(fixture.UnitOfWork().FindLoaded(ids[i], EntityType::Note));
    ASSERT_NE(note, nullptr) << names[i];
    EXPECT_EQ(fixture.UnitOfWork().GetEntityState(note), EntityState::Clean) << names[i];
    EXPECT_EQ(fixture.Mapper().Find(ids[i]), note) << names[i];
    ExpectSameNote(oneByOne[i], *note, names[i]);
  }
  // Nothing was committed, so the unsaved value is gone and the child can now be loaded in bulk as
  // well.
  fixture.Reopen();
  fixture.Mapper().LoadNotesInBulk(ids, NoteMapper::BulkLoad::Always);
  auto* reloaded =
      dynamic_cast<NoteImpl*>(fixture.UnitOfWork().FindLoaded(ids[1], EntityType::Note));
  ASSERT_NE(reloaded, nullptr);
  ExpectSameNote(oneByOne[1], *reloaded, names[1]);
}

// Saves a note that has both readable and unreadable rows. Those it could not read stay in the
// table, unless the note is given a value for the same attribute.
TEST_F(NoteValueRowsTest, AnUpdateKeepsTheRowsTheNoteCouldNotRead) {
  const PocoUuid title;
  const PocoUuid gone;
  const PocoUuid broken;
  const PocoUuid dropped;
  const PocoUuid retaken;
  fixture.DefineAttribute(title, ValueType::Text);
  fixture.DefineAttribute(gone, ValueType::Text);
  fixture.DefineAttribute(broken, ValueType::Number);
  fixture.DefineAttribute(dropped, ValueType::Text);
  fixture.DefineAttribute(retaken, ValueType::Number);
  const std::string noteId = "0e000000-0000-4000-8000-000000000003";
  fixture.InsertNoteRow(noteId, fixture.sectionId, "", 3);
  InsertRow(noteId, title, "text_value", "'old'");
  InsertRow(noteId, gone, "text_value", "'orphan'");
  InsertRow(noteId, broken, "text_value", "'not a number'");
  InsertRow(noteId, dropped, "text_value", "'drop me'");
  InsertRow(noteId, retaken, "text_value", "'also not a number'");
  fixture.Attributes().Forget(gone);

  Testing::RecordedLog log;
  auto* note = dynamic_cast<Note*>(fixture.Mapper().Find(PocoUuid(noteId)));
  ASSERT_NE(note, nullptr);
  // The three changes cover the different cases: replacing a value that was read, removing one,
  // and setting one where the stored row was unreadable.
  note->GetAttributeValueMap().SetValue(TextValueImpl(std::string("new")), title);
  note->GetAttributeValueMap().RemoveValue(dropped);
  note->GetAttributeValueMap().SetValue(NumberValueImpl(7), retaken);
  ASSERT_EQ(fixture.UnitOfWork().GetEntityState(note), EntityState::Dirty);
  fixture.Commit();

  const std::string orphanRow = "orphan|<null>|<null>|<null>|<null>";
  const std::string brokenRow = "not a number|<null>|<null>|<null>|<null>";
  // Holds the id by reference, which works because the ids live until the end of the test.
  struct Case {
    const PocoUuid& attribute;
    std::vector<std::string> rows;
  };
  // The new number takes the place of the unreadable text instead of joining it, so exactly one
  // row is left for that attribute.
  const Case afterFirst[] = {{title, {"new|<null>|<null>|<null>|<null>"}},
                             {gone, {orphanRow}},
                             {broken, {brokenRow}},
                             {dropped, {}},
                             {retaken, {"<null>|7|<null>|<null>|<null>"}}};
  for (const Case& c : afterFirst) {
    EXPECT_EQ(RowsOf(PocoUuid(noteId), c.attribute), c.rows) << c.attribute.ToStdString();
  }

  // A row the note wrote itself is its own from then on: removing the value removes it.
  note->GetAttributeValueMap().RemoveValue(retaken);
  // Empties the map, yet the two unreadable rows are expected to stay, since they never became
  // values in it.
  note->GetAttributeValueMap().Clear();
  fixture.Commit();
  const Case afterSecond[] = {
      {title, {}}, {gone, {orphanRow}}, {broken, {brokenRow}}, {retaken, {}}};
  for (const Case& c : afterSecond) {
    EXPECT_EQ(RowsOf(PocoUuid(noteId), c.attribute), c.rows) << c.attribute.ToStdString();
  }
}

}  // namespace
}  // namespace KestrinCore
