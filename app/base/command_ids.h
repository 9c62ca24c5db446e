// The command identifiers: every user action, and every action recorded like one, is named
// "Family.Name". Buckets, action bindings, shortcuts, undo steps, the recent-command history and
// usage statistics all use these constants, so the spelling lives here once (DimissReminder
// included, as stored undo steps and statistics know it). Identifiers compare exactly; a text that
// differs only in case is another identifier. Pseudo identifiers name no command: they label undo
// steps and usage events only, and no bucket holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Kestrin {
namespace CommandIds {

// 38 identifiers.
namespace Application {
// Each constant is an inline variable, so every file that includes this header shares one string
// object, and handing it to Find or Execute builds no temporary. The strings are built during
// static initialization, ahead of namespace-scope objects defined after the include in the same
// file.
inline const std::string About{"Application.About"};
// A bucket owns one command object per key, so the three mode identifiers stand for three objects,
// each giving its own enabled and checked answers. Nothing in the identifiers ties the three
// together.
inline const std::string ActivateDarkMode{"Application.ActivateDarkMode"};
inline const std::string ActivateLightMode{"Application.ActivateLightMode"};
inline const std::string ActivateSystemMode{"Application.ActivateSystemMode"};
// The family and the dot belong to the key. A lookup for "Addons" alone finds nothing, because the
// whole text "Application.Addons" is compared.
inline const std::string Addons{"Application.Addons"};
inline const std::string AdvancedExportOptions{"Application.AdvancedExportOptions"};
inline const std::string BackupOpenNotebooks{"Application.BackupOpenNotebooks"};
inline const std::string CheckForUpdates{"Application.CheckForUpdates"};
inline const std::string CustomizeKeyboard{"Application.CustomizeKeyboard"};
inline const std::string CustomizeStates{"Application.CustomizeStates"};
inline const std::string CustomizeToolbars{"Application.CustomizeToolbars"};
inline const std::string Dictionaries{"Application.Dictionaries"};
inline const std::string Exit{"Application.Exit"};
inline const std::string Feedback{"Application.Feedback"};
inline const std::string Help{"Application.Help"};
inline const std::string Import{"Application.Import"};
// The text of Import is the beginning of this one, and NewNote relates to NewNotebook in the same
// way. Whole-text lookups keep such pairs apart; a starts-with test would take one for the other.
inline const std::string ImportLegacyTopics{"Application.ImportLegacyTopics"};
inline const std::string InstallWebClipper{"Application.InstallWebClipper"};
inline const std::string QuickPaste{"Application.QuickPaste"};
inline const std::string NewNote{"Application.NewNote"};
inline const std::string NewNotebook{"Application.NewNotebook"};
inline const std::string NewWindow{"Application.NewWindow"};
inline const std::string OpenBackup{"Application.OpenBackup"};
inline const std::string OpenCompanyWebSite{"Application.OpenCompanyWebSite"};
// Notebook actions have no family of their own: there are Application.OpenNotebook,
// Window.CloseNotebook and View.RenameNotebook. An identifier pieced together from a guessed
// family can miss; "View.OpenNotebook", for example, is no identifier.
inline const std::string OpenNotebook{"Application.OpenNotebook"};
inline const std::string OpenUrl{"Application.OpenUrl"};
inline const std::string Options{"Application.Options"};
inline const std::string PageSetup{"Application.PageSetup"};
inline const std::string Reminders{"Application.Reminders"};
inline const std::string RestoreFromTray{"Application.RestoreFromTray"};
// The order is named in the identifier itself, so whatever records identifiers can tell this
// choice from SetTagsPaneOrderCount without looking at an argument.
inline const std::string SetTagsPaneOrderAlpha{"Application.SetTagsPaneOrderAlpha"};
inline const std::string SetTagsPaneOrderCount{"Application.SetTagsPaneOrderCount"};
inline const std::string ToggleAutoPaste{"Application.ToggleAutoPaste"};
inline const std::string ToggleCheckSpelling{"Application.ToggleCheckSpelling"};
inline const std::string ToggleGroupAttributes{"Application.ToggleGroupAttributes"};
inline const std::string ToggleSearchDetails{"Application.ToggleSearchDetails"};
inline const std::string ToggleTagsPaneCount{"Application.ToggleTagsPaneCount"};
inline const std::string Welcome{"Application.Welcome"};
}  // namespace Application

// 46 identifiers.
namespace Window {
// Window, View, Note, Table and the other families are namespaces inside CommandIds. Keep uses
// qualified, as in CommandIds::Window::GoBack: a using-directive for CommandIds would put these
// family names beside any types of the same name.
inline const std::string ActivateGlobalSearch{"Window.ActivateGlobalSearch"};
inline const std::string AddSearchResultToFavorites{"Window.AddSearchResultToFavorites"};
inline const std::string CloseAllNotebooks{"Window.CloseAllNotebooks"};
inline const std::string CloseNotebook{"Window.CloseNotebook"};
inline const std::string CloseWindow{"Window.CloseWindow"};
inline const std::string CopySearchResultLink{"Window.CopySearchResultLink"};
inline const std::string GoBack{"Window.GoBack"};
inline const std::string GoForward{"Window.GoForward"};
inline const std::string GoNextPane{"Window.GoNextPane"};
inline const std::string GoPreviousPane{"Window.GoPreviousPane"};
inline const std::string MoveNotebookDown{"Window.MoveNotebookDown"};
inline const std::string MoveNotebookUp{"Window.MoveNotebookUp"};
inline const std::string NextSearchResult{"Window.NextSearchResult"};
inline const std::string NextView{"Window.NextView"};
inline const std::string OpenSearchResult{"Window.OpenSearchResult"};
inline const std::string OpenSearchResultInNewWindow{"Window.OpenSearchResultInNewWindow"};
inline const std::string PreviousSearchResult{"Window.PreviousSearchResult"};
inline const std::string PreviousView{"Window.PreviousView"};
// The period is part of the name, so each one is a key of its own and a new period needs a new
// identifier. The order is that of text, not of length: 14, 180, 30, 7, 90, since '1' sorts before
// '3' and '4' before '8'. A menu that should run from short to long needs its own order.
inline const std::string RecentEditsLast14Days{"Window.RecentEditsLast14Days"};
inline const std::string RecentEditsLast180Days{"Window.RecentEditsLast180Days"};
inline const std::string RecentEditsLast30Days{"Window.RecentEditsLast30Days"};
inline const std::string RecentEditsLast7Days{"Window.RecentEditsLast7Days"};
inline const std::string RecentEditsLast90Days{"Window.RecentEditsLast90Days"};
inline const std::string RecentEditsToday{"Window.RecentEditsToday"};
inline const std::string RecentEditsYesterday{"Window.RecentEditsYesterday"};
inline const std::string ReloadSearchResult{"Window.ReloadSearchResult"};
inline const std::string SearchNotes{"Window.SearchNotes"};
inline const std::string SelectNotebook{"Window.SelectNotebook"};
// Search scope has a single identifier, while grouping has one each for section, title and update.
// The identifier therefore tells which grouping was chosen, but not which scope.
inline const std::string SetSearchScope{"Window.SetSearchScope"};
inline const std::string SetSectionSearchGrouping{"Window.SetSectionSearchGrouping"};
inline const std::string SetTitleSearchGrouping{"Window.SetTitleSearchGrouping"};
inline const std::string SetUpdatedSearchGrouping{"Window.SetUpdatedSearchGrouping"};
inline const std::string SortViews{"Window.SortViews"};
inline const std::string ToggleAttributesPane{"Window.ToggleAttributesPane"};
inline const std::string ToggleBacklinksPane{"Window.ToggleBacklinksPane"};
inline const std::string ToggleEditorMode{"Window.ToggleEditorMode"};
inline const std::string ToggleLastNotes{"Window.ToggleLastNotes"};
inline const std::string ToggleMessageLogPane{"Window.ToggleMessageLogPane"};
// Names are ordered here without regard to case: after the shared "ToggleNote", the 'b' of this
// entry comes before the 'S' of ToggleNoteStructurePane. std::string's own comparison puts 'S'
// (83) before 'b' (98), so a binary search with the default order would go wrong even within this
// stretch.
inline const std::string ToggleNotebooksPane{"Window.ToggleNotebooksPane"};
inline const std::string ToggleNoteStructurePane{"Window.ToggleNoteStructurePane"};
inline const std::string ToggleNoteTagsEditor{"Window.ToggleNoteTagsEditor"};
inline const std::string ToggleOnTop{"Window.ToggleOnTop"};
inline const std::string ToggleRevisionsPane{"Window.ToggleRevisionsPane"};
inline const std::string ToggleSearchResults{"Window.ToggleSearchResults"};
inline const std::string ToggleStatusBar{"Window.ToggleStatusBar"};
inline const std::string ToggleTagsPane{"Window.ToggleTagsPane"};
}  // namespace Window

// 162 identifiers.
namespace View {
// This family takes 162 of the 352 entries. In table order it fills the zero-based positions 84 to
// 245, behind the 38 of Application and the 46 of Window. One name added earlier shifts all
// positions after it, so store the text of an identifier and not its index.
inline const std::string ActivateFilter{"View.ActivateFilter"};
inline const std::string ActivateNoteEditor{"View.ActivateNoteEditor"};
inline const std::string ActivateNoteList{"View.ActivateNoteList"};
inline const std::string AddFavorite{"View.AddFavorite"};
inline const std::string AddFavoriteNotebook{"View.AddFavoriteNotebook"};
inline const std::string AddFavoriteSection{"View.AddFavoriteSection"};
inline const std::string AddFavoriteSimplified{"View.AddFavoriteSimplified"};
inline const std::string AddNoteListTags{"View.AddNoteListTags"};
inline const std::string ApplyPerspective{"View.ApplyPerspective"};
inline const std::string AttributeProperties{"View.AttributeProperties"};
inline const std::string Attributes{"View.Attributes"};
inline const std::string ClearFilterNotes{"View.ClearFilterNotes"};
inline const std::string ClearNoteListTags{"View.ClearNoteListTags"};
inline const std::string ClearRevisions{"View.ClearRevisions"};
inline const std::string Collapse{"View.Collapse"};
inline const std::string CollapseAll{"View.CollapseAll"};
inline const std::string CollapseChildren{"View.CollapseChildren"};
inline const std::string Columns{"View.Columns"};
inline const std::string CompactNotebook{"View.CompactNotebook"};
inline const std::string ConditionalFormatting{"View.ConditionalFormatting"};
inline const std::string ConvertDefaultPerspective{"View.ConvertDefaultPerspective"};
inline const std::string CopyNotebookLink{"View.CopyNotebookLink"};
inline const std::string CopyNoteLink{"View.CopyNoteLink"};
inline const std::string CopySectionLink{"View.CopySectionLink"};
// CopyTag and CopyTags are two keys one letter apart. All constants share the type std::string, so
// the compiler accepts either one where the other was meant.
inline const std::string CopyTag{"View.CopyTag"};
inline const std::string CopyTags{"View.CopyTags"};
inline const std::string CreateAndLinkNote{"View.CreateAndLinkNote"};
inline const std::string CustomizePerspective{"View.CustomizePerspective"};
inline const std::string DeleteAttachment{"View.DeleteAttachment"};
inline const std::string DeleteAttribute{"View.DeleteAttribute"};
// Several attachment identifiers come in pairs, with and without "Default": delete, edit, save,
// open in place and open with a third party. The pairing has gaps, so do not derive one text from
// the other: OpenDefaultAttachment has no "View.OpenAttachment" beside it, and
// OpenAttachmentThirdPartyWith and RenameAttachment have no default form.
inline const std::string DeleteDefaultAttachment{"View.DeleteDefaultAttachment"};
inline const std::string DeleteFavorite{"View.DeleteFavorite"};
inline const std::string DeletePerspective{"View.DeletePerspective"};
inline const std::string DeleteSection{"View.DeleteSection"};
inline const std::string DeleteTag{"View.DeleteTag"};
inline const std::string DetachClone{"View.DetachClone"};
inline const std::string DuplicatePerspective{"View.DuplicatePerspective"};
inline const std::string EditAttachment{"View.EditAttachment"};
inline const std::string EditDefaultAttachment{"View.EditDefaultAttachment"};
inline const std::string EmptyTrash{"View.EmptyTrash"};
inline const std::string Expand{"View.Expand"};
inline const std::string ExpandAll{"View.ExpandAll"};
inline const std::string ExpandChildren{"View.ExpandChildren"};
inline const std::string Export{"View.Export"};
inline const std::string FilterNotes{"View.FilterNotes"};
// This is a string constant and has nothing to do with the method CommandBucket::Find; a lookup of
// this command reads Find(CommandIds::View::Find).
inline const std::string Find{"View.Find"};
inline const std::string FindInDefaultPerspective{"View.FindInDefaultPerspective"};
inline const std::string FindNext{"View.FindNext"};
inline const std::string FindPrevious{"View.FindPrevious"};
inline const std::string Forms{"View.Forms"};
inline const std::string GoAddress{"View.GoAddress"};
inline const std::string GoAnything{"View.GoAnything"};
inline const std::string GoDown{"View.GoDown"};
// Of the Go directions, just down and up have a Visible form. "View.GoLeftVisible" would be
// rejected by IsCommandIdentifier.
inline const std::string GoDownVisible{"View.GoDownVisible"};
inline const std::string GoFirst{"View.GoFirst"};
inline const std::string GoFirstSibling{"View.GoFirstSibling"};
inline const std::string GoLast{"View.GoLast"};
inline const std::string GoLastSibling{"View.GoLastSibling"};
inline const std::string GoLeft{"View.GoLeft"};
inline const std::string GoRight{"View.GoRight"};
inline const std::string GoUp{"View.GoUp"};
inline const std::string GoUpVisible{"View.GoUpVisible"};
inline const std::string InsertAttachment{"View.InsertAttachment"};
// Inserting notes, attachments and reminders belongs to View and not to the Insert family, so
// "Insert.Note" names nothing.
inline const std::string InsertNote{"View.InsertNote"};
inline const std::string InsertNoteBefore{"View.InsertNoteBefore"};
inline const std::string InsertNoteFromFile{"View.InsertNoteFromFile"};
inline const std::string InsertReminder{"View.InsertReminder"};
inline const std::string InsertSubnote{"View.InsertSubnote"};
inline const std::string InsertSubnoteFirst{"View.InsertSubnoteFirst"};
inline const std::string MaximizeNoteEditor{"View.MaximizeNoteEditor"};
inline const std::string MaximizeNoteList{"View.MaximizeNoteList"};
inline const std::string MoveCopyNote{"View.MoveCopyNote"};
inline const std::string MoveCopySection{"View.MoveCopySection"};
inline const std::string MoveDown{"View.MoveDown"};
inline const std::string MoveLeft{"View.MoveLeft"};
inline const std::string MoveRight{"View.MoveRight"};
inline const std::string MoveTag{"View.MoveTag"};
inline const std::string MoveUp{"View.MoveUp"};
inline const std::string NewAttribute{"View.NewAttribute"};
inline const std::string NewNestedTag{"View.NewNestedTag"};
inline const std::string NewPerspectiveList{"View.NewPerspectiveList"};
inline const std::string NewPerspectiveOutline{"View.NewPerspectiveOutline"};
inline const std::string NewPerspectiveFromSection{"View.NewPerspectiveFromSection"};
inline const std::string NewPerspectiveFromTemplate{"View.NewPerspectiveFromTemplate"};
inline const std::string NewSection{"View.NewSection"};
inline const std::string NewSectionAfter{"View.NewSectionAfter"};
inline const std::string NewSectionGroup{"View.NewSectionGroup"};
inline const std::string NewTag{"View.NewTag"};
// An identifier does not fix the kind of argument record. Execute accepts any CommandArgs, and a
// body that down-casts a record of another kind gets null, so the caller must know what the
// command reads. Note also that this name has no "Set", unlike SetSectionColorCode and
// SetNoteBackgroundColorCode.
inline const std::string NotebookColorCode{"View.NotebookColorCode"};
inline const std::string NotebookProperties{"View.NotebookProperties"};
inline const std::string OpenAttachmentInplace{"View.OpenAttachmentInplace"};
inline const std::string OpenAttachmentThirdParty{"View.OpenAttachmentThirdParty"};
inline const std::string OpenAttachmentThirdPartyWith{"View.OpenAttachmentThirdPartyWith"};
inline const std::string OpenDefaultAttachment{"View.OpenDefaultAttachment"};
inline const std::string OpenDefaultAttachmentInplace{"View.OpenDefaultAttachmentInplace"};
inline const std::string OpenDefaultAttachmentThirdParty{"View.OpenDefaultAttachmentThirdParty"};
inline const std::string OpenInNewWindow{"View.OpenInNewWindow"};
inline const std::string OpenUrlInplace{"View.OpenUrlInplace"};
inline const std::string OpenUrlThirdParty{"View.OpenUrlThirdParty"};
inline const std::string OrganizeFavorites{"View.OrganizeFavorites"};
inline const std::string PasteClone{"View.PasteClone"};
inline const std::string Perspectives{"View.Perspectives"};
inline const std::string Print{"View.Print"};
inline const std::string PrintNote{"View.PrintNote"};
inline const std::string PrintPreview{"View.PrintPreview"};
inline const std::string QuickInternal{"View.QuickInternal"};
inline const std::string ProtectNotebook{"View.ProtectNotebook"};
inline const std::string RefreshNotebook{"View.RefreshNotebook"};
inline const std::string ReindexNotebook{"View.ReindexNotebook"};
inline const std::string RemoveNoteTag{"View.RemoveNoteTag"};
// The note list tag names mix singular and plural: AddNoteListTags and ClearNoteListTags, but
// RemoveNoteListTag and ToggleNoteListTag. RemoveNoteTag, without "List", is yet another key.
inline const std::string RemoveNoteListTag{"View.RemoveNoteListTag"};
inline const std::string RenameAttachment{"View.RenameAttachment"};
inline const std::string RenameNotebook{"View.RenameNotebook"};
// The five RenameNoteTo identifiers each name their source of the new title, and there is no plain
// "View.RenameNote" to fall back on.
inline const std::string RenameNoteToClipboard{"View.RenameNoteToClipboard"};
inline const std::string RenameNoteToDate{"View.RenameNoteToDate"};
inline const std::string RenameNoteToDateTime{"View.RenameNoteToDateTime"};
inline const std::string RenameNoteToSelection{"View.RenameNoteToSelection"};
inline const std::string RenameNoteToTime{"View.RenameNoteToTime"};
inline const std::string RenameSection{"View.RenameSection"};
inline const std::string RenameSectionGroup{"View.RenameSectionGroup"};
inline const std::string RenameTag{"View.RenameTag"};
inline const std::string Replace{"View.Replace"};
inline const std::string RefreshHeadings{"View.RefreshHeadings"};
inline const std::string ResetZoom{"View.ResetZoom"};
inline const std::string RestoreBackup{"View.RestoreBackup"};
inline const std::string RestoreNotePanes{"View.RestoreNotePanes"};
inline const std::string SaveAllAttachments{"View.SaveAllAttachments"};
inline const std::string SaveAttachment{"View.SaveAttachment"};
inline const std::string SaveDefaultAttachment{"View.SaveDefaultAttachment"};
inline const std::string ScrollToXPath{"View.ScrollToXPath"};
inline const std::string SectionProperties{"View.SectionProperties"};
inline const std::string SetDefaultAttachment{"View.SetDefaultAttachment"};
inline const std::string SetDefaultAttachmentLink{"View.SetDefaultAttachmentLink"};
inline const std::string SetDefaultPerspective{"View.SetDefaultPerspective"};
inline const std::string SetNoteBackgroundColorCode{"View.SetNoteBackgroundColorCode"};
inline const std::string SetSectionColorCode{"View.SetSectionColorCode"};
inline const std::string SetStateIcon{"View.SetStateIcon"};
inline const std::string SetZoom{"View.SetZoom"};
inline const std::string ShowBacklinks{"View.ShowBacklinks"};
inline const std::string ShowNotesForTags{"View.ShowNotesForTags"};
inline const std::string Sort{"View.Sort"};
// Sort, SortAscending and SortDescending are three independent keys. Registering Sort does not
// make the other two known; each needs its own Add.
inline const std::string SortAscending{"View.SortAscending"};
inline const std::string SortDescending{"View.SortDescending"};
// The state icon identifiers are spread over two families: SetStateIcon and StateIconDialog are
// here, StateIconMenu is under Note. Code that treats them as a group has to list all three.
inline const std::string StateIconDialog{"View.StateIconDialog"};
inline const std::string StoreContent{"View.StoreContent"};
inline const std::string Styles{"View.Styles"};
inline const std::string SynchronizeContent{"View.SynchronizeContent"};
// A Toggle identifier has no separate on and off forms, so its text does not say which way an
// execution went. The current setting, where a command reports one, comes from
// CommandState::IsChecked.
inline const std::string ToggleHoist{"View.ToggleHoist"};
inline const std::string ToggleLocked{"View.ToggleLocked"};
inline const std::string ToggleNoteListTag{"View.ToggleNoteListTag"};
inline const std::string ToggleNotePanes{"View.ToggleNotePanes"};
inline const std::string ToggleOptimizeEditorWidth{"View.ToggleOptimizeEditorWidth"};
inline const std::string TogglePerspectiveAttribute{"View.TogglePerspectiveAttribute"};
inline const std::string TogglePerspectives{"View.TogglePerspectives"};
inline const std::string ToggleTemplates{"View.ToggleTemplates"};
inline const std::string ToggleTrash{"View.ToggleTrash"};
inline const std::string ToggleTreeOrientation{"View.ToggleTreeOrientation"};
inline const std::string ToggleTreeWordWrap{"View.ToggleTreeWordWrap"};
inline const std::string UpdateNoteListTagFilters{"View.UpdateNoteListTagFilters"};
inline const std::string WordCount{"View.WordCount"};
inline const std::string ZoomIn{"View.ZoomIn"};
inline const std::string ZoomOut{"View.ZoomOut"};
}  // namespace View

// 4 identifiers.
namespace Note {
// This family does not gather everything about notes: InsertNote and PrintNote are in View, and
// ExportNote is in Misc.
inline const std::string DeleteComment{"Note.DeleteComment"};
inline const std::string EditComment{"Note.EditComment"};
inline const std::string StateIconMenu{"Note.StateIconMenu"};
inline const std::string ToggleTask{"Note.ToggleTask"};
}  // namespace Note

// 7 identifiers.
namespace Common {
// One identifier can be held by several buckets at once. Add rejects a second Common.Copy in the
// same bucket only, so two contexts may each register their own command for it. The text then
// picks the action, and the container that is asked picks the object.
inline const std::string Copy{"Common.Copy"};
inline const std::string Cut{"Common.Cut"};
// Delete is a valid name because C++ distinguishes case; the lower-case word is a keyword and
// could not be used here.
inline const std::string Delete{"Common.Delete"};
inline const std::string Paste{"Common.Paste"};
inline const std::string Redo{"Common.Redo"};
inline const std::string SelectAll{"Common.SelectAll"};
inline const std::string Undo{"Common.Undo"};
}  // namespace Common

// 24 identifiers.
namespace Formatting {
// The back and front colour identifiers are in this family, but the one for cells is
// Table.ApplyCellColor.
inline const std::string ApplyBackColor{"Formatting.ApplyBackColor"};
inline const std::string ApplyFontName{"Formatting.ApplyFontName"};
inline const std::string ApplyFontSize{"Formatting.ApplyFontSize"};
inline const std::string ApplyFrontColor{"Formatting.ApplyFrontColor"};
inline const std::string ApplyStyle{"Formatting.ApplyStyle"};
inline const std::string Clear{"Formatting.Clear"};
inline const std::string DecreaseIndent{"Formatting.DecreaseIndent"};
inline const std::string FormatFont{"Formatting.FormatFont"};
inline const std::string FormatParagraph{"Formatting.FormatParagraph"};
inline const std::string IncreaseIndent{"Formatting.IncreaseIndent"};
inline const std::string ResetPicture{"Formatting.ResetPicture"};
inline const std::string SavePicture{"Formatting.SavePicture"};
inline const std::string ToggleBold{"Formatting.ToggleBold"};
inline const std::string ToggleBullets{"Formatting.ToggleBullets"};
// The four alignment identifiers (center, justify, left, right) are not neighbours: ToggleItalic
// stands between the first two and ToggleNumberingStyle between the last two. A slice of the table
// therefore does not give the group; name the four one by one.
inline const std::string ToggleCenterAlignment{"Formatting.ToggleCenterAlignment"};
inline const std::string ToggleItalic{"Formatting.ToggleItalic"};
inline const std::string ToggleJustifyAlignment{"Formatting.ToggleJustifyAlignment"};
inline const std::string ToggleLeftAlignment{"Formatting.ToggleLeftAlignment"};
inline const std::string ToggleNumberingStyle{"Formatting.ToggleNumberingStyle"};
inline const std::string ToggleRightAlignment{"Formatting.ToggleRightAlignment"};
inline const std::string ToggleStrikeout{"Formatting.ToggleStrikeout"};
inline const std::string ToggleSubscript{"Formatting.ToggleSubscript"};
inline const std::string ToggleSuperscript{"Formatting.ToggleSuperscript"};
inline const std::string ToggleUnderline{"Formatting.ToggleUnderline"};
}  // namespace Formatting

// 11 identifiers.
namespace Insert {
inline const std::string Checkbox{"Insert.Checkbox"};
inline const std::string CodeSnippet{"Insert.CodeSnippet"};
inline const std::string Date{"Insert.Date"};
// Date, DateTime and Time are separate keys, and DateTimeDialog is a fourth; none is reached
// through another by adding an argument to the text.
inline const std::string DateTime{"Insert.DateTime"};
inline const std::string DateTimeDialog{"Insert.DateTimeDialog"};
inline const std::string File{"Insert.File"};
inline const std::string HorizontalLine{"Insert.HorizontalLine"};
inline const std::string Picture{"Insert.Picture"};
inline const std::string Symbol{"Insert.Symbol"};
// The constant Insert::Table and the namespace CommandIds::Table can coexist because they are
// declared in different scopes. The listing macro writes out CommandIds::family::name in full, so
// Insert.Table and the Table family do not get mixed up.
inline const std::string Table{"Insert.Table"};
inline const std::string Time{"Insert.Time"};
}  // namespace Insert

// 8 identifiers.
namespace Link {
// Identifiers for copying a link are spread over three families: CopyLink and CopyParagraphLink
// here, CopyNotebookLink, CopyNoteLink and CopySectionLink in View, and CopySearchResultLink in
// Window.
inline const std::string CopyLink{"Link.CopyLink"};
inline const std::string CopyParagraphLink{"Link.CopyParagraphLink"};
inline const std::string EditLink{"Link.EditLink"};
inline const std::string InsertLink{"Link.InsertLink"};
inline const std::string InsertLinkInternal{"Link.InsertLinkInternal"};
inline const std::string OpenLink{"Link.OpenLink"};
inline const std::string RemoveBookmark{"Link.RemoveBookmark"};
inline const std::string RemoveLink{"Link.RemoveLink"};
}  // namespace Link

// 18 identifiers.
namespace Table {
inline const std::string AlignCellsBottom{"Table.AlignCellsBottom"};
inline const std::string AlignCellsMiddle{"Table.AlignCellsMiddle"};
inline const std::string AlignCellsTop{"Table.AlignCellsTop"};
inline const std::string ApplyCellColor{"Table.ApplyCellColor"};
// Some names in this family repeat the word Table and others do not, as MergeCells shows.
// "Table.Delete" is therefore not a short form of this identifier but an unknown text.
inline const std::string DeleteTable{"Table.DeleteTable"};
inline const std::string DeleteTableColumns{"Table.DeleteTableColumns"};
inline const std::string DeleteTableRows{"Table.DeleteTableRows"};
inline const std::string InsertColumnsLeft{"Table.InsertColumnsLeft"};
inline const std::string InsertColumnsRight{"Table.InsertColumnsRight"};
inline const std::string InsertRowsAbove{"Table.InsertRowsAbove"};
inline const std::string InsertRowsBelow{"Table.InsertRowsBelow"};
inline const std::string MergeCells{"Table.MergeCells"};
inline const std::string SelectTable{"Table.SelectTable"};
inline const std::string SelectTableColumn{"Table.SelectTableColumn"};
inline const std::string SelectTableRow{"Table.SelectTableRow"};
inline const std::string SplitCells{"Table.SplitCells"};
// The part after the dot is just "Properties", which says little without its family;
// View.NotebookProperties and View.SectionProperties carry their subject in the name itself.
inline const std::string Properties{"Table.Properties"};
inline const std::string ToggleAutoFit{"Table.ToggleAutoFit"};
}  // namespace Table

// 4 identifiers.
namespace Web {
// Window has a GoBack and a GoForward too. The namespaces keep the constants apart and the family
// keeps the texts apart: "Window.GoBack" and "Web.GoBack" are different keys. Code that cuts the
// text at the dot and keeps the second part would merge them.
inline const std::string GoBack{"Web.GoBack"};
inline const std::string GoForward{"Web.GoForward"};
inline const std::string Refresh{"Web.Refresh"};
inline const std::string Stop{"Web.Stop"};
}  // namespace Web

// 15 identifiers.
namespace Misc {
inline const std::string AddToDictionary{"Misc.AddToDictionary"};
inline const std::string AddValue{"Misc.AddValue"};
inline const std::string ApplyAttributeToChildren{"Misc.ApplyAttributeToChildren"};
// This text's second part also occurs inside Application.ToggleCheckSpelling, so a substring
// search for "CheckSpelling" hits both identifiers.
inline const std::string CheckSpelling{"Misc.CheckSpelling"};
inline const std::string ConvertCodeSnippetToText{"Misc.ConvertCodeSnippetToText"};
inline const std::string CopyValue{"Misc.CopyValue"};
inline const std::string EditValue{"Misc.EditValue"};
inline const std::string ExportCodeSnippet{"Misc.ExportCodeSnippet"};
inline const std::string ExportNote{"Misc.ExportNote"};
inline const std::string PasteFiles{"Misc.PasteFiles"};
inline const std::string PasteSpecial{"Misc.PasteSpecial"};
// Paste identifiers are found in four families: Common.Paste, View.PasteClone,
// Application.QuickPaste, and the files, special and text forms here. A rule meant for all pasting
// has to name each of them.
inline const std::string PasteText{"Misc.PasteText"};
inline const std::string RemoveValue{"Misc.RemoveValue"};
inline const std::string ReplaceMisspelling{"Misc.ReplaceMisspelling"};
inline const std::string TogglePageBreak{"Misc.TogglePageBreak"};
}  // namespace Misc

// 15 identifiers.
namespace Pseudo {
// With Pseudo last, its 15 entries close the table at the zero-based positions 337 to 351.
// IsCommandIdentifier answers true for them as well, so that answer does not promise a command:
// Find gives null, a container's Execute gives false, and GetState gives the default state with
// IsKnown false.
inline const std::string CopySection{"Pseudo.CopySection"};
inline const std::string DimissReminder{"Pseudo.DimissReminder"};
inline const std::string DragAndCopyNotes{"Pseudo.DragAndCopyNotes"};
inline const std::string DragNotes{"Pseudo.DragNotes"};
// Dragging and moving notes between notebooks have separate labels, this one and
// MoveNotesBetweenNotebooks, and DragNotes is a third. Whoever counts or filters moved notes by
// label has to include each one wanted.
inline const std::string DragNotesBetweenNotebooks{"Pseudo.DragNotesBetweenNotebooks"};
inline const std::string DragToApp{"Pseudo.DragToApp"};
inline const std::string EditAttributeValue{"Pseudo.EditAttributeValue"};
inline const std::string EditNoteContent{"Pseudo.EditNoteContent"};
inline const std::string MoveNotesBetweenNotebooks{"Pseudo.MoveNotesBetweenNotebooks"};
inline const std::string MovePerspective{"Pseudo.MovePerspective"};
inline const std::string MovePerspectiveAttribute{"Pseudo.MovePerspectiveAttribute"};
// CopySection and MoveSection are two labels, while View has the single command identifier
// MoveCopySection. A search of the records for one of these three texts does not bring up the
// other two.
inline const std::string MoveSection{"Pseudo.MoveSection"};
inline const std::string PostponeReminder{"Pseudo.PostponeReminder"};
inline const std::string PurgeNotebook{"Pseudo.PurgeNotebook"};
// A new identifier needs two entries: the constant, and its family and name in
// KESTRIN_COMMAND_IDS, from which GetCommandIdentifiers is built. With the constant alone the code
// compiles and a bucket accepts the text, since Add does not check it against the table, but
// IsCommandIdentifier answers false. The reverse slip shows at once: an entry without its constant
// does not compile.
inline const std::string SendToApp{"Pseudo.SendToApp"};
}  // namespace Pseudo

}  // namespace CommandIds

// Every identifier above, in table order: the families in the order of this header, each family's
// names in its order.
const std::vector<std::string>& GetCommandIdentifiers();
// Exact comparison: "view.insertnote" is not an identifier.
bool IsCommandIdentifier(std::string_view text);

}  // namespace Kestrin
