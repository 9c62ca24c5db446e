// The tags pane and the move picker behind the View commands on tags.
#pragma once

namespace Kestrin {

void InstallTagCommandHost();
void RemoveTagCommandHost();

}  // namespace Kestrin
