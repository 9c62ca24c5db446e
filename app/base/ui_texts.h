// The UI text table: every text the program shows that is not part of a form's own layout, one
// constant record per entry. Identifiers count down from the top of the 16-bit range in blocks of
// sixteen, in the order below; settings and translations rely on them, so entries are only ever
// appended. Load a text with LoadResString, which passes it through the localization hook.
#pragma once

#include <cstdint>

#include "platform/res_string.h"

namespace Kestrin {

// The program's own string resources.
extern const ResourceModule kProgramModule;

namespace Reconst {

// General captions, sizes and durations
inline constexpr ResStringRec BooleanTrueCaption{&kProgramModule, 65520};
// Each record is inline constexpr, so one object serves all source files that include the table
// and its address is the same in each. It is built from the address of kProgramModule, which is a
// constant expression although the module is only declared here, so the records do not depend on
// start-up order.
inline constexpr ResStringRec BooleanFalseCaption{&kProgramModule, 65521};
// The number is written out in each record and not counted by the compiler, so moving a line
// changes no id. Nothing here rejects a number used twice either: two records with the same module
// and id would name the same text. Search the whole table before giving a new entry its number.
inline constexpr ResStringRec FolderDialogCaption{&kProgramModule, 65522};
// The four size records stand in order of unit, 65523 to 65526. They carry no factor between the
// units, so the code that picks one has to scale the value itself.
inline constexpr ResStringRec SizeBytes{&kProgramModule, 65523};
inline constexpr ResStringRec SizeKB{&kProgramModule, 65524};
inline constexpr ResStringRec SizeMB{&kProgramModule, 65525};
inline constexpr ResStringRec SizeGB{&kProgramModule, 65526};
// Single and multiple forms are separate records, and the caller chooses between them. For
// minutes, hours, days and weeks the multiple form is the single id plus one, as 65527 and 65528.
// That is no rule of the table: FilterResultsSingleCountCaption is 65199 but its multiple form is
// 65168, so name both records instead of adding one.
inline constexpr ResStringRec SingleMinute{&kProgramModule, 65527};
inline constexpr ResStringRec MultipleMinutes{&kProgramModule, 65528};
inline constexpr ResStringRec SingleHour{&kProgramModule, 65529};
inline constexpr ResStringRec MultipleHours{&kProgramModule, 65530};
inline constexpr ResStringRec SingleDay{&kProgramModule, 65531};
inline constexpr ResStringRec MultipleDays{&kProgramModule, 65532};
inline constexpr ResStringRec SingleWeek{&kProgramModule, 65533};
// One id of this block is left after this record, 65535, and it goes to the first colour under the
// next heading. Headings and blocks therefore do not line up. 65535 is also the largest value 16
// bits can hold, so no entry can be added above it.
inline constexpr ResStringRec MultipleWeeks{&kProgramModule, 65534};

// Colour codes
inline constexpr ResStringRec ColorCodeBlue{&kProgramModule, 65535};
// Ids rise by one inside a block, and the next block starts 31 below the last id: 65535 - 31 =
// 65504. This block then climbs to 65519, just under the table's first id, 65520. Comparing two
// ids therefore does not tell which entry was declared first: blue, 65535, comes before yellow,
// 65504.
inline constexpr ResStringRec ColorCodeYellow{&kProgramModule, 65504};
inline constexpr ResStringRec ColorCodeGreen{&kProgramModule, 65505};
inline constexpr ResStringRec ColorCodeRed{&kProgramModule, 65506};
inline constexpr ResStringRec ColorCodePurple{&kProgramModule, 65507};
inline constexpr ResStringRec ColorCodeCyan{&kProgramModule, 65508};
inline constexpr ResStringRec ColorCodeOrange{&kProgramModule, 65509};
inline constexpr ResStringRec ColorCodeMagenta{&kProgramModule, 65510};
inline constexpr ResStringRec ColorCodeBlueMist{&kProgramModule, 65511};
inline constexpr ResStringRec ColorCodePurpleMist{&kProgramModule, 65512};
inline constexpr ResStringRec ColorCodeTan{&kProgramModule, 65513};
inline constexpr ResStringRec ColorCodeLemon{&kProgramModule, 65514};
inline constexpr ResStringRec ColorCodeApple{&kProgramModule, 65515};
inline constexpr ResStringRec ColorCodeTeal{&kProgramModule, 65516};
inline constexpr ResStringRec ColorCodeRedChalk{&kProgramModule, 65517};
inline constexpr ResStringRec ColorCodeSilver{&kProgramModule, 65518};
// Counted from 65504 the colours from yellow to this one have offsets 0 to 15, but blue at 65535
// would have 31. An offset from the id is thus no index into the colours; map each colour to its
// record by name.
inline constexpr ResStringRec ColorCodeNone{&kProgramModule, 65519};

// Common buttons and file messages
inline constexpr ResStringRec OkButtonCaption{&kProgramModule, 65488};
// This block began with OkButtonCaption at 65519 - 31 = 65488. The button captions run on to
// 65495, and the question and the error messages follow from 65496 without a gap, so only the
// names tell the two kinds apart.
inline constexpr ResStringRec CancelButtonCaption{&kProgramModule, 65489};
inline constexpr ResStringRec YesButtonCaption{&kProgramModule, 65490};
inline constexpr ResStringRec NoButtonCaption{&kProgramModule, 65491};
inline constexpr ResStringRec OverwriteButtonCaption{&kProgramModule, 65492};
inline constexpr ResStringRec DeleteButtonCaption{&kProgramModule, 65493};
inline constexpr ResStringRec ResetButtonCaption{&kProgramModule, 65494};
inline constexpr ResStringRec CloseButtonCaption{&kProgramModule, 65495};
inline constexpr ResStringRec DeleteItemQuestion{&kProgramModule, 65496};
inline constexpr ResStringRec ErrorOverwriteFile{&kProgramModule, 65497};
inline constexpr ResStringRec ErrorCannotCreateFile{&kProgramModule, 65498};
inline constexpr ResStringRec ErrorFileExistsNoReplace{&kProgramModule, 65499};
inline constexpr ResStringRec ErrorIllegalFileCharacters{&kProgramModule, 65500};
inline constexpr ResStringRec ErrorClipboardInUse{&kProgramModule, 65501};

// File-dialog filters
inline constexpr ResStringRec InsertPictureFileFilter{&kProgramModule, 65502};
// Last id of the block that began at 65488. Two filters share it with buttons and error messages,
// while the other filters of this group lie in the two blocks below, so a range test on ids cannot
// pick out the filters.
inline constexpr ResStringRec SavePictureFileFilter{&kProgramModule, 65503};
// 65503 - 31 = 65472. The sixteen ids from here to 65487 all belong to this group of filters,
// which then goes on at 65456.
inline constexpr ResStringRec OpenNotebookFileFilter{&kProgramModule, 65472};
inline constexpr ResStringRec OpenBackupFileFilter{&kProgramModule, 65473};
inline constexpr ResStringRec ImportLegacyFileFilter{&kProgramModule, 65474};
inline constexpr ResStringRec ImportLegacyFiltersFileFilter{&kProgramModule, 65475};
inline constexpr ResStringRec CustomStateIconsFileFilter{&kProgramModule, 65476};
inline constexpr ResStringRec NotebookFileFilter{&kProgramModule, 65477};
inline constexpr ResStringRec ActionOutlineFileFilter{&kProgramModule, 65478};
inline constexpr ResStringRec TreePadFileFilter{&kProgramModule, 65479};
inline constexpr ResStringRec CintaNotesFileFilter{&kProgramModule, 65480};
inline constexpr ResStringRec EnexFileFilter{&kProgramModule, 65481};
inline constexpr ResStringRec VaultFileFilter{&kProgramModule, 65482};
inline constexpr ResStringRec WordOutlineFileFilter{&kProgramModule, 65483};
inline constexpr ResStringRec CsvFileFilter{&kProgramModule, 65484};
inline constexpr ResStringRec SoundFileFilter{&kProgramModule, 65485};
inline constexpr ResStringRec InsertTextFileFilter{&kProgramModule, 65486};
inline constexpr ResStringRec InsertNotesFromFilesFileFilter{&kProgramModule, 65487};
// 65487 - 31 = 65456. The group's last six filters take 65456 to 65461 and the notebook captions
// go on at 65462. No number is left beside them, so a later filter takes one from the end of the
// table, as ExportDocumentFileFilter does with 64713.
inline constexpr ResStringRec SaveTextFileFilter{&kProgramModule, 65456};
inline constexpr ResStringRec AllFilesFileFilter{&kProgramModule, 65457};
inline constexpr ResStringRec DictionaryPackageFileFilter{&kProgramModule, 65458};
inline constexpr ResStringRec PluginFileFilter{&kProgramModule, 65459};
inline constexpr ResStringRec CodeSnippetFileFilterFormat{&kProgramModule, 65460};
inline constexpr ResStringRec SaveTreePadFileFilter{&kProgramModule, 65461};

// Notebooks
inline constexpr ResStringRec RefreshNotebookCaption{&kProgramModule, 65462};
inline constexpr ResStringRec RefreshPendingNotebookCaption{&kProgramModule, 65463};
inline constexpr ResStringRec NewNotebookDialogCaption{&kProgramModule, 65464};
inline constexpr ResStringRec RenameNotebookDialogCaption{&kProgramModule, 65465};
inline constexpr ResStringRec ActiveNotebookInstruction{&kProgramModule, 65466};
inline constexpr ResStringRec CloseAllNotebooksDialogCaption{&kProgramModule, 65467};
inline constexpr ResStringRec AlwaysCloseAllNotebooksCaption{&kProgramModule, 65468};
inline constexpr ResStringRec ReadOnlyNotebookSuffix{&kProgramModule, 65469};
inline constexpr ResStringRec TemplateNotebookSuffix{&kProgramModule, 65470};
inline constexpr ResStringRec NotebookDefaultTemplateAutoLabel{&kProgramModule, 65471};
// 65471 - 31 = 65440. Counting on from 65471 would give 65472, which is OpenNotebookFileFilter. In
// the part of the table that runs down in full blocks, the number after a block's last id is
// already taken like this, or lies past the 16-bit range.
inline constexpr ResStringRec BlankNotebookCaption{&kProgramModule, 65440};
inline constexpr ResStringRec NotebooksButtonCaption{&kProgramModule, 65441};
inline constexpr ResStringRec NotebookUpgradeButtonCaption{&kProgramModule, 65442};
// MakeNotebookUniqueButtonCaption, 64779, is a second record with almost the same name. The two
// are loaded by different ids, so a new wording for one does not reach the other; look up which of
// them the button's code names first.
inline constexpr ResStringRec NotebookMakeUniqueButtonCaption{&kProgramModule, 65443};
inline constexpr ResStringRec RebuildIndexButtonCaption{&kProgramModule, 65444};
inline constexpr ResStringRec CloseAllNotebooksButtonCaption{&kProgramModule, 65445};
inline constexpr ResStringRec OpenNotebookButtonCaption{&kProgramModule, 65446};
inline constexpr ResStringRec RetryConnectionButtonCaption{&kProgramModule, 65447};
inline constexpr ResStringRec CloseNotebookButtonCaption{&kProgramModule, 65448};
// A hint is tied to its caption by name only. Here the hint's id is 13 below the caption's (65462
// and 65449, 65463 and 65450), but HoistCaption and HoistHint are 12 apart, so never work one out
// from the other.
inline constexpr ResStringRec RefreshNotebookHint{&kProgramModule, 65449};
inline constexpr ResStringRec RefreshPendingNotebookHint{&kProgramModule, 65450};
inline constexpr ResStringRec CompactingNotebookStatus{&kProgramModule, 65451};
inline constexpr ResStringRec ReindexingNotesStatus{&kProgramModule, 65452};
inline constexpr ResStringRec UpgradingNotebookStatus{&kProgramModule, 65453};
inline constexpr ResStringRec NotebookAlreadyCompactMessage{&kProgramModule, 65454};
inline constexpr ResStringRec NotebookCompactedMessage{&kProgramModule, 65455};
// 65455 - 31 = 65424. The warning precedes its question here (65424 and 65426), but for the two
// records without a copy the question comes first (65427 and 65428). The order of ids therefore
// says nothing about the order in which a dialog puts them.
inline constexpr ResStringRec NotebookUpgradeWarning{&kProgramModule, 65424};
inline constexpr ResStringRec NotebookMakeUniqueWarning{&kProgramModule, 65425};
inline constexpr ResStringRec NotebookUpgradeQuestion{&kProgramModule, 65426};
inline constexpr ResStringRec NotebookUpgradeWithoutCopyQuestion{&kProgramModule, 65427};
inline constexpr ResStringRec NotebookUpgradeWithoutCopyWarning{&kProgramModule, 65428};
inline constexpr ResStringRec NotebookMakeUniqueQuestion{&kProgramModule, 65429};
inline constexpr ResStringRec RebuildIndexQuestion{&kProgramModule, 65430};
inline constexpr ResStringRec RebuildIndexWarning{&kProgramModule, 65431};
inline constexpr ResStringRec CloseAllNotebooksQuestion{&kProgramModule, 65432};
inline constexpr ResStringRec CannotConnectToNotebookQuestion{&kProgramModule, 65433};
inline constexpr ResStringRec ErrorPasswordsDoNotMatch{&kProgramModule, 65434};
inline constexpr ResStringRec ErrorInvalidPassword{&kProgramModule, 65435};
// The cause records from NotebookIsFolderCause, 64663, to NotebookNotReadCause, 64666, are meant
// to come after this text. A new wording here has to read well in front of each of those four.
inline constexpr ResStringRec ErrorCannotOpenNotebook{&kProgramModule, 65436};
inline constexpr ResStringRec ErrorNotebookExists{&kProgramModule, 65437};
inline constexpr ResStringRec ErrorNotebookOpen{&kProgramModule, 65438};
inline constexpr ResStringRec ErrorCannotCreateSendToAppNotebook{&kProgramModule, 65439};
// 65439 - 31 = 65408. This record and the two after it have near namesakes in
// ErrorNotebookInvalidOrCorrupted, ErrorNotebookObsoleteFormat and ErrorNotebookNewerFormat, 64771
// to 64773. They are six separate texts, so a change meant for all cases has to be made in both
// sets.
inline constexpr ResStringRec ErrorCoreInvalidNotebookFile{&kProgramModule, 65408};
inline constexpr ResStringRec ErrorCoreUnsupportedLegacyNotebookVersion{&kProgramModule, 65409};
inline constexpr ResStringRec ErrorCoreUnsupportedFutureNotebookVersion{&kProgramModule, 65410};
// ErrorNotebookBasedOnItself, 64754, is another record and not an alias of this one. Follow the
// name in the calling code to find which text is loaded.
inline constexpr ResStringRec ErrorSelfTemplate{&kProgramModule, 65411};
inline constexpr ResStringRec ErrorCreatingTemplate{&kProgramModule, 65412};
inline constexpr ResStringRec ErrorCannotMakeNotebookUnique{&kProgramModule, 65413};
inline constexpr ResStringRec ErrorCannotDropItemHere{&kProgramModule, 65414};
inline constexpr ResStringRec ErrorCannotCompactNotebookIsInUse{&kProgramModule, 65415};
inline constexpr ResStringRec ErrorCannotProtectNotebookIsInUse{&kProgramModule, 65416};
inline constexpr ResStringRec ErrorCannotChangeNotebookPassword{&kProgramModule, 65417};
inline constexpr ResStringRec ErrorCannotChangeNotebookPasswordBackupExists{&kProgramModule, 65418};
inline constexpr ResStringRec ErrorCannotRestoreNotebookAfterPasswordChange{&kProgramModule, 65419};
inline constexpr ResStringRec ErrorCannotDeletePasswordChangeBackup{&kProgramModule, 65420};
inline constexpr ResStringRec ErrorCannotReindexNotebookIsInUse{&kProgramModule, 65421};
inline constexpr ResStringRec ErrorCannotRenameNotebookIsInUse{&kProgramModule, 65422};
inline constexpr ResStringRec ErrorCannotCompactDueToFreeSpace{&kProgramModule, 65423};
// 65423 - 31 = 65392. The three compacting errors are spread out by this step: 65415 for a
// notebook in use, 65423 for free space and 65392 for an unknown reason. They can be told apart by
// record but not covered by a range of ids.
inline constexpr ResStringRec ErrorCannotCompactUnknownReason{&kProgramModule, 65392};
inline constexpr ResStringRec ErrorCannotOpenOutdatedReadOnlyFile{&kProgramModule, 65393};

// Sections
inline constexpr ResStringRec NewSectionTitle{&kProgramModule, 65394};
// The Sections heading falls inside the block that began at 65392, so the two records before it,
// both about notebooks, share the block with section texts. The block ends at
// TemplatesSectionMessage, 65407.
inline constexpr ResStringRec NewSectionGroupTitle{&kProgramModule, 65395};
inline constexpr ResStringRec RenameSectionDialogCaption{&kProgramModule, 65396};
inline constexpr ResStringRec RenameSectionGroupDialogCaption{&kProgramModule, 65397};
inline constexpr ResStringRec SectionDefaultTemplateAutoLabel{&kProgramModule, 65398};
inline constexpr ResStringRec MoveSectionDialogCaption{&kProgramModule, 65399};
inline constexpr ResStringRec MoveSectionDialogInstructions{&kProgramModule, 65400};
inline constexpr ResStringRec SelectSectionDialogCaption{&kProgramModule, 65401};
inline constexpr ResStringRec SelectSectionDialogInstructions{&kProgramModule, 65402};
inline constexpr ResStringRec MoveSectionButtonCaption{&kProgramModule, 65403};
inline constexpr ResStringRec SelectSectionOkButtonCaption{&kProgramModule, 65404};
inline constexpr ResStringRec MultiSectionNotebookWarningHint{&kProgramModule, 65405};
inline constexpr ResStringRec SectionReturnButtonHint{&kProgramModule, 65406};
inline constexpr ResStringRec TemplatesSectionMessage{&kProgramModule, 65407};
// 65407 - 31 = 65376. The eight section records left fill 65376 to 65383, and the texts for notes
// take the second half of the block, from 65384.
inline constexpr ResStringRec SectionDeletedMessage{&kProgramModule, 65376};
inline constexpr ResStringRec EmptySectionMessage{&kProgramModule, 65377};
inline constexpr ResStringRec TrashSectionQuestion{&kProgramModule, 65378};
inline constexpr ResStringRec DeleteSectionQuestion{&kProgramModule, 65379};
inline constexpr ResStringRec ErrorSectionExists{&kProgramModule, 65380};
inline constexpr ResStringRec ErrorCannotDeleteSectionInNotebook{&kProgramModule, 65381};
inline constexpr ResStringRec ErrorCannotDeleteSectionInSectionGroup{&kProgramModule, 65382};
inline constexpr ResStringRec ErrorCannotDeleteSectionEditedByOthers{&kProgramModule, 65383};

// Notes, note list and find/replace
inline constexpr ResStringRec UntitledNoteTitle{&kProgramModule, 65384};
// The selected-notes caption is one record for any number, while the two after it split the count
// into a single and a multiple form. A caller needs no choice by number here but does need one
// there.
inline constexpr ResStringRec SelectedNotesCountCaption{&kProgramModule, 65385};
inline constexpr ResStringRec NotesSingleCountCaption{&kProgramModule, 65386};
inline constexpr ResStringRec NotesMultipleCountCaption{&kProgramModule, 65387};
inline constexpr ResStringRec InsertCommentCaption{&kProgramModule, 65388};
inline constexpr ResStringRec EditCommentCaption{&kProgramModule, 65389};
inline constexpr ResStringRec InsertNotesFromFilesDialogCaption{&kProgramModule, 65390};
inline constexpr ResStringRec NoteHintCommentCaption{&kProgramModule, 65391};
// 65391 - 31 = 65360. The three captions for a note's hint are cut by this step: comment 65391,
// tags 65360, attachments 65361. Sorting them by id would put the comment last, though it is
// declared first.
inline constexpr ResStringRec NoteHintTagsCaption{&kProgramModule, 65360};
inline constexpr ResStringRec NoteHintAttachmentsCaption{&kProgramModule, 65361};
inline constexpr ResStringRec HoistCaption{&kProgramModule, 65362};
inline constexpr ResStringRec DehoistCaption{&kProgramModule, 65363};
inline constexpr ResStringRec RootLineageCaption{&kProgramModule, 65364};
inline constexpr ResStringRec SelectionWithLockedNotesCaption{&kProgramModule, 65365};
// Only a title. The bodies are declared far below: ClipFailedNotificationText is 64762 and
// ClipRefusedNotificationText is 64667. Keep all three in step when the wording of the notice
// changes.
inline constexpr ResStringRec ClipFailedNotificationTitle{&kProgramModule, 65366};
inline constexpr ResStringRec ViewAllNotesCaption{&kProgramModule, 65367};
inline constexpr ResStringRec MoveCopyNotesDialogCaption{&kProgramModule, 65368};
inline constexpr ResStringRec MoveCopyNotesDialogInstructions{&kProgramModule, 65369};
inline constexpr ResStringRec SiblingItemCaption{&kProgramModule, 65370};
inline constexpr ResStringRec ChildItemCaption{&kProgramModule, 65371};
inline constexpr ResStringRec SiblingItemBeforeCaption{&kProgramModule, 65372};
inline constexpr ResStringRec FirstChildItemCaption{&kProgramModule, 65373};
inline constexpr ResStringRec NoteTemplateCaption{&kProgramModule, 65374};
inline constexpr ResStringRec DeleteNotesButtonCaption{&kProgramModule, 65375};
// 65375 - 31 = 65344. Captions, hints, messages and questions follow one another in this block up
// to 65359, so a record's kind is known from its name alone.
inline constexpr ResStringRec DetachCloneButtonCaption{&kProgramModule, 65344};
inline constexpr ResStringRec MoveCopyNotesMoveButtonCaption{&kProgramModule, 65345};
inline constexpr ResStringRec MoveCopyNotesCopyButtonCaption{&kProgramModule, 65346};
inline constexpr ResStringRec NoUrlHint{&kProgramModule, 65347};
inline constexpr ResStringRec StoredContentHint{&kProgramModule, 65348};
inline constexpr ResStringRec NoteListEditHint{&kProgramModule, 65349};
inline constexpr ResStringRec HoistHint{&kProgramModule, 65350};
inline constexpr ResStringRec DehoistHint{&kProgramModule, 65351};
inline constexpr ResStringRec LockedNoteHint{&kProgramModule, 65352};
inline constexpr ResStringRec EditedByAnotherUserHint{&kProgramModule, 65353};
inline constexpr ResStringRec TextNotFoundMessage{&kProgramModule, 65354};
// The caller picks this record or the next, 65356, by the number of replacements. Zero has a
// record of its own kind in the messages about text not found, so decide what zero shows before
// choosing a form.
inline constexpr ResStringRec ReplaceAllSingleCountMessage{&kProgramModule, 65355};
inline constexpr ResStringRec ReplaceAllMultipleCountMessage{&kProgramModule, 65356};
inline constexpr ResStringRec FindTextNotFoundMessage{&kProgramModule, 65357};
inline constexpr ResStringRec HoistedNoteListMessage{&kProgramModule, 65358};
inline constexpr ResStringRec DeleteNoteWithSubnotesQuestion{&kProgramModule, 65359};
// 65359 - 31 = 65328. The three delete questions lie on both sides of the step: one note with
// subnotes is 65359, several notes 65328, several with subnotes 65329. There is no regular offset
// between them.
inline constexpr ResStringRec DeleteNotesQuestion{&kProgramModule, 65328};
inline constexpr ResStringRec DeleteNotesWithSubnotesQuestion{&kProgramModule, 65329};
// The four trash questions do have regular ids: 65330, plus 1 with subnotes, plus 2 for several
// notes. Several notes with subnotes give 65330 + 2 + 1 = 65333. The delete questions above do not
// fit this sum, so code for both must name the records.
inline constexpr ResStringRec TrashNoteQuestion{&kProgramModule, 65330};
inline constexpr ResStringRec TrashNoteWithSubnotesQuestion{&kProgramModule, 65331};
inline constexpr ResStringRec TrashNotesQuestion{&kProgramModule, 65332};
inline constexpr ResStringRec TrashNotesWithSubnotesQuestion{&kProgramModule, 65333};
inline constexpr ResStringRec DetachCloneQuestion{&kProgramModule, 65334};
inline constexpr ResStringRec ErrorNotesTextLeftOut{&kProgramModule, 65335};
inline constexpr ResStringRec ErrorNoteContentTooBig{&kProgramModule, 65336};
inline constexpr ResStringRec ErrorCannotDeleteNotesWithChildren{&kProgramModule, 65337};
inline constexpr ResStringRec ErrorCannotDeleteNotesWithInvisibleChildren{&kProgramModule, 65338};
inline constexpr ResStringRec ErrorCannotDeleteNotesEditedByOtherUsers{&kProgramModule, 65339};
inline constexpr ResStringRec ErrorCannotCutNotesWithChildren{&kProgramModule, 65340};
inline constexpr ResStringRec ErrorUsedTemplates{&kProgramModule, 65341};
inline constexpr ResStringRec ErrorCannotPasteToItself{&kProgramModule, 65342};

// Note editor, undo and paste special
inline constexpr ResStringRec InsertFileDialogCaption{&kProgramModule, 65343};
// 65343 - 31 = 65312. Insert comes before edit for links (65312 and 65313) and code snippets
// (65314 and 65315). The command captions near the end of the table, 64615 to 64612, are declared
// the other way round, with edit first.
inline constexpr ResStringRec InsertHyperlinkCaption{&kProgramModule, 65312};
inline constexpr ResStringRec EditHyperlinkCaption{&kProgramModule, 65313};
inline constexpr ResStringRec InsertCodeSnippetCaption{&kProgramModule, 65314};
inline constexpr ResStringRec EditCodeSnippetCaption{&kProgramModule, 65315};
inline constexpr ResStringRec EditCodeSnippetDialogCaption{&kProgramModule, 65316};
inline constexpr ResStringRec InsertPageBreakCaption{&kProgramModule, 65317};
inline constexpr ResStringRec RemovePageBreakCaption{&kProgramModule, 65318};
inline constexpr ResStringRec LinkDisabledCaption{&kProgramModule, 65319};
// Undo and redo alternate, so each redo record is its undo record plus one: 65320 and 65321, then
// 65322 and 65323. The action records after them, 65324 to 65327, have no redo twins.
inline constexpr ResStringRec UndoCaption{&kProgramModule, 65320};
inline constexpr ResStringRec RedoCaption{&kProgramModule, 65321};
inline constexpr ResStringRec UndoActionCaption{&kProgramModule, 65322};
inline constexpr ResStringRec RedoActionCaption{&kProgramModule, 65323};
inline constexpr ResStringRec UndoActionTyping{&kProgramModule, 65324};
inline constexpr ResStringRec UndoActionDelete{&kProgramModule, 65325};
inline constexpr ResStringRec UndoActionPaste{&kProgramModule, 65326};
inline constexpr ResStringRec UndoActionFormatting{&kProgramModule, 65327};
// 65327 - 31 = 65296. The font style records start one later, at 65297, because this title takes
// the first id of the block.
inline constexpr ResStringRec DraggedPictureTitle{&kProgramModule, 65296};
// As the numbers stand, the style's id is 65297 plus 1 for italic plus 2 for bold, so bold italic
// is 65297 + 1 + 2 = 65300. Italic therefore comes before bold; swapping the two by habit would
// show the wrong name.
inline constexpr ResStringRec FontRegularStyle{&kProgramModule, 65297};
inline constexpr ResStringRec FontItalicStyle{&kProgramModule, 65298};
inline constexpr ResStringRec FontBoldStyle{&kProgramModule, 65299};
inline constexpr ResStringRec FontBoldItalicStyle{&kProgramModule, 65300};
inline constexpr ResStringRec BlankFontPreview{&kProgramModule, 65301};
inline constexpr ResStringRec SourceLinkPrefix{&kProgramModule, 65302};
inline constexpr ResStringRec SourceLinkHtml{&kProgramModule, 65303};
// The format records are not all followed by a result of their own. Text has 65304 and 65305, RTF
// has 65306 and 65307, but the two metafile formats, 65308 and 65309, are followed by one picture
// result, 65310. Pair format and result by name and not by adding one.
inline constexpr ResStringRec PasteSpecialUnformattedTextFormat{&kProgramModule, 65304};
inline constexpr ResStringRec PasteSpecialUnformattedTextResult{&kProgramModule, 65305};
inline constexpr ResStringRec PasteSpecialRtfFormat{&kProgramModule, 65306};
inline constexpr ResStringRec PasteSpecialRtfResult{&kProgramModule, 65307};
inline constexpr ResStringRec PasteSpecialEnhancedMetafileFormat{&kProgramModule, 65308};
inline constexpr ResStringRec PasteSpecialMetafileFormat{&kProgramModule, 65309};
inline constexpr ResStringRec PasteSpecialPictureResult{&kProgramModule, 65310};
inline constexpr ResStringRec PasteSpecialDibFormat{&kProgramModule, 65311};
// 65311 - 31 = 65280, so this result is cut off from its format, PasteSpecialDibFormat, 65311.
// Adding one to the format's id would give 65312, which is InsertHyperlinkCaption. The bitmap and
// HTML pairs after it are whole again.
inline constexpr ResStringRec PasteSpecialDibResult{&kProgramModule, 65280};
inline constexpr ResStringRec PasteSpecialBitmapFormat{&kProgramModule, 65281};
inline constexpr ResStringRec PasteSpecialBitmapResult{&kProgramModule, 65282};
inline constexpr ResStringRec PasteSpecialHtmlFormat{&kProgramModule, 65283};
inline constexpr ResStringRec PasteSpecialHtmlResult{&kProgramModule, 65284};
inline constexpr ResStringRec NoSpellingSuggestionsCaption{&kProgramModule, 65285};
inline constexpr ResStringRec ParagraphLinesCaption{&kProgramModule, 65286};
// The plural form comes first here: rows 65287 before row 65288, and columns 65289 before column
// 65290. The count captions elsewhere put the single form first, so do not carry the order over
// from them.
inline constexpr ResStringRec TableRowsSizeCaption{&kProgramModule, 65287};
inline constexpr ResStringRec TableRowSizeCaption{&kProgramModule, 65288};
inline constexpr ResStringRec TableColumnsSizeCaption{&kProgramModule, 65289};
inline constexpr ResStringRec TableColumnSizeCaption{&kProgramModule, 65290};
inline constexpr ResStringRec TableBorderWidthCaption{&kProgramModule, 65291};
inline constexpr ResStringRec AutomaticColorCaption{&kProgramModule, 65292};
inline constexpr ResStringRec NoColorCaption{&kProgramModule, 65293};
inline constexpr ResStringRec MixedColorsCaption{&kProgramModule, 65294};
inline constexpr ResStringRec DownloadingPicturesStatus{&kProgramModule, 65295};
// 65295 - 31 = 65264. This is the last editor text and the first id of its block; the reminders
// take over at 65265, so the block is almost wholly theirs and the attachments'.
inline constexpr ResStringRec ErrorIncorrectZoomValue{&kProgramModule, 65264};

// Reminders
inline constexpr ResStringRec InsertReminderCaption{&kProgramModule, 65265};
inline constexpr ResStringRec EditReminderCaption{&kProgramModule, 65266};
inline constexpr ResStringRec NoReminderCaption{&kProgramModule, 65267};
// Single form 65268, multiple form 65269, with separate records after them for the case without
// reminders and for several selected ones. The count alone does not decide which of these a caller
// needs.
inline constexpr ResStringRec RemindersSingleCountCaption{&kProgramModule, 65268};
inline constexpr ResStringRec RemindersMultipleCountCaption{&kProgramModule, 65269};
inline constexpr ResStringRec NoRemindersAvailable{&kProgramModule, 65270};
inline constexpr ResStringRec MultipleRemindersSelected{&kProgramModule, 65271};
inline constexpr ResStringRec NoReminderDate{&kProgramModule, 65272};
inline constexpr ResStringRec RemindersStatusBarText{&kProgramModule, 65273};

// Attachments, previews and external content
inline constexpr ResStringRec PreviewFileTooLarge{&kProgramModule, 65274};
inline constexpr ResStringRec PreviewStartOfFileOnly{&kProgramModule, 65275};
inline constexpr ResStringRec RenameAttachmentDialogCaption{&kProgramModule, 65276};
inline constexpr ResStringRec InsertAttachmentsDialogCaption{&kProgramModule, 65277};
inline constexpr ResStringRec SetDefaultAttachmentDialogCaption{&kProgramModule, 65278};
inline constexpr ResStringRec SaveAllAttachmentsCaption{&kProgramModule, 65279};
// 65279 - 31 = 65248. EmptyDefaultAttachment, 65252, is a separate record in the same block, so
// check which of the two a control loads before rewording either.
inline constexpr ResStringRec NoDefaultAttachmentCaption{&kProgramModule, 65248};
inline constexpr ResStringRec EditAttachmentFileCaption{&kProgramModule, 65249};
inline constexpr ResStringRec ActivateLinkCaption{&kProgramModule, 65250};
inline constexpr ResStringRec ActivateAttachmentCaption{&kProgramModule, 65251};
inline constexpr ResStringRec EmptyDefaultAttachment{&kProgramModule, 65252};
inline constexpr ResStringRec OpenInExternalBrowserInstruction{&kProgramModule, 65253};
inline constexpr ResStringRec WebAddressStoredContent{&kProgramModule, 65254};
inline constexpr ResStringRec DeleteAttachmentButtonCaption{&kProgramModule, 65255};
inline constexpr ResStringRec DefaultAttachmentHint{&kProgramModule, 65256};
inline constexpr ResStringRec DefaultLinkedAttachmentHint{&kProgramModule, 65257};
inline constexpr ResStringRec IndexingAttachmentsStatus{&kProgramModule, 65258};
inline constexpr ResStringRec UpdatingLocalCopyStatus{&kProgramModule, 65259};
inline constexpr ResStringRec OpenDangerousFileQuestion{&kProgramModule, 65260};
inline constexpr ResStringRec AttachmentAlreadyExistsQuestion{&kProgramModule, 65261};
inline constexpr ResStringRec ErrorFileTooBig{&kProgramModule, 65262};
inline constexpr ResStringRec ErrorFilesSkipped{&kProgramModule, 65263};
// 65263 - 31 = 65232. The two skipped-files errors part here: ErrorFilesSkipped is 65263 and this
// one 65232. One added to the first would give 65264, ErrorIncorrectZoomValue.
inline constexpr ResStringRec ErrorMoreFilesSkipped{&kProgramModule, 65232};
inline constexpr ResStringRec ErrorFilesUnreadable{&kProgramModule, 65233};
inline constexpr ResStringRec ErrorFilesTextSkipped{&kProgramModule, 65234};
inline constexpr ResStringRec ErrorFilesSkippedLowMemory{&kProgramModule, 65235};
// The image errors come in a single and a multiple form, 65236 and 65237, whereas the file errors
// before them have one record each. Only for images does the caller choose by count.
inline constexpr ResStringRec ErrorImagesSkippedSingleCount{&kProgramModule, 65236};
inline constexpr ResStringRec ErrorImagesSkippedMultipleCount{&kProgramModule, 65237};
inline constexpr ResStringRec ErrorCannotInsertFileInUse{&kProgramModule, 65238};
inline constexpr ResStringRec ErrorCouldNotOpenEditedFile{&kProgramModule, 65239};
inline constexpr ResStringRec ErrorCannotOpenAttachmentInternal{&kProgramModule, 65240};
inline constexpr ResStringRec ErrorCannotSaveCopyOfAttachmentLink{&kProgramModule, 65241};
inline constexpr ResStringRec ErrorCannotOpenExternalContent{&kProgramModule, 65242};
inline constexpr ResStringRec ErrorExternalContentTooBig{&kProgramModule, 65243};

// Attributes and forms
inline constexpr ResStringRec FormatAttributeDialogCaption{&kProgramModule, 65244};
inline constexpr ResStringRec EmptyRowCaption{&kProgramModule, 65245};
inline constexpr ResStringRec AddAttributeValueDialogCaption{&kProgramModule, 65246};
inline constexpr ResStringRec PrimaryAttributeCaption{&kProgramModule, 65247};
// 65247 - 31 = 65216. The attribute format names fill 65216 to 65226 without a gap, two for text
// and the rest for numbers.
inline constexpr ResStringRec AttributeFormatSingleLineText{&kProgramModule, 65216};
inline constexpr ResStringRec AttributeFormatMultiLineText{&kProgramModule, 65217};
inline constexpr ResStringRec AttributeFormatTruncatedNumber{&kProgramModule, 65218};
inline constexpr ResStringRec AttributeFormatAllDecimalsNumber{&kProgramModule, 65219};
// For the records named for 1 to 6 decimals the id is 65219 plus that number, so 3 decimals give
// 65222. The sum stops at both ends: 65219 itself is the all-decimals format, not the one for
// zero, and 65226 is the computer number format, not 7 decimals.
inline constexpr ResStringRec AttributeFormat1DecimalNumber{&kProgramModule, 65220};
inline constexpr ResStringRec AttributeFormat2DecimalsNumber{&kProgramModule, 65221};
inline constexpr ResStringRec AttributeFormat3DecimalsNumber{&kProgramModule, 65222};
inline constexpr ResStringRec AttributeFormat4DecimalsNumber{&kProgramModule, 65223};
inline constexpr ResStringRec AttributeFormat5DecimalsNumber{&kProgramModule, 65224};
inline constexpr ResStringRec AttributeFormat6DecimalsNumber{&kProgramModule, 65225};
inline constexpr ResStringRec AttributeFormatComputerNumber{&kProgramModule, 65226};
// This pair, 65227 and 65228, is separate from BooleanTrueCaption and BooleanFalseCaption, 65520
// and 65521. A value may read differently in the editor and outside it, and translating one pair
// leaves the other as it was.
inline constexpr ResStringRec BooleanEditorTrueCaption{&kProgramModule, 65227};
inline constexpr ResStringRec BooleanEditorFalseCaption{&kProgramModule, 65228};
inline constexpr ResStringRec FormCopy{&kProgramModule, 65229};
inline constexpr ResStringRec DeleteAttributeButtonCaption{&kProgramModule, 65230};
inline constexpr ResStringRec DeleteFormButtonCaption{&kProgramModule, 65231};
// 65231 - 31 = 65200. The block holds form hints, attribute errors and, from 65212, the first
// texts for tags, so the next heading falls inside it.
inline constexpr ResStringRec FormOpenUrlButtonHint{&kProgramModule, 65200};
inline constexpr ResStringRec FormSendEmailButtonHint{&kProgramModule, 65201};
inline constexpr ResStringRec ChangeIconHint{&kProgramModule, 65202};
inline constexpr ResStringRec DeletingAttributeStatus{&kProgramModule, 65203};
inline constexpr ResStringRec DeleteAttributeQuestion{&kProgramModule, 65204};
inline constexpr ResStringRec DeleteFormQuestion{&kProgramModule, 65205};
inline constexpr ResStringRec ErrorAttributeExists{&kProgramModule, 65206};
inline constexpr ResStringRec ErrorAttributeListEmpty{&kProgramModule, 65207};
inline constexpr ResStringRec ErrorAttributeListDuplicates{&kProgramModule, 65208};
// The record holds the wording only. The limit it reports is kept elsewhere, so a changed limit is
// not picked up from this table.
inline constexpr ResStringRec ErrorMaxAttributesReached{&kProgramModule, 65209};
inline constexpr ResStringRec ErrorFormNameAlreadyUsed{&kProgramModule, 65210};
inline constexpr ResStringRec ErrorFormIsInUse{&kProgramModule, 65211};

// Tags
inline constexpr ResStringRec RenameTagDialogCaption{&kProgramModule, 65212};
inline constexpr ResStringRec MoveTagDialogCaption{&kProgramModule, 65213};
inline constexpr ResStringRec TagEditorAutoCompleteInstructions{&kProgramModule, 65214};
inline constexpr ResStringRec NewTagDialogCaption{&kProgramModule, 65215};
// 65215 - 31 = 65184, so the captions for a new tag, 65215, and a new nested tag, 65184, are not
// neighbours by number although they are by line.
inline constexpr ResStringRec NewNestedTagDialogCaption{&kProgramModule, 65184};
inline constexpr ResStringRec MoveTagOkButtonCaption{&kProgramModule, 65185};
inline constexpr ResStringRec MoveTagToTopButtonCaption{&kProgramModule, 65186};
inline constexpr ResStringRec MergeTagButtonCaption{&kProgramModule, 65187};
inline constexpr ResStringRec ShowTagEditorHint{&kProgramModule, 65188};
inline constexpr ResStringRec HideTagEditorHint{&kProgramModule, 65189};
inline constexpr ResStringRec NoTagsFoundMessage{&kProgramModule, 65190};
// One tag has its question at 65191 and several tags at 65192. The errors for tags with children
// are split the same way, 65197 and 65198, so a caller that tells one from several has to do so in
// both places.
inline constexpr ResStringRec DeleteTagQuestion{&kProgramModule, 65191};
inline constexpr ResStringRec DeleteTagsQuestion{&kProgramModule, 65192};
inline constexpr ResStringRec MergeTagsQuestion{&kProgramModule, 65193};
inline constexpr ResStringRec ErrorTagAlreadyExists{&kProgramModule, 65194};
inline constexpr ResStringRec ErrorTagCannotBeEmpty{&kProgramModule, 65195};
inline constexpr ResStringRec ErrorTagContainsSlash{&kProgramModule, 65196};
inline constexpr ResStringRec ErrorCannotDeleteTagWithChildren{&kProgramModule, 65197};
inline constexpr ResStringRec ErrorCannotDeleteTagsWithChildren{&kProgramModule, 65198};

// Perspectives, grouping, conditions and filters
inline constexpr ResStringRec FilterResultsSingleCountCaption{&kProgramModule, 65199};
// 65199 - 31 = 65168. The single form is the last id of its block and this multiple form the first
// of the next. One added to 65199 would load FormOpenUrlButtonHint, 65200, so a choice by count
// has to name both records.
inline constexpr ResStringRec FilterResultsMultipleCountCaption{&kProgramModule, 65168};
inline constexpr ResStringRec ConvertToListCaption{&kProgramModule, 65169};
inline constexpr ResStringRec ConvertToTreeCaption{&kProgramModule, 65170};
inline constexpr ResStringRec TemplatePerspectivesCaption{&kProgramModule, 65171};
inline constexpr ResStringRec SectionPerspectivesCaption{&kProgramModule, 65172};
inline constexpr ResStringRec UntitledOutlinePerspective{&kProgramModule, 65173};
inline constexpr ResStringRec UntitledListPerspective{&kProgramModule, 65174};
inline constexpr ResStringRec PerspectiveCopyTitle{&kProgramModule, 65175};
inline constexpr ResStringRec DefaultPerspectiveCaption{&kProgramModule, 65176};
inline constexpr ResStringRec UngroupedPerspectiveCaption{&kProgramModule, 65177};
inline constexpr ResStringRec GroupedByParentPerspectiveCaption{&kProgramModule, 65178};
inline constexpr ResStringRec SortManuallyCaption{&kProgramModule, 65179};
inline constexpr ResStringRec NoteContentCriteriaCaption{&kProgramModule, 65180};
inline constexpr ResStringRec NoGroupCaption{&kProgramModule, 65181};
// The date groups start at the end of a block, so the oldest two have higher ids, 65182 and 65183,
// than those that follow. Sorted by id, GroupFuture, 65136, would come first and GroupLastMonth
// last; the order of groups on screen cannot be taken from the numbers.
inline constexpr ResStringRec GroupOlder{&kProgramModule, 65182};
inline constexpr ResStringRec GroupLastMonth{&kProgramModule, 65183};
// 65183 - 31 = 65152. The date groups fill this whole block, up to GroupNextMonth at 65167.
inline constexpr ResStringRec GroupEarlierThisMonth{&kProgramModule, 65152};
inline constexpr ResStringRec GroupLastWeek{&kProgramModule, 65153};
inline constexpr ResStringRec GroupYesterday{&kProgramModule, 65154};
// The weekdays are in step, Monday first: the id is 65155 plus the days since Monday, so Thursday
// is 65155 + 3 = 65158. A week counted from Sunday needs converting first, since Sunday is at the
// end, 65161, next to GroupToday.
inline constexpr ResStringRec GroupMonday{&kProgramModule, 65155};
inline constexpr ResStringRec GroupTuesday{&kProgramModule, 65156};
inline constexpr ResStringRec GroupWednesday{&kProgramModule, 65157};
inline constexpr ResStringRec GroupThursday{&kProgramModule, 65158};
inline constexpr ResStringRec GroupFriday{&kProgramModule, 65159};
inline constexpr ResStringRec GroupSaturday{&kProgramModule, 65160};
inline constexpr ResStringRec GroupSunday{&kProgramModule, 65161};
inline constexpr ResStringRec GroupToday{&kProgramModule, 65162};
inline constexpr ResStringRec GroupTomorrow{&kProgramModule, 65163};
inline constexpr ResStringRec GroupThisWeek{&kProgramModule, 65164};
inline constexpr ResStringRec GroupNextWeek{&kProgramModule, 65165};
inline constexpr ResStringRec GroupLaterThisMonth{&kProgramModule, 65166};
inline constexpr ResStringRec GroupNextMonth{&kProgramModule, 65167};
// 65167 - 31 = 65136. The last date group stands alone in this block, directly before the first
// size group, 65137, which belongs to another kind of grouping.
inline constexpr ResStringRec GroupFuture{&kProgramModule, 65136};
// The seven size groups rise from 65137 to 65143 in order of size. The record is just the label:
// where one size ends and the next begins is not told here, so a changed limit needs a look at any
// text that quotes it.
inline constexpr ResStringRec GroupSizeTiny{&kProgramModule, 65137};
inline constexpr ResStringRec GroupSizeSmall{&kProgramModule, 65138};
inline constexpr ResStringRec GroupSizeMedium{&kProgramModule, 65139};
inline constexpr ResStringRec GroupSizeLarge{&kProgramModule, 65140};
inline constexpr ResStringRec GroupSizeVeryLarge{&kProgramModule, 65141};
inline constexpr ResStringRec GroupSizeHuge{&kProgramModule, 65142};
inline constexpr ResStringRec GroupSizeEnormous{&kProgramModule, 65143};
inline constexpr ResStringRec PerspectivesDialogCaption{&kProgramModule, 65144};
// The condition names run in alphabetical order with one exception further down, and not by the
// type of value they apply to. Operators for text, numbers, dates and lists are mixed, so a menu
// for one type has to pick its records one by one.
inline constexpr ResStringRec ConditionAfter{&kProgramModule, 65145};
inline constexpr ResStringRec ConditionAfterToday{&kProgramModule, 65146};
inline constexpr ResStringRec ConditionBefore{&kProgramModule, 65147};
inline constexpr ResStringRec ConditionBeforeToday{&kProgramModule, 65148};
inline constexpr ResStringRec ConditionChildOf{&kProgramModule, 65149};
inline constexpr ResStringRec ConditionContains{&kProgramModule, 65150};
inline constexpr ResStringRec ConditionDiffers{&kProgramModule, 65151};
// 65151 - 31 = 65120. Contains is 65150 and its opposite here is 65120. Opposites have no fixed
// distance: ConditionIs and ConditionIsNot are 65125 and 65127, with ConditionIsEmpty between
// them.
inline constexpr ResStringRec ConditionDoesNotContain{&kProgramModule, 65120};
inline constexpr ResStringRec ConditionEndsWith{&kProgramModule, 65121};
inline constexpr ResStringRec ConditionEquals{&kProgramModule, 65122};
inline constexpr ResStringRec ConditionHasAllOf{&kProgramModule, 65123};
inline constexpr ResStringRec ConditionHasAnyOf{&kProgramModule, 65124};
inline constexpr ResStringRec ConditionIs{&kProgramModule, 65125};
inline constexpr ResStringRec ConditionIsEmpty{&kProgramModule, 65126};
inline constexpr ResStringRec ConditionIsNot{&kProgramModule, 65127};
inline constexpr ResStringRec ConditionIsNotEmpty{&kProgramModule, 65128};
// Last 7 days, last month and last week are 65129 to 65131, and the matching next periods are
// 65104 to 65106. The two runs keep the same inner order, 25 apart, but a block step lies between
// them.
inline constexpr ResStringRec ConditionLast7Days{&kProgramModule, 65129};
inline constexpr ResStringRec ConditionLastMonth{&kProgramModule, 65130};
inline constexpr ResStringRec ConditionLastWeek{&kProgramModule, 65131};
inline constexpr ResStringRec ConditionLessOrEqual{&kProgramModule, 65132};
inline constexpr ResStringRec ConditionLessThan{&kProgramModule, 65133};
inline constexpr ResStringRec ConditionMoreOrEqual{&kProgramModule, 65134};
inline constexpr ResStringRec ConditionMoreThan{&kProgramModule, 65135};
// 65135 - 31 = 65104. The conditions go on to ConditionYesterday, 65118, and the saved-filters
// caption takes the block's last id.
inline constexpr ResStringRec ConditionNext7Days{&kProgramModule, 65104};
inline constexpr ResStringRec ConditionNextMonth{&kProgramModule, 65105};
inline constexpr ResStringRec ConditionNextWeek{&kProgramModule, 65106};
// The one condition out of alphabetical order: it stands with the names that begin with N, while
// ConditionHasAllOf and ConditionHasAnyOf are 65123 and 65124. Whoever lists the three together
// must fetch this one from the lower block.
inline constexpr ResStringRec ConditionHasNoneOf{&kProgramModule, 65107};
inline constexpr ResStringRec ConditionNotOn{&kProgramModule, 65108};
inline constexpr ResStringRec ConditionOn{&kProgramModule, 65109};
inline constexpr ResStringRec ConditionOnOrAfter{&kProgramModule, 65110};
inline constexpr ResStringRec ConditionOnOrBefore{&kProgramModule, 65111};
inline constexpr ResStringRec ConditionParentOf{&kProgramModule, 65112};
inline constexpr ResStringRec ConditionStartsWith{&kProgramModule, 65113};
inline constexpr ResStringRec ConditionThisMonth{&kProgramModule, 65114};
inline constexpr ResStringRec ConditionThisWeek{&kProgramModule, 65115};
inline constexpr ResStringRec ConditionToday{&kProgramModule, 65116};
inline constexpr ResStringRec ConditionTomorrow{&kProgramModule, 65117};
inline constexpr ResStringRec ConditionYesterday{&kProgramModule, 65118};
inline constexpr ResStringRec SavedFiltersCaption{&kProgramModule, 65119};
// 65119 - 31 = 65088. The saved-filters and recent-filters captions are cut apart here. The same
// pair for searches, 65063 and 65064, stays together, so the two menus are alike in names but not
// in numbers.
inline constexpr ResStringRec RecentFiltersCaption{&kProgramModule, 65088};
inline constexpr ResStringRec NoRecentFiltersCaption{&kProgramModule, 65089};
inline constexpr ResStringRec AddFilterCaption{&kProgramModule, 65090};
inline constexpr ResStringRec DeletePerspectiveButtonCaption{&kProgramModule, 65091};
// Show and hide are two records, 65092 and 65093, and the caller picks by the current state. The
// tag editor has the same kind of pair at 65188 and 65189.
inline constexpr ResStringRec ShowPerspectivesHint{&kProgramModule, 65092};
inline constexpr ResStringRec HidePerspectivesHint{&kProgramModule, 65093};
inline constexpr ResStringRec TreePerspectiveHint{&kProgramModule, 65094};
inline constexpr ResStringRec ListPerspectiveHint{&kProgramModule, 65095};
inline constexpr ResStringRec FilteredListPerspectiveHint{&kProgramModule, 65096};
inline constexpr ResStringRec GroupedPerspectiveHint{&kProgramModule, 65097};
inline constexpr ResStringRec EmptyPerspectiveMessage{&kProgramModule, 65098};
inline constexpr ResStringRec DeletePerspectiveQuestion{&kProgramModule, 65099};
inline constexpr ResStringRec ErrorCannotDeletePerspective{&kProgramModule, 65100};
inline constexpr ResStringRec ErrorCannotConvertDefaultPerspective{&kProgramModule, 65101};
inline constexpr ResStringRec ErrorCannotSetDefaultPerspective{&kProgramModule, 65102};
inline constexpr ResStringRec ErrorCannotCopyPerspective{&kProgramModule, 65103};

// Conditional formatting
inline constexpr ResStringRec ConditionalFormattingNoSet{&kProgramModule, 65072};
// Here a heading and a block begin together: ConditionalFormattingNoSet has 65103 - 31 = 65072.
// The same happens at OkButtonCaption, 65488, and BackupFailedNotificationTitle, 64864, but
// elsewhere a heading usually falls inside a block.
inline constexpr ResStringRec ConditionalFormattingPreviewText{&kProgramModule, 65073};
inline constexpr ResStringRec NewFormattingRuleDialogCaption{&kProgramModule, 65074};
inline constexpr ResStringRec EditFormattingRuleDialogCaption{&kProgramModule, 65075};
inline constexpr ResStringRec FormattingRuleNotebookScope{&kProgramModule, 65076};
// The two records for the current section, 65077 and 65078, differ by Title in the name. Keep them
// apart when wiring the scope choice, since either would compile in place of the other.
inline constexpr ResStringRec FormattingRuleCurrentSectionScope{&kProgramModule, 65077};
inline constexpr ResStringRec FormattingRuleCurrentSectionTitleScope{&kProgramModule, 65078};
inline constexpr ResStringRec DeleteFormattingRuleButtonCaption{&kProgramModule, 65079};
inline constexpr ResStringRec DeleteFormattingRuleQuestion{&kProgramModule, 65080};

// Search
inline constexpr ResStringRec SearchResultsSingleCountCaption{&kProgramModule, 65081};
inline constexpr ResStringRec SearchResultsMultipleCountCaption{&kProgramModule, 65082};
inline constexpr ResStringRec SearchNoActiveSearchCaption{&kProgramModule, 65083};
// The skipped-notebooks texts are three: a single form 65084, a multiple form 65085 and a hint,
// 65067, in the next block. Rewording the counts does not change the hint.
inline constexpr ResStringRec SkippedNotebooksSingleCountCaption{&kProgramModule, 65084};
inline constexpr ResStringRec SkippedNotebooksMultipleCountCaption{&kProgramModule, 65085};
inline constexpr ResStringRec GroupBySection{&kProgramModule, 65086};
inline constexpr ResStringRec GroupByTitle{&kProgramModule, 65087};
// 65087 - 31 = 65056. The three group-by captions are split by it: section 65086, title 65087,
// updated 65056. An index from 0 to 2 added to 65086 would reach 65088, RecentFiltersCaption, for
// the third.
inline constexpr ResStringRec GroupByUpdated{&kProgramModule, 65056};
inline constexpr ResStringRec ToolbarSearchCaption{&kProgramModule, 65057};
inline constexpr ResStringRec PaneSearchCaption{&kProgramModule, 65058};
// The four search areas take 65059 to 65062, from the section outwards to the notebooks. This
// order is that of the table; a stored choice of area has to be mapped to its record and not read
// as an offset without checking.
inline constexpr ResStringRec SearchAreaSection{&kProgramModule, 65059};
inline constexpr ResStringRec SearchAreaNotebook{&kProgramModule, 65060};
inline constexpr ResStringRec SearchAreaOpenNotebooks{&kProgramModule, 65061};
inline constexpr ResStringRec SearchAreaMyNotebooks{&kProgramModule, 65062};
inline constexpr ResStringRec SavedSearchesCaption{&kProgramModule, 65063};
inline constexpr ResStringRec RecentSearchesCaption{&kProgramModule, 65064};
inline constexpr ResStringRec NoRecentSearchesCaption{&kProgramModule, 65065};
inline constexpr ResStringRec AddSearchCaption{&kProgramModule, 65066};
inline constexpr ResStringRec SkippedNotebooksHint{&kProgramModule, 65067};
inline constexpr ResStringRec SearchingInNotebooksStatus{&kProgramModule, 65068};
// Having no terms and having no results are separate messages, 65069 and 65070.
// SearchNoActiveSearchCaption, 65083, is a third, so an empty result list alone does not tell
// which text is due.
inline constexpr ResStringRec SearchNoTermsMessage{&kProgramModule, 65069};
inline constexpr ResStringRec SearchNoResultsMessage{&kProgramModule, 65070};

// Backlinks, links and favourites
inline constexpr ResStringRec BacklinksSingleCountCaption{&kProgramModule, 65071};
// 65071 - 31 = 65040. Again a count pair lies across the step: one added to the single form would
// load ConditionalFormattingNoSet, 65072, in place of this record.
inline constexpr ResStringRec BacklinksMultipleCountCaption{&kProgramModule, 65040};
inline constexpr ResStringRec BacklinksSortBySectionPath{&kProgramModule, 65041};
inline constexpr ResStringRec BacklinksSortBySectionTitle{&kProgramModule, 65042};
inline constexpr ResStringRec BacklinksSortByNoteTitle{&kProgramModule, 65043};
inline constexpr ResStringRec BacklinkObjectLinkTitle{&kProgramModule, 65044};
inline constexpr ResStringRec EmptyQuickNotesCaption{&kProgramModule, 65045};
// Following a link has one text for a Ctrl+click, 65046, and one for a plain click, 65047. The
// text must match the way the link is really followed, so both the hint and the click handling
// need the same setting.
inline constexpr ResStringRec FollowCtrlClickLink{&kProgramModule, 65046};
inline constexpr ResStringRec FollowClickLink{&kProgramModule, 65047};
inline constexpr ResStringRec NoteInThisNotebookCaption{&kProgramModule, 65048};
inline constexpr ResStringRec SectionInThisNotebookCaption{&kProgramModule, 65049};
inline constexpr ResStringRec NoteInOtherNotebookCaption{&kProgramModule, 65050};
inline constexpr ResStringRec SectionInOtherNotebookCaption{&kProgramModule, 65051};
inline constexpr ResStringRec EditFavoriteShortcutCaption{&kProgramModule, 65052};
inline constexpr ResStringRec AddNoteToFavoritesCaption{&kProgramModule, 65053};
inline constexpr ResStringRec DeleteFavoriteButtonCaption{&kProgramModule, 65054};
inline constexpr ResStringRec DeleteAllFavoritesButtonCaption{&kProgramModule, 65055};
// 65055 - 31 = 65024. The questions are cut off from their buttons: deleting one favourite has
// 65054 for the button and 65024 for the question, deleting all has 65055 and 65025.
inline constexpr ResStringRec DeleteFavoriteQuestion{&kProgramModule, 65024};
inline constexpr ResStringRec DeleteAllFavoritesQuestion{&kProgramModule, 65025};
inline constexpr ResStringRec ErrorCannotOpenFavorite{&kProgramModule, 65026};

// Revisions and trash
inline constexpr ResStringRec RevisionsRefreshNotebookCaption{&kProgramModule, 65027};
inline constexpr ResStringRec RevisionsInitialStateCaption{&kProgramModule, 65028};
// Today and yesterday have records of their own, 65029 and 65030. GroupToday and GroupYesterday,
// 65162 and 65154, are the note groups' labels and are not shared with the revisions.
inline constexpr ResStringRec RevisionsTodayDateTime{&kProgramModule, 65029};
inline constexpr ResStringRec RevisionsYesterdayDateTime{&kProgramModule, 65030};
inline constexpr ResStringRec RevisionDeleteTags{&kProgramModule, 65031};
inline constexpr ResStringRec RevisionInsertAttachments{&kProgramModule, 65032};
inline constexpr ResStringRec RevisionEditAttribute{&kProgramModule, 65033};
inline constexpr ResStringRec RevisionActionForItem{&kProgramModule, 65034};
inline constexpr ResStringRec RevisionDeleteExternalContent{&kProgramModule, 65035};
inline constexpr ResStringRec RevisionEditPerspectives{&kProgramModule, 65036};
inline constexpr ResStringRec RevisionSetSectionColorCode{&kProgramModule, 65037};
inline constexpr ResStringRec RevisionToggleLockNotes{&kProgramModule, 65038};
inline constexpr ResStringRec RevisionToggleNoteLock{&kProgramModule, 65039};
// 65039 - 31 = 65008. The texts for revisions started at 65031 and go on here, so a test for a
// range of ids would have to cover two stretches with other entries between them.
inline constexpr ResStringRec RevisionMoveNotes{&kProgramModule, 65008};
inline constexpr ResStringRec RevisionEditNotes{&kProgramModule, 65009};
inline constexpr ResStringRec RevisionEditNoteAttribute{&kProgramModule, 65010};
inline constexpr ResStringRec RevisionEditNoteContent{&kProgramModule, 65011};
inline constexpr ResStringRec RevisionApplyAttributeToChildren{&kProgramModule, 65012};
inline constexpr ResStringRec RevisionRemoveValue{&kProgramModule, 65013};
inline constexpr ResStringRec ClearRevisionsButtonCaption{&kProgramModule, 65014};
inline constexpr ResStringRec RevisionsRefreshNotebookHint{&kProgramModule, 65015};
inline constexpr ResStringRec RevisionsUndoHint{&kProgramModule, 65016};
inline constexpr ResStringRec RevisionsRedoHint{&kProgramModule, 65017};
// The four status texts are regular: 65018, plus 1 for redo, plus 2 for several revisions, so
// redoing several is 65018 + 1 + 2 = 65021. UndoingChangesProgress and RedoingChangesProgress,
// 64740 and 64741, are separate records for long steps.
inline constexpr ResStringRec RevisionUndoStatus{&kProgramModule, 65018};
inline constexpr ResStringRec RevisionRedoStatus{&kProgramModule, 65019};
inline constexpr ResStringRec MultiRevisionUndoStatus{&kProgramModule, 65020};
inline constexpr ResStringRec MultiRevisionRedoStatus{&kProgramModule, 65021};
inline constexpr ResStringRec ClearRevisionsQuestion{&kProgramModule, 65022};
inline constexpr ResStringRec EmptyTrashSectionsSingleCount{&kProgramModule, 65023};
// 65023 - 31 = 64992. The section count is split across the step, while the note count right after
// it is whole, 64993 and 64994. One added to the single form for sections would load
// DeleteFavoriteQuestion, 65024.
inline constexpr ResStringRec EmptyTrashSectionsMultipleCount{&kProgramModule, 64992};
inline constexpr ResStringRec EmptyTrashNotesSingleCount{&kProgramModule, 64993};
inline constexpr ResStringRec EmptyTrashNotesMultipleCount{&kProgramModule, 64994};
inline constexpr ResStringRec MoveToTrashButtonCaption{&kProgramModule, 64995};
inline constexpr ResStringRec EmptyTrashButtonCaption{&kProgramModule, 64996};
inline constexpr ResStringRec LockedByTrashHint{&kProgramModule, 64997};
inline constexpr ResStringRec UndoEmptyTrashHint{&kProgramModule, 64998};
inline constexpr ResStringRec TrashAlreadyEmptyMessage{&kProgramModule, 64999};
// This is not SectionDeletedMessage, which is 65376 in the section group. The two names differ
// only in word order, so a mistaken record would compile and simply show the other text.
inline constexpr ResStringRec DeletedSectionMessage{&kProgramModule, 65000};
inline constexpr ResStringRec DeletedNoteMessage{&kProgramModule, 65001};
inline constexpr ResStringRec EmptyTrashQuestion{&kProgramModule, 65002};

// Text styles
inline constexpr ResStringRec ModifyStyleDialogCaption{&kProgramModule, 65003};
inline constexpr ResStringRec NoBaseStyleCaption{&kProgramModule, 65004};
inline constexpr ResStringRec BaseStyleCaption{&kProgramModule, 65005};
inline constexpr ResStringRec ClearAllStylesPlaceholder{&kProgramModule, 65006};
inline constexpr ResStringRec ClearAllStylesCaption{&kProgramModule, 65007};
// 65007 - 31 = 64976. Deleting and resetting a style each have a dialog caption and a question:
// 64976 with 64979, and 64977 with 64980. The distance is 3 in both, with the shortcut caption
// between them.
inline constexpr ResStringRec DeleteStyleDialogCaption{&kProgramModule, 64976};
inline constexpr ResStringRec ResetStyleDialogCaption{&kProgramModule, 64977};
inline constexpr ResStringRec EditTextStyleShortcutCaption{&kProgramModule, 64978};
inline constexpr ResStringRec DeleteStyleQuestion{&kProgramModule, 64979};
inline constexpr ResStringRec ResetStyleQuestion{&kProgramModule, 64980};
inline constexpr ResStringRec ErrorStyleExists{&kProgramModule, 64981};
// The two errors about base styles are separate: this one, 64982, and the circular reference,
// 64983. A base style can give either, so the caller has to test for both conditions.
inline constexpr ResStringRec ErrorUsedBaseStyle{&kProgramModule, 64982};
inline constexpr ResStringRec ErrorCircularReferenceStyle{&kProgramModule, 64983};

// Import
inline constexpr ResStringRec DefaultNotebookName{&kProgramModule, 64984};
inline constexpr ResStringRec MassImportFoundTopicsCaption{&kProgramModule, 64985};
inline constexpr ResStringRec MassImportNoTopicsFoundCaption{&kProgramModule, 64986};
// The title for a cancelled import is one record and its caption two: 64988 for a partly cancelled
// one and 64989 for the other case. The caller has to know whether something was already brought
// in before it chooses.
inline constexpr ResStringRec MassImportImportCanceledTitle{&kProgramModule, 64987};
inline constexpr ResStringRec MassImportImportPartiallyCanceledCaption{&kProgramModule, 64988};
inline constexpr ResStringRec MassImportImportCanceledCaption{&kProgramModule, 64989};
inline constexpr ResStringRec MassImportCompletedWithErrorsCaption{&kProgramModule, 64990};
inline constexpr ResStringRec MassImportBrowseFolderCaption{&kProgramModule, 64991};
// 64991 - 31 = 64960. The import group fills this block and the next, and runs from 64984 at its
// start down to 64921 at its end.
inline constexpr ResStringRec MassImportNoStateIconsFileCaption{&kProgramModule, 64960};
inline constexpr ResStringRec BrowsePortableFolderCaption{&kProgramModule, 64961};
inline constexpr ResStringRec ImportFromCaption{&kProgramModule, 64962};
inline constexpr ResStringRec AppImportCaption{&kProgramModule, 64963};
inline constexpr ResStringRec LegacyAppImportCaption{&kProgramModule, 64964};
inline constexpr ResStringRec ImportLegacyIntoNewNotebookCaption{&kProgramModule, 64965};
inline constexpr ResStringRec ImportFolderItemCaption{&kProgramModule, 64966};
inline constexpr ResStringRec ImportFolderLinksItemCaption{&kProgramModule, 64967};
inline constexpr ResStringRec ImportWordOutlineCaption{&kProgramModule, 64968};
inline constexpr ResStringRec ImportCsvCaption{&kProgramModule, 64969};
inline constexpr ResStringRec ImportCsvFieldCaption{&kProgramModule, 64970};
inline constexpr ResStringRec ImportFromFolderCaption{&kProgramModule, 64971};
inline constexpr ResStringRec ImportAoCaption{&kProgramModule, 64972};
inline constexpr ResStringRec ImportTreePadCaption{&kProgramModule, 64973};
inline constexpr ResStringRec ImportTreePadPasswordDialogCaption{&kProgramModule, 64974};
inline constexpr ResStringRec ImportTreePadDraftPadNoteTitle{&kProgramModule, 64975};
// 64975 - 31 = 64944. Importers have their captions on both sides of the step, TreePad at 64973
// and this one at 64944, so a list of importers should be built from the records and not from a
// range.
inline constexpr ResStringRec ImportCintaNotesCaption{&kProgramModule, 64944};
inline constexpr ResStringRec ImportEnexCaption{&kProgramModule, 64945};
inline constexpr ResStringRec ImportVaultCaption{&kProgramModule, 64946};
inline constexpr ResStringRec ImportTextItemCaption{&kProgramModule, 64947};
inline constexpr ResStringRec ImportDialogCaption{&kProgramModule, 64948};
inline constexpr ResStringRec SwitchToDefaultPerspectiveButtonCaption{&kProgramModule, 64949};
inline constexpr ResStringRec ConvertListIntoTreeButtonCaption{&kProgramModule, 64950};
inline constexpr ResStringRec MassImportOpenNotebookButtonCaption{&kProgramModule, 64951};
inline constexpr ResStringRec MassImportNextButtonCaption{&kProgramModule, 64952};
inline constexpr ResStringRec MassImportStartButtonCaption{&kProgramModule, 64953};
inline constexpr ResStringRec MassImportContinueButtonCaption{&kProgramModule, 64954};
inline constexpr ResStringRec FileImportStatus{&kProgramModule, 64955};
inline constexpr ResStringRec NotebookImportNotesStatus{&kProgramModule, 64956};
inline constexpr ResStringRec NotebookImportProcessingStatus{&kProgramModule, 64957};
inline constexpr ResStringRec NotebookImportSavingStatus{&kProgramModule, 64958};
inline constexpr ResStringRec CancelableImportNotesSingleCountStatus{&kProgramModule, 64959};
// 64959 - 31 = 64928. The single form is one line up at 64959, and one added to it would load
// MassImportNoStateIconsFileCaption, 64960. The two count pairs after this record, 64929 with
// 64930 and 64931 with 64932, are whole.
inline constexpr ResStringRec CancelableImportNotesMultipleCountStatus{&kProgramModule, 64928};
inline constexpr ResStringRec MassImportProgressSingleCountStatus{&kProgramModule, 64929};
inline constexpr ResStringRec MassImportProgressMultipleCountStatus{&kProgramModule, 64930};
inline constexpr ResStringRec ImportNotesSingleCountStatus{&kProgramModule, 64931};
inline constexpr ResStringRec ImportNotesMultipleCountStatus{&kProgramModule, 64932};
inline constexpr ResStringRec ConvertingLinksStatus{&kProgramModule, 64933};
inline constexpr ResStringRec ImportTreePadPasswordDialogMessage{&kProgramModule, 64934};
inline constexpr ResStringRec SwitchToDefaultPerspectiveForImportQuestion{&kProgramModule, 64935};
inline constexpr ResStringRec ImportTreeIntoListQuestion{&kProgramModule, 64936};
inline constexpr ResStringRec MassImportCancelQuestion{&kProgramModule, 64937};
inline constexpr ResStringRec MassImportExistingNotebookQuestion{&kProgramModule, 64938};
inline constexpr ResStringRec ErrorReadingInputFile{&kProgramModule, 64939};
inline constexpr ResStringRec ErrorInvalidKestrin1xFile{&kProgramModule, 64940};
inline constexpr ResStringRec ErrorProtectedVaultFile{&kProgramModule, 64941};
inline constexpr ResStringRec ErrorFileNotExists{&kProgramModule, 64942};
inline constexpr ResStringRec ErrorFileInUse{&kProgramModule, 64943};
// 64943 - 31 = 64912. The import errors started at 64939 and go on to 64921, so they too are cut
// in two by the step.
inline constexpr ResStringRec ErrorLegacyNoteTextTooBig{&kProgramModule, 64912};
inline constexpr ResStringRec ErrorCsvTitleNotMapped{&kProgramModule, 64913};
inline constexpr ResStringRec ErrorCsvFieldMappedTwice{&kProgramModule, 64914};
inline constexpr ResStringRec ErrorCannotImportTextFile{&kProgramModule, 64915};
inline constexpr ResStringRec ErrorCintaNotesNotebookEmpty{&kProgramModule, 64916};
inline constexpr ResStringRec ErrorUnsupportedLegacyVersion{&kProgramModule, 64917};
inline constexpr ResStringRec ErrorReadingLegacyFile{&kProgramModule, 64918};
// ErrorImportNotebookIntoItself, 64696, is a second record for a similar case, as
// ErrorExportNotebookToItself, 64690, is for ErrorSelfExport. Find the caller before rewording,
// because the other text stays as it is.
inline constexpr ResStringRec ErrorSelfImport{&kProgramModule, 64919};
inline constexpr ResStringRec ErrorImportCouldNotBeCompleted{&kProgramModule, 64920};
inline constexpr ResStringRec ErrorInvalidPortableFolder{&kProgramModule, 64921};

// Export, printing and web site
inline constexpr ResStringRec ExportNotebookDialogCaption{&kProgramModule, 64922};
inline constexpr ResStringRec TreePadExportRootItemDescription{&kProgramModule, 64923};
inline constexpr ResStringRec PrintPreviewPageCountCaption{&kProgramModule, 64924};
inline constexpr ResStringRec PrintingPageCaption{&kProgramModule, 64925};
inline constexpr ResStringRec PrintingNotebookOnPrinterCaption{&kProgramModule, 64926};
inline constexpr ResStringRec PrintAllNotesCaption{&kProgramModule, 64927};
// 64927 - 31 = 64896. The three choices of what to print lie apart: all notes 64927, selected
// branches 64896, selected notes 64897. One added to the first would load
// CancelableImportNotesMultipleCountStatus, 64928.
inline constexpr ResStringRec PrintSelectedBranchesCaption{&kProgramModule, 64896};
inline constexpr ResStringRec PrintSelectedNotesCaption{&kProgramModule, 64897};
inline constexpr ResStringRec PrintNoteTextCaption{&kProgramModule, 64898};
inline constexpr ResStringRec PrintNoteListCaption{&kProgramModule, 64899};
inline constexpr ResStringRec NoWebCustomizationCaption{&kProgramModule, 64900};
inline constexpr ResStringRec NewWebCustomizationDialogCaption{&kProgramModule, 64901};
// The dialog caption, 64901, and this label, 64902, have later near namesakes in
// NewCustomizationCaption and NewCustomizationLabel, 64697 and 64698. They are four records, each
// with its own translation.
inline constexpr ResStringRec NewWebCustomizationLabel{&kProgramModule, 64902};
inline constexpr ResStringRec WebSiteLinkCaption{&kProgramModule, 64903};
inline constexpr ResStringRec WebSiteAttachmentCaption{&kProgramModule, 64904};
inline constexpr ResStringRec CreatedWithText{&kProgramModule, 64905};
inline constexpr ResStringRec IconsCreditText{&kProgramModule, 64906};
inline constexpr ResStringRec WebSiteWelcomeTitle{&kProgramModule, 64907};
// By its name this text is HTML, unlike the title before it. Keep markup and escaping intact when
// it is edited or translated, and do not load it where plain text is shown.
inline constexpr ResStringRec WebSiteWelcomeHtmlContent{&kProgramModule, 64908};
inline constexpr ResStringRec ExportTextCaption{&kProgramModule, 64909};
inline constexpr ResStringRec ExportToNotebook{&kProgramModule, 64910};
inline constexpr ResStringRec ExportWebSite{&kProgramModule, 64911};
// 64911 - 31 = 64880. The export module names go on over the step: web site 64911, the two TreePad
// ones 64880 and 64881.
inline constexpr ResStringRec ExportTreePad{&kProgramModule, 64880};
inline constexpr ResStringRec ExportTreePadLite{&kProgramModule, 64881};
inline constexpr ResStringRec FileExportStatus{&kProgramModule, 64882};
inline constexpr ResStringRec ExportNotesStatus{&kProgramModule, 64883};
inline constexpr ResStringRec PrinterIdleStatus{&kProgramModule, 64884};
inline constexpr ResStringRec PrinterBusyStatus{&kProgramModule, 64885};
inline constexpr ResStringRec OverwriteFolderQuestion{&kProgramModule, 64886};
inline constexpr ResStringRec ErrorNoPrinterInstalled{&kProgramModule, 64887};
inline constexpr ResStringRec ErrorCreateDir{&kProgramModule, 64888};
// ErrorFileExists is not ErrorNotebookExists, 65437, nor ErrorFileExistsNoReplace, 65499. The
// three can all meet a name that is taken, so choose by what the user may do next and not by the
// condition alone.
inline constexpr ResStringRec ErrorFileExists{&kProgramModule, 64889};
inline constexpr ResStringRec ErrorIllegalWebTemplateCharacters{&kProgramModule, 64890};
inline constexpr ResStringRec ErrorWebTemplateAlreadyExists{&kProgramModule, 64891};
inline constexpr ResStringRec ErrorExportLowMemory{&kProgramModule, 64892};
inline constexpr ResStringRec ErrorPrintLowMemory{&kProgramModule, 64893};
inline constexpr ResStringRec ErrorSelfExport{&kProgramModule, 64894};
inline constexpr ResStringRec ErrorExportCouldNotBeCompleted{&kProgramModule, 64895};

// Backups
inline constexpr ResStringRec BackupFailedNotificationTitle{&kProgramModule, 64864};
// The backup group began with its block, at 64895 - 31 = 64864, and fills it. Only its last record
// falls into the next block.
inline constexpr ResStringRec OpenBackupDialogCaption{&kProgramModule, 64865};
inline constexpr ResStringRec RestoreBackupDialogCaption{&kProgramModule, 64866};
inline constexpr ResStringRec BackupDateCaption{&kProgramModule, 64867};
inline constexpr ResStringRec BackupReplacementSuffix{&kProgramModule, 64868};
inline constexpr ResStringRec PreUpgradeBackupCaption{&kProgramModule, 64869};
inline constexpr ResStringRec OpenBackupButtonCaption{&kProgramModule, 64870};
inline constexpr ResStringRec RevertToBackupButtonCaption{&kProgramModule, 64871};
inline constexpr ResStringRec BackupNotebookMessage{&kProgramModule, 64872};
// This message and the next mirror each other: 64873 names the notebook with the backup open,
// 64874 the backup with the notebook open. Check the direction when calling them, as a swap would
// compile.
inline constexpr ResStringRec OpenNotebookWithOpenBackupMessage{&kProgramModule, 64873};
inline constexpr ResStringRec OpenBackupWithOpenNotebookMessage{&kProgramModule, 64874};
inline constexpr ResStringRec ErrorCannotCreateBackupFolder{&kProgramModule, 64875};
inline constexpr ResStringRec ErrorNotEnoughSpaceForBackup{&kProgramModule, 64876};
inline constexpr ResStringRec ErrorBackupFailed{&kProgramModule, 64877};
inline constexpr ResStringRec ErrorCannotDeleteBackupReplacement{&kProgramModule, 64878};
inline constexpr ResStringRec ErrorCannotDeleteRestoreBackupTarget{&kProgramModule, 64879};
// 64879 - 31 = 64848. The two restore errors part here: the target that cannot be deleted is
// 64879, the backup that cannot be copied is 64848. One added to the first would load
// ExportTreePad, 64880.
inline constexpr ResStringRec ErrorCannotCopyBackupToTarget{&kProgramModule, 64848};

// Options: folders, plug-ins, shortcuts, state icons and dictionaries
inline constexpr ResStringRec NotebooksCaption{&kProgramModule, 64849};
inline constexpr ResStringRec TemplateFilesCaption{&kProgramModule, 64850};
inline constexpr ResStringRec BackupFilesCaption{&kProgramModule, 64851};
inline constexpr ResStringRec ExternalFilesCaption{&kProgramModule, 64852};
inline constexpr ResStringRec ImportPluginCaption{&kProgramModule, 64853};
inline constexpr ResStringRec ExportPluginCaption{&kProgramModule, 64854};
// The five owners of a shortcut run from 64855 to 64859. A new kind of owner cannot follow them,
// because 64860 is EmptyKeyboardShortcutCaption; it needs a number from the end and a mapping by
// name.
inline constexpr ResStringRec ShortcutOwnerCommand{&kProgramModule, 64855};
inline constexpr ResStringRec ShortcutOwnerFavorite{&kProgramModule, 64856};
inline constexpr ResStringRec ShortcutOwnerTextStyle{&kProgramModule, 64857};
inline constexpr ResStringRec ShortcutOwnerGlobalHotkey{&kProgramModule, 64858};
inline constexpr ResStringRec ShortcutOwnerPerspectives{&kProgramModule, 64859};
inline constexpr ResStringRec EmptyKeyboardShortcutCaption{&kProgramModule, 64860};
inline constexpr ResStringRec DefaultColorCaption{&kProgramModule, 64861};
inline constexpr ResStringRec UndefinedStateName{&kProgramModule, 64862};
// One record for all the names, where UndefinedStateName before it holds one. Code that splits
// this text depends on its form, so keep the count and the separators when translating it.
inline constexpr ResStringRec DefaultStateNames{&kProgramModule, 64863};
// 64863 - 31 = 64832. The buttons of the options open this block, and their questions follow at
// 64840 and above; no fixed distance joins a button to its question.
inline constexpr ResStringRec UninstallButtonCaption{&kProgramModule, 64832};
inline constexpr ResStringRec AssignShortcutButtonCaption{&kProgramModule, 64833};
inline constexpr ResStringRec ResetShortcutsButtonCaption{&kProgramModule, 64834};
inline constexpr ResStringRec AddDictionaryHint{&kProgramModule, 64835};
inline constexpr ResStringRec DictionaryInstalledMessage{&kProgramModule, 64836};
inline constexpr ResStringRec PluginInstalledMessage{&kProgramModule, 64837};
inline constexpr ResStringRec NotebooksLocationChangedMessage{&kProgramModule, 64838};
inline constexpr ResStringRec ChangeDefaultDateFormatQuestion{&kProgramModule, 64839};
inline constexpr ResStringRec UninstallDictionariesQuestion{&kProgramModule, 64840};
// PluginExistsOverwriteQuestion, 64680, is a later record beside this one, and
// PluginInstalledNamedMessage, 64682, stands likewise beside PluginInstalledMessage, 64837.
// Changing the older pair leaves the later one untouched.
inline constexpr ResStringRec PluginExistsQuestion{&kProgramModule, 64841};
inline constexpr ResStringRec UninstallPluginQuestion{&kProgramModule, 64842};
inline constexpr ResStringRec AssignedShortcutWarning{&kProgramModule, 64843};
inline constexpr ResStringRec AssignShortcutQuestion{&kProgramModule, 64844};
inline constexpr ResStringRec ResetShortcutsQuestion{&kProgramModule, 64845};
inline constexpr ResStringRec ErrorDictionaryInstall{&kProgramModule, 64846};
inline constexpr ResStringRec ErrorDictionaryPackageEmpty{&kProgramModule, 64847};
// 64847 - 31 = 64816. The last text of the options opens the block that the main window's texts
// fill from 64817 on.
inline constexpr ResStringRec ErrorPluginInstall{&kProgramModule, 64816};

// Main window, tray, jump list, go-to and status bar
inline constexpr ResStringRec NextNotebookCaption{&kProgramModule, 64817};
inline constexpr ResStringRec NextSectionCaption{&kProgramModule, 64818};
inline constexpr ResStringRec PreviousNotebookCaption{&kProgramModule, 64819};
inline constexpr ResStringRec PreviousSectionCaption{&kProgramModule, 64820};
inline constexpr ResStringRec EmptyWindowCaption{&kProgramModule, 64821};
inline constexpr ResStringRec AutoPasteCaption{&kProgramModule, 64822};
// Each jump list entry has a caption and then a description, the description being the caption
// plus one, from 64823 and 64824 to 64829 and 64830. All four pairs lie inside one block, so none
// is split.
inline constexpr ResStringRec JumpListAutoPasteCaption{&kProgramModule, 64823};
inline constexpr ResStringRec JumpListAutoPasteDescription{&kProgramModule, 64824};
inline constexpr ResStringRec JumpListQuickPasteCaption{&kProgramModule, 64825};
inline constexpr ResStringRec JumpListQuickPasteDescription{&kProgramModule, 64826};
inline constexpr ResStringRec JumpListExitCaption{&kProgramModule, 64827};
inline constexpr ResStringRec JumpListExitDescription{&kProgramModule, 64828};
inline constexpr ResStringRec JumpListNewWindowCaption{&kProgramModule, 64829};
inline constexpr ResStringRec JumpListNewWindowDescription{&kProgramModule, 64830};
inline constexpr ResStringRec GoToNotebookItemType{&kProgramModule, 64831};
// 64831 - 31 = 64800. The notebook type is 64831 and the other four are 64800 to 64803. One added
// to the notebook's id would load UninstallButtonCaption, 64832, so an index cannot be turned into
// an id here.
inline constexpr ResStringRec GoToSectionItemType{&kProgramModule, 64800};
inline constexpr ResStringRec GoToNoteItemType{&kProgramModule, 64801};
inline constexpr ResStringRec GoToTagItemType{&kProgramModule, 64802};
inline constexpr ResStringRec GoToPerspectiveItemType{&kProgramModule, 64803};
inline constexpr ResStringRec StatusBarNoteCount{&kProgramModule, 64804};
inline constexpr ResStringRec StatusBarTreeNoteInfo{&kProgramModule, 64805};
inline constexpr ResStringRec StatusBarListNoteInfo{&kProgramModule, 64806};
inline constexpr ResStringRec StatusBarReadOnlySuffix{&kProgramModule, 64807};
inline constexpr ResStringRec StatusBarReadOnlyPerspective{&kProgramModule, 64808};
inline constexpr ResStringRec TraybarShowCaption{&kProgramModule, 64809};
inline constexpr ResStringRec TraybarHideCaption{&kProgramModule, 64810};
// Back and forward each have a plain hint and one for a known note: 64811 and 64812, 64813 and
// 64814. The caller needs the plain one when it has no note to name.
inline constexpr ResStringRec GoBackHint{&kProgramModule, 64811};
inline constexpr ResStringRec GoBackToNoteHint{&kProgramModule, 64812};
inline constexpr ResStringRec GoForwardHint{&kProgramModule, 64813};
inline constexpr ResStringRec GoForwardToNoteHint{&kProgramModule, 64814};
inline constexpr ResStringRec EnterEditorModeHint{&kProgramModule, 64815};
// 64815 - 31 = 64784. Entering the editor mode is 64815 and leaving it 64784. A toggle has to name
// both, since one added to the first gives 64816, ErrorPluginInstall.
inline constexpr ResStringRec ExitEditorModeHint{&kProgramModule, 64784};
inline constexpr ResStringRec StatusBarBackupInProgressHint{&kProgramModule, 64785};
inline constexpr ResStringRec StatusBarPendingMessagesHint{&kProgramModule, 64786};
inline constexpr ResStringRec ErrorEditorExpanded{&kProgramModule, 64787};

// Feedback, first-run wizard and error reports
inline constexpr ResStringRec FeedbackEmailSubject{&kProgramModule, 64788};
// The wizard's two button captions are its own, apart from MassImportNextButtonCaption, 64952. A
// shared wording has to be changed in each record.
inline constexpr ResStringRec WelcomeNextButtonCaption{&kProgramModule, 64789};
inline constexpr ResStringRec WelcomeFinishButtonCaption{&kProgramModule, 64790};
inline constexpr ResStringRec ErrorReportReproduceRequest{&kProgramModule, 64791};

// Tips
inline constexpr ResStringRec ReadOnlyNotebookTip{&kProgramModule, 64792};
inline constexpr ResStringRec MinimizeTip{&kProgramModule, 64793};
inline constexpr ResStringRec UndoDeleteTip{&kProgramModule, 64794};
inline constexpr ResStringRec AutoPasteTip{&kProgramModule, 64795};
inline constexpr ResStringRec RestoreNewSectionDialogTip{&kProgramModule, 64796};
inline constexpr ResStringRec EditorModeTip{&kProgramModule, 64797};

// What a paste or import left out of its notes
inline constexpr ResStringRec NoteNotCreatedContentTooBig{&kProgramModule, 64798};
// The even run ends with this record. From 65535 down to 64784 each number is used once: 47 blocks
// of sixteen, 752 records. After it the ids still lie lower, but they jump about and leave gaps.
inline constexpr ResStringRec NotesTextLeftOutList{&kProgramModule, 64799};
// The next full block would start at 64799 - 31 = 64768, yet this record has 64745. From here on
// take each number as it stands: the line before says nothing about the next one, and a new entry
// needs a search of the whole table for its number.
inline constexpr ResStringRec NotesEncryptedPartsKeptList{&kProgramModule, 64745};
inline constexpr ResStringRec ImportCancelledMessage{&kProgramModule, 64746};
inline constexpr ResStringRec ImportingNotesHoldEscCaption{&kProgramModule, 64747};
// An ENEX import's two passes: the notes with their titles, then their texts.
inline constexpr ResStringRec ImportingNoteTitlesCountCaption{&kProgramModule, 64735};
// The second of two passes, one above the first at 64736. No record has 64737, and the two that
// follow it, 64738 and 64739, are attribute pane texts, so a third pass would not fit beside its
// companions without that one number.
inline constexpr ResStringRec ImportingNotesOfCountCaption{&kProgramModule, 64736};
// 64768 is where the even pattern would have gone on, 64799 - 31. The run up to 64783 is complete,
// but it is spread over this group and the next with lower ids set in between.
inline constexpr ResStringRec ErrorFilesLeftOutUnreadable{&kProgramModule, 64768};
inline constexpr ResStringRec ImportTreeIntoListSectionQuestion{&kProgramModule, 64769};
inline constexpr ResStringRec ConvertToTreeImportCaption{&kProgramModule, 64770};

// Opening, creating and renaming notebooks
inline constexpr ResStringRec ErrorNotebookInvalidOrCorrupted{&kProgramModule, 64771};
// These three errors, 64771 to 64773, go on from the import text before them although a new
// heading stands between. Each tells of another state of the file: damaged, too old or too new,
// and the caller must find out which before loading one.
inline constexpr ResStringRec ErrorNotebookObsoleteFormat{&kProgramModule, 64772};
inline constexpr ResStringRec ErrorNotebookNewerFormat{&kProgramModule, 64773};
// Why a notebook file could not be opened, after ErrorCannotOpenNotebook.
inline constexpr ResStringRec NotebookIsFolderCause{&kProgramModule, 64663};
// The four causes run from 64663 to 64666 and are each only part of a message. Shown without
// ErrorCannotOpenNotebook before it, a cause would not tell the user what failed.
inline constexpr ResStringRec NotebookIsNoFileCause{&kProgramModule, 64664};
inline constexpr ResStringRec NotebookUnreadableCause{&kProgramModule, 64665};
inline constexpr ResStringRec NotebookNotReadCause{&kProgramModule, 64666};
// A web clip beyond what one may hold, after ClipFailedNotificationTitle.
inline constexpr ResStringRec ClipRefusedNotificationText{&kProgramModule, 64667};
// The five clip causes are 64668 to 64672, one for each bound that a clip can break. They name the
// bound in words; where the limit itself is checked, the choice of record has to follow the same
// test.
inline constexpr ResStringRec ClipTooManyTagsCause{&kProgramModule, 64668};
inline constexpr ResStringRec ClipTagTooLongCause{&kProgramModule, 64669};
inline constexpr ResStringRec ClipTitleTooLongCause{&kProgramModule, 64670};
inline constexpr ResStringRec ClipFieldTooLongCause{&kProgramModule, 64671};
inline constexpr ResStringRec ClipTooManyPicturesCause{&kProgramModule, 64672};
// Picks up again after 64773; the two sets of causes between them took numbers from a lower range.
// The line order follows the subject here, and the ids do not.
inline constexpr ResStringRec ErrorOutdatedReadOnlyNotebook{&kProgramModule, 64774};
inline constexpr ResStringRec UpgradingNotebookProgress{&kProgramModule, 64775};
// Another step out of the row: 64742 stands between 64775 and 64776. Do not fill what looks like a
// hole in the order of lines, for there is none in the numbers.
inline constexpr ResStringRec OpeningProtectedNotebookProgress{&kProgramModule, 64742};
inline constexpr ResStringRec NotebookUpgradeProceedQuestion{&kProgramModule, 64776};
inline constexpr ResStringRec NotebookUpgradeOlderVersionsWarning{&kProgramModule, 64777};
// The upgrade question, the warning about older versions and the one about a missing copy are
// 64776 to 64778. Similar records stand at 65424 to 65428, and both sets have to be looked at when
// the upgrade's wording changes.
inline constexpr ResStringRec NotebookUpgradeNoCopyWarning{&kProgramModule, 64778};
inline constexpr ResStringRec MakeNotebookUniqueButtonCaption{&kProgramModule, 64779};
inline constexpr ResStringRec NotebookMakeUniqueLinksWarning{&kProgramModule, 64780};
inline constexpr ResStringRec BackupAlreadyOpenQuestion{&kProgramModule, 64781};
inline constexpr ResStringRec OriginalAlreadyOpenQuestion{&kProgramModule, 64782};
inline constexpr ResStringRec OpenNotebookConfirmCaption{&kProgramModule, 64783};
// 64783 - 31 = 64752, so the block step shows once more, and it parts the two confirm captions:
// notebook 64783, backup 64752. One added to the first would load ExitEditorModeHint, 64784.
inline constexpr ResStringRec OpenBackupConfirmCaption{&kProgramModule, 64752};
inline constexpr ResStringRec ErrorMakeUniqueConstraint{&kProgramModule, 64753};
inline constexpr ResStringRec ErrorNotebookBasedOnItself{&kProgramModule, 64754};
inline constexpr ResStringRec ImportingNotesCountProgress{&kProgramModule, 64755};
inline constexpr ResStringRec ProcessingImportedNotesCountProgress{&kProgramModule, 64756};
inline constexpr ResStringRec SavingImportedNotesProgress{&kProgramModule, 64757};
inline constexpr ResStringRec ErrorCannotOverwriteFileInUse{&kProgramModule, 64758};
inline constexpr ResStringRec TypeAnotherNameHint{&kProgramModule, 64759};
// A question that stands alone, next to a hint that does the same at 64759.
// ErrorCannotOverwriteFileInUse, 64758, ends in a refusal, so the question must not be joined to
// it.
inline constexpr ResStringRec OverwriteItQuestion{&kProgramModule, 64760};

// Application commands
inline constexpr ResStringRec ErrorMarginNotNumber{&kProgramModule, 64761};

// Typed attribute values
inline constexpr ResStringRec ErrorValueNotDuration{&kProgramModule, 64600};
// The three value errors, 64600 to 64602, have the lowest ids of the table. Duration comes first,
// then number, then date, and no other record lies below 64600.
inline constexpr ResStringRec ErrorValueNotNumber{&kProgramModule, 64601};
inline constexpr ResStringRec ErrorValueNotDate{&kProgramModule, 64602};

// Re-index
inline constexpr ResStringRec ReindexingNotesCount{&kProgramModule, 64603};
// The body for ClipFailedNotificationTitle, 65366. It stands under the re-index heading by
// position only: its id goes on from ErrorMarginNotNumber, 64761, while the re-index caption
// before it has 64603.
inline constexpr ResStringRec ClipFailedNotificationText{&kProgramModule, 64762};

// Note links
inline constexpr ResStringRec OpenLinkTargetQuestion{&kProgramModule, 64763};

// Main window menus
inline constexpr ResStringRec ErrorNotebookNotFound{&kProgramModule, 64764};

// Note-list commands
inline constexpr ResStringRec CutNotesCopiedOriginalsKept{&kProgramModule, 64727};
// Tag strips and the tags pane
inline constexpr ResStringRec NoTagsAvailableMessage{&kProgramModule, 64677};
// The multiple form comes first, 64678, and the single one after it, 64679. That is the reverse of
// most count pairs, so code that takes the second record as the plural would be wrong here.
inline constexpr ResStringRec TagsSkippedNotesMultiple{&kProgramModule, 64678};
inline constexpr ResStringRec TagsSkippedNoteSingle{&kProgramModule, 64679};
// Plug-ins and the add-ons dialog
inline constexpr ResStringRec PluginExistsOverwriteQuestion{&kProgramModule, 64680};
// The package error, 64681, and ErrorPluginCopyFailed, 64687, are different failures: one lies in
// the file offered, the other in copying. ErrorPluginInstall, 64816, is a third and more general
// record.
inline constexpr ResStringRec ErrorInvalidPluginPackage{&kProgramModule, 64681};
inline constexpr ResStringRec PluginInstalledNamedMessage{&kProgramModule, 64682};
inline constexpr ResStringRec NoPluginsInstalledText{&kProgramModule, 64683};
inline constexpr ResStringRec UninstallSelectedPluginQuestion{&kProgramModule, 64684};
inline constexpr ResStringRec ImportPluginTypeText{&kProgramModule, 64685};
inline constexpr ResStringRec ExportPluginTypeText{&kProgramModule, 64686};
inline constexpr ResStringRec ErrorPluginCopyFailed{&kProgramModule, 64687};
// The character picker and the in-place comment editor
inline constexpr ResStringRec SymbolPickerCaption{&kProgramModule, 64628};
// This group takes 64628 to 64630. The next two numbers are in use as well, by
// StorageImportRunAgainWhenRoom and StorageImportRunAgain, so the editor's texts cannot grow in
// place.
inline constexpr ResStringRec InplaceEditorCaption{&kProgramModule, 64629};
inline constexpr ResStringRec InplaceEditorCloseHint{&kProgramModule, 64630};
// Note title bar and the edit-file dialog
inline constexpr ResStringRec NoteLockedByYouHint{&kProgramModule, 64640};
// Two hints for a note that cannot be edited now, 64640 for your own lock and 64641 for another
// user. LockedNoteHint and EditedByAnotherUserHint, 65352 and 65353, are older neighbours in
// meaning with ids of their own.
inline constexpr ResStringRec NoteEditedByUserHint{&kProgramModule, 64641};
inline constexpr ResStringRec TrashNotesNotEditableHint{&kProgramModule, 64642};
inline constexpr ResStringRec EditedFileNotOpenedCaption{&kProgramModule, 64643};
// Section export, TreePad export, web site and printing
inline constexpr ResStringRec ExportNoteTooLargeText{&kProgramModule, 64644};
// The export and print errors for a note that is too large are two records, 64644 and 64645, so a
// change of the limit's wording has to be made twice.
inline constexpr ResStringRec PrintNoteTooLargeText{&kProgramModule, 64645};
inline constexpr ResStringRec ExportingNotesHoldEscCaption{&kProgramModule, 64646};
inline constexpr ResStringRec TreePadRootItemText{&kProgramModule, 64647};
// The ids skip 64648 and then 64650, which no record in this table has. A gap tells only that the
// table does not use the number; settings or translations may still know it, so search them before
// taking it.
inline constexpr ResStringRec ExportingFileCaption{&kProgramModule, 64649};
inline constexpr ResStringRec ExportAsDialogCaption{&kProgramModule, 64651};
inline constexpr ResStringRec ErrorInstallPrinterFirst{&kProgramModule, 64652};
inline constexpr ResStringRec PrintPreviewOfPagesCaption{&kProgramModule, 64653};
// Four print choices follow in a row, 64654 to 64657. Two captions from the earlier group,
// PrintNoteTextCaption and PrintNoteListCaption, 64898 and 64899, remain beside them, so check
// which set a menu loads.
inline constexpr ResStringRec PrintTextEditorCaption{&kProgramModule, 64654};
inline constexpr ResStringRec PrintNoteListWysiwygCaption{&kProgramModule, 64655};
inline constexpr ResStringRec PrintAttributeValuesCaption{&kProgramModule, 64656};
inline constexpr ResStringRec PrintAttributesAndTextCaption{&kProgramModule, 64657};
inline constexpr ResStringRec WebSiteAttachmentText{&kProgramModule, 64658};
inline constexpr ResStringRec WebSiteLinkText{&kProgramModule, 64659};
// The Word outline import
inline constexpr ResStringRec ErrorWordOutlineCannotImport{&kProgramModule, 64660};
// The main window's Debug menu
inline constexpr ResStringRec DebugCrashQuestion{&kProgramModule, 64661};
// The two debug questions are translated like any other text, since they are ordinary records of
// the same module.
inline constexpr ResStringRec DebugRemoveTextsQuestion{&kProgramModule, 64662};
// Notebook maintenance and trash commands
inline constexpr ResStringRec ErrorCannotRestoreBackupTargetIsOpen{&kProgramModule, 64710};
// The three errors of this group have 64710 to 64712, and ExportDocumentFileFilter goes on at
// 64713 although it is declared under the next heading. No record has an id from 64700 to 64709.
inline constexpr ResStringRec ErrorCannotEmptyTrashIsInUse{&kProgramModule, 64711};
inline constexpr ResStringRec ErrorCannotRenameNotebookToPath{&kProgramModule, 64712};
// Export handler, export dialogs and the import command
inline constexpr ResStringRec ErrorExportNotebookToItself{&kProgramModule, 64690};
// Failing to write the file, 64691, is told apart from exporting a notebook to itself, 64690. The
// second can be refused before anything is written; the first is known only afterwards, when a
// partial file may exist.
inline constexpr ResStringRec ErrorExportNotebookNotWritten{&kProgramModule, 64691};
inline constexpr ResStringRec ExportFileExistsQuestion{&kProgramModule, 64692};
inline constexpr ResStringRec WebSiteFolderExistsQuestion{&kProgramModule, 64693};
inline constexpr ResStringRec ErrorCannotCreateWebSiteFolder{&kProgramModule, 64694};
inline constexpr ResStringRec ErrorWebCustomizationNameTaken{&kProgramModule, 64695};
inline constexpr ResStringRec ErrorImportNotebookIntoItself{&kProgramModule, 64696};
inline constexpr ResStringRec NewCustomizationCaption{&kProgramModule, 64697};
inline constexpr ResStringRec NewCustomizationLabel{&kProgramModule, 64698};
inline constexpr ResStringRec NoCustomizationItemCaption{&kProgramModule, 64699};
// The numbers leave 64699 and go on at 64713, because 64710 to 64712 are taken by the group above.
// The heading is the same, so a search by range would miss the last four records.
inline constexpr ResStringRec ExportDocumentFileFilter{&kProgramModule, 64713};
inline constexpr ResStringRec ExportDocumentFileModuleCaption{&kProgramModule, 64714};
inline constexpr ResStringRec ExportTreePadPlusModuleCaption{&kProgramModule, 64715};
// The last record of a short run, 64713 to 64716. SwitchToDefaultPerspectiveForImportQuestion,
// 64935, is a separate record, so look at the caller before changing either of the two.
inline constexpr ResStringRec ImportPerspectiveSwitchQuestion{&kProgramModule, 64716};
// Note editor commands
inline constexpr ResStringRec EditLinkCommandCaption{&kProgramModule, 64615};
// The ids run backwards in this group, from 64615 to 64609, one lower on each line. A record added
// below the last line would not continue at 64616, and 64608 is the next number in the direction
// of the run.
inline constexpr ResStringRec InsertLinkCommandCaption{&kProgramModule, 64614};
inline constexpr ResStringRec EditCodeSnippetCommandCaption{&kProgramModule, 64613};
inline constexpr ResStringRec InsertCodeSnippetCommandCaption{&kProgramModule, 64612};
// Removing comes before adding, 64611 and 64610, as edit comes before insert above. In the earlier
// group the insert caption is first, 65317 before 65318, so the two groups cannot share an offset.
inline constexpr ResStringRec RemovePageBreakCommandCaption{&kProgramModule, 64611};
inline constexpr ResStringRec PageBreakCommandCaption{&kProgramModule, 64610};
inline constexpr ResStringRec InsertFileLowMemoryMessage{&kProgramModule, 64609};
// Attribute pane commands
inline constexpr ResStringRec ValueSkippedNotesMultiple{&kProgramModule, 64738};
// Single form after the multiple one, 64738 then 64739, as with the skipped tags. Both groups put
// the plural at the lower number.
inline constexpr ResStringRec ValueSkippedNoteSingle{&kProgramModule, 64739};
// Failed writes to a notebook file
inline constexpr ResStringRec StorageDiskFullCause{&kProgramModule, 64719};
// The five causes are 64719 to 64723, and StorageOtherCause, the last, is for a failure that fits
// none of the others. A new kind of failure shows that text until it gets a record and a case of
// its own.
inline constexpr ResStringRec StorageReadOnlyCause{&kProgramModule, 64720};
inline constexpr ResStringRec StorageFileGoneCause{&kProgramModule, 64721};
inline constexpr ResStringRec StorageFolderGoneCause{&kProgramModule, 64722};
inline constexpr ResStringRec StorageOtherCause{&kProgramModule, 64723};
// The texts from here on tell what becomes of the change, not why the write failed. Each goes with
// a cause, so a message needs one record from either part and the two have to fit together in each
// language.
inline constexpr ResStringRec StorageSavedWhenRoom{&kProgramModule, 64724};
inline constexpr ResStringRec StorageChangeNotSaved{&kProgramModule, 64725};
inline constexpr ResStringRec StorageLostWithProgram{&kProgramModule, 64726};
// The run skips 64727, which CutNotesCopiedOriginalsKept already has, and goes on at 64728. Had
// the count simply run on, two constants would have named one text.
inline constexpr ResStringRec StorageMakeAgainWhenRoom{&kProgramModule, 64728};
inline constexpr ResStringRec StorageMakeAgain{&kProgramModule, 64729};
// Whether the text was kept decides between this record and the next, 64731. A swap would tell
// users that lost text is there, so set the choice only after the outcome of keeping it is known.
inline constexpr ResStringRec StorageClosedTextKept{&kProgramModule, 64730};
inline constexpr ResStringRec StorageClosedTextNotKept{&kProgramModule, 64731};
// The storage texts jump to 64631 and 64632 here and to 64744 for the last one. The forms with and
// without waiting for room are a pair, as 64728 and 64729 are for an ordinary change.
inline constexpr ResStringRec StorageImportRunAgainWhenRoom{&kProgramModule, 64631};
inline constexpr ResStringRec StorageImportRunAgain{&kProgramModule, 64632};
inline constexpr ResStringRec StorageTagsNotChanged{&kProgramModule, 64744};
// Undo and redo of long steps
inline constexpr ResStringRec UndoingChangesProgress{&kProgramModule, 64740};
// The undo record is 64740 and this one 64741. The number after it, 64742, is
// OpeningProtectedNotebookProgress, so there is no room for another step of the same kind.
inline constexpr ResStringRec RedoingChangesProgress{&kProgramModule, 64741};

}  // namespace Reconst

// The entries in declaration order, for tools and tests that walk the whole table.
struct UiTextEntry {
  // The constant's name as text. It is a plain pointer without ownership, so the entry must not
  // free it.
  const char* name;
  // Sixteen bits are enough, since the ids of the table lie between 64600 and 65535. The module is
  // left out because each record here has the same one, kProgramModule.
  uint16_t id;
};
// Indexes run from 0 to one below this count and are positions, not ids. In declaration order the
// first 752 entries have the id 65520 - 16 * (index / 16) + index % 16, so index 16 is 65504,
// ColorCodeYellow. Beyond them no formula holds, and the id has to be read from the entry.
int GetUiTextCount();
// Null past the end.
const UiTextEntry* GetUiTextEntry(int index);

}  // namespace Kestrin
