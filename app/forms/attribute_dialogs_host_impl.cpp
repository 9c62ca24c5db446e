/*
 * Runs the attribute dialogs modally for callers that know only the AttributeDialogsHost
 * interface. A dialog lives for one call: it is created, filled, executed, read and destroyed on
 * return. Its values reach an attribute only after the dialog has closed with an accepting result,
 * so the reading always comes after exec.
 */
#include "forms/attribute_dialogs_host_impl.h"

#include <QComboBox>
#include <QLineEdit>

#include "commands/modal_dialog.h"
#include "commands/window_panes.h"
#include "info/attributes/attribute_dialog_operations.h"
#include "info/attributes/attributes_dialog.h"
#include "info/attributes/note_attributes_pane_presenter.h"
#include "sessions/attribute_filters.h"
#include "views/attribute_commands.h"

namespace Kestrin {
namespace {

// Needs no state, so the context is ignored and RunAttributes passes nullptr.
bool LeaveOutHidden(void*, const KestrinCore::Attribute& attribute) {
  return IsHiddenAttribute(attribute);
}

// The context must point to a filter that stays alive as long as the dialog can call back.
bool LeaveOutPicked(void* context, const KestrinCore::Attribute& attribute) {
  return (*static_cast<const AttributePickFilter*>(context))(attribute);
}

class AttributeDialogsHostImpl final : public AttributeDialogsHost {
 public:
  void RunAttributes(QWidget* owner, View& view,
                     KestrinCore::AttributeRepository& repository) override {
    const std::unique_ptr<TAttributesDialog> dialog =
        CreateAttributesDialog(owner, &repository, &LeaveOutHidden, nullptr, &view);
    dialog->exec();
  }

  bool EditAttribute(QWidget* owner, KestrinCore::AttributeRepository& repository,
                     KestrinCore::Attribute& attribute, const QStringList& takenNames) override {
    const std::unique_ptr<TAttributeDialog> dialog = CreateAttributeDialog(owner, repository);
    FillAttributeDialog(*dialog, attribute);
    dialog->SetTakenNames(takenNames);
    // Any result other than kModalCancel counts as acceptance.
    if (dialog->exec() == kModalCancel) return false;
    ApplyAttributeDialog(attribute, *dialog);
    return true;
  }

  bool RunNewAttribute(QWidget* owner, KestrinCore::AttributeRepository& repository,
                       const QStringList& takenNames, const AttributeMaker& make) override {
    const std::unique_ptr<TAttributeDialog> dialog = CreateAttributeDialog(owner, repository);
    // Only a proposal: make receives whatever category text the dialog holds at the end.
    dialog->CategoryEdit->setCurrentText(GetNewAttributeCategory());
    dialog->SetTakenNames(takenNames);
    if (dialog->exec() == kModalCancel) return false;
    KestrinCore::Attribute* attribute =
        make(dialog->GetSelectedAttributeType(), dialog->NameEdit->text(),
             dialog->CategoryEdit->currentText());
    // A refusal by make looks the same to the caller as a cancel.
    if (attribute == nullptr) return false;
    ApplyAttributeDialog(*attribute, *dialog);
    return true;
  }

  AutoUuid PickAttribute(QWidget* owner, View& view, KestrinCore::AttributeRepository& repository,
                         const AttributePickFilter& leaveOut) override {
    // The copy gives a non-const address for the void* context. Declared before the dialog, it is
    // destroyed after it.
    AttributePickFilter filter = leaveOut;
    const std::unique_ptr<TAttributesDialog> dialog =
        CreateAddAttributeValueDialog(owner, &repository, &LeaveOutPicked, &filter, &view);
    if (dialog->exec() != kModalOk) return AutoUuid();
    return dialog->GetSelectedAttributeId();
  }

  void RebuildAttributesPane(WindowPanes& main) override {
    // A window without the pane is left alone.
    if (NoteAttributesPanePresenter* pane = main.GetAttributesPanePresenter())
      pane->RebuildAttributes();
  }
};

}  // namespace

std::shared_ptr<AttributeDialogsHost> MakeAttributeDialogsHost() {
  return std::make_shared<AttributeDialogsHostImpl>();
}

}  // namespace Kestrin
