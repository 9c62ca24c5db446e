// The library's text style. The storage changes a stored style's id only in its row; the
// importer and the style service reach the identifier and the base through the setters the
// interface does not offer.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/keyboard_shortcut.h"
#include "api/mixins.h"
#include "api/text_style.h"
#include "base/poco_uuid.h"
#include "base/string_impl.h"
#include "storage/entity_identity.h"

namespace KestrinCore {

// Paragraph for "p" and "h1" to "h6" exactly, character for every other text.
StyleType GetTagTextStyleType(std::string_view wrapperTag);
// The identifier of a new style of that name; "style" when the name gives no CSS identifier,
// so no style gets an empty class name.
std::string TextStyleIdentifierFor(std::string_view name);

class TextStyleImpl : public TextStyle,
                      public HashCodeProvider,
                      public PropertyChangedEventListenerSetter {
 public:
  // Keeps copies of everything given; starts without shortcut.
  TextStyleImpl(const Uuid& id, Origin origin, const String& name, const String& identifier,
                const String& wrapperTag, const String& definition, const Uuid& baseStyleId);
  TextStyleImpl(const TextStyleImpl&) = delete;
  TextStyleImpl& operator=(const TextStyleImpl&) = delete;

  void Destroy() override { delete this; }
  EntityType GetEntityType() const override { return EntityType::TextStyle; }
  const Uuid& GetId() const override { return identity_.GetId(); }
  TextStyle* CopyWithBaseStyle(const Uuid& baseStyleId) const override;
  Origin GetOrigin() const override { return origin_; }
  StyleType GetStyleType() const override { return GetTagTextStyleType(wrapperTag_.Text()); }
  const Uuid& GetBaseStyleId() const override { return baseStyleId_; }
  const String& GetName() const override { return name_; }
  void SetName(const String& name) override;
  const String& GetIdentifier() const override { return identifier_; }
  const String& GetWrapperTag() const override { return wrapperTag_; }
  const String& GetDefinition() const override { return definition_; }
  void SetDefinition(const String& definition) override;
  const KeyboardShortcut& GetOptions() const override { return *options_; }
  void SetOptions(const KeyboardShortcut& shortcut) override;

  uint32_t GetHashCode() const override { return identity_.GetHashCode(); }
  void SetPropertyChangedEventListener(PropertyChangedEventListener* listener) override {
    identity_.SetListener(listener);
  }

  void SetIdentifier(const String& identifier);
  void SetBaseStyleId(const Uuid& baseStyleId);

 private:
  // Stores the value and tells the listener when it differs from the stored one.
  void SetText(StringImpl& field, const String& value);

  EntityIdentity identity_;
  Origin origin_;
  StringImpl name_;
  StringImpl identifier_;
  StringImpl wrapperTag_;
  StringImpl definition_;
  PocoUuid baseStyleId_;
  std::unique_ptr<KeyboardShortcut, void (*)(KeyboardShortcut*)> options_;
};

}  // namespace KestrinCore
