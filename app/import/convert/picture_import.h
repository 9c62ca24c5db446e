// Single pictures between the outside and a note. PictureImporter stores a picture as a content
// resource of the note and can make it the note's whole content; PictureInserter stores one and
// inserts it at a note editor's caret; PictureExporter copies a note picture to the clipboard.
// Each gives a PictureImportResult: kFailed when unreadable or not stored for another reason. A
// path that fails after the resource was added removes it again, so no failed call leaves a picture
// in the note.
//
// This desktop's clipboard holds no metafile pictures: PasteMetafileFromClipboard always gives
// kFailed, and the editor never offers it here.
#pragma once

#include <QMimeData>
#include <QString>
#include <functional>
#include <memory>

#include "api/resource.h"
#include "import/convert/import_editor_target.h"
#include "import/pictures/graphics.h"
#include "sessions/note_facade.h"
#include "sessions/note_importers.h"

namespace Kestrin {

struct PictureResourceResult {
  PictureImportResult code = PictureImportResult::kFailed;
  KestrinCore::Resource* resource = nullptr;
};

class PictureImporter {
 public:
  explicit PictureImporter(const NoteFacade* note) : note_(note) {}

  PictureImportResult ImportPictureFile(const QString& path);
  // The note's content becomes one paragraph that holds the picture.
  PictureImportResult ImportGraphic(const Graphic& graphic, const QString& path);
  // Named after the path's file without folder and extension (empty for no path), with the
  // extension of the picture's format.
  PictureResourceResult AddPictureResource(const Graphic& graphic, const QString& path);

 private:
  const NoteFacade* note_;
};

class PictureInserter {
 public:
  // What a paste reads the clipboard through; it may raise ClipboardBusyException.
  using ClipboardReader = std::function<const QMimeData*()>;

  PictureInserter(ImportEditorTarget* editor, const NoteFacade* note,
                  ClipboardReader clipboard = {});

  PictureImportResult InsertPictureFile(const QString& path);
  // Stores, flushes so the editor's page finds the resource, and inserts; when the flush or
  // the insertion raises, the resource is removed and the error passes on.
  PictureImportResult InsertGraphic(const Graphic& graphic, const QString& path);
  // "image/png", then "image/jpeg", then the clipboard's image. A busy clipboard is retried
  // after 100, 200 and 300 ms; the fourth failure passes on.
  PictureImportResult PasteSmartImageFromClipboard();
  // The clipboard's image as a bitmap, retried the same way.
  PictureImportResult PasteBitmapFromClipboard();
  PictureImportResult PasteMetafileFromClipboard() { return PictureImportResult::kFailed; }

 private:
  PictureImportResult PasteWith(
      const std::function<std::unique_ptr<Graphic>(const QMimeData*)>& read);

  ImportEditorTarget* editor_;
  const NoteFacade* note_;
  std::unique_ptr<PictureImporter> importer_;
  ClipboardReader clipboard_;
};

class PictureExporter {
 public:
  // Reads the picture from the resource's bytes, by their content.
  explicit PictureExporter(KestrinCore::Resource& resource);
  // The picture's image and its PNG bytes (its own bytes when it is a PNG) on the clipboard.
  // Errors are swallowed: copying a picture reports nothing.
  void CopyToClipboard(QClipboard* clipboard = nullptr);
  // What CopyToClipboard puts on the clipboard; empty without a picture.
  void FillClipboardData(QMimeData& data) const;

 private:
  std::unique_ptr<Graphic> picture_;
};

}  // namespace Kestrin
