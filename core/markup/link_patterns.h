#pragma once

#include "base/regex_pattern.h"

namespace KestrinCore {

// Web and mail addresses in plain text, compiled once when the library loads, caseless.
// Addresses with a scheme (http, https, ftp, file, gopher, telnet, wais), news: and mailto:.
const RegexPattern& UrlPattern();
// Host names without a scheme that start with www. or ftp., with an optional path.
const RegexPattern& HostNamePattern();

}  // namespace KestrinCore
