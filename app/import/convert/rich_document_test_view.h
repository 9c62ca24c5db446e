// Stand-ins for the rich-document engine: a view that writes the page of rich_document.h's
// contract for a small document with a picture and a link, calling the writer's callbacks as it
// goes, and a reader that hands such views out.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "import/convert/rich_document.h"
#include "import/pictures/graphics.h"

namespace Kestrin {

// Its fields are public so that a test can shape the document before the export and inspect the
// counters afterwards.
class PageView : public RichDocumentView {
 public:
  // An index without an entry gives an empty name and -1 as default text style, which
  // AppendCustomStyleInfos turns into a "span" entry of kind 1. A test therefore sets only the
  // indexes it cares about.
  RichParagraphStyle GetParagraphStyle(int index) const override {
    const auto found = customStyles.find(index);
    return found != customStyles.end() ? found->second : RichParagraphStyle{QString(), -1};
  }

  QByteArray SaveHtml(const RichDocumentHtmlCallbacks& callbacks) override {
    ++writes;
    QString location;
    // True means the view would write the picture file itself; a callback clears it to take over.
    // Without a picture it stays true, so pictureWrittenAsFile tells something only when one is
    // set.
    bool doDefault = true;
    if (picture && callbacks.saveImage) callbacks.saveImage(*picture, location, doDefault);
    pictureWrittenAsFile = doDefault;
    // The link keeps its own address when no hyperlink callback is set, as in
    // RvfToNodusStyleImporter::ImportStyles.
    QString target = linkTag;
    if (callbacks.writeHyperlink) callbacks.writeHyperlink(linkTag, target);
    QByteArray page =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title></title>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<style type=\"text/css\">\n<!--\n" +
        css + "-->\n</style>\n</head>\n<body>\n" + body;
    // The placeholders are filled in after both callbacks have answered. A picture the callback
    // could not store leaves an empty src.
    page.replace("@LOCATION@", location.toUtf8());
    page.replace("@TARGET@", target.toUtf8());
    return page + "\n</body></html>\n";
  }

  bool HasContent() const override { return hasContent; }
  void Prepare() override { ++prepared; }

  bool hasContent = true;
  int prepared = 0;
  std::map<int, RichParagraphStyle> customStyles;
  std::unique_ptr<Graphic> picture;
  QString linkTag = QStringLiteral("https://example.com/doc");
  // Each rule carries its style name in a comment between selector and brace, the shape
  // FindStyleRecords looks for.
  QByteArray css =
      "p,ul,ol /* Normal */\n{\n  text-align: left; text-indent: 0px;\n}\n"
      ".rvts13 /* Heading 1 */\n{\n font-size: 16pt; font-weight: bold;\n}\n";
  // The pieces reach different branches of StyleChanger: a heading run inside a plain paragraph,
  // mapped character styles, the unmapped rvts28, a page break, the custom rvps40, a list item and
  // a rule.
  QByteArray body =
      "<p class=\"rvps1\" style=\"text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; "
      "margin: 0px 0px 0px 0px;\"><span class=\"rvts13\">Title</span></p>\n"
      "<p style=\"text-align: left; text-indent: 0px; padding: 0px 0px 0px 0px; margin: 0px 0px "
      "0px 0px; color: red;\"><span style=\"font-family: 'DXKHXVLXTX'; font-size: 867pt; color: "
      "#aaffd4; background-color: transparent; text-decoration: none; font-style: normal; "
      "font-weight: normal;\">plain </span><span class=\"rvts8\">bold</span> <span "
      "class=\"rvts2\">remark</span> <span class=\"rvts3\" style=\"font-weight: normal;\">v</span> "
      "<span class=\"rvts28\">odd</span> <a class=\"rvts1\" href=\"@TARGET@\">link</a> "
      "<img src=\"@LOCATION@\" width=\"4\" height=\"4\" /></p>\n"
      "<p style=\"page-break-before: always;\"><br /></p>\n"
      "<p class=\"rvps40\">custom</p>\n"
      "<ul class=\"list0\"><li class=\"rvps0\" style=\"text-align: left; padding: 0px 0px 0px 0px; "
      "margin-top: 0px; margin-right: 0px; margin-bottom: 0px;\">item</li></ul>\n"
      "<hr style=\"height: 1px;\" />";
  int writes = 0;
  bool pictureWrittenAsFile = true;
};

// Reads nothing itself: it hands out a PageView and asks the importer for the pictures and links
// a real document would name.
class StubReader : public RichDocumentReader {
 public:
  // Reads from the stream's current position, so bytes also shows where the importer left it. The
  // bytes and found fields hold the last call only, while formats grows with each call.
  std::unique_ptr<RichDocumentView> Read(QIODevice& stream, Format format,
                                         const RichDocumentReadHandlers& handlers) override {
    formats.push_back(format);
    bytes = stream.readAll();
    found.clear();
    // Pictures are asked for before the readable check, so found is filled even when the read then
    // fails.
    for (const QString& location : pictureLocations)
      found.push_back(handlers.importPicture(location) != nullptr);
    if (!readable) return nullptr;
    auto view = std::make_unique<PageView>();
    view->hasContent = hasContent;
    // The address passes the importer's handler here and the converter's callback later, when the
    // view writes its page.
    view->linkTag = handlers.readHyperlink(linkTarget);
    return view;
  }

  bool readable = true;
  bool hasContent = true;
  QString linkTarget = QStringLiteral("https://example.com/doc");
  std::vector<QString> pictureLocations;
  std::vector<bool> found;
  std::vector<Format> formats;
  QByteArray bytes;
};

}  // namespace Kestrin
