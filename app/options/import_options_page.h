// The "Import" page: how files and folders become notes.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;

namespace Kestrin {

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

class ImportOptionsPage : public OptionsPage {
 public:
  explicit ImportOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Import"); }
  QWidget* GetView() override { return view_; }
  ImportOptionsView& View() { return *view_; }
  void Load() override;
  void Store() override;

 private:
  Options& options_;
  ImportOptionsView* view_;  // owned by the dialog's page stack
};

}  // namespace Kestrin
