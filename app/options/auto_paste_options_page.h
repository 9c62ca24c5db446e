// The "Quick & Auto Paste" page: where pasted clipboard texts go and what separates them.
#pragma once

#include <QWidget>

#include "options/options_page.h"

class QPlainTextEdit;
class QRadioButton;

namespace Kestrin {

class AutoPasteOptionsView : public QWidget {
 public:
  AutoPasteOptionsView();

  QRadioButton* AutoPasteNewDocumentEdit = nullptr;
  QRadioButton* AutoPasteExistingDocumentEdit = nullptr;
  QRadioButton* AutoPasteAutomaticallyEdit = nullptr;
  QPlainTextEdit* AutoPasteSeparatorEdit = nullptr;
};

class AutoPasteOptionsPage : public OptionsPageOf<AutoPasteOptionsView> {
 public:
  explicit AutoPasteOptionsPage(OptionsPageContext& context);
  QString GetCaption() const override { return QStringLiteral("Quick & Auto Paste"); }
  // Destination 1 is a new note, 2 the text editor, anything else automatic. The separator is
  // stored as lines, each ended by a line break.
  void Load() override;
  void Store() override;

 private:
  Options& options_;
};

}  // namespace Kestrin
