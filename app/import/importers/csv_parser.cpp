/*
 * Reads a delimited text file and cuts it into records, then fields. Reader picks the encoding
 * when it opens the file and decodes buffer by buffer; ReadText gathers one record's raw text from
 * it, and Split and Unqualify turn that text into fields. ReadText and Split count qualifiers
 * alike, so a delimiter or line break is plain text wherever the count so far is odd. A changed
 * setting goes through Restart, which opens a new Reader, while the column count comes from a
 * separate Reader that leaves the current position alone.
 */
#include "import/importers/csv_parser.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "base/exceptions.h"
#include "base/legacy_encoding.h"

namespace Kestrin {
namespace {

constexpr qint64 kBufferSize = 4096;
constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

enum class Encoding { Utf8, Utf16Le, Utf16Be, Legacy };

// How many bytes at the end begin a UTF-8 sequence that the bytes do not finish.
qsizetype IncompleteUtf8Tail(const QByteArray& bytes) {
  // Three steps back are enough, as an unfinished sequence has at most three bytes. E2 82 at the
  // end gives 2: 82 is passed over, and E2 needs three bytes where two are present. E2 82 AC gives
  // 0.
  for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte: look further back
    const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

// Decoded characters of the file, one buffer at a time.
class CsvParser::Reader {
 public:
  explicit Reader(const QString& fileName) {
    if (fileName.isEmpty()) return;
    file_.setFileName(fileName);
    if (!file_.open(QIODevice::ReadOnly)) throw FileNotFoundException();
    size_ = file_.size();
    const QByteArray head = file_.peek(3);
    Encoding encoding = Encoding::Utf8;
    qint64 skip = 0;
    if (head.startsWith("\xEF\xBB\xBF")) {
      skip = 3;
    } else if (head.startsWith("\xFF\xFE")) {
      encoding = Encoding::Utf16Le;
      skip = 2;
    } else if (head.startsWith("\xFE\xFF")) {
      encoding = Encoding::Utf16Be;
      skip = 2;
    } else if (!IsUtf8Throughout()) {
      encoding = Encoding::Legacy;
    }
    // The scan for valid UTF-8 moves the file position, so without this seek an unmarked file
    // would be read from where the scan stopped.
    file_.seek(skip);
    legacy_ = encoding == Encoding::Legacy;
    utf8_ = encoding == Encoding::Utf8;
    if (!legacy_)
      decoder_ = QStringDecoder(encoding == Encoding::Utf8      ? QStringDecoder::Utf8
                                : encoding == Encoding::Utf16Le ? QStringDecoder::Utf16LE
                                                                : QStringDecoder::Utf16BE);
  }

  bool Get(QChar& c) {
    if (!Fill()) return false;
    c = buffer_[position_++];
    return true;
  }

  bool PeekIs(QChar c) { return Fill() && buffer_[position_] == c; }

  // Counts bytes fetched, not characters handed out, so it moves in buffer steps: a file of 10,000
  // bytes shows 40 once the first 4,096 are read.
  int PercentRead() const {
    return size_ > 0 && file_.isOpen() ? static_cast<int>(file_.pos() * 100 / size_) : 0;
  }

 private:
  bool IsUtf8Throughout() {
    // Buffer by buffer, carrying a sequence that a buffer boundary cuts into the next one.
    QByteArray carry;
    while (!file_.atEnd()) {
      QByteArray bytes = carry + file_.read(kBufferSize);
      const qsizetype tail = IncompleteUtf8Tail(bytes);
      carry = bytes.right(tail);
      bytes.chop(tail);
      if (!IsValidUtf8(bytes)) return false;
    }
    // A sequence still open at the end of the file also rules out UTF-8.
    return carry.isEmpty();
  }

  bool Fill() {
    // A loop, because the decoder may return no characters for bytes that only begin one; the next
    // buffer then completes it.
    while (position_ >= buffer_.size()) {
      if (!file_.isOpen() || file_.atEnd()) {
        if (!utf8_ || finished_ || IncompleteUtf8Tail(lastBytes_) == 0) return false;
        // The decoder keeps a sequence cut off at the end to itself: it is one broken character.
        finished_ = true;
        buffer_ = QString(QChar::ReplacementCharacter);
        position_ = 0;
        continue;
      }
      const QByteArray bytes = file_.read(kBufferSize);
      if (bytes.isEmpty()) return false;
      // The legacy code page has one byte per character, so buffers decode on their own.
      buffer_ = legacy_ ? DecodeLegacyText(bytes) : decoder_.decode(bytes);
      lastBytes_ = bytes.right(3);
      position_ = 0;
    }
    return true;
  }

  QFile file_;
  qint64 size_ = 0;
  bool legacy_ = false;
  bool finished_ = false;
  bool utf8_ = false;
  QByteArray lastBytes_;
  QStringDecoder decoder_;
  QString buffer_;
  qsizetype position_ = 0;
};

QChar CsvDelimiterChar(CsvDelimiterKind kind) {
  switch (kind) {
    case CsvDelimiterKind::Tab:
      return u'\t';
    case CsvDelimiterKind::Semicolon:
      return u';';
    case CsvDelimiterKind::Space:
      return u' ';
    default:
      return u',';
  }
}

QChar CsvQualifierChar(CsvTextQualifierKind kind) {
  switch (kind) {
    case CsvTextQualifierKind::DoubleQuote:
      return u'"';
    case CsvTextQualifierKind::Apostrophe:
      return u'\'';
    default:
      return QChar();
  }
}

CsvParser::CsvParser(const QString& fileName)
    : fileName_(fileName), reader_(std::make_unique<Reader>(fileName)) {}

int CsvParser::GetPercentRead() const { return reader_ ? reader_->PercentRead() : 0; }

// Defined here, where Reader is complete: unique_ptr cannot delete a type that is only declared.
CsvParser::~CsvParser() = default;

void CsvParser::SetDelimiter(CsvDelimiterKind kind) {
  delimiter_ = kind;
  Restart();
}

void CsvParser::SetTextQualifier(CsvTextQualifierKind kind) {
  qualifier_ = kind;
  Restart();
}

void CsvParser::SetFirstRowHasNames(bool firstRowHasNames) {
  firstRowHasNames_ = firstRowHasNames;
  Restart();
}

void CsvParser::Restart() {
  hasRecord_ = false;
  columnCount_ = -1;
  fieldNames_.clear();
  recordText_.clear();
  // The old reader goes first, so if the reopening throws, reader_ stays null; GetPercentRead
  // tests for that.
  reader_.reset();
  reader_ = std::make_unique<Reader>(fileName_);
  if (firstRowHasNames_) {
    ReadRecord();
    fieldNames_ = Split(recordText_);
    if (!fieldNames_.isEmpty()) columnCount_ = WidestRecord();
    // The names are not a record: reading the data starts afresh.
    hasRecord_ = false;
    recordText_.clear();
  }
}

// Returns the raw text, qualifiers included; empty means the end of the input, since blank lines
// are passed over. In "x""y" the count runs 1, 2, 3, 4, so a doubled qualifier leaves the inside
// state as it was.
QString CsvParser::ReadText(Reader& reader) const {
  const QChar qualifier = CsvQualifierChar(qualifier_);
  QString text;
  int64_t qualifiers = 0;
  QChar c;
  while (reader.Get(c)) {
    if (!qualifier.isNull() && c == qualifier) ++qualifiers;
    if (qualifiers % 2 == 1) {
      text += c;
      continue;
    }
    if (c == kCr || c == kLf) {
      if (c == kCr && reader.PeekIs(kLf)) reader.Get(c);
      if (!text.isEmpty()) break;
      continue;
    }
    text += c;
  }
  return text;
}

bool CsvParser::ReadRecord() {
  recordText_ = ReadText(*reader_);
  // Set even at the end of the input, so GetRecordText then returns empty text instead of
  // throwing.
  hasRecord_ = true;
  return !recordText_.isEmpty();
}

int32_t CsvParser::WidestRecord() {
  // The width depends on the delimiter and the qualifier only: the setters that rewind with
  // both unchanged (the names flag, a dialog applying all three) read the file once.
  if (widest_.has_value() && widestDelimiter_ == delimiter_ && widestQualifier_ == qualifier_)
    return *widest_;
  Reader reader(fileName_);
  qsizetype widest = 0;
  for (QString text = ReadText(reader); !text.isEmpty(); text = ReadText(reader))
    widest = std::max(widest, Split(text).size());
  // Only the last pair of delimiter and qualifier is remembered; going back to an earlier pair
  // reads the file again.
  widest_ = static_cast<int32_t>(widest);
  widestDelimiter_ = delimiter_;
  widestQualifier_ = qualifier_;
  return *widest_;
}

const QString& CsvParser::GetRecordText() const {
  if (!hasRecord_) throw InvalidOperationException();
  return recordText_;
}

QStringList CsvParser::GetRecordFields() {
  if (!hasRecord_) throw InvalidOperationException();
  QStringList fields = Split(recordText_);
  if (fields.isEmpty()) return fields;
  // The first call after a rewind without names may pass over the whole file, and reopening it can
  // throw FileNotFoundException.
  if (columnCount_ == -1) columnCount_ = WidestRecord();
  while (fields.size() < columnCount_) fields << QString();
  return fields;
}

const QStringList& CsvParser::GetFieldNames() const {
  if (!firstRowHasNames_) throw InvalidOperationException();
  return fieldNames_;
}

QStringList CsvParser::Split(const QString& text) const {
  const QChar delimiter = CsvDelimiterChar(delimiter_);
  const QChar qualifier = CsvQualifierChar(qualifier_);
  QStringList fields;
  QString field;
  int64_t qualifiers = 0;
  for (const QChar c : text) {
    if (!qualifier.isNull() && c == qualifier) ++qualifiers;
    if (c == delimiter && qualifiers % 2 == 0) {
      fields << Unqualify(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // Text after the last delimiter counts only if there is some: "a,b," gives two fields, while
  // "a,,b" keeps its empty middle one.
  if (!field.isEmpty()) fields << Unqualify(field);
  return fields;
}

QString CsvParser::Unqualify(const QString& field) const {
  const QChar qualifier = CsvQualifierChar(qualifier_);
  if (field.isEmpty() || qualifier.isNull()) return field;
  QString result = field;
  // Stripped only when both ends are qualifiers, so an unbalanced "a keeps its mark. Doubled ones
  // are then halved, in unqualified fields too: a""b becomes a"b.
  if (result.front() == qualifier && result.back() == qualifier)
    result = result.size() == 1 ? QString() : result.mid(1, result.size() - 2);
  return result.replace(QString(2, qualifier), QString(qualifier));
}

}  // namespace Kestrin
