/*
 * Builds the modal settings window, fills it from the shared options object and writes the edits
 * back when the user accepts. RunOptionsDialog drives it: it creates the dialog, hands over images
 * and the update flag, then calls exec, which shows the window and so runs Load. While the window
 * is open, edits live in the widgets and in a few working copies of fonts and colors. OK leads
 * through done to Store, and Cancel leaves the options as they were. Several lists are matched to
 * tables or settings by row number, so the order in which rows are built is part of the contract.
 */
#include "settings/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "api/app_link.h"
#include "base/file_locations.h"
#include "base/formatting.h"
#include "base/string_utils.h"
#include "base/ui_texts.h"
#include "bridge/color_utils.h"
#include "bridge/core_strings.h"
#include "settings/options.h"
#include "settings/settings_lifecycle.h"
#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "startup/app.h"
#include "startup/application_updater.h"
#include "widgets/control_utils.h"
#include "widgets/look_and_feel.h"
#include "widgets/shared_resources.h"
#include "widgets/system_hot_keys.h"
#include "widgets/system_utils.h"

namespace Kestrin {
namespace {

// The client size and the preview limits are in device-independent units; they pass through DIP
// and DipToSize before reaching a widget.
constexpr int kClientWidth = 566;
constexpr int kClientHeight = 443;
constexpr int kSearchPreviewMin = 100;
constexpr int kSearchPreviewMax = 300;
// Must stay one of the values in kBackupIntervals: Load looks it up with findData as the fallback,
// and a missing entry would leave the combo box with no selection.
constexpr int kDefaultBackupInterval = 1440;
// Minutes, in the order shown in the combo box. The number itself is kept as item data, so entries
// can be added or moved without changing what a stored setting means; for example 1440 is one day
// and 10080 is one week.
constexpr int kBackupIntervals[] = {5,    10,   15,   30,   60,   120,   180,   240,   300,
                                    360,  480,  720,  960,  1200, 1440,  2880,  4320,  5760,
                                    7200, 8640, 10080, 20160, 30240, 40320, 50400, 60480};
// Holds the real location behind column 1 of LocationsEdit, whose visible text may be a friendlier
// form. ModifyButtonClick writes both, and Store reads this one.
constexpr int kValueRole = Qt::UserRole;
// Holds the state number of a row in CustomizeStatesList. It is item data, so it travels with the
// row when the row is dragged or moved.
constexpr int kStateRole = Qt::UserRole + 1;

// These strings are the stored form of the theme choice and are compared exactly, case included.
// Load treats a text that is neither SystemMode nor DarkMode as light.
const QString kSystemMode = QStringLiteral("SystemMode");
const QString kDarkMode = QStringLiteral("DarkMode");
const QString kLightMode = QStringLiteral("LightMode");

// Ties one row of the hotkey page to its setting through a pointer to member, so loading, storing
// and registering can share one loop over the table.
struct HotkeyRow {
  const char* command;
  const char* defaultKey;
  ShortCut Options::*setting;
};
// The index of a row here is also its row in GlobalHotkeysList and the id given to SystemHotKeys
// in RegisterSettingsHotKeys. The array size is fixed by kGlobalHotkeyCount: an extra row fails to
// compile, while a missing one would compile with null pointers in it.
const HotkeyRow kHotkeyRows[kGlobalHotkeyCount] = {
    {"Activate Kestrin", "Ctrl+Win+I", &Options::activateAppUserShortcut},
    {"New Note", "Ctrl+Win+T", &Options::newNoteUserShortcut},
    {"Toggle AutoPaste", "Ctrl+Win+A", &Options::autoPasteUserShortcut},
    {"Paste From Clipboard", "Ctrl+Win+U", &Options::quickPasteUserShortcut},
};

// The compatibility list: its settings, and whether the box shows the setting inverted.
struct LegacyItem {
  // Converted with fromLatin1 when the list is built, so a caption with characters outside Latin-1
  // would come out garbled.
  const char* text;
  // Plain function pointers, which is why the lambdas in the table capture nothing. The options
  // object is passed in, so the table can be constant and shared.
  bool (*get)(const Options&);
  void (*set)(Options&, bool);
};
// Load and Store both pair list row i with entry i, so entries can be reordered or added here
// without touching other code, as long as the list itself is not sorted.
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
    {"Editor: Single mouse click opens hyperlinks", [](const Options& o) { return !o.GetCtrlClick(); },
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

// The folder the last chosen reminder sound came from, for the rest of the run.
QString& LastSoundFolder() {
  // Created on the first call and kept until the program ends, so it outlives the dialog. It is
  // handed out by reference because ReminderSoundBrowseButtonClick assigns a new folder through
  // the call.
  static QString folder;
  return folder;
}

// Gives a folder the same trailing slash that FolderPart leaves on its result, so the two can be
// compared directly. "/x/sounds" becomes "/x/sounds/", and a folder that already ends in a slash
// is returned unchanged.
QString WithSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Cuts after the last slash and keeps it: "/x/ding.wav" gives "/x/". A bare name such as
// "ding.wav" gives an empty string, which Store takes as a sign that the sounds folder must be put
// in front. Only the forward slash counts as a separator.
QString FolderPart(const QString& fileName) {
  const int slash = static_cast<int>(fileName.lastIndexOf(u'/'));
  return slash < 0 ? QString() : fileName.left(slash + 1);
}

QStringList MemoLines(const QString& text) {
  QString normalized = text;
  // The pair must be replaced before the single carriage return; otherwise "\r\n" would turn into
  // two line breaks and add an empty line.
  normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  // Drops one final break, because it ends the last line rather than starting a new one.
  // "a\r\nb\r\n" gives the two lines a and b, while "a\n\n" gives a and an empty line.
  if (normalized.endsWith(u'\n')) normalized.chop(1);
  // Splitting an empty string would give a list with one empty entry, so that case is answered
  // with an empty list instead. Store then writes an empty separator rather than a lone line
  // break.
  return normalized.isEmpty() ? QStringList() : normalized.split(u'\n');
}

// The box is created without a parent; the layout takes it over and gives it the widget that the
// layout belongs to, which then owns and deletes it.
QCheckBox* AddCheck(QVBoxLayout* layout, const QString& caption, const QString& name) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  layout->addWidget(box);
  return box;
}

// QSpinBox pulls values outside the range to the nearest limit. A stored setting beyond the limits
// is therefore shown, and on OK written back, as the limit.
QSpinBox* MakeSpin(const QString& name, int minimum, int maximum, int step = 1) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(minimum, maximum);
  spin->setSingleStep(step);
  return spin;
}

QPushButton* MakeButton(const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and would take over the
  // Enter key when focused. Turning that off leaves Enter to the OK button.
  button->setAutoDefault(false);
  return button;
}

// Returns the same pointer with its own type, so a widget can be created, named and assigned to
// its member in one expression.
template <class T>
T* Named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QString NoneCaption() { return LoadResString(Reconst::EmptyKeyboardShortcutCaption); }

// The single text form of a hotkey in the list. ChangeHotkeyButtonClick compares these texts to
// find duplicates and StoreHotkeys parses them back, so a key has to be written to column 2
// through this function.
QString HotkeyText(ShortCut shortcut) {
  return shortcut.IsNone() ? NoneCaption() : FormatShortcutText(shortcut);
}

// A filled square used as the icon of the color menu entries and of the button that opens the
// menu.
QPixmap Swatch(Color color) {
  QPixmap swatch(16, 16);
  swatch.fill(color.ToQColor());
  return swatch;
}

}  // namespace

// Keeps references to the options, the shortcut manager and the choosers, so those must outlive
// the dialog. The two font members start as clones, which means they point at something valid
// before Load replaces them. The widgets are built here but stay without the stored settings until
// the window is shown.
TOptionsDialog::TOptionsDialog(QWidget* owner, Options& options, CommandCallback runCommand,
                               ShortcutManager& shortcuts, SectionBrowser browseSection,
                               OptionsChoosers& choosers)
    : BaseDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint),
      options_(options),
      runCommand_(std::move(runCommand)),
      shortcuts_(shortcuts),
      browseSection_(std::move(browseSection)),
      choosers_(choosers),
      treePaneFont_(options.GetTreePaneFormatting().Clone()),
      editorPaneFont_(options.GetNoteEditorFormatting().Clone()) {
  setObjectName(QStringLiteral("OptionsDialog"));
  setWindowTitle(QStringLiteral("Options"));
  SetHelpKeyword(QStringLiteral("options-dialog"));
  setModal(true);
  BuildPages();
  // From here on eventFilter may touch the widget members. Filters are installed while the pages
  // are still being built, when some of the widgets it compares against do not exist yet.
  built_ = true;
  UpdateDpiLayout();
}

TOptionsDialog::~TOptionsDialog() = default;

// Converts the fixed sizes again and then the search preview, whose width depends on the same
// conversion.
void TOptionsDialog::UpdateDpiLayout() {
  resize(DipToSize(DIP(kClientWidth)), DipToSize(DIP(kClientHeight)));
  UpdateSearchPreview();
}

// Adds the page to the stack and its caption to the list in one step. That keeps list row and
// stack index equal, which the currentRowChanged connection, showEvent and GetSelectedPage depend
// on. A new page therefore has to go through here, and the order of calls in BuildPages is the
// order of page numbers.
QWidget* TOptionsDialog::AddPage(const QString& caption, const QString& name) {
  auto* page = new QWidget;
  page->setObjectName(name);
  Pages->addWidget(page);
  // The leading space sets the caption off from the edge of the list.
  OptionsList->addItem(u' ' + caption);
  return page;
}

// Creates the buttons and the thirteen pages, one block per page, and connects their signals.
// Stored settings are not read here; Load does that later. kOptionsPageCount limits the first page
// in showEvent, so it has to be kept in step when a page is added or removed.
void TOptionsDialog::BuildPages() {
  auto* root = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  root->addLayout(body);
  OptionsList = Named(new QListWidget, QStringLiteral("OptionsList"));
  OptionsList->setFixedWidth(DipToSize(DIP(150)));
  // Mouse presses in an item view are delivered to its viewport, not to the view itself, so the
  // filter has to sit there to see them.
  OptionsList->viewport()->installEventFilter(this);
  Pages = Named(new QStackedWidget, QStringLiteral("Pages"));
  body->addWidget(OptionsList);
  body->addWidget(Pages, 1);
  // Row numbers are passed straight on as stack indexes, with no table between them.
  QObject::connect(OptionsList, &QListWidget::currentRowChanged, Pages, &QStackedWidget::setCurrentIndex);

  auto* buttons = new QDialogButtonBox;
  OkButton = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole),
                   QStringLiteral("OkButton"));
  CancelButton = Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole),
                       QStringLiteral("CancelButton"));
  OkButton->setDefault(true);
  // accept and reject both end in done, where the decision to store is made.
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  root->addWidget(buttons);

  {  // General
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("General"), QStringLiteral("GeneralOptions")));
    auto* theme = new QGroupBox(QStringLiteral("Theme"));
    auto* themeLayout = new QHBoxLayout(theme);
    AutoThemeRadioButton = Named(new QRadioButton(QStringLiteral("System Default")),
                                 QStringLiteral("AutoThemeRadioButton"));
    LightThemeRadioButton = Named(new QRadioButton(QStringLiteral("Light")),
                                  QStringLiteral("LightThemeRadioButton"));
    DarkThemeRadioButton = Named(new QRadioButton(QStringLiteral("Dark")),
                                 QStringLiteral("DarkThemeRadioButton"));
    // The three buttons get the group box as their parent, and radio buttons with the same parent
    // exclude one another, so no button group is needed.
    for (QRadioButton* button : {AutoThemeRadioButton, LightThemeRadioButton, DarkThemeRadioButton})
      themeLayout->addWidget(button);
    layout->addWidget(theme);
    MinimizeOnCloseEdit = AddCheck(layout, QStringLiteral("&Close button minimizes application to traybar"),
                                   QStringLiteral("MinimizeOnCloseEdit"));
    AskBeforeClosingMultipleNotebooksEdit =
        AddCheck(layout, QStringLiteral("Ask before closing &multiple notebooks"),
                 QStringLiteral("AskBeforeClosingMultipleNotebooksEdit"));
    RunOnStartupEdit = AddCheck(layout, QStringLiteral("Run on &Windows startup"),
                                QStringLiteral("RunOnStartupEdit"));
    auto* form = new QFormLayout;
    UserNameEdit = Named(new QLineEdit, QStringLiteral("UserNameEdit"));
    auto* userLabel = new QLabel(QStringLiteral("User &name:"));
    userLabel->setBuddy(UserNameEdit);
    auto* userRow = new QHBoxLayout;
    userRow->addWidget(UserNameEdit);
    userRow->addWidget(new QLabel(QStringLiteral("(requires app restart)")));
    form->addRow(userLabel, userRow);
    layout->addLayout(form);
    layout->addStretch();
  }
  {  // Display
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Display"), QStringLiteral("DisplayOptions")));
    // Builds one sample panel with its two buttons. The button members are passed as references to
    // pointers, so the helper fills them in, while the panel is the return value. It captures the
    // layout by reference and is used inside this block only.
    auto addPanel = [&](const QString& text, const QString& name, QPushButton*& font,
                        const QString& fontCaption, const QString& fontName, QPushButton*& background,
                        const QString& backgroundCaption, const QString& backgroundName) {
      auto* row = new QHBoxLayout;
      auto* panel = Named(new QLabel(text), name);
      // Without this the label would not paint its background, and the Window color set by
      // ShowPanelColor would not show.
      panel->setAutoFillBackground(true);
      panel->setFrameShape(QFrame::StyledPanel);
      panel->setMinimumHeight(DipToSize(DIP(40)));
      panel->setAlignment(Qt::AlignCenter);
      font = MakeButton(fontCaption, fontName);
      background = MakeButton(backgroundCaption, backgroundName);
      row->addWidget(panel, 1);
      auto* side = new QVBoxLayout;
      side->addWidget(font);
      side->addWidget(background);
      row->addLayout(side);
      layout->addLayout(row);
      return panel;
    };
    TreePanePanel = addPanel(QStringLiteral("Note list heading"), QStringLiteral("TreePanePanel"),
                             TreePaneFontButton, QStringLiteral("&Font..."),
                             QStringLiteral("TreePaneFontButton"), TreePaneBackgroundButton,
                             QStringLiteral("&Background..."), QStringLiteral("TreePaneBackgroundButton"));
    // Lets eventFilter open the font chooser on a double click on this panel.
    TreePanePanel->installEventFilter(this);
    EditorPanePanel = addPanel(QStringLiteral("Note editor text"), QStringLiteral("EditorPanePanel"),
                               EditorPaneFontButton, QStringLiteral("F&ont..."),
                               QStringLiteral("EditorPaneFontButton"), EditorPaneBackgroundButton,
                               QStringLiteral("B&ackground..."), QStringLiteral("EditorPaneBackgroundButton"));
    QObject::connect(TreePaneFontButton, &QPushButton::clicked, this, [this] { TreePaneFontButtonClick(); });
    QObject::connect(TreePaneBackgroundButton, &QPushButton::clicked, this,
                     [this] { TreePaneBackgroundButtonClick(); });
    QObject::connect(EditorPaneFontButton, &QPushButton::clicked, this, [this] { EditorPaneFontButtonClick(); });
    QObject::connect(EditorPaneBackgroundButton, &QPushButton::clicked, this,
                     [this] { EditorPaneBackgroundButtonClick(); });
    ShowTreeLinesEdit = AddCheck(layout, QStringLiteral("Show tree &lines"), QStringLiteral("ShowTreeLinesEdit"));
    ShowTreeGridEdit = AddCheck(layout, QStringLiteral("Show tree &grid"), QStringLiteral("ShowTreeGridEdit"));
    ShowTreeHintsEdit = AddCheck(layout, QStringLiteral("Show &empty attribute prompts"),
                                 QStringLiteral("ShowTreeHintsEdit"));
    auto* search = new QGroupBox(QStringLiteral("Search field size"));
    auto* searchLayout = new QHBoxLayout(search);
    SearchFieldWidthEdit = MakeSpin(QStringLiteral("SearchFieldWidthEdit"), 100, 1800, 10);
    SearchPreviewEdit = Named(new QLineEdit(QStringLiteral("Search Preview")), QStringLiteral("SearchPreviewEdit"));
    // The field serves as a sample of the width and takes no input.
    SearchPreviewEdit->setEnabled(false);
    searchLayout->addWidget(new QLabel(QStringLiteral("Size:")));
    searchLayout->addWidget(SearchFieldWidthEdit);
    searchLayout->addWidget(SearchPreviewEdit);
    searchLayout->addStretch();
    layout->addWidget(search);
    auto* entry = new QGroupBox(QStringLiteral("Entry form size"));
    auto* entryLayout = new QHBoxLayout(entry);
    MaxFormHeightInRowsEdit = MakeSpin(QStringLiteral("MaxFormHeightInRowsEdit"), 1, 99);
    entryLayout->addWidget(new QLabel(QStringLiteral("Maxiumum height in rows:")));
    entryLayout->addWidget(MaxFormHeightInRowsEdit);
    entryLayout->addStretch();
    layout->addWidget(entry);
    // Connected after MakeSpin has set the ranges, so the value changes caused by setRange do not
    // reach UpdateSearchPreview. Both widgets it needs exist by this point.
    for (QSpinBox* spin : {SearchFieldWidthEdit, MaxFormHeightInRowsEdit})
      QObject::connect(spin, &QSpinBox::valueChanged, this, [this] { UpdateSearchPreview(); });
    layout->addStretch();
  }
  {  // Save & Backup
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Save & Backup"), QStringLiteral("SaveOptions")));
    LocationsEdit = Named(new QTreeWidget, QStringLiteral("LocationsEdit"));
    LocationsEdit->setHeaderLabels({QStringLiteral("File Type:"), QStringLiteral("&Location:")});
    LocationsEdit->setRootIsDecorated(false);
    // On the viewport for the same reason as the page list: eventFilter has to see presses on the
    // empty part.
    LocationsEdit->viewport()->installEventFilter(this);
    // The order gives the location kind: Load and Store use row number kind for GetFileLocation
    // and SetFileLocation, and kNotebooksLocation is compared with a row number. Moving a caption
    // would attach it to another setting.
    for (const ResStringRec* caption : {&Reconst::NotebooksCaption, &Reconst::TemplateFilesCaption,
                                        &Reconst::BackupFilesCaption, &Reconst::ExternalFilesCaption})
      new QTreeWidgetItem(LocationsEdit, {LoadResString(*caption), QString()});
    QObject::connect(LocationsEdit, &QTreeWidget::itemDoubleClicked, this, [this] { ModifyButtonClick(); });
    ModifyButton = MakeButton(QStringLiteral("&Modify..."), QStringLiteral("ModifyButton"));
    QObject::connect(ModifyButton, &QPushButton::clicked, this, [this] { ModifyButtonClick(); });
    layout->addWidget(LocationsEdit);
    layout->addWidget(ModifyButton, 0, Qt::AlignRight);
    auto* compactRow = new QHBoxLayout;
    AutoCompactEdit = Named(new QCheckBox(QStringLiteral("&Compact notebook when it will save more than")),
                            QStringLiteral("AutoCompactEdit"));
    AutoCompactSizeEdit = MakeSpin(QStringLiteral("AutoCompactSizeEdit"), 1, 10000);
    compactRow->addWidget(AutoCompactEdit);
    compactRow->addWidget(AutoCompactSizeEdit);
    compactRow->addWidget(new QLabel(QStringLiteral("MB")));
    compactRow->addStretch();
    layout->addLayout(compactRow);
    auto* backupRow = new QHBoxLayout;
    DoBackupsEdit = Named(new QCheckBox(QStringLiteral("&Automatically backup notebooks at this time interval:")),
                          QStringLiteral("DoBackupsEdit"));
    BackupIntervalEdit = Named(new QComboBox, QStringLiteral("BackupIntervalEdit"));
    // The text is for reading and the minutes go in as item data; Load finds the entry by that
    // data and Store reads it back.
    for (int minutes : kBackupIntervals) BackupIntervalEdit->addItem(FormatDuration(minutes), minutes);
    backupRow->addWidget(DoBackupsEdit);
    backupRow->addWidget(BackupIntervalEdit);
    layout->addLayout(backupRow);
    auto* numberRow = new QHBoxLayout;
    NumberOfBackupsEdit = MakeSpin(QStringLiteral("NumberOfBackupsEdit"), 1, 100);
    NumberOfBackupsLabel = Named(new QLabel(QStringLiteral("&Number of backups to keep:")),
                                 QStringLiteral("NumberOfBackupsLabel"));
    NumberOfBackupsLabel->setBuddy(NumberOfBackupsEdit);
    numberRow->addWidget(NumberOfBackupsLabel);
    numberRow->addWidget(NumberOfBackupsEdit);
    numberRow->addStretch();
    layout->addLayout(numberRow);
    QObject::connect(DoBackupsEdit, &QCheckBox::toggled, this, [this] { UpdateEnabledStates(); });
    BackupNotebooksButton = MakeButton(QStringLiteral("&Backup Open Notebooks Now"),
                                       QStringLiteral("BackupNotebooksButton"));
    // The command runs while the dialog is still open and nothing has been stored yet, so it works
    // with the settings as they were before the edits.
    QObject::connect(BackupNotebooksButton, &QPushButton::clicked, this,
                     [this] { runCommand_(QStringLiteral("Application.BackupOpenNotebooks")); });
    layout->addWidget(BackupNotebooksButton, 0, Qt::AlignLeft);
    layout->addStretch();
  }
  {  // Global Hotkeys
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Global Hotkeys"), QStringLiteral("GlobalHotkeysOptions")));
    GlobalHotkeysList = Named(new QTreeWidget, QStringLiteral("GlobalHotkeysList"));
    GlobalHotkeysList->setHeaderLabels(
        {QStringLiteral("Command"), QStringLiteral("Default Hotkey"), QStringLiteral("Custom Hotkey")});
    GlobalHotkeysList->setRootIsDecorated(false);
    // Sorting would break the link between row i and kHotkeyRows[i].
    GlobalHotkeysList->setSortingEnabled(false);
    // The text in column 2 is parsed back when storing, so it must not be typed by hand; changes
    // go through the shortcut chooser.
    GlobalHotkeysList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const HotkeyRow& row : kHotkeyRows)
      new QTreeWidgetItem(GlobalHotkeysList,
                          {QString::fromLatin1(row.command), QString::fromLatin1(row.defaultKey), QString()});
    QObject::connect(GlobalHotkeysList, &QTreeWidget::itemDoubleClicked, this,
                     [this] { ChangeHotkeyButtonClick(); });
    ChangeHotkeyButton = MakeButton(QStringLiteral("&Change Hotkey.."), QStringLiteral("ChangeHotkeyButton"));
    QObject::connect(ChangeHotkeyButton, &QPushButton::clicked, this, [this] { ChangeHotkeyButtonClick(); });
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
  {  // Import
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Import"), QStringLiteral("ImportOptions")));
    AutoAssignStateEdit = AddCheck(layout, QStringLiteral("Automatically assign &stateys"),
                                   QStringLiteral("AutoAssignStateEdit"));
    ImportFileExtensionEdit = AddCheck(layout, QStringLiteral("Preserve imported file &extension in note titles"),
                                       QStringLiteral("ImportFileExtensionEdit"));
    SaveOriginalEdit = AddCheck(layout, QStringLiteral("Always embed &copy of imported file"),
                                QStringLiteral("SaveOriginalEdit"));
    SmartFolderImportEdit = AddCheck(layout, QStringLiteral("S&mart folder import"),
                                     QStringLiteral("SmartFolderImportEdit"));
    SkipFilesFoldersImportEdit = AddCheck(layout, QStringLiteral("Do &not import folders ending with \"_files\""),
                                          QStringLiteral("SkipFilesFoldersImportEdit"));
    ImportHtmlTitleEdit = AddCheck(layout, QStringLiteral("Use &title instead of file name for imported web pages"),
                                   QStringLiteral("ImportHtmlTitleEdit"));
    ImportWordFilesEdit = AddCheck(layout, QStringLiteral("Import &Micosoft Word files as text"),
                                   QStringLiteral("ImportWordFilesEdit"));
    PreserveImportedDatesEdit =
        AddCheck(layout, QStringLiteral("Preserve source created and updated &dates for external imports"),
                 QStringLiteral("PreserveImportedDatesEdit"));
    layout->addStretch();
  }
  {  // Editing
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Editing"), QStringLiteral("EditorOptions")));
    RelativeLinksEdit = AddCheck(layout, QStringLiteral("Insert &relative links, when possible"),
                                 QStringLiteral("RelativeLinksEdit"));
    AutoIndentEdit = AddCheck(layout, QStringLiteral("Set first-&indent with tabs and backspaces"),
                              QStringLiteral("AutoIndentEdit"));
    auto* tabRow = new QHBoxLayout;
    EditorTabWidthEdit = MakeSpin(QStringLiteral("EditorTabWidthEdit"), 2, 8);
    auto* tabLabel = new QLabel(QStringLiteral("Editor &tab size:"));
    tabLabel->setBuddy(EditorTabWidthEdit);
    tabRow->addWidget(tabLabel);
    tabRow->addWidget(EditorTabWidthEdit);
    tabRow->addWidget(new QLabel(QStringLiteral("spaces")));
    tabRow->addStretch();
    layout->addLayout(tabRow);
    MarkdownShortcutsEdit = AddCheck(layout, QStringLiteral("Enable Mark&down-style shortcuts"),
                                     QStringLiteral("MarkdownShortcutsEdit"));
    EditorCreateChildNotesEdit = AddCheck(layout, QStringLiteral("@ command creates child notes when &possible"),
                                          QStringLiteral("EditorCreateChildNotesEdit"));
    auto* link = new QGroupBox(QStringLiteral("Include link to source when pasting from the Web to the:"));
    auto* linkLayout = new QVBoxLayout(link);
    IncludeLinkToSourceNoteListEdit = AddCheck(linkLayout, QStringLiteral("Note &list"),
                                               QStringLiteral("IncludeLinkToSourceNoteListEdit"));
    IncludeLinkToSourceNoteEditorEdit = AddCheck(linkLayout, QStringLiteral("Note &editor"),
                                                 QStringLiteral("IncludeLinkToSourceNoteEditorEdit"));
    layout->addWidget(link);
    CheckSpellingAsYouTypeEdit = AddCheck(layout, QStringLiteral("C&heck spelling as you type"),
                                          QStringLiteral("CheckSpellingAsYouTypeEdit"));
    ManageDictionaries2Button = MakeButton(QStringLiteral("&Manage Dictionaries.."),
                                           QStringLiteral("ManageDictionaries2Button"));
    QObject::connect(ManageDictionaries2Button, &QPushButton::clicked, this,
                     [this] { runCommand_(QStringLiteral("Application.Dictionaries")); });
    layout->addWidget(ManageDictionaries2Button, 0, Qt::AlignLeft);
    layout->addStretch();
  }
  {  // Reminders
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Reminders"), QStringLiteral("TasksOptions")));
    ShowReminderDialogEdit = AddCheck(layout, QStringLiteral("Show reminder &dialog"),
                                      QStringLiteral("ShowReminderDialogEdit"));
    PlayReminderSoundEdit = AddCheck(layout, QStringLiteral("Play reminder s&ound:"),
                                     QStringLiteral("PlayReminderSoundEdit"));
    auto* soundRow = new QHBoxLayout;
    ReminderSoundFileEdit = Named(new QLineEdit, QStringLiteral("ReminderSoundFileEdit"));
    ReminderSoundBrowseButton = MakeButton(QStringLiteral("&Browse.."), QStringLiteral("ReminderSoundBrowseButton"));
    soundRow->addWidget(ReminderSoundFileEdit);
    soundRow->addWidget(ReminderSoundBrowseButton);
    layout->addLayout(soundRow);
    QObject::connect(PlayReminderSoundEdit, &QCheckBox::toggled, this, [this] { UpdateEnabledStates(); });
    QObject::connect(ReminderSoundBrowseButton, &QPushButton::clicked, this,
                     [this] { ReminderSoundBrowseButtonClick(); });
    layout->addStretch();
  }
  {  // Attachments
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Attachments"), QStringLiteral("AttachmentOptions")));
    AutoOpenWebResoucesEdit = AddCheck(
        layout, QStringLiteral("&Automatically preview web pages and supported attachment file types"),
        QStringLiteral("AutoOpenWebResoucesEdit"));
    AutoOpenCodeFilesEdit = AddCheck(layout, QStringLiteral("Automatically preview source &code files"),
                                     QStringLiteral("AutoOpenCodeFilesEdit"));
    AutoRenderMarkdownEdit = AddCheck(layout, QStringLiteral("Automatically preview &Markdown files as HTML"),
                                      QStringLiteral("AutoRenderMarkdownEdit"));
    InternalViewFileExtensionsEdit = Named(new QLineEdit, QStringLiteral("InternalViewFileExtensionsEdit"));
    auto* label = new QLabel(QStringLiteral("&Preview files from the following file types:"));
    label->setBuddy(InternalViewFileExtensionsEdit);
    layout->addWidget(label);
    layout->addWidget(InternalViewFileExtensionsEdit);
    layout->addStretch();
  }
  {  // Send to Kestrin
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Send to Kestrin"), QStringLiteral("SendToAppOptions")));
    auto* clipper = new QGroupBox(QStringLiteral("Web Clipper options"));
    auto* clipperLayout = new QVBoxLayout(clipper);
    clipperLayout->addWidget(new QLabel(QStringLiteral("Select where Web Clipper should place your snippets:")));
    SendToThisSectionEdit = Named(new QRadioButton(QStringLiteral("New note in the &current section")),
                                  QStringLiteral("SendToThisSectionEdit"));
    SendToSectionEdit = Named(new QRadioButton(QStringLiteral("New note in &section:")),
                              QStringLiteral("SendToSectionEdit"));
    clipperLayout->addWidget(SendToThisSectionEdit);
    // The second radio button sits in a nested row, but a nested layout still gives its widgets
    // the group box as parent. The two buttons therefore stay mutually exclusive.
    auto* sectionRow = new QHBoxLayout;
    SendToSectionLocationEdit = Named(new QLineEdit, QStringLiteral("SendToSectionLocationEdit"));
    // The location is set from the section browser or from the options, not typed.
    SendToSectionLocationEdit->setReadOnly(true);
    SendToSectionBrowseButton = MakeButton(QStringLiteral("&Browse.."), QStringLiteral("SendToSectionBrowseButton"));
    sectionRow->addWidget(SendToSectionEdit);
    sectionRow->addWidget(SendToSectionLocationEdit, 1);
    sectionRow->addWidget(SendToSectionBrowseButton);
    clipperLayout->addLayout(sectionRow);
    layout->addWidget(clipper);
    QObject::connect(SendToSectionEdit, &QRadioButton::toggled, this, [this] { UpdateEnabledStates(); });
    QObject::connect(SendToSectionBrowseButton, &QPushButton::clicked, this,
                     [this] { SendToSectionBrowseButtonClick(); });
    SoundOnCaptureEdit = AddCheck(layout, QStringLiteral("&Play sound when capturing text from other applications"),
                                  QStringLiteral("SoundOnCaptureEdit"));
    layout->addStretch();
  }
  {  // Quick & Auto Paste
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Quick & Auto Paste"), QStringLiteral("AutoPasteOptions")));
    AutoPasteNewDocumentEdit = Named(new QRadioButton(QStringLiteral("Paste as a &new note")),
                                     QStringLiteral("AutoPasteNewDocumentEdit"));
    AutoPasteExistingDocumentEdit = Named(new QRadioButton(QStringLiteral("Paste in the &text editor")),
                                          QStringLiteral("AutoPasteExistingDocumentEdit"));
    AutoPasteAutomaticallyEdit =
        Named(new QRadioButton(QStringLiteral("Select &automatically (depending on which pane is active)")),
              QStringLiteral("AutoPasteAutomaticallyEdit"));
    for (QRadioButton* button : {AutoPasteNewDocumentEdit, AutoPasteExistingDocumentEdit, AutoPasteAutomaticallyEdit})
      layout->addWidget(button);
    AutoPasteSeparatorEdit = Named(new QPlainTextEdit, QStringLiteral("AutoPasteSeparatorEdit"));
    auto* label = new QLabel(QStringLiteral("Use the following &separator when pasting in the text editor:"));
    label->setBuddy(AutoPasteSeparatorEdit);
    layout->addWidget(label);
    layout->addWidget(AutoPasteSeparatorEdit);
  }
  {  // Customize Stateys
    auto* page = AddPage(QStringLiteral("Customize Stateys"), QStringLiteral("StatesOptions"));
    auto* layout = new QHBoxLayout(page);
    CustomizeStatesList = Named(new QListWidget, QStringLiteral("CustomizeStatesList"));
    // Dragging reorders the rows inside this list. The order matters, since StoreStates saves
    // names and state numbers in row order.
    CustomizeStatesList->setDragDropMode(QAbstractItemView::InternalMove);
    CustomizeStatesList->setDefaultDropAction(Qt::MoveAction);
    CustomizeStatesList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Installed on the list itself, not on its viewport, because the filter is after focus events
    // and the list is the widget that holds the focus.
    CustomizeStatesList->installEventFilter(this);
    layout->addWidget(CustomizeStatesList, 1);
    auto* side = new QVBoxLayout;
    StatesRenameButton = MakeButton(QStringLiteral("&Rename"), QStringLiteral("StatesRenameButton"));
    StatesIconButton = MakeButton(QStringLiteral("&Change Icon..."), QStringLiteral("StatesIconButton"));
    StateUpButton = MakeButton(QStringLiteral("Move &Up"), QStringLiteral("StateUpButton"));
    StateDownButton = MakeButton(QStringLiteral("Move &Down"), QStringLiteral("StateDownButton"));
    for (QPushButton* button : {StatesRenameButton, StatesIconButton, StateUpButton, StateDownButton})
      side->addWidget(button);
    side->addStretch();
    layout->addLayout(side);
    QObject::connect(StatesRenameButton, &QPushButton::clicked, this, [this] { StatesRenameButtonClick(); });
    QObject::connect(StatesIconButton, &QPushButton::clicked, this, [this] { StatesIconButtonClick(); });
    QObject::connect(StateUpButton, &QPushButton::clicked, this, [this] { StateUpButtonClick(); });
    QObject::connect(StateDownButton, &QPushButton::clicked, this, [this] { StateDownButtonClick(); });
    QObject::connect(CustomizeStatesList, &QListWidget::currentRowChanged, this, [this] { UpdateStateButtons(); });
    // A double click goes around the button, so the handler checks that the button is enabled
    // before acting in its place.
    QObject::connect(CustomizeStatesList, &QListWidget::itemDoubleClicked, this, [this] {
      if (StatesIconButton->isEnabled()) StatesIconButtonClick();
    });
    // After a drag a different row may be first or last, so Move Up and Move Down have to be
    // worked out again.
    QObject::connect(CustomizeStatesList->model(), &QAbstractItemModel::rowsMoved, this,
                     [this] { UpdateStateButtons(); });
  }
  {  // Updates & Privacy
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Updates & Privacy"), QStringLiteral("UpdatesOptions")));
    SendUsageStatsEdit = AddCheck(layout, QStringLiteral("Send anonymous &usage statistics"),
                                  QStringLiteral("SendUsageStatsEdit"));
    AutoCheckVersionsEdit = AddCheck(layout, QStringLiteral("Automatically check for new &versions of Kestrin"),
                                     QStringLiteral("AutoCheckVersionsEdit"));
    layout->addStretch();
  }
  {  // Advanced
    auto* layout = new QVBoxLayout(AddPage(QStringLiteral("Advanced"), QStringLiteral("AdvancedOptions")));
    auto* recentRow = new QHBoxLayout;
    RecentUsedFilesEdit = Named(new QCheckBox(QStringLiteral("Show &recently used notebooks list with:")),
                                QStringLiteral("RecentUsedFilesEdit"));
    RecentUsedFilesCountEdit = MakeSpin(QStringLiteral("RecentUsedFilesCountEdit"), 1, 16);
    recentRow->addWidget(RecentUsedFilesEdit);
    recentRow->addWidget(RecentUsedFilesCountEdit);
    recentRow->addWidget(new QLabel(QStringLiteral("&entries")));
    recentRow->addStretch();
    layout->addLayout(recentRow);
    QObject::connect(RecentUsedFilesEdit, &QCheckBox::toggled, this, [this] { UpdateEnabledStates(); });
    auto* form = new QFormLayout;
    DefaultPerspectiveTypeEdit = Named(new QComboBox, QStringLiteral("DefaultPerspectiveTypeEdit"));
    // The index is what gets stored: 0 for Always Ask, 1 for Tree, 2 for List. Inserting an entry
    // in the middle would change the meaning of settings already saved.
    DefaultPerspectiveTypeEdit->addItems({QStringLiteral("Always Ask"), QStringLiteral("Tree"), QStringLiteral("List")});
    form->addRow(QStringLiteral("Default perspective &type for new sections:"), DefaultPerspectiveTypeEdit);
    SearchMarkColorEdit = Named(new QToolButton, QStringLiteral("SearchMarkColorEdit"));
    SearchMarkColorEdit->setPopupMode(QToolButton::InstantPopup);
    // For the Alt+Down key handled in eventFilter.
    SearchMarkColorEdit->installEventFilter(this);
    searchMarkMenu_ = new QMenu(SearchMarkColorEdit);
    QAction* automatic = searchMarkMenu_->addAction(LoadResString(Reconst::DefaultColorCaption));
    automatic->setCheckable(true);
    // The automatic entry carries its color value like the gallery entries do, so choosing it
    // needs no special case and ShowSearchMarkColor can check it by the same comparison.
    automatic->setData(kDefaultSearchMarkColor);
    for (uint32_t rgb : kGalleryColors) {
      // The table values read as red, green, blue: 0xFF0000 is red and 0x0000FF is blue. They go
      // through QColor so that the entry data holds the value in the form used by Color, which is
      // what gets compared and stored.
      const Color color = Color::FromQColor(QColor::fromRgb(static_cast<QRgb>(rgb)));
      QAction* entry = searchMarkMenu_->addAction(QIcon(Swatch(color)), QString());
      entry->setCheckable(true);
      entry->setData(color.Value());
    }
    // One handler on the menu serves its entries, and the color comes from the data of the entry
    // that was triggered.
    QObject::connect(searchMarkMenu_, &QMenu::triggered, this, [this](QAction* action) {
      ChooseSearchMarkColor(Color(action->data().toUInt()));
    });
    SearchMarkColorEdit->setMenu(searchMarkMenu_);
    form->addRow(QStringLiteral("Mark search results with this color:"), SearchMarkColorEdit);
    layout->addLayout(form);
    auto* compatibility = new QGroupBox(QStringLiteral("Compatibility"));
    auto* compatibilityLayout = new QVBoxLayout(compatibility);
    LegacyOptionsList = Named(new QListWidget, QStringLiteral("LegacyOptionsList"));
    for (const LegacyItem& item : kLegacyItems) {
      auto* row = new QListWidgetItem(QString::fromLatin1(item.text), LegacyOptionsList);
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      // QListWidget draws a check box for a row once a check state has been set, so this line
      // makes the box appear; Load sets the real state.
      row->setCheckState(Qt::Unchecked);
    }
    compatibilityLayout->addWidget(LegacyOptionsList);
    layout->addWidget(compatibility, 1);
  }
}

// Stands apart from Load and Store because the flag does not live in the options. RunOptionsDialog
// sets it from the updater before exec and reads it afterwards, and Load leaves this box alone so
// that the value survives the showing of the window.
void TOptionsDialog::SetAutoCheckVersions(bool check) { AutoCheckVersionsEdit->setChecked(check); }

bool TOptionsDialog::GetAutoCheckVersions() const { return AutoCheckVersionsEdit->isChecked(); }

// Still valid after the dialog has closed, since the list keeps its current row until the object
// is destroyed.
int TOptionsDialog::GetSelectedPage() const { return OptionsList->currentRow(); }

// Loading at this point, rather than in the constructor, means that state images handed over after
// construction are in place when LoadStates sets the icons. Load runs before the base handler, so
// the widgets are filled when the window appears.
void TOptionsDialog::showEvent(QShowEvent* event) {
  Load();
  // StoreHotkeys sets this flag when OK finds a changed key, so it has to start out false for the
  // new session.
  hotkeysChanged_ = false;
  // A page number from outside the range is pulled to the nearest page; -1, for example, opens
  // page 0.
  const int page = std::clamp(firstPage_, 0, kOptionsPageCount - 1);
  OptionsList->setCurrentRow(page);
  // The list emits currentRowChanged only if the row really changes. Setting the stack directly as
  // well covers the case where the wanted row was current already.
  Pages->setCurrentIndex(page);
  BaseDialog::showEvent(event);
}

// The common exit for OK, Cancel and closing the window. Store runs before the base class hides
// the dialog and ends exec, so the caller finds the new settings in the options as soon as exec
// returns.
void TOptionsDialog::done(int result) {
  if (result == QDialog::Accepted) Store();
  BaseDialog::done(result);
}

// Copies the options into the widgets and working copies, page by page. It is the mirror of Store:
// a setting added to one has to be added to the other, or OK would overwrite it with whatever the
// widget happens to show or fail to save the edit.
void TOptionsDialog::Load() {
  // General
  const QColor themeText = GetSkinContentTextColor().ToQColor();
  for (QRadioButton* button : {AutoThemeRadioButton, LightThemeRadioButton, DarkThemeRadioButton}) {
    // Starts from the palette the button already has, so that just the text color changes and the
    // other roles stay.
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, themeText);
    button->setPalette(palette);
  }
  if (options_.uiThemeMode == kSystemMode)
    AutoThemeRadioButton->setChecked(true);
  else if (options_.uiThemeMode == kDarkMode)
    DarkThemeRadioButton->setChecked(true);
  else
    LightThemeRadioButton->setChecked(true);
  MinimizeOnCloseEdit->setChecked(options_.GetMinimizeOnClose());
  AskBeforeClosingMultipleNotebooksEdit->setChecked(options_.askBeforeClosingMultipleNotebooks);
  RunOnStartupEdit->setChecked(options_.runOnStartup);
  UserNameEdit->setText(options_.userName);
  // Display
  treePaneFont_ = BuildTreePaneCharacterFormatting(options_.GetTreePaneFormatting());
  // Fonts and colors are edited on copies, because widgets cannot hold them in full. The choosers
  // change the copies, and Store hands them back to the options.
  editorPaneFont_ = BuildNoteEditorCharacterFormatting(options_.GetNoteEditorFormatting());
  treePaneColor_ = options_.treePaneColor;
  editorPaneColor_ = options_.GetEditorPaneColor();
  ShowPanelFont(TreePanePanel, *treePaneFont_);
  ShowPanelFont(EditorPanePanel, *editorPaneFont_);
  ShowPanelColor(TreePanePanel, treePaneColor_);
  ShowPanelColor(EditorPanePanel, editorPaneColor_);
  ShowTreeLinesEdit->setChecked(options_.GetShowTreeLines());
  ShowTreeGridEdit->setChecked(options_.GetShowTreeGrid());
  ShowTreeHintsEdit->setChecked(options_.showTreeHints);
  SearchFieldWidthEdit->setValue(options_.searchFieldWidth.Value());
  MaxFormHeightInRowsEdit->setValue(options_.GetMaxFormHeightInRows());
  UpdateSearchPreview();
  // Save & Backup
  for (int kind = 0; kind < kFileLocationKindCount; ++kind) {
    QTreeWidgetItem* row = LocationsEdit->topLevelItem(kind);
    const QString location = options_.GetFileLocation(kind);
    // At first the text and the stored value are the same. They part ways when the user picks a
    // section as location: then the text shows its title and the data keeps the link.
    row->setText(1, location);
    row->setData(1, kValueRole, location);
  }
  LocationsEdit->setCurrentItem(LocationsEdit->topLevelItem(0));
  AutoCompactEdit->setChecked(options_.autoCompact);
  AutoCompactSizeEdit->setValue(options_.autoCompactThresholdInMb);
  DoBackupsEdit->setChecked(options_.GetDoBackups());
  int interval = BackupIntervalEdit->findData(options_.backupIntervalInMins);
  // An interval that is not in the list falls back to a day. A stored 45, for instance, is not
  // found, gives -1, and the box shows the 1440 entry; pressing OK then saves 1440.
  if (interval < 0) interval = BackupIntervalEdit->findData(kDefaultBackupInterval);
  BackupIntervalEdit->setCurrentIndex(interval);
  NumberOfBackupsEdit->setValue(options_.numberOfBackups);
  LoadHotkeys();
  // Import
  AutoAssignStateEdit->setChecked(options_.autoAssignState);
  ImportFileExtensionEdit->setChecked(options_.importFileExtension);
  SaveOriginalEdit->setChecked(options_.saveOriginal);
  SmartFolderImportEdit->setChecked(options_.smartFolderImport);
  SkipFilesFoldersImportEdit->setChecked(options_.skipFilesFoldersImport);
  ImportHtmlTitleEdit->setChecked(options_.importHtmlTitle);
  ImportWordFilesEdit->setChecked(options_.importWordFiles);
  PreserveImportedDatesEdit->setChecked(options_.preserveImportedDates);
  // Editing
  RelativeLinksEdit->setChecked(options_.relativeLinks);
  AutoIndentEdit->setChecked(options_.GetAutoIndent());
  EditorTabWidthEdit->setValue(options_.GetEditorTabWidth());
  MarkdownShortcutsEdit->setChecked(options_.GetMarkdownShortcuts());
  EditorCreateChildNotesEdit->setChecked(options_.GetEditorCreateChildNotes());
  IncludeLinkToSourceNoteListEdit->setChecked(options_.includeLinkToSource);
  IncludeLinkToSourceNoteEditorEdit->setChecked(options_.includeLinkToSourceNoteEditor);
  CheckSpellingAsYouTypeEdit->setChecked(options_.GetLiveSpelling());
  // Reminders
  ShowReminderDialogEdit->setChecked(options_.reminderShowDialog);
  PlayReminderSoundEdit->setChecked(options_.reminderPlaySound);
  // Shows a bare file name for sounds in the standard folder; Store puts the folder back.
  ReminderSoundFileEdit->setText(ShowSoundFile(options_.reminderSoundFileName));
  // Attachments
  AutoOpenWebResoucesEdit->setChecked(options_.autoOpenResource);
  AutoOpenCodeFilesEdit->setChecked(options_.autoOpenCodeFiles);
  AutoRenderMarkdownEdit->setChecked(options_.autoRenderMarkdown);
  InternalViewFileExtensionsEdit->setText(options_.internalViewFileExtensions);
  // Send to Kestrin
  (options_.sendToAppDestination != 0 ? SendToThisSectionEdit : SendToSectionEdit)->setChecked(true);
  SendToSectionLocationEdit->setText(options_.sendToAppFileLocation);
  SoundOnCaptureEdit->setChecked(options_.soundOnCapture);
  // Quick & Auto Paste
  switch (options_.autoPasteDestination) {
    // 1 and 2 name a fixed target, and other values, 0 included, mean the automatic choice. Store
    // writes 0 for it.
    case 1: AutoPasteNewDocumentEdit->setChecked(true); break;
    case 2: AutoPasteExistingDocumentEdit->setChecked(true); break;
    default: AutoPasteAutomaticallyEdit->setChecked(true); break;
  }
  // The stored separator ends with a line break. Going through MemoLines removes that one, so the
  // editor does not show an extra empty line at the end.
  AutoPasteSeparatorEdit->setPlainText(MemoLines(options_.autoPasteSeparator).join(u'\n'));
  LoadStates();
  // Updates & Privacy
  SendUsageStatsEdit->setChecked(options_.sendUsageStats);
  // Advanced
  RecentUsedFilesEdit->setChecked(options_.showRecentFiles);
  RecentUsedFilesCountEdit->setValue(options_.GetRecentFilesCount());
  SetComboItemIndexSafe(DefaultPerspectiveTypeEdit, options_.newSectionType);
  // Kept in a member because the button shows the color merely as an icon and has no value to read
  // back.
  searchMarkColor_ = options_.GetSearchMarkColor();
  ShowSearchMarkColor();
  for (int i = 0; i < static_cast<int>(std::size(kLegacyItems)); ++i)
    LegacyOptionsList->item(i)->setCheckState(kLegacyItems[i].get(options_) ? Qt::Checked : Qt::Unchecked);
  // The toggled signals do not cover this: a check box that already had the loaded state emits
  // nothing. The explicit call brings the dependent widgets in line in either case.
  UpdateEnabledStates();
}

// Writes the widgets and working copies into the options object in memory; saving to disk is left
// to RunOptionsDialog. It relies on Load having run, since it overwrites the settings whether or
// not the user touched them.
void TOptionsDialog::Store() {
  // General
  options_.uiThemeMode = AutoThemeRadioButton->isChecked()   ? kSystemMode
                         : DarkThemeRadioButton->isChecked() ? kDarkMode
                                                             : kLightMode;
  options_.SetMinimizeOnClose(MinimizeOnCloseEdit->isChecked());
  options_.askBeforeClosingMultipleNotebooks = AskBeforeClosingMultipleNotebooksEdit->isChecked();
  options_.runOnStartup = RunOnStartupEdit->isChecked();
  // An empty or blank name is replaced by the login name, so clearing the field is the way to get
  // back to it.
  options_.userName = IsBlank(UserNameEdit->text()) ? GetUserLoginName() : UserNameEdit->text();
  // Display
  options_.SetTreePaneFormatting(*treePaneFont_);
  options_.treePaneColor = treePaneColor_;
  options_.SetNoteEditorFormatting(*editorPaneFont_);
  options_.SetEditorPaneColor(editorPaneColor_);
  options_.SetShowTreeLines(ShowTreeLinesEdit->isChecked());
  options_.SetShowTreeGrid(ShowTreeGridEdit->isChecked());
  options_.showTreeHints = ShowTreeHintsEdit->isChecked();
  // Stores the value from the spin box, not the limited width of the preview: 640 is saved as 640
  // though the sample stops at 300.
  options_.searchFieldWidth = DIP(SearchFieldWidthEdit->value());
  options_.SetMaxFormHeightInRows(MaxFormHeightInRowsEdit->value());
  // Save & Backup
  for (int kind = 0; kind < kFileLocationKindCount; ++kind)
    options_.SetFileLocation(kind, LocationsEdit->topLevelItem(kind)->data(1, kValueRole).toString());
  options_.autoCompact = AutoCompactEdit->isChecked();
  options_.autoCompactThresholdInMb = AutoCompactSizeEdit->value();
  options_.SetDoBackups(DoBackupsEdit->isChecked());
  // Reads the minutes from the item data. Load has left a valid entry selected, so there is data
  // to read.
  options_.backupIntervalInMins = BackupIntervalEdit->currentData().toInt();
  options_.numberOfBackups = NumberOfBackupsEdit->value();
  StoreHotkeys();
  // Import
  options_.autoAssignState = AutoAssignStateEdit->isChecked();
  options_.importFileExtension = ImportFileExtensionEdit->isChecked();
  options_.saveOriginal = SaveOriginalEdit->isChecked();
  options_.smartFolderImport = SmartFolderImportEdit->isChecked();
  options_.skipFilesFoldersImport = SkipFilesFoldersImportEdit->isChecked();
  options_.importHtmlTitle = ImportHtmlTitleEdit->isChecked();
  options_.importWordFiles = ImportWordFilesEdit->isChecked();
  options_.preserveImportedDates = PreserveImportedDatesEdit->isChecked();
  // Editing
  options_.relativeLinks = RelativeLinksEdit->isChecked();
  options_.SetAutoIndent(AutoIndentEdit->isChecked());
  options_.SetEditorTabWidth(EditorTabWidthEdit->value());
  options_.SetMarkdownShortcuts(MarkdownShortcutsEdit->isChecked());
  options_.SetEditorCreateChildNotes(EditorCreateChildNotesEdit->isChecked());
  options_.includeLinkToSource = IncludeLinkToSourceNoteListEdit->isChecked();
  options_.includeLinkToSourceNoteEditor = IncludeLinkToSourceNoteEditorEdit->isChecked();
  options_.SetLiveSpelling(CheckSpellingAsYouTypeEdit->isChecked());
  // Reminders
  options_.reminderShowDialog = ShowReminderDialogEdit->isChecked();
  options_.reminderPlaySound = PlayReminderSoundEdit->isChecked();
  const QString sound = ReminderSoundFileEdit->text();
  // Undoes ShowSoundFile. With the sounds folder at /x/sounds, the text "ding.wav" is stored as
  // "/x/sounds/ding.wav", while "/y/ding.wav" already has a folder part and is stored unchanged.
  options_.reminderSoundFileName = FolderPart(sound).isEmpty() ? WithSlash(GetSoundsFolder()) + sound : sound;
  // Attachments
  options_.autoOpenResource = AutoOpenWebResoucesEdit->isChecked();
  options_.autoOpenCodeFiles = AutoOpenCodeFilesEdit->isChecked();
  options_.autoRenderMarkdown = AutoRenderMarkdownEdit->isChecked();
  options_.internalViewFileExtensions = InternalViewFileExtensionsEdit->text();
  // Send to Kestrin
  options_.sendToAppDestination = SendToSectionEdit->isChecked() ? 0 : 1;
  options_.sendToAppFileLocation = SendToSectionLocationEdit->text();
  options_.soundOnCapture = SoundOnCaptureEdit->isChecked();
  // Quick & Auto Paste
  options_.autoPasteDestination = AutoPasteNewDocumentEdit->isChecked()        ? 1
                                  : AutoPasteExistingDocumentEdit->isChecked() ? 2
                                                                               : 0;
  QString separator;
  // Ends each line, the last one included, with a break: "a" and "b" become "a\nb\n". If the
  // editor is empty there are no lines, and the separator stays empty. MemoLines has dropped one
  // final break before, so repeated loading and storing does not make the text grow.
  for (const QString& line : MemoLines(AutoPasteSeparatorEdit->toPlainText())) separator += line + u'\n';
  options_.autoPasteSeparator = separator;
  StoreStates();
  // Updates & Privacy
  options_.sendUsageStats = SendUsageStatsEdit->isChecked();
  // Advanced
  options_.showRecentFiles = RecentUsedFilesEdit->isChecked();
  options_.SetRecentFilesCount(RecentUsedFilesCountEdit->value());
  options_.newSectionType = DefaultPerspectiveTypeEdit->currentIndex();
  options_.SetSearchMarkColor(searchMarkColor_);
  for (int i = 0; i < static_cast<int>(std::size(kLegacyItems)); ++i)
    kLegacyItems[i].set(options_, LegacyOptionsList->item(i)->checkState() == Qt::Checked);
}

// Derives the enabled state of dependent widgets from the boxes and radio buttons that control
// them. It reads current widget states and keeps nothing of its own, so it can be called at any
// time once the pages exist. Disabled widgets keep their values, and Store saves those too.
void TOptionsDialog::UpdateEnabledStates() {
  const bool backups = DoBackupsEdit->isChecked();
  // The element type is spelled out because the list mixes pointers to different widget classes,
  // from which no common type could be deduced.
  for (QWidget* widget : std::initializer_list<QWidget*>{BackupIntervalEdit, NumberOfBackupsLabel, NumberOfBackupsEdit})
    widget->setEnabled(backups);
  const bool sound = PlayReminderSoundEdit->isChecked();
  ReminderSoundFileEdit->setEnabled(sound);
  ReminderSoundBrowseButton->setEnabled(sound);
  SendToSectionBrowseButton->setEnabled(SendToSectionEdit->isChecked());
  RecentUsedFilesCountEdit->setEnabled(RecentUsedFilesEdit->isChecked());
}

void TOptionsDialog::UpdateSearchPreview() {
  // Lets the method be called before the Display page has been built.
  if (SearchFieldWidthEdit == nullptr) return;
  // Limits the sample so that it fits on the page: a setting of 1800 is previewed as 300, and 250
  // as 250. The spin box keeps the full value.
  const int width = std::clamp(SearchFieldWidthEdit->value(), kSearchPreviewMin, kSearchPreviewMax);
  SearchPreviewEdit->setFixedWidth(DipToSize(DIP(width)));
}

// Shows font and text color on the sample panel. The background is left as it is, since the
// palette is copied and just one role is replaced; the calls for font and background can therefore
// come in either order.
void TOptionsDialog::ShowPanelFont(QLabel* panel, const KestrinCore::CharacterFormatting& formatting) {
  const QFont font = ToFont(formatting, panel->font());
  panel->setFont(font);
  QPalette palette = panel->palette();
  // Formatting without a color, or with the "none" color, falls back to the normal window text
  // color, so the sample has a real color to paint with.
  const Color text = formatting.HasColor() ? FromCoreColor(formatting.GetColor()) : Color(Color::kNone);
  palette.setColor(QPalette::WindowText,
                   text.IsNone() ? Color(Color::kWindowText).ToQColor() : text.ToQColor());
  panel->setPalette(palette);
}

void TOptionsDialog::ShowPanelColor(QLabel* panel, Color color) {
  QPalette palette = panel->palette();
  const QColor shown = color.IsNone() ? Color(Color::kWindow).ToQColor() : color.ToQColor();
  // If the conversion yields no valid color, the palette's own Base color is used instead, so the
  // panel does not end up with an invalid brush color.
  palette.setColor(QPalette::Window, shown.isValid() ? shown : palette.color(QPalette::Base));
  panel->setPalette(palette);
}

// Shared by both font buttons. The chooser works from the current copy and returns a new object,
// which takes the place of the old one if it differs. The options themselves stay untouched until
// Store, so Cancel in the main dialog still discards the font.
void TOptionsDialog::ChooseFont(FormattingPtr& workingCopy, QLabel* panel) {
  FormattingPtr result;
  if (!choosers_.ChooseCharacterFormatting(this, *workingCopy, Color(Color::kWindowText), result) || !result)
    return;
  if (result->Equals(*workingCopy)) return;
  // Ownership moves into the member and the previous formatting is released. result is empty
  // afterwards, so the next line has to read the working copy.
  workingCopy = std::move(result);
  ShowPanelFont(panel, *workingCopy);
}

// color is a reference to the member that belongs to the panel, so an accepted choice updates the
// working copy and the sample together. The chooser writes to a separate variable, and a cancelled
// choice leaves the member alone.
void TOptionsDialog::ChoosePanelColor(QLabel* panel, Color& color) {
  Color chosen = color;
  if (!choosers_.ChooseColor(this, color, chosen)) return;
  color = chosen;
  ShowPanelColor(panel, color);
}

void TOptionsDialog::TreePaneFontButtonClick() { ChooseFont(treePaneFont_, TreePanePanel); }
void TOptionsDialog::EditorPaneFontButtonClick() { ChooseFont(editorPaneFont_, EditorPanePanel); }
void TOptionsDialog::TreePaneBackgroundButtonClick() { ChoosePanelColor(TreePanePanel, treePaneColor_); }
void TOptionsDialog::EditorPaneBackgroundButtonClick() { ChoosePanelColor(EditorPanePanel, editorPaneColor_); }

// Serves the button and a double click on the list. The kind of the old value decides which picker
// opens: an app link leads to the section browser, and other text to the folder chooser. A row
// therefore keeps its kind, link or folder, through this method.
void TOptionsDialog::ModifyButtonClick() {
  QTreeWidgetItem* row = LocationsEdit->currentItem();
  if (row == nullptr) return;
  const QString old = row->data(1, kValueRole).toString();
  QString value;
  QString display;
  if (LooksLikeAppLink(*ToCoreString(old))) {
    // Without a browser callback the choice stays empty, and the test for an empty value below
    // ends the method with the row unchanged.
    const SectionChoice choice = browseSection_ ? browseSection_() : SectionChoice();
    value = choice.link;
    // Both placeholders are filled by one call to arg, so a title that itself contains "%2" is not
    // expanded a second time.
    display = QStringLiteral("\"%1\" (%2)").arg(choice.title, choice.notebookFileName);
  } else {
    QString folder;
    // The old value may be relative, because a portable run stores it that way, so it is resolved
    // against the program folder before it serves as the starting point.
    const QString start = ResolveAgainstFolder(GetProgramFolder(), old);
    if (!choosers_.ChooseFolder(this, LoadResString(Reconst::FolderDialogCaption), start, folder)) return;
    // A portable run stores the path relative to the program folder, so that both can be moved
    // together. With the program in /opt/app, the folder /opt/app/data becomes "data" and
    // /opt/notes becomes "../notes".
    value = IsPortable() ? QDir(GetProgramFolder()).relativeFilePath(folder) : folder;
    display = value;
  }
  if (value.isEmpty()) return;
  row->setText(1, display);
  row->setData(1, kValueRole, value);
  // The message appears for the notebooks row alone, and not when the new value differs from the
  // old one merely in upper and lower case.
  if (LocationsEdit->indexOfTopLevelItem(row) == kNotebooksLocation &&
      value.compare(old, Qt::CaseInsensitive) != 0)
    choosers_.ShowMessage(this, LoadResString(Reconst::NotebooksLocationChangedMessage));
}

// The text in column 2 becomes the working copy of the hotkeys. Later changes are made to that
// text, and StoreHotkeys turns it back into keys.
void TOptionsDialog::LoadHotkeys() {
  for (int i = 0; i < kGlobalHotkeyCount; ++i)
    GlobalHotkeysList->topLevelItem(i)->setText(2, HotkeyText(options_.*kHotkeyRows[i].setting));
  GlobalHotkeysList->setCurrentItem(GlobalHotkeysList->topLevelItem(0));
}

// Lets the user pick a key for the current row and takes the same key away from the other rows.
// Just the list changes here; the settings follow in StoreHotkeys when the dialog is accepted.
void TOptionsDialog::ChangeHotkeyButtonClick() {
  QTreeWidgetItem* row = GlobalHotkeysList->currentItem();
  if (row == nullptr) return;
  ShortCut chosen;
  // Passes the candidate key to the shortcut manager, so the chooser can report conflicts without
  // knowing the manager itself.
  const ShortcutCheck check = [this](ShortCut key) { return shortcuts_.CheckShortcut(key); };
  if (!choosers_.ChooseShortcut(this, u'\'' + row->text(0) + u'\'', ParseShortcutText(row->text(2)), check, chosen))
    return;
  const QString text = HotkeyText(chosen);
  // A key may belong to one command at a time. If New Note has Ctrl+Alt+N and the user gives that
  // key to Toggle AutoPaste, New Note drops to the "none" caption. When the user chooses no key,
  // the rows that match show that caption already, so nothing is lost.
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    QTreeWidgetItem* other = GlobalHotkeysList->topLevelItem(i);
    if (other->text(2).compare(text, Qt::CaseInsensitive) == 0) other->setText(2, NoneCaption());
  }
  // Has to come after the loop: the loop also visits this row, and would clear the new text if it
  // were already set.
  row->setText(2, text);
}

// Parses the texts back into keys and writes those that differ. It runs as part of Store, before
// the caller asks HotkeysChanged.
void TOptionsDialog::StoreHotkeys() {
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    const ShortCut value = ParseShortcutText(GlobalHotkeysList->topLevelItem(i)->text(2));
    ShortCut& setting = options_.*kHotkeyRows[i].setting;
    // Unchanged keys are skipped, so hotkeysChanged_ stays false when nothing was edited and the
    // caller does not register the system hotkeys again.
    if (value == setting) continue;
    // setting is a reference to the option and still holds the old key here. Removing it has to
    // happen before the assignment, after which the old key would be gone.
    shortcuts_.RemoveShortcut(setting);
    setting = value;
    hotkeysChanged_ = true;
  }
}

// Shortens a path to its file name if the file lies directly in the sounds folder. A file in a
// subfolder keeps its full path, because its folder part is not equal to the sounds folder. Store
// does the reverse.
QString TOptionsDialog::ShowSoundFile(const QString& fileName) const {
  if (FolderPart(fileName) == WithSlash(GetSoundsFolder())) return QFileInfo(fileName).fileName();
  return fileName;
}

void TOptionsDialog::ReminderSoundBrowseButtonClick() {
  // Starts in the folder used last during this run. Before the first choice it takes the folder of
  // the stored sound, not of text just typed into the field.
  QString start = LastSoundFolder();
  if (start.isEmpty()) start = FolderPart(options_.reminderSoundFileName);
  QString chosen;
  if (!choosers_.ChooseFile(this, LoadResString(Reconst::SoundFileFilter), start, chosen)) return;
  ReminderSoundFileEdit->setText(ShowSoundFile(chosen));
  // Remembered as soon as a file is chosen, even if the dialog is cancelled later.
  LastSoundFolder() = FolderPart(chosen);
}

void TOptionsDialog::SendToSectionBrowseButtonClick() {
  if (!browseSection_) return;
  const SectionChoice choice = browseSection_();
  // An empty link means that no section was chosen, and the location shown so far stays.
  if (!choice.link.isEmpty()) SendToSectionLocationEdit->setText(choice.link);
}

void TOptionsDialog::LoadStates() {
  // Starts from an empty list, so loading again does not append a second set of rows.
  CustomizeStatesList->clear();
  for (int i = 0; i < kStateSlotCount; ++i) {
    // value(i) returns an empty string past the end of the list, so short or empty settings still
    // give kStateSlotCount rows, the missing ones with empty names.
    auto* row = new QListWidgetItem(options_.stateNames.value(i), CustomizeStatesList);
    // Rows can be dragged and renamed. Clearing the drop flag means that a row cannot be dropped
    // onto another one, which would replace it; a drop lands between rows and just changes the
    // order.
    row->setFlags((row->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
    bool ok = false;
    const int state = options_.stateIndices.value(i).trimmed().toInt(&ok);
    // Text that is not a number falls back to state 0: " 7 " is trimmed and gives 7, while "x" or
    // a missing entry gives 0.
    SetStateRowImage(i, ok ? state : 0);
  }
  UpdateStateButtons();
}

// Stores the state number with the row and shows its picture. The number is set even if there are
// no images, because StoreStates needs it regardless.
void TOptionsDialog::SetStateRowImage(int row, int state) {
  QListWidgetItem* item = CustomizeStatesList->item(row);
  item->setData(kStateRole, state);
  // In this image list the state pictures come after kTreePictureCount others, hence the offset.
  // The role data holds the number without it, and that is the number that is saved.
  if (stateImages_ != nullptr) item->setIcon(QIcon(stateImages_->GetImage(state + kTreePictureCount)));
}

// Writes two parallel lists in the present row order: entry i of one belongs to entry i of the
// other. Both are built in the same loop so that they keep the same length.
void TOptionsDialog::StoreStates() {
  QStringList names;
  QStringList indices;
  for (int i = 0; i < CustomizeStatesList->count(); ++i) {
    names << CustomizeStatesList->item(i)->text();
    indices << QString::number(CustomizeStatesList->item(i)->data(kStateRole).toInt());
  }
  options_.stateNames = names;
  options_.stateIndices = indices;
}

// Follows the current row: without one the four buttons are off, the first row cannot go up and
// the last cannot go down. With three rows and row 2 current, Move Up is on and Move Down is off.
void TOptionsDialog::UpdateStateButtons() {
  const int row = CustomizeStatesList->currentRow();
  const bool focused = row >= 0;
  StatesRenameButton->setEnabled(focused);
  StatesIconButton->setEnabled(focused);
  StateUpButton->setEnabled(focused && row > 0);
  StateDownButton->setEnabled(focused && row < CustomizeStatesList->count() - 1);
}

// Callers have to check that both positions exist. The target is counted after the row has been
// taken out: for rows A, B, C, moving 1 to 2 takes B, leaves A and C, and inserts B at 2, giving
// A, C, B.
void TOptionsDialog::MoveStateRow(int from, int to) {
  // takeItem hands the item to the caller, and insertItem gives it back to the list. Name, icon
  // and state number stay on the item, so nothing has to be copied.
  QListWidgetItem* item = CustomizeStatesList->takeItem(from);
  CustomizeStatesList->insertItem(to, item);
  CustomizeStatesList->setCurrentRow(to);
  // The buttons depend on the row count, which is one lower while the item is out, so they are
  // worked out again now that the list is whole.
  UpdateStateButtons();
}

void TOptionsDialog::StatesRenameButtonClick() {
  QListWidgetItem* item = CustomizeStatesList->currentItem();
  if (item == nullptr) return;
  // Clicking the button moved the focus away from the list. Giving it back lets the editor open in
  // a focused list, and the FocusIn event also makes eventFilter take the default role from OK.
  CustomizeStatesList->setFocus();
  CustomizeStatesList->editItem(item);
}

void TOptionsDialog::StatesIconButtonClick() {
  QListWidgetItem* item = CustomizeStatesList->currentItem();
  // Without the original images there is nothing to choose from, so the click has no effect.
  if (item == nullptr || originalStateImages_ == nullptr) return;
  int state = item->data(kStateRole).toInt();
  // The chooser gets the present state as its starting choice and writes the new one into the same
  // variable. It is used just when the choice was confirmed.
  if (!choosers_.ChooseStateImage(this, *originalStateImages_, state, state)) return;
  SetStateRowImage(CustomizeStatesList->row(item), state);
}

void TOptionsDialog::StateUpButtonClick() {
  const int row = CustomizeStatesList->currentRow();
  if (row > 0) MoveStateRow(row, row - 1);
}

void TOptionsDialog::StateDownButtonClick() {
  const int row = CustomizeStatesList->currentRow();
  if (row >= 0 && row < CustomizeStatesList->count() - 1) MoveStateRow(row, row + 1);
}

// Changes the working copy and the display; Store passes the color to the options.
void TOptionsDialog::ChooseSearchMarkColor(Color color) {
  searchMarkColor_ = color;
  ShowSearchMarkColor();
}

void TOptionsDialog::ShowSearchMarkColor() {
  SearchMarkColorEdit->setIcon(QIcon(Swatch(searchMarkColor_)));
  // A click on a checkable entry flips its mark before this runs, so the marks are set anew from
  // the color; clicking the marked entry again leaves it marked. A color that is not in the menu
  // leaves no entry checked. setChecked does not emit triggered, so this does not call back into
  // ChooseSearchMarkColor.
  for (QAction* entry : searchMarkMenu_->actions()) entry->setChecked(entry->data().toUInt() == searchMarkColor_.Value());
}

// Gathers the special mouse, key and focus handling of several widgets. Returning true stops the
// event; the other paths go to the base class, so the widget still gets its normal treatment.
bool TOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (!built_) return BaseDialog::eventFilter(watched, event);
  if (watched == OptionsList->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A press below the last page selects the last page.
    const auto* press = static_cast<QMouseEvent*>(event);
    if (OptionsList->itemAt(press->position().toPoint()) == nullptr && OptionsList->count() > 0) {
      const QRect last = OptionsList->visualItemRect(OptionsList->item(OptionsList->count() - 1));
      // itemAt also finds nothing beside or between rows, so the vertical position is checked to
      // be sure that the press was below the last one.
      if (press->position().y() > last.bottom()) OptionsList->setCurrentRow(OptionsList->count() - 1);
    }
  } else if (watched == LocationsEdit->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The focused row stays selected: a press on empty space selects nothing else.
    const auto* press = static_cast<QMouseEvent*>(event);
    // Swallowing the press keeps the view from clearing its selection, and ModifyButtonClick still
    // has a current row to work on.
    if (LocationsEdit->itemAt(press->position().toPoint()) == nullptr) return true;
  } else if (watched == TreePanePanel && event->type() == QEvent::MouseButtonDblClick) {
    TreePaneFontButtonClick();
    return true;
  } else if (watched == SearchMarkColorEdit && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier)) {
      // Opens the color menu with Alt+Down, the usual key for opening a combo box.
      SearchMarkColorEdit->showMenu();
      return true;
    }
  } else if (watched == CustomizeStatesList) {
    // Enter ends an edit in the list instead of closing the dialog.
    if (event->type() == QEvent::FocusIn) OkButton->setDefault(false);
    if (event->type() == QEvent::FocusOut) OkButton->setDefault(true);
  }
  return BaseDialog::eventFilter(watched, event);
}

// Runs the dialog once and applies what follows from OK. The images, first page and update flag
// have to be set before exec, because showing the window reads them or displays them. After a
// cancel the result keeps its default values apart from accepted.
OptionsDialogResult RunOptionsDialog(const OptionsDialogRun& run) {
  OptionsDialogResult result;
  Options* options = GetOptions();
  if (options == nullptr) return result;
  // Owns the default choosers when the caller supplies none. It is declared before the dialog,
  // which keeps a reference to them, so it is destroyed after it.
  std::unique_ptr<OptionsChoosers> desktopChoosers;
  OptionsChoosers* choosers = run.choosers;
  if (choosers == nullptr) {
    desktopChoosers = CreateDesktopChoosers();
    choosers = desktopChoosers.get();
  }
  // Stands in when the caller has no shortcut manager. Its callbacks report no window and no other
  // managers. Like the choosers, it has to be declared before the dialog that refers to it.
  GlobalShortcutManager noWindows([] { return nullptr; }, [] { return std::vector<ShortcutManager*>(); });
  ShortcutManager& shortcuts = run.shortcuts ? *run.shortcuts : noWindows;
  // The dialog calls this callback without testing it, so an empty one is replaced by a function
  // that does nothing. The section browser may stay empty, since the dialog tests it before each
  // use.
  const TOptionsDialog::CommandCallback runCommand =
      run.runCommand ? run.runCommand : [](const QString&) {};
  TOptionsDialog dialog(run.owner, *options, runCommand, shortcuts, run.browseSection, *choosers);
  if (SharedResources != nullptr) {
    // The dialog keeps pointers to these shared images. Without shared resources the state rows
    // show no icons and Change Icon has no effect.
    dialog.SetStateImages(&SharedResources->TreeEditorImages);
    dialog.SetOriginalStateImages(&SharedResources->OriginalStateImages);
  }
  dialog.SetFirstPage(run.page);
  ApplicationUpdater* updater = theApp ? theApp->GetApplicationUpdater() : nullptr;
  // With no updater the box starts unchecked, and the choice is returned in the result without
  // being passed on.
  dialog.SetAutoCheckVersions(updater && updater->GetAutomaticCheck());
  result.accepted = dialog.exec() == QDialog::Accepted;
  if (!result.accepted) return result;
  result.page = dialog.GetSelectedPage();
  result.autoCheckVersions = dialog.GetAutoCheckVersions();
  result.hotkeysChanged = dialog.HotkeysChanged();
  if (updater) updater->SetAutomaticCheck(result.autoCheckVersions);
  // By now Store has run inside exec, so the file gets the new values.
  options->SaveSettingsJson();
  ApplyThemeSettings();
  // The system hotkeys are registered again just when a key really changed and the caller has
  // supplied the object that holds them.
  if (result.hotkeysChanged && run.hotKeys != nullptr) RegisterSettingsHotKeys(*run.hotKeys, *options);
  return result;
}

// Brings the system hotkeys in line with the settings and returns the row numbers that could not
// be registered; an empty vector means that none failed. If the keys of rows 0 and 2 are refused,
// the result is 0 and 2. A failure does not stop the loop, so the remaining keys still get their
// turn.
std::vector<int> RegisterSettingsHotKeys(SystemHotKeys& hotKeys, const Options& options) {
  std::vector<int> failed;
  for (int i = 0; i < kGlobalHotkeyCount; ++i) {
    const ShortCut key = options.*kHotkeyRows[i].setting;
    if (key.IsNone()) {
      // A command without a key must give up the one it may have held under this id from an
      // earlier call.
      hotKeys.Unregister(i);
      continue;
    }
    if (!hotKeys.Register(i, key)) failed.push_back(i);
  }
  return failed;
}

}  // namespace Kestrin
