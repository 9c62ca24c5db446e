#include "base/unique_title.h"

#include <memory>

#include "base/string_impl.h"
#include "base/text_utilities.h"

namespace KestrinCore {

String* MakeUniqueTitle(const String& title, const std::function<bool(const String&)>& isFree) {
  // IncrementTitle always changes its input, so the series never repeats a candidate.
  std::string candidate = AsStdString(title);
  while (!isFree(StringImpl(candidate))) candidate = IncrementTitle(candidate);
  return new StringImpl(candidate);
}

}  // namespace KestrinCore
