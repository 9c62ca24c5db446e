// Fixed rules over an open notebook's notes and attributes that many presenters and commands
// share: display titles, value types, built-in attribute ids and titles, the formatting of a
// note in lists and the order of values, and the release of the current user's edit lock,
// the one thing here that changes the notebook. Attributes come back owned by the notebook;
// owning pointers and AutoUuid belong to the caller.
#pragma once

#include <QString>
#include <QStringList>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "api/character_formatting.h"
#include "api/entity_manager.h"
#include "api/error_code.h"
#include "api/note.h"
#include "api/object_deleter.h"
#include "api/section.h"
#include "api/value.h"
#include "interop/auto_uuid.h"

namespace Kestrin {

using CharacterFormattingPtr = KestrinCore::DestroyingPtr<KestrinCore::CharacterFormatting>;

// The built-in attributes the program names (indexes of the library's tables).
namespace SystemAttributeIndex {
inline constexpr int kAttachments = 0;
inline constexpr int kCloneGroup = 2;
inline constexpr int kComment = 3;
inline constexpr int kExternalContent = 7;
inline constexpr int kForm = 9;
inline constexpr int kIcon = 11;
inline constexpr int kLegacyId = 12;
inline constexpr int kIsLocked = 13;
inline constexpr int kNoteBackground = 14;
inline constexpr int kNoteContent = 15;
// The pictures the note's content shows.
inline constexpr int kNoteContentResources = 16;
inline constexpr int kPercentCompleted = 17;
inline constexpr int kPrimaryAttribute = 18;
inline constexpr int kPriority = 19;
inline constexpr int kRecurring = 21;
inline constexpr int kSensitivity = 22;
inline constexpr int kTags = 25;
inline constexpr int kTemplate = 26;
inline constexpr int kTemplateName = 27;
inline constexpr int kTitle = 28;
inline constexpr int kUrl = 30;
}  // namespace SystemAttributeIndex

namespace VirtualAttributeIndex {
inline constexpr int kHasAttachments = 0;
inline constexpr int kHasComment = 1;
inline constexpr int kHasExternalContent = 2;
inline constexpr int kHasFormatting = 3;
inline constexpr int kHasTags = 4;
inline constexpr int kHasText = 5;
inline constexpr int kIsClone = 6;
inline constexpr int kIsTask = 7;
inline constexpr int kLevel = 8;
inline constexpr int kNote = 9;
inline constexpr int kParentTitle = 10;
inline constexpr int kSize = 11;
inline constexpr int kTreePosition = 12;
}  // namespace VirtualAttributeIndex

// The category code that importers file their new attributes under.
inline constexpr int kImportedCategory = 2;
inline constexpr int kCommonCategory = 1;
inline constexpr int kTemplateCategory = 4;
// The notebook's default note template.
inline constexpr int kDefaultNoteTemplateIndex = 2;

// The template name when it is not empty (blanks count as a name), else the title.
QString GetNoteDisplayTitle(const KestrinCore::Note& note);
// Text for an id that no attribute of the notebook has.
KestrinCore::ValueType GetAttributeValueType(KestrinCore::EntityManager& manager,
                                             const KestrinCore::Uuid& attributeId);
// User attributes other than locations, and the Legacy ID attribute.
bool CanEditAttributeProperties(const KestrinCore::Attribute& attribute);
// Null when the notebook lacks it.
KestrinCore::Attribute* GetSystemAttribute(KestrinCore::EntityManager& manager, int index);
// Empty when the notebook lacks it.
QString GetSystemAttributeTitle(KestrinCore::EntityManager& manager, int index);
// The library's name of a category code; empty for an unknown code.
QString GetCategoryText(int category);
// The category of the attributes importers create.
QString GetCategoryName();
AutoUuid GetSystemAttributeUuid(int index);
AutoUuid GetVirtualAttributeUuid(int index);
// The library's own id.
const KestrinCore::Uuid& GetDefaultNoteTemplateId();
// Every attribute's title, in the repository's order.
QStringList GetAttributeTitles(KestrinCore::AttributeRepository& repository);
// The formatting the note shows with in lists (its section's matching rules, then its own); a
// copy of the empty formatting without a note. Without keepFontSize the size is removed.
CharacterFormattingPtr GetNoteCharacterFormatting(KestrinCore::EntityManager& manager,
                                                  const KestrinCore::Note* note, bool keepFontSize);
// A missing value orders before a present one; two present ones by the first's CompareTo.
int CompareValues(const KestrinCore::Value* a, const KestrinCore::Value* b);
// The library's 0 is ascending (0); every other direction descending (1).
int OrderDirectionToSortDirection(int orderDirection);
bool IsDescendingSortDirection(int sortDirection);
// The first section of the user's root group in its stored order; null when it has none.
KestrinCore::Section* FirstUserSection(KestrinCore::EntityManager& manager);
// Releases the current user's edit lock of the note; the note service's result.
KestrinCore::ErrorCode UnlockNote(KestrinCore::EntityManager& manager,
                                  const KestrinCore::Uuid& noteId);

}  // namespace Kestrin
