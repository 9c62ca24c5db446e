/*
 * Makes notebook files and sections, asking the user for the section type when the option says so.
 * CreateNotebookFromTemplate copies the template or starts an empty file, opens it through
 * CreateNotebookDatabase and sees that the first section has a note. A cancelled question travels
 * up as an empty answer, a null section, false and a null manager, while storage failures travel
 * as CommitException. The section functions begin no transaction here; CreateNotebookDatabase
 * wraps its call in one.
 */
#include "commands/notebook_create.h"

#include "api/collections.h"
#include "api/core_values.h"
#include "api/note_repository.h"
#include "api/object_deleter.h"
#include "api/section_repository.h"
#include "base/exceptions.h"
#include "base/file_utils.h"
#include "base/storage_failure.h"
#include "base/ui_texts.h"
#include "commands/new_section_dialog.h"
#include "commands/tip_dialog.h"
#include "sessions/core_lookups.h"
#include "sessions/notebook_opening.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// Exit codes of the two choices; they must differ from each other and from kModalCancel, 2, which
// Cancel, Esc and the close box give.
constexpr int kTreeButtonResult = 13;
constexpr int kListButtonResult = 14;

const QString kCreationErrorText = QStringLiteral("Notebook creation error: ");

void ShowMessage(const QString& message) {
  if (theApp != nullptr) theApp->ShowInformation(message);
}

void RememberNewSectionType(int value) {
  if (Options* options = GetOptions()) options->newSectionType = value;
  ShowTip(kRestoreNewSectionDialogTip);
}

}  // namespace

bool CreateNotebookFromTemplate(const QString& newFileName, const QString& templateFileName) {
  const bool useTemplate = !templateFileName.isEmpty() && FileExists(templateFileName);
  if (useTemplate && SamePath(newFileName, templateFileName)) {
    ShowMessage(LoadResString(Reconst::ErrorNotebookBasedOnItself));
    return false;
  }
  // What a failed creation made goes again (a full disk leaves an empty file, which the next
  // try would offer to overwrite); a file that was there stays.
  const bool made = !FileExists(newFileName);
  // The flag is fixed before anything is written; asked later, the new file itself would count as
  // one that was there.
  const auto removeMade = [&] {
    if (made) DeleteNotebookFile(newFileName);
  };
  try {
    if (useTemplate && !CreateDatabaseFromTemplate(newFileName, templateFileName)) {
      removeMade();
      ShowMessage(LoadResString(Reconst::ErrorCreatingTemplate));
      return false;
    }
    const KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(
        CreateNotebookDatabase(newFileName, !useTemplate));
    // The section question was cancelled: the file is kept, so removeMade is not called.
    if (!manager) return false;
    if (KestrinCore::Section* first = FirstUserSection(*manager)) {
      // Applies to a newly made section and to a template's first section alike: 0 notes become 1,
      // 2 notes stay 2.
      if (manager->GetNoteRepository()->CountNotesInSection(first->GetId()) == 0) {
        // A notebook never starts without a note to type into.
        KestrinCore::Note* note = AddTopLevelNote(*manager, first->GetId());
        IndexNote(*note, *manager);
        FlushOrThrow(manager.get());
      }
    }
  } catch (const CommitException& error) {
    // The manager was destroyed as the exception left the try block, so it no longer holds the
    // file when the file is deleted.
    removeMade();
    // Said as what kept the notebook from being made, not as a change that was lost.
    throw CommitException(
        DescribeCreationFailure(FindStorageFailureCause(newFileName, error.Detail(), true),
                                newFileName),
        error.ErrorCode(), error.Detail());
  } catch (...) {
    removeMade();
    throw;
  }
  return true;
}

KestrinCore::EntityManager* CreateNotebookDatabase(const QString& fileName, bool firstSection) {
  FallibleEntityManagerPtr created = OpenEntityManager(fileName);
  if (!created || !created->IsValid()) {
    // No result object at all is reported as UnexpectedFailure, since there is no code to read.
    const int code = created ? static_cast<int>(created->GetErrorCode())
                             : static_cast<int>(KestrinCore::ErrorCode::UnexpectedFailure);
    throw CommitException(
        DescribeCreationFailure(FindStorageFailureCause(fileName, QString(), true), fileName), code,
        kCreationErrorText + QString::number(code));
  }
  // Owns the manager until release, so a throw or a cancelled question below frees it. The
  // transaction is declared later and therefore ends first, while the manager still exists.
  KestrinCore::DestroyingPtr<KestrinCore::EntityManager> manager(created->GetValue());
  created.reset();
  ScopedTransaction transaction = ScopedTransaction::FromEntityManager(manager.get());
  if (firstSection && !CreateFirstSection(*manager)) {
    transaction.Abandon();
    return nullptr;
  }
  transaction.Commit();
  return manager.release();
}

bool CreateFirstSection(KestrinCore::EntityManager& manager) {
  return CreateNewSection(manager, GetUserRootSectionGroupId(),
                          LoadResString(Reconst::NewSectionTitle), *GetNullUuid()) != nullptr;
}

KestrinCore::Section* CreateNewSection(KestrinCore::EntityManager& manager,
                                       const KestrinCore::Uuid& sectionGroupId,
                                       const QString& title, const KestrinCore::Uuid& positionId) {
  const Options* options = GetOptions();
  // Without options the type is a tree, as for any value other than 0 and 2: a stored 7 gives a
  // tree too.
  const int rule = options != nullptr ? options->newSectionType : kTreeNewSectionType;
  KestrinCore::PerspectiveType type = KestrinCore::PerspectiveType::Tree;
  if (rule == kAskNewSectionType) {
    const NewSectionTypeAnswer answer = AskNewSectionType();
    if (!answer) return nullptr;
    type = *answer;
  } else if (rule == kListNewSectionType) {
    type = KestrinCore::PerspectiveType::List;
  }
  return CreateSection(manager, sectionGroupId, title, type, positionId);
}

NewSectionTypeAnswer AskNewSectionType() {
  TNewSectionDialog dialog;
  QObject::connect(dialog.TreeButton, &QPushButton::clicked, &dialog,
                   [&dialog] { dialog.done(kTreeButtonResult); });
  QObject::connect(dialog.ListButton, &QPushButton::clicked, &dialog,
                   [&dialog] { dialog.done(kListButtonResult); });
  const int result = dialog.exec();
  // Takes effect only together with a choice: a ticked box followed by Cancel stores nothing, so
  // the question comes again next time.
  const bool remember = dialog.RememberChoiceEdit->isChecked();
  if (result == kTreeButtonResult) {
    if (remember) RememberNewSectionType(kTreeNewSectionType);
    return KestrinCore::PerspectiveType::Tree;
  }
  if (result == kListButtonResult) {
    if (remember) RememberNewSectionType(kListNewSectionType);
    return KestrinCore::PerspectiveType::List;
  }
  return std::nullopt;
}

}  // namespace Kestrin
