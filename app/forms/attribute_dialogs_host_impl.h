#pragma once

#include <memory>

namespace Kestrin {

class AttributeDialogsHost;

// The attribute dialogs the attribute commands open.
std::shared_ptr<AttributeDialogsHost> MakeAttributeDialogsHost();

}  // namespace Kestrin
