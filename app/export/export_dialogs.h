// The forms of the document-file and web-site exports: "Save As Text" (what to save and the
// target file) and "Export to Web Site" (folder, title and the user's site customizations).
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>
#include <string>

#include "base/command_args.h"
#include "commands/modal_dialog.h"
#include "platform/desktop_launcher.h"

namespace Kestrin {

// Runs a command by identifier (the program gives ExecuteAndTrackCommand).
using ExportCommandRunner = std::function<void(const std::string& id, CommandArgs* args)>;

class TExportDialog : public ModalDialog {
 public:
  // The file dialog's types, one-based, as in its filter.
  enum FileType : int { kWord = 1, kRtf = 2, kPlainText = 3, kWebPage = 4, kCustom = 5 };

  TExportDialog(QWidget* owner, ExportCommandRunner commandRunner);

  // 0 tree, 1 text, 2 both.
  int GetSection() const;
  void SetSection(int section);
  // The type the file dialog starts with.
  void SetFileType(int type) { fileType_ = type; }
  void SetInitialFolder(const QString& folder) { initialFolder_ = folder; }

  QLabel* ItemsToExportLabel;
  QGroupBox* SectionsEdit;
  QRadioButton* TreeRadio;
  QRadioButton* TextRadio;
  QRadioButton* BothRadio;
  QLabel* FileNameLabel;
  QLineEdit* FileEdit;
  QPushButton* BrowseButton;
  QPushButton* AdvancedButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void BrowseClick();
  void OkClick();

  ExportCommandRunner commandRunner_;
  int fileType_ = kRtf;
  QString initialFolder_;
};

// The type position of "Save As Text" for a remembered extension: ".docx" 1, ".rtf" 2, ".txt" 3,
// ".html"/".htm" 4, anything else 5; case is ignored.
int ExportFileTypeForExtension(const QString& extension);

class TPublishWebSiteDialog : public ModalDialog {
 public:
  // The launcher (borrowed) opens the customizations' folder.
  TPublishWebSiteDialog(QWidget* owner, const QString& customizationName,
                        DesktopLauncher& launcher);

  // Empty for "(None)".
  QString GetCustomizationFolder() const;
  QString GetCustomizationName() const;

  QLabel* FolderNameLabel;
  QLineEdit* FolderEdit;
  QPushButton* BrowseButton;
  QLabel* PublishAsLabel;
  QLabel* TitleLabel;
  QLineEdit* TitleEdit;
  QLabel* TemplatesLabel;
  QComboBox* TemplateEdit;
  QToolButton* NewTemplateButton;
  QPushButton* EditTemplateButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void FillTemplates();
  void SelectTemplate(const QString& name);
  void BrowseClick();
  void EditClick();
  void NewTemplateClick();
  void OkClick();

  DesktopLauncher* launcher_;
};

}  // namespace Kestrin
