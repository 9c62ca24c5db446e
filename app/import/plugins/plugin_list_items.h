// Module lists that hold built-in modules and plug-ins alike: each item carries its own copy of
// the module's information as item data, freed with the item.
#pragma once

#include <QListWidget>
#include <QMetaType>
#include <QString>

#include "import/plugins/plugin_information.h"

namespace Kestrin {

// The item's module number: the built-in module id, 0 for a plug-in.
inline constexpr int kModuleImageIndexRole = Qt::UserRole + 1;

// One item per installed plug-in that passes the filters (captioned with its name, in the
// iterator's order).
void FillPluginListBox(QListWidget& list, int importFilter, int exportFilter);
// The same, each item also showing the plug-in's icon at 16 and 32 pixels where it has one.
void FillPluginListView(QListWidget& list, int importFilter, int exportFilter);
// An item for a built-in module: empty texts, the id and kind set, image index the id.
QListWidgetItem* AddBuiltInModuleListItem(QListWidget& list, const QString& caption, int moduleId,
                                          int kind);
// The copy an item carries; a default one for an item without.
PluginInformation GetListItemPlugin(const QListWidgetItem* item);

}  // namespace Kestrin

Q_DECLARE_METATYPE(Kestrin::PluginInformation)
