/*
 * Fills a list with the notebook's text styles and runs the edits its buttons ask for, with a
 * smaller form collecting a name, kind and base. The list is filled on first show and its rows
 * hold style ids, from which the selected style is looked up. To edit a style, a method fetches
 * it, asks the user through a replaceable callback, writes the answer, calls Flush and refreshes
 * the form. A changed name or set of styles needs FillList; new formatting or a new key needs
 * UpdateState. The smaller form never touches the repository; its opener supplies choices and
 * checks.
 */
#include "info/formatting/style_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "api/core_values.h"
#include "api/keyboard_shortcut.h"
#include "api/paragraph_formatting.h"
#include "api/text_style.h"
#include "api/text_style_repository.h"
#include "api/text_style_service.h"
#include "base/format_text.h"
#include "base/ui_texts.h"
#include "commands/dialog_functions.h"
#include "info/shortcuts/shortcut_dialogs.h"
#include "interop/core_conversions.h"
#include "interop/core_formatting.h"
#include "interop/core_strings.h"
#include "sessions/scoped_transaction.h"
#include "settings/options.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "startup/app.h"
#include "widgets/accessible_names.h"
#include "widgets/look_and_feel.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// IsBuiltIn compares a style's origin with this; a style with any other origin counts as custom.
constexpr int kBuiltInOrigin = 0;
constexpr int kDescriptionLimit = 32;
constexpr int kBaseRows = 12;
// Rows keep the style's id as text under this role, so the list holds no TextStyle pointer that a
// deletion could leave dangling.
constexpr int kStyleIdRole = Qt::UserRole;
// Matched against a style's identifier, not its display name. NewStyle preselects this style as
// the base, and EditProperties locks its base.
const QString kNormalIdentifier = QStringLiteral("normal");

using Styles = KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::TextStyle*>>;

bool IsBuiltIn(const KestrinCore::TextStyle& style) {
  return static_cast<int>(style.GetOrigin()) == kBuiltInOrigin;
}

QString NameOf(const KestrinCore::TextStyle& style) { return ToUnicodeString(style.GetName()); }

}  // namespace

// A name of exactly 32 characters stays whole; one of 33 becomes its first 32 plus two dots, so 34
// characters are shown.
QString TextStyleShortcutDescription(const QString& name) {
  const QString shown =
      name.size() > kDescriptionLimit ? name.left(kDescriptionLimit) + QStringLiteral("..") : name;
  return FormatText(LoadResString(Reconst::EditTextStyleShortcutCaption), {shown});
}

// --- new style ---

TNewStyleDialog::TNewStyleDialog(QWidget* owner) : ModalDialog(owner) {
  // The form serves both for a new style and for changing one; EditProperties overrides the title,
  // the fields and which of them are enabled. Its widgets are children of the dialog, so Qt
  // deletes them with it.
  setObjectName(QStringLiteral("NewStyleDialog"));
  setWindowTitle(tr("New Style"));
  SetHelpKeyword(QStringLiteral("new-text-style-dialog"));
  NameEdit = new QLineEdit(this);
  // The two radio buttons have the same parent, so Qt keeps them exclusive: checking one clears
  // the other.
  CharacterEdit = new QRadioButton(tr("&Character"), this);
  CharacterEdit->setChecked(true);
  ParagraphEdit = new QRadioButton(tr("&Paragraph"), this);
  BasedOnEdit = new QComboBox(this);
  BasedOnEdit->setMaxVisibleItems(kBaseRows);
  OkButton = new QPushButton(tr("OK"), this);
  OkButton->setDefault(true);
  OkButton->setEnabled(false);
  CancelButton = new QPushButton(tr("Cancel"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(NewFieldLabel(tr("&Name:"), NameEdit, this), 0, 0);
  grid->addWidget(NameEdit, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Type:"), this), 1, 0);
  grid->addWidget(CharacterEdit, 1, 1);
  grid->addWidget(ParagraphEdit, 1, 2);
  grid->addWidget(NewFieldLabel(tr("&Based On:"), BasedOnEdit, this), 2, 0);
  grid->addWidget(BasedOnEdit, 2, 1, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  // GetName trims, so a name of blanks alone leaves OK disabled. The signal also fires for
  // setText, which is how OK becomes enabled when EditProperties puts in the old name.
  connect(NameEdit, &QLineEdit::textChanged, this,
          [this] { OkButton->setEnabled(!GetName().isEmpty()); });
  // Without an accepting callback OK closes the form at once. With one, a false answer leaves it
  // open and the typed values in place.
  connect(OkButton, &QPushButton::clicked, this, [this] {
    if (!accepting || accepting()) done(kModalOk);
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// Ids are appended to bases_ in call order while rows are placed by name, so each row stores the
// position of its id. Adding "Normal" and then "Code" puts Code in row 0 with data 1 and Normal in
// row 1 with data 0. The "no base" entry is sorted in among the names too.
void TNewStyleDialog::AddBase(const QString& name, const KestrinCore::Uuid& id) {
  bases_.emplace_back(id);
  // Sorted by name, as the fixed list shows them.
  int at = 0;
  // Walks past names that sort before or equal to the new one, so a duplicate lands after its
  // equals.
  while (at < BasedOnEdit->count() &&
         QString::localeAwareCompare(BasedOnEdit->itemText(at), name) <= 0)
    ++at;
  BasedOnEdit->insertItem(at, name, static_cast<int>(bases_.size() - 1));
}

// Searches by row and goes through the row's data to reach the id, since a row number is not a
// position in bases_.
int TNewStyleDialog::FindBasedOnIndex(const KestrinCore::Uuid& id) const {
  for (int i = 0; i < BasedOnEdit->count(); ++i)
    if (bases_.at(BasedOnEdit->itemData(i).toInt()) == id) return i;
  return -1;
}

// With no current row the result is a default AutoUuid; otherwise it is the row's id, which for
// the "no base" entry is the null id.
AutoUuid TNewStyleDialog::GetBase() const {
  const int index = BasedOnEdit->currentIndex();
  return index < 0 ? AutoUuid() : bases_.at(BasedOnEdit->itemData(index).toInt());
}

// --- styles ---

TStyleDialog::TStyleDialog(QWidget* owner, const QString& initialStyle,
                           KestrinCore::EntityManager& manager, ShortcutManager& shortcuts)
    : ModalDialog(owner),
      shortcuts_(shortcuts),
      manager_(manager),
      repository_(*manager.GetTextStyleRepository()),
      service_(*manager.GetTextStyleService()),
      initialStyle_(initialStyle) {
  // The manager, its repository and service, and the shortcut manager are held by reference, so
  // they must outlive the dialog. No style is read here; that waits for showEvent.
  setObjectName(QStringLiteral("StyleDialog"));
  setWindowTitle(tr("Styles"));
  SetHelpKeyword(QStringLiteral("text-styles-dialog"));
  // These callbacks are the defaults that open the real dialogs. The editing methods go through
  // them, so replacing one before use changes the answer without any other change.
  runNewStyleDialog = [](TNewStyleDialog& dialog) { return dialog.exec(); };
  // Without a running app object the message is dropped.
  showInformation = [](const QString& message) {
    if (theApp != nullptr) theApp->ShowInformation(message);
  };
  confirm = [](const QString& caption, const QString& message, const QString& okCaption) {
    return TaskDialog()
        .SetCaption(caption)
        .SetMessage(message)
        .SetOkCaption(okCaption)
        .SetCancelDefault(1)
        .Execute();
  };
  // The dialog gets the note editor's text and background colours, or the system window colours
  // when no options are loaded.
  fontDialog = [](const KestrinCore::CharacterFormatting& start, FormattingPtr& result) {
    const Options* options = GetOptions();
    const Color text = options != nullptr
                           ? GetNoteEditorTextColor(options->GetNoteEditorFormatting())
                           : Color(Color::kWindowText);
    const Color back = options != nullptr ? GetThemedEditorBackColor(options->GetEditorPaneColor())
                                          : Color(Color::kWindow);
    return RunRuleFormattingDialog(start, text, back, result);
  };
  paragraphDialog = [](KestrinCore::ParagraphFormatting& formatting) {
    return ShowParagraphDialogForStyle(formatting);
  };
  // The checking function captures this, so it may be called only while the dialog exists.
  shortcutDialog = [this](const QString& description, ShortCut start, ShortCut& result) {
    return ShowEditShortcutDialog(
        this, description, start, [this](ShortCut key) { return shortcuts_.CheckShortcut(key); },
        result);
  };

  CategoryEdit = new QComboBox(this);
  // The order must match the Category enum, because FillList and NewStyle compare the combo box
  // index with its values.
  CategoryEdit->addItems({tr("All styles"), tr("Built-in styles"), tr("Custom styles")});
  StylesList = new QListWidget(this);
  StylesList->setSortingEnabled(true);
  Preview = new QLabel(this);
  // A QLabel does not paint its own background by default; without this the background colour
  // UpdateState puts in the palette would not show.
  Preview->setAutoFillBackground(true);
  Preview->setMinimumHeight(40);
  BaseStyleLabel = new QLabel(FormatText(LoadResString(Reconst::BaseStyleCaption),
                                         {LoadResString(Reconst::NoBaseStyleCaption)}),
                              this);
  ShortcutLabel = new QLabel(LoadResString(Reconst::EmptyKeyboardShortcutCaption), this);
  NewButton = new QPushButton(tr("&New..."), this);
  DeleteButton = new QPushButton(LoadResString(Reconst::DeleteButtonCaption), this);
  FontButton = new QPushButton(tr("&Font..."), this);
  ParagraphButton = new QPushButton(tr("&Paragraph..."), this);
  PropertiesButton = new QPushButton(tr("P&roperties..."), this);
  ShortcutButton = new QPushButton(tr("Change Sh&ortcut.."), this);
  ApplyButton = new QPushButton(tr("&Apply"), this);
  ApplyButton->setDefault(true);
  CloseButton = new QPushButton(tr("Close"), this);

  auto* left = new QVBoxLayout;
  left->addWidget(NewFieldLabel(tr("&Category:"), CategoryEdit, this));
  left->addWidget(CategoryEdit);
  left->addWidget(NewFieldLabel(tr("&Styles:"), StylesList, this));
  left->addWidget(StylesList);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(tr("Preview"), this));
  right->addWidget(Preview);
  right->addWidget(BaseStyleLabel);
  auto* shortcutRow = new QHBoxLayout;
  shortcutRow->addWidget(new QLabel(tr("Keyboard shortcut:"), this));
  shortcutRow->addWidget(ShortcutLabel, 1);
  right->addLayout(shortcutRow);
  for (QPushButton* button :
       {NewButton, DeleteButton, FontButton, ParagraphButton, PropertiesButton, ShortcutButton})
    right->addWidget(button);
  right->addStretch();
  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ApplyButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(buttons);

  // Connected after the category entries were added: the first entry makes index 0 current, and
  // that change must not call FillList during construction.
  connect(CategoryEdit, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
  connect(StylesList, &QListWidget::currentItemChanged, this, [this] { UpdateState(); });
  // A double click stands for Apply, but does nothing while that button is hidden or disabled.
  connect(StylesList, &QListWidget::itemDoubleClicked, this, [this] {
    if (ApplyButton->isVisible() && ApplyButton->isEnabled()) ApplyButton->click();
  });
  connect(NewButton, &QPushButton::clicked, this, [this] { NewStyle(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteOrReset(); });
  connect(FontButton, &QPushButton::clicked, this, [this] { EditFont(); });
  connect(ParagraphButton, &QPushButton::clicked, this, [this] { EditParagraph(); });
  connect(PropertiesButton, &QPushButton::clicked, this, [this] { EditProperties(); });
  connect(ShortcutButton, &QPushButton::clicked, this, [this] { ChangeShortcut(); });
  // Nothing is applied here. The dialog just ends with kModalOk, and GetSelectedName tells which
  // style was chosen.
  connect(ApplyButton, &QPushButton::clicked, this, [this] { done(kModalOk); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalCancel); });
}

// The initial style is selected on the first show only, so a later show keeps the list and
// selection as they are.
void TStyleDialog::showEvent(QShowEvent* event) {
  ModalDialog::showEvent(event);
  if (filled_) return;
  FillList();
  SelectStyle(initialStyle_);
}

// Editing methods call this after the change and before the refresh; if it throws, the refresh is
// skipped.
void TStyleDialog::Flush() { FlushOrThrow(&manager_); }

// Rebuilds the rows from the repository for the chosen category. The former selection is lost and
// the first row in sorted order becomes current, so callers that want a certain style follow with
// SelectStyle.
void TStyleDialog::FillList() {
  // Set here rather than in showEvent, so that a call made before the dialog is shown also counts
  // and the first show does not refill the list.
  filled_ = true;
  StylesList->clear();
  const Styles styles(repository_.GetAll());
  const int category = CategoryEdit->currentIndex();
  // A null list from the repository is treated as an empty one.
  for (int i = 0; styles && i < styles->GetCount(); ++i) {
    const KestrinCore::TextStyle* style = styles->Get(i);
    if (category == kBuiltInStyles && !IsBuiltIn(*style)) continue;
    if (category == kCustomStyles && IsBuiltIn(*style)) continue;
    auto* item = new QListWidgetItem(NameOf(*style), StylesList);
    item->setData(kStyleIdRole, UuidToUnicodeString(style->GetId()));
  }
  if (StylesList->count() > 0) StylesList->setCurrentRow(0);
  // Needed for an empty list: no row becomes current then, and the buttons still have to be
  // disabled.
  UpdateState();
}

// The match is exact and case-sensitive. When the name is not in the list, as when the category
// filters it out, the selection stays as it was.
void TStyleDialog::SelectStyle(const QString& name) {
  for (int i = 0; i < StylesList->count(); ++i) {
    if (StylesList->item(i)->text() == name) {
      StylesList->setCurrentRow(i);
      StylesList->scrollToItem(StylesList->item(i));
      return;
    }
  }
}

QString TStyleDialog::GetSelectedName() const {
  const QListWidgetItem* item = StylesList->currentItem();
  return item == nullptr ? QString() : item->text();
}

// Looks the style up by the row's id on each call. The result is null without a current row or
// when the repository no longer has that id, so callers check it.
KestrinCore::TextStyle* TStyleDialog::SelectedStyle() const {
  const QListWidgetItem* item = StylesList->currentItem();
  if (item == nullptr) return nullptr;
  return repository_.Find(*ToCoreUuid(item->data(kStyleIdRole).toString()));
}

// Brings the labels, buttons and preview in line with the selected style. Runs on each change of
// row and after edits that leave the list itself as it is.
void TStyleDialog::UpdateState() {
  KestrinCore::TextStyle* style = SelectedStyle();
  // This caption stays when nothing is selected, when the base id is null, or when the base style
  // cannot be found.
  QString base = LoadResString(Reconst::NoBaseStyleCaption);
  if (style != nullptr && !style->GetBaseStyleId().IsNull())
    if (const KestrinCore::TextStyle* baseStyle = repository_.Find(style->GetBaseStyleId()))
      base = NameOf(*baseStyle);
  BaseStyleLabel->setText(FormatText(LoadResString(Reconst::BaseStyleCaption), {base}));
  const bool selected = style != nullptr;
  for (QPushButton* button :
       {PropertiesButton, DeleteButton, FontButton, ParagraphButton, ShortcutButton})
    button->setEnabled(selected);
  if (!selected) return;
  // Comes after the loop that enabled the whole group, and takes the button back for a style that
  // is not a paragraph style.
  ParagraphButton->setEnabled(style->GetStyleType() == KestrinCore::StyleType::Paragraph);
  // The same button deletes a custom style and resets a built-in one; DeleteOrReset makes the same
  // distinction.
  DeleteButton->setText(LoadResString(IsBuiltIn(*style) ? Reconst::ResetButtonCaption
                                                        : Reconst::DeleteButtonCaption));
  ShortcutLabel->setText(KeyboardShortcutToText(style->GetOptions()));

  // The preview uses the cascaded formatting, whereas EditFont starts from what
  // CharacterFormattingFrom returns for the style.
  const FormattingPtr formatting(service_.CascadedCharacterFormattingFrom(*style));
  QFont font = this->font();
  Color text(Color::kWindowText);
  ApplyCharacterFormatting(*formatting, font, text);
  Preview->setText(NameOf(*style));
  Preview->setFont(font);
  // Starts from the dialog's palette each time, so the background of the style shown before does
  // not linger when this one has none.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, text.ToQColor());
  if (formatting->HasBackgroundColor() && !formatting->GetBackgroundColor().IsDefault() &&
      !formatting->GetBackgroundColor().IsEmpty())
    palette.setColor(QPalette::Window, QColor(formatting->GetBackgroundColor().GetRed(),
                                              formatting->GetBackgroundColor().GetGreen(),
                                              formatting->GetBackgroundColor().GetBlue()));
  Preview->setPalette(palette);
  const KestrinCore::DestroyingPtr<KestrinCore::ParagraphFormatting> paragraph(
      service_.CascadedParagraphFormattingFrom(*style));
  // A style without an alignment value is previewed left-aligned.
  const Qt::Alignment alignment = paragraph && !paragraph->GetAlignment().IsNull()
                                      ? ToVclAlignment(paragraph->GetAlignment().GetValue())
                                      : Qt::AlignLeft;
  Preview->setAlignment(alignment | Qt::AlignVCenter);
}

// Offers "no base" and the repository's styles except the one passed as without, since a style
// cannot be its own base. Longer loops are not filtered out: a style based on that one is still
// offered, and EditProperties handles the BaseStyleCycle answer.
void TStyleDialog::FillBases(TNewStyleDialog& dialog, const KestrinCore::TextStyle* without) {
  dialog.AddBase(LoadResString(Reconst::NoBaseStyleCaption), *GetNullUuid());
  const Styles styles(repository_.GetAll());
  for (int i = 0; styles && i < styles->GetCount(); ++i) {
    const KestrinCore::TextStyle* style = styles->Get(i);
    if (without != nullptr && UuidEquals(style->GetId(), without->GetId())) continue;
    dialog.AddBase(NameOf(*style), style->GetId());
  }
}

void TStyleDialog::NewStyle() {
  TNewStyleDialog dialog(this);
  FillBases(dialog, nullptr);
  if (const KestrinCore::TextStyle* normal =
          repository_.FindByIdentifier(*ToCoreString(kNormalIdentifier)))
    dialog.BasedOnEdit->setCurrentIndex(dialog.BasedOnEdit->findText(NameOf(*normal)));
  // The check runs while the form is open, so a name already taken shows the message and lets the
  // user correct it.
  dialog.accepting = [this, &dialog] {
    if (repository_.FindByName(*ToCoreString(dialog.GetName())) == nullptr) return true;
    showInformation(LoadResString(Reconst::ErrorStyleExists));
    return false;
  };
  if (runNewStyleDialog(dialog) != kModalOk) return;
  const QString name = dialog.GetName();
  const AutoUuid base = dialog.GetBase();
  // The radio choice becomes the kind argument: "p" for a paragraph style, "span" for a character
  // style.
  KestrinCore::TextStyle* style =
      CreateTextStyle(*ToCoreString(name),
                      *ToCoreString(dialog.ParagraphEdit->isChecked() ? QStringLiteral("p")
                                                                      : QStringLiteral("span")),
                      base.Get());
  repository_.Add(style);
  Flush();
  // The new style has to be in the list for SelectStyle to find it, so the built-in filter is
  // given up. Changing the index calls FillList through its signal; otherwise it is called
  // directly.
  if (CategoryEdit->currentIndex() == kBuiltInStyles) {
    CategoryEdit->setCurrentIndex(kAllStyles);
  } else {
    FillList();
  }
  SelectStyle(name);
}

// Changes the name and base of the selected style. Its kind is shown but locked.
void TStyleDialog::EditProperties() {
  KestrinCore::TextStyle* style = SelectedStyle();
  if (style == nullptr) return;
  // Id, name and base are copied before the form opens, because its event loop may run code that
  // changes or removes the style.
  const AutoUuid styleId(style->GetId());
  const QString oldName = NameOf(*style);
  const AutoUuid oldBase(style->GetBaseStyleId());
  TNewStyleDialog dialog(this);
  dialog.setWindowTitle(LoadResString(Reconst::ModifyStyleDialogCaption));
  FillBases(dialog, style);
  dialog.NameEdit->setText(oldName);
  const bool paragraph = style->GetStyleType() == KestrinCore::StyleType::Paragraph;
  dialog.ParagraphEdit->setChecked(paragraph);
  dialog.CharacterEdit->setChecked(!paragraph);
  dialog.CharacterEdit->setEnabled(false);
  dialog.ParagraphEdit->setEnabled(false);
  dialog.BasedOnEdit->setEnabled(ToUnicodeString(style->GetIdentifier()) != kNormalIdentifier);
  dialog.BasedOnEdit->setCurrentIndex(dialog.FindBasedOnIndex(oldBase.Get()));
  bool unchanged = false;
  // Captures locals by reference, which holds because the dialog lives and runs within this call.
  // OK without any change sets unchanged, so nothing is written or flushed. Keeping the name and
  // choosing another base skips the lookup too, so the style does not collide with itself.
  dialog.accepting = [&] {
    const QString name = dialog.GetName();
    if (name == oldName && dialog.GetBase() == oldBase) {
      unchanged = true;
      return true;
    }
    // A change of letter case alone needs no check.
    if (name.compare(oldName, Qt::CaseInsensitive) != 0 &&
        repository_.FindByName(*ToCoreString(name)) != nullptr) {
      showInformation(LoadResString(Reconst::ErrorStyleExists));
      return false;
    }
    return true;
  };
  if (runNewStyleDialog(dialog) != kModalOk || unchanged) return;
  style = repository_.Find(styleId.Get());
  if (style == nullptr) return;
  const QString name = dialog.GetName();
  style->SetName(*ToCoreString(name));
  // The name is set before the base, so after a BaseStyleCycle answer the rename stands and is
  // flushed; the message concerns the base alone.
  const KestrinCore::ErrorCode answer = service_.SetBaseStyle(style, dialog.GetBase().Get());
  Flush();
  if (answer == KestrinCore::BaseStyleCycle)
    showInformation(LoadResString(Reconst::ErrorCircularReferenceStyle));
  // The new name can move the row in the sorted list, so the list is rebuilt and the style
  // selected under its new name.
  FillList();
  SelectStyle(name);
}

void TStyleDialog::DeleteOrReset() {
  KestrinCore::TextStyle* style = SelectedStyle();
  if (style == nullptr) return;
  const QString name = NameOf(*style);
  if (IsBuiltIn(*style)) {
    if (!confirm(LoadResString(Reconst::ResetStyleDialogCaption),
                 LoadResString(Reconst::ResetStyleQuestion),
                 LoadResString(Reconst::ResetButtonCaption)))
      return;
    // The list is refilled as well as the preview, and the style is then selected by the name it
    // had before the reset.
    service_.ResetToOriginal(style);
    Flush();
    FillList();
    SelectStyle(name);
    return;
  }
  if (!confirm(LoadResString(Reconst::DeleteStyleDialogCaption),
               LoadResString(Reconst::DeleteStyleQuestion),
               LoadResString(Reconst::DeleteButtonCaption)))
    return;
  // The list is refilled only on success, which moves the selection to the first row. A style that
  // others are based on stays, and the user is told why.
  const KestrinCore::ErrorCode answer = service_.RemoveTextStyle(style);
  Flush();
  if (answer == KestrinCore::Success) {
    FillList();
  } else if (answer == KestrinCore::TextStyleIsBase) {
    showInformation(LoadResString(Reconst::ErrorUsedBaseStyle));
  }
}

void TStyleDialog::EditFont() {
  KestrinCore::TextStyle* style = SelectedStyle();
  if (style == nullptr) return;
  const AutoUuid styleId(style->GetId());
  const FormattingPtr own(service_.CharacterFormattingFrom(*style));
  FormattingPtr result;
  // Stops on cancel, and also when the dialog accepts but hands back no formatting.
  if (!fontDialog(*own, result) || !result) return;
  // Fetched again by id, since the style may have gone while the dialog was open; then the edit is
  // dropped.
  style = repository_.Find(styleId.Get());
  if (style == nullptr) return;
  service_.ApplyCharacterFormatting(*result, style);
  Flush();
  UpdateState();
}

void TStyleDialog::EditParagraph() {
  KestrinCore::TextStyle* style = SelectedStyle();
  if (style == nullptr) return;
  const AutoUuid styleId(style->GetId());
  const KestrinCore::DestroyingPtr<KestrinCore::ParagraphFormatting> own(
      service_.ParagraphFormattingFrom(*style));
  // Unlike the font dialog, this one edits the object it is given. That object belongs to this
  // method, so cancelling discards it and the style is untouched.
  if (!own || !paragraphDialog(*own)) return;
  style = repository_.Find(styleId.Get());
  if (style == nullptr) return;
  service_.ApplyParagraphFormatting(*own, style);
  Flush();
  UpdateState();
}

void TStyleDialog::ChangeShortcut() {
  KestrinCore::TextStyle* style = SelectedStyle();
  if (style == nullptr) return;
  const AutoUuid styleId(style->GetId());
  ShortCut key;
  // The dialog starts from the key the style has now; cancelling leaves that key alone.
  if (!shortcutDialog(TextStyleShortcutDescription(NameOf(*style)),
                      ToVclShortCut(style->GetOptions()), key))
    return;
  style = repository_.Find(styleId.Get());
  if (style == nullptr) return;
  // The style's options value is where its key is kept; UpdateState reads it back for the label.
  style->SetOptions(*ToCoreKeyboardShortcut(key));
  // Flushed like every other change, so a new key is never lost when the notebook closes.
  Flush();
  UpdateState();
}

}  // namespace Kestrin
