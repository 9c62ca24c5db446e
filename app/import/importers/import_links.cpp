#include "import/importers/import_links.h"

#include <QDir>
#include <string_view>

#include "api/object_deleter.h"
#include "base/file_utils.h"
#include "base/url_utils.h"
#include "interop/core_links.h"
#include "sessions/app_link_utils.h"

namespace Kestrin {

bool IdEnumerator::MoveNext() {
  if (next_ == end_) return false;
  current_ = ToCoreUuidFromStd(next_->first);
  ++next_;
  return true;
}

IdEnumerator* ImportedFileNames::GetEnumerator() const {
  return new IdEnumerator(paths_.begin(), paths_.end());
}

void ImportedFileNames::Add(const KestrinCore::Uuid& noteId, const QString& path) {
  paths_[UuidToStdString(noteId)] = path;
}

QString ImportedFileNames::GetFileName(const KestrinCore::Uuid& noteId) const {
  const auto found = paths_.find(UuidToStdString(noteId));
  return found == paths_.end() ? QString() : found->second;
}

void ImportedFileNames::AddAlias(const KestrinCore::Uuid& noteId, const QString& path) {
  aliases_[UuidToStdString(noteId)].append(path);
}

QStringList ImportedFileNames::GetFileNames(const KestrinCore::Uuid& noteId) const {
  const std::string key = UuidToStdString(noteId);
  QStringList names;
  if (const auto found = paths_.find(key); found != paths_.end()) names << found->second;
  if (const auto found = aliases_.find(key); found != aliases_.end()) names << found->second;
  return names;
}

bool ImportLinkConverter::VisitEnter(const tinyxml2::XMLElement& constElement,
                                     const tinyxml2::XMLAttribute*) {
  if (std::string_view(constElement.Name()) != "a") return true;
  const char* href = constElement.Attribute("href");
  if (!href || !*href) return true;
  const QString link = QString::fromUtf8(href);
  const QString converted = ConvertLink(link);
  if (!converted.isEmpty() && converted != link) {
    // The visit runs over the caller's own document, which it may change.
    const_cast<tinyxml2::XMLElement&>(constElement)
        .SetAttribute("href", converted.toUtf8().constData());
    modified_ = true;
  }
  return true;
}

QString ImportLinkConverter::ConvertLink(const QString& href) {
  // A link inside the page itself points at no file: it stays as the page wrote it.
  if (IsUrl(href, false) || IsAnchorLink(href)) return href;
  // The text importer writes the links of a page as absolute paths; the combination of a folder
  // with a rooted path is that path.
  const QString target = UrlPathToFilePath(href);
  QString path =
      QDir::isAbsolutePath(target) ? QDir::cleanPath(target) : CombinePath(baseFolder_, target);
  const qsizetype fragment = path.indexOf(u'#');
  QString anchor;
  if (fragment >= 0) {
    anchor = path.mid(fragment);
    path.truncate(fragment);
  }
  if (!fileNames_) return QString();
  // Names differ by case on this file system: an exact match wins; ignoring case counts only
  // when exactly one recorded path matches that way.
  CoreUuidPtr caseless;
  int caselessMatches = 0;
  const KestrinCore::DestroyingPtr<IdEnumerator> ids(fileNames_->GetEnumerator());
  while (ids->MoveNext()) {
    const KestrinCore::Uuid& id = *ids->GetCurrent();
    bool counted = false;
    for (const QString& recorded : fileNames_->GetFileNames(id)) {
      if (recorded == path) return CreateInternalAppLinkText(id, QString(), QString());
      if (!counted && recorded.compare(path, Qt::CaseInsensitive) == 0) {
        counted = true;
        if (caselessMatches++ == 0) caseless = ToCoreUuidFromStd(UuidToStdString(id));
      }
    }
  }
  if (caselessMatches == 1) return CreateInternalAppLinkText(*caseless, QString(), QString());
  if (!sourceFolder_.isEmpty() && !path.isEmpty()) {
    const QString root = QDir::cleanPath(sourceFolder_) + u'/';
    if (path.startsWith(root)) return QDir(baseFolder_).relativeFilePath(path) + anchor;
  }
  return QString();
}

}  // namespace Kestrin
