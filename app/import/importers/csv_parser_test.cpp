/*
 * Checks the delimited-text parser from the outside: each test writes bytes to a temporary file,
 * opens a parser on it and compares the records, names, counts or exceptions it gives. The fixture
 * supplies the files and a loop that reads a parser to its end. The tables cover splitting rules
 * and encodings, and the other tests cover progress, field names, column width, rewinding and
 * broken sequences.
 */
#include "import/importers/csv_parser.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "base/exceptions.h"
#include "base/legacy_encoding.h"

namespace Kestrin {
namespace {

using Records = std::vector<QStringList>;

class CsvParserTest : public ::testing::Test {
 protected:
  // Each call takes a new number for the name, so several parsers in one test have files of their
  // own. The QFile is closed when the function returns, which puts the bytes on disk before a
  // parser opens the path.
  QString WriteFile(const QByteArray& bytes) {
    const QString path = dir_.filePath(QStringLiteral("f%1.csv").arg(++count_));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static Records ReadAll(CsvParser& parser) {
    Records records;
    while (parser.ReadRecord()) records.push_back(parser.GetRecordFields());
    // After the last record the text is empty but still readable: the failed ReadRecord counts as
    // a read, so this must not throw.
    EXPECT_EQ(parser.GetRecordText(), QString());
    return records;
  }

  QTemporaryDir dir_;
  int count_ = 0;
};

// An import's bar follows how much of the file is read, buffer by buffer, to the whole of it.
TEST_F(CsvParserTest, TellsHowMuchOfTheFileIsRead) {
  QByteArray rows;
  for (int i = 0; i < 5000; ++i) rows += "row " + QByteArray::number(i) + ",x\n";
  CsvParser parser(WriteFile(rows));
  // The parser has already scanned the whole file for its encoding here; 0 shows that it went back
  // to the start afterwards.
  EXPECT_EQ(parser.GetPercentRead(), 0);
  std::vector<int> seen;
  while (parser.ReadRecord()) seen.push_back(parser.GetPercentRead());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The rows come to 53,890 bytes, so the first buffer of 4,096 gives 7 percent.
  EXPECT_LT(seen.front(), 10);
  EXPECT_EQ(seen.back(), 100);
  EXPECT_EQ(CsvParser(QString()).GetPercentRead(), 0);
}

TEST_F(CsvParserTest, SplitsRecordsIntoFields) {
  using D = CsvDelimiterKind;
  using Q = CsvTextQualifierKind;
  struct Case {
    const char* name;
    QByteArray content;
    D delimiter;
    Q qualifier;
    Records expected;
  };
  // Each expected record already has the width of the widest one in its content. In the
  // trailing-delimiter case that width is 2, because the empty field after "a,b," is dropped
  // before widths are compared. The casts to 9 and 7 are valid values of the enums, whose
  // underlying type is fixed, and reach the default branches.
  const Case cases[] = {
      {"shorter record filled",
       "a,b,c\nd,e\n",
       D::Comma,
       Q::DoubleQuote,
       {{"a", "b", "c"}, {"d", "e", ""}}},
      {"longer record kept whole, the first filled",
       "a,b,c\nd,e,f,g\n",
       D::Comma,
       Q::DoubleQuote,
       {{"a", "b", "c", ""}, {"d", "e", "f", "g"}}},
      {"trailing delimiter dropped before the filling",
       "a,b,\nc,d\n",
       D::Comma,
       Q::DoubleQuote,
       {{"a", "b"}, {"c", "d"}}},
      {"delimiter, doubled qualifier and CR LF inside",
       "\"x,\"\"y\"\"\r\nz\",w\r\n",
       D::Comma,
       Q::DoubleQuote,
       {{"x,\"y\"\r\nz", "w"}}},
      {"qualified part inside text kept",
       "ab\"c,d\"ef,g\n",
       D::Comma,
       Q::DoubleQuote,
       {{"ab\"c,d\"ef", "g"}}},
      {"blank lines skipped, spaces kept",
       "\n\r\n a ,b\n\n\r\n\rc,d\n\n",
       D::Comma,
       Q::DoubleQuote,
       {{" a ", "b"}, {"c", "d"}}},
      {"CR, LF and CR LF end records",
       "a\rb\nc\r\nd",
       D::Comma,
       Q::DoubleQuote,
       {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"no qualifier", "\"a,b\",c\n", D::Comma, Q::None, {{"\"a", "b\"", "c"}}},
      {"space delimiter, two in a row", "a  b\n", D::Space, Q::DoubleQuote, {{"a", "", "b"}}},
      {"apostrophe", "'it''s',\"x\"\n", D::Comma, Q::Apostrophe, {{"it's", "\"x\""}}},
      {"tab", "a\tb;c\n", D::Tab, Q::DoubleQuote, {{"a", "b;c"}}},
      {"semicolon", "a\tb;c\n", D::Semicolon, Q::DoubleQuote, {{"a\tb", "c"}}},
      {"unknown delimiter is comma", "a,b;c\n", static_cast<D>(9), Q::DoubleQuote, {{"a", "b;c"}}},
      {"unknown qualifier is none", "\"a\",b\n", D::Comma, static_cast<Q>(7), {{"\"a\"", "b"}}},
      {"lone qualifier becomes empty", "a,\"", D::Comma, Q::DoubleQuote, {{"a", ""}}},
      {"unbalanced qualifier runs to the end",
       "\"a,b\nc,d\n",
       D::Comma,
       Q::DoubleQuote,
       {{"\"a,b\nc,d\n"}}},
      {"qualified delimiter", "a,\",b\"\n", D::Comma, Q::DoubleQuote, {{"a", ",b"}}},
      {"only blank lines", "\r\n\n\r", D::Comma, Q::DoubleQuote, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvParser parser(WriteFile(c.content));
    // The settings can come in any order before reading, since each one rewinds; here they all run
    // before the first ReadRecord.
    parser.SetDelimiter(c.delimiter);
    parser.SetTextQualifier(c.qualifier);
    parser.SetFirstRowHasNames(false);
    EXPECT_EQ(ReadAll(parser), c.expected);
  }
}

TEST_F(CsvParserTest, TakesFieldNamesFromTheFirstRow) {
  CsvParser parser(WriteFile("Title,\"Note, text\"\nt1,x,extra\nt2\n"));
  EXPECT_THROW(parser.GetFieldNames(), InvalidOperationException);
  parser.SetFirstRowHasNames(true);
  EXPECT_EQ(parser.GetFieldNames(), (QStringList{"Title", "Note, text"}));
  // The names are two, but the record "t1,x,extra" has three fields; the names themselves are not
  // filled to that width.
  EXPECT_EQ(parser.GetColumnCount(), 3);
  EXPECT_EQ(ReadAll(parser), (Records{{"t1", "x", "extra"}, {"t2", "", ""}}));

  CsvParser empty(WriteFile(""));
  empty.SetFirstRowHasNames(true);
  EXPECT_EQ(empty.GetFieldNames(), QStringList());
  // Without any names the width is not measured, so the count keeps its starting value.
  EXPECT_EQ(empty.GetColumnCount(), -1);
  EXPECT_FALSE(empty.ReadRecord());

  // The extra parentheses matter: without them the line would declare a function named none.
  CsvParser none((QString()));
  EXPECT_FALSE(none.ReadRecord());
}

// The shape of a spreadsheet's sheets saved into one file: a one-field banner before each
// sheet's own header row and records, the first banner taken for the names. No field of a record
// wider than the names may be lost.
TEST_F(CsvParserTest, KeepsEveryFieldOfRecordsWiderThanTheFirstRow) {
  CsvParser parser(
      WriteFile("-------- 1 - \xd0\xa0\xd0\xb5\xd0\xb5\xd1\x81\xd1\x82\xd1\x80\r\n"
                "No,URL,Name\r\n"
                "1,url,<<Template>>\r\n"
                "2,,\r\n"
                "-------- 2 - Use case\r\n"
                "No,Item,Description,Result,Links\r\n"
                "8.1,Step,\"Who does what, with whom\",Artefact,\r\n"));
  parser.SetFirstRowHasNames(true);
  EXPECT_EQ(parser.GetFieldNames(),
            QStringList{QStringLiteral("-------- 1 - \u0420\u0435\u0435\u0441\u0442\u0440")});
  // The header row "No,Item,Description,Result,Links" sets the width. The last record loses its
  // empty field after the final comma, is left with four, and is then filled back to five.
  EXPECT_EQ(parser.GetColumnCount(), 5);
  EXPECT_EQ(ReadAll(parser),
            (Records{{"No", "URL", "Name", "", ""},
                     {"1", "url", "<<Template>>", "", ""},
                     {"2", "", "", "", ""},
                     {"-------- 2 - Use case", "", "", "", ""},
                     {"No", "Item", "Description", "Result", "Links"},
                     {"8.1", "Step", "Who does what, with whom", "Artefact", ""}}));

  // The width follows the delimiter: by semicolons each line is one field.
  parser.SetDelimiter(CsvDelimiterKind::Semicolon);
  // The first row still holds the names after the change of delimiter, so the banner is taken
  // again and the first record is the line after it.
  ASSERT_TRUE(parser.ReadRecord());
  EXPECT_EQ(parser.GetRecordFields(), QStringList{"No,URL,Name"});
  EXPECT_EQ(parser.GetColumnCount(), 1);
}

TEST_F(CsvParserTest, RefusesReadsBeforeARecordAndRewindsOnEverySetting) {
  CsvParser parser(WriteFile("a;b,c\nd;e,f\n"));
  EXPECT_THROW(parser.GetRecordText(), InvalidOperationException);
  EXPECT_THROW(parser.GetRecordFields(), InvalidOperationException);
  ASSERT_TRUE(parser.ReadRecord());
  ASSERT_TRUE(parser.ReadRecord());
  EXPECT_EQ(parser.GetRecordText(), "d;e,f");

  parser.SetDelimiter(CsvDelimiterKind::Semicolon);
  EXPECT_THROW(parser.GetRecordText(), InvalidOperationException);
  // No names are read in this test, so the rewind leaves the width unknown until GetRecordFields
  // asks for it.
  EXPECT_EQ(parser.GetColumnCount(), -1);
  ASSERT_TRUE(parser.ReadRecord());
  EXPECT_EQ(parser.GetRecordFields(), (QStringList{"a", "b,c"}));

  EXPECT_THROW(CsvParser(dir_.filePath("missing.csv")), FileNotFoundException);
}

// Writes the byte-order mark in front, which is what the parser chooses the encoding by.
QByteArray Encode(QStringConverter::Encoding encoding, const QString& text) {
  QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

// Long enough that records and multi-unit characters straddle the read buffers.
QString LongText() {
  QString text;
  // Each round holds characters of two, three and four UTF-8 bytes, the last being a surrogate
  // pair in UTF-16, and the growing number shifts where they fall in a buffer. The whole is 23,890
  // bytes in UTF-8, so it takes six reads.
  for (int i = 0; i < 800; ++i)
    text += QStringLiteral("Gr\u00fc\u00dfe %1,\"\u20ac \U0001D11E\r\nzwei\"\r\n").arg(i);
  return text;
}

TEST_F(CsvParserTest, DecodesByTheByteOrderMarkOrTheWholeFile) {
  const QString accented = QStringLiteral("Caf\u00e9,na\u00efve\n");
  const QByteArray padding = QByteArray(6000, 'x') + "\n";
  struct Case {
    const char* name;
    QByteArray bytes;
    QString expected;
  };
  const Case cases[] = {
      {"UTF-8 with BOM", Encode(QStringConverter::Utf8, LongText()), LongText()},
      {"UTF-16 LE with BOM", Encode(QStringConverter::Utf16LE, LongText()), LongText()},
      {"UTF-16 BE with BOM", Encode(QStringConverter::Utf16BE, LongText()), LongText()},
      {"UTF-8 without BOM", LongText().toUtf8(), LongText()},
      {"legacy, accent first", EncodeLegacyText(accented), accented},
      // The accent lies past the first buffer: still the legacy code page, no decoding error.
      {"legacy, accent late", padding + EncodeLegacyText(accented),
       QString::fromLatin1(padding) + accented},
      {"UTF-8 cut at the end", "a,b\n\xC3", "a,b\n\u00c3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CsvParser parser(WriteFile(c.bytes));
    // With no qualifier, the line break inside the quotes ends a record too, so the loop gives
    // back every line. The parser drops the breaks and the loop adds LF, hence the replacement of
    // CR LF in the expected text.
    parser.SetTextQualifier(CsvTextQualifierKind::None);
    parser.SetDelimiter(CsvDelimiterKind::Tab);
    QString text;
    while (parser.ReadRecord()) text += parser.GetRecordText() + u'\n';
    QString expected = c.expected;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(text, expected);
  }
}

TEST_F(CsvParserTest, KeepsBrokenSequencesOfAMarkedFileAsReplacementCharacters) {
  // The literal is split because "\xBFa" would be read as one longer hex escape. The mark settles
  // on UTF-8, so the invalid FF does not send the file to the legacy code page.
  CsvParser parser(
      WriteFile("\xEF\xBB\xBF"
                "a\xFF,b\n\xE2\x82"));
  ASSERT_TRUE(parser.ReadRecord());
  EXPECT_EQ(parser.GetRecordFields(), (QStringList{QStringLiteral("a\ufffd"), "b"}));
  // E2 82 begins a character of three bytes that never ends; it comes out as one replacement
  // character, not two.
  ASSERT_TRUE(parser.ReadRecord());
  EXPECT_EQ(parser.GetRecordText(), QStringLiteral("\ufffd"));
}

}  // namespace
}  // namespace Kestrin
