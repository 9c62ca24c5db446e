// Frequent questions about one note, and stamping it as just changed. No exception leaves
// them: a failure answers empty text or false, or leaves the note as it was.
#pragma once

#include <string>

#include "api/export.h"

namespace KestrinCore {

class Note;
class Uuid;

// The note's Template Name text; empty without a value or with a null one.
KESTRIN_CORE_API std::string GetNoteTemplateName(const Note& note);
// The note's URL text; empty without a value or with a null one.
KESTRIN_CORE_API std::string GetNoteUrl(const Note& note);
// True when the note holds a value of the attribute and it is not null.
KESTRIN_CORE_API bool NoteHasNonNullValueForAttribute(const Note& note, const Uuid& attributeId);
// Sets Updated to the current whole second.
KESTRIN_CORE_API void TouchNoteUpdated(Note& note);

}  // namespace KestrinCore
