/*
 * Shows the notebook's tags as a tree and lets the user pick a new parent for one of them. The
 * caller adds the rows with AddTag, nests them with MoveTagNode and then calls
 * ExcludeInvalidTargets. That order matters, because the id attached to a row is both what
 * FindTagNode searches for and what makes the row a target, and excluding a row takes its id away.
 * The map rows_ keeps the note count and validity of a row for painting, even after its id is
 * gone. Changes of focus, filter or validity end in UpdateOkButton.
 */
#include "info/goto/browse_for_tag_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "api/core_values.h"
#include "panes/tree_list_utilities.h"
#include "sessions/node_data.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {

namespace {

// The pointer leads into the row's own data and lasts only as long as that data does. Null comes
// back for a null node, for a row without data and for data of another type.
const KestrinCore::Uuid* RowTagId(const TreeListNode* node) {
  const auto* data = node != nullptr ? dynamic_cast<const UuidNodeData*>(node->GetData()) : nullptr;
  return data != nullptr ? data->GetId() : nullptr;
}

// Only the ancestors are touched; the node keeps its own visibility, which FilterChanged has set
// beforehand.
void ShowWithAncestors(TreeListNode* node) {
  for (TreeListNode* parent = node->GetParent(); parent != nullptr && !parent->IsRoot();
       parent = parent->GetParent()) {
    parent->SetVisible(true);
    parent->SetExpanded(true);
  }
}

}  // namespace

TBrowseForTagDialog::TBrowseForTagDialog(QWidget* owner)
    : FilterPickerDialog(owner),
      highlighter_(this, GetSkinContentTextColor(), OptionsOrDefaults().GetSearchMarkColor()),
      greyHighlighter_(this, GetSkinDisabledTextColor(), OptionsOrDefaults().GetSearchMarkColor()) {
  setWindowTitle(QStringLiteral("Browse For Tag"));
  SetPlacementKey(QStringLiteral("BrowseForTag"));
  nameLabel_ = new QLabel(QStringLiteral("Move tag under:"), this);
  nameLabel_->setObjectName(QStringLiteral("NameLabel"));
  nameLabel_->setBuddy(GetNameEdit());
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  okButton_->setEnabled(false);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  extraButton_ = new QPushButton(QStringLiteral("Move to &Top Level"), this);
  extraButton_->setObjectName(QStringLiteral("ExtraButton"));
  extraButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // The result 12 differs from Qt's Accepted (1) and Rejected (0), so the caller can tell this
  // choice from OK and Cancel.
  connect(extraButton_, &QPushButton::clicked, this, [this] { done(kMoveToTopLevelResult); });
  connect(okButton_, &QPushButton::clicked, this, [this] {
    if (IsNodeShown(GetList().GetFocusedNode())) accept();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(extraButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(nameLabel_);
  layout->addWidget(GetNameEdit());
  layout->addWidget(GetListView(), 1);
  layout->addLayout(buttons);

  TreeList& list = GetList();
  list.SetCanSelectCallback([](const TreeListNode* node) { return IsTarget(node); });
  list.SetImageCallback([this](const TreeListNode* node) { return GetImage(node); });
  list.SetCellHtmlCallback([this](const TreeListNode* node, const TreeListColumn*,
                                  const TreeList::CellStyle&) { return CellHtml(node); });
  // The base constructor sets a callback for the same event that posts a repaint, so this one has
  // to post it as well as refresh OK.
  list.SetFocusedNodeChangedCallback([this](TreeListNode*) {
    UpdateOkButton();
    PostRepaint();
  });
  // The base class turns root decoration off for flat lists; here top-level rows need their
  // expanders.
  GetListView()->setRootIsDecorated(true);
  connect(GetListView(), &QAbstractItemView::doubleClicked, this, [this] {
    if (okButton_->isEnabled()) okButton_->click();
  });
}

bool TBrowseForTagDialog::IsTarget(const TreeListNode* node) { return RowTagId(node) != nullptr; }

int TBrowseForTagDialog::GetImage(const TreeListNode* node) const {
  const auto found = rows_.find(node);
  return found != rows_.end() && !found->second.valid ? kInvalidTargetImage : kTagImage;
}

QString TBrowseForTagDialog::GetDisplayText(const TreeListNode* node) const {
  const auto found = rows_.find(node);
  const int count = found != rows_.end() ? found->second.noteCount : 0;
  return node->GetText() + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

// Finds the first sibling that sorts after the node, which is right only while the siblings are
// already in order. A row with an equal name goes behind the existing one. Adding "Home" to
// "Errands" and "Garden" puts it at index 2 first; the scan runs to 3, and since the row itself
// lies before that place, the index becomes 2.
void TBrowseForTagDialog::InsertSorted(TreeListNode* parent, TreeListNode* node) {
  int index = 0;
  for (; index < parent->GetCount(); ++index) {
    const TreeListNode* sibling = parent->GetItem(index);
    if (sibling != node && QString::localeAwareCompare(sibling->GetText(), node->GetText()) > 0)
      break;
  }
  // MoveTo counts the index after the row left its old place.
  if (node->GetParent() == parent && node->GetIndex() < index) --index;
  node->MoveTo(parent, index);
}

void TBrowseForTagDialog::AddTag(const QString& name, const KestrinCore::Uuid& tagId,
                                 int noteCount) {
  TreeListNode* node = GetList().GetRoot()->AddChild();
  // The name must be set before InsertSorted, which compares it.
  node->SetText(name);
  node->SetData(std::make_unique<UuidNodeData>(tagId));
  rows_[node] = Row{noteCount, true};
  InsertSorted(GetList().GetRoot(), node);
}

// Returns null for an unknown id and also for a row that MakeInvalid has stripped of its id. With
// duplicate ids the first row in tree order wins.
TreeListNode* TBrowseForTagDialog::FindTagNode(const KestrinCore::Uuid& tagId) const {
  for (TreeListNode* node = GetList().GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const KestrinCore::Uuid* id = RowTagId(node);
    if (id != nullptr && UuidEquals(*id, tagId)) return node;
  }
  return nullptr;
}

// Both rows must have been added before. A tag is not put under itself or under one of its own
// descendants, which would close the tree into a ring.
void TBrowseForTagDialog::MoveTagNode(const KestrinCore::Uuid& tagId,
                                      const KestrinCore::Uuid& parentId) {
  TreeListNode* node = FindTagNode(tagId);
  TreeListNode* parent = FindTagNode(parentId);
  if (node == nullptr || parent == nullptr || parent == node || parent->HasAsParent(node)) return;
  InsertSorted(parent, node);
}

// Without its data the row fails IsTarget, so it can be neither selected nor confirmed. It stays
// in the tree, and the cleared flag makes it grey.
void TBrowseForTagDialog::MakeInvalid(TreeListNode* node) {
  node->TakeData();
  node->SetSelected(false);
  rows_[node].valid = false;
}

void TBrowseForTagDialog::ExcludeInvalidTargets(const KestrinCore::Uuid& tagId) {
  TreeListNode* moved = FindTagNode(tagId);
  if (moved == nullptr) return;
  // The name and the parent are read before any row changes. A second call for the same tag
  // returns above, since its id is already gone.
  const QString name = moved->GetText();
  TreeListNode* parent = moved->GetParent();
  // The subtree first, while the rows still tell the moved tag apart.
  for (TreeListNode* node = moved; node != nullptr && (node == moved || node->HasAsParent(moved));
       node = node->GetNext()) {
    // The walk visits the moved tag and then its descendants, and ends at the first row outside
    // the subtree.
    MakeInvalid(node);
  }
  // The tag already lies under this parent, so choosing it would move nothing. A top-level tag has
  // no parent row to grey.
  if (parent != nullptr && !parent->IsRoot()) MakeInvalid(parent);
  // A parent that already has a child of that name cannot take a second one.
  for (TreeListNode* node = GetList().GetFirstNode(); node != nullptr; node = node->GetNext()) {
    TreeListNode* owner = node->GetParent();
    if (owner == nullptr || owner->IsRoot() || node == moved) continue;
    if (IsTarget(owner) && IsTarget(node) &&
        node->GetText().compare(name, Qt::CaseInsensitive) == 0)
      MakeInvalid(owner);
  }
  // The focused row may just have lost its id.
  UpdateOkButton();
}

// The lookup goes by id, so nothing happens for a row that ExcludeInvalidTargets has already made
// invalid.
void TBrowseForTagDialog::MakeTagVisible(const KestrinCore::Uuid& tagId) {
  if (TreeListNode* node = FindTagNode(tagId)) {
    ShowWithAncestors(node);
    GetListView()->MakeVisible(node);
  }
}

void TBrowseForTagDialog::ShowExtraButton(const QString& caption) {
  extraButton_->setText(caption);
  extraButton_->show();
}

// The reference points into the focused row's data, so copy the id if it must outlast the row.
const KestrinCore::Uuid& TBrowseForTagDialog::GetSelectedTagId() const {
  const KestrinCore::Uuid* id = RowTagId(GetList().GetFocusedNode());
  return id != nullptr ? *id : *GetNullUuid();
}

void TBrowseForTagDialog::FilterChanged(const QString& text) {
  TreeList& list = GetList();
  const bool blank = text.trimmed().isEmpty();
  list.BeginUpdate();
  for (TreeListNode* node = list.GetFirstNode(); node != nullptr; node = node->GetNext())
    node->SetVisible(blank || TextMatches(node->GetText(), text));
  // The first pass can hide a parent whose child matches. If the text matches "Reports" but not
  // its parent "Work", Work is hidden above, then shown and expanded here.
  if (!blank) {
    for (TreeListNode* node = list.GetFirstNode(); node != nullptr; node = node->GetNext())
      if (TextMatches(node->GetText(), text)) ShowWithAncestors(node);
  } else {
    // Clearing the filter also drops the expansion that filtering caused.
    list.FullCollapse();
  }
  TreeListNode* first = list.GetFirstNode();
  while (first != nullptr && !first->IsVisible()) first = first->GetNext(true);
  // The first visible row may be a parent shown only for its child. With no visible row the focus
  // stays where it was, and UpdateOkButton tests whether that row is shown.
  if (first != nullptr) {
    list.ClearSelection();
    list.SetFocusedNode(first);
    first->SetSelected(true);
  }
  list.EndUpdate();
  if (first != nullptr) GetListView()->ScrollToTop(first);
  UpdateOkButton();
}

void TBrowseForTagDialog::UpdateOkButton() {
  const TreeListNode* focused = GetList().GetFocusedNode();
  okButton_->setEnabled(focused != nullptr && IsNodeShown(focused) && IsTarget(focused));
}

void TBrowseForTagDialog::showEvent(QShowEvent* event) {
  TreeList& list = GetList();
  // A focus set before the dialog opens is kept; the first row is only the fallback.
  if (list.GetFocusedNode() == nullptr && list.GetFirstNode() != nullptr) {
    list.SetFocusedNode(list.GetFirstNode());
    list.GetFirstNode()->SetSelected(true);
  }
  FilterPickerDialog::showEvent(event);
  if (TreeListNode* focused = list.GetFocusedNode()) GetListView()->ScrollToTop(focused);
  UpdateOkButton();
}

QString TBrowseForTagDialog::CellHtml(const TreeListNode* node) const {
  const auto found = rows_.find(node);
  const int count = found != rows_.end() ? found->second.noteCount : 0;
  const bool valid = found == rows_.end() || found->second.valid;
  // A focused row that is not selected, such as an invalid one, is drawn unselected.
  const bool selected = IsMarkedSelected(node) && node->IsSelected();
  const QString suffix = QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
  return (valid ? highlighter_ : greyHighlighter_)
      .Highlight(node->GetText(), FilterText(), selected, suffix);
}

}  // namespace Kestrin
