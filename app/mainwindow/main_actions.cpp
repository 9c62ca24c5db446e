#include "mainwindow/main_actions.h"

#include <QActionGroup>
#include <QSet>
#include <QWidget>

#include "settings/shortcut_manager.h"
#include "settings/shortcut_texts.h"
#include "widgets/theme_pictures.h"

namespace Kestrin {
namespace {

const MainActionDef kMainActions[] = {
    {"NewNote", "Application.NewNote", "New Note", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"NewPerspectiveOutline", "View.NewPerspectiveOutline", "New Perspective Outline", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"NewPerspectiveList", "View.NewPerspectiveList", "New Perspective List", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"NewPerspectiveFromSection", "View.NewPerspectiveFromSection", "New Perspective From Section", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ConvertDefaultPerspective", "View.ConvertDefaultPerspective", "Convert Default Perspective", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SetDefaultPerspective", "View.SetDefaultPerspective", "Set Default Perspective", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"CustomizePerspective", "View.CustomizePerspective", "Customize Perspective", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"DuplicatePerspective", "View.DuplicatePerspective", "Duplicate Perspective", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"DeletePerspective", "View.DeletePerspective", "Delete Perspective", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ColumnSortAscending", "View.SortAscending", "Column Sort Ascending", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ColumnSortDescending", "View.SortDescending", "Column Sort Descending", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ColumnNew", "View.NewAttribute", "Column New", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ToolsEmptyTrash", "View.EmptyTrash", "Empty Trash", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"AddFavoriteSimplified", "View.AddFavoriteSimplified", "Add Favorite Simplified", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ConvertCodeSnippetToText", "Misc.ConvertCodeSnippetToText", "Convert Code Snippet To Text", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ColumnRemove", "View.DeleteAttribute", "Column Remove", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"AttributeProperties", "View.AttributeProperties", "Attribute Properties", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"HyperlinkOpen", "Link.OpenLink", "Hyperlink Open", ActionCategory::Context, ActionBinding::Command, "", "", kHidden},
    {"HyperlinkCopy", "Link.CopyLink", "Hyperlink Copy", ActionCategory::Context, ActionBinding::Command, "", "", kHidden},
    {"HyperlinkRemove", "Link.RemoveLink", "Hyperlink Remove", ActionCategory::Context, ActionBinding::Command, "", "", kHidden},
    {"TrayRestore", "Application.RestoreFromTray", "Tray Restore", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SpellingAddToDictionary", "Misc.AddToDictionary", "Add to Dictionary", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"TagsOrderAlphabetically", "Application.SetTagsPaneOrderAlpha", "Tags Order Alphabetically", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"TagsOrderByCount", "Application.SetTagsPaneOrderCount", "Tags Order By Count", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ShowTagsCount", "Application.ToggleTagsPaneCount", "Show Tags Count", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ShowNotesForTag", "View.ShowNotesForTags", "Show Notes For Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"CopyTag", "View.CopyTag", "Copy Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"CopyTags", "View.CopyTags", "Copy Tags", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"NewTag", "View.NewTag", "New Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"NewNestedTag", "View.NewNestedTag", "New Nested Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"RenameTag", "View.RenameTag", "Rename Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"MoveTag", "View.MoveTag", "Move Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"DeleteTag", "View.DeleteTag", "Delete Tag", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SearchPreviousResult", "Window.PreviousSearchResult", "Search Previous Result", ActionCategory::Context, ActionBinding::Command, "Ctrl+Shift+,", "", 0},
    {"SearchReloadResult", "Window.ReloadSearchResult", "Search Reload Result", ActionCategory::Context, ActionBinding::Command, "Ctrl+Shift+J", "", 0},
    {"SearchMenuShortcut", "SearchMenuShortcut", "Search Menu Shortcut", ActionCategory::Context, ActionBinding::SearchMenu, "Ctrl+Shift+Y", "", 0},
    {"SearchNextResult", "Window.NextSearchResult", "Search Next Result", ActionCategory::Context, ActionBinding::Command, "Ctrl+Shift+.", "", 0},
    {"SearchNotes", "Window.SearchNotes", "Search Notes", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"OpenSearchResult", "Window.OpenSearchResult", "Open Search Result", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"OpenSearchResultInNewWindow", "Window.OpenSearchResultInNewWindow", "Open Search Result In New Window", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"CopySearchResultLink", "Window.CopySearchResultLink", "Copy Search Result Link", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"AddSearchResultToFavorites", "Window.AddSearchResultToFavorites", "Add Search Result To Favorites", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"FavoriteRemove", "View.DeleteFavorite", "Favorite Remove", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"DetachClone", "View.DetachClone", "Detach Clone", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SearchSetSectionGrouping", "Window.SetSectionSearchGrouping", "Search Set Section Grouping", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SearchSetTitleGrouping", "Window.SetTitleSearchGrouping", "Search Set Title Grouping", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"SearchSetUpdatedGrouping", "Window.SetUpdatedSearchGrouping", "Search Set Updated Grouping", ActionCategory::Context, ActionBinding::Command, "", "", 0},
    {"ViewOpenInNewWindow", "View.OpenInNewWindow", "Open In New Window", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewToggleEditorMode", "Window.ToggleEditorMode", "Toggle Editor Mode", ActionCategory::View, ActionBinding::Command, "F9", "", kToggle},
    {"ViewToggleOptimizeEditorWidth", "View.ToggleOptimizeEditorWidth", "Toggle Optimize Editor Width", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"MoveNotebookDown", "Window.MoveNotebookDown", "Move Notebook Down", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"MoveNotebookUp", "Window.MoveNotebookUp", "Move Notebook Up", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewActivateSystemTheme", "Application.ActivateSystemMode", "&System", ActionCategory::View, ActionBinding::Command, "", "", kThemeGroup},
    {"ViewActivateLightTheme", "Application.ActivateLightMode", "&Light", ActionCategory::View, ActionBinding::Command, "", "", kThemeGroup},
    {"ViewActivateDarkTheme", "Application.ActivateDarkMode", "&Dark", ActionCategory::View, ActionBinding::Command, "", "", kThemeGroup},
    {"ViewColumns", "View.Columns", "Columns", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewAttributes", "View.Attributes", "Attributes", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewPerspectives", "View.Perspectives", "Perspectives", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewNotebooks", "Window.ToggleNotebooksPane", "&Notebooks", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewNoteStructure", "Window.ToggleNoteStructurePane", "Note &Structure", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewTags", "Window.ToggleTagsPane", "&Tags", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewBacklinks", "Window.ToggleBacklinksPane", "Note &Backlinks", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewRevisions", "Window.ToggleRevisionsPane", "Notebook &Revisions", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewMessageLog", "Window.ToggleMessageLogPane", "&Message Log", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewTextEditor", "View.ActivateNoteEditor", "Text Editor", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewTagEditor", "Window.ToggleNoteTagsEditor", "Tag Editor", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewMobileStyle", "View.ToggleTreeOrientation", "Mobile Style", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewReminderWindow", "Application.Reminders", "Re&minders", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewWordWrapTree", "View.ToggleTreeWordWrap", "Word Wrap Tree", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewNotebookColorCode", "View.NotebookColorCode", "Notebook Color Code", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewAlwaysOnTop", "Window.ToggleOnTop", "Always on &Top", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewExpand", "View.Expand", "Expand", ActionCategory::View, ActionBinding::Command, "", "Ctrl+=", 0},
    {"ViewCollapse", "View.Collapse", "Collapse", ActionCategory::View, ActionBinding::Command, "", "Ctrl+-", 0},
    {"ViewExpandSubItems", "View.ExpandChildren", "Expand Sub Items", ActionCategory::View, ActionBinding::Command, "Ctrl+Shift+=", "", 0},
    {"ViewCollapseSubItems", "View.CollapseChildren", "Collapse Sub Items", ActionCategory::View, ActionBinding::Command, "Ctrl+Shift+-", "", 0},
    {"ViewExpandAll", "View.ExpandAll", "Expand All", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewCollapseAll", "View.CollapseAll", "Collapse All", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewNextPane", "Window.GoNextPane", "Next Pane", ActionCategory::View, ActionBinding::Command, "F6", "", 0},
    {"ViewPreviousPane", "Window.GoPreviousPane", "Previous Pane", ActionCategory::View, ActionBinding::Command, "Shift+F6", "", 0},
    {"ViewToggleEditorPanes", "View.ToggleNotePanes", "Toggle Editor Panes", ActionCategory::View, ActionBinding::Command, "F8", "", 0},
    {"ViewTogglePerspectives", "View.TogglePerspectives", "Toggle Perspectives", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewSortViews", "Window.SortViews", "Sort Views", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewMaximizeTree", "View.MaximizeNoteList", "Maximize Tree", ActionCategory::View, ActionBinding::Command, "", "Shift+Ctrl+T", 0},
    {"ViewRestoreTreeAndEditor", "View.RestoreNotePanes", "Restore Tree And Editor", ActionCategory::View, ActionBinding::Command, "", "Shift+Ctrl+R", 0},
    {"ViewAttributesPane", "Window.ToggleAttributesPane", "&Attributes", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewToggleSearchPane", "Window.ToggleSearchResults", "&Global Search", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewToggleTemplates", "View.ToggleTemplates", "T&emplates", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewToggleTrash", "View.ToggleTrash", "T&rash", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewPreviousSubPane", "ViewPreviousSubPane", "Previous Sub Pane", ActionCategory::View, ActionBinding::Command, "Ctrl+PgUp", "", 0},
    {"ViewNextSubPane", "ViewNextSubPane", "Next Sub Pane", ActionCategory::View, ActionBinding::Command, "Ctrl+PgDn", "", 0},
    {"ViewToggleGroupAttributes", "Application.ToggleGroupAttributes", "Toggle Group Attributes", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewToggleStatusBar", "Window.ToggleStatusBar", "&Status Bar", ActionCategory::View, ActionBinding::Command, "", "", kToggle},
    {"ViewZoom", "", "Zoom", ActionCategory::View, ActionBinding::Zoom, "", "", 0},
    {"ViewMaximizeEditor", "View.MaximizeNoteEditor", "Maximize Editor", ActionCategory::View, ActionBinding::Command, "", "Shift+Ctrl+E", 0},
    {"ViewZoomIn", "View.ZoomIn", "Zoom In", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewZoomOut", "View.ZoomOut", "Zoom Out", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewResetZoom", "View.ResetZoom", "Reset Zoom", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewRefreshNotebook", "View.RefreshNotebook", "&Refresh", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewFilterNotes", "View.FilterNotes", "Filter Notes", ActionCategory::View, ActionBinding::Command, "Ctrl+Shift+K", "", 0},
    {"ViewClearFilterNotes", "View.ClearFilterNotes", "Clear Filter Notes", ActionCategory::View, ActionBinding::ExecuteOnly, "", "", kHidden},
    {"ViewClearNoteListTags", "View.ClearNoteListTags", "Clear Note List Tags", ActionCategory::View, ActionBinding::Command, "", "", 0},
    {"ViewMoreNoteOptions", "", "More Note Options", ActionCategory::View, ActionBinding::NoteOptions, "Ctrl+Shift+M", "", 0},
    {"ToolsToggleSearchDetails", "Application.ToggleSearchDetails", "Toggle Search Details", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsToggleCheckSpelling", "Application.ToggleCheckSpelling", "Check S&pelling", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsManageDictionaries", "Application.Dictionaries", "Manage Dictionaries", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsFind", "View.Find", "&Find...", ActionCategory::Tools, ActionBinding::Command, "Ctrl+F", "", 0},
    {"ToolsFindNext", "View.FindNext", "Find Next", ActionCategory::Tools, ActionBinding::Command, "F3", "", 0},
    {"ToolsFindPrevious", "View.FindPrevious", "Find Previous", ActionCategory::Tools, ActionBinding::Command, "Shift+F3", "", 0},
    {"ToolsReplace", "View.Replace", "&Replace...", ActionCategory::Tools, ActionBinding::Command, "", "Ctrl+H", 0},
    {"ToolsAdvancedSearch", "Window.ActivateGlobalSearch", "&Global Search", ActionCategory::Tools, ActionBinding::Command, "Ctrl+Shift+F", "", 0},
    {"ToolsRecentEditsToday", "Window.RecentEditsToday", "Today", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsYesterday", "Window.RecentEditsYesterday", "Yesterday", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsLast7Days", "Window.RecentEditsLast7Days", "Last 7 Days", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsLast14Days", "Window.RecentEditsLast14Days", "Last 14 Days", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsLast30Days", "Window.RecentEditsLast30Days", "Last 30 Days", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsLast90Days", "Window.RecentEditsLast90Days", "Last 90 Days", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRecentEditsLast180Days", "Window.RecentEditsLast180Days", "Last 180 Days", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsFindInDefaultPerspective", "View.FindInDefaultPerspective", "Find In Default Perspective", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsSort", "View.Sort", "&Sort...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsHoist", "View.ToggleHoist", "&Hoist", ActionCategory::Tools, ActionBinding::Command, "Ctrl+Shift+O", "", 0},
    {"ToolsWordCount", "View.WordCount", "&Word Count", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsForms", "View.Forms", "F&orms...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsCompactNotebook", "View.CompactNotebook", "Compact &Notebook", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsPlugins", "Application.Addons", "&Plug-ins...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsKeyboardShortcuts", "Application.CustomizeKeyboard", "&Keyboard Shortcuts...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsCustomize", "Application.CustomizeToolbars", "&Customize Toolbars...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsOptions", "Application.Options", "&Options...", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"ToolsRebuildIndex", "View.ReindexNotebook", "Rebuild Index", ActionCategory::Tools, ActionBinding::Command, "", "", 0},
    {"WebStoreContent", "View.StoreContent", "Store Content", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebSynchronize", "View.SynchronizeContent", "Synchronize", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebGoPrevious", "Web.GoBack", "Go Previous", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebGoNext", "Web.GoForward", "Go Next", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebRefresh", "Web.Refresh", "Refresh", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebStop", "Web.Stop", "Stop", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebHome", "View.OpenUrlInplace", "Home", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebOpenLink", "View.OpenUrlThirdParty", "Open Link", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"WebGoLink", "View.GoAddress", "Go Link", ActionCategory::Web, ActionBinding::Command, "", "", 0},
    {"FormatFont", "Formatting.FormatFont", "&Font...", ActionCategory::Format, ActionBinding::Command, "Ctrl+D", "", 0},
    {"FormatParagraph", "Formatting.FormatParagraph", "&Paragraph...", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatBulletStyle", "Formatting.ToggleBullets", "&Bullets", ActionCategory::Format, ActionBinding::Command, "", "Shift+Ctrl+Z", 0},
    {"FormatNumberingStyle", "Formatting.ToggleNumberingStyle", "&Numbering", ActionCategory::Format, ActionBinding::Command, "", "Shift+Ctrl+X", 0},
    {"FormatFontName", "Formatting.ApplyFontName", "Font Name", ActionCategory::Format, ActionBinding::UpdateOnly, "", "", 0},
    {"FormatStyle", "Formatting.ApplyStyle", "Style", ActionCategory::Format, ActionBinding::UpdateOnly, "", "", 0},
    {"FormatStyles", "View.Styles", "St&yles...", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatFontSize", "Formatting.ApplyFontSize", "Font Size", ActionCategory::Format, ActionBinding::UpdateOnly, "", "", 0},
    {"FormatFontStyleBold", "Formatting.ToggleBold", "&Bold", ActionCategory::Format, ActionBinding::Command, "Ctrl+B", "", 0},
    {"FormatFontStyleItalic", "Formatting.ToggleItalic", "&Italic", ActionCategory::Format, ActionBinding::Command, "Ctrl+I", "", 0},
    {"FormatFontStyleUnderline", "Formatting.ToggleUnderline", "&Underline", ActionCategory::Format, ActionBinding::Command, "Ctrl+U", "", 0},
    {"FormatFontStyleSuperscript", "Formatting.ToggleSuperscript", "Su&perscript", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatFontStyleSubscript", "Formatting.ToggleSubscript", "Su&bscript", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatFontStyleStrikethrough", "Formatting.ToggleStrikeout", "&Strikethrough", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatAlignLeft", "Formatting.ToggleLeftAlignment", "Align Left", ActionCategory::Format, ActionBinding::Command, "Ctrl+L", "", 0},
    {"FormatAlignCenter", "Formatting.ToggleCenterAlignment", "Align Center", ActionCategory::Format, ActionBinding::Command, "Ctrl+E", "", 0},
    {"FormatAlignRight", "Formatting.ToggleRightAlignment", "Align Right", ActionCategory::Format, ActionBinding::Command, "Ctrl+R", "", 0},
    {"FormatJustify", "Formatting.ToggleJustifyAlignment", "Justify", ActionCategory::Format, ActionBinding::Command, "Ctrl+J", "", 0},
    {"FormatIndent", "Formatting.IncreaseIndent", "Indent", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatOutdent", "Formatting.DecreaseIndent", "Outdent", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatColor", "Formatting.ApplyFrontColor", "Text Color", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatBackground", "Formatting.ApplyBackColor", "Highlight Color", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatRemoveFormating", "Formatting.Clear", "&Remove Formatting", ActionCategory::Format, ActionBinding::Command, "Ctrl+0", "", 0},
    {"FormatResetPicture", "Formatting.ResetPicture", "Reset Picture", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatSavePicture", "Formatting.SavePicture", "Save Picture", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"FormatConditionalFormatting", "View.ConditionalFormatting", "&Conditional Formatting...", ActionCategory::Format, ActionBinding::Command, "", "", 0},
    {"EditUndo", "Common.Undo", "&Undo", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Z", "", 0},
    {"EditRedo", "Common.Redo", "&Redo", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Y", "", 0},
    {"EditCut", "Common.Cut", "Cu&t", ActionCategory::Edit, ActionBinding::StopAutoPaste, "Ctrl+X", "", 0},
    {"EditCopy", "Common.Copy", "&Copy", ActionCategory::Edit, ActionBinding::StopAutoPaste, "Ctrl+C", "", 0},
    {"EditCopyValue", "Misc.CopyValue", "Copy Value", ActionCategory::Edit, ActionBinding::StopAutoPaste, "", "", 0},
    {"EditAddValue", "Misc.AddValue", "Add Value", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditRemoveValue", "Misc.RemoveValue", "Remove Value", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditApplyAttributeToChildren", "Misc.ApplyAttributeToChildren", "Apply Attribute To Children", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditCopyLinkParagraph", "Link.CopyParagraphLink", "Link to &Paragraph", ActionCategory::Edit, ActionBinding::StopAutoPaste, "", "", 0},
    {"EditCopyLink", "View.CopyNoteLink", "Link to &Note", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditCopyLinkNotebook", "View.CopyNotebookLink", "Link to Note&book", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditCopyLinkSection", "View.CopySectionLink", "Link to &Section", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditPaste", "Common.Paste", "&Paste", ActionCategory::Edit, ActionBinding::Command, "Ctrl+V", "Shift+Ins", 0},
    {"EditPasteSpecial", "Misc.PasteSpecial", "Paste &Special...", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditPasteClone", "View.PasteClone", "Paste as &Clone", ActionCategory::Edit, ActionBinding::Command, "Shift+Alt+V", "", 0},
    {"EditPasteUnformatted", "Misc.PasteText", "Paste &Unformatted", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Shift+V", "", 0},
    {"EditToggleLocked", "View.ToggleLocked", "Loc&k Note", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditAutoPaste", "Application.ToggleAutoPaste", "&Auto Paste", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditGlobalPaste", "Application.QuickPaste", "Global Paste", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditDelete", "Common.Delete", "&Delete", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditField", "Misc.EditValue", "Edit &Field", ActionCategory::Edit, ActionBinding::Command, "F2", "", 0},
    {"EditRenameToSelectedText", "View.RenameNoteToSelection", "Rename To Selected Text", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditRenameToClipboard", "View.RenameNoteToClipboard", "Rename To Clipboard", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditRenameToDateTime", "View.RenameNoteToDateTime", "Rename To Date Time", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditRenameToDate", "View.RenameNoteToDate", "Rename To Date", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditRenameToTime", "View.RenameNoteToTime", "Rename To Time", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditSelectAll", "Common.SelectAll", "Select &All", ActionCategory::Edit, ActionBinding::Command, "Ctrl+A", "", 0},
    {"EditMoveUp", "View.MoveUp", "Move &Up", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Alt+Up", "", 0},
    {"EditMoveDown", "View.MoveDown", "Move &Down", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Alt+Down", "", 0},
    {"EditMoveLeft", "View.MoveLeft", "Move &Left", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Alt+Left", "", 0},
    {"EditMoveRight", "View.MoveRight", "Move &Right", ActionCategory::Edit, ActionBinding::Command, "Ctrl+Alt+Right", "", 0},
    {"EditRemoveBookmark", "Link.RemoveBookmark", "Remove Bookmark", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"EditMoveCopyNote", "View.MoveCopyNote", "Move Copy Note", ActionCategory::Edit, ActionBinding::Command, "Shift+Alt+M", "", 0},
    {"EditRemoveNoteTag", "View.RemoveNoteTag", "Remove Note Tag", ActionCategory::Edit, ActionBinding::Command, "", "", 0},
    {"FileNew", "Application.NewNotebook", "&New Notebook...", ActionCategory::File, ActionBinding::Command, "Ctrl+T", "", 0},
    {"FileNewFromTemplate", "Application.NewNotebook", "&New Notebook...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileNewButton", "", "New Note", ActionCategory::File, ActionBinding::NewNoteButton, "", "", 0},
    {"FileOpen", "Application.OpenNotebook", "&Open Notebook...", ActionCategory::File, ActionBinding::Command, "Ctrl+O", "", 0},
    {"FileOpenBackup", "Application.OpenBackup", "Open &Backup...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileRename", "View.RenameNotebook", "Rename", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileSaveItem", "Misc.ExportNote", "Save Item", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileExportCodeSnippet", "Misc.ExportCodeSnippet", "Export Code Snippet", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileImport", "Application.Import", "&Import...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileExport", "View.Export", "&Export...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FilePrintPreview", "View.PrintPreview", "Print Pre&view", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FilePrint", "View.Print", "&Print...", ActionCategory::File, ActionBinding::Command, "Ctrl+P", "", 0},
    {"FilePrintItem", "View.PrintNote", "Print Item", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FilePageSetup", "Application.PageSetup", "Page Set&up...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileExit", "Application.Exit", "E&xit", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileExitAsync", "", "E&xit", ActionCategory::File, ActionBinding::ExitAsync, "", "", 0},
    {"FileCloseNotebook", "Window.CloseNotebook", "&Close Notebook", ActionCategory::File, ActionBinding::Command, "Ctrl+F4", "", 0},
    {"FileCloseAllNotebooks", "Window.CloseAllNotebooks", "Close &All Notebooks", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileProperties", "View.NotebookProperties", "Notebook P&roperties...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"RenameSectionGroup", "View.RenameSectionGroup", "Rename Section Group", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"NewSection", "View.NewSection", "New Section", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"NewSectionAfter", "View.NewSectionAfter", "New Section After", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"SectionProperties", "View.SectionProperties", "Section Properties", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"RenameSection", "View.RenameSection", "Rename Section", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"MoveCopySection", "View.MoveCopySection", "Move Copy Section", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"DeleteSection", "View.DeleteSection", "Delete Section", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"NewSectionGroup", "View.NewSectionGroup", "New Section Group", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileProtect", "View.ProtectNotebook", "Pass&word Protection...", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"FileClearRevisions", "View.ClearRevisions", "Clear Revisions", ActionCategory::File, ActionBinding::Command, "", "", 0},
    {"HelpGeneral", "Application.Help", "&Help", ActionCategory::Help, ActionBinding::Command, "", "F1", 0},
    {"HelpWelcome", "Application.Welcome", "&Welcome...", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpOnTheWeb", "Application.OpenCompanyWebSite", "Kestrin on the &Web", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpInstallWebClipper", "Application.InstallWebClipper", "Install Web &Clipper", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpImportLegacyTopics", "Application.ImportLegacyTopics", "&Import Older Topics...", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpCheckNewVersion", "Application.CheckForUpdates", "Check for &Updates", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpFeedback", "Application.Feedback", "&Feedback", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"HelpAbout", "Application.About", "&About Kestrin...", ActionCategory::Help, ActionBinding::Command, "", "", 0},
    {"InsertNote", "View.InsertNote", "&Note", ActionCategory::Insert, ActionBinding::Command, "Ctrl+N", "", 0},
    {"InsertNoteBefore", "View.InsertNoteBefore", "Note Before", ActionCategory::Insert, ActionBinding::Command, "Ctrl+Shift+N", "", 0},
    {"InsertSubnote", "View.InsertSubnote", "&Subnote", ActionCategory::Insert, ActionBinding::Command, "Shift+Alt+N", "", 0},
    {"InsertSubnoteFirst", "View.InsertSubnoteFirst", "Subnote First", ActionCategory::Insert, ActionBinding::Command, "Ctrl+Shift+Alt+N", "", 0},
    {"InsertDataNote", "View.InsertNoteFromFile", "Note from &File...", ActionCategory::Insert, ActionBinding::Command, "", "Shift+Ctrl+D", 0},
    {"InsertAttachment", "View.InsertAttachment", "&Attachment...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertComment", "Note.EditComment", "&Comment", ActionCategory::Insert, ActionBinding::Command, "", "Shift+Ctrl+H", 0},
    {"InsertCommentDelete", "Note.DeleteComment", "Comment Delete", ActionCategory::Insert, ActionBinding::Command, "", "", kHidden},
    {"InsertReminder", "View.InsertReminder", "&Reminder...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertPicture", "Insert.Picture", "&Picture...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertFile", "Insert.File", "F&ile...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertDateTimeDialog", "Insert.DateTimeDialog", "&Date and Time...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertDateTime", "Insert.DateTime", "Date Time", ActionCategory::Insert, ActionBinding::Command, "", "F4", 0},
    {"InsertDate", "Insert.Date", "Date", ActionCategory::Insert, ActionBinding::Command, "Ctrl+Shift+A", "", 0},
    {"InsertTime", "Insert.Time", "Time", ActionCategory::Insert, ActionBinding::Command, "Ctrl+Shift+I", "", 0},
    {"InsertHorizontalLine", "Insert.HorizontalLine", "&Horizontal Line", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertBreak", "Misc.TogglePageBreak", "Page &Break", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertSymbol", "Insert.Symbol", "S&ymbol...", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertCheckbox", "Insert.Checkbox", "Chec&kbox", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertLink", "Link.InsertLink", "&Link...", ActionCategory::Insert, ActionBinding::Command, "Ctrl+K", "", 0},
    {"InsertCodeSnippet", "Insert.CodeSnippet", "C&ode Snippet", ActionCategory::Insert, ActionBinding::Command, "", "", 0},
    {"InsertLinkEdit", "Link.EditLink", "Link Edit", ActionCategory::Insert, ActionBinding::Command, "", "Ctrl+K, Ctrl+K", 0},
    {"GoBack", "Window.GoBack", "Back", ActionCategory::Go, ActionBinding::Command, "Alt+Left", "", 0},
    {"GoForward", "Window.GoForward", "Forward", ActionCategory::Go, ActionBinding::Command, "Alt+Right", "", 0},
    {"GoLastNotesToggle", "Window.ToggleLastNotes", "Last Notes Toggle", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+D", "", 0},
    {"GoFirst", "View.GoFirst", "First", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+Home", "", 0},
    {"GoLast", "View.GoLast", "Last", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+End", "", 0},
    {"GoFirstSibling", "View.GoFirstSibling", "First Sibling", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+PgUp", "", 0},
    {"GoLastSibling", "View.GoLastSibling", "Last Sibling", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+PgDn", "", 0},
    {"GoUp", "View.GoUp", "Up", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+Up", "", 0},
    {"GoUpVisible", "View.GoUpVisible", "Up Visible", ActionCategory::Go, ActionBinding::Command, "", "", 0},
    {"GoDown", "View.GoDown", "Down", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+Down", "", 0},
    {"GoDownVisible", "View.GoDownVisible", "Down Visible", ActionCategory::Go, ActionBinding::Command, "", "", 0},
    {"GoLeft", "View.GoLeft", "Left", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+Left", "", 0},
    {"GoRight", "View.GoRight", "Right", ActionCategory::Go, ActionBinding::Command, "Shift+Alt+Right", "", 0},
    {"GoAnything", "View.GoAnything", "Go to &Anything...", ActionCategory::Go, ActionBinding::Command, "Ctrl+G", "", 0},
    {"ShowStatesMenu", "Note.StateIconMenu", "Show States Menu", ActionCategory::States, ActionBinding::Command, "", "", 0},
    {"StateNone", "StateNone", "None", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser1", "StateUser1", "State 1", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser2", "StateUser2", "State 2", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser3", "StateUser3", "State 3", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser4", "StateUser4", "State 4", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser5", "StateUser5", "State 5", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser6", "StateUser6", "State 6", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser7", "StateUser7", "State 7", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser8", "StateUser8", "State 8", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser9", "StateUser9", "State 9", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser10", "StateUser10", "State 10", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser11", "StateUser11", "State 11", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser12", "StateUser12", "State 12", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser13", "StateUser13", "State 13", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser14", "StateUser14", "State 14", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser15", "StateUser15", "State 15", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser16", "StateUser16", "State 16", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser17", "StateUser17", "State 17", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser18", "StateUser18", "State 18", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser19", "StateUser19", "State 19", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser20", "StateUser20", "State 20", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser21", "StateUser21", "State 21", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser22", "StateUser22", "State 22", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser23", "StateUser23", "State 23", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateUser24", "StateUser24", "State 24", ActionCategory::States, ActionBinding::StateIcon, "", "", 0},
    {"StateMore", "View.StateIconDialog", "More...", ActionCategory::States, ActionBinding::Command, "", "", 0},
    {"StateCustomize", "Application.CustomizeStates", "Customize...", ActionCategory::States, ActionBinding::Command, "", "", 0},
    {"TableInsert", "Insert.Table", "Insert", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableMerge", "Table.MergeCells", "Merge", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableSplitCells", "Table.SplitCells", "Split Cells", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableSelectColumn", "Table.SelectTableColumn", "Select Column", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableSelectRow", "Table.SelectTableRow", "Select Row", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableSelectTable", "Table.SelectTable", "Select Table", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableDeleteColumns", "Table.DeleteTableColumns", "Delete Columns", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableDeleteRows", "Table.DeleteTableRows", "Delete Rows", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableDeleteTable", "Table.DeleteTable", "Delete Table", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableInsertColumnsLeft", "Table.InsertColumnsLeft", "Insert Columns Left", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableInsertColumnsRight", "Table.InsertColumnsRight", "Insert Columns Right", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableInsertRowsAbove", "Table.InsertRowsAbove", "Insert Rows Above", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableInsertRowsBelow", "Table.InsertRowsBelow", "Insert Rows Below", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableAlignCellTop", "Table.AlignCellsTop", "Align Cell Top", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TabelAlignCellMiddle", "Table.AlignCellsMiddle", "Align Cell Middle", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableAlignCellBottom", "Table.AlignCellsBottom", "Align Cell Bottom", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableAutoFitWindow", "Table.ToggleAutoFit", "Auto Fit Window", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableCellsColor", "Table.ApplyCellColor", "Cells Color", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"TableProperties", "Table.Properties", "Properties", ActionCategory::Table, ActionBinding::Command, "", "", 0},
    {"WindowNew", "Application.NewWindow", "&New Window", ActionCategory::Window, ActionBinding::Command, "", "", 0},
    {"WindowNextSection", "Window.NextView", "Next Section", ActionCategory::Window, ActionBinding::Command, "Ctrl+Tab", "", 0},
    {"WindowPreviousSection", "Window.PreviousView", "Previous Section", ActionCategory::Window, ActionBinding::Command, "Ctrl+Shift+Tab", "", 0},
    {"WindowSelectNotebook", "Window.SelectNotebook", "Select Notebook", ActionCategory::Window, ActionBinding::Command, "Ctrl+Shift+G", "", 0},
    {"FavoritesOrganize", "View.OrganizeFavorites", "Organize", ActionCategory::Favorites, ActionBinding::Command, "", "", 0},
    {"FavoritesAdd", "View.AddFavorite", "Add", ActionCategory::Favorites, ActionBinding::Command, "", "", 0},
    {"FavoritesAddNotebook", "View.AddFavoriteNotebook", "Add Notebook", ActionCategory::Favorites, ActionBinding::Command, "", "", 0},
    {"FavoritesAddSection", "View.AddFavoriteSection", "Add Section", ActionCategory::Favorites, ActionBinding::Command, "", "", 0},
    {"OpenAttachmentInplace", "View.OpenAttachmentInplace", "Open Attachment Inplace", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"OpenAttachmentThirdParty", "View.OpenAttachmentThirdParty", "Open Attachment Third Party", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"OpenAttachmentThirdPartyWith", "View.OpenAttachmentThirdPartyWith", "Open Attachment Third Party With", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"RenameAttachment", "View.RenameAttachment", "Rename Attachment", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"EditAttachment", "View.EditAttachment", "Attachment", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"SaveAttachment", "View.SaveAttachment", "Save Attachment", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"SaveAllAttachments", "View.SaveAllAttachments", "Save All Attachments", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"DeleteAttachment", "View.DeleteAttachment", "Delete Attachment", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"DeleteDefaultAttachment", "View.DeleteDefaultAttachment", "Delete Default Attachment", ActionCategory::Attachment, ActionBinding::Command, "", "", 0},
    {"DebugCrash", "", "Crash", ActionCategory::Debug, ActionBinding::Crash, "Shift+Alt+Backspace", "", 0},
};

static_assert(std::size(kMainActions) == kMainActionCount);

const char* const kCategoryNames[] = {
    "Context", "View", "Tools", "Web", "Format", "Edit", "File", "Help", "Insert", "Go",
    "States", "Table", "Window", "Favorites", "Attachment", "Debug",
};

QStringList SplitKeys(const char* keys) {
  const QString text = QString::fromLatin1(keys);
  if (text.isEmpty()) return {};
  // A chord is the only entry of its list.
  if (text.count(QLatin1Char(',')) == 1 && text.startsWith(QLatin1String("Ctrl+K, ")))
    return {text};
  return text.split(QStringLiteral(", "));
}

bool IsChord(const QString& key) { return key.contains(QStringLiteral(", ")); }

QKeySequence ToSequence(const QString& key) {
  if (IsChord(key)) {
    const QStringList chords = key.split(QStringLiteral(", "));
    return QKeySequence(ShortcutToKeySequence(ParseShortcutText(chords[0]))[0],
                        ShortcutToKeySequence(ParseShortcutText(chords[1]))[0]);
  }
  return ShortcutToKeySequence(ParseShortcutText(key));
}

}  // namespace

std::span<const MainActionDef> GetMainActionTable() { return kMainActions; }

const MainActionDef* FindMainActionDef(const QString& name) {
  for (const MainActionDef& def : kMainActions)
    if (name == QLatin1String(def.name)) return &def;
  return nullptr;
}

QString GetActionCategoryName(ActionCategory category) {
  return QString::fromLatin1(kCategoryNames[static_cast<int>(category)]);
}

QList<QKeySequence> DeclaredKeySequences(const MainActionDef& def) {
  QList<QKeySequence> sequences;
  const QString primary = QString::fromLatin1(def.primaryKey);
  if (!primary.isEmpty()) sequences << ToSequence(primary);
  for (const QString& key : SplitKeys(def.secondaryKeys)) sequences << ToSequence(key);
  return sequences;
}

void SetActionCaption(QAction* action, const QString& caption) {
  const QString shown = action->property(kShownKeyProperty).toString();
  action->setText(shown.isEmpty() ? caption : caption + QLatin1Char('\t') + shown);
}

QString ShortCaption(const QString& caption) {
  QString shown = caption;
  shown.remove(QLatin1Char('&'));
  if (shown.endsWith(QLatin1String("..."))) shown.chop(3);
  return shown;
}

QString GetActionCaption(const QAction* action) {
  const QString text = action->text();
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  return tab < 0 ? text : text.left(tab);
}

QList<QAction*> CreateMainActions(QWidget* owner) {
  QList<QAction*> actions;
  auto* themes = new QActionGroup(owner);
  themes->setExclusive(true);
  // Every key held so far, with the first chord of each: a key equal to one of them, or a
  // chord that begins with one, is only shown.
  QSet<QKeySequence> held;
  for (const MainActionDef& def : kMainActions) {
    auto* action = new QAction(owner);
    action->setObjectName(QString::fromLatin1(def.name));
    const QString identifier = QString::fromLatin1(def.identifier);
    if (!identifier.isEmpty()) SetActionCommandId(action, identifier);
    // Shown as the hint until a command gives one of its own.
    action->setToolTip(QString::fromLatin1(def.caption).remove(QLatin1Char('&')));

    const QString primary = QString::fromLatin1(def.primaryKey);
    const QStringList secondary = SplitKeys(def.secondaryKeys);
    QStringList shown;
    QList<ShortCut> secondaryKeys;
    if (!primary.isEmpty()) SetActionShortcut(action, ParseShortcutText(primary));
    for (const QString& key : secondary) {
      if (IsChord(key)) {
        shown << key;
      } else {
        secondaryKeys << ParseShortcutText(key);
      }
    }
    if (!secondaryKeys.isEmpty()) SetSecondaryShortcuts(action, secondaryKeys);
    QList<QKeySequence> kept;
    for (const QKeySequence& sequence : action->shortcuts()) {
      if (held.contains(sequence)) {
        shown << sequence.toString(QKeySequence::NativeText);
      } else {
        kept << sequence;
        held.insert(sequence);
      }
    }
    for (const QString& key : secondary)
      if (IsChord(key) && !held.contains(QKeySequence(ToSequence(key)[0]))) {
        // A chord whose first key nobody holds is a real two-key sequence.
        shown.removeAll(key);
        kept << ToSequence(key);
      }
    action->setShortcuts(kept);
    action->setShortcutContext(Qt::WindowShortcut);
    if (!shown.isEmpty()) action->setProperty(kShownKeyProperty, shown.join(QStringLiteral(", ")));
    SetActionCaption(action, QString::fromLatin1(def.caption));
    // A toolbar button shows the table's caption, however long the command's own grows; the
    // command's text goes to the hint.
    action->setIconText(ShortCaption(QString::fromLatin1(def.caption)));
    const QString pictureKey = identifier.isEmpty() ? action->objectName() : identifier;
    action->setIcon(GetCommandIcon(pictureKey));
    if (!IsCommandCaptionShown(pictureKey)) action->setPriority(QAction::LowPriority);

    if ((def.flags & kToggle) != 0) action->setCheckable(true);
    if ((def.flags & kThemeGroup) != 0) {
      action->setCheckable(true);
      themes->addAction(action);
    }
    if ((def.flags & kHidden) != 0) action->setVisible(false);
    switch (def.binding) {
      case ActionBinding::Command:
      case ActionBinding::StopAutoPaste:
      case ActionBinding::UpdateOnly:
      case ActionBinding::NewNoteButton:
      case ActionBinding::StateIcon:
        action->setEnabled(false);
        break;
      default:
        break;
    }
    owner->addAction(action);
    actions << action;
  }
  return actions;
}

}  // namespace Kestrin
