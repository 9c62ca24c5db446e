/*
 * Offers the clipboard's formats in a list and reports which one to paste. GetPasteSpecialEntries
 * turns the clipboard's content into entries, the form shows one row for each, and GetFormat maps
 * the current row back to its format. Rows and entries_ share their indexes, so the list must be
 * neither sorted nor changed on its own.
 */
#include "commands/paste_special_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "widgets/accessible_names.h"

namespace Kestrin {
namespace {

// RTF goes by several MIME names, depending on the program that copied it; one of them is enough.
bool HasRtf(const QMimeData* content) {
  return content->hasFormat(QStringLiteral("text/rtf")) ||
         content->hasFormat(QStringLiteral("application/rtf")) ||
         content->hasFormat(QStringLiteral("text/richtext"));
}

}  // namespace

// The order here is the order in the list, and the first entry becomes the preselected one.
// Content with text/plain and text/html gives plain text, then HTML; null content gives no
// entries.
std::vector<PasteSpecialEntry> GetPasteSpecialEntries(const QMimeData* content) {
  std::vector<PasteSpecialEntry> entries;
  if (content == nullptr) return entries;
  if (content->hasText())
    entries.push_back({LoadResString(Reconst::PasteSpecialUnformattedTextFormat),
                       LoadResString(Reconst::PasteSpecialUnformattedTextResult),
                       PasteFormat::kPlainText});
  if (HasRtf(content))
    entries.push_back({LoadResString(Reconst::PasteSpecialRtfFormat),
                       LoadResString(Reconst::PasteSpecialRtfResult), PasteFormat::kRtf});
  // One image is offered twice, as two formats the user can choose between.
  if (content->hasImage()) {
    entries.push_back({LoadResString(Reconst::PasteSpecialDibFormat),
                       LoadResString(Reconst::PasteSpecialDibResult), PasteFormat::kDib});
    entries.push_back({LoadResString(Reconst::PasteSpecialBitmapFormat),
                       LoadResString(Reconst::PasteSpecialBitmapResult), PasteFormat::kBitmap});
  }
  if (content->hasHtml())
    entries.push_back({LoadResString(Reconst::PasteSpecialHtmlFormat),
                       LoadResString(Reconst::PasteSpecialHtmlResult), PasteFormat::kHtml});
  return entries;
}

TPasteSpecialDialog::TPasteSpecialDialog(QWidget* owner, std::vector<PasteSpecialEntry> entries)
    : ModalDialog(owner), entries_(std::move(entries)) {
  setObjectName(QStringLiteral("PasteSpecial"));
  setWindowTitle(tr("Paste Special"));
  FormatsList = new QListWidget(this);
  // Reads the member, because the parameter has already been moved from.
  for (const PasteSpecialEntry& entry : entries_) FormatsList->addItem(entry.name);
  ResultLabel = new QLabel(this);
  ResultLabel->setWordWrap(true);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewFieldLabel(tr("&As:"), FormatsList, this));
  layout->addWidget(FormatsList);
  layout->addWidget(ResultLabel);
  layout->addLayout(buttons);
  // Row -1 means that nothing is selected: OK is disabled and the description emptied, and
  // entries_ is not indexed.
  connect(FormatsList, &QListWidget::currentRowChanged, this, [this](int row) {
    OkButton->setEnabled(row >= 0);
    ResultLabel->setText(row >= 0 ? tr("Inserts the contents of the clipboard as %1.")
                                        .arg(entries_[static_cast<size_t>(row)].result)
                                  : QString());
  });
  connect(FormatsList, &QListWidget::itemDoubleClicked, this, [this] { done(kModalOk); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // Runs before the first row is selected, whose signal enables OK again; the other way round OK
  // would stay disabled. Without entries it remains so.
  OkButton->setEnabled(false);
  if (!entries_.empty()) FormatsList->setCurrentRow(0);
}

// The row stays selected after Cancel too, so the caller has to check the form's result before
// using the format.
PasteFormat TPasteSpecialDialog::GetFormat() const {
  const int row = FormatsList->currentRow();
  return row >= 0 ? entries_[static_cast<size_t>(row)].format : PasteFormat::kNone;
}

}  // namespace Kestrin
