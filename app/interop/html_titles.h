// The title of an HTML page, its character references decoded by the library.
#pragma once

#include <tinyxml2.h>

#include <QString>

namespace Kestrin {

// Takes the text of every element named exactly "title", entities decoded: the last one seen wins.
class TitleFinder : public tinyxml2::XMLVisitor {
 public:
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  const QString& GetTitle() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }

 private:
  QString title_;
};

// Keeps the last element named exactly "title" instead: the pasted or imported page's own title
// comes after those of embedded fragments. Its text is the first child that is no comment, when
// that is a text node; a title's children are not visited.
class LastTitleFinder : public tinyxml2::XMLVisitor {
 public:
  bool VisitEnter(const tinyxml2::XMLDocument&) override { return true; }
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) override;
  // True when a non-empty title was found.
  bool FindTitle(const tinyxml2::XMLDocument& document);
  const QString& GetTitle() const { return title_; }

 private:
  QString title_;
};

// HTML character references replaced by their characters.
QString DecodeHtmlEntitiesString(const QString& text);

bool FindHtmlTitle(TitleFinder& finder, const tinyxml2::XMLNode& node);

}  // namespace Kestrin
