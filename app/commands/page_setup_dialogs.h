// The print settings' page set-up and the export's advanced options, each a modal form over the
// Options object: filled from it when shown, written back only when confirmed.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "commands/modal_dialog.h"

namespace Kestrin {

class Options;

class TPageSetup : public ModalDialog {
 public:
  explicit TPageSetup(QWidget* owner = nullptr);

  QLineEdit* TopMarginEdit;
  QLineEdit* BottomMarginEdit;
  QLineEdit* LeftMarginEdit;
  QLineEdit* RightMarginEdit;
  QRadioButton* PortraitEdit;
  QRadioButton* LandscapeEdit;
  QLineEdit* LeftHeaderEdit;
  QLineEdit* CenterHeaderEdit;
  QLineEdit* RightHeaderEdit;
  QLineEdit* LeftFooterEdit;
  QLineEdit* CenterFooterEdit;
  QLineEdit* RightFooterEdit;
  QCheckBox* FirstPageEdit;
};

class TExportAdvanced : public ModalDialog {
 public:
  explicit TExportAdvanced(QWidget* owner = nullptr);

  QComboBox* StateImagesEdit;
  QCheckBox* BreakEdit;
  QCheckBox* DividerEdit;
  QLineEdit* DividerTextEdit;
  QCheckBox* NumberingEdit;
  QCheckBox* RelativeNumberingEdit;
  QCheckBox* IndentEdit;
  QComboBox* PlainIndentEdit;
};

void FillPageSetup(TPageSetup& dialog, const Options& options);
// Every margin is read before anything is stored: with a margin that is no number nothing is
// stored, the answer is false and wrongText holds the margin's text.
bool StorePageSetup(const TPageSetup& dialog, Options& options, QString* wrongText = nullptr);
// Asks again while a margin is no number; false when cancelled.
bool ShowPageSetup(QWidget* owner, Options& options);

void FillExportAdvanced(TExportAdvanced& dialog, const Options& options);
void StoreExportAdvanced(const TExportAdvanced& dialog, Options& options);
// Stored unless cancelled.
void ShowAdvancedExportOptions(QWidget* owner, Options& options);

}  // namespace Kestrin
