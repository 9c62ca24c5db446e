/*
 * Moves content between the editor's document and RTF, Word, HTML or the engine's own format. RTF
 * and Word are read into a scratch document first, and the editor's document is touched only once
 * the reader has answered; writing works on a copy, so exporting leaves the document as it was.
 * Link targets pass through handlers that borrow an events object from the calling function.
 */
#include "editor/rich_doc_io.h"

#include <QFile>

#include "editor/docx_reader.h"
#include "editor/rich_html_writer.h"
#include "editor/rich_links.h"
#include "editor/rich_utils.h"
#include "editor/rtf_codec.h"

namespace Kestrin {
namespace {

// The handler holds a reference to the events, not a copy, so they must outlive the read. Callers
// keep them in a local variable; a temporary passed here would be gone before the reader runs.
RichReadHandlers ImportHandlers(const RveImportEvents& events) {
  RichReadHandlers handlers;
  handlers.readHyperlink = [&events](const QString& target) {
    return events.ReadHyperlink(target);
  };
  return handlers;
}

// The scratch document inserted at the caret, cleaned up as a read document is.
void InsertRead(RichDoc& scratch, RichDoc& doc) {
  // Both clean-up steps run on the scratch before the copy, so bookmarks and text already in the
  // target are left alone.
  scratch.RemoveBookmarks();
  ScanRichViewUrls(scratch);
  CopyRichViewDocument(scratch, doc);
}

// A copy of the whole document with only the styles it uses, marked standard.
std::unique_ptr<RichDoc> ExportCopy(const RichDoc& doc) {
  // The reset changes the copy's sheet, never the editor's.
  std::unique_ptr<RichDoc> copy = CloneRichViewEdit(doc, 2);
  ResetRichViewStandardStyles(*copy);
  return copy;
}

}  // namespace

bool InsertRtfStreamDirect(RichDoc& doc, const QByteArray& rtf, const QString& notebookFile) {
  const RveImportEvents events{notebookFile};
  std::unique_ptr<RichDoc> scratch = CloneRichViewEdit(doc, 0);
  const RtfReadResult result = ReadRtf(rtf, *scratch, ImportHandlers(events));
  // Leaves before anything is inserted. After a list-index error the text still goes in, and only
  // the return value tells of it.
  if (result == RtfReadResult::NotRtf) return false;
  InsertRead(*scratch, doc);
  return result == RtfReadResult::Read;
}

bool InsertDocxFile(RichDoc& doc, const QString& fileName, const QString& notebookFile) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const RveImportEvents events{notebookFile};
  std::unique_ptr<RichDoc> scratch = CloneRichViewEdit(doc, 0);
  // Stricter than RTF: any result but a full read inserts nothing.
  if (ReadDocx(file.readAll(), *scratch, ImportHandlers(events)) != DocxReadResult::Read)
    return false;
  InsertRead(*scratch, doc);
  return true;
}

bool InsertRvfStream(RichDoc& doc, const QByteArray& bytes, const QString& notebookFile) {
  // No scratch document is made here, so links are converted after the insertion, over the whole
  // document. Whether any link changed is ignored: true means the bytes went in.
  if (!doc.InsertScratch(bytes)) return false;
  RveLinkConverter(notebookFile).ConvertLinks(doc);
  return true;
}

QByteArray SaveRtfStream(const RichDoc& doc, const QString& notebookFile) {
  const RveExportEvents events{QString(), notebookFile, QString()};
  RichWriteHandlers handlers;
  handlers.writeHyperlink = [&events](const QString& tag) { return events.WriteHyperlink(tag); };
  // The temporary copy lives until the end of this statement, and so through the whole write.
  return WriteRtf(*ExportCopy(doc), handlers);
}

bool SaveHtmlFile(const RichDoc& doc, const QString& fileName, const QString& title,
                  const QString& imagesPrefix, const QString& notebookFile) {
  const RveExportEvents events{QString(), notebookFile, QString()};
  return SaveRichViewAsHtml(*ExportCopy(doc), fileName, title, imagesPrefix,
                            [&events](const QString& tag) { return events.WriteHyperlink(tag); });
}

}  // namespace Kestrin
