/*
 * Brings plain text, HTML, Markdown, rich documents and the clipboard into a note, either as its
 * whole content or as markup handed to an editor. HTML and Markdown meet in ConvertHtml, which
 * cleans, filters and rewrites the page; rich documents come from the reader given to the
 * constructor and go through RvfToNodusConverter. Both ways add pictures to the note while
 * converting, so these stay pending until the markup is stored or inserted and are removed
 * otherwise. The flag for content that is too large and the count of skipped pictures add up over
 * the calls.
 */
#include "import/convert/text_importer.h"

#include <tinyxml2.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

#include "api/collections.h"
#include "api/entity_manager.h"
#include "api/object_deleter.h"
#include "api/text_conversions.h"
#include "api/text_style_service.h"
#include "base/file_utils.h"
#include "base/url_utils.h"
#include "base/xml_utils.h"
#include "import/convert/address_safety.h"
#include "import/convert/clipboard_formats.h"
#include "import/convert/html_cleanup.h"
#include "import/convert/html_utils.h"
#include "import/convert/markup_parsing.h"
#include "import/convert/nodus_converter.h"
#include "import/convert/rvf_to_nodus.h"
#include "import/pictures/graphics.h"
#include "interop/core_strings.h"
#include "interop/html_titles.h"
#include "net/http_utils.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr char kStartFragmentKey[] = "StartFragment:";
constexpr char kEndFragmentKey[] = "EndFragment:";
constexpr char kSourceUrlKey[] = "SourceURL:";
// Lower case, because it is compared with lowered text; the length below has to match it.
constexpr char kVersionKey[] = "version:";
constexpr int kVersionKeyLength = 8;
// The address goes in twice, as the link's target and as its visible text.
constexpr char kSourceLinkFormat[] = "<p>&nbsp;</p><p>From &lt;<a href=\"%1\">%2</a>&gt;</p>";

// A whole decimal number, blanks around it allowed; -1 for anything else.
qint64 ParseOffset(const QByteArray& value) {
  const QByteArray text = value.trimmed();
  if (text.isEmpty()) return -1;
  for (const char c : text) {
    // Refuses signs too, which toLongLong would take: "0000000105" gives 105, "+5" and "-5" give
    // -1.
    if (c < '0' || c > '9') return -1;
  }
  bool ok = false;
  const qint64 number = text.toLongLong(&ok);
  // A row of digits too long for 64 bits fails here and also gives -1.
  return ok ? number : -1;
}

// The absolute folder with exactly one slash at its end: "/docs/a.html" gives "/docs/", and a file
// in the root gives "/", which already ends in one.
QString FolderOf(const QString& path) {
  QString folder = QFileInfo(path).absolutePath();
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

// Throws when the file cannot be opened, so callers need no empty result to tell failure from an
// empty file.
QString ReadFileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RuntimeException(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  return ReadRemainingText(file);
}

QString MarkdownToHtml(const QString& markdown) {
  const CoreStringPtr html(ConvertMarkdownToHtml(*ToCoreString(markdown)));
  return ToUnicodeString(html.get());
}

}  // namespace

// Takes what follows the first occurrence of the key up to the line's end or the end of the text:
// "StartFragment:0000000105" gives "0000000105". A missing key gives an empty array, which
// ParseOffset turns into -1.
QByteArray GetClipboardHtmlHeaderValue(const QByteArray& text, const char* key) {
  const qsizetype at = text.indexOf(key);
  if (at < 0) return QByteArray();
  const qsizetype start = at + static_cast<qsizetype>(std::strlen(key));
  qsizetype end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  return text.mid(start, end - start);
}

// Recognises the header by its first eight characters, in any case; shorter text never matches.
bool IsClipboardHtmlHeader(const QByteArray& text) {
  return text.size() >= kVersionKeyLength &&
         text.left(kVersionKeyLength).toLower() == QByteArray(kVersionKey);
}

// Leaves valid unset until both offsets have passed their checks, so a caller that tests it never
// sees half a result.
ClipboardHtmlInfo ClipboardHtmlInfo::Parse(const QByteArray& text) {
  ClipboardHtmlInfo info;
  const qint64 start = ParseOffset(GetClipboardHtmlHeaderValue(text, kStartFragmentKey));
  if (start < 0 || start > text.size()) return info;
  const qint64 end = ParseOffset(GetClipboardHtmlHeaderValue(text, kEndFragmentKey));
  // A missing or malformed end is -1 and thus below start, which is at least 0 here; it needs no
  // test of its own.
  if (end < start || end > text.size()) return info;
  // The offsets count bytes, so the cut is made before decoding; in a QString they would be off
  // after the first letter outside ASCII.
  info.fragment = text.mid(start, end - start);
  // A missing address leaves this empty and the fragment still counts as valid.
  info.sourceUrl = QString::fromUtf8(GetClipboardHtmlHeaderValue(text, kSourceUrlKey));
  info.valid = true;
  return info;
}

// Matches when the fragment is a single list whose items hold bare text, and returns the items
// without the list: a ul with the items a and b gives "<li>a</li><li>b</li>". An item with
// attributes or with markup inside makes the match fail, and the result is empty.
QByteArray ExtractPlainListItems(const QByteArray& text) {
  static const QRegularExpression list(QStringLiteral(
      "<!--StartFragment--><[uo]l>[\r\n]*((?:<li>[\r\n]*(?:[^<>]+)</li>[\r\n]*)+)</[uo]l>[\r\n]*"
      "<!--EndFragment-->"));
  const QRegularExpressionMatch match = list.match(QString::fromUtf8(text));
  return match.hasMatch() ? match.captured(1).toUtf8() : QByteArray();
}

// Turns line breaks inside pre elements into br elements, so that "<pre>a", a break and "b</pre>"
// become "<pre>a<br/>b</pre>". Everything outside is copied as it is.
QString ReplacePreLineBreaks(const QString& html) {
  // A pre that begins with a code element is left alone. The lazy middle part stops at the first
  // closing tag; a greedy one would join two blocks and change the text between them.
  static const QRegularExpression pre(
      QStringLiteral("<pre\\b[^>]*>(?!\\s*<code\\b)[\\s\\S]*?<\\/pre>"),
      QRegularExpression::MultilineOption);
  // The pair comes first in the alternatives, so a Windows line break gives one br and not two.
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"),
                                            QRegularExpression::MultilineOption);
  QString result;
  qsizetype last = 0;
  QRegularExpressionMatchIterator each = pre.globalMatch(html);
  while (each.hasNext()) {
    const QRegularExpressionMatch match = each.next();
    result += QStringView(html).mid(last, match.capturedStart() - last);
    result += match.captured().replace(lineBreak, QStringLiteral("<br/>"));
    last = match.capturedEnd();
  }
  // The rest after the last match, or the whole text when there was none.
  result += QStringView(html).mid(last);
  return result;
}

TextImporter::TextImporter(const NoteFacade* note, const QString& notebookFileName,
                           RichDocumentReader* reader)
    : note_(note), notebookFileName_(notebookFileName), reader_(reader) {}

// A picture nobody has kept by now belongs to markup that was neither stored nor inserted.
TextImporter::~TextImporter() { DiscardImportedResources(); }

void TextImporter::DiscardImportedResources() {
  if (note_) {
    for (KestrinCore::Resource* resource : importedResources_) {
      note_->RemoveResource(SystemAttributeIndex::kNoteContentResources, resource);
    }
  }
  importedResources_.clear();
}

// The classes that survive an import: the two of to-do items and the identifiers of the notebook's
// text styles. Without a manager or without a list just the first two remain.
std::set<std::string> GetImportAllowedClasses(KestrinCore::EntityManager* manager) {
  std::set<std::string> classes = {kTodoClass, kTodoCheckedClass};
  if (!manager) return classes;
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableCollection<KestrinCore::String*>> names(
      manager->GetTextStyleService()->CreateStyleIdentifiersList());
  if (!names) return classes;
  // Declared after the list it walks, so it is destroyed before it.
  const KestrinCore::DestroyingPtr<KestrinCore::Enumerator<KestrinCore::String*>> each(
      names->GetEnumerator());
  while (each->MoveNext()) classes.insert(each->GetCurrent()->c_str());
  return classes;
}

// The shared path of HTML and Markdown: clean, parse, take the title, filter, convert pictures and
// links, filter again, print and cut down to the body. The pictures it adds end up in
// importedResources_, and the caller has to keep or discard them. Markup that does not parse gives
// an empty array.
QByteArray TextImporter::ConvertHtml(const QString& html, const QString& basePath, int isMarkdown,
                                     bool findTitle) {
  // Pictures an earlier conversion left pending go first, or they would be kept together with the
  // new ones.
  DiscardImportedResources();
  const QByteArray cleaned =
      CleanHtmlUtf8(ReplacePreLineBreaks(html).toUtf8(), CleanHtmlPart::Document);
  // White space is preserved because a blank between two inline elements is text: without it two
  // neighbouring words would run together. Entities are left as they are written.
  tinyxml2::XMLDocument document(false, tinyxml2::PRESERVE_WHITESPACE);
  if (!ParseMarkupDocument(document, cleaned) || !document.RootElement()) return QByteArray();
  if (findTitle && note_) {
    LastTitleFinder titles;
    // Changes the note before its content is known to fit; ImportHtmlContent puts the old title
    // back on refusal.
    if (titles.FindTitle(document)) note_->SetTitle(titles.GetTitle());
  }
  // Stays empty when the caller has set its own classes. It lives in this scope because both
  // removers below work with a pointer to the set.
  const std::set<std::string> ownClasses =
      allowedClasses_ ? std::set<std::string>()
                      : GetImportAllowedClasses(note_ ? note_->GetEntityManager() : nullptr);
  const std::set<std::string>& allowed = allowedClasses_ ? *allowedClasses_ : ownClasses;
  ProhibitedElementsRemover remover(&allowed);
  // Comes before the converter, so that no picture is fetched or stored for an element that is
  // about to go.
  remover.RemoveFrom(document);
  // A page from the web or from another kind of drive gets no picture folder.
  const QString pictureFolder = IsOnFixedDrive(basePath) ? basePath : QString();
  NodusConverter converter(basePath, note_, notebookFileName_, isMarkdown, &importedResources_,
                           pictureFolder);
  document.Accept(&converter);
  skippedPictureCount_ += converter.GetSkippedPictureCount();
  // Values the converter set came from decoded text: the attribute pass runs once more, and no
  // script address survives it.
  ProhibitedElementsRemover again(&allowed);
  again.RemoveFrom(document);
  RemoveScriptAddresses(document);
  Html5Printer printer(nullptr, true);
  document.Accept(&printer);
  // CStrSize counts the closing null character, which does not belong in the array.
  const QByteArray printed(printer.CStr(), printer.CStrSize() - 1);
  return CleanHtmlUtf8(printed, CleanHtmlPart::Body);
}

// Every refusal sets the flag, a missing note included. Nothing here resets it, so it tells
// whether any call of this importer was refused.
bool TextImporter::StoreContent(const QByteArray& markup) {
  if (note_ && note_->TrySetContentUtf8(markup)) return true;
  contentTooLarge_ = true;
  return false;
}

NoteImportResult TextImporter::ImportHtmlContent(const QString& html, const QString& basePath,
                                                 int isMarkdown, bool findTitle) {
  // Remembered because the conversion may set the title from the page. A refused import then
  // leaves title and pictures as they were before.
  const QString title = note_ ? note_->GetTitle() : QString();
  const QByteArray markup = ConvertHtml(html, basePath, isMarkdown, findTitle);
  if (StoreContent(markup)) {
    KeepImportedResources();
    return NoteImportResult::kImported;
  }
  DiscardImportedResources();
  if (note_) note_->SetTitle(title);
  return NoteImportResult::kFailed;
}

NoteImportResult TextImporter::ImportText(const QString& text) {
  const CoreStringPtr markup(ConvertTextToNodus(*ToCoreString(text)));
  // A null result of the conversion is stored as empty content.
  return StoreContent(QByteArray(markup ? markup->c_str() : "")) ? NoteImportResult::kImported
                                                                 : NoteImportResult::kFailed;
}

NoteImportResult TextImporter::ImportTextStream(QIODevice& stream) {
  const QString text = ReadRemainingText(stream);
  // Text of blanks alone leaves the note untouched. The trimming serves this test only; the text
  // is imported with its blanks.
  if (text.trimmed().isEmpty()) return NoteImportResult::kNothingImported;
  return ImportText(text);
}

NoteImportResult TextImporter::ImportTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RuntimeException(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  return ImportTextStream(file);
}

NoteImportResult TextImporter::ImportHtml(const QString& html, const QString& basePath,
                                          bool findTitle) {
  return ImportHtmlContent(html, basePath, 0, findTitle);
}

NoteImportResult TextImporter::ImportHtmlFile(const QString& path, bool findTitle) {
  QFile file(path);
  // Unlike the text and Markdown imports, which throw, this one reports a file it cannot open
  // through its result.
  if (!file.open(QIODevice::ReadOnly)) return NoteImportResult::kFailed;
  return ImportHtml(ReadRemainingText(file), FolderOf(path), findTitle);
}

NoteImportResult TextImporter::ImportMarkdownFile(const QString& path) {
  // Markdown travels as HTML from here on, marked by the 1, and its headings do not change the
  // note's title.
  return ImportHtmlContent(MarkdownToHtml(ReadFileText(path)), FolderOf(path), 1, false);
}

// Text without the clipboard header is taken whole, with the caller's base path. With a header
// just the fragment counts, and its source address replaces the base path. A header whose offsets
// do not fit fails, so that its lines never end up in the note as text.
NoteImportResult TextImporter::ImportClipboardHtmlText(const QByteArray& text,
                                                       const QString& basePath, bool findTitle) {
  if (!IsClipboardHtmlHeader(text)) return ImportHtml(QString::fromUtf8(text), basePath, findTitle);
  const ClipboardHtmlInfo info = ClipboardHtmlInfo::Parse(text);
  if (!info.valid) return NoteImportResult::kFailed;
  return ImportHtml(QString::fromUtf8(info.fragment), info.sourceUrl, findTitle);
}

bool TextImporter::AppendToContent(const QByteArray& utf8) {
  if (utf8.isEmpty()) return true;
  const QByteArray current = note_ ? note_->GetContentUtf8() : QByteArray();
  // The way through QString replaces bytes that are no valid UTF-8 in the added part. The size
  // limit applies to old and new content together.
  return StoreContent(current + QString::fromUtf8(utf8).toUtf8());
}

void TextImporter::InsertNodus(ImportEditorTarget& editor, const QByteArray& markup) {
  editor.InsertHtml(markup, QString(), QString(), 0);
}

void TextImporter::InsertHtmlContent(ImportEditorTarget& editor, const QString& html,
                                     const QString& basePath, int isMarkdown) {
  const QByteArray markup = ConvertHtml(html, basePath, isMarkdown, false);
  // The pictures must be saved before the editor gets markup that refers to them. If this throws,
  // they are still pending, and the next conversion or the destructor removes them.
  FlushOrThrow(note_ ? note_->GetEntityManager() : nullptr);
  InsertNodus(editor, markup);
  KeepImportedResources();
}

void TextImporter::InsertHtml(ImportEditorTarget& editor, const QString& html,
                              const QString& basePath) {
  InsertHtmlContent(editor, html, basePath, 0);
}

void TextImporter::InsertHtmlFile(ImportEditorTarget& editor, const QString& path) {
  InsertHtml(editor, ReadFileText(path), FolderOf(path));
}

void TextImporter::InsertMarkdownFile(ImportEditorTarget& editor, const QString& path) {
  InsertHtmlContent(editor, MarkdownToHtml(ReadFileText(path)), FolderOf(path), 1);
}

std::unique_ptr<RichDocumentView> TextImporter::ReadRichDocument(
    QIODevice& stream, RichDocumentReader::Format format) {
  if (!reader_) return nullptr;
  RichDocumentReadHandlers handlers;
  // The handlers call back into this importer while the reader works, so pictures and links are
  // settled before the document is handed over.
  handlers.importPicture = [this](const QString& location) { return OnImportPicture(location); };
  handlers.readHyperlink = [this](const QString& target) { return OnReadHyperlink(target); };
  handlers.refusedAsTooLarge = [this] { contentTooLarge_ = true; };
  // A stream that can seek is read from its start wherever it stands; a sequential one is read
  // from its current position. If the seek fails there is no document.
  if (stream.isSequential() || stream.seek(0)) return reader_->Read(stream, format, handlers);
  return nullptr;
}

// Tells three outcomes apart before converting: no reader is a failure, an unreadable document is
// one if the caller says so, and a document without content imports nothing. After that the styles
// come from the caller, from the document's own styles taken into the notebook, or from the
// defaults, in this order.
NoteImportResult TextImporter::ImportRichDocument(QIODevice& stream,
                                                  RichDocumentReader::Format format,
                                                  const StyleInfoList* styles, bool unreadableFails,
                                                  bool importStyles) {
  if (!reader_) return NoteImportResult::kFailed;
  const std::unique_ptr<RichDocumentView> document = ReadRichDocument(stream, format);
  if (!document)
    return unreadableFails ? NoteImportResult::kFailed : NoteImportResult::kNothingImported;
  if (!document->HasContent()) return NoteImportResult::kNothingImported;
  if (styles)
    return ImportRichView(*document, *styles) == RvfToNodusConverter::Result::kStored
               ? NoteImportResult::kImported
               : NoteImportResult::kFailed;
  // The reader's documents number their styles as the program's style sheets do, and keep the
  // document's own paragraph styles as custom ones: those name their paragraphs' classes.
  if (KestrinCore::EntityManager* manager =
          importStyles && note_ ? note_->GetEntityManager() : nullptr) {
    RvfToNodusStyleImporter styleImporter(*document, *manager);
    // Has to run before GetStyles is asked. The style importer stays alive until the import is
    // done, as the converter borrows the list.
    styleImporter.ImportStyles();
    return ImportRichView(*document, styleImporter.GetStyles()) ==
                   RvfToNodusConverter::Result::kStored
               ? NoteImportResult::kImported
               : NoteImportResult::kFailed;
  }
  // Reached without a request for the styles and also when there is no note or manager to import
  // them into.
  StyleInfoList own = GetDefaultStyleInfos();
  AppendCustomStyleInfos(*document, own);
  return ImportRichView(*document, own) == RvfToNodusConverter::Result::kStored
             ? NoteImportResult::kImported
             : NoteImportResult::kFailed;
}

NoteImportResult TextImporter::ImportRtf(QIODevice& stream) {
  return ImportRichDocument(stream, RichDocumentReader::Format::Rtf, nullptr, false);
}

NoteImportResult TextImporter::ImportRtfWithStyles(QIODevice& stream) {
  return ImportRichDocument(stream, RichDocumentReader::Format::Rtf, nullptr, false, true);
}

NoteImportResult TextImporter::ImportDocx(QIODevice& stream) {
  // Unreadable DOCX data is a failure, while RTF and RVF that cannot be read count as nothing
  // imported.
  return ImportRichDocument(stream, RichDocumentReader::Format::Docx, nullptr, true);
}

NoteImportResult TextImporter::ImportRvf(QIODevice& stream) {
  return ImportRichDocument(stream, RichDocumentReader::Format::Rvf, nullptr, false);
}

namespace {

// Opens the file for the call and lets the importer take pictures from its folder meanwhile.
template <class Body>
auto WithFile(const QString& path, QString& pictureFolder, Body body) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw RuntimeException(QStringLiteral("Cannot open file \"%1\". %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
  }
  // The destructor clears the folder even when the body throws; otherwise a later import from a
  // bare stream could still read pictures from this file's folder.
  struct Restore {
    QString& folder;
    ~Restore() { folder.clear(); }
  } restore{pictureFolder};
  pictureFolder = QFileInfo(path).absolutePath();
  return body(file);
}

}  // namespace

NoteImportResult TextImporter::ImportRtfFile(const QString& path) {
  return WithFile(path, pictureFolder_, [this](QFile& file) { return ImportRtf(file); });
}

NoteImportResult TextImporter::ImportDocxFile(const QString& path) {
  return WithFile(path, pictureFolder_, [this](QFile& file) { return ImportDocx(file); });
}

void TextImporter::InsertRichDocument(ImportEditorTarget& editor, QIODevice& stream,
                                      RichDocumentReader::Format format) {
  const std::unique_ptr<RichDocumentView> document = ReadRichDocument(stream, format);
  // Without a reader, or with a document it cannot read, nothing is inserted and no error is
  // raised.
  if (document) InsertRichView(editor, *document);
}

void TextImporter::InsertRtfStream(ImportEditorTarget& editor, QIODevice& stream) {
  InsertRichDocument(editor, stream, RichDocumentReader::Format::Rtf);
}

void TextImporter::InsertDocxStream(ImportEditorTarget& editor, QIODevice& stream) {
  InsertRichDocument(editor, stream, RichDocumentReader::Format::Docx);
}

void TextImporter::InsertRtfFile(ImportEditorTarget& editor, const QString& path) {
  WithFile(path, pictureFolder_, [&](QFile& file) { InsertRtfStream(editor, file); });
}

void TextImporter::InsertDocxFile(ImportEditorTarget& editor, const QString& path) {
  WithFile(path, pictureFolder_, [&](QFile& file) { InsertDocxStream(editor, file); });
}

void TextImporter::PasteRtfFromClipboard(ImportEditorTarget& editor,
                                         const std::function<const QMimeData*()>& clipboard) {
  // The body may run more than once, so it asks for the clipboard data anew each time instead of
  // keeping a pointer from an earlier try.
  RetryClipboardAccess([&] {
    const QMimeData* data = clipboard ? clipboard() : CurrentClipboardData();
    const QString type = GetClipboardFormatName(RtfClipboardFormat());
    if (!data || !data->hasFormat(type)) return;
    QByteArray rtf = data->data(type);
    // The buffer works on the array itself, which therefore has to outlive it.
    QBuffer stream(&rtf);
    stream.open(QIODevice::ReadOnly);
    InsertRtfStream(editor, stream);
  });
}

// Loads a picture the document names by address: from the data address itself, from the web, or
// from a file in the folder of the document being read. Null means the picture is left out.
std::unique_ptr<Graphic> TextImporter::OnImportPicture(const QString& location) {
  if (IsDataUrl(location)) return LoadGraphicFromBytes(location);
  QByteArray bytes;
  if (IsHttpUrl(location) || IsHttpsUrl(location)) {
    if (!note_) return nullptr;
    const std::unique_ptr<HttpClient> client = NewHttpClient();
    // The download may be as large as the room left in the note. The value is capped first,
    // because a larger unsigned one would turn negative in the cast.
    client->SetBodyLimit(static_cast<qint64>(std::min<uint64_t>(note_->GetFreeBytes(), INT64_MAX)));
    QBuffer body(&bytes);
    body.open(QIODevice::WriteOnly);
    const HttpResponse response = client->Get(location, body);
    // Only a picture that breaks the size limit is counted; one that is missing or does not decode
    // is left out without a count.
    if (response.tooLarge) ++skippedPictureCount_;
    if (!response.ok) return nullptr;
  } else {
    // All four conditions must hold: both paths on a fixed drive, an existing regular file, and a
    // place inside the document's folder. WithFile sets that folder for the length of one call.
    if (!IsOnFixedDrive(pictureFolder_) || !IsOnFixedDrive(location) ||
        !QFileInfo(location).isFile() || !IsInsideFolder(location, pictureFolder_)) {
      return nullptr;
    }
    QFile file(location);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    bytes = file.readAll();
  }
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  // Raster pictures only, as the document's picture classes take them.
  if (!CreateGraphicForStream(stream)) return nullptr;
  return LoadSmartImageFromStream(stream);
}

// Script addresses become empty and ordinary addresses pass unchanged. Links of the program itself
// are rewritten for this notebook, in relative form if the option asks for it; without options
// they are not.
QString TextImporter::OnReadHyperlink(const QString& target) {
  if (IsScriptAddress(target)) return QString();
  if (!IsValidAppLink(target)) return target;
  const Options* options = GetOptions();
  return ConvertAppLinkText(target, notebookFileName_, options && options->relativeLinks);
}

RvfToNodusConverter::Result TextImporter::ImportRichView(RichDocumentView& view,
                                                         const StyleInfoList& styles) {
  // Comes before the converter is made, which then sees the prepared document.
  view.Prepare();
  RvfToNodusConverter converter(view, styles);
  // The converter looks after its own pictures here: it keeps them when the content is stored and
  // removes them when it is refused. importedResources_ is not involved.
  const RvfToNodusConverter::Result result = converter.Convert(note_);
  skippedPictureCount_ += converter.GetCount();
  if (result == RvfToNodusConverter::Result::kTooLarge) contentTooLarge_ = true;
  return result;
}

void TextImporter::InsertRichView(ImportEditorTarget& editor, RichDocumentView& view) {
  view.Prepare();
  // The note has no rules for the document's style classes: its standard styles become the
  // note's elements (bold a strong run, headings h1 to h6), its own ones keep their look inline.
  StyleInfoList styles = GetDefaultStyleInfos();
  AppendCustomStyleInfos(view, styles);
  RvfToNodusConverter converter(view, styles);
  const QByteArray markup = converter.ConvertToMarkup(note_);
  skippedPictureCount_ += converter.GetCount();
  // The editor's page asks for the pictures as soon as it shows them.
  FlushOrThrow(note_ ? note_->GetEntityManager() : nullptr);
  InsertNodus(editor, markup);
  // Last on purpose: if the flush or the insertion throws, the converter's destructor takes the
  // pictures out of the note again.
  converter.KeepResources();
}

void TextImporter::PasteFromClipboard(ImportEditorTarget& editor) {
  // Done even if the clipboard turns out to hold nothing usable.
  DiscardImportedResources();
  const QByteArray text = GetClipboardHtml();
  if (text.isEmpty()) return;
  const ClipboardHtmlInfo info = ClipboardHtmlInfo::Parse(text);
  if (!info.valid) return;
  const QByteArray items = ExtractPlainListItems(text);
  // The short way needs both a plain list and the caret inside a list. The items then go in
  // without conversion, as the pattern lets nothing but li tags and text through.
  if (!items.isEmpty() && editor.GetState(ImportEditorTarget::kCaretInList)) {
    editor.InsertHtml(items, QString(), QString(), 0);
    return;
  }
  QByteArray markup = ConvertHtml(QString::fromUtf8(info.fragment), info.sourceUrl, 0, false);
  FlushOrThrow(note_ ? note_->GetEntityManager() : nullptr);
  // The address goes into the editor's page: only a web address, escaped for both places.
  const Options* options = GetOptions();
  // Copies from a local file or from a program that gives no address get no source line.
  if (options && options->includeLinkToSourceNoteEditor &&
      (IsHttpUrl(info.sourceUrl) || IsHttpsUrl(info.sourceUrl))) {
    const QString url = EscapeHtml(info.sourceUrl);
    // Both places are filled by one call, so a percent escape within the address is not taken for
    // a place marker.
    markup += QString::fromLatin1(kSourceLinkFormat).arg(url, url).toUtf8();
  }
  InsertNodus(editor, markup);
  // From here on the pictures belong to the note, and neither the next paste nor the destructor
  // removes them.
  KeepImportedResources();
}

}  // namespace Kestrin
