/*
 * Decides for each attribute list what it leaves out, by combining three kinds of test on a
 * temporary facade: built-in ids, category and editability. The ids are given as pairs of system
 * and virtual indexes that one helper checks. Some filters share a list or call one another, so a
 * change to a shared part reaches several lists at once.
 */
#include "sessions/attribute_filters.h"

#include <initializer_list>

#include "sessions/attribute_facade.h"
#include "sessions/core_lookups.h"

namespace Kestrin {
namespace {

namespace S = SystemAttributeIndex;
namespace V = VirtualAttributeIndex;

// The lists refer to their numbers without owning them. Braces written inside a call last until
// that statement ends, which is long enough for IsOneOf; do not keep an Ids filled from a
// shorter-lived list.
struct Ids {
  std::initializer_list<int> system;
  std::initializer_list<int> virtuals = {};
};

// One match in either list is enough, and an empty list matches nothing.
bool IsOneOf(const AttributeFacade& facade, const Ids& ids) {
  for (const int index : ids.system)
    if (facade.IsSystemAttribute(index)) return true;
  for (const int index : ids.virtuals)
    if (facade.IsVirtualAttribute(index)) return true;
  return false;
}

// Hidden wherever attributes are listed for the user: the background colour, the recurrence,
// the note itself and its tree position.
const Ids kNeverListed{{S::kNoteBackground, S::kRecurring}, {V::kNote, V::kTreePosition}};

}  // namespace

bool IsNotAddableAttribute(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  // Recurring is named by id, so it stays out whatever its category or editability.
  return facade.IsCommonCategory() || facade.IsSystemAttribute(S::kRecurring) ||
         !facade.IsEditable();
}

bool IsHiddenAttribute(const KestrinCore::Attribute& attribute) {
  return IsOneOf(AttributeFacade(&attribute), kNeverListed);
}

bool IsHiddenInAttributesPane(const KestrinCore::Attribute& attribute, bool templateMode) {
  const AttributeFacade facade(&attribute);
  // The mode swaps which side is hidden. Template is left out in template mode and shown
  // otherwise; TemplateName, of the template category, is the reverse.
  if (templateMode ? facade.IsTemplate() : facade.IsTemplateCategory()) return true;
  // The clone group, primary attribute, recurrence and note come from IsInternalAttribute and so
  // are not repeated in this list.
  return IsInternalAttribute(attribute) ||
         IsOneOf(facade, {{S::kAttachments, S::kExternalContent, S::kIsLocked, S::kNoteBackground},
                          {V::kTreePosition, V::kHasAttachments, V::kHasComment,
                           V::kHasExternalContent, V::kHasFormatting, V::kHasTags, V::kHasText}});
}

// Also feeds the attributes pane: an id added here disappears there in both modes.
bool IsInternalAttribute(const KestrinCore::Attribute& attribute) {
  return IsOneOf(AttributeFacade(&attribute),
                 {{S::kCloneGroup, S::kPrimaryAttribute, S::kRecurring}, {V::kNote}});
}

bool IsNotCsvImportTarget(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  // Read-only attributes are out already; the ids keep the named ones out even if they are
  // editable.
  return !facade.IsEditable() ||
         IsOneOf(facade, {{S::kAttachments, S::kNoteBackground, S::kPrimaryAttribute, S::kRecurring,
                           S::kTemplateName},
                          {V::kHasAttachments, V::kHasComment, V::kHasExternalContent, V::kHasTags,
                           V::kTreePosition}});
}

bool IsHiddenInCriteriaEditor(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  return facade.IsTemplateCategory() || IsOneOf(facade, kNeverListed);
}

bool IsNotFormField(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  return !facade.IsEditable() || facade.IsTemplateCategory() ||
         IsOneOf(facade, {{S::kCloneGroup, S::kForm, S::kNoteBackground, S::kRecurring,
                           S::kTemplate, S::kTitle, S::kTags},
                          {V::kTreePosition}});
}

// Gives the same answer as IsHiddenAttribute, because both use kNeverListed; the criteria editor
// shares that list too.
bool IsNotColumnAttribute(const KestrinCore::Attribute& attribute) {
  return IsOneOf(AttributeFacade(&attribute), kNeverListed);
}

bool IsHiddenInPerspectivesDialog(const KestrinCore::Attribute& attribute) {
  const AttributeFacade facade(&attribute);
  // Has its own list, which contains the four ids of kNeverListed; an addition to that constant
  // does not reach this dialog.
  return facade.IsTemplateCategory() ||
         IsOneOf(facade, {{S::kAttachments, S::kCloneGroup, S::kNoteBackground,
                           S::kPrimaryAttribute, S::kRecurring},
                          {V::kNote, V::kTreePosition}});
}

}  // namespace Kestrin
