// Times at the library boundary: the library keeps whole seconds since 1970-01-01 00:00 UTC, the
// program local date-times in the system time zone. The two functions are inverse for every
// local time that exists exactly once.
#pragma once

#include <cstdint>

#include "platform/date_time.h"

namespace Kestrin {

// A local time in the hour skipped when daylight-saving time begins is moved one hour on first
// (02:30 becomes 03:30); one in the hour repeated when it ends is taken as standard time. The
// fraction of a second is rounded.
int64_t LocalDateTimeToUnixTime(const DateTime& local);
DateTime UnixTimeToLocalDateTime(int64_t seconds);

}  // namespace Kestrin
