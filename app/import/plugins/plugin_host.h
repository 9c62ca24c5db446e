// The plug-in host outside any session: finding the installed plug-ins and reading what they
// say of themselves, their icons and options, installing a library or a zipped package into
// the plug-in folder and removing one again. Every operation loads the library for itself and
// closes it after (PluginLibrary). UI thread only.
#pragma once

#include <QIcon>
#include <QString>
#include <vector>

#include "import/plugins/plugin_information.h"

namespace Kestrin {

inline constexpr char16_t kPluginFileExtension[] = u".so";
inline constexpr char16_t kPluginPackageExtension[] = u".zip";

// Loads the library and asks its "GetPluginInfo" with the texts emptied and the four numbers 0;
// false when it does not load, lacks the export or does not answer 1. Then FileName is the
// path, a Kind of 0 becomes 1 and HasConfigure tells whether "ConfigurePlugin" is exported.
bool LoadPluginInformation(const QString& path, PluginInformation& information);
// A ".so" name (any case) whose information loads.
bool IsPluginFile(const QString& path);

// Passes when the import filter equals ImportInterface (or is -1 and ImportInterface is not 0),
// or the same of the export filter and ExportInterface.
bool PassesPluginFilter(const PluginInformation& information, int importFilter, int exportFilter);

// The installed plug-ins that pass the filter: the plug-in folder's libraries, then those of
// each immediate sub-folder (in name order, links not followed), handed out in reverse order
// of discovery.
class PluginIterator {
 public:
  PluginIterator(int importFilter, int exportFilter);
  bool First(PluginInformation& information);
  bool Next(PluginInformation& information);

 private:
  int importFilter_;
  int exportFilter_;
  std::vector<PluginInformation> found_;
};
// All of them, in the iterator's order.
std::vector<PluginInformation> ListPlugins(int importFilter, int exportFilter);

// Calls "ConfigurePlugin" with the active window's id and the library's handle; nothing when
// it is not exported.
void ShowPluginOptions(const QString& path);
// The ".ico" file beside the library (libraries carry no icon resources here), read at 32 by
// 32 pixels when large, else 16 by 16; a null icon when there is none.
QIcon LoadPluginIcon(const QString& path, bool large);
// A built-in module, or a plug-in with a file extension.
bool CanOpenOutputFile(const PluginInformation& information);

// The open dialog for a library or package; empty when cancelled. It starts in the folder
// chosen last in this run, at first the documents folder.
QString ChoosePluginToInstall();
// By extension: a ".so" is checked and copied into the plug-in folder (asking before it
// replaces one), a ".zip" package is checked in a private folder and then unpacked into the
// plug-in folder. Shows its own success and error messages; true with the installed path.
bool InstallPlugin(const QString& path, QString& installedPath);
bool InstallPluginLibrary(const QString& path, QString& installedPath);
bool InstallPluginPackage(const QString& path, QString& installedPath);
// Nothing for a shipped plug-in; a library directly in the plug-in folder is deleted, one in a
// sub-folder takes the whole sub-folder with it.
void UninstallPlugin(const QString& path);
// Directly in the plug-in folder and named like one of the four plug-ins of the older program
// (without regard to case). None of them is shipped for this system.
bool IsShippedPlugin(const QString& path);

}  // namespace Kestrin
