// Exported text utilities. Every returned object is new and the caller destroys it; a failure
// gives null (or false). A null String argument counts as an empty text.
#pragma once

#include <cstdint>

#include "api/collections.h"
#include "api/export.h"
#include "api/string.h"

extern "C" {

// Case-insensitive containment by Unicode lower-casing; an empty needle is always found.
KESTRIN_CORE_API bool ContainsText(const KestrinCore::String* needle,
                                   const KestrinCore::String* text);
// True when some element is SameTexts with the text. The collection stays the caller's.
KESTRIN_CORE_API bool CollectionContainsText(
    const KestrinCore::String* text,
    const KestrinCore::Collection<KestrinCore::String*>* collection);

// The distinct tokens between any of the separator characters, trimmed of ASCII white space,
// empty ones dropped; the collection owns its Strings.
KESTRIN_CORE_API KestrinCore::DestroyableCollection<KestrinCore::String*>*
ExplodeStringsToCollection(const KestrinCore::String* text, const KestrinCore::String* separators);
KESTRIN_CORE_API KestrinCore::DestroyableCollection<KestrinCore::String*>*
ExplodeStringsToCollectionTrimmed(const KestrinCore::String* text,
                                  const KestrinCore::String* separators);
// Every token in text order, duplicates kept; the list owns its Strings.
KESTRIN_CORE_API KestrinCore::DestroyableList<KestrinCore::String*>* ExplodeStringsToListTrimmed(
    const KestrinCore::String* text, const KestrinCore::String* separators);

// The enumerated texts in order joined by the separator; the count only reserves room. The
// enumerator stays the caller's and is left at its end.
KESTRIN_CORE_API KestrinCore::String* ImplodeEnumerableStrings(
    KestrinCore::Enumerator<KestrinCore::String*>* strings, const KestrinCore::String* separator,
    int32_t expectedCount);
// The distinct texts of the collection in byte order joined by the separator.
KESTRIN_CORE_API KestrinCore::String* ImplodeStringCollection(
    const KestrinCore::Collection<KestrinCore::String*>* strings,
    const KestrinCore::String* separator);

// The next title of a series: "Note" gives "Note 2", "Note 2" gives "Note 3".
KESTRIN_CORE_API KestrinCore::String* IncrementTitle(const KestrinCore::String* title);
}
