#include "import/importers/import_entries.h"

#include "commands/import_modules.h"
#include "import/importers/action_outline_import.h"
#include "import/importers/cintanotes_import.h"
#include "import/importers/treepad_import.h"
#include "import/importers/vault_import.h"

namespace Kestrin {

void RegisterImportModules() {
  AddImportModule({7, QStringLiteral("ActionOutline 1.0 - 3.0"),
                   QStringLiteral("Action Outline Files (*.ao)|*.ao"), ImportActionOutlineFile});
  AddImportModule({8, QStringLiteral("TreePad"),
                   QStringLiteral("TreePad Files (*.hjt;*.tpd)|*.hjt;*.tpd"), ImportTreePadFile});
  AddImportModule({9, QStringLiteral("CintaNotes 1.0 - 3.x"),
                   QStringLiteral("CintaNotes Notebooks (*.db)|*.db"), ImportCintaNotesFile});
  AddImportModule({11, QStringLiteral("Vault 1.0 - 2.0"), QStringLiteral("Vault Files (*.vlt)|*.vlt"),
                   ImportVaultFile});
}

}  // namespace Kestrin
