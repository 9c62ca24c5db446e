#include "startup/external_memory_stream.h"

namespace Kestrin {

ExternalMemoryStream::ExternalMemoryStream(const char* data, qint64 size) {
  SetPointer(data, size);
}

void ExternalMemoryStream::SetPointer(const char* data, qint64 size) {
  if (isOpen()) close();
  block_ = QByteArray::fromRawData(data, static_cast<qsizetype>(size));
  setBuffer(&block_);
  // Open for writing too, so that a write reaches writeData and fails with this stream's error
  // instead of the device's generic one.
  open(QIODevice::ReadWrite);
}

qint64 ExternalMemoryStream::writeData(const char*, qint64) {
  setErrorString(QStringLiteral("Stream is read only!"));
  return -1;
}

}  // namespace Kestrin
