// The modal dialog in which the user edits the settings: a list of thirteen pages on the left,
// the chosen page on the right. Showing it fills every control from the Options object; closing
// it with OK writes every control back (through the setters where a setting has one), and any
// other close writes nothing. Saving "settings.json" and applying the settings belong to whoever
// opened it (RunOptionsDialog).
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "api/character_formatting.h"
#include "platform/color.h"
#include "settings/options_choosers.h"
#include "widgets/base_form.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace Kestrin {

class ImageList;
class Options;
class ShortcutManager;
class SystemHotKeys;

// What the section browser answers: the app link of the chosen section (empty when cancelled),
// the section's title and its notebook file's name.
struct SectionChoice {
  QString link;
  QString title;
  QString notebookFileName;
};

enum OptionsPage : int {
  kGeneralPage = 0,
  kDisplayPage,
  kSavePage,
  kGlobalHotkeysPage,
  kImportPage,
  kEditorPage,
  kTasksPage,
  kAttachmentPage,
  kSendToAppPage,
  kAutoPastePage,
  kStatesPage,
  kUpdatesPage,
  kAdvancedPage,
  kOptionsPageCount,
};

inline constexpr uint32_t kDefaultSearchMarkColor = 52479;
inline constexpr int kGlobalHotkeyCount = 4;

class TOptionsDialog : public BaseDialog {
 public:
  using CommandCallback = std::function<void(const QString& commandId)>;
  using SectionBrowser = std::function<SectionChoice()>;

  // Everything is borrowed and must outlive the dialog.
  TOptionsDialog(QWidget* owner, Options& options, CommandCallback runCommand,
                 ShortcutManager& shortcuts, SectionBrowser browseSection, OptionsChoosers& choosers);
  ~TOptionsDialog() override;

  // Set before showing: the pictures of the Stateys list (state n at n + the tree pictures),
  // those of the icon chooser (state n at n), the page shown first, the updater's setting.
  void SetStateImages(const ImageList* images) { stateImages_ = images; }
  void SetOriginalStateImages(const ImageList* images) { originalStateImages_ = images; }
  void SetFirstPage(int page) { firstPage_ = page; }
  void SetAutoCheckVersions(bool check);
  // Read after OK.
  bool GetAutoCheckVersions() const;
  int GetSelectedPage() const;
  bool HotkeysChanged() const { return hotkeysChanged_; }

  void UpdateDpiLayout() override;

  // The page list and the pages.
  QListWidget* OptionsList = nullptr;
  QStackedWidget* Pages = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;
  // General.
  QRadioButton* AutoThemeRadioButton = nullptr;
  QRadioButton* LightThemeRadioButton = nullptr;
  QRadioButton* DarkThemeRadioButton = nullptr;
  QCheckBox* MinimizeOnCloseEdit = nullptr;
  QCheckBox* AskBeforeClosingMultipleNotebooksEdit = nullptr;
  QCheckBox* RunOnStartupEdit = nullptr;
  QLineEdit* UserNameEdit = nullptr;
  // Display.
  QLabel* TreePanePanel = nullptr;
  QPushButton* TreePaneFontButton = nullptr;
  QPushButton* TreePaneBackgroundButton = nullptr;
  QLabel* EditorPanePanel = nullptr;
  QPushButton* EditorPaneFontButton = nullptr;
  QPushButton* EditorPaneBackgroundButton = nullptr;
  QCheckBox* ShowTreeLinesEdit = nullptr;
  QCheckBox* ShowTreeGridEdit = nullptr;
  QCheckBox* ShowTreeHintsEdit = nullptr;
  QSpinBox* SearchFieldWidthEdit = nullptr;
  QLineEdit* SearchPreviewEdit = nullptr;
  QSpinBox* MaxFormHeightInRowsEdit = nullptr;
  // Save & Backup.
  QTreeWidget* LocationsEdit = nullptr;
  QPushButton* ModifyButton = nullptr;
  QCheckBox* AutoCompactEdit = nullptr;
  QSpinBox* AutoCompactSizeEdit = nullptr;
  QCheckBox* DoBackupsEdit = nullptr;
  QComboBox* BackupIntervalEdit = nullptr;
  QLabel* NumberOfBackupsLabel = nullptr;
  QSpinBox* NumberOfBackupsEdit = nullptr;
  QPushButton* BackupNotebooksButton = nullptr;
  // Global Hotkeys.
  QTreeWidget* GlobalHotkeysList = nullptr;
  QPushButton* ChangeHotkeyButton = nullptr;
  QLabel* GlobalHotkeysUnavailableLabel = nullptr;
  // Import.
  QCheckBox* AutoAssignStateEdit = nullptr;
  QCheckBox* ImportFileExtensionEdit = nullptr;
  QCheckBox* SaveOriginalEdit = nullptr;
  QCheckBox* SmartFolderImportEdit = nullptr;
  QCheckBox* SkipFilesFoldersImportEdit = nullptr;
  QCheckBox* ImportHtmlTitleEdit = nullptr;
  QCheckBox* ImportWordFilesEdit = nullptr;
  QCheckBox* PreserveImportedDatesEdit = nullptr;
  // Editing.
  QCheckBox* RelativeLinksEdit = nullptr;
  QCheckBox* AutoIndentEdit = nullptr;
  QSpinBox* EditorTabWidthEdit = nullptr;
  QCheckBox* MarkdownShortcutsEdit = nullptr;
  QCheckBox* EditorCreateChildNotesEdit = nullptr;
  QCheckBox* IncludeLinkToSourceNoteListEdit = nullptr;
  QCheckBox* IncludeLinkToSourceNoteEditorEdit = nullptr;
  QCheckBox* CheckSpellingAsYouTypeEdit = nullptr;
  QPushButton* ManageDictionaries2Button = nullptr;
  // Reminders.
  QCheckBox* ShowReminderDialogEdit = nullptr;
  QCheckBox* PlayReminderSoundEdit = nullptr;
  QLineEdit* ReminderSoundFileEdit = nullptr;
  QPushButton* ReminderSoundBrowseButton = nullptr;
  // Attachments.
  QCheckBox* AutoOpenWebResoucesEdit = nullptr;
  QCheckBox* AutoOpenCodeFilesEdit = nullptr;
  QCheckBox* AutoRenderMarkdownEdit = nullptr;
  QLineEdit* InternalViewFileExtensionsEdit = nullptr;
  // Send to Kestrin.
  QRadioButton* SendToThisSectionEdit = nullptr;
  QRadioButton* SendToSectionEdit = nullptr;
  QLineEdit* SendToSectionLocationEdit = nullptr;
  QPushButton* SendToSectionBrowseButton = nullptr;
  QCheckBox* SoundOnCaptureEdit = nullptr;
  // Quick & Auto Paste.
  QRadioButton* AutoPasteNewDocumentEdit = nullptr;
  QRadioButton* AutoPasteExistingDocumentEdit = nullptr;
  QRadioButton* AutoPasteAutomaticallyEdit = nullptr;
  QPlainTextEdit* AutoPasteSeparatorEdit = nullptr;
  // Customize Stateys.
  QListWidget* CustomizeStatesList = nullptr;
  QPushButton* StatesRenameButton = nullptr;
  QPushButton* StatesIconButton = nullptr;
  QPushButton* StateUpButton = nullptr;
  QPushButton* StateDownButton = nullptr;
  // Updates & Privacy.
  QCheckBox* SendUsageStatsEdit = nullptr;
  QCheckBox* AutoCheckVersionsEdit = nullptr;
  // Advanced.
  QCheckBox* RecentUsedFilesEdit = nullptr;
  QSpinBox* RecentUsedFilesCountEdit = nullptr;
  QComboBox* DefaultPerspectiveTypeEdit = nullptr;
  QToolButton* SearchMarkColorEdit = nullptr;
  QListWidget* LegacyOptionsList = nullptr;

  // The handlers the buttons and lists run, callable as the user would trigger them.
  void TreePaneFontButtonClick();
  void TreePaneBackgroundButtonClick();
  void EditorPaneFontButtonClick();
  void EditorPaneBackgroundButtonClick();
  void ModifyButtonClick();
  void ChangeHotkeyButtonClick();
  void ReminderSoundBrowseButtonClick();
  void SendToSectionBrowseButtonClick();
  void StatesRenameButtonClick();
  void StatesIconButtonClick();
  void StateUpButtonClick();
  void StateDownButtonClick();
  // Picks the search-mark colour as the gallery does; the default colour is "automatic".
  void ChooseSearchMarkColor(Color color);
  Color GetSearchMarkColor() const { return searchMarkColor_; }
  const KestrinCore::CharacterFormatting& GetTreePaneWorkingCopy() const { return *treePaneFont_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPages();
  QWidget* AddPage(const QString& caption, const QString& name);
  void Load();
  void Store();
  void LoadHotkeys();
  void StoreHotkeys();
  void LoadStates();
  void StoreStates();
  void SetStateRowImage(int row, int state);
  void MoveStateRow(int from, int to);
  void UpdateStateButtons();
  void UpdateEnabledStates();
  void UpdateSearchPreview();
  void ShowPanelFont(QLabel* panel, const KestrinCore::CharacterFormatting& formatting);
  void ShowPanelColor(QLabel* panel, Color color);
  void ChooseFont(FormattingPtr& workingCopy, QLabel* panel);
  void ChoosePanelColor(QLabel* panel, Color& color);
  void ShowSearchMarkColor();
  QString ShowSoundFile(const QString& fileName) const;

  Options& options_;
  CommandCallback runCommand_;
  ShortcutManager& shortcuts_;
  SectionBrowser browseSection_;
  OptionsChoosers& choosers_;
  FormattingPtr treePaneFont_;
  FormattingPtr editorPaneFont_;
  Color treePaneColor_;
  Color editorPaneColor_;
  Color searchMarkColor_{kDefaultSearchMarkColor};
  bool hotkeysChanged_ = false;
  int firstPage_ = kGeneralPage;
  const ImageList* stateImages_ = nullptr;
  const ImageList* originalStateImages_ = nullptr;
  class QMenu* searchMarkMenu_ = nullptr;
  // The filters look at the controls only once they all exist.
  bool built_ = false;
};

// The options command: shows the dialog over the owner on the page with the updater's automatic
// check and, after OK, sets that check, saves "settings.json", applies the theme and, when a
// hot key changed, registers the four hot keys again. Needs the Options object; without one
// nothing shows.
struct OptionsDialogRun {
  QWidget* owner = nullptr;
  int page = kGeneralPage;
  TOptionsDialog::CommandCallback runCommand;
  TOptionsDialog::SectionBrowser browseSection;
  // Null: the application-wide manager of no open window, and the desktop's choosers.
  ShortcutManager* shortcuts = nullptr;
  OptionsChoosers* choosers = nullptr;
  // Null: no hot keys are registered.
  SystemHotKeys* hotKeys = nullptr;
};
struct OptionsDialogResult {
  bool accepted = false;
  // What the dialog showed last, for the next opening.
  int page = kGeneralPage;
  bool autoCheckVersions = false;
  bool hotkeysChanged = false;
};
OptionsDialogResult RunOptionsDialog(const OptionsDialogRun& run);

// Grabs the four user-set hot keys of the settings under their row numbers (0 to 3), and lets
// go of the rows without a key; the rows whose key could not be grabbed (no X11, a key the
// keyboard lacks, held by another program) come back.
std::vector<int> RegisterSettingsHotKeys(SystemHotKeys& hotKeys, const Options& options);

}  // namespace Kestrin
