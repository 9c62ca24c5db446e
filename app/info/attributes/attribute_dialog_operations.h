// What the attribute commands do around the attribute dialog: build it with its type and
// category lists, fill it from an existing attribute, and write it back into an attribute.
#pragma once

#include <memory>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "info/attributes/attribute_dialog.h"

namespace Kestrin {

// The user-creatable types and the notebook's categories, with the shared field pictures.
std::unique_ptr<TAttributeDialog> CreateAttributeDialog(
    QWidget* owner, KestrinCore::AttributeRepository& repository);
// The existing attribute's settings, captioned "Format Attribute", its type fixed.
void FillAttributeDialog(TAttributeDialog& dialog, const KestrinCore::Attribute& attribute);
// Name, category, the per-type options and the default value. An unchanged pick list keeps its
// stored items.
void ApplyAttributeDialog(KestrinCore::Attribute& attribute, const TAttributeDialog& dialog);

}  // namespace Kestrin
