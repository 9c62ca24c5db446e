#include "sessions/legacy_app_link.h"

#include <algorithm>

#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/string_utils.h"
#include "base/url_utils.h"

namespace Kestrin {
namespace {

constexpr char16_t kFileLinkPrefix[] = u"kestrin://";
constexpr char16_t kItemLinkPrefix[] = u"item:";
constexpr char16_t kThisFile[] = u"this";
constexpr QChar kItemSeparator(u'*');
constexpr QChar kAnchorMark(u'#');
constexpr QChar kCaptionMark(u'"');
constexpr char16_t kFilterFileExtension[] = u"kif";

QString FileLinkPrefix() { return QString::fromUtf16(kFileLinkPrefix); }
QString ItemLinkPrefix() { return QString::fromUtf16(kItemLinkPrefix); }

LegacyAppLink::Kind KindOf(const QString& normalized) {
  if (normalized.startsWith(ItemLinkPrefix(), Qt::CaseInsensitive)) return LegacyAppLink::kItemLink;
  if (normalized.startsWith(FileLinkPrefix(), Qt::CaseInsensitive)) return LegacyAppLink::kFileLink;
  return LegacyAppLink::kNone;
}

// The text between two positions, both excluded; empty when the end lies before the start.
QString Between(const QString& text, qsizetype start, qsizetype end) {
  return end > start ? text.mid(start + 1, end - start - 1) : QString();
}

}  // namespace

LegacyAppLink::LegacyAppLink(const QString& text)
    : text_(text), normalizedText_(NormalizeLegacyLinkText(text)), kind_(KindOf(normalizedText_)) {
  const QString& link = normalizedText_;
  const qsizetype star = link.lastIndexOf(kItemSeparator);
  const qsizetype hash = link.lastIndexOf(kAnchorMark);
  const qsizetype quote = link.lastIndexOf(kCaptionMark);
  if (kind_ == kItemLink) {
    fileName_ = QString::fromUtf16(kThisFile);
    // Without "*" the whole text is read, which holds no number.
    itemId_ = TextToUnsigned(star < 0 ? link : link.mid(star + 1));
    return;
  }
  if (kind_ != kFileLink) return;

  const qsizetype prefixLength = FileLinkPrefix().size();
  fileName_ = UrlPathToFilePath(star < 0 ? link.mid(prefixLength)
                                         : link.mid(prefixLength, star - prefixLength));
  if (star >= 0) {
    const qsizetype end = std::max(hash, quote);
    itemId_ = TextToUnsigned(end < 0 ? link.mid(star + 1) : Between(link, star, end));
  }
  if (hash >= 0) anchor_ = quote < 0 ? link.mid(hash + 1) : Between(link, hash, quote);
  if (IsLegacyFilterFileLink(text) || star < 0)
    caption_ = GetFileTitle(fileName_, false);
  else if (quote >= 0)
    caption_ = link.mid(quote + 1);
}

bool LegacyAppLink::PointsToFile(const QString& fileName) const {
  if (fileName_.compare(QString::fromUtf16(kThisFile), Qt::CaseInsensitive) == 0) return true;
  return !fileName_.isEmpty() && SamePath(fileName_, fileName);
}

QString LegacyAppLink::ToText() const {
  return FormatLegacyAppLink(fileName_, itemId_, anchor_, caption_);
}

QString FormatLegacyAppLink(const QString& fileName, uint32_t itemId, const QString& anchor,
                            const QString& caption) {
  QString text = FileLinkPrefix() + FilePathToUrlPath(fileName);
  if (itemId == 0) return text;
  text += kItemSeparator + QString::number(itemId);
  if (!anchor.isEmpty()) text += kAnchorMark + anchor;
  if (!caption.isEmpty()) text += kCaptionMark + caption;
  return text;
}

QString NormalizeLegacyLinkText(const QString& text) {
  return TrimControl(QString(text).replace(QStringLiteral("%20"), QStringLiteral(" ")));
}

bool IsLegacyAppLink(const QString& text) {
  return KindOf(NormalizeLegacyLinkText(text)) != LegacyAppLink::kNone;
}

bool IsLegacyFilterFileLink(const QString& text) {
  return IsLegacyAppLink(text) &&
         HasFileExtension(NormalizeLegacyLinkText(text), QString::fromUtf16(kFilterFileExtension));
}

bool IsLegacyTopicFileLink(const QString& text) {
  return IsLegacyAppLink(text) && !IsLegacyFilterFileLink(text);
}

bool IsLegacyItemLink(const QString& text) {
  return IsLegacyAppLink(text) && text.contains(kItemSeparator);
}

}  // namespace Kestrin
