/*
 * Asks for the theme and the source of older settings, and turns the answers into a MigrationInfo.
 * AskMigrationInfo drives it: the constructor builds the widgets, ApplyProbe enables and
 * preselects the versions found, the dialog runs, and GetMigrationInfo reads the buttons. The
 * answers live in the widgets alone, so they must be read while the dialog exists. A portable
 * folder is checked in two stages: UpdateOkButton asks whether the path exists, and OkButtonClick
 * asks for the marker before it lets the dialog close.
 */
#include "import/legacy/import_settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/file_locations.h"
#include "base/file_utils.h"
#include "base/fixed_names.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "platform/res_string.h"
#include "startup/app.h"
#include "widgets/accessible_names.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

constexpr QSize kClientSize(408, 362);

const QString kSystemMode = QStringLiteral("SystemMode");
const QString kLightMode = QStringLiteral("LightMode");
const QString kDarkMode = QStringLiteral("DarkMode");

// A small window drawn in the theme's colours; the system default is half of each.
QPixmap ThemePicture(int theme, QSize size) {
  QPixmap picture(size);
  // A new pixmap holds undefined pixels until it is filled.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  const QColor light(0xF4, 0xF4, 0xF4), dark(0x2B, 0x2B, 0x2B);
  const QColor lightBar(0xD0, 0xD8, 0xE8), darkBar(0x45, 0x4A, 0x55);
  // One less each way, because drawRect with a one-pixel pen covers one pixel more than the
  // rectangle's size: for 96 by 64 the frame is 95 by 63 and its outline ends on the last row and
  // column.
  const QRect frame = picture.rect().adjusted(0, 0, -1, -1);
  auto window = [&](const QRect& area, const QColor& back, const QColor& bar) {
    painter.fillRect(area, back);
    painter.fillRect(QRect(area.left(), area.top(), area.width(), size.height() / 6), bar);
  };
  if (theme == 0) {
    window(QRect(frame.left(), frame.top(), frame.width() / 2, frame.height()), light, lightBar);
    // The right part takes the remainder, so an odd width leaves no gap: 95 splits into 47 and 48.
    window(QRect(frame.left() + frame.width() / 2, frame.top(), frame.width() - frame.width() / 2,
                 frame.height()),
           dark, darkBar);
  } else {
    window(frame, theme == 1 ? light : dark, theme == 1 ? lightBar : darkBar);
  }
  // The outline comes last, as the fills would cover its left and top edges.
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawRect(frame);
  return picture;
}

QString WithDelimiter(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

}  // namespace

// Checks the system theme but none of the source choices; ApplyProbe has to make that choice
// before the answers are read.
TImportSettingsDialog::TImportSettingsDialog(QWidget* owner) : ModalDialog(nullptr) {
  Q_UNUSED(owner);
  setObjectName(QStringLiteral("ImportSettingsDialog"));
  setWindowTitle(QStringLiteral("Complete Installation"));
  SetHelpKeyword(QStringLiteral("import-settings-dialog"));
  auto* layout = new QVBoxLayout(this);
  cxLabel1 = new QLabel(QStringLiteral("Theme"), this);
  layout->addWidget(cxLabel1);
  auto* themes = new QHBoxLayout;
  AutoThemeRadioButton = new QRadioButton(QStringLiteral("System Default"), this);
  LightThemeRadioButton = new QRadioButton(QStringLiteral("Light"), this);
  DarkThemeRadioButton = new QRadioButton(QStringLiteral("Dark"), this);
  AutoThemeRadioButton->setChecked(true);
  // Their own group: the source choices below are another.
  auto* themePanel = new QWidget(this);
  themePanel->setObjectName(QStringLiteral("Panel1"));
  auto* themeRow = new QHBoxLayout(themePanel);
  themeRow->setContentsMargins(0, 0, 0, 0);
  for (QRadioButton* button : {AutoThemeRadioButton, LightThemeRadioButton, DarkThemeRadioButton}) {
    button->setParent(themePanel);
    themeRow->addWidget(button);
  }
  themes->addWidget(themePanel);
  layout->addLayout(themes);
  ThemeLabel =
      new QLabel(QStringLiteral("You can change selected theme in Options anytime."), this);
  layout->addWidget(ThemeLabel);
  layout->addSpacing(8);

  ImportSettingsLabel = new QLabel(QStringLiteral("Import settings from"), this);
  layout->addWidget(ImportSettingsLabel);
  // Qt makes radio buttons with the same parent exclude one another, so the five source choices
  // share this widget and leave the theme choice alone.
  auto* sources = new QWidget(this);
  auto* sourceLayout = new QVBoxLayout(sources);
  sourceLayout->setContentsMargins(0, 0, 0, 0);
  Kestrin7RadioEdit = new QRadioButton(QStringLiteral("Previous version (Kestrin &7)"), sources);
  Kestrin6RadioEdit = new QRadioButton(QStringLiteral("Previous version (Kestrin &6)"), sources);
  Kestrin5RadioEdit = new QRadioButton(QStringLiteral("Previous version (Kestrin &5)"), sources);
  KestrinPortableRadioEdit = new QRadioButton(
      QStringLiteral("Previous &portable version. Browse for portable installation folder:"),
      sources);
  for (QRadioButton* radio :
       {Kestrin7RadioEdit, Kestrin6RadioEdit, Kestrin5RadioEdit, KestrinPortableRadioEdit})
    sourceLayout->addWidget(radio);
  auto* portableRow = new QHBoxLayout;
  PortableLocationEdit = new QLineEdit(sources);
  NameAfterButton(PortableLocationEdit, KestrinPortableRadioEdit);
  BrowseButton = new QPushButton(QStringLiteral("&Browse.."), sources);
  portableRow->addSpacing(20);
  portableRow->addWidget(PortableLocationEdit, 1);
  portableRow->addWidget(BrowseButton);
  sourceLayout->addLayout(portableRow);
  DoNotImportRadioEdit = new QRadioButton(QStringLiteral("Do &not import settings"), sources);
  sourceLayout->addWidget(DoNotImportRadioEdit);
  layout->addWidget(sources);
  layout->addSpacing(8);
  ImportLegacyTopicsEdit =
      new QCheckBox(QStringLiteral("&Import topics from Kestrin 6 or earlier"), this);
  layout->addWidget(ImportLegacyTopicsEdit);
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  buttons->addWidget(OkButton);
  layout->addLayout(buttons);

  // The clicked signal comes from the user or click(), not from setChecked, so code that checks a
  // source itself must call UpdateOkButton afterwards.
  for (QRadioButton* radio : {Kestrin7RadioEdit, Kestrin6RadioEdit, Kestrin5RadioEdit,
                              KestrinPortableRadioEdit, DoNotImportRadioEdit})
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateOkButton(); });
  // Unlike clicked, textChanged also fires when code sets or clears the text. Typing a path
  // doesn't select the portable choice; browsing to a valid folder does.
  connect(PortableLocationEdit, &QLineEdit::textChanged, this, [this] { UpdateOkButton(); });
  connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  resize(kClientSize);
}

void TImportSettingsDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  // Qt sends a show event each time the window is shown again; the pictures and style sheets need
  // setting up once.
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TImportSettingsDialog::FormShow() {
  const ScaleFactor scale = GetScaleFactor();
  const QSize size(scale.Apply(kThemePictureSize.width()), scale.Apply(kThemePictureSize.height()));
  int theme = 0;
  // The chosen theme's button is framed; the others keep a clear frame of the same width, so
  // nothing moves when the choice changes.
  const QString frames = QStringLiteral(
                             "QRadioButton { border: %1px solid transparent; }"
                             "QRadioButton:checked { border: %1px solid palette(highlight); }")
                             .arg(scale.Apply(kThemeFrameWidth));
  // The order of this list must follow the numbers ThemePicture takes: 0 for the system default, 1
  // for light, 2 for dark.
  for (QRadioButton* button : {AutoThemeRadioButton, LightThemeRadioButton, DarkThemeRadioButton}) {
    button->setIcon(ThemePicture(theme++, size));
    button->setIconSize(size);
    // One arg call fills both %1 marks, which is what keeps the clear and the visible border
    // equally wide; at a scale of 1.5 both become 6 pixels.
    button->setStyleSheet(frames);
  }
  UpdateOkButton();
}

// Other sources need no path, so text left in the field doesn't block them. For the portable
// choice an existing path is enough here; the marker is not looked for until OK is pressed, when a
// message can explain the refusal.
void TImportSettingsDialog::UpdateOkButton() {
  OkButton->setEnabled(!KestrinPortableRadioEdit->isChecked() ||
                       FileExists(PortableLocationEdit->text()));
}

void TImportSettingsDialog::ShowInvalidPortableFolder(const QString& folder) {
  const QString message =
      FormatText(LoadResString(Reconst::ErrorInvalidPortableFolder), {WithDelimiter(folder)});
  // The dialog may run before the application object exists, and then shows the message box by
  // itself.
  if (theApp != nullptr) {
    theApp->ShowInformation(message);
  } else {
    TaskDialog().SetIcon(TaskDialog::Information).SetMessage(message).NoCancelButton().Execute();
  }
}

void TImportSettingsDialog::BrowseButtonClick() {
  QString folder = PortableLocationEdit->text();
  // The folder goes in as the current text and comes back as the chosen one; cancelling leaves the
  // field and the source choice as they were.
  if (!SelectFolder(LoadResString(Reconst::BrowsePortableFolderCaption), folder)) return;
  if (HasPortableMarker(folder)) {
    PortableLocationEdit->setText(folder);
    KestrinPortableRadioEdit->setChecked(true);
    UpdateOkButton();
  } else {
    ShowInvalidPortableFolder(folder);
    // A refused folder also wipes a path entered earlier. If the portable choice is checked, the
    // empty field keeps OK disabled.
    PortableLocationEdit->clear();
  }
}

void TImportSettingsDialog::OkButtonClick() {
  // Checked again here because a typed path never went through BrowseButtonClick. On refusal the
  // dialog stays open and keeps the text, so it can be corrected.
  if (!KestrinPortableRadioEdit->isChecked() || HasPortableMarker(PortableLocationEdit->text())) {
    done(kModalOk);
    return;
  }
  ShowInvalidPortableFolder(PortableLocationEdit->text());
}

void TImportSettingsDialog::ApplyProbe(const OlderSettingsProbe& probe) {
  Kestrin7RadioEdit->setEnabled(probe.version7);
  Kestrin6RadioEdit->setEnabled(probe.version6);
  Kestrin5RadioEdit->setEnabled(probe.version5);
  // Newest version first, so a probe that found 6 and 5 selects 6. The topics box is ticked for 6
  // and 5 but not for 7, even when older versions were found beside it.
  if (probe.version7) {
    Kestrin7RadioEdit->setChecked(true);
    ImportLegacyTopicsEdit->setChecked(false);
  } else if (probe.version6) {
    Kestrin6RadioEdit->setChecked(true);
    ImportLegacyTopicsEdit->setChecked(true);
  } else if (probe.version5) {
    Kestrin5RadioEdit->setChecked(true);
    ImportLegacyTopicsEdit->setChecked(true);
  } else {
    DoNotImportRadioEdit->setChecked(true);
  }
  // Needed because setChecked sends no clicked signal.
  UpdateOkButton();
}

// The source is either a version marker, such as ":kestrin5:", or the portable folder's path as it
// stands in the field. With "Do not import settings" no branch matches and it stays empty, while
// the theme and the topics box are still taken over.
MigrationInfo TImportSettingsDialog::GetMigrationInfo(int modalResult) const {
  MigrationInfo info;
  // Returning before the widgets are read drops the theme and the preselected topics box as well.
  if (modalResult == kModalCancel) return info;
  if (Kestrin7RadioEdit->isChecked())
    info.source = Version7MigrationMarker.toString();
  else if (Kestrin6RadioEdit->isChecked())
    info.source = Version6MigrationMarker.toString();
  else if (Kestrin5RadioEdit->isChecked())
    info.source = Version5MigrationMarker.toString();
  else if (KestrinPortableRadioEdit->isChecked())
    info.source = PortableLocationEdit->text();
  info.themeMode = LightThemeRadioButton->isChecked()  ? kLightMode
                   : DarkThemeRadioButton->isChecked() ? kDarkMode
                                                       : kSystemMode;
  info.importLegacyTopics = ImportLegacyTopicsEdit->isChecked();
  return info;
}

MigrationInfo AskMigrationInfo(const OlderSettingsProbe& probe) {
  // Version 7 alone doesn't bring up the dialog: a probe of {true, false, false} returns the empty
  // record, although ApplyProbe would prefer version 7 once version 6 or 5 is found too.
  if (!probe.version6 && !probe.version5) return MigrationInfo{};
  TImportSettingsDialog dialog;
  dialog.ApplyProbe(probe);
  return dialog.GetMigrationInfo(dialog.exec());
}

}  // namespace Kestrin
