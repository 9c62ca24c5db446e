// The rest of the boundary conversions beside core_strings.h, color_utils.h and auto_uuid.h:
// byte-string forms of core Strings, identifier texts, colours that may be empty, keyboard
// shortcuts and sets of texts. Every Create... function returns a new object that the caller
// destroys; every To... function returns an owning pointer. They raise std::bad_alloc when the
// library could not make an object, and never hand out a library's shared object itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <Qt>
#include <set>
#include <string>

#include "api/collections.h"
#include "api/color.h"
#include "api/keyboard_shortcut.h"
#include "api/object_deleter.h"
#include "api/string.h"
#include "api/uuid.h"
#include "interop/core_strings.h"
#include "platform/color.h"
#include "platform/shortcut.h"

namespace Kestrin {

using CoreUuidPtr = KestrinCore::DestroyingPtr<KestrinCore::Uuid>;
using CoreColorPtr = KestrinCore::DestroyingPtr<KestrinCore::Color>;
using CoreKeyboardModifiersPtr = KestrinCore::DestroyingPtr<KestrinCore::KeyboardModifiers>;
using CoreKeyboardShortcutPtr = KestrinCore::DestroyingPtr<KestrinCore::KeyboardShortcut>;
using StringSet = std::set<std::string>;

// Byte strings cross unchanged: they are taken as UTF-8. A null text counts as empty.
KestrinCore::String* CreateCoreString(const char* utf8);
KestrinCore::String* CreateCoreStringFromUnicode(const QString& text);
KestrinCore::String* CreateCoreStringFromStd(const std::string& utf8);
CoreStringPtr ToCoreStringFromUtf8(const QByteArray& utf8);
CoreStringPtr ToCoreStringFromStd(const std::string& utf8);
CoreStringPtr ToCoreStringFromChars(const char* utf8);
std::string ToStdString(const KestrinCore::String& text);
QByteArray ToUtf8String(const KestrinCore::String& text);

// The identifier's canonical text (36 lower-case characters).
std::string UuidToStdString(const KestrinCore::Uuid& id);
QString UuidToUnicodeString(const KestrinCore::Uuid& id);
// An empty or malformed text gives an owned null identifier, never a failure.
CoreUuidPtr ToCoreUuidFromStd(const std::string& text);
CoreUuidPtr ToCoreUuid(const QString& text);
KestrinCore::Uuid* CreateCoreUuid(const QString& text);
// Walks the collection from the start and stops at the first element equal to the id.
bool ContainsUuid(const KestrinCore::Collection<KestrinCore::Uuid*>& ids,
                  const KestrinCore::Uuid& id);

// None becomes a copy of the library's empty colour; system colours are resolved first.
KestrinCore::Color* CreateCoreColor(Color color);
// Raises InvalidArgumentException for the empty colour; callers that may meet one use
// ToVclColorOr.
Color ToVclColor(const KestrinCore::Color& color);
Color ToVclColorOr(const KestrinCore::Color& color, Color fallback);

// Alt, Control and Shift select a copy of the library's shared set of the same combination;
// every other modifier is ignored.
CoreKeyboardModifiersPtr ToCoreKeyboardModifiers(Qt::KeyboardModifiers modifiers);
CoreKeyboardShortcutPtr ToCoreKeyboardShortcut(ShortCut shortcut);
// Only the Alt, Control and Shift flags carry over; Meta has no place in a ShortCut.
ShortCut ToVclShortCut(const KestrinCore::KeyboardShortcut& shortcut);

// A new empty list that owns the Strings it is given.
CoreStringListPtr CreateCoreStringList();
// The byte form of every element; duplicates collapse.
StringSet ToStringSet(const KestrinCore::Collection<KestrinCore::String*>& texts);

}  // namespace Kestrin
