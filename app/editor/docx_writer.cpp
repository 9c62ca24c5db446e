// The Word writer: the body first, gathering the styles, lists, links and pictures it meets,
// then the parts that name them, all packed into one zip archive (in memory for one document,
// into the file for a stream of them).
#include "editor/docx_writer.h"

#include <tinyxml2.h>
#include <zip.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "editor/document_units.h"
#include "editor/rich_utils.h"

namespace Kestrin {
namespace {

// One step of list indentation in twips: level 0 gets left 360 and hanging 360, so its marker sits
// on the margin and its text 360 further in; level 1 gets left 720.
constexpr int kListIndentTwips = 360;
// A page without a layout: A4 with 20 mm margins, as the engine lays it out.
constexpr double kDefaultPageWidth = 210;
constexpr double kDefaultPageHeight = 297;
// Used for all four sides when the first document brings no layout.
constexpr double kDefaultMargin = 20;
// The height of a page given only its width: a Letter page for the program's 216 mm.
constexpr double kLetterWidth = 216;
// Section picks this height only when the layout's width matches kLetterWidth; other widths get
// the A4 height.
constexpr double kLetterHeight = 279;
// With w:type "pct" Word counts in fiftieths of a percent, so 5000 is the full text width.
constexpr int kTableWidthPercent = 5000;

const char kMainNamespace[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kRelationshipsNamespace[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char kPackageRelationships[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kHyperlinkType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
const char kImageType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";

void Declaration(tinyxml2::XMLPrinter& printer) {
  printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"");
}

// Word takes whole twips, so the product is rounded to the nearest one instead of cut off.
QByteArray Twips(double millimetres) {
  return QByteArray::number(qRound(millimetres * kTwipsPerMillimetre));
}

// A part of the package: its bytes, or the file holding them.
struct Part {
  // The path inside the archive, with forward slashes and no leading one.
  QString name;
  QByteArray bytes;
  // When this is empty the part comes from bytes, even if those are empty too; otherwise bytes is
  // ignored.
  QString file;
};

// Adds the parts to the archive and closes it; false (the archive discarded) on failure. The
// archive reads the parts' bytes and files when it closes; they live until then.
bool PackInto(zip_t* archive, const std::vector<Part>& parts) {
  for (const Part& part : parts) {
    // The 0 passed for a buffer tells libzip not to free it, as the Part owns the bytes; for a
    // file, 0 and -1 mean from the start to the end.
    zip_source_t* source =
        part.file.isEmpty()
            ? zip_source_buffer(archive, part.bytes.constData(), part.bytes.size(), 0)
            : zip_source_file(archive, QFile::encodeName(part.file).constData(), 0, -1);
    // A successful zip_file_add takes the source over. Only a failed one leaves it here to be
    // freed, so freeing it after success would free it twice.
    if (!source ||
        zip_file_add(archive, part.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      zip_discard(archive);
      return false;
    }
  }
  // A failed zip_close leaves the archive open, so it still has to be discarded.
  if (zip_close(archive) < 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

// Builds the archive in a growing libzip buffer and copies it out once closed. An empty array
// means failure, since a finished archive has at least its directory.
QByteArray PackInMemory(const std::vector<Part>& parts) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!memory) return QByteArray();
  // The archive takes over one reference and drops it on closing. This second one keeps the
  // finished bytes readable afterwards.
  zip_source_keep(memory);
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  if (!archive || !PackInto(archive, parts)) {
    zip_source_free(memory);
    return QByteArray();
  }
  QByteArray out;
  if (zip_source_open(memory) == 0) {
    // The source is asked for its size by seeking to its end; it must then go back to the start or
    // the read would find nothing.
    zip_source_seek(memory, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(memory);
    zip_source_seek(memory, 0, SEEK_SET);
    if (size > 0) {
      out.resize(size);
      // A short read gives an empty result, so the caller does not receive a truncated archive.
      if (zip_source_read(memory, out.data(), size) != size) out.clear();
    }
    zip_source_close(memory);
  }
  zip_source_free(memory);
  return out;
}

// Where the document part and the pictures go while documents are appended.
class PartStore {
 public:
  virtual ~PartStore() = default;
  // The open device that takes the document part; the writer only appends to it.
  virtual QIODevice& Body() = 0;
  // Stores one picture under its bare file name; false when it could not be kept.
  virtual bool AddMedia(const QString& name, const QByteArray& bytes) = 0;
  // The document part and the pictures, the body complete.
  virtual std::vector<Part> Parts(const QString& bodyName) = 0;
};

class MemoryStore final : public PartStore {
 public:
  MemoryStore() { body_.open(QIODevice::WriteOnly); }
  // Stays open for the whole life of the store, growing with each document.
  QIODevice& Body() override { return body_; }
  bool AddMedia(const QString& name, const QByteArray& bytes) override {
    media_.push_back({name, bytes, QString()});
    return true;
  }
  std::vector<Part> Parts(const QString& bodyName) override {
    // The body goes first and the pictures follow in the order they were added; the writer's
    // Finish relies on this to tell them apart.
    std::vector<Part> parts{{bodyName, body_.data(), QString()}};
    parts.insert(parts.end(), media_.begin(), media_.end());
    return parts;
  }

 private:
  QBuffer body_;
  std::vector<Part> media_;
};

// A temporary folder: the body a file written as it comes, each picture a file.
class FolderStore final : public PartStore {
 public:
  FolderStore() : body_(folder_.filePath(QStringLiteral("document.xml"))) {
    // Both the folder and the body file must be usable; the stream writer asks IsValid before it
    // appends anything.
    ok_ = folder_.isValid() && body_.open(QIODevice::WriteOnly);
  }
  bool IsValid() const { return ok_; }
  QIODevice& Body() override { return body_; }
  bool AddMedia(const QString& name, const QByteArray& bytes) override {
    // The prefix keeps a picture's file apart from document.xml in the same folder, whatever name
    // it is given.
    QFile file(folder_.filePath(QStringLiteral("media-") + name));
    // A picture written only in part counts as a failure and is not listed among the parts.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    media_.push_back({name, QByteArray(), file.fileName()});
    return true;
  }
  std::vector<Part> Parts(const QString& bodyName) override {
    // Closing flushes what is still buffered, so that libzip later reads the whole body. Nothing
    // can be appended after this.
    body_.close();
    // Only paths are handed out here, so the store has to outlive the packing, which reads the
    // files when the archive closes.
    std::vector<Part> parts{{bodyName, QByteArray(), body_.fileName()}};
    parts.insert(parts.end(), media_.begin(), media_.end());
    return parts;
  }

 private:
  // Declared before body_, whose path is built from it. Members are destroyed in reverse, so the
  // body file is closed before the folder is removed.
  QTemporaryDir folder_;
  QFile body_;
  std::vector<Part> media_;
  bool ok_ = false;
};

// One external relationship: the body names the id in r:id, and the relationships part ties that
// id to the target.
struct Link {
  QString id;
  QString target;
};

// Holds copies, because the styles part is written in Finish, when the document they came from may
// be gone.
struct UsedParaStyle {
  RichParaStyle style;
  // The paragraph style's default text style, when it has one.
  RichTextStyle text;
};

}  // namespace

// What the stream keeps between documents: the writer below.
class DocxStreamWriter::Impl {
 public:
  virtual ~Impl() = default;
  // False once any write has failed, in this call or an earlier one.
  virtual bool Append(const RichDoc& doc) = 0;
  // The parts of the package; none when writing failed.
  virtual std::vector<Part> Finish() = 0;
};

namespace {

// Append streams body markup to the store and records what it refers to; Finish turns those
// records into the other parts. The order matters: styles, numbering and relationships are known
// only after the last body has been walked.
class DocxWriter final : public DocxStreamWriter::Impl {
 public:
  DocxWriter(RichWriteHandlers handlers, std::unique_ptr<PartStore> store)
      : handlers_(std::move(handlers)), store_(std::move(store)) {}

  bool Append(const RichDoc& doc) override {
    if (!started_) {
      started_ = true;
      // The first document decides the default text look and the page for the whole package; later
      // ones do not change either.
      normal_ = doc.Styles().TextStyle(0);
      layout_ = GetRichViewPageLayout(doc);
      // The document part is printed as one printer would print it whole: its children one
      // level in, each on its own line.
      tinyxml2::XMLPrinter head(nullptr, true);
      Declaration(head);
      head.OpenElement("w:document");
      head.PushAttribute("xmlns:w", kMainNamespace);
      head.PushAttribute("xmlns:r", kRelationshipsNamespace);
      head.PushAttribute("xmlns:wp",
                         "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
      head.PushAttribute("xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main");
      head.PushAttribute("xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture");
      head.OpenElement("w:body");
      // The printer leaves the last opened tag without its '>' until something follows it. Nothing
      // follows in this printer, so the bracket is added by hand.
      if (!Put(QByteArray(head.CStr()) + '>')) return false;
    }
    // Block, Fragment and Picture read styles and images through this pointer, which is set only
    // while a document is walked.
    doc_ = &doc;
    // Lists are told apart within a document; a later one's may reuse an earlier one's address.
    listNumbers_.clear();
    tinyxml2::XMLPrinter body(nullptr, true, kBodyDepth);
    // The walk fills a printer in memory, so one document's markup is held whole before it goes to
    // the store.
    Frame(body, doc.Document().rootFrame()->begin());
    doc_ = nullptr;
    // ok_ may have been cleared during the walk by a picture that could not be stored, in which
    // case the body is not written. The newline is needed because a fresh printer puts none before
    // its first element.
    return ok_ && Put('\n' + QByteArray(body.CStr()));
  }

  // Expects at least one Append before it, as that writes the opening tags, and none after it. It
  // closes the body by hand, because the printer that opened those tags is gone.
  std::vector<Part> Finish() override {
    tinyxml2::XMLPrinter end(nullptr, true, kBodyDepth);
    // The section properties must be the last child of w:body; there they describe the whole text.
    Section(end);
    if (!Put('\n' + QByteArray(end.CStr()) + "\n    </w:body>\n</w:document>\n")) return {};
    std::vector<Part> parts;
    parts.push_back({QStringLiteral("[Content_Types].xml"), ContentTypes(), QString()});
    parts.push_back({QStringLiteral("_rels/.rels"), PackageRelationships(), QString()});
    // Asked for only after the last Put, since a folder store closes its body file here.
    std::vector<Part> stored = store_->Parts(QStringLiteral("word/document.xml"));
    parts.push_back(stored.front());
    parts.push_back({QStringLiteral("word/styles.xml"), Styles(), QString()});
    parts.push_back({QStringLiteral("word/numbering.xml"), Numbering(), QString()});
    parts.push_back(
        {QStringLiteral("word/_rels/document.xml.rels"), DocumentRelationships(), QString()});
    // Starts at 1 because entry 0 is the body, already added. The prefix matches the "media/"
    // targets in the relationships, which are relative to word/.
    for (size_t i = 1; i < stored.size(); ++i) {
      stored[i].name = QStringLiteral("word/media/") + stored[i].name;
      parts.push_back(stored[i]);
    }
    return parts;
  }

 private:
  // Failure sticks: after one short write nothing more reaches the store and each later call
  // returns false, so callers need only check the last one.
  bool Put(const QByteArray& bytes) {
    ok_ = ok_ && store_->Body().write(bytes) == bytes.size();
    return ok_;
  }

  QByteArray ContentTypes() const {
    tinyxml2::XMLPrinter p(nullptr, true);
    Declaration(p);
    p.OpenElement("Types");
    p.PushAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
    // Gives a type by file extension. Picture uses its kind as the extension, so any kind it
    // stores needs an entry here.
    const auto fileDefault = [&](const char* extension, const char* type) {
      p.OpenElement("Default");
      p.PushAttribute("Extension", extension);
      p.PushAttribute("ContentType", type);
      p.CloseElement();
    };
    fileDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    fileDefault("xml", "application/xml");
    fileDefault("png", "image/png");
    fileDefault("jpeg", "image/jpeg");
    fileDefault("wmf", "image/x-wmf");
    // Names a single part whose type differs from the plain XML default. These paths start with a
    // slash, unlike the names in the archive.
    const auto part = [&](const char* name, const char* type) {
      p.OpenElement("Override");
      p.PushAttribute("PartName", name);
      p.PushAttribute("ContentType", type);
      p.CloseElement();
    };
    part("/word/document.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    part("/word/styles.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml");
    part("/word/numbering.xml",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    p.CloseElement();
    return p.CStr();
  }

  static QByteArray PackageRelationships() {
    tinyxml2::XMLPrinter p(nullptr, true);
    Declaration(p);
    p.OpenElement("Relationships");
    p.PushAttribute("xmlns", kPackageRelationships);
    p.OpenElement("Relationship");
    p.PushAttribute("Id", "rId1");
    p.PushAttribute(
        "Type",
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
    // Relative to the root of the package; this is how a reader finds the main part.
    p.PushAttribute("Target", "word/document.xml");
    p.CloseElement();
    p.CloseElement();
    return p.CStr();
  }

  // Resolves the ids used in the body: those from LinkId for hyperlinks and from PictureId for
  // drawings. An id written there without an entry here would leave a broken reference.
  QByteArray DocumentRelationships() const {
    tinyxml2::XMLPrinter p(nullptr, true);
    Declaration(p);
    p.OpenElement("Relationships");
    p.PushAttribute("xmlns", kPackageRelationships);
    const auto relationship = [&](const QString& id, const char* type, const QString& target,
                                  bool external) {
      p.OpenElement("Relationship");
      p.PushAttribute("Id", id.toUtf8().constData());
      p.PushAttribute("Type", type);
      p.PushAttribute("Target", target.toUtf8().constData());
      // Marks a target outside the package; without it a web address would be looked up as a part.
      if (external) p.PushAttribute("TargetMode", "External");
      p.CloseElement();
    };
    relationship(QStringLiteral("rIdStyles"),
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                 QStringLiteral("styles.xml"), false);
    relationship(QStringLiteral("rIdNumbering"),
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering",
                 QStringLiteral("numbering.xml"), false);
    for (const Link& link : links_) relationship(link.id, kHyperlinkType, link.target, true);
    for (size_t i = 0; i < media_.size(); ++i)
      relationship(PictureId(i), kImageType, QStringLiteral("media/") + media_[i], false);
    p.CloseElement();
    return p.CStr();
  }

  // Counts from one, in step with the file names: index 0 is rIdPicture1 and its file starts with
  // image1.
  static QString PictureId(size_t index) { return QStringLiteral("rIdPicture%1").arg(index + 1); }
  // Both kinds share one set of style ids in Word, so the two prefixes keep text style 3 and
  // paragraph style 3 apart.
  static QByteArray TextStyleId(int index) { return "KestrinText" + QByteArray::number(index); }
  static QByteArray ParaStyleId(int index) { return "KestrinPara" + QByteArray::number(index); }

  // Writes the full look of a text style. It serves the document defaults, the character styles
  // and the default text of paragraph styles, while runs in the body only name a style.
  void RunProperties(tinyxml2::XMLPrinter& p, const RichTextStyle& style) const {
    p.OpenElement("w:rPr");
    p.OpenElement("w:rFonts");
    const QByteArray font = style.fontName.toUtf8();
    p.PushAttribute("w:ascii", font.constData());
    p.PushAttribute("w:hAnsi", font.constData());
    p.PushAttribute("w:cs", font.constData());
    p.CloseElement();
    const auto toggle = [&](const char* name, bool on) {
      // Leaving the element out means off, so nothing is written for a style without it.
      if (!on) return;
      p.OpenElement(name);
      p.CloseElement();
    };
    toggle("w:b", style.bold);
    toggle("w:i", style.italic);
    toggle("w:strike", style.strikeOut);
    if (style.underline) {
      p.OpenElement("w:u");
      p.PushAttribute("w:val", "single");
      p.CloseElement();
    }
    if (style.color.isValid()) {
      p.OpenElement("w:color");
      // QColor gives "#ff8000" where Word wants "FF8000", hence the dropped first character and
      // the upper case.
      p.PushAttribute("w:val", style.color.name().mid(1).toUpper().toUtf8().constData());
      p.CloseElement();
    }
    p.OpenElement("w:sz");
    // Word counts font sizes in half points, so a doubled size of 24 is 12 points. The floor of 2
    // keeps zero or negative sizes at one point.
    p.PushAttribute("w:val", std::max(2, style.sizeDoubled));
    p.CloseElement();
    // A fully transparent background would otherwise come out as a solid fill, since the six-digit
    // colour carries no alpha.
    if (style.backgroundColor.isValid() && style.backgroundColor.alpha() > 0) {
      p.OpenElement("w:shd");
      p.PushAttribute("w:val", "clear");
      p.PushAttribute("w:color", "auto");
      p.PushAttribute("w:fill", style.backgroundColor.name().mid(1).toUpper().toUtf8().constData());
      p.CloseElement();
    }
    if (style.verticalShift != 0) {
      p.OpenElement("w:vertAlign");
      // Only the sign of the shift survives; its amount is left to Word.
      p.PushAttribute("w:val", style.verticalShift > 0 ? "superscript" : "subscript");
      p.CloseElement();
    }
    p.CloseElement();
  }

  // Writes line and paragraph spacing, or nothing when it is all default (no space around, 100
  // percent). Styles puts it in the style and Block on the paragraph itself.
  static void ParagraphLook(tinyxml2::XMLPrinter& p, const RichParaStyle& style) {
    if (style.spaceBefore || style.spaceAfter || style.lineSpacing != 100) {
      p.OpenElement("w:spacing");
      p.PushAttribute("w:before", style.spaceBefore * kTwipsPerPixel);
      p.PushAttribute("w:after", style.spaceAfter * kTwipsPerPixel);
      // With the rule "auto" Word reads this in 240ths of a line. Multiplying first keeps the
      // percentage: from 240, 115 percent gives 276, whereas dividing first would give 240.
      p.PushAttribute("w:line", kSingleLineTwips * style.lineSpacing / 100);
      p.PushAttribute("w:lineRule", "auto");
      p.CloseElement();
    }
  }

  static void OutlineLevel(tinyxml2::XMLPrinter& p, const RichParaStyle& style) {
    if (style.outlineLevel <= 0) return;
    p.OpenElement("w:outlineLvl");
    // The editor counts levels from 1 and Word from 0: level 1 becomes 0, and 12 is held to 9 and
    // becomes 8. Zero or less has already returned as body text.
    p.PushAttribute("w:val", std::min(style.outlineLevel, 9) - 1);
    p.CloseElement();
  }

  static const char* Justification(Qt::Alignment alignment) {
    // The flags may carry a vertical part too, so single bits are tested; with none of these set
    // the text goes left.
    if (alignment & Qt::AlignHCenter) return "center";
    if (alignment & Qt::AlignRight) return "right";
    if (alignment & Qt::AlignJustify) return "both";
    return "left";
  }

  // Word compares style names without regard to case, so they are recorded in lower case. With
  // "Heading" taken, "heading" becomes "heading 2" and a further one "heading 3". The insert in
  // the loop condition both tests and reserves the name.
  QString UniqueName(const QString& wanted, const QString& fallback) {
    QString name = wanted.trimmed().isEmpty() ? fallback : wanted.trimmed();
    QString candidate = name;
    for (int n = 2; !styleNames_.insert(candidate.toLower()).second; ++n)
      candidate = QStringLiteral("%1 %2").arg(name).arg(n);
    return candidate;
  }

  // Runs once, from Finish, after the last document: it adds to styleNames_, so a second run would
  // number the names anew.
  QByteArray Styles() {
    tinyxml2::XMLPrinter p(nullptr, true);
    Declaration(p);
    p.OpenElement("w:styles");
    p.PushAttribute("xmlns:w", kMainNamespace);
    p.OpenElement("w:docDefaults");
    p.OpenElement("w:rPrDefault");
    // Text style 0 becomes the default look, which is why Fragment names no style for runs that
    // use it.
    RunProperties(p, normal_);
    p.CloseElement();
    p.CloseElement();
    p.OpenElement("w:style");
    p.PushAttribute("w:type", "paragraph");
    p.PushAttribute("w:default", "1");
    p.PushAttribute("w:styleId", "Normal");
    p.OpenElement("w:name");
    p.PushAttribute("w:val", "Normal");
    p.CloseElement();
    p.CloseElement();
    // Reserved for the built-in style above, so a custom style of that name becomes "Normal 2".
    styleNames_.insert(QStringLiteral("normal"));
    for (const auto& [index, used] : paraStyles_) {
      const RichParaStyle& style = used.style;
      p.OpenElement("w:style");
      p.PushAttribute("w:type", "paragraph");
      p.PushAttribute("w:customStyle", "1");
      p.PushAttribute("w:styleId", ParaStyleId(index).constData());
      p.OpenElement("w:name");
      p.PushAttribute(
          "w:val",
          UniqueName(style.name, QStringLiteral("Paragraph %1").arg(index)).toUtf8().constData());
      p.CloseElement();
      p.OpenElement("w:basedOn");
      p.PushAttribute("w:val", "Normal");
      p.CloseElement();
      p.OpenElement("w:pPr");
      ParagraphLook(p, style);
      OutlineLevel(p, style);
      p.CloseElement();
      // Without a default text style of its own the paragraph style writes no run properties and
      // takes the document defaults.
      if (style.defaultTextStyle >= 0) RunProperties(p, used.text);
      p.CloseElement();
    }
    for (const auto& [index, style] : textStyles_) {
      p.OpenElement("w:style");
      p.PushAttribute("w:type", "character");
      p.PushAttribute("w:customStyle", "1");
      p.PushAttribute("w:styleId", TextStyleId(index).constData());
      p.OpenElement("w:name");
      // The suffix keeps a character style apart from a paragraph style of the same name. An empty
      // name is passed on empty, because with the suffix it would become "Text" and the numbered
      // fallback would not be used.
      p.PushAttribute(
          "w:val",
          UniqueName(style.name.isEmpty() ? QString() : style.name + QStringLiteral(" Text"),
                     QStringLiteral("Text %1").arg(index))
              .toUtf8()
              .constData());
      p.CloseElement();
      RunProperties(p, style);
      p.CloseElement();
    }
    p.CloseElement();
    return p.CStr();
  }

  QByteArray Numbering() const {
    tinyxml2::XMLPrinter p(nullptr, true);
    Declaration(p);
    p.OpenElement("w:numbering");
    p.PushAttribute("xmlns:w", kMainNamespace);
    // There are two shared definitions, bullets and numbers, and each list is a w:num pointing at
    // one. The schema wants these before the first w:num.
    for (const int abstract : {kBulletAbstract, kDecimalAbstract}) {
      const bool bullet = abstract == kBulletAbstract;
      p.OpenElement("w:abstractNum");
      p.PushAttribute("w:abstractNumId", abstract);
      p.OpenElement("w:multiLevelType");
      p.PushAttribute("w:val", "hybridMultilevel");
      p.CloseElement();
      // Word has nine list levels, the same range Block clamps to.
      for (int level = 0; level < 9; ++level) {
        p.OpenElement("w:lvl");
        p.PushAttribute("w:ilvl", level);
        p.OpenElement("w:start");
        p.PushAttribute("w:val", 1);
        p.CloseElement();
        p.OpenElement("w:numFmt");
        p.PushAttribute("w:val", bullet ? "bullet" : "decimal");
        p.CloseElement();
        p.OpenElement("w:lvlText");
        // The bullet is U+2022 in UTF-8. For numbers QString replaces only the inner %1, so level
        // 0 yields "%1." and level 2 "%3.", which are Word's own placeholders for the count at
        // that level.
        p.PushAttribute("w:val", bullet
                                     ? "\xE2\x80\xA2"
                                     : QStringLiteral("%%1.").arg(level + 1).toUtf8().constData());
        p.CloseElement();
        p.OpenElement("w:lvlJc");
        p.PushAttribute("w:val", "left");
        p.CloseElement();
        p.OpenElement("w:pPr");
        p.OpenElement("w:ind");
        p.PushAttribute("w:left", kListIndentTwips * (level + 1));
        p.PushAttribute("w:hanging", kListIndentTwips);
        p.CloseElement();
        p.CloseElement();
        p.CloseElement();
      }
      p.CloseElement();
    }
    for (const auto& [id, abstract] : numbers_) {
      p.OpenElement("w:num");
      p.PushAttribute("w:numId", id);
      p.OpenElement("w:abstractNumId");
      p.PushAttribute("w:val", abstract);
      p.CloseElement();
      // Lists that share a definition would otherwise carry on one count, the second starting
      // where the first ended. Bullets have no count to restart.
      if (abstract == kDecimalAbstract) {
        // Every decimal list counts from one.
        p.OpenElement("w:lvlOverride");
        p.PushAttribute("w:ilvl", 0);
        p.OpenElement("w:startOverride");
        p.PushAttribute("w:val", 1);
        p.CloseElement();
        p.CloseElement();
      }
      p.CloseElement();
    }
    p.CloseElement();
    return p.CStr();
  }

  // Page size and margins come from the first document's layout, or from the defaults when it has
  // none.
  void Section(tinyxml2::XMLPrinter& p) const {
    double width = kDefaultPageWidth, height = kDefaultPageHeight;
    RichPageLayout margins{width, kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    if (const auto& layout = layout_) {
      margins = *layout;
      width = layout->pageWidth;
      // The layout gives no height, so it follows from the width: 216 gives 279, anything else
      // 297. The fuzzy comparison allows for rounding in the stored number.
      height = qFuzzyCompare(width, kLetterWidth) ? kLetterHeight : kDefaultPageHeight;
    }
    p.OpenElement("w:sectPr");
    p.OpenElement("w:pgSz");
    p.PushAttribute("w:w", Twips(width).constData());
    p.PushAttribute("w:h", Twips(height).constData());
    p.CloseElement();
    p.OpenElement("w:pgMar");
    p.PushAttribute("w:top", Twips(margins.topMargin).constData());
    p.PushAttribute("w:right", Twips(margins.rightMargin).constData());
    p.PushAttribute("w:bottom", Twips(margins.bottomMargin).constData());
    p.PushAttribute("w:left", Twips(margins.leftMargin).constData());
    p.PushAttribute("w:header", "720");
    p.PushAttribute("w:footer", "720");
    p.PushAttribute("w:gutter", "0");
    p.CloseElement();
    p.CloseElement();
  }

  // Walks the children in order, a frame or a block at each step. Tables are written; other frames
  // are passed over with their contents.
  void Frame(tinyxml2::XMLPrinter& p, QTextFrame::iterator it) {
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* frame = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) Table(p, table);
        continue;
      }
      Block(p, it.currentBlock());
    }
  }

  void Table(tinyxml2::XMLPrinter& p, QTextTable* table) {
    p.OpenElement("w:tbl");
    p.OpenElement("w:tblPr");
    p.OpenElement("w:tblW");
    p.PushAttribute("w:w", kTableWidthPercent);
    p.PushAttribute("w:type", "pct");
    p.CloseElement();
    p.OpenElement("w:tblBorders");
    for (const char* side : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
      p.OpenElement(side);
      p.PushAttribute("w:val", "single");
      // Border widths are in eighths of a point, so 4 is half a point.
      p.PushAttribute("w:sz", 4);
      p.PushAttribute("w:space", 0);
      p.PushAttribute("w:color", "auto");
      p.CloseElement();
    }
    p.CloseElement();
    p.CloseElement();
    p.OpenElement("w:tblGrid");
    // At least one, so that the division below is sound.
    const int columns = std::max(1, table->columns());
    for (int c = 0; c < columns; ++c) {
      p.OpenElement("w:gridCol");
      // The 9000 is a nominal total shared out evenly, four columns getting 2250 each; the width
      // in percent above sets the table's real size.
      p.PushAttribute("w:w", 9000 / columns);
      p.CloseElement();
    }
    p.CloseElement();
    for (int r = 0; r < table->rows(); ++r) {
      p.OpenElement("w:tr");
      for (int c = 0; c < table->columns(); ++c) {
        // For a spanned position Qt returns the cell that covers it, so cell.row() and
        // cell.column() tell where that cell begins.
        const QTextTableCell cell = table->cellAt(r, c);
        if (cell.column() != c) continue;  // covered by a spanned cell to its left
        p.OpenElement("w:tc");
        p.OpenElement("w:tcPr");
        if (cell.columnSpan() > 1) {
          p.OpenElement("w:gridSpan");
          p.PushAttribute("w:val", cell.columnSpan());
          p.CloseElement();
        }
        // Word repeats a tall cell in each row it covers. A cell at row 1 spanning two rows is
        // written with "restart" in row 1 and a bare w:vMerge in row 2.
        if (cell.rowSpan() > 1 || cell.row() != r) {
          p.OpenElement("w:vMerge");
          if (cell.row() == r) p.PushAttribute("w:val", "restart");
          p.CloseElement();
        }
        p.CloseElement();
        bool endsWithParagraph = false;
        // The text belongs to the row where the cell begins; in the rows below, the continued cell
        // stays empty.
        if (cell.row() == r) {
          // A cell whose range ends before its nested table's leaves its iterator past the
          // cell for good: the walk stops at the first block that is no block.
          for (auto it = cell.begin();
               !it.atEnd() && (it.currentFrame() || it.currentBlock().isValid()); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
              if (auto* nested = qobject_cast<QTextTable*>(frame)) Table(p, nested);
              // A nested table after the last paragraph makes another one necessary.
              endsWithParagraph = false;
              continue;
            }
            Block(p, it.currentBlock());
            endsWithParagraph = true;
          }
        }
        // A cell ends with a paragraph.
        if (!endsWithParagraph) {
          // Continued cells and cells ending in a nested table get an empty one; Word reports a
          // file as damaged without it.
          p.OpenElement("w:p");
          p.CloseElement();
        }
        p.CloseElement();
      }
      p.CloseElement();
    }
    p.CloseElement();
  }

  // Gives each list of the current document one number, so its items count together; the first
  // item met creates it.
  int ListNumber(QTextList* list) {
    const auto found = listNumbers_.find(list);
    if (found != listNumbers_.end()) return found->second;
    // Styles other than the three bullet shapes, letters and Roman numerals included, are written
    // as decimal.
    const bool decimal = list->format().style() != QTextListFormat::ListDisc &&
                         list->format().style() != QTextListFormat::ListCircle &&
                         list->format().style() != QTextListFormat::ListSquare;
    // numbers_ is kept from document to document, so ids run on and two documents' lists stay
    // apart. They start at 1 because 0 means "no list" to Word.
    const int id = int(numbers_.size()) + 1;
    numbers_.emplace_back(id, decimal ? kDecimalAbstract : kBulletAbstract);
    listNumbers_[list] = id;
    return id;
  }

  void Block(tinyxml2::XMLPrinter& p, const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    // A block without the property gives 0, the default paragraph style. It is not named in the
    // body, so Word falls back on "Normal".
    const int paraIndex = format.intProperty(kParaStyleProperty);
    const RichParaStyle& style = doc_->Styles().ParaStyle(paraIndex);
    // The first definition met under an index is the one kept for the styles part.
    if (paraIndex != 0 && !paraStyles_.count(paraIndex))
      paraStyles_.emplace(
          paraIndex, UsedParaStyle{style, style.defaultTextStyle >= 0
                                              ? doc_->Styles().TextStyle(style.defaultTextStyle)
                                              : RichTextStyle()});
    p.OpenElement("w:p");
    // The schema fixes the order of the children: style, numbering, border, spacing, indent,
    // alignment, outline level. Anything new has to go in its proper place.
    p.OpenElement("w:pPr");
    if (paraIndex != 0) {
      p.OpenElement("w:pStyle");
      p.PushAttribute("w:val", ParaStyleId(paraIndex).constData());
      p.CloseElement();
    }
    QTextList* list = block.textList();
    if (list) {
      p.OpenElement("w:numPr");
      p.OpenElement("w:ilvl");
      // Qt counts list indents from 1 and Word levels from 0: 1 becomes 0, 12 becomes 8, and 0
      // stays 0.
      p.PushAttribute("w:val", std::clamp(list->format().indent() - 1, 0, 8));
      p.CloseElement();
      p.OpenElement("w:numId");
      p.PushAttribute("w:val", ListNumber(list));
      p.CloseElement();
      p.CloseElement();
    }
    // A horizontal line is a paragraph with only a bottom border, six eighths of a point thick.
    if (format.hasProperty(kHorizontalLineProperty)) {
      p.OpenElement("w:pBdr");
      p.OpenElement("w:bottom");
      p.PushAttribute("w:val", "single");
      p.PushAttribute("w:sz", 6);
      p.PushAttribute("w:space", 1);
      p.PushAttribute("w:color", "auto");
      p.CloseElement();
      p.CloseElement();
    }
    // Style 0 has no entry in the styles part, so its spacing can only be given here; for the
    // others it repeats what the style says.
    ParagraphLook(p, style);
    // A direct indent replaces the one from the numbering level, so the level's share is added
    // back in. At list indent 2 the left side is 720 plus the paragraph's own. The first-line
    // indent is not used, as the marker hangs there.
    if (list && (style.leftIndent || style.rightIndent)) {
      // The paragraph's own indent comes on top of its list level's, as the editor lays it out.
      const int level = std::clamp(list->format().indent() - 1, 0, 8);
      p.OpenElement("w:ind");
      p.PushAttribute("w:left", kListIndentTwips * (level + 1) + style.leftIndent * kTwipsPerPixel);
      p.PushAttribute("w:right", style.rightIndent * kTwipsPerPixel);
      p.PushAttribute("w:hanging", kListIndentTwips);
      p.CloseElement();
    } else if (!list && (style.firstIndent || style.leftIndent || style.rightIndent)) {
      p.OpenElement("w:ind");
      p.PushAttribute("w:left", style.leftIndent * kTwipsPerPixel);
      p.PushAttribute("w:right", style.rightIndent * kTwipsPerPixel);
      // Word has separate attributes for the two directions and takes no negative values: 20
      // pixels become a first-line indent, -20 a hanging one of 20.
      if (style.firstIndent >= 0)
        p.PushAttribute("w:firstLine", style.firstIndent * kTwipsPerPixel);
      else
        p.PushAttribute("w:hanging", -style.firstIndent * kTwipsPerPixel);
      p.CloseElement();
    }
    p.OpenElement("w:jc");
    p.PushAttribute("w:val", Justification(style.alignment));
    p.CloseElement();
    OutlineLevel(p, style);
    p.CloseElement();
    // The break is a run ahead of the text, so the paragraph's words land on the new page.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
      p.OpenElement("w:r");
      p.OpenElement("w:br");
      p.PushAttribute("w:type", "page");
      p.CloseElement();
      p.CloseElement();
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) Fragment(p, it.fragment());
    p.CloseElement();
  }

  // Returns the relationship id for a target, adding one at first sight: the first target gets
  // index 0 and "rIdLink1". A target met again shares its id, even across documents.
  QString LinkId(const QString& target) {
    const auto [found, added] = linkIndexes_.try_emplace(target, links_.size());
    if (added) links_.push_back({QStringLiteral("rIdLink%1").arg(links_.size() + 1), target});
    return links_[found->second].id;
  }

  void Fragment(tinyxml2::XMLPrinter& p, const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    const QString tag = format.anchorHref();
    // The handler may turn the editor's link into another target. An empty answer drops the link
    // but keeps its text.
    const QString target = tag.isEmpty()              ? QString()
                           : handlers_.writeHyperlink ? handlers_.writeHyperlink(tag)
                                                      : tag;
    if (!target.isEmpty()) {
      p.OpenElement("w:hyperlink");
      p.PushAttribute("r:id", LinkId(target).toUtf8().constData());
    }
    if (format.isImageFormat()) {
      // Qt joins neighbouring images of equal format into one fragment with one mark each, so its
      // length is the number of pictures.
      for (int i = 0; i < fragment.length(); ++i) Picture(p, format.toImageFormat());
    } else {
      const int textIndex = format.intProperty(kTextStyleProperty);
      // Copied at first sight, like the paragraph styles, for the styles part written later.
      if (textIndex != 0 && !textStyles_.count(textIndex))
        textStyles_.emplace(textIndex, doc_->Styles().TextStyle(textIndex));
      p.OpenElement("w:r");
      if (textIndex != 0) {
        p.OpenElement("w:rPr");
        p.OpenElement("w:rStyle");
        p.PushAttribute("w:val", TextStyleId(textIndex).constData());
        p.CloseElement();
        p.CloseElement();
      }
      QString run;
      // Ends the text gathered so far. A tab or break is an element beside w:t, so "a<tab>b" comes
      // out as w:t, w:tab, w:t. Empty text is skipped.
      const auto flush = [&] {
        if (run.isEmpty()) return;
        p.OpenElement("w:t");
        // Without this Word strips spaces at the ends of the text, and words in neighbouring runs
        // would join.
        p.PushAttribute("xml:space", "preserve");
        p.PushText(run.toUtf8().constData());
        p.CloseElement();
        run.clear();
      };
      for (const QChar c : fragment.text()) {
        const char16_t u = c.unicode();
        // U+2028 is Qt's line break within a paragraph; it becomes a break in the same paragraph,
        // not a new one.
        if (u == 0x2028 || u == '\t') {
          flush();
          p.OpenElement(u == '\t' ? "w:tab" : "w:br");
          p.CloseElement();
        } else if (u == 0xFFFC || (u < 0x20)) {
          // Object marks and control characters have no place in Word's text.
        } else {
          // Both halves of a surrogate pair are added before the conversion to UTF-8, so
          // characters beyond the basic plane stay whole.
          run += c;
        }
      }
      flush();
      p.CloseElement();
    }
    if (!target.isEmpty()) p.CloseElement();
  }

  // Stores the picture's bytes if they are new and writes an inline drawing that points to them.
  void Picture(tinyxml2::XMLPrinter& p, const QTextImageFormat& format) {
    QByteArray bytes = format.property(kPictureBytesProperty).toByteArray();
    QString kind = format.stringProperty(kPictureKindProperty);
    const QImage image = doc_->Document()
                             .resource(QTextDocument::ImageResource, QUrl(format.name()))
                             .value<QImage>();
    // PNG and JPEG bytes go in unchanged, without loss. With other kinds or no bytes the
    // document's image is encoded as PNG, and if that is absent too, nothing is drawn.
    if (bytes.isEmpty() || (kind != QLatin1String("png") && kind != QLatin1String("jpeg"))) {
      if (image.isNull()) return;
      bytes.clear();
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "PNG");
      kind = QStringLiteral("png");
    }
    // The same picture (every to-do box of a kind) is stored once and drawn where it stands.
    const QByteArray key =
        kind.toLatin1() + ':' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    // The place a new picture will take, replaced below when the same content is already stored.
    size_t index = media_.size();
    if (const auto stored = mediaByContent_.find(key); stored != mediaByContent_.end()) {
      index = stored->second;
    } else {
      // The extension matters: the content types part tells the picture's type by it.
      media_.push_back(QStringLiteral("image%1.%2").arg(index + 1).arg(kind));
      mediaByContent_[key] = index;
      // A failure is only noted here; Append reports it when the walk ends.
      ok_ = ok_ && store_->AddMedia(media_.back(), bytes);
    }
    // Every drawing has an id of its own.
    const QByteArray drawing = QByteArray::number(qulonglong(++drawings_));
    const QString description = format.stringProperty(kPictureAltProperty);
    // A size set in the format wins over the image's own pixels. The multiplication is done in 64
    // bits, as the units are very small and large pictures would overflow an int.
    const qint64 width = qint64(format.width() > 0 ? format.width() : image.width()) * kEmuPerPixel;
    const qint64 height =
        qint64(format.height() > 0 ? format.height() : image.height()) * kEmuPerPixel;
    // At least one pixel, for when neither the format nor the image gives a size.
    const QByteArray cx = QByteArray::number(std::max<qint64>(width, kEmuPerPixel));
    const QByteArray cy = QByteArray::number(std::max<qint64>(height, kEmuPerPixel));
    p.OpenElement("w:r");
    p.OpenElement("w:drawing");
    p.OpenElement("wp:inline");
    p.PushAttribute("distT", 0);
    p.PushAttribute("distB", 0);
    p.PushAttribute("distL", 0);
    p.PushAttribute("distR", 0);
    p.OpenElement("wp:extent");
    // The same extent is repeated in the shape's transform below; the two should stay equal.
    p.PushAttribute("cx", cx.constData());
    p.PushAttribute("cy", cy.constData());
    p.CloseElement();
    p.OpenElement("wp:docPr");
    p.PushAttribute("id", drawing.constData());
    p.PushAttribute("name", ("Picture " + drawing).constData());
    if (!description.isEmpty()) p.PushAttribute("descr", description.toUtf8().constData());
    p.CloseElement();
    p.OpenElement("a:graphic");
    p.OpenElement("a:graphicData");
    p.PushAttribute("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
    p.OpenElement("pic:pic");
    p.OpenElement("pic:nvPicPr");
    p.OpenElement("pic:cNvPr");
    p.PushAttribute("id", drawing.constData());
    p.PushAttribute("name", media_[index].toUtf8().constData());
    if (!description.isEmpty()) p.PushAttribute("descr", description.toUtf8().constData());
    p.CloseElement();
    p.OpenElement("pic:cNvPicPr");
    p.CloseElement();
    p.CloseElement();
    p.OpenElement("pic:blipFill");
    p.OpenElement("a:blip");
    // Ties the drawing to the stored file through the relationships part; repeated pictures share
    // this id while their drawing ids differ.
    p.PushAttribute("r:embed", PictureId(index).toUtf8().constData());
    p.CloseElement();
    // Scales the image to fill the extent, whatever its own pixel size.
    p.OpenElement("a:stretch");
    p.OpenElement("a:fillRect");
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.OpenElement("pic:spPr");
    p.OpenElement("a:xfrm");
    p.OpenElement("a:off");
    p.PushAttribute("x", 0);
    p.PushAttribute("y", 0);
    p.CloseElement();
    p.OpenElement("a:ext");
    p.PushAttribute("cx", cx.constData());
    p.PushAttribute("cy", cy.constData());
    p.CloseElement();
    p.CloseElement();
    p.OpenElement("a:prstGeom");
    p.PushAttribute("prst", "rect");
    p.OpenElement("a:avLst");
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
    p.CloseElement();
  }

  // The body's children stand two levels in.
  static constexpr int kBodyDepth = 2;
  // The ids of the two shared definitions in Numbering; they also serve as the kind of list in
  // numbers_.
  static constexpr int kBulletAbstract = 1;
  static constexpr int kDecimalAbstract = 2;

  const RichWriteHandlers handlers_;
  // Must live until the archive is closed, since a folder store's files vanish with it.
  std::unique_ptr<PartStore> store_;
  // The document being appended.
  const RichDoc* doc_ = nullptr;
  bool started_ = false;
  // Cleared by the first failed write or picture and not set again.
  bool ok_ = true;
  RichTextStyle normal_;
  std::optional<RichPageLayout> layout_;
  // The styles met, as their sheet held them when first met.
  std::map<int, RichTextStyle> textStyles_;
  std::map<int, UsedParaStyle> paraStyles_;
  // The names given out so far, in lower case; filled while Styles runs.
  std::set<QString> styleNames_;
  // In order of first use; linkIndexes_ maps a target to its place here.
  std::vector<Link> links_;
  std::unordered_map<QString, size_t> linkIndexes_;
  // File names without a folder; the place in this list gives PictureId its number.
  std::vector<QString> media_;
  // Kind and digest of each stored picture's bytes → its place in media_.
  std::map<QByteArray, size_t> mediaByContent_;
  size_t drawings_ = 0;
  // The keys are bare pointers, meaningful only while their document is being appended.
  std::map<QTextList*, int> listNumbers_;
  // List number and definition for each list of the stream, in order; its size yields the next
  // number.
  std::vector<std::pair<int, int>> numbers_;
};

}  // namespace

DocxStreamWriter::DocxStreamWriter(RichWriteHandlers handlers) {
  auto store = std::make_unique<FolderStore>();
  // Read before the store is moved into the writer; afterwards this pointer is empty.
  valid_ = store->IsValid();
  impl_ = std::make_unique<DocxWriter>(std::move(handlers), std::move(store));
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
DocxStreamWriter::~DocxStreamWriter() = default;

bool DocxStreamWriter::Append(const RichDoc& doc) { return valid_ && impl_->Append(doc); }

bool DocxStreamWriter::Finish(const QString& path) {
  if (!valid_) return false;
  // For a stream the body and the pictures are paths into the folder that impl_ keeps, so impl_
  // must not be released before packing is done.
  const std::vector<Part> parts = impl_->Finish();
  if (parts.empty()) return false;
  int error = 0;
  // The archive is written beside the file and replaces it only when it closes complete.
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  return archive && PackInto(archive, parts);
}

// The same writer over a memory store, for a single document; an empty array means it failed.
QByteArray WriteDocx(const RichDoc& doc, const RichWriteHandlers& handlers) {
  DocxWriter writer(handlers, std::make_unique<MemoryStore>());
  if (!writer.Append(doc)) return QByteArray();
  const std::vector<Part> parts = writer.Finish();
  return parts.empty() ? QByteArray() : PackInMemory(parts);
}

}  // namespace Kestrin
