// The "Add-ons" dialog: the installed plug-ins with their details, installed, configured and
// removed from its first page; the spelling dictionaries of the settings on its second. The
// application's add-ons and dictionaries commands open it on one page or the other.
#pragma once

#include <QString>
#include <functional>

#include "widgets/base_form.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Kestrin {

class TAboutPluginsDialog : public BaseDialog {
 public:
  static constexpr int kPluginsPage = 0;
  static constexpr int kDictionariesPage = 1;
  using OptionsCallback = std::function<void(const QString& pluginFile)>;
  using FileChooser = std::function<QString()>;

  // The launcher (borrowed) opens the plug-ins' web page.
  explicit TAboutPluginsDialog(QWidget* owner = nullptr,
                               DesktopLauncher& launcher = SystemDesktopLauncher());
  ~TAboutPluginsDialog() override;

  void SetOptionsCallback(OptionsCallback callback) { options_ = std::move(callback); }
  void SetActivePage(int page);
  // The open dialogs for a plug-in and for a dictionary package; tests put their own.
  void SetPluginChooser(FileChooser chooser) { choosePlugin_ = std::move(chooser); }
  void SetDictionaryPackageChooser(FileChooser chooser) { choosePackage_ = std::move(chooser); }

  // Clears and fills the plug-in list; with none only the empty-list text and the install
  // controls show, else the first is selected and shown.
  void FillPluginsPage();
  void ShowSelectedPluginDetails();
  void FillDictionariesPage();
  // The popup's entries enabled as the selection allows.
  void UpdateDictionaryMenu();

  QTabWidget* Pages;
  QWidget* Plugins;
  QWidget* DictionariesPage;
  QLabel* NoPluginsLabel;
  QLabel* DownloadPluginsLabel;
  QPushButton* InstallPluginButton;
  QListWidget* PluginsList;
  QGroupBox* PluginInfoGroup;
  QLabel* PluginFileLabel;
  QLabel* PluginVersionLabel;
  QLabel* PluginAuthorLabel;
  QLabel* PluginCopyrightLabel;
  QLabel* PluginTypeLabel;
  QPlainTextEdit* PluginDescriptionMemo;
  QPushButton* PluginOptionsButton;
  QPushButton* UninstallPluginButton;
  QLabel* SpellingDictionaryLabel;
  QTreeWidget* DictionariesList;
  QPushButton* UninstallDictionaryButton;
  QPushButton* InstallDictionaryButton;
  QPushButton* RemoveDictionaryButton;
  QComboBox* AddDictionaryComboBox;
  QPushButton* AddDictionaryButton;
  QMenu* DictionariesPopupMenu;
  QAction* EnableDictionaryMenuItem;
  QAction* DisableDictionaryMenuItem;
  QAction* UninstallDictionaryMenuItem;
  QPushButton* OkButton;

 protected:
  void showEvent(QShowEvent* event) override;
  // The download label acts as a link.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InstallPluginClick();
  void UninstallPluginClick();
  void UpdateDictionaryButtons();
  void SetSelectedChecked(bool checked);
  void UninstallDictionariesClick();
  // Switches the item's dictionary files on or off by its check box.
  void DictionaryCheckChanged(QTreeWidgetItem* item);
  void AddDictionaryChange();
  void AddDictionaryClick();
  void RemoveDictionaryClick();
  void InstallDictionaryClick();

  DesktopLauncher* launcher_;
  OptionsCallback options_;
  FileChooser choosePlugin_;
  FileChooser choosePackage_;
  bool filled_ = false;
};

struct PluginInformation;
// The details' type text: "Import plugin", "Export plugin" or both joined by ", ", then ", "
// and the file-type description when the plug-in has a file extension.
QString FormatPluginTypeText(const PluginInformation& plugin);

// The dialog on that page with ShowPluginOptions as its options callback; modal.
void ShowAddonsDialog(QWidget* owner, int page, DesktopLauncher& launcher);

}  // namespace Kestrin
