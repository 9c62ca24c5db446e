// The notes of a view's tree list as one document: each note's title line (outline number, task
// box, state icon, URL, comment), the values of the list's visible columns and its text,
// indented by tree level and kept apart by a divider or a page break. Every file is written
// note by note as it is made, so memory does not grow with the section: plain text as the markup
// reader reads it, HTML as the web site's pages show it, RTF and Word through the engine's
// writers, a note or two of engine document at a time. Printing takes the whole section as one
// engine document, laid out once.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "api/nullable.h"
#include "base/shared_types.h"
#include "editor/rich_doc.h"
#include "sessions/node_iterator.h"
#include "settings/option_sets.h"

namespace Kestrin {

class CoreSession;
class ImageList;
class Options;
class RichEdit;
class TreeList;

struct SectionExportOptions {
  // The settings in use, else their defaults.
  SectionExportOptions();

  // 0 titles only, 1 text only, 2 both.
  int section;
  int defaultIndent;
  bool showTagEditor;
  bool indent;
  bool numbering;
  bool relativeNumbering;
  // 0 none, 1 every icon but none, 2 every icon.
  int stateImages;
  bool pageBreak;
  bool customDivider;
  QString customDividerText;

 private:
  explicit SectionExportOptions(const Options& options);
};

class SectionExporter {
 public:
  virtual ~SectionExporter() = default;
  // Each makes the document anew; false when making it failed or was cancelled (an earlier
  // file is left as it was then). File errors raise FileWriteException.
  virtual bool SaveText(const QString& path) = 0;
  virtual bool SaveRtf(const QString& path) = 0;
  virtual bool SaveDocx(const QString& path) = 0;
  virtual bool SaveHtml(const QString& path) = 0;
  // The document for printing, handed over; null when the build failed.
  virtual std::unique_ptr<RichEdit> GetDocument() = 0;
};

// Whether a note's content fits in memory for the export.
using NoteMemoryCheck = std::function<bool(const KestrinCore::Uuid& noteId)>;

// What the exporter reads besides the tree: the notebook and its file name (for app links), and
// the memory check, which by default (empty) asks the import estimate about the note's stored
// bytes.
struct SectionExportSource {
  KestrinCore::EntityManager* manager = nullptr;
  QString notebookFileName;
  NoteMemoryCheck fitsInMemory;
};

// range: all notes, the selected branches or the selected notes. images is the tree editor's list
// (state icons and task boxes); null leaves them out.
std::unique_ptr<SectionExporter> CreateSectionExporter(
    const SectionExportSource& source, NodeIteratorKind range, TreeList* tree,
    const RichStyleSheet& frameStyle, const KestrinCore::Nullable<DocumentDimensions>& dimensions,
    const ImageList* images, CancelableProgressFactory progressFactory,
    const SectionExportOptions& options);
// The same over a view's core session with the settings' options.
std::unique_ptr<SectionExporter> CreateSectionExporter(
    CoreSession* session, NodeIteratorKind range, TreeList* tree, const RichStyleSheet& frameStyle,
    const KestrinCore::Nullable<DocumentDimensions>& dimensions, const ImageList* images,
    CancelableProgressFactory progressFactory);

}  // namespace Kestrin
