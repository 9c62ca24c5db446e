// The notes of a view as a TreePad outline file (".hjt"): a root block, as TreePad allows one
// root only, and one block per note at its level below the first exported note, the text as RTF
// or, for the Lite variant, as UTF-8 plain text. Lines end with CR LF; titles are written in the
// legacy code page, which TreePad reads.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "api/entity_manager.h"
#include "base/shared_types.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {

class CoreSession;
class NodeIterator;

using TreePadProgressFactory = std::function<std::unique_ptr<ProgressIndicator>()>;

// The ending that closes every block.
inline constexpr char kTreePadEndNode[] = "<end node> 5P9i0s8y19Z";

// Writes the file in full beside the target and moves it over the target; false (an earlier file
// left as it was) when any write failed.
bool WriteTreePadFile(const QString& path, KestrinCore::EntityManager& manager,
                      const QString& notebookFileName, NodeIterator& notes, bool plainText,
                      const TreePadProgressFactory& progressFactory);

// The file to write, from the suggested path; empty when cancelled.
using TreePadFileChooser = std::function<QString(const QString& suggestedPath)>;

// Asks for the file (the chooser, or without one the "Export as" save dialog), writes it and
// opens it with the launcher when asked; a file that cannot be written is reported as "Could not
// create %s file!".
void ExportToTreePad(CoreSession* session, NodeIterator* notes, bool plainText,
                     const TreePadProgressFactory& progressFactory, bool openAfter,
                     DesktopLauncher& launcher, const TreePadFileChooser& chooseFile = {});

}  // namespace Kestrin
