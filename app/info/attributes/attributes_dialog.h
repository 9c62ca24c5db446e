// The modal list of a notebook's attributes. As the management dialog its buttons run the
// view's "View.NewAttribute", "View.AttributeProperties" and "View.DeleteAttribute", which own
// the changes, their transaction and undo step; in pick mode ("Add Attribute Value") the user
// chooses one attribute with OK or a double click and the opener reads GetSelectedAttributeId.
// The dialog itself changes nothing: it reads the repository, and compares the number of user
// attributes before and after New and Delete, so a cancelled or failed command leaves the list.
#pragma once

#include <memory>

#include "api/attribute.h"
#include "api/attribute_repository.h"
#include "interop/auto_uuid.h"
#include "widgets/base_form.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Kestrin {

class View;

// True for an attribute the list leaves out; the context is the opener's.
using AttributeListFilter = bool (*)(void* context, const KestrinCore::Attribute& attribute);

class TAttributesDialog : public BaseDialog {
 public:
  // Nothing is owned; the repository and the view must outlive the dialog. A null filter
  // leaves nothing out.
  TAttributesDialog(QWidget* owner, KestrinCore::AttributeRepository* repository,
                    AttributeListFilter filter, void* filterContext, View* view);
  ~TAttributesDialog() override;

  // The attribute of the focused row when that row is selected and the attribute still
  // exists; otherwise the null id.
  AutoUuid GetSelectedAttributeId() const;

  // The list again from the repository: the first row focused and selected.
  void Refresh();
  // Focuses and selects the first row of the attribute, scrolled into view.
  void SelectAttribute(const KestrinCore::Uuid& id);

  void NewButtonClick();
  void PropertiesButtonClick();
  void DeleteButtonClick();

  QListWidget* AttributeListEdit;
  QPushButton* NewButton;
  QPushButton* PropertiesButton;
  QPushButton* DeleteButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void UpdateButtons();
  void ClearRows();
  QListWidgetItem* FocusedRow() const;
  void Focus(QListWidgetItem* row);
  KestrinCore::Attribute* FocusedAttribute() const;
  int CountUserAttributes() const;

  KestrinCore::AttributeRepository* repository_;
  AttributeListFilter filter_;
  void* filterContext_;
  View* view_;
};

// The management dialog, as laid out.
std::unique_ptr<TAttributesDialog> CreateAttributesDialog(
    QWidget* owner, KestrinCore::AttributeRepository* repository, AttributeListFilter filter,
    void* filterContext, View* view);
// The pick-mode dialog: "Add Attribute Value", OK shown and default, "Cancel".
std::unique_ptr<TAttributesDialog> CreateAddAttributeValueDialog(
    QWidget* owner, KestrinCore::AttributeRepository* repository, AttributeListFilter filter,
    void* filterContext, View* view);

}  // namespace Kestrin
