// The module chooser of the export and of the import command: a list of modules (built-in ones
// and plug-ins) beside the options that fit the selected one. In export mode: the note range and
// "open the written file" for note modules, the section scope for section modules. In import
// mode: the current or a new section for note modules, the current or a new notebook for section
// modules, or only a new notebook when nothing is open.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "commands/modal_dialog.h"
#include "import/plugins/plugin_information.h"

namespace Kestrin {

// One row of the chooser: the module's record with what the list and the panels need of it.
struct ModuleListEntry {
  QString caption;
  PluginInformation info;
  // 1: works on notes; any other value: on sections.
  int kind = 1;
  // A plug-in's file type, extension with its dot; empty when it works without a file.
  QString fileExtension;
  QString fileTypeDescription;
  // The plug-in has an options entry point of its own.
  bool hasConfigure = false;
};

// True for a built-in module and for a plug-in that writes a file.
bool CanOpenOutputFile(const ModuleListEntry& module);

class TImportExportListDialog : public ModalDialog {
 public:
  static constexpr int kImportMode = 0;
  static constexpr int kExportMode = 1;

  explicit TImportExportListDialog(QWidget* owner = nullptr);
  ~TImportExportListDialog() override;

  // Set before showing.
  int mode = kExportMode;
  std::function<void(const QString& libraryPath)> optionsHandler;
  bool noCurrentTarget = false;
  bool singleSectionMode = false;
  // Turns a typed notebook name into the new notebook's file; empty refuses the name (the
  // function has told the user why).
  std::function<QString(const QString& name)> notebookPath;
  QString notebooksFolder;
  std::function<bool(const QString& sectionTitle)> sectionExists;

  // Each row keeps a copy of the entry until the dialog goes.
  void AddModule(const ModuleListEntry& module);
  void ClearModules();
  // The focused row's module; none without one.
  std::optional<ModuleListEntry> GetSelectedModule() const;

  // Import results.
  QString GetNewNotebookFile() const { return newNotebookFile_; }
  QString GetNewSectionName() const { return newSectionName_; }
  bool IsSectionsPanelShown() const;

  QLabel* ListLabel;
  QListWidget* ModulesList;
  QWidget* ExportNotesOptionsPanel;
  QLabel* ExportNotesRangeLabel;
  QComboBox* ExportRangeEdit;
  QCheckBox* OpenOnFinishEdit;
  QWidget* ExportSectionsOptionsPanel;
  QLabel* ExportSectionsRangeLabel;
  QRadioButton* ExportAllSectionsRadio;
  QRadioButton* ExportCurrentSectionRadio;
  QWidget* ImportNotesOptionsPanel;
  QLabel* WhereToImportLabel;
  QRadioButton* CurrentSectionRadio;
  QRadioButton* NewSectionRadio;
  QLineEdit* NewSectionNameEdit;
  QWidget* ImportSectionsOptionsPanel;
  QLabel* WhereToImportSectionsLabel;
  QRadioButton* NewNotebookRadio;
  QLineEdit* NewNotebookNameEdit;
  QRadioButton* CurrentNotebookRadio;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* OptionsButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const ModuleListEntry* EntryOf(const QListWidgetItem* item) const;
  void SelectionChanged();
  void UpdateOkButton();
  void NameEdited(QLineEdit* edit, QRadioButton* radio);
  void OkClick();
  void FitListColumn();

  std::vector<std::unique_ptr<ModuleListEntry>> entries_;
  QString newNotebookFile_;
  QString newSectionName_;
};

// A name counts when its trimmed text is not empty and is not the edit's placeholder.
bool IsNameGiven(const QLineEdit& edit);

}  // namespace Kestrin
