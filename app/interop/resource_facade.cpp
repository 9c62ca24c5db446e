/*
 * The facade converts names, locations and times between the program's types and the borrowed core
 * resource, keeping no copy of its own. The icon lookup stands apart and works on a fixed table.
 */
#include "interop/resource_facade.h"

#include "base/file_utils.h"
#include "base/url_utils.h"
#include "interop/core_strings.h"

namespace Kestrin {
namespace {

int64_t ToUnixTime(const DateTime& localTime) { return localTime.ToQDateTime().toSecsSinceEpoch(); }

}  // namespace

QString ResourceFacade::GetName() const { return ToUnicodeString(resource_->GetName()); }

void ResourceFacade::SetName(const QString& name) { resource_->SetName(*ToCoreString(name)); }

QString ResourceFacade::GetResourceLocation(const QString& baseFolder) const {
  const QString source = ToUnicodeString(resource_->GetSourceUrl());
  if (IsFileUrl(source)) return FileUrlToPath(source);
  if (IsRelativePath(source) && !HasUrlScheme(source)) return CombinePath(baseFolder, source);
  return source;
}

void ResourceFacade::SetCreated(const DateTime& localTime) {
  resource_->SetCreated(ToUnixTime(localTime));
}

void ResourceFacade::SetUpdated(const DateTime& localTime) {
  resource_->SetUpdated(ToUnixTime(localTime));
}

int GetStateIconForExtension(const QString& extension) {
  struct Icon {
    std::initializer_list<const char*> extensions;
    int state;
  };
  static const Icon icons[] = {
      {{".doc", ".docx"}, 62},
      {{".xls", ".xlsx"}, 63},
      {{".ppt", ".pptx"}, 65},
      {{".pub"}, 87},
      {{".mdb", ".accdb"}, 349},
      {{".mmap"}, 88},
      {{".msg"}, 81},
      {{".bmp", ".gif", ".jpg", ".jpeg", ".png", ".ico"}, 34},
      {{".htm", ".html"}, 83},
      {{".pdf"}, 66},
      {{".chm"}, 84},
  };
  // The table is in lower case with the dot: ".JPG" is lowered and finds 34, while "jpg" matches
  // nothing and gives 0.
  const QString lowered = extension.toLower();
  for (const Icon& icon : icons) {
    for (const char* candidate : icon.extensions) {
      // The whole extension must be equal, so ".docm" does not get the icon of ".doc".
      if (lowered == QLatin1String(candidate)) return icon.state;
    }
  }
  return 0;
}

}  // namespace Kestrin
