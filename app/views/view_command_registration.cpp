#include "views/view_command_registration.h"

#include <memory>

#include "views/attachment_commands.h"
#include "views/attribute_commands.h"
#include "views/favorite_commands.h"
#include "views/filter_dialog_commands.h"
#include "views/insert_commands.h"
#include "views/layout_commands.h"
#include "views/navigation_commands.h"
#include "views/notebook_commands.h"
#include "views/note_level_commands.h"
#include "views/outline_commands.h"
#include "views/perspective_commands.h"
#include "views/section_commands.h"
#include "views/tag_commands.h"

namespace Kestrin {
namespace {

using namespace ViewCommandImplementations;

using CommandMaker = std::unique_ptr<Command> (*)(View* view, ViewFrameCore* frame);

template <class T>
std::unique_ptr<Command> Make(View* view, ViewFrameCore* frame) {
  return std::make_unique<T>(view, frame);
}

struct Row {
  const char* id;
  CommandMaker make;
};

// The rows in registration order; the bucket's map makes the order matter for nothing else.
const Row kRows[] = {
    {"View.ActivateFilter", &Make<ActivateFilterCommand>},
    {"View.ActivateNoteEditor", &Make<ActivateNoteEditorCommand>},
    {"View.ActivateNoteList", &Make<ActivateNoteListCommand>},
    {"Misc.AddValue", &Make<AddValueCommand>},
    {"View.AddNoteListTags", &Make<AddNoteListTagsCommand>},
    {"View.ApplyPerspective", &Make<ApplyPerspectiveCommand>},
    {"View.AttributeProperties", &Make<AttributePropertiesCommand>},
    {"View.Attributes", &Make<AttributesCommand>},
    {"View.ClearFilterNotes", &Make<ClearFilterNotesCommand>},
    {"View.ClearNoteListTags", &Make<ClearNoteListTagsCommand>},
    {"View.Collapse", &Make<CollapseCommand>},
    {"View.CollapseAll", &Make<CollapseAllCommand>},
    {"View.CollapseChildren", &Make<CollapseChildrenCommand>},
    {"View.Columns", &Make<ColumnsCommand>},
    {"View.ConditionalFormatting", &Make<ConditionalFormattingCommand>},
    {"View.ConvertDefaultPerspective", &Make<ConvertDefaultPerspectiveCommand>},
    {"View.CopyNoteLink", &Make<CopyNoteLinkCommand>},
    {"View.CopyTag", &Make<CopyTagCommand>},
    {"View.CopyTags", &Make<CopyTagsCommand>},
    {"View.CreateAndLinkNote", &Make<CreateAndLinkNoteCommand>},
    {"View.CustomizePerspective", &Make<CustomizePerspectiveCommand>},
    {"View.DeleteAttribute", &Make<DeleteAttributeCommand>},
    {"View.DeletePerspective", &Make<DeletePerspectiveCommand>},
    {"View.DeleteTag", &Make<DeleteTagCommand>},
    {"View.DetachClone", &Make<DetachCloneCommand>},
    {"View.DuplicatePerspective", &Make<DuplicatePerspectiveCommand>},
    {"View.Expand", &Make<ExpandCommand>},
    {"View.ExpandAll", &Make<ExpandAllCommand>},
    {"View.ExpandChildren", &Make<ExpandChildrenCommand>},
    {"View.FilterNotes", &Make<FilterNotesCommand>},
    {"View.Find", &Make<FindCommand>},
    {"View.FindInDefaultPerspective", &Make<FindInDefaultPerspectiveCommand>},
    {"View.FindNext", &Make<FindNextCommand>},
    {"View.FindPrevious", &Make<FindPreviousCommand>},
    {"View.Forms", &Make<FormsCommand>},
    {"View.GoAddress", &Make<GoAddressCommand>},
    {"View.GoAnything", &Make<GoAnythingCommand>},
    {"View.GoDown", &Make<GoDownCommand>},
    {"View.GoDownVisible", &Make<GoDownVisibleCommand>},
    {"View.GoFirst", &Make<GoFirstCommand>},
    {"View.GoFirstSibling", &Make<GoFirstSiblingCommand>},
    {"View.GoLast", &Make<GoLastCommand>},
    {"View.GoLastSibling", &Make<GoLastSiblingCommand>},
    {"View.GoLeft", &Make<GoLeftCommand>},
    {"View.GoRight", &Make<GoRightCommand>},
    {"View.GoUp", &Make<GoUpCommand>},
    {"View.GoUpVisible", &Make<GoUpVisibleCommand>},
    {"View.InsertNote", &Make<InsertNoteCommand>},
    {"View.InsertNoteBefore", &Make<InsertNoteBeforeCommand>},
    {"View.InsertNoteFromFile", &Make<InsertNoteFromFileCommand>},
    {"View.InsertReminder", &Make<InsertReminderCommand>},
    {"View.InsertSubnote", &Make<InsertSubnoteCommand>},
    {"View.InsertSubnoteFirst", &Make<InsertSubnoteFirstCommand>},
    {"View.MaximizeNoteEditor", &Make<MaximizeNoteEditorCommand>},
    {"View.MaximizeNoteList", &Make<MaximizeNoteListCommand>},
    {"View.MoveCopyNote", &Make<MoveCopyNoteCommand>},
    {"View.MoveDown", &Make<MoveDownCommand>},
    {"View.MoveLeft", &Make<MoveLeftCommand>},
    {"View.MoveRight", &Make<MoveRightCommand>},
    {"View.MoveTag", &Make<MoveTagCommand>},
    {"View.MoveUp", &Make<MoveUpCommand>},
    {"View.NewAttribute", &Make<NewAttributeCommand>},
    {"View.NewNestedTag", &Make<NewNestedTagCommand>},
    {"View.NewPerspectiveFromSection", &Make<NewPerspectiveFromSectionCommand>},
    {"View.NewPerspectiveFromTemplate", &Make<NewPerspectiveFromTemplateCommand>},
    {"View.NewTag", &Make<NewTagCommand>},
    {"View.QuickInternal", &Make<QuickPasteInternalCommand>},
    {"View.PasteClone", &Make<PasteCloneCommand>},
    {"View.Perspectives", &Make<PerspectivesCommand>},
    {"View.RefreshHeadings", &Make<RefreshHeadingsCommand>},
    {"View.RemoveNoteTag", &Make<RemoveNoteTagCommand>},
    {"View.RemoveNoteListTag", &Make<RemoveNoteListTagCommand>},
    {"View.RenameNoteToClipboard", &Make<RenameNoteToClipboardCommand>},
    {"View.RenameNoteToDate", &Make<RenameNoteToDateCommand>},
    {"View.RenameNoteToDateTime", &Make<RenameNoteToDateTimeCommand>},
    {"View.RenameNoteToSelection", &Make<RenameNoteToSelectionCommand>},
    {"View.RenameNoteToTime", &Make<RenameNoteToTimeCommand>},
    {"View.RenameTag", &Make<RenameTagCommand>},
    {"View.Replace", &Make<ReplaceCommand>},
    {"View.ResetZoom", &Make<ResetZoomCommand>},
    {"View.RestoreNotePanes", &Make<RestoreNotePanesCommand>},
    {"View.ScrollToXPath", &Make<ScrollToXPathCommand>},
    {"View.SetDefaultPerspective", &Make<SetDefaultPerspectiveCommand>},
    {"View.SetNoteBackgroundColorCode", &Make<SetNoteBackgroundColorCodeCommand>},
    {"View.SetStateIcon", &Make<SetStateIconCommand>},
    {"View.SetZoom", &Make<SetZoomCommand>},
    {"View.ShowBacklinks", &Make<ShowBacklinksCommand>},
    {"View.ShowNotesForTags", &Make<ShowNotesForTagsCommand>},
    {"View.Sort", &Make<SortCommand>},
    {"View.SortAscending", &Make<SortAscendingCommand>},
    {"View.SortDescending", &Make<SortDescendingCommand>},
    {"View.StateIconDialog", &Make<StateIconDialogCommand>},
    {"View.StoreContent", &Make<StoreContentCommand>},
    {"View.Styles", &Make<StylesCommand>},
    {"View.SynchronizeContent", &Make<SynchronizeContentCommand>},
    {"View.ToggleHoist", &Make<ToggleHoistCommand>},
    {"View.ToggleLocked", &Make<ToggleLockedCommand>},
    {"View.ToggleNoteListTag", &Make<ToggleNoteListTagCommand>},
    {"View.ToggleNotePanes", &Make<ToggleNotePanesCommand>},
    {"View.ToggleOptimizeEditorWidth", &Make<ToggleOptimizeEditorWidthCommand>},
    {"View.TogglePerspectiveAttribute", &Make<TogglePerspectiveAttributeCommand>},
    {"View.TogglePerspectives", &Make<TogglePerspectivesCommand>},
    {"View.ToggleTreeOrientation", &Make<ToggleTreeOrientationCommand>},
    {"View.ToggleTreeWordWrap", &Make<ToggleTreeWordWrapCommand>},
    {"View.UpdateNoteListTagFilters", &Make<UpdateNoteListTagFiltersCommand>},
    {"View.WordCount", &Make<WordCountCommand>},
    {"View.ZoomIn", &Make<ZoomInCommand>},
    {"View.ZoomOut", &Make<ZoomOutCommand>},
    // The note's files, its notebook, its section, then favourites, export and print.
    {"View.InsertAttachment", &Make<InsertAttachmentCommand>},
    {"View.DeleteAttachment", &Make<DeleteAttachmentCommand>},
    {"View.DeleteDefaultAttachment", &Make<DeleteDefaultAttachmentCommand>},
    {"View.RenameAttachment", &Make<RenameAttachmentCommand>},
    {"View.EditAttachment", &Make<EditAttachmentCommand>},
    {"View.EditDefaultAttachment", &Make<EditDefaultAttachmentCommand>},
    {"View.OpenAttachmentInplace", &Make<OpenAttachmentInplaceCommand>},
    {"View.OpenAttachmentThirdParty", &Make<OpenAttachmentThirdPartyCommand>},
    {"View.OpenAttachmentThirdPartyWith", &Make<OpenAttachmentThirdPartyWithCommand>},
    {"View.OpenDefaultAttachment", &Make<OpenDefaultAttachmentCommand>},
    {"View.OpenDefaultAttachmentInplace", &Make<OpenDefaultAttachmentInplaceCommand>},
    {"View.OpenDefaultAttachmentThirdParty", &Make<OpenDefaultAttachmentThirdPartyCommand>},
    {"View.SaveAttachment", &Make<SaveAttachmentCommand>},
    {"View.SaveDefaultAttachment", &Make<SaveDefaultAttachmentCommand>},
    {"View.SaveAllAttachments", &Make<SaveAllAttachmentsCommand>},
    {"View.SetDefaultAttachment", &Make<SetDefaultAttachmentCommand>},
    {"View.SetDefaultAttachmentLink", &Make<SetDefaultAttachmentLinkCommand>},
    {"View.CompactNotebook", &Make<CompactNotebookCommand>},
    {"View.ReindexNotebook", &Make<ReindexNotebookCommand>},
    {"View.RefreshNotebook", &Make<RefreshNotebookCommand>},
    {"View.ProtectNotebook", &Make<ProtectNotebookCommand>},
    {"View.RenameNotebook", &Make<RenameNotebookCommand>},
    {"View.RestoreBackup", &Make<RestoreBackupCommand>},
    {"View.NotebookProperties", &Make<NotebookPropertiesCommand>},
    {"View.NotebookColorCode", &Make<NotebookColorCodeCommand>},
    {"View.CopyNotebookLink", &Make<CopyNotebookLinkCommand>},
    {"View.EmptyTrash", &Make<EmptyTrashCommand>},
    {"View.ClearRevisions", &Make<ClearRevisionsCommand>},
    {"View.ToggleTrash", &Make<ToggleTrashCommand>},
    {"View.ToggleTemplates", &Make<ToggleTemplatesCommand>},
    {"View.NewSection", &Make<NewSectionCommand>},
    {"View.NewSectionAfter", &Make<NewSectionAfterCommand>},
    {"View.NewSectionGroup", &Make<NewSectionGroupCommand>},
    {"View.RenameSection", &Make<RenameSectionCommand>},
    {"View.RenameSectionGroup", &Make<RenameSectionGroupCommand>},
    {"View.SetSectionColorCode", &Make<SetSectionColorCodeCommand>},
    {"View.SectionProperties", &Make<SectionPropertiesCommand>},
    {"View.MoveCopySection", &Make<MoveCopySectionCommand>},
    {"View.CopySectionLink", &Make<CopySectionLinkCommand>},
    {"View.DeleteSection", &Make<DeleteSectionCommand>},
    {"View.AddFavorite", &Make<AddFavoriteCommand>},
    {"View.AddFavoriteSimplified", &Make<AddFavoriteSimplifiedCommand>},
    {"View.AddFavoriteSection", &Make<AddFavoriteSectionCommand>},
    {"View.AddFavoriteNotebook", &Make<AddFavoriteNotebookCommand>},
    {"View.DeleteFavorite", &Make<DeleteFavoriteCommand>},
    {"View.OrganizeFavorites", &Make<OrganizeFavoritesCommand>},
    {"View.Export", &Make<ExportCommand>},
    {"Misc.ExportNote", &Make<ExportNoteCommand>},
    {"View.Print", &Make<PrintCommand>},
    {"View.PrintPreview", &Make<PrintPreviewCommand>},
    {"View.PrintNote", &Make<PrintNoteCommand>},
    {"View.OpenInNewWindow", &Make<OpenInNewWindowCommand>},
    {"View.OpenUrlInplace", &Make<OpenUrlInplaceCommand>},
    {"View.OpenUrlThirdParty", &Make<OpenUrlThirdPartyCommand>},
};

}  // namespace

void RegisterViewCommands(CommandBucket& bucket, View& view, ViewFrameCore& frame) {
  for (const Row& row : kRows) bucket.Add(row.id, row.make(&view, &frame));
}

std::vector<std::string> GetViewCommandIds() {
  std::vector<std::string> ids;
  for (const Row& row : kRows) ids.emplace_back(row.id);
  return ids;
}

}  // namespace Kestrin
