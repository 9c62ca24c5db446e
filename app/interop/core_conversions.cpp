/*
 * Carries texts, identifiers, colours, shortcuts and string collections between the program's
 * types and the library's objects. Library calls that make an object pass through Made, which
 * turns a null result into an exception before an owning pointer or a dereference sees it. The
 * raw-pointer and owning-pointer forms are built on each other, by wrapping or by release, so each
 * conversion has one implementation. Objects the library shares are cloned before they leave,
 * because the receiver destroys what it gets.
 */
#include "interop/core_conversions.h"

#include <new>

#include "api/core_values.h"
#include "api/mixins.h"
#include "base/exceptions.h"
#include "interop/color_utils.h"
#include "interop/interface_cast.h"

namespace Kestrin {

using KestrinCore::KeyboardModifiers;
using KestrinCore::String;
using KestrinCore::Uuid;

namespace {

// Hands the pointer through untouched, so it can wrap a library call right inside the constructor
// of the owning pointer. Ownership stays as the wrapped call defined it.
template <class T>
T* Made(T* object) {
  if (!object) throw std::bad_alloc();
  return object;
}

// The text form of an identifier is reached through a separate interface; an object that does not
// offer it raises an exception here instead of a null dereference in the caller.
const KestrinCore::Stringable& AsStringable(const Uuid& id) {
  const auto* stringable = InterfaceCast<KestrinCore::Stringable>(id);
  if (!stringable) throw InvalidArgumentException();
  return *stringable;
}

// The larger combinations must be tested first: with Alt and Control down, an earlier test for Alt
// alone would match and lose Control. The result belongs to the library, so callers clone it and
// never destroy it.
const KeyboardModifiers& SharedModifiers(bool alt, bool control, bool shift) {
  const KeyboardModifiers* set = nullptr;
  if (alt && control && shift)
    set = GetAltControlShiftKeyboardModifiers();
  else if (alt && control)
    set = GetAltControlKeyboardModifiers();
  else if (control && shift)
    set = GetControlShiftKeyboardModifiers();
  else if (alt && shift)
    set = GetAltShiftKeyboardModifiers();
  else if (alt)
    set = GetAltKeyboardModifiers();
  else if (control)
    set = GetControlKeyboardModifiers();
  else if (shift)
    set = GetShiftKeyboardModifiers();
  else
    set = GetEmptyKeyboardModifiers();
  return *Made(set);
}

}  // namespace

String* CreateCoreString(const char* utf8) { return Made(::CreateString(utf8 ? utf8 : "")); }

String* CreateCoreStringFromUnicode(const QString& text) { return ToCoreString(text).release(); }

String* CreateCoreStringFromStd(const std::string& utf8) { return CreateCoreString(utf8.c_str()); }

CoreStringPtr ToCoreStringFromUtf8(const QByteArray& utf8) {
  return CoreStringPtr(CreateCoreString(utf8.constData()));
}

CoreStringPtr ToCoreStringFromStd(const std::string& utf8) {
  return CoreStringPtr(CreateCoreStringFromStd(utf8));
}

CoreStringPtr ToCoreStringFromChars(const char* utf8) {
  return CoreStringPtr(CreateCoreString(utf8));
}

// The length comes from the String, not from a search for the terminating zero.
std::string ToStdString(const String& text) { return std::string(text.c_str(), text.GetSize()); }

QByteArray ToUtf8String(const String& text) {
  return QByteArray(text.c_str(), static_cast<qsizetype>(text.GetSize()));
}

std::string UuidToStdString(const Uuid& id) {
  // ToString makes a new String that is owned here; its bytes are copied into the result before
  // the scope ends and destroys it.
  const CoreStringPtr text(Made(AsStringable(id).ToString()));
  return ToStdString(*text);
}

QString UuidToUnicodeString(const Uuid& id) { return QString::fromStdString(UuidToStdString(id)); }

CoreUuidPtr ToCoreUuidFromStd(const std::string& text) {
  const CoreStringPtr core = ToCoreStringFromStd(text);
  // Made reacts to a missing object only. A malformed text still yields an object, the null
  // identifier, and so passes.
  return CoreUuidPtr(Made(CreateUuidFromString(core.get())));
}

CoreUuidPtr ToCoreUuid(const QString& text) {
  const CoreStringPtr core = ToCoreString(text);
  return CoreUuidPtr(Made(CreateUuidFromString(core.get())));
}

Uuid* CreateCoreUuid(const QString& text) { return ToCoreUuid(text).release(); }

// Compares by value, so a different object with the same identifier counts as a match. A null
// element, or one without the equality interface, leaves the cast null and is skipped.
bool ContainsUuid(const KestrinCore::Collection<Uuid*>& ids, const Uuid& id) {
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<Uuid*>> walk(Made(ids.GetEnumerator()));
  while (walk->MoveNext()) {
    const Uuid* element = walk->GetCurrent();
    const auto* equatable = dynamic_cast<const KestrinCore::Equatable<Uuid>*>(element);
    if (equatable && equatable->Equals(id)) return true;
  }
  return false;
}

KestrinCore::Color* CreateCoreColor(Color color) { return ToCoreColor(color).release(); }

Color ToVclColor(const KestrinCore::Color& color) {
  if (color.IsEmpty()) throw InvalidArgumentException();
  return FromCoreColor(color);
}

// Emptiness is tested first, so the exception in ToVclColor cannot be reached from here.
Color ToVclColorOr(const KestrinCore::Color& color, Color fallback) {
  return color.IsEmpty() ? fallback : ToVclColor(color);
}

CoreKeyboardModifiersPtr ToCoreKeyboardModifiers(Qt::KeyboardModifiers modifiers) {
  const KeyboardModifiers& shared =
      SharedModifiers(modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::ControlModifier),
                      modifiers.testFlag(Qt::ShiftModifier));
  // The returned pointer destroys its object; without the clone it would destroy the set that the
  // library shares.
  return CoreKeyboardModifiersPtr(Made(shared.Clone()));
}

CoreKeyboardShortcutPtr ToCoreKeyboardShortcut(ShortCut shortcut) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::AltModifier, shortcut.HasAlt());
  modifiers.setFlag(Qt::ControlModifier, shortcut.HasCtrl());
  modifiers.setFlag(Qt::ShiftModifier, shortcut.HasShift());
  // The shortcut keeps a copy; ours goes with this scope.
  const CoreKeyboardModifiersPtr set = ToCoreKeyboardModifiers(modifiers);
  return CoreKeyboardShortcutPtr(Made(CreateKeyboardShortcut(shortcut.Key(), *set)));
}

// Make takes Shift, Control and Alt in that order. All three are flags of the same type, so the
// compiler would not notice a swap.
ShortCut ToVclShortCut(const KestrinCore::KeyboardShortcut& shortcut) {
  const KeyboardModifiers& modifiers = shortcut.GetModifiers();
  return ShortCut::Make(shortcut.GetKey(), modifiers.IsShift(), modifiers.IsControl(),
                        modifiers.IsAlt());
}

CoreStringListPtr CreateCoreStringList() { return CoreStringListPtr(new CoreStringList); }

// Copies the bytes of each element, so the result does not depend on the collection staying alive.
StringSet ToStringSet(const KestrinCore::Collection<String*>& texts) {
  StringSet result;
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<String*>> walk(
      Made(texts.GetEnumerator()));
  while (walk->MoveNext()) result.insert(ToStdString(*walk->GetCurrent()));
  return result;
}

}  // namespace Kestrin
