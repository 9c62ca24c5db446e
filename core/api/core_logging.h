// The library's two loggers, for callers of the library; the library itself writes nothing to
// them. Both are set up on first use and log every priority.
#pragma once

#include "api/export.h"

namespace Poco {
class Logger;
}

namespace KestrinCore {

// "KestrinCore": each message becomes a line of "KestrinCore.log" and of the semicolon-
// separated "KestrinCore.log.csv", both in the current directory. Owned by Poco's registry.
KESTRIN_CORE_API Poco::Logger& GetDefaultLogger();
// "KestrinCoreSql": the bare message texts, one a line, in "KestrinCoreSql.log".
KESTRIN_CORE_API Poco::Logger& GetSqlLogger();

}  // namespace KestrinCore
