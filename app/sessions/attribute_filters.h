// Which attributes each list of attributes leaves out. Every predicate takes one of the
// notebook's attributes (never null) and answers true when that list does not offer it.
// Built-ins are told by id, categories by the library's category names.
#pragma once

#include "api/attribute.h"

namespace Kestrin {

// The attribute choice of adding a value to a note.
bool IsNotAddableAttribute(const KestrinCore::Attribute& attribute);
// The columns dialog and the attributes dialog.
bool IsHiddenAttribute(const KestrinCore::Attribute& attribute);
// The note attributes pane; in template mode it shows the template attributes, not Template.
bool IsHiddenInAttributesPane(const KestrinCore::Attribute& attribute, bool templateMode);
// Attributes the program keeps for itself; the attributes pane marks them with "*".
bool IsInternalAttribute(const KestrinCore::Attribute& attribute);
bool IsNotCsvImportTarget(const KestrinCore::Attribute& attribute);
bool IsHiddenInCriteriaEditor(const KestrinCore::Attribute& attribute);
bool IsNotFormField(const KestrinCore::Attribute& attribute);
// The column menus of the note list and the outline tree.
bool IsNotColumnAttribute(const KestrinCore::Attribute& attribute);
bool IsHiddenInPerspectivesDialog(const KestrinCore::Attribute& attribute);

}  // namespace Kestrin
