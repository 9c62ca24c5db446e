// Links of the program's older generation, which imported notes and favourites still hold:
// "item:*<n>" names item n of the file that holds the link, and
// "kestrin://<file>[*<n>[#<anchor>]["<caption>]]" a file, optionally an item in it, an anchor in
// the item and a caption. The file part is in URL path form ("/" and "%20"). Parsing never
// fails: a text that is no such link has no file, item, anchor or caption.
#pragma once

#include <QString>
#include <cstdint>

namespace Kestrin {

class LegacyAppLink {
 public:
  enum Kind { kNone = 0, kFileLink = 1, kItemLink = 2 };

  explicit LegacyAppLink(const QString& text);

  const QString& GetText() const { return text_; }
  Kind GetKind() const { return kind_; }
  // "this" for an item link: the file that holds the link.
  const QString& GetFileName() const { return fileName_; }
  // 0 for none.
  uint32_t GetItemId() const { return itemId_; }
  const QString& GetAnchor() const { return anchor_; }
  const QString& GetCaption() const { return caption_; }

  bool HasFileName() const { return !fileName_.isEmpty(); }
  // True for an item link whatever the file, else when the file part names the file.
  bool PointsToFile(const QString& fileName) const;
  // The canonical text of the parts.
  QString ToText() const;

 private:
  QString text_;
  QString normalizedText_;
  Kind kind_;
  QString fileName_;
  uint32_t itemId_ = 0;
  QString anchor_;
  QString caption_;
};

// "kestrin://" and the file in URL path form; with an item, "*" and its number, then "#" and the
// anchor and a double quote and the caption where they are not empty.
QString FormatLegacyAppLink(const QString& fileName, uint32_t itemId, const QString& anchor,
                            const QString& caption);
// Every "%20" a space, then trimmed of spaces and control characters.
QString NormalizeLegacyLinkText(const QString& text);
// Begins with "kestrin://" or "item:", in any letter case, once normalised.
bool IsLegacyAppLink(const QString& text);
// A legacy link to an older filter file (".kif").
bool IsLegacyFilterFileLink(const QString& text);
bool IsLegacyTopicFileLink(const QString& text);
// A legacy link that names an item ("*").
bool IsLegacyItemLink(const QString& text);

}  // namespace Kestrin
