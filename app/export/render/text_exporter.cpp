/*
 * Turns a note, or a selection from one, into a standalone HTML page, a web site page, clipboard
 * data or plain text. The HTML paths share one pattern: markup is parsed into a tinyxml2 document,
 * visitors rewrite links and image sources in place, the pictures are saved, and the document is
 * printed. ImagePrefixer has to run before SaveResources, because it finds out whether the to-do
 * pictures are needed. File writing goes through small helpers that report failure with
 * FileWriteException.
 */
#include "export/render/text_exporter.h"

#include <tinyxml2.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include "api/resource_uri.h"
#include "api/text_conversions.h"
#include "base/file_locations.h"
#include "base/format_text.h"
#include "base/html_text.h"
#include "base/program_resources.h"
#include "base/url_utils.h"
#include "base/xml_utils.h"
#include "import/convert/address_safety.h"
#include "import/convert/clipboard_formats.h"
#include "import/convert/html_utils.h"
#include "import/convert/markup_parsing.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "interop/html_titles.h"
#include "sessions/app_link_utils.h"
#include "sessions/auto_app_link.h"
#include "sessions/resource_utils.h"
#include "settings/options.h"
#include "widgets/browser_resources.h"

namespace Kestrin {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr int kNoteContentResources = 16;
const char kPrismVendorFolder[] = "Vendor/PrismJS/";

// The documents parsed here are created with entity processing off. Attr and SetAttr depend on
// that: with it on, tinyxml2 would decode and escape a second time.
std::unique_ptr<XMLDocument> NewDocument() {
  return std::make_unique<XMLDocument>(false, tinyxml2::PRESERVE_WHITESPACE);
}

// The documents keep entities as written: attribute values are decoded when read and escaped
// when written, so "&amp;" in a link stays one ampersand and never a bare one.
QString Attr(const XMLElement& element, const char* name) {
  // A missing attribute gives a null string that looks empty to most tests, so callers that must
  // tell the two apart ask the element itself.
  const char* value = element.Attribute(name);
  return value ? DecodeHtmlEntitiesString(QString::fromUtf8(value)) : QString();
}

void SetAttr(XMLElement& element, const char* name, const QString& text) {
  element.SetAttribute(name, EscapeHtml(text).toUtf8().constData());
}

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

QByteArray Print(const XMLDocument& document, bool compact) {
  Html5Printer printer(nullptr, compact);
  document.Print(&printer);
  // The bytes are copied out because CStr points into the printer's own buffer, which is gone
  // after the return.
  return QByteArray(printer.CStr());
}

// Accepting a null node lets the lookups be chained: a document without an html element gives a
// null head or body instead of a crash.
XMLElement* FirstChild(tinyxml2::XMLNode* node, const char* name) {
  return node ? node->FirstChildElement(name) : nullptr;
}

XMLElement* HeadOf(XMLDocument& document) {
  return FirstChild(FirstChild(&document, "html"), "head");
}
XMLElement* BodyOf(XMLDocument& document) {
  return FirstChild(FirstChild(&document, "html"), "body");
}

// A resource's file name for export: the id, and the extension only when it is letters and
// digits, so an imported "x/../y" never leaves the folder.
QString SafeResourceFileName(const KestrinCore::Resource& resource) {
  const QString id = UuidToUnicodeString(resource.GetId());
  const QString extension = ToUnicodeString(resource.GetExtension());
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
  // An extension of "png" gives the id plus ".png", while "tar.gz" fails the pattern because of
  // its dot and leaves the bare id.
  return plain.match(extension).hasMatch() ? id + QLatin1Char('.') + extension : id;
}

bool LiesInside(const QString& path, const QString& folder) {
  // Both paths are made absolute and cleaned first, so ".." parts are resolved before the
  // comparison.
  const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The added slash keeps "/out/notes2/a.png" from counting as inside "/out/notes". The folder
  // itself does not count as inside either.
  return cleanPath.startsWith(cleanFolder + QLatin1Char('/'));
}

QString FolderOf(const QString& fileName) {
  return EnsureTrailingSlash(QFileInfo(fileName).absolutePath());
}

// Rewrites app links through ResolveAppLinkText and leaves other addresses alone. tinyxml2 hands
// visitors const elements, so the cast is valid only while the document being walked is itself not
// const, as with the callers here.
class ExternalLinksConverter : public tinyxml2::XMLVisitor {
 public:
  explicit ExternalLinksConverter(QString notebookFileName)
      : notebookFileName_(std::move(notebookFileName)) {}
  ~ExternalLinksConverter() override = default;
  bool VisitEnter(const XMLDocument&) override { return true; }
  bool VisitEnter(const XMLElement& element, const tinyxml2::XMLAttribute*) override {
    if (strcmp(element.Name(), "a") != 0) return true;
    const QString href = Attr(element, "href");
    if (!IsValidAppLink(href)) return true;
    const QString converted = ResolveAppLinkText(href, notebookFileName_);
    // The attribute is written only when the link really changed, so an untouched one keeps its
    // exact spelling.
    if (element.Attribute("href") && converted != href)
      SetAttr(const_cast<XMLElement&>(element), "href", converted);
    return true;
  }

 private:
  QString notebookFileName_;
};

class ImagePrefixer : public tinyxml2::XMLVisitor {
 public:
  enum Mode { kClipboard = 0, kFile = 1 };
  ImagePrefixer(QString prefix, int mode) : prefix_(std::move(prefix)), mode_(mode) {}
  ~ImagePrefixer() override = default;
  bool VisitEnter(const XMLDocument&) override { return true; }
  bool VisitEnter(const XMLElement& constElement, const tinyxml2::XMLAttribute*) override {
    if (strcmp(constElement.Name(), "img") != 0 || !constElement.Attribute("src")) return true;
    auto& element = const_cast<XMLElement&>(constElement);
    const QString source = Attr(element, "src");
    QString result = prefix_ + source;
    // The to-do classes are tested before the source, so such an image gets its picture whatever
    // its src holds. With both classes present, the checked picture wins.
    if (HasCssClass(element, QString::fromLatin1(kTodoCheckedClass))) {
      result = prefix_ + QString::fromLatin1(kTodoCheckedPicture);
      usedTodoPictures_ = true;
    } else if (HasCssClass(element, QString::fromLatin1(kTodoClass))) {
      result = prefix_ + QString::fromLatin1(kTodoPicture);
      usedTodoPictures_ = true;
    } else if (IsDataUrl(source) || !IsResourceEntityUri(*ToCoreString(source))) {
      // Not one of the note's pictures (a web address, or none left after a failed download):
      // no file is written for it, so it keeps its own source.
      return true;
    }
    if (mode_ == kClipboard) {
      result = QUrl::fromLocalFile(result).toString(QUrl::FullyEncoded);
      // The original source is kept in its own attribute, since src is overwritten just below.
      SetAttr(element, kImageSourceAttribute, source);
    }
    SetAttr(element, "src", result);
    return true;
  }
  bool UsedTodoPictures() const { return usedTodoPictures_; }

 private:
  QString prefix_;
  int mode_;
  bool usedTodoPictures_ = false;
};

// Tells whether a page needs the highlighter: a pre element must have a code element as a direct
// child, so inline code alone does not count.
class CodeSnippetFinder : public tinyxml2::XMLVisitor {
 public:
  ~CodeSnippetFinder() override = default;
  bool VisitEnter(const XMLDocument&) override { return true; }
  bool VisitEnter(const XMLElement& element, const tinyxml2::XMLAttribute*) override {
    // After the first hit the remaining elements are not descended into, which keeps the rest of
    // the walk short.
    if (found_) return false;
    if (strcmp(element.Name(), "pre") == 0 && element.FirstChildElement("code")) found_ = true;
    return true;
  }
  bool Found() const { return found_; }

 private:
  bool found_ = false;
};

// Rewrites links for a page of the exported site, where notes are separate files named by id.
// Links to notes become page addresses, anchors get the page's own address, and the rest open in a
// new tab.
class WebSiteLinksConverter : public tinyxml2::XMLVisitor {
 public:
  WebSiteLinksConverter(QString notebookFileName, QString pagePrefix, const QString& noteId)
      : notebookFileName_(std::move(notebookFileName)),
        pagePrefix_(std::move(pagePrefix)),
        ownPage_(PageOf(noteId)) {}
  ~WebSiteLinksConverter() override = default;
  bool VisitEnter(const XMLDocument&) override { return true; }
  bool VisitEnter(const XMLElement& constElement, const tinyxml2::XMLAttribute*) override {
    if (strcmp(constElement.Name(), "a") != 0) return true;
    auto& element = const_cast<XMLElement&>(constElement);
    const QString href = Attr(element, "href");
    if (IsValidAppLink(href)) {
      const AutoAppLink link(href);
      // App links that are not internal or carry no note id have no page to point at, so they stay
      // as written.
      if (link->IsInternal() && link->HasNoteId()) {
        QString target = PageOf(UuidToUnicodeString(link->GetNoteId()));
        // With the prefix "notes", note N and paragraph P the address becomes "notes/N.html#P".
        if (link->HasParagraphId())
          target += QLatin1Char('#') + ToUnicodeString(link->GetParagraphId());
        SetAttr(element, "href", target);
      }
      return true;
    }
    // The site's pages read addresses against its root: a place in the page itself is named
    // with the page's own address, and opens where it is.
    if (IsAnchorLink(href)) {
      // On the page of note N under "notes", "#P" becomes "notes/N.html#P".
      SetAttr(element, "href", ownPage_ + href);
      return true;
    }
    element.SetAttribute("target", "_blank");
    return true;
  }

 private:
  QString PageOf(const QString& noteId) const {
    return EnsureTrailingSlash(pagePrefix_) + noteId + QStringLiteral(".html");
  }

  QString notebookFileName_;
  // Must stay declared before ownPage_: members are initialized in this order, and PageOf reads
  // the prefix while ownPage_ is being built.
  QString pagePrefix_;
  QString ownPage_;
};

void Replace(const QRegularExpression& pattern, const QString& with, QString& text) {
  text.replace(pattern, with);
}

}  // namespace

FileWriteException::FileWriteException(const QString& fileName)
    : RuntimeException(QStringLiteral("Cannot write the file \"%1\".").arg(fileName)) {}

void WriteFileAtomically(const QString& fileName, const QByteArray& bytes) {
  // The result of mkpath is not looked at here, because a folder that could not be made shows up
  // as a failed open.
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  // QSaveFile writes to a temporary file and replaces the target on commit. When a step fails the
  // exception leaves before that, and an existing file keeps its old content.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw FileWriteException(fileName);
}

void WriteFilePlainly(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  QFile file(fileName);
  // The target is truncated at once, so unlike the atomic version a failure can leave it cut
  // short. The flush brings out errors that buffering would otherwise hide until the file closes.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush())
    throw FileWriteException(fileName);
}

bool WriteApplicationResource(const QString& resourcePath, const QString& targetFile) {
  const MemoryStreamPtr stream = GetResourceStream(resourcePath);
  // A missing or empty resource returns false before the target is touched; a target that cannot
  // be written throws instead.
  if (!stream || stream->size() == 0) return false;
  QDir().mkpath(QFileInfo(targetFile).absolutePath());
  QFile file(targetFile);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw FileWriteException(targetFile);
  if (file.write(stream->data()) != stream->data().size()) throw FileWriteException(targetFile);
  return true;
}

void ConvertPageBreakComments(tinyxml2::XMLNode& node) {
  for (tinyxml2::XMLNode* child = node.FirstChild(); child;) {
    // Taken before the child may be deleted, after which its sibling pointer could not be read.
    tinyxml2::XMLNode* next = child->NextSibling();
    if (const tinyxml2::XMLComment* comment = child->ToComment()) {
      // Spaces around the word are ignored but case is not: " pagebreak " matches and "PageBreak"
      // stays a comment.
      if (QString::fromUtf8(comment->Value()).trimmed() == QLatin1String("pagebreak")) {
        XMLElement* rule = node.GetDocument()->NewElement("hr");
        // The id has to equal kPageBreakId in rv_nodus_importer.cpp, since MarkPageBreaks finds
        // the rule by it.
        rule->SetAttribute("id", "kestrin-page-break");
        // The rule goes in while the comment is still there, because the comment marks the place.
        node.InsertAfterChild(child, rule);
        node.DeleteChild(child);
      }
    } else if (const XMLElement* element = child->ToElement()) {
      // Table cells are not entered, so a page break comment inside one remains a comment.
      if (strcmp(element->Name(), "td") != 0 && strcmp(element->Name(), "th") != 0)
        ConvertPageBreakComments(*child);
    }
    child = next;
  }
}

void ConvertPageBreakComments(tinyxml2::XMLDocument& document) {
  // The cast selects the node overload; without it this function would call itself without end.
  ConvertPageBreakComments(static_cast<tinyxml2::XMLNode&>(document));
}

TextExporter::TextExporter(const NoteFacade& note, QString notebookFileName)
    : note_(note), notebookFileName_(std::move(notebookFileName)) {}

TextExporter::~TextExporter() = default;

QByteArray TextExporter::GetNoteCss() {
  // Tested with isNull rather than isEmpty, so a sheet that was set but is empty is still returned
  // as it is.
  if (!noteCss_.isNull()) return noteCss_;
  const Options* options = GetOptions();
  QString css = options ? BuildContentStylesCss(options->GetNoteEditorFormatting()) : QString();
  css += QLatin1Char('\n');
  // The notebook's styles come after those from the options, so where two rules weigh the same the
  // notebook's win. Without a manager or a style service the sheet ends with the option styles.
  if (KestrinCore::EntityManager* manager = note_.GetEntityManager())
    if (KestrinCore::TextStyleService* service = manager->GetTextStyleService())
      css += GetNotebookTextStylesCss(*service, QString::fromLatin1(kNoteBodyClass));
  return css.toUtf8();
}

QByteArray TextExporter::GetStyleBlock() {
  return QByteArray("<style>\n") + GetNoteCss() + QByteArray("</style>\n");
}

std::unique_ptr<XMLDocument> TextExporter::BuildHtmlDocument(const QByteArray& title,
                                                             const QByteArray& content,
                                                             const QString& css) {
  auto document = NewDocument();
  document->Parse(CleanHtmlUtf8(content, CleanHtmlPart::Document).constData());
  // A file opened in a browser runs what it holds: it holds nothing that runs.
  RemoveActiveContent(*document);
  XMLElement* head = HeadOf(*document);
  // Without a head there is no place for the charset, styles or title, and the document goes back
  // without them.
  if (!head) return document;
  XMLElement* meta = document->NewElement("meta");
  meta->SetAttribute("charset", "utf-8");
  // Placed first so that a browser meets the charset before the title and styles it has to decode.
  head->InsertFirstChild(meta);
  if (!IsBlank(css)) {
    XMLElement* style = document->NewElement("style");
    // Not an entity document: the printer writes text as it stands, so the sheet goes in raw
    // and the title escaped.
    style->SetText(css.toUtf8().constData());
    head->InsertEndChild(style);
    // The class goes on the body together with the sheet, because the notebook styles are built
    // for that class name.
    if (XMLElement* body = BodyOf(*document)) body->SetAttribute("class", kNoteBodyClass);
  }
  if (XMLElement* titleElement = head->FirstChildElement("title"))
    titleElement->SetText(EscapeHtml(QString::fromUtf8(title)).toUtf8().constData());
  return document;
}

void TextExporter::AddCodeHighlighting(XMLDocument& document, const QString& relativeFolder,
                                       const QString& absoluteFolder) {
  XMLElement* head = HeadOf(document);
  if (!head) return;
  XMLElement* link = document.NewElement("link");
  link->SetAttribute("rel", "stylesheet");
  link->SetAttribute("type", "text/css");
  // The page refers to the files by the relative folder while they are copied to the absolute one,
  // so both arguments must lead to the same place.
  SetAttr(*link, "href", relativeFolder + QLatin1String(kCodeHighlighterCss));
  head->InsertEndChild(link);
  XMLElement* script = document.NewElement("script");
  script->SetAttribute("defer", "defer");
  SetAttr(*script, "src", relativeFolder + QLatin1String(kCodeHighlighterScript));
  head->InsertEndChild(script);
  QDir().mkpath(absoluteFolder);
  const QString templateFolder = EnsureTrailingSlash(GetWebSiteTemplateFolder());
  for (const char* name : {kCodeHighlighterCss, kCodeHighlighterScript}) {
    const QString target = EnsureTrailingSlash(absoluteFolder) + QLatin1String(name);
    // QFile::copy does not overwrite, so a file left from an earlier export would make the copy
    // fail.
    QFile::remove(target);
    // The site template's copy when it has one, else the highlighter the program packs; a
    // copy that fails leaves the page unhighlighted.
    if (QFile::copy(templateFolder + QLatin1String(name), target)) continue;
    try {
      WriteApplicationResource(QLatin1String(kPrismVendorFolder) + QLatin1String(name), target);
    } catch (const FileWriteException&) {
    }
  }
}

void TextExporter::SaveResources(const QString& targetPrefix, bool todoPictures) {
  if (todoPictures) {
    // A failed write here is not caught, unlike in AddCodeHighlighting, and ends the export with
    // FileWriteException.
    for (const char* name : {kTodoPicture, kTodoCheckedPicture})
      WriteApplicationResource(QLatin1String(kEditorResourceFolder) + QLatin1String(name),
                               targetPrefix + QLatin1String(name));
  }
  // The extra letter makes the folder come out right for both kinds of prefix: "/out/files/" gives
  // "/out/files", and "/out/img_" gives "/out".
  const QString folder = QFileInfo(targetPrefix + QLatin1Char('x')).absolutePath();
  for (KestrinCore::Resource* resource : note_.GetResources(kNoteContentResources)) {
    const QString target = targetPrefix + SafeResourceFileName(*resource);
    // A resource whose target would land outside that folder is skipped, and the others are still
    // saved.
    if (!LiesInside(target, folder)) continue;
    SaveResourceToFile(*resource, target);
  }
}

void TextExporter::ExportHtml(const QString& fileName, const QString& companionFolder) {
  auto document = BuildHtmlDocument(
      note_.GetTitle().toUtf8(),
      ReadNoteMarkupUtf8(note_.GetContentUtf8(), KestrinCore::MarkupRepair::Allowed),
      QString::fromUtf8(GetNoteCss()));
  // For "/out/a.html" and "a_files/" this gives "/out/a_files/". The companion folder needs its
  // trailing slash, since the prefixer and SaveResources simply put file names after it.
  const QString absoluteFolder = FolderOf(fileName) + companionFolder;
  CodeSnippetFinder finder;
  document->Accept(&finder);
  // The highlighter's script joins the document after BuildHtmlDocument has removed active
  // content, so that pass does not see it.
  if (finder.Found()) AddCodeHighlighting(*document, companionFolder, absoluteFolder);
  ExternalLinksConverter links(notebookFileName_);
  document->Accept(&links);
  ImagePrefixer prefixer(companionFolder, ImagePrefixer::kFile);
  document->Accept(&prefixer);
  SaveResources(absoluteFolder, prefixer.UsedTodoPictures());
  // The page is written last: if saving a picture throws, a page from an earlier export stays
  // unchanged.
  WriteFileAtomically(fileName, Print(*document, false));
}

TextExporter::PageBody TextExporter::RenderPageBody(const QString& pagePrefix,
                                                    const QString& resourcePrefix,
                                                    const QString& imagePrefix) {
  auto document = NewDocument();
  PageBody body;
  // Markup that cannot be read returns the body as it was created, before any picture is saved.
  if (!ReadNoteMarkupDocument(*document, note_.GetContentUtf8(),
                              KestrinCore::MarkupRepair::Allowed))
    return body;
  RemoveActiveContent(*document);
  // An empty page prefix means there are no sibling pages to link to, so app links are resolved as
  // in a single file export.
  if (pagePrefix.isEmpty()) {
    ExternalLinksConverter links(notebookFileName_);
    document->Accept(&links);
  } else {
    WebSiteLinksConverter links(notebookFileName_, pagePrefix, note_.GetIdString());
    document->Accept(&links);
  }
  // The image prefix is what the page says and the resource prefix is where the files go, so the
  // two must name the same place as seen from the page and from the disk.
  ImagePrefixer prefixer(imagePrefix, ImagePrefixer::kFile);
  document->Accept(&prefixer);
  SaveResources(resourcePrefix, prefixer.UsedTodoPictures());
  CodeSnippetFinder finder;
  document->Accept(&finder);
  body.hasCode = finder.Found();
  // Cut down to the body part, because the page template brings its own head.
  body.html = CleanHtmlUtf8(Print(*document, false), CleanHtmlPart::Body);
  return body;
}

QByteArray TextExporter::BuildWebPage(const QString& pagePrefix, const QString& resourcePrefix,
                                      const QString& imagePrefix, const QString& userIncludes,
                                      const QString& extraHtml) {
  // This call also saves the note's pictures, so building a page writes to disk even though the
  // method itself returns bytes.
  const PageBody body = RenderPageBody(pagePrefix, resourcePrefix, imagePrefix);
  const QString page = GetResourceText(QString::fromLatin1(kWebPageTemplate));
  QString includes;
  if (body.hasCode) {
    includes = QStringLiteral(
                   "<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\" />\n"
                   "<script defer src=\"%2\"></script>")
                   .arg(QLatin1String(kWebSiteCssFolder) + QLatin1Char('/') +
                            QLatin1String(kCodeHighlighterCss),
                        QLatin1String(kWebSiteScriptFolder) + QLatin1Char('/') +
                            QLatin1String(kCodeHighlighterScript));
  }
  // Without user includes the slot is filled with an HTML comment, which shows nothing in the
  // page.
  const QString user = userIncludes.isEmpty()
                           ? QStringLiteral("<!--%1-->").arg(QLatin1String(kNoUserIncludes))
                           : userIncludes;
  const QString title = EscapeHtml(note_.GetTitle());
  // The values are passed by position, so their order has to follow the slots of the page
  // template; the title is given twice.
  return FormatText(page, {title, includes, user, title, QString::fromUtf8(body.html), extraHtml})
      .toUtf8();
}

void TextExporter::ExportWebPage(const QString& pageFileName, const QString& pagePrefix,
                                 const QString& resourcePrefix, const QString& imagePrefix,
                                 const QString& userIncludes, const QString& extraHtml) {
  WriteFileAtomically(
      pageFileName, BuildWebPage(pagePrefix, resourcePrefix, imagePrefix, userIncludes, extraHtml));
}

QByteArray TextExporter::ProtectBoundarySpaces(const QByteArray& html) {
  // HTML does not render an ordinary space at the edge of a block, so one space at each end
  // becomes a non-breaking one. The patterns look past opening tags at the start and closing tags
  // at the end: a paragraph holding " one " becomes "&nbsp;one&nbsp;" inside the same tags.
  static const QRegularExpression leading(QStringLiteral("^((?:<[^/][^>]*>)*) "));
  static const QRegularExpression trailing(QStringLiteral(" ((?:</[^>]*>)*)$"));
  QString text = QString::fromUtf8(html);
  Replace(leading, QStringLiteral("\\1&nbsp;"), text);
  Replace(trailing, QStringLiteral("&nbsp;\\1"), text);
  return text.toUtf8();
}

ExportedHtmlSelection TextExporter::BuildHtmlSelection(const QByteArray& selectionHtml,
                                                       const QString& resourcesFolder) {
  QByteArray cleaned = CleanHtmlUtf8(ProtectBoundarySpaces(selectionHtml), CleanHtmlPart::Document);
  // tinyxml2 drops text that is only white space between two tags, even in this white space mode.
  // A bold word, a space and an italic word would run together without this step.
  cleaned.replace("> <", ">&nbsp;<");
  auto document = NewDocument();
  document->Parse(cleaned.constData());
  ExternalLinksConverter links(notebookFileName_);
  document->Accept(&links);
  ImagePrefixer prefixer(resourcesFolder, ImagePrefixer::kClipboard);
  document->Accept(&prefixer);
  SaveResources(resourcesFolder, prefixer.UsedTodoPictures());
  const QByteArray printed = Print(*document, true);
  // The text is taken from the printed document, so it comes after the link and image changes and
  // matches the HTML beside it.
  const CoreStringPtr text(::ExtractTextFromHtml(*ToCoreString(QString::fromUtf8(printed)),
                                                 KestrinCore::LineEnding::Default));
  ExportedHtmlSelection selection;
  selection.text = ToUnicodeString(text.get());
  // Undoes the non-breaking spaces put in above for the plain text; those already in the selection
  // become ordinary spaces too.
  selection.text.replace(QChar(0x00A0), QLatin1Char(' '));
  selection.html = CleanHtmlUtf8(printed, CleanHtmlPart::Body);
  return selection;
}

void TextExporter::ExportHtmlSelection(const QByteArray& selectionHtml,
                                       const QString& resourcesFolder) {
  // Built before the clipboard is touched, so a retry below repeats the clipboard work alone and
  // does not save the pictures again.
  const ExportedHtmlSelection selection = BuildHtmlSelection(selectionHtml, resourcesFolder);
  const QByteArray payload = BuildClipboardHtml(selection.html, GetStyleBlock());
  // This desktop's HTML type holds a page, not the envelope's header of offsets: the page part
  // of the envelope goes there, markers and head included.
  const qsizetype page = payload.indexOf("<html");
  // If the envelope holds no html tag, the whole payload is used rather than nothing.
  const QByteArray html = page >= 0 ? payload.mid(page) : payload;
  RetryClipboardAccess(
      [&] {
        // The session is opened inside the retried function, so each attempt starts with a new one
        // and fills it from the beginning.
        ClipboardSession session;
        session.Data().setText(selection.text);
        session.Data().setData(GetClipboardFormatName(HtmlClipboardFormat()), html);
        SetClipboardUtf8(QByteArray(" "), TextClipboardFormat(), session.Data());
        session.Close();
      },
      wait_);
}

QString TextExporter::GetPlainText(KestrinCore::LineEnding ending) {
  // Read from the note's stored content and not from an exported page, so no links are rewritten
  // and no pictures are saved.
  const CoreStringPtr text(
      ::ExtractTextFromHtml(*ToCoreString(QString::fromUtf8(note_.GetContentUtf8())), ending));
  return ToUnicodeString(text.get());
}

void TextExporter::ExportPlainText(QIODevice& stream) {
  const QByteArray bytes = GetPlainText(KestrinCore::LineEnding::Default).toUtf8();
  // A short write counts as failure. The exception carries an empty name because a bare stream has
  // no file to report.
  if (stream.write(bytes) != bytes.size()) throw FileWriteException(QString());
}

void TextExporter::SaveToFile(const QString& path) {
  // Collected in memory first, so the target is not opened until the whole text exists, and is
  // then replaced in one step.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  ExportPlainText(buffer);
  WriteFileAtomically(path, buffer.data());
}

QString TextExporter::WriteHyperlink(const QString& tag) const {
  // Resolves app links by the same call as ExternalLinksConverter, so both give the same address
  // for a link; other tags pass through unchanged.
  return IsValidAppLink(tag) ? ResolveAppLinkText(tag, notebookFileName_) : tag;
}

}  // namespace Kestrin
