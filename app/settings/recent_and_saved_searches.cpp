/*
 * Shows the saved and recent texts of a search or filter box as rows of a tree in the box's
 * drop-down, and turns clicks and keys on them into actions. An event filter on the tree and its
 * viewport feeds MouseUp and KeyDown, which fill the text box or move an entry between the two
 * lists. Rows are not updated in place: after a change to the lists Refresh rebuilds them all, so
 * no row pointer may be used past it. Closing the drop-down is queued, so that it happens after
 * the event being handled.
 */
#include "settings/recent_and_saved_searches.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>

#include "base/format_text.h"
#include "base/ui_texts.h"
#include "settings/recent_list.h"
#include "widgets/look_and_feel.h"
#include "widgets/popup_edit.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

constexpr int kTextColumnWidth = 200;
constexpr int kStarColumnWidth = 25;
constexpr int kRowHeight = 20;
constexpr int kVisibleRows = 24;
constexpr int kBorder = 2;
constexpr int kFontPixelHeight = 11;
constexpr int kKindRole = Qt::UserRole;
// Set on the star cell of entry rows: 0 for a saved entry, 1 for a recent one. The same number
// picks the image.
constexpr int kStarRole = Qt::UserRole + 1;

// These rows span both columns. The save row is not among them, although it has no star either.
bool IsGroupKind(RecentAndSavedSearchesRowKind kind) {
  return kind == kSavedHeaderRow || kind == kRecentHeaderRow || kind == kEmptyRecentRow;
}

bool ContainsIgnoringCase(const QStringList& list, const QString& text) {
  return list.contains(text, Qt::CaseInsensitive);
}

// Draws the rows as the drop-down shows them: a small font, the hot cell faintly selected,
// headers bold on the skin's content colour, the save row as a link.
class RowPainter : public QStyledItemDelegate {
 public:
  // The tree is also the delegate's parent and deletes it, so the pointer kept here does not
  // outlive the tree.
  RowPainter(QTreeWidget* tree, ScaleFactor scale)
      : QStyledItemDelegate(tree), tree_(tree), scale_(scale) {}

  // Used for both drawing and the hint, so that the hint measures the text in the font it is drawn
  // in.
  QFont CellFont(const QModelIndex& index) const {
    QFont font = tree_->font();
    font.setPixelSize(scale_.Apply(kFontPixelHeight));
    const auto kind = static_cast<RecentAndSavedSearchesRowKind>(index.data(kKindRole).toInt());
    if (kind == kSavedHeaderRow || kind == kRecentHeaderRow) font.setBold(true);
    if (kind == kSaveRow) font.setUnderline(true);
    return font;
  }

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->font = CellFont(index);
    const auto kind = static_cast<RecentAndSavedSearchesRowKind>(index.data(kKindRole).toInt());
    const bool hot =
        index.column() == kSearchTextColumn && option->state.testFlag(QStyle::State_MouseOver);
    // A colour left invalid means that the base class's choice stands, as for an entry row without
    // the mouse over it.
    QColor background;
    QColor text;
    // Tested first, so the hover colours win over those of the row's kind.
    if (hot) {
      background = GetFainterSelectionColor().ToQColor();
      text = GetSkinContentTextColor().ToQColor();
    } else if (kind == kEmptyRecentRow) {
      text = GetSkinNamedColor().ToQColor();
    } else if (kind == kSaveRow) {
      text = GetLinkColorForBackground(GetSkinContentColor()).ToQColor();
    } else if (kind == kSavedHeaderRow || kind == kRecentHeaderRow) {
      background = GetSkinContentColor().ToQColor();
      text = GetSkinContentTextColor().ToQColor();
    }
    if (background.isValid()) option->backgroundBrush = background;
    if (text.isValid()) option->palette.setColor(QPalette::Text, text);
    // Cleared only after it was read above; left set, the style could paint a hover effect of its
    // own over these colours.
    option->state &= ~QStyle::State_MouseOver;
    option->textElideMode = Qt::ElideRight;
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), scale_.Apply(kRowHeight)};
  }

  // The hint is the text, only for a text cell too narrow for it.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || index.column() != kSearchTextColumn) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    // In a cell 200 pixels wide, a text of 180 shows no hint and takes down one still open from
    // another cell; a text of 230 shows it in full.
    if (QFontMetrics(CellFont(index)).horizontalAdvance(text) <= option.rect.width()) {
      QToolTip::hideText();
      return true;
    }
    QToolTip::showText(event->globalPos(), text, view);
    return true;
  }

 private:
  QTreeWidget* tree_;
  ScaleFactor scale_;
};

}  // namespace

// The texts are matched by position: save row, empty list, recent header, saved header. All are
// strings, so a swapped pair would compile and show up only on screen.
RecentAndSavedSearchesTexts GetSearchTexts() {
  return {LoadResString(Reconst::AddSearchCaption), LoadResString(Reconst::NoRecentSearchesCaption),
          LoadResString(Reconst::RecentSearchesCaption),
          LoadResString(Reconst::SavedSearchesCaption)};
}

RecentAndSavedSearchesTexts GetFilterTexts() {
  return {LoadResString(Reconst::AddFilterCaption), LoadResString(Reconst::NoRecentFiltersCaption),
          LoadResString(Reconst::RecentFiltersCaption),
          LoadResString(Reconst::SavedFiltersCaption)};
}

// The tree is a child of the popup window, which may therefore delete it before this object goes.
// The popup edit and the text box are used for as long as this object handles events.
RecentAndSavedSearchesList::RecentAndSavedSearchesList(PopupEdit* popupEdit, QLineEdit* textBox,
                                                       const ImageList& images,
                                                       UnicodeStringRecentList& recent,
                                                       QStringList& saved,
                                                       RecentAndSavedSearchesTexts texts,
                                                       ScaleFactor scale)
    : tree_(new QTreeWidget(popupEdit->GetPopupWindow())),
      popupEdit_(popupEdit),
      textBox_(textBox),
      images_(images),
      recent_(recent),
      saved_(saved),
      texts_(std::move(texts)),
      scale_(scale) {
  tree_->hide();
  tree_->setFrameShape(QFrame::NoFrame);
  tree_->setColumnCount(2);
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setAlternatingRowColors(false);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, Qt sends mouse moves only while a button is down, and the hand cursor would
  // not follow the mouse.
  tree_->setMouseTracking(true);
  tree_->setUniformRowHeights(true);
  tree_->setIndentation(0);
  tree_->setItemDelegate(new RowPainter(tree_, scale_));
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(kSearchTextColumn, QHeaderView::Stretch);
  tree_->header()->setSectionResizeMode(kSearchStarColumn, QHeaderView::Fixed);
  tree_->setColumnWidth(kSearchTextColumn, scale_.Apply(kTextColumnWidth));
  tree_->setColumnWidth(kSearchStarColumn, scale_.Apply(kStarColumnWidth));
  tree_->setIconSize(images_.GetSize());
  // The row height is scaled before it is multiplied, so the total fits whole rows as drawn: 2 +
  // 24 * 20 = 482 at scale 1, and 2 + 24 * 30 = 722 at 1.5.
  const int height = kBorder + kVisibleRows * scale_.Apply(kRowHeight);
  tree_->setFixedHeight(height);
  viewport_ = tree_->viewport();
  // Turns null when the popup window deletes the tree, which the destructor relies on.
  ownedTree_ = tree_;
  // Mouse events arrive at the viewport and key events at the tree itself, so both need the
  // filter.
  viewport_->installEventFilter(this);
  tree_->installEventFilter(this);
  Refresh();
  popupEdit_->SetPopupControl(tree_);
  popupEdit_->SetPopupHeight(height);
}

RecentAndSavedSearchesList::~RecentAndSavedSearchesList() {
  // The tree has already gone with its parent, and its viewport and filters with it.
  if (ownedTree_.isNull()) return;
  // Another control may have been set since; only our own is taken out, before it is deleted.
  if (popupEdit_->GetPopupControl() == tree_) popupEdit_->SetPopupControl(nullptr);
  tree_->viewport()->removeEventFilter(this);
  tree_->removeEventFilter(this);
  delete tree_;
}

RecentAndSavedSearchesRowKind RecentAndSavedSearchesList::GetRowKind(const QTreeWidgetItem* row) {
  return static_cast<RecentAndSavedSearchesRowKind>(
      row->data(kSearchTextColumn, kKindRole).toInt());
}

// Entry rows carry a leading space that the group builders put in: " cats" gives "cats". A header
// would lose its first letter here, so callers check the kind first.
QString RecentAndSavedSearchesList::EntryText(const QTreeWidgetItem* row) {
  return row->text(kSearchTextColumn).mid(1);
}

// Blank text and text that either list already holds cannot be saved. With "Cats" saved, typing "
// cats " offers no save row.
bool RecentAndSavedSearchesList::CanSaveCurrentText() const {
  const QString text = textBox_->text().trimmed();
  return !text.isEmpty() && !ContainsIgnoringCase(saved_, text) && !recent_.Contains(text);
}

// A star below zero means a row without one. The kind is stored in both columns because the
// delegate asks the cell it is drawing.
QTreeWidgetItem* RecentAndSavedSearchesList::AddRow(RecentAndSavedSearchesRowKind kind,
                                                    const QString& text, int star) {
  auto* row = new QTreeWidgetItem(tree_);
  row->setText(kSearchTextColumn, text);
  row->setData(kSearchTextColumn, kKindRole, kind);
  row->setData(kSearchStarColumn, kKindRole, kind);
  if (star >= 0) {
    row->setData(kSearchStarColumn, kStarRole, star);
    row->setIcon(kSearchStarColumn, QIcon(images_.GetImage(star)));
    row->setTextAlignment(kSearchStarColumn, Qt::AlignCenter);
  }
  // Spanning is a setting of the view, so it works only now that the item belongs to the tree.
  if (IsGroupKind(kind)) row->setFirstColumnSpanned(true);
  return row;
}

// Clearing deletes the items and drops the current one; whoever needs a row's text afterwards must
// copy it first.
void RecentAndSavedSearchesList::Refresh() {
  tree_->clear();
  AddSavedGroup();
  AddRecentGroup();
}

void RecentAndSavedSearchesList::AddSavedGroup() {
  const bool canSave = CanSaveCurrentText();
  // With nothing saved and nothing to save, the group is left out together with its header.
  if (saved_.isEmpty() && !canSave) return;
  AddRow(kSavedHeaderRow, texts_.savedHeader, -1);
  for (const QString& text : saved_) AddRow(kSearchEntryRow, u' ' + text, 0);
  if (canSave) AddRow(kSaveRow, FormatText(texts_.saveRowFormat, {textBox_->text()}), -1);
}

void RecentAndSavedSearchesList::AddRecentGroup() {
  // The header is left out only when there is nothing else to show, and the empty-list row then
  // stands alone. With two saved entries and no recent ones, both header and empty-list row
  // appear.
  if (recent_.GetCount() > 0 || !saved_.isEmpty() || CanSaveCurrentText())
    AddRow(kRecentHeaderRow, texts_.recentHeader, -1);
  if (recent_.GetCount() == 0) {
    AddRow(kEmptyRecentRow, texts_.emptyRecent, -1);
    return;
  }
  for (const QString& text : recent_.GetItems()) AddRow(kSearchEntryRow, u' ' + text, 1);
}

// Fills the box at once, but closes and presses Return later, because this runs inside the event
// filter of the tree being closed. If the popup was closed or a widget destroyed in the meantime,
// no Return is sent.
void RecentAndSavedSearchesList::Choose(const QString& text) {
  textBox_->setText(text.trimmed());
  QPointer<PopupEdit> popup(popupEdit_);
  QPointer<QLineEdit> box(textBox_);
  QMetaObject::invokeMethod(
      popupEdit_,
      [popup, box] {
        if (!popup || !box || !popup->IsPopupOpen()) return;
        popup->ClosePopup();
        // Stands for the user's own key press, so the box reacts as it would to typing. sendEvent
        // returns after delivery, so an event on the stack will do.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
      },
      Qt::QueuedConnection);
}

// The binary search needs the saved list sorted without regard to case, and inserting at its
// result keeps it so: "Banana" goes between "apple" and "Cherry". A text already saved in another
// case is not added again but still leaves the recent list.
void RecentAndSavedSearchesList::Save(const QString& text) {
  const QString trimmed = text.trimmed();
  if (!ContainsIgnoringCase(saved_, trimmed)) {
    const auto place = std::lower_bound(
        saved_.begin(), saved_.end(), trimmed,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    saved_.insert(place, trimmed);
  }
  recent_.Remove(trimmed);
}

// The text comes from a row, so an exact match finds it. It moves to the recent list and stays
// within reach.
void RecentAndSavedSearchesList::Unsave(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype index = saved_.indexOf(trimmed);
  if (index >= 0) saved_.removeAt(index);
  recent_.Add(trimmed);
}

// Unlike Choose, this sends no Return and gives the focus back to the edit.
void RecentAndSavedSearchesList::ClosePopup() {
  QPointer<PopupEdit> popup(popupEdit_);
  QMetaObject::invokeMethod(
      popupEdit_,
      [popup] {
        if (!popup || !popup->IsPopupOpen()) return;
        popup->ClosePopup();
        popup->setFocus();
      },
      Qt::QueuedConnection);
}

// For entry rows only: a row without a star reads as 0 and would be treated as saved. The rows are
// out of date afterwards, so callers refresh.
void RecentAndSavedSearchesList::Toggle(const QTreeWidgetItem* row) {
  if (row->data(kSearchStarColumn, kStarRole).toInt() == 1)
    Save(EntryText(row));
  else
    Unsave(EntryText(row));
}

void RecentAndSavedSearchesList::MouseUp(QTreeWidgetItem* row, int column, Qt::MouseButton button) {
  // The press made its row current, so a release on a different row, or below the last one, does
  // nothing.
  if (row == nullptr || row != tree_->currentItem()) return;
  const RecentAndSavedSearchesRowKind kind = GetRowKind(row);
  if (kind == kSaveRow) {
    // Taken from the box, since the row's own text has the caption wrapped around it.
    Save(textBox_->text());
    Refresh();
  } else if (kind == kSearchEntryRow && column == kSearchTextColumn && button == Qt::LeftButton) {
    Choose(EntryText(row));
  } else if (kind == kSearchEntryRow && column == kSearchTextColumn && button == Qt::RightButton) {
    // The right button only fills the box for further editing; no search is started.
    textBox_->setText(EntryText(row).trimmed());
    ClosePopup();
  } else if (kind == kSearchEntryRow && column == kSearchStarColumn && button == Qt::LeftButton) {
    Toggle(row);
    Refresh();
  }
}

void RecentAndSavedSearchesList::KeyDown(int key) {
  QTreeWidgetItem* row = tree_->currentItem();
  const bool onEntry = row != nullptr && GetRowKind(row) == kSearchEntryRow;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && onEntry) {
    Choose(EntryText(row));
  } else if (key == Qt::Key_Escape) {
    ClosePopup();
  } else if (key == Qt::Key_Space && onEntry) {
    // Copied now, because Refresh deletes the row.
    const QString text = EntryText(row).trimmed();
    Toggle(row);
    Refresh();
    // The entry has moved to the other group, so it is looked up by its text and made current
    // again; a second Space then undoes the first.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* candidate = tree_->topLevelItem(i);
      if (GetRowKind(candidate) == kSearchEntryRow && EntryText(candidate).trimmed() == text) {
        tree_->setCurrentItem(candidate);
        break;
      }
    }
  } else if (key == Qt::Key_Right && onEntry) {
    textBox_->setText(EntryText(row).trimmed());
    ClosePopup();
  }
}

bool RecentAndSavedSearchesList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_) {
    if (event->type() == QEvent::MouseMove) {
      const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
      const QTreeWidgetItem* row = tree_->itemAt(position);
      const bool hand = row != nullptr && (tree_->columnAt(position.x()) == kSearchStarColumn ||
                                           GetRowKind(row) == kSaveRow);
      tree_->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* release = static_cast<QMouseEvent*>(event);
      const QPoint position = release->position().toPoint();
      MouseUp(tree_->itemAt(position), tree_->columnAt(position.x()), release->button());
    }
  } else if (watched == tree_ && event->type() == QEvent::KeyPress) {
    // The list handles every key as usual afterwards, but for Space: its type-ahead search
    // would move the focus off the entry just toggled.
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Decided before KeyDown, whose Refresh deletes the row this pointer leads to.
    const QTreeWidgetItem* row = tree_->currentItem();
    const bool toggles =
        key == Qt::Key_Space && row != nullptr && GetRowKind(row) == kSearchEntryRow;
    KeyDown(key);
    if (toggles) return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Kestrin
