/*
 * Builds the widgets of the page and moves values between them and the options object. Load fills
 * the widgets, and Store writes them back; in between, edits stay in the widgets and in
 * searchMarkColor_. That member holds the chosen colour because the tool button shows only an
 * icon. Gallery picks arrive through the menu's triggered signal, change the member and redraw the
 * icon and check marks. The compatibility list is driven by one table, whose index ties a list row
 * to its getter and setter.
 */
#include "options/advanced_options_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <iterator>

#include "base/ui_texts.h"
#include "options/option_controls.h"
#include "settings/options.h"
#include "widgets/accessible_names.h"
#include "widgets/control_utils.h"

namespace Kestrin {
namespace {

// The compatibility list: its settings, and whether the box shows the setting inverted.
struct LegacyItem {
  // Latin-1 text, as the view decodes it with fromLatin1.
  const char* text;
  // Plain function pointers suffice because the lambdas in the table capture nothing; the options
  // object is passed in on each call.
  bool (*get)(const Options&);
  void (*set)(Options&, bool);
};
// Row order in the list is the order of this table, and Load and Store find a row by its index
// here. Adding an entry therefore needs no other change, but sorting or filtering the list widget
// alone would pair rows with the wrong settings.
const LegacyItem kLegacyItems[] = {
    {"Workspace: Disable multi-section notebooks support",
     [](const Options& o) { return o.GetDisableMultiSections(); },
     [](Options& o, bool v) { o.SetDisableMultiSections(v); }},
    {"Workspace: Always start with an empty workspace",
     [](const Options& o) { return o.emptyWorkspaceOnStart; },
     [](Options& o, bool v) { o.emptyWorkspaceOnStart = v; }},
    {"Note list: Don't create notes with Enter or Ctrl+Enter",
     [](const Options& o) { return o.disableReturnCreate; },
     [](Options& o, bool v) { o.disableReturnCreate = v; }},
    {"Note list: Ctrl+Enter closes comment editor",
     [](const Options& o) { return o.oldInplaceEditorCloseShortcut; },
     [](Options& o, bool v) { o.oldInplaceEditorCloseShortcut = v; }},
    {"Note list: Enable incremental search",
     [](const Options& o) { return o.GetIncrementalSearch(); },
     [](Options& o, bool v) { o.SetIncrementalSearch(v); }},
    {"Note list: TAB moves to the note editor when in last note list column",
     [](const Options& o) { return o.tabMovesToTextEditor; },
     [](Options& o, bool v) { o.tabMovesToTextEditor = v; }},
    {"Note list: Expand immediate children only",
     [](const Options& o) { return o.expandImmediateChildrenOnly; },
     [](Options& o, bool v) { o.expandImmediateChildrenOnly = v; }},
    {"Note list: Hide quick filter", [](const Options& o) { return o.GetHideQuickFilter(); },
     [](Options& o, bool v) { o.SetHideQuickFilter(v); }},
    // Checked means a single click opens links: the setting asks for Ctrl.
    {"Editor: Single mouse click opens hyperlinks",
     [](const Options& o) { return !o.GetCtrlClick(); },
     [](Options& o, bool v) { o.SetCtrlClick(!v); }},
    {"Editor: Do not restore cursor position",
     [](const Options& o) { return o.doNotRestoreCursorPosition; },
     [](Options& o, bool v) { o.doNotRestoreCursorPosition = v; }},
    {"Global Search: Automatically show first search result",
     [](const Options& o) { return o.autoGoToSearchResult; },
     [](Options& o, bool v) { o.autoGoToSearchResult = v; }},
    {"Reminders: Show reminders for completed tasks",
     [](const Options& o) { return o.showRemindersForCompletedTasks; },
     [](Options& o, bool v) { o.showRemindersForCompletedTasks = v; }},
};

// The fixed palette of the search-mark gallery.
constexpr uint32_t kGalleryColors[] = {0x000000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x0000FF, 0x0080FF,
                                       0x00FFFF, 0x00FF00, 0x008000, 0xFFFF00, 0xFF0000, 0x800000,
                                       0xFF00FF, 0x800080, 0x8080FF, 0x80FFFF};

// Used for the gallery icons and for the button itself, so that the button shows the same kind of
// square as the entry picked.
QPixmap Swatch(Color color) {
  QPixmap swatch(16, 16);
  swatch.fill(color.ToQColor());
  return swatch;
}

}  // namespace

// The widgets are created without a parent; adding them to layouts that belong to this view hands
// them over to it, so the public pointers stay valid as long as the view does.
AdvancedOptionsView::AdvancedOptionsView() {
  setObjectName(QStringLiteral("AdvancedOptions"));
  auto* layout = new QVBoxLayout(this);
  auto* recentRow = new QHBoxLayout;
  RecentUsedFilesEdit =
      Named(new QCheckBox(QStringLiteral("Show &recently used notebooks list with:")),
            QStringLiteral("RecentUsedFilesEdit"));
  RecentUsedFilesCountEdit = MakeSpin(QStringLiteral("RecentUsedFilesCountEdit"), 1, 16);
  NameAfterButton(RecentUsedFilesCountEdit, RecentUsedFilesEdit);
  auto* entriesLabel = new QLabel(QStringLiteral("&entries"));
  // A spin box has no caption of its own, so the label's mnemonic needs a buddy to move the focus
  // to it.
  entriesLabel->setBuddy(RecentUsedFilesCountEdit);
  recentRow->addWidget(RecentUsedFilesEdit);
  recentRow->addWidget(RecentUsedFilesCountEdit);
  recentRow->addWidget(entriesLabel);
  recentRow->addStretch();
  layout->addLayout(recentRow);
  auto* form = new QFormLayout;
  DefaultPerspectiveTypeEdit = Named(new QComboBox, QStringLiteral("DefaultPerspectiveTypeEdit"));
  // The order is part of the stored setting: Store saves the current index, so "Always Ask" is 0,
  // "Tree" 1 and "List" 2. Moving an item would change what existing settings mean.
  DefaultPerspectiveTypeEdit->addItems(
      {QStringLiteral("Always Ask"), QStringLiteral("Tree"), QStringLiteral("List")});
  form->addRow(QStringLiteral("Default perspective &type for new sections:"),
               DefaultPerspectiveTypeEdit);
  SearchMarkColorEdit = Named(new QToolButton, QStringLiteral("SearchMarkColorEdit"));
  // A plain click opens the menu at once, as the button has no action of its own.
  SearchMarkColorEdit->setPopupMode(QToolButton::InstantPopup);
  // The button is the menu's parent and so deletes it; setMenu alone would not transfer ownership.
  SearchMarkMenu = new QMenu(SearchMarkColorEdit);
  QAction* automatic = SearchMarkMenu->addAction(LoadResString(Reconst::DefaultColorCaption));
  automatic->setCheckable(true);
  // The default colour travels as entry data like a palette colour, so the triggered handler needs
  // no special case for it.
  automatic->setData(kDefaultSearchMarkColor);
  for (uint32_t rgb : kGalleryColors) {
    const Color color = Color::FromQColor(QColor::fromRgb(static_cast<QRgb>(rgb)));
    QAction* entry = SearchMarkMenu->addAction(QIcon(Swatch(color)), QString());
    entry->setCheckable(true);
    // The data is the number from Color::Value(), not the palette's rgb literal, because
    // ShowSearchMarkColor compares it with Value() and the constructor of the page turns it back
    // into a Color.
    entry->setData(color.Value());
  }
  SearchMarkColorEdit->setMenu(SearchMarkMenu);
  form->addRow(QStringLiteral("Mark search results with this color:"), SearchMarkColorEdit);
  layout->addLayout(form);
  auto* compatibility = new QGroupBox(QStringLiteral("Compatibility"));
  auto* compatibilityLayout = new QVBoxLayout(compatibility);
  LegacyOptionsList = Named(new QListWidget, QStringLiteral("LegacyOptionsList"));
  for (const LegacyItem& item : kLegacyItems) {
    auto* row = new QListWidgetItem(QString::fromLatin1(item.text), LegacyOptionsList);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    // The view draws a check box only for an item that has a check state, so one is set here,
    // before Load supplies the real value.
    row->setCheckState(Qt::Unchecked);
  }
  compatibilityLayout->addWidget(LegacyOptionsList);
  layout->addWidget(compatibility, 1);
}

// The context is kept by reference and must outlive the page. The base class has already made
// view_ when this body runs.
AdvancedOptionsPage::AdvancedOptionsPage(OptionsPageContext& context) : context_(context) {
  QObject::connect(view_->RecentUsedFilesEdit, &QCheckBox::toggled, this,
                   [this] { UpdateEnabledStates(); });
  view_->SearchMarkColorEdit->installEventFilter(this);
  // One connection on the menu serves its entries, since the picked action carries its colour as
  // data.
  QObject::connect(view_->SearchMarkMenu, &QMenu::triggered, this, [this](QAction* action) {
    ChooseSearchMarkColor(Color(action->data().toUInt()));
  });
}

void AdvancedOptionsPage::Load() {
  const Options& options = context_.options;
  view_->RecentUsedFilesEdit->setChecked(options.showRecentFiles);
  view_->RecentUsedFilesCountEdit->setValue(options.GetRecentFilesCount());
  SetComboItemIndexSafe(view_->DefaultPerspectiveTypeEdit, options.newSectionType);
  searchMarkColor_ = options.GetSearchMarkColor();
  // Must follow the assignment above, as it draws the icon and the check marks from
  // searchMarkColor_.
  ShowSearchMarkColor();
  for (int i = 0; i < static_cast<int>(std::size(kLegacyItems)); ++i)
    view_->LegacyOptionsList->item(i)->setCheckState(kLegacyItems[i].get(options) ? Qt::Checked
                                                                                  : Qt::Unchecked);
  // The toggled signal fires only on a change. If the box was already unchecked and the setting is
  // false, setChecked emits nothing, and without this call the count would keep its old enabled
  // state.
  UpdateEnabledStates();
}

// The count is saved even while its spin box is disabled, so it is still there when the list is
// switched on again.
void AdvancedOptionsPage::Store() {
  Options& options = context_.options;
  options.showRecentFiles = view_->RecentUsedFilesEdit->isChecked();
  options.SetRecentFilesCount(view_->RecentUsedFilesCountEdit->value());
  options.newSectionType = view_->DefaultPerspectiveTypeEdit->currentIndex();
  options.SetSearchMarkColor(searchMarkColor_);
  for (int i = 0; i < static_cast<int>(std::size(kLegacyItems)); ++i)
    kLegacyItems[i].set(options, view_->LegacyOptionsList->item(i)->checkState() == Qt::Checked);
}

void AdvancedOptionsPage::UpdateEnabledStates() {
  view_->RecentUsedFilesCountEdit->setEnabled(view_->RecentUsedFilesEdit->isChecked());
}

// Changes only the page's own copy; the options see the colour when Store runs.
void AdvancedOptionsPage::ChooseSearchMarkColor(Color color) {
  searchMarkColor_ = color;
  ShowSearchMarkColor();
}

void AdvancedOptionsPage::ShowSearchMarkColor() {
  view_->SearchMarkColorEdit->setIcon(QIcon(Swatch(searchMarkColor_)));
  // Qt toggles a checkable action before it reports it as triggered, so picking the entry that is
  // already checked would clear its mark. Setting the marks from the colour repairs that and
  // unmarks the previous entry. A colour outside the gallery leaves no entry checked.
  for (QAction* entry : view_->SearchMarkMenu->actions())
    entry->setChecked(entry->data().toUInt() == searchMarkColor_.Value());
}

bool AdvancedOptionsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_->SearchMarkColorEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // testFlag asks only that Alt is among the modifiers, so Alt+Shift+Down opens the gallery as
    // well.
    if (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier)) {
      view_->SearchMarkColorEdit->showMenu();
      // Returning true keeps the key press from reaching the button; other events go on to the
      // base class.
      return true;
    }
  }
  return OptionsPage::eventFilter(watched, event);
}

}  // namespace Kestrin
