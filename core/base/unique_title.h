// Titles made unique among siblings: the title itself when it is free, else the first free one
// of the series that IncrementTitle makes of it ("Work", "Work 2", "Work 3" ...).
#pragma once

#include <functional>

namespace KestrinCore {

class String;

// A new String that the caller destroys. isFree is asked for each candidate in turn.
String* MakeUniqueTitle(const String& title, const std::function<bool(const String&)>& isFree);

}  // namespace KestrinCore
