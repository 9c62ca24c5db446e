// The library's user of this installation, who makes the revisions and holds the note locks of
// this program: the installation id, the user-name setting and the computer's name, taken on
// the first call and kept for the run. Before the application object exists the id reads as
// null, and the library then gives its system user.
#pragma once

#include "api/user.h"

namespace Kestrin {

// Borrowed; the same object on every call until ReleaseCurrentUser.
const KestrinCore::User& GetCurrentUser();
// At the end of the run.
void ReleaseCurrentUser();

}  // namespace Kestrin
