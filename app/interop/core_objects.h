// Large objects and digests at the library boundary. The library reads a program stream through
// ExternalMemoryStreamLargeObject without copying it; what the library hands out is copied into
// a stream the caller owns.
#pragma once

#include <QBuffer>
#include <QString>
#include <memory>

#include "api/large_object.h"

namespace Kestrin {

// The library's view of a buffer's bytes: it borrows the buffer, which must outlive it, and
// leaves it untouched when destroyed. Library calls receive it for their duration only.
class ExternalMemoryStreamLargeObject : public KestrinCore::LargeObject {
 public:
  explicit ExternalMemoryStreamLargeObject(const QBuffer& stream) : stream_(stream) {}
  void Destroy() override { delete this; }
  const uint8_t* GetData() const override;
  size_t GetSize() const override;

 private:
  const QBuffer& stream_;
};

// A new stream, open for reading and writing, holding a copy of the bytes; its position is at
// the end.
std::unique_ptr<QBuffer> LargeObjectToMemoryStream(const KestrinCore::LargeObject& object);

// The extension (without a dot) the library gives the MIME type; empty for a type it does not
// map.
QString GetFileExtensionForMimeType(const QString& mimeType);
// Lower-case hexadecimal digests: MD5 of the text's UTF-8 bytes, SHA-1 of the stream's whole
// content, whatever its position (which stays where it was).
QString Md5HashOfText(const QString& text);
QString Sha1HashOfStream(const QBuffer& stream);

}  // namespace Kestrin
