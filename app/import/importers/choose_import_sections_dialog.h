// TChooseImportSectionsDialog: which sections of a foreign notebook to import. Every section
// starts ticked; OK is enabled while at least one is ticked. The dialog never touches a
// notebook: it takes the sections and hands back the ticked ones.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "widgets/base_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace Kestrin {

class ImageList;

struct ThirdPartySection {
  int32_t id = 0;
  QString name;
  int32_t imageIndex = 0;
  bool operator==(const ThirdPartySection&) const = default;
};
using ThirdPartySections = std::vector<ThirdPartySection>;

class TChooseImportSectionsDialog : public BaseDialog {
 public:
  TChooseImportSectionsDialog(QWidget* owner, const ThirdPartySections& sections);

  // The pictures beside the items, copied from the list.
  void SetImages(const ImageList& images);
  // The ticked items in list order.
  ThirdPartySections GetSelectedSections() const;
  void UpdateOkButton();
  void SetAllChecked(bool checked);

  QLabel* Label2;
  QListWidget* SectionsEdit;
  QPushButton* SelectAllButton;
  QPushButton* SelectNoneButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;

 private:
  void FormShow();
  void SectionsEditClickCheck();
  void SelectAllButtonClick();
  void SelectNoneButtonClick();
  void showEvent(QShowEvent* event) override;
};

}  // namespace Kestrin
