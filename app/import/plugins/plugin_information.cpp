/*
 * Turns what a plug-in says of itself into Qt values and puts module names on usage events.
 * ReadPluginInformationRecord reads each text field within its array size, decodes it and copies
 * the numbers unchanged. The two attribute functions differ only in the command id; both take the
 * module's name from GetImportExportModuleAnalyticsName, so import and export name a module alike.
 */
#include "import/plugins/plugin_information.h"

#include <QFileInfo>

#include "base/command_ids.h"
#include "base/legacy_encoding.h"
#include "import/plugins/plugin_records.h"

namespace Kestrin {
namespace {

const QString kIdAttribute = QStringLiteral("id");
const QString kPluginAttribute = QStringLiteral("plugin");

template <size_t N>
QString Legacy(const char (&field)[N]) {
  return DecodeLegacyText(ReadPluginField(field).toByteArray());
}

}  // namespace

// BuiltInModuleId, FileName and HasConfigure are not touched here: they keep what the caller has
// put in out.
void ReadPluginInformationRecord(const KestrinPluginInformation& record, PluginInformation& out) {
  out.Version = Legacy(record.Version);
  out.Name = Legacy(record.Name);
  out.Description = Legacy(record.Description);
  out.Author = Legacy(record.Author);
  out.Copyright = Legacy(record.Copyright);
  out.ImportInterface = record.ImportInterface;
  out.ExportInterface = record.ExportInterface;
  out.ImportContentFormat = record.ImportContentFormat;
  out.ExportContentFormat = record.ExportContentFormat;
  out.FileExtension = Legacy(record.FileExtension);
  out.FileTypeDescription = Legacy(record.FileTypeDescription);
  out.Kind = record.Kind;
}

// The number is tested before the file name. Numbers without a case, such as 2, 9 or 16, fall
// through to the file name and give an empty string when there is none.
QString GetImportExportModuleAnalyticsName(const PluginInformation& module) {
  switch (module.BuiltInModuleId) {
    case 1:
      return QStringLiteral("NotebookInternal");
    case 3:
      return QStringLiteral("FolderInternal");
    case 5:
      return QStringLiteral("WordOutlineInternal");
    case 6:
      return QStringLiteral("DelimitedTextInternal");
    case 7:
      return QStringLiteral("AoInternal");
    case 8:
      return QStringLiteral("TreePadInternal");
    case 11:
      return QStringLiteral("VaultInternal");
    case 12:
      return QStringLiteral("WebPageInternal");
    case 13:
      return QStringLiteral("NotebookInternal");
    case 14:
      return QStringLiteral("WebSiteInternal");
    case 15:
      return QStringLiteral("TreePadInternal");
    default:
      break;
  }
  if (module.FileName.isEmpty()) return QString();
  // Plug-in files may name Windows folders.
  QString name = module.FileName;
  // Off Windows QFileInfo splits only at "/", so without this "C:\Plugins\Example.dll" would keep
  // its folders in the name.
  name.replace(u'\\', u'/');
  // Cuts the last extension only: "my.export.so" gives "my.export".
  return QFileInfo(name).completeBaseName();
}

void AddImportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module) {
  event.AddAttribute(kIdAttribute, QString::fromStdString(CommandIds::Application::Import));
  event.AddAttribute(kPluginAttribute, GetImportExportModuleAnalyticsName(module));
}

void AddExportAnalyticsAttributes(AppAnalyticsEvent& event, const PluginInformation& module) {
  event.AddAttribute(kIdAttribute, QString::fromStdString(CommandIds::View::Export));
  event.AddAttribute(kPluginAttribute, GetImportExportModuleAnalyticsName(module));
}

}  // namespace Kestrin
