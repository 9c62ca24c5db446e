// The note through the rich-text engine: rendered from its HTML document into a hidden editor
// for printing, or into an engine document of its own that RTF and Word are written from.
#include <tinyxml2.h>

#include <cstring>

#include "base/xml_utils.h"
#include "editor/docx_writer.h"
#include "editor/rich_edit.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"
#include "export/render/rv_nodus_importer.h"
#include "export/render/text_exporter.h"
#include "import/convert/markup_parsing.h"

namespace Kestrin {
namespace {

// To-do boxes become the editor's PNG pictures: the engine draws no SVG.
class RtfImageRenamer : public tinyxml2::XMLVisitor {
 public:
  ~RtfImageRenamer() override = default;
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& constElement,
                  const tinyxml2::XMLAttribute*) override {
    if (strcmp(constElement.Name(), "img") != 0 || !constElement.Attribute("src")) return true;
    // The visitor interface hands out const elements, but the document being walked belongs to
    // RenderableHtml, which means to change it.
    auto& element = const_cast<tinyxml2::XMLElement&>(constElement);
    if (HasCssClass(element, QString::fromLatin1(kTodoCheckedClass)))
      element.SetAttribute("src", (QByteArray(prefix_) + "kx-todo-checked.png").constData());
    else if (HasCssClass(element, QString::fromLatin1(kTodoClass)))
      element.SetAttribute("src", (QByteArray(prefix_) + "kx-todo.png").constData());
    return true;
  }

 private:
  const char* prefix_ = kEditorResourceFolder;
};

}  // namespace

// Both CreateRichView and RenderDocument import this text, so a change here reaches the printed
// view, RTF and Word alike.
QByteArray TextExporter::RenderableHtml() {
  // The library's cleaner drops comments: the page-break comments become their marker lines in
  // the note's own markup, before the document is built.
  QByteArray content;
  {
    tinyxml2::XMLDocument raw(false, tinyxml2::PRESERVE_WHITESPACE);
    // If the markup can't be read even with repair allowed, content stays empty and the document
    // is built around the title and the styles alone.
    if (ReadNoteMarkupDocument(raw, note_.GetContentUtf8(), KestrinCore::MarkupRepair::Allowed)) {
      ConvertPageBreakComments(raw);
      Html5Printer rawPrinter(nullptr, true);
      raw.Print(&rawPrinter);
      content = QByteArray(rawPrinter.CStr());
    }
  }
  auto document =
      BuildHtmlDocument(note_.GetTitle().toUtf8(), content, QString::fromUtf8(GetNoteCss()));
  RtfImageRenamer renamer;
  document->Accept(&renamer);
  MarkPageBreaks(*document);
  Html5Printer printer(nullptr, false);
  document->Print(&printer);
  return QByteArray(printer.CStr());
}

std::unique_ptr<RichEdit> TextExporter::CreateRichView() {
  std::unique_ptr<RichEdit> edit = CreateHiddenRichViewEdit(StandardStyleSheet());
  RvNodusImporter importer(edit->Doc(), notebookFileName_, note_.GetEntityManager());
  importer.Import(RenderableHtml(), QString());
  return edit;
}

std::unique_ptr<RichDoc> TextExporter::RenderDocument(
    const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  auto doc = std::make_unique<RichDoc>(StandardStyleSheet());
  // Only written, never shown: no layout and no undo.
  doc->Document().setUndoRedoEnabled(false);
  doc->HoldLayout();
  RvNodusImporter importer(*doc, notebookFileName_, note_.GetEntityManager());
  importer.Import(RenderableHtml(), QString());
  // A null value leaves the page settings the document was created with.
  if (!dimensions.IsNull()) {
    const DocumentDimensions& d = dimensions.GetValue();
    SetRichViewPageLayoutAndFormat(*doc, d.pageWidth, d.topMargin, d.bottomMargin, d.leftMargin,
                                   d.rightMargin);
  }
  return doc;
}

namespace {

RichWriteHandlers LinkHandlers(const TextExporter& exporter) {
  RichWriteHandlers handlers;
  // The exporter is captured by reference, so the handlers must not outlive it. The callers below
  // pass them as temporaries to a single write call.
  handlers.writeHyperlink = [&exporter](const QString& tag) {
    return exporter.WriteHyperlink(tag);
  };
  return handlers;
}

// QIODevice::write returns -1 on error and may accept fewer bytes than asked, so anything but the
// full count is a failure. The exception has an empty file name because only the stream is known
// here.
void WriteAll(QIODevice& stream, const QByteArray& bytes) {
  if (stream.write(bytes) != bytes.size()) throw FileWriteException(QString());
}

}  // namespace

void TextExporter::ExportRtf(QIODevice& stream,
                             const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  // The temporary document lives until the end of the full expression, so the reference given to
  // WriteRtf stays valid throughout.
  WriteAll(stream, WriteRtf(*RenderDocument(dimensions), LinkHandlers(*this)));
}

void TextExporter::ExportRtfForMerging(
    QIODevice& stream, const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  ExportRtf(stream, dimensions);
}

void TextExporter::SaveRtfFile(const QString& fileName,
                               const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  // The RTF is complete in memory before the file is touched, so an exception while rendering
  // leaves an existing file as it was.
  WriteFileAtomically(fileName, WriteRtf(*RenderDocument(dimensions), LinkHandlers(*this)));
}

void TextExporter::SaveDocxFile(const QString& fileName,
                                const KestrinCore::Nullable<DocumentDimensions>& dimensions) {
  const QByteArray bytes = WriteDocx(*RenderDocument(dimensions), LinkHandlers(*this));
  // An empty result counts as a failure, and it is caught before the write so that an existing
  // file isn't replaced by an empty one.
  if (bytes.isEmpty()) throw FileWriteException(fileName);
  WriteFileAtomically(fileName, bytes);
}

}  // namespace Kestrin
