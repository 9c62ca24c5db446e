// The "Send to Kestrin" page: where the web clipper puts its snippets, and the capture sound.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Kestrin {

class SendToAppOptionsView : public QWidget {
 public:
  SendToAppOptionsView();

  QRadioButton* SendToThisSectionEdit = nullptr;
  QRadioButton* SendToSectionEdit = nullptr;
  QLineEdit* SendToSectionLocationEdit = nullptr;
  QPushButton* SendToSectionBrowseButton = nullptr;
  QCheckBox* SoundOnCaptureEdit = nullptr;
};

class SendToAppOptionsPage : public OptionsPageOf<SendToAppOptionsView> {
 public:
  explicit SendToAppOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Send to Kestrin"); }
  void Load() override;
  void Store() override;

  // The section browser's choice; a cancelled browser keeps the location.
  void SendToSectionBrowseButtonClick();

 private:
  void UpdateEnabledStates();

  OptionsPageContext& context_;
};

}  // namespace Kestrin
