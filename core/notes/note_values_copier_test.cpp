/*
 * Runs the copier over pairs of small text notes and compares what ends up on the target, then
 * checks the helpers that read a note's URL and template name or renew its update time. A fake
 * attribute repository owns the attributes, and a test defines them by name before it sets values
 * under their ids. Describe turns the target into one string, so a switch case is a plain string
 * comparison. The resolver used here has to leave ids as they are, because the target is read
 * under the same ids as the source.
 */
#include "notes/note_values_copier.h"

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "api/attribute_value_map.h"
#include "api/attributes.h"
#include "api/note.h"
#include "api/note_utilities.h"
#include "api/object_deleter.h"
#include "api/values.h"
#include "attributes/attribute_tables.h"
#include "base/string_impl.h"
#include "notes/test_support_notes.h"
#include "schema/system_attributes.h"
#include "storage/same_value_entity_resolver.h"

namespace KestrinCore {
namespace {

// Text attributes named after what they hold, in the categories the copier tells apart.
class CategoryAttributes : public Testing::FakeAttributeRepository {
 public:
  // An id that was never defined gives null; ids are compared through their text form, the key of
  // byId_.
  Attribute* Find(const Uuid& id) override {
    auto found = byId_.find(UuidToStdString(id));
    return found == byId_.end() ? nullptr : found->second.get();
  }
  const Uuid& Define(const std::string& name, AttributeCategory category) {
    const StringImpl title(name);
    DestroyingPtr<Attribute> attribute(CreateAttribute(
        AttributeType::Text, AttributeEditable::Editable, &title, &GetCategoryString(category)));
    // Stays valid after the move below, which hands over the pointer and leaves the attribute
    // itself where it is.
    const Uuid& id = attribute->GetId();
    byName_[name] = &id;
    byId_[UuidToStdString(id)] = std::move(attribute);
    return id;
  }
  // at() throws for a name that was not defined, so Describe can only be used once all four of its
  // names exist.
  const Uuid& Id(const std::string& name) { return *byName_.at(name); }

 private:
  // Owns the attributes; byName_ merely points at the ids inside them.
  std::map<std::string, DestroyingPtr<Attribute>> byId_;
  std::map<std::string, const Uuid*> byName_;
};

// "name=text" for every value of the note, "name=null" for null ones, in name order.
std::string Describe(const Note& note, CategoryAttributes& attributes) {
  // The map sorts by name, so "kept" is printed before "template" although the loop visits them
  // the other way round.
  std::map<std::string, std::string> shown;
  for (const char* name : {"common", "empty", "template", "kept"}) {
    const Value* value = note.GetAttributeValueMap().GetValue(attributes.Id(name));
    // A missing value leaves no entry, which is how an expected string tells "not copied" from
    // "copied as null".
    if (value == nullptr) continue;
    const auto* text = dynamic_cast<const TextValue*>(value);
    // Null is tested first, so the text is read only from a value that has one. The cast expects
    // text values, the one kind these tests set.
    shown[name] = value->IsNull() ? "null" : text->GetValue()->c_str();
  }
  std::string described;
  // Every entry ends in a space, the last one too, hence the trailing space in the expected
  // strings.
  for (const auto& [name, text] : shown) described += name + "=" + text + " ";
  return described;
}

// One row of the table: a label for failures, the switches to clear, and what Describe should then
// give for the target.
struct Switches {
  const char* name;
  std::function<void(NoteValuesCopier&)> set;
  const char* expected;
};

TEST(NoteValuesCopierTest, SwitchesDecideWhichValuesReachTheTarget) {
  // The source holds text in common, template and kept and a null in empty; the target starts with
  // kept alone. With existing values ignored, just kept differs from the defaults: it still reads
  // "target kept".
  const Switches cases[] = {
      {"defaults", [](NoteValuesCopier&) {},
       "common=source common empty=null kept=source kept template=source template "},
      {"existing kept", [](NoteValuesCopier& c) { c.IgnoreExistingValues(); },
       "common=source common empty=null kept=target kept template=source template "},
      {"as a template is applied",
       [](NoteValuesCopier& c) {
         // Each switch holds back one value: kept exists already, empty is null, and template is
         // in the ignored category. Only common is left to copy.
         c.IgnoreExistingValues();
         c.IgnoreNullValues();
         c.IgnoreValuesFromSystemCategory(AttributeCategory::Template);
       },
       "common=source common kept=target kept "},
      {"as template fields are added",
       [](NoteValuesCopier& c) {
         // Ignoring non-null values stops common, and forcing the category lets template through
         // again. The null in empty still passes, as null values were not switched off.
         c.IgnoreExistingValues();
         c.IgnoreNonNullValues();
         c.ForceCopyValuesFromSystemCategory(AttributeCategory::Template);
       },
       "empty=null kept=target kept template=source template "},
  };
  for (const Switches& each : cases) {
    SCOPED_TRACE(each.name);
    // Made anew for each case, like the notes, so nothing copied in one case can show up in the
    // next.
    CategoryAttributes attributes;
    attributes.Define("common", AttributeCategory::Common);
    attributes.Define("empty", AttributeCategory::Document);
    attributes.Define("template", AttributeCategory::Template);
    attributes.Define("kept", AttributeCategory::Task);
    DestroyingPtr<Note> source(CreateNoteForTest(StringImpl()));
    DestroyingPtr<Note> target(CreateNoteForTest(StringImpl()));
    AttributeValueMap& from = source->GetAttributeValueMap();
    for (const char* name : {"common", "template", "kept"}) {
      from.SetValue(
          *DestroyingPtr<Value>(CreateTextValue(StringImpl(std::string("source ") + name))),
          attributes.Id(name));
    }
    // A null that is set differs from no value at all: it is what "empty=null" in the table stands
    // for.
    from.SetValue(*GetNullValue(ValueType::Text), attributes.Id("empty"));
    target->GetAttributeValueMap().SetValue(
        *DestroyingPtr<Value>(CreateTextValue(StringImpl("target kept"))), attributes.Id("kept"));

    NoteValuesCopier copier(&attributes, nullptr, nullptr, TheSameValueEntityResolver());
    // The switches have to be cleared before the copy, which consults them for each value.
    each.set(copier);
    copier.CopyValues(*source, *target);
    EXPECT_EQ(Describe(*target, attributes), each.expected);
  }
}

// Covers what the table leaves out, where the target's existing value is text. Here it is null and
// must still block the copy; a check for non-null values alone would let "filled" through.
TEST(NoteValuesCopierTest, AnExistingNullValueIsKeptWhenExistingValuesAreIgnored) {
  CategoryAttributes attributes;
  const Uuid& common = attributes.Define("common", AttributeCategory::Common);
  DestroyingPtr<Note> source(CreateNoteForTest(StringImpl()));
  DestroyingPtr<Note> target(CreateNoteForTest(StringImpl()));
  source->GetAttributeValueMap().SetValue(
      *DestroyingPtr<Value>(CreateTextValue(StringImpl("filled"))), common);
  target->GetAttributeValueMap().SetValue(*GetNullValue(ValueType::Text), common);
  NoteValuesCopier copier(&attributes, nullptr, nullptr, TheSameValueEntityResolver());
  copier.IgnoreExistingValues();
  copier.CopyValues(*source, *target);
  EXPECT_TRUE(target->GetAttributeValueMap().GetValue(common)->IsNull());
}

// Takes one note through three states: no URL value, a null one, and a text. The first two must
// look alike to the helpers, an empty string and no non-null value.
TEST(NoteUtilitiesTest, AnswerFromTheNotesOwnValues) {
  DestroyingPtr<Note> note(CreateNoteForTest(StringImpl("Plain")));
  const Uuid& url = GetSystemAttributeId(SystemAttribute::Url);
  EXPECT_EQ(GetNoteUrl(*note), "");
  EXPECT_EQ(GetNoteTemplateName(*note), "");
  EXPECT_FALSE(NoteHasNonNullValueForAttribute(*note, url));

  note->GetAttributeValueMap().SetSystemValue(*GetNullValue(ValueType::Text), SystemAttribute::Url);
  EXPECT_EQ(GetNoteUrl(*note), "");
  EXPECT_FALSE(NoteHasNonNullValueForAttribute(*note, url));

  note->GetAttributeValueMap().SetSystemValue(
      *DestroyingPtr<Value>(CreateTextValue(StringImpl("https://example.org/"))),
      SystemAttribute::Url);
  note->SetTemplateName(StringImpl("Meeting"));
  EXPECT_EQ(GetNoteUrl(*note), "https://example.org/");
  EXPECT_EQ(GetNoteTemplateName(*note), "Meeting");
  EXPECT_TRUE(NoteHasNonNullValueForAttribute(*note, url));

  // Starting from zero shows that the touch sets a new time: one that merely counted up would give
  // 1 and miss the bound below.
  note->SetUpdated(0);
  TouchNoteUpdated(*note);
  const int64_t touched = note->GetUpdated();
  EXPECT_GT(touched, 1'700'000'000);
  TouchNoteUpdated(*note);
  // The clock may tick between the two touches, so a difference of one is accepted.
  EXPECT_LE(note->GetUpdated() - touched, 1);
}

}  // namespace
}  // namespace KestrinCore
