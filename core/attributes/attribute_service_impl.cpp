/*
 * Turns a value into the text shown for it, led by the type of the attribute and not by that of
 * the value. GetDisplayText reads an id out of the value, then asks the repository that fits the
 * attribute type for the entity and copies its title or name; fixed select items and tags have
 * lookups of their own. Attribute types without a lookup show the value's own text. A lookup that
 * finds nothing ends in an empty string, not in a null pointer, and the caller destroys the string
 * it gets.
 */
#include "attributes/attribute_service_impl.h"

#include <cstring>

#include <Poco/Exception.h>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/entity_manager.h"
#include "api/form.h"
#include "api/form_repository.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/tag.h"
#include "api/tag_repository.h"
#include "base/boundary_guard.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "values/value_conversion.h"

namespace KestrinCore {
namespace {

String* Copy(const String& text) { return new StringImpl(text); }
String* Empty() { return new StringImpl(); }

// The id a reference value names: a Uuid or Note value's own, a note collection's first.
const Uuid* ReferencedId(const Value& value) {
  // The result is borrowed from the value, not a copy. Null covers a null value, an empty note
  // collection and a value of any other class, so callers need only one check.
  if (value.IsNull()) return nullptr;
  if (const auto* uuid = dynamic_cast<const UuidValue*>(&value)) return &uuid->GetValue();
  if (const auto* note = dynamic_cast<const NoteValue*>(&value)) return note->GetValue();
  if (const auto* notes = dynamic_cast<const NoteCollectionValue*>(&value)) {
    DestroyingPtr<Enumerator<Uuid*>> ids(notes->GetValue().GetEnumerator());
    if (ids->MoveNext()) return ids->GetCurrent();
  }
  return nullptr;
}

String* FixedSelectText(const Value& value, const FixedSelectAttribute& attribute) {
  if (value.IsNull()) return Empty();
  if (value.GetValueType() == ValueType::Number) {
    const double number = AsNumber(value);
    DestroyingPtr<Enumerator<FixedSelectItem*>> items(attribute.GetItems().GetEnumerator());
    while (items->MoveNext()) {
      const FixedSelectItem& item = *items->GetCurrent();
      // An int32 converts to double exactly, so 2.0 finds the item with value 2 and 2.5 finds
      // none. Among items of equal value the first in the list wins.
      if (static_cast<double>(item.GetValue()) == number) return Copy(item.GetText());
    }
  }
  // A number without an item still shows as itself: 7 against items 1 to 3 gives "7".
  return value.ToString();
}

// A tag value names its tag by the id text it holds: a text's own, a text collection's first.
// A collection is a set without an order of its own, so "first" is the lowest text.
const String* TagIdText(const Value& value) {
  if (value.IsNull()) return nullptr;
  if (value.GetValueType() == ValueType::Text)
    return static_cast<const TextValue&>(value).GetValue();
  const String* first = nullptr;
  if (value.GetValueType() == ValueType::TextCollection) {
    DestroyingPtr<Enumerator<String*>> texts(
        static_cast<const TextCollectionValue&>(value).GetValue().GetEnumerator());
    while (texts->MoveNext()) {
      const String* text = texts->GetCurrent();
      // Compares bytes, so the choice does not depend on the order in which the enumerator hands
      // out the texts.
      if (first == nullptr || std::strcmp(text->c_str(), first->c_str()) < 0) first = text;
    }
  }
  return first;
}

String* TagName(const Value& value, TagRepository* tags) {
  const String* text = TagIdText(value);
  if (text == nullptr || tags == nullptr) return Empty();
  // The text may be anything a user stored. One that is no id makes PocoUuid throw a
  // SyntaxException, which counts as a tag not found.
  try {
    const Tag* tag = tags->Find(PocoUuid(text->c_str()));
    return tag != nullptr ? Copy(tag->GetName()) : Empty();
  } catch (const Poco::SyntaxException&) {
    return Empty();
  }
}

}  // namespace

String* AttributeServiceImpl::GetDisplayText(const Value& value, const Attribute& attribute) {
  return GuardInterface("AttributeService::GetDisplayText", [&] {
    // Worked out once for the reference kinds below; the other kinds do not use it.
    const Uuid* id = ReferencedId(value);
    switch (attribute.GetType()) {
      case AttributeType::FixedSelect:
        return FixedSelectText(value, dynamic_cast<const FixedSelectAttribute&>(attribute));
      case AttributeType::Form: {
        FormRepository* forms = entityManager_->GetFormRepository();
        const Form* form = id != nullptr && forms != nullptr ? forms->Find(*id) : nullptr;
        return form != nullptr ? Copy(form->GetTitle()) : Empty();
      }
      case AttributeType::Note: {
        NoteRepository* notes = entityManager_->GetNoteRepository();
        const Note* note = id != nullptr && notes != nullptr ? notes->Find(*id) : nullptr;
        return note != nullptr ? Copy(note->GetTitle()) : Empty();
      }
      case AttributeType::PrimaryAttribute: {
        AttributeRepository* attributes = entityManager_->GetAttributeRepository();
        const Attribute* named =
            id != nullptr && attributes != nullptr ? attributes->Find(*id) : nullptr;
        return named != nullptr ? Copy(named->GetTitle()) : Empty();
      }
      case AttributeType::Template: {
        NoteRepository* notes = entityManager_->GetNoteRepository();
        const Note* note = id != nullptr && notes != nullptr ? notes->Find(*id) : nullptr;
        // The same lookup as for a note, but the text is the note's template name and not its
        // title.
        return note != nullptr ? Copy(note->GetTemplateName()) : Empty();
      }
      case AttributeType::Tags:
        return TagName(value, entityManager_->GetTagRepository());
      default:
        return value.IsNull() ? Empty() : value.ToString();
    }
  });
}

}  // namespace KestrinCore
