/*
 * Runs the add-ons dialog, with one page for import and export plug-ins and one for spelling
 * dictionaries. The constructor builds and connects the widgets; the first show fills both lists.
 * After most changes a page is read anew from what is installed instead of being patched, so the
 * lists follow the real state. A dictionary's check box stands for its file being switched on, and
 * changing it renames the file, so code that fills the list must block its signals. List and combo
 * box entries carry data that the dialog frees itself.
 */
#include "import/plugins/about_plugins_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "base/scoped_update.h"
#include "base/ui_texts.h"
#include "import/plugins/plugin_host.h"
#include "import/plugins/plugin_list_items.h"
#include "platform/res_string.h"
#include "settings/dictionary_lists.h"
#include "settings/dictionary_packages.h"
#include "settings/options.h"
#include "startup/app.h"
#include "widgets/launcher.h"
#include "widgets/look_and_feel.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// Column 0 carries the check box and the entry's data; this one carries the file name that
// switching and uninstalling work with.
constexpr int kDictionaryFileColumn = 1;

// Adds one row of caption and value and returns the value label, still empty, for
// ShowSelectedPluginDetails to fill. Its text can be selected with the mouse so that it can be
// copied.
QLabel* AddDetail(QGridLayout* grid, int row, const QString& caption, QWidget* parent) {
  grid->addWidget(new QLabel(caption, parent), row, 0);
  auto* value = new QLabel(parent);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(value, row, 1);
  return value;
}

}  // namespace

// Joins the parts that apply with commas: a plug-in with both interfaces and a file extension
// gives the import text, the export text and then the file type's description.
QString FormatPluginTypeText(const PluginInformation& plugin) {
  QString text;
  if (plugin.ImportInterface > 0) text = LoadResString(Reconst::ImportPluginTypeText);
  if (plugin.ExportInterface > 0) {
    const QString exportText = LoadResString(Reconst::ExportPluginTypeText);
    text = text.isEmpty() ? exportText : text + QStringLiteral(", ") + exportText;
  }
  if (!plugin.FileExtension.isEmpty()) text += QStringLiteral(", ") + plugin.FileTypeDescription;
  return text;
}

// The two choosers start as the real file pickers but are held as replaceable callables, which the
// click handlers test before calling. The launcher is kept by pointer and must outlive the dialog.
// Widgets belong to their Qt parents, so nothing here is deleted by hand.
TAboutPluginsDialog::TAboutPluginsDialog(QWidget* owner, DesktopLauncher& launcher)
    : BaseDialog(owner),
      launcher_(&launcher),
      choosePlugin_(&ChoosePluginToInstall),
      choosePackage_(&ChooseDictionaryPackage) {
  setObjectName(QStringLiteral("AboutPluginsDialog"));
  setWindowTitle(QStringLiteral("Add-ons"));
  SetHelpKeyword(QStringLiteral("about-plugins-dialog"));
  Pages = new QTabWidget(this);

  Plugins = new QWidget(Pages);
  NoPluginsLabel = new QLabel(LoadResString(Reconst::NoPluginsInstalledText), Plugins);
  DownloadPluginsLabel = new QLabel(QStringLiteral("&Download More Plugins"), Plugins);
  DownloadPluginsLabel->setCursor(Qt::PointingHandCursor);
  QPalette palette = DownloadPluginsLabel->palette();
  palette.setColor(QPalette::WindowText, GetSkinQuestionColor().ToQColor());
  DownloadPluginsLabel->setPalette(palette);
  InstallPluginButton = new QPushButton(QStringLiteral("&Install.."), Plugins);
  PluginsList = new QListWidget(Plugins);
  PluginsList->setAccessibleName(QStringLiteral("Plugins"));
  PluginInfoGroup = new QGroupBox(QStringLiteral("Plugin Info "), Plugins);
  auto* details = new QGridLayout(PluginInfoGroup);
  PluginFileLabel = AddDetail(details, 0, QStringLiteral("File Name: "), PluginInfoGroup);
  PluginVersionLabel = AddDetail(details, 1, QStringLiteral("Version: "), PluginInfoGroup);
  PluginAuthorLabel = AddDetail(details, 2, QStringLiteral("Author: "), PluginInfoGroup);
  PluginCopyrightLabel = AddDetail(details, 3, QStringLiteral("Copyright: "), PluginInfoGroup);
  PluginTypeLabel = AddDetail(details, 4, QStringLiteral("Type: "), PluginInfoGroup);
  PluginDescriptionMemo = new QPlainTextEdit(PluginInfoGroup);
  PluginDescriptionMemo->setReadOnly(true);
  auto* descriptionLabel = new QLabel(QStringLiteral("&Description:"), PluginInfoGroup);
  // Through the buddy, the caption's Alt shortcut moves the focus to the text field, as a label
  // cannot take it.
  descriptionLabel->setBuddy(PluginDescriptionMemo);
  details->addWidget(descriptionLabel, 5, 0, 1, 2);
  details->addWidget(PluginDescriptionMemo, 6, 0, 1, 2);
  PluginOptionsButton = new QPushButton(QStringLiteral("&Options..."), PluginInfoGroup);
  UninstallPluginButton = new QPushButton(QStringLiteral("&Uninstall.."), PluginInfoGroup);
  auto* pluginButtons = new QHBoxLayout;
  pluginButtons->addWidget(PluginOptionsButton);
  pluginButtons->addStretch();
  pluginButtons->addWidget(UninstallPluginButton);
  details->addLayout(pluginButtons, 7, 0, 1, 2);
  auto* pluginsLayout = new QGridLayout(Plugins);
  pluginsLayout->addWidget(NoPluginsLabel, 0, 0, 1, 2);
  pluginsLayout->addWidget(PluginsList, 1, 0);
  pluginsLayout->addWidget(PluginInfoGroup, 1, 1);
  pluginsLayout->addWidget(DownloadPluginsLabel, 2, 0);
  pluginsLayout->addWidget(InstallPluginButton, 2, 1, Qt::AlignRight);
  Pages->addTab(Plugins, QStringLiteral("Plugins  "));

  DictionariesPage = new QWidget(Pages);
  SpellingDictionaryLabel =
      new QLabel(QStringLiteral("Installed &dictionaries:"), DictionariesPage);
  DictionariesList = new QTreeWidget(DictionariesPage);
  DictionariesList->setColumnCount(2);
  DictionariesList->setHeaderHidden(true);
  DictionariesList->setRootIsDecorated(false);
  // Several dictionaries can be selected at once; the menu commands and uninstalling then work on
  // the whole selection.
  DictionariesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy Qt emits customContextMenuRequested, connected below, instead of showing a
  // menu itself.
  DictionariesList->setContextMenuPolicy(Qt::CustomContextMenu);
  SpellingDictionaryLabel->setBuddy(DictionariesList);
  UninstallDictionaryButton = new QPushButton(QStringLiteral("&Uninstall.."), DictionariesPage);
  InstallDictionaryButton = new QPushButton(QStringLiteral("&Install.."), DictionariesPage);
  RemoveDictionaryButton = new QPushButton(QStringLiteral("&Remove"), DictionariesPage);
  AddDictionaryComboBox = new QComboBox(DictionariesPage);
  AddDictionaryComboBox->setAccessibleName(QStringLiteral("Dictionary to add"));
  AddDictionaryButton = new QPushButton(QStringLiteral("&Add"), DictionariesPage);
  DictionariesPopupMenu = new QMenu(QStringLiteral("Dictionary"), this);
  EnableDictionaryMenuItem = DictionariesPopupMenu->addAction(QStringLiteral("&Enable"));
  DisableDictionaryMenuItem = DictionariesPopupMenu->addAction(QStringLiteral("&Disable"));
  DictionariesPopupMenu->addSeparator();
  UninstallDictionaryMenuItem = DictionariesPopupMenu->addAction(QStringLiteral("&Uninstall.."));
  auto* dictionaryButtons = new QHBoxLayout;
  dictionaryButtons->addWidget(InstallDictionaryButton);
  dictionaryButtons->addWidget(UninstallDictionaryButton);
  dictionaryButtons->addStretch();
  dictionaryButtons->addWidget(RemoveDictionaryButton);
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(AddDictionaryComboBox, 1);
  addRow->addWidget(AddDictionaryButton);
  auto* dictionariesLayout = new QVBoxLayout(DictionariesPage);
  dictionariesLayout->addWidget(SpellingDictionaryLabel);
  dictionariesLayout->addWidget(DictionariesList, 1);
  dictionariesLayout->addLayout(dictionaryButtons);
  dictionariesLayout->addLayout(addRow);
  // The order of the addTab calls gives the tab indexes, which are compared with kPluginsPage and
  // used with kDictionariesPage. A new page in front would shift both.
  Pages->addTab(DictionariesPage, QStringLiteral("Dictionaries  "));

  OkButton = new QPushButton(QStringLiteral("&Close"), this);
  OkButton->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addWidget(OkButton, 0, Qt::AlignRight);

  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  // Connected after the tabs were added, so building the pages does not trigger it. The plug-in
  // list is hidden when there are no plug-ins, and then the focus stays where it is.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* list = index == kPluginsPage ? static_cast<QWidget*>(PluginsList) : DictionariesList;
    if (list->isVisible() && list->isEnabled()) list->setFocus();
  });
  // Clicking the row that is already current changes no row, and moving by keyboard is no click,
  // so both signals are needed. When both arrive, the details are simply written twice.
  connect(PluginsList, &QListWidget::itemClicked, this, [this] { ShowSelectedPluginDetails(); });
  connect(PluginsList, &QListWidget::currentRowChanged, this,
          [this] { ShowSelectedPluginDetails(); });
  connect(PluginOptionsButton, &QPushButton::clicked, this, [this] {
    const PluginInformation plugin = GetListItemPlugin(PluginsList->currentItem());
    // Without a callback from SetOptionsCallback the button does nothing.
    if (options_ && !plugin.FileName.isEmpty()) options_(plugin.FileName);
  });
  connect(InstallPluginButton, &QPushButton::clicked, this, [this] { InstallPluginClick(); });
  connect(UninstallPluginButton, &QPushButton::clicked, this, [this] { UninstallPluginClick(); });
  // A QLabel has no clicked signal, so eventFilter watches its mouse events.
  DownloadPluginsLabel->installEventFilter(this);
  connect(DictionariesList, &QTreeWidget::itemSelectionChanged, this,
          [this] { UpdateDictionaryButtons(); });
  connect(DictionariesList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The commands are enabled from the selection just before the menu opens; no other place keeps
    // them up to date. The position arrives in viewport coordinates, hence the mapping through the
    // viewport.
    UpdateDictionaryMenu();
    DictionariesPopupMenu->popup(DictionariesList->viewport()->mapToGlobal(at));
  });
  connect(DictionariesList, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int column) {
            // itemChanged also reports a new text in the file column. Only column 0 holds the
            // check box, so other columns must not start a renaming.
            if (column == 0) DictionaryCheckChanged(item);
          });
  connect(EnableDictionaryMenuItem, &QAction::triggered, this,
          [this] { SetSelectedChecked(true); });
  connect(DisableDictionaryMenuItem, &QAction::triggered, this,
          [this] { SetSelectedChecked(false); });
  connect(UninstallDictionaryMenuItem, &QAction::triggered, this,
          [this] { UninstallDictionariesClick(); });
  connect(UninstallDictionaryButton, &QPushButton::clicked, this,
          [this] { UninstallDictionariesClick(); });
  connect(InstallDictionaryButton, &QPushButton::clicked, this,
          [this] { InstallDictionaryClick(); });
  connect(RemoveDictionaryButton, &QPushButton::clicked, this, [this] { RemoveDictionaryClick(); });
  connect(AddDictionaryComboBox, &QComboBox::currentIndexChanged, this,
          [this] { AddDictionaryChange(); });
  connect(AddDictionaryButton, &QPushButton::clicked, this, [this] { AddDictionaryClick(); });
}

// Has to run while both widgets still exist: their entries hold the data, and Qt deletes child
// widgets only after this body.
TAboutPluginsDialog::~TAboutPluginsDialog() {
  FreeListItemsData(DictionariesList);
  FreeStringListObjects(AddDictionaryComboBox);
}

// Any value other than the dictionaries page selects the plug-ins page, so an unknown number
// cannot leave the tabs without a page.
void TAboutPluginsDialog::SetActivePage(int page) {
  Pages->setCurrentIndex(page == kDictionariesPage ? kDictionariesPage : kPluginsPage);
}

void TAboutPluginsDialog::showEvent(QShowEvent* event) {
  // The flag is set before filling and stays set, so hiding and showing the dialog again keeps the
  // lists and the selection.
  if (!filled_) {
    filled_ = true;
    FillPluginsPage();
    FillDictionariesPage();
  }
  BaseDialog::showEvent(event);
}

bool TAboutPluginsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DownloadPluginsLabel && event->type() == QEvent::MouseButtonRelease) {
    OpenPluginsWebPage(*launcher_);
    // Returning true ends the handling of this release; all other events go on to the base class.
    return true;
  }
  return BaseDialog::eventFilter(watched, event);
}

// Rebuilds the list and selects its first row. With no plug-ins, the list and the details give way
// to the "none installed" label, and the function stops before selecting a row that does not
// exist.
void TAboutPluginsDialog::FillPluginsPage() {
  PluginsList->clear();
  FillPluginListBox(*PluginsList, -1, -1);
  const bool empty = PluginsList->count() == 0;
  NoPluginsLabel->setVisible(empty);
  PluginsList->setVisible(!empty);
  PluginInfoGroup->setVisible(!empty);
  if (empty) return;
  PluginsList->setCurrentRow(0);
  ShowSelectedPluginDetails();
}

void TAboutPluginsDialog::ShowSelectedPluginDetails() {
  const QListWidgetItem* item = PluginsList->currentItem();
  // With no current row the labels keep their last text.
  if (item == nullptr) return;
  const PluginInformation plugin = GetListItemPlugin(item);
  PluginFileLabel->setText(QFileInfo(plugin.FileName).fileName());
  PluginVersionLabel->setText(plugin.Version);
  PluginAuthorLabel->setText(plugin.Author);
  PluginCopyrightLabel->setText(plugin.Copyright);
  PluginDescriptionMemo->setPlainText(plugin.Description);
  PluginTypeLabel->setText(FormatPluginTypeText(plugin));
  PluginOptionsButton->setVisible(plugin.HasConfigure);
  // Plug-ins that came with the program can be looked at here but not uninstalled.
  UninstallPluginButton->setEnabled(!IsShippedPlugin(plugin.FileName));
}

// An empty name from the chooser means that nothing was picked. InstallPlugin reports through its
// second argument where the plug-in now lies; the rebuilt list is searched for that path, not for
// the file that was chosen. If it is not listed, the first row stays selected.
void TAboutPluginsDialog::InstallPluginClick() {
  const QString file = choosePlugin_ ? choosePlugin_() : QString();
  if (file.isEmpty()) return;
  QString installed;
  if (!InstallPlugin(file, installed)) return;
  FillPluginsPage();
  for (int i = 0; i < PluginsList->count(); ++i) {
    if (SamePath(GetListItemPlugin(PluginsList->item(i)).FileName, installed)) {
      PluginsList->setCurrentRow(i);
      ShowSelectedPluginDetails();
      break;
    }
  }
}

void TAboutPluginsDialog::UninstallPluginClick() {
  // This is a copy, so the file name stays valid when the list is rebuilt below.
  const PluginInformation plugin = GetListItemPlugin(PluginsList->currentItem());
  if (plugin.FileName.isEmpty()) return;
  // Without a running application a plain task dialog asks the question, so nothing is uninstalled
  // unasked.
  TaskDialog question = theApp != nullptr ? theApp->CreateOkCancelDialog() : TaskDialog();
  question.SetMessage(LoadResString(Reconst::UninstallSelectedPluginQuestion))
      .SetOkCaption(LoadResString(Reconst::UninstallButtonCaption))
      .SetCancelDefault(1);
  if (!question.Execute()) return;
  UninstallPlugin(plugin.FileName);
  FillPluginsPage();
}

// Rebuilds the list and the combo box. The signals of both are blocked meanwhile, so their
// handlers do not run, and the button states are worked out by explicit calls at the end.
void TAboutPluginsDialog::FillDictionariesPage() {
  {
    // Filling is no user's check.
    const QSignalBlocker quiet(DictionariesList);
    // The old entries' data is freed before the list is filled again, while the entries can still
    // be reached.
    FreeListItemsData(DictionariesList);
    FillDictionaryListView(DictionariesList);
    for (int i = 0; i < DictionariesList->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = DictionariesList->topLevelItem(i);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // A dictionary without its file but with a switched-off one is listed unchecked.
      QString disabled;
      // There are three cases. A file already listed stays, checked. A blank one with a
      // switched-off file gets that file's name and no check mark. A blank one with neither stays
      // blank and checked.
      if (item->text(kDictionaryFileColumn).isEmpty()) {
        const std::unique_ptr<SpellingDictionary> dictionary =
            DictionaryOfEntry(item->data(0, Qt::UserRole));
        if (dictionary != nullptr) disabled = FindDisabledDictionaryFile(dictionary->GetCode());
      }
      if (!disabled.isEmpty()) item->setText(kDictionaryFileColumn, disabled);
      item->setCheckState(0, disabled.isEmpty() ? Qt::Checked : Qt::Unchecked);
    }
  }
  const QSignalBlocker blocker(AddDictionaryComboBox);
  FreeStringListObjects(AddDictionaryComboBox);
  FillSpellingLanguageList(AddDictionaryComboBox, LoadResString(Reconst::AddDictionaryHint));
  // The index changes with signals blocked, so AddDictionaryChange is called by hand to set the
  // Add button.
  AddDictionaryComboBox->setCurrentIndex(0);
  AddDictionaryChange();
  UpdateDictionaryButtons();
}

void TAboutPluginsDialog::UpdateDictionaryButtons() {
  const bool selected = !DictionariesList->selectedItems().isEmpty();
  UninstallDictionaryButton->setEnabled(selected);
  RemoveDictionaryButton->setEnabled(selected);
}

// For a single dictionary only the command that would change its state is enabled. For several,
// both are, since their states may differ. With nothing selected, all three are disabled.
void TAboutPluginsDialog::UpdateDictionaryMenu() {
  const QList<QTreeWidgetItem*> selected = DictionariesList->selectedItems();
  const bool several = selected.size() > 1;
  const bool one = selected.size() == 1;
  EnableDictionaryMenuItem->setEnabled(several ||
                                       (one && selected.first()->checkState(0) != Qt::Checked));
  DisableDictionaryMenuItem->setEnabled(several ||
                                        (one && selected.first()->checkState(0) == Qt::Checked));
  UninstallDictionaryMenuItem->setEnabled(!selected.isEmpty());
}

void TAboutPluginsDialog::DictionaryCheckChanged(QTreeWidgetItem* item) {
  const QString file = item->text(kDictionaryFileColumn);
  // Without a file there is nothing to rename, and the editors need not hear of it.
  if (file.isEmpty()) return;
  // Switching renames the files and returns the new name, which must go back into the column: the
  // next switch or uninstall looks the file up by it. An empty result leaves the old name
  // standing.
  const QString renamed = SetDictionaryFilesEnabled(file, item->checkState(0) == Qt::Checked);
  if (!renamed.isEmpty()) {
    const QSignalBlocker quiet(DictionariesList);
    item->setText(kDictionaryFileColumn, renamed);
  }
  // The editors take the languages again.
  if (Options* options = GetOptions()) {
    // The empty block is enough: creating and destroying the update object is the whole step, and
    // no setting changes.
    const ScopedUpdate<SpellingDictionaries> update(&options->GetSpellingDictionaries());
  }
}

// Each state that really changes emits itemChanged, so the renaming happens in
// DictionaryCheckChanged, item by item, just as for a user's click. Items already in the wanted
// state emit nothing.
void TAboutPluginsDialog::SetSelectedChecked(bool checked) {
  for (QTreeWidgetItem* item : DictionariesList->selectedItems())
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TAboutPluginsDialog::UninstallDictionariesClick() {
  // Without the application object the question cannot be asked, so nothing is removed.
  if (DictionariesList->selectedItems().isEmpty() || theApp == nullptr) return;
  if (theApp->AskYesNo(LoadResString(Reconst::UninstallDictionariesQuestion), DialogAnswer::Yes) !=
      DialogAnswer::Yes)
    return;
  // Deleting an item takes it out of the tree and out of the selection, so the selection is read
  // again on each pass; the loop ends when none is left.
  while (!DictionariesList->selectedItems().isEmpty()) {
    QTreeWidgetItem* item = DictionariesList->selectedItems().first();
    // An item without a file has nothing to uninstall; a blank name would name another's file.
    const QString file = item->text(kDictionaryFileColumn);
    if (!file.isEmpty()) UninstallDictionaryFiles(file);
    delete item;
  }
  UpdateDictionaryButtons();
}

// The Add button needs an entry that stands for a dictionary, which is not yet among those in the
// options. An entry that yields none, or missing options, disables it.
void TAboutPluginsDialog::AddDictionaryChange() {
  const std::unique_ptr<SpellingDictionary> dictionary =
      DictionaryOfEntry(AddDictionaryComboBox->currentData());
  Options* options = GetOptions();
  AddDictionaryButton->setEnabled(dictionary != nullptr && options != nullptr &&
                                  !options->GetSpellingDictionaries().Contains(*dictionary));
}

void TAboutPluginsDialog::AddDictionaryClick() {
  // The dictionary is an object of its own, not the entry's data, so it stays valid when refilling
  // the page frees the combo box entries.
  const std::unique_ptr<SpellingDictionary> dictionary =
      DictionaryOfEntry(AddDictionaryComboBox->currentData());
  Options* options = GetOptions();
  if (dictionary == nullptr || options == nullptr) return;
  options->GetSpellingDictionaries().Add(*dictionary);
  AddDictionaryComboBox->setCurrentIndex(0);
  AddDictionaryChange();
  FillDictionariesPage();
}

// Changes the list in the options, whereas uninstalling deals with the files. The page is filled
// again even when the entry yields no dictionary.
void TAboutPluginsDialog::RemoveDictionaryClick() {
  const QList<QTreeWidgetItem*> selected = DictionariesList->selectedItems();
  Options* options = GetOptions();
  if (selected.isEmpty() || options == nullptr) return;
  const std::unique_ptr<SpellingDictionary> dictionary =
      DictionaryOfEntry(selected.first()->data(0, Qt::UserRole));
  if (dictionary != nullptr) options->GetSpellingDictionaries().Remove(*dictionary);
  FillDictionariesPage();
}

void TAboutPluginsDialog::InstallDictionaryClick() {
  const QString package = choosePackage_ ? choosePackage_() : QString();
  // Through the application's information box, as every message of this dialog.
  const InformationSink show = [](const QString& text) {
    if (theApp != nullptr) theApp->ShowInformation(text);
  };
  // Only a successful installation refills the page; a cancelled choice or a failure keeps the
  // list and its selection.
  if (!package.isEmpty() && InstallDictionaryPackage(package, show)) FillDictionariesPage();
}

// The callback and the page are set before exec, which shows the dialog and returns only once it
// is closed. The dialog lives on the stack, so its destructor frees the entry data on return.
void ShowAddonsDialog(QWidget* owner, int page, DesktopLauncher& launcher) {
  TAboutPluginsDialog dialog(owner, launcher);
  dialog.SetOptionsCallback(&ShowPluginOptions);
  dialog.SetActivePage(page);
  dialog.exec();
}

}  // namespace Kestrin
