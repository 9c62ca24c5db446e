/*
 * Builds two tab pages that each hold the search text and the options, and keeps the twins equal
 * through signals, so a handler may read either page. Showing the dialog loads the stored options,
 * decides whether the Replace page is offered and may take the note's selection as search text;
 * hiding it stores the options back. Find and Replace record their texts in the histories before
 * they search, while Replace All leaves the histories alone. The user can switch views while the
 * dialog is open, so the frame is asked for at each use and may be null.
 */
#include "editor/find_replace_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "base/editor_adaptor.h"
#include "panes/note_navigation.h"
#include "sessions/view.h"
#include "settings/options.h"

namespace Kestrin {
namespace {

// Only the starting size; the layouts place the controls at whatever size the dialog gets later.
constexpr int kDesignWidth = 478;
constexpr int kDesignHeight = 175;

QComboBox* MakeHistoryEdit(const char* name, QWidget* parent) {
  auto* edit = new QComboBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setEditable(true);
  // The dialog keeps its histories itself, on searches only.
  edit->setInsertPolicy(QComboBox::NoInsert);
  edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return edit;
}

// The position of an item is its value: the handlers pass the current index on as scope or compare
// it with the direction constants, so reordering the items changes what a stored option means.
QComboBox* MakeListEdit(const char* name, const QStringList& items, QWidget* parent) {
  auto* edit = new QComboBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->addItems(items);
  return edit;
}

QPushButton* MakeButton(const char* name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

// The buddy makes the caption's & shortcut move the focus to the edit. The edit must already have
// its parent, because the label is created in the same one.
void AddRow(QGridLayout& grid, int row, const QString& caption, QWidget* edit) {
  auto* label = new QLabel(caption, edit->parentWidget());
  label->setBuddy(edit);
  grid.addWidget(label, row, 0);
  grid.addWidget(edit, row, 1);
}

// Ends the echo between two mirrored combos: the second one finds its index already equal and
// stops.
void SetIndex(QComboBox& combo, int index) {
  if (combo.currentIndex() != index) combo.setCurrentIndex(index);
}

// Guards against a stored index that the list does not have: with two items, 1 stays 1, while 2
// and -1 both become 0.
int ListIndex(const QComboBox& combo, int index) {
  return index >= 0 && index < combo.count() ? index : 0;
}

}  // namespace

TFindReplaceDialog::TFindReplaceDialog(QWidget* window, FrameSource frames, Search search)
    : BaseDialog(window, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
      frames_(std::move(frames)),
      search_(std::move(search)) {
  // Each function is defaulted on its own, so a caller may supply one and keep the program's
  // other.
  if (!search_.find) search_.find = &Kestrin::FindInNote;
  if (!search_.replaceAll) search_.replaceAll = &Kestrin::ReplaceAllInNote;
  setWindowTitle(QStringLiteral("Find"));
  setModal(false);
  resize(kDesignWidth, kDesignHeight);

  // The order must match kDirectionUp = 0 and kDirectionDown = 1.
  const QStringList directions{QStringLiteral("Up"), QStringLiteral("Down")};
  const QStringList scopes{QStringLiteral("Selected note"), QStringLiteral("All notes")};
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));

  findTab_ = new QWidget(pages_);
  findTab_->setObjectName(QStringLiteral("FindTab"));
  findWhat_ = MakeHistoryEdit("FindWhatEdit", findTab_);
  directionEdit_ = MakeListEdit("DirectionEdit", directions, findTab_);
  caseEdit_ = new QCheckBox(QStringLiteral("Match &case"), findTab_);
  caseEdit_->setObjectName(QStringLiteral("CaseEdit"));
  wholeWordEdit_ = new QCheckBox(QStringLiteral("&Whole words only"), findTab_);
  wholeWordEdit_->setObjectName(QStringLiteral("WholeWordEdit"));
  scopeEdit_ = MakeListEdit("ScopeEdit", scopes, findTab_);
  findButton_ = MakeButton("FindButton", QStringLiteral("&Find Next"), findTab_);
  auto* cancelButton = MakeButton("CancelButton", QStringLiteral("Cancel"), findTab_);
  {
    auto* grid = new QGridLayout;
    AddRow(*grid, 0, QStringLiteral("Fi&nd what:"), findWhat_);
    AddRow(*grid, 1, QStringLiteral("&Direction:"), directionEdit_);
    grid->addWidget(caseEdit_, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(findButton_);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto* row = new QHBoxLayout(findTab_);
    row->addLayout(grid, 1);
    row->addLayout(buttons);
  }

  replaceTab_ = new QWidget(pages_);
  replaceTab_->setObjectName(QStringLiteral("ReplaceTab"));
  findWhat2_ = MakeHistoryEdit("FindWhat2Edit", replaceTab_);
  replaceWith_ = MakeHistoryEdit("ReplaceWithEdit", replaceTab_);
  direction2Edit_ = MakeListEdit("Direction2Edit", directions, replaceTab_);
  case2Edit_ = new QCheckBox(QStringLiteral("Match &case"), replaceTab_);
  case2Edit_->setObjectName(QStringLiteral("Case2Edit"));
  wholeWord2Edit_ = new QCheckBox(QStringLiteral("&Whole words only"), replaceTab_);
  wholeWord2Edit_->setObjectName(QStringLiteral("WholeWord2Edit"));
  scope2Edit_ = MakeListEdit("Scope2Edit", scopes, replaceTab_);
  find2Button_ = MakeButton("Find2Button", QStringLiteral("&Find Next"), replaceTab_);
  replaceButton_ = MakeButton("ReplaceButton", QStringLiteral("&Replace"), replaceTab_);
  replaceAllButton_ = MakeButton("ReplaceAllButton", QStringLiteral("Replace &All"), replaceTab_);
  auto* cancel2Button = MakeButton("Cancel2Button", QStringLiteral("Cancel"), replaceTab_);
  {
    auto* grid = new QGridLayout;
    AddRow(*grid, 0, QStringLiteral("Fi&nd what:"), findWhat2_);
    AddRow(*grid, 1, QStringLiteral("Replace w&ith:"), replaceWith_);
    AddRow(*grid, 2, QStringLiteral("&Direction:"), direction2Edit_);
    grid->addWidget(case2Edit_, 3, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find2Button_);
    buttons->addWidget(replaceButton_);
    buttons->addWidget(replaceAllButton_);
    buttons->addWidget(cancel2Button);
    buttons->addStretch();
    auto* row = new QHBoxLayout(replaceTab_);
    row->addLayout(grid, 1);
    row->addLayout(buttons);
  }
  // Scope and whole words are carried along but not offered.
  for (QWidget* hidden :
       std::initializer_list<QWidget*>{wholeWordEdit_, scopeEdit_, wholeWord2Edit_, scope2Edit_})
    hidden->hide();

  // The order of the two calls gives the tabs their indexes, which must equal kFindPage and
  // kReplacePage.
  pages_->addTab(findTab_, QStringLiteral("  Find  "));
  pages_->addTab(replaceTab_, QStringLiteral("  Replace  "));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);

  // Both search texts start empty, and no change signal has come yet to set the buttons.
  SetButtonsEnabled(false);
  findButton_->setDefault(true);
  // Enter should press the Find button of the page in front, so the default button moves with the
  // tab.
  connect(pages_, &QTabWidget::currentChanged, this,
          [this](int page) { (page == kFindPage ? findButton_ : find2Button_)->setDefault(true); });
  // Both Cancel buttons go through close, which hides the dialog and so reaches hideEvent, where
  // the options are stored.
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  connect(cancel2Button, &QPushButton::clicked, this, &QWidget::close);
  connect(findButton_, &QPushButton::clicked, this, &TFindReplaceDialog::FindNext);
  connect(find2Button_, &QPushButton::clicked, this, &TFindReplaceDialog::FindNextOnReplacePage);
  connect(replaceButton_, &QPushButton::clicked, this, &TFindReplaceDialog::Replace);
  connect(replaceAllButton_, &QPushButton::clicked, this, &TFindReplaceDialog::ReplaceAll);
  connect(findWhat_, &QComboBox::editTextChanged, this, &TFindReplaceDialog::SyncSearchText);
  connect(findWhat2_, &QComboBox::editTextChanged, this, &TFindReplaceDialog::SyncSearchText);

  // The two pages mirror each other.
  for (auto [a, b] :
       {std::pair{caseEdit_, case2Edit_}, std::pair{wholeWordEdit_, wholeWord2Edit_}}) {
    // Connecting both ways cannot loop, because toggled is emitted only on a change: checking a
    // checks b, b signals back, and a is already checked.
    connect(a, &QCheckBox::toggled, b, &QCheckBox::setChecked);
    connect(b, &QCheckBox::toggled, a, &QCheckBox::setChecked);
  }
  for (const auto& pair :
       {std::pair{scopeEdit_, scope2Edit_}, std::pair{directionEdit_, direction2Edit_}}) {
    // Named copies: not every compiler the sanitizer build uses captures structured bindings.
    QComboBox* a = pair.first;
    QComboBox* b = pair.second;
    // The receiving combo is also the context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    connect(a, &QComboBox::currentIndexChanged, b, [b](int index) { SetIndex(*b, index); });
    connect(b, &QComboBox::currentIndexChanged, a, [a](int index) { SetIndex(*a, index); });
  }
}

// A page other than kReplacePage means Find. A hidden dialog goes through showEvent, which loads
// the options and settles the fallback; one already visible keeps its options, its text and the
// earlier decision about the Replace tab, and only gets page and focus.
void TFindReplaceDialog::ShowPage(int page) {
  pages_->setCurrentIndex(page == kReplacePage ? kReplacePage : kFindPage);
  if (isVisible()) {
    if (!pages_->isTabVisible(kReplacePage)) pages_->setCurrentIndex(kFindPage);
    GetFindWhatEdit(pages_->currentIndex())->setFocus();
  } else {
    show();
  }
  raise();
  activateWindow();
}

// Either page would do, since SyncSearchText keeps both texts equal.
QString TFindReplaceDialog::GetSearchText() const { return findWhat_->currentText(); }

// Both the view and its editor must allow changes; a missing frame, view or editor counts as
// read-only.
bool TFindReplaceDialog::CanReplace(ViewFrameCore* frame) {
  if (frame == nullptr || frame->GetView() == nullptr || !frame->GetView()->CanModify())
    return false;
  RichEditorAdaptor* editor = frame->GetNoteEditorAdaptor();
  return editor != nullptr && editor->IsEditable();
}

void TFindReplaceDialog::showEvent(QShowEvent* event) {
  BaseDialog::showEvent(event);
  // A spontaneous event comes from the window system, for example on restoring a minimized window.
  // Loading the options then would overwrite choices that hideEvent has not stored.
  if (event->spontaneous()) return;
  if (const Options* options = GetOptions()) {
    // Only the Find page's controls are set; the mirror connections made in the constructor carry
    // the values to the Replace page.
    caseEdit_->setChecked(options->matchCase);
    wholeWordEdit_->setChecked(options->wholeWords);
    scopeEdit_->setCurrentIndex(ListIndex(*scopeEdit_, options->searchScope));
    directionEdit_->setCurrentIndex(ListIndex(*directionEdit_, options->searchDirection));
  }
  ViewFrameCore* frame = frames_ ? frames_() : nullptr;
  // Decided before the current page is read below, so that the focus and the selected text go to a
  // page that is really offered.
  pages_->setTabVisible(kReplacePage, CanReplace(frame));
  if (!pages_->isTabVisible(kReplacePage)) pages_->setCurrentIndex(kFindPage);
  RichEditorAdaptor* editor = frame != nullptr ? frame->GetNoteEditorAdaptor() : nullptr;
  const QString selected = editor != nullptr ? editor->GetSelectedText() : QString();
  QComboBox* edit = GetFindWhatEdit(pages_->currentIndex());
  edit->setFocus();
  // A selection counts only when the user was working in the note.
  if (frame != nullptr && frame->IsNoteEditorFocused() && !selected.isEmpty())
    edit->setEditText(selected);
  // Called directly because an unchanged text emits no signal, and the buttons must match the text
  // in that case too.
  SyncSearchText(edit->currentText());
}

void TFindReplaceDialog::hideEvent(QHideEvent* event) {
  BaseDialog::hideEvent(event);
  // Minimizing does not end the use of the dialog, so nothing is stored then.
  if (event->spontaneous()) return;
  if (Options* options = GetOptions()) {
    options->matchCase = caseEdit_->isChecked();
    options->wholeWords = wholeWordEdit_->isChecked();
    options->searchScope = scopeEdit_->currentIndex();
    options->searchDirection = directionEdit_->currentIndex();
  }
}

// Setting the twin's text emits its change signal and enters this method again; the comparison
// ends that. Typing "x" on the Find page sets the Replace page's text, and the nested call finds
// both equal and only updates the buttons.
void TFindReplaceDialog::SyncSearchText(const QString& text) {
  for (QComboBox* edit : {findWhat_, findWhat2_})
    if (edit->currentText() != text) edit->setEditText(text);
  SetButtonsEnabled(!text.isEmpty());
}

void TFindReplaceDialog::SetButtonsEnabled(bool enabled) {
  for (QPushButton* button : {findButton_, find2Button_, replaceButton_, replaceAllButton_})
    button->setEnabled(enabled);
}

// Trims to 30 entries before looking for a duplicate, so the insert cannot exceed 31. A full list
// given a new text goes 31, 30, 31; given a text it holds further up than the last place, it goes
// 31, 30, 29, 30. The latest letter case replaces the older one.
void TFindReplaceDialog::AddToHistory(QComboBox& combo) {
  const QString text = combo.currentText();
  while (combo.count() > kHistoryMax - 1) combo.removeItem(combo.count() - 1);
  for (int i = 0; i < combo.count(); ++i)
    if (combo.itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
      combo.removeItem(i);
      break;
    }
  combo.insertItem(0, text);
  // Removing or inserting items can change the combo's current item and with it the edit text, so
  // the saved text is put back.
  if (combo.currentText() != text) combo.setEditText(text);
}

// Replaces all entries of the target but keeps the text in its edit field.
void TFindReplaceDialog::CopyHistory(const QComboBox& from, QComboBox& to) {
  const QString text = to.currentText();
  // Without the blocker, clear() would report an empty text, and SyncSearchText would empty the
  // source's edit field too.
  const QSignalBlocker blocker(&to);
  to.clear();
  for (int i = 0; i < from.count(); ++i) to.addItem(from.itemText(i));
  to.setEditText(text);
}

// The history is updated even when there is no frame to search. The text is read again for the
// search, which works because AddToHistory restores it.
void TFindReplaceDialog::FindNext() {
  findButton_->setEnabled(false);
  AddToHistory(*findWhat_);
  CopyHistory(*findWhat_, *findWhat2_);
  if (ViewFrameCore* frame = frames_ ? frames_() : nullptr)
    search_.find(*frame, findWhat_->currentText(), wholeWordEdit_->isChecked(),
                 caseEdit_->isChecked(), scopeEdit_->currentIndex(),
                 directionEdit_->currentIndex() == kDirectionDown);
  findButton_->setEnabled(!findWhat_->currentText().isEmpty());
  activateWindow();
}

// The Replace page's counterpart of FindNext, with the history copied the other way. Replace also
// ends here.
void TFindReplaceDialog::FindNextOnReplacePage() {
  for (QPushButton* button : {find2Button_, replaceButton_, replaceAllButton_})
    button->setEnabled(false);
  AddToHistory(*findWhat2_);
  CopyHistory(*findWhat2_, *findWhat_);
  if (ViewFrameCore* frame = frames_ ? frames_() : nullptr)
    search_.find(*frame, findWhat2_->currentText(), wholeWord2Edit_->isChecked(),
                 case2Edit_->isChecked(), scope2Edit_->currentIndex(),
                 direction2Edit_->currentIndex() == kDirectionDown);
  SetButtonsEnabled(!findWhat2_->currentText().isEmpty());
  activateWindow();
}

// True only if there is an editor, so Replace may use the frame's editor without another null
// check. With Match case off, a selected "CAT" counts as "cat".
bool TFindReplaceDialog::SelectionIsSearchText(ViewFrameCore& frame, const QString& text) {
  RichEditorAdaptor* editor = frame.GetNoteEditorAdaptor();
  if (editor == nullptr || !editor->HasSelection()) return false;
  // The previous Find Next selected a hit under the same options; a selection that is
  // something else stays untouched.
  return editor->GetSelectedText().compare(
             text, case2Edit_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// Works in two steps: a selected hit is replaced, then the next one is searched. If no hit is
// selected yet, the first click only finds one and the second replaces it.
void TFindReplaceDialog::Replace() {
  for (QPushButton* button : {find2Button_, replaceButton_, replaceAllButton_})
    button->setEnabled(false);
  AddToHistory(*findWhat2_);
  CopyHistory(*findWhat2_, *findWhat_);
  AddToHistory(*replaceWith_);
  ViewFrameCore* frame = frames_ ? frames_() : nullptr;
  if (frame != nullptr && SelectionIsSearchText(*frame, findWhat2_->currentText())) {
    RichEditorAdaptor* editor = frame->GetNoteEditorAdaptor();
    editor->SetFocus();
    editor->InsertText(replaceWith_->currentText());
  }
  // Runs whether or not something was replaced, and also sets the buttons again.
  FindNextOnReplacePage();
}

// Hands the whole job to the replaceAll function in one call. Word, case and direction come from
// the Find page's controls and the scope from the Replace page's, which is the same thing as long
// as the pages mirror each other.
void TFindReplaceDialog::ReplaceAll() {
  for (QPushButton* button : {find2Button_, replaceButton_, replaceAllButton_})
    button->setEnabled(false);
  if (ViewFrameCore* frame = frames_ ? frames_() : nullptr) {
    if (RichEditorAdaptor* editor = frame->GetNoteEditorAdaptor()) editor->SetFocus();
    search_.replaceAll(*frame, findWhat2_->currentText(), replaceWith_->currentText(),
                       wholeWordEdit_->isChecked(), caseEdit_->isChecked(),
                       scope2Edit_->currentIndex(),
                       directionEdit_->currentIndex() == kDirectionDown);
  }
  SetButtonsEnabled(!findWhat2_->currentText().isEmpty());
}

}  // namespace Kestrin
