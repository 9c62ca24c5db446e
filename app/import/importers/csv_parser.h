// A reader of delimited text files: one record at a time, split into fields. Line breaks inside
// qualified fields stay in the field, blank lines are skipped, the first record may hold the
// field names, and every record is made as wide as the widest one of the file (names row
// included): a record is filled with empty fields, never cut.
//
// The encoding comes from the file: a byte-order mark selects UTF-8 or UTF-16 LE/BE; without
// one the file is UTF-8 when it is valid UTF-8 throughout, else it is in the legacy code page.
// The whole file is looked at to decide, so an accented letter deep in an ANSI file reads like
// one near its start. Broken sequences in a marked file become U+FFFD.
//
// Every setter rewinds to the first record (and rereads the field names when the first row
// holds them): set all three, then read.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace Kestrin {

// Stored values; any other delimiter value means Comma.
enum class CsvDelimiterKind : int32_t { Tab = 0, Semicolon = 1, Comma = 2, Space = 3 };
// Stored values; any other qualifier value means None.
enum class CsvTextQualifierKind : int32_t { None = 0, DoubleQuote = 1, Apostrophe = 2 };

class CsvParser {
 public:
  // An empty file name gives a parser without records. A file that cannot be opened raises
  // FileNotFoundException, here and on every rewind.
  explicit CsvParser(const QString& fileName);
  ~CsvParser();
  CsvParser(const CsvParser&) = delete;
  CsvParser& operator=(const CsvParser&) = delete;

  void SetDelimiter(CsvDelimiterKind kind);
  void SetTextQualifier(CsvTextQualifierKind kind);
  void SetFirstRowHasNames(bool firstRowHasNames);

  CsvDelimiterKind GetDelimiter() const { return delimiter_; }
  bool GetFirstRowHasNames() const { return firstRowHasNames_; }

  // The next non-blank record; false at the end of the input (the record text is then empty).
  // An unbalanced qualifier makes the rest of the input one record.
  bool ReadRecord();
  // These two raise InvalidOperationException before the first ReadRecord since the last
  // rewind.
  const QString& GetRecordText() const;
  // Split and unqualified; filled with empty fields to the column count. A trailing empty field
  // after a final delimiter is dropped before the filling.
  QStringList GetRecordFields();
  // As the first row holds them: not filled. InvalidOperationException when the first row does
  // not hold names.
  const QStringList& GetFieldNames() const;
  // The number of fields of the file's widest record; −1 until the names or a record's fields
  // are taken.
  int32_t GetColumnCount() const { return columnCount_; }
  // How much of the file is read, 0 to 100; 0 without a file.
  int GetPercentRead() const;

  class Reader;

 private:
  void Restart();
  QString ReadText(Reader& reader) const;
  QStringList Split(const QString& text) const;
  QString Unqualify(const QString& field) const;
  // Reads the whole file once for each delimiter and qualifier.
  int32_t WidestRecord();

  CsvDelimiterKind delimiter_ = CsvDelimiterKind::Comma;
  CsvTextQualifierKind qualifier_ = CsvTextQualifierKind::DoubleQuote;
  bool firstRowHasNames_ = false;
  QString fileName_;
  bool hasRecord_ = false;
  int32_t columnCount_ = -1;
  QStringList fieldNames_;
  QString recordText_;
  std::unique_ptr<Reader> reader_;
  std::optional<int32_t> widest_;
  CsvDelimiterKind widestDelimiter_ = CsvDelimiterKind::Comma;
  CsvTextQualifierKind widestQualifier_ = CsvTextQualifierKind::None;
};

// The character a kind stands for; U+0000 for no qualifier.
QChar CsvDelimiterChar(CsvDelimiterKind kind);
QChar CsvQualifierChar(CsvTextQualifierKind kind);

}  // namespace Kestrin
