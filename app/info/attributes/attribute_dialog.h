// The modal dialog that defines a user attribute: its name, value type, display format,
// category, the options of numbers, ratings and pick lists, and an optional default value. It
// reads and writes nothing in the notebook: the command that opens it fills the controls (the
// helpers below fill the two lists), shows it, and after OK reads the controls back and makes or
// changes the attribute. OK closes only when the checks pass; a failed check shows its message
// and leaves the dialog open.
#pragma once

#include <QString>
#include <QStringList>

#include "api/attribute_repository.h"
#include "api/attribute_type.h"
#include "widgets/base_form.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Kestrin {

class ImageList;
class RatingEdit;

class TAttributeDialog : public BaseDialog {
 public:
  // The pictures are the shared field images, handed on to the default value's editor.
  explicit TAttributeDialog(QWidget* owner, const ImageList* images);
  ~TAttributeDialog() override;

  // Set by the opener before showing. The taken names are compared ignoring case; the existing
  // name (the attribute's own, empty for a new one) always passes.
  void SetTakenNames(const QStringList& names) { takenNames_ = names; }
  void SetExistingName(const QString& name) { existingName_ = name; }

  // The type code of the selected type entry; Text when none is selected.
  KestrinCore::AttributeType GetSelectedAttributeType() const;
  // Selects the type's entry without running TypeEditClick; false when the list lacks it.
  bool SelectAttributeType(KestrinCore::AttributeType type);
  // The editor of the default value, made for the selected type; null before the first type.
  QWidget* GetDefaultValueEditor() const { return defaultValueEditor_; }

  // Refills the formats for the selected type, shows its options and makes a new default value
  // editor; a value typed into the old editor is lost.
  void TypeEditClick();

  void UpdateDpiLayout() override;
  void done(int result) override;

  QLabel* NameLabel;
  QLineEdit* NameEdit;
  QLabel* TypeLabel;
  QComboBox* TypeEdit;
  QLabel* FormatLabel;
  QComboBox* FormatEdit;
  QLabel* CategoryLabel;
  QComboBox* CategoryEdit;
  QGroupBox* OptionsBox;
  QLabel* CommonPanel;
  QWidget* NumberPanel;
  QCheckBox* IncrementEdit;
  QDoubleSpinBox* IncrementStepEdit;
  QWidget* RatingPanel;
  QLabel* MaximumRatingLabel;
  RatingEdit* MaximumRatingEdit;
  QWidget* PickListPanel;
  QLabel* ListInstructions;
  QPlainTextEdit* PickListEdit;
  QCheckBox* DefaultValueCheckbox;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void UpdateOkButton();
  void OkButtonClick();
  void FillFormats();
  void ShowOptionsPanel();
  void RebuildDefaultValueEditor();
  void SyncPickListToDefaultValueEditor();
  void MaximumRatingChanged(int value);
  // Empty when the pick list passes, else the message that refuses it.
  QString CheckPickList() const;

  const ImageList* images_;
  QString existingName_;
  QStringList takenNames_;
  QWidget* defaultValueEditor_ = nullptr;
  int previousMaximumRating_;
};

// The opener's entries: the user-creatable types in the catalogue's order, each with its type
// code as data, and the notebook's categories in ascending order.
void AddCreatableAttributeTypes(QComboBox* types);
void AddAttributeCategories(QComboBox* categories, KestrinCore::AttributeRepository& repository);
// The category a new attribute starts in: the library's common category ("Common").
QString GetNewAttributeCategory();

}  // namespace Kestrin
