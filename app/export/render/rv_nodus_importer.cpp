/*
 * Loads a rendered note into a rich editor, and separately turns page break markers in a parsed
 * document into CSS. Import drives an HtmlImporter that asks OnImportPicture for picture bytes,
 * then drops bookmarks and converts links before a staged result is copied to the target.
 * MarkPageBreaks shares no state with the importer and changes the tree it is given in place.
 */
#include "export/render/rv_nodus_importer.h"

#include <tinyxml2.h>

#include <cstring>

#include "base/program_resources.h"
#include "editor/rich_doc.h"
#include "editor/rich_html_import.h"
#include "editor/rich_links.h"
#include "editor/rich_utils.h"
#include "sessions/note_facade.h"
#include "sessions/resource_utils.h"

namespace Kestrin {
namespace {

const char kPageBreakId[] = "kestrin-page-break";
const char kPageBreakStyle[] = "page-break-before: always";
const QLatin1String kEditorFolder("Editor/");

bool IsMarker(const tinyxml2::XMLElement& element) {
  const char* id = element.Attribute("id");
  return strcmp(element.Name(), "hr") == 0 && id && strcmp(id, kPageBreakId) == 0;
}

void CollectMarkers(tinyxml2::XMLElement* element, std::vector<tinyxml2::XMLElement*>& markers) {
  for (tinyxml2::XMLElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    if (IsMarker(*child))
      markers.push_back(child);
    else
      CollectMarkers(child, markers);
  }
}

// The element that follows, climbing out of the marker's parents when it ends them.
tinyxml2::XMLElement* FollowingElement(tinyxml2::XMLElement* element) {
  for (tinyxml2::XMLNode* node = element; node && node->ToElement(); node = node->Parent()) {
    // For a marker that is last in a div with a paragraph after the div, the walk steps up to the
    // div and returns the paragraph. It does not climb past body.
    if (tinyxml2::XMLElement* next = node->NextSiblingElement()) return next;
    if (strcmp(node->Value(), "body") == 0) break;
  }
  return nullptr;
}

}  // namespace

void MarkPageBreaks(tinyxml2::XMLDocument& document) {
  // Markers are gathered before the tree changes, because deleting one during the sibling walk
  // would free the node the walk stands on.
  std::vector<tinyxml2::XMLElement*> markers;
  if (tinyxml2::XMLElement* root = document.RootElement()) CollectMarkers(root, markers);
  for (tinyxml2::XMLElement* marker : markers) {
    tinyxml2::XMLElement* next = FollowingElement(marker);
    while (next && IsMarker(*next)) next = FollowingElement(next);
    if (next) {
      // The break is appended, so a style of "color: red" becomes "color: red; page-break-before:
      // always" and the element's own rules stay.
      const char* style = next->Attribute("style");
      const QByteArray value = style && *style ? QByteArray(style) + "; " + kPageBreakStyle
                                               : QByteArray(kPageBreakStyle);
      next->SetAttribute("style", value.constData());
    }
    // Deleted last, since the search for the following element starts from the marker's place in
    // the tree.
    marker->Parent()->DeleteChild(marker);
  }
}

RvNodusImporter::RvNodusImporter(RichDoc& target, QString notebookFileName,
                                 KestrinCore::EntityManager* manager)
    : target_(target), notebookFileName_(std::move(notebookFileName)), manager_(manager) {}

QByteArray RvNodusImporter::OnImportPicture(const QString& location) const {
  if (manager_) {
    if (KestrinCore::Resource* resource = FindResourceByUrl(*manager_, location)) {
      // A resource that is found but cannot be opened gives empty bytes here and does not fall
      // through to the editor pictures.
      const std::unique_ptr<QBuffer> stream = OpenResourceStream(*resource);
      return stream ? stream->readAll() : QByteArray();
    }
  }
  if (location.startsWith(kEditorFolder, Qt::CaseInsensitive)) {
    const MemoryStreamPtr stream = GetResourceStream(location);
    return stream ? stream->data() : QByteArray();
  }
  return QByteArray();
}

void RvNodusImporter::Import(const QByteArray& html, const QString& basePath) {
  // An empty target takes the note straight: the staging document's copy is the import's
  // dearest step.
  const bool direct = !target_.HasContent();
  std::unique_ptr<RichDoc> staging = direct ? nullptr : CloneRichViewEdit(target_, 0);
  RichDoc& doc = direct ? target_ : *staging;
  HtmlImporter importer(doc, notebookFileName_, nullptr);
  importer.SetPictureLoader([this](const QString& location) { return OnImportPicture(location); });
  // The rendered note went through the cleaner on its way here.
  importer.SetCleaned(true);
  importer.Import(html, basePath);
  // Returning here also skips the copy, so the staged path leaves the target's content as it was.
  if (!doc.HasContent()) return;
  doc.RemoveBookmarks();
  RveLinkConverter(notebookFileName_).ConvertLinks(doc);
  if (staging) CopyRichViewDocument(*staging, target_);
}

}  // namespace Kestrin
