/*
 * Runs the font dialog on a private clone of a formatting record. The form's constructor builds
 * the controls, fills them from the clone, applies the options and only then connects the signals,
 * so loading sets off no handlers. From there each edit, pick or click updates the form's state
 * and redraws the preview, while the clone stays as loaded until OK writes the controls back into
 * it. An unset property is carried by an empty box, a grayed check box or an unset flag beside a
 * colour, and saving leaves it alone unless clearing is allowed. The implementation class at the
 * end gathers record, default colours and options, opens a new form for each run and takes over
 * its result on OK.
 */
#include "commands/character_formatting_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "api/color.h"
#include "api/core_values.h"
#include "api/formatting.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "interop/color_utils.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "settings/options.h"
#include "widgets/fixed_palette_color_gallery.h"

namespace Kestrin {
namespace {

// Wide enough for the family names, the font column taking twice the room of the others.
constexpr int kFormWidth = 520;
constexpr int kFontColumnStretch = 2;
constexpr int kFormHeight = 450;
constexpr double kScriptScale = 0.7;
// Red sits in the low byte of these values, so 0x00FFFF is full red plus full green.
constexpr uint32_t kHighlightDefault = 0x00FFFF;  // yellow
const char* const kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                              "20", "22", "24", "26", "28", "36", "48", "72"};

using Formatting = KestrinCore::CharacterFormatting;

// Default colours and those equal to the default show as automatic.
Color ToDialogColor(const KestrinCore::Color& color, Color defaultColor) {
  // Color::kNone stands for automatic throughout the form; whether the property is set at all is
  // kept in a separate flag.
  if (color.IsDefault()) return Color(Color::kNone);
  const Color value = ToVclColor(color);
  // Both sides go through ToRgb because the default may be a named colour such as kWindowText.
  // With a black default, a record holding explicit black also opens as automatic, and SaveColor
  // then stores the default colour instead of black.
  if (value.ToRgb() == defaultColor.ToRgb()) return Color(Color::kNone);
  return value;
}

// The third, grayed state means the property is unset. Because the box is tristate, the user can
// click back to it, and SaveEffect then leaves the property as it was loaded.
QCheckBox* EffectBox(const QString& caption, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setTristate(true);
  box->setCheckState(Qt::PartiallyChecked);
  return box;
}

// Unset keeps the designed grayed state.
void LoadEffect(QCheckBox* box, const KestrinCore::Nullable<bool>& value) {
  if (!value.IsNull()) box->setCheckState(value.GetValue() ? Qt::Checked : Qt::Unchecked);
}

// The setter comes in as a member pointer so that one rule serves the four effects. A disabled box
// is skipped because the constructor unchecks it for display, and writing that state would
// overwrite the record's real value with false.
void SaveEffect(const QCheckBox* box, Formatting& formatting,
                void (Formatting::*set)(const KestrinCore::Nullable<bool>&)) {
  if (box->isEnabled() && box->checkState() != Qt::PartiallyChecked)
    (formatting.*set)(box->checkState() == Qt::Checked);
}

QIcon ColorIcon(Color color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(color.ToQColor());
  return QIcon(pixmap);
}

}  // namespace

// The order of the steps matters: controls, galleries, loading, options, connections, preview.
// Loading needs the galleries, the options override what was loaded, and connecting last keeps
// setText and setCheckState from running the handlers on a half-built form.
TCharacterFormattingDlg::TCharacterFormattingDlg(QWidget* owner, Color defaultTextColor,
                                                 Color defaultBackgroundColor,
                                                 const Formatting& formatting,
                                                 const CharacterDialogOptions& options)
    : ModalDialog(owner),
      formatting_(formatting.Clone()),
      clearingAllowed_(options.clearingAllowed),
      defaultTextColor_(defaultTextColor),
      defaultBackgroundColor_(defaultBackgroundColor) {
  setObjectName(QStringLiteral("CharacterFormattingDlg"));
  setWindowTitle(tr("Font"));
  SetHelpKeyword(QStringLiteral("font-dialog"));
  resize(DipToSize(DIP(kFormWidth)), DipToSize(DIP(kFormHeight)));

  FontNameEdit = new QLineEdit(this);
  FontNameListEdit = new QListWidget(this);
  FontStyleLabel = new QLabel(tr("Font st&yle:"), this);
  FontStyleEdit = new QLineEdit(this);
  FontStyleListEdit = new QListWidget(this);
  SizeEdit = new QLineEdit(this);
  SizeListEdit = new QListWidget(this);
  // These are suggestions; the box over the list accepts whole numbers from kMinimumSize to
  // kMaximumSize.
  for (const char* size : kSizes) SizeListEdit->addItem(QString::fromLatin1(size));
  FontColorEdit = new QToolButton(this);
  FontColorEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The button has no action of its own, so a click anywhere on it opens the gallery menu.
  FontColorEdit->setPopupMode(QToolButton::InstantPopup);
  HighlightColorLabel = new QLabel(tr("&Highlight color:"), this);
  HighlightColorEdit = new QToolButton(this);
  HighlightColorEdit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  HighlightColorEdit->setPopupMode(QToolButton::InstantPopup);
  EffectsLabel = new QLabel(tr("Effects"), this);
  StrikeoutEdit = EffectBox(tr("Stri&keout"), this);
  UnderlineEdit = EffectBox(tr("&Underline"), this);
  SuperscriptEdit = EffectBox(tr("Su&perscript"), this);
  SubscriptEdit = EffectBox(tr("Su&bscript"), this);
  PreviewTextLabel = new QLabel(this);
  PreviewTextLabel->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint the palette's Window colour, and the highlight set by
  // UpdatePreview would not show.
  PreviewTextLabel->setAutoFillBackground(true);
  PreviewTextLabel->setFrameShape(QFrame::Box);
  PreviewTextLabel->setMinimumHeight(57);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(tr("Cancel"), this);

  auto* grid = new QGridLayout;
  auto* fontLabel = new QLabel(tr("&Font:"), this);
  fontLabel->setBuddy(FontNameEdit);
  FontStyleLabel->setBuddy(FontStyleEdit);
  auto* sizeLabel = new QLabel(tr("&Size:"), this);
  sizeLabel->setBuddy(SizeEdit);
  grid->addWidget(fontLabel, 0, 0);
  grid->addWidget(FontStyleLabel, 0, 1);
  grid->addWidget(sizeLabel, 0, 2);
  grid->addWidget(FontNameEdit, 1, 0);
  grid->addWidget(FontStyleEdit, 1, 1);
  grid->addWidget(SizeEdit, 1, 2);
  // Each list offers the choices of the box over it, under the box's label.
  FontNameListEdit->setAccessibleName(tr("Font"));
  FontStyleListEdit->setAccessibleName(tr("Font style"));
  SizeListEdit->setAccessibleName(tr("Size"));
  grid->addWidget(FontNameListEdit, 2, 0);
  grid->addWidget(FontStyleListEdit, 2, 1);
  grid->addWidget(SizeListEdit, 2, 2);
  grid->setColumnStretch(0, kFontColumnStretch);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(2, 1);
  auto* fontColorLabel = new QLabel(tr("Font &color:"), this);
  fontColorLabel->setBuddy(FontColorEdit);
  HighlightColorLabel->setBuddy(HighlightColorEdit);
  grid->addWidget(fontColorLabel, 3, 0);
  grid->addWidget(HighlightColorLabel, 3, 1);
  grid->addWidget(FontColorEdit, 4, 0);
  grid->addWidget(HighlightColorEdit, 4, 1);
  auto* effects = new QGridLayout;
  effects->addWidget(EffectsLabel, 0, 0);
  effects->addWidget(StrikeoutEdit, 1, 0);
  effects->addWidget(UnderlineEdit, 2, 0);
  effects->addWidget(SuperscriptEdit, 1, 1);
  effects->addWidget(SubscriptEdit, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(effects);
  layout->addWidget(new QLabel(tr("Preview:"), this));
  layout->addWidget(PreviewTextLabel);
  layout->addLayout(buttons);

  Options* settings = GetOptions();
  // Both galleries get the same pointer, so they share one list of custom colours that lives in
  // the options. Without options the pointer is null.
  QStringList* customColors = settings != nullptr ? &settings->colorPickerCustomColors : nullptr;
  fontColorMenu_ = new QMenu(this);
  fontGallery_ = CreateFixedPaletteColorGallery(
      fontColorMenu_, customColors, LoadResString(Reconst::AutomaticColorCaption),
      [this](TFixedPaletteColorGalleryItem&, Color color) { FontColorPicked(color); });
  fontGallery_->SetAutomaticColor(defaultTextColor_);
  SetDefaultColor(fontGallery_, defaultTextColor_);
  FontColorEdit->setMenu(fontColorMenu_);
  highlightColorMenu_ = new QMenu(this);
  highlightGallery_ = CreateFixedPaletteColorGallery(
      highlightColorMenu_, customColors, LoadResString(Reconst::NoColorCaption),
      [this](TFixedPaletteColorGalleryItem&, Color color) { HighlightColorPicked(color); });
  highlightGallery_->SetAutomaticColor(defaultBackgroundColor_);
  // The highlight gallery's default colour is yellow while its automatic colour is the page
  // background, so the two calls take different values here, unlike for the font colour.
  SetDefaultColor(highlightGallery_, Color(kHighlightDefault));
  HighlightColorEdit->setMenu(highlightColorMenu_);

  FontNameListEdit->addItems(QFontDatabase::families());
  // The captions double as keys: loading, preview and saving recognise a style by comparing the
  // box's text with these same resource strings.
  FontStyleListEdit->addItems(
      {LoadResString(Reconst::FontRegularStyle), LoadResString(Reconst::FontItalicStyle),
       LoadResString(Reconst::FontBoldStyle), LoadResString(Reconst::FontBoldItalicStyle)});

  // Must follow the creation of the galleries, since it ends up passing both pointers to
  // SetGalleryColor.
  LoadFromFormatting();

  // The loaded style stays visible but grayed. SaveToFormatting checks the edit's enabled state,
  // so bold and italic keep their values.
  if (options.fontStyleDisabled) {
    FontStyleLabel->setEnabled(false);
    FontStyleEdit->setEnabled(false);
    FontStyleListEdit->setEnabled(false);
  }
  if (options.highlightHidden) {
    HighlightColorLabel->hide();
    HighlightColorEdit->hide();
  }
  // Runs after loading so that the unchecked state wins over the record's. Strikeout and underline
  // then show and preview as off, yet stay unchanged in the record because SaveEffect skips
  // disabled boxes. The script boxes are hidden but still enabled, so they write back the state
  // they were loaded with.
  if (options.effectsDisabled) {
    EffectsLabel->setEnabled(false);
    StrikeoutEdit->setEnabled(false);
    StrikeoutEdit->setCheckState(Qt::Unchecked);
    UnderlineEdit->setEnabled(false);
    UnderlineEdit->setCheckState(Qt::Unchecked);
    SuperscriptEdit->hide();
    SubscriptEdit->hide();
  } else if (options.superscriptAndSubscriptHidden) {
    SuperscriptEdit->hide();
    SubscriptEdit->hide();
  }

  const std::pair<QLineEdit*, QListWidget*> pairs[] = {{FontNameEdit, FontNameListEdit},
                                                       {FontStyleEdit, FontStyleListEdit},
                                                       {SizeEdit, SizeListEdit}};
  for (const auto& [edit, list] : pairs) {
    // textChanged also fires for setText, which is why ListClicked raises syncing_ around its own
    // write. The captures are spelled out because structured bindings cannot be captured by plain
    // name before C++20.
    connect(edit, &QLineEdit::textChanged, this, [this, edit = edit, list = list] {
      if (syncing_) return;
      SyncListWithEdit(edit, list);
      UpdatePreview();
    });
    // itemClicked comes from the mouse and not from setCurrentRow, so the selection made by
    // SyncListWithEdit does not loop back into ListClicked.
    connect(list, &QListWidget::itemClicked, this,
            [this, edit = edit, list = list] { ListClicked(edit, list); });
  }
  connect(SuperscriptEdit, &QCheckBox::stateChanged, this, [this](int state) {
    // Checking one script unchecks the other, but a grayed box is left alone so that an unset
    // property is not turned into false. The nested signal arrives with Unchecked, fails this test
    // and ends the recursion after one step.
    if (state == Qt::Checked && SubscriptEdit->checkState() != Qt::PartiallyChecked)
      SubscriptEdit->setCheckState(Qt::Unchecked);
    UpdatePreview();
  });
  connect(SubscriptEdit, &QCheckBox::stateChanged, this, [this](int state) {
    // The same exclusion the other way round; the two handlers must stay mirror images.
    if (state == Qt::Checked && SuperscriptEdit->checkState() != Qt::PartiallyChecked)
      SuperscriptEdit->setCheckState(Qt::Unchecked);
    UpdatePreview();
  });
  connect(StrikeoutEdit, &QCheckBox::stateChanged, this, [this] { UpdatePreview(); });
  connect(UnderlineEdit, &QCheckBox::stateChanged, this, [this] { UpdatePreview(); });
  connect(OkButton, &QPushButton::clicked, this, [this] {
    // Saving comes before done, because Execute reads the form's record as soon as exec returns.
    SaveToFormatting();
    done(kModalOk);
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
  // Nothing was connected while the form was loaded, so this call draws the first preview.
  UpdatePreview();
}

TCharacterFormattingDlg::~TCharacterFormattingDlg() = default;

// Fills the controls for the properties that are set and leaves the others in their initial empty
// or grayed state. The Has checks guard GetValue against null values.
void TCharacterFormattingDlg::LoadFromFormatting() {
  const Formatting& f = *formatting_;
  if (f.HasFontName()) FontNameEdit->setText(ToUnicodeString(f.GetFontName()));
  if (f.HasFontSize()) SizeEdit->setText(QString::number(f.GetFontSize().GetValue()));
  // An empty colour cannot be shown: it opens as unset.
  fontColorUnset_ = !f.HasColor() || f.GetColor().IsEmpty();
  // Kept apart from the unset flag, since kNone alone cannot tell automatic from unset: the former
  // shows its caption on the button, the latter shows nothing.
  if (!fontColorUnset_) fontColor_ = ToDialogColor(f.GetColor(), defaultTextColor_);
  highlightColorUnset_ = !f.HasBackgroundColor() || f.GetBackgroundColor().IsEmpty();
  if (!highlightColorUnset_)
    highlightColor_ = ToDialogColor(f.GetBackgroundColor(), defaultBackgroundColor_);
  UpdateColorEdits();
  // Unset counts as not true here, so a record with italic set and bold unset shows the italic
  // style, and saving it then writes bold as false. The regular style needs both properties set:
  // bold false with italic unset leaves the box empty, and saving without clearing keeps both as
  // they were.
  const bool bold = f.HasBold() && f.GetBold().GetValue();
  const bool italic = f.HasItalic() && f.GetItalic().GetValue();
  if (bold && italic) {
    FontStyleEdit->setText(LoadResString(Reconst::FontBoldItalicStyle));
  } else if (bold) {
    FontStyleEdit->setText(LoadResString(Reconst::FontBoldStyle));
  } else if (italic) {
    FontStyleEdit->setText(LoadResString(Reconst::FontItalicStyle));
  } else if (f.HasBold() && f.HasItalic()) {
    FontStyleEdit->setText(LoadResString(Reconst::FontRegularStyle));
  }
  LoadEffect(StrikeoutEdit, f.GetStrikeout());
  LoadEffect(SuperscriptEdit, f.GetSuperscript());
  LoadEffect(SubscriptEdit, f.GetSubscript());
  LoadEffect(UnderlineEdit, f.GetUnderline());
}

// Redraws both buttons and both gallery marks from the colour members and their flags, so it must
// run after each change to them.
void TCharacterFormattingDlg::UpdateColorEdits() {
  struct Edit {
    QToolButton* edit;
    Color color;
    bool unset;
    QString caption;
    TFixedPaletteColorGalleryItem* gallery;
  };
  const Edit edits[] = {{FontColorEdit, fontColor_, fontColorUnset_,
                         LoadResString(Reconst::AutomaticColorCaption), fontGallery_},
                        {HighlightColorEdit, highlightColor_, highlightColorUnset_,
                         LoadResString(Reconst::NoColorCaption), highlightGallery_}};
  for (const Edit& e : edits) {
    if (e.unset || e.color.IsNone()) {
      e.edit->setIcon(QIcon());
      e.edit->setText(e.unset ? QString() : e.caption);
    } else {
      e.edit->setIcon(ColorIcon(e.color));
      // Shows the hex name in red, green, blue order: Color(0x0000FF) reads #FF0000.
      e.edit->setText(e.color.ToQColor().name().toUpper());
    }
    SetGalleryColor(e.gallery, e.color, e.unset);
  }
}

void TCharacterFormattingDlg::FontColorPicked(Color color) {
  // A pick always makes the property set, even when the colour is kNone. That case shows the
  // automatic caption and is saved as the default colour, or removed when clearing is allowed.
  fontColor_ = color;
  fontColorUnset_ = false;
  UpdateColorEdits();
  UpdatePreview();
}

void TCharacterFormattingDlg::HighlightColorPicked(Color color) {
  highlightColor_ = color;
  highlightColorUnset_ = false;
  UpdateColorEdits();
  UpdatePreview();
}

// Looks first for an item equal to the text, ignoring case, and selects it. Failing that, it
// scrolls to the first item that starts with the text but selects nothing. In the size list,
// typing 12 selects that row, while typing 1 merely brings 10 to the top.
void TCharacterFormattingDlg::SyncListWithEdit(QLineEdit* edit, QListWidget* list) {
  const QString text = edit->text();
  list->clearSelection();
  // clearSelection drops the highlight but not the current item, which would otherwise still point
  // at the previous match.
  list->setCurrentItem(nullptr);
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
      list->setCurrentRow(i);
      list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
      return;
    }
  }
  // An empty text is a prefix of every item and would scroll the list back to its start.
  if (text.isEmpty()) return;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
      list->scrollToItem(list->item(i), QAbstractItemView::PositionAtTop);
      return;
    }
  }
}

void TCharacterFormattingDlg::ListClicked(QLineEdit* edit, QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  if (item == nullptr) return;
  // Keeps the textChanged handler from running SyncListWithEdit, which would scroll the clicked
  // row to the top under the mouse. The handler's preview update is skipped with it, hence the
  // call below.
  syncing_ = true;
  edit->setText(item->text());
  syncing_ = false;
  UpdatePreview();
}

// Works from the controls and colour members alone and never touches the record, so it may run at
// any time after loading.
void TCharacterFormattingDlg::UpdatePreview() {
  const bool script =
      SuperscriptEdit->checkState() == Qt::Checked || SubscriptEdit->checkState() == Qt::Checked;
  QFont font = PreviewTextLabel->font();
  const QString name = FontNameEdit->text();
  if (!name.isEmpty()) font.setFamily(name);
  PreviewTextLabel->setText(name.isEmpty() ? LoadResString(Reconst::BlankFontPreview) : name);
  bool parsed = false;
  // toInt rejects fractions and stray text, so 12.5 falls back to kPreviewFallbackSize just as 0
  // and 1000 do.
  int size = SizeEdit->text().toInt(&parsed);
  if (!parsed || size < kMinimumSize || size > kMaximumSize) size = kPreviewFallbackSize;
  // Size 9 gives 6.3 and is cut to 6. Size 1 would be cut to 0, which is no valid point size, so
  // the result is held at 1 or more.
  if (script) size = std::max(static_cast<int>(std::trunc(size * kScriptScale)), 1);
  previewSize_ = size;
  font.setPointSize(size);
  const QString style = FontStyleEdit->text();
  // The combined style has a caption of its own, so it must switch on both flags below. Text that
  // equals none of the captions previews as regular.
  const bool boldItalic = style == LoadResString(Reconst::FontBoldItalicStyle);
  font.setBold(boldItalic || style == LoadResString(Reconst::FontBoldStyle));
  font.setItalic(boldItalic || style == LoadResString(Reconst::FontItalicStyle));
  font.setStrikeOut(StrikeoutEdit->checkState() == Qt::Checked);
  font.setUnderline(UnderlineEdit->checkState() == Qt::Checked);
  PreviewTextLabel->setFont(font);
  // Unset and automatic look the same in the preview: both take the default colour.
  previewText_ = fontColorUnset_ || fontColor_.IsNone() ? defaultTextColor_ : fontColor_;
  previewBack_ =
      highlightColorUnset_ || highlightColor_.IsNone() ? defaultBackgroundColor_ : highlightColor_;
  QPalette palette = PreviewTextLabel->palette();
  palette.setColor(QPalette::WindowText, previewText_.ToQColor());
  palette.setColor(QPalette::Window, previewBack_.ToQColor());
  PreviewTextLabel->setPalette(palette);
  // The text is centred, so extra room above pushes a subscript down and extra room below pushes a
  // superscript up.
  PreviewTextLabel->setContentsMargins(0, SubscriptEdit->checkState() == Qt::Checked ? 10 : 0, 0,
                                       SuperscriptEdit->checkState() == Qt::Checked ? 10 : 0);
}

// Stores one colour by its state. With clearing allowed, unset and automatic both remove the
// property. Otherwise unset leaves the record alone and automatic stores the default colour. A
// real colour is stored in either mode.
void TCharacterFormattingDlg::SaveColor(Color color, bool unset, bool isBackground) {
  Formatting& f = *formatting_;
  if (clearingAllowed_ && (unset || color.IsNone())) {
    isBackground ? f.ClearBackgroundColor() : f.ClearColor();
    return;
  }
  if (unset) return;
  if (color.IsNone()) {
    isBackground ? f.SetBackgroundColor(*GetDefaultColor()) : f.SetColor(*GetDefaultColor());
  } else {
    const auto core = ToCoreColor(color);
    isBackground ? f.SetBackgroundColor(*core) : f.SetColor(*core);
  }
}

// Writes the controls into the form's own clone; the caller's record is not involved. Without
// clearing, a field that is empty or not usable keeps the loaded value.
void TCharacterFormattingDlg::SaveToFormatting() {
  Formatting& f = *formatting_;
  const QString name = FontNameEdit->text();
  if (clearingAllowed_ && IsBlank(name)) {
    f.ClearFontName();
  } else if (!IsBlank(name)) {
    f.SetFontName(*ToCoreString(name));
  }
  bool parsed = false;
  const int size = SizeEdit->text().toInt(&parsed);
  // The upper limit of 999 also guarantees that the cast to int16_t loses nothing. With clearing
  // allowed, text outside the range, such as 1000, removes the size just as an empty box does.
  if (parsed && size >= kMinimumSize && size <= kMaximumSize) {
    f.SetFontSize(static_cast<int16_t>(size));
  } else if (clearingAllowed_) {
    f.ClearFontSize();
  }
  SaveColor(fontColor_, fontColorUnset_, false);
  // isHidden reports an explicit hide, whereas isVisible would also be false on a form that has
  // not been shown, and the highlight would then be lost when saving such a form.
  if (!HighlightColorEdit->isHidden()) SaveColor(highlightColor_, highlightColorUnset_, true);
  if (FontStyleEdit->isEnabled()) {
    const QString style = FontStyleEdit->text();
    // Bold and italic are written as a pair, so choosing a style also sets the property that was
    // unset before.
    if (style == LoadResString(Reconst::FontBoldItalicStyle)) {
      f.SetBold(true);
      f.SetItalic(true);
    } else if (style == LoadResString(Reconst::FontBoldStyle)) {
      f.SetBold(true);
      f.SetItalic(false);
    } else if (style == LoadResString(Reconst::FontItalicStyle)) {
      f.SetBold(false);
      f.SetItalic(true);
    } else if (style == LoadResString(Reconst::FontRegularStyle)) {
      f.SetBold(false);
      f.SetItalic(false);
    } else if (clearingAllowed_) {
      f.ClearBold();
      f.ClearItalic();
    }
  }
  // Effects have no clearing branch: a grayed box leaves its property as loaded even when clearing
  // is allowed.
  SaveEffect(StrikeoutEdit, f, &Formatting::SetStrikeout);
  SaveEffect(SubscriptEdit, f, &Formatting::SetSubscript);
  SaveEffect(SuperscriptEdit, f, &Formatting::SetSuperscript);
  SaveEffect(UnderlineEdit, f, &Formatting::SetUnderline);
}

namespace {

// Holds the settings between runs. The options can be switched on but not off again, so they apply
// to every later Execute of the same object.
class CharacterFormattingDialogImpl final : public CharacterFormattingDialog {
 public:
  CharacterFormattingDialogImpl() : formatting_(CreateCharacterFormatting()) {}

  const Formatting& GetFormatting() const override { return *formatting_; }
  void SetFormatting(const Formatting& formatting) override {
    // The clone is made before reset frees the old record, so passing in the reference obtained
    // from GetFormatting works too.
    formatting_.reset(formatting.Clone());
  }
  void SetDefaultTextColor(Color color) override { defaultText_ = color; }
  void SetDefaultBackgroundColor(Color color) override { defaultBack_ = color; }
  void DisableFontStyle() override { options_.fontStyleDisabled = true; }
  void HideHighlightColor() override { options_.highlightHidden = true; }
  void DisableEffects() override { options_.effectsDisabled = true; }
  void HideSuperscriptAndSubscript() override { options_.superscriptAndSubscriptHidden = true; }
  void AllowClearing() override { options_.clearingAllowed = true; }

  bool Execute() override {
    TCharacterFormattingDlg form(nullptr, defaultText_, defaultBack_, *formatting_, options_);
    // Leaving here keeps the held record, since the form has been editing its own clone.
    if (form.exec() != kModalOk) return false;
    // The form's record dies with the form at the end of this function, so the result has to be
    // cloned.
    formatting_.reset(form.GetFormatting().Clone());
    return true;
  }

 private:
  KestrinCore::DestroyingPtr<Formatting> formatting_;
  // The system's window colours apply until the caller sets others.
  Color defaultText_{Color::kWindowText};
  Color defaultBack_{Color::kWindow};
  CharacterDialogOptions options_;
};

}  // namespace

std::unique_ptr<CharacterFormattingDialog> CreateCharacterFormattingDialog() {
  return std::make_unique<CharacterFormattingDialogImpl>();
}

}  // namespace Kestrin
