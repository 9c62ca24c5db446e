// The export session of an export plug-in: the library loaded for this one session, the target
// and the note list's user columns announced, then one document record per exported note.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "import/plugins/plugin_information.h"

class QWidget;

namespace Kestrin {

class CoreSession;
class NodeIterator;
class CancelableProgressIndicator;
class TreeList;

using PluginExportProgressFactory = std::function<std::unique_ptr<CancelableProgressIndicator>()>;

// False when the library lacks "BeginExportSession", "ExportDocument" or "EndExportSession", or
// any call answers other than 1 (no message: the plug-in speaks for itself). target is empty for
// a plug-in without a file type. tree gives the user columns; null sends none. Esc held between
// documents ends the session early (the plug-in is still told) and answers false.
bool ExportWithPlugin(QWidget* parent, CoreSession& session, const TreeList* tree,
                      NodeIterator& notes, const PluginInformation& plugin,
                      const PluginExportProgressFactory& progressFactory, const QString& target);

}  // namespace Kestrin
