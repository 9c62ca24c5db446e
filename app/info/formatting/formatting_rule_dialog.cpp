/*
 * Works on its own copy of the formatting it is handed, so the caller's object is not altered.
 * Format passes that copy to the formatDialog callback, takes over the formatting that comes back
 * and redraws the sample through UpdatePreview. Scopes are kept in two places that must stay in
 * step: the combo box holds the texts, and each item's data is an index into scopes_. The OK and
 * Cancel buttons both end in done, which closes the criteria editor before the dialog.
 */
#include "info/formatting/formatting_rule_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "api/color.h"
#include "base/ui_texts.h"
#include "commands/character_formatting_dialog.h"
#include "info/search/criteria_frame.h"
#include "interop/core_formatting.h"
#include "panes/inplace_tag_completion.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {
// Longer scope lists scroll.
constexpr int kScopeRows = 12;
}  // namespace

// Leaves result untouched on cancel. On confirmation result gets a clone, which outlives the
// dialog destroyed on return.
bool RunRuleFormattingDialog(const KestrinCore::CharacterFormatting& start, Color defaultText,
                             Color defaultBack, FormattingPtr& result) {
  std::unique_ptr<CharacterFormattingDialog> dialog = CreateCharacterFormattingDialog();
  dialog->SetDefaultTextColor(defaultText);
  dialog->SetDefaultBackgroundColor(defaultBack);
  dialog->SetFormatting(start);
  dialog->HideSuperscriptAndSubscript();
  dialog->AllowClearing();
  if (!dialog->Execute()) return false;
  result.reset(dialog->GetFormatting().Clone());
  return true;
}

TFormattingRuleDialog::TFormattingRuleDialog(QWidget* owner, const ImageList* images,
                                             const KestrinCore::CharacterFormatting& formatting)
    : ModalDialog(owner), formatting_(formatting.Clone()) {
  setObjectName(QStringLiteral("FormattingRuleDialog"));
  SetHelpKeyword(QStringLiteral("formatting-rule-dialog"));
  // Asks for the options on each run instead of once here, so colours changed in the meantime are
  // picked up. Without options the plain window colours stand in.
  formatDialog = [](const KestrinCore::CharacterFormatting& start, FormattingPtr& result) {
    const Options* options = GetOptions();
    const Color text = options != nullptr ? GetTreePaneTextColor(options->GetTreePaneFormatting())
                                          : Color(Color::kWindowText);
    const Color back =
        options != nullptr ? GetThemedWindowColor(options->treePaneColor) : Color(Color::kWindow);
    return RunRuleFormattingDialog(start, text, back, result);
  };
  TitleEdit = new QLineEdit(this);
  TitleEdit->setPlaceholderText(tr("(optional)"));
  ScopeEdit = new QComboBox(this);
  ScopeEdit->setMaxVisibleItems(kScopeRows);
  criteriaFrame_ = new TCriteriaFrame(this, &CreatePopupTagCompleter);
  criteriaFrame_->images = images;
  auto* previewPanel = new QFrame(this);
  previewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  previewPanel->setAutoFillBackground(true);
  previewPanel->setMinimumHeight(48);
  Preview = new QLabel(previewPanel);
  Preview->setAlignment(Qt::AlignCenter);
  // UpdatePreview colours the Window role, which the label fills in only with this flag on.
  Preview->setAutoFillBackground(true);
  auto* previewLayout = new QHBoxLayout(previewPanel);
  previewLayout->addWidget(Preview, 0, Qt::AlignCenter);
  FormatButton = new QPushButton(tr("&Format..."), this);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* grid = new QGridLayout;
  auto* titleLabel = new QLabel(tr("&Title:"), this);
  titleLabel->setBuddy(TitleEdit);
  auto* scopeLabel = new QLabel(tr("&Applies to:"), this);
  scopeLabel->setBuddy(ScopeEdit);
  grid->addWidget(titleLabel, 0, 0);
  grid->addWidget(TitleEdit, 0, 1);
  grid->addWidget(scopeLabel, 1, 0);
  grid->addWidget(ScopeEdit, 1, 1);
  auto* format = new QHBoxLayout;
  format->addWidget(previewPanel, 1);
  format->addWidget(FormatButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(new QLabel(tr("Filter Criteria:"), this));
  layout->addWidget(criteriaFrame_, 1);
  layout->addWidget(new QLabel(tr("Formatting"), this));
  layout->addLayout(format);
  layout->addLayout(buttons);

  connect(FormatButton, &QPushButton::clicked, this, [this] { Format(); });
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // Needs both Preview and formatting_ in place.
  UpdatePreview();
}

TFormattingRuleDialog::~TFormattingRuleDialog() = default;

// Stores the id first, so that size() - 1 is its own index: the third scope gets 2. Qt makes the
// first item added to an empty combo box current, so a scope is selected even before SetScope.
void TFormattingRuleDialog::AddScope(const QString& text, const KestrinCore::Uuid& id) {
  scopes_.emplace_back(id);
  ScopeEdit->addItem(text, static_cast<int>(scopes_.size() - 1));
}

AutoUuid TFormattingRuleDialog::GetScope() const {
  const int index = ScopeEdit->currentIndex();
  // Without this check the missing item data would convert to 0 and yield the first scope.
  if (index < 0) return AutoUuid();
  return scopes_.at(ScopeEdit->itemData(index).toInt());
}

void TFormattingRuleDialog::SetScope(const KestrinCore::Uuid& id) {
  // There is no break, so with matches at items 1 and 2 the selection ends on 2.
  for (int i = 0; i < ScopeEdit->count(); ++i)
    if (scopes_.at(ScopeEdit->itemData(i).toInt()) == id) ScopeEdit->setCurrentIndex(i);
}

bool TFormattingRuleDialog::Format() {
  FormattingPtr edited;
  // A missing callback, a cancelled run and a confirmed run without a result all keep the current
  // formatting. The result goes to a separate pointer because the callback still reads
  // *formatting_ as its start.
  if (!formatDialog || !formatDialog(*formatting_, edited) || !edited) return false;
  formatting_ = std::move(edited);
  UpdatePreview();
  return true;
}

void TFormattingRuleDialog::UpdatePreview() {
  const bool any = formatting_->HasAnyFormatting();
  Preview->setText(LoadResString(any ? Reconst::ConditionalFormattingPreviewText
                                     : Reconst::ConditionalFormattingNoSet));
  // Font, text colour and palette start afresh on each call, so nothing of the previous
  // formatting, such as bold or a background, lingers in the sample.
  QFont font = this->font();
  Color text(Color::kWindowText);
  ApplyCharacterFormatting(*formatting_, font, text);
  Preview->setFont(font);
  QPalette palette = Preview->parentWidget()->palette();
  palette.setColor(QPalette::WindowText, text.ToQColor());
  // A default or empty background colour counts as none, and the label keeps its panel's colour.
  if (formatting_->HasBackgroundColor() && !formatting_->GetBackgroundColor().IsDefault() &&
      !formatting_->GetBackgroundColor().IsEmpty())
    palette.setColor(QPalette::Window, QColor(formatting_->GetBackgroundColor().GetRed(),
                                              formatting_->GetBackgroundColor().GetGreen(),
                                              formatting_->GetBackgroundColor().GetBlue()));
  Preview->setPalette(palette);
}

void TFormattingRuleDialog::done(int result) {
  criteriaFrame_->CloseEditor();
  ModalDialog::done(result);
}

}  // namespace Kestrin
