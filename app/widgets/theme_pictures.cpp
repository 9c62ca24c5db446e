/*
 * Maps command keys and image list slots to icon names, and steers which theme Qt takes the icons
 * from. Commands are looked up in a hash built once from the command table. Slots are looked up in
 * constant arrays where the position of a name is its slot number, except for the workspace list,
 * which pairs numbers with names. A failed lookup gives an empty name. FollowIconTheme() works
 * apart from the lookups: it sets Qt's global search paths, fallback theme and theme, and its
 * first call has to come before anything else in the program changes the theme name.
 */
#include "widgets/theme_pictures.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <span>

#include "base/command_table.h"

namespace Kestrin {
namespace {

// The slots that something shows, by list. The perspective pictures are the ones a person picks
// for a perspective, so each is a view of its own.
const char* const kPerspectiveIcons[] = {
    "view-list-icons",
    "view-list-tree",
    "view-media-visualization",
    "view-list-text",
    "view-calendar",
    "view-calendar-upcoming-days",
    "view-calendar-week",
    "view-list-details",
    "view-calendar-month",
    "view-calendar-agenda",
    "view-calendar-tasks",
    "view-calendar-journal",
    "view-calendar-list",
    "view-calendar-timeline",
    "view-filter",
    "view-statistics",
    "view-task",
    "view-certificate",
    "view-pim-notes",
    "view-pim-contacts",
    "view-pim-mail",
    "view-pim-news",
    "view-calendar-birthday",
    "view-calendar-special-occasion",
    "view-bank",
    "view-media-artist",
    "view-media-playlist",
    "view-media-lyrics",
    "view-media-favorite",
    "view-preview",
    "view-grid",
    "view-sort",
    "folder",
    "folder-documents",
    "folder-pictures",
    "folder-music",
    "folder-videos",
    "folder-downloads",
    "folder-important",
    "folder-favorites",
    "folder-bookmark",
    "folder-games",
    "folder-cloud",
    "folder-development",
    "folder-html",
    "folder-mail",
    "folder-network",
    "folder-print",
    "folder-public",
    "folder-sync",
    "folder-tar",
    "folder-templates",
    "folder-text",
    "folder-red",
    "folder-green",
    "folder-yellow",
    "folder-orange",
    "folder-violet",
    "folder-brown",
    "folder-grey",
    "folder-script",
    "folder-cyan",
    "folder-magenta",
    "folder-locked",
    "bookmarks",
    "tag",
    "flag",
    "favorite",
    "help-about",
    "games-highscores",
    "applications-education",
    "applications-science",
};
// The position is the slot, so slot 0 is "view-list-icons" and slot 71 is "applications-science".
// Inserting or removing a name in the middle shifts the pictures after it. The check notices a
// changed count but not a changed order.
static_assert(std::size(kPerspectiveIcons) == 72);

// The command pictures that code asks for by slot: the editing actions, the comment, link and
// refresh pictures and hoisting.
const std::pair<int, const char*> kWorkspaceIcons[] = {
    {3, "edit-undo"},    {4, "edit-redo"},     {5, "edit-cut"},       {6, "edit-copy"},
    {7, "edit-paste"},   {19, "edit-comment"}, {20, "document-edit"}, {62, "edit-undo"},
    {63, "edit-redo"},   {69, "insert-link"},  {70, "link"},          {71, "view-refresh"},
    {72, "chronometer"}, {111, "go-top"},      {112, "go-bottom"},    {136, "tab-new"},
};

// Field pictures: the values and header pictures of check-box and choice fields, and the
// buttons of mail and web fields.
const char* const kTreeFieldIcons[] = {
    "emblem-important",
    "checkbox",
    "flag",
    "favorite",
    "emblem-warning",
    "emblem-information",
    "emblem-locked",
    "emblem-shared",
    "emblem-checked",
    "emblem-question",
    "emblem-important",
    "checkbox",
    "emblem-favorite",
    "flag",
    "emblem-warning",
    "emblem-information",
    "internet-web-browser",
    "mail-send",
    "emblem-locked",
    "emblem-mounted",
};
// Names may repeat, as "emblem-important" does in slots 0 and 10. Dropping a repeated name would
// move the later slots.
static_assert(std::size(kTreeFieldIcons) == 20);

// Ascending comes first in both pairs: slots 0 and 2 ascend, 1 and 3 descend.
const char* const kTreeSortIcons[] = {"view-sort-ascending", "view-sort-descending",
                                      "view-sort-ascending-name", "view-sort-descending-name"};
const char* const kRecentAndSavedSearchIcons[] = {"document-open-recent", "favorite"};
const char* const kHelperIcons[] = {"go-previous", "go-next",    "go-up",
                                    "go-down",     "edit-clear", "dialog-close"};
// Slots 0 and 1 share the information picture, and slots 3 and 4 the error picture.
const char* const kMessageLogIcons[] = {
    "dialog-information", "dialog-information", "dialog-warning", "dialog-error",
    "dialog-error",       "debug-step-into",    "dialog-messages"};
const char* const kArrowIcons[] = {"arrow-left", "arrow-right", "arrow-up", "arrow-down"};
const char* const kStatusBarIcons[] = {"view-split-left-right", "view-left-close",
                                       "view-right-close", "view-list-details"};
const char* const kPanelsIcons[] = {"view-list-tree", "view-list-text", "tag",
                                    "link",           "view-history",   "view-form",
                                    "edit-find",      "dialog-messages"};
// The tree pictures: notebooks, sections and notes of their kinds.
const char* const kTreePictureIcons[] = {
    "folder",
    "folder-open",
    "tab-new",
    "text-plain",
    "text-html",
    "text-x-generic",
    "image-x-generic",
    "audio-x-generic",
    "video-x-generic",
    "application-pdf",
    "x-office-document",
    "x-office-spreadsheet",
    "x-office-presentation",
    "x-office-calendar",
    "x-office-contact",
    "x-office-address-book",
    "package-x-generic",
    "text-x-script",
    "text-x-csrc",
    "text-markdown",
    "text-xml",
    "text-css",
    "application-x-executable",
    "internet-web-browser",
    "mail-message",
    "user-trash",
    "document-new-from-template",
    "bookmarks",
    "tag",
    "link",
    "view-calendar",
    "appointment-reminder",
    "chronometer",
    "emblem-favorite",
    "emblem-important",
    "emblem-locked",
    "emblem-shared",
    "emblem-checked",
    "emblem-question",
    "flag",
    "favorite",
    "help-about",
    "folder-documents",
    "folder-pictures",
    "folder-music",
    "folder-videos",
    "folder-downloads",
    "folder-bookmark",
    "folder-important",
    "folder-favorites",
    "folder-locked",
    "folder-templates",
    "folder-sync",
};
// The last valid slot is 52, "folder-sync"; a new name belongs after it if the existing slots are
// to keep their pictures.
static_assert(std::size(kTreePictureIcons) == 53);
const char* const kItemIcons[] = {
    "document-new",    "document-open",
    "folder",          "tab-new",
    "text-plain",      "link",
    "bookmarks",       "tag",
    "view-list-tree",  "view-list-details",
    "edit-find",       "view-calendar",
    "user-trash",      "document-new-from-template",
    "mail-attachment", "internet-web-browser",
    "emblem-favorite", "view-history",
    "help-about",
};
// Slots count across the rows, not down the columns: slot 1 is "document-open", slot 2 "folder"
// and slot 3 "tab-new".
static_assert(std::size(kItemIcons) == 19);

// Ties a list's name to its slots. The span copies nothing; it refers to one of the static arrays
// above and carries the length that the range check in GetImageSlotIconName() uses.
struct SlotTable {
  const char* list;
  std::span<const char* const> names;
};

// The two perspective lists share one array, so a slot has the same icon name in both.
// "WorkspaceImages" has no row because its slot numbers have gaps; GetImageSlotIconName() handles
// it before it searches here.
const SlotTable kSlotTables[] = {
    {"PerspectiveImages", kPerspectiveIcons},
    {"PerspectiveSmallImages", kPerspectiveIcons},
    {"TreeFieldImages", kTreeFieldIcons},
    {"TreeSortImages", kTreeSortIcons},
    {"RecentAndSavedSearchesImages", kRecentAndSavedSearchIcons},
    {"HelperImages", kHelperIcons},
    {"MessageLogImages", kMessageLogIcons},
    {"ArrowImages", kArrowIcons},
    {"StatusBarImages", kStatusBarIcons},
    {"PanelsImages", kPanelsIcons},
    {"TreeEditorImages", kTreePictureIcons},
    {"ItemImages", kItemIcons},
};

// By picture key; rows that share an identifier share its picture.
const QHash<QString, const CommandRow*>& CommandPictures() {
  // Built on the first call and kept for the rest of the run. The hash stores the addresses of
  // rows, so the command table must stay in place as long as it is used.
  static const QHash<QString, const CommandRow*> pictures = [] {
    // A row with an empty picture is left out, so its key looks like an unknown one and cannot
    // displace a row that has a picture. Where two rows with pictures give the same key, insert()
    // lets the later one win.
    QHash<QString, const CommandRow*> byKey;
    for (const CommandRow& row : GetCommandTable())
      if (*row.picture != '\0') byKey.insert(CommandPictureKey(row), &row);
    return byKey;
  }();
  return pictures;
}

// The optional tells "not read yet" from "read, and the desktop named no theme", which a plain
// empty string could not. It is returned by reference so that FollowIconTheme() can fill it.
std::optional<QString>& DesktopIconTheme() {
  static std::optional<QString> theme;
  return theme;
}

}  // namespace

QString GetCommandIconName(const QString& key) {
  // value() gives a null pointer for a key that is not in the hash.
  const CommandRow* row = CommandPictures().value(key);
  return row == nullptr ? QString() : QString::fromLatin1(row->picture);
}

QIcon GetCommandIcon(const QString& key) {
  const QString name = GetCommandIconName(key);
  return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// Slot 20 of "WorkspaceImages" gives "document-edit", while slot 21 is not listed and gives an
// empty string. For the other lists the slot is checked against the array: "TreeSortImages" has
// four names, so -1 and 4 both give an empty string, as does an unknown list name.
QString GetImageSlotIconName(const QString& listName, int slot) {
  if (listName == QLatin1String("WorkspaceImages")) {
    for (const auto& [index, name] : kWorkspaceIcons)
      if (index == slot) return QString::fromLatin1(name);
    return QString();
  }
  for (const SlotTable& table : kSlotTables)
    if (listName == QLatin1String(table.list))
      return slot >= 0 && slot < static_cast<int>(table.names.size())
                 ? QString::fromLatin1(table.names[slot])
                 : QString();
  return QString();
}

void FollowIconTheme(bool dark) {
  // Read once, before the program changes it: the theme the desktop gave.
  if (!DesktopIconTheme()) DesktopIconTheme() = QIcon::themeName();
  // Not every platform looks where the desktop's data lives (the offscreen one looks only into
  // the program's resources).
  QStringList paths = QIcon::themeSearchPaths();
  // Paths are only ever appended below, so a changed size is enough to tell that something was
  // added. On a later call the folders are already in the list and the search paths are left
  // alone.
  const qsizetype known = paths.size();
  for (const QString& data :
       QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString icons = QDir(data).filePath(QStringLiteral("icons"));
    if (!paths.contains(icons) && QDir(icons).exists()) paths << icons;
  }
  if (paths.size() != known) QIcon::setThemeSearchPaths(paths);
  const QString desktop = *DesktopIconTheme();
  const QString ours = dark ? kFallbackDarkIconTheme : kFallbackIconTheme;
  // Set even when the desktop's theme is chosen below, so that a name which that theme lacks can
  // still be found in ours.
  QIcon::setFallbackThemeName(ours);
  // A desktop without a theme of its own, or with ours, gets ours in the skin's shade: breeze
  // draws its symbolic pictures for one background only.
  const bool desktopHasOwn = !desktop.isEmpty() && desktop != QLatin1String("hicolor") &&
                             !desktop.startsWith(kFallbackIconTheme);
  // With dark set, a desktop theme of "breeze" counts as ours and gives "breeze-dark"; in a light
  // skin "breeze-dark" likewise gives "breeze". A name such as "mytheme" stays under both skins.
  // The choice starts from the remembered desktop theme, not the current one, so switching skins
  // back and forth does not drift.
  const QString theme = desktopHasOwn ? desktop : ours;
  if (QIcon::themeName() != theme) QIcon::setThemeName(theme);
}

}  // namespace Kestrin
