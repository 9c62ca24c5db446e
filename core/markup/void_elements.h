// HTML's void elements: the elements that never hold content and have no end tag. The one list
// every printer and reader of the program goes by; it needs nothing but the standard library,
// so the program's own HTML printing builds it too.
#pragma once

#include <string_view>

namespace KestrinCore {

// One of the 16 names ("area", "base", "br", "col", "command", "embed", "hr", "img", "input",
// "keygen", "link", "meta", "param", "source", "track", "wbr"), ignoring ASCII case.
bool IsVoidElementName(std::string_view name);

}  // namespace KestrinCore
