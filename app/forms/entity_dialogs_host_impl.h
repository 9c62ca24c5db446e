#pragma once

#include <memory>

namespace Kestrin {

class EntityDialogsHost;

// The notebook-wide editors the View commands open.
std::shared_ptr<EntityDialogsHost> MakeEntityDialogsHost();

}  // namespace Kestrin
