/*
 * Shows the program-wide hotkeys in a list, lets the user change them and registers them with the
 * desktop. One table ties a row number to a command and to a member of the options, and Load,
 * Store and the registration all index by it. While the page is open the text of the third column
 * is the working copy: Load formats the settings into it, the change handler edits it, and Store
 * parses it back. Registration is a separate step that reads the options, so it must run after
 * Store.
 */
#include "options/global_hotkeys_options_page.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/ui_texts.h"
#include "options/option_controls.h"
#include "options/options_choosers.h"
#include "settings/options.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "widgets/system_hot_keys.h"

namespace Kestrin {
namespace {

// The default key is text for the second column and is not applied to the setting.
struct HotkeyRow {
  const char* command;
  const char* defaultKey;
  // A pointer to member lets one loop read or write the matching field of whichever Options object
  // it is given.
  ShortCut Options::*setting;
};
// The position in this table is also the list row and the id of the system hotkey, so all three
// change if the entries are reordered.
const HotkeyRow kHotkeyRows[kGlobalHotkeyCount] = {
    {"Activate Kestrin", "Ctrl+Super+I", &Options::activateAppUserShortcut},
    {"New Note", "Ctrl+Super+T", &Options::newNoteUserShortcut},
    {"Toggle AutoPaste", "Ctrl+Super+A", &Options::autoPasteUserShortcut},
    {"Paste From Clipboard", "Ctrl+Super+U", &Options::quickPasteUserShortcut},
};

QString NoneCaption() { return LoadResString(Reconst::EmptyKeyboardShortcutCaption); }

QString HotkeyText(ShortCut shortcut) {
  return shortcut.IsNone() ? NoneCaption() : FormatShortcutText(shortcut);
}

}  // namespace

GlobalHotkeysOptionsView::GlobalHotkeysOptionsView() {
  setObjectName(QStringLiteral("GlobalHotkeysOptions"));
  auto* layout = new QVBoxLayout(this);
  GlobalHotkeysList = Named(new QTreeWidget, QStringLiteral("GlobalHotkeysList"));
  GlobalHotkeysList->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Default Hotkey"),
                                      QStringLiteral("Custom Hotkey")});
  GlobalHotkeysList->setRootIsDecorated(false);
  GlobalHotkeysList->setAccessibleName(QStringLiteral("Global Hotkeys"));
  // Sorting would move the rows away from their table positions, and Load and Store would then
  // pair a key with the wrong setting.
  GlobalHotkeysList->setSortingEnabled(false);
  GlobalHotkeysList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (const HotkeyRow& row : kHotkeyRows)
    new QTreeWidgetItem(GlobalHotkeysList, {QString::fromLatin1(row.command),
                                            QString::fromLatin1(row.defaultKey), QString()});
  ChangeHotkeyButton =
      MakeButton(QStringLiteral("&Change Hotkey.."), QStringLiteral("ChangeHotkeyButton"));
  // Wayland gives no program keys of other windows; the keys are kept for an X11 session.
  GlobalHotkeysUnavailableLabel = Named(
      new QLabel(QStringLiteral("This desktop session does not let programs take keys from other "
                                "windows (Wayland), so the hotkeys below do nothing here. They are "
                                "kept, and work when Kestrin runs in an X11 session.")),
      QStringLiteral("GlobalHotkeysUnavailableLabel"));
  GlobalHotkeysUnavailableLabel->setWordWrap(true);
  GlobalHotkeysUnavailableLabel->setVisible(!AreSystemHotKeysAvailable());
  layout->addWidget(GlobalHotkeysList);
  layout->addWidget(ChangeHotkeyButton, 0, Qt::AlignRight);
  layout->addWidget(GlobalHotkeysUnavailableLabel);
}

GlobalHotkeysOptionsPage::GlobalHotkeysOptionsPage(OptionsPageContext& context)
    : context_(context) {
  // The handler ignores which item was double-clicked and works on the current row, which the
  // click has already set; the button takes the same path.
  QObject::connect(view_->GlobalHotkeysList, &QTreeWidget::itemDoubleClicked, this,
                   [this] { ChangeHotkeyButtonClick(); });
  QObject::connect(view_->ChangeHotkeyButton, &QPushButton::clicked, this,
                   [this] { ChangeHotkeyButtonClick(); });
}

void GlobalHotkeysOptionsPage::Load() {
  QTreeWidget* list = view_->GlobalHotkeysList;
  for (int i = 0; i < kGlobalHotkeyCount; ++i)
    list->topLevelItem(i)->setText(2, HotkeyText(context_.options.*kHotkeyRows[i].setting));
  list->setCurrentItem(list->topLevelItem(0));
}

void GlobalHotkeysOptionsPage::ChangeHotkeyButtonClick() {
  QTreeWidget* list = view_->GlobalHotkeysList;
  QTreeWidgetItem* row = list->currentItem();
  // Without a current row there is nothing to change, so the button does nothing.
  if (row == nullptr) return;
  ShortCut chosen;
  ShortcutManager& shortcuts = context_.shortcuts;
  const ShortcutCheck check = [&shortcuts](ShortCut key) { return shortcuts.CheckShortcut(key); };
  if (!context_.choosers.ChooseShortcut(&context_.dialog, u'\'' + row->text(0) + u'\'',
                                        ParseShortcutText(row->text(2)), check, chosen))
    return;
  // Duplicates are found by comparing the formatted text, so the chosen key must be formatted just
  // as Load formats the settings.
  const QString text = HotkeyText(chosen);
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    QTreeWidgetItem* other = list->topLevelItem(i);
    // This loop also clears the edited row if it already shows the key, so its text must be set
    // after the loop. With Ctrl+Super+T in row 1 chosen for row 0, row 1 turns to the none caption
    // and row 0 takes the key.
    if (other->text(2).compare(text, Qt::CaseInsensitive) == 0) other->setText(2, NoneCaption());
  }
  row->setText(2, text);
}

void GlobalHotkeysOptionsPage::Store() {
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    const ShortCut value = ParseShortcutText(view_->GlobalHotkeysList->topLevelItem(i)->text(2));
    // A reference, so the assignment below writes into the options themselves.
    ShortCut& setting = context_.options.*kHotkeyRows[i].setting;
    if (value == setting) continue;
    // The old key must be removed before the assignment, since afterwards the setting holds the
    // new one.
    context_.shortcuts.RemoveShortcut(setting);
    setting = value;
    context_.hotkeysChanged = true;
  }
}

// A key that cannot be grabbed does not stop the loop. If rows 1 and 3 fail, the result is {1, 3};
// an empty result means that no grab failed.
std::vector<int> RegisterSettingsHotKeys(SystemHotKeys& hotKeys, const Options& options) {
  std::vector<int> failed;
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    const ShortCut key = options.*kHotkeyRows[i].setting;
    if (key.IsNone()) {
      // Clears what an earlier call may have registered under this row, so a key the user removed
      // stops working.
      hotKeys.Unregister(i);
      continue;
    }
    if (!hotKeys.Register(i, key)) failed.push_back(i);
  }
  return failed;
}

}  // namespace Kestrin
