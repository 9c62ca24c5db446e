/*
 * Reads a file from front to back, with the size taken at opening as the limit. The number readers
 * go through ReadBytes, which like Skip asks Require first, and a failure carries the file's name
 * and the position reached.
 */
#include "import/importers/binary_reader.h"

namespace Kestrin {

BinaryFileReader::BinaryFileReader(const QString& path) : file_(path) {
  if (!file_.open(QIODevice::ReadOnly)) {
    throw ImportReadError(
        QStringLiteral("Cannot open file '%1': %2").arg(path, file_.errorString()));
  }
  size_ = static_cast<uint64_t>(file_.size());
}

uint64_t BinaryFileReader::GetRemaining() const {
  const uint64_t position = GetPosition();
  // The comparison keeps the unsigned subtraction from wrapping round to a huge number.
  return position < size_ ? size_ - position : 0;
}

void BinaryFileReader::Fail() const {
  throw ImportReadError(QStringLiteral("Unexpected end of file '%1' at byte %2")
                            .arg(file_.fileName())
                            .arg(GetPosition()));
}

void BinaryFileReader::Require(uint64_t count) const {
  if (count > GetRemaining()) Fail();
}

QByteArray BinaryFileReader::ReadBytes(uint64_t count) {
  Require(count);
  QByteArray bytes = file_.read(static_cast<qint64>(count));
  // A read can still give fewer bytes than asked for, for example when the file became shorter
  // after it was opened.
  if (static_cast<uint64_t>(bytes.size()) != count) Fail();
  return bytes;
}

uint8_t BinaryFileReader::ReadUInt8() { return static_cast<uint8_t>(ReadBytes(1)[0]); }

uint16_t BinaryFileReader::ReadUInt16() {
  const QByteArray b = ReadBytes(2);
  // The casts keep bytes from 0x80 up from being extended with sign bits where char is signed.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

uint32_t BinaryFileReader::ReadUInt32() {
  const QByteArray b = ReadBytes(4);
  uint32_t value = 0;
  // From the last byte to the first: 01 02 00 00 gives 0x0201, which is 513.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(b[i]);
  return value;
}

void BinaryFileReader::Skip(uint64_t count) {
  Require(count);
  if (!file_.seek(file_.pos() + static_cast<qint64>(count))) Fail();
}

}  // namespace Kestrin
