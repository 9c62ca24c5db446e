/*
 * Shows search results as a two-level list, group headers over their results, and turns keys,
 * clicks, drops and button presses into calls on one listener. Inside a BeginUpdate/EndUpdate
 * pair, adding a result only fills results_ and groups_; the rebuild at the end makes the nodes in
 * sort order and notes in rows_ which group or result a node stands for. The tree's callbacks find
 * text, images and heights through that map, so nodes and records must be cleared together. Links
 * and excerpts are made by their sources at first read and then kept.
 */
#include "info/search/search_pane_view_impl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "interop/color_utils.h"
#include "views/drag_objects.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The numbers serve both as the order in which the constructor creates the columns and as the item
// indexes CellText switches on. A new column goes before kColumnCount and needs its own case
// there.
enum Column {
  kTitleColumn = 0,
  kUpdatedColumn,
  kLinkColumn,
  kExcerptColumn,
  kLocationColumn,
  kGroupKeyColumn,
  kSortKeyColumn,
  kColumnCount,
};

// Before scaling; the constructor passes it through Scaled.
constexpr int kUpdatedColumnWidth = 80;
constexpr int kSkippedLineGap = 8;
// Stands in the info panel until SetInfoText replaces it.
const QString kInfoCaption = QStringLiteral("No active search");

// The pair is replaced before the lone carriage return: "a\r\nb\rc" becomes "a\nb\rc", then
// "a\nb\nc". The other way round, "\r\n" would end as two line breaks.
QString NormalizeLineBreaks(const QString& text) {
  QString normalized = text;
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return normalized;
}

// Falls back to a middle grey when the skin names no colour, so callers can use the answer without
// a check.
Color DisabledTextColor() {
  const Color skin = GetSkinDisabledTextColor();
  return skin.IsNone() ? Color::FromRgb(128, 128, 128) : skin;
}

}  // namespace

std::unique_ptr<SearchPaneViewImpl> CreateSearchPaneView(SearchPaneControls controls) {
  return std::make_unique<SearchPaneViewImpl>(std::move(controls));
}

// The callbacks capture this and read rows_, which is still empty here. The height callback also
// needs view_ for its font and wrapping, so it is set after the view exists.
SearchPaneViewImpl::SearchPaneViewImpl(SearchPaneControls controls)
    : controls_(std::move(controls)) {
  // Creating the columns in a plain loop is what makes a column's index equal its enum value. Only
  // the title starts visible.
  for (int i = 0; i < kColumnCount; ++i) tree_.CreateColumn()->SetVisible(i == kTitleColumn);
  TreeListColumn* updated = tree_.GetColumn(kUpdatedColumn);
  updated->SetWidth(Scaled(kUpdatedColumnWidth));
  tree_.SetImages(controls_.sectionImages);
  tree_.SetStateImages(controls_.stateImages);
  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    return CellText(node, column);
  });
  // Only group headers get an image here: the section colour code is itself the image index, and
  // -1 stands for no colour or a result row.
  tree_.SetImageCallback([this](const TreeListNode* node) {
    const auto found = rows_.find(node);
    if (found == rows_.end() || !found->second.group) return -1;
    const std::optional<int>& color = groups_[found->second.index].properties.color;
    return color ? *color : -1;
  });
  // The reverse of the image callback: only result rows have a state image, group headers get -1.
  tree_.SetStateImageCallback([this](const TreeListNode* node) {
    const SearchResultNoteProperties* result = ResultOf(node);
    return result != nullptr ? StateToImageIndex(result->stateImage) : -1;
  });
  // Styles group headers only. The text colour is adjusted against the background really used, be
  // it the skin's panel colour or the palette's button colour.
  tree_.SetCellStyleCallback([this](const TreeListNode* node, const TreeListColumn*,
                                    TreeList::CellStyle& style) {
    if (!IsGroupNode(node)) return;
    style.font.setBold(true);
    const Color panel = GetSkinPanelColor();
    const Color background =
        panel.IsNone() ? Color::FromQColor(QApplication::palette().color(QPalette::Button)) : panel;
    style.backgroundColor = background.ToQColor();
    style.textColor = EnsureColorContrast(DisabledTextColor(), background).ToQColor();
  });
  tree_.SetCellHtmlCallback([this](const TreeListNode* node, const TreeListColumn* column,
                                   const TreeList::CellStyle& style) {
    return column != nullptr && column->GetItemIndex() == kTitleColumn ? CellHtml(node, style)
                                                                       : QString();
  });
  view_ = tree_.CreateView(controls_.listParent);
  // The destructor goes through these guards, not the plain pointers, to reach the list and the
  // two boxes.
  listGuard_ = view_;
  searchEditGuard_ = controls_.searchEdit;
  paneEditGuard_ = controls_.paneSearchEdit;
  view_->setObjectName(QStringLiteral("SearchResultsList"));
  view_->setAccessibleName(QStringLiteral("Search Results"));
  view_->header()->hide();
  view_->header()->setStretchLastSection(false);
  view_->header()->setSectionResizeMode(kTitleColumn, QHeaderView::Stretch);
  view_->setRootIsDecorated(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // ListClicked already toggles a group at a button release; expanding on double click as well
  // would toggle it once more.
  view_->setExpandsOnDoubleClick(false);
  view_->setMouseTracking(true);
  view_->setContextMenuPolicy(Qt::DefaultContextMenu);
  viewport_ = view_->viewport();
  // Both are watched because key presses go to the list itself, while mouse, context menu, tooltip
  // and drag events arrive at its viewport.
  view_->installEventFilter(this);
  viewport_->installEventFilter(this);
  viewport_->setAcceptDrops(true);
  // With its excerpt a result's title and excerpt wrap within the pane's width, so that a narrow
  // pane shows both whole, the found words among them.
  tree_.SetHeightCallback([this](const TreeListNode* node) {
    // One line is the font height plus 4 pixels. With a font height of 16 that is 20; a result
    // with details gets at least 40, and one whose wrapped text measures 52 gets 56.
    const int line = QFontMetrics(view_->font()).height() + 4;
    if (!showDetails_ || IsGroupNode(node)) return line;
    TreeList::CellStyle style;
    style.font = view_->font();
    const QString html = CellHtml(node, style);
    const int text = html.isEmpty() ? 0 : view_->GetHtmlHeight(node, nullptr, html) + 4;
    return std::max(2 * line, text);
  });
  // The title column stretches with the pane, and its width decides where the text wraps. Without
  // details the heights do not depend on the width, so nothing is measured again.
  connect(view_->header(), &QHeaderView::sectionResized, this,
          [this](int index, int oldSize, int newSize) {
            if (index == kTitleColumn && oldSize != newSize && showDetails_) RemeasureRows();
          });

  ConnectControls();
}

// The search boxes, the button and the scope list around the list, and the figures below it.
void SearchPaneViewImpl::ConnectControls() {
  if (controls_.searchEdit != nullptr) controls_.searchEdit->installEventFilter(this);
  if (controls_.paneSearchEdit != nullptr) {
    QLineEdit* edit = controls_.paneSearchEdit;
    edit->installEventFilter(this);
    edit->setAcceptDrops(true);
    edit->setPlaceholderText(QStringLiteral("Search Notes"));
    // The box has no label of its own: a screen reader names it by its placeholder.
    edit->setAccessibleName(edit->placeholderText());
    clearButton_ = edit->addAction(edit->style()->standardIcon(QStyle::SP_LineEditClearButton),
                                   QLineEdit::TrailingPosition);
    clearButton_->setText(QStringLiteral("&Clear Search"));
    // A tooltip shows its text as it is: no mnemonic there.
    clearButton_->setToolTip(QStringLiteral("Clear Search"));
    clearButton_->setVisible(false);
    // The button only reports; emptying the box and the list is left to the listener.
    connect(clearButton_, &QAction::triggered, this, [this] {
      if (listener_ != nullptr) listener_->ClearRequested();
    });
    // Keeps the button in step with typing. The flag is set while UpdateClearButton switches the
    // button, so a text change arising from that does not call it again.
    connect(edit, &QLineEdit::textChanged, this, [this] {
      if (!settingText_) UpdateClearButton();
    });
  }
  // The pane's text is copied to the toolbar's box before the search is reported, because
  // GetSearchText reads only the toolbar's box.
  if (controls_.searchButton != nullptr)
    connect(controls_.searchButton, &QPushButton::clicked, this, [this] {
      if (controls_.searchEdit != nullptr && controls_.paneSearchEdit != nullptr)
        controls_.searchEdit->setText(controls_.paneSearchEdit->text());
      if (listener_ != nullptr) listener_->SearchRequested();
    });
  // Scopes count from 1 and list indexes from 0, so index 2 is reported as scope 3. Index -1, no
  // selection, is not reported.
  if (controls_.scopeEdit != nullptr)
    connect(controls_.scopeEdit, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (listener_ != nullptr && index >= 0) listener_->ScopeChanged(index + 1);
    });
  if (controls_.countLabel != nullptr) controls_.countLabel->hide();
  if (controls_.skippedImage != nullptr) controls_.skippedImage->hide();
  if (controls_.skippedLabel != nullptr) controls_.skippedLabel->hide();
  if (controls_.infoPanel != nullptr) controls_.infoPanel->setText(kInfoCaption);
}

// An unknown node gives an empty text, and a null column is read as the title column. Group
// headers answer only for title, group key and sort key.
QString SearchPaneViewImpl::CellText(const TreeListNode* node, const TreeListColumn* column) {
  const auto found = rows_.find(node);
  if (found == rows_.end()) return QString();
  const int item = column != nullptr ? column->GetItemIndex() : kTitleColumn;
  // The group flag decides which vector the row's index points into: groups_ when set, results_
  // otherwise. It has to be tested before the index is used.
  if (found->second.group) {
    const SearchResultGroupProperties& group = groups_[found->second.index].properties;
    switch (item) {
      case kTitleColumn:
        return group.caption;
      case kGroupKeyColumn:
        return group.key;
      case kSortKeyColumn:
        return group.sortKey;
      default:
        return QString();
    }
  }
  const SearchResultNoteProperties& result = results_[found->second.index];
  switch (item) {
    case kTitleColumn:
      return result.title;
    // Results without a valid time show nothing here, as QLocale gives an empty string for an
    // invalid date.
    case kUpdatedColumn:
      return QLocale().toString(result.updated, QLocale::ShortFormat);
    // Reading the link or the excerpt has a side effect: it makes them if their source has not
    // been asked yet.
    case kLinkColumn:
      return LinkAt(found->second.index);
    case kExcerptColumn:
      return ExcerptAt(found->second.index);
    case kLocationColumn:
      return result.location;
    case kGroupKeyColumn:
      return result.group.key;
    case kSortKeyColumn:
      return result.sortKey;
    default:
      return QString();
  }
}

// The html and height callbacks use view_, so they are cleared before the list is deleted.
SearchPaneViewImpl::~SearchPaneViewImpl() {
  tree_.SetCellHtmlCallback(nullptr);
  tree_.SetCellStyleCallback(nullptr);
  tree_.SetHeightCallback(nullptr);
  // The list is the view's own; the window's controls may already be gone.
  delete listGuard_.data();
  if (searchEditGuard_ != nullptr) searchEditGuard_->removeEventFilter(this);
  if (paneEditGuard_ != nullptr) paneEditGuard_->removeEventFilter(this);
}

// Asks whether the dock was hidden, not whether it is on screen: a shown dock in a window that is
// not yet shown counts as visible.
bool SearchPaneViewImpl::IsPaneVisible() const {
  return controls_.dockSite != nullptr && !controls_.dockSite->isHidden();
}

// The listener is told last, so that it already finds the pane in its new state when it asks
// IsPaneVisible. Setting the present state again reports nothing.
void SearchPaneViewImpl::SetPaneVisible(bool visible) {
  if (controls_.dockSite == nullptr || IsPaneVisible() == visible) return;
  controls_.dockSite->setVisible(visible);
  if (controls_.splitter != nullptr) controls_.splitter->setVisible(visible);
  if (listener_ == nullptr) return;
  if (visible)
    listener_->PaneShown();
  else
    listener_->PaneHidden();
}

// Pixels divided by the scale and rounded: 450 pixels at a scale of 1.5 are 300. Without a dock
// the size is 0.
DIP SearchPaneViewImpl::GetPaneSize() const {
  if (controls_.dockSite == nullptr) return DIP(0);
  return DIP(qRound(controls_.dockSite->width() / controls_.scale));
}

// A size of 0 is ignored and leaves the width alone. Sizes are compared after rounding: at a scale
// of 2, a dock 599 or 600 pixels wide counts as 300 and is not moved by a request for 300.
void SearchPaneViewImpl::SetPaneSize(DIP size) {
  if (controls_.dockSite == nullptr || size.Value() == 0 || size == GetPaneSize()) return;
  const int width = size.ToPixels(controls_.scale);
  // The layout of a main window owns the width of its docks, so it is asked to resize; a dock with
  // any other parent is resized directly.
  if (auto* window = qobject_cast<QMainWindow*>(controls_.dockSite->parentWidget()))
    window->resizeDocks({controls_.dockSite}, {width}, Qt::Horizontal);
  else
    controls_.dockSite->resize(width, controls_.dockSite->height());
}

// Reads the toolbar's box alone. Handlers that start a search from the pane's box copy its text
// over first.
QString SearchPaneViewImpl::GetSearchText() const {
  return controls_.searchEdit != nullptr
             ? NormalizeLineBreaks(controls_.searchEdit->text().trimmed())
             : QString();
}

// Fills both boxes, so that either can start the next search with the same text. The change in the
// pane's box also refreshes the clear button through textChanged.
void SearchPaneViewImpl::SetSearchText(const QString& text) {
  if (controls_.searchEdit != nullptr) controls_.searchEdit->setText(text);
  if (controls_.paneSearchEdit != nullptr) {
    controls_.paneSearchEdit->setText(text);
    controls_.paneSearchEdit->setCursorPosition(static_cast<int>(text.size()));
  }
}

void SearchPaneViewImpl::FocusSearchBox() {
  if (IsPaneVisible() && controls_.paneSearchEdit != nullptr)
    controls_.paneSearchEdit->setFocus();
  else if (controls_.searchEdit != nullptr && controls_.searchEdit->isVisible())
    controls_.searchEdit->setFocus();
}

// Unlike FocusSearchBox it does nothing while the pane is hidden. Passing false to end() moves the
// cursor without selecting the text.
void SearchPaneViewImpl::FocusSearchBoxAtEnd() {
  if (!IsPaneVisible()) return;
  FocusSearchBox();
  if (controls_.paneSearchEdit != nullptr) controls_.paneSearchEdit->end(false);
}

void SearchPaneViewImpl::SetSearchHint(const QString& text) {
  if (controls_.searchEdit != nullptr) controls_.searchEdit->setPlaceholderText(text);
}

// Menu items carry their scope number as data; items that are not checkable, or whose data is not
// a positive number, are left as they are.
void SearchPaneViewImpl::SetScope(int scope) {
  scope_ = scope;
  // The window makes the scope items anew with every toolbar layout: they are looked up here.
  if (controls_.searchPopup != nullptr)
    for (QAction* action : controls_.searchPopup->actions())
      if (action->isCheckable() && action->data().toInt() > 0)
        action->setChecked(action->data().toInt() == scope);
  // The pane's own scope follows only while its box is empty, so a choice made for text already
  // typed there is kept.
  if (controls_.paneSearchEdit == nullptr || controls_.paneSearchEdit->text().isEmpty())
    SetPaneScope(scope);
}

// No selection is index -1 and so gives 0, the same answer as without a scope box.
int SearchPaneViewImpl::GetPaneScope() const {
  return controls_.scopeEdit != nullptr ? controls_.scopeEdit->currentIndex() + 1 : 0;
}

// The signals are blocked so that a scope set by the program does not come back to the listener as
// ScopeChanged. Scope 0 becomes index -1 and clears the selection.
void SearchPaneViewImpl::SetPaneScope(int scope) {
  if (controls_.scopeEdit == nullptr) return;
  const QSignalBlocker quiet(controls_.scopeEdit);
  controls_.scopeEdit->setCurrentIndex(scope - 1);
}

// Sets only the stored value and the button's text: 1 is by title, 2 by updated, any other number
// by section. The rows are grouped by the keys that come with the results.
void SearchPaneViewImpl::SetGrouping(int grouping) {
  grouping_ = grouping;
  if (controls_.groupButton == nullptr) return;
  controls_.groupButton->setText(grouping == 1   ? QStringLiteral("By Title")
                                 : grouping == 2 ? QStringLiteral("By Updated")
                                                 : QStringLiteral("By Section"));
}

void SearchPaneViewImpl::ShowUpdatedColumn(bool shown) {
  showUpdated_ = shown;
  tree_.GetColumn(kUpdatedColumn)->SetVisible(shown);
}

// Details change the height of result rows, so a real change measures them again.
void SearchPaneViewImpl::ShowDetails(bool shown) {
  if (showDetails_ == shown) return;
  showDetails_ = shown;
  RemeasureRows();
}

// The kept heights are dropped before the layout is announced as changed; in the other order the
// layout could still use the old ones.
void SearchPaneViewImpl::RemeasureRows() {
  for (TreeListNode* node = tree_.GetFirstNode(); node != nullptr; node = node->GetNext())
    node->InvalidateHeight();
  tree_.LayoutChanged();
}

// Also false for null and for unknown nodes, so false alone does not mean that the node is a
// result; ResultOf answers that.
bool SearchPaneViewImpl::IsGroupNode(const TreeListNode* node) const {
  const auto found = node != nullptr ? rows_.find(node) : rows_.end();
  return found != rows_.end() && found->second.group;
}

// Null for a group header, a null node or an unknown one. The pointer leads into results_ and must
// not be kept across adding, removing or clearing results.
const SearchResultNoteProperties* SearchPaneViewImpl::ResultOf(const TreeListNode* node) const {
  const auto found = node != nullptr ? rows_.find(node) : rows_.end();
  if (found == rows_.end() || found->second.group) return nullptr;
  return &results_[found->second.index];
}

bool SearchPaneViewImpl::HasSelectedResult() const {
  return ResultOf(tree_.GetFocusedNode()) != nullptr;
}

// The old selection is cleared first, so that the opened row is the only one selected. The node
// must not be null. It is reported as opened without Ctrl.
void SearchPaneViewImpl::OpenNode(TreeListNode* node) {
  tree_.ClearSelection();
  tree_.SetFocusedNode(node);
  node->SetSelected(true);
  view_->MakeVisible(node);
  if (listener_ != nullptr) listener_->OpenRequested(LinkOf(node), false);
}

// From the last result of one group the next row is the following header, and the row after it
// that group's first result. From a header, the next row is already its first result. With no
// focus or no further result nothing happens.
void SearchPaneViewImpl::SelectNextResult() {
  TreeListNode* focused = tree_.GetFocusedNode();
  if (focused == nullptr) return;
  TreeListNode* next = focused->GetNext(true);
  // From a result whose next row is a group header, step over the header.
  if (!IsGroupNode(focused) && next != nullptr && IsGroupNode(next)) next = next->GetNext(true);
  if (next != nullptr && ResultOf(next) != nullptr) OpenNode(next);
}

// Going up from a group's first result meets its own header, which is stepped over to the last
// result of the group before. In the first group nothing lies above the header, so the focus
// stays.
void SearchPaneViewImpl::SelectPreviousResult() {
  TreeListNode* focused = tree_.GetFocusedNode();
  if (focused == nullptr) return;
  TreeListNode* previous = focused->GetPrev(true);
  if (previous != nullptr && ResultOf(previous) == nullptr) previous = previous->GetPrev(true);
  if (previous != nullptr && ResultOf(previous) != nullptr) OpenNode(previous);
}

QString SearchPaneViewImpl::GetSelectedResultLink() const { return LinkOf(tree_.GetFocusedNode()); }

// For a focused group header this is the group's caption, whereas GetSelectedResultLink gives an
// empty string.
QString SearchPaneViewImpl::GetSelectedResultTitle() const {
  const TreeListNode* focused = tree_.GetFocusedNode();
  return focused != nullptr ? tree_.GetCellText(focused, tree_.GetColumn(kTitleColumn)) : QString();
}

void SearchPaneViewImpl::MakeSelectedResultVisible() {
  if (TreeListNode* focused = tree_.GetFocusedNode()) view_->MakeVisible(focused);
}

// Batches may nest; only the outermost one holds the tree's updates.
void SearchPaneViewImpl::BeginUpdate() {
  if (updateCount_++ == 0) tree_.BeginUpdate();
}

// Only the end of the outermost batch rebuilds the rows; an end without a beginning is ignored.
// The first row is a group header, so after a batch no result counts as selected, and
// SelectNextResult opens the first one.
void SearchPaneViewImpl::EndUpdate() {
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  Rebuild();
  if (TreeListNode* first = tree_.GetFirstNode()) {
    tree_.SetFocusedNode(first);
    first->SetSelected(true);
  }
  tree_.FullExpand();
  tree_.EndUpdate();
  // Scrolling waits until the tree has taken up its updates again, when the new rows have their
  // places.
  if (TreeListNode* first = tree_.GetFirstNode()) view_->ScrollToTop(first);
  UpdateClearButton();
}

// The five are emptied together: rows_ and groupIndex_ hold positions in the vectors and would
// point to wrong or absent entries if they outlived them. An open batch stays open.
void SearchPaneViewImpl::ClearResults() {
  tree_.Clear();
  rows_.clear();
  results_.clear();
  groups_.clear();
  groupIndex_.clear();
}

// The first result with a given key sets the group's caption, colour and sort key; later results
// only join it. Groups and rows keep positions instead of pointers, because the vectors move their
// elements as they grow.
void SearchPaneViewImpl::AddResult(SearchResultNoteProperties result) {
  const int index = static_cast<int>(results_.size());
  auto found = groupIndex_.find(result.group.key);
  if (found == groupIndex_.end()) {
    found = groupIndex_.emplace(result.group.key, static_cast<int>(groups_.size())).first;
    groups_.push_back(Group{result.group, {}});
  }
  groups_[found->second].results.push_back(index);
  // Moved only now, after the group's key and properties have been read from it.
  results_.push_back(std::move(result));
  // Outside a batch the whole list is rebuilt for every single result, so many results belong
  // between BeginUpdate and EndUpdate.
  if (updateCount_ == 0) {
    tree_.BeginUpdate();
    Rebuild();
    tree_.FullExpand();
    tree_.EndUpdate();
  }
}

// The rows are made once a batch is complete, in sort-key order, so that adding many results
// costs one sort instead of an insertion each.
void SearchPaneViewImpl::Rebuild() {
  tree_.Clear();
  rows_.clear();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Keys made once: a sort compares each of them many times.
  std::vector<QCollatorSortKey> groupKeys;
  groupKeys.reserve(groups_.size());
  for (const Group& group : groups_)
    groupKeys.push_back(collator.sortKey(group.properties.sortKey));
  std::vector<QCollatorSortKey> resultKeys;
  resultKeys.reserve(results_.size());
  for (const SearchResultNoteProperties& result : results_)
    resultKeys.push_back(collator.sortKey(result.sortKey));
  // Descending turns the comparison round instead of reversing the sorted list, so entries with
  // equal keys keep their order in both directions.
  auto before = [this](const QCollatorSortKey& a, const QCollatorSortKey& b) {
    const int order = a.compare(b);
    return descending_ ? order > 0 : order < 0;
  };
  // The order is sorted apart and groups_ stays as it is, since groupIndex_ holds positions in it.
  // With "Work" added as 0 and "Home" as 1, the ascending order is {1, 0}.
  std::vector<int> groupOrder(groups_.size());
  for (size_t i = 0; i < groups_.size(); ++i) groupOrder[i] = static_cast<int>(i);
  std::stable_sort(groupOrder.begin(), groupOrder.end(),
                   [&](int a, int b) { return before(groupKeys[a], groupKeys[b]); });
  rows_.reserve(groups_.size() + results_.size());
  for (int groupIndex : groupOrder) {
    Group& group = groups_[groupIndex];
    // These are only numbers into results_, so they can be sorted in place; the records themselves
    // do not move.
    std::stable_sort(group.results.begin(), group.results.end(),
                     [&](int a, int b) { return before(resultKeys[a], resultKeys[b]); });
    TreeListNode* groupNode = tree_.GetRoot()->AddChild();
    groupNode->SetText(group.properties.caption);
    rows_[groupNode] = Row{true, groupIndex};
    for (int resultIndex : group.results) {
      TreeListNode* node = groupNode->AddChild();
      node->SetText(results_[resultIndex].title);
      rows_[node] = Row{false, resultIndex};
    }
  }
}

bool SearchPaneViewImpl::IsInfoPanelVisible() const {
  return controls_.infoPanel != nullptr && !controls_.infoPanel->isHidden();
}

// The panel and the list take turns: showing one hides the other.
void SearchPaneViewImpl::SetInfoPanelVisible(bool visible) {
  if (controls_.infoPanel != nullptr) controls_.infoPanel->setVisible(visible);
  if (view_ != nullptr) view_->setVisible(!visible);
}

void SearchPaneViewImpl::SetInfoText(const QString& text) {
  if (controls_.infoPanel == nullptr) return;
  controls_.infoPanel->setText(text);
  // Paints at once instead of waiting for the event loop, so the text appears even if the caller
  // goes straight on with long work.
  controls_.infoPanel->repaint();
}

void SearchPaneViewImpl::SetCountVisible(bool visible) {
  if (controls_.countLabel != nullptr) controls_.countLabel->setVisible(visible);
}

void SearchPaneViewImpl::SetCountText(const QString& text) {
  if (controls_.countLabel != nullptr) controls_.countLabel->setText(text);
}

void SearchPaneViewImpl::ShowSkippedLine(bool shown) {
  if (skippedShown_ == shown) return;
  skippedShown_ = shown;
  if (controls_.skippedImage != nullptr) controls_.skippedImage->setVisible(shown);
  if (controls_.skippedLabel != nullptr) controls_.skippedLabel->setVisible(shown);
}

void SearchPaneViewImpl::SetSkippedText(const QString& text, const QString& hint) {
  if (controls_.skippedLabel != nullptr) {
    controls_.skippedLabel->setText(text);
    controls_.skippedLabel->setToolTip(hint);
  }
  if (controls_.skippedImage != nullptr) controls_.skippedImage->setToolTip(hint);
}

// The button shows while there is anything to clear: with an emptied box it stays as long as
// results are listed.
void SearchPaneViewImpl::UpdateClearButton() {
  if (clearButton_ == nullptr || controls_.paneSearchEdit == nullptr) return;
  settingText_ = true;
  clearButton_->setVisible(!controls_.paneSearchEdit->text().isEmpty() || HasResults());
  settingText_ = false;
}

// The returned reference leads into results_ and lasts only until the results change. An empty
// answer is kept like any other.
const QString& SearchPaneViewImpl::ExcerptAt(int index) {
  SearchResultNoteProperties& result = results_[index];
  // Taken first: a source that fails is not asked again at every paint.
  if (const std::shared_ptr<SearchExcerptSource> source = std::move(result.excerptSource))
    result.excerpt = source->MakeExcerpt(LinkAt(index));
  return result.excerpt;
}

// Const for callers, though the first read stores the link in the record. Moving the source out
// leaves the record without one, so later reads return the stored link.
const QString& SearchPaneViewImpl::LinkAt(int index) const {
  SearchResultNoteProperties& result = results_[index];
  if (const std::shared_ptr<const SearchLinkSource> source = std::move(result.linkSource))
    result.link = source->MakeLink(result.linkItem);
  return result.link;
}

// Empty for null, unknown nodes and group headers, so callers may pass the focused or hit node
// unchecked.
QString SearchPaneViewImpl::LinkOf(const TreeListNode* node) const {
  const auto found = node != nullptr ? rows_.find(node) : rows_.end();
  if (found == rows_.end() || found->second.group) return QString();
  return LinkAt(found->second.index);
}

QString SearchPaneViewImpl::ExcerptOf(const TreeListNode* node) {
  const auto found = node != nullptr ? rows_.find(node) : rows_.end();
  if (found == rows_.end() || found->second.group) return QString();
  return ExcerptAt(found->second.index);
}

// Answers how many results went; with none to remove, the list, its focus and its scroll position
// stay untouched.
int SearchPaneViewImpl::RemoveResults(unsigned sessionId) {
  const auto gone = [sessionId](const SearchResultNoteProperties& result) {
    return result.sessionId == sessionId;
  };
  const auto removed = std::count_if(results_.begin(), results_.end(), gone);
  if (removed == 0) return 0;
  if (static_cast<size_t>(removed) == results_.size()) {
    ClearResults();
    return static_cast<int>(removed);
  }
  // The rest are listed anew: the groups and rows number the results by their places.
  std::vector<SearchResultNoteProperties> kept;
  kept.reserve(results_.size() - static_cast<size_t>(removed));
  // Whole records are moved, with any source not yet asked, so listing them again makes no link or
  // excerpt by itself.
  for (SearchResultNoteProperties& result : results_)
    if (!gone(result)) kept.push_back(std::move(result));
  // Adding anew renumbers the results: of five with two removed, the kept three become 0 to 2. The
  // batch makes this one rebuild, which inside an outer batch waits for that one's end.
  ClearResults();
  BeginUpdate();
  for (SearchResultNoteProperties& result : kept) AddResult(std::move(result));
  EndUpdate();
  return static_cast<int>(removed);
}

// Used both for painting and by the height callback, so the measured height fits the text shown.
// Empty for group headers, with details off, and for results without an excerpt.
QString SearchPaneViewImpl::CellHtml(const TreeListNode* node, const TreeList::CellStyle& style) {
  const SearchResultNoteProperties* result = ResultOf(node);
  if (result == nullptr || !showDetails_) return QString();
  const QString& excerpt = ExcerptOf(node);
  if (excerpt.isEmpty()) return QString();
  const QColor text =
      style.selected ? view_->palette().color(QPalette::HighlightedText) : style.textColor;
  // Title and excerpt are escaped, so that "<b>" in a note shows as typed. All values go into one
  // arg() call, which leaves a "%1" inside a title alone.
  return QStringLiteral("<div style=\"color:%1\">%2</div><div style=\"color:%3\">%4</div>")
      .arg(text.name(), result->title.toHtmlEscaped(), DisabledTextColor().ToQColor().name(),
           excerpt.toHtmlEscaped());
}

// True means the key is used up and does not reach the box.
bool SearchPaneViewImpl::HandleSearchEditKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // While the search action is disabled, Enter is used up without starting a search.
      if (controls_.searchAction != nullptr && !controls_.searchAction->isEnabled()) return true;
      if (controls_.paneSearchEdit != nullptr)
        controls_.paneSearchEdit->setText(controls_.searchEdit->text());
      if (listener_ != nullptr) listener_->SearchRequested();
      return true;
    // Opens a closed drop-down; the key is used up in any case.
    case Qt::Key_Down:
      if (auto* popup = dynamic_cast<PopupEdit*>(controls_.searchEdit);
          popup && !popup->IsPopupOpen())
        popup->DropDown();
      return true;
    case Qt::Key_Escape:
      // Esc first closes an open drop-down.
      if (auto* popup = dynamic_cast<PopupEdit*>(controls_.searchEdit);
          popup && popup->IsPopupOpen())
        return false;
      if (listener_ != nullptr) listener_->LeaveRequested();
      return true;
    default:
      return false;
  }
}

// The pane's counterpart of HandleSearchEditKey, copying the text the other way: from the pane's
// box to the toolbar's.
bool SearchPaneViewImpl::HandlePaneEditKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (controls_.searchButton == nullptr || controls_.searchButton->isEnabled()) {
        if (controls_.searchButton != nullptr) {
          // The click runs the button's own handler, which copies the text and reports the search,
          // so neither is done here. Only without a button does this method do both itself.
          controls_.searchButton->click();
        } else {
          if (controls_.searchEdit != nullptr)
            controls_.searchEdit->setText(controls_.paneSearchEdit->text());
          if (listener_ != nullptr) listener_->SearchRequested();
        }
      }
      return true;
    case Qt::Key_Down:
      if (PopupEdit* popup = controls_.searchPopupEdit; popup && !popup->IsPopupOpen()) {
        popup->DropDown();
        return true;
      }
      return false;
    case Qt::Key_Escape:
      if (PopupEdit* popup = controls_.searchPopupEdit; popup && popup->IsPopupOpen()) return false;
      if (listener_ != nullptr) listener_->LeaveRequested();
      return true;
    default:
      return false;
  }
}

// Only the pane's box and the list's viewport take tags. False leaves other drags, such as plain
// text, to the widget's own handling.
bool SearchPaneViewImpl::HandleTagDrag(QObject* watched, QEvent* event) {
  const bool onBox = watched == controls_.paneSearchEdit;
  if (!onBox && (viewport_ == nullptr || watched != viewport_)) return false;
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // An enter event is a kind of move event in Qt, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!IsTagDragObject(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const std::optional<QStringList> tags = ReadTagDrag(drop->mimeData());
      if (!tags) return false;
      drop->acceptProposedAction();
      // Without a listener the drop still counts as handled, and the widget does not insert
      // anything itself.
      if (listener_ == nullptr) return true;
      if (onBox) {
        listener_->TagsDroppedOnSearchBox(*tags);
      } else {
        listener_->TagsDroppedOnResultList(*tags);
      }
      return true;
    }
    default:
      return false;
  }
}

// HitTest is given positions in the list's own coordinates, so the viewport's position is mapped
// first.
void SearchPaneViewImpl::ListClicked(QMouseEvent* event) {
  const TreeListHitInfo hit = view_->HitTest(view_->viewport()->mapTo(view_, event->pos()));
  if (hit.node == nullptr) return;
  if (IsGroupNode(hit.node)) {
    // A click anywhere else on the header toggles the group; one on the expand button is left to
    // the list, as toggling here too could undo it.
    if (hit.code != TreeListHitCode::ExpandButton) hit.node->SetExpanded(!hit.node->IsExpanded());
    return;
  }
  if (listener_ != nullptr)
    listener_->OpenRequested(LinkOf(hit.node), (event->modifiers() & Qt::ControlModifier) != 0);
}

// The listener hears of the result before the menu opens, and gets empty strings over a header or
// empty space, so it never keeps an earlier result. The menu itself opens over any row, headers
// included.
void SearchPaneViewImpl::ListContextMenu(QContextMenuEvent* event) {
  const TreeListHitInfo hit = view_->HitTest(view_->viewport()->mapTo(view_, event->pos()));
  const SearchResultNoteProperties* result = ResultOf(hit.node);
  if (listener_ != nullptr)
    listener_->ResultPopup(LinkOf(hit.node), result != nullptr ? result->title : QString());
  if (hit.node != nullptr && controls_.resultPopup != nullptr)
    controls_.resultPopup->popup(event->globalPos());
}

// Tag drags come first because they concern both the box and the list. Events not handled here go
// on to the base class.
bool SearchPaneViewImpl::eventFilter(QObject* watched, QEvent* event) {
  if (HandleTagDrag(watched, event)) return true;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == controls_.searchEdit) return HandleSearchEditKey(key);
    if (watched == controls_.paneSearchEdit) return HandlePaneEditKey(key);
    // Esc in the list asks to close the pane, while in a search box it asks to leave the search.
    if (watched == view_ && key->key() == Qt::Key_Escape) {
      if (listener_ != nullptr) listener_->CloseRequested();
      return true;
    }
  }
  if (viewport_ != nullptr && watched == viewport_) {
    // The release is not used up, so the list still handles the click in its own way as well.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      ListClicked(static_cast<QMouseEvent*>(event));
    } else if (event->type() == QEvent::ContextMenu) {
      ListContextMenu(static_cast<QContextMenuEvent*>(event));
      return true;
    } else if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const TreeListHitInfo hit = view_->HitTest(view_->viewport()->mapTo(view_, help->pos()));
      const SearchResultNoteProperties* result = ResultOf(hit.node);
      // Title and location stand on two lines; over a header or empty space a tooltip still
      // showing is taken away.
      if (result != nullptr)
        QToolTip::showText(help->globalPos(), result->title + QLatin1Char('\n') + result->location,
                           view_->viewport());
      else
        QToolTip::hideText();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Kestrin
