/*
 * Checks the drop source against hand-filled mime data, without a real drag. A table runs each
 * kind of drop through the Has questions, and two further tests look at the order and caching of
 * the files and at the texts of a browser link. Each source borrows a QMimeData declared before
 * it, so the data outlives it.
 */
#include "panes/drop_data_source.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QUrl>

#include "platform/test_application.h"

namespace Kestrin {
namespace {

// The fields stand in the order of the braces in the table below; a field added in the middle
// shifts the meaning of every row.
struct Expected {
  bool empty;
  bool files;
  bool text;
  bool rtf;
  bool html;
  bool url;
  bool bitmap;
};

TEST(DropDataSourceTest, AnswersEachKindOfDropFromItsMimeData) {
  EnsureTestApplication();
  struct Case {
    const char* name;
    std::function<void(QMimeData&)> fill;
    Expected expected;
  };
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The first flag follows IsEmpty, which looks at text and picture alone: files, RTF, HTML and a
  // link therefore count as empty though their own flag is true.
  const Case cases[] = {
      {"files",
       [](QMimeData& d) {
         d.setUrls({QUrl::fromLocalFile("/tmp/b.txt"), QUrl::fromLocalFile("/tmp/a.txt")});
       },
       {true, true, false, false, false, false, false}},
      {"picture",
       [&](QMimeData& d) { d.setImageData(picture); },
       {false, false, false, false, false, false, true}},
      {"text",
       [](QMimeData& d) { d.setText("words"); },
       {false, false, true, false, false, false, false}},
      {"rtf",
       [](QMimeData& d) { d.setData("text/rtf", "{\\rtf1 x}"); },
       {true, false, false, true, false, false, false}},
      {"application rtf",
       [](QMimeData& d) { d.setData("application/rtf", "{\\rtf1 y}"); },
       {true, false, false, true, false, false, false}},
      {"html",
       [](QMimeData& d) { d.setHtml("<b>x</b>"); },
       {true, false, false, false, true, false, false}},
      {"link",
       [](QMimeData& d) { d.setUrls({QUrl("https://example.org/page")}); },
       {true, false, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMimeData data;
    c.fill(data);
    DropComboTargetDataSource source(data);
    EXPECT_EQ(source.IsEmpty(), c.expected.empty);
    EXPECT_EQ(source.HasFiles(), c.expected.files);
    EXPECT_EQ(source.HasText(), c.expected.text);
    EXPECT_EQ(source.HasRtf(), c.expected.rtf);
    EXPECT_EQ(source.HasHtml(), c.expected.html);
    EXPECT_EQ(source.HasUrl(), c.expected.url);
    EXPECT_EQ(source.HasBitmap(), c.expected.bitmap);
    EXPECT_FALSE(source.HasStreams());
    // Without HTML in the data, GetHtml must give an empty array; the row with HTML is left out
    // here, as its content is checked in the last test.
    if (!c.expected.html) {
      EXPECT_EQ(source.GetHtml(), QByteArray());
    }
  }
}

TEST(DropDataSourceTest, FilesComeInDropOrderAndTheListIsBuiltOnce) {
  EnsureTestApplication();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/b.txt"), QUrl("https://example.org"),
                QUrl::fromLocalFile("/tmp/a.txt")});
  DropComboTargetDataSource source(data);
  const QStringList& first = source.GetFiles();
  EXPECT_EQ(first, QStringList({"/tmp/b.txt", "/tmp/a.txt"}));
  EXPECT_EQ(source.GetUrl(), QStringLiteral("https://example.org"));
  // The mime data changes after the first request, so a list built again would show c.txt; the
  // same address and the old two paths prove that the kept one is returned.
  data.setUrls({QUrl::fromLocalFile("/tmp/c.txt")});
  EXPECT_EQ(&source.GetFiles(), &first);
  EXPECT_EQ(source.GetFiles(), QStringList({"/tmp/b.txt", "/tmp/a.txt"}));
}

TEST(DropDataSourceTest, ABrowserLinkBringsItsTitleAndHtmlItsUtf8) {
  EnsureTestApplication();
  QMimeData data;
  const QString moz = QStringLiteral("https://example.org/a\nExample Page");
  // The format is raw UTF-16 without a terminator, hence two bytes for each unit of the string.
  data.setData("text/x-moz-url",
               QByteArray(reinterpret_cast<const char*>(moz.utf16()), moz.size() * 2));
  data.setHtml(QStringLiteral("<p>Grüße</p>"));
  DropComboTargetDataSource source(data);
  EXPECT_EQ(source.GetTitle(), QStringLiteral("Example Page"));
  EXPECT_EQ(source.GetUrl(), QStringLiteral("https://example.org/a"));
  EXPECT_EQ(source.GetHtml(), QStringLiteral("<p>Grüße</p>").toUtf8());
}

}  // namespace
}  // namespace Kestrin
