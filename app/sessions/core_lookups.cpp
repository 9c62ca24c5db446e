/*
 * Answers small questions about a notebook by asking the entity manager's repositories and
 * services, or the library's tables of built-in ids, and turning the results into Qt strings, ids
 * or plain numbers. No state is kept between calls, so the functions can be called in any order.
 * The title and type lookups go through Find and replace a missing attribute with a fallback
 * value. Lists and formattings the library hands over are held in destroying pointers, so they are
 * released on exceptions too.
 */
#include "sessions/core_lookups.h"

#include <new>

#include "api/attribute_type.h"
#include "api/built_in_attributes.h"
#include "api/formatting.h"
#include "api/mixins.h"
#include "api/note_service.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "api/system_attributes.h"
#include "interop/core_strings.h"
#include "sessions/current_user.h"

namespace Kestrin {

using KestrinCore::Attribute;
using KestrinCore::CharacterFormatting;
using KestrinCore::EntityManager;

namespace {

constexpr int kAscending = 0;
constexpr int kDescendingSort = 1;

// Never returns null: a failed Clone becomes std::bad_alloc. The cast is to a reference, so a
// formatting without the Cloneable interface throws std::bad_cast. The caller owns the copy.
CharacterFormatting* CloneFormatting(const CharacterFormatting& formatting) {
  const auto& cloneable =
      dynamic_cast<const KestrinCore::Cloneable<CharacterFormatting>&>(formatting);
  CharacterFormatting* copy = cloneable.Clone();
  if (!copy) throw std::bad_alloc();
  return copy;
}

}  // namespace

QString GetNoteDisplayTitle(const KestrinCore::Note& note) {
  const KestrinCore::String& templateName = note.GetTemplateName();
  return ToUnicodeString(templateName.IsEmpty() ? note.GetTitle() : templateName);
}

KestrinCore::ValueType GetAttributeValueType(EntityManager& manager,
                                             const KestrinCore::Uuid& attributeId) {
  const Attribute* attribute = manager.GetAttributeRepository()->Find(attributeId);
  return attribute ? attribute->GetValueType() : KestrinCore::ValueType::Text;
}

bool CanEditAttributeProperties(const Attribute& attribute) {
  // Comes before the origin test, so a location the user created is refused as well.
  if (attribute.GetType() == KestrinCore::AttributeType::Location) return false;
  // The Legacy ID attribute is let through by its id, whatever its origin.
  return UuidEquals(attribute.GetId(), GetSystemAttributeId(SystemAttributeIndex::kLegacyId)) ||
         attribute.GetOrigin() == KestrinCore::Origin::User;
}

Attribute* GetSystemAttribute(EntityManager& manager, int index) {
  return manager.GetAttributeRepository()->Find(GetSystemAttributeId(index));
}

QString GetSystemAttributeTitle(EntityManager& manager, int index) {
  const Attribute* attribute = GetSystemAttribute(manager, index);
  return attribute ? ToUnicodeString(attribute->GetTitle()) : QString();
}

QString GetCategoryText(int category) { return ToUnicodeString(GetCategoryString(category)); }

QString GetCategoryName() { return GetCategoryText(kImportedCategory); }

AutoUuid GetSystemAttributeUuid(int index) { return AutoUuid(GetSystemAttributeId(index)); }

AutoUuid GetVirtualAttributeUuid(int index) { return AutoUuid(GetVirtualAttributeId(index)); }

const KestrinCore::Uuid& GetDefaultNoteTemplateId() {
  return GetSystemTemplateId(kDefaultNoteTemplateIndex);
}

QStringList GetAttributeTitles(KestrinCore::AttributeRepository& repository) {
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<Attribute*>> all(
      repository.GetAll());
  QStringList titles;
  // A missing list gives no titles, the same result as an empty one.
  if (!all) return titles;
  for (int32_t i = 0; i < all->GetCount(); ++i)
    titles.append(ToUnicodeString(all->Get(i)->GetTitle()));
  return titles;
}

CharacterFormattingPtr GetNoteCharacterFormatting(EntityManager& manager,
                                                  const KestrinCore::Note* note,
                                                  bool keepFontSize) {
  // Both branches give an object this pointer destroys. The empty formatting is cloned because the
  // size change below would otherwise alter the shared one.
  CharacterFormattingPtr formatting(note ? manager.GetNoteService()->GetFormatting(note)
                                         : CloneFormatting(*GetEmptyCharacterFormatting()));
  if (!formatting) throw std::bad_alloc();
  // An empty Nullable takes the size away, after which HasFontSize is false; a zero would still be
  // a size.
  if (!keepFontSize) formatting->SetFontSize(KestrinCore::Nullable<int16_t>());
  return formatting;
}

int CompareValues(const KestrinCore::Value* a, const KestrinCore::Value* b) {
  // Nulls are settled first, since CompareTo needs both objects: null against a value gives -1,
  // null against null 0.
  if (!a) return b ? -1 : 0;
  if (!b) return 1;
  return static_cast<int>(a->CompareTo(*b));
}

int OrderDirectionToSortDirection(int orderDirection) {
  return orderDirection == kAscending ? 0 : kDescendingSort;
}

// Expects a result of OrderDirectionToSortDirection, not the library's direction: 2 converts to 1
// there, but passed here directly it is not descending.
bool IsDescendingSortDirection(int sortDirection) { return sortDirection == kDescendingSort; }

KestrinCore::Section* FirstUserSection(EntityManager& manager) {
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> sections(
      manager.GetSectionRepository()->GetSectionsOfGroup(GetUserRootSectionGroupId()));
  // The count is tested before Get(0), so an empty group gives null just as a missing list does.
  return sections && sections->GetCount() > 0 ? sections->Get(0) : nullptr;
}

KestrinCore::ErrorCode UnlockNote(KestrinCore::EntityManager& manager,
                                  const KestrinCore::Uuid& noteId) {
  return manager.GetNoteService()->UnlockNoteByUser(noteId, GetCurrentUser());
}

}  // namespace Kestrin
