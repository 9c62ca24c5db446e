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
    {"View.AddFavorite", &Make<AddFavoriteCommand>},
    {"View.AddFavoriteNotebook", &Make<AddFavoriteNotebookCommand>},
    {"View.AddFavoriteSection", &Make<AddFavoriteSectionCommand>},
    {"View.AddFavoriteSimplified", &Make<AddFavoriteSimplifiedCommand>},
    {"View.AddNoteListTags", &Make<AddNoteListTagsCommand>},
    {"Misc.AddValue", &Make<AddValueCommand>},
    {"View.ApplyPerspective", &Make<ApplyPerspectiveCommand>},
    {"View.AttributeProperties", &Make<AttributePropertiesCommand>},
    {"View.Attributes", &Make<AttributesCommand>},
    {"View.ClearFilterNotes", &Make<ClearFilterNotesCommand>},
    {"View.ClearNoteListTags", &Make<ClearNoteListTagsCommand>},
    {"View.ClearRevisions", &Make<ClearRevisionsCommand>},
    {"View.Collapse", &Make<CollapseCommand>},
    {"View.CollapseAll", &Make<CollapseAllCommand>},
    {"View.CollapseChildren", &Make<CollapseChildrenCommand>},
    {"View.Columns", &Make<ColumnsCommand>},
    {"View.CompactNotebook", &Make<CompactNotebookCommand>},
    {"View.ConditionalFormatting", &Make<ConditionalFormattingCommand>},
    {"View.ConvertDefaultPerspective", &Make<ConvertDefaultPerspectiveCommand>},
    {"View.CopyNotebookLink", &Make<CopyNotebookLinkCommand>},
    {"View.CopyNoteLink", &Make<CopyNoteLinkCommand>},
    {"View.CopySectionLink", &Make<CopySectionLinkCommand>},
    {"View.CopyTag", &Make<CopyTagCommand>},
    {"View.CopyTags", &Make<CopyTagsCommand>},
    {"View.CreateAndLinkNote", &Make<CreateAndLinkNoteCommand>},
    {"View.CustomizePerspective", &Make<CustomizePerspectiveCommand>},
    {"View.DeleteAttachment", &Make<DeleteAttachmentCommand>},
    {"View.DeleteAttribute", &Make<DeleteAttributeCommand>},
    {"View.DeleteDefaultAttachment", &Make<DeleteDefaultAttachmentCommand>},
    {"View.DeleteFavorite", &Make<DeleteFavoriteCommand>},
    {"View.DeletePerspective", &Make<DeletePerspectiveCommand>},
    {"View.DeleteSection", &Make<DeleteSectionCommand>},
    {"View.DeleteTag", &Make<DeleteTagCommand>},
    {"View.DetachClone", &Make<DetachCloneCommand>},
    {"View.DuplicatePerspective", &Make<DuplicatePerspectiveCommand>},
    {"View.EditAttachment", &Make<EditAttachmentCommand>},
    {"View.EditDefaultAttachment", &Make<EditDefaultAttachmentCommand>},
    {"View.EmptyTrash", &Make<EmptyTrashCommand>},
    {"View.Expand", &Make<ExpandCommand>},
    {"View.ExpandAll", &Make<ExpandAllCommand>},
    {"View.ExpandChildren", &Make<ExpandChildrenCommand>},
    {"View.Export", &Make<ExportCommand>},
    {"Misc.ExportNote", &Make<ExportNoteCommand>},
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
    {"View.InsertAttachment", &Make<InsertAttachmentCommand>},
    {"View.InsertNote", &Make<InsertNoteCommand>},
    {"View.InsertNoteBefore", &Make<InsertNoteBeforeCommand>},
    {"View.InsertNoteFromFile", &Make<InsertNoteFromFileCommand>},
    {"View.InsertReminder", &Make<InsertReminderCommand>},
    {"View.InsertSubnote", &Make<InsertSubnoteCommand>},
    {"View.InsertSubnoteFirst", &Make<InsertSubnoteFirstCommand>},
    {"View.MaximizeNoteEditor", &Make<MaximizeNoteEditorCommand>},
    {"View.MaximizeNoteList", &Make<MaximizeNoteListCommand>},
    {"View.MoveCopyNote", &Make<MoveCopyNoteCommand>},
    {"View.MoveCopySection", &Make<MoveCopySectionCommand>},
    {"View.MoveDown", &Make<MoveDownCommand>},
    {"View.MoveLeft", &Make<MoveLeftCommand>},
    {"View.MoveRight", &Make<MoveRightCommand>},
    {"View.MoveTag", &Make<MoveTagCommand>},
    {"View.MoveUp", &Make<MoveUpCommand>},
    {"View.NewAttribute", &Make<NewAttributeCommand>},
    {"View.NewNestedTag", &Make<NewNestedTagCommand>},
    {"View.NewPerspectiveFromSection", &Make<NewPerspectiveFromSectionCommand>},
    {"View.NewPerspectiveFromTemplate", &Make<NewPerspectiveFromTemplateCommand>},
    {"View.NewPerspectiveList", &Make<NewPerspectiveListCommand>},
    {"View.NewPerspectiveOutline", &Make<NewPerspectiveOutlineCommand>},
    {"View.NewSection", &Make<NewSectionCommand>},
    {"View.NewSectionAfter", &Make<NewSectionAfterCommand>},
    {"View.NewSectionGroup", &Make<NewSectionGroupCommand>},
    {"View.NewTag", &Make<NewTagCommand>},
    {"View.NotebookColorCode", &Make<NotebookColorCodeCommand>},
    {"View.NotebookProperties", &Make<NotebookPropertiesCommand>},
    {"View.OpenAttachmentInplace", &Make<OpenAttachmentInplaceCommand>},
    {"View.OpenAttachmentThirdParty", &Make<OpenAttachmentThirdPartyCommand>},
    {"View.OpenAttachmentThirdPartyWith", &Make<OpenAttachmentThirdPartyWithCommand>},
    {"View.OpenDefaultAttachment", &Make<OpenDefaultAttachmentCommand>},
    {"View.OpenDefaultAttachmentInplace", &Make<OpenDefaultAttachmentInplaceCommand>},
    {"View.OpenDefaultAttachmentThirdParty", &Make<OpenDefaultAttachmentThirdPartyCommand>},
    {"View.OpenInNewWindow", &Make<OpenInNewWindowCommand>},
    {"View.OpenUrlInplace", &Make<OpenUrlInplaceCommand>},
    {"View.OpenUrlThirdParty", &Make<OpenUrlThirdPartyCommand>},
    {"View.OrganizeFavorites", &Make<OrganizeFavoritesCommand>},
    {"View.Perspectives", &Make<PerspectivesCommand>},
    {"View.Print", &Make<PrintCommand>},
    {"View.PrintNote", &Make<PrintNoteCommand>},
    {"View.PrintPreview", &Make<PrintPreviewCommand>},
    {"View.ProtectNotebook", &Make<ProtectNotebookCommand>},
    {"View.QuickInternal", &Make<QuickPasteInternalCommand>},
    {"View.PasteClone", &Make<PasteCloneCommand>},
    {"View.RefreshHeadings", &Make<RefreshHeadingsCommand>},
    {"View.RefreshNotebook", &Make<RefreshNotebookCommand>},
    {"View.ReindexNotebook", &Make<ReindexNotebookCommand>},
    {"View.RemoveNoteTag", &Make<RemoveNoteTagCommand>},
    {"View.RemoveNoteListTag", &Make<RemoveNoteListTagCommand>},
    {"View.RenameAttachment", &Make<RenameAttachmentCommand>},
    {"View.RenameNotebook", &Make<RenameNotebookCommand>},
    {"View.RenameNoteToClipboard", &Make<RenameNoteToClipboardCommand>},
    {"View.RenameNoteToDate", &Make<RenameNoteToDateCommand>},
    {"View.RenameNoteToDateTime", &Make<RenameNoteToDateTimeCommand>},
    {"View.RenameNoteToSelection", &Make<RenameNoteToSelectionCommand>},
    {"View.RenameNoteToTime", &Make<RenameNoteToTimeCommand>},
    {"View.RenameSection", &Make<RenameSectionCommand>},
    {"View.RenameSectionGroup", &Make<RenameSectionGroupCommand>},
    {"View.RenameTag", &Make<RenameTagCommand>},
    {"View.Replace", &Make<ReplaceCommand>},
    {"View.ResetZoom", &Make<ResetZoomCommand>},
    {"View.RestoreBackup", &Make<RestoreBackupCommand>},
    {"View.RestoreNotePanes", &Make<RestoreNotePanesCommand>},
    {"View.SaveAllAttachments", &Make<SaveAllAttachmentsCommand>},
    {"View.SaveAttachment", &Make<SaveAttachmentCommand>},
    {"View.SaveDefaultAttachment", &Make<SaveDefaultAttachmentCommand>},
    {"View.ScrollToXPath", &Make<ScrollToXPathCommand>},
    {"View.SectionProperties", &Make<SectionPropertiesCommand>},
    {"View.SetDefaultAttachment", &Make<SetDefaultAttachmentCommand>},
    {"View.SetDefaultAttachmentLink", &Make<SetDefaultAttachmentLinkCommand>},
    {"View.SetDefaultPerspective", &Make<SetDefaultPerspectiveCommand>},
    {"View.SetNoteBackgroundColorCode", &Make<SetNoteBackgroundColorCodeCommand>},
    {"View.SetSectionColorCode", &Make<SetSectionColorCodeCommand>},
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
    {"View.ToggleNoteListTag", &Make<ToggleNoteListTagCommand>},
    {"View.ToggleHoist", &Make<ToggleHoistCommand>},
    {"View.ToggleLocked", &Make<ToggleLockedCommand>},
    {"View.ToggleNotePanes", &Make<ToggleNotePanesCommand>},
    {"View.ToggleOptimizeEditorWidth", &Make<ToggleOptimizeEditorWidthCommand>},
    {"View.TogglePerspectiveAttribute", &Make<TogglePerspectiveAttributeCommand>},
    {"View.TogglePerspectives", &Make<TogglePerspectivesCommand>},
    {"View.ToggleTemplates", &Make<ToggleTemplatesCommand>},
    {"View.ToggleTrash", &Make<ToggleTrashCommand>},
    {"View.ToggleTreeOrientation", &Make<ToggleTreeOrientationCommand>},
    {"View.ToggleTreeWordWrap", &Make<ToggleTreeWordWrapCommand>},
    {"View.UpdateNoteListTagFilters", &Make<UpdateNoteListTagFiltersCommand>},
    {"View.WordCount", &Make<WordCountCommand>},
    {"View.ZoomIn", &Make<ZoomInCommand>},
    {"View.ZoomOut", &Make<ZoomOutCommand>},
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
