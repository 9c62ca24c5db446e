// The modal dialog in which the user edits the settings: the list of the pages it is given on
// the left, the chosen page on the right. Showing it loads every page from the Options object;
// closing it with OK stores every page, in the order of the list, and any other close writes
// nothing. Saving "settings.json" and applying the settings belong to whoever opened it
// (RunOptionsDialog).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "options/options_page.h"
#include "widgets/base_form.h"

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace Kestrin {

class SystemHotKeys;

class TOptionsDialog : public BaseDialog {
 public:
  // Everything is borrowed and must outlive the dialog; each factory makes one page.
  TOptionsDialog(QWidget* owner, Options& options, CommandCallback runCommand,
                 ShortcutManager& shortcuts, SectionBrowser browseSection,
                 OptionsChoosers& choosers, const std::vector<OptionsPageFactory>& pages);
  ~TOptionsDialog() override;

  // Set before showing: the pictures of the Stateys list (state n at n + the tree pictures),
  // those of the icon chooser (state n at n), the page shown first, the updater's setting.
  void SetStateImages(const ImageList* images) { context_.stateImages = images; }
  void SetOriginalStateImages(const ImageList* images) { context_.originalStateImages = images; }
  void SetFirstPage(int page) { firstPage_ = page; }
  void SetAutoCheckVersions(bool check) { context_.autoCheckVersions = check; }
  // Read after OK.
  bool GetAutoCheckVersions() const { return context_.autoCheckVersions; }
  int GetSelectedPage() const;
  bool HotkeysChanged() const { return context_.hotkeysChanged; }

  // The first page of the kind; null when the dialog was not given one.
  template <class Page>
  Page* FindPage() const {
    for (const auto& page : pages_) {
      if (auto* found = dynamic_cast<Page*>(page.get())) return found;
    }
    return nullptr;
  }

  void UpdateDpiLayout() override;

  QListWidget* OptionsList = nullptr;
  QStackedWidget* Pages = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  // A press below the last page in the list selects the last page.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  OptionsPageContext context_;
  std::vector<std::unique_ptr<OptionsPage>> pages_;
  int firstPage_ = 0;
};

// The options command: shows the dialog with the pages over the owner on the page asked for,
// with the updater's automatic check, and, after OK, sets that check, saves "settings.json",
// applies the theme and, when a hot key changed, registers the four hot keys again. Needs the
// Options object; without one nothing shows.
struct OptionsDialogRun {
  QWidget* owner = nullptr;
  // The pages the folders registered (ProgramRegistry::Items<OptionsPageFactory>).
  std::vector<OptionsPageFactory> pages;
  int page = 0;
  CommandCallback runCommand;
  SectionBrowser browseSection;
  // Null: the application-wide manager of no open window, and the desktop's choosers.
  ShortcutManager* shortcuts = nullptr;
  OptionsChoosers* choosers = nullptr;
  // Null: no hot keys are registered.
  SystemHotKeys* hotKeys = nullptr;
  // After the save, in place of the theme and the usage statistics; null applies those.
  std::function<void()> apply;
};
struct OptionsDialogResult {
  bool accepted = false;
  // What the dialog showed last, for the next opening.
  int page = 0;
  bool autoCheckVersions = false;
  bool hotkeysChanged = false;
};
OptionsDialogResult RunOptionsDialog(const OptionsDialogRun& run);

}  // namespace Kestrin
