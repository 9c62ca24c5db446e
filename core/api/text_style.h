// A text style: a named piece of CSS that the editor applies to a paragraph or a run of text.
// Note markup refers to it by its identifier, used as a class name, which is derived from the
// name once and does not follow renames. Getters hand out the style's own objects.
#pragma once

#include <cstdint>

#include "api/attribute.h"
#include "api/entity.h"
#include "api/export.h"

namespace KestrinCore {

class EntityManager;
class KeyboardShortcut;
class String;
class TextStyleService;
class Uuid;

enum class StyleType : int32_t { Character = 0, Paragraph = 1 };

class TextStyle : public Entity {
 public:
  void Destroy() override = 0;
  ~TextStyle() override = default;
  // A new unstored style under a new random id, without shortcut; the caller owns it.
  virtual TextStyle* CopyWithBaseStyle(const Uuid& baseStyleId) const = 0;
  virtual Origin GetOrigin() const = 0;
  virtual StyleType GetStyleType() const = 0;
  // The null id for none.
  virtual const Uuid& GetBaseStyleId() const = 0;
  virtual const String& GetName() const = 0;
  virtual void SetName(const String& name) = 0;
  virtual const String& GetIdentifier() const = 0;
  virtual const String& GetWrapperTag() const = 0;
  virtual const String& GetDefinition() const = 0;
  virtual void SetDefinition(const String& definition) = 0;
  virtual const KeyboardShortcut& GetOptions() const = 0;
  virtual void SetOptions(const KeyboardShortcut& shortcut) = 0;
};

}  // namespace KestrinCore

extern "C" {

// New unstored styles under a new random id with an empty definition; the caller destroys
// them. A user style (origin 1) and a built-in one (origin 0).
KESTRIN_CORE_API KestrinCore::TextStyle* CreateTextStyle(const KestrinCore::String& name,
                                                         const KestrinCore::String& wrapperTag,
                                                         const KestrinCore::Uuid& baseStyleId);
KESTRIN_CORE_API KestrinCore::TextStyle* CreateSystemTextStyle(
    const KestrinCore::String& name, const KestrinCore::String& wrapperTag,
    const KestrinCore::Uuid& baseStyleId);
// A new service over the notebook's styles; the caller destroys it. The entity manager keeps
// one of its own.
KESTRIN_CORE_API KestrinCore::TextStyleService* CreateTextStyleService(
    KestrinCore::EntityManager* entityManager);
}
