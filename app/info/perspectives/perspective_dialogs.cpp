/*
 * Opens the perspective dialogs modally for a view and hands their results back. Each opener gets
 * the entity manager from the view: two of them need it before they can build a form, the columns
 * dialog just for the flush after OK. Changes made through a form reach the notebook with the
 * flush that follows it.
 */
#include "info/perspectives/perspective_dialogs.h"

#include "api/object_deleter.h"
#include "api/section.h"
#include "api/section_group.h"
#include "api/section_repository.h"
#include "base/ui_texts.h"
#include "commands/modal_dialog.h"
#include "info/perspectives/columns_dialog.h"
#include "info/perspectives/copy_perspective_dialog.h"
#include "info/perspectives/perspectives_dialog.h"
#include "info/search/criteria_frame.h"
#include "interop/core_strings.h"
#include "platform/res_string.h"
#include "sessions/scoped_transaction.h"
#include "sessions/view.h"
#include "startup/app.h"
#include "views/view_utilities.h"
#include "widgets/shared_resources.h"
#include "widgets/task_dialog.h"

namespace Kestrin {
namespace {

// Takes a pointer to member so that a caller can name a list without touching SharedResources,
// which may be null; the result is then null too, and the forms draw no images.
const ImageList* Images(ImageList TSharedResources::*list) {
  return SharedResources != nullptr ? &(SharedResources->*list) : nullptr;
}

void ShowInformation(const QString& text) {
  if (theApp != nullptr) {
    theApp->ShowInformation(text);
    return;
  }
  // Without an application object the message is shown by a plain task dialog.
  TaskDialog().SetIcon(TaskDialog::Information).SetMessage(text).NoCancelButton().Execute();
}

}  // namespace

void ShowPerspectivesDialog(View& view, const KestrinCore::Uuid& perspectiveId, QWidget* owner) {
  KestrinCore::EntityManager* manager = GetViewSessionEntityManager(&view);
  if (manager == nullptr) return;
  TPerspectivesDialog form(owner, Images(&TSharedResources::PerspectiveImages),
                           Images(&TSharedResources::TreeFieldImages));
  {
    // The block ends the presenter before the flush below, while the form it refers to still
    // exists. The initial selection is made before exec(), so the dialog opens with its panel
    // filled.
    PerspectivesDialogPresenter presenter(form, *form.GetCriteriaFrame(), *manager, view,
                                          view.IsTemplatesSection(), perspectiveId);
    presenter.SelectInitialPerspective();
    form.exec();
  }
  // What the dialog changed is still in the unit of work.
  FlushOrThrow(manager);
}

bool ShowColumnsDialog(View& view, SectionSession& section, TreeList& tree, QWidget* owner) {
  TColumnsDialog form(owner, view, section, tree);
  // Cancel leaves before the flush. After OK the result is true even when the view has no entity
  // manager and nothing is flushed.
  if (form.exec() != kModalOk) return false;
  if (KestrinCore::EntityManager* manager = GetViewSessionEntityManager(&view))
    FlushOrThrow(manager);
  return true;
}

std::vector<AutoUuid> ChoosePerspectivesToCopy(View& view, QWidget* owner) {
  KestrinCore::EntityManager* manager = GetViewSessionEntityManager(&view);
  if (manager == nullptr) return {};
  TCopyPerspectiveDialog form(owner, *manager->GetPerspectiveRepository());
  // Set before the sections are added, because AddSection takes each icon at once.
  form.SectionImages = Images(&TSharedResources::SmallSectionImageList);
  form.PerspectiveImages = Images(&TSharedResources::PerspectiveSmallImages);
  const KestrinCore::DestroyingPtr<KestrinCore::DestroyableList<KestrinCore::Section*>> all(
      manager->GetSectionRepository()->GetAll());
  // Counts the sections that passed the filter and not all that exist: with the view's own section
  // as the single user section it stays 0, and the user gets a message in place of an empty
  // dialog.
  int offered = 0;
  for (int32_t i = 0; all && i < all->GetCount(); ++i) {
    const KestrinCore::Section& section = *all->Get(i);
    // The user's sections only: the templates and the deleted notes have groups of their own.
    if (UuidEquals(section.GetSectionGroupId(), GetTemplatesSectionGroupId()) ||
        UuidEquals(section.GetSectionGroupId(), GetDeletedItemsSectionGroupId()) ||
        UuidEquals(section.GetId(), view.GetSectionId()))
      continue;
    form.AddSection(section.GetId(), ToUnicodeString(section.GetTitle()), section.GetColorCode());
    ++offered;
  }
  if (offered == 0) {
    ShowInformation(LoadResString(Reconst::ErrorCannotCopyPerspective));
    return {};
  }
  if (form.exec() != kModalOk) return {};
  return form.GetCheckedPerspectiveIds();
}

}  // namespace Kestrin
