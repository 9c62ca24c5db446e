// Reading a note's values through its attribute value map, for the subsystems that index or
// describe notes without knowing the notes' own classes.
#pragma once

#include <cstdint>
#include <string>

namespace KestrinCore {

class Note;
class Uuid;

// The text of the system attribute at the index; empty when the value is null or no text.
std::string SystemTextOf(const Note& note, int32_t index);
// Whether the note holds a non-null value of the attribute.
bool HoldsNonNullValue(const Note& note, const Uuid& attributeId);

}  // namespace KestrinCore
