/*
 * Shows the paste destination as three radio buttons and the separator as a multi-line text. Load
 * and Store both pass the separator through MemoLines, which evens out its line breaks.
 */
#include "options/auto_paste_options_page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

#include "options/option_controls.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Splits a text into lines. For example, "a\r\n\r\nb\r\n" becomes "a", an empty line and "b"; the
// final break ends the last line and does not start another.
QStringList MemoLines(const QString& text) {
  QString normalized = text;
  // The pairs go first, as replacing single '\r' characters first would turn one "\r\n" into two
  // breaks.
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  if (normalized.endsWith(u'\n')) normalized.chop(1);
  // Splitting an empty string would give one empty line, which Store would save as a line break.
  return normalized.isEmpty() ? QStringList() : normalized.split(u'\n');
}

}  // namespace

AutoPasteOptionsView::AutoPasteOptionsView() {
  setObjectName(QStringLiteral("AutoPasteOptions"));
  auto* layout = new QVBoxLayout(this);
  AutoPasteNewDocumentEdit = Named(new QRadioButton(QStringLiteral("Paste as a &new note")),
                                   QStringLiteral("AutoPasteNewDocumentEdit"));
  AutoPasteExistingDocumentEdit =
      Named(new QRadioButton(QStringLiteral("Paste in the &text editor")),
            QStringLiteral("AutoPasteExistingDocumentEdit"));
  AutoPasteAutomaticallyEdit = Named(
      new QRadioButton(QStringLiteral("Select &automatically (depending on which pane is active)")),
      QStringLiteral("AutoPasteAutomaticallyEdit"));
  // Sharing one parent makes the radio buttons exclusive, so Load needs to check just one.
  for (QRadioButton* button :
       {AutoPasteNewDocumentEdit, AutoPasteExistingDocumentEdit, AutoPasteAutomaticallyEdit})
    layout->addWidget(button);
  AutoPasteSeparatorEdit = Named(new QPlainTextEdit, QStringLiteral("AutoPasteSeparatorEdit"));
  auto* label =
      new QLabel(QStringLiteral("Use the following &separator when pasting in the text editor:"));
  label->setBuddy(AutoPasteSeparatorEdit);
  layout->addWidget(label);
  layout->addWidget(AutoPasteSeparatorEdit);
}

AutoPasteOptionsPage::AutoPasteOptionsPage(OptionsPageContext& context)
    : options_(context.options) {}

void AutoPasteOptionsPage::Load() {
  switch (options_.autoPasteDestination) {
    case 1:
      view_->AutoPasteNewDocumentEdit->setChecked(true);
      break;
    case 2:
      view_->AutoPasteExistingDocumentEdit->setChecked(true);
      break;
    // An unknown value such as 7 shows as automatic, and Store then saves it as 0.
    default:
      view_->AutoPasteAutomaticallyEdit->setChecked(true);
      break;
  }
  view_->AutoPasteSeparatorEdit->setPlainText(MemoLines(options_.autoPasteSeparator).join(u'\n'));
}

void AutoPasteOptionsPage::Store() {
  options_.autoPasteDestination = view_->AutoPasteNewDocumentEdit->isChecked()        ? 1
                                  : view_->AutoPasteExistingDocumentEdit->isChecked() ? 2
                                                                                      : 0;
  QString separator;
  for (const QString& line : MemoLines(view_->AutoPasteSeparatorEdit->toPlainText()))
    separator += line + u'\n';
  options_.autoPasteSeparator = separator;
}

}  // namespace Kestrin
