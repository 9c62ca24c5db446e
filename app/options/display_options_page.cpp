/*
 * Lets the user set fonts, backgrounds, tree display and sizes, with two sample panels and a
 * sample search field as a preview. Load takes working copies of the fonts and colours and paints
 * the panels from them. The buttons open choosers that replace a working copy and repaint its
 * panel, and Store writes the copies to the options together with the plain widget values. The
 * fonts are held by pointer and must be set whenever a button or Store uses them.
 */
#include "options/display_options_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "interop/color_utils.h"
#include "options/option_controls.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

// Limits for the sample field only. The spin box offers larger widths, and Store saves its value
// without applying these.
constexpr int kSearchPreviewMin = 100;
constexpr int kSearchPreviewMax = 300;

}  // namespace

DisplayOptionsView::DisplayOptionsView(const BaseDialog& dialog) {
  setObjectName(QStringLiteral("DisplayOptions"));
  auto* layout = new QVBoxLayout(this);
  // Builds one sample panel with its two buttons beside it. The panel is returned, while the
  // buttons come back through the reference parameters, so a single call fills three members of
  // the view.
  auto addPanel = [&](const QString& text, const QString& name, QPushButton*& font,
                      const QString& fontCaption, const QString& fontName, QPushButton*& background,
                      const QString& backgroundCaption, const QString& backgroundName) {
    auto* row = new QHBoxLayout;
    auto* panel = Named(new QLabel(text), name);
    // A label does not paint its own background by default; without this, the colour set by
    // ShowPanelColor would not be seen.
    panel->setAutoFillBackground(true);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(dialog.DipToSize(DIP(40)));
    panel->setAlignment(Qt::AlignCenter);
    font = MakeButton(fontCaption, fontName);
    background = MakeButton(backgroundCaption, backgroundName);
    row->addWidget(panel, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(font);
    side->addWidget(background);
    row->addLayout(side);
    layout->addLayout(row);
    return panel;
  };
  TreePanePanel = addPanel(
      QStringLiteral("Note list heading"), QStringLiteral("TreePanePanel"), TreePaneFontButton,
      QStringLiteral("&Font..."), QStringLiteral("TreePaneFontButton"), TreePaneBackgroundButton,
      QStringLiteral("&Background..."), QStringLiteral("TreePaneBackgroundButton"));
  EditorPanePanel =
      addPanel(QStringLiteral("Note editor text"), QStringLiteral("EditorPanePanel"),
               EditorPaneFontButton, QStringLiteral("F&ont..."),
               QStringLiteral("EditorPaneFontButton"), EditorPaneBackgroundButton,
               QStringLiteral("B&ackground..."), QStringLiteral("EditorPaneBackgroundButton"));
  ShowTreeLinesEdit =
      AddCheck(layout, QStringLiteral("Show tree &lines"), QStringLiteral("ShowTreeLinesEdit"));
  ShowTreeGridEdit =
      AddCheck(layout, QStringLiteral("Show tree &grid"), QStringLiteral("ShowTreeGridEdit"));
  ShowTreeHintsEdit = AddCheck(layout, QStringLiteral("Show &empty attribute prompts"),
                               QStringLiteral("ShowTreeHintsEdit"));
  auto* search = new QGroupBox(QStringLiteral("Search field size"));
  auto* searchLayout = new QHBoxLayout(search);
  SearchFieldWidthEdit = MakeSpin(QStringLiteral("SearchFieldWidthEdit"), 100, 1800, 10);
  SearchPreviewEdit =
      Named(new QLineEdit(QStringLiteral("Search Preview")), QStringLiteral("SearchPreviewEdit"));
  // The field only demonstrates a width, so it takes no input.
  SearchPreviewEdit->setEnabled(false);
  searchLayout->addWidget(NewFieldLabel(QStringLiteral("Size:"), SearchFieldWidthEdit));
  searchLayout->addWidget(SearchFieldWidthEdit);
  searchLayout->addWidget(SearchPreviewEdit);
  searchLayout->addStretch();
  layout->addWidget(search);
  auto* entry = new QGroupBox(QStringLiteral("Entry form size"));
  auto* entryLayout = new QHBoxLayout(entry);
  MaxFormHeightInRowsEdit = MakeSpin(QStringLiteral("MaxFormHeightInRowsEdit"), 1, 99);
  entryLayout->addWidget(
      NewFieldLabel(QStringLiteral("Maximum height in rows:"), MaxFormHeightInRowsEdit));
  entryLayout->addWidget(MaxFormHeightInRowsEdit);
  entryLayout->addStretch();
  layout->addWidget(entry);
  layout->addStretch();
}

// The dialog goes to the base class because the view's constructor needs it to convert lengths.
// Cloning the fonts here means that the working copies are set even before Load runs, and that
// they are separate from the formatting in the options.
DisplayOptionsPage::DisplayOptionsPage(OptionsPageContext& context)
    : OptionsPageOf(context.dialog),
      context_(context),
      treePaneFont_(context.options.GetTreePaneFormatting().Clone()),
      editorPaneFont_(context.options.GetNoteEditorFormatting().Clone()) {
  // Labels have no double-click signal, so the page watches the panel's events.
  view_->TreePanePanel->installEventFilter(this);
  QObject::connect(view_->TreePaneFontButton, &QPushButton::clicked, this,
                   [this] { TreePaneFontButtonClick(); });
  QObject::connect(view_->TreePaneBackgroundButton, &QPushButton::clicked, this,
                   [this] { TreePaneBackgroundButtonClick(); });
  QObject::connect(view_->EditorPaneFontButton, &QPushButton::clicked, this,
                   [this] { EditorPaneFontButtonClick(); });
  QObject::connect(view_->EditorPaneBackgroundButton, &QPushButton::clicked, this,
                   [this] { EditorPaneBackgroundButtonClick(); });
  for (QSpinBox* spin : {view_->SearchFieldWidthEdit, view_->MaxFormHeightInRowsEdit})
    QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { UpdateSearchPreview(); });
}

void DisplayOptionsPage::Load() {
  const Options& options = context_.options;
  // Replaces the clones made by the constructor with freshly built character formatting, so
  // loading again drops font choices that were not stored.
  treePaneFont_ = BuildTreePaneCharacterFormatting(options.GetTreePaneFormatting());
  editorPaneFont_ = BuildNoteEditorCharacterFormatting(options.GetNoteEditorFormatting());
  treePaneColor_ = options.treePaneColor;
  editorPaneColor_ = options.GetEditorPaneColor();
  ShowPanelFont(view_->TreePanePanel, *treePaneFont_);
  ShowPanelFont(view_->EditorPanePanel, *editorPaneFont_);
  ShowPanelColor(view_->TreePanePanel, treePaneColor_);
  ShowPanelColor(view_->EditorPanePanel, editorPaneColor_);
  view_->ShowTreeLinesEdit->setChecked(options.GetShowTreeLines());
  view_->ShowTreeGridEdit->setChecked(options.GetShowTreeGrid());
  view_->ShowTreeHintsEdit->setChecked(options.showTreeHints);
  view_->SearchFieldWidthEdit->setValue(options.searchFieldWidth.Value());
  view_->MaxFormHeightInRowsEdit->setValue(options.GetMaxFormHeightInRows());
  // Called directly because setValue emits no signal when the value stays the same, and the sample
  // field would then keep its initial width.
  UpdateSearchPreview();
}

void DisplayOptionsPage::Store() {
  Options& options = context_.options;
  // Fonts and colours come from the working copies, not from the panels, whose palettes hold
  // substitutes where a colour is unset.
  options.SetTreePaneFormatting(*treePaneFont_);
  options.treePaneColor = treePaneColor_;
  options.SetNoteEditorFormatting(*editorPaneFont_);
  options.SetEditorPaneColor(editorPaneColor_);
  options.SetShowTreeLines(view_->ShowTreeLinesEdit->isChecked());
  options.SetShowTreeGrid(view_->ShowTreeGridEdit->isChecked());
  options.showTreeHints = view_->ShowTreeHintsEdit->isChecked();
  // The spin box holds density-independent units, so its number is wrapped as DIP and not
  // converted to pixels.
  options.searchFieldWidth = DIP(view_->SearchFieldWidthEdit->value());
  options.SetMaxFormHeightInRows(view_->MaxFormHeightInRowsEdit->value());
}

// Clamps first and converts to the dialog's density afterwards, so the limits hold in
// density-independent units. A value of 250 is shown as 250, while 1800 is shown as 300.
void DisplayOptionsPage::UpdateSearchPreview() {
  const int width =
      std::clamp(view_->SearchFieldWidthEdit->value(), kSearchPreviewMin, kSearchPreviewMax);
  view_->SearchPreviewEdit->setFixedWidth(context_.dialog.DipToSize(DIP(width)));
}

void DisplayOptionsPage::ShowPanelFont(QLabel* panel,
                                       const KestrinCore::CharacterFormatting& formatting) {
  // The panel's present font is handed in as the base for the conversion.
  const QFont font = ToFont(formatting, panel->font());
  panel->setFont(font);
  // Changes are made on a copy that is set back afterwards. This method touches only the text role
  // and ShowPanelColor only the background role, so neither undoes the other.
  QPalette palette = panel->palette();
  const Color text =
      formatting.HasColor() ? FromCoreColor(formatting.GetColor()) : Color(Color::kNone);
  // Formatting without a colour, or with the "none" colour, is drawn in the window text colour.
  palette.setColor(QPalette::WindowText,
                   text.IsNone() ? Color(Color::kWindowText).ToQColor() : text.ToQColor());
  panel->setPalette(palette);
}

void DisplayOptionsPage::ShowPanelColor(QLabel* panel, Color color) {
  QPalette palette = panel->palette();
  // "None" is drawn as the window colour, and if that gives no valid QColor, the palette's Base
  // colour is used. The stored value stays "none".
  const QColor shown = color.IsNone() ? Color(Color::kWindow).ToQColor() : color.ToQColor();
  palette.setColor(QPalette::Window, shown.isValid() ? shown : palette.color(QPalette::Base));
  panel->setPalette(palette);
}

// Opens the font chooser on a working copy and replaces that copy only on a real change. A refused
// dialog, a null result or an equal result leaves both the copy and the panel untouched.
void DisplayOptionsPage::ChooseFont(FormattingPtr& workingCopy, QLabel* panel) {
  FormattingPtr result;
  if (!context_.choosers.ChooseCharacterFormatting(&context_.dialog, *workingCopy,
                                                   Color(Color::kWindowText), result) ||
      !result)
    return;
  if (result->Equals(*workingCopy)) return;
  // The result is moved from here on empty, so the panel is drawn from workingCopy.
  workingCopy = std::move(result);
  ShowPanelFont(panel, *workingCopy);
}

void DisplayOptionsPage::ChoosePanelColor(QLabel* panel, Color& color) {
  // The chooser writes to a separate variable, so cancelling cannot alter the member that color
  // refers to.
  Color chosen = color;
  if (!context_.choosers.ChooseColor(&context_.dialog, color, chosen)) return;
  color = chosen;
  ShowPanelColor(panel, color);
}

// Reached from the button and from a double click on the panel, so both edit the same working
// copy.
void DisplayOptionsPage::TreePaneFontButtonClick() {
  ChooseFont(treePaneFont_, view_->TreePanePanel);
}
void DisplayOptionsPage::EditorPaneFontButtonClick() {
  ChooseFont(editorPaneFont_, view_->EditorPanePanel);
}
void DisplayOptionsPage::TreePaneBackgroundButtonClick() {
  ChoosePanelColor(view_->TreePanePanel, treePaneColor_);
}
void DisplayOptionsPage::EditorPaneBackgroundButtonClick() {
  ChoosePanelColor(view_->EditorPanePanel, editorPaneColor_);
}

bool DisplayOptionsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->TreePanePanel && event->type() == QEvent::MouseButtonDblClick) {
    TreePaneFontButtonClick();
    // The double click is used up here; other events go on to the base class.
    return true;
  }
  return OptionsPage::eventFilter(watched, event);
}

}  // namespace Kestrin
