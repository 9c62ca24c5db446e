/*
 * Turns the chosen filter index into one TextExporter call, so a single note is saved as Word,
 * RTF, HTML or whatever SaveToFile writes. The exporter is built for that one call and keeps
 * nothing afterwards.
 */
#include "export/render/note_file_exporter.h"

#include "base/file_names.h"
#include "export/render/text_exporter.h"
#include "settings/option_sets.h"

namespace Kestrin {

void NoteFileExporter::ExportNote(const NoteFacade& note, const QString& notebookFileName,
                                  const QString& fileName, int filterIndex) {
  TextExporter exporter(note, notebookFileName);
  const KestrinCore::Nullable<DocumentDimensions> dimensions(GetDefaultDocumentDimensions());
  switch (filterIndex) {
    case NoteExportFilter::kDocx:
      exporter.SaveDocxFile(fileName, dimensions);
      break;
    case NoteExportFilter::kRtf:
      exporter.SaveRtfFile(fileName, dimensions);
      break;
    case NoteExportFilter::kHtml:
      exporter.ExportHtml(fileName, GetExportFilesFolderName(fileName));
      break;
    // An index without a case of its own lands here, so a new filter needs a case above.
    default:
      exporter.SaveToFile(fileName);
      break;
  }
}

std::shared_ptr<NoteExporter> MakeNoteFileExporter() {
  return std::make_shared<NoteFileExporter>();
}

}  // namespace Kestrin
