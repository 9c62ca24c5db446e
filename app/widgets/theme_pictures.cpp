#include "widgets/theme_pictures.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <span>

namespace Kestrin {
namespace {

struct CommandPicture {
  const char* key;
  const char* icon;
  bool captionShown = false;
};

// Commands by identifier; the toolbar's own buttons and menus by their names.
const CommandPicture kCommandPictures[] = {
    // Files and notebooks.
    {"FileNewButton", "document-new", true},
    {"Application.NewNote", "document-new"},
    {"Application.NewNotebook", "folder-new"},
    {"Application.OpenNotebook", "document-open"},
    {"Application.OpenBackup", "document-open-recent"},
    {"View.RenameNotebook", "edit-rename"},
    {"Misc.ExportNote", "document-save"},
    {"Misc.ExportCodeSnippet", "document-save-as"},
    {"Application.Import", "document-import"},
    {"View.Export", "document-export"},
    {"View.PrintPreview", "document-print-preview"},
    {"View.Print", "document-print"},
    {"View.PrintNote", "document-print"},
    {"Application.PageSetup", "document-page-setup-symbolic"},
    {"Application.Exit", "application-exit"},
    {"FileExitAsync", "application-exit"},
    {"Window.CloseNotebook", "document-close"},
    {"Window.CloseAllNotebooks", "window-close"},
    {"View.NotebookProperties", "document-properties"},
    {"View.ProtectNotebook", "document-encrypt"},
    {"View.ClearRevisions", "edit-clear-history"},
    {"View.NewSection", "tab-new"},
    {"View.NewSectionAfter", "tab-new"},
    {"View.SectionProperties", "document-properties"},
    {"View.RenameSection", "edit-rename"},
    {"View.MoveCopySection", "edit-move"},
    {"View.DeleteSection", "tab-close"},
    {"View.NewSectionGroup", "folder-new"},
    {"View.RenameSectionGroup", "edit-rename"},
    // Editing.
    {"Common.Undo", "edit-undo"},
    {"Common.Redo", "edit-redo"},
    {"Common.Cut", "edit-cut"},
    {"Common.Copy", "edit-copy"},
    {"Common.Paste", "edit-paste"},
    {"Common.Delete", "edit-delete"},
    {"Common.SelectAll", "edit-select-all"},
    {"Misc.PasteSpecial", "edit-paste-in-place"},
    {"Misc.PasteText", "edit-paste"},
    {"View.PasteClone", "edit-clone"},
    {"View.ToggleLocked", "object-locked"},
    {"Application.ToggleAutoPaste", "edit-paste-style"},
    {"Application.QuickPaste", "edit-paste"},
    {"Misc.EditValue", "document-edit"},
    {"Misc.CopyValue", "edit-copy"},
    {"Misc.AddValue", "list-add"},
    {"Misc.RemoveValue", "list-remove"},
    {"Link.CopyParagraphLink", "insert-link"},
    {"View.CopyNoteLink", "insert-link"},
    {"View.CopyNotebookLink", "insert-link"},
    {"View.CopySectionLink", "insert-link"},
    {"View.RenameNoteToSelectedText", "edit-rename"},
    {"View.MoveUp", "arrow-up"},
    {"View.MoveDown", "arrow-down"},
    {"View.MoveLeft", "arrow-left"},
    {"View.MoveRight", "arrow-right"},
    {"Link.RemoveBookmark", "bookmark-remove"},
    {"View.MoveCopyNote", "edit-move"},
    {"View.RemoveNoteTag", "tag-delete"},
    // View.
    {"View.OpenInNewWindow", "window-new"},
    {"Window.ToggleEditorMode", "document-edit"},
    {"Window.MoveNotebookDown", "go-down"},
    {"Window.MoveNotebookUp", "go-up"},
    {"View.Columns", "view-list-details"},
    {"View.Attributes", "view-form"},
    {"View.Perspectives", "view-choose"},
    {"Window.ToggleNotebooksPane", "view-list-tree"},
    {"Window.ToggleNoteStructurePane", "view-list-text"},
    {"Window.ToggleTagsPane", "tag"},
    {"Window.ToggleBacklinksPane", "link"},
    {"Window.ToggleRevisionsPane", "view-history"},
    {"Window.ToggleMessageLogPane", "dialog-messages"},
    {"Application.Reminders", "appointment-reminder"},
    {"Window.ToggleOnTop", "window-keep-above"},
    {"View.Expand", "zoom-in"},
    {"View.Collapse", "zoom-out"},
    {"View.ExpandChildren", "expand-all"},
    {"View.CollapseChildren", "collapse-all"},
    {"View.ExpandAll", "expand-all"},
    {"View.CollapseAll", "collapse-all"},
    {"View.MaximizeNoteList", "view-right-close"},
    {"View.RestoreNotePanes", "view-split-left-right"},
    {"View.MaximizeNoteEditor", "view-left-close"},
    {"Window.ToggleAttributesPane", "view-form"},
    {"Window.ToggleSearchResults", "edit-find"},
    {"View.ToggleTemplates", "document-new-from-template"},
    {"View.ToggleTrash", "user-trash"},
    {"View.EmptyTrash", "trash-empty"},
    {"Window.ToggleStatusBar", "show-menu"},
    {"View.ZoomIn", "zoom-in"},
    {"View.ZoomOut", "zoom-out"},
    {"View.ResetZoom", "zoom-original"},
    {"View.RefreshNotebook", "view-refresh"},
    {"View.FilterNotes", "view-filter"},
    {"View.ClearFilterNotes", "edit-clear"},
    {"View.ToggleTreeWordWrap", "text-wrap"},
    // Tools.
    {"Application.ToggleCheckSpelling", "tools-check-spelling"},
    {"Application.Dictionaries", "accessories-dictionary-symbolic"},
    {"View.Find", "edit-find"},
    {"View.FindNext", "go-down-search"},
    {"View.FindPrevious", "go-up-search"},
    {"View.Replace", "edit-find-replace"},
    {"Window.ActivateGlobalSearch", "system-search", true},
    {"SearchRecentEdits", "document-open-recent"},
    {"View.Sort", "view-sort"},
    {"View.ToggleHoist", "go-top"},
    {"View.WordCount", "format-text-code"},
    {"View.Forms", "view-form"},
    {"View.CompactNotebook", "package"},
    {"Application.Addons", "plugins"},
    {"Application.CustomizeKeyboard", "configure-shortcuts"},
    {"Application.CustomizeToolbars", "configure-toolbars"},
    {"Application.Options", "configure"},
    {"View.ReindexNotebook", "view-refresh"},
    {"Window.SearchNotes", "edit-find", true},
    {"Window.PreviousSearchResult", "go-previous"},
    {"Window.NextSearchResult", "go-next"},
    {"Window.ReloadSearchResult", "view-refresh"},
    // Stored web content.
    {"View.StoreContent", "document-save", true},
    {"View.SynchronizeContent", "folder-sync", true},
    {"Web.GoBack", "go-previous"},
    {"Web.GoForward", "go-next"},
    {"Web.Refresh", "view-refresh"},
    {"Web.Stop", "process-stop"},
    {"View.OpenUrlInplace", "go-home"},
    {"View.OpenUrlThirdParty", "internet-web-browser"},
    {"View.GoAddress", "go-jump"},
    // Format.
    {"Formatting.FormatFont", "preferences-desktop-font"},
    {"Formatting.FormatParagraph", "format-indent-more"},
    {"Formatting.ToggleBullets", "format-list-unordered"},
    {"Formatting.ToggleNumberingStyle", "format-list-ordered"},
    {"View.Styles", "format-text-color"},
    {"Formatting.ToggleBold", "format-text-bold"},
    {"Formatting.ToggleItalic", "format-text-italic"},
    {"Formatting.ToggleUnderline", "format-text-underline"},
    {"Formatting.ToggleSuperscript", "format-text-superscript"},
    {"Formatting.ToggleSubscript", "format-text-subscript"},
    {"Formatting.ToggleStrikeout", "format-text-strikethrough"},
    {"Formatting.ToggleLeftAlignment", "format-justify-left"},
    {"Formatting.ToggleCenterAlignment", "format-justify-center"},
    {"Formatting.ToggleRightAlignment", "format-justify-right"},
    {"Formatting.ToggleJustifyAlignment", "format-justify-fill"},
    {"Formatting.IncreaseIndent", "format-indent-more"},
    {"Formatting.DecreaseIndent", "format-indent-less"},
    {"Formatting.Clear", "edit-clear-all"},
    // The pickers' own glyphs, with the colour bar, replace these once the colours are known.
    {"Formatting.ApplyFrontColor", "format-text-color"},
    {"Formatting.ApplyBackColor", "format-fill-color"},
    {"Table.ApplyCellColor", "format-fill-color"},
    {"Formatting.ResetPicture", "edit-reset"},
    {"Formatting.SavePicture", "document-save-as"},
    {"View.ConditionalFormatting", "format-text-color"},
    // Insert.
    {"View.InsertNote", "list-add"},
    {"View.InsertNoteBefore", "list-add"},
    {"View.InsertSubnote", "format-indent-more"},
    {"View.InsertSubnoteFirst", "format-indent-more"},
    {"View.InsertNoteFromFile", "document-import"},
    {"View.InsertAttachment", "mail-attachment"},
    {"Note.EditComment", "edit-comment"},
    {"Note.DeleteComment", "edit-delete"},
    {"View.InsertReminder", "appointment-new"},
    {"Insert.Picture", "insert-image"},
    {"Insert.File", "document-open"},
    {"Insert.DateTimeDialog", "view-calendar"},
    {"Insert.DateTime", "view-calendar"},
    {"Insert.Date", "view-calendar-day"},
    {"Insert.Time", "chronometer"},
    {"Insert.HorizontalLine", "insert-horizontal-rule"},
    {"Misc.TogglePageBreak", "insert-page-break"},
    {"Insert.Symbol", "draw-text"},
    {"Insert.Checkbox", "checkbox"},
    {"Link.InsertLink", "insert-link"},
    {"Link.EditLink", "insert-link"},
    {"Link.OpenLink", "document-open-remote"},
    {"Link.CopyLink", "edit-copy"},
    {"Link.RemoveLink", "remove-link"},
    {"Insert.CodeSnippet", "code-context"},
    {"Misc.ConvertCodeSnippetToText", "draw-text"},
    // Go.
    {"Window.GoBack", "go-previous"},
    {"Window.GoForward", "go-next"},
    {"View.GoFirst", "go-first"},
    {"View.GoLast", "go-last"},
    {"View.GoUp", "go-up"},
    {"View.GoDown", "go-down"},
    {"View.GoLeft", "go-previous"},
    {"View.GoRight", "go-next"},
    {"View.GoAnything", "go-jump"},
    // States.
    {"Note.StateIconMenu", "flag"},
    {"View.StateIconDialog", "emblem-favorite"},
    {"Application.CustomizeStates", "configure"},
    // Table.
    {"Insert.Table", "insert-table"},
    {"Table.MergeCells", "edit-table-cell-merge"},
    {"Table.SplitCells", "edit-table-cell-split"},
    {"Table.SelectTable", "select-rectangular"},
    {"Table.DeleteTableColumns", "edit-table-delete-column"},
    {"Table.DeleteTableRows", "edit-table-delete-row"},
    {"Table.DeleteTable", "edit-delete"},
    {"Table.InsertColumnsLeft", "edit-table-insert-column-left"},
    {"Table.InsertColumnsRight", "edit-table-insert-column-right"},
    {"Table.InsertRowsAbove", "edit-table-insert-row-above"},
    {"Table.InsertRowsBelow", "edit-table-insert-row-below"},
    {"Table.Properties", "document-properties"},
    // Window, favourites, tags, attachments, help.
    {"Application.NewWindow", "window-new"},
    {"Window.NextView", "go-next-view"},
    {"Window.PreviousView", "go-previous-view"},
    {"View.OrganizeFavorites", "bookmarks-organize"},
    {"View.AddFavorite", "bookmark-new", true},
    {"View.AddFavoriteNotebook", "bookmark-new"},
    {"View.AddFavoriteSection", "bookmark-new"},
    {"View.DeleteFavorite", "bookmark-remove"},
    {"View.NewTag", "tag-new"},
    {"View.DeleteTag", "tag-delete"},
    {"View.OpenAttachmentInplace", "document-open"},
    {"View.OpenAttachmentThirdParty", "document-open"},
    {"View.SaveAttachment", "document-save"},
    {"View.SaveAllAttachments", "document-save-all"},
    {"View.DeleteAttachment", "edit-delete"},
    {"Application.Help", "help-contents"},
    {"Application.Welcome", "help-about"},
    {"Application.OpenCompanyWebSite", "internet-web-browser"},
    {"Application.CheckForUpdates", "update-none"},
    {"Application.Feedback", "mail-send", true},
    {"Application.About", "help-about"},
    {"View.NewPerspectiveOutline", "view-list-tree"},
    {"View.NewPerspectiveList", "view-list-details"},
    {"View.DeletePerspective", "edit-delete"},
    {"View.NewAttribute", "list-add"},
    {"View.DeleteAttribute", "list-remove"},
    {"View.AttributeProperties", "document-properties"},
};

// The slots that something shows, by list. The perspective pictures are the ones a person picks
// for a perspective, so each is a view of its own.
const char* const kPerspectiveIcons[] = {
    "view-list-icons",      "view-list-tree",       "view-media-visualization", "view-list-text",
    "view-calendar",        "view-calendar-upcoming-days",    "view-calendar-week",   "view-list-details",
    "view-calendar-month",  "view-calendar-agenda", "view-calendar-tasks",  "view-calendar-journal",
    "view-calendar-list",   "view-calendar-timeline", "view-filter",        "view-statistics",
    "view-task",            "view-certificate",   "view-pim-notes",       "view-pim-contacts",
    "view-pim-mail",        "view-pim-news",        "view-calendar-birthday",       "view-calendar-special-occasion",
    "view-bank",            "view-media-artist",    "view-media-playlist",  "view-media-lyrics",
    "view-media-favorite",  "view-preview",    "view-grid",            "view-sort",
    "folder",               "folder-documents",     "folder-pictures",      "folder-music",
    "folder-videos",        "folder-downloads",     "folder-important",     "folder-favorites",
    "folder-bookmark",      "folder-games",          "folder-cloud",         "folder-development",
    "folder-html",          "folder-mail",          "folder-network",       "folder-print",
    "folder-public",        "folder-sync",          "folder-tar",           "folder-templates",
    "folder-text",          "folder-red",           "folder-green",         "folder-yellow",
    "folder-orange",        "folder-violet",        "folder-brown",         "folder-grey",
    "folder-script",         "folder-cyan",          "folder-magenta",       "folder-locked",
    "bookmarks",            "tag",                  "flag",                 "favorite",
    "help-about",           "games-highscores",     "applications-education", "applications-science",
};
static_assert(std::size(kPerspectiveIcons) == 72);

// The command pictures that code asks for by slot: the editing actions, the comment, link and
// refresh pictures and hoisting.
const std::pair<int, const char*> kWorkspaceIcons[] = {
    {3, "edit-undo"},         {4, "edit-redo"},      {5, "edit-cut"},        {6, "edit-copy"},
    {7, "edit-paste"},        {19, "edit-comment"},  {20, "document-edit"},  {62, "edit-undo"},
    {63, "edit-redo"},        {69, "insert-link"},   {70, "link"},           {71, "view-refresh"},
    {72, "chronometer"},      {111, "go-top"},       {112, "go-bottom"},     {136, "tab-new"},
};

// Field pictures: the values and header pictures of check-box and choice fields, and the
// buttons of mail and web fields.
const char* const kTreeFieldIcons[] = {
    "emblem-important", "checkbox",       "flag",          "favorite",       "emblem-warning",
    "emblem-information", "emblem-locked", "emblem-shared", "emblem-checked", "emblem-question",
    "emblem-important", "checkbox",       "emblem-favorite", "flag",         "emblem-warning",
    "emblem-information", "internet-web-browser", "mail-send", "emblem-locked", "emblem-mounted",
};
static_assert(std::size(kTreeFieldIcons) == 20);

const char* const kTreeSortIcons[] = {"view-sort-ascending", "view-sort-descending",
                                      "view-sort-ascending-name", "view-sort-descending-name"};
const char* const kRecentAndSavedSearchIcons[] = {"document-open-recent", "favorite"};
const char* const kHelperIcons[] = {"go-previous", "go-next", "go-up", "go-down", "edit-clear", "dialog-close"};
const char* const kMessageLogIcons[] = {"dialog-information", "dialog-information", "dialog-warning",
                                        "dialog-error",       "dialog-error",       "debug-step-into",
                                        "dialog-messages"};
const char* const kArrowIcons[] = {"arrow-left", "arrow-right", "arrow-up", "arrow-down"};
const char* const kStatusBarIcons[] = {"view-split-left-right", "view-left-close", "view-right-close",
                                       "view-list-details"};
const char* const kPanelsIcons[] = {"view-list-tree", "view-list-text", "tag",  "link",
                                    "view-history",   "view-form",      "edit-find", "dialog-messages"};
// The tree pictures: notebooks, sections and notes of their kinds.
const char* const kTreePictureIcons[] = {
    "folder",           "folder-open",        "tab-new",            "text-plain",       "text-html",
    "text-x-generic",   "image-x-generic",    "audio-x-generic",    "video-x-generic",  "application-pdf",
    "x-office-document", "x-office-spreadsheet", "x-office-presentation", "x-office-calendar", "x-office-contact",
    "x-office-address-book", "package-x-generic", "text-x-script", "text-x-csrc",    "text-markdown",
    "text-xml",         "text-css",           "application-x-executable", "internet-web-browser", "mail-message",
    "user-trash",       "document-new-from-template", "bookmarks", "tag",              "link",
    "view-calendar",    "appointment-reminder",   "chronometer",        "emblem-favorite",  "emblem-important",
    "emblem-locked",    "emblem-shared",      "emblem-checked",     "emblem-question",  "flag",
    "favorite",         "help-about",         "folder-documents",   "folder-pictures",  "folder-music",
    "folder-videos",    "folder-downloads",   "folder-bookmark",    "folder-important", "folder-favorites",
    "folder-locked",    "folder-templates",   "folder-sync",
};
static_assert(std::size(kTreePictureIcons) == 53);
const char* const kItemIcons[] = {
    "document-new", "document-open", "folder",      "tab-new",     "text-plain",
    "link",         "bookmarks",     "tag",         "view-list-tree", "view-list-details",
    "edit-find",    "view-calendar", "user-trash",  "document-new-from-template", "mail-attachment",
    "internet-web-browser", "emblem-favorite", "view-history", "help-about",
};
static_assert(std::size(kItemIcons) == 19);

struct SlotTable {
  const char* list;
  std::span<const char* const> names;
};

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

const QHash<QString, const CommandPicture*>& CommandPictures() {
  static const QHash<QString, const CommandPicture*> pictures = [] {
    QHash<QString, const CommandPicture*> byKey;
    for (const CommandPicture& picture : kCommandPictures) byKey.insert(QString::fromLatin1(picture.key), &picture);
    return byKey;
  }();
  return pictures;
}

const CommandPicture* FindCommandPicture(const QString& key) {
  const auto found = CommandPictures().constFind(key);
  return found == CommandPictures().constEnd() ? nullptr : *found;
}

std::optional<QString>& DesktopIconTheme() {
  static std::optional<QString> theme;
  return theme;
}

}  // namespace

QString GetCommandIconName(const QString& key) {
  const CommandPicture* picture = FindCommandPicture(key);
  return picture == nullptr ? QString() : QString::fromLatin1(picture->icon);
}

bool IsCommandCaptionShown(const QString& key) {
  const CommandPicture* picture = FindCommandPicture(key);
  return picture != nullptr && picture->captionShown;
}

QIcon GetCommandIcon(const QString& key) {
  const QString name = GetCommandIconName(key);
  return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

QString GetImageSlotIconName(const QString& listName, int slot) {
  if (listName == QLatin1String("WorkspaceImages")) {
    for (const auto& [index, name] : kWorkspaceIcons)
      if (index == slot) return QString::fromLatin1(name);
    return QString();
  }
  for (const SlotTable& table : kSlotTables)
    if (listName == QLatin1String(table.list))
      return slot >= 0 && slot < static_cast<int>(table.names.size()) ? QString::fromLatin1(table.names[slot])
                                                                      : QString();
  return QString();
}

void FollowIconTheme(bool dark) {
  // Read once, before the program changes it: the theme the desktop gave.
  if (!DesktopIconTheme()) DesktopIconTheme() = QIcon::themeName();
  // Not every platform looks where the desktop's data lives (the offscreen one looks only into
  // the program's resources).
  QStringList paths = QIcon::themeSearchPaths();
  const qsizetype known = paths.size();
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
    const QString icons = QDir(data).filePath(QStringLiteral("icons"));
    if (!paths.contains(icons) && QDir(icons).exists()) paths << icons;
  }
  if (paths.size() != known) QIcon::setThemeSearchPaths(paths);
  const QString desktop = *DesktopIconTheme();
  const QString ours = dark ? kFallbackDarkIconTheme : kFallbackIconTheme;
  QIcon::setFallbackThemeName(ours);
  // A desktop without a theme of its own, or with ours, gets ours in the skin's shade: breeze
  // draws its symbolic pictures for one background only.
  const bool desktopHasOwn = !desktop.isEmpty() && desktop != QLatin1String("hicolor") &&
                             !desktop.startsWith(kFallbackIconTheme);
  const QString theme = desktopHasOwn ? desktop : ours;
  if (QIcon::themeName() != theme) QIcon::setThemeName(theme);
}

}  // namespace Kestrin
