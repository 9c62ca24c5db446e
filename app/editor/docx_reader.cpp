/*
 * Reads a DOCX package, a zip of XML parts, and feeds its content to a RichDocBuilder. ReadDocx
 * opens the package; DocxReader::Run finds the main part, loads relationships, styles and
 * numbering, then walks the body in document order. Blocks takes paragraphs and tables, Inline the
 * links and wrappers, and Run the text, fields, breaks and pictures. The supporting parts come
 * before the walk because looks, links and pictures are resolved from them on the way. Parts are
 * unpacked through Package, which counts them against one budget.
 */
#include "editor/docx_reader.h"

#include <zip.h>

#include <tinyxml2.h>
#include <QDir>
#include <QRegularExpression>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "editor/document_units.h"
#include "editor/rich_doc_builder.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// What one reading unpacks at most, counted as the parts unpack, whatever their headers say: the
// main document part (the note's text; a larger one makes a note the editor cannot show), and all
// parts together, a picture counted each time it is placed.
constexpr qint64 kMaxDocumentPartBytes = qint64{16} << 20;
constexpr qint64 kMaxUnpackedBytes = qint64{256} << 20;
// Also the most that is unpacked past a limit before Unpack notices and stops.
constexpr qint64 kUnpackBlock = 65536;

// One deleter for both handle types. zip_discard closes the archive without writing anything back.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

zip_t* OpenZip(const QByteArray& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_t* archive = nullptr;
  // The 0 leaves the buffer with the caller. The archive reads from it in place, so the bytes must
  // outlive the archive.
  zip_source_t* source = zip_source_buffer_create(bytes.constData(), bytes.size(), 0, &error);
  if (source) {
    archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // The archive takes over the source only when it opens; after a failure the source still has
    // to be freed here.
    if (!archive) zip_source_free(source);
  }
  zip_error_fini(&error);
  return archive;
}

// Unpacks the entry block by block into out (when given), stopping once more than limit bytes
// came. The count unpacked, limit + 1 when it went beyond, -1 when the entry cannot be read.
qint64 Unpack(zip_t* archive, zip_uint64_t index, qint64 limit, QByteArray* out) {
  // Owning the handle here closes the entry on each of the returns below.
  const std::unique_ptr<zip_file_t, ZipCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) return -1;
  QByteArray block(kUnpackBlock, Qt::Uninitialized);
  qint64 total = 0;
  zip_int64_t read = 0;
  while ((read = zip_fread(file.get(), block.data(), kUnpackBlock)) > 0) {
    total += read;
    // Checked before appending, so out never holds more than limit bytes. With a limit of 100,000,
    // the first 65,536 bytes are kept, a full second block makes 131,072 and the answer is
    // 100,001.
    if (total > limit) return limit + 1;
    if (out) out->append(block.constData(), qsizetype(read));
  }
  return read < 0 ? -1 : total;
}

// The package's parts by name.
class Package {
 public:
  explicit Package(const QByteArray& bytes) : archive_(OpenZip(bytes)) {}
  bool IsOpen() const { return archive_ != nullptr; }
  // Whether a part went beyond its limit or the budget: the document is refused for its size.
  bool IsTooLarge() const { return tooLarge_; }

  std::optional<QByteArray> Part(const QString& name, qint64 limit = kMaxUnpackedBytes) {
    // Once a part was too large, later requests are refused without unpacking, so the rest of the
    // walk costs little.
    if (!archive_ || tooLarge_) return std::nullopt;
    // Targets inside a package may be absolute, as "/word/document.xml", while the zip entry has
    // no leading slash.
    const QByteArray path = name.startsWith('/') ? name.mid(1).toUtf8() : name.toUtf8();
    const zip_int64_t index = zip_name_locate(archive_.get(), path.constData(), ZIP_FL_NOCASE);
    if (index < 0) return std::nullopt;
    // The smaller of the part's own limit and what is left: after 250 MiB a part may still bring 6
    // MiB.
    const qint64 allowed = std::min(limit, kMaxUnpackedBytes - unpacked_);
    QByteArray out;
    const qint64 read = Unpack(archive_.get(), zip_uint64_t(index), allowed, &out);
    if (read < 0) return std::nullopt;
    // Missing and unreadable parts give nullopt as well; the flag is what tells a refusal for size
    // from those.
    if (read > allowed) {
      tooLarge_ = true;
      return std::nullopt;
    }
    unpacked_ += read;
    return out;
  }

 private:
  std::unique_ptr<zip_t, ZipCloser> archive_;
  qint64 unpacked_ = 0;
  bool tooLarge_ = false;
};

// The local name of an element ("w:p" gives "p").
const char* Local(const XMLElement* e) {
  const char* name = e->Name();
  const char* colon = std::strchr(name, ':');
  return colon ? colon + 1 : name;
}

// Comparing local names accepts whatever prefix the file binds to a namespace.
bool Is(const XMLElement* e, const char* local) { return std::strcmp(Local(e), local) == 0; }

// The first child with the local name.
const XMLElement* Child(const XMLElement* e, const char* local) {
  // A null element gives null, so lookups can be nested without checking each step, as in
  // Child(Child(defaults, "rPrDefault"), "rPr").
  if (!e) return nullptr;
  for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    if (Is(c, local)) return c;
  return nullptr;
}

// An attribute by local name, whatever its prefix.
const char* Attr(const XMLElement* e, const char* local) {
  if (!e) return nullptr;
  for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) {
    const char* name = a->Name();
    const char* colon = std::strchr(name, ':');
    if (std::strcmp(colon ? colon + 1 : name, local) == 0) return a->Value();
  }
  return nullptr;
}

// A missing and an empty attribute look the same here. Code that must tell them apart asks Attr.
QString AttrText(const XMLElement* e, const char* local) {
  const char* value = Attr(e, local);
  return value ? QString::fromUtf8(value) : QString();
}

// The fallback serves a missing attribute and a text that is no whole number alike.
int AttrInt(const XMLElement* e, const char* local, int fallback = 0) {
  bool ok = false;
  const int value = AttrText(e, local).toInt(&ok);
  return ok ? value : fallback;
}

// An on-off property: present and not "0", "false" or "off".
std::optional<bool> Toggle(const XMLElement* props, const char* local) {
  const XMLElement* e = Child(props, local);
  // Absent is not the same as off: nullopt keeps the inherited value, while an explicit "0" can
  // switch an inherited bold off. An element without "val" counts as on.
  if (!e) return std::nullopt;
  const QString value = AttrText(e, "val");
  return !(value == QLatin1String("0") || value == QLatin1String("false") ||
           value == QLatin1String("off"));
}

QColor HighlightColor(const QString& name) {
  static const std::map<QString, QColor> colors{
      {"yellow", QColor(255, 255, 0)},     {"green", QColor(0, 255, 0)},
      {"cyan", QColor(0, 255, 255)},       {"magenta", QColor(255, 0, 255)},
      {"blue", QColor(0, 0, 255)},         {"red", QColor(255, 0, 0)},
      {"darkBlue", QColor(0, 0, 128)},     {"darkCyan", QColor(0, 128, 128)},
      {"darkGreen", QColor(0, 128, 0)},    {"darkMagenta", QColor(128, 0, 128)},
      {"darkRed", QColor(128, 0, 0)},      {"darkYellow", QColor(128, 128, 0)},
      {"darkGray", QColor(128, 128, 128)}, {"lightGray", QColor(192, 192, 192)},
      {"black", QColor(0, 0, 0)},          {"white", QColor(255, 255, 255)}};
  const auto found = colors.find(name);
  // An unknown name, "none" among them, gives an invalid colour.
  return found == colors.end() ? QColor() : found->second;
}

// Lays one set of run properties over a look and leaves alone what the set does not mention.
// Callers apply the sets from the most general to the most specific, so the last one that speaks
// wins.
void ApplyRunProperties(const XMLElement* rPr, RichTextStyle& look) {
  if (!rPr) return;
  if (const XMLElement* fonts = Child(rPr, "rFonts")) {
    // "hAnsi" is asked just when "ascii" is missing or empty; with neither, the inherited font
    // stays.
    const QString ascii = AttrText(fonts, "ascii");
    if (!ascii.isEmpty())
      look.fontName = ascii;
    else if (const QString hAnsi = AttrText(fonts, "hAnsi"); !hAnsi.isEmpty())
      look.fontName = hAnsi;
  }
  if (auto b = Toggle(rPr, "b")) look.bold = *b;
  if (auto i = Toggle(rPr, "i")) look.italic = *i;
  if (auto s = Toggle(rPr, "strike")) look.strikeOut = *s;
  // Double strike can turn the strike-out on, but its off value does not cancel a single one.
  if (auto s = Toggle(rPr, "dstrike"); s && *s) look.strikeOut = true;
  if (const XMLElement* u = Child(rPr, "u"))
    look.underline = AttrText(u, "val") != QLatin1String("none");
  if (const XMLElement* v = Child(rPr, "vertAlign")) {
    // A value that is neither of the two, such as "baseline", puts an inherited shift back to 0.
    const QString value = AttrText(v, "val");
    look.verticalShift = value == QLatin1String("superscript") ? 25
                         : value == QLatin1String("subscript") ? -25
                                                               : 0;
  }
  if (const XMLElement* sz = Child(rPr, "sz")) {
    // The file counts in half points, as sizeDoubled does: 24 is 12 points. Zero or an unreadable
    // size keeps the inherited one; the clamp holds the rest between 1 and 1,638 points.
    const int halfPoints = AttrInt(sz, "val");
    if (halfPoints > 0) look.sizeDoubled = std::clamp(halfPoints, 2, 3276);
  }
  if (const XMLElement* color = Child(rPr, "color")) {
    // Colours come as bare hex digits, "FF0000", so '#' is put in front for QColor. A text that
    // still does not parse leaves the colour alone.
    const QString value = AttrText(color, "val");
    if (value == QLatin1String("auto"))
      look.color = Qt::black;
    else if (QColor parsed('#' + value); parsed.isValid())
      look.color = parsed;
  }
  if (const XMLElement* h = Child(rPr, "highlight")) {
    const QColor color = HighlightColor(AttrText(h, "val"));
    // Assigned even when invalid, so a highlight of "none" clears a background inherited from a
    // style.
    look.backgroundColor = color;
  }
  if (const XMLElement* shd = Child(rPr, "shd")) {
    // A fill of "auto" leaves the background as it is.
    const QString fill = AttrText(shd, "fill");
    if (QColor parsed('#' + fill); fill != QLatin1String("auto") && parsed.isValid())
      look.backgroundColor = parsed;
  }
}

// The properties of one paragraph after merging. A default one closes a container that ends in a
// table or has no blocks at all.
struct ParaProps {
  RichParaStyle style;
  QString styleId;
  QString numId;
  int ilvl = 0;
  bool pageBreakBefore = false;
};

// Merges like ApplyRunProperties: an element or attribute that is absent keeps what a more general
// set gave.
void ApplyParagraphProperties(const XMLElement* pPr, ParaProps& props) {
  if (!pPr) return;
  if (const XMLElement* jc = Child(pPr, "jc")) {
    // Values not named here, "left" and "start" included, align left.
    const QString value = AttrText(jc, "val");
    props.style.alignment = value == QLatin1String("center")                    ? Qt::AlignHCenter
                            : value == QLatin1String("right") || value == "end" ? Qt::AlignRight
                            : value == QLatin1String("both") || value == "distribute"
                                ? Qt::AlignJustify
                                : Qt::AlignLeft;
  }
  if (const XMLElement* ind = Child(pPr, "ind")) {
    // Testing for the attribute first keeps a missing one from overwriting an inherited indent
    // with 0. 720 twips give 48 pixels. "start" is read after "left" and wins when both are there,
    // as "end" does over "right".
    if (Attr(ind, "left")) props.style.leftIndent = AttrInt(ind, "left") / kTwipsPerPixel;
    if (Attr(ind, "start")) props.style.leftIndent = AttrInt(ind, "start") / kTwipsPerPixel;
    if (Attr(ind, "right")) props.style.rightIndent = AttrInt(ind, "right") / kTwipsPerPixel;
    if (Attr(ind, "end")) props.style.rightIndent = AttrInt(ind, "end") / kTwipsPerPixel;
    if (Attr(ind, "firstLine"))
      props.style.firstIndent = AttrInt(ind, "firstLine") / kTwipsPerPixel;
    // A hanging indent is a negative first-line indent: 360 twips give -24 pixels. Read last, it
    // wins over "firstLine".
    if (Attr(ind, "hanging")) props.style.firstIndent = -AttrInt(ind, "hanging") / kTwipsPerPixel;
  }
  if (const XMLElement* spacing = Child(pPr, "spacing")) {
    if (Attr(spacing, "before"))
      props.style.spaceBefore = std::max(0, AttrInt(spacing, "before") / kTwipsPerPixel);
    if (Attr(spacing, "after"))
      props.style.spaceAfter = std::max(0, AttrInt(spacing, "after") / kTwipsPerPixel);
    const QString rule = AttrText(spacing, "lineRule");
    // Under the "auto" rule the value counts 240ths of a line, so 360 becomes 150 percent, held
    // between 50 and 400. Under other rules it is a height, not a proportion, and is left out.
    if (Attr(spacing, "line") && (rule.isEmpty() || rule == QLatin1String("auto")))
      props.style.lineSpacing =
          std::clamp(AttrInt(spacing, "line") * 100 / kSingleLineTwips, 50, 400);
  }
  if (const XMLElement* numPr = Child(pPr, "numPr")) {
    // List id and level are merged separately, so a style can name the list while the paragraph
    // gives just its level.
    if (const XMLElement* numId = Child(numPr, "numId")) props.numId = AttrText(numId, "val");
    if (const XMLElement* ilvl = Child(numPr, "ilvl")) props.ilvl = AttrInt(ilvl, "val");
  }
  if (auto page = Toggle(pPr, "pageBreakBefore")) props.pageBreakBefore = *page;
  // Levels 0 to 8 are the headings; 9 is body text.
  if (const XMLElement* outline = Child(pPr, "outlineLvl")) {
    // The file counts from 0 and the style from 1, with 0 for body text: 0 becomes 1, 8 becomes 9,
    // and 9, a missing or an out-of-range level becomes 0.
    const int level = AttrInt(outline, "val", 9);
    props.style.outlineLevel = level >= 0 && level < 9 ? level + 1 : 0;
  }
}

// The element pointers lead into the parsed styles document and are valid as long as it lives.
struct Style {
  QString name;
  QString basedOn;
  const XMLElement* rPr = nullptr;
  const XMLElement* pPr = nullptr;
};

// Gives the target of a HYPERLINK field and an empty text for other fields, such as PAGE. The \l
// switch marks a place inside the document: HYPERLINK \l "Intro" gives "#Intro".
QString HyperlinkFieldTarget(const QString& instruction) {
  static const QRegularExpression pattern(
      QStringLiteral(R"re(^\s*HYPERLINK\s+(\\l\s+)?(?:"([^"]*)"|(\S+)))re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(instruction);
  if (!match.hasMatch()) return QString();
  // Group 2 is a quoted target, group 3 an unquoted one.
  const QString target = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
  return match.captured(1).isEmpty() ? target : QStringLiteral("#") + target;
}

// tinyxml2 drops a text node of white space only: a run of just " " would lose its space. Such
// texts become character references, which it keeps.
QByteArray KeepBlankTexts(const QByteArray& xml) {
  static const QRegularExpression blank(QStringLiteral("(<w:t(?:\\s[^>]*)?>)([ \\t]+)(</w:t>)"));
  QString text = QString::fromUtf8(xml);
  // Without such a text the bytes go back as they came, with nothing rebuilt.
  if (!blank.match(text).hasMatch()) return xml;
  QString out;
  qsizetype from = 0;
  for (auto it = blank.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    out += QStringView(text).mid(from, match.capturedStart(2) - from);
    for (const QChar c : match.captured(2))
      out += c == QLatin1Char('\t') ? QStringLiteral("&#9;") : QStringLiteral("&#32;");
    // Continues right behind the blanks, so the closing tag is copied with the next stretch.
    from = match.capturedEnd(2);
  }
  out += QStringView(text).mid(from);
  return out.toUtf8();
}

// Serves one reading: Run is called once, and styles, field state and pending breaks gather in the
// members. The package and the handlers are held by reference and must outlive the reader.
class DocxReader {
 public:
  DocxReader(Package& package, RichDoc& doc, const RichReadHandlers& handlers)
      : package_(package), builder_(doc), handlers_(handlers) {}

  DocxReadResult Run() {
    const QString main = MainPart();
    std::optional<QByteArray> document = package_.Part(main, kMaxDocumentPartBytes);
    // Asked before looking at the bytes, because a refused part comes back as empty as a missing
    // one.
    if (package_.IsTooLarge()) return DocxReadResult::TooLarge;
    if (document) *document = KeepBlankTexts(*document);
    if (!document ||
        document_.Parse(document->constData(), document->size()) != tinyxml2::XML_SUCCESS)
      return DocxReadResult::NotDocx;
    const XMLElement* body = Child(document_.RootElement(), "body");
    if (!body) return DocxReadResult::NotDocx;
    // The folder keeps its slash: "word/document.xml" gives "word/" and the relationships part
    // "word/_rels/document.xml.rels".
    const QString folder = main.contains('/') ? main.left(main.lastIndexOf('/') + 1) : QString();
    ReadRelationships(folder + "_rels/" + main.mid(folder.size()) + ".rels", folder);
    // Needs the relationships, which may place the styles and the numbering under other names than
    // the usual ones.
    ReadStyles(folder + Target("styles", "styles.xml"));
    ReadNumbering(folder + Target("numbering", "numbering.xml"));
    ParaProps last;
    Blocks(body, &last, true);
    // Blocks leaves the body's last paragraph open and hands its properties back, so that it is
    // closed here rather than followed by an empty one.
    builder_.Finish(Look(last));
    // Asked again because a picture met during the walk can break the budget; the document is then
    // refused as a whole.
    return package_.IsTooLarge() ? DocxReadResult::TooLarge : DocxReadResult::Read;
  }

 private:
  // The package's root relationships name the main part. Without them, or without a matching
  // entry, the customary path is taken.
  QString MainPart() {
    const std::optional<QByteArray> rels = package_.Part("_rels/.rels");
    XMLDocument xml;
    if (rels && xml.Parse(rels->constData(), rels->size()) == tinyxml2::XML_SUCCESS)
      for (const XMLElement* r = xml.RootElement() ? xml.RootElement()->FirstChildElement()
                                                   : nullptr;
           r; r = r->NextSiblingElement())
        if (AttrText(r, "Type").endsWith(QLatin1String("/officeDocument")))
          return AttrText(r, "Target");
    return QStringLiteral("word/document.xml");
  }

  // The relationship target of the kind (the end of its type), or the fallback.
  QString Target(const QString& kind, const QString& fallback) const {
    // The slash makes the last segment match whole: "styles" does not match a type ending in
    // "/stylesWithEffects".
    for (const auto& [id, rel] : relationships_)
      if (rel.type.endsWith('/' + kind)) return rel.target;
    return fallback;
  }

  void ReadRelationships(const QString& part, const QString& folder) {
    // Without this part the map stays empty: styles and numbering fall back to their usual names,
    // and links by id and pictures find no target.
    const std::optional<QByteArray> bytes = package_.Part(part);
    XMLDocument xml;
    if (!bytes || xml.Parse(bytes->constData(), bytes->size()) != tinyxml2::XML_SUCCESS ||
        !xml.RootElement())
      return;
    for (const XMLElement* r = xml.RootElement()->FirstChildElement(); r;
         r = r->NextSiblingElement()) {
      Relationship rel;
      rel.type = AttrText(r, "Type");
      rel.target = AttrText(r, "Target");
      rel.external = AttrText(r, "TargetMode") == QLatin1String("External");
      relationships_[AttrText(r, "Id")] = rel;
    }
    (void)folder;
  }

  void ReadStyles(const QString& part) {
    const std::optional<QByteArray> bytes = package_.Part(part);
    // Parsed into a member, not a local, because the style map and the two defaults point into its
    // nodes.
    if (!bytes || styles_.Parse(bytes->constData(), bytes->size()) != tinyxml2::XML_SUCCESS ||
        !styles_.RootElement())
      return;
    const XMLElement* root = styles_.RootElement();
    if (const XMLElement* defaults = Child(root, "docDefaults")) {
      defaultRun_ = Child(Child(defaults, "rPrDefault"), "rPr");
      defaultParagraph_ = Child(Child(defaults, "pPrDefault"), "pPr");
    }
    for (const XMLElement* s = root->FirstChildElement(); s; s = s->NextSiblingElement()) {
      if (!Is(s, "style")) continue;
      Style style;
      style.name = AttrText(Child(s, "name"), "val");
      style.basedOn = AttrText(Child(s, "basedOn"), "val");
      style.rPr = Child(s, "rPr");
      style.pPr = Child(s, "pPr");
      const QString id = AttrText(s, "styleId");
      styleMap_[id] = style;
      // Paragraphs that name no style get this one.
      if (AttrText(s, "type") == QLatin1String("paragraph") && AttrText(s, "default") == "1")
        defaultParagraphStyle_ = id;
    }
  }

  void ReadNumbering(const QString& part) {
    const std::optional<QByteArray> bytes = package_.Part(part);
    XMLDocument xml;
    if (!bytes || xml.Parse(bytes->constData(), bytes->size()) != tinyxml2::XML_SUCCESS ||
        !xml.RootElement())
      return;
    // A list id leads to an abstract definition, and that one holds the levels. Both maps are
    // filled first and joined after the loop, so the order of the elements does not matter.
    std::map<QString, std::map<int, bool>> abstractBullets;
    std::map<QString, QString> numToAbstract;
    for (const XMLElement* e = xml.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
      if (Is(e, "abstractNum")) {
        auto& levels = abstractBullets[AttrText(e, "abstractNumId")];
        for (const XMLElement* lvl = e->FirstChildElement(); lvl; lvl = lvl->NextSiblingElement())
          if (Is(lvl, "lvl"))
            levels[AttrInt(lvl, "ilvl")] =
                AttrText(Child(lvl, "numFmt"), "val") == QLatin1String("bullet");
      } else if (Is(e, "num")) {
        numToAbstract[AttrText(e, "numId")] = AttrText(Child(e, "abstractNumId"), "val");
      }
    }
    // An id without a known definition gets an empty set of levels, which Look treats as a
    // numbered list.
    for (const auto& [num, abstract] : numToAbstract) bullets_[num] = abstractBullets[abstract];
  }

  // The chain of a style, its farthest base first.
  std::vector<const Style*> Chain(const QString& id) const {
    std::vector<const Style*> chain;
    QString at = id;
    // The count ends a chain whose styles are based on each other in a circle. An unknown base
    // simply ends it.
    for (int guard = 0; !at.isEmpty() && guard < 32; ++guard) {
      const auto found = styleMap_.find(at);
      if (found == styleMap_.end()) break;
      chain.insert(chain.begin(), &found->second);
      at = found->second.basedOn;
    }
    return chain;
  }

  // Merges the document defaults, the style's chain and the paragraph's own properties, in that
  // order, so the nearest setting wins.
  ParaProps ParagraphProps(const XMLElement* pPr) {
    ParaProps props;
    ApplyParagraphProperties(defaultParagraph_, props);
    QString styleId = AttrText(Child(pPr, "pStyle"), "val");
    if (styleId.isEmpty()) styleId = defaultParagraphStyle_;
    for (const Style* s : Chain(styleId)) ApplyParagraphProperties(s->pPr, props);
    ApplyParagraphProperties(pPr, props);
    // RunLook starts from this style, so the method has to run before the paragraph's runs are
    // read.
    paragraphStyle_ = styleId;
    props.styleId = styleId;
    return props;
  }

  // The text look of a paragraph style: the document defaults and the style's chain.
  RichTextStyle StyleLook(const QString& styleId) const {
    RichTextStyle look;
    look.name = QStringLiteral("Normal");
    // 22 half points, 11 points, unless the defaults or a style say otherwise.
    look.sizeDoubled = 22;
    ApplyRunProperties(defaultRun_, look);
    for (const Style* s : Chain(styleId)) ApplyRunProperties(s->rPr, look);
    return look;
  }

  // From general to specific: the paragraph style's look, the run's character style with its
  // bases, then the run's direct formatting.
  RichTextStyle RunLook(const XMLElement* rPr) const {
    RichTextStyle look = StyleLook(paragraphStyle_);
    for (const Style* s : Chain(AttrText(Child(rPr, "rStyle"), "val")))
      ApplyRunProperties(s->rPr, look);
    ApplyRunProperties(rPr, look);
    return look;
  }

  // Turns merged properties into what the builder takes. It uses up a pending page break, so it is
  // called once for a paragraph, at the moment that paragraph is closed.
  RichParagraphLook Look(const ParaProps& props) {
    RichParagraphLook look;
    look.style = props.style;
    // Paragraphs in the default style, or in one the styles part does not define, carry no style
    // name.
    if (const auto style = styleMap_.find(props.styleId);
        style != styleMap_.end() && props.styleId != defaultParagraphStyle_) {
      look.styleName = style->second.name.isEmpty() ? props.styleId : style->second.name;
      look.styleText = StyleLook(props.styleId);
    }
    look.pageBreakBefore = props.pageBreakBefore || pageBreakNext_;
    pageBreakNext_ = false;
    // A list id of "0" is how a paragraph leaves the list its style put it in.
    if (!props.numId.isEmpty() && props.numId != QLatin1String("0")) {
      const auto found = bullets_.find(props.numId);
      const int level = std::clamp(props.ilvl, 0, 8);
      bool bullet = false;
      if (found != bullets_.end()) {
        const auto lvl = found->second.find(level);
        bullet = lvl != found->second.end() && lvl->second;
      }
      // 0 is a bullet list and 1 a numbered one; a list or level that is not known counts as
      // numbered.
      look.listStyle = bullet ? 0 : 1;
      look.listLevel = level;
      look.listKey = props.numId;
    }
    return look;
  }

  // The paragraphs and tables of a body, cell or content control; the last paragraph's
  // properties go to *last when it is the container's last, for the caller to close.
  void Blocks(const XMLElement* container, ParaProps* last, bool topLevel) {
    // Content controls and change marks are flattened first, so the last block is known even when
    // it sits inside one.
    std::vector<const XMLElement*> blocks;
    CollectBlocks(container, blocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const XMLElement* block = blocks[i];
      const bool isLast = i + 1 == blocks.size();
      if (Is(block, "tbl")) {
        Table(block);
        // The table is complete by itself, and the paragraph that closes the container after it
        // has plain properties.
        if (isLast) *last = ParaProps();
        continue;
      }
      const ParaProps props = ParagraphProps(Child(block, "pPr"));
      Inline(block, QString());
      // The words of the paragraph's text boxes follow it as paragraphs of their own: a note
      // has no floating shapes.
      std::vector<const XMLElement*> boxes;
      // Taken out before the boxes are read, so that shapes inside a box gather in an empty list
      // of their own.
      boxes.swap(textBoxes_);
      if (boxes.empty()) {
        if (isLast)
          *last = props;
        else
          builder_.EndParagraph(Look(props));
        continue;
      }
      builder_.EndParagraph(Look(props));
      for (size_t b = 0; b < boxes.size(); ++b) {
        ParaProps boxLast;
        Blocks(boxes[b], &boxLast, false);
        // Of a last paragraph with boxes, the last box's final paragraph is the one left open for
        // the caller.
        if (isLast && b + 1 == boxes.size())
          *last = boxLast;
        else
          builder_.EndParagraph(Look(boxLast));
      }
    }
    (void)topLevel;
  }

  // Looks through content controls, insertions and custom XML for the paragraphs and tables
  // inside. Other elements are passed over, a deletion among them.
  static void CollectBlocks(const XMLElement* container, std::vector<const XMLElement*>& out) {
    for (const XMLElement* e = container->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (Is(e, "p") || Is(e, "tbl"))
        out.push_back(e);
      else if (Is(e, "sdt")) {
        if (const XMLElement* content = Child(e, "sdtContent")) CollectBlocks(content, out);
      } else if (Is(e, "ins") || Is(e, "customXml")) {
        CollectBlocks(e, out);
      }
    }
  }

  void Table(const XMLElement* table) {
    builder_.BeginTable();
    for (const XMLElement* row = table->FirstChildElement(); row; row = row->NextSiblingElement()) {
      if (!Is(row, "tr")) continue;
      builder_.BeginRow();
      for (const XMLElement* cell = row->FirstChildElement(); cell;
           cell = cell->NextSiblingElement()) {
        if (!Is(cell, "tc")) continue;
        const XMLElement* tcPr = Child(cell, "tcPr");
        // A missing, zero or negative span counts as one column.
        const int span = std::max(1, AttrInt(Child(tcPr, "gridSpan"), "val", 1));
        builder_.BeginCell(span);
        const XMLElement* merge = Child(tcPr, "vMerge");
        ParaProps last;
        // A cell continuing a vertical merge holds nothing of its own.
        if (!merge || AttrText(merge, "val") == QLatin1String("restart"))
          Blocks(cell, &last, false);
        // Closed for a merged cell too, so the row keeps its place for it; the default properties
        // serve when Blocks did not run.
        builder_.EndCell(Look(last));
      }
    }
    builder_.EndTable();
  }

  // An empty tag means no link. Without a handler the target itself is the tag.
  QString LinkTag(const QString& target) {
    if (target.isEmpty()) return QString();
    return handlers_.readHyperlink ? handlers_.readHyperlink(target) : target;
  }

  // The runs of a paragraph or of a link, field or change inside it.
  void Inline(const XMLElement* parent, const QString& tag) {
    // Elements not named below are skipped with their content, which keeps deleted runs out of the
    // text.
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (Is(e, "r")) {
        Run(e, tag);
      } else if (Is(e, "hyperlink")) {
        QString target;
        const QString id = AttrText(e, "id");
        const auto rel = relationships_.find(id);
        if (!id.isEmpty() && rel != relationships_.end()) target = rel->second.target;
        const QString anchor = AttrText(e, "anchor");
        // An anchor is a place within the target: "page" and "top" give "page#top", while an
        // anchor alone gives "#top".
        if (!anchor.isEmpty()) target += '#' + anchor;
        Inline(e, LinkTag(target));
      } else if (Is(e, "fldSimple")) {
        // A field that is no link yields an empty tag, and its text is read as plain text.
        Inline(e, LinkTag(HyperlinkFieldTarget(AttrText(e, "instr"))));
      } else if (Is(e, "ins") || Is(e, "smartTag") || Is(e, "customXml") || Is(e, "sdt") ||
                 Is(e, "sdtContent")) {
        Inline(e, tag);
      }
    }
  }

  void Run(const XMLElement* run, const QString& tag) {
    const RichTextStyle look = RunLook(Child(run, "rPr"));
    QString text;
    // Text gathers until something else interrupts it. Flushing first keeps text, breaks and
    // pictures in the file's order.
    auto flush = [&] {
      // A field's result takes the field's link, when it is one.
      const QString& current =
          fieldState_ == FieldState::Result && !fieldTag_.isEmpty() ? fieldTag_ : tag;
      if (fieldState_ != FieldState::Instruction) builder_.Text(text, look, current);
      text.clear();
    };
    std::vector<const XMLElement*> parts;
    RunParts(run, parts);
    for (const XMLElement* e : parts) {
      if (Is(e, "t")) {
        if (fieldState_ != FieldState::Instruction && e->GetText())
          text += QString::fromUtf8(e->GetText());
      } else if (Is(e, "instrText")) {
        // An instruction may be split over several runs, so it is put together in a member.
        if (e->GetText()) fieldInstruction_ += QString::fromUtf8(e->GetText());
      } else if (Is(e, "fldChar")) {
        // The text so far belongs to the old field state, so it goes out before the state changes.
        flush();
        const QString type = AttrText(e, "fldCharType");
        if (type == QLatin1String("begin")) {
          fieldState_ = FieldState::Instruction;
          fieldInstruction_.clear();
        } else if (type == QLatin1String("separate")) {
          fieldState_ = FieldState::Result;
          // The instruction is complete at the separator. From here to "end" the field's result
          // carries this link, whichever runs it spans.
          fieldTag_ = LinkTag(HyperlinkFieldTarget(fieldInstruction_));
        } else if (type == QLatin1String("end")) {
          fieldState_ = FieldState::None;
          fieldTag_.clear();
        }
      } else if (Is(e, "tab") || Is(e, "ptab")) {
        text += '\t';
      } else if (Is(e, "noBreakHyphen")) {
        text += QChar(0x2011);
      } else if (Is(e, "sym")) {
        bool ok = false;
        // Hex digits. Symbol fonts are often addressed from F000 up, and that offset is taken off:
        // "F0B7" becomes B7.
        const int code = AttrText(e, "char").toInt(&ok, 16);
        if (ok) text += QChar(char16_t(code >= 0xF000 ? code - 0xF000 : code));
      } else if (Is(e, "br") || Is(e, "cr")) {
        if (AttrText(e, "type") == QLatin1String("page")) {
          flush();
          // Kept as a flag for Look, which marks one paragraph with it and clears it.
          pageBreakNext_ = true;
        } else {
          flush();
          if (fieldState_ != FieldState::Instruction) builder_.LineBreak();
        }
      } else if (Is(e, "drawing") || Is(e, "pict") || Is(e, "object")) {
        flush();
        // Shapes inside a field's instruction are no content. Elsewhere the picture goes in at
        // once, and the text boxes wait until Blocks has closed the paragraph.
        if (fieldState_ != FieldState::Instruction) {
          Picture(e);
          FindTextBoxes(e, textBoxes_);
        }
      }
    }
    flush();
  }

  // A run's parts; a choice of forms (mc:AlternateContent) counts as its first choice, or its
  // fallback when it offers none, so a shape given both ways is read once.
  static void RunParts(const XMLElement* parent, std::vector<const XMLElement*>& out) {
    // Recurses into the chosen form, so a choice nested in another is resolved too.
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
      if (Is(e, "AlternateContent")) {
        const XMLElement* chosen = Child(e, "Choice");
        if (!chosen) chosen = Child(e, "Fallback");
        if (chosen) RunParts(chosen, out);
      } else {
        out.push_back(e);
      }
    }
  }

  // The text boxes of a shape (w:txbxContent), outermost ones only.
  static void FindTextBoxes(const XMLElement* e, std::vector<const XMLElement*>& out) {
    for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
      if (Is(c, "txbxContent"))
        out.push_back(c);
      else
        FindTextBoxes(c, out);
    }
  }

  // The first embedded picture below the element, at its shown size.
  void Picture(const XMLElement* element) {
    QString id;
    QSize size;
    QString description;
    FindPicture(element, id, size, description);
    const auto rel = relationships_.find(id);
    // External pictures are left out, since their data is not in the package.
    if (id.isEmpty() || rel == relationships_.end() || rel->second.external) return;
    QString path = rel->second.target;
    if (!path.startsWith('/')) path = QStringLiteral("word/") + path;
    // Resolves steps upward: "word/../media/image1.png" becomes "media/image1.png", which matches
    // the entry's name.
    path = QDir::cleanPath(path);
    const std::optional<QByteArray> bytes = package_.Part(path);
    // Bytes that are not of a known picture kind are dropped rather than handed to the builder.
    if (!bytes || PictureKindOfBytes(*bytes).isEmpty()) return;
    builder_.Picture(*bytes, size, description);
  }

  // The drawing's description is its "docPr" element's "descr" (a VML picture's "alt").
  static void FindPicture(const XMLElement* e, QString& id, QSize& size, QString& description) {
    if (description.isEmpty()) description = AttrText(e, "alt");
    // Goes depth first and stops at the first picture id, so a group of pictures yields one. Size
    // and description are those met on the way to it.
    for (const XMLElement* c = e->FirstChildElement(); c && id.isEmpty();
         c = c->NextSiblingElement()) {
      if (Is(c, "docPr") && description.isEmpty()) description = AttrText(c, "descr");
      if (Is(c, "extent") && size.isEmpty()) {
        // Sizes come in EMU: 952,500 is 100 pixels. Without an extent the size stays empty.
        size = QSize(int(AttrText(c, "cx").toLongLong() / kEmuPerPixel),
                     int(AttrText(c, "cy").toLongLong() / kEmuPerPixel));
      } else if (Is(c, "blip")) {
        id = AttrText(c, "embed");
      } else if (Is(c, "imagedata")) {
        id = AttrText(c, "id");
      }
      if (id.isEmpty()) FindPicture(c, id, size, description);
    }
  }

  struct Relationship {
    QString type;
    QString target;
    bool external = false;
  };
  // A field's begin, separator and end usually stand in different runs, so the state lives in the
  // reader and not in Run.
  enum class FieldState { None, Instruction, Result };

  Package& package_;
  RichDocBuilder builder_;
  const RichReadHandlers& handlers_;
  XMLDocument document_;
  XMLDocument styles_;
  std::map<QString, Relationship> relationships_;
  std::map<QString, Style> styleMap_;
  QString defaultParagraphStyle_;
  const XMLElement* defaultRun_ = nullptr;
  const XMLElement* defaultParagraph_ = nullptr;
  // By list id, then by level: whether that level shows a bullet.
  std::map<QString, std::map<int, bool>> bullets_;
  QString paragraphStyle_;
  bool pageBreakNext_ = false;
  // The text boxes met in the paragraph being read.
  std::vector<const XMLElement*> textBoxes_;
  FieldState fieldState_ = FieldState::None;
  QString fieldInstruction_;
  QString fieldTag_;
};

}  // namespace

DocxReadResult ReadDocx(const QByteArray& docx, RichDoc& doc, const RichReadHandlers& handlers) {
  // Declared before the reader, which refers to it. Bytes that are no zip archive are reported as
  // not being a DOCX.
  Package package(docx);
  if (!package.IsOpen()) return DocxReadResult::NotDocx;
  return DocxReader(package, doc, handlers).Run();
}

qint64 MeasureDocxUnpackedBytes(const QByteArray& docx, qint64 limit) {
  const std::unique_ptr<zip_t, ZipCloser> archive(OpenZip(docx));
  if (!archive) return -1;
  qint64 total = 0;
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < entries && total <= limit; ++i) {
    // Each entry gets what is left of the limit. With a limit of 100 and 60 used, an entry of 50
    // returns 41, the total is 101 and the loop ends. Passing no buffer counts without keeping
    // anything.
    const qint64 read = Unpack(archive.get(), zip_uint64_t(i), limit - total, nullptr);
    // An entry that cannot be read, -1, adds nothing, and counting goes on with the next.
    if (read > 0) total += read;
  }
  return std::min(total, limit + 1);
}

}  // namespace Kestrin
