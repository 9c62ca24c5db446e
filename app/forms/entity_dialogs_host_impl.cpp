/*
 * Runs the notebook-wide editors modally behind the EntityDialogsHost interface. The object keeps
 * no state: choices go back through reference parameters, with a bool telling whether the user
 * accepted. Pictures come from SharedResources, and a null pointer is passed when that does not
 * exist.
 */
#include "forms/entity_dialogs_host_impl.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <memory>

#include "commands/modal_dialog.h"
#include "info/attributes/forms_dialog.h"
#include "info/attributes/state_images_dialog.h"
#include "info/formatting/conditional_formatting_dialog.h"
#include "info/formatting/style_dialog.h"
#include "views/entity_dialog_services.h"
#include "widgets/shared_resources.h"

namespace Kestrin {
namespace {

// The pointer leads into SharedResources, so it must not be kept beyond that object's life.
const ImageList* TreeFieldImages() {
  return SharedResources != nullptr ? &SharedResources->TreeFieldImages : nullptr;
}

class EntityDialogsHostImpl final : public EntityDialogsHost {
 public:
  void RunConditionalFormatting(QWidget* owner, KestrinCore::EntityManager& manager,
                                const KestrinCore::Uuid& sectionId) override {
    ShowConditionalFormattingDialog(owner, manager, sectionId, TreeFieldImages());
  }

  void RunForms(QWidget* owner, KestrinCore::EntityManager& manager) override {
    TFormsDialog dialog(owner, &manager);
    dialog.exec();
  }

  bool ChooseState(QWidget* owner, bool hasPreset, int preset, int& state) override {
    // Statey numbers index the state pictures.
    TStateImagesDialog dialog(
        owner, SharedResources != nullptr ? &SharedResources->OriginalStateImages : nullptr);
    if (hasPreset) dialog.SelectedStatey = preset;
    // Zero or less means no picture was picked, even after accepting; state then keeps the
    // caller's value.
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedStatey <= 0) return false;
    state = dialog.SelectedStatey;
    return true;
  }

  bool RunStyles(QWidget* owner, const QString& styleName, KestrinCore::EntityManager& manager,
                 ShortcutManager& shortcuts, bool showApply, int& category,
                 QString& chosen) override {
    TStyleDialog dialog(owner, styleName, manager, shortcuts);
    // An index outside the list, such as -1, leaves the dialog's own category in place.
    if (category >= 0 && category < dialog.CategoryEdit->count())
      dialog.CategoryEdit->setCurrentIndex(category);
    dialog.ApplyButton->setVisible(showApply);
    const int result = dialog.exec();
    // Written before the cancel check, so the caller learns the last category even when no style
    // is chosen.
    category = dialog.CategoryEdit->currentIndex();
    if (result == kModalCancel) return false;
    chosen = dialog.GetSelectedName();
    return true;
  }
};

}  // namespace

std::shared_ptr<EntityDialogsHost> MakeEntityDialogsHost() {
  return std::make_shared<EntityDialogsHostImpl>();
}

}  // namespace Kestrin
