/*
 * Builds the page setup and the advanced export dialogs and carries their values between the
 * widgets and Options. For each dialog a Fill function copies the options into the widgets before
 * exec, and a Store function copies them back afterwards; the Show functions run these steps in
 * order on a dialog that lives only for the call. The options are written in the Store functions
 * alone, so leaving with the Cancel button changes nothing. Storing the page setup can fail on a
 * margin, and the dialog is then shown again, while storing the export options has no failure
 * case.
 */
#include "commands/page_setup_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "settings/options.h"
#include "startup/app.h"

namespace Kestrin {
namespace {

// Counted in characters, so 999 is the largest margin that can be typed.
constexpr int kMarginMaxLength = 3;
// In millimeters, as the caption of the margins group says.
constexpr int kDefaultMargin = 25;

// Adding the row with a text makes a label whose buddy is the edit, so the letter after & in the
// caption moves the focus there. The name is read as Latin-1 and must stay plain ASCII to be found
// again by the same text.
QLineEdit* AddEdit(QFormLayout* layout, QWidget* owner, const char* name, const QString& caption) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(QLatin1String(name));
  layout->addRow(caption, edit);
  return edit;
}

// Both buttons end the dialog through done with the kModal codes, because the Show functions
// compare the result of exec with those. Called last in each constructor, so that the buttons land
// below the groups.
QDialogButtonBox* AddOkCancel(ModalDialog* dialog, QLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                   [dialog] { dialog->done(kModalOk); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog,
                   [dialog] { dialog->done(kModalCancel); });
  layout->addWidget(buttons);
  return buttons;
}

// A field left with no number in it gets the default margin.
void KeepWholeNumber(QLineEdit* edit) {
  // Sent on Return or when the edit loses the focus, not by setText, so neither filling the dialog
  // nor the setText below sets it off again. A number is also written back in its plain form: " 7"
  // becomes "7" and "007" becomes "7", while "abc" or an empty field becomes "25".
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    edit->setText(QString::number(ok ? value : kDefaultMargin));
  });
}

}  // namespace

TPageSetup::TPageSetup(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("PageSetup"));
  setWindowTitle(QStringLiteral("Page Setup"));
  auto* layout = new QVBoxLayout(this);
  auto* margins = new QGroupBox(QStringLiteral("Margins (in millimeters)"), this);
  auto* marginsLayout = new QFormLayout(margins);
  TopMarginEdit = AddEdit(marginsLayout, margins, "TopMarginEdit", QStringLiteral("&Top margin:"));
  BottomMarginEdit =
      AddEdit(marginsLayout, margins, "BottomMarginEdit", QStringLiteral("Botto&m margin:"));
  LeftMarginEdit =
      AddEdit(marginsLayout, margins, "LeftMarginEdit", QStringLiteral("&Left margin:"));
  RightMarginEdit =
      AddEdit(marginsLayout, margins, "RightMarginEdit", QStringLiteral("Ri&ght margin:"));
  for (QLineEdit* edit : {TopMarginEdit, BottomMarginEdit, LeftMarginEdit, RightMarginEdit}) {
    edit->setMaxLength(kMarginMaxLength);
    KeepWholeNumber(edit);
  }
  auto* orientation = new QGroupBox(QStringLiteral("Orientation"), this);
  auto* orientationLayout = new QHBoxLayout(orientation);
  // The two radio buttons exclude each other because they share the group box as their parent; a
  // button with another parent would be switched independently.
  PortraitEdit = new QRadioButton(QStringLiteral("&Portrait"), orientation);
  PortraitEdit->setObjectName(QStringLiteral("PortraitEdit"));
  LandscapeEdit = new QRadioButton(QStringLiteral("Lan&dscape"), orientation);
  LandscapeEdit->setObjectName(QStringLiteral("LandscapeEdit"));
  orientationLayout->addWidget(PortraitEdit);
  orientationLayout->addWidget(LandscapeEdit);
  auto* decorations = new QGroupBox(QStringLiteral("Print header and footer "), this);
  auto* decorationsLayout = new QFormLayout(decorations);
  LeftHeaderEdit =
      AddEdit(decorationsLayout, decorations, "LeftHeaderEdit", QStringLiteral("Left &header:"));
  CenterHeaderEdit = AddEdit(decorationsLayout, decorations, "CenterHeaderEdit",
                             QStringLiteral("Center h&eader:"));
  RightHeaderEdit =
      AddEdit(decorationsLayout, decorations, "RightHeaderEdit", QStringLiteral("Right he&ader:"));
  LeftFooterEdit =
      AddEdit(decorationsLayout, decorations, "LeftFooterEdit", QStringLiteral("Left &footer:"));
  CenterFooterEdit = AddEdit(decorationsLayout, decorations, "CenterFooterEdit",
                             QStringLiteral("Center f&ooter:"));
  RightFooterEdit =
      AddEdit(decorationsLayout, decorations, "RightFooterEdit", QStringLiteral("Right foote&r:"));
  FirstPageEdit =
      new QCheckBox(QStringLiteral("&Show header and footer on first page"), decorations);
  FirstPageEdit->setObjectName(QStringLiteral("FirstPageEdit"));
  // Added without a label, so the check box takes the full width of the form.
  decorationsLayout->addRow(FirstPageEdit);
  layout->addWidget(margins);
  layout->addWidget(orientation);
  layout->addWidget(decorations);
  AddOkCancel(this, layout);
}

TExportAdvanced::TExportAdvanced(QWidget* owner) : ModalDialog(owner) {
  setObjectName(QStringLiteral("ExportAdvanced"));
  setWindowTitle(QStringLiteral("Print and export options"));
  SetHelpKeyword(QStringLiteral("export-advanced-dialog"));
  // Set before the dialog is shown, since changing window flags hides a widget that is already
  // visible.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* delimiters = new QGroupBox(QStringLiteral("Delimiters "), this);
  auto* delimitersLayout = new QVBoxLayout(delimiters);
  BreakEdit = new QCheckBox(QStringLiteral("Page &break after each note"), delimiters);
  DividerEdit = new QCheckBox(QStringLiteral("Custom &divider:"), delimiters);
  DividerTextEdit = new QLineEdit(QStringLiteral("==========================="), delimiters);
  // Matches the unchecked box above. The toggled signal connected below comes only on a change, so
  // the starting state has to be set by hand.
  DividerTextEdit->setEnabled(false);
  delimitersLayout->addWidget(BreakEdit);
  delimitersLayout->addWidget(DividerEdit);
  delimitersLayout->addWidget(DividerTextEdit);
  connect(DividerEdit, &QCheckBox::toggled, DividerTextEdit, &QLineEdit::setEnabled);

  auto* indentation = new QGroupBox(QStringLiteral("Indentation "), this);
  auto* indentationLayout = new QVBoxLayout(indentation);
  IndentEdit = new QCheckBox(QStringLiteral("&Indent notes"), indentation);
  auto* plainLabel =
      new QLabel(QStringLiteral("On &plain text export, indent notes with:"), indentation);
  PlainIndentEdit = new QComboBox(indentation);
  // The position in this list is what the options store as indentType: 0 is the tab, and n from 1
  // to 6 is n spaces. Reordering the items or inserting one before the end would change the
  // meaning of stored values.
  PlainIndentEdit->addItems({QStringLiteral("Tab"), QStringLiteral("1 space"),
                             QStringLiteral("2 spaces"), QStringLiteral("3 spaces"),
                             QStringLiteral("4 spaces"), QStringLiteral("5 spaces"),
                             QStringLiteral("6 spaces")});
  plainLabel->setBuddy(PlainIndentEdit);
  indentationLayout->addWidget(IndentEdit);
  indentationLayout->addWidget(plainLabel);
  indentationLayout->addWidget(PlainIndentEdit);

  auto* states = new QGroupBox(QStringLiteral("State icons"), this);
  auto* statesLayout = new QVBoxLayout(states);
  auto* statesLabel = new QLabel(QStringLiteral("Export these no&te icons:"), states);
  StateImagesEdit = new QComboBox(states);
  // Stored by position as stateImages too: 0 for none, 1 for all but (None), 2 for all. New items
  // can only go at the end.
  StateImagesEdit->addItems(
      {QStringLiteral("None"), QStringLiteral("All but (None)"), QStringLiteral("All")});
  statesLabel->setBuddy(StateImagesEdit);
  statesLayout->addWidget(statesLabel);
  statesLayout->addWidget(StateImagesEdit);

  auto* numbering = new QGroupBox(QStringLiteral("Numbering"), this);
  auto* numberingLayout = new QVBoxLayout(numbering);
  NumberingEdit = new QCheckBox(QStringLiteral("N&umber notes"), numbering);
  RelativeNumberingEdit =
      new QCheckBox(QStringLiteral("Use &relative numbering when possible"), numbering);
  numberingLayout->addWidget(NumberingEdit);
  numberingLayout->addWidget(RelativeNumberingEdit);

  for (QWidget* group : {static_cast<QWidget*>(delimiters), static_cast<QWidget*>(indentation),
                         static_cast<QWidget*>(states), static_cast<QWidget*>(numbering)})
    layout->addWidget(group);
  AddOkCancel(this, layout);
}

// Expects a newly made dialog or one whose entries may be lost, as it overwrites every field.
// ShowPageSetup therefore calls it once, ahead of its loop.
void FillPageSetup(TPageSetup& dialog, const Options& options) {
  dialog.TopMarginEdit->setText(QString::number(options.topMargin));
  dialog.BottomMarginEdit->setText(QString::number(options.bottomMargin));
  dialog.LeftMarginEdit->setText(QString::number(options.leftMargin));
  dialog.RightMarginEdit->setText(QString::number(options.rightMargin));
  // Zero means landscape and any other value portrait, so one of the two buttons is always
  // checked.
  dialog.PortraitEdit->setChecked(options.orientation != 0);
  dialog.LandscapeEdit->setChecked(options.orientation == 0);
  dialog.LeftHeaderEdit->setText(options.leftHeader);
  dialog.CenterHeaderEdit->setText(options.centerHeader);
  dialog.RightHeaderEdit->setText(options.rightHeader);
  dialog.LeftFooterEdit->setText(options.leftFooter);
  dialog.CenterFooterEdit->setText(options.centerFooter);
  dialog.RightFooterEdit->setText(options.rightFooter);
  dialog.FirstPageEdit->setChecked(options.firstPageHeaderFooter);
}

// All or nothing: the four margins are parsed into a local array before the first option is
// written. With the margins "20", "25", "x" and "10" the loop stops at the third, and topMargin
// does not become 20. The wrong text is handed back as typed, untrimmed, and wrongText may be null
// when the caller does not need it.
bool StorePageSetup(const TPageSetup& dialog, Options& options, QString* wrongText) {
  int32_t values[4] = {};
  // The order must match the assignments after the loop, where the values are taken by index.
  const QLineEdit* edits[4] = {dialog.TopMarginEdit, dialog.BottomMarginEdit, dialog.LeftMarginEdit,
                               dialog.RightMarginEdit};
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    values[i] = edits[i]->text().trimmed().toInt(&ok);
    // An empty field fails as well. KeepWholeNumber mends a field only when its editing finishes,
    // so a text set by code arrives here as it is.
    if (!ok) {
      if (wrongText != nullptr) *wrongText = edits[i]->text();
      return false;
    }
  }
  options.topMargin = values[0];
  options.bottomMargin = values[1];
  options.leftMargin = values[2];
  options.rightMargin = values[3];
  // Portrait is always written as 1, whatever nonzero value was read. The landscape button need
  // not be asked, being the other one of the pair.
  options.orientation = dialog.PortraitEdit->isChecked() ? 1 : 0;
  options.leftHeader = dialog.LeftHeaderEdit->text();
  options.centerHeader = dialog.CenterHeaderEdit->text();
  options.rightHeader = dialog.RightHeaderEdit->text();
  options.leftFooter = dialog.LeftFooterEdit->text();
  options.centerFooter = dialog.CenterFooterEdit->text();
  options.rightFooter = dialog.RightFooterEdit->text();
  options.firstPageHeaderFooter = dialog.FirstPageEdit->isChecked();
  return true;
}

// Answers true only once the options have been written, so a caller can tell whether there is
// something new to act on.
bool ShowPageSetup(QWidget* owner, Options& options) {
  TPageSetup dialog(owner);
  FillPageSetup(dialog, options);
  // The same dialog object runs again after a wrong margin, so the user's other entries are still
  // there. Leaving it with any other result than kModalOk ends the loop with the options
  // untouched.
  while (dialog.exec() == kModalOk) {
    QString wrong;
    if (StorePageSetup(dialog, options, &wrong)) return true;
    // Without an application object the dialog simply comes back with no message.
    if (theApp != nullptr)
      theApp->ShowError(FormatText(LoadResString(Reconst::ErrorMarginNotNumber), {wrong}));
  }
  return false;
}

void FillExportAdvanced(TExportAdvanced& dialog, const Options& options) {
  const ExportOptions& e = options.exportOptions;
  dialog.StateImagesEdit->setCurrentIndex(e.stateImages);
  dialog.BreakEdit->setChecked(e.pageBreak);
  dialog.DividerEdit->setChecked(e.customDivider);
  dialog.DividerTextEdit->setText(e.customDividerText);
  // On a new dialog the divider box is already unchecked, and unchecking it again sends no toggled
  // signal. Setting the edit here makes it right in both cases, without relying on the signal.
  dialog.DividerTextEdit->setEnabled(e.customDivider);
  dialog.NumberingEdit->setChecked(e.numbering);
  dialog.RelativeNumberingEdit->setChecked(e.relativeNumbering);
  dialog.IndentEdit->setChecked(e.indent);
  dialog.PlainIndentEdit->setCurrentIndex(e.indentType);
}

// Must mirror FillExportAdvanced field by field: an option filled but not stored here would lose
// the user's change. Nothing is validated, since each value comes from a check box, a list
// position or free text.
void StoreExportAdvanced(const TExportAdvanced& dialog, Options& options) {
  ExportOptions& e = options.exportOptions;
  e.stateImages = dialog.StateImagesEdit->currentIndex();
  e.pageBreak = dialog.BreakEdit->isChecked();
  e.customDivider = dialog.DividerEdit->isChecked();
  // Kept even when the custom divider is off, so the text is there again when the user turns it
  // back on.
  e.customDividerText = dialog.DividerTextEdit->text();
  e.numbering = dialog.NumberingEdit->isChecked();
  e.relativeNumbering = dialog.RelativeNumberingEdit->isChecked();
  e.indent = dialog.IndentEdit->isChecked();
  e.indentType = dialog.PlainIndentEdit->currentIndex();
}

void ShowAdvancedExportOptions(QWidget* owner, Options& options) {
  TExportAdvanced dialog(owner);
  FillExportAdvanced(dialog, options);
  // There is no result for the caller, who cannot tell from this call whether the options were
  // stored.
  if (dialog.exec() != kModalCancel) StoreExportAdvanced(dialog, options);
}

}  // namespace Kestrin
