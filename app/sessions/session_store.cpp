/*
 * Builds the texts under which interface state is stored, from one id or from two joined by a
 * separator.
 */
#include "sessions/session_store.h"

#include "interop/core_conversions.h"

namespace Kestrin {
namespace {

constexpr char kKeySeparator = '#';

}  // namespace

std::string MakeSessionStoreKey(const KestrinCore::Uuid& notebookId,
                                const KestrinCore::Uuid& sectionId) {
  return UuidToStdString(notebookId) + kKeySeparator + UuidToStdString(sectionId);
}

std::string MakeSessionStoreKey2(const KestrinCore::Uuid& notebookId,
                                 const KestrinCore::Uuid& sectionId) {
  // Must give the same text as MakeSessionStoreKey, or state stored through one builder is not
  // found through the other.
  std::string key = UuidToSessionKey2(notebookId);
  key += kKeySeparator;
  key += UuidToSessionKey2(sectionId);
  return key;
}

std::string UuidToSessionKey(const KestrinCore::Uuid& id) { return UuidToStdString(id); }

std::string UuidToSessionKey2(const KestrinCore::Uuid& id) { return UuidToStdString(id); }

}  // namespace Kestrin
