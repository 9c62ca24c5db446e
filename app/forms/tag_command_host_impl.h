// The tags pane and the move picker behind the View commands on tags.
#pragma once

#include <memory>

namespace Kestrin {

class TagCommandHost;

std::shared_ptr<TagCommandHost> MakeTagCommandHost();

}  // namespace Kestrin
