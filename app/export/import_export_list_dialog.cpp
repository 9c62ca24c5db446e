/*
 * Builds and runs the module chooser that export and import share. The constructor creates the
 * widgets for both modes; the caller then sets the public fields and adds modules, and showEvent
 * applies the mode just before the dialog appears. From then on each change of selection, radio
 * button or name is worked out afresh from the widgets: SelectionChanged picks the options panel
 * and UpdateOkButton decides whether OK is allowed. OkClick makes the last checks, stores the
 * import results and closes the dialog, so those results mean something only after an accepted
 * run.
 */
#include "export/import_export_list_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "startup/app.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

// The item data role that holds a row's index into entries_.
constexpr int kEntryRole = Qt::UserRole + 1;
// Unscaled pixels; used both for the label's indent and for the gap that FitListColumn leaves.
constexpr int kLabelShift = 2;

// The caption alone, single-line and vertically centred, moved in by two scaled pixels; the
// selection fills only the label area. Icons are not drawn.
class ModuleItemDelegate final : public QStyledItemDelegate {
 public:
  explicit ModuleItemDelegate(QWidget* form) : QStyledItemDelegate(form), form_(form) {}

  // The shift is applied twice, once to the label area and once to the text in it. With a shift of
  // 2 and a row 200 wide, the highlight starts at 2 and is 198 wide, and the text starts at 4 and
  // is elided to 196.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QWidget* list = option.widget;
    const QPalette& palette = list != nullptr ? list->palette() : option.palette;
    painter->save();
    // Covers the whole row first, so the strip left of the label keeps the base colour when the
    // row is selected.
    painter->fillRect(option.rect, palette.color(QPalette::Base));
    const int shift = GetWidgetScaleFactor(form_).Apply(kLabelShift);
    const QRect label = option.rect.adjusted(shift, 0, 0, 0);
    QColor text = palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
      painter->fillRect(label, palette.color(QPalette::Highlight));
      text = palette.color(QPalette::HighlightedText);
    }
    painter->setPen(text);
    painter->setFont(option.font);
    const QString caption = index.data(Qt::DisplayRole).toString();
    painter->drawText(
        label.adjusted(shift, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        option.fontMetrics.elidedText(caption, Qt::ElideRight, label.width() - shift));
    painter->restore();
  }

 private:
  QWidget* form_;
};

// The caller adds the children through layout(). Without margins of its own, a panel lines up with
// the other widgets of the dialog.
QWidget* Panel(QWidget* parent) {
  auto* panel = new QWidget(parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  return panel;
}

// Qt makes radio buttons with the same parent exclude each other, so the parent passed here also
// sets the group: a choice in one panel leaves the other panels alone.
QRadioButton* Radio(const QString& text, const char* name, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QLatin1String(name));
  return radio;
}

}  // namespace

// Id 0 marks a plug-in, and only then does the file extension decide.
bool CanOpenOutputFile(const ModuleListEntry& module) {
  return module.info.BuiltInModuleId != 0 || !module.fileExtension.isEmpty();
}

// The trimmed text is only tested, not written back to the edit, so OkClick trims again before it
// uses the name.
bool IsNameGiven(const QLineEdit& edit) {
  const QString name = edit.text().trimmed();
  return !name.isEmpty() && name != edit.placeholderText();
}

// The mode is still the default here, since the caller sets it afterwards; whatever depends on it
// has to wait for showEvent.
TImportExportListDialog::TImportExportListDialog(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("ImportExportListDialog"));
  setWindowTitle(QStringLiteral("Export"));
  SetHelpKeyword(QStringLiteral("export-dialog"));
  auto* layout = new QVBoxLayout(this);
  ListLabel = new QLabel(QStringLiteral("&Export to:"), this);
  ModulesList = new QListWidget(this);
  ModulesList->setObjectName(QStringLiteral("ModulesList"));
  ModulesList->setSelectionMode(QAbstractItemView::SingleSelection);
  ModulesList->setSelectionBehavior(QAbstractItemView::SelectRows);
  ModulesList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ModulesList->setItemDelegate(new ModuleItemDelegate(this));
  ListLabel->setBuddy(ModulesList);
  layout->addWidget(ListLabel);
  layout->addWidget(ModulesList, 1);

  ExportNotesOptionsPanel = Panel(this);
  ExportNotesRangeLabel = new QLabel(QStringLiteral("Note &range:"), ExportNotesOptionsPanel);
  ExportRangeEdit = new QComboBox(ExportNotesOptionsPanel);
  ExportRangeEdit->addItems({QStringLiteral("All notes"), QStringLiteral("Selected branches"),
                             QStringLiteral("Selected notes")});
  // Filling an empty combo box selects its first item. Going back to -1 marks the range as not
  // chosen, so showEvent can set the default without overriding a range the caller picked.
  ExportRangeEdit->setCurrentIndex(-1);
  ExportNotesRangeLabel->setBuddy(ExportRangeEdit);
  ExportNotesOptionsPanel->layout()->addWidget(ExportNotesRangeLabel);
  ExportNotesOptionsPanel->layout()->addWidget(ExportRangeEdit);

  ExportSectionsOptionsPanel = Panel(this);
  ExportSectionsRangeLabel =
      new QLabel(QStringLiteral("Sections &range:"), ExportSectionsOptionsPanel);
  ExportAllSectionsRadio =
      Radio(QStringLiteral("&All sections"), "ExportAllSectionsRadio", ExportSectionsOptionsPanel);
  ExportCurrentSectionRadio = Radio(QStringLiteral("&Current section"), "ExportCurrentSectionRadio",
                                    ExportSectionsOptionsPanel);
  ExportCurrentSectionRadio->setChecked(true);
  // The label's key goes to the first of its choices.
  ExportSectionsRangeLabel->setBuddy(ExportAllSectionsRadio);
  for (QWidget* w : {static_cast<QWidget*>(ExportSectionsRangeLabel),
                     static_cast<QWidget*>(ExportAllSectionsRadio),
                     static_cast<QWidget*>(ExportCurrentSectionRadio)})
    ExportSectionsOptionsPanel->layout()->addWidget(w);
  ExportSectionsOptionsPanel->hide();

  ImportNotesOptionsPanel = Panel(this);
  WhereToImportLabel = new QLabel(QStringLiteral("Import in:"), ImportNotesOptionsPanel);
  CurrentSectionRadio =
      Radio(QStringLiteral("&Current section"), "CurrentSectionRadio", ImportNotesOptionsPanel);
  CurrentSectionRadio->setChecked(true);
  NewSectionRadio =
      Radio(QStringLiteral("&New section:"), "NewSectionRadio", ImportNotesOptionsPanel);
  NewSectionNameEdit = new QLineEdit(ImportNotesOptionsPanel);
  NewSectionNameEdit->setObjectName(QStringLiteral("NewSectionNameEdit"));
  NewSectionNameEdit->setPlaceholderText(QStringLiteral("(Type new section name here)"));
  NameAfterButton(NewSectionNameEdit, NewSectionRadio);
  for (QWidget* w :
       {static_cast<QWidget*>(WhereToImportLabel), static_cast<QWidget*>(CurrentSectionRadio),
        static_cast<QWidget*>(NewSectionRadio), static_cast<QWidget*>(NewSectionNameEdit)})
    ImportNotesOptionsPanel->layout()->addWidget(w);
  ImportNotesOptionsPanel->hide();

  ImportSectionsOptionsPanel = Panel(this);
  WhereToImportSectionsLabel = new QLabel(QStringLiteral("Import in:"), ImportSectionsOptionsPanel);
  CurrentNotebookRadio = Radio(QStringLiteral("&Current notebook"), "CurrentNotebookRadio",
                               ImportSectionsOptionsPanel);
  CurrentNotebookRadio->setChecked(true);
  NewNotebookRadio =
      Radio(QStringLiteral("&New notebook:"), "NewNotebookRadio", ImportSectionsOptionsPanel);
  NewNotebookNameEdit = new QLineEdit(ImportSectionsOptionsPanel);
  NewNotebookNameEdit->setObjectName(QStringLiteral("NewNotebookNameEdit"));
  NewNotebookNameEdit->setPlaceholderText(QStringLiteral("(Type new notebook name here)"));
  NameAfterButton(NewNotebookNameEdit, NewNotebookRadio);
  for (QWidget* w :
       {static_cast<QWidget*>(WhereToImportSectionsLabel),
        static_cast<QWidget*>(CurrentNotebookRadio), static_cast<QWidget*>(NewNotebookRadio),
        static_cast<QWidget*>(NewNotebookNameEdit)})
    ImportSectionsOptionsPanel->layout()->addWidget(w);
  ImportSectionsOptionsPanel->hide();

  OpenOnFinishEdit = new QCheckBox(QStringLiteral("&Open exported file"), this);
  OpenOnFinishEdit->setObjectName(QStringLiteral("OpenOnFinishEdit"));
  for (QWidget* panel :
       {ExportNotesOptionsPanel, ExportSectionsOptionsPanel, ImportNotesOptionsPanel,
        ImportSectionsOptionsPanel, static_cast<QWidget*>(OpenOnFinishEdit)})
    layout->addWidget(panel);

  auto* buttons = new QHBoxLayout;
  OptionsButton = new QPushButton(QStringLiteral("&Options..."), this);
  OptionsButton->setObjectName(QStringLiteral("OptionsButton"));
  OptionsButton->hide();
  OkButton = new QPushButton(QStringLiteral("OK"), this);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  buttons->addWidget(OptionsButton);
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);

  // Current row and selection are separate states in Qt and change with separate signals, while
  // GetSelectedModule needs both. SelectionChanged only recomputes from the widgets, so running it
  // twice for one click does no harm. The connections come last in the constructor, when all the
  // widgets the handlers touch exist.
  connect(ModulesList, &QListWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  connect(ModulesList, &QListWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  // A double click counts as OK only when OK is allowed, so it cannot bypass a missing notebook or
  // section name.
  connect(ModulesList, &QListWidget::itemDoubleClicked, this, [this] {
    if (OkButton->isEnabled()) OkClick();
  });
  connect(NewSectionNameEdit, &QLineEdit::textChanged, this,
          [this] { NameEdited(NewSectionNameEdit, NewSectionRadio); });
  connect(NewNotebookNameEdit, &QLineEdit::textChanged, this,
          [this] { NameEdited(NewNotebookNameEdit, NewNotebookRadio); });
  for (QRadioButton* radio :
       {CurrentSectionRadio, NewSectionRadio, CurrentNotebookRadio, NewNotebookRadio})
    connect(radio, &QRadioButton::toggled, this, [this] { UpdateOkButton(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // The module is looked up at the click, not when the button was shown. The dialog stays open,
  // and without a handler nothing happens.
  connect(OptionsButton, &QPushButton::clicked, this, [this] {
    const std::optional<ModuleListEntry> module = GetSelectedModule();
    if (module && optionsHandler) optionsHandler(module->info.FileName);
  });
}

TImportExportListDialog::~TImportExportListDialog() {
  // The list outlives the rows' records while the form is taken apart; it must not report that.
  disconnect(ModulesList, nullptr, this, nullptr);
  // Follows the disconnect, because clearing the list changes the current item and would otherwise
  // call SelectionChanged.
  ModulesList->clear();
}

// The record is stored before its row is made, and the row remembers the index, not a pointer: the
// third module added gets 2. The list owns the item and entries_ owns the copy.
void TImportExportListDialog::AddModule(const ModuleListEntry& module) {
  entries_.push_back(std::make_unique<ModuleListEntry>(module));
  auto* item = new QListWidgetItem(module.caption, ModulesList);
  item->setData(kEntryRole, QVariant::fromValue(static_cast<qulonglong>(entries_.size() - 1)));
}

// The rows go first, so a selection change reported during the clearing still finds its records.
// Indexes then start again at 0.
void TImportExportListDialog::ClearModules() {
  ModulesList->clear();
  entries_.clear();
}

// Null for no item or for an index beyond the records. The pointer belongs to entries_ and is good
// only until ClearModules or the end of the dialog.
const ModuleListEntry* TImportExportListDialog::EntryOf(const QListWidgetItem* item) const {
  if (item == nullptr) return nullptr;
  const auto index = static_cast<size_t>(item->data(kEntryRole).toULongLong());
  return index < entries_.size() ? entries_[index].get() : nullptr;
}

// The current row may be unselected, for instance after a Ctrl+click on it, and then there is no
// module. The result is a copy, so it can outlive the dialog.
std::optional<ModuleListEntry> TImportExportListDialog::GetSelectedModule() const {
  QListWidgetItem* item = ModulesList->currentItem();
  if (item == nullptr || !item->isSelected()) return std::nullopt;
  const ModuleListEntry* entry = EntryOf(item);
  return entry != nullptr ? std::optional<ModuleListEntry>(*entry) : std::nullopt;
}

// Asks isHidden(), the panel's own state, and not isVisible(), which is false for every child once
// the dialog has closed. Callers can therefore use this after exec().
bool TImportExportListDialog::IsSectionsPanelShown() const {
  return mode == kImportMode ? !ImportSectionsOptionsPanel->isHidden()
                             : !ExportSectionsOptionsPanel->isHidden();
}

// Applies the fields the caller has set. SelectionChanged is called directly because a row may
// have been selected before the mode was set, in which case no signal would follow. The list width
// is fitted last, after the base class has handled the event.
void TImportExportListDialog::showEvent(QShowEvent* event) {
  if (mode == kImportMode) {
    SetHelpKeyword(QStringLiteral("import-dialog"));
    setWindowTitle(LoadResString(Reconst::ImportDialogCaption));
    ListLabel->setText(QStringLiteral("Import &from:"));
    OpenOnFinishEdit->hide();
    if (noCurrentTarget) {
      // Checking this button unchecks its neighbour, so the hidden choice cannot remain the active
      // one.
      NewNotebookRadio->setChecked(true);
      CurrentNotebookRadio->hide();
    }
  }
  // A row the caller has already selected is kept. With an empty list nothing gets selected and OK
  // stays disabled.
  if (ModulesList->selectedItems().isEmpty() && ModulesList->count() > 0) {
    ModulesList->setCurrentRow(0);
    ModulesList->item(0)->setSelected(true);
    ModulesList->setFocus();
  }
  if (ExportRangeEdit->currentIndex() < 0) ExportRangeEdit->setCurrentIndex(0);
  SelectionChanged();
  ModalDialog::showEvent(event);
  FitListColumn();
}

void TImportExportListDialog::resizeEvent(QResizeEvent* event) {
  ModalDialog::resizeEvent(event);
  FitListColumn();
}

void TImportExportListDialog::FitListColumn() {
  // One column as wide as the client area without the scroll bar and 2 scaled pixels.
  const int scrollBar =
      ModulesList->verticalScrollBar()->isVisible() ? ModulesList->verticalScrollBar()->width() : 0;
  // With a viewport of 300, a visible scroll bar of 16 and a scaled gap of 2 this gives 282. A
  // very narrow list could go below zero, hence the limit to 0 in the loop.
  const int width =
      ModulesList->viewport()->width() - scrollBar - GetScaleFactor().Apply(kLabelShift);
  ModulesList->setGridSize(QSize());
  for (int i = 0; i < ModulesList->count(); ++i) {
    QListWidgetItem* item = ModulesList->item(i);
    item->setSizeHint(QSize(std::max(width, 0), item->sizeHint().height()));
  }
}

// Shows exactly one of the four option panels for either mode. The order matters at the end: in
// import mode the OK rule depends on which panel is hidden, so it is worked out again once the
// panels are set.
void TImportExportListDialog::SelectionChanged() {
  UpdateOkButton();
  const std::optional<ModuleListEntry> module = GetSelectedModule();
  if (mode == kExportMode) OpenOnFinishEdit->setVisible(module && CanOpenOutputFile(*module));
  // A plug-in's own options; the built-in modules have none.
  OptionsButton->setVisible(module && module->info.BuiltInModuleId == 0 && module->hasConfigure);
  // False also when nothing is selected or there is no current target. An import of a note module
  // (kind 1) with no notebook open thus gets the sections panel, where a new notebook is the only
  // choice.
  const bool notes = module && module->kind == 1 && !noCurrentTarget;
  ExportNotesOptionsPanel->setVisible(notes && mode == kExportMode);
  ImportNotesOptionsPanel->setVisible(notes && mode == kImportMode);
  ExportSectionsOptionsPanel->setVisible(!notes && mode == kExportMode);
  ImportSectionsOptionsPanel->setVisible(!notes && mode == kImportMode);
  if (notes && mode == kImportMode) NewSectionRadio->setEnabled(!singleSectionMode);
  if (!notes && mode == kImportMode) {
    CurrentNotebookRadio->setEnabled(!singleSectionMode && !noCurrentTarget);
    // A disabled choice must not stay checked. After this switch OK needs a notebook name, and
    // selecting another module does not move the choice back.
    if (!CurrentNotebookRadio->isEnabled()) NewNotebookRadio->setChecked(true);
  }
  UpdateOkButton();
}

// In export mode a selected module is enough. In import mode the visible panel must also have its
// "current" choice checked or a name given: "New notebook" with only blanks typed keeps OK
// disabled.
void TImportExportListDialog::UpdateOkButton() {
  bool enabled = GetSelectedModule().has_value();
  if (enabled && mode == kImportMode) {
    if (!ImportSectionsOptionsPanel->isHidden())
      enabled = CurrentNotebookRadio->isChecked() || IsNameGiven(*NewNotebookNameEdit);
    else if (!ImportNotesOptionsPanel->isHidden())
      enabled = CurrentSectionRadio->isChecked() || IsNameGiven(*NewSectionNameEdit);
  }
  OkButton->setEnabled(enabled);
}

// Typing a name picks the choice it belongs to. The focus test limits this to the edit the user is
// in, so text set by code does not move the choice. Erasing the name does not move it back, and a
// disabled choice is left alone. OK is updated in any case, since typing under an already checked
// button toggles nothing.
void TImportExportListDialog::NameEdited(QLineEdit* edit, QRadioButton* radio) {
  if (edit->isVisible() && edit->hasFocus() && IsNameGiven(*edit) && radio->isEnabled())
    radio->setChecked(true);
  UpdateOkButton();
}

void TImportExportListDialog::OkClick() {
  if (mode == kImportMode && !ImportSectionsOptionsPanel->isHidden() &&
      NewNotebookRadio->isChecked()) {
    // An unset notebookPath counts as a refusal, just like an empty answer: the dialog stays open
    // for another name.
    newNotebookFile_ =
        notebookPath ? notebookPath(NewNotebookNameEdit->text().trimmed()) : QString();
    if (newNotebookFile_.isEmpty()) return;
  } else if (mode == kImportMode && !ImportNotesOptionsPanel->isHidden() &&
             NewSectionRadio->isChecked()) {
    const QString name = NewSectionNameEdit->text().trimmed();
    // A title already in use keeps the dialog open, with a message if there is an application
    // object to show it. Without a sectionExists function the title is taken unchecked.
    if (sectionExists && sectionExists(name)) {
      if (theApp != nullptr)
        theApp->ShowInformation(FormatText(LoadResString(Reconst::ErrorSectionExists), {name}) +
                                QStringLiteral("\r\r") +
                                LoadResString(Reconst::TypeAnotherNameHint));
      return;
    }
    // Stored only once the title is accepted, so it stays empty for every other choice.
    newSectionName_ = name;
  }
  done(kModalOk);
}

}  // namespace Kestrin
