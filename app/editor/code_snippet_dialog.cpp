/*
 * Lets the user enter, paste or load code, pairs it with a language and hands both back through
 * the getters. The language box carries the id, extension and filter entry of an item in its item
 * data, so the file commands read the box, and the table is asked again just to map a loaded
 * file's extension. Pasting and loading meet in ReplaceCode, while SetCode starts the text afresh.
 * Changes of text or selection lead to UpdateOkButton. The caller's SetLanguage should come before
 * showing, because showEvent picks the first language when none is selected.
 */
#include "editor/code_snippet_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <vector>

#include "base/code_snippet_languages.h"
#include "base/file_utils.h"
#include "base/format_text.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "commands/file_dialogs.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr int kDesignWidth = 624;
constexpr int kDesignHeight = 301;
constexpr int kMinimumWidth = 400;
constexpr int kMinimumHeight = 200;
constexpr int kCodeFontPoints = 10;
constexpr int kDropDownRows = 12;
// One key for both directions: showEvent restores the placement under it and done saves it there.
constexpr char kPlacementKey[] = "CodeSnippet";
// Item data: the language id, its default extension and its file-dialog filter entry.
constexpr int kIdRole = Qt::UserRole;
constexpr int kExtensionRole = Qt::UserRole + 1;
constexpr int kFilterRole = Qt::UserRole + 2;
// "Cannot save the code to '%s'." of the UI text table.
constexpr ResStringRec kCodeSnippetFileNotSaved{&kProgramModule, 64700};

}  // namespace

TCodeSnippetDialog::TCodeSnippetDialog(QWidget* owner)
    : BaseDialog(owner),
      openPicker_(&SelectCodeSnippetFileToOpen),
      savePicker_(&SelectCodeSnippetFileToSave) {
  setWindowTitle(LoadResString(Reconst::InsertCodeSnippetCaption));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kDesignWidth, kDesignHeight);

  languageEdit_ = new QComboBox(this);
  languageEdit_->setObjectName(QStringLiteral("LanguageEdit"));
  // Editable only so that typing searches the items and Ctrl+A selects the shown name; a text
  // that names no item falls back to the selected one.
  languageEdit_->setEditable(true);
  // The default policy would add a typed text as a new item on Enter, an item without id,
  // extension or filter.
  languageEdit_->setInsertPolicy(QComboBox::NoInsert);
  languageEdit_->setMaxVisibleItems(kDropDownRows);
  // The filter opens the list on keyboard focus and restores the shown name when the focus leaves.
  languageEdit_->installEventFilter(this);
  auto* languageLabel = new QLabel(QStringLiteral("&Language:"), this);
  languageLabel->setBuddy(languageEdit_);

  codeEdit_ = new QPlainTextEdit(this);
  codeEdit_->setObjectName(QStringLiteral("CodeEdit"));
  codeEdit_->setAccessibleName(QStringLiteral("Code"));
  codeEdit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  codeEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(kCodeFontPoints);
  codeEdit_->setFont(font);
  // Without a skin the colours are invalid and the editor keeps the window's own.
  QPalette palette = codeEdit_->palette();
  if (const QColor back = GetSkinContentColor().ToQColor(); back.isValid())
    palette.setColor(QPalette::Base, back);
  if (const QColor text = GetSkinContentTextColor().ToQColor(); text.isValid())
    palette.setColor(QPalette::Text, text);
  codeEdit_->setPalette(palette);
  // Qt then emits customContextMenuRequested instead of showing the editor's standard menu.
  codeEdit_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The editor handles Return itself, so the dialog has to see Ctrl+Enter and Escape before it
  // does.
  codeEdit_->installEventFilter(this);
  connect(codeEdit_, &QWidget::customContextMenuRequested, this,
          &TCodeSnippetDialog::ShowContextMenu);

  pasteButton_ = new QPushButton(QStringLiteral("From &Clipboard"), this);
  pasteButton_->setObjectName(QStringLiteral("PasteButton"));
  openButton_ = new QPushButton(QStringLiteral("From &File..."), this);
  openButton_->setObjectName(QStringLiteral("OpenButton"));
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  // Nothing is selected or typed yet; UpdateOkButton turns the button on later.
  okButton_->setEnabled(false);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("CancelButton"));
  connect(pasteButton_, &QPushButton::clicked, this, &TCodeSnippetDialog::PasteOver);
  connect(openButton_, &QPushButton::clicked, this, &TCodeSnippetDialog::OpenFile);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // A shortcut's default context is its window, so Ctrl+O works whichever control of the dialog
  // has the focus.
  auto* openShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  connect(openShortcut, &QShortcut::activated, this, &TCodeSnippetDialog::OpenFile);

  auto* top = new QHBoxLayout;
  top->addWidget(languageLabel);
  top->addWidget(languageEdit_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pasteButton_);
  buttons->addWidget(openButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(codeEdit_, 1);
  layout->addLayout(buttons);

  FillLanguages();
  // Adding the first item to an empty box selects it. Back at -1, the index tells showEvent that
  // the caller has chosen nothing.
  languageEdit_->setCurrentIndex(-1);
  connect(languageEdit_, &QComboBox::currentIndexChanged, this, [this] { UpdateOkButton(); });
  connect(codeEdit_, &QPlainTextEdit::textChanged, this, [this] { UpdateOkButton(); });
}

TCodeSnippetDialog::~TCodeSnippetDialog() = default;

void TCodeSnippetDialog::FillLanguages() {
  struct Item {
    QString name;
    QString id;
  };
  std::vector<Item> items;
  for (const QString& name : CodeSnippetLanguageDisplayNames())
    items.push_back({name, CodeSnippetLanguageByDisplayName(name)});
  // The user sees the names alphabetically, ignoring case, punctuation first (".ignore").
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Names that differ just by case compare as equal here, and the stable sort leaves them in the
    // table's order.
    return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
  });
  languageEdit_->clear();
  for (const Item& item : items) {
    languageEdit_->addItem(item.name, item.id);
    const int index = languageEdit_->count() - 1;
    languageEdit_->setItemData(index, CodeSnippetLanguageExtension(item.id), kExtensionRole);
    // No masks: the dialogs offer every file.
    const QString filter = CodeSnippetLanguageMasks(item.id).isEmpty()
                               ? QString()
                               : CodeSnippetLanguageFileFilter(item.id);
    // An empty entry has a meaning: OpenFile skips it, and SaveFile offers the all-files filter in
    // its place, as it does for "bash".
    languageEdit_->setItemData(index, filter, kFilterRole);
  }
}

// The distance is measured in the editor's current font, so the constructor sets the font first.
// With a space 8 pixels wide, 4 gives 32 pixels; zero or a negative width counts as 1.
void TCodeSnippetDialog::SetTabWidth(int spaces) {
  codeEdit_->setTabStopDistance(std::max(1, spaces) *
                                codeEdit_->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void TCodeSnippetDialog::SetLanguage(const QString& languageId) {
  int found = -1;
  // An empty id skips the search altogether. "PYTHON" stops at the item "python"; "py" matches no
  // id, found stays -1 and an earlier selection is cleared.
  for (int i = 0; i < languageEdit_->count() && !languageId.isEmpty(); ++i)
    if (languageEdit_->itemData(i, kIdRole).toString().compare(languageId, Qt::CaseInsensitive) ==
        0) {
      found = i;
      break;
    }
  languageEdit_->setCurrentIndex(found);
}

// The id comes from the selected item's data, not from the text in the edit field, which may be
// half typed.
QString TCodeSnippetDialog::GetLanguage() const {
  const int index = languageEdit_->currentIndex();
  return index < 0 ? QString() : languageEdit_->itemData(index, kIdRole).toString();
}

// setPlainText also clears the undo history, so undo cannot go back behind the code handed in.
// User commands go through ReplaceCode instead, which keeps the history.
void TCodeSnippetDialog::SetCode(const QString& code) { codeEdit_->setPlainText(code); }

QString TCodeSnippetDialog::GetCode() const { return codeEdit_->toPlainText(); }

// Both pickers are replaced together. One passed empty acts like a cancelled choice, since
// OpenFile and SaveFile test it before calling.
void TCodeSnippetDialog::SetFilePickers(OpenPicker open, SavePicker save) {
  openPicker_ = std::move(open);
  savePicker_ = std::move(save);
}

void TCodeSnippetDialog::UpdateOkButton() {
  // White space alone does not count as code: "  \n\t" leaves OK disabled even with a language
  // selected.
  okButton_->setEnabled(languageEdit_->currentIndex() >= 0 && !IsBlank(GetCode()));
}

void TCodeSnippetDialog::ReplaceCode(const QString& text) {
  // One edit block is one undo step.
  QTextCursor cursor(codeEdit_->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
  cursor.endEditBlock();
  // The cursor stands behind the inserted text, so the caret ends up there, ready for typing on.
  codeEdit_->setTextCursor(cursor);
  codeEdit_->setFocus();
}

// A clipboard without text yields an empty string, which empties the editor, still as one undo
// step.
void TCodeSnippetDialog::PasteOver() { ReplaceCode(QApplication::clipboard()->text()); }

void TCodeSnippetDialog::OpenFile() {
  // Entries are joined by '|', all files first: with Python's alone the filter would be "All Files
  // (*.*)|*.*|Python Files (*.py)|*.py;".
  QString filter = LoadResString(Reconst::AllFilesFileFilter);
  for (int i = 0; i < languageEdit_->count(); ++i) {
    const QString entry = languageEdit_->itemData(i, kFilterRole).toString();
    if (!entry.isEmpty()) filter += QLatin1Char('|') + entry;
  }
  const QString fileName = openPicker_ ? openPicker_(filter) : QString();
  // A cancelled choice leaves both code and language as they were.
  if (fileName.isEmpty()) return;
  ReplaceCode(LoadTextFile(fileName));
  // suffix() is the part after the last dot, without the dot, which is the form the table expects:
  // "script.ps1" gives "ps1" and so "powershell". An unknown extension keeps the selected
  // language.
  const QString language = CodeSnippetLanguageByExtension(QFileInfo(fileName).suffix());
  if (!language.isEmpty()) SetLanguage(language);
}

void TCodeSnippetDialog::SaveFile() {
  const int index = languageEdit_->currentIndex();
  if (index < 0) return;
  QString filter = languageEdit_->itemData(index, kFilterRole).toString();
  if (filter.isEmpty()) filter = LoadResString(Reconst::AllFilesFileFilter);
  const QString extension = languageEdit_->itemData(index, kExtensionRole).toString();
  const QString fileName = savePicker_ ? savePicker_(filter, extension) : QString();
  if (fileName.isEmpty()) return;
  // UTF-8 keeps every character of the code, which a legacy code page would not.
  try {
    // A failed save arrives as an exception. It ends in a warning naming the file, and the dialog
    // stays open with the code intact.
    SaveUtf8TextFile(GetCode(), fileName);
  } catch (const std::exception&) {
    QMessageBox::warning(this, windowTitle(),
                         FormatText(LoadResString(kCodeSnippetFileNotSaved), {fileName}));
  }
}

// The menu is built anew for each request, so the enabled states match the undo history and
// selection of that moment. exec blocks until the menu closes, which lets it live on the stack.
void TCodeSnippetDialog::ShowContextMenu(const QPoint& position) {
  QMenu menu(QStringLiteral("Code"), this);
  menu.addAction(QStringLiteral("&Undo"), QKeySequence::Undo, codeEdit_, &QPlainTextEdit::undo)
      ->setEnabled(codeEdit_->document()->isUndoAvailable());
  menu.addAction(QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), codeEdit_,
                 &QPlainTextEdit::redo)
      ->setEnabled(codeEdit_->document()->isRedoAvailable());
  menu.addSeparator();
  const bool selected = codeEdit_->textCursor().hasSelection();
  menu.addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, codeEdit_, &QPlainTextEdit::cut)
      ->setEnabled(selected);
  menu.addAction(QStringLiteral("&Copy"), QKeySequence::Copy, codeEdit_, &QPlainTextEdit::copy)
      ->setEnabled(selected);
  menu.addAction(QStringLiteral("&Paste"), QKeySequence::Paste, codeEdit_, &QPlainTextEdit::paste);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Select &All"), QKeySequence::SelectAll, codeEdit_,
                 &QPlainTextEdit::selectAll);
  menu.addSeparator();
  menu.addAction(QStringLiteral("L&oad From File..."), this, &TCodeSnippetDialog::OpenFile);
  menu.addAction(QStringLiteral("&Save to File..."), this, &TCodeSnippetDialog::SaveFile);
  menu.exec(codeEdit_->mapToGlobal(position));
}

void TCodeSnippetDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  if (Options* options = GetOptions())
    options->RestoreFormPlacement(this, QLatin1String(kPlacementKey));
  // A language set before showing is kept; otherwise the first in sorted order is taken.
  if (languageEdit_->currentIndex() < 0 && languageEdit_->count() > 0)
    languageEdit_->setCurrentIndex(0);
  UpdateOkButton();
}

// accept and reject both end here, so the placement is saved whichever way the dialog closes, and
// before the base class hides it.
void TCodeSnippetDialog::done(int result) {
  if (Options* options = GetOptions())
    options->SaveFormPlacement(this, QLatin1String(kPlacementKey));
  BaseDialog::done(result);
}

bool TCodeSnippetDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == languageEdit_ && event->type() == QEvent::FocusIn) {
    // Reached by the keyboard, the list drops down at once.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // A mouse click is left out, as the box handles its own clicks. The shortcut reason covers the
    // label's Alt+L.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
      QTimer::singleShot(0, languageEdit_, [this] {
        // The zero timer lets the focus change finish first. By then the focus may have moved on,
        // hence the check; and with the box as context, the call is dropped if the box is gone.
        if (languageEdit_->hasFocus()) languageEdit_->showPopup();
      });
  }
  if (watched == languageEdit_ && event->type() == QEvent::FocusOut) {
    // A typed text that names no language shows the selected one again.
    const int index = languageEdit_->currentIndex();
    // This changes the text alone, not the index: "Pyth" left behind while C++ is selected turns
    // back into "C++".
    languageEdit_->setEditText(index < 0 ? QString() : languageEdit_->itemText(index));
  }
  if (watched == codeEdit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::ControlModifier) {
      // The button's state is the one test for a complete entry, so the key cannot accept what the
      // button would refuse.
      if (okButton_->isEnabled()) accept();
      // The key is swallowed even when OK is disabled, otherwise the editor would receive it.
      // Return without Ctrl passes on and starts a new line.
      return true;
    }
  }
  return BaseDialog::eventFilter(watched, event);
}

}  // namespace Kestrin
