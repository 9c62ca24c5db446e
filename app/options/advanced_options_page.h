// The "Advanced" page: the recent notebooks list, the perspective of new sections, the colour
// that marks search results and the compatibility switches.
#pragma once

#include <QWidget>
#include <cstdint>

#include "options/options_page.h"
#include "platform/color.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolButton;

namespace Kestrin {

inline constexpr uint32_t kDefaultSearchMarkColor = 52479;

class AdvancedOptionsView : public QWidget {
 public:
  AdvancedOptionsView();

  QCheckBox* RecentUsedFilesEdit = nullptr;
  QSpinBox* RecentUsedFilesCountEdit = nullptr;
  QComboBox* DefaultPerspectiveTypeEdit = nullptr;
  QToolButton* SearchMarkColorEdit = nullptr;
  // The gallery: "automatic" (the default colour), then the fixed palette.
  QMenu* SearchMarkMenu = nullptr;
  QListWidget* LegacyOptionsList = nullptr;
};

class AdvancedOptionsPage : public OptionsPageOf<AdvancedOptionsView> {
 public:
  explicit AdvancedOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Advanced"); }
  // The compatibility list shows "single click opens hyperlinks" as the inverse of its setting.
  void Load() override;
  void Store() override;

  // Picks the search-mark colour as the gallery does; the default colour is "automatic".
  void ChooseSearchMarkColor(Color color);
  Color GetSearchMarkColor() const { return searchMarkColor_; }

 protected:
  // Alt+Down opens the gallery.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateEnabledStates();
  void ShowSearchMarkColor();

  OptionsPageContext& context_;
  Color searchMarkColor_{kDefaultSearchMarkColor};
};

}  // namespace Kestrin
