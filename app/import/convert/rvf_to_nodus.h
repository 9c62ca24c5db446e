// RvfToNodusConverter: a rich-text document made into note markup. The view writes its page
// (see rich_document.h) while the converter stores each picture as a content resource of the
// note, named after its own id, and gives the page that file name; StyleChanger then drops the
// declarations that only repeat default formatting and maps the style classes to markup
// elements and class names; the printed page is cleaned to its body.
//
// Pictures are added before it is known whether the content fits: they stay pending until
// Convert stores the content or the caller of ConvertToMarkup calls KeepResources, and the next
// conversion or the destructor removes pending ones from the note. Script addresses in the
// document's links do not reach the markup.
#pragma once

#include <tinyxml2.h>

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "api/resource.h"
#include "import/convert/rich_document.h"
#include "import/convert/rv_styles.h"
#include "sessions/note_facade.h"

namespace Kestrin {

// Turns a document link's target into the one the markup gets.
class RvfToNodusLinkConverter {
 public:
  virtual ~RvfToNodusLinkConverter() = default;
  virtual QString ConvertLink(const QString& target) = 0;
};

class StyleChanger : public tinyxml2::XMLVisitor {
 public:
  // The styles are borrowed.
  explicit StyleChanger(const StyleInfoList& styles);
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  // After the visit: a span that gave its paragraph style to its parent and kept no attribute
  // is replaced by its content, so that a heading holds its text, not a bare span.
  void UnwrapBareSpans();

 private:
  void CleanRunStyle(tinyxml2::XMLElement& element, std::string_view name, const char* styleValue);
  void ApplyStyleClass(tinyxml2::XMLElement& element, std::string_view name);

  const StyleInfoList& styles_;
  std::vector<tinyxml2::XMLElement*> bareSpans_;
  std::string fontFamilyDeclaration_;
  std::string fontSizeDeclaration_;
  std::string colorDeclaration_;
};

class RvfToNodusConverter {
 public:
  enum class Result { kStored, kTooLarge };

  // The view and the styles are borrowed for the converter's life.
  RvfToNodusConverter(RichDocumentView& view, const StyleInfoList& styles);
  ~RvfToNodusConverter();
  RvfToNodusConverter(const RvfToNodusConverter&) = delete;
  RvfToNodusConverter& operator=(const RvfToNodusConverter&) = delete;

  void SetLinkConverter(RvfToNodusLinkConverter* converter) { linkConverter_ = converter; }
  // Stores the markup as the note's content within its size limit: kStored or kTooLarge (also
  // for a facade without a note); refused, the note keeps its content and loses the pictures.
  Result Convert(const NoteFacade* facade);
  // The cleaned markup, not stored; its pictures are pending.
  QByteArray ConvertToMarkup(const NoteFacade* facade);
  void KeepResources() { addedResources_.clear(); }
  // Pictures of the last conversion left out for the note's size limit.
  int GetCount() const { return droppedPictureCount_; }

  // The page writer's callbacks.
  void HandleSaveImage(const Graphic& graphic, QString& location, bool& doDefault);
  void HandleWriteHyperlink(const QString& tag, QString& target);
  // The page's body with StyleChanger applied, printed compact; empty when it holds no element.
  QByteArray ApplyStyleChanger(const QByteArray& html) const;

 private:
  QByteArray ExportHtml();
  void DiscardResources();

  RichDocumentView& view_;
  const NoteFacade* facade_ = nullptr;
  const StyleInfoList& styles_;
  RvfToNodusLinkConverter* linkConverter_ = nullptr;
  int droppedPictureCount_ = 0;
  std::vector<KestrinCore::Resource*> addedResources_;
};

}  // namespace Kestrin
