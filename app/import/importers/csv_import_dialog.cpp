/*
 * Builds the dialog's controls and keeps its mapping rows in step with the parser. Showing it
 * fills the list of targets, passes the settings to the parser, reads the field names and one
 * sample record, and maps each column whose name matches a target. A change of delimiter,
 * qualifier or field-name row repeats that, except for filling the targets. OK checks the rows
 * before accepting, after which the caller collects them with GetFieldMapping. The parser has to
 * be set before the dialog is shown, since ApplySettings uses it unchecked.
 */
#include "import/importers/csv_import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/command_ids.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "import/importers/csv_parser.h"
#include "platform/res_string.h"
#include "sessions/view.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

constexpr int kFieldColumn = 0;
constexpr int kSampleColumn = 1;
constexpr int kMapColumn = 2;

// The Map To cells are edited with a drop-down list of the dialog's entries.
class MapComboDelegate : public QStyledItemDelegate {
 public:
  // Holds a pointer to the dialog's list rather than a copy, so each new drop-down offers the
  // entries of the latest FillMapItems.
  MapComboDelegate(QObject* parent, const QStringList* items)
      : QStyledItemDelegate(parent), items_(items) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // The rows are flagged editable as a whole; refusing an editor here is what keeps the name and
    // sample columns read-only.
    if (index.column() != kMapColumn) return nullptr;
    auto* combo = new QComboBox(parent);
    combo->setMaxVisibleItems(12);
    combo->addItems(*items_);
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* combo = static_cast<QComboBox*>(editor);
    // findText gives -1 for a text that is not in the list; the drop-down then starts at its first
    // entry.
    combo->setCurrentIndex(std::max(0, combo->findText(index.data().toString(), Qt::MatchExactly)));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }

 private:
  const QStringList* items_;
};

QFrame* Bevel(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

TCsvImportDialog::TCsvImportDialog(QWidget* owner, View* view) : BaseDialog(owner), view_(view) {
  setObjectName(QStringLiteral("CsvImportDialog"));
  setWindowTitle(QStringLiteral("CSV Import"));
  SetHelpKeyword(QStringLiteral("csv-import-dialog"));
  SettingsLabel = new QLabel(QStringLiteral("Import settings"), this);
  DelimitersLabel = new QLabel(QStringLiteral("&Field Delimiter:"), this);
  DelimitersEdit = new QComboBox(this);
  // The order of these entries is a contract with the switch in ApplySettings and with the
  // positions saved in the options.
  DelimitersEdit->addItems({QStringLiteral(","), QStringLiteral(";"), QStringLiteral("<TAB>"),
                            QStringLiteral("<SPACE>")});
  DelimitersLabel->setBuddy(DelimitersEdit);
  TextQualifierLabel = new QLabel(QStringLiteral("&Text Qualifier:"), this);
  TextQualifierEdit = new QComboBox(this);
  // ApplySettings reads these by position too: 1 is the apostrophe, 2 is no qualifier, and the
  // rest means the double quote.
  TextQualifierEdit->addItems(
      {QStringLiteral("\""), QStringLiteral("'"), QStringLiteral("<NONE>")});
  TextQualifierLabel->setBuddy(TextQualifierEdit);
  FirstRowEdit = new QCheckBox(QStringLiteral("First &row contains field names"), this);
  FirstRowEdit->setChecked(true);
  AutoDetectLevelEdit = new QCheckBox(QStringLiteral("&Auto-detect note level"), this);
  MappingList = new QTreeWidget(this);
  MappingList->setColumnCount(3);
  MappingList->setAccessibleName(QStringLiteral("Field mapping"));
  MappingList->setHeaderLabels(
      {QStringLiteral("CSV Field"), QStringLiteral("Sample Data"), QStringLiteral("Map To")});
  MappingList->setRootIsDecorated(false);
  MappingList->setSortingEnabled(false);
  MappingList->header()->setSectionsMovable(false);
  MappingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets a cell's drop-down open on a plain click or on becoming current, without a double click.
  MappingList->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The view does not take ownership of a delegate, so MappingList is made its parent to have it
  // deleted.
  MappingList->setItemDelegate(new MapComboDelegate(MappingList, &mapItems_));
  AttributesButton = new QPushButton(QStringLiteral("&Attributes..."), this);
  OkButton = new QPushButton(LoadResString(Reconst::OkButtonCaption), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(LoadResString(Reconst::CancelButtonCaption), this);

  auto* settings = new QGridLayout;
  settings->addWidget(DelimitersLabel, 0, 0);
  settings->addWidget(DelimitersEdit, 0, 1);
  settings->addWidget(TextQualifierLabel, 0, 2);
  settings->addWidget(TextQualifierEdit, 0, 3);
  settings->addWidget(FirstRowEdit, 1, 0, 1, 2);
  settings->addWidget(AutoDetectLevelEdit, 1, 2, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AttributesButton);
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SettingsLabel);
  layout->addLayout(settings);
  layout->addWidget(Bevel(this));
  layout->addWidget(MappingList);
  layout->addWidget(Bevel(this));
  layout->addLayout(buttons);

  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(AttributesButton, &QPushButton::clicked, this, [this] { AttributesButtonClick(); });
}

void TCsvImportDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  FormShow();
}

// Runs on every show event, so showing the dialog again rebuilds the rows and drops choices made
// before. The targets must be filled first, because RefreshMapping matches names against them.
void TCsvImportDialog::FormShow() {
  FillMapItems();
  // Connecting once keeps a second show from doubling each update. Waiting until the first show
  // also lets the caller set the controls beforehand without setting off a preview.
  if (!connected_) {
    connected_ = true;
    connect(DelimitersEdit, &QComboBox::currentIndexChanged, this,
            [this] { ImportSettingsUpdate(); });
    connect(TextQualifierEdit, &QComboBox::currentIndexChanged, this,
            [this] { ImportSettingsUpdate(); });
    // The clicked signal answers to the user or to click(), not to setChecked, so setting the box
    // from code does not refresh the rows.
    connect(FirstRowEdit, &QCheckBox::clicked, this, [this] { ImportSettingsUpdate(); });
  }
  RefreshMapping();
}

void TCsvImportDialog::ImportSettingsUpdate() { RefreshMapping(); }

void TCsvImportDialog::ApplySettings(bool readPreview) {
  switch (DelimitersEdit->currentIndex()) {
    case 1:
      parser_->SetDelimiter(CsvDelimiterKind::Semicolon);
      break;
    case 2:
      parser_->SetDelimiter(CsvDelimiterKind::Tab);
      break;
    case 3:
      parser_->SetDelimiter(CsvDelimiterKind::Space);
      break;
    default:
      parser_->SetDelimiter(CsvDelimiterKind::Comma);
      break;
  }
  switch (TextQualifierEdit->currentIndex()) {
    case 1:
      parser_->SetTextQualifier(CsvTextQualifierKind::Apostrophe);
      break;
    case 2:
      parser_->SetTextQualifier(CsvTextQualifierKind::None);
      break;
    default:
      parser_->SetTextQualifier(CsvTextQualifierKind::DoubleQuote);
      break;
  }
  parser_->SetFirstRowHasNames(FirstRowEdit->isChecked());
  // The import stops here: its parser has the settings but no record has been taken from it.
  if (!readPreview) return;
  // Cleared first so that a file without a record leaves no sample, and so no rows, from the
  // previous settings.
  sampleValues_.clear();
  fieldNames_ = FirstRowEdit->isChecked() ? parser_->GetFieldNames() : QStringList();
  if (parser_->ReadRecord()) sampleValues_ = parser_->GetRecordFields();
  // A column the names row does not reach (or every column, without one) is named by its place.
  for (qsizetype i = fieldNames_.size(); i < sampleValues_.size(); ++i)
    fieldNames_ << FormatText(LoadResString(Reconst::ImportCsvFieldCaption),
                              {static_cast<long long>(i + 1)});
}

// Rebuilds every row from the parser, so targets picked by hand are lost; with another delimiter
// the columns may no longer be the same ones.
void TCsvImportDialog::RefreshMapping() {
  ApplySettings(true);
  MappingList->setUpdatesEnabled(false);
  MappingList->clear();
  // The rows follow the sample record, so row i stands for field i of each record; GetFieldMapping
  // and the import rely on that.
  for (qsizetype i = 0; i < sampleValues_.size(); ++i) {
    auto* row = new QTreeWidgetItem(MappingList);
    // Tree items are not editable by default, and without this flag the delegate would never be
    // asked for an editor.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setText(kFieldColumn, i < fieldNames_.size() ? fieldNames_[i] : QString());
    row->setText(kSampleColumn, sampleValues_[i]);
    // The list has no horizontal scroll bar, so the tooltip is the way to read a long value in
    // full.
    row->setToolTip(kSampleColumn, sampleValues_[i]);
    const QString name = row->text(kFieldColumn);
    // Three passes, each run only if the one before found nothing: the exact name, then ignoring
    // case, then also without outer spaces. " PRIORITY " thus reaches "Priority" in the third
    // pass, and a closer match always wins over a looser one.
    qsizetype found = mapItems_.indexOf(name);
    for (qsizetype k = 0; found < 0 && k < mapItems_.size(); ++k)
      if (mapItems_[k].compare(name, Qt::CaseInsensitive) == 0) found = k;
    for (qsizetype k = 0; found < 0 && k < mapItems_.size(); ++k)
      if (mapItems_[k].compare(name.trimmed(), Qt::CaseInsensitive) == 0) found = k;
    // The empty entry means "not imported": a blank field name maps to nothing.
    if (found >= 0 && !mapItems_[found].isEmpty()) row->setText(kMapColumn, mapItems_[found]);
  }
  MappingList->setUpdatesEnabled(true);
}

void TCsvImportDialog::FillMapItems() {
  mapItems_ = fill_ ? fill_() : QStringList();
  // Sorting without regard to case puts an empty entry, if there is one, at the top.
  mapItems_.sort(Qt::CaseInsensitive);
}

// A row number outside the list gives an empty text, the same as a row that is not mapped.
QString TCsvImportDialog::GetMapTo(int row) const {
  const QTreeWidgetItem* item = MappingList->topLevelItem(row);
  return item ? item->text(kMapColumn) : QString();
}

void TCsvImportDialog::SetMapTo(int row, const QString& target) {
  if (QTreeWidgetItem* item = MappingList->topLevelItem(row)) item->setText(kMapColumn, target);
}

CsvFieldMapping TCsvImportDialog::GetFieldMapping() const {
  CsvFieldMapping mapping;
  // Unmapped rows are kept as empty entries; leaving them out would shift the later columns.
  for (int i = 0; i < MappingList->topLevelItemCount(); ++i) mapping.push_back({GetMapTo(i)});
  return mapping;
}

void TCsvImportDialog::ShowMessage(const QString& message) {
  if (theApp) theApp->ShowInformation(message);
}

// Accepts only if a row is mapped to the title and no target is used twice; otherwise it shows one
// message and leaves the dialog open with its rows unchanged.
void TCsvImportDialog::OkButtonClick() {
  const int rows = MappingList->topLevelItemCount();
  bool titleMapped = false;
  for (int i = 0; i < rows && !titleMapped; ++i) titleMapped = GetMapTo(i) == titleName_;
  if (!titleMapped) {
    ShowMessage(LoadResString(Reconst::ErrorCsvTitleNotMapped));
    return;
  }
  for (int i = 0; i < rows; ++i) {
    const QString target = GetMapTo(i);
    // Any number of columns may stay unmapped, so empty targets do not count as repeats.
    if (target.isEmpty()) continue;
    // Comparing with earlier rows only is enough to meet each pair once. Case is ignored, so "Url"
    // in row 1 and "URL" in row 3 count as the same target.
    for (int k = 0; k < i; ++k) {
      if (target.compare(GetMapTo(k), Qt::CaseInsensitive) == 0) {
        ShowMessage(LoadResString(Reconst::ErrorCsvFieldMappedTwice));
        return;
      }
    }
  }
  accept();
}

void TCsvImportDialog::AttributesButtonClick() {
  if (view_) {
    CommandArgs none;
    view_->Execute(CommandIds::View::Attributes, &none);
  }
  // Filled again after the command, since the set of attributes may have changed while it ran.
  FillMapItems();
  for (int i = 0; i < MappingList->topLevelItemCount(); ++i) {
    const QString target = GetMapTo(i);
    // Only choices whose exact name is gone are cleared; the others stay. Names are not matched
    // again here, so a new attribute is not mapped until the next settings change.
    if (!target.isEmpty() && !mapItems_.contains(target)) SetMapTo(i, QString());
  }
}

}  // namespace Kestrin
