/*
 * Keeps a text style in memory and reports changes through its identity object. The setters
 * compare first, so an equal value neither replaces the field nor raises a notification.
 */
#include "styles/text_style_impl.h"

#include "markup/css_identifier.h"

namespace KestrinCore {
namespace {

// Serves as the deleter of options_, since shortcuts are released through Destroy rather than
// delete.
void DestroyShortcut(KeyboardShortcut* shortcut) {
  if (shortcut != nullptr) shortcut->Destroy();
}

}  // namespace

StyleType GetTagTextStyleType(std::string_view wrapperTag) {
  for (std::string_view paragraph : {"h1", "h2", "h3", "h4", "h5", "h6", "p"}) {
    if (wrapperTag == paragraph) return StyleType::Paragraph;
  }
  return StyleType::Character;
}

std::string TextStyleIdentifierFor(std::string_view name) {
  std::optional<std::string> identifier = CreateCssIdentifier(name);
  return identifier && !identifier->empty() ? *identifier : std::string("style");
}

// The empty shortcut is cloned because options_ destroys what it holds, and that must not be the
// shared instance.
TextStyleImpl::TextStyleImpl(const Uuid& id, Origin origin, const String& name,
                             const String& identifier, const String& wrapperTag,
                             const String& definition, const Uuid& baseStyleId)
    : identity_(this, id),
      origin_(origin),
      name_(name),
      identifier_(identifier),
      wrapperTag_(wrapperTag),
      definition_(definition),
      baseStyleId_(baseStyleId),
      options_(GetEmptyKeyboardShortcut()->Clone(), DestroyShortcut) {}

// The copy has its own id but keeps the identifier, so both styles share one class name until
// SetIdentifier is called. The shortcut is not carried over.
TextStyle* TextStyleImpl::CopyWithBaseStyle(const Uuid& baseStyleId) const {
  return new TextStyleImpl(PocoUuid(), origin_, name_, identifier_, wrapperTag_, definition_,
                           baseStyleId);
}

void TextStyleImpl::SetText(StringImpl& field, const String& value) {
  if (field.Equals(value)) return;
  field = StringImpl(value);
  // Comes after the store, so a listener that reads the style sees the new value.
  identity_.NotifyPropertyChanged();
}

void TextStyleImpl::SetName(const String& name) { SetText(name_, name); }
void TextStyleImpl::SetDefinition(const String& definition) { SetText(definition_, definition); }
void TextStyleImpl::SetIdentifier(const String& identifier) { SetText(identifier_, identifier); }

void TextStyleImpl::SetOptions(const KeyboardShortcut& shortcut) {
  if (options_->Equals(shortcut)) return;
  options_.reset(shortcut.Clone());
  identity_.NotifyPropertyChanged();
}

void TextStyleImpl::SetBaseStyleId(const Uuid& baseStyleId) {
  if (PocoValueOf(baseStyleId) == PocoValueOf(baseStyleId_)) return;
  baseStyleId_ = PocoUuid(baseStyleId);
  identity_.NotifyPropertyChanged();
}

}  // namespace KestrinCore
