/*
 * Fills list widgets with modules and reads the chosen one back. Plug-ins come from ListPlugins
 * and built-in modules from the caller, but both store a PluginInformation under Qt::UserRole, so
 * GetListItemPlugin serves either kind.
 */
#include "import/plugins/plugin_list_items.h"

#include "import/plugins/plugin_host.h"

namespace Kestrin {
namespace {

QListWidgetItem* AddPluginItem(QListWidget& list, const PluginInformation& plugin) {
  // Passing the list to the constructor appends the item and makes the list its owner, so callers
  // must not delete the pointer while the list holds it.
  auto* item = new QListWidgetItem(plugin.Name, &list);
  item->setData(Qt::UserRole, QVariant::fromValue(plugin));
  item->setData(kModuleImageIndexRole, plugin.BuiltInModuleId);
  return item;
}

}  // namespace

void FillPluginListBox(QListWidget& list, int importFilter, int exportFilter) {
  for (const PluginInformation& plugin : ListPlugins(importFilter, exportFilter))
    AddPluginItem(list, plugin);
}

void FillPluginListView(QListWidget& list, int importFilter, int exportFilter) {
  for (const PluginInformation& plugin : ListPlugins(importFilter, exportFilter)) {
    QListWidgetItem* item = AddPluginItem(list, plugin);
    QIcon icon;
    // Collects the 16 and 32 pixel pictures in one QIcon. A missing size is skipped, and with
    // neither the item is left without an icon.
    for (const bool large : {false, true}) {
      const QIcon one = LoadPluginIcon(plugin.FileName, large);
      if (!one.isNull()) icon.addPixmap(one.pixmap(large ? 32 : 16));
    }
    if (!icon.isNull()) item->setIcon(icon);
  }
}

QListWidgetItem* AddBuiltInModuleListItem(QListWidget& list, const QString& caption, int moduleId,
                                          int kind) {
  PluginInformation module;
  module.BuiltInModuleId = moduleId;
  module.Kind = kind;
  auto* item = new QListWidgetItem(caption, &list);
  item->setData(Qt::UserRole, QVariant::fromValue(module));
  item->setData(kModuleImageIndexRole, moduleId);
  return item;
}

PluginInformation GetListItemPlugin(const QListWidgetItem* item) {
  if (item == nullptr) return PluginInformation();
  return item->data(Qt::UserRole).value<PluginInformation>();
}

}  // namespace Kestrin
