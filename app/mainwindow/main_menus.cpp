/*
 * Keeps the menu bar, the submenus, the pop-up menus and the toolbars of the main window as
 * constant data and answers look-ups in it. A caller finds an entry by name, asks MenuItems for
 * its item names, and turns each name into an action, a box or a further entry that is looked up
 * in the same way. MenuItems joins two sources: the words of the entry itself, then the command
 * rows that name the entry as their place. A toolbar needs a row in both tables, one for its items
 * and one for how it is shown.
 */
#include "mainwindow/main_menus.h"

#include <iterator>

namespace Kestrin {
namespace {

// An item that names another entry must repeat that entry's name letter for letter, because the
// two are matched as exact text: ViewMenuItem lists ViewToolbarsMeniItem, and the entry for the
// toolbars submenu is spelled the same way. A name that matches nothing is passed over without a
// message when the menu is built. Adjacent string literals are joined by the compiler, so a line
// of items that is followed by another must end in a space, or its last name runs into the next
// line's first. An empty item string is a valid entry; its menu starts with just what the command
// rows add.
const MenuDef kMenus[] = {
    {"MainMenuBar", "Main Menu",
     "FileMenuItem EditMenuItem ViewMenuItem FavoritesMenuItem InsertMenuItem FormatMenuItem "
     "ToolsMenuItem TableMenuItem WindowMenuItem HelpMenuItem DebugMenuItem"},
    {"FileMenuItem", "&File",
     "FileNewFromTemplate FileOpen FileOpenBackup FileCloseNotebook FileCloseAllNotebooks "
     "FileImport FileExport FilePageSetup FilePrintPreview FilePrint FileProperties FileProtect "
     "FileExitAsync"},
    {"RecentUsedPopupMenu", "Recent Notebooks", "RecentFilesMenuItem"},
    {"EditMenuItem", "&Edit",
     "EditUndo EditRedo EditCut EditCopy EditCopyLinkCommandsMenuItem EditPaste "
     "EditPasteAdvancedMenuItem EditAutoPaste EditDelete EditSelectAll EditField EditToggleLocked "
     "MoveMenuItem"},
    {"EditCopyLinkCommandsMenuItem", "Copy &Link",
     "EditCopyLinkParagraph EditCopyLink EditCopyLinkSection EditCopyLinkNotebook"},
    {"EditPasteAdvancedMenuItem", "Paste Advanc&ed",
     "EditPasteSpecial EditPasteUnformatted EditPasteClone"},
    {"RenamePopupMenu", "Rename",
     "EditRenameToSelectedText EditRenameToClipboard EditRenameToDateTime EditRenameToDate "
     "EditRenameToTime"},
    {"MoveMenuItem", "&Move", "EditMoveUp EditMoveDown EditMoveLeft EditMoveRight"},
    {"ViewMenuItem", "&View",
     "ViewColumns ViewAttributes ViewActivePerspectiveMenuItem ViewPerspectives "
     "ViewRefreshNotebook ViewToolbarsMeniItem ViewPanesSubmenu ViewToggleStatusBar "
     "ViewToggleTemplates ViewToggleTrash ViewReminderWindow ViewDarkModeSubmenuItem "
     "ViewToggleOptimizeEditorWidth ViewAlwaysOnTop ViewExpandSubItems ViewExpandAll "
     "ViewCollapseSubItems ViewCollapseAll"},
    {"ViewActivePerspectiveMenuItem", "Act&ive Perspective", ""},
    {"ViewPanesSubmenu", "&Panes",
     "ViewNotebooks ViewNoteStructure ViewBacklinks ViewTags ViewAttributesPane ViewRevisions "
     "ViewToggleSearchPane"},
    {"ViewDarkModeSubmenuItem", "&Dark Mode",
     "ViewActivateSystemTheme ViewActivateLightTheme ViewActivateDarkTheme"},
    {"FavoritesMenuItem", "Favorite&s",
     "FavoritesAdd FavoritesAddSection FavoritesAddNotebook FavoritesOrganize"},
    {"InsertMenuItem", "&Insert",
     "InsertNote InsertSubnote InsertDataNote InsertAttachment InsertComment InsertReminder "
     "InsertCodeSnippet InsertCheckbox InsertHorizontalLine InsertBreak InsertSymbol "
     "InsertDateTimeDialog InsertPicture InsertFile InsertLink"},
    {"SiblingNoteTemplatesPopupMenu", "New Note", ""},
    {"ChildNoteTemplatesPopupMenu", "New Child Note", ""},
    {"FormatMenuItem", "F&ormat",
     "FormatFont FormatParagraph FormatStyles FormatConditionalFormatting FormatBulletStyle "
     "FormatNumberingStyle FormatRemoveFormating"},
    {"ToolsMenuItem", "&Tools",
     "ToolsAdvancedSearch ToolsRecentEditsMenuItem GoAnything ToolsFind ToolsReplace "
     "ToolsWordCount ToolsToggleCheckSpelling ToolsSort ToolsHoist ToolsForms ToolsCompactNotebook "
     "ToolsPlugins ToolsKeyboardShortcuts ToolsCustomize ToolsOptions"},
    {"ToolsRecentEditsMenuItem", "&Recent Edits",
     "ToolsRecentEditsToday ToolsRecentEditsYesterday ToolsRecentEditsLast7Days "
     "ToolsRecentEditsLast14Days ToolsRecentEditsLast30Days ToolsRecentEditsLast90Days "
     "ToolsRecentEditsLast180Days"},
    {"TableMenuItem", "T&able",
     "TableInsert TableInsertColumnsRight TableInsertColumnsLeft TableInsertRowsBelow "
     "TableInsertRowsAbove TableSelectColumn TableSelectRow TableSelectTable TableDeleteColumns "
     "TableDeleteRows TableDeleteTable TableMerge TableSplitCells TableAutoFitWindow "
     "TableProperties"},
    {"WindowMenuItem", "&Window", "WindowNew WindowWindowsMenuItem"},
    {"HelpMenuItem", "&Help",
     "HelpGeneral HelpWelcome HelpSamplesMenuItem HelpImportLegacyTopics HelpOnTheWeb "
     "HelpInstallWebClipper HelpCheckNewVersion HelpFeedback HelpAbout"},
    {"HelpSamplesMenuItem", "&Example Notebooks", "HelpSamplesListMenuItem"},
    // Filled with the window's toolbars when it opens.
    {"ViewToolbarsMeniItem", "&Toolbars", ""},
    {"DebugMenuItem", "&Debug",
     "DebugSandboxFunctionMenuItem DebugReloadNotebookMenuItem DebugRefreshMenuItem "
     "DebugFillDatesMenuItem DebugRemoveTextsMenuItem DebugPurgeOpenNotebooksMenuItem "
     "DebugGenerateDiaryUsMenuItem DebugGenerateDiaryMenuItem DebugGenerateImagesMenuItem "
     "DebugExhaustMemoryMenuItem DebugCrash DebugTinyMceInterfaceMenuItem "
     "DebugChromiumToolsMenuItem DebugChromiumBrowserToolsMenuItem"},
    {"WorkspaceManagerBar2", "Standard",
     "GoBack GoForward FileNewButton InsertSubnote FileOpen FilePrint FilePrintPreview EditCut "
     "EditCopy EditPaste ViewRefreshNotebook EditUndo EditRedo ViewRevisions ViewZoom InsertLink "
     "EditMoveUp EditMoveDown EditMoveLeft EditMoveRight ViewAttributesPane SearchRecentEdits "
     "ToolsAdvancedSearch"},
    {"GoBackPopupMenu", "Go Back", "GoBackList"},
    {"GoForwardPopupMenu", "Go Forward", "GoForwardList"},
    {"FileNewPopupMenu", "New", "InsertSubnote InsertDataNote FileNew"},
    {"SearchRecentEdits", "Recent Edits",
     "|Recent_Edits ToolsRecentEditsToday ToolsRecentEditsYesterday ToolsRecentEditsLast7Days "
     "ToolsRecentEditsLast14Days ToolsRecentEditsLast30Days ToolsRecentEditsLast90Days "
     "ToolsRecentEditsLast180Days",
     "document-open-recent"},
    {"WorkspaceManagerBar3", "Formatting",
     "FormatStyle FormatFontName FormatFontSize FormatFontStyleBold FormatFontStyleItalic "
     "FormatFontStyleUnderline FormatAlignLeft FormatAlignCenter FormatAlignRight FormatJustify "
     "FormatNumberingStyle FormatBulletStyle InsertCheckbox FormatOutdent FormatIndent FormatColor "
     "FormatBackground"},
    {"FormatColorPopupMenu", "Font Color", ""},
    {"FormatBackgroundPopupMenu", "Highlight Color", ""},
    {"WorkspaceManagerBar4", "Search", "SearchEditMenuItem SearchNotes"},
    {"SearchPopup", "Search In", "|Search_In"},
    {"WorkspaceManagerBar5", "External Content", "WebStoreContent WebSynchronize HelpFeedback"},
    {"FavoritesBar", "Favorites", "FavoritesAdd"},
    {"FavoritesPopupMenu", "Favorites",
     "FavoritesAdd FavoritesAddSection FavoritesAddNotebook FavoritesOrganize"},
    {"StatePopupMenu", "Note State",
     "StateNone StateUser1 StateUser2 StateUser3 StateUser4 StateUser5 StateUser6 StateUser7 "
     "StateUser8 StateUser9 StateUser10 StateUser11 StateUser12 StateUser13 StateUser14 "
     "StateUser15 StateUser16 StateUser17 StateUser18 StateUser19 StateUser20 StateUser21 "
     "StateUser22 StateUser23 StateUser24 StateCustomize StateMore"},
    {"NoteEditorPopupMenu", "Note Editor",
     "EditCut EditCopy EditPaste EditPasteUnformatted EditCopyLinkParagraph EditRemoveBookmark "
     "FormatSavePicture FormatResetPicture FormatStyles FormatFont FormatParagraph "
     "FormatBulletStyle FormatNumberingStyle InsertLink HyperlinkOpen HyperlinkCopy "
     "HyperlinkRemove"},
    {"StylesPopupMenu", "Styles", "FormatStyleListMenuItem"},
    {"TreeEditorPopupMenu", "Notes",
     "InsertNote InsertSubnote InsertDataNote EditCut EditCopy EditCopyValue EditCopyLink "
     "EditPaste EditMoveCopyNote EditDelete EditField EditToggleLocked DetachClone "
     "InsertCommentDelete ToolsHoist"},
    {"ColumnPopupMenu", "Column",
     "ColumnsShowHideMenuItem ColumnSortAscending ColumnSortDescending ColumnNew "
     "AttributeProperties ColumnRemove"},
    {"ColumnsShowHideMenuItem", "Co&lumns", ""},
    {"NoteEditorTablePopupMenu", "Table",
     "EditCut EditCopy EditPaste EditPasteUnformatted EditCopyLinkParagraph EditRemoveBookmark "
     "TableInsertColumnsRight TableDeleteColumns TableInsertRowsBelow TableDeleteRows "
     "TableSplitCells TableMerge TableProperties FormatBulletStyle FormatNumberingStyle InsertLink "
     "HyperlinkOpen HyperlinkCopy HyperlinkRemove"},
    {"TableCellsColorPopupMenu", "Cell Color", ""},
    {"NoteEditorSpellingPopupMenu", "Spelling",
     "EditSpellingSuggestionsMenuItem SpellingAddToDictionary EditCut EditCopy EditPaste "
     "EditPasteUnformatted InsertLink HyperlinkOpen HyperlinkCopy HyperlinkRemove"},
    {"AttributesPanelPopupMenu", "Attributes",
     "EditCopyValue EditApplyAttributeToChildren EditAddValue EditRemoveValue AttributeProperties "
     "ViewToggleGroupAttributes"},
    {"AttachmentPopupMenu", "Attachment",
     "OpenAttachmentThirdParty EditAttachment OpenAttachmentThirdPartyWith SaveAttachment "
     "SaveAllAttachments RenameAttachment DeleteAttachment"},
    {"FilterPopupMenu", "Filtered Notes",
     "InsertNote EditCut EditCopy EditCopyValue EditCopyLink EditPaste EditMoveCopyNote EditField "
     "EditDelete InsertCommentDelete ToolsFindInDefaultPerspective"},
    {"NotebookPopupMenu", "Notebook",
     "EditCopyLinkNotebook MoveNotebookUp MoveNotebookDown ViewSortViews FileRename FileProtect "
     "FileProperties FileCloseNotebook"},
    {"ViewPopupMenu", "Section",
     "RenameSection DeleteSection MoveCopySection ToolsEmptyTrash EditCopyLinkSection "
     "ViewSortViews NewSectionAfter SectionProperties ViewSectionColorCodeMenuItem"},
    {"ViewSectionColorCodeMenuItem", "Section &Color", ""},
    {"ViewListPopupMenu", "Sections", "NewSection NewSectionGroup"},
    {"TraybarPopupMenu", "Kestrin",
     "TrayRestore NewNote WindowNew FileExitAsync EditAutoPaste EditGlobalPaste"},
    {"TagsPopupMenu", "Tag",
     "ShowNotesForTag CopyTag NewNestedTag RenameTag MoveTag DeleteTag TagsOrderAlphabetically "
     "TagsOrderByCount ShowTagsCount"},
    {"TagsNoSelectionPopupMenu", "Tags", "TagsOrderAlphabetically TagsOrderByCount ShowTagsCount"},
    {"SiblingBeforeNoteTemplatesPopupMenu", "New Note Before", ""},
    {"FirstChildNoteTemplatesPopupMenu", "New First Child Note", ""},
    {"NotebookListPopupMenu", "Notebooks", "FileNewFromTemplate FileOpen"},
    {"RemoveFavoritePopupMenu", "Favorite", "FavoriteRemove"},
    {"NewPerspectivePopupMenu", "New Perspective",
     "|New_Perspective: NewPerspectiveList NewPerspectiveOutline "
     "NewPerspectiveFromTemplateMenuItem NewPerspectiveFromSection"},
    {"NewPerspectiveFromTemplateMenuItem", "From T&emplate", ""},
    {"PerspectivePopupMenu", "Perspective",
     "CustomizePerspective SetDefaultPerspective DeletePerspective DuplicatePerspective "
     "ConvertDefaultPerspective"},
    {"StatusBarPerspectivePopupMenu", "Perspectives", ""},
    {"InsertAttachmentPopupMenu", "Attachments", "InsertAttachment SaveAllAttachments"},
    {"SearchResultsGroupPopupMenu", "Search Results",
     "|Group_by SearchSetSectionGrouping SearchSetTitleGrouping SearchSetUpdatedGrouping |Settings "
     "ToolsToggleSearchDetails"},
    {"RecentEditsPopupMenu", "Recent Edits",
     "|Recent_Edits ToolsRecentEditsToday ToolsRecentEditsYesterday ToolsRecentEditsLast7Days "
     "ToolsRecentEditsLast14Days ToolsRecentEditsLast30Days ToolsRecentEditsLast90Days "
     "ToolsRecentEditsLast180Days"},
    {"NoteEditorCodeSnippetPopupMenu", "Code Snippet",
     "InsertCodeSnippet FileExportCodeSnippet ConvertCodeSnippetToText EditCut EditCopy EditPaste "
     "EditCopyLinkParagraph EditRemoveBookmark"},
    {"SearchResultPopupMenu", "Search Result",
     "OpenSearchResult OpenSearchResultInNewWindow CopySearchResultLink "
     "AddSearchResultToFavorites"},
    {"NotePopupMenu", "Note",
     "|Note_Actions ViewOpenInNewWindow EditCopyLink AddFavoriteSimplified EditToggleLocked "
     "ViewNoteColorCodeMenuItem FilePrintItem FileSaveItem EditMoveCopyNote EditDelete "
     "|Quick_Options ViewTagEditor"},
    {"ViewNoteColorCodeMenuItem", "&Background Color", ""},
    {"TextPreviewerPopupMenu", "Preview",
     "EditCopy EditSelectAll FormatSavePicture TableSelectColumn TableSelectRow TableSelectTable "
     "HyperlinkOpen HyperlinkCopy"},
};

// The rows stand in the order in which the bars are added to the window. The first name must be an
// entry of kMenus, since the window reads that entry without testing for null. The third becomes
// the bar's object name, by which the window looks bars up, so "Search", "Formatting" and
// "Favorites" are tied to the code that asks for them. Formatting alone sets newRow, so a toolbar
// break goes in before it and the bars after it follow on from there. Search may dock just at the
// top and starts hidden.
const ToolbarDef kToolbars[] = {
    {"WorkspaceManagerBar2", "Standard", "Standard", true, false},
    {"WorkspaceManagerBar3", "Formatting", "Formatting", true, false, true},
    {"WorkspaceManagerBar4", "Search", "Search", false, true},
    {"WorkspaceManagerBar5", "External Content", "StoredWeb", true, false},
    {"FavoritesBar", "Favorites", "Favorites", false, false},
};

}  // namespace

// The span views the constant table itself, so nothing is copied and it stays valid for the whole
// run.
std::span<const MenuDef> GetMenuTable() { return kMenus; }

// Compares names exactly, letter case included, and returns the first entry that matches or null.
// The pointer leads into the constant table: the caller does not own it and may keep it. Toolbar
// entries are found here too, under names such as "WorkspaceManagerBar2", not under their captions
// or stored names.
const MenuDef* FindMenuDef(const QString& name) {
  // A plain walk through the table. Look-ups happen mainly while menus are being built, once for
  // each name, and an unknown name costs one full pass.
  for (const MenuDef& def : kMenus)
    if (name == QLatin1String(def.name)) return &def;
  // Callers use this null to tell an ordinary item name from the name of a submenu.
  return nullptr;
}

// Joins the entry with the program's own command table. The other overload does the work and takes
// the rows as an argument, so the same joining can be run on a different set of rows.
QStringList MenuItems(const MenuDef& def) { return MenuItems(def, GetCommandTable()); }

// The entry's own words keep their order and the rows follow in the order of the command table.
// With the items "FileNewFromTemplate FileOpen" and one row placed in that menu, the result has
// three names and the row's name is last. Duplicates are kept: a row that places itself in a menu
// already listing its name appears in the list twice.
QStringList MenuItems(const MenuDef& def, std::span<const CommandRow> commands) {
  // Skipping empty parts makes an entry with an empty item string give an empty list instead of a
  // list holding one empty name.
  QStringList items = QString::fromLatin1(def.items).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const QString menu = QString::fromLatin1(def.name);
  for (const CommandRow& row : commands) {
    // A row without a place belongs to no menu through this route and is left out before its text
    // is split. The pointer is read directly, so a row without a place must hold an empty string,
    // not null.
    if (*row.places == '\0') continue;
    // One row can name several places, separated by spaces, and then turns up in each of those
    // menus.
    const QStringList places = QString::fromLatin1(row.places).split(QLatin1Char(' '));
    // The comparison is by whole words. A row placed in "InsertAttachmentPopupMenu" therefore
    // stays out of "AttachmentPopupMenu", although the shorter name is contained in the longer one
    // and a plain text search would have found it.
    if (places.contains(menu)) items << QString::fromLatin1(row.name);
  }
  return items;
}

// The order of this span is the order in which the window creates its bars, so a reader that walks
// it must keep to that order.
std::span<const ToolbarDef> GetToolbarTable() { return kToolbars; }

}  // namespace Kestrin
