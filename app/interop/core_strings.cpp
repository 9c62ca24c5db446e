/*
 * Converts between QString and the library's UTF-8 strings, singly and in lists; new core strings
 * are held by owning pointers until a list takes them.
 */
#include "interop/core_strings.h"

#include <new>

#include "api/core_values.h"

namespace Kestrin {

using KestrinCore::String;

CoreStringPtr ToCoreString(const QString& text) {
  // The UTF-8 temporary lives until CreateString has returned.
  CoreStringPtr result(CreateString(text.toUtf8().constData()));
  if (!result) throw std::bad_alloc();
  return result;
}

QString ToUnicodeString(const String& text) {
  return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.GetSize()));
}

QString ToUnicodeString(const String* text) { return text ? ToUnicodeString(*text) : QString(); }

void FillCoreStringList(const QStringList& texts, CoreStringList& list) {
  // Room for the old and new items together: the list may already have some.
  list.Reserve(static_cast<uint32_t>(list.GetCount() + texts.size()));
  for (const QString& text : texts) {
    CoreStringPtr item = ToCoreString(text);
    // Released only after Add: if Add throws, the pointer still frees the string.
    list.Add(item.get());
    static_cast<void>(item.release());  // the list owns it now
  }
}

CoreStringListPtr ToCoreStringList(const std::vector<QString>& texts) {
  CoreStringListPtr list(new CoreStringList);
  list->Reserve(static_cast<uint32_t>(texts.size()));
  for (const QString& text : texts) {
    CoreStringPtr item = ToCoreString(text);
    list->Add(item.get());
    static_cast<void>(item.release());  // the list owns it now
  }
  return list;
}

void AppendCoreStrings(const KestrinCore::List<String*>& list, QStringList& texts) {
  // Get is not const, although only reading happens here.
  auto& readable = const_cast<KestrinCore::List<String*>&>(list);
  for (int32_t i = 0; i < list.GetCount(); ++i) texts.append(ToUnicodeString(readable.Get(i)));
}

}  // namespace Kestrin
