/*
 * The tests drive a real TOptionsDialog against the application's Options object, with the
 * choosers, the shortcut manager and the section browser replaced by fakes. A typical test sets
 * option values, calls Show, which fills the controls from them, works the controls or the click
 * handlers, and closes with accept or reject before it reads the options back. Values must
 * therefore be set before Show, while the fakes' answers may change up to the click that asks for
 * them. The last test goes through RunOptionsDialog instead and steers the modal dialog from a
 * timer.
 */
#include "settings/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

#include "api/formatting.h"
#include "base/file_locations.h"
#include "base/localization_hook.h"
#include "bridge/core_json.h"
#include "bridge/core_strings.h"
#include "platform/test_application.h"
#include "settings/settings_file.h"
#include "settings/settings_test_fixture.h"
#include "settings/shortcut_texts.h"
#include "widgets/shared_resources.h"
#include "widgets/system_hot_keys.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// The flags after the key are shift, ctrl and alt, in that order: true, true, false gives
// Ctrl+Shift and false, true, true gives Ctrl+Alt. Two different keys are needed so that the hot
// key test can tell a moved key from a replaced one.
const ShortCut kCtrlShiftN = ShortCut::Make('N', true, true, false);
const ShortCut kCtrlAltP = ShortCut::Make('P', false, true, true);

// Each chooser answers what the test put in, or cancels when nothing is there.
class FakeChoosers : public OptionsChoosers {
 public:
  // The answer is a clone of the formatting the dialog passed in, with just the bold flag changed,
  // so the start object stays untouched and the caller owns the result.
  bool ChooseCharacterFormatting(QWidget*, const KestrinCore::CharacterFormatting& start, Color,
                                 FormattingPtr& result) override {
    if (!bold) return false;
    result.reset(start.Clone());
    result->SetBold(*bold);
    return true;
  }
  bool ChooseColor(QWidget*, Color, Color& result) override { return Answer(color, result); }
  // The start folder is recorded even when the chooser then cancels, so a test can also tell from
  // an empty folderStart that no start folder was ever passed here.
  bool ChooseFolder(QWidget*, const QString&, const QString& start, QString& result) override {
    folderStart = start;
    return Answer(folder, result);
  }
  bool ChooseFile(QWidget*, const QString& filter, const QString&, QString& result) override {
    fileFilter = filter;
    return Answer(file, result);
  }
  // The check callback is ignored, so a key that another row already holds is accepted here and
  // the dialog itself has to settle the clash.
  bool ChooseShortcut(QWidget*, const QString& name, ShortCut, const ShortcutCheck&, ShortCut& result) override {
    shortcutName = name;
    return Answer(shortcut, result);
  }
  bool ChooseStateImage(QWidget*, const ImageList&, int, int& result) override { return Answer(state, result); }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }

  // An answer stays in place after use: every later call gets it again until the test assigns
  // another or resets it to make the chooser cancel.
  std::optional<bool> bold;
  std::optional<Color> color;
  std::optional<QString> folder;
  std::optional<QString> file;
  std::optional<ShortCut> shortcut;
  std::optional<int> state;
  QStringList messages;
  QString folderStart;
  QString fileFilter;
  QString shortcutName;

 private:
  // On cancel the result is left as the caller passed it, so the dialog has to go by the returned
  // flag and not by the value.
  template <class T>
  static bool Answer(const std::optional<T>& answer, T& result) {
    if (!answer) return false;
    result = *answer;
    return true;
  }
};

// Turns all that ToJson writes into one text, so a single comparison shows whether any saved
// setting changed.
QString SettingsText(const Options& options) { return CoreJsonToText(*options.ToJson(), 4); }

// The application-wide manager's side: what the dialog takes keys from.
class RecordingShortcuts : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut) override { return {}; }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString&, ShortCut) override {}
  // Keys are kept in call order, duplicates included, so a test can check the exact sequence of
  // removals.
  void RemoveShortcut(ShortCut shortcut) override { removed.push_back(shortcut); }
  void ResetShortcuts() override {}
  std::vector<ShortCut> removed;
};

// Gives every test its own Options object and shared resources. They are torn down in the reverse
// order of creation, after the test body has ended and its local dialogs, which borrow the
// options, are gone.
class OptionsDialogTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    InstallResStringHook();
    EnsureTestApplication();
    CreateOptions();
    CreateSharedResources();
  }
  void TearDown() override {
    DestroySharedResources();
    DestroyOptions();
  }
  // Valid only between SetUp and TearDown, as it dereferences the object that CreateOptions made.
  Options& options() { return *GetOptions(); }

  // The images are handed over before show, because showing is what fills the pages. The call to
  // show does not block, so the test gets the open dialog back and plays the user itself. The
  // dialog keeps references to the fixture's members, which outlive it.
  std::unique_ptr<TOptionsDialog> Show() {
    auto dialog = std::make_unique<TOptionsDialog>(
        nullptr, options(), [this](const QString& id) { commands << id; }, shortcuts_,
        [this] { return section_; }, choosers_);
    dialog->SetStateImages(&SharedResources->TreeEditorImages);
    dialog->SetOriginalStateImages(&SharedResources->OriginalStateImages);
    dialog->show();
    return dialog;
  }

  FakeChoosers choosers_;
  RecordingShortcuts shortcuts_;
  SectionChoice section_;
  QStringList commands;
};

// Values without a button of their own fall back and are rewritten by OK: the theme
// "Office2019Black" shows as light and is stored as "LightMode", and the paste destination 3 shows
// as automatic and is stored as 0.
TEST_F(OptionsDialogTest, ThemeAndPasteChoicesShowTheirButtonAndStoreTheirCode) {
  struct Theme {
    const char* stored;
    const char* checked;
    const char* after;
  };
  for (const Theme& c : {Theme{"SystemMode", "AutoThemeRadioButton", "SystemMode"},
                         Theme{"DarkMode", "DarkThemeRadioButton", "DarkMode"},
                         Theme{"LightMode", "LightThemeRadioButton", "LightMode"},
                         Theme{"Office2019Black", "LightThemeRadioButton", "LightMode"}}) {
    options().uiThemeMode = QString::fromLatin1(c.stored);
    auto dialog = Show();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked()) << c.stored;
    dialog->accept();
    EXPECT_EQ(options().uiThemeMode, QString::fromLatin1(c.after));
  }
  struct Paste {
    int stored;
    const char* checked;
    int after;
  };
  for (const Paste& c : {Paste{0, "AutoPasteAutomaticallyEdit", 0}, Paste{3, "AutoPasteAutomaticallyEdit", 0},
                         Paste{1, "AutoPasteNewDocumentEdit", 1}, Paste{2, "AutoPasteExistingDocumentEdit", 2}}) {
    options().autoPasteDestination = c.stored;
    auto dialog = Show();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked()) << c.stored;
    dialog->accept();
    EXPECT_EQ(options().autoPasteDestination, c.after);
  }
}

TEST_F(OptionsDialogTest, BackupIntervalsOutsideTheListBecomeOneDay) {
  // 45 minutes is not among the 26 entries, so it becomes 1440, which is 24 times 60. The entries
  // 10080 (seven days) and 5 are in the list and come back unchanged.
  for (const auto& [stored, after] : {std::pair{45, 1440}, std::pair{10080, 10080}, std::pair{5, 5}}) {
    options().backupIntervalInMins = stored;
    auto dialog = Show();
    EXPECT_EQ(dialog->BackupIntervalEdit->count(), 26);
    EXPECT_EQ(dialog->BackupIntervalEdit->currentData().toInt(), after);
    dialog->accept();
    EXPECT_EQ(options().backupIntervalInMins, after);
  }
}

// Row 1 starts with Ctrl+Shift+N and row 2 with Ctrl+Alt+P. Giving row 2 the key of row 1 empties
// row 1 at once in the list, while the options follow only on OK.
TEST_F(OptionsDialogTest, AHotkeyTakenByAnotherRowLeavesThatRowAndIsRemovedOnOk) {
  options().newNoteUserShortcut = kCtrlShiftN;
  options().autoPasteUserShortcut = kCtrlAltP;
  auto dialog = Show();
  QTreeWidget* list = dialog->GlobalHotkeysList;
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("(none)"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), FormatShortcutText(kCtrlShiftN));
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Ctrl+Win+I"));
  // Unavailable hot keys are said so only where the session cannot grab keys.
  EXPECT_EQ(dialog->GlobalHotkeysUnavailableLabel->isHidden(), AreSystemHotKeysAvailable());

  // The change button works on the current row, so the selection decides which hot key is edited.
  list->setCurrentItem(list->topLevelItem(2));
  choosers_.shortcut = kCtrlShiftN;
  dialog->ChangeHotkeyButtonClick();
  EXPECT_EQ(choosers_.shortcutName, QStringLiteral("'Toggle AutoPaste'"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("(none)"));
  EXPECT_EQ(list->topLevelItem(2)->text(2), FormatShortcutText(kCtrlShiftN));
  // A cancelled chooser changes nothing.
  choosers_.shortcut.reset();
  dialog->ChangeHotkeyButtonClick();
  EXPECT_EQ(list->topLevelItem(2)->text(2), FormatShortcutText(kCtrlShiftN));

  dialog->accept();
  EXPECT_TRUE(dialog->HotkeysChanged());
  EXPECT_EQ(options().newNoteUserShortcut, ShortCut());
  EXPECT_EQ(options().autoPasteUserShortcut, kCtrlShiftN);
  EXPECT_EQ(options().activateAppUserShortcut, ShortCut());
  // The removed keys are those the two changed rows held before, first row 1's and then row 2's.
  // Ctrl+Shift+N is among them although row 2 now uses it as its hot key.
  EXPECT_EQ(shortcuts_.removed, (std::vector<ShortCut>{kCtrlShiftN, kCtrlAltP}));

  // Unchanged rows leave the flag alone.
  auto again = Show();
  again->accept();
  EXPECT_FALSE(again->HotkeysChanged());
}

// A sound inside the sounds folder is shown by its bare name, and a bare name gets that folder in
// front again when stored. Other paths are shown and stored in full. In the third case a full path
// is replaced by "chime.wav", which therefore ends up in the sounds folder.
TEST_F(OptionsDialogTest, TextsOfTheGeneralAndReminderPages) {
  const QString sounds = GetSoundsFolder() + u'/';
  struct Case {
    QString stored;
    QString shown;
    QString typed;
    QString after;
  };
  const Case cases[] = {
      {sounds + "bell.wav", "bell.wav", "bell.wav", sounds + "bell.wav"},
      {"/tmp/ding.wav", "/tmp/ding.wav", "/tmp/ding.wav", "/tmp/ding.wav"},
      {"/tmp/ding.wav", "/tmp/ding.wav", "chime.wav", sounds + "chime.wav"},
  };
  for (const Case& c : cases) {
    options().reminderSoundFileName = c.stored;
    auto dialog = Show();
    EXPECT_EQ(dialog->ReminderSoundFileEdit->text(), c.shown);
    dialog->ReminderSoundFileEdit->setText(c.typed);
    // A user name of nothing but white space counts as empty, and OK stores the login name in its
    // place.
    dialog->UserNameEdit->setText(QStringLiteral("  \t "));
    dialog->accept();
    EXPECT_EQ(options().reminderSoundFileName, c.after);
    EXPECT_EQ(options().userName, GetUserLoginName());
  }
  // Browsing shows a chosen sound by the same rule.
  auto dialog = Show();
  choosers_.file = sounds + "gong.wav";
  dialog->ReminderSoundBrowseButtonClick();
  EXPECT_EQ(dialog->ReminderSoundFileEdit->text(), QStringLiteral("gong.wav"));
  EXPECT_EQ(choosers_.fileFilter, QStringLiteral("Sound Files (*.wav)|*.wav"));
  dialog->reject();
}

// Picking the same folder in capitals brings no message, but a really different one does. The
// message count adds up over the whole test, so 1 after the second click also confirms that the
// first click stayed silent.
TEST_F(OptionsDialogTest, ANotebooksFolderInOtherLetterCaseIsNoChange) {
  const QString folder = home_.path() + "/Notebooks";
  options().SetFileLocation(kNotebooksLocation, folder);
  auto dialog = Show();
  // The first row is already current when the dialog opens, so the modify button works here
  // without a selection by the test.
  EXPECT_EQ(dialog->LocationsEdit->currentItem(), dialog->LocationsEdit->topLevelItem(0));
  choosers_.folder = folder.toUpper();
  dialog->ModifyButtonClick();
  EXPECT_TRUE(choosers_.messages.isEmpty());
  choosers_.folder = home_.path() + "/Elsewhere";
  dialog->ModifyButtonClick();
  EXPECT_EQ(choosers_.messages.size(), 1);
  // A cancelled folder chooser keeps the last choice.
  choosers_.folder.reset();
  dialog->ModifyButtonClick();
  dialog->accept();
  EXPECT_EQ(options().GetFileLocation(kNotebooksLocation), home_.path() + "/Elsewhere");
}

// A location stored as an application link is changed through the section browser, not the folder
// chooser. The row shows the title and the notebook file, while just the link reaches the options.
TEST_F(OptionsDialogTest, ASectionLocationIsChosenInTheSectionBrowser) {
  options().SetFileLocation(kTemplatesLocation, QStringLiteral("kestrinapp://old"));
  auto dialog = Show();
  // Rows stand in the order of the location constants, so the constant doubles as the row number.
  dialog->LocationsEdit->setCurrentItem(dialog->LocationsEdit->topLevelItem(kTemplatesLocation));
  section_ = {QStringLiteral("kestrinapp://new"), QStringLiteral("Ideas"), QStringLiteral("work.knb")};
  dialog->ModifyButtonClick();
  EXPECT_EQ(dialog->LocationsEdit->currentItem()->text(1), QStringLiteral("\"Ideas\" (work.knb)"));
  EXPECT_TRUE(choosers_.folderStart.isEmpty());
  dialog->accept();
  EXPECT_EQ(options().GetFileLocation(kTemplatesLocation), QStringLiteral("kestrinapp://new"));
}

// Row 8 shows the opposite of the ctrl-click setting: true loads as unchecked, and checking it
// stores false. Row 7 is not inverted, so checking it stores true.
TEST_F(OptionsDialogTest, TheCompatibilityListShowsSingleClickLinksInverted) {
  options().SetCtrlClick(true);
  options().SetHideQuickFilter(false);
  auto dialog = Show();
  ASSERT_EQ(dialog->LegacyOptionsList->count(), 12);
  EXPECT_EQ(dialog->LegacyOptionsList->item(8)->checkState(), Qt::Unchecked);
  dialog->LegacyOptionsList->item(8)->setCheckState(Qt::Checked);
  dialog->LegacyOptionsList->item(7)->setCheckState(Qt::Checked);
  CountingListener listener;
  // The listener joins after the dialog has loaded, so it counts only what OK causes. It must
  // leave again before it goes out of scope, because the options outlive it.
  options().AddListener(&listener);
  dialog->accept();
  options().RemoveListener(&listener);
  EXPECT_FALSE(options().GetCtrlClick());
  EXPECT_TRUE(options().GetHideQuickFilter());
  EXPECT_GT(listener.count, 0);
}

TEST_F(OptionsDialogTest, CancelWritesNothingButTheCommandButtonsRun) {
  // Taken before the dialog is shown, so the comparison would also catch a setting changed by
  // merely loading the controls.
  const QString before = SettingsText(options());
  auto dialog = Show();
  dialog->UserNameEdit->setText(QStringLiteral("changed"));
  dialog->DarkThemeRadioButton->setChecked(true);
  dialog->AutoPasteSeparatorEdit->setPlainText(QStringLiteral("---"));
  dialog->CustomizeStatesList->setCurrentRow(3);
  dialog->StateUpButtonClick();
  // These two buttons run their commands at the click through the callback, not on OK, so the
  // commands arrive even though the dialog is then rejected.
  dialog->BackupNotebooksButton->click();
  dialog->ManageDictionaries2Button->click();
  dialog->reject();
  EXPECT_EQ(SettingsText(options()), before);
  EXPECT_EQ(commands, (QStringList{"Application.BackupOpenNotebooks", "Application.Dictionaries"}));
}

TEST_F(OptionsDialogTest, StateysAreReorderedAndGivenIconsAndStoredInTheirNewOrder) {
  auto dialog = Show();
  QListWidget* list = dialog->CustomizeStatesList;
  ASSERT_EQ(list->count(), kStateSlotCount);
  const QString first = list->item(0)->text();
  const QString second = list->item(1)->text();
  list->setCurrentRow(0);
  EXPECT_FALSE(dialog->StateUpButton->isEnabled());
  EXPECT_TRUE(dialog->StateDownButton->isEnabled());
  // The selection moves along with the state, from row 0 to row 1, so the icon chosen next goes to
  // the state that was moved and not to the one that took its place.
  dialog->StateDownButtonClick();
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(dialog->StateUpButton->isEnabled());
  choosers_.state = 42;
  dialog->StatesIconButtonClick();
  list->setCurrentRow(kStateSlotCount - 1);
  EXPECT_FALSE(dialog->StateDownButton->isEnabled());
  list->item(5)->setText(QStringLiteral("Renamed"));
  dialog->accept();
  EXPECT_EQ(options().stateNames.value(0), second);
  EXPECT_EQ(options().stateNames.value(1), first);
  EXPECT_EQ(options().stateNames.value(5), QStringLiteral("Renamed"));
  // The picture number is stored as text, in the slot of the state's new position.
  EXPECT_EQ(options().stateIndices.value(1), QStringLiteral("42"));
  EXPECT_EQ(options().stateNames.size(), kStateSlotCount);
}

TEST_F(OptionsDialogTest, FontsColoursAndTheSearchMarkAreEditedOnCopies) {
  options().treePaneColor = Color(Color::kWindow);
  options().SetSearchMarkColor(Color(0x112233));
  auto dialog = Show();
  EXPECT_EQ(dialog->GetSearchMarkColor(), Color(0x112233));
  choosers_.bold = true;
  dialog->TreePaneFontButtonClick();
  EXPECT_TRUE(dialog->TreePanePanel->font().bold());
  // The panel already shows bold while the options do not: the choice sits in the dialog's working
  // copy until OK.
  EXPECT_FALSE(options().GetTreePaneFormatting().GetBold().GetValueOr(false));
  choosers_.color = Color::FromRgb(1, 2, 3);
  dialog->TreePaneBackgroundButtonClick();
  dialog->ChooseSearchMarkColor(Color(kDefaultSearchMarkColor));
  dialog->SearchFieldWidthEdit->setValue(1000);
  // The preview stops growing at 300 DIP, but the limit applies to the picture of the field only,
  // and the full 1000 is stored.
  EXPECT_EQ(dialog->SearchPreviewEdit->width(), dialog->DipToSize(DIP(300)));
  dialog->accept();
  EXPECT_TRUE(options().GetTreePaneFormatting().GetBold().GetValue());
  EXPECT_EQ(options().treePaneColor, Color::FromRgb(1, 2, 3));
  EXPECT_EQ(options().GetSearchMarkColor(), Color(kDefaultSearchMarkColor));
  EXPECT_EQ(options().searchFieldWidth, DIP(1000));
}

// The dependent controls must be right straight after loading, without any click, and must follow
// later changes of the button that governs them.
TEST_F(OptionsDialogTest, TheEnablingBoxesMatchTheLoadedValues) {
  options().SetDoBackups(false);
  options().reminderPlaySound = false;
  options().showRecentFiles = true;
  options().sendToAppDestination = 1;
  auto dialog = Show();
  EXPECT_FALSE(dialog->BackupIntervalEdit->isEnabled());
  EXPECT_FALSE(dialog->NumberOfBackupsEdit->isEnabled());
  EXPECT_FALSE(dialog->ReminderSoundBrowseButton->isEnabled());
  EXPECT_TRUE(dialog->RecentUsedFilesCountEdit->isEnabled());
  // Destination 1 is the current section and 0 a chosen one, so switching the radio button stores
  // 0 together with the link the browser returned.
  EXPECT_TRUE(dialog->SendToThisSectionEdit->isChecked());
  EXPECT_FALSE(dialog->SendToSectionBrowseButton->isEnabled());
  dialog->SendToSectionEdit->setChecked(true);
  EXPECT_TRUE(dialog->SendToSectionBrowseButton->isEnabled());
  section_.link = QStringLiteral("kestrinapp://clips");
  dialog->SendToSectionBrowseButtonClick();
  dialog->AutoPasteSeparatorEdit->setPlainText(QStringLiteral("--\n=="));
  dialog->accept();
  EXPECT_EQ(options().sendToAppDestination, 0);
  EXPECT_EQ(options().sendToAppFileLocation, QStringLiteral("kestrinapp://clips"));
  // A separator whose last line lacks a line break gets one when stored.
  EXPECT_EQ(options().autoPasteSeparator, QStringLiteral("--\n==\n"));
}

// The options command as the program runs it: the dialog shows modally on the page asked for,
// OK writes the settings file and hands back the page and the updater's box.
TEST_F(OptionsDialogTest, TheOptionsCommandSavesTheSettingsAfterOk) {
  OptionsDialogRun run;
  run.page = kStatesPage;
  run.choosers = &choosers_;
  int shownPage = -1;
  // RunOptionsDialog blocks until the dialog closes, so the steps are queued beforehand and run
  // inside the dialog's own event loop. Capturing locals by reference works because this function
  // is still waiting in that call.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownPage = dialog->Pages->currentIndex();
    dialog->UserNameEdit->setText(QStringLiteral("Ann"));
    dialog->AutoCheckVersionsEdit->setChecked(true);
    dialog->OptionsList->setCurrentRow(kAdvancedPage);
    dialog->OkButton->click();
  });
  const OptionsDialogResult result = RunOptionsDialog(run);
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(shownPage, kStatesPage);
  // The result names the page that was open at the end, not the one asked for: the dialog opened
  // on the states page and was left on the advanced page.
  EXPECT_EQ(result.page, kAdvancedPage);
  EXPECT_TRUE(result.autoCheckVersions);
  EXPECT_TRUE(SettingsTest::ReadFile(SettingsFile()).contains("\"UserName\": \"Ann\""));

  // Closing the window without OK counts as cancelling.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(RunOptionsDialog(run).accepted);
}

}  // namespace
}  // namespace Kestrin
