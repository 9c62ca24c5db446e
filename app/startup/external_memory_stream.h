// A read-only stream over memory that it neither copies nor owns: the caller keeps the block
// alive for the stream's lifetime. Reading and seeking work as for any buffer; every write fails
// with the error "Stream is read only!".
#pragma once

#include <QBuffer>
#include <QByteArray>

namespace Kestrin {

class ExternalMemoryStream : public QBuffer {
 public:
  ExternalMemoryStream(const char* data, qint64 size);
  // Points the stream at another block, at position 0.
  void SetPointer(const char* data, qint64 size);

 protected:
  qint64 writeData(const char* data, qint64 length) override;

 private:
  QByteArray block_;
};

}  // namespace Kestrin
