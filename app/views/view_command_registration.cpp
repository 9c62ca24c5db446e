/*
 * Binds the View command identifiers, and two from Misc, to the classes that carry them out, and
 * fills a command bucket from that binding. One constant table pairs each id with a pointer to an
 * instance of a maker template, so no command object exists until registration calls that pointer
 * with a view and its frame. Registration and the listing of ids walk the same table, so one new
 * row shows up in both and they cannot drift apart. The table holds nothing of a particular view,
 * which lets it serve any number of them, each with command objects of its own.
 */
#include "views/view_command_registration.h"

#include <memory>

#include "base/command_ids.h"
#include "views/attachment_commands.h"
#include "views/attribute_commands.h"
#include "views/favorite_commands.h"
#include "views/filter_dialog_commands.h"
#include "views/insert_commands.h"
#include "views/layout_commands.h"
#include "views/navigation_commands.h"
#include "views/note_level_commands.h"
#include "views/notebook_commands.h"
#include "views/outline_commands.h"
#include "views/perspective_commands.h"
#include "views/section_commands.h"
#include "views/tag_commands.h"

namespace Kestrin {
namespace {

using namespace ViewCommandImplementations;

using CommandMaker = std::unique_ptr<Command> (*)(View* view, ViewFrameCore* frame);

// Gives the constructors of the command classes one common function type, so that their addresses
// fit into one table. std::make_unique cannot stand there itself: for CopyTagCommand it returns a
// unique_ptr to CopyTagCommand, not the unique_ptr to Command that CommandMaker names. Naming the
// address in a row instantiates the template, so a class that is abstract, cannot be constructed
// from a View and a ViewFrameCore pointer, or does not derive publicly from Command stops the
// build instead of failing at registration.
template <class T>
std::unique_ptr<Command> Make(View* view, ViewFrameCore* frame) {
  // The unique_ptr to T converts to one to Command on return. Ownership passes to the caller, and
  // from then on the object is destroyed through Command, which the language permits only with a
  // virtual destructor there. Both pointers are handed on unchecked; RegisterViewCommands takes
  // them from references, so they are not null on that path.
  return std::make_unique<T>(view, frame);
}

// Filled by position, the id first and then the maker. The compiler checks the two types but not
// that they belong together: an id beside another command's maker still builds, and that command
// then answers to the wrong id. The names are no sure guide either, since QuickInternal is carried
// out by QuickPasteInternalCommand. The id matters beyond the lookup, because ViewCommand::Execute
// passes the one it is called with to CommitWithUndo.
struct Row {
  // A reference, so a row bound to a std::string constant copies nothing and only needs that
  // constant to last as long as the table. Binding does not read the text, which is first read
  // when one of the functions below runs. A copy would be made while globals are being
  // initialized, when a string defined in another source file may not be constructed yet.
  const std::string& id;
  // A plain function pointer carries no captured state, so the view and the frame must come in as
  // arguments at each call. It is called without a null check, so each row has to name a maker.
  CommandMaker make;
};

// The rows in registration order; the bucket's map makes the order matter for nothing else.
const Row kRows[] = {
    {CommandIds::View::ActivateFilter, &Make<ActivateFilterCommand>},
    {CommandIds::View::ActivateNoteEditor, &Make<ActivateNoteEditorCommand>},
    {CommandIds::View::ActivateNoteList, &Make<ActivateNoteListCommand>},
    {CommandIds::View::AddFavorite, &Make<AddFavoriteCommand>},
    {CommandIds::View::AddFavoriteNotebook, &Make<AddFavoriteNotebookCommand>},
    {CommandIds::View::AddFavoriteSection, &Make<AddFavoriteSectionCommand>},
    {CommandIds::View::AddFavoriteSimplified, &Make<AddFavoriteSimplifiedCommand>},
    {CommandIds::View::AddNoteListTags, &Make<AddNoteListTagsCommand>},
    {CommandIds::Misc::AddValue, &Make<AddValueCommand>},
    {CommandIds::View::ApplyPerspective, &Make<ApplyPerspectiveCommand>},
    {CommandIds::View::AttributeProperties, &Make<AttributePropertiesCommand>},
    {CommandIds::View::Attributes, &Make<AttributesCommand>},
    {CommandIds::View::ClearFilterNotes, &Make<ClearFilterNotesCommand>},
    {CommandIds::View::ClearNoteListTags, &Make<ClearNoteListTagsCommand>},
    {CommandIds::View::ClearRevisions, &Make<ClearRevisionsCommand>},
    {CommandIds::View::Collapse, &Make<CollapseCommand>},
    {CommandIds::View::CollapseAll, &Make<CollapseAllCommand>},
    {CommandIds::View::CollapseChildren, &Make<CollapseChildrenCommand>},
    {CommandIds::View::Columns, &Make<ColumnsCommand>},
    {CommandIds::View::CompactNotebook, &Make<CompactNotebookCommand>},
    {CommandIds::View::ConditionalFormatting, &Make<ConditionalFormattingCommand>},
    {CommandIds::View::ConvertDefaultPerspective, &Make<ConvertDefaultPerspectiveCommand>},
    {CommandIds::View::CopyNotebookLink, &Make<CopyNotebookLinkCommand>},
    {CommandIds::View::CopyNoteLink, &Make<CopyNoteLinkCommand>},
    {CommandIds::View::CopySectionLink, &Make<CopySectionLinkCommand>},
    {CommandIds::View::CopyTag, &Make<CopyTagCommand>},
    {CommandIds::View::CopyTags, &Make<CopyTagsCommand>},
    {CommandIds::View::CreateAndLinkNote, &Make<CreateAndLinkNoteCommand>},
    {CommandIds::View::CustomizePerspective, &Make<CustomizePerspectiveCommand>},
    {CommandIds::View::DeleteAttachment, &Make<DeleteAttachmentCommand>},
    {CommandIds::View::DeleteAttribute, &Make<DeleteAttributeCommand>},
    {CommandIds::View::DeleteDefaultAttachment, &Make<DeleteDefaultAttachmentCommand>},
    {CommandIds::View::DeleteFavorite, &Make<DeleteFavoriteCommand>},
    {CommandIds::View::DeletePerspective, &Make<DeletePerspectiveCommand>},
    {CommandIds::View::DeleteSection, &Make<DeleteSectionCommand>},
    {CommandIds::View::DeleteTag, &Make<DeleteTagCommand>},
    {CommandIds::View::DetachClone, &Make<DetachCloneCommand>},
    {CommandIds::View::DuplicatePerspective, &Make<DuplicatePerspectiveCommand>},
    {CommandIds::View::EditAttachment, &Make<EditAttachmentCommand>},
    {CommandIds::View::EditDefaultAttachment, &Make<EditDefaultAttachmentCommand>},
    {CommandIds::View::EmptyTrash, &Make<EmptyTrashCommand>},
    {CommandIds::View::Expand, &Make<ExpandCommand>},
    {CommandIds::View::ExpandAll, &Make<ExpandAllCommand>},
    {CommandIds::View::ExpandChildren, &Make<ExpandChildrenCommand>},
    {CommandIds::View::Export, &Make<ExportCommand>},
    {CommandIds::Misc::ExportNote, &Make<ExportNoteCommand>},
    {CommandIds::View::FilterNotes, &Make<FilterNotesCommand>},
    {CommandIds::View::Find, &Make<FindCommand>},
    {CommandIds::View::FindInDefaultPerspective, &Make<FindInDefaultPerspectiveCommand>},
    {CommandIds::View::FindNext, &Make<FindNextCommand>},
    {CommandIds::View::FindPrevious, &Make<FindPreviousCommand>},
    {CommandIds::View::Forms, &Make<FormsCommand>},
    {CommandIds::View::GoAddress, &Make<GoAddressCommand>},
    {CommandIds::View::GoAnything, &Make<GoAnythingCommand>},
    {CommandIds::View::GoDown, &Make<GoDownCommand>},
    {CommandIds::View::GoDownVisible, &Make<GoDownVisibleCommand>},
    {CommandIds::View::GoFirst, &Make<GoFirstCommand>},
    {CommandIds::View::GoFirstSibling, &Make<GoFirstSiblingCommand>},
    {CommandIds::View::GoLast, &Make<GoLastCommand>},
    {CommandIds::View::GoLastSibling, &Make<GoLastSiblingCommand>},
    {CommandIds::View::GoLeft, &Make<GoLeftCommand>},
    {CommandIds::View::GoRight, &Make<GoRightCommand>},
    {CommandIds::View::GoUp, &Make<GoUpCommand>},
    {CommandIds::View::GoUpVisible, &Make<GoUpVisibleCommand>},
    {CommandIds::View::InsertAttachment, &Make<InsertAttachmentCommand>},
    {CommandIds::View::InsertNote, &Make<InsertNoteCommand>},
    {CommandIds::View::InsertNoteBefore, &Make<InsertNoteBeforeCommand>},
    {CommandIds::View::InsertNoteFromFile, &Make<InsertNoteFromFileCommand>},
    {CommandIds::View::InsertReminder, &Make<InsertReminderCommand>},
    {CommandIds::View::InsertSubnote, &Make<InsertSubnoteCommand>},
    {CommandIds::View::InsertSubnoteFirst, &Make<InsertSubnoteFirstCommand>},
    {CommandIds::View::MaximizeNoteEditor, &Make<MaximizeNoteEditorCommand>},
    {CommandIds::View::MaximizeNoteList, &Make<MaximizeNoteListCommand>},
    {CommandIds::View::MoveCopyNote, &Make<MoveCopyNoteCommand>},
    {CommandIds::View::MoveCopySection, &Make<MoveCopySectionCommand>},
    {CommandIds::View::MoveDown, &Make<MoveDownCommand>},
    {CommandIds::View::MoveLeft, &Make<MoveLeftCommand>},
    {CommandIds::View::MoveRight, &Make<MoveRightCommand>},
    {CommandIds::View::MoveTag, &Make<MoveTagCommand>},
    {CommandIds::View::MoveUp, &Make<MoveUpCommand>},
    {CommandIds::View::NewAttribute, &Make<NewAttributeCommand>},
    {CommandIds::View::NewNestedTag, &Make<NewNestedTagCommand>},
    {CommandIds::View::NewPerspectiveFromSection, &Make<NewPerspectiveFromSectionCommand>},
    {CommandIds::View::NewPerspectiveFromTemplate, &Make<NewPerspectiveFromTemplateCommand>},
    {CommandIds::View::NewPerspectiveList, &Make<NewPerspectiveListCommand>},
    {CommandIds::View::NewPerspectiveOutline, &Make<NewPerspectiveOutlineCommand>},
    {CommandIds::View::NewSection, &Make<NewSectionCommand>},
    {CommandIds::View::NewSectionAfter, &Make<NewSectionAfterCommand>},
    {CommandIds::View::NewSectionGroup, &Make<NewSectionGroupCommand>},
    {CommandIds::View::NewTag, &Make<NewTagCommand>},
    {CommandIds::View::NotebookColorCode, &Make<NotebookColorCodeCommand>},
    {CommandIds::View::NotebookProperties, &Make<NotebookPropertiesCommand>},
    {CommandIds::View::OpenAttachmentInplace, &Make<OpenAttachmentInplaceCommand>},
    {CommandIds::View::OpenAttachmentThirdParty, &Make<OpenAttachmentThirdPartyCommand>},
    {CommandIds::View::OpenAttachmentThirdPartyWith, &Make<OpenAttachmentThirdPartyWithCommand>},
    {CommandIds::View::OpenDefaultAttachment, &Make<OpenDefaultAttachmentCommand>},
    {CommandIds::View::OpenDefaultAttachmentInplace, &Make<OpenDefaultAttachmentInplaceCommand>},
    {CommandIds::View::OpenDefaultAttachmentThirdParty,
     &Make<OpenDefaultAttachmentThirdPartyCommand>},
    {CommandIds::View::OpenInNewWindow, &Make<OpenInNewWindowCommand>},
    {CommandIds::View::OpenUrlInplace, &Make<OpenUrlInplaceCommand>},
    {CommandIds::View::OpenUrlThirdParty, &Make<OpenUrlThirdPartyCommand>},
    {CommandIds::View::OrganizeFavorites, &Make<OrganizeFavoritesCommand>},
    {CommandIds::View::Perspectives, &Make<PerspectivesCommand>},
    {CommandIds::View::Print, &Make<PrintCommand>},
    {CommandIds::View::PrintNote, &Make<PrintNoteCommand>},
    {CommandIds::View::PrintPreview, &Make<PrintPreviewCommand>},
    {CommandIds::View::ProtectNotebook, &Make<ProtectNotebookCommand>},
    {CommandIds::View::QuickInternal, &Make<QuickPasteInternalCommand>},
    {CommandIds::View::PasteClone, &Make<PasteCloneCommand>},
    {CommandIds::View::RefreshHeadings, &Make<RefreshHeadingsCommand>},
    {CommandIds::View::RefreshNotebook, &Make<RefreshNotebookCommand>},
    {CommandIds::View::ReindexNotebook, &Make<ReindexNotebookCommand>},
    {CommandIds::View::RemoveNoteTag, &Make<RemoveNoteTagCommand>},
    {CommandIds::View::RemoveNoteListTag, &Make<RemoveNoteListTagCommand>},
    {CommandIds::View::RenameAttachment, &Make<RenameAttachmentCommand>},
    {CommandIds::View::RenameNotebook, &Make<RenameNotebookCommand>},
    {CommandIds::View::RenameNoteToClipboard, &Make<RenameNoteToClipboardCommand>},
    {CommandIds::View::RenameNoteToDate, &Make<RenameNoteToDateCommand>},
    {CommandIds::View::RenameNoteToDateTime, &Make<RenameNoteToDateTimeCommand>},
    {CommandIds::View::RenameNoteToSelection, &Make<RenameNoteToSelectionCommand>},
    {CommandIds::View::RenameNoteToTime, &Make<RenameNoteToTimeCommand>},
    {CommandIds::View::RenameSection, &Make<RenameSectionCommand>},
    {CommandIds::View::RenameSectionGroup, &Make<RenameSectionGroupCommand>},
    {CommandIds::View::RenameTag, &Make<RenameTagCommand>},
    {CommandIds::View::Replace, &Make<ReplaceCommand>},
    {CommandIds::View::ResetZoom, &Make<ResetZoomCommand>},
    {CommandIds::View::RestoreBackup, &Make<RestoreBackupCommand>},
    {CommandIds::View::RestoreNotePanes, &Make<RestoreNotePanesCommand>},
    {CommandIds::View::SaveAllAttachments, &Make<SaveAllAttachmentsCommand>},
    {CommandIds::View::SaveAttachment, &Make<SaveAttachmentCommand>},
    {CommandIds::View::SaveDefaultAttachment, &Make<SaveDefaultAttachmentCommand>},
    {CommandIds::View::ScrollToXPath, &Make<ScrollToXPathCommand>},
    {CommandIds::View::SectionProperties, &Make<SectionPropertiesCommand>},
    {CommandIds::View::SetDefaultAttachment, &Make<SetDefaultAttachmentCommand>},
    {CommandIds::View::SetDefaultAttachmentLink, &Make<SetDefaultAttachmentLinkCommand>},
    {CommandIds::View::SetDefaultPerspective, &Make<SetDefaultPerspectiveCommand>},
    {CommandIds::View::SetNoteBackgroundColorCode, &Make<SetNoteBackgroundColorCodeCommand>},
    {CommandIds::View::SetSectionColorCode, &Make<SetSectionColorCodeCommand>},
    {CommandIds::View::SetStateIcon, &Make<SetStateIconCommand>},
    {CommandIds::View::SetZoom, &Make<SetZoomCommand>},
    {CommandIds::View::ShowBacklinks, &Make<ShowBacklinksCommand>},
    {CommandIds::View::ShowNotesForTags, &Make<ShowNotesForTagsCommand>},
    {CommandIds::View::Sort, &Make<SortCommand>},
    {CommandIds::View::SortAscending, &Make<SortAscendingCommand>},
    {CommandIds::View::SortDescending, &Make<SortDescendingCommand>},
    {CommandIds::View::StateIconDialog, &Make<StateIconDialogCommand>},
    {CommandIds::View::StoreContent, &Make<StoreContentCommand>},
    {CommandIds::View::Styles, &Make<StylesCommand>},
    {CommandIds::View::SynchronizeContent, &Make<SynchronizeContentCommand>},
    {CommandIds::View::ToggleNoteListTag, &Make<ToggleNoteListTagCommand>},
    {CommandIds::View::ToggleHoist, &Make<ToggleHoistCommand>},
    {CommandIds::View::ToggleLocked, &Make<ToggleLockedCommand>},
    {CommandIds::View::ToggleNotePanes, &Make<ToggleNotePanesCommand>},
    {CommandIds::View::ToggleOptimizeEditorWidth, &Make<ToggleOptimizeEditorWidthCommand>},
    {CommandIds::View::TogglePerspectiveAttribute, &Make<TogglePerspectiveAttributeCommand>},
    {CommandIds::View::TogglePerspectives, &Make<TogglePerspectivesCommand>},
    {CommandIds::View::ToggleTemplates, &Make<ToggleTemplatesCommand>},
    {CommandIds::View::ToggleTrash, &Make<ToggleTrashCommand>},
    {CommandIds::View::ToggleTreeOrientation, &Make<ToggleTreeOrientationCommand>},
    {CommandIds::View::ToggleTreeWordWrap, &Make<ToggleTreeWordWrapCommand>},
    {CommandIds::View::UpdateNoteListTagFilters, &Make<UpdateNoteListTagFiltersCommand>},
    {CommandIds::View::WordCount, &Make<WordCountCommand>},
    {CommandIds::View::ZoomIn, &Make<ZoomInCommand>},
    {CommandIds::View::ZoomOut, &Make<ZoomOutCommand>},
};

}  // namespace

// The commands get the addresses of both arguments, and ViewCommand keeps its view without owning
// it, so the view has to outlive the commands put into the bucket. Each call makes a full new set
// of objects, so two views never share a command made here. Construction happens for the whole
// table at once, whether or not a command is ever used, which is a reason to keep the constructors
// cheap and to leave real work to DoExecute.
void RegisterViewCommands(CommandBucket& bucket, View& view, ViewFrameCore& frame) {
  // The maker's result is a temporary, so the new command goes straight to the bucket and no other
  // owner is left here. For the CopyTag row this calls the maker for CopyTagCommand and adds the
  // object under that row's id. If a constructor throws, the loop ends there and nothing in this
  // function takes back the rows added before it.
  for (const Row& row : kRows) bucket.Add(row.id, row.make(&view, &frame));
}

// Lists the ids in table order without a bucket, a view or a frame, and without making a command.
// Misc::AddValue and Misc::ExportNote are among them, so a caller must not expect ids from
// CommandIds::View alone. It should not be called while globals are still being initialized,
// because the strings the rows refer to may not be constructed by then.
std::vector<std::string> GetViewCommandIds() {
  std::vector<std::string> ids;
  // Copies the text, so the caller may change or keep the list without touching the constants.
  // Nothing is filtered: an id that stood in two rows would be listed twice.
  for (const Row& row : kRows) ids.emplace_back(row.id);
  return ids;
}

}  // namespace Kestrin
