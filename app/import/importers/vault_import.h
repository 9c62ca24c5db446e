// Vault files (".vlt"): a count of flat records, each a title, a plain text and an indentation
// level, imported as nested notes.
#pragma once

#include <QString>
#include <memory>

#include "import/importers/binary_reader.h"
#include "import/importers/transacted_import.h"
#include "sessions/indent_outline_builder.h"

namespace Kestrin {

// The count that marks a password-protected file.
inline constexpr uint32_t kProtectedVaultCount = 0xFFFFFFFF;

class VaultTransactedImport : public TransactedImport {
 public:
  VaultTransactedImport(ViewFrameCore& context, const QString& path);

 protected:
  ImportResult Prepare() override;
  ImportResult DoImport() override;
  AutoUuid GetFirstImportedNoteId() const override;
  // The application's information box.
  virtual void ShowProtectedMessage(const QString& message);

 private:
  QString path_;
  std::unique_ptr<BinaryFileReader> reader_;
  uint32_t count_ = 0;
  std::unique_ptr<IndentOutlineBuilder> builder_;
};

// "Vault 1.0 - 2.0".
ImportResult ImportVaultFile(ViewFrameCore& context, const QString& path);

}  // namespace Kestrin
