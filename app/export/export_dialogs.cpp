/*
 * Holds two modal dialogs that collect the user's choices for an export: one asks for a file and
 * the areas to save, the other for a web site's folder, title and customization. Neither exports
 * anything; a dialog closes with kModalOk or kModalCancel and the choices are then read from it.
 * Both ask through ConfirmOverwrite before OK replaces something that exists, and a refusal keeps
 * the dialog open. The web site dialog also changes the disk: it creates new customization folders
 * and, on OK, a missing target folder.
 */
#include "export/export_dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/file_names.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "commands/input_dialog.h"
#include "startup/app.h"
#include "widgets/launcher.h"

namespace Kestrin {
namespace {

// The parent owns the button and deletes it. The object name lets code find the control without
// depending on its caption.
QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

QLineEdit* Edit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

// Asks with the program's task dialog, OK captioned "&Overwrite".
bool ConfirmOverwrite(const QString& message) {
  // Without the application object nobody can be asked; that counts as a refusal, so nothing is
  // overwritten unasked.
  if (theApp == nullptr) return false;
  return theApp->CreateOkCancelDialog()
      .SetIcon(TaskDialog::Warning)
      .SetMessage(message)
      .SetOkCaption(LoadResString(Reconst::OverwriteButtonCaption))
      .Execute();
}

}  // namespace

// The extension has to include its dot, and case does not matter: ".HTM" gives kWebPage, while
// "htm" falls through to kCustom.
int ExportFileTypeForExtension(const QString& extension) {
  const QString ext = extension.toLower();
  if (ext == QLatin1String(".docx")) return TExportDialog::kWord;
  if (ext == QLatin1String(".rtf")) return TExportDialog::kRtf;
  if (ext == QLatin1String(".txt")) return TExportDialog::kPlainText;
  if (ext == QLatin1String(".html") || ext == QLatin1String(".htm")) return TExportDialog::kWebPage;
  return TExportDialog::kCustom;
}

// --- Save As Text ---

TExportDialog::TExportDialog(QWidget* owner, ExportCommandRunner commandRunner)
    : ModalDialog(owner), commandRunner_(std::move(commandRunner)) {
  setObjectName(QStringLiteral("ExportDialog"));
  setWindowTitle(QStringLiteral("Save As Text"));
  SetHelpKeyword(QStringLiteral("text-export-dialog"));
  auto* layout = new QVBoxLayout(this);
  ItemsToExportLabel = new QLabel(QStringLiteral("What to save "), this);
  SectionsEdit = new QGroupBox(QStringLiteral("&Areas"), this);
  SectionsEdit->setObjectName(QStringLiteral("SectionsEdit"));
  // The three radio buttons share the group box as their parent, which is what makes Qt treat them
  // as one exclusive set.
  auto* areas = new QHBoxLayout(SectionsEdit);
  TreeRadio = new QRadioButton(QStringLiteral("&Tree"), SectionsEdit);
  TextRadio = new QRadioButton(QStringLiteral("Te&xt"), SectionsEdit);
  BothRadio = new QRadioButton(QStringLiteral("Bot&h"), SectionsEdit);
  for (QRadioButton* radio : {TreeRadio, TextRadio, BothRadio}) areas->addWidget(radio);
  FileNameLabel = new QLabel(QStringLiteral("&File name:"), this);
  FileEdit = Edit("FileEdit", this);
  FileNameLabel->setBuddy(FileEdit);
  BrowseButton = Button(QStringLiteral("&Browse..."), "BrowseButton", this);
  auto* file = new QHBoxLayout;
  file->addWidget(FileEdit, 1);
  file->addWidget(BrowseButton);
  layout->addWidget(ItemsToExportLabel);
  layout->addWidget(SectionsEdit);
  layout->addWidget(FileNameLabel);
  layout->addLayout(file);
  auto* buttons = new QHBoxLayout;
  AdvancedButton = Button(QStringLiteral("&Advanced..."), "AdvancedButton", this);
  OkButton = Button(QStringLiteral("OK"), "OkButton", this);
  OkButton->setDefault(true);
  CancelButton = Button(QStringLiteral("Cancel"), "CancelButton", this);
  buttons->addWidget(AdvancedButton);
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // Starts with Both checked, so one of the three is checked from the beginning.
  SetSection(2);

  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(AdvancedButton, &QPushButton::clicked, this, [this] {
    // The runner may be empty, in which case the button does nothing.
    if (commandRunner_) {
      CommandArgs none;
      commandRunner_(CommandIds::Application::AdvancedExportOptions, &none);
    }
  });
  // Goes through OkClick instead of closing directly, because the overwrite question comes first.
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// Numbers the areas 0 for the tree, 1 for the text and 2 for both; 2 is also the answer if none is
// checked.
int TExportDialog::GetSection() const {
  if (TreeRadio->isChecked()) return 0;
  if (TextRadio->isChecked()) return 1;
  return 2;
}

// Each value other than 0 and 1 selects Both, so after SetSection(7) GetSection returns 2.
void TExportDialog::SetSection(int section) {
  (section == 0 ? TreeRadio : section == 1 ? TextRadio : BothRadio)->setChecked(true);
}

// Lets the user pick the file and copies the path and the chosen filter back. Nothing is written
// or checked here; that is left to OkClick.
void TExportDialog::BrowseClick() {
  FileEdit->setFocus();
  QFileDialog dialog(this, QStringLiteral("Save as"));
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // OkClick asks about an existing file, whether it was picked here or typed. With Qt's own
  // question left on, a picked file would be asked about twice.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Added when the typed name has no extension: "notes" becomes "notes.txt".
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // Split into a list because the position of a filter in it is what fileType_ records.
  const QStringList filters = ConvertFileFilter(LoadResString(Reconst::ExportDocumentFileFilter))
                                  .split(QStringLiteral(";;"));
  dialog.setNameFilters(filters);
  // fileType_ counts from 1, so 1 selects filters.at(0). A value outside the list leaves the file
  // dialog's own first choice.
  if (fileType_ >= 1 && fileType_ <= filters.size())
    dialog.selectNameFilter(filters.at(fileType_ - 1));
  const QFileInfo current(FileEdit->text());
  // A full path reopens its own folder with the file selected. A bare name such as "notes.txt" is
  // offered in the initial folder instead, if there is one.
  if (!FileEdit->text().isEmpty() && current.isAbsolute()) {
    dialog.setDirectory(current.absolutePath());
    dialog.selectFile(current.fileName());
  } else {
    if (!initialFolder_.isEmpty()) dialog.setDirectory(initialFolder_);
    if (!FileEdit->text().isEmpty()) dialog.selectFile(FileEdit->text());
  }
  // Cancelling leaves the edit and the file type as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  // Turns the position back into a number from 1. A filter that is not in the list gives -1 + 1 =
  // 0, which the range check above treats as no choice.
  fileType_ = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  FileEdit->setText(dialog.selectedFiles().first());
  // Puts the cursor at the end, so a path too long for the edit shows its file name.
  FileEdit->setCursorPosition(static_cast<int>(FileEdit->text().size()));
}

void TExportDialog::OkClick() {
  const QString file = FileEdit->text();
  // Only an existing file leads to the question. On a refusal the method returns without closing,
  // so another name can be entered.
  if (!file.isEmpty() && QFileInfo(file).isFile() &&
      !ConfirmOverwrite(FormatText(LoadResString(Reconst::ExportFileExistsQuestion),
                                   {QFileInfo(file).fileName()})))
    return;
  done(kModalOk);
}

// --- Export to Web Site ---

TPublishWebSiteDialog::TPublishWebSiteDialog(QWidget* owner, const QString& customizationName,
                                             DesktopLauncher& launcher)
    : ModalDialog(owner), launcher_(&launcher) {
  setObjectName(QStringLiteral("PublishWebSiteDialog"));
  setWindowTitle(QStringLiteral("Export to Web Site"));
  SetHelpKeyword(QStringLiteral("export-web-site-dialog"));
  auto* layout = new QGridLayout(this);
  FolderNameLabel = new QLabel(QStringLiteral("&Folder:"), this);
  FolderEdit = Edit("FolderEdit", this);
  FolderNameLabel->setBuddy(FolderEdit);
  BrowseButton = Button(QStringLiteral("&Browse..."), "BrowseButton", this);
  PublishAsLabel = new QLabel(QStringLiteral("Export as "), this);
  TitleLabel = new QLabel(QStringLiteral("&Title:"), this);
  TitleEdit = Edit("TitleEdit", this);
  TitleLabel->setBuddy(TitleEdit);
  TemplatesLabel = new QLabel(QStringLiteral("&Customizations:"), this);
  TemplateEdit = new QComboBox(this);
  TemplateEdit->setObjectName(QStringLiteral("TemplateEdit"));
  TemplateEdit->setMaxVisibleItems(12);
  TemplatesLabel->setBuddy(TemplateEdit);
  NewTemplateButton = new QToolButton(this);
  NewTemplateButton->setObjectName(QStringLiteral("NewTemplateButton"));
  NewTemplateButton->setText(QStringLiteral("+"));
  NewTemplateButton->setToolTip(LoadResString(Reconst::NewCustomizationCaption));
  EditTemplateButton = Button(QStringLiteral("&Edit"), "EditTemplateButton", this);
  OkButton = Button(QStringLiteral("Export"), "OkButton", this);
  OkButton->setDefault(true);
  // Stays disabled until the folder edit has text; the connection below switches it.
  OkButton->setEnabled(false);
  CancelButton = Button(QStringLiteral("Cancel"), "CancelButton", this);
  layout->addWidget(FolderNameLabel, 0, 0);
  layout->addWidget(FolderEdit, 0, 1, 1, 2);
  layout->addWidget(BrowseButton, 0, 3);
  layout->addWidget(PublishAsLabel, 1, 0, 1, 4);
  layout->addWidget(TitleLabel, 2, 0);
  layout->addWidget(TitleEdit, 2, 1, 1, 3);
  layout->addWidget(TemplatesLabel, 3, 0);
  layout->addWidget(TemplateEdit, 3, 1);
  layout->addWidget(NewTemplateButton, 3, 2);
  layout->addWidget(EditTemplateButton, 3, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons, 4, 0, 1, 4);

  // textChanged also fires when the text is set by code, so a folder picked with Browse enables
  // the button just as typing does.
  connect(FolderEdit, &QLineEdit::textChanged, this,
          [this](const QString& text) { OkButton->setEnabled(!text.isEmpty()); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseClick(); });
  connect(EditTemplateButton, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(NewTemplateButton, &QToolButton::clicked, this, [this] { NewTemplateClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });

  // The list has to be filled before a name can be found in it. If the given name is unknown, the
  // entry for no customization stays selected.
  FillTemplates();
  SelectTemplate(customizationName);
}

// Starts at 1 because item 0 is the entry for no customization, which must not match a folder that
// happens to have the same text. Case is ignored, and without a match the selection stays as it
// is.
void TPublishWebSiteDialog::SelectTemplate(const QString& name) {
  for (int i = 1; i < TemplateEdit->count(); ++i)
    if (TemplateEdit->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
      TemplateEdit->setCurrentIndex(i);
      return;
    }
}

// Rebuilds the list from the folders on disk and keeps the user's choice if its folder still
// exists.
void TPublishWebSiteDialog::FillTemplates() {
  // Has to be read before clear() below empties the list. It stays empty while the entry for no
  // customization is selected.
  const QString remembered =
      TemplateEdit->currentIndex() > 0 ? TemplateEdit->currentText() : QString();
  QStringList names =
      QDir(GetWebSiteCustomizationsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // This sort is case-sensitive, so "Zebra" comes before "apple".
  names.sort();
  TemplateEdit->clear();
  TemplateEdit->addItem(LoadResString(Reconst::NoCustomizationItemCaption));
  TemplateEdit->addItems(names);
  TemplateEdit->setCurrentIndex(0);
  SelectTemplate(remembered);
}

// An empty result means no customization. The test covers item 0 as well as -1, which a combo box
// reports when nothing is selected.
QString TPublishWebSiteDialog::GetCustomizationFolder() const {
  if (TemplateEdit->currentIndex() <= 0) return QString();
  return QDir(GetWebSiteCustomizationsFolder()).filePath(TemplateEdit->currentText());
}

QString TPublishWebSiteDialog::GetCustomizationName() const {
  return TemplateEdit->currentIndex() <= 0 ? QString() : TemplateEdit->currentText();
}

void TPublishWebSiteDialog::BrowseClick() {
  FolderEdit->setFocus();
  // Carries the folder in both directions: the typed folder goes into the call and the chosen one
  // comes back in the same variable. On a cancel the edit is left alone.
  QString folder = FolderEdit->text();
  if (!SelectFolder(LoadResString(Reconst::FolderDialogCaption), folder)) return;
  FolderEdit->setText(folder);
  FolderEdit->setCursorPosition(static_cast<int>(folder.size()));
}

// Without a selected customization this opens the folder that holds them all.
void TPublishWebSiteDialog::EditClick() {
  const QString folder = GetCustomizationFolder();
  OpenWithShell(folder.isEmpty() ? GetWebSiteCustomizationsFolder() : folder, *launcher_);
}

// Asks for a name until it is usable or the user cancels, then creates the customization as a copy
// of the base one, selects it and opens its folder. Nothing is created before the name has passed
// all the checks.
void TPublishWebSiteDialog::NewTemplateClick() {
  const QString customizations = GetWebSiteCustomizationsFolder();
  QString name;
  for (;;) {
    // The last name entered is offered again, so after a message the user corrects it instead of
    // typing it anew.
    TInputDialog input(name);
    input.setWindowTitle(LoadResString(Reconst::NewCustomizationCaption));
    input.InputTextLabel->setText(LoadResString(Reconst::NewCustomizationLabel));
    if (input.exec() != kModalOk) return;
    name = input.GetText();
    // A blank name brings the dialog back without a message.
    if (IsBlank(name)) continue;
    if (!IsValidFileName(name)) {
      if (theApp != nullptr)
        theApp->ShowInformation(LoadResString(Reconst::ErrorIllegalWebTemplateCharacters));
      continue;
    }
    // True for files as well as folders, so a plain file of that name also makes it taken.
    if (QFileInfo(QDir(customizations).filePath(name)).exists()) {
      if (theApp != nullptr)
        theApp->ShowInformation(LoadResString(Reconst::ErrorWebCustomizationNameTaken));
      continue;
    }
    break;
  }
  const QString target = QDir(customizations).filePath(name);
  // mkpath creates the missing parents too, so this works even before the customizations folder
  // itself exists.
  QDir().mkpath(target);
  CopyFolderContents(
      QDir(GetWebSiteTemplateFolder()).filePath(BaseCustomizationFolderName.toString()), target);
  // The order matters: the refill reads the new folder from disk, only then can its name be
  // selected, and EditClick opens whatever is selected.
  FillTemplates();
  SelectTemplate(name);
  EditClick();
}

// Makes sure that the target folder exists before the dialog closes with OK; a refusal or an error
// leaves the dialog open with its entries.
void TPublishWebSiteDialog::OkClick() {
  const QString folder = FolderEdit->text();
  // An existing folder needs the user's consent. A missing one is created with mkdir, which makes
  // a single level: for "sites/new/home" the folder "sites/new" has to be there already, otherwise
  // the error is shown.
  if (QFileInfo(folder).isDir()) {
    if (!ConfirmOverwrite(
            FormatText(LoadResString(Reconst::WebSiteFolderExistsQuestion), {folder})))
      return;
  } else if (!QDir().mkdir(folder)) {
    if (theApp != nullptr)
      theApp->ShowError(
          FormatText(LoadResString(Reconst::ErrorCannotCreateWebSiteFolder), {folder}));
    return;
  }
  done(kModalOk);
}

}  // namespace Kestrin
