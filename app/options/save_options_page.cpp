/*
 * Edits the file locations, the compacting threshold and the backup schedule, copying them from
 * the options in Load and back in Store. Each location row carries two values: the text the user
 * sees and, under kValueRole, the value that is stored. ModifyButtonClick updates both in the row,
 * and the options learn of it when Store runs. A row's position in the tree is its location kind,
 * which ties the view's constructor to the loops in Load and Store.
 */
#include "options/save_options_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "api/app_link.h"
#include "base/command_ids.h"
#include "base/file_locations.h"
#include "base/formatting.h"
#include "base/ui_texts.h"
#include "interop/core_strings.h"
#include "options/option_controls.h"
#include "options/options_choosers.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

// Minutes, as are the intervals below: 1440 is 24 hours. It has to be one of the listed intervals,
// because Load looks it up there as its fallback.
constexpr int kDefaultBackupInterval = 1440;
// The choices of the interval box in the order it shows them, from five minutes to 60480, which is
// 42 days.
constexpr int kBackupIntervals[] = {5,    10,   15,    30,    60,    120,   180,   240,  300,
                                    360,  480,  720,   960,   1200,  1440,  2880,  4320, 5760,
                                    7200, 8640, 10080, 20160, 30240, 40320, 50400, 60480};
// Holds a location's real value beside its visible text, which for an app link may be a title and
// a notebook name.
constexpr int kValueRole = Qt::UserRole;

}  // namespace

SaveOptionsView::SaveOptionsView() {
  setObjectName(QStringLiteral("SaveOptions"));
  auto* layout = new QVBoxLayout(this);
  LocationsEdit = Named(new QTreeWidget, QStringLiteral("LocationsEdit"));
  LocationsEdit->setHeaderLabels({QStringLiteral("File Type:"), QStringLiteral("&Location:")});
  LocationsEdit->setRootIsDecorated(false);
  LocationsEdit->setAccessibleName(QStringLiteral("Locations"));
  // The order of the captions must follow the location kinds, since Load, Store and
  // ModifyButtonClick find a row by its number. There must be a row for every kind up to
  // kFileLocationKindCount, as the loops use topLevelItem without a null check. The tree owns the
  // items made here.
  for (const ResStringRec* caption : {&Reconst::NotebooksCaption, &Reconst::TemplateFilesCaption,
                                      &Reconst::BackupFilesCaption, &Reconst::ExternalFilesCaption})
    new QTreeWidgetItem(LocationsEdit, {LoadResString(*caption), QString()});
  ModifyButton = MakeButton(QStringLiteral("&Modify..."), QStringLiteral("ModifyButton"));
  layout->addWidget(LocationsEdit);
  layout->addWidget(ModifyButton, 0, Qt::AlignRight);
  auto* compactRow = new QHBoxLayout;
  AutoCompactEdit =
      Named(new QCheckBox(QStringLiteral("&Compact notebook when it will save more than")),
            QStringLiteral("AutoCompactEdit"));
  AutoCompactSizeEdit = MakeSpin(QStringLiteral("AutoCompactSizeEdit"), 1, 10000);
  NameAfterButton(AutoCompactSizeEdit, AutoCompactEdit);
  compactRow->addWidget(AutoCompactEdit);
  compactRow->addWidget(AutoCompactSizeEdit);
  compactRow->addWidget(new QLabel(QStringLiteral("MB")));
  compactRow->addStretch();
  layout->addLayout(compactRow);
  auto* backupRow = new QHBoxLayout;
  DoBackupsEdit =
      Named(new QCheckBox(QStringLiteral("&Automatically backup notebooks at this time interval:")),
            QStringLiteral("DoBackupsEdit"));
  BackupIntervalEdit = Named(new QComboBox, QStringLiteral("BackupIntervalEdit"));
  // The minutes travel as item data, so Load and Store work with numbers and do not depend on how
  // FormatDuration words them.
  for (int minutes : kBackupIntervals)
    BackupIntervalEdit->addItem(FormatDuration(minutes), minutes);
  NameAfterButton(BackupIntervalEdit, DoBackupsEdit);
  backupRow->addWidget(DoBackupsEdit);
  backupRow->addWidget(BackupIntervalEdit);
  layout->addLayout(backupRow);
  auto* numberRow = new QHBoxLayout;
  NumberOfBackupsEdit = MakeSpin(QStringLiteral("NumberOfBackupsEdit"), 1, 100);
  NumberOfBackupsLabel = Named(new QLabel(QStringLiteral("&Number of backups to keep:")),
                               QStringLiteral("NumberOfBackupsLabel"));
  // The buddy lets the label's mnemonic move the focus to the number field, which has no caption
  // of its own.
  NumberOfBackupsLabel->setBuddy(NumberOfBackupsEdit);
  numberRow->addWidget(NumberOfBackupsLabel);
  numberRow->addWidget(NumberOfBackupsEdit);
  numberRow->addStretch();
  layout->addLayout(numberRow);
  BackupNotebooksButton = MakeButton(QStringLiteral("&Backup Open Notebooks Now"),
                                     QStringLiteral("BackupNotebooksButton"));
  layout->addWidget(BackupNotebooksButton, 0, Qt::AlignLeft);
  layout->addStretch();
}

// Keeps a reference to the context, and the backup handler captures it too, so the context must
// outlive the page.
SaveOptionsPage::SaveOptionsPage(OptionsPageContext& context) : context_(context) {
  // The filter goes on the viewport because that is the widget which receives the tree's mouse
  // presses.
  view_->LocationsEdit->viewport()->installEventFilter(this);
  QObject::connect(view_->LocationsEdit, &QTreeWidget::itemDoubleClicked, this,
                   [this] { ModifyButtonClick(); });
  QObject::connect(view_->ModifyButton, &QPushButton::clicked, this,
                   [this] { ModifyButtonClick(); });
  QObject::connect(view_->DoBackupsEdit, &QCheckBox::toggled, this,
                   [this] { UpdateEnabledStates(); });
  // Runs the command without calling Store, so edits still waiting on the page are not part of the
  // options at that moment.
  QObject::connect(view_->BackupNotebooksButton, &QPushButton::clicked, this, [&context] {
    context.runCommand(QString::fromStdString(CommandIds::Application::BackupOpenNotebooks));
  });
}

// Brings every control in line with the options and ends with UpdateEnabledStates, since
// setChecked emits no toggled signal when the value is already the same.
void SaveOptionsPage::Load() {
  const Options& options = context_.options;
  for (int kind = 0; kind < kFileLocationKindCount; ++kind) {
    QTreeWidgetItem* row = view_->LocationsEdit->topLevelItem(kind);
    const QString location = options.GetFileLocation(kind);
    row->setText(1, location);
    row->setData(1, kValueRole, location);
  }
  // A current row from the start gives the Modify button something to act on.
  view_->LocationsEdit->setCurrentItem(view_->LocationsEdit->topLevelItem(0));
  view_->AutoCompactEdit->setChecked(options.autoCompact);
  view_->AutoCompactSizeEdit->setValue(options.autoCompactThresholdInMb);
  view_->DoBackupsEdit->setChecked(options.GetDoBackups());
  int interval = view_->BackupIntervalEdit->findData(options.backupIntervalInMins);
  // findData gives -1 for an interval that is not listed, say 45, and the box would then be left
  // without a choice. Falling back to 1440 also means that the next Store writes 1440 in place of
  // the 45.
  if (interval < 0) interval = view_->BackupIntervalEdit->findData(kDefaultBackupInterval);
  view_->BackupIntervalEdit->setCurrentIndex(interval);
  view_->NumberOfBackupsEdit->setValue(options.numberOfBackups);
  UpdateEnabledStates();
}

void SaveOptionsPage::Store() {
  Options& options = context_.options;
  // Reads the role and not the text: after a section was chosen the text is a title with a
  // notebook name, while the role holds the link.
  for (int kind = 0; kind < kFileLocationKindCount; ++kind)
    options.SetFileLocation(
        kind, view_->LocationsEdit->topLevelItem(kind)->data(1, kValueRole).toString());
  options.autoCompact = view_->AutoCompactEdit->isChecked();
  options.autoCompactThresholdInMb = view_->AutoCompactSizeEdit->value();
  options.SetDoBackups(view_->DoBackupsEdit->isChecked());
  options.backupIntervalInMins = view_->BackupIntervalEdit->currentData().toInt();
  options.numberOfBackups = view_->NumberOfBackupsEdit->value();
}

// The label is switched along with the two fields. The button for an immediate backup is left out,
// so it works with automatic backups turned off.
void SaveOptionsPage::UpdateEnabledStates() {
  const bool backups = view_->DoBackupsEdit->isChecked();
  for (QWidget* widget : std::initializer_list<QWidget*>{
           view_->BackupIntervalEdit, view_->NumberOfBackupsLabel, view_->NumberOfBackupsEdit})
    widget->setEnabled(backups);
}

// Works on the current row for both the button and a double click. The old value decides which
// chooser opens, so a link can be replaced by another link and a folder by another folder.
void SaveOptionsPage::ModifyButtonClick() {
  QTreeWidgetItem* row = view_->LocationsEdit->currentItem();
  if (row == nullptr) return;
  const QString old = row->data(1, kValueRole).toString();
  QString value;
  QString display;
  if (LooksLikeAppLink(*ToCoreString(old))) {
    // Without a section browser the choice stays empty, which the test for an empty value below
    // treats like a cancelled one.
    const SectionChoice choice =
        context_.browseSection ? context_.browseSection() : SectionChoice();
    value = choice.link;
    // The two-argument form of arg fills both places in one pass, so a title that itself contains
    // "%2" is left intact.
    display = QStringLiteral("\"%1\" (%2)").arg(choice.title, choice.notebookFileName);
  } else {
    QString folder;
    // The old value may be relative to the program's folder, and the chooser is given it resolved
    // against that folder.
    const QString start = ResolveAgainstFolder(GetProgramFolder(), old);
    if (!context_.choosers.ChooseFolder(&context_.dialog,
                                        LoadResString(Reconst::FolderDialogCaption), start, folder))
      return;
    // With the program in D:/App, a choice of D:/App/Backups becomes "Backups" and D:/Data becomes
    // "../Data", so the paths still fit when the whole tree is moved.
    value = IsPortable() ? QDir(GetProgramFolder()).relativeFilePath(folder) : folder;
    display = value;
  }
  if (value.isEmpty()) return;
  // Text and role have to change together, or the page would show one location and store another.
  row->setText(1, display);
  row->setData(1, kValueRole, value);
  // The message depends on the row and on a comparison without case: going from C:/Notes to
  // c:/notes updates the row but says nothing.
  if (view_->LocationsEdit->indexOfTopLevelItem(row) == kNotebooksLocation &&
      value.compare(old, Qt::CaseInsensitive) != 0)
    context_.choosers.ShowMessage(&context_.dialog,
                                  LoadResString(Reconst::NotebooksLocationChangedMessage));
}

bool SaveOptionsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->LocationsEdit->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* press = static_cast<QMouseEvent*>(event);
    // Returning true swallows the press before the tree can clear its selection. The position is
    // in viewport coordinates, which is what itemAt expects.
    if (view_->LocationsEdit->itemAt(press->position().toPoint()) == nullptr) return true;
  }
  return OptionsPage::eventFilter(watched, event);
}

}  // namespace Kestrin
