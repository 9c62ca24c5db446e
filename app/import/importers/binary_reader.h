// Reading the little-endian records of foreign binary files: every length is checked against the
// bytes left before anything is read or allocated, and a short file raises ImportReadError.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>

#include "base/exceptions.h"

namespace Kestrin {

// Its message tells the person what is wrong with the file.
class ImportReadError : public RuntimeException {
 public:
  using RuntimeException::RuntimeException;
};

class BinaryFileReader {
 public:
  // Raises ImportReadError when the file cannot be opened.
  explicit BinaryFileReader(const QString& path);

  uint64_t GetPosition() const { return static_cast<uint64_t>(file_.pos()); }
  uint64_t GetRemaining() const;
  bool AtEnd() const { return GetRemaining() == 0; }

  uint8_t ReadUInt8();
  uint16_t ReadUInt16();
  uint32_t ReadUInt32();
  QByteArray ReadBytes(uint64_t count);
  void Skip(uint64_t count);

 private:
  [[noreturn]] void Fail() const;
  void Require(uint64_t count) const;

  QFile file_;
  uint64_t size_ = 0;
};

}  // namespace Kestrin
