/*
 * Checks the writer from three sides: the whole group line by line, the line splits and rounding
 * at edge sizes, and the group read back by the RTF reader. Each object with a class sets its own
 * pixels per inch, so the expected numbers do not depend on the screen. Only the read-back test
 * sets up the test application.
 */
#include "editor/ole_container_rtf.h"

#include <gtest/gtest.h>

#include "editor/rich_doc.h"
#include "editor/rtf_codec.h"
#include "platform/test_application.h"

namespace Kestrin {
namespace {

// A placeable header and a metafile body of the given length.
QByteArray Metafile(int bodyBytes) {
  QByteArray bytes = QByteArray::fromHex("D7CDC69A0000000000005A003200A0050000000000");
  // The hex above holds 21 bytes; this one brings the header to the 22 that the writer cuts off.
  bytes += char(0);
  // Counting bytes make a cut at the wrong place show: a body of 4 must come out as 00010203.
  for (int i = 0; i < bodyBytes; ++i) bytes += char(i);
  return bytes;
}

QStringList Lines(const QString& group) { return group.split(QStringLiteral("\r\n")); }

TEST(OleContainerRtfTest, WritesTheObjectGroupInItsLayout) {
  OleContainerPicture c;
  c.className = QStringLiteral("Package");
  c.nativeData = QByteArray(5, '\x01');
  c.metafile = Metafile(4);
  c.containerSize = QSize(100, 50);
  c.metafileSize = QSize(100, 50);
  // At 15 twips a pixel, 100 and 50 pixels become 1500 (05DC) and 750 (02EE).
  c.ppi = 96;
  const QString group = GetOleContainerRTFString(c);
  const QStringList expected{
      "{\\object\\objemb{\\*\\objclass Package}\\objw1500\\objh750{\\*\\objdata", "01050000",
      "02000000", "08000000", "5061636B61676500", "00000000", "00000000", "05000000", "0101010101",
      "01050000", "05000000", "0D000000", "4D45544146494C455049435400", "DC050000", "12FDFFFF",
      // 26 bytes less 14
      "0C000000", "0800DC05", "EE020000", "00010203",
      "}{\\result{\\pict\\wmetafile8\\picw1500\\pich750\\picwgoal1500\\pichgoal750", "00010203",
      "}}}"};
  EXPECT_EQ(Lines(group), expected) << group.toStdString();
}

TEST(OleContainerRtfTest, HexLinesHold39BytesAndSizesRoundHalvesToEven) {
  struct Case {
    int native;
    QStringList lineLengths;
  };
  // 78 bytes fill two lines exactly and must add no empty third; 79 leave one byte, two
  // characters, for a last line.
  const Case cases[] = {{78, {"78", "78"}}, {79, {"78", "78", "2"}}, {39, {"78"}}, {0, {}}};
  for (const Case& c : cases) {
    OleContainerPicture o;
    o.className = QStringLiteral("A");
    o.nativeData = QByteArray(c.native, '\xAB');
    o.ppi = 96;
    const QStringList lines = Lines(GetOleContainerRTFString(o));
    // After the size line (the 8th) come the native data's lines, then the data end.
    QStringList lengths;
    // Without a metafile, the brace ending the data and the one ending the object stand together
    // on one line, which stops the loop.
    for (int i = 8; i < lines.size() && lines[i] != "}}"; ++i)
      lengths << QString::number(lines[i].size());
    EXPECT_EQ(lengths, c.lineLengths) << c.native;
  }

  OleContainerPicture o;
  o.className = QStringLiteral("A");
  o.ppi = 576;  // 2.5 twips a pixel
  // 1 pixel is 2.5 twips and goes down to 2, 3 pixels are 7.5 and go up to 8; rounding halves
  // upward would give 3 for the first.
  o.containerSize = QSize(1, 3);
  EXPECT_TRUE(GetOleContainerRTFString(o).contains("\\objw2\\objh8"));
  EXPECT_EQ(GetOleContainerRTFString(OleContainerPicture()), QString());
}

TEST(OleContainerRtfTest, TheGroupReadsAsItsResultPicture) {
  EnsureTestApplication();
  OleContainerPicture c;
  c.className = QStringLiteral("Package");
  c.nativeData = "native";
  c.metafile = Metafile(18);
  c.containerSize = QSize(100, 50);
  c.metafileSize = QSize(100, 50);
  c.ppi = 96;
  // Text on both sides shows where the group ends for the reader: the object must leave one
  // replacement character between the words and none of its hex data.
  const QByteArray rtf = "{\\rtf1 before " + GetOleContainerRTFString(c).toLatin1() + " after}";
  RichDoc doc;
  ASSERT_EQ(ReadRtf(rtf, doc), RtfReadResult::Read);
  EXPECT_EQ(doc.PlainText(), QStringLiteral("before \uFFFC after"));
  bool found = false;
  for (const RichItem& item : doc.Items()) found |= item.kind == RichItemKind::Picture;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace Kestrin
