// The notebook and section properties forms. They hold no notebook logic: the caller fills the
// controls, lends the image lists and a rename check, shows the form and reads the values after
// OK. The rename check gets the new and the old name, shows its own message when it refuses and
// answers whether the form may close.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "api/uuid.h"
#include "base/notebook_stats.h"
#include "commands/modal_dialog.h"
#include "interop/auto_uuid.h"
#include "widgets/elided_path_label.h"

namespace Kestrin {

class ImageList;

using RenameCheck = std::function<bool(const QString& newName, const QString& oldName)>;

// The index in the form's image list of the picture an image combo item shows; its tag is
// Qt::UserRole. The form gives the items their pictures as it shows, before its layout measures
// them.
inline constexpr int kImageComboImageRole = Qt::UserRole + 1;

class TPropertiesDialog : public ModalDialog {
 public:
  explicit TPropertiesDialog(const QString& fileName, QWidget* owner = nullptr);

  // Only the file name can be read; "&Close" is the only button.
  void SetReadOnly();
  // Trimmed.
  QString GetFileName() const;
  unsigned GetColorCode() const;
  void SetColorCode(unsigned code);
  AutoUuid GetDefaultTemplate() const;
  // Without an item of that id the selection stays.
  void SetDefaultTemplate(const KestrinCore::Uuid& id);

  RenameCheck OnRename;
  // Borrowed; each may be null.
  const ImageList* ColorCodeImages = nullptr;
  const ImageList* TemplateImages = nullptr;
  const ImageList* LargeNotebookImages = nullptr;
  // Sections and notes must be set before the form shows.
  NotebookStats Stats;

  QTabWidget* PageControl;
  QLabel* FileIcon;
  QLineEdit* FileNameEdit;
  QLabel* WarningImage;
  QLabel* WarningLabel;
  ElidedPathLabel* FileLocationEdit;
  QLineEdit* CreatedEdit;
  QLineEdit* ModifiedEdit;
  QLineEdit* FileSizeEdit;
  QLabel* SectionCountLabel;
  QLabel* NoteCountLabel;
  QComboBox* NotebookColorCodeEdit;
  QCheckBox* StoreRevisionsEdit;
  QSpinBox* RevisionCountEdit;
  QLabel* RevisionCountLabel;
  QComboBox* DefaultTemplateEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  // Gives the lists their pictures and the counts their texts when the form shows.
  void setVisible(bool visible) override;

 private:
  void FileNameChanged();
  void UpdateRevisionControls();
  void UpdateFileIcon();
  void OkButtonClick();

  QString fileName_;
};

class TSectionPropertiesDialog : public ModalDialog {
 public:
  explicit TSectionPropertiesDialog(QWidget* owner = nullptr);

  unsigned GetColorCode() const;
  void SetColorCode(unsigned code);
  AutoUuid GetDefaultTemplate() const;
  void SetDefaultTemplate(const KestrinCore::Uuid& id);

  // Without one a changed name keeps the form open.
  RenameCheck OnRename;
  const ImageList* ColorCodeImages = nullptr;
  const ImageList* TemplateImages = nullptr;
  const ImageList* LargeSectionImages = nullptr;

  QLabel* SectionIcon;
  QLineEdit* SectionNameEdit;
  QComboBox* ColorCodeEdit;
  QCheckBox* WordWrapEdit;
  QCheckBox* ShowImagesEdit;
  QCheckBox* HorizontalPanesEdit;
  QLabel* DefaultTemplateLabel;
  QComboBox* DefaultTemplateEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

  // Gives the lists their pictures when the form shows.
  void setVisible(bool visible) override;

 private:
  void UpdateSectionIcon();
  void OkButtonClick();

  QString shownName_;
};

}  // namespace Kestrin
