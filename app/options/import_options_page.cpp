/*
 * Shows the import settings as a column of check boxes, one for each boolean in the options. The
 * view creates the boxes, Load copies the settings into them and Store copies them back; in
 * between, a click changes the box alone.
 */
#include "options/import_options_page.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "settings/options.h"

namespace Kestrin {

ImportOptionsView::ImportOptionsView() {
  setObjectName(QStringLiteral("ImportOptions"));
  auto* layout = new QVBoxLayout(this);
  // The order of these calls is the order of the boxes on the page, from top to bottom. The object
  // name matches the member's name, so the box can be found by it.
  AutoAssignStateEdit = AddCheck(layout, QStringLiteral("Automatically assign &stateys"),
                                 QStringLiteral("AutoAssignStateEdit"));
  ImportFileExtensionEdit =
      AddCheck(layout, QStringLiteral("Preserve imported file &extension in note titles"),
               QStringLiteral("ImportFileExtensionEdit"));
  SaveOriginalEdit = AddCheck(layout, QStringLiteral("Always embed &copy of imported file"),
                              QStringLiteral("SaveOriginalEdit"));
  SmartFolderImportEdit = AddCheck(layout, QStringLiteral("S&mart folder import"),
                                   QStringLiteral("SmartFolderImportEdit"));
  SkipFilesFoldersImportEdit =
      AddCheck(layout, QStringLiteral("Do &not import folders ending with \"_files\""),
               QStringLiteral("SkipFilesFoldersImportEdit"));
  ImportHtmlTitleEdit =
      AddCheck(layout, QStringLiteral("Use &title instead of file name for imported web pages"),
               QStringLiteral("ImportHtmlTitleEdit"));
  ImportWordFilesEdit = AddCheck(layout, QStringLiteral("Import &Micosoft Word files as text"),
                                 QStringLiteral("ImportWordFilesEdit"));
  PreserveImportedDatesEdit = AddCheck(
      layout, QStringLiteral("Preserve source created and updated &dates for external imports"),
      QStringLiteral("PreserveImportedDatesEdit"));
  // The stretch takes the spare height, which keeps the boxes together at the top of a taller
  // page.
  layout->addStretch();
}

// The page needs nothing else from the context, so it keeps just the options, by reference.
ImportOptionsPage::ImportOptionsPage(OptionsPageContext& context) : options_(context.options) {}

// Load and Store must cover the same pairs. A box left out here would stay unchecked, and Store
// would then overwrite its setting with false.
void ImportOptionsPage::Load() {
  view_->AutoAssignStateEdit->setChecked(options_.autoAssignState);
  view_->ImportFileExtensionEdit->setChecked(options_.importFileExtension);
  view_->SaveOriginalEdit->setChecked(options_.saveOriginal);
  view_->SmartFolderImportEdit->setChecked(options_.smartFolderImport);
  view_->SkipFilesFoldersImportEdit->setChecked(options_.skipFilesFoldersImport);
  view_->ImportHtmlTitleEdit->setChecked(options_.importHtmlTitle);
  view_->ImportWordFilesEdit->setChecked(options_.importWordFiles);
  view_->PreserveImportedDatesEdit->setChecked(options_.preserveImportedDates);
}

// Writes all the settings, changed or not, without looking at their old values. It therefore
// relies on an earlier Load: on a fresh view it would turn all eight off.
void ImportOptionsPage::Store() {
  options_.autoAssignState = view_->AutoAssignStateEdit->isChecked();
  options_.importFileExtension = view_->ImportFileExtensionEdit->isChecked();
  options_.saveOriginal = view_->SaveOriginalEdit->isChecked();
  options_.smartFolderImport = view_->SmartFolderImportEdit->isChecked();
  options_.skipFilesFoldersImport = view_->SkipFilesFoldersImportEdit->isChecked();
  options_.importHtmlTitle = view_->ImportHtmlTitleEdit->isChecked();
  options_.importWordFiles = view_->ImportWordFilesEdit->isChecked();
  options_.preserveImportedDates = view_->PreserveImportedDatesEdit->isChecked();
}

}  // namespace Kestrin
