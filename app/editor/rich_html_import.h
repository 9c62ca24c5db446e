// HTML brought into the engine: cleaned into XHTML, loaded in a scratch document with its
// pictures, its links converted, and inserted at the target's caret as one edit.
//
// Pictures come from data URLs (offline, no status), from http and https downloads (TLS
// verified, with the status "Downloading pictures (hold ESC to cancel): %s"; holding Esc skips
// every remaining picture and keeps the text), and from local files only when the HTML is a
// document the user opened from a folder, and only inside that folder. A picture that cannot
// be had is left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "editor/rich_doc.h"

namespace Kestrin {

class CancelableProgressIndicator;

class HtmlImporter {
 public:
  // progress may be null: no status, nothing cancelled.
  HtmlImporter(RichDoc& editor, QString notebookFile, CancelableProgressIndicator* progress);
  // Lets pictures come from files inside the document's folder.
  void AllowLocalPictures(bool allow) { localPictures_ = allow; }
  // Pictures from this loader alone (the bytes of a location, empty for none): a note being
  // rendered names its own pictures, and nothing is fetched.
  using PictureLoader = std::function<QByteArray(const QString& location)>;
  void SetPictureLoader(PictureLoader loader) { pictureLoader_ = std::move(loader); }
  // The HTML is the cleaner's XHTML already (a note rendered for export): not cleaned again.
  void SetCleaned(bool cleaned) { cleaned_ = cleaned; }

  // Imports the UTF-8 HTML at the editor's caret; relative links and pictures are resolved
  // against basePath's folder. The answer is the document's title, empty when it is blank.
  QString Import(const QByteArray& html, const QString& basePath);

 private:
  QByteArray LoadPicture(const QString& source);

  RichDoc& editor_;
  QString notebookFile_;
  CancelableProgressIndicator* progress_;
  bool localPictures_ = false;
  bool cleaned_ = false;
  PictureLoader pictureLoader_;
  QString baseLocation_;
};

// The text of an HTML file's bytes: the byte-order mark, then the meta charset, then UTF-8 when
// valid, else the locale's encoding.
QString DecodeHtmlBytes(const QByteArray& bytes);

// HTML text imported with the base path (pasted or downloaded HTML: no local pictures).
QString InsertHtml(RichDoc& editor, const QString& html, const QString& basePath,
                   const QString& notebookFile, CancelableProgressIndicator* progress);
// An HTML file the user opened: its folder gives links and local pictures.
QString InsertHtmlFile(RichDoc& editor, const QString& fileName, const QString& notebookFile,
                       CancelableProgressIndicator* progress);

}  // namespace Kestrin
