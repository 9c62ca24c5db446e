#include "import/importers/import_entries.h"

#include "commands/import_modules.h"
#include "import/importers/vault_import.h"

namespace Kestrin {

void RegisterImportModules() {
  AddImportModule({11, QStringLiteral("Vault 1.0 - 2.0"), QStringLiteral("Vault Files (*.vlt)|*.vlt"),
                   ImportVaultFile});
}

}  // namespace Kestrin
