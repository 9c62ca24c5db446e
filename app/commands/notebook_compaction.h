// Compaction of an open notebook: one VACUUM, which can be neither divided nor stopped, so it
// runs on a worker thread while the windows answer, behind "Compacting '<name>'.." and a busy
// bar. The notebook's connection is the worker's until the VACUUM is over: what the program had
// queued runs first, the windows' lists keep their picture meanwhile, and the UI thread's other
// users of the connection (the file watch, the idle work) hold off while long work runs.
#pragma once

#include "api/error_code.h"
#include "base/shared_types.h"

namespace Kestrin {

class CoreSession;

// The library's code (api/database_file.h); UnexpectedFailure when the work could not start.
KestrinCore::ErrorCode CompactOpenNotebook(CoreSession& session, ProgressIndicator& progress);

}  // namespace Kestrin
