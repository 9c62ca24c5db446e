#include "base/shared_types.h"

#include <QDir>
#include <QStandardPaths>

#include "api/core_values.h"
#include "api/mixins.h"
#include "api/object_deleter.h"
#include "base/auto_string.h"
#include "base/exceptions.h"

namespace Kestrin {
namespace {

QString WithTrailingSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

}  // namespace

QString GetMyDocumentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return WithTrailingSlash(folder);
}

QString GetStartupFolder() {
  // The desktop's autostart folder below the user's configuration folder.
  return WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/autostart"));
}

QString GetTempFolder() { return WithTrailingSlash(QDir::tempPath()); }

QString GenerateUuidString() {
  const KestrinCore::DestroyingPtr<KestrinCore::Uuid> id(CreateRandomUuid());
  const auto* stringable = dynamic_cast<const KestrinCore::Stringable*>(id.get());
  if (!stringable) throw InvalidOperationException();
  return AutoString(stringable->ToString()).ToString();
}

}  // namespace Kestrin
