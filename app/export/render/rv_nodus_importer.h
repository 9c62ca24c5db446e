// RvNodusImporter: an exported note's HTML loaded into an engine editor. It supplies the note's
// pictures by the resource id their location begins with and the "Editor/" pictures from the
// resource package (nothing is fetched), keeps app links internal for the editor, and inserts
// what it read at the editor's caret.
#pragma once

#include <QByteArray>
#include <QString>

#include "api/entity_manager.h"

namespace tinyxml2 {
class XMLDocument;
}  // namespace tinyxml2

namespace Kestrin {

class RichDoc;

class RvNodusImporter {
 public:
  RvNodusImporter(RichDoc& target, QString notebookFileName, KestrinCore::EntityManager* manager);
  // Loads a rendered note's UTF-8 HTML (the cleaner's XHTML already, not cleaned again) into an
  // empty target, or into a staging document over a copy of the target's sheet inserted at the
  // target's caret; an empty document inserts nothing.
  void Import(const QByteArray& html, const QString& basePath);
  // The bytes of the picture at the location; empty when there is none.
  QByteArray OnImportPicture(const QString& location) const;

 private:
  RichDoc& target_;
  QString notebookFileName_;
  KestrinCore::EntityManager* manager_;
};

// Each marker line (hr id="kestrin-page-break") removed, the element after it starting a new
// page; a marker with nothing after it leaves no page break.
void MarkPageBreaks(tinyxml2::XMLDocument& document);

}  // namespace Kestrin
