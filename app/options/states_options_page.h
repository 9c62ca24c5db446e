// The "Customize Stateys" page: the names, pictures and order of the state slots.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QListWidget;
class QPushButton;

namespace Kestrin {

class StatesOptionsView : public QWidget {
 public:
  StatesOptionsView();

  QListWidget* CustomizeStatesList = nullptr;
  QPushButton* StatesRenameButton = nullptr;
  QPushButton* StatesIconButton = nullptr;
  QPushButton* StateUpButton = nullptr;
  QPushButton* StateDownButton = nullptr;
};

class StatesOptionsPage : public OptionsPageOf<StatesOptionsView> {
 public:
  explicit StatesOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Customize Stateys"); }
  void Load() override;
  void Store() override;

  void StatesRenameButtonClick();
  void StatesIconButtonClick();
  void StateUpButtonClick();
  void StateDownButtonClick();

 protected:
  // Enter ends an edit in the list instead of closing the dialog.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetStateRowImage(int row, int state);
  void MoveStateRow(int from, int to);
  void UpdateStateButtons();

  OptionsPageContext& context_;
};

}  // namespace Kestrin
