/*
 * Reads a vault file record by record into nested notes. Prepare opens the file and judges its
 * count before any note is made; DoImport then relies on reader_ standing at the first record and
 * on count_ being plausible. The note positions come from the outline builder, which gets each
 * record's level.
 */
#include "import/importers/vault_import.h"

#include "base/ui_texts.h"
#include "import/convert/text_importer.h"
#include "import/importers/import_dates.h"
#include "platform/res_string.h"
#include "sessions/note_facade.h"
#include "sessions/note_template_choice.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// Title, text length, a skip of 1 byte (3 above 255), the level and two unused words.
constexpr uint64_t kSmallestRecord = 1 + 4 + 1 + 2 + 2 + 2;

}  // namespace

VaultTransactedImport::VaultTransactedImport(ViewFrameCore& context, const QString& path)
    : TransactedImport(context), path_(path) {}

void VaultTransactedImport::ShowProtectedMessage(const QString& message) {
  if (theApp) theApp->ShowInformation(message);
}

ImportResult VaultTransactedImport::Prepare() {
  reader_ = std::make_unique<BinaryFileReader>(path_);
  count_ = reader_->ReadUInt32();
  // Must precede the size check, which would otherwise reject this huge count with the general
  // error instead of the password message.
  if (count_ == kProtectedVaultCount) {
    ShowProtectedMessage(LoadResString(Reconst::ErrorProtectedVaultFile));
    return ImportResult::kFailed;
  }
  // A count whose records cannot fit the file is no vault file.
  if (count_ > reader_->GetRemaining() / kSmallestRecord) {
    throw ImportReadError(QStringLiteral("The file '%1' announces %2 notes, more than it can hold")
                              .arg(path_)
                              .arg(count_));
  }
  return ImportResult::kCommitted;
}

ImportResult VaultTransactedImport::DoImport() {
  builder_ = std::make_unique<IndentOutlineBuilder>(
      *entityManager->GetOutline(GetSectionId()), *GetImportParentNote(),
      ChooseNoteTemplateId(*entityManager, GetSectionId()));
  const uint16_t startLevel = static_cast<uint16_t>(GetImportParentLevel());
  for (uint32_t i = 0; i < count_; ++i) {
    const QByteArray title = reader_->ReadBytes(reader_->ReadUInt8());
    const uint32_t textLength = reader_->ReadUInt32();
    reader_->Skip(textLength <= 255 ? 1 : 3);
    const QByteArray text = reader_->ReadBytes(textLength);
    // Levels in the file are relative: level 1 under a starting level of 2 gives 3.
    const uint16_t level = static_cast<uint16_t>(reader_->ReadUInt16() + startLevel);
    reader_->Skip(4);

    const NoteFacade note(builder_->AddAtLevel(level), entityManager);
    if (!text.isEmpty()) {
      TextImporter importer(&note, coreSession->GetFileName(),
                            coreSession->GetRichDocumentReader());
      importer.ImportText(DecodeAnsiText(text));
    }
    // Set after the text import, so the record's own title is written last.
    note.SetTitle(DecodeAnsiText(title));
    // Polled after each finished note, with the number of notes done so far.
    if (ShowCountAndPollCancel(static_cast<int>(i) + 1)) return ImportResult::kCancelled;
  }
  return ImportResult::kCommitted;
}

AutoUuid VaultTransactedImport::GetFirstImportedNoteId() const {
  // The builder is missing until DoImport has begun, for instance after a failed Prepare.
  return builder_ ? AutoUuid(builder_->GetFirstNoteId()) : AutoUuid();
}

ImportResult ImportVaultFile(ViewFrameCore& context, const QString& path) {
  VaultTransactedImport import(context, path);
  return import.Run();
}

}  // namespace Kestrin
