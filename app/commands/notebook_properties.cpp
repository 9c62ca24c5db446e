/*
 * Fills two modal property forms from a live notebook or section and copies the fields back once
 * the form ends with OK. Both forms take their colour and template entries from the same two fill
 * functions, and each selection is set after its list has been filled. The notebook form opens its
 * own transaction and hands the file name to a rename command that runs after the commit. The
 * section form writes straight to the section, inside a transaction its caller holds. The name
 * checks run while a form is open, so the local data they refer to has to last as long as exec().
 */
#include "commands/notebook_properties.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <limits>

#include "api/collections.h"
#include "api/core_values.h"
#include "api/criteria.h"
#include "api/note.h"
#include "api/note_repository.h"
#include "api/notebook.h"
#include "api/revision_service.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/command_args.h"
#include "base/command_ids.h"
#include "base/fixed_captions.h"
#include "base/format_text.h"
#include "base/formatting.h"
#include "base/notebook_stats.h"
#include "base/ui_texts.h"
#include "commands/main_form_collection.h"
#include "commands/properties_dialogs.h"
#include "commands/rename_dialogs.h"
#include "commands/window_requests.h"
#include "commands/window_roles.h"
#include "commands/window_toolbars.h"
#include "interop/core_conversions.h"
#include "interop/core_strings.h"
#include "sessions/core_lookups.h"
#include "sessions/core_session.h"
#include "sessions/note_facade.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

using KestrinCore::DestroyingPtr;

// The colour menu's order.
constexpr unsigned kColorCodeOrder[] = {9, 4, 7, 14, 3, 6, 10, 1, 11, 2, 12, 13, 5, 8, 0, 15, 16};
// The pictures of the colour codes in the toolbar images.
constexpr int kColorCodeImageOffset = 78;

// Clamps instead of casting, because a file size has 64 bits: 5,000,000,000 bytes become
// 4,294,967,295, where a plain cast would wrap to 705,032,704. Negative values become 0.
uint32_t Saturated(qint64 value) {
  return static_cast<uint32_t>(std::clamp<qint64>(value, 0, std::numeric_limits<uint32_t>::max()));
}

QString DateTimeText(const QDateTime& value) {
  return value.isValid() ? QLocale().toString(value, QLocale::ShortFormat) : QString();
}

// The main window that shows the view; null when none does.
MainCore* WindowOf(View* view) {
  return view == nullptr ? nullptr : FindMainForm(view->GetWindow());
}

// A null role gives null pictures, so callers can pass the role lookup's result on unchecked.
ImageList* ToolbarImagesOf(WindowToolbars* window) {
  return window != nullptr ? window->GetToolbarImages() : nullptr;
}

// The tag is passed apart from the note because the default entry shows one note's picture yet
// stores the null id. A null note still gets its entry, just without a picture.
void AddTemplateItem(QComboBox* combo, KestrinCore::EntityManager& manager, KestrinCore::Note* note,
                     const QString& text, const KestrinCore::Uuid& tag) {
  combo->addItem(text, UuidToUnicodeString(tag));
  if (note != nullptr) {
    combo->setItemData(combo->count() - 1, StateToImageIndex(NoteFacade(note, &manager).GetIcon()),
                       kImageComboImageRole);
  }
}

NotebookStats CountNotebook(KestrinCore::EntityManager& manager, const QFileInfo& file) {
  NotebookStats stats;
  // No criterion is added to this list, so nothing narrows the note count.
  const DestroyingPtr<KestrinCore::CriteriaList> everything(CreateCriteriaList());
  stats.SetValue(NotebookStat::Notes, manager.GetNoteRepository()->CountNotesMatching(*everything));
  stats.SetValue(NotebookStat::Sections,
                 manager.GetSectionRepository()->CountSectionsOfGroup(GetUserRootSectionGroupId()));
  stats.SetValue(NotebookStat::SizeOnDisk, Saturated(file.size()));
  return stats;
}

}  // namespace

void FillColorCodeList(QComboBox* combo) {
  for (const unsigned code : kColorCodeOrder) {
    combo->addItem(GetColorCaption(code), code);
    // addItem appends, so count() - 1 is the entry just added. The picture follows the code and
    // not the position: code 9 comes first and gets picture 87, code 0 gets 78.
    combo->setItemData(combo->count() - 1, static_cast<int>(code) + kColorCodeImageOffset,
                       kImageComboImageRole);
  }
}

void FillTemplateList(QComboBox* combo, KestrinCore::EntityManager& manager,
                      const KestrinCore::Uuid& defaultTemplateId, const QString& captionFormat) {
  KestrinCore::NoteRepository* notes = manager.GetNoteRepository();
  const KestrinCore::Uuid& defaultId =
      defaultTemplateId.IsNull() ? GetDefaultNoteTemplateId() : defaultTemplateId;
  KestrinCore::Note* fallback = notes->Find(defaultId);
  // When the default note cannot be found, the entry is still added, with an empty title in its
  // caption and no picture, so the null tag remains available.
  const QString title =
      fallback != nullptr ? NoteFacade(fallback, &manager).GetDisplayTitle() : QString();
  AddTemplateItem(combo, manager, fallback, FormatText(captionFormat, {title}), *GetNullUuid());
  const DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Note*>> templates(
      notes->GetTemplateNotes());
  // No template is skipped, so one that is also the default appears twice: first under the null
  // tag, which follows the default, and here under its own id, which pins that note.
  for (int32_t i = 0; i < templates->GetCount(); ++i) {
    KestrinCore::Note* note = templates->Get(i);
    AddTemplateItem(combo, manager, note, NoteFacade(note, &manager).GetDisplayTitle(),
                    note->GetId());
  }
}

void ShowNotebookProperties(ViewFrameCore* frame, int page) {
  View* view = frame->GetView();
  CoreSession* session = view->GetCoreSession();
  const bool editable = view->CanModify();
  KestrinCore::EntityManager& manager = *session->GetEntityManager();
  KestrinCore::Notebook* notebook = manager.GetNotebook();
  KestrinCore::RevisionService* revisions = manager.GetRevisionService();
  MainCore* window = WindowOf(view);
  // One QFileInfo serves the folder, the size and the times. It caches what it reads, so the size
  // in the stats and the one in the field agree.
  const QFileInfo file(session->GetFileName());
  const QString folder = file.absolutePath();

  TPropertiesDialog dialog(session->GetName(), frame->GetParentForm());
  if (!editable) dialog.SetReadOnly();
  dialog.Stats = CountNotebook(manager, file);
  dialog.FileLocationEdit->SetPath(folder);
  dialog.FileSizeEdit->setText(FormatFileSize(static_cast<double>(file.size()), 0, 0));
  // A file system that keeps no birth time gives an invalid value; the field then keeps the text
  // the form started with.
  if (file.birthTime().isValid()) dialog.CreatedEdit->setText(DateTimeText(file.birthTime()));
  if (file.lastModified().isValid())
    dialog.ModifiedEdit->setText(DateTimeText(file.lastModified()));
  // The form receives pointers into the shared lists, not copies, and does without these pictures
  // when there are no shared resources.
  if (SharedResources != nullptr) {
    dialog.LargeNotebookImages = &SharedResources->LargeNotebookImageList;
    dialog.TemplateImages = &SharedResources->TreeEditorImages;
  }
  dialog.ColorCodeImages = ToolbarImagesOf(RoleOf<WindowToolbars>(window));
  FillColorCodeList(dialog.NotebookColorCodeEdit);
  dialog.SetColorCode(notebook->GetColorCode());
  // The null id makes the first entry name the library's default template, and choosing that entry
  // stores the null id in the notebook.
  FillTemplateList(dialog.DefaultTemplateEdit, manager, *GetNullUuid(),
                   LoadResString(Reconst::NotebookDefaultTemplateAutoLabel));
  dialog.SetDefaultTemplate(notebook->GetDefaultNoteTemplateId());
  dialog.StoreRevisionsEdit->setChecked(revisions->IsRevisionSupportEnabled());
  dialog.RevisionCountEdit->setValue(revisions->GetMaxRevisions());
  // The callback holds this local by reference, so it may be called only while this function runs,
  // as it is during exec(). The old name it receives is not used.
  const RenameNotebookFileNameEvents events{folder};
  dialog.OnRename = [&events](const QString& name, const QString&) {
    return ValidateNotebookFileName(events, name);
  };
  dialog.PageControl->setCurrentIndex(page);
  // Checking editable again keeps a read-only notebook unwritten whatever result the form returns.
  if (dialog.exec() != kModalOk || !editable) return;

  {
    // The inner block ends the transaction before the refresh request and the rename.
    ScopedTransaction transaction(session);
    notebook->SetColorCode(dialog.GetColorCode());
    notebook->SetDefaultNoteTemplateId(dialog.GetDefaultTemplate().Get());
    const bool store = dialog.StoreRevisionsEdit->isChecked();
    revisions->SetRevisionSupport(store);
    // With storing switched off, the count in the form is not written and this function leaves the
    // limit alone.
    if (store) revisions->SetMaxRevisions(dialog.RevisionCountEdit->value());
    transaction.CommitWithUndo(CommandIds::View::NotebookProperties, QString());
  }
  // Posted after the commit, so the refresh can include the revision the commit added.
  if (WindowRequests* requests = RoleOf<WindowRequests>(window)) requests->PostRevisionsRefresh();
  // The command runs after each OK on an editable notebook, even with the name left alone; it then
  // gets the path the notebook already has.
  StringCommandArgs path(MakeNotebookPath(folder, dialog.GetFileName()));
  view->Execute(CommandIds::View::RenameNotebook, &path);
}

// Begins and commits nothing itself. An id that finds no section returns before any form is shown.
void ShowSectionProperties(ViewFrameCore* frame) {
  KestrinCore::EntityManager& manager = *frame->GetEntityManager();
  KestrinCore::Section* section = manager.GetSectionRepository()->Find(frame->GetSectionId());
  if (section == nullptr) return;
  const QString title = ToUnicodeString(section->GetTitle());
  // Declared ahead of the dialog, so it outlives the callback that refers to it.
  const RenameSectionTitleEvents events{&manager, AutoUuid(section->GetSectionGroupId()), title};
  MainCore* window = WindowOf(frame->GetView());

  TSectionPropertiesDialog dialog(frame->GetParentForm());
  dialog.OnRename = [&events](const QString& name, const QString&) {
    return ValidateSectionTitle(events, name);
  };
  dialog.SectionNameEdit->setText(title);
  dialog.ShowImagesEdit->setChecked(section->GetShowStateyIcons());
  dialog.WordWrapEdit->setChecked(section->GetMultilineNoteTitles());
  // An orientation other than 1 shows as unchecked, and OK then stores 0 for it.
  dialog.HorizontalPanesEdit->setChecked(section->GetNoteListOrientation() == 1);
  if (SharedResources != nullptr) {
    dialog.LargeSectionImages = &SharedResources->LargeSectionImageList;
    dialog.TemplateImages = &SharedResources->TreeEditorImages;
  }
  dialog.ColorCodeImages = ToolbarImagesOf(RoleOf<WindowToolbars>(window));
  FillColorCodeList(dialog.ColorCodeEdit);
  dialog.SetColorCode(static_cast<unsigned>(section->GetColorCode()));
  // The first entry names the notebook's default. If the notebook has none, its id is null and the
  // fill function falls back to the library's default note, still under the section form's
  // caption.
  FillTemplateList(dialog.DefaultTemplateEdit, manager,
                   manager.GetNotebook()->GetDefaultNoteTemplateId(),
                   LoadResString(Reconst::SectionDefaultTemplateAutoLabel));
  dialog.SetDefaultTemplate(section->GetDefaultNoteTemplateId());
  if (dialog.exec() != kModalOk) return;

  section->SetTitle(*ToCoreString(dialog.SectionNameEdit->text()));
  section->SetShowStateyIcons(dialog.ShowImagesEdit->isChecked());
  section->SetMultilineNoteTitles(dialog.WordWrapEdit->isChecked());
  section->SetNoteListOrientation(dialog.HorizontalPanesEdit->isChecked() ? 1 : 0);
  section->SetColorCode(static_cast<int32_t>(dialog.GetColorCode()));
  section->SetDefaultNoteTemplateId(dialog.GetDefaultTemplate().Get());
}

}  // namespace Kestrin
