/*
 * Walks the notes of a section in tree order and passes title lines, column values and note texts
 * to a sink for the wanted format. SectionExporterImpl decides what is written and in which order;
 * the sink decides how a paragraph, a run of text, an icon or a note's content looks. NewParagraph
 * has to come before the Add calls that fill it, NoteEnd follows each note written, and Finish
 * comes once, only after a complete walk. RTF and Word are written from a chain of small
 * documents, printing uses one whole document, and text and HTML go straight into a file that is
 * committed only when the walk succeeds.
 */
#include "export/section_exporter.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <set>

#include "api/form.h"
#include "api/form_repository.h"
#include "base/file_names.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/html_text.h"
#include "base/ui_texts.h"
#include "commands/progress_indicators.h"
#include "editor/docx_writer.h"
#include "editor/rich_doc_builder.h"
#include "editor/rich_edit.h"
#include "editor/rich_formatting.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"
#include "export/render/text_exporter.h"
#include "import/convert/address_safety.h"
#include "import/importers/import_memory.h"
#include "interop/auto_uuid.h"
#include "interop/core_formatting.h"
#include "panes/note_list_columns.h"
#include "sessions/app_link_utils.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "sessions/node_iterator.h"
#include "sessions/note_facade.h"
#include "sessions/note_import_reports.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The style numbers are positions in the engine document's style sheet, so they hold only as long
// as the sheet keeps its order. Of the other sinks, TextSink ignores them and HtmlSink looks only
// for the comment style.
constexpr int kNormalStyle = 0;
constexpr int kLinkStyle = 1;
constexpr int kCommentStyle = 2;
constexpr int kVariableStyle = 3;
// Used as a position in two lists, the text styles and the paragraph styles, so the sheet needs an
// entry at this number in both.
constexpr int kTitleStyle = 27;
constexpr int kCompletedTaskState = 36;
constexpr int kOpenTaskState = 38;
constexpr int kNoIconState = 159;
constexpr int kMaxListLevel = 10;
// The bytes an RTF body is copied by into its file.
constexpr qint64 kCopyBlock = 1 << 20;

enum class ParagraphKind { Plain, Title };

// Where the section's paragraphs go. The engine document holds the whole section for printing,
// and for RTF and Word a few notes at a time; the text and HTML files are written note by note.
class ExportSink {
 public:
  virtual ~ExportSink() = default;
  // A paragraph after the last; depth places a title line in the outline.
  virtual void NewParagraph(ParagraphKind kind, int depth, int textStyle, bool pageBreak) = 0;
  // Adds to the last paragraph; empty text is ignored by all three sinks and leaves the paragraph
  // empty. The default tag applies only to calls made through ExportSink: the overrides declare
  // none, which is why calls inside the sinks pass QString() themselves.
  virtual void Add(const QString& text, int textStyle, const QString& tag = QString()) = 0;
  // The note comes along for its own title font, which only the engine document uses.
  virtual void AddTitle(const QString& text, const NoteFacade& note) = 0;
  // False when there is no picture for the state.
  virtual bool AddStateImage(int state) = 0;
  // The note's text from the current paragraph on, indented by depth; false when it could not
  // be read.
  virtual bool AddNoteText(const NoteFacade& note, int depth) = 0;
  // False until the first NewParagraph. Before that LastParagraphEmpty is false as well, so a
  // caller that wants to know whether it may write into the last paragraph has to ask both.
  virtual bool Started() const = 0;
  virtual bool LastParagraphEmpty() const = 0;
  // After each note.
  virtual void NoteEnd() {}
  // After the last note; credit names the icons' maker.
  virtual void Finish(bool credit) = 0;
};

// Hands a part of the engine document on, complete, and gives the empty one that follows it
// over the same sheet.
using NextDocumentPart = std::function<RichDoc&(RichDoc& done)>;

// The engine document, whole or in parts: with a next part, a note's paragraphs are handed on
// once the note is complete and the paragraph after it begins, so a part never splits a
// paragraph and holds a note or two.
class RichDocSink final : public ExportSink {
 public:
  RichDocSink(RichDoc& doc, const SectionExportSource& source, const ImageList* images,
              const KestrinCore::Nullable<DocumentDimensions>& dimensions,
              const SectionExportOptions& options, NextDocumentPart next = {})
      : doc_(&doc),
        source_(source),
        images_(images),
        dimensions_(dimensions),
        options_(options),
        next_(std::move(next)) {}

  // A part's first paragraph is the empty one a new document has.
  void NewParagraph(ParagraphKind kind, int depth, int textStyle, bool pageBreak) override {
    // A finished part is handed on here and not in NoteEnd, so the last note's part is still in
    // place when Finish works on it and when the caller writes it.
    if (noteEnded_) {
      // The callback may destroy the document it was given, so the pointer is replaced in the same
      // statement. No cursor or block of the old part may be kept across this call.
      doc_ = &next_(*doc_);
      partStarted_ = false;
      noteEnded_ = false;
    }
    int paraStyle = 0;
    if (kind == ParagraphKind::Title) {
      RichParaStyle look = doc_->Styles().ParaStyle(kTitleStyle);
      // The indent is set, not added: at depth 2 with a default indent of 24 it is 48. The outline
      // level counts from 1, so the section's first note has level 1.
      if (options_.indent) look.leftIndent = depth * options_.defaultIndent;
      look.outlineLevel = depth + 1;
      paraStyle = FindOrAddParaStyle(doc_->Styles(), look);
    }
    QTextCursor cursor(&doc_->Document());
    cursor.movePosition(QTextCursor::End);
    // The page break is set on this block alone and not in the paragraph style, which other
    // paragraphs share.
    QTextBlockFormat block = doc_->BlockFormat(paraStyle);
    if (pageBreak) block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!partStarted_) {
      // insertBlock would leave the document's empty first paragraph standing before the text of
      // every part. The block format is set afterwards because AddParagraph is told only the
      // style, not the page break.
      doc_->AddParagraph(QString(), textStyle, paraStyle);
      cursor.movePosition(QTextCursor::End);
      cursor.setBlockFormat(block);
      partStarted_ = true;
      started_ = true;
    } else {
      cursor.insertBlock(block, doc_->CharFormat(textStyle));
    }
  }
  void Add(const QString& text, int textStyle, const QString& tag) override {
    if (text.isEmpty()) return;
    QTextCursor cursor(&doc_->Document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, doc_->CharFormat(textStyle, tag));
  }
  void AddTitle(const QString& text, const NoteFacade& note) override {
    int titleStyle = kTitleStyle;
    // A note with its own font gets a text style based on the title style, so what the note does
    // not set still looks like a title.
    if (note.HasFormatting()) {
      FontFormatting formatting;
      ToFontFormatting(note.GetFormatting(), formatting);
      titleStyle = FindOrAddTextStyle(doc_->Styles(), kTitleStyle, formatting);
    }
    Add(text, titleStyle, QString());
  }
  bool AddStateImage(int state) override {
    if (!images_) return false;
    const QImage image = images_->GetImage(StateToImageIndex(state)).toImage();
    if (image.isNull()) return false;
    doc_->AddPicture(image);
    return true;
  }
  // The note reaches the document by way of RTF in memory: TextExporter renders it, ReadRtf merges
  // it in. Whatever fails on the way ends in false, so one bad note does not stop the export;
  // AddText then puts its title on the list of those left out.
  bool AddNoteText(const NoteFacade& note, int depth) override {
    // The number of the last paragraph before the merge, counted from 0: with five blocks it is 4.
    // Indenting starts there because the note's text begins in that paragraph.
    const int firstBlock = doc_->Document().blockCount() - 1;
    try {
      TextExporter exporter(note, source_.notebookFileName);
      // The notebook's styles are the same for every note.
      if (noteCss_.isNull())
        noteCss_ = TextExporter(NoteFacade(nullptr, source_.manager), source_.notebookFileName)
                       .GetNoteCss();
      // Has to come before the export, so that the exporter uses the styles already made.
      exporter.SetNoteCss(noteCss_);
      QByteArray rtf;
      QBuffer buffer(&rtf);
      buffer.open(QIODevice::WriteOnly);
      exporter.ExportRtfForMerging(buffer, dimensions_);
      // A result that is not RTF is turned into an exception to take the same way out as a failed
      // rendering.
      if (ReadRtf(rtf, *doc_) == RtfReadResult::NotRtf) throw RuntimeException(QString());
    } catch (const std::exception&) {
      return false;
    }
    if (options_.indent && depth != 0) IndentFrom(firstBlock, depth);
    return true;
  }
  bool Started() const override { return started_; }
  bool LastParagraphEmpty() const override {
    // A block's length counts its paragraph separator, so an empty paragraph has length 1, and one
    // holding only a picture is longer.
    return started_ && doc_->Document().lastBlock().length() <= 1;
  }
  // Without a callback the flag stays false, so the document for printing is never split and the
  // empty function is never called.
  void NoteEnd() override { noteEnded_ = bool(next_); }
  // The last part stays for the caller.
  void Finish(bool credit) override {
    // The document never ends with a page break.
    QTextCursor last(&doc_->Document());
    last.movePosition(QTextCursor::End);
    QTextBlockFormat format = last.blockFormat();
    // This happens when the last note adds nothing after its break, for instance in a text-only
    // export whose last note has no content. The break would otherwise bring out an empty last
    // page.
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
      format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
      last.setBlockFormat(format);
    }
    if (!credit) return;
    doc_->AddHorizontalLine();
    QTextCursor cursor(&doc_->Document());
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat line = cursor.blockFormat();
    line.setBackground(QColor(128, 128, 128));
    cursor.setBlockFormat(line);
    NewParagraph(ParagraphKind::Plain, 0, kNormalStyle, false);
    Add(LoadResString(Reconst::IconsCreditText), kNormalStyle, QString());
    Add(IconProviderName.toString(), kLinkStyle, IconProviderUrl.toString());
  }

 private:
  // Shifts every paragraph from firstBlock to the document's end to the right by depth steps. It
  // must run straight after the merge, while the note's paragraphs are the last ones.
  void IndentFrom(int firstBlock, int depth) {
    RichStyleSheet& sheet = doc_->Styles();
    std::set<QTextList*> lists;
    for (QTextBlock block = doc_->Document().findBlockByNumber(firstBlock); block.isValid();
         block = block.next()) {
      QTextBlockFormat format = block.blockFormat();
      RichParaStyle look = sheet.ParaStyle(format.intProperty(kParaStyleProperty));
      // Here the step is added to the paragraph's own indent: 20 at depth 2 with a step of 24
      // gives 68. A negative sum is raised to 0.
      look.leftIndent = std::max(0, look.leftIndent + depth * options_.defaultIndent);
      const int index = FindOrAddParaStyle(sheet, look);
      // The block holds both a margin of its own and the number of its style, so both are changed
      // and stay in agreement.
      format.setLeftMargin(look.leftIndent);
      format.setProperty(kParaStyleProperty, index);
      QTextCursor cursor(block);
      cursor.setBlockFormat(format);
      // The items of a list share one QTextList, so its level may be changed only at the first
      // item met. Without the set, a list of three items at depth 1 would move three levels
      // instead of one.
      if (QTextList* list = block.textList(); list && lists.insert(list).second) {
        QTextListFormat listFormat = list->format();
        // A level of 9 at depth 3 would be 12 and is held at 10.
        listFormat.setIndent(std::clamp(listFormat.indent() + depth, 1, kMaxListLevel));
        list->setFormat(listFormat);
      }
    }
  }

  // A pointer and not a reference, because it moves to the next document at each part.
  RichDoc* doc_;
  // The source, dimensions and options are references into the exporter, which outlives the sink,
  // as a sink is local to one save.
  const SectionExportSource& source_;
  const ImageList* images_;
  const KestrinCore::Nullable<DocumentDimensions>& dimensions_;
  const SectionExportOptions& options_;
  NextDocumentPart next_;
  // Null until the first note with text needs it, then kept for the rest of the section.
  QByteArray noteCss_;
  // A paragraph was made in the document, in the current part.
  bool started_ = false;
  // Starts again with each part, whereas started_ stays true, because Started answers for the
  // whole section.
  bool partStarted_ = false;
  bool noteEnded_ = false;
};

// A file written as it is made: into a temporary file beside the target that replaces it once
// complete, so a failed or cancelled export leaves an earlier file as it was.
class StreamedFile {
 public:
  // The result of mkpath is not looked at: a folder that could not be made shows itself in the
  // failed open.
  explicit StreamedFile(const QString& path) : file_(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!file_.open(QIODevice::WriteOnly)) throw FileWriteException(path);
  }
  void Write(const QString& text) { Write(text.toUtf8()); }
  void Write(const QByteArray& bytes) {
    // A short count and the -1 of an error are both failures. QSaveFile gives the target's name
    // here, not that of its temporary file.
    if (file_.write(bytes) != bytes.size()) throw FileWriteException(file_.fileName());
  }
  // Until this call the target is untouched. A StreamedFile destroyed without it, after a false
  // result or an exception, discards what was written.
  void Commit() {
    if (!file_.commit()) throw FileWriteException(file_.fileName());
  }

 private:
  QSaveFile file_;
};

// Lines of text: a paragraph is a line, a note's text its own lines.
class TextSink final : public ExportSink {
 public:
  TextSink(StreamedFile& file, const SectionExportSource& source) : file_(file), source_(source) {}

  void NewParagraph(ParagraphKind, int, int, bool) override {
    // The line break goes before a paragraph, not after it, so breaks separate lines and the first
    // paragraph writes none.
    if (started_) file_.Write(QByteArray("\n"));
    started_ = true;
    lastEmpty_ = true;
  }
  void Add(const QString& text, int, const QString&) override {
    if (text.isEmpty()) return;
    file_.Write(text);
    lastEmpty_ = false;
  }
  void AddTitle(const QString& text, const NoteFacade&) override { Add(text, 0, QString()); }
  bool AddStateImage(int) override { return false; }
  bool AddNoteText(const NoteFacade& note, int) override {
    // The line ends are LF to match NewParagraph. Trailing ones are cut, so the gap to the next
    // note comes only from the paragraphs the exporter opens; a text of nothing but line ends
    // becomes empty and is not written.
    QString text =
        TextExporter(note, source_.notebookFileName).GetPlainText(KestrinCore::LineEnding::Lf);
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    Add(text, 0, QString());
    return true;
  }
  bool Started() const override { return started_; }
  bool LastParagraphEmpty() const override { return started_ && lastEmpty_; }
  void Finish(bool) override {}

 private:
  StreamedFile& file_;
  const SectionExportSource& source_;
  bool started_ = false;
  bool lastEmpty_ = true;
};

// One page: title lines as headings of their outline level, each note's text as the site's
// pages show it, pictures and state icons in the companion folder.
class HtmlSink final : public ExportSink {
 public:
  // The companion folder is only named here. It is made by whoever first puts a picture or an icon
  // into it.
  HtmlSink(StreamedFile& file, const SectionExportSource& source, const ImageList* images,
           const SectionExportOptions& options, const QString& path)
      : file_(file), source_(source), images_(images), options_(options) {
    const QFileInfo target(path);
    folderName_ = GetExportFilesFolderName(path);
    // The name is needed without its slash: FolderUrl adds one itself, and the destructor passes
    // the bare name to rmdir.
    if (folderName_.endsWith(QLatin1Char('/'))) folderName_.chop(1);
    folderDir_ = target.absoluteDir();
    folderPath_ = folderDir_.filePath(folderName_);
    // Only the last extension is dropped: a.b.html gives the title "a.b".
    title_ = target.completeBaseName();
  }

  // Nothing of the new paragraph is written yet. Its start tag and content wait in open_ and
  // content_ until Close, which lets AddNoteText drop a paragraph that stayed empty.
  void NewParagraph(ParagraphKind kind, int depth, int, bool pageBreak) override {
    Close();
    // On the first call Close has nothing to write, so the head still comes first in the file.
    if (!headWritten_) WriteHead();
    started_ = true;
    const int margin = options_.indent ? depth * options_.defaultIndent : 0;
    QString style;
    if (margin > 0) style += QStringLiteral("margin-left:%1px;").arg(margin);
    if (pageBreak) style += QStringLiteral("break-before:page;");
    // Depth 0 gives h1 and depth 5 gives h6; deeper notes stay at h6, the last heading HTML has.
    openTag_ = kind == ParagraphKind::Title
                   ? QStringLiteral("h%1").arg(std::clamp(depth + 1, 1, kHtmlHeadingLevels))
                   : QStringLiteral("p");
    open_ = QLatin1Char('<') + openTag_;
    if (!style.isEmpty()) open_ += QStringLiteral(" style=\"") + style + QLatin1Char('"');
    open_ += QLatin1Char('>');
    content_.clear();
  }
  void Add(const QString& text, int textStyle, const QString& tag) override {
    if (text.isEmpty()) return;
    // The text is escaped before any markup goes round it, otherwise the i and a tags would be
    // escaped too.
    QString html = EscapeHtml(text);
    if (textStyle == kCommentStyle) html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    const QString target =
        tag.isEmpty() ? QString() : ResolveAppLinkText(tag, source_.notebookFileName);
    // The resolved address is tested, not the tag, because it is what ends up in the page; a
    // script address leaves the text without a link. Both places are filled by one arg call, so
    // the percent signs common in addresses, as in %20, are not read as place markers.
    if (!target.isEmpty() && !IsScriptAddress(target))
      html = QStringLiteral("<a href=\"%1\">%2</a>").arg(EscapeHtml(target), html);
    content_ += html;
  }
  void AddTitle(const QString& text, const NoteFacade&) override {
    Add(text, kTitleStyle, QString());
  }
  bool AddStateImage(int state) override {
    if (!images_) return false;
    const int index = StateToImageIndex(state);
    // The index is padded to four digits: 7 gives stateIcon0007.png.
    const QString name = QString::asprintf("stateIcon%04i.png", index);
    // Each icon file is written once per export, however many notes show it. The index is
    // remembered only after the save has succeeded.
    if (!savedIcons_.count(index)) {
      const QImage image = images_->GetImage(index).toImage();
      if (image.isNull()) return false;
      QDir().mkpath(folderPath_);
      if (!image.save(folderPath_ + QLatin1Char('/') + name, "PNG"))
        throw FileWriteException(folderPath_ + QLatin1Char('/') + name);
      savedIcons_.insert(index);
    }
    content_ += QStringLiteral("<img src=\"%1\" alt=\"\" /> ").arg(EscapeHtml(FolderUrl(name)));
    return true;
  }
  bool AddNoteText(const NoteFacade& note, int depth) override {
    // All notes share one companion folder, so the note's id leads the names of its pictures and
    // keeps those of two notes apart. The path on disk and the address in the page have to end in
    // this same prefix.
    const QString prefix = note.GetIdString() + QLatin1Char('_');
    // The empty page prefix keeps links to notes as app links, because this export makes no page
    // for each note.
    const TextExporter::PageBody body =
        TextExporter(note, source_.notebookFileName)
            .RenderPageBody(QString(), folderPath_ + '/' + prefix, FolderUrl(prefix));
    // The note's text stands in its own block, not in the paragraph opened for it.
    const bool empty = content_.isEmpty();
    // With open_ empty, Close writes nothing, so no empty p element is left before the note. A
    // paragraph that already has content is closed normally first.
    if (empty) open_.clear();
    Close();
    const int margin = options_.indent ? depth * options_.defaultIndent : 0;
    file_.Write(
        margin > 0
            ? QStringLiteral("<div class=\"kx-note\" style=\"margin-left:%1px\">\n").arg(margin)
            : QStringLiteral("<div class=\"kx-note\">\n"));
    file_.Write(body.html);
    file_.Write(QByteArray("</div>\n"));
    return true;
  }
  bool Started() const override { return started_; }
  bool LastParagraphEmpty() const override { return started_ && content_.isEmpty(); }
  void Finish(bool credit) override {
    Close();
    // A section that opened no paragraph still gets its head, so that the closing tags below have
    // something to close.
    if (!headWritten_) WriteHead();
    if (credit)
      file_.Write(QStringLiteral("<hr />\n<p>%1<a href=\"%2\">%3</a></p>\n")
                      .arg(EscapeHtml(LoadResString(Reconst::IconsCreditText)),
                           EscapeHtml(IconProviderUrl.toString()),
                           EscapeHtml(IconProviderName.toString())));
    file_.Write(QByteArray("</body>\n</html>\n"));
  }
  // Only a folder that something went into stays.
  ~HtmlSink() override { folderDir_.rmdir(folderName_); }

 private:
  static constexpr int kHtmlHeadingLevels = 6;

  // The folder's name is percent-encoded because it may hold any character of the file's name: "My
  // notes_files" becomes "My%20notes_files". The name after the slash is used as it stands, so
  // callers pass only names that need no encoding. Escaping for HTML is left to the caller.
  QString FolderUrl(const QString& name) const {
    return QString::fromLatin1(QUrl::toPercentEncoding(folderName_)) + QLatin1Char('/') + name;
  }
  void WriteHead() {
    headWritten_ = true;
    // The notebook's styles, as every exported page has them.
    const QByteArray css =
        TextExporter(NoteFacade(nullptr, source_.manager), source_.notebookFileName).GetNoteCss();
    file_.Write(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n"
                               "<title>%1</title>\n<style>\n")
                    .arg(EscapeHtml(title_)));
    // Written by itself, not through arg, since the style sheet may contain percent signs and must
    // not be escaped.
    file_.Write(css);
    file_.Write(QStringLiteral("</style>\n</head>\n<body class=\"%1\">\n")
                    .arg(QLatin1String(kNoteBodyClass)));
  }
  // Calling it twice does no harm, because the first call empties both strings. Content added
  // while no paragraph is open is dropped, so after AddNoteText a NewParagraph has to come before
  // the next Add.
  void Close() {
    if (!open_.isEmpty())
      file_.Write(open_ + content_ + QStringLiteral("</") + openTag_ + QStringLiteral(">\n"));
    open_.clear();
    content_.clear();
  }

  StreamedFile& file_;
  const SectionExportSource& source_;
  const ImageList* images_;
  const SectionExportOptions& options_;
  QString folderName_;
  // The folder the page lies in. The destructor calls rmdir from here, which removes only an empty
  // folder, so one holding pictures stays.
  QDir folderDir_;
  QString folderPath_;
  QString title_;
  bool headWritten_ = false;
  bool started_ = false;
  // The start tag with its style, kept back until Close; empty means that no paragraph is open.
  // openTag_ is the bare name for the end tag.
  QString open_;
  QString openTag_;
  QString content_;
  std::set<int> savedIcons_;
};

class SectionExporterImpl final : public SectionExporter {
 public:
  SectionExporterImpl(const SectionExportSource& source, NodeIteratorKind range, TreeList* tree,
                      const RichStyleSheet& frameStyle,
                      const KestrinCore::Nullable<DocumentDimensions>& dimensions,
                      const ImageList* images, CancelableProgressFactory progressFactory,
                      const SectionExportOptions& options)
      : source_(source),
        tree_(tree),
        frameStyle_(frameStyle),
        dimensions_(dimensions),
        images_(images),
        progressFactory_(std::move(progressFactory)),
        range_(range),
        options_(options) {}

  bool SaveText(const QString& path) override {
    // The file is opened before the walk, so an unwritable target is found before any work is
    // done. A false result from Run returns without Commit and the earlier file stays.
    StreamedFile file(path);
    TextSink sink(file, source_);
    SetKind(Kind::Text);
    if (!Run(sink)) return false;
    file.Commit();
    return true;
  }

  bool SaveRtf(const QString& path) override {
    SetKind(Kind::Document);
    // The header names the fonts and colours of the whole body: the body waits in a
    // temporary file until it is complete.
    QTemporaryFile body;
    // The exception names the target the user chose, not the temporary file.
    if (!body.open()) throw FileWriteException(path);
    RtfStreamWriter writer(body, LinkHandlers());
    if (!Stream([&](const RichDoc& part) {
          if (!writer.Append(part)) throw FileWriteException(path);
        }))
      return false;
    // The target is opened only now, because Header is complete only after the last part has been
    // appended.
    StreamedFile file(path);
    file.Write(writer.Header());
    // Writing has left the position at the end of the body.
    body.seek(0);
    while (!body.atEnd()) {
      const QByteArray bytes = body.read(kCopyBlock);
      // Nothing read before the end means a read error; without this check the loop would not end.
      if (bytes.isEmpty()) throw FileWriteException(path);
      file.Write(bytes);
    }
    file.Write(RtfStreamWriter::Trailer());
    file.Commit();
    return true;
  }

  bool SaveDocx(const QString& path) override {
    SetKind(Kind::Document);
    DocxStreamWriter writer(LinkHandlers());
    // A failed Append leaves the walk through the exception, so false from Stream means only that
    // the walk itself gave no result.
    if (!Stream([&](const RichDoc& part) {
          if (!writer.Append(part)) throw FileWriteException(path);
        }))
      return false;
    // The writer is given the path itself, without a StreamedFile to make the folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Packing the archive is one step without a count, a second or more for a big section: it
    // runs beside the window, which answers meanwhile. It reads nothing of the notebook.
    bool packed = false;
    // A second indicator, as the one AddNotes showed ended with the walk. The factory may be empty
    // or return null; the archive is then packed directly.
    const std::unique_ptr<CancelableProgressIndicator> progress =
        progressFactory_ ? progressFactory_() : nullptr;
    if (progress)
      RunIndivisibleWork(
          *progress,
          FormatText(LoadResString(Reconst::FileExportStatus), {QFileInfo(path).fileName()}),
          [&] { packed = writer.Finish(path); });
    else
      packed = writer.Finish(path);
    // The lambda sets packed by reference, so RunIndivisibleWork must not return before the work
    // is done.
    if (!packed) throw FileWriteException(path);
    return true;
  }

  bool SaveHtml(const QString& path) override {
    StreamedFile file(path);
    HtmlSink sink(file, source_, images_, options_, path);
    SetKind(Kind::Html);
    if (!Run(sink)) return false;
    file.Commit();
    return true;
  }

  // Hands the editor over to the caller and keeps nothing; another call builds the section again.
  // Null when the walk was cancelled, found nothing or met a note that is too large.
  std::unique_ptr<RichEdit> GetDocument() override {
    SetKind(Kind::Printing);
    if (!Build()) return nullptr;
    return std::move(edit_);
  }

 private:
  enum class Kind { Text, Document, Html, Printing };
  // Has to be called before Run, which reads these flags for the tabs, the icon credit and the
  // wording of the error. Kind::Document leaves all three false.
  void SetKind(Kind kind) {
    plainText_ = kind == Kind::Text;
    html_ = kind == Kind::Html;
    printing_ = kind == Kind::Printing;
  }

  RichWriteHandlers LinkHandlers() const {
    RichWriteHandlers handlers;
    // Copied into the lambda by value, so the handlers do not depend on the exporter.
    const QString file = source_.notebookFileName;
    handlers.writeHyperlink = [file](const QString& tag) { return ResolveAppLinkText(tag, file); };
    return handlers;
  }

  // The section in parts of a note or two, each written as it is complete and never laid out.
  bool Stream(const std::function<void(const RichDoc& part)>& write) {
    RichStyleSheet sheet;
    ResetRichViewStyles(frameStyle_, sheet);
    std::unique_ptr<RichDoc> part = NewPart(std::move(sheet));
    RichDocSink sink(*part, source_, images_, dimensions_, options_,
                     [&](RichDoc& done) -> RichDoc& {
                       // Written before the sheet is moved out of it in the next statement,
                       // because the writer still needs the styles. The assignment after that
                       // destroys the old part.
                       write(done);
                       // The next part carries the sheet on: a style's index stays the same in
                       // every part.
                       part = NewPart(std::move(done.Styles()));
                       return *part;
                     });
    if (!Run(sink)) return false;
    // The sink hands a part on only when another paragraph follows, so the last one, or the only
    // one, is still to be written.
    write(*part);
    return true;
  }

  std::unique_ptr<RichDoc> NewPart(RichStyleSheet sheet) const {
    auto part = std::make_unique<RichDoc>(std::move(sheet));
    // The part is only filled, written and dropped, so an undo history would cost memory for
    // nothing.
    part->Document().setUndoRedoEnabled(false);
    part->HoldLayout();
    if (!dimensions_.IsNull()) {
      const DocumentDimensions& d = dimensions_.GetValue();
      SetRichViewPageLayout(*part, d.pageWidth, d.topMargin, d.bottomMargin, d.leftMargin,
                            d.rightMargin);
    }
    return part;
  }

  // The whole section in one engine document for printing, laid out once when it is complete.
  bool Build() {
    RichStyleSheet sheet;
    ResetRichViewStyles(frameStyle_, sheet);
    edit_ = CreateHiddenRichViewEdit(sheet);
    RichDoc& doc = edit_->Doc();
    if (!dimensions_.IsNull()) {
      const DocumentDimensions& d = dimensions_.GetValue();
      SetRichViewPageLayout(doc, d.pageWidth, d.topMargin, d.bottomMargin, d.leftMargin,
                            d.rightMargin);
    }
    // Declared outside the inner block, so that the layout hold ends with the block and the result
    // is still at hand after the standard styles are reset.
    bool added = false;
    {
      const RichLayoutHold hold(doc);
      // Without a callback for a next part the sink keeps the whole section in this one document.
      RichDocSink sink(doc, source_, images_, dimensions_, options_);
      added = Run(sink);
    }
    ResetRichViewStandardStyles(doc);
    return added;
  }

  bool Run(ExportSink& sink) {
    // The helpers below reach the sink only through this pointer, so they may be called only while
    // AddNotes runs.
    sink_ = &sink;
    tooLarge_ = false;
    tooLargeTitle_.clear();
    skippedTitles_.clear();
    iconsUsed_ = false;
    textAdded_ = false;
    const bool added = AddNotes();
    sink_ = nullptr;
    // A note that is too large is the one failure told to the user here; a cancelled walk and an
    // empty range return false silently. theApp may be null, and then no message is shown.
    if (tooLarge_) {
      const QString text = FormatText(LoadResString(printing_ ? Reconst::PrintNoteTooLargeText
                                                              : Reconst::ExportNoteTooLargeText),
                                      {tooLargeTitle_});
      if (theApp) theApp->ShowError(text);
      return false;
    }
    // Notes whose text could not be read are reported only after a complete export.
    if (added) ReportNotesTextLeftOut(skippedTitles_);
    return added;
  }

  bool AddNotes() {
    const std::unique_ptr<NodeIterator> notes = CreateNodeIterator(tree_, range_);
    if (!notes) return false;
    TreeListNode* node = notes->First();
    if (!node) return false;
    // Depth counts from the first node: if that stands at level 3, a node at level 5 has depth 2.
    baseLevel_ = node->GetLevel();
    const std::unique_ptr<CancelableProgressIndicator> progress =
        progressFactory_ ? progressFactory_() : nullptr;
    const QString caption = LoadResString(Reconst::ExportingNotesHoldEscCaption);
    for (; node; node = notes->Next()) {
      // Asked before each note, so a cancelled export stops between notes. The false result keeps
      // the file from being committed.
      if (progress && progress->IsCancelled()) return false;
      const KestrinCore::Uuid* id = GetNodeNoteId(node);
      // Nodes without a note id, and ids whose note is not found, are passed over without ending a
      // note in the sink.
      if (!id) continue;
      const NoteFacade note = NoteFacade::FromNoteId(*source_.manager, *id);
      if (!note.GetNote()) continue;
      // The size matters only when the texts are written, so an export of titles alone skips the
      // check. A note that does not fit ends the whole export instead of being left out.
      if (options_.section != 0 && !FitsInMemory(note)) {
        tooLarge_ = true;
        tooLargeTitle_ = note.GetTitle();
        return false;
      }
      AddNote(*notes, node, note);
      sink_->NoteEnd();
      if (progress) progress->ShowProgress(caption, notes->GetProgress());
    }
    if (progress) progress->Hide();
    // The credit is for HTML only, and only when at least one icon was really written.
    sink_->Finish(html_ && iconsUsed_ && options_.section != 1);
    return true;
  }

  bool FitsInMemory(const NoteFacade& note) const {
    // A check given with the source goes first; without one, the size of the note's resources
    // decides.
    if (source_.fitsInMemory) return source_.fitsInMemory(note.GetId());
    return NoteContentFitsInMemory(note.GetResourcesSize(), {});
  }

  void NewParagraph(int textStyle, bool pageBreak = false) {
    sink_->NewParagraph(ParagraphKind::Plain, 0, textStyle, pageBreak);
  }
  void Add(const QString& text, int textStyle, const QString& tag = QString()) {
    sink_->Add(text, textStyle, tag);
  }
  void AddTabs(int count, int textStyle) {
    if (count > 0) Add(QString(count, QChar('\t')), textStyle);
  }

  // The section option is 0 for titles, 1 for texts and 2 for both.
  void AddNote(NodeIterator& notes, TreeListNode* node, const NoteFacade& note) {
    const int depth = node->GetLevel() - baseLevel_;
    const bool first = notes.IsFirst();
    // In a text-only export a divider or break is written only if the note before had text. With
    // notes A, an empty one and B, the empty one brings the divider and B adds none, so a single
    // divider stands between the two texts.
    if (options_.section != 1 || textAdded_) {
      if (!first && options_.customDivider) {
        NewParagraph(kNormalStyle);
        Add(options_.customDividerText, kNormalStyle);
      }
      if (!first && options_.pageBreak) NewParagraph(kNormalStyle, true);
    }
    if (options_.section == 0 || options_.section == 2) AddTitleLine(notes, node, note, depth);
    // Cleared only now, because the test above still needed the value of the note before.
    textAdded_ = false;
    if (options_.section == 1 || options_.section == 2) {
      textAdded_ = AddText(note, depth);
      // Leaves an empty paragraph after the text, so the next note's text does not run on in the
      // last line of this one.
      if (options_.section == 1 && textAdded_) NewParagraph(kNormalStyle);
    }
  }

  void AddTitleLine(NodeIterator& notes, TreeListNode* node, const NoteFacade& note, int depth) {
    sink_->NewParagraph(ParagraphKind::Title, depth, kTitleStyle, false);
    // Only plain text needs tabs here; the other sinks get the depth with the paragraph and indent
    // it themselves.
    if (plainText_ && options_.indent) AddTabs(depth, kTitleStyle);
    if (note.IsTask()) AddStateImage(note.IsCompleted() ? kCompletedTaskState : kOpenTaskState);
    const int icon = note.GetIcon();
    // With 2 an icon is asked for on every note; with 1 only for a note whose icon is neither 0
    // nor kNoIconState; with any other value there is none.
    if (options_.stateImages == 2 ||
        (options_.stateImages == 1 && icon > 0 && icon != kNoIconState))
      AddStateImage(icon);
    QString number;
    if (options_.numbering) {
      number =
          options_.relativeNumbering ? notes.GetRelativeOutlineNumber() : notes.GetOutlineNumber();
      // The blank belongs to the number, so a title without a number does not begin with one.
      if (!number.isEmpty()) number += ' ';
    }
    sink_->AddTitle(number + note.GetTitle(), note);
    if (note.HasUrl()) {
      const QString url = note.GetUrl();
      Add(QStringLiteral(" "), kNormalStyle);
      Add('(' + url + ')', kLinkStyle, url);
      Add(QStringLiteral(" "), kNormalStyle);
    }
    if (note.HasComment()) {
      if (plainText_ && options_.indent) AddTabs(depth, kNormalStyle);
      Add(QStringLiteral(", "), kNormalStyle);
      Add(note.GetComment(), kCommentStyle);
    }
    AddColumns(node, note, depth);
  }

  void AddStateImage(int state) {
    // The flag follows the sink's answer: an icon without a picture does not call for a credit.
    if (sink_->AddStateImage(state)) iconsUsed_ = true;
  }
  void AddColumns(TreeListNode* node, const NoteFacade& note, int depth) {
    KestrinCore::EntityManager& manager = *source_.manager;
    const AutoUuid titleId = GetSystemAttributeUuid(SystemAttributeIndex::kTitle);
    const AutoUuid hasCommentId = GetVirtualAttributeUuid(VirtualAttributeIndex::kHasComment);
    const AutoUuid hasTagsId = GetVirtualAttributeUuid(VirtualAttributeIndex::kHasTags);
    bool hasTagsAdded = false;
    // Three passes may meet the same column: the visible columns, the tags, and the fields of the
    // note's form. This set makes sure that each is written once.
    std::set<const TreeListColumn*> written;
    for (TreeListColumn* column : tree_->GetColumnsInPositionOrder()) {
      if (!column->IsVisible()) continue;
      const KestrinCore::Uuid* id = GetColumnAttributeId(column);
      // The title line already carries the title and the comment, so their columns are left out.
      if (!id || UuidEquals(*id, titleId.Get()) || UuidEquals(*id, hasCommentId.Get())) continue;
      const QString text = GetNodeColumnText(manager, column, node);
      if (text.isEmpty()) continue;
      const bool hasTags = UuidEquals(*id, hasTagsId.Get());
      AddColumnValue(column, text, depth, hasTags);
      written.insert(column);
      hasTagsAdded = hasTagsAdded || hasTags;
    }
    // When the tag editor is in use, the tags are written even if their column is hidden, unless
    // the first pass wrote a value for them under either of the two tag columns.
    if (!hasTagsAdded && options_.showTagEditor) {
      const AutoUuid tagsId = GetSystemAttributeUuid(SystemAttributeIndex::kTags);
      if (const TreeListColumn* tags = FindColumnForAttribute(*tree_, tagsId.Get());
          tags && !written.count(tags)) {
        const QString text = GetNodeColumnText(manager, tags, node);
        if (!text.isEmpty()) {
          AddColumnValue(tags, text, depth, false);
          written.insert(tags);
        }
      }
    }
    if (note.HasForm()) {
      KestrinCore::Form* form = manager.GetFormRepository()->Find(note.GetFormId());
      // The form's fields are the last pass, so returning here loses nothing else.
      if (!form) return;
      auto& fields = const_cast<KestrinCore::List<KestrinCore::FormField*>&>(form->GetFields());
      for (int32_t i = 0; i < fields.GetCount(); ++i) {
        const TreeListColumn* column =
            FindColumnForAttribute(*tree_, fields.Get(i)->GetAttributeId());
        // A column the visible-column pass wrote stays once.
        if (!column || written.count(column)) continue;
        const QString text = GetNodeColumnText(manager, column, node);
        if (text.isEmpty()) continue;
        AddColumnValue(column, text, depth, false);
        written.insert(column);
      }
    }
  }

  void AddColumnValue(const TreeListColumn* column, const QString& text, int depth, bool hasTags) {
    NewParagraph(kNormalStyle);
    // The paragraph was opened as a plain one of depth 0, so the indent has to come from tabs in
    // every format, not only in plain text.
    if (options_.indent) AddTabs(depth, kNormalStyle);
    QString label;
    if (hasTags) {
      // A flag rather than a test for empty text, so that the title is looked up only once even if
      // it is empty.
      if (!tagsLabelLoaded_) {
        tagsLabel_ = GetSystemAttributeTitle(*source_.manager, SystemAttributeIndex::kTags);
        tagsLabelLoaded_ = true;
      }
      label = tagsLabel_;
    } else if (KestrinCore::Attribute* attribute = GetColumnAttribute(column, *source_.manager)) {
      label = AttributeFacade(attribute).GetDisplayName();
    }
    Add(label + ':', kVariableStyle);
    Add(QStringLiteral("\t"), kVariableStyle);
    Add(text, kVariableStyle);
  }

  // The note's text after its title line; true when the note has text.
  bool AddText(const NoteFacade& note, int depth) {
    // Tested before a paragraph is opened, so a note without text leaves no empty line.
    if (!note.HasContent()) return false;
    // Below a title line the text always gets its own paragraph. In a text-only export the empty
    // paragraph left by the note before is used instead of opening another.
    if (options_.section == 2 || !sink_->LastParagraphEmpty() || !sink_->Started())
      NewParagraph(kNormalStyle);
    // The result stays true when the text could not be read: the note has text and its paragraph
    // is open, so the divider after it is still due.
    if (!sink_->AddNoteText(note, depth)) skippedTitles_ << note.GetTitle();
    return true;
  }

  // The source, style sheet, dimensions and options are copies, so the caller's may be
  // temporaries. The tree, the images and the manager inside the source are borrowed and must
  // outlive the exporter.
  SectionExportSource source_;
  TreeList* tree_;
  const RichStyleSheet frameStyle_;
  const KestrinCore::Nullable<DocumentDimensions> dimensions_;
  const ImageList* images_;
  CancelableProgressFactory progressFactory_;
  const NodeIteratorKind range_;
  const SectionExportOptions options_;
  std::unique_ptr<RichEdit> edit_;
  ExportSink* sink_ = nullptr;
  bool plainText_ = false;
  bool html_ = false;
  bool printing_ = false;
  // The level of the range's first node, set anew by each walk.
  int baseLevel_ = 0;
  // Whether the note before wrote text; read at the start of the next note.
  bool textAdded_ = false;
  bool iconsUsed_ = false;
  bool tooLarge_ = false;
  QString tooLargeTitle_;
  QStringList skippedTitles_;
  bool tagsLabelLoaded_ = false;
  QString tagsLabel_;
};

}  // namespace

SectionExportOptions::SectionExportOptions() : SectionExportOptions(OptionsOrDefaults()) {}

SectionExportOptions::SectionExportOptions(const Options& o)
    : section(o.section),
      defaultIndent(o.defaultIndent),
      showTagEditor(o.GetBoolSetting()),
      indent(o.exportOptions.indent),
      numbering(o.exportOptions.numbering),
      relativeNumbering(o.exportOptions.relativeNumbering),
      stateImages(o.exportOptions.stateImages),
      pageBreak(o.exportOptions.pageBreak),
      customDivider(o.exportOptions.customDivider),
      customDividerText(o.exportOptions.customDividerText) {}

std::unique_ptr<SectionExporter> CreateSectionExporter(
    const SectionExportSource& source, NodeIteratorKind range, TreeList* tree,
    const RichStyleSheet& frameStyle, const KestrinCore::Nullable<DocumentDimensions>& dimensions,
    const ImageList* images, CancelableProgressFactory progressFactory,
    const SectionExportOptions& options) {
  return std::make_unique<SectionExporterImpl>(source, range, tree, frameStyle, dimensions, images,
                                               std::move(progressFactory), options);
}

std::unique_ptr<SectionExporter> CreateSectionExporter(
    CoreSession* session, NodeIteratorKind range, TreeList* tree, const RichStyleSheet& frameStyle,
    const KestrinCore::Nullable<DocumentDimensions>& dimensions, const ImageList* images,
    CancelableProgressFactory progressFactory) {
  // The options are read once, when the exporter is made; later changes to the settings do not
  // reach it.
  const SectionExportOptions options;
  // The third member, the memory check, is left empty, so FitsInMemory judges by the size of the
  // note's resources.
  return CreateSectionExporter({session->GetEntityManager(), session->GetFileName(), {}}, range,
                               tree, frameStyle, dimensions, images, std::move(progressFactory),
                               options);
}

}  // namespace Kestrin
