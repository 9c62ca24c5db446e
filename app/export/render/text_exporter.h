// TextExporter: one note's content (note markup) turned into what leaves the program: an HTML
// document, an HTML file with its companion folder, a web-site page, the clipboard's HTML and
// text of an editor selection, plain text, and through the rich-text engine RTF and Word files.
//
// The exporter borrows the note for one call on the UI thread. Files are written to a temporary
// file beside the target and replace it only once complete: a failed export leaves an earlier
// file as it was. A file that cannot be written raises FileWriteException. Pictures are written
// as "<resource id>.<extension>", the extension kept only when it is letters and digits, and
// every path is checked to lie inside its folder.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

#include "api/nullable.h"
#include "api/text_conversions.h"
#include "base/exceptions.h"
#include "sessions/note_facade.h"
#include "settings/option_sets.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace Kestrin {

class RichDoc;
class RichEdit;

inline constexpr char kTodoClass[] = "kx-todo";
inline constexpr char kTodoCheckedClass[] = "kx-todo-checked";
inline constexpr char kTodoPicture[] = "kx-todo.svg";
inline constexpr char kTodoCheckedPicture[] = "kx-todo-checked.svg";
inline constexpr char kEditorResourceFolder[] = "Editor/";
inline constexpr char kImageSourceAttribute[] = "data-kestrin-image";
inline constexpr char kNoteBodyClass[] = "note-body";
inline constexpr char kCodeHighlighterCss[] = "prism.css";
inline constexpr char kCodeHighlighterScript[] = "prism.js";
inline constexpr char kWebSiteCssFolder[] = "css";
inline constexpr char kWebSiteScriptFolder[] = "js";
inline constexpr char kNoUserIncludes[] = "no user includes";
inline constexpr char kWebPageTemplate[] = "Web Site/page.html";
inline constexpr char kProgramTextMarker[] = "Kestrin:Text";

class FileWriteException : public RuntimeException {
 public:
  explicit FileWriteException(const QString& fileName);
};

struct ExportedHtmlSelection {
  QByteArray html;
  QString text;
};

class TextExporter {
 public:
  TextExporter(const NoteFacade& note, QString notebookFileName);
  ~TextExporter();
  TextExporter(const TextExporter&) = delete;
  TextExporter& operator=(const TextExporter&) = delete;

  // Plain text with CR LF line ends, UTF-8 without byte-order mark.
  void SaveToFile(const QString& path);
  void ExportPlainText(QIODevice& stream);
  // The note's text as the markup reader reads it, lines ended as asked.
  QString GetPlainText(KestrinCore::LineEnding ending);
  // The document, and beside it companionFolder ("name_files/", relative to the file's folder)
  // holding pictures, to-do pictures and the code highlighter; made only when a file goes there.
  void ExportHtml(const QString& fileName, const QString& companionFolder);
  // The note's text as every exported page shows it: links to notes as pages under
  // pagePrefix (app links in their absolute form when it is empty), pictures saved under
  // resourcePrefix and shown from imagePrefix, active content removed, cleaned. html is empty
  // when the note holds nothing to read; hasCode when it holds a code snippet.
  struct PageBody {
    QByteArray html;
    bool hasCode = false;
  };
  PageBody RenderPageBody(const QString& pagePrefix, const QString& resourcePrefix,
                          const QString& imagePrefix);
  // One page of the static web site from the page template; BuildWebPage returns it.
  QByteArray BuildWebPage(const QString& pagePrefix, const QString& resourcePrefix,
                          const QString& imagePrefix, const QString& userIncludes,
                          const QString& extraHtml);
  void ExportWebPage(const QString& pageFileName, const QString& pagePrefix,
                     const QString& resourcePrefix, const QString& imagePrefix,
                     const QString& userIncludes, const QString& extraHtml);
  // The selection on the clipboard as text, HTML and the program's text marker; the busy
  // clipboard is retried three times. resourcesFolder ends in "/".
  void ExportHtmlSelection(const QByteArray& selectionHtml, const QString& resourcesFolder);
  ExportedHtmlSelection BuildHtmlSelection(const QByteArray& selectionHtml,
                                           const QString& resourcesFolder);
  // A whole document: meta charset first in head, the style sheet and the body class only for
  // a CSS that is not blank, the title (escaped) only where cleaning left a title element.
  std::unique_ptr<tinyxml2::XMLDocument> BuildHtmlDocument(const QByteArray& title,
                                                           const QByteArray& content,
                                                           const QString& css);
  QByteArray GetNoteCss();
  // The notebook's styles as GetNoteCss makes them, for a caller rendering many notes of one
  // notebook that made them once.
  void SetNoteCss(QByteArray css) { noteCss_ = std::move(css); }
  QByteArray GetStyleBlock();

  // A hidden engine editor holding the note; the caller owns it. Printing it needs no exporter;
  // saving with links does (SaveRtfFile and the others below).
  std::unique_ptr<RichEdit> CreateRichView();
  // The note as an engine document without an editor, never laid out, its pictures fitted to
  // the page of the dimensions: what the RTF and Word files are written from.
  std::unique_ptr<RichDoc> RenderDocument(
      const KestrinCore::Nullable<DocumentDimensions>& dimensions = {});
  void ExportRtf(QIODevice& stream,
                 const KestrinCore::Nullable<DocumentDimensions>& dimensions = {});
  // The same; the engine writes pictures as PNG and binary either way.
  void ExportRtfForMerging(QIODevice& stream,
                           const KestrinCore::Nullable<DocumentDimensions>& dimensions = {});
  void SaveRtfFile(const QString& fileName,
                   const KestrinCore::Nullable<DocumentDimensions>& dimensions = {});
  void SaveDocxFile(const QString& fileName,
                    const KestrinCore::Nullable<DocumentDimensions>& dimensions = {});

  // The target written for a link's tag: app links in their absolute form.
  QString WriteHyperlink(const QString& tag) const;

 private:
  void AddCodeHighlighting(tinyxml2::XMLDocument& document, const QString& relativeFolder,
                           const QString& absoluteFolder);
  void SaveResources(const QString& targetPrefix, bool todoPictures);
  QByteArray ProtectBoundarySpaces(const QByteArray& html);
  // The note's HTML as the engine reads it: the note's styles, page breaks marked, to-do boxes
  // as the editor's pictures.
  QByteArray RenderableHtml();

  NoteFacade note_;
  QString notebookFileName_;
  QByteArray noteCss_;
  std::function<void(int)> wait_;
};

// Writes the package resource to the file, making its folder; false when it is missing.
bool WriteApplicationResource(const QString& resourcePath, const QString& targetFile);
// Bytes written to a temporary file beside the target, which replaces it once complete.
void WriteFileAtomically(const QString& fileName, const QByteArray& bytes);
// Bytes written straight to the file, its folder made: for a folder that is synced and moved
// into place as a whole.
void WriteFilePlainly(const QString& fileName, const QByteArray& bytes);
// Turns "<!--pagebreak-->" comments (trimmed) into hr id="kestrin-page-break", except inside
// table cells.
void ConvertPageBreakComments(tinyxml2::XMLDocument& document);

}  // namespace Kestrin
