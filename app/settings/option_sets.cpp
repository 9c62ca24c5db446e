#include "settings/option_sets.h"

#include <utility>

#include "settings/options.h"

namespace Kestrin {
namespace {

constexpr DocumentDimensions kDefaultDocumentDimensions{216, 25, 25, 25, 25};

OptionSet Build(std::initializer_list<std::pair<int, bool>> elements) {
  OptionSet set;
  for (const auto& [element, on] : elements)
    if (on) set.Include(element);
  return set;
}

}  // namespace

OptionSet GetFolderImportOptions() {
  const Options& o = *GetOptions();
  // Element 5 is the folder import's own.
  return Build({{0, o.saveOriginal},
                {1, o.autoAssignState},
                {2, o.importFileExtension},
                {3, o.importHtmlTitle},
                {4, o.importWordFiles},
                {6, o.preserveImportedDates},
                {7, o.relativeLinks},
                {8, o.skipFilesFoldersImport},
                {9, o.smartFolderImport}});
}

OptionSet GetDropImportOptions() {
  const Options& o = *GetOptions();
  // The drop set numbers "RelativeLinks" 9, not 7 as the folder import does.
  return Build({{0, o.saveOriginal},
                {1, o.autoAssignState},
                {2, o.importFileExtension},
                {3, o.importHtmlTitle},
                {4, o.importWordFiles},
                {7, o.includeLinkToSource},
                {9, o.relativeLinks}});
}

DocumentDimensions GetDefaultDocumentDimensions() { return kDefaultDocumentDimensions; }

}  // namespace Kestrin
