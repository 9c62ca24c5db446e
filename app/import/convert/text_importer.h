// TextImporter: foreign content made into note markup for one note. The import side stores the
// markup as the note's content and answers a NoteImportResult (never kNotImportable); the
// insert side hands it to a note editor at its caret. HTML goes through the library's cleaner,
// the clean-up visitors and NodusConverter, and its pictures become content resources of the
// note. The importer lists the pictures of its last conversion until the content that shows
// them is stored or inserted (kept) or it is refused, replaced by the next conversion or the
// importer destroyed (removed from the note), so no failed import leaves a picture behind.
//
// Counters only grow over the importer's life: callers that run several imports read the
// totals at the end. Local pictures are read only from the folder the base path names (and
// below); a web address or an empty base path reads no local file.
//
// Files that cannot be opened raise RuntimeException, except in ImportHtmlFile (kFailed).
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QMimeData>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/resource.h"
#include "import/convert/import_editor_target.h"
#include "import/convert/rich_document.h"
#include "import/convert/rv_styles.h"
#include "import/convert/rvf_to_nodus.h"
#include "sessions/note_facade.h"
#include "sessions/note_importers.h"

namespace Kestrin {

// The parsed header of the clipboard's HTML envelope. Offsets are byte offsets into the UTF-8
// text; offsets that are no numbers, negative, beyond the text or in the wrong order leave it
// not valid, and nothing is cut outside the text.
struct ClipboardHtmlInfo {
  bool valid = false;
  QString sourceUrl;
  QByteArray fragment;

  static ClipboardHtmlInfo Parse(const QByteArray& text);
};

// The characters after the first occurrence of the key (case-sensitive) up to the line's end;
// empty without the key.
QByteArray GetClipboardHtmlHeaderValue(const QByteArray& text, const char* key);
// The first eight characters are "Version:" in any letter case.
bool IsClipboardHtmlHeader(const QByteArray& text);
// The li elements of an envelope whose fragment is exactly one plain ul or ol list of text
// items; empty for anything else.
QByteArray ExtractPlainListItems(const QByteArray& text);
// Every CR LF, lone CR and lone LF inside a pre element that does not begin with a code
// element becomes "<br/>".
QString ReplacePreLineBreaks(const QString& html);

// The classes imported markup may keep: the to-do marks and the notebook's text styles (only
// the to-do marks without a manager). An import of many notes reads them once for all.
std::set<std::string> GetImportAllowedClasses(KestrinCore::EntityManager* manager);

class TextImporter {
 public:
  // The note and the reader are the caller's and must outlive the importer; a null reader
  // reads no RTF, Word or engine document.
  TextImporter(const NoteFacade* note, const QString& notebookFileName, RichDocumentReader* reader);
  ~TextImporter();
  TextImporter(const TextImporter&) = delete;
  TextImporter& operator=(const TextImporter&) = delete;

  bool IsContentTooLarge() const { return contentTooLarge_; }
  int GetSkippedPictureCount() const { return skippedPictureCount_; }

  NoteImportResult ImportText(const QString& text);
  // The rest of the stream as text; a blank text gives kNothingImported.
  NoteImportResult ImportTextStream(QIODevice& stream);
  NoteImportResult ImportTextFile(const QString& path);
  NoteImportResult ImportHtml(const QString& html, const QString& basePath, bool findTitle);
  // The allowed classes (GetImportAllowedClasses) to use instead of reading them anew for each
  // conversion; the caller's, outliving the importer, and null to read them again.
  void UseAllowedClasses(const std::set<std::string>* classes) { allowedClasses_ = classes; }
  NoteImportResult ImportHtmlFile(const QString& path, bool findTitle);
  NoteImportResult ImportMarkdownFile(const QString& path);
  // An envelope (the text begins with its header) imports its fragment against its source
  // address; any other text is imported whole against the base path.
  NoteImportResult ImportClipboardHtmlText(const QByteArray& text, const QString& basePath,
                                           bool findTitle);
  // Appends markup to the content within the note's size limit; false, with contentTooLarge
  // set, when refused. Nothing happens to an empty text.
  bool AppendToContent(const QByteArray& utf8);

  // The clipboard's HTML at the editor's caret. A fragment that is one plain list joins a list
  // at the caret as its items; otherwise it is converted, and with the option on the page's
  // http or https address follows as a "From" paragraph.
  void PasteFromClipboard(ImportEditorTarget& editor);
  void InsertHtml(ImportEditorTarget& editor, const QString& html, const QString& basePath);
  void InsertHtmlFile(ImportEditorTarget& editor, const QString& path);
  void InsertMarkdownFile(ImportEditorTarget& editor, const QString& path);

  // RTF, Word and the engine's own documents, read by the importer's RichDocumentReader. A
  // document without content gives kNothingImported; no reader, a refused store or a Word
  // document that cannot be read kFailed (other unreadable input reads as an empty document).
  // The pictures a file names are read only from the file's folder and below.
  NoteImportResult ImportRtf(QIODevice& stream);
  // As ImportRtf, after the document's styles were made or updated as the notebook's text
  // styles (in the caller's transaction), so the classes the note gets name existing styles.
  NoteImportResult ImportRtfWithStyles(QIODevice& stream);
  // Where the pictures that stream imports name by file are read from (and below); empty: none.
  void SetPictureFolder(const QString& folder) { pictureFolder_ = folder; }
  NoteImportResult ImportRtfFile(const QString& path);
  NoteImportResult ImportDocx(QIODevice& stream);
  NoteImportResult ImportDocxFile(const QString& path);
  NoteImportResult ImportRvf(QIODevice& stream);
  void InsertRtfStream(ImportEditorTarget& editor, QIODevice& stream);
  void InsertDocxStream(ImportEditorTarget& editor, QIODevice& stream);
  void InsertRtfFile(ImportEditorTarget& editor, const QString& path);
  void InsertDocxFile(ImportEditorTarget& editor, const QString& path);
  // The clipboard's RTF at the caret. Reading a busy clipboard is retried after 100, 200 and
  // 300 ms; the fourth failure (ClipboardBusyException) passes on.
  void PasteRtfFromClipboard(ImportEditorTarget& editor,
                             const std::function<const QMimeData*()>& clipboard = {});
  // The reader's handlers: a picture from a data: address, a web address (bounded by the
  // room left in the note) or a file inside the folder of the file being read; null for any
  // other. A link's tag: app links in their stored form, script addresses dropped.
  std::unique_ptr<Graphic> OnImportPicture(const QString& location);
  QString OnReadHyperlink(const QString& target);

  // A rich-text document stored as the note's content: kStored or
  // kTooLarge. Its pictures left out for the size limit add to the skipped count.
  RvfToNodusConverter::Result ImportRichView(RichDocumentView& view, const StyleInfoList& styles);
  // The document at the editor's caret, its pictures kept.
  void InsertRichView(ImportEditorTarget& editor, RichDocumentView& view);

  // HTML made into markup (UTF-8) without storing it; its pictures are listed until kept or
  // discarded. With findTitle the page's title becomes the note's.
  QByteArray ConvertHtml(const QString& html, const QString& basePath, int isMarkdown,
                         bool findTitle);
  void KeepImportedResources() { importedResources_.clear(); }
  void DiscardImportedResources();

 private:
  NoteImportResult ImportHtmlContent(const QString& html, const QString& basePath, int isMarkdown,
                                     bool findTitle);
  void InsertHtmlContent(ImportEditorTarget& editor, const QString& html, const QString& basePath,
                         int isMarkdown);
  void InsertNodus(ImportEditorTarget& editor, const QByteArray& markup);
  bool StoreContent(const QByteArray& markup);
  std::unique_ptr<RichDocumentView> ReadRichDocument(QIODevice& stream,
                                                     RichDocumentReader::Format format);
  NoteImportResult ImportRichDocument(QIODevice& stream, RichDocumentReader::Format format,
                                      const StyleInfoList* styles, bool unreadableFails,
                                      bool importStyles = false);
  void InsertRichDocument(ImportEditorTarget& editor, QIODevice& stream,
                          RichDocumentReader::Format format);

  const NoteFacade* note_;
  QString notebookFileName_;
  RichDocumentReader* reader_;
  int skippedPictureCount_ = 0;
  bool contentTooLarge_ = false;
  std::vector<KestrinCore::Resource*> importedResources_;
  const std::set<std::string>* allowedClasses_ = nullptr;
  // Where a rich document being read may take local pictures from; empty for none.
  QString pictureFolder_;
};

}  // namespace Kestrin
