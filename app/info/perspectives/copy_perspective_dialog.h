// The choice of perspectives of another section to copy into the view's section. It only
// chooses: its opener fills the sections, shows it and copies what it returns.
#pragma once

#include <vector>

#include "api/perspective_repository.h"
#include "commands/modal_dialog.h"
#include "interop/auto_uuid.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Kestrin {

class ImageList;

class TCopyPerspectiveDialog final : public ModalDialog {
 public:
  // The repository is borrowed and outlives the form.
  TCopyPerspectiveDialog(QWidget* owner, KestrinCore::PerspectiveRepository& repository);

  void AddSection(const KestrinCore::Uuid& id, const QString& title, int colorCode);
  // The checked perspectives in list order; a grey item is not checked.
  std::vector<AutoUuid> GetCheckedPerspectiveIds() const;
  // Rebuilds the list for the selected section: nothing checked.
  void SectionChanged();

  // Borrowed; each may be null.
  const ImageList* SectionImages = nullptr;
  const ImageList* PerspectiveImages = nullptr;

  QLabel* Label1;
  QComboBox* SectionEdit;
  QLabel* Label2;
  QListWidget* PerspectivesEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateOkButton();

  KestrinCore::PerspectiveRepository& repository_;
  bool shown_ = false;
};

}  // namespace Kestrin
