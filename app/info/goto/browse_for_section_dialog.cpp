/*
 * Shows notebooks and their sections as a tree and closes with the modal result the caller has set
 * for the confirming button. An added row carries a BrowseEntity and has an entry in images_; a
 * section looks for its notebook among the rows already there, so notebooks have to be added
 * first. The focused row is the state the rest depends on: filtering and SelectEntity move it,
 * UpdateButtons enables the confirming buttons by it, and GetSelectedEntity returns its entity.
 */
#include "info/goto/browse_for_section_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/exceptions.h"
#include "settings/options.h"
#include "widgets/look_and_feel.h"

namespace Kestrin {
namespace {

constexpr int kButtonSpacing = 6;

}  // namespace

// Gives the kind and the session, so a section in session 3 reads "2:3". The id is not part of it.
QString BrowseEntity::ToString() const {
  return QString::number(kind_) + QLatin1Char(':') + QString::number(sessionId_);
}

// The highlighter's colours are read once, when the dialog is built.
TBrowseForSectionDialog::TBrowseForSectionDialog(QWidget* owner)
    : FilterPickerDialog(owner),
      highlighter_(this, GetSkinContentTextColor(), OptionsOrDefaults().GetSearchMarkColor()) {
  instructions_ = new QLabel(this);
  instructions_->setObjectName(QStringLiteral("InstructionsLabel"));
  instructions_->setBuddy(GetNameEdit());
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  secondaryButton_ = new QPushButton(this);
  secondaryButton_->setObjectName(QStringLiteral("SecondaryButton"));
  defaultButton_ = new QPushButton(this);
  defaultButton_->setObjectName(QStringLiteral("DefaultButton"));
  defaultButton_->setDefault(true);
  // Both confirming buttons stay hidden until the caller gives them a caption and a result.
  secondaryButton_->hide();
  defaultButton_->hide();
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // The result is read at the click, not when connecting, so SetDefaultButton may still change it
  // later.
  connect(defaultButton_, &QPushButton::clicked, this, [this] { done(defaultResult_); });
  connect(secondaryButton_, &QPushButton::clicked, this, [this] { done(secondaryResult_); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(defaultButton_);
  buttons->addWidget(secondaryButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instructions_);
  layout->addWidget(GetNameEdit());
  layout->addWidget(GetListView(), 1);
  layout->addLayout(buttons);
  // Must follow addLayout: until then the button row has no parent, and findChild would not reach
  // it.
  LayoutButtons();

  TreeList& list = GetList();
  // Rows without an entry in images_ get -1.
  list.SetImageCallback([this](const TreeListNode* node) {
    const auto found = images_.find(node);
    return found != images_.end() ? found->second : -1;
  });
  list.SetCellHtmlCallback(
      [this](const TreeListNode* node, const TreeListColumn*, const TreeList::CellStyle& style) {
        return CellHtml(node, style);
      });
  list.SetFocusedNodeChangedCallback([this](TreeListNode*) {
    UpdateButtons();
    PostRepaint();
  });
  // A double click confirms a section like the default button, but only if the caller has shown
  // that button. On a notebook row it does not close the dialog.
  connect(GetListView(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const BrowseEntity* entity = EntityOf(GetList().NodeFromIndex(index));
    if (entity != nullptr && entity->GetKind() == BrowseEntity::kSection &&
        defaultButton_->isVisible())
      done(defaultResult_);
  });
  UpdateButtons();
}

// Null for a null node, for a row without data and for data of another class, so callers need just
// one check.
const BrowseEntity* TBrowseForSectionDialog::EntityOf(const TreeListNode* node) {
  return node != nullptr ? dynamic_cast<const BrowseEntity*>(node->GetData()) : nullptr;
}

void TBrowseForSectionDialog::AddNotebook(const QString& name, int colorCode,
                                          const KestrinCore::Uuid& notebookId,
                                          SessionId sessionId) {
  TreeListNode* node = GetList().GetRoot()->AddChild();
  node->SetText(name);
  node->SetData(std::make_unique<BrowseEntity>(BrowseEntity::kNotebook, notebookId, sessionId));
  // Colour code 3 gives image 20, for example.
  images_[node] = colorCode + kBrowseNotebookImageOffset;
  // Expand marks are switched on with the first notebook; a picker with sections alone does not
  // ask for them.
  GetListView()->setRootIsDecorated(true);
}

void TBrowseForSectionDialog::AddSection(const QString& name, int imageIndex,
                                         const KestrinCore::Uuid& sectionId,
                                         const KestrinCore::Uuid& notebookId, SessionId sessionId) {
  TreeList& list = GetList();
  TreeListNode* parent = list.GetRoot();
  // Only top-level rows are searched. If none is the section's notebook, the parent stays the
  // root.
  for (int i = 0; i < list.GetTopCount(); ++i) {
    const BrowseEntity* entity = EntityOf(list.GetTopItem(i));
    if (entity != nullptr && entity->GetKind() == BrowseEntity::kNotebook &&
        UuidEquals(entity->GetId(), notebookId)) {
      parent = list.GetTopItem(i);
      break;
    }
  }
  TreeListNode* node = parent->AddChild();
  node->SetText(name);
  node->SetData(std::make_unique<BrowseEntity>(BrowseEntity::kSection, sectionId, sessionId));
  images_[node] = imageIndex;
  // The first section added while nothing has focus becomes the starting choice, and its notebook
  // is opened so that it can be seen. Later sections leave the focus alone.
  if (list.GetFocusedNode() == nullptr) {
    list.SetFocusedNode(node);
    node->SetSelected(true);
    if (!parent->IsRoot()) parent->SetExpanded(true);
  }
  UpdateButtons();
}

void TBrowseForSectionDialog::SetDefaultButton(const QString& caption, int modalResult) {
  defaultButton_->setText(caption);
  defaultResult_ = modalResult;
  defaultButton_->show();
  LayoutButtons();
}

void TBrowseForSectionDialog::SetSecondaryButton(const QString& caption, int modalResult) {
  secondaryButton_->setText(caption);
  secondaryResult_ = modalResult;
  secondaryButton_->show();
  LayoutButtons();
}

// Takes the first horizontal layout found under the dialog, which is the button row built in the
// constructor. Another such layout could be picked instead.
void TBrowseForSectionDialog::LayoutButtons() {
  if (auto* row = findChild<QHBoxLayout*>()) row->setSpacing(DipToSize(DIP(kButtonSpacing)));
}

// The entity may be a notebook, as the kind is not checked here; the confirming buttons are what
// limits the choice to sections.
const BrowseEntity& TBrowseForSectionDialog::GetSelectedEntity() const {
  const BrowseEntity* entity = EntityOf(GetList().GetFocusedNode());
  if (entity == nullptr) throw InvalidOperationException();
  return *entity;
}

void TBrowseForSectionDialog::SelectEntity(const KestrinCore::Uuid& sectionId) {
  TreeList& list = GetList();
  TreeListNode* node = list.GetFirstNode();
  // The first node may be filtered out, so the walk moves on to a visible one before it starts.
  if (node != nullptr && !node->IsVisible()) node = node->GetNext(true);
  for (; node != nullptr; node = node->GetNext(true)) {
    const BrowseEntity* entity = EntityOf(node);
    if (entity != nullptr && entity->GetKind() == BrowseEntity::kSection &&
        UuidEquals(entity->GetId(), sectionId)) {
      // Reached only on a match; an unknown or hidden section leaves the focus and selection as
      // they were.
      list.ClearSelection();
      list.SetFocusedNode(node);
      node->SetSelected(true);
      if (GetListView() != nullptr) GetListView()->MakeVisible(node);
      break;
    }
  }
  UpdateButtons();
}

// Sets the visibility of all rows first, then moves the focus to the first row still shown.
void TBrowseForSectionDialog::FilterChanged(const QString& text) {
  TreeList& list = GetList();
  TreeListNode* first = nullptr;
  list.BeginUpdate();
  for (TreeListNode* node = list.GetFirstNode(); node != nullptr; node = node->GetNext()) {
    const BrowseEntity* entity = EntityOf(node);
    const bool notebook = entity != nullptr && entity->GetKind() == BrowseEntity::kNotebook;
    const bool shown = notebook || TextMatches(node->GetText(), text);
    node->SetVisible(shown);
    // A matching section is of no use inside a closed notebook row.
    if (!notebook && shown && node->GetParent() != nullptr && !node->GetParent()->IsRoot())
      node->GetParent()->SetExpanded(true);
  }
  for (TreeListNode* node = list.GetFirstNode(); node != nullptr; node = node->GetNext(true)) {
    if (node->IsVisible()) {
      first = node;
      break;
    }
  }
  // In a list without notebooks the text may match nothing. Then the focus stays on a hidden row,
  // and UpdateButtons disables the buttons because of its visibility check.
  if (first != nullptr) {
    list.ClearSelection();
    list.SetFocusedNode(first);
    first->SetSelected(true);
  }
  list.EndUpdate();
  // Scrolls after EndUpdate, once the changes to the rows are complete.
  if (first != nullptr) GetListView()->ScrollToTop(first);
  UpdateButtons();
}

// With no focused row the entity is null, and the test stops before it reads the row's visibility.
void TBrowseForSectionDialog::UpdateButtons() {
  const TreeListNode* focused = GetList().GetFocusedNode();
  const BrowseEntity* entity = EntityOf(focused);
  // Notebook rows can never be chosen.
  const bool section =
      entity != nullptr && entity->GetKind() == BrowseEntity::kSection && focused->IsVisible();
  defaultButton_->setEnabled(section);
  secondaryButton_->setEnabled(section);
}

// Notebook rows get an empty string, so matches are marked in section names alone, the ones the
// filter tests.
QString TBrowseForSectionDialog::CellHtml(const TreeListNode* node,
                                          const TreeList::CellStyle&) const {
  const BrowseEntity* entity = EntityOf(node);
  if (entity == nullptr || entity->GetKind() != BrowseEntity::kSection) return QString();
  return highlighter_.Highlight(node->GetText(), FilterText(), IsMarkedSelected(node));
}

}  // namespace Kestrin
