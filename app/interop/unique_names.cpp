/*
 * Random identifiers from the library become texts, and those texts make folder paths unique. Only
 * the path is composed; no folder is created here.
 */
#include "interop/unique_names.h"

#include <QFileInfo>

#include "api/core_values.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "base/exceptions.h"
#include "interop/auto_string.h"

namespace Kestrin {
namespace {

constexpr int kUniqueFolderNameLength = 10;

}  // namespace

QString GenerateUuidString() {
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateRandomUuid());
  const auto* stringable = dynamic_cast<const KestrinCore::Stringable*>(id.get());
  if (!stringable) throw InvalidOperationException();
  return AutoString(stringable->ToString()).ToString();
}

QString MakeUniqueFolderForFile(const QString& parentFolder, const QString& fileName) {
  // Drops the directories and the last suffix only: "/x/a.b.txt" gives "a.b".
  const QString base = QFileInfo(fileName).completeBaseName();
  const QString parent = parentFolder.endsWith(u'/') ? parentFolder : parentFolder + u'/';
  // A base name shorter than ten characters is taken whole.
  return parent + base.left(kUniqueFolderNameLength) + u'-' + GenerateUuidString() + u'/';
}

}  // namespace Kestrin
