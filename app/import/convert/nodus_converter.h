// NodusConverter: the visitor that makes a cleaned HTML document fit for a note. Links are
// decoded and made absolute (app links into their stored form), every picture becomes a content
// resource of the note or reuses one the notebook holds, inline SVG drawings become stored SVG
// pictures, a code block's language class reaches its pre element, and in HTML made from
// Markdown "[x]" and "[ ]" items become to-do items. It changes the document in place.
//
// Pictures come from data: addresses, from http and https addresses (downloaded with the
// page's referrer, bounded by the room left in the note) and from local files, but only from
// files inside the picture folder given at construction, after "..", links and file URLs are
// resolved: foreign HTML must not make the program read any file it names. An empty picture
// folder reads no local file. The document's entity processing is off, so values set from
// decoded text are escaped first.
#pragma once

#include <tinyxml2.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/resource.h"
#include "import/pictures/graphics.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// The 1 by 1 transparent GIF that stands in for a to-do check box.
inline constexpr char kTransparentPicture[] =
    "data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
inline constexpr char kImageAttribute[] = "data-kestrin-image";
inline constexpr char kTodoClass[] = "kx-todo";
inline constexpr char kTodoCheckedClass[] = "kx-todo-checked";

// A loaded picture with the bytes it was read from, which are stored as they are.
struct LoadedPicture {
  std::unique_ptr<Graphic> graphic;
  QByteArray bytes;
  // For a download: the sniffed type of those bytes.
  QString mimeType;
};

class NodusConverter : public tinyxml2::XMLVisitor {
 public:
  NodusConverter(const QString& basePath, const NoteFacade* note, const QString& notebookFileName,
                 int isMarkdown, std::vector<KestrinCore::Resource*>* importedResources,
                 const QString& pictureFolder = QString());

  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;

  int GetSkippedPictureCount() const { return skippedPictureCount_; }
  // The notebook's resource that a resource address names; null for any other address.
  KestrinCore::Resource* FindResource(const QString& address) const;
  bool HasResource(const QString& address) const { return FindResource(address) != nullptr; }
  LoadedPicture LoadPicture(const QString& address);
  static void NormalizeCodeLanguage(tinyxml2::XMLElement& element);

 private:
  void ConvertLink(tinyxml2::XMLElement& element);
  void ConvertPicture(tinyxml2::XMLElement& element);
  void ConvertSvg(tinyxml2::XMLElement& element);
  void ConvertCheckItem(tinyxml2::XMLElement& element);
  // A Markdown heading without an id gets the one the page's own links to it use: its words in
  // lower case, joined by "-", without punctuation; a repeated one numbered ("-1", "-2" ...).
  void NameHeading(tinyxml2::XMLElement& element);
  // The resource address of the stored bytes, or empty when they were not stored.
  std::string StorePicture(const QByteArray& bytes, const QString& name, const QString& extension);
  bool IsInsidePictureFolder(const QString& path) const;

  QString basePath_;
  const NoteFacade* note_;
  QString notebookFileName_;
  KestrinCore::ResourceRepository* resourceRepository_;
  int isMarkdown_;
  std::vector<KestrinCore::Resource*>* importedResources_;
  std::map<std::string, std::string> sourceCache_;
  int skippedPictureCount_ = 0;
  QString pictureFolder_;
  bool relativeLinks_;
  // Each heading id given, with the number of headings that wanted it.
  std::map<QString, int> headingIds_;
};

}  // namespace Kestrin
