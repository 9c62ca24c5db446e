// The program calls these exports with references, as their contracts give them; a pointer
// parameter would not compile there, so the types are pinned here.
#include <type_traits>

#include <gtest/gtest.h>

#include "api/attributes.h"
#include "api/color.h"
#include "api/digests.h"
#include "api/domain_events.h"
#include "api/form.h"
#include "api/html_entities.h"
#include "api/json_object.h"
#include "api/keyboard_shortcut.h"
#include "api/location.h"
#include "api/search.h"
#include "api/statey_traits.h"
#include "api/values.h"

namespace KestrinCore {
namespace {

// Instantiated with &Md5HashFromString, decltype(function) is String*(*)(const String&), and
// Signature* spells the same type from the plain function type String*(const String&). is_same_v
// accepts no conversions, so a const String* parameter, a lost const or another return type all
// give false.
template <auto function, class Signature>
constexpr bool kHasSignature = std::is_same_v<decltype(function), Signature*>;

using UuidCollection = Collection<Uuid*>;
using StringCollection = Collection<String*>;

// Every check is settled while compiling: a changed export stops this test from building, and none
// of the exports is called. When an export changes on purpose, its line here has to change with
// it.
TEST(ExportedSignaturesTest, ArgumentsAreTakenByReference) {
  static_assert(kHasSignature<&CreateDurationValueFromText, DurationValue*(const String&)>);
  static_assert(
      kHasSignature<&CreateFormattingValue, FormattingValue*(const CharacterFormatting&)>);
  static_assert(kHasSignature<&CreateNoteValue, NoteValue*(const Uuid&)>);
  // The collection is taken by reference but its elements are still pointers: UuidCollection is
  // Collection<Uuid*>, so only the outer parameter is pinned as a reference.
  static_assert(
      kHasSignature<&CreateNoteCollectionValue, NoteCollectionValue*(const UuidCollection&)>);
  static_assert(kHasSignature<&CreateSingleNoteCollectionValue, NoteCollectionValue*(const Uuid&)>);
  static_assert(kHasSignature<&CreateResourceValue, ResourceValue*(const Uuid&)>);
  static_assert(kHasSignature<&CreateResourceCollectionValue,
                              ResourceCollectionValue*(const UuidCollection&)>);
  static_assert(
      kHasSignature<&CreateTagCollectionValue, TagCollectionValue*(const UuidCollection&)>);
  static_assert(kHasSignature<&CreateTextValue, TextValue*(const String&)>);
  static_assert(
      kHasSignature<&CreateTextCollectionValue, TextCollectionValue*(const StringCollection&)>);
  static_assert(kHasSignature<&CreateUuidValue, UuidValue*(const Uuid&)>);
  static_assert(kHasSignature<&DurationValueToText, String*(const DurationValue&)>);

  // NullMd5Hash and NullSha1Hash take no argument, so they have no parameter to pin here.
  static_assert(kHasSignature<&Md5HashFromString, String*(const String&)>);
  static_assert(kHasSignature<&Sha1HashFromString, String*(const String&)>);
  static_assert(kHasSignature<&Md5HashFromObject, String*(const LargeObject&)>);
  static_assert(kHasSignature<&Sha1HashFromObject, String*(const LargeObject&)>);
  static_assert(kHasSignature<&CreateLocation, Location*(const GeoCoordinate&)>);
  // Small numbers go by value, and their exact width counts: an int in place of uint8_t would make
  // the types differ.
  static_assert(
      kHasSignature<&CreateKeyboardShortcut, KeyboardShortcut*(uint8_t, const KeyboardModifiers&)>);
  static_assert(kHasSignature<&ParseJson, JsonObject*(const String&)>);
  static_assert(
      kHasSignature<&GetStateyTraitsByKeyword, DestroyableList<StateyTraits*>*(const String&)>);
  // The leading :: looks in the global scope alone. The unqualified names are searched in
  // KestrinCore first, where a function of the same name would hide the export.
  static_assert(kHasSignature<&::DecodeHtmlEntities, String*(const String&)>);
  static_assert(kHasSignature<&ParseColorString, Color*(const String&)>);
  // The entity manager remains a pointer because args may have none; the id is required, so it is
  // a reference.
  static_assert(
      kHasSignature<&CreateEntityDomainEventArgs, DomainEventArgs*(const Uuid&, EntityManager*)>);

  static_assert(kHasSignature<&IsValidSearchQuery, bool(const String&)>);
  static_assert(kHasSignature<&IsNegativeOnlySearchQuery, bool(const String&)>);
  static_assert(kHasSignature<&ConvertToFakeNegativeOnlyQuery, String*(const String&)>);
  static_assert(kHasSignature<&CreateQueryForTermWithFieldSpecifier,
                              String*(const String&, const String&, WildcardPosition)>);
  // The terms are pinned as DestroyableList, not Collection as above; even a related list type
  // would fail the comparison.
  static_assert(
      kHasSignature<&CreateQueryForTermsWithFieldSpecifier,
                    String*(const DestroyableList<String*>&, const String&, WildcardPosition)>);
  static_assert(
      kHasSignature<&ExtractPositivePhrasesForContent, DestroyableList<Phrase*>*(const String&)>);
  static_assert(kHasSignature<&QuotePunctuationTerms, String*(const String&)>);

  static_assert(kHasSignature<&CreateForm, Form*(const String&)>);
  static_assert(kHasSignature<&CreateFormField, FormField*(const Uuid&, uint32_t)>);
  static_assert(kHasSignature<&CreateFixedSelectItem,
                              FixedSelectItem*(const String&, AttributeIcon, int32_t)>);
  // Reached only in a build where all the assertions held, so running the test cannot fail on a
  // signature.
  SUCCEED();
}

}  // namespace
}  // namespace KestrinCore
