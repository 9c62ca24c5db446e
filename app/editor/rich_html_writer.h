// The engine's documents written as one XHTML page in UTF-8 with semi-inline CSS (the page the
// importers take apart; see import/convert/rich_document.h), and saved as an HTML file with its
// pictures in a folder beside it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

#include "editor/rich_doc.h"

namespace Kestrin {

struct RichHtmlPicture {
  QImage image;
  // The bytes and kind the picture was read in; empty for a picture made in the program.
  QByteArray bytes;
  QString kind;
  // Counts the pictures of one save from 0.
  int index = 0;
};

struct RichHtmlCallbacks {
  // The picture's location in the page; none (the picture left out) when it stays empty.
  std::function<void(const RichHtmlPicture& picture, QString& location)> saveImage;
  // The link's target for the item's tag.
  std::function<void(const QString& tag, QString& target)> writeHyperlink;
};

QByteArray WriteRichDocHtml(const RichDoc& doc, const RichHtmlCallbacks& callbacks,
                            const QString& title = QString());

// The whole document as one HTML file. Pictures go to files named imagesPrefix + a number,
// beside the file: a prefix naming a subfolder ("files/img") creates every missing level of it
// before the first picture is written. Links are written as writeHyperlink gives them (the tag
// itself when unset). False when the file or a picture could not be written.
bool SaveRichViewAsHtml(const RichDoc& doc, const QString& fileName, const QString& title,
                        const QString& imagesPrefix,
                        const std::function<QString(const QString& tag)>& writeHyperlink = {});

}  // namespace Kestrin
