/*
 * Checks the names that modules get in usage events and the two attributes an event receives. A
 * table runs number and file pairs through GetImportExportModuleAnalyticsName; the second test
 * then sends one module through each of the import and export functions. Module builds the input,
 * with the fields other than number and file left at their defaults.
 */
#include "import/plugins/plugin_information.h"

#include <gtest/gtest.h>

namespace Kestrin {
namespace {

PluginInformation Module(int id, const QString& file) {
  PluginInformation module;
  module.BuiltInModuleId = id;
  module.FileName = file;
  return module;
}

TEST(PluginInformationTest, ModulesAreNamedByNumberElseByTheirFile) {
  struct Case {
    int id;
    const char* file;
    const char* name;
  } cases[] = {{1, "", "NotebookInternal"},
               {3, "", "FolderInternal"},
               {5, "", "WordOutlineInternal"},
               {6, "", "DelimitedTextInternal"},
               {7, "", "AoInternal"},
               {8, "", "TreePadInternal"},
               {11, "", "VaultInternal"},
               {12, "", "WebPageInternal"},
               {13, "", "NotebookInternal"},
               {14, "", "WebSiteInternal"},
               {15, "", "TreePadInternal"},
               {9, "", ""},
               {2, "", ""},
               {16, "", ""},
               {0, "/opt/plugins/Example.dll", "Example"},
               {0, "C:\\Plugins\\Example.dll", "Example"},
               {0, "my.export.so", "my.export"}};
  // The rows with 9, 2 and 16 have neither a fixed name nor a file and expect an empty string; the
  // rows with 0 take their name from the file. The number and file are printed on failure, as the
  // rows share one expectation.
  for (const Case& c : cases) {
    EXPECT_EQ(GetImportExportModuleAnalyticsName(Module(c.id, QString::fromUtf8(c.file))),
              QString::fromUtf8(c.name))
        << c.id << " " << c.file;
  }
}

TEST(PluginInformationTest, ImportAndExportEventsCarryTheirIdAndModule) {
  AppAnalyticsEvent imported(QStringLiteral("command"));
  AddImportAnalyticsAttributes(imported, Module(9, QString()));
  EXPECT_EQ(imported.GetAttributes().at(QStringLiteral("id")),
            QStringLiteral("Application.Import"));
  // Module 9 has no name, yet the attribute is still expected on the event, with an empty value.
  EXPECT_EQ(imported.GetAttributes().at(QStringLiteral("plugin")), QString());
  AppAnalyticsEvent exported(QStringLiteral("command"));
  AddExportAnalyticsAttributes(exported, Module(14, QString()));
  EXPECT_EQ(exported.GetAttributes().at(QStringLiteral("id")), QStringLiteral("View.Export"));
  EXPECT_EQ(exported.GetAttributes().at(QStringLiteral("plugin")),
            QStringLiteral("WebSiteInternal"));
}

}  // namespace
}  // namespace Kestrin
