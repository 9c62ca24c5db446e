/*
 * Converts between QString and a Windows code page through ICU, and tests bytes for UTF-8. Each
 * conversion opens a converter of its own, which is closed on return. When opening or converting
 * fails, both directions fall back to Latin-1, so the caller gets a result and no error.
 */
#include "base/legacy_encoding.h"

#include <unicode/ucnv.h>

#include <QStringDecoder>
#include <memory>

namespace Kestrin {
namespace {

constexpr const char* kLegacyCodePage = "windows-1252";

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

std::unique_ptr<UConverter, ConverterCloser> OpenConverter() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(kLegacyCodePage, &status));
  return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

}  // namespace

QString DecodeLegacyText(const QByteArray& bytes) {
  auto converter = OpenConverter();
  if (!converter || bytes.isEmpty()) return QString::fromLatin1(bytes);
  // Two units per byte are ample, as this code page gives one per byte: 3 bytes get room for 6,
  // and truncate cuts the text to 3.
  QString text(bytes.size() * 2, Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(text.data()),
                                       static_cast<int32_t>(text.size()), bytes.constData(),
                                       static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status)) return QString::fromLatin1(bytes);
  text.truncate(length);
  return text;
}

QByteArray EncodeLegacyText(const QString& text) {
  auto converter = OpenConverter();
  if (!converter || text.isEmpty()) return text.toLatin1();
  // The extra byte leaves room for the terminator ICU adds when it fits.
  QByteArray bytes(text.size() * 2 + 1, Qt::Uninitialized);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(
      converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
      reinterpret_cast<const UChar*>(text.constData()), static_cast<int32_t>(text.size()), &status);
  // A character the code page lacks does not lead here: by default ICU writes a substitute and
  // reports success.
  if (U_FAILURE(status)) return text.toLatin1();
  bytes.truncate(length);
  return bytes;
}

bool IsValidUtf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end an error, instead of a state kept for more
  // bytes.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoder works only when its result is turned into a QString, so this otherwise unused
  // variable is what sets the error flag.
  const QString decoded = decoder(bytes);
  return !decoder.hasError();
}

}  // namespace Kestrin
