// The "Import" page: how files and folders become notes.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;

namespace Kestrin {

// The constructor creates the boxes and Qt's parent chain owns them, so these pointers last as
// long as the view and are not to be deleted through it.
class ImportOptionsView : public QWidget {
 public:
  ImportOptionsView();

  QCheckBox* AutoAssignStateEdit = nullptr;
  QCheckBox* ImportFileExtensionEdit = nullptr;
  QCheckBox* SaveOriginalEdit = nullptr;
  QCheckBox* SmartFolderImportEdit = nullptr;
  QCheckBox* SkipFilesFoldersImportEdit = nullptr;
  QCheckBox* ImportHtmlTitleEdit = nullptr;
  QCheckBox* ImportWordFilesEdit = nullptr;
  QCheckBox* PreserveImportedDatesEdit = nullptr;
};

class ImportOptionsPage : public OptionsPageOf<ImportOptionsView> {
 public:
  explicit ImportOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Import"); }
  void Load() override;
  void Store() override;

 private:
  // Not owned: the settings belong to the caller and must outlive the page.
  Options& options_;
};

}  // namespace Kestrin
