/*
 * Shows backlinks as a tree of two levels, the linking notes on top and their links below, over a
 * bar with expand, collapse and sorting commands. A host calls BeginUpdate, Clear, AddNote and
 * AddLink for each note, SetSorting and then EndUpdate, which also decides whether the list is
 * visible. Each row carries a BacklinkRow, and sorting, drawing and clicks all read from it.
 * Clicks on rows and menu choices are passed on to listener_, which may be null; a menu choice by
 * itself sorts nothing here.
 */
#include "info/panes/backlinks_frame.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "base/command_ids.h"
#include "base/exceptions.h"
#include "base/ui_texts.h"
#include "interop/auto_uuid.h"
#include "platform/res_string.h"
#include "widgets/eliding_tool_button.h"
#include "widgets/shared_resources.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

// The payload of every row: the linking note, and the row's sort keys and texts.
struct BacklinkRow final : TreeListNodeData {
  // Link rows carry the id of their note as well, so a click needs no look at the parent row.
  AutoUuid noteId;
  bool link = false;
  QString title;
  QString sectionText;
  QString path;  // the link's place for a link row, the note path for a note row
  // Set for note rows only. Link rows keep 0, as they stay under their note in the order they were
  // added.
  int sectionPosition = 0;
  int icon = 0;
};

// The cast is unchecked: every payload put into this tree must be a BacklinkRow. The result is
// null for no node and for a node that has no data yet, as happens between AddChild and SetData.
const BacklinkRow* RowOf(const TreeListNode* node) {
  return node != nullptr ? static_cast<const BacklinkRow*>(node->GetData()) : nullptr;
}

int CompareTexts(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

// Throws for an unknown mode, and SetSortingChoice counts on that: it asks for the caption before
// it uses the mode as an index.
const ResStringRec& SortingCaption(int mode) {
  switch (mode) {
    case BacklinksSorting::kBySectionPath:
      return Reconst::BacklinksSortBySectionPath;
    case BacklinksSorting::kBySectionTitle:
      return Reconst::BacklinksSortBySectionTitle;
    case BacklinksSorting::kByNoteTitle:
      return Reconst::BacklinksSortByNoteTitle;
    default:
      throw NotImplementedException();
  }
}

}  // namespace

TBacklinksFrame::TBacklinksFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BacklinksFrame"));
  // The column has to exist before the header's section 0 is given its resize mode below.
  tree_.CreateColumn();
  list_ = tree_.CreateView(this);
  list_->setObjectName(QStringLiteral("BacklinksEdit"));
  // The same list shows in the pane and in the title bar's pop-up.
  list_->setAccessibleName(tr("Backlinks"));
  list_->setHeaderHidden(true);
  // The one column takes the list's whole width: a title longer than that ends in an ellipsis and
  // shows whole in its tool tip, and no row hides behind a sideways scroll.
  list_->header()->setStretchLastSection(true);
  list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setTextElideMode(Qt::ElideRight);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setRootIsDecorated(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows behave like links, not like items to pick: no selection and no focus, and a click is
  // handled in eventFilter.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  // Without tracking, mouse moves arrive only while a button is held, and the hand cursor would
  // not follow the pointer.
  list_->setMouseTracking(true);
  // The filter sits on the viewport because a Qt scroll area gets its mouse and tool tip events
  // there.
  list_->viewport()->installEventFilter(this);
  list_->hide();
  tree_.SetStateImageCallback([](const TreeListNode* node) {
    const BacklinkRow* row = RowOf(node);
    // -1 stands for no picture, for a row still without its data.
    if (row == nullptr) return -1;
    return row->link ? kBacklinkLinkStateImage : StateToImageIndex(row->icon);
  });
  // The link colour is read from the palette at each call, so a change of palette needs no new
  // callback.
  tree_.SetCellStyleCallback(
      [this](const TreeListNode* node, const TreeListColumn*, TreeList::CellStyle& style) {
        const BacklinkRow* row = RowOf(node);
        if (row != nullptr && row->link) style.textColor = palette().color(QPalette::Link);
        if (style.hotTracked) style.font.setUnderline(true);
      });

  auto* commands = new QWidget(this);
  commands->setObjectName(QStringLiteral("BacklinkCommands"));
  // The outline's own pictures for the two: the bar keeps room for the sorting's words. Without a
  // picture in the theme, a button says what it does.
  const auto pictureButton = [commands](const QString& name, const QString& text,
                                        const QString& command) {
    auto* button = new QToolButton(commands);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    const QIcon picture = GetCommandIcon(command);
    if (!picture.isNull()) {
      button->setIcon(picture);
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    return button;
  };
  expandButton_ = pictureButton(QStringLiteral("ExpandButton"), tr("Expand All"),
                                QString::fromStdString(CommandIds::View::ExpandAll));
  collapseButton_ = pictureButton(QStringLiteral("CollapseButton"), tr("Collapse All"),
                                  QString::fromStdString(CommandIds::View::CollapseAll));
  groupButton_ = new ElidingToolButton(commands);
  groupButton_->setObjectName(QStringLiteral("BacklinksGroupButton"));
  groupButton_->setAutoRaise(true);
  groupButton_->setPopupMode(QToolButton::InstantPopup);
  groupButton_->setText(LoadResString(Reconst::BacklinksSortBySectionPath));
  groupButton_->setToolTip(groupButton_->text());
  settingsPopup_ = new QMenu(groupButton_);
  settingsPopup_->setObjectName(QStringLiteral("SettingsPopup"));
  settingsPopup_->addSection(tr("Sort By"));
  // An action group is exclusive by default: checking one item unchecks the others, which
  // GetSortingChoice relies on.
  auto* group = new QActionGroup(settingsPopup_);
  // The index of a text is the mode sent to the listener, so the order must stay that of the
  // BacklinksSorting values.
  const QString sortTexts[] = {tr("&Section \u00bb Auto"), tr("Section \u00bb Note &Title"),
                               tr("&Note Title")};
  for (int mode = 0; mode < 3; ++mode) {
    sortItems_[mode] = settingsPopup_->addAction(sortTexts[mode]);
    sortItems_[mode]->setCheckable(true);
    group->addAction(sortItems_[mode]);
    // triggered is sent when the user picks the item, not by setChecked, so SetSortingChoice can
    // tick an item without calling the listener back.
    connect(sortItems_[mode], &QAction::triggered, this, [this, mode] {
      if (listener_ != nullptr) listener_->OnSortingChosen(mode);
    });
  }
  sortItems_[BacklinksSorting::kBySectionPath]->setChecked(true);
  settingsPopup_->addSection(tr("Settings"));
  autoExpandItem_ = settingsPopup_->addAction(tr("&Auto Expand By Default"));
  autoExpandItem_->setCheckable(true);
  connect(autoExpandItem_, &QAction::triggered, this, [this] {
    if (listener_ != nullptr) listener_->OnAutoExpandToggled();
  });
  groupButton_->setMenu(settingsPopup_);
  connect(expandButton_, &QToolButton::clicked, this, [this] { tree_.FullExpand(); });
  connect(collapseButton_, &QToolButton::clicked, this, [this] { tree_.FullCollapse(); });

  auto* bar = new QHBoxLayout(commands);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->addWidget(expandButton_);
  bar->addWidget(collapseButton_);
  bar->addStretch();
  bar->addWidget(groupButton_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(list_, 1);
  // Takes up the space while the list is hidden, so that the command bar stays at the bottom.
  layout->addStretch();
  layout->addWidget(commands);
  // Without shared resources the rows have no pictures until a caller sets them through
  // SetStateImages.
  if (SharedResources != nullptr) SetStateImages(SharedResources->TreeEditorImages.GetImages());
}

// The list is a child widget and is deleted by the QWidget base, after this class's members are
// gone. Taking the filter off first keeps late viewport events away from eventFilter, which uses
// tree_.
TBacklinksFrame::~TBacklinksFrame() { list_->viewport()->removeEventFilter(this); }

void TBacklinksFrame::SetStateImages(std::vector<QPixmap> images) {
  tree_.SetStateImages(std::move(images));
}

void TBacklinksFrame::BeginUpdate() { tree_.BeginUpdate(); }

// After the constructor has hidden the list, this is the one place that changes its visibility, so
// rows added without a closing EndUpdate stay unseen in an empty frame.
void TBacklinksFrame::EndUpdate() {
  tree_.EndUpdate();
  // An empty list lets the host's caption show through.
  list_->setVisible(tree_.GetTopCount() > 0);
}

// Reorders the note rows; links move along with their note. It neither ticks the menu item nor
// changes the caption, which is SetSortingChoice's part.
void TBacklinksFrame::SetSorting(int mode) {
  if (mode < BacklinksSorting::kBySectionPath || mode > BacklinksSorting::kByNoteTitle)
    throw NotImplementedException();
  std::vector<TreeListNode*> notes;
  for (int i = 0; i < tree_.GetTopCount(); ++i) notes.push_back(tree_.GetTopItem(i));
  // By note title, the section position breaks ties; in the two section modes the position comes
  // first. With "b" in section 1 and "A" in section 2, the title mode gives A, b and the section
  // modes b, A. Rows equal in both keys keep their present order.
  std::stable_sort(notes.begin(), notes.end(), [mode](TreeListNode* a, TreeListNode* b) {
    const BacklinkRow& x = *RowOf(a);
    const BacklinkRow& y = *RowOf(b);
    if (mode == BacklinksSorting::kByNoteTitle) {
      if (const int c = CompareTexts(x.title, y.title)) return c < 0;
      return x.sectionPosition < y.sectionPosition;
    }
    if (x.sectionPosition != y.sectionPosition) return x.sectionPosition < y.sectionPosition;
    // Paths are compared as plain text with case, titles without case. As text, "10" comes before
    // "2", so the order of the notes depends on how the caller writes the path.
    return mode == BacklinksSorting::kBySectionPath ? x.path < y.path
                                                    : CompareTexts(x.title, y.title) < 0;
  });
  // Going upwards, the places before i are already final, so each note is at i or further down and
  // a move shifts only later rows. From C, A, B to A, B, C: A moves to 0, giving A, C, B, then B
  // moves to 1, and C is already in place.
  for (int i = 0; i < static_cast<int>(notes.size()); ++i)
    if (notes[i]->GetIndex() != i) notes[i]->MoveTo(tree_.GetRoot(), i);
}

void TBacklinksFrame::Clear() { tree_.Clear(); }

// Appends the row at the end whatever the sorting, so SetSorting must follow. The row data keeps
// the bare title, so that the section text shown behind it has no part in sorting by title.
void TBacklinksFrame::AddNote(const QString& title, int icon, const QString& sectionText,
                              int sectionPosition, const KestrinCore::Uuid& noteId,
                              const QString& notePath) {
  auto row = std::make_unique<BacklinkRow>();
  row->noteId = noteId;
  row->title = title;
  row->sectionText = sectionText;
  row->sectionPosition = sectionPosition;
  row->path = notePath;
  row->icon = icon;
  TreeListNode* node = tree_.GetRoot()->AddChild();
  node->SetText(sectionText.isEmpty()
                    ? title
                    : title + QString::fromUtf8(kBacklinkTitleSeparator) + sectionText);
  node->SetData(std::move(row));
}

void TBacklinksFrame::AddLink(const QString& text, const QString& linkPath,
                              const KestrinCore::Uuid& noteId) {
  // Links come right after their note, and a note has one row: its row is nearly always the last.
  TreeListNode* last = tree_.GetRoot()->GetLastChild();
  const bool lastMatches = last != nullptr && UuidEquals(RowOf(last)->noteId.Get(), noteId);
  // With 40 notes and a match on the last one, the loop starts at 39 and runs once; otherwise it
  // searches from 0. When no note has the id, the link is dropped without a word, so AddNote must
  // come first.
  for (int i = lastMatches ? tree_.GetTopCount() - 1 : 0; i < tree_.GetTopCount(); ++i) {
    TreeListNode* note = tree_.GetTopItem(i);
    if (!UuidEquals(RowOf(note)->noteId.Get(), noteId)) continue;
    auto row = std::make_unique<BacklinkRow>();
    row->noteId = noteId;
    row->link = true;
    row->title = text;
    row->path = linkPath;
    TreeListNode* link = note->AddChild();
    link->SetText(text);
    link->SetData(std::move(row));
    return;
  }
}

void TBacklinksFrame::ExpandAll() { tree_.FullExpand(); }

int TBacklinksFrame::GetSortingChoice() const {
  if (sortItems_[BacklinksSorting::kBySectionTitle]->isChecked())
    return BacklinksSorting::kBySectionTitle;
  if (sortItems_[BacklinksSorting::kByNoteTitle]->isChecked())
    return BacklinksSorting::kByNoteTitle;
  return BacklinksSorting::kBySectionPath;
}

// Changes the menu's tick and the button's caption only; the rows keep their order and the
// listener isn't called. An unknown mode throws in the first line, before anything has changed.
void TBacklinksFrame::SetSortingChoice(int mode) {
  const ResStringRec& caption = SortingCaption(mode);
  sortItems_[mode]->setChecked(true);
  groupButton_->setText(LoadResString(caption));
  groupButton_->setToolTip(groupButton_->text());
}

// The width at which no visible row would be cut, for a host that fits its size to the list.
int TBacklinksFrame::WholeRowsWidth() const {
  // Each shown row's text from where it starts, past its indentation and state picture.
  constexpr int kTextPadding = 12;
  int widest = 0;
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const QRect cell = list_->GetCellRect(node);
    // Rows that are not on show, such as links under a collapsed note, have no valid cell and
    // don't count.
    if (!cell.isValid()) continue;
    // A cell starting at 20 with pictures 16 wide and a text of 100 needs 20 + 16 + 100 + 12 =
    // 148.
    const int left = cell.left() + tree_.GetImageSize();
    widest = std::max(
        widest, left + list_->fontMetrics().horizontalAdvance(node->GetText()) + kTextPadding);
  }
  // Room for the scroll bar is added even when none shows, so its appearance won't cut the widest
  // row.
  return widest + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
}

// Gives nullptr for a mode out of range, where SetSorting and SetSortingChoice throw.
QAction* TBacklinksFrame::GetSortingItem(int mode) const {
  return mode >= 0 && mode < 3 ? sortItems_[mode] : nullptr;
}

// The listener hears only of the change from inactive to active. active_ is set before the call,
// so a repeated SetActive(true) from inside the listener ends at the first line.
void TBacklinksFrame::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  if (active_ && listener_ != nullptr) listener_->OnActivated();
}

// A leading blank marks the link rows, so that a plain list of texts still shows both levels.
QStringList TBacklinksFrame::GetRowTexts() const {
  QStringList rows;
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext())
    rows << (RowOf(node)->link ? QStringLiteral(" ") : QString()) + node->GetText();
  return rows;
}

void TBacklinksFrame::ClickRow(TreeListNode* node) {
  const BacklinkRow* row = RowOf(node);
  if (row == nullptr || listener_ == nullptr) return;
  // Copies: the listener may clear the list.
  const AutoUuid noteId = row->noteId;
  // An empty path tells the listener that the note's own row was clicked and not one of its links.
  const QString path = row->link ? row->path : QString();
  listener_->OnLinkClicked(noteId.Get(), path);
}

// The expand button and the indentation stay with the tree, so opening a note's row doesn't count
// as a click on its link.
bool TBacklinksFrame::IsClickable(const TreeListHitInfo& hit) const {
  if (hit.node == nullptr) return false;
  return hit.code != TreeListHitCode::ExpandButton && hit.code != TreeListHitCode::Indent &&
         hit.code != TreeListHitCode::None;
}

bool TBacklinksFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport()) {
    if (event->type() == QEvent::ToolTip) {
      // A title the list cuts shows whole in its tip.
      const auto* help = static_cast<QHelpEvent*>(event);
      // Event positions are relative to the viewport while HitTest expects the list's own
      // coordinates, hence the mapping here and in the mouse branches.
      const TreeListHitInfo hit = list_->HitTest(list_->viewport()->mapTo(list_, help->pos()));
      const QRect cell = hit.node != nullptr ? list_->GetCellRect(hit.node) : QRect();
      const QString text = hit.node != nullptr ? hit.node->GetText() : QString();
      const int textLeft = cell.left() + tree_.GetImageSize();
      // The 6 pixels make the tip appear slightly before the text touches the edge: with the text
      // starting at 36, 160 wide, in a cell ending at 200, 196 > 194 shows it. Off the rows the
      // text is empty and an open tip is hidden.
      if (!text.isEmpty() &&
          textLeft + list_->fontMetrics().horizontalAdvance(text) > cell.right() - 6)
        QToolTip::showText(help->globalPos(), text, list_->viewport(), cell);
      else
        QToolTip::hideText();
      // Handled in both cases, so the list doesn't bring up a tip of its own.
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool clickable =
          IsClickable(list_->HitTest(list_->viewport()->mapTo(list_, mouse->position().toPoint())));
      // The move isn't consumed: it goes on to the list, which needs it to underline the row under
      // the pointer.
      list_->viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        const TreeListHitInfo hit =
            list_->HitTest(list_->viewport()->mapTo(list_, mouse->position().toPoint()));
        if (IsClickable(hit)) {
          ClickRow(hit.node);
          // Nothing may touch hit.node after ClickRow, as the listener may have cleared the rows.
          // A release that isn't on a clickable spot falls through to the list.
          return true;
        }
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace Kestrin
