/*
 * Searches the notebook through a finder and lists the hits for the user to jump to. Typing or
 * changing the kind buttons restarts a timer, whose timeout calls RunSearch; the finder then
 * reports back through SearchStarted, ItemFound and SearchFinished. Hits gather in found_, are
 * sorted and become rows_, with one top-level node for each entry at the same index. The paint
 * callbacks rely on that match to get from a node to its data. Titles and backgrounds are cached
 * by node, so the caches are emptied together with the rows.
 */
#include "info/goto/go_to_anything_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "api/character_formatting.h"
#include "api/color.h"
#include "api/note_repository.h"
#include "base/exceptions.h"
#include "interop/color_utils.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/node_data.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"
#include "widgets/widget_utils.h"

namespace Kestrin {
namespace {

// The values are the positions at which the constructor creates the columns, and the callbacks
// compare them with GetItemIndex. A new column therefore belongs before kColumnCount, and its
// place here decides its index.
enum Column {
  kNameColumn = 0,
  kLineageColumn,
  kPlainNameColumn,
  kLinkColumn,
  kRelevancyColumn,
  kEntityTypeTextColumn,
  kEntityTypeColumn,
  kColumnCount,
};

constexpr int kMinClientWidth = 460;
constexpr int kMinClientHeight = 240;
constexpr int kKindColumnExtra = 4;
const QString kLineageSeparator = QStringLiteral(" \u2014 ");
const QString kPlacementKey = QStringLiteral("GoToAnything");

// Falls back to the palette's base colour when the skin sets none.
Color ContentColor() {
  const Color skin = GetSkinContentColor();
  return skin.IsNone() ? Color::FromQColor(QApplication::palette().color(QPalette::Base)) : skin;
}

// Missing options and a pane format without a text colour both end in the palette's text colour.
Color ContentTextColor() {
  const Color text = GetOptions() != nullptr
                         ? GetTreePaneTextColor(GetOptions()->GetTreePaneFormatting())
                         : Color();
  return text.IsNone() ? Color::FromQColor(QApplication::palette().color(QPalette::Text)) : text;
}

Color ToColor(const KestrinCore::Color& color) { return FromCoreColor(color).ToRgb(); }

}  // namespace

// The numbers must agree with GoToItemType, because callers cast its values to int. A number
// outside 0 to 4 gives an empty name.
QString GetGoToItemTypeName(int type) {
  switch (type) {
    case 0:
      return QStringLiteral("Notebook");
    case 1:
      return QStringLiteral("Section");
    case 2:
      return QStringLiteral("Note");
    case 3:
      return QStringLiteral("Tag");
    case 4:
      return QStringLiteral("Perspective");
    default:
      return QString();
  }
}

// The finder must outlive the dialog, since the destructor still calls it. The session is used
// whenever a note's formatting is looked up.
TGoToAnythingDialog::TGoToAnythingDialog(QWidget* owner, CoreSession& session,
                                         GoToItemFinder& finder)
    : BaseDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint),
      session_(session),
      finder_(finder),
      highlighter_(this, LegibleTextColor(ContentTextColor(), ContentColor()),
                   OptionsOrDefaults().GetSearchMarkColor()),
      contentColor_(ContentColor()) {
  setWindowTitle(QStringLiteral("Go to Anything"));
  setObjectName(QStringLiteral("GoToAnythingDialog"));
  finder_.SetListener(this);

  toolbar_ = new QToolBar(QStringLiteral("Toolbar"), this);
  toolbar_->setObjectName(QStringLiteral("Bar"));
  toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto addButton = [this](const char* name, const QString& caption, const QString& hint) {
    QAction* button = toolbar_->addAction(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setCheckable(true);
    // Each kind starts out chosen, so the first search covers everything unless SetItemTypeFilter
    // narrows it.
    button->setChecked(true);
    return button;
  };
  allButton_ = addButton("AllMenuItem", QStringLiteral("&All"), QStringLiteral("All"));
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    GoToItemType type;
  } kinds[] = {
      {"NotebooksMenuItem", "Note&books", "Notebooks", GoToItemType::Notebook},
      {"SectionsMenuItem", "&Sections", "Sections", GoToItemType::Section},
      {"NotesMenuItem", "&Notes", "Notes", GoToItemType::Note},
      {"TagsMenuItem", "&Tags", "Tags", GoToItemType::Tag},
      {"PerspectivesMenuItem", "&Perspectives", "Perspectives", GoToItemType::Perspective},
  };
  for (const auto& kind : kinds) {
    QAction* button =
        addButton(kind.name, QString::fromUtf8(kind.caption), QString::fromUtf8(kind.hint));
    kindButtons_.emplace_back(kind.type, button);
    // The triggered signal comes from the user's action and not from setChecked, so code that sets
    // the buttons does not start a search. It carries no modifiers, so the state of Ctrl is asked
    // from the keyboard.
    connect(button, &QAction::triggered, this, [this, button] {
      ItemTypeMenuItemClick(button,
                            QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    });
  }
  // The owned list keeps the fixed order Notebooks, Sections, Notes, Perspectives, Tags.
  std::swap(kindButtons_[3], kindButtons_[4]);
  connect(allButton_, &QAction::triggered, this, [this] { AllMenuItemClick(); });
  auto* settings = new QMenu(QStringLiteral("&Settings"), this);
  rememberButton_ = settings->addAction(QStringLiteral("&Remember Last Search"));
  rememberButton_->setObjectName(QStringLiteral("RememberSearchMenuItem"));
  rememberButton_->setToolTip(QStringLiteral("Remember Last Search"));
  rememberButton_->setCheckable(true);
  rememberButton_->setChecked(GetOptions() != nullptr && GetOptions()->goToRememberLastSearch);
  connect(rememberButton_, &QAction::toggled, this, [](bool on) {
    if (GetOptions() != nullptr) GetOptions()->goToRememberLastSearch = on;
  });
  QAction* settingsButton = toolbar_->addAction(QStringLiteral("&Settings"));
  settingsButton->setObjectName(QStringLiteral("SettingsMenuItem"));
  settingsButton->setMenu(settings);

  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("NameEdit"));
  nameEdit_->setPlaceholderText(QStringLiteral("Find anything.."));
  nameEdit_->installEventFilter(this);
  clearButton_ = nameEdit_->addAction(style()->standardIcon(QStyle::SP_LineEditClearButton),
                                      QLineEdit::TrailingPosition);
  clearButton_->setToolTip(QStringLiteral("Clear"));
  clearButton_->setVisible(false);
  connect(clearButton_, &QAction::triggered, this, [this] {
    nameEdit_->clear();
    // Clearing a non-empty edit emits textChanged, which restarts the timer. Stopping it
    // afterwards leaves just the immediate search below; in the opposite order a second one would
    // follow.
    searchTimer_.stop();
    RunSearch();
  });
  connect(nameEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Each keystroke starts the delay again, so a search runs only once the typing pauses.
    RestartTimer(searchTimer_);
    clearButton_->setVisible(!text.isEmpty());
  });

  // Only the name column is visible at first. SearchFinished shows or hides the column with the
  // kind's name; the others merely hold values.
  for (int i = 0; i < kColumnCount; ++i) tree_.CreateColumn()->SetVisible(i == kNameColumn);
  tree_.SetCellTextCallback([this](const TreeListNode* node, const TreeListColumn* column) {
    const Row* row = RowOf(node);
    if (row == nullptr) return QString();
    switch (column != nullptr ? column->GetItemIndex() : kNameColumn) {
      case kLineageColumn:
        return row->lineage;
      case kLinkColumn:
        return row->link;
      case kRelevancyColumn:
        return QString::number(row->relevancy);
      case kEntityTypeTextColumn:
        // SearchFinished measures the same text with the same trailing space, so change both
        // together.
        return GetGoToItemTypeName(static_cast<int>(row->type)) + QLatin1Char(' ');
      case kEntityTypeColumn:
        return QString::number(static_cast<int>(row->type));
      default:
        return row->title;
    }
  });
  tree_.SetImageCallback([this](const TreeListNode* node) {
    const Row* row = RowOf(node);
    return row != nullptr ? row->image : -1;
  });
  tree_.SetCellStyleCallback([this](const TreeListNode* node, const TreeListColumn* column,
                                    TreeList::CellStyle& style) {
    // The background is set for each cell, so a note's own colour runs across the whole row.
    style.backgroundColor = RowBackground(node).ToQColor();
    if (column != nullptr && column->GetItemIndex() == kEntityTypeTextColumn)
      style.textColor =
          EnsureColorContrastBalanced(Color::FromQColor(palette().color(QPalette::PlaceholderText)),
                                      RowBackground(node))
              .ToQColor();
  });
  tree_.SetCellHtmlCallback(
      [this](const TreeListNode* node, const TreeListColumn* column, const TreeList::CellStyle&) {
        return column != nullptr && column->GetItemIndex() == kNameColumn ? GetTitleHtml(node)
                                                                          : QString();
      });
  tree_.SetFocusedNodeChangedCallback([this](TreeListNode*) { repainter_->PostRepaint(); });
  view_ = tree_.CreateView(this);
  view_->setObjectName(QStringLiteral("List"));
  view_->setAccessibleName(QStringLiteral("Results"));
  view_->header()->hide();
  // The name column takes up the spare width, and the kind column keeps the width that
  // SearchFinished computes for it.
  view_->header()->setStretchLastSection(false);
  view_->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  view_->setRootIsDecorated(false);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setFocusPolicy(Qt::StrongFocus);
  view_->viewport()->setCursor(Qt::PointingHandCursor);
  // The look of the focused row depends on whether the list has the input focus, so focus changes
  // must reach eventFilter.
  view_->installEventFilter(this);
  repainter_ = std::make_unique<DialogListRepainter>(this, view_);
  // One click on a result is enough to go there. It passes through the button, so a disabled Go
  // also stops the click.
  connect(view_, &QAbstractItemView::clicked, this, [this] { okButton_->click(); });

  okButton_ = new QPushButton(QStringLiteral("Go"), this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  okButton_->setEnabled(false);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  connect(okButton_, &QPushButton::clicked, this, [this] { GoClicked(); });
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  searchTimer_.setInterval(kGoToSearchDelayMs);
  searchTimer_.setSingleShot(true);
  connect(&searchTimer_, &QTimer::timeout, this, [this] { RunSearch(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(toolbar_);
  layout->addWidget(nameEdit_);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  setMinimumSize(DipToSize(DIP(kMinClientWidth)), DipToSize(DIP(kMinClientHeight)));

  if (GetOptions() != nullptr && GetOptions()->goToRememberLastSearch) {
    // With signals blocked, restoring the text does not start the timer; showEvent runs the search
    // anyway. The textChanged handler is skipped too, so the clear button is updated by hand.
    const QSignalBlocker quiet(nameEdit_);
    nameEdit_->setText(GetOptions()->lastGoToText);
    clearButton_->setVisible(!nameEdit_->text().isEmpty());
  }
}

TGoToAnythingDialog::~TGoToAnythingDialog() {
  // The finder must not keep a pointer to a destroyed listener.
  finder_.SetListener(nullptr);
  // These callbacks use the caches and the rows, so they are dropped before the members are
  // destroyed.
  tree_.SetCellHtmlCallback(nullptr);
  tree_.SetCellStyleCallback(nullptr);
}

// The buttons are searched by kind and not indexed by it, because the two orders differ: position
// 3 holds Perspectives, while kind 3 is Tag. A kind without a button throws.
QAction* TGoToAnythingDialog::GetKindButton(GoToItemType type) const {
  for (const auto& [kind, button] : kindButtons_)
    if (kind == type) return button;
  throw InvalidArgumentException();
}

// Changes the button only. No search starts, and the All button keeps its state.
void TGoToAnythingDialog::SetItemTypeFilter(int type, bool down) {
  if (type < 0 || type >= kGoToItemTypeCount) throw InvalidArgumentException();
  GetKindButton(static_cast<GoToItemType>(type))->setChecked(down);
}

bool TGoToAnythingDialog::IsItemTypeFiltered(int type) const {
  if (type < 0 || type >= kGoToItemTypeCount) throw InvalidArgumentException();
  return GetKindButton(static_cast<GoToItemType>(type))->isChecked();
}

// Returns the row's link, not its title, and an empty string when no row has the focus.
QString TGoToAnythingDialog::GetFocusedItemText() const {
  const Row* row = RowOf(tree_.GetFocusedNode());
  return row != nullptr ? row->link : QString();
}

// Holds only for a flat tree whose nodes stand in the order of rows_. The range check covers nodes
// with no entry, and the pointer is good until rows_ next changes.
const TGoToAnythingDialog::Row* TGoToAnythingDialog::RowOf(const TreeListNode* node) const {
  if (node == nullptr || node->GetIndex() < 0 || node->GetIndex() >= int(rows_.size()))
    return nullptr;
  return &rows_[node->GetIndex()];
}

void TGoToAnythingDialog::RunSearch() {
  GoToItemTypes types;
  for (int type = 0; type < kGoToItemTypeCount; ++type)
    if (IsItemTypeFiltered(type)) types.insert(static_cast<GoToItemType>(type));
  ++searchCount_;
  // The kinds are handed over first, so that Find works with the buttons' current state.
  finder_.SetItemTypes(types);
  finder_.Find(nameEdit_->text());
}

// The caches are keyed by node address. Once the tree is cleared those addresses are dead, and a
// new node may reuse one and would then be painted with an old row's title or colour.
void TGoToAnythingDialog::ClearRows() {
  tree_.Clear();
  rows_.clear();
  displayCache_.clear();
  colorCache_.clear();
}

void TGoToAnythingDialog::SearchStarted() {
  // The matching EndUpdate is in SearchFinished, so a started search has to be finished before the
  // list updates normally again.
  tree_.BeginUpdate();
  ClearRows();
  found_.clear();
}

// No node is made yet. Hits wait in found_ until SearchFinished has put them in order, since a
// node's index has to match its row.
void TGoToAnythingDialog::ItemFound(const GoToItem& item) {
  found_.push_back(Row{item.GetType(), item.GetTitle(), item.GetLineage(), item.GetLink(),
                       item.GetRelevancy(), item.GetImageIndex(), AutoUuid(item.GetId())});
}

// Turns the gathered hits into visible rows. Hits "B" with 5, "Z" with 9 and "A" with 5 come out
// as Z, A, B, and hits equal in both relevancy and title keep the order in which the finder
// reported them.
void TGoToAnythingDialog::SearchFinished() {
  // Relevancy first (recent items newest first), then the title in the user's collation.
  std::stable_sort(found_.begin(), found_.end(), [](const Row& a, const Row& b) {
    if (a.relevancy != b.relevancy) return a.relevancy > b.relevancy;
    return QString::localeAwareCompare(a.title, b.title) < 0;
  });
  rows_ = std::move(found_);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  found_.clear();
  // The nodes are added in the order of rows_, which RowOf depends on.
  for (const Row& row : rows_) {
    TreeListNode* node = tree_.GetRoot()->AddChild();
    node->SetText(row.title);
    node->SetData(std::make_unique<UuidNodeData>(row.id.Get()));
  }
  // Focusing the best hit lets Enter go to it right away.
  if (TreeListNode* first = tree_.GetFirstNode()) {
    tree_.SetFocusedNode(first);
    first->SetSelected(true);
  }
  // With exactly one kind chosen the kind column would repeat the same word in each row, so it is
  // hidden.
  int chosen = 0;
  for (int type = 0; type < kGoToItemTypeCount; ++type) chosen += IsItemTypeFiltered(type);
  TreeListColumn* kindColumn = tree_.GetColumn(kEntityTypeTextColumn);
  kindColumn->SetVisible(chosen != 1);
  if (chosen != 1) {
    const QFontMetrics metrics(view_->font());
    // Only the kinds among the hits are measured, so the column is no wider than the longest name
    // in it needs.
    int width = 0;
    for (const Row& row : rows_)
      width =
          std::max(width, metrics.horizontalAdvance(
                              GetGoToItemTypeName(static_cast<int>(row.type)) + QLatin1Char(' ')));
    // The cell draws its text inside the style's margins on both sides.
    const int margins =
        2 * (view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1);
    // With a text width of 80, a style margin of 2 and no display scaling, this gives 80 + 2 * (2
    // + 1) + 4 = 90.
    kindColumn->SetWidth(width + margins + DipToSize(DIP(kKindColumnExtra)));
  }
  tree_.EndUpdate();
  // Scrolling waits until EndUpdate, when the list has taken in the new rows.
  if (TreeListNode* first = tree_.GetFirstNode()) view_->ScrollToTop(first);
  // A search without hits leaves no focused row, and Go is disabled.
  okButton_->setEnabled(tree_.GetFocusedNode() != nullptr);
  repainter_->PostRepaint();
}

bool TGoToAnythingDialog::IsKindColumnShown() const {
  return tree_.GetColumn(kEntityTypeTextColumn)->IsVisible();
}

// Qt has already toggled the button when this runs. With all five kinds chosen, a plain click on
// Notes leaves only Notes, and a Ctrl+click on Tags then adds Tags. Ctrl+clicking both off again
// stops at the last one, which is checked again without a new search.
void TGoToAnythingDialog::ItemTypeMenuItemClick(QAction* button, bool ctrlHeld) {
  if (ctrlHeld) {
    int chosen = 0;
    for (const auto& [kind, other] : kindButtons_) chosen += other->isChecked();
    // The last chosen kind stays chosen, and nothing changes.
    if (chosen == 0) {
      button->setChecked(true);
      return;
    }
  } else {
    // A plain click on the only chosen kind has just unchecked it, and this loop checks it again.
    for (const auto& [kind, other] : kindButtons_) other->setChecked(other == button);
  }
  // The All button only mirrors the others: it is checked exactly when each kind is.
  bool all = true;
  for (const auto& [kind, other] : kindButtons_) all = all && other->isChecked();
  allButton_->setChecked(all);
  RestartTimer(searchTimer_);
}

void TGoToAnythingDialog::AllMenuItemClick() {
  for (const auto& [kind, button] : kindButtons_) button->setChecked(true);
  // Clicking All while it is checked has unchecked it, so it is set back.
  allButton_->setChecked(true);
  RestartTimer(searchTimer_);
}

void TGoToAnythingDialog::GoClicked() {
  const TreeListNode* focused = tree_.GetFocusedNode();
  // Without a visible focused row the dialog stays open.
  if (focused == nullptr || !focused->IsVisible()) return;
  accept();
}

// An active row has both the input focus and the front window; a focused row lacking either is
// drawn in the inactive colours.
TGoToAnythingDialog::RowState TGoToAnythingDialog::GetRowState(const TreeListNode* node) const {
  if (node == nullptr || !node->IsFocused()) return RowState::Unfocused;
  return view_->hasFocus() && isActiveWindow() ? RowState::FocusedActive
                                               : RowState::FocusedInactive;
}

// Painting asks for this colour for each cell, so the note lookup is done once per row. The result
// stays until ClearRows, and a note recoloured in the meantime shows its new colour only after the
// next search.
Color TGoToAnythingDialog::RowBackground(const TreeListNode* node) {
  const auto cached = colorCache_.find(node);
  if (cached != colorCache_.end()) return cached->second;
  Color background = contentColor_;
  const Row* row = RowOf(node);
  if (row != nullptr && row->type == GoToItemType::Note) {
    KestrinCore::EntityManager& manager = *session_.GetEntityManager();
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(row->id.Get());
    // A note that can no longer be found keeps the ordinary background.
    if (note != nullptr) {
      const CharacterFormattingPtr formatting = GetNoteCharacterFormatting(manager, note, false);
      if (formatting && formatting->HasBackgroundColor())
        background = ToColor(formatting->GetBackgroundColor());
    }
  }
  colorCache_[node] = background;
  return background;
}

QString TGoToAnythingDialog::GetTitleHtml(const TreeListNode* node) {
  // The typed text is not part of the cache key, so a change of text must drop all entries, whose
  // marks belong to the old text.
  if (nameEdit_->text() != displayCacheText_) {
    displayCache_.clear();
    displayCacheText_ = nameEdit_->text();
  }
  const RowState state = GetRowState(node);
  // The same row needs different colours in each focus state, so each state has its own entry.
  const auto key = std::make_pair(node, state);
  const auto cached = displayCache_.find(key);
  if (cached != displayCache_.end()) return cached->second;
  QString html = BuildTitleHtml(node, state);
  displayCache_.emplace(key, html);
  return html;
}

QString TGoToAnythingDialog::BuildTitleHtml(const TreeListNode* node, RowState state) {
  const Row* row = RowOf(node);
  if (row == nullptr) return QString();
  // This background is not painted here; it only serves to pick a text colour that can be read on
  // it.
  Color background = RowBackground(node);
  Color text = ContentTextColor();
  if (state == RowState::FocusedInactive) {
    background = Color::FromQColor(view_->palette().color(QPalette::Inactive, QPalette::Highlight));
    text = Color::FromQColor(view_->palette().color(QPalette::Inactive, QPalette::HighlightedText));
  }
  // The note's formatting is laid over the base font, and attributes it does not set keep their
  // base value.
  QFont font = highlighter_.GetFont();
  if (row->type == GoToItemType::Note) {
    KestrinCore::EntityManager& manager = *session_.GetEntityManager();
    const KestrinCore::Note* note = manager.GetNoteRepository()->Find(row->id.Get());
    const CharacterFormattingPtr formatting =
        note != nullptr ? GetNoteCharacterFormatting(manager, note, false) : nullptr;
    if (formatting) {
      if (formatting->HasBold()) font.setBold(formatting->GetBold().GetValue());
      if (formatting->HasItalic()) font.setItalic(formatting->GetItalic().GetValue());
      if (formatting->HasUnderline()) font.setUnderline(formatting->GetUnderline().GetValue());
      if (formatting->HasStrikeout()) font.setStrikeOut(formatting->GetStrikeout().GetValue());
      if (formatting->HasFontName()) font.setFamily(ToUnicodeString(formatting->GetFontName()));
      if (formatting->HasColor()) {
        // The note's own colour is adjusted to the background behind it, which is the inactive
        // highlight when the row is focused without being active.
        const Color own = ToColor(formatting->GetColor());
        text = state == RowState::FocusedInactive ? EnsureColorContrast(own, background)
                                                  : EnsureColorContrastBalanced(own, background);
      } else {
        text = LegibleTextColor(text, background);
      }
    }
  }
  // An active row keeps the plain mark colour; the others get one fitted to their own text colour.
  const Color mark = state == RowState::FocusedActive
                         ? highlighter_.HighlightColor()
                         : MakeTextColorLegible(highlighter_.HighlightColor(), text);
  // Colours and font vary by row, so each title gets its own highlighter, and the shared one only
  // supplies the base font and mark colour.
  RichEditHighlighter highlighter(this, text, mark);
  highlighter.SetFont(font);
  // The title "Budget" with the lineage "Work" shows as "Budget — Work"; without a lineage the
  // dash is left out too.
  const QString suffix = row->lineage.isEmpty() ? QString() : kLineageSeparator + row->lineage;
  return highlighter.Highlight(row->title, nameEdit_->text(), state == RowState::FocusedActive,
                               suffix);
}

// True keeps the key from the edit. Escape has no case here, so it takes its usual way through the
// edit and the dialog.
bool TGoToAnythingDialog::HandleEditKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A click on a disabled button does nothing, so Enter without results is simply used up.
      okButton_->click();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // The copy carries no modifiers, so Ctrl or Shift does not change how the list moves.
      QKeyEvent copy(event->type(), event->key(), Qt::NoModifier);
      QApplication::sendEvent(view_, &copy);
      return true;
    }
    case Qt::Key_A:
      if (event->modifiers() & Qt::ControlModifier) {
        nameEdit_->selectAll();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool TGoToAnythingDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == nameEdit_ && event->type() == QEvent::KeyPress)
    return HandleEditKey(static_cast<QKeyEvent*>(event));
  if (watched == view_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    repainter_->PostRepaint();
  return BaseDialog::eventFilter(watched, event);
}

void TGoToAnythingDialog::showEvent(QShowEvent* event) {
  // Closing the dialog removes the listener, so it is set again each time the dialog is shown.
  finder_.SetListener(this);
  if (GetOptions() != nullptr) GetOptions()->RestoreFormPlacement(this, kPlacementKey);
  BaseDialog::showEvent(event);
  if (TreeListNode* focused = tree_.GetFocusedNode()) view_->ScrollToTop(focused);
  // Each showing searches afresh, which also fills the list for a remembered text.
  RunSearch();
}

void TGoToAnythingDialog::done(int result) {
  // A pending timeout would otherwise start a search after the dialog has closed.
  searchTimer_.stop();
  if (GetOptions() != nullptr) {
    // The text is stored whether or not remembering is on; that option is checked when the
    // constructor reads the text back.
    GetOptions()->lastGoToText = nameEdit_->text();
    GetOptions()->SaveFormPlacement(this, kPlacementKey);
  }
  // From here on the finder no longer reports to the closed dialog.
  finder_.SetListener(nullptr);
  BaseDialog::done(result);
}

}  // namespace Kestrin
