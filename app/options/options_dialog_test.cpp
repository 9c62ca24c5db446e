/*
 * Drives the options dialog through its public surface: a test puts values into the Options
 * object, shows a dialog, edits widgets or calls a page's click handlers, closes it with accept()
 * or reject(), and reads the Options object again. Values must be set before Show(), because
 * showing is what loads them into the pages. Choosers, the shortcut manager and the section
 * browser are fakes held by the fixture, so no further window opens and a test can change their
 * answers while the dialog is up. Most tests use the pages RegisterOptions supplies; one uses
 * counting pages to check the dialog alone, and the last runs RunOptionsDialog modally.
 */
#include "options/options_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <optional>
#include <stdexcept>

#include "api/formatting.h"
#include "base/file_locations.h"
#include "base/localization_hook.h"
#include "interop/core_json.h"
#include "interop/core_strings.h"
#include "options/advanced_options_page.h"
#include "options/auto_paste_options_page.h"
#include "options/display_options_page.h"
#include "options/editing_options_page.h"
#include "options/general_options_page.h"
#include "options/global_hotkeys_options_page.h"
#include "options/options_registration.h"
#include "options/reminder_options_page.h"
#include "options/save_options_page.h"
#include "options/send_to_app_options_page.h"
#include "options/states_options_page.h"
#include "options/updates_options_page.h"
#include "platform/test_application.h"
#include "settings/settings_file.h"
#include "settings/settings_test_fixture.h"
#include "settings/shortcut_texts.h"
#include "widgets/shared_resources.h"
#include "widgets/system_hot_keys.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// Read together, the two constants show the order of the flags after the key: Shift, Ctrl, Alt.
// Only the first has the leading flag, only the second the last one, and both have the middle one.
const ShortCut kCtrlShiftN = ShortCut::Make('N', true, true, false);
const ShortCut kCtrlAltP = ShortCut::Make('P', false, true, true);

// Each chooser answers what the test put in, or cancels when nothing is there.
class FakeChoosers : public OptionsChoosers {
 public:
  // Works on a clone of the start formatting, so whatever the page passed in stays as it was and
  // only the returned copy gets the bold value.
  bool ChooseCharacterFormatting(QWidget*, const KestrinCore::CharacterFormatting& start, Color,
                                 FormattingPtr& result) override {
    if (!bold) return false;
    result.reset(start.Clone());
    result->SetBold(*bold);
    return true;
  }
  bool ChooseColor(QWidget*, Color, Color& result) override { return Answer(color, result); }
  // The start folder is noted before the answer is given, so a cancelled call leaves its trace
  // too.
  bool ChooseFolder(QWidget*, const QString&, const QString& start, QString& result) override {
    folderStart = start;
    return Answer(folder, result);
  }
  bool ChooseFile(QWidget*, const QString& filter, const QString&, QString& result) override {
    fileFilter = filter;
    return Answer(file, result);
  }
  // The check passed in is ignored: the fake hands back a combination even when another row
  // already holds it, which is the case the hot key test needs.
  bool ChooseShortcut(QWidget*, const QString& name, ShortCut, const ShortcutCheck&,
                      ShortCut& result) override {
    shortcutName = name;
    return Answer(shortcut, result);
  }
  bool ChooseStateImage(QWidget*, const ImageList&, int, int& result) override {
    return Answer(state, result);
  }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }

  // An empty optional stands for Cancel. A value is not used up by a call, so the same answer is
  // given again until the test replaces or resets it.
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
  // On a cancel the caller's result is left untouched, so a page that ignored the return value
  // would go on with its own earlier value.
  template <class T>
  static bool Answer(const std::optional<T>& answer, T& result) {
    if (!answer) return false;
    result = *answer;
    return true;
  }
};

// Turns everything ToJson writes into one text, so a single comparison covers all those settings
// instead of a chosen few.
QString SettingsText(const Options& options) { return CoreJsonToText(*options.ToJson(), 4); }

// The application-wide manager's side: what the dialog takes keys from.
class RecordingShortcuts : public ShortcutManager {
 public:
  ShortcutState CheckShortcut(ShortCut) override { return {}; }
  bool HandleShortcut(ShortCut) override { return false; }
  void AssignShortcut(const QString&, ShortCut) override {}
  // Only removals are recorded, in the order of the calls and with repeats kept; the other
  // overrides do nothing.
  void RemoveShortcut(ShortCut shortcut) override { removed.push_back(shortcut); }
  void ResetShortcuts() override {}
  std::vector<ShortCut> removed;
};

// The pages as the program registers them.
std::vector<OptionsPageFactory> ProgramPages() {
  // Filling a registry through RegisterOptions keeps the tests on the program's own list and order
  // of pages, with no second list to maintain here.
  ProgramRegistry registry;
  RegisterOptions(registry);
  return registry.Items<OptionsPageFactory>();
}

// Returns a reference, so a missing page cannot be passed on as null; the exception ends the test
// with a message instead of a crash at the first use.
template <class Page>
Page& PageOf(TOptionsDialog& dialog) {
  Page* page = dialog.FindPage<Page>();
  if (page == nullptr) throw std::logic_error("the dialog lacks the page");
  return *page;
}
// These helpers only shorten the lookup. The page belongs to the dialog, so the reference is good
// for as long as that dialog lives.
GeneralOptionsPage& General(TOptionsDialog& dialog) { return PageOf<GeneralOptionsPage>(dialog); }
DisplayOptionsPage& Display(TOptionsDialog& dialog) { return PageOf<DisplayOptionsPage>(dialog); }
SaveOptionsPage& Save(TOptionsDialog& dialog) { return PageOf<SaveOptionsPage>(dialog); }
GlobalHotkeysOptionsPage& Hotkeys(TOptionsDialog& dialog) {
  return PageOf<GlobalHotkeysOptionsPage>(dialog);
}
EditingOptionsPage& Editing(TOptionsDialog& dialog) { return PageOf<EditingOptionsPage>(dialog); }
ReminderOptionsPage& Reminders(TOptionsDialog& dialog) {
  return PageOf<ReminderOptionsPage>(dialog);
}
SendToAppOptionsPage& SendToApp(TOptionsDialog& dialog) {
  return PageOf<SendToAppOptionsPage>(dialog);
}
AutoPasteOptionsPage& AutoPaste(TOptionsDialog& dialog) {
  return PageOf<AutoPasteOptionsPage>(dialog);
}
StatesOptionsPage& States(TOptionsDialog& dialog) { return PageOf<StatesOptionsPage>(dialog); }
UpdatesOptionsPage& Updates(TOptionsDialog& dialog) { return PageOf<UpdatesOptionsPage>(dialog); }
AdvancedOptionsPage& Advanced(TOptionsDialog& dialog) {
  return PageOf<AdvancedOptionsPage>(dialog);
}

class OptionsDialogTest : public SettingsTest {
 protected:
  // The shared resources are created after the options and destroyed before them; keep TearDown
  // the mirror image of this order.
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
  Options& options() { return *GetOptions(); }

  // Uses show() rather than a modal run, so control returns to the test with the pages already
  // loaded. The dialog borrows the options and the fixture's fakes, so the returned pointer must
  // be gone before TearDown; a local in the test body meets that.
  std::unique_ptr<TOptionsDialog> Show() {
    // Both lambdas read the fixture when they are called, not now, so a test may fill section_
    // after the dialog is shown.
    auto dialog = std::make_unique<TOptionsDialog>(
        nullptr, options(), [this](const QString& id) { commands << id; }, shortcuts_,
        [this] { return section_; }, choosers_, ProgramPages());
    // The pictures have to be in place before show(), since loading the pages happens there.
    dialog->SetStateImages(&SharedResources->TreeEditorImages);
    dialog->SetOriginalStateImages(&SharedResources->OriginalStateImages);
    dialog->show();
    return dialog;
  }

  FakeChoosers choosers_;
  RecordingShortcuts shortcuts_;
  SectionChoice section_;
  // The command ids in the order the pages asked for them; nothing is executed.
  QStringList commands;
};

// Each dialog is accepted without an edit, so what comes back is the code of the button that
// loading checked. A stored value with no button of its own is thereby replaced on OK.
TEST_F(OptionsDialogTest, ThemeAndPasteChoicesShowTheirButtonAndStoreTheirCode) {
  struct Theme {
    const char* stored;
    const char* checked;
    const char* after;
  };
  // The last row is the fallback: "Office2019Black" has no button, shows as the light theme and is
  // stored as "LightMode".
  for (const Theme& c : {Theme{"SystemMode", "AutoThemeRadioButton", "SystemMode"},
                         Theme{"DarkMode", "DarkThemeRadioButton", "DarkMode"},
                         Theme{"LightMode", "LightThemeRadioButton", "LightMode"},
                         Theme{"Office2019Black", "LightThemeRadioButton", "LightMode"}}) {
    options().uiThemeMode = QString::fromLatin1(c.stored);
    auto dialog = Show();
    // The buttons are found by object name, so renaming one in the view breaks this lookup without
    // a compile error.
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked())
        << c.stored;
    dialog->accept();
    EXPECT_EQ(options().uiThemeMode, QString::fromLatin1(c.after));
  }
  struct Paste {
    int stored;
    const char* checked;
    int after;
  };
  // Code 3 has no button either: it shows as the automatic choice and comes back as 0, while 0, 1
  // and 2 survive unchanged.
  for (const Paste& c :
       {Paste{0, "AutoPasteAutomaticallyEdit", 0}, Paste{3, "AutoPasteAutomaticallyEdit", 0},
        Paste{1, "AutoPasteNewDocumentEdit", 1}, Paste{2, "AutoPasteExistingDocumentEdit", 2}}) {
    options().autoPasteDestination = c.stored;
    auto dialog = Show();
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QString::fromLatin1(c.checked))->isChecked())
        << c.stored;
    dialog->accept();
    EXPECT_EQ(options().autoPasteDestination, c.after);
  }
}

TEST_F(OptionsDialogTest, BackupIntervalsOutsideTheListBecomeOneDay) {
  // 45 minutes is not offered, so the box falls back to 1440, which is 24 * 60. 10080 (seven days)
  // and 5 are in the list and stay.
  for (const auto& [stored, after] :
       {std::pair{45, 1440}, std::pair{10080, 10080}, std::pair{5, 5}}) {
    options().backupIntervalInMins = stored;
    auto dialog = Show();
    // The count is the same for 45 as for the others: an unknown interval is replaced, not added
    // to the list.
    EXPECT_EQ(Save(*dialog).View().BackupIntervalEdit->count(), 26);
    EXPECT_EQ(Save(*dialog).View().BackupIntervalEdit->currentData().toInt(), after);
    dialog->accept();
    EXPECT_EQ(options().backupIntervalInMins, after);
  }
}

TEST_F(OptionsDialogTest, AHotkeyTakenByAnotherRowLeavesThatRowAndIsRemovedOnOk) {
  // Row 1 is the new note key and row 2 the AutoPaste key. Row 0, activating the application, gets
  // no user key and shows "(none)" in column 2; column 1 has text even so.
  options().newNoteUserShortcut = kCtrlShiftN;
  options().autoPasteUserShortcut = kCtrlAltP;
  auto dialog = Show();
  QTreeWidget* list = Hotkeys(*dialog).View().GlobalHotkeysList;
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("(none)"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), FormatShortcutText(kCtrlShiftN));
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Ctrl+Super+I"));
  // Unavailable hot keys are said so only where the session cannot grab keys.
  EXPECT_EQ(Hotkeys(*dialog).View().GlobalHotkeysUnavailableLabel->isHidden(),
            AreSystemHotKeysAvailable());

  // The click handler works on the current row, so the row must be selected first.
  list->setCurrentItem(list->topLevelItem(2));
  choosers_.shortcut = kCtrlShiftN;
  // The chooser returns the key of row 1 for row 2. One key may serve only one row, so row 1 drops
  // to "(none)" as row 2 takes it.
  Hotkeys(*dialog).ChangeHotkeyButtonClick();
  EXPECT_EQ(choosers_.shortcutName, QStringLiteral("'Toggle AutoPaste'"));
  EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("(none)"));
  EXPECT_EQ(list->topLevelItem(2)->text(2), FormatShortcutText(kCtrlShiftN));
  // A cancelled chooser changes nothing.
  choosers_.shortcut.reset();
  Hotkeys(*dialog).ChangeHotkeyButtonClick();
  EXPECT_EQ(list->topLevelItem(2)->text(2), FormatShortcutText(kCtrlShiftN));

  dialog->accept();
  EXPECT_TRUE(dialog->HotkeysChanged());
  // Only now do the options follow the list: the new note key is empty and AutoPaste holds
  // Ctrl+Shift+N.
  EXPECT_EQ(options().newNoteUserShortcut, ShortCut());
  EXPECT_EQ(options().autoPasteUserShortcut, kCtrlShiftN);
  EXPECT_EQ(options().activateAppUserShortcut, ShortCut());
  // Vectors compare in order, so this asks for exactly two removals, Ctrl+Shift+N first.
  // Ctrl+Alt+P is among them although no row holds it any more.
  EXPECT_EQ(shortcuts_.removed, (std::vector<ShortCut>{kCtrlShiftN, kCtrlAltP}));

  // Unchanged rows leave the flag alone.
  auto again = Show();
  again->accept();
  // The flag lives in each dialog's own context and starts false, so the change made in the first
  // dialog does not carry over.
  EXPECT_FALSE(again->HotkeysChanged());
}

TEST_F(OptionsDialogTest, TextsOfTheGeneralAndReminderPages) {
  const QString sounds = GetSoundsFolder() + u'/';
  struct Case {
    QString stored;
    QString shown;
    QString typed;
    QString after;
  };
  // A file in the sounds folder is shown by its bare name, and a bare name is stored with that
  // folder in front: typing "chime.wav" gives the sounds folder plus "chime.wav". A path elsewhere
  // is shown and stored whole.
  const Case cases[] = {
      {sounds + "bell.wav", "bell.wav", "bell.wav", sounds + "bell.wav"},
      {"/tmp/ding.wav", "/tmp/ding.wav", "/tmp/ding.wav", "/tmp/ding.wav"},
      {"/tmp/ding.wav", "/tmp/ding.wav", "chime.wav", sounds + "chime.wav"},
  };
  for (const Case& c : cases) {
    options().reminderSoundFileName = c.stored;
    auto dialog = Show();
    EXPECT_EQ(Reminders(*dialog).View().ReminderSoundFileEdit->text(), c.shown);
    Reminders(*dialog).View().ReminderSoundFileEdit->setText(c.typed);
    // A name of nothing but white space counts as empty, and OK puts the login name in its place.
    General(*dialog).View().UserNameEdit->setText(QStringLiteral("  \t "));
    dialog->accept();
    EXPECT_EQ(options().reminderSoundFileName, c.after);
    EXPECT_EQ(options().userName, GetUserLoginName());
  }
  // Browsing shows a chosen sound by the same rule.
  auto dialog = Show();
  choosers_.file = sounds + "gong.wav";
  Reminders(*dialog).ReminderSoundBrowseButtonClick();
  EXPECT_EQ(Reminders(*dialog).View().ReminderSoundFileEdit->text(), QStringLiteral("gong.wav"));
  EXPECT_EQ(choosers_.fileFilter, QStringLiteral("Sound Files (*.wav)|*.wav"));
  dialog->reject();
}

TEST_F(OptionsDialogTest, ANotebooksFolderInOtherLetterCaseIsNoChange) {
  const QString folder = home_.path() + "/Notebooks";
  options().SetFileLocation(kNotebooksLocation, folder);
  auto dialog = Show();
  QTreeWidget* locations = Save(*dialog).View().LocationsEdit;
  // The first row is current as soon as the dialog shows, so the clicks below act on the notebooks
  // folder without selecting it.
  EXPECT_EQ(locations->currentItem(), locations->topLevelItem(0));
  // The same path in capitals must not count as a move, so no message may appear.
  choosers_.folder = folder.toUpper();
  Save(*dialog).ModifyButtonClick();
  EXPECT_TRUE(choosers_.messages.isEmpty());
  choosers_.folder = home_.path() + "/Elsewhere";
  Save(*dialog).ModifyButtonClick();
  // Two clicks so far and one message: only the folder that really differs is announced.
  EXPECT_EQ(choosers_.messages.size(), 1);
  // A cancelled folder chooser keeps the last choice.
  choosers_.folder.reset();
  Save(*dialog).ModifyButtonClick();
  dialog->accept();
  EXPECT_EQ(options().GetFileLocation(kNotebooksLocation), home_.path() + "/Elsewhere");
}

TEST_F(OptionsDialogTest, ASectionLocationIsChosenInTheSectionBrowser) {
  // A location that holds an app link is edited through the section browser instead of the folder
  // chooser.
  options().SetFileLocation(kTemplatesLocation, QStringLiteral("kestrinapp://old"));
  auto dialog = Show();
  QTreeWidget* locations = Save(*dialog).View().LocationsEdit;
  // The location constant doubles as the row number in the list, so the rows must stay in the
  // order of the constants.
  locations->setCurrentItem(locations->topLevelItem(kTemplatesLocation));
  section_ = {QStringLiteral("kestrinapp://new"), QStringLiteral("Ideas"),
              QStringLiteral("work.knb")};
  Save(*dialog).ModifyButtonClick();
  // The row shows the section's title and notebook file, while the link itself is what OK stores.
  EXPECT_EQ(locations->currentItem()->text(1), QStringLiteral("\"Ideas\" (work.knb)"));
  EXPECT_TRUE(choosers_.folderStart.isEmpty());
  dialog->accept();
  EXPECT_EQ(options().GetFileLocation(kTemplatesLocation), QStringLiteral("kestrinapp://new"));
}

TEST_F(OptionsDialogTest, TheCompatibilityListShowsSingleClickLinksInverted) {
  options().SetCtrlClick(true);
  options().SetHideQuickFilter(false);
  auto dialog = Show();
  ASSERT_EQ(Advanced(*dialog).View().LegacyOptionsList->count(), 12);
  // Row 8 shows the opposite of the Ctrl+click setting: true loads as unchecked, and checking it
  // stores false. Row 7 is direct, so checking it stores true.
  EXPECT_EQ(Advanced(*dialog).View().LegacyOptionsList->item(8)->checkState(), Qt::Unchecked);
  Advanced(*dialog).View().LegacyOptionsList->item(8)->setCheckState(Qt::Checked);
  Advanced(*dialog).View().LegacyOptionsList->item(7)->setCheckState(Qt::Checked);
  CountingListener listener;
  // Attached after loading, so the count comes from the store alone. The options keep a pointer to
  // this local object, which is why it is removed again before it goes out of scope.
  options().AddListener(&listener);
  dialog->accept();
  options().RemoveListener(&listener);
  EXPECT_FALSE(options().GetCtrlClick());
  EXPECT_TRUE(options().GetHideQuickFilter());
  EXPECT_GT(listener.count, 0);
}

TEST_F(OptionsDialogTest, CancelWritesNothingButTheCommandButtonsRun) {
  // Taken before the dialog exists, so a change made by loading would show up in the comparison as
  // well as one made by the edits.
  const QString before = SettingsText(options());
  auto dialog = Show();
  General(*dialog).View().UserNameEdit->setText(QStringLiteral("changed"));
  General(*dialog).View().DarkThemeRadioButton->setChecked(true);
  AutoPaste(*dialog).View().AutoPasteSeparatorEdit->setPlainText(QStringLiteral("---"));
  States(*dialog).View().CustomizeStatesList->setCurrentRow(3);
  States(*dialog).StateUpButtonClick();
  // Command buttons act at once and do not wait for OK, so both ids are recorded although the
  // dialog is then cancelled.
  Save(*dialog).View().BackupNotebooksButton->click();
  Editing(*dialog).View().ManageDictionaries2Button->click();
  dialog->reject();
  EXPECT_EQ(SettingsText(options()), before);
  EXPECT_EQ(commands, (QStringList{"Application.BackupOpenNotebooks", "Application.Dictionaries"}));
}

TEST_F(OptionsDialogTest, StateysAreReorderedAndGivenIconsAndStoredInTheirNewOrder) {
  auto dialog = Show();
  QListWidget* list = States(*dialog).View().CustomizeStatesList;
  ASSERT_EQ(list->count(), kStateSlotCount);
  const QString first = list->item(0)->text();
  const QString second = list->item(1)->text();
  // The first row cannot move up and the last cannot move down; the buttons have to follow the
  // current row.
  list->setCurrentRow(0);
  EXPECT_FALSE(States(*dialog).View().StateUpButton->isEnabled());
  EXPECT_TRUE(States(*dialog).View().StateDownButton->isEnabled());
  States(*dialog).StateDownButtonClick();
  // The selection travels with the moved state, so the icon chosen next goes to the state that was
  // first and is now in row 1.
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_TRUE(States(*dialog).View().StateUpButton->isEnabled());
  choosers_.state = 42;
  States(*dialog).StatesIconButtonClick();
  list->setCurrentRow(kStateSlotCount - 1);
  EXPECT_FALSE(States(*dialog).View().StateDownButton->isEnabled());
  list->item(5)->setText(QStringLiteral("Renamed"));
  dialog->accept();
  // Storing goes by row: the two names have changed places, and the icon is kept as the text "42"
  // at the new position 1.
  EXPECT_EQ(options().stateNames.value(0), second);
  EXPECT_EQ(options().stateNames.value(1), first);
  EXPECT_EQ(options().stateNames.value(5), QStringLiteral("Renamed"));
  EXPECT_EQ(options().stateIndices.value(1), QStringLiteral("42"));
  EXPECT_EQ(options().stateNames.size(), kStateSlotCount);
}

TEST_F(OptionsDialogTest, FontsColoursAndTheSearchMarkAreEditedOnCopies) {
  options().treePaneColor = Color(Color::kWindow);
  options().SetSearchMarkColor(Color(0x112233));
  auto dialog = Show();
  EXPECT_EQ(Advanced(*dialog).GetSearchMarkColor(), Color(0x112233));
  choosers_.bold = true;
  // The panel previews the page's own copy, so it turns bold while the options still hold the old
  // formatting; OK copies it over.
  Display(*dialog).TreePaneFontButtonClick();
  EXPECT_TRUE(Display(*dialog).View().TreePanePanel->font().bold());
  EXPECT_FALSE(options().GetTreePaneFormatting().GetBold().GetValueOr(false));
  choosers_.color = Color::FromRgb(1, 2, 3);
  Display(*dialog).TreePaneBackgroundButtonClick();
  Advanced(*dialog).ChooseSearchMarkColor(Color(kDefaultSearchMarkColor));
  // The preview stops growing at 300 device-independent pixels, but the entered 1000 is stored in
  // full. DipToSize converts the limit to the dialog's pixels, so the check holds on other screen
  // densities.
  Display(*dialog).View().SearchFieldWidthEdit->setValue(1000);
  EXPECT_EQ(Display(*dialog).View().SearchPreviewEdit->width(), dialog->DipToSize(DIP(300)));
  dialog->accept();
  EXPECT_TRUE(options().GetTreePaneFormatting().GetBold().GetValue());
  EXPECT_EQ(options().treePaneColor, Color::FromRgb(1, 2, 3));
  EXPECT_EQ(options().GetSearchMarkColor(), Color(kDefaultSearchMarkColor));
  EXPECT_EQ(options().searchFieldWidth, DIP(1000));
}

TEST_F(OptionsDialogTest, TheEnablingBoxesMatchTheLoadedValues) {
  // The values are set against their dependent controls: with backups and the sound off, the
  // controls below them must already be disabled after loading, before anyone has clicked a box.
  options().SetDoBackups(false);
  options().reminderPlaySound = false;
  options().showRecentFiles = true;
  options().sendToAppDestination = 1;
  auto dialog = Show();
  EXPECT_FALSE(Save(*dialog).View().BackupIntervalEdit->isEnabled());
  EXPECT_FALSE(Save(*dialog).View().NumberOfBackupsEdit->isEnabled());
  EXPECT_FALSE(Reminders(*dialog).View().ReminderSoundBrowseButton->isEnabled());
  EXPECT_TRUE(Advanced(*dialog).View().RecentUsedFilesCountEdit->isEnabled());
  EXPECT_TRUE(SendToApp(*dialog).View().SendToThisSectionEdit->isChecked());
  EXPECT_FALSE(SendToApp(*dialog).View().SendToSectionBrowseButton->isEnabled());
  // Destination 1 is "this section" and needs no browsing. Choosing the other button must enable
  // its browse button at once, and OK then stores 0.
  SendToApp(*dialog).View().SendToSectionEdit->setChecked(true);
  EXPECT_TRUE(SendToApp(*dialog).View().SendToSectionBrowseButton->isEnabled());
  section_.link = QStringLiteral("kestrinapp://clips");
  SendToApp(*dialog).SendToSectionBrowseButtonClick();
  // The stored separator ends with a line break that the typed text lacks: "--\n==" becomes
  // "--\n==\n".
  AutoPaste(*dialog).View().AutoPasteSeparatorEdit->setPlainText(QStringLiteral("--\n=="));
  dialog->accept();
  EXPECT_EQ(options().sendToAppDestination, 0);
  EXPECT_EQ(options().sendToAppFileLocation, QStringLiteral("kestrinapp://clips"));
  EXPECT_EQ(options().autoPasteSeparator, QStringLiteral("--\n==\n"));
}

// A page that counts what the dialog asks of it.
class CountingPage : public OptionsPage {
 public:
  // The counters belong to the test and are shared by its pages, so they add up over pages and
  // dialogs and must outlive both.
  CountingPage(QString caption, int& loads, int& stores)
      : caption_(std::move(caption)), loads_(loads), stores_(stores) {}
  QString GetCaption() const override { return caption_; }
  QWidget* GetView() override { return view_; }
  void Load() override { ++loads_; }
  void Store() override { ++stores_; }

 private:
  QString caption_;
  int& loads_;
  int& stores_;
  // Not deleted here: the dialog's page stack takes the widget over as its child.
  QWidget* view_ = new QWidget;
};

TEST_F(OptionsDialogTest, TheDialogShowsThePagesItIsGivenAndStoresThemOnlyOnOk) {
  int loads = 0;
  int stores = 0;
  std::vector<OptionsPageFactory> pages;
  for (const QString& caption : {QStringLiteral("First"), QStringLiteral("Second")}) {
    // The caption is captured by value because the factory outlives the loop variable; the
    // counters are captured by reference so that both pages count into the same two numbers.
    pages.push_back(
        {[caption, &loads, &stores](OptionsPageContext&) -> std::unique_ptr<OptionsPage> {
          return std::make_unique<CountingPage>(caption, loads, stores);
        }});
  }
  // Two dialogs with two pages each give four loads, but only the accepted one stores, which gives
  // two.
  for (const bool ok : {false, true}) {
    // The command and section callbacks are empty, which is fine as long as the counting pages
    // call neither.
    TOptionsDialog dialog(nullptr, options(), {}, shortcuts_, {}, choosers_, pages);
    dialog.SetFirstPage(5);
    dialog.show();
    ASSERT_EQ(dialog.OptionsList->count(), 2);
    EXPECT_EQ(dialog.OptionsList->item(1)->text(), QStringLiteral(" Second"));
    EXPECT_EQ(dialog.GetSelectedPage(), 1);  // the last page, for a page past the end
    if (ok)
      dialog.accept();
    else
      dialog.reject();
  }
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(stores, 2);
}

TEST_F(OptionsDialogTest, TheProgramRegistersTheThirteenPagesInTheirOrder) {
  auto dialog = Show();
  QStringList captions;
  // The list puts a space before each caption, so mid(1) drops it before comparing.
  for (int i = 0; i < dialog->OptionsList->count(); ++i)
    captions << dialog->OptionsList->item(i)->text().mid(1);
  EXPECT_EQ(captions, (QStringList{"General", "Display", "Save & Backup", "Global Hotkeys",
                                   "Import", "Editing", "Reminders", "Attachments",
                                   "Send to Kestrin", "Quick & Auto Paste", "Customize Stateys",
                                   "Updates & Privacy", "Advanced"}));
  // Ties the page constant to the registration order: inserting a page before this one without
  // updating kStatesPage makes it fail.
  EXPECT_EQ(dialog->Pages->widget(kStatesPage)->objectName(), QStringLiteral("StatesOptions"));
  dialog->reject();
}

// The options command as the program runs it: the dialog shows modally on the page asked for,
// OK writes the settings file and hands back the page and the updater's box.
TEST_F(OptionsDialogTest, TheOptionsCommandSavesTheSettingsAfterOk) {
  OptionsDialogRun run;
  run.pages = ProgramPages();
  run.page = kStatesPage;
  run.choosers = &choosers_;
  int shownPage = -1;
  // RunOptionsDialog blocks until the dialog closes, so the edits are queued beforehand and run
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownPage = dialog->Pages->currentIndex();
    General(*dialog).View().UserNameEdit->setText(QStringLiteral("Ann"));
    Updates(*dialog).View().AutoCheckVersionsEdit->setChecked(true);
    // Moving to another page before OK tells the page last shown, which the result must carry,
    // from the page asked for at the start.
    dialog->OptionsList->setCurrentRow(kAdvancedPage);
    dialog->OkButton->click();
  });
  const OptionsDialogResult result = RunOptionsDialog(run);
  EXPECT_TRUE(result.accepted);
  // Starts at -1, so this also fails when the queued function never got as far as the dialog.
  EXPECT_EQ(shownPage, kStatesPage);
  EXPECT_EQ(result.page, kAdvancedPage);
  EXPECT_TRUE(result.autoCheckVersions);
  EXPECT_TRUE(SettingsTest::ReadFile(SettingsFile()).contains("\"UserName\": \"Ann\""));

  // Closing the window without OK counts as a cancel. The run description is only read, so it can
  // serve a second time.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(RunOptionsDialog(run).accepted);
}

}  // namespace
}  // namespace Kestrin
