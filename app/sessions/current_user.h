// The library's user of this installation, who makes the revisions and holds the note locks of
// this program: the installation id, the user-name setting and the computer's name, taken on
// the first call and kept for the run. Before the application object exists the id reads as
// null, and the library then gives its system user.
#pragma once

#include <QString>

#include "api/user.h"

namespace Kestrin {

// Borrowed; the same object on every call until ReleaseCurrentUser.
const KestrinCore::User& GetCurrentUser();
// At the end of the run.
void ReleaseCurrentUser();

// What people are shown for a user: the name, " (@", the computer's name, ")".
QString FormatUserDisplayName(const KestrinCore::User& user);

// The computer's name as the user's info holds it: the host name cut to 15 characters.
QString CurrentComputerName();

}  // namespace Kestrin
