/*
 * Turns a caller's line edit into a filter box by adding a status label, a menu and two buttons,
 * and reports what the user does there. Text changes, Enter, Esc and loss of focus go to the
 * listener, menu choices to the handlers; the filter itself is not touched here. The presenter
 * answers through the setters, which change the widgets without reporting back, except that
 * clearing the box is reported like typing. Panel and box belong to the caller and are held in
 * guarded pointers, which turn null when the widget is destroyed.
 */
#include "views/filter_notes_bar_view_impl.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "base/exceptions.h"
#include "widgets/text_hint_painter.h"

namespace Kestrin {
namespace {

// The index is the scope number. The letter after the ampersand is both the menu's accelerator and
// the glyph, so the letters have to stay distinct.
const char* const kScopeCaptions[kFilterScopeCount] = {
    "&Anywhere",     "Att&ributes", "&Title Only", "Ta&gs Only",
    "Co&mment Only", "&Url Only",   "Te&xt Only",  "Atta&chments Only"};
// In the same order as the captions: index 3 is tags only in both arrays.
const char* const kScopeNames[kFilterScopeCount] = {
    "FilterAnywhereMenuItem", "FilterAnyTextAttribute",   "FilterTitleMenuItem",
    "FilterTagsMenuItem",     "FilterCommentMenuItem",    "FilterUrlMenuItem",
    "FilterTextMenuItem",     "FilterAttachmentsMenuItem"};
// The scope group of the filter menu.
constexpr int kScopeGroupIndex = 10;
constexpr int kGlyphSize = 16;
const QColor kFoundColor(0x00, 0x80, 0x00);
const QColor kNothingColor(0x80, 0x00, 0x00);

// The scope's glyph: its accelerator letter in a small square.
QIcon ScopeGlyph(int scope) {
  QPixmap glyph(kGlyphSize, kGlyphSize);
  // A new pixmap has undefined content until it is filled.
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  const QString caption = QString::fromLatin1(kScopeCaptions[scope]);
  // For "Att&ributes" the ampersand is at 3, so the letter is the "r" at 4, drawn as "R". A
  // caption without one would give its first letter.
  const int amp = static_cast<int>(caption.indexOf(u'&'));
  const QString letter =
      amp >= 0 && amp + 1 < caption.size() ? caption.mid(amp + 1, 1).toUpper() : caption.left(1);
  // The outline is drawn one pixel past the rectangle's width and height, so 16 is reduced to 15
  // to keep the right and bottom edges inside.
  painter.drawRect(glyph.rect().adjusted(0, 0, -1, -1));
  painter.drawText(glyph.rect(), Qt::AlignCenter, letter);
  return QIcon(glyph);
}

}  // namespace

// Both pointers must be valid here, as they are used unchecked. The label and the menu become
// children of the panel, the two buttons children of the box, so Qt deletes them with their
// parents.
FilterNotesBarViewImpl::FilterNotesBarViewImpl(QWidget* panel, QLineEdit* box)
    : panel_(panel), box_(box) {
  status_ = new QLabel(panel);
  status_->setObjectName(QStringLiteral("FilterNotesBarStatus"));
  if (auto* layout = qobject_cast<QBoxLayout*>(panel->layout())) layout->addWidget(status_);
  menu_ = new QMenu(QStringLiteral("Filter"), panel);
  menu_->setObjectName(QStringLiteral("FilterPopupMenu"));
  scopes_ = new QActionGroup(menu_);
  scopes_->setExclusive(true);
  scopes_->setProperty("groupIndex", kScopeGroupIndex);
  for (int scope = 0; scope < kFilterScopeCount; ++scope) {
    QAction* item = menu_->addAction(QString::fromLatin1(kScopeCaptions[scope]));
    item->setObjectName(QString::fromLatin1(kScopeNames[scope]));
    item->setCheckable(true);
    // The scope number travels with the action; GetScopeAction finds the item by it.
    item->setData(scope);
    item->setIcon(ScopeGlyph(scope));
    item->setChecked(scope == 0);
    scopes_->addAction(item);
    // triggered comes from a user's choice or trigger(), not from setChecked, so SetScope can tick
    // an item without calling the handler again.
    QObject::connect(item, &QAction::triggered, this, [this, scope] {
      if (handlers_.scopeChosen) handlers_.scopeChosen(scope);
    });
  }
  menu_->addSeparator();
  wholeWords_ = menu_->addAction(QStringLiteral("Match &Whole Words Only"));
  wholeWords_->setObjectName(QStringLiteral("FilterWholeWordsOnlyMenuItem"));
  wholeWords_->setCheckable(true);
  QObject::connect(wholeWords_, &QAction::triggered, this, [this](bool checked) {
    if (handlers_.wholeWordsChosen) handlers_.wholeWordsChosen(checked);
  });
  setDefault_ = menu_->addAction(QStringLiteral("Set Options as &Default"));
  setDefault_->setObjectName(QStringLiteral("FilterSetDefaultMenuItem"));
  QObject::connect(setDefault_, &QAction::triggered, this, [this] {
    if (handlers_.setDefaultChosen) handlers_.setDefaultChosen();
  });

  scopeButton_ = box->addAction(ScopeGlyph(0), QLineEdit::LeadingPosition);
  scopeButton_->setObjectName(QStringLiteral("FilterScopeButton"));
  // The glyph is all the button shows; the caption names it for a screen reader.
  scopeButton_->setText(QStringLiteral("Filter Options"));
  QObject::connect(scopeButton_, &QAction::triggered, this, [this] {
    // Opens at the box's lower left corner; popup returns at once and does not wait for a choice.
    if (box_ != nullptr) menu_->popup(box_->mapToGlobal(QPoint(0, box_->height())));
  });
  clearButton_ = box->addAction(QIcon(), QLineEdit::TrailingPosition);
  clearButton_->setObjectName(QStringLiteral("FilterClearButton"));
  clearButton_->setText(QStringLiteral("&Clear Filter Notes"));
  clearButton_->setToolTip(QStringLiteral("Clear Filter Notes"));
  {
    QPixmap cross(kGlyphSize, kGlyphSize);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.drawText(cross.rect(), Qt::AlignCenter, QStringLiteral("\u2715"));
    clearButton_->setIcon(QIcon(cross));
  }
  clearButton_->setVisible(false);
  QObject::connect(clearButton_, &QAction::triggered, this, [this] { Clear(); });

  AttachTextHintPainter(box);
  box->installEventFilter(this);
  // The clear button follows the text even when the change is a quiet one; only the report to the
  // listener is held back.
  QObject::connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
    clearButton_->setVisible(!text.isEmpty());
    if (!quiet_ && listener_ != nullptr) listener_->OnTextChanged(text);
  });
}

// The box may outlive this object, so the event filter and the connections are cut before the
// members they use are destroyed.
FilterNotesBarViewImpl::~FilterNotesBarViewImpl() {
  if (box_ != nullptr) {
    box_->removeEventFilter(this);
    QObject::disconnect(box_, nullptr, this, nullptr);
  }
  listener_ = nullptr;
}

// Asks about the panel alone: one inside a window that is not shown yet still counts as visible.
bool FilterNotesBarViewImpl::IsVisible() const { return panel_ != nullptr && !panel_->isHidden(); }

void FilterNotesBarViewImpl::SetVisible(bool visible) {
  if (panel_ != nullptr) panel_->setVisible(visible);
}

bool FilterNotesBarViewImpl::IsEmpty() { return box_ == nullptr || box_->text().isEmpty(); }

// Not quiet, so the listener hears of the empty text. A box that is already empty changes nothing
// and reports nothing.
void FilterNotesBarViewImpl::Clear() {
  if (box_ != nullptr) box_->clear();
}

void FilterNotesBarViewImpl::Focus() {
  if (box_ != nullptr && box_->isEnabled() && IsVisible() && !box_->isHidden()) box_->setFocus();
}

QString FilterNotesBarViewImpl::GetText() { return box_ != nullptr ? box_->text() : QString(); }

void FilterNotesBarViewImpl::SetText(const QString& text) {
  if (box_ == nullptr) return;
  // setText emits textChanged before it returns, so the flag has to be up around just this call.
  quiet_ = true;
  box_->setText(text);
  quiet_ = false;
}

void FilterNotesBarViewImpl::SetTextHint(const QString& text) {
  if (box_ != nullptr) box_->setPlaceholderText(text);
}

void FilterNotesBarViewImpl::SetStatus(const QString& text, int kind) {
  statusKind_ = kind;
  // "5 notes" becomes "  5 notes "; an empty text gets no padding, so the label takes no room for
  // it.
  status_->setText(text.isEmpty() ? QString() : QStringLiteral("  ") + text + u' ');
  QPalette palette = status_->palette();
  palette.setColor(QPalette::WindowText, kind == kFilterStatusFound ? kFoundColor
                                         : kind == kFilterStatusNone
                                             ? kNothingColor
                                             : panel_->palette().color(QPalette::WindowText));
  status_->setPalette(palette);
  Layout();
}

QAction* FilterNotesBarViewImpl::GetScopeAction(int scope) const {
  for (QAction* item : scopes_->actions())
    if (item->data().toInt() == scope) return item;
  return nullptr;
}

// Checking one item unchecks the others through the exclusive group. A number outside 0 to 7 finds
// no item and is ignored.
void FilterNotesBarViewImpl::SetScope(int scope) {
  if (QAction* item = GetScopeAction(scope); item != nullptr && !item->isChecked())
    item->setChecked(true);
}

// Takes the icon from the checked item, so it has to be called after SetScope to show the new
// scope.
void FilterNotesBarViewImpl::ShowScopeGlyph() {
  if (QAction* pressed = scopes_->checkedAction()) scopeButton_->setIcon(pressed->icon());
}

void FilterNotesBarViewImpl::SetOption(bool wholeWordsOnly) {
  wholeWords_->setChecked(wholeWordsOnly);
}

void FilterNotesBarViewImpl::Layout() {
  if (panel_ != nullptr && panel_->layout() != nullptr) panel_->layout()->invalidate();
}

// Returning true keeps the event from the box; focus changes and other keys are passed on.
bool FilterNotesBarViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (watched != box_ || listener_ == nullptr) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      focusText_ = box_->text();
      return false;
    case QEvent::FocusOut:
      listener_->OnBoxLeft();
      return false;
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Compared before the stored text is renewed: focus on "wal", type "walk", and the first
        // Enter reports a change, a second one does not.
        listener_->OnEnterPressed(box_->text(), box_->text() != focusText_);
        focusText_ = box_->text();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        listener_->OnLeaveRequested();
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace Kestrin
