#include "sessions/resource_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "api/core_values.h"
#include "api/resource_repository.h"
#include "base/exceptions.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/note_facade.h"

namespace Kestrin {
namespace {

constexpr char kNormalStyleIdentifier[] = "normal";
constexpr qint64 kCopyBufferSize = 1048576;

}  // namespace

KestrinCore::TextStyle* GetNormalTextStyle(KestrinCore::EntityManager& manager) {
  return manager.GetTextStyleRepository()->FindByIdentifier(
      *ToCoreStringFromChars(kNormalStyleIdentifier));
}

const KestrinCore::Uuid& GetNormalTextStyleId(KestrinCore::EntityManager& manager) {
  const KestrinCore::TextStyle* style = GetNormalTextStyle(manager);
  return style ? style->GetId() : *GetNullUuid();
}

KestrinCore::TextStyle* AddUserTextStyle(KestrinCore::TextStyleRepository& styles,
                                         const QString& name, int kind,
                                         const KestrinCore::Uuid& baseStyleId) {
  const char* tag = kind == TextStyleKind::kParagraph ? "p" : "span";
  KestrinCore::DestroyingPtr<KestrinCore::TextStyle> style(
      CreateTextStyle(*ToCoreString(name), *ToCoreStringFromChars(tag), baseStyleId));
  if (!style) throw std::bad_alloc();
  styles.Add(style.get());
  return style.release();
}

QString GetResourceFileName(const KestrinCore::Resource& resource) {
  return UuidToUnicodeString(resource.GetId()) + QLatin1Char('.') +
         ToUnicodeString(resource.GetExtension());
}

KestrinCore::Resource* FindResourceByUrl(KestrinCore::EntityManager& manager, const QString& url) {
  QString path = QUrl(url).path();
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
  // The id ends where the extension begins.
  const QString idText = name.left(name.indexOf(QLatin1Char('.')));
  if (idText.isEmpty()) return nullptr;
  const CoreUuidPtr id = ToCoreUuid(idText);
  if (UuidEquals(*id, *GetNullUuid())) return nullptr;
  return manager.GetResourceRepository()->Find(*id);
}

void SaveResourceToFile(KestrinCore::Resource& resource, const QString& fileName) {
  const QFileInfo info(fileName);
  if (!QDir().mkpath(info.absolutePath())) throw FileNotFoundException();
  const std::unique_ptr<QBuffer> source = OpenResourceStream(resource);
  QFile target(fileName);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileNotFoundException();
  QByteArray buffer(kCopyBufferSize, Qt::Uninitialized);
  for (;;) {
    const qint64 read = source->read(buffer.data(), kCopyBufferSize);
    if (read < 0) throw InvalidOperationException();
    if (read == 0) break;
    if (target.write(buffer.constData(), read) != read) throw InvalidOperationException();
  }
  if (!target.flush()) throw InvalidOperationException();
}

}  // namespace Kestrin
