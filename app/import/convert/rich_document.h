// What the importers ask of a rich-text document view (the note editor's rich-document engine
// implements it): its paragraph styles and its document written as one XHTML page.
//
// The page, the contract between the engine's writer and the converters that take it apart by
// exact text (StyleChanger, RvfToNodusStyleImporter::CreateStylesFromCss):
// - a complete XHTML page in UTF-8 with semi-inline CSS: one rule per used style in the head's
//   style element, each as ".rvts13 /* Heading 1 */" or ".rvps40 /* My Style */", a line break,
//   then "{" body "}"; the document defaults as "p,ul,ol /* Normal */", a line break, "{" body "}";
// - classes "rvts" + text style index on spans (and links), "rvps" + paragraph style index on
//   paragraphs and list items, "list" + list index on lists; a style the sheet does not hold as
//   standard (one a reader added) is written inline as a style attribute instead, in the same
//   declarations its rule would hold; a custom pair (32 to 62) a reader named after the
//   document's own paragraph style gets its classes and rules and its look inline as well;
// - a run may stand inside spans of further text style classes, outermost first (text both
//   strong and emphasised: <span class="rvts8"><span class="rvts7">...</span></span>);
// - paragraph style values holding "text-align: left;", "text-indent: 0px;",
//   "padding: 0px 0px 0px 0px;" and "margin: 0px 0px 0px 0px;" where they are the defaults;
//   list items "text-align: left;", "padding: 0px 0px 0px 0px;" and
//   "margin-top: 0px; margin-right: 0px; margin-bottom: 0px;";
// - a page break as an empty paragraph whose whole style is "page-break-before: always;";
// - text in a style equal to text style 0 (the default-text markers) as a span whose style
//   holds "font-family: 'DXKHXVLXTX';", "font-size: 867pt;" and "color: #aaffd4;", followed
//   by "background-color: transparent;", "text-decoration: none;", "font-style: normal;" and
//   "font-weight: normal;";
// - pictures at the location the save-image callback gives (none when it gives the empty text),
//   links at the target the write-hyperlink callback gives for the item's tag.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

namespace Kestrin {

struct Graphic;

// The default-text markers that foreign text's default style carries in a hidden document.
inline constexpr char kDefaultTextMarkerFont[] = "DXKHXVLXTX";
inline constexpr int kDefaultTextMarkerSize = 867;
inline constexpr char kDefaultTextMarkerColor[] = "#aaffd4";

struct RichDocumentHtmlCallbacks {
  // The picture's location in the page; doDefault false keeps the writer from writing a file.
  std::function<void(const Graphic& graphic, QString& location, bool& doDefault)> saveImage;
  // The link's target for the item's tag.
  std::function<void(const QString& tag, QString& target)> writeHyperlink;
};

struct RichParagraphStyle {
  QString name;
  // The text style its paragraphs default to; -1 for none.
  int defaultTextStyle = -1;
};

class RichDocumentView {
 public:
  virtual ~RichDocumentView() = default;
  // The paragraph style at the index; the engine's placeholder style for one it lacks.
  virtual RichParagraphStyle GetParagraphStyle(int index) const = 0;
  // The document as the page above.
  virtual QByteArray SaveHtml(const RichDocumentHtmlCallbacks& callbacks) = 0;
  // More than one line, or one line whose first item is a picture or a non-empty text.
  virtual bool HasContent() const = 0;
  // Before conversion: the tail formatted, every checkpoint removed (also in table cells) and
  // web addresses in the text made links.
  virtual void Prepare() = 0;
};

// What a reader asks of its caller while it reads: the picture at a location (null for none)
// and the tag a link target gets.
struct RichDocumentReadHandlers {
  std::function<std::unique_ptr<Graphic>(const QString& location)> importPicture;
  std::function<QString(const QString& target)> readHyperlink;
  // Told when the input is refused for its size: it unpacks to more than a note can hold.
  std::function<void()> refusedAsTooLarge;
};

// The engine's readers. A document is new for each read and holds only what was read (its text
// and paragraph styles added as needed); null when the input could not be read. The import
// folder adds the engine's reader to the notebooks' service makers; an importer takes it from
// its notebook (CoreSession::GetRichDocumentReader).
class RichDocumentReader {
 public:
  enum class Format { Rtf, Docx, Rvf };
  virtual ~RichDocumentReader() = default;
  virtual std::unique_ptr<RichDocumentView> Read(QIODevice& stream, Format format,
                                                 const RichDocumentReadHandlers& handlers) = 0;
};

}  // namespace Kestrin
