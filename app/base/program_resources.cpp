/*
 * Passes calls to one shared loader. Open the package before the first read: content is cached per
 * path, so an entry read earlier stays empty.
 */
#include "base/program_resources.h"

#include "base/file_locations.h"
#include "base/fixed_names.h"

namespace Kestrin {
namespace {

CachedResourceLoader& Loader() {
  // Built on first use; initialisation of a local static is thread-safe.
  static CachedResourceLoader loader(std::make_unique<ZipResourceLoader>());
  return loader;
}

}  // namespace

bool OpenProgramResources() {
  return Loader().Open(GetShippedFilePath(ResourcePackageFileName.toString(), ShippedFolder::Data));
}

void CloseProgramResources() { Loader().Close(); }

MemoryStreamPtr GetResourceStream(const QString& path) {
  return Loader().GetStream(ResourcePath(path));
}

QString GetResourceText(const QString& path) { return Loader().GetText(ResourcePath(path)); }

}  // namespace Kestrin
