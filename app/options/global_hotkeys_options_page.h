// The "Global Hotkeys" page: the four keys that reach the program from any window, and their
// registration with the desktop.
#pragma once

#include <QWidget>
#include <vector>

#include "options/options_page.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace Kestrin {

class SystemHotKeys;

inline constexpr int kGlobalHotkeyCount = 4;

class GlobalHotkeysOptionsView : public QWidget {
 public:
  GlobalHotkeysOptionsView();

  QTreeWidget* GlobalHotkeysList = nullptr;
  QPushButton* ChangeHotkeyButton = nullptr;
  QLabel* GlobalHotkeysUnavailableLabel = nullptr;
};

class GlobalHotkeysOptionsPage : public OptionsPageOf<GlobalHotkeysOptionsView> {
 public:
  explicit GlobalHotkeysOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Global Hotkeys"); }
  void Load() override;
  // A changed key lets go of the old one in the shortcut manager and tells the dialog.
  void Store() override;

  // The chooser's key for the focused row; another row holding the same key loses it.
  void ChangeHotkeyButtonClick();

 private:
  OptionsPageContext& context_;
};

// Grabs the four user-set hot keys of the settings under their row numbers (0 to 3), and lets
// go of the rows without a key; the rows whose key could not be grabbed (no X11, a key the
// keyboard lacks, held by another program) come back.
std::vector<int> RegisterSettingsHotKeys(SystemHotKeys& hotKeys, const Options& options);

}  // namespace Kestrin
