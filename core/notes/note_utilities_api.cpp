// The exported note utilities. No exception leaves them.
#include "api/note_utilities.h"

#include "api/note.h"
#include "base/boundary_guard.h"
#include "base/text_utilities.h"
#include "schema/system_attributes.h"
#include "values/note_value_reading.h"

namespace KestrinCore {

std::string GetNoteTemplateName(const Note& note) {
  return Guard("GetNoteTemplateName", std::string(),
               [&] { return SystemTextOf(note, SystemAttribute::TemplateName); });
}

std::string GetNoteUrl(const Note& note) {
  return Guard("GetNoteUrl", std::string(),
               [&] { return SystemTextOf(note, SystemAttribute::Url); });
}

bool NoteHasNonNullValueForAttribute(const Note& note, const Uuid& attributeId) {
  return Guard("NoteHasNonNullValueForAttribute", false,
               [&] { return HoldsNonNullValue(note, attributeId); });
}

void TouchNoteUpdated(Note& note) {
  Guard("TouchNoteUpdated", [&] { note.SetUpdated(ToEpochDateTime(Now())); });
}

}  // namespace KestrinCore
