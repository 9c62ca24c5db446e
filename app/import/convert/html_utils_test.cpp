/*
 * Tests the HTML helpers mostly against exact output, since offsets, block sizes and byte counts
 * have to agree to the unit. Envelopes are built and then read back, both by the offsets in their
 * header and by the function that extracts the source address. Preview texts are sized to fall
 * just around the block limits. The cleaner is checked only for what its output contains, which
 * leaves the library free in its formatting.
 */
#include "import/convert/html_utils.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace Kestrin {
namespace {

// The eight-digit value after the header field.
int Offset(const QByteArray& envelope, const char* field) {
  // The field is passed without its colon, and its value must be exactly eight digits followed by
  // a line feed. A header written otherwise gives -1.
  const QRegularExpression pattern(QString::fromLatin1(field) + QStringLiteral(":(\\d{8})\n"));
  const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(envelope));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Text that already holds an entity is escaped again: the ampersand of &lt; becomes &amp; and the
// rest stays, so escaping twice is not harmless.
TEST(HtmlUtilsTest, EscapesEachCharacterOnceAmpersandFirst) {
  EXPECT_EQ(EscapeHtml(QStringLiteral("a&lt;b")), QStringLiteral("a&amp;lt;b"));
  EXPECT_EQ(EscapeHtml(QStringLiteral("<a href=\"x\">'y'</a>")),
            QStringLiteral("&lt;a href=&quot;x&quot;&gt;&apos;y&apos;&lt;/a&gt;"));
  EXPECT_EQ(HtmlEntityFor(u'&'), QStringView(u"&amp;"));
  EXPECT_FALSE(HtmlEntityFor(u'a').has_value());
}

TEST(HtmlUtilsTest, TurnsPlainTextIntoCodeHtml) {
  struct Case {
    const char* text;
    const char* html;
  };
  // A tab counts as four spaces, and the last space of a run stays a plain one: three entities and
  // a space. Several lines become paragraphs, with an entity in a blank one, while a single line
  // gets no paragraph. A final line break adds no paragraph.
  const Case cases[] = {
      {"a\tb", "a&nbsp;&nbsp;&nbsp; b"},
      {"one\n\ntwo", "<p>one</p><p>&nbsp;</p><p>two</p>"},
      {"x  <y>\r\n \r\n", "<p>x&nbsp; &lt;y&gt;</p><p>&nbsp;</p>"},
      {"single line\n", "single line"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlainTextToCodeHtml(QString::fromUtf8(c.text)), QString::fromUtf8(c.html)) << c.text;
  }
  EXPECT_EQ(PreserveSpaceRuns(QStringLiteral("a b   c")), QStringLiteral("a b&nbsp;&nbsp; c"));
  EXPECT_EQ(AppendNbsp(QStringLiteral("x"), 2), QStringLiteral("x&nbsp;&nbsp;"));
}

TEST(HtmlUtilsTest, BuildsTheClipboardEnvelopeByteForByte) {
  const QByteArray fragment = "0123456789";
  const QByteArray envelope = BuildClipboardHtml(fragment);
  // The header takes 103 bytes and the page start 34, so the fragment range begins at 137. Adding
  // 20 for the start comment, 10 for the fragment and 18 for the end comment gives 185, and the 14
  // bytes of closing tags give 199.
  EXPECT_EQ(envelope,
            "Version:1.0\nStartHTML:00000103\nEndHTML:00000199\nStartFragment:00000137\n"
            "EndFragment:00000185\nSourceURL:\n<html><meta charset=\"UTF-8\"><body>"
            "<!--StartFragment-->0123456789<!--EndFragment--></body></html>");
  EXPECT_EQ(envelope.size(), 199);

  // With head content and a source address every offset still points where it says.
  const QByteArray withHead =
      BuildClipboardHtml("<b>\xC3\xA4</b>", "<title>t</title>", "https://example.org/a\nb");
  // The fragment holds a letter of two bytes, so end offsets counted in characters would fall one
  // short and fail below.
  const int startHtml = Offset(withHead, "StartHTML");
  const int startFragment = Offset(withHead, "StartFragment");
  const int endFragment = Offset(withHead, "EndFragment");
  EXPECT_EQ(withHead.mid(startHtml, 6), "<html>");
  EXPECT_TRUE(withHead.mid(startFragment).startsWith("<!--StartFragment--><b>\xC3\xA4</b>"));
  EXPECT_TRUE(withHead.left(endFragment).endsWith("</b><!--EndFragment-->"));
  EXPECT_EQ(Offset(withHead, "EndHTML"), withHead.size());
  EXPECT_TRUE(withHead.contains("<head><meta charset=\"UTF-8\"><title>t</title></head><body>"));
  EXPECT_EQ(GetClipboardHtmlSourceUrl(QString::fromUtf8(withHead)),
            QStringLiteral("https://example.org/ab"));
}

// Field names are matched without regard to case, and blanks around the address are trimmed. The
// search for the address stops where the page begins, so a SourceURL in the page's own text is not
// taken for the header's.
TEST(HtmlUtilsTest, ReadsTheEnvelopesHeader) {
  EXPECT_TRUE(IsClipboardHtmlText(QStringLiteral("VERSION:1.0\nSTARTHTML:1\n<HTML><body>")));
  EXPECT_FALSE(IsClipboardHtmlText(QStringLiteral("Version:1.0\nStartHTML:1\n<html lang=\"en\">")));
  EXPECT_FALSE(IsClipboardHtmlText(QStringLiteral("<html>Version:StartHTML:")));
  EXPECT_EQ(GetClipboardHtmlSourceUrl(QStringLiteral("Version:1.0\r\n sourceurl:http://a/b \r\n")),
            QStringLiteral("http://a/b"));
  EXPECT_EQ(GetClipboardHtmlSourceUrl(QStringLiteral("Version:1.0\n<html>\nSourceURL:http://x")),
            QString());
  EXPECT_EQ(GetClipboardHtmlSourceUrl(QString()), QString());
}

TEST(HtmlUtilsTest, EscapesTheLinkOfTheEnvelope) {
  const QByteArray plain = MakeHtmlLink(QStringLiteral("http://a/b"), QStringLiteral("Title"));
  EXPECT_TRUE(plain.contains("<!--StartFragment--><a href=\"http://a/b\">Title</a><!--End"));
  // Quotes in the address must become entities, or the first would end the href and the rest would
  // be read as an attribute.
  const QByteArray hostile =
      MakeHtmlLink(QStringLiteral("http://a/\"onclick=\"x"), QStringLiteral("<script>"));
  EXPECT_TRUE(hostile.contains("<a href=\"http://a/&quot;onclick=&quot;x\">&lt;script&gt;</a>"));
}

TEST(HtmlUtilsTest, WritesColoursAsStored) {
  EXPECT_EQ(ColorToHtmlHex(Color::FromRgb(255, 0, 0)), QStringLiteral("#FF0000"));
  EXPECT_EQ(ColorToHtmlHex(Color::FromRgb(0x0A, 0xBC, 0x01)), QStringLiteral("#0ABC01"));
  EXPECT_EQ(ColorToHtmlHex(Color(Color::kNone)), QString());
  // A system colour's bytes, not its palette value.
  EXPECT_EQ(ColorToHtmlHex(Color(Color::kWindow)), QStringLiteral("#050000"));
}

TEST(HtmlUtilsTest, CutsPreviewTextIntoBlocks) {
  const QString line300(300, u'x');
  EXPECT_EQ(SplitTextIntoPageBlocks(line300, 1000000),
            (std::vector<HtmlPageTextBlock>{{0, 300, 54}}));
  // The only block needs 3 rows of 18 pixels, 54 in all, so a limit of 53 leaves no block.
  EXPECT_TRUE(SplitTextIntoPageBlocks(line300, 53).empty());

  // A block ends after the first line feed at or past its 65,536th character.
  const QString lines = QString(65534, u'a') + u'\n' + u'b' + u'\n' + QStringLiteral("tail");
  // The first line feed is character 65,535, one too early to end the block, so the short second
  // line joins it: 65,537 characters. The rows are 525 + 1, which makes 9,468 pixels. The limit of
  // 1 << 30 keeps height out of play.
  const auto cut = SplitTextIntoPageBlocks(lines, 1 << 30);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_EQ(cut[0].length, 65537);
  EXPECT_EQ(cut[0].height, (65535 / 125 + 1 + 1) * 18);
  EXPECT_EQ(cut[1].start, 65537);
  EXPECT_EQ(cut[1].length, 4);

  // Never more than 131,072 characters, but a pair of surrogates stays whole.
  QString pairs = QString(131071, u'z') + QString::fromUtf16(u"\U0001F600") + QStringLiteral("q");
  // The pair's high half is character 131,072, so its low half is taken as one more and only the q
  // is left.
  const auto hard = SplitTextIntoPageBlocks(pairs, 1 << 30);
  ASSERT_EQ(hard.size(), 2u);
  EXPECT_EQ(hard[0].length, 131073);
  EXPECT_EQ(hard[1].length, 1);
  const auto plain = SplitTextIntoPageBlocks(QString(131073, u'z'), 1 << 30);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].length, 131072);
}

TEST(HtmlUtilsTest, WritesPreviewStreamsInTwoPasses) {
  const QString text = QStringLiteral("a<b\n\u00e4\U0001F600");
  // Two lines of one row each give the 36 pixels expected below.
  const auto blocks = SplitTextIntoPageBlocks(text, 1000);
  const std::unique_ptr<QBuffer> page =
      ConcatEscapedUtf8ToStream(QStringLiteral("<body>"), text, blocks, QStringLiteral("</body>"));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pos(), 0);
  EXPECT_EQ(
      QString::fromUtf8(page->data()),
      QStringLiteral("<body><pre class=\"language-none\" style=\"contain-intrinsic-height:auto "
                     "36px\"><code class=\"language-none\">a&lt;b\n\u00e4\U0001F600"
                     "</code></pre></body>"));
  const auto stream =
      ConcatUtf8ToStream(QStringLiteral("["), QStringLiteral("x&y"), QStringLiteral("]"));
  EXPECT_EQ(stream->data(), "[x&amp;y]");
}

TEST(HtmlUtilsTest, WriterCountsWhatItWouldWriteAndReplacesLoneSurrogates) {
  const char16_t broken[] = {u'a', 0xD800, u'b', 0xDC00};
  Utf8Writer counter;
  counter.WriteUtf16(broken, 4);
  // Two letters of one byte and two replacements of three bytes each make 8.
  EXPECT_EQ(counter.GetByteCount(), 8u);
  char memory[8];
  Utf8Writer writer(memory, sizeof memory);
  writer.WriteUtf16(broken, 4);
  // The literal is split because the letter b is a hex digit and would otherwise be read as part
  // of the \xBD escape.
  EXPECT_EQ(QByteArray(memory, 8), QByteArray("a\xEF\xBF\xBD"
                                              "b\xEF\xBF\xBD"));
  Utf8Writer bytes;
  bytes.WriteBytes("abc");
  EXPECT_EQ(bytes.GetByteCount(), 3u);
}

TEST(HtmlUtilsTest, CleansHtmlThroughTheLibrary) {
  const QByteArray body = CleanHtmlUtf8("<p>one<br>two", CleanHtmlPart::Body);
  EXPECT_TRUE(body.contains("<p>")) << body.constData();
  EXPECT_FALSE(body.contains("<html")) << body.constData();
  const QByteArray document = CleanHtmlUtf8("<p>one", CleanHtmlPart::Document);
  EXPECT_TRUE(document.contains("<html")) << document.constData();
  // Invalid UTF-8 reaches the library as U+FFFD.
  EXPECT_TRUE(CleanHtmlUtf8("<p>\xFF</p>", CleanHtmlPart::Body).contains("\xEF\xBF\xBD"));
}

}  // namespace
}  // namespace Kestrin
