// What the import command and the export handler know of a module in their lists: a built-in
// module by its number (1 to 11 import, 12 to 16 export), a plug-in by its file (number 0).
#pragma once

#include <QString>

#include "base/app_analytics.h"

namespace Kestrin {

struct PluginInformation {
  int BuiltInModuleId = 0;
  // Empty for a built-in module.
  QString FileName;
};

// The module's name in the usage statistics: a fixed name for the built-in modules that have
// one, else the file name without folder and extension (empty for a built-in module).
QString GetImportExportModuleAnalyticsName(const PluginInformation& module);
// "id" "Application.Import" or "View.Export", and "plugin" the module's name, on a "command"
// event the caller made.
void AddImportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module);
void AddExportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module);

}  // namespace Kestrin
