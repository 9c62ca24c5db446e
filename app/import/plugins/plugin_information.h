// What the import command and the export handler know of a module in their lists: a built-in
// module by its number (1 to 11 import, 12 to 16 export), a plug-in by its file (number 0) with
// what its "GetPluginInfo" said, decoded from the legacy code page.
#pragma once

#include <QString>

#include "base/app_analytics.h"
#include "import/plugins/plugin_contract.h"

namespace Kestrin {

struct PluginInformation {
  int BuiltInModuleId = 0;
  // Empty for a built-in module.
  QString FileName;
  QString Version;
  QString Name;
  QString Description;
  QString Author;
  QString Copyright;
  // 0 none; above 0 the plug-in imports, with UTF-8 texts when exactly 1.
  int ImportInterface = 0;
  int ExportInterface = 0;
  // 1 RTF, anything else plain text.
  int ImportContentFormat = 0;
  int ExportContentFormat = 0;
  // With its dot; empty when the plug-in works without a file.
  QString FileExtension;
  QString FileTypeDescription;
  bool HasConfigure = false;
  // 1 works on notes, anything else on sections.
  int Kind = 0;
};

inline constexpr int kPluginUtf8Interface = 1;
inline constexpr int kPluginRtfContent = 1;

// The plug-in's fields of the record, each read up to its zero byte within its size.
void ReadPluginInformationRecord(const KestrinPluginInformation& record, PluginInformation& out);

// The module's name in the usage statistics: a fixed name for the built-in modules that have
// one, else the file name without folder and extension (empty for a built-in module).
QString GetImportExportModuleAnalyticsName(const PluginInformation& module);
// "id" "Application.Import" or "View.Export", and "plugin" the module's name, on a "command"
// event the caller made.
void AddImportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module);
void AddExportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module);

}  // namespace Kestrin
