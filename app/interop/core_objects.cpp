/*
 * Moves bytes and digest texts between the program's streams and strings and the library's types;
 * strings that the library makes here pass through TakeText, which frees them after conversion.
 */
#include "interop/core_objects.h"

#include <new>

#include "api/digests.h"
#include "api/mime_types.h"
#include "api/object_deleter.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

QString TakeText(KestrinCore::String* made) {
  const CoreStringPtr text(made);
  // A null string is treated as a failed allocation, not as an empty result.
  if (!text) throw std::bad_alloc();
  return ToUnicodeString(*text);
}

}  // namespace

const uint8_t* ExternalMemoryStreamLargeObject::GetData() const {
  const QByteArray& bytes = stream_.data();
  // An empty buffer is reported as null with size 0.
  return bytes.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(bytes.constData());
}

size_t ExternalMemoryStreamLargeObject::GetSize() const {
  return static_cast<size_t>(stream_.data().size());
}

std::unique_ptr<QBuffer> LargeObjectToMemoryStream(const KestrinCore::LargeObject& object) {
  auto stream = std::make_unique<QBuffer>();
  // The data must be set before opening, because QBuffer ignores setData while open; opening
  // leaves the position at 0, hence the seek.
  stream->setData(reinterpret_cast<const char*>(object.GetData()),
                  static_cast<qsizetype>(object.GetSize()));
  stream->open(QIODevice::ReadWrite);
  stream->seek(stream->size());
  return stream;
}

QString GetFileExtensionForMimeType(const QString& mimeType) {
  return TakeText(FileExtensionForMimeType(*ToCoreString(mimeType)));
}

QString Md5HashOfText(const QString& text) {
  return TakeText(Md5HashFromString(*ToCoreString(text)));
}

QString Sha1HashOfStream(const QBuffer& stream) {
  // Held on the stack: the library only reads it during the call.
  const ExternalMemoryStreamLargeObject object(stream);
  return TakeText(Sha1HashFromObject(object));
}

}  // namespace Kestrin
