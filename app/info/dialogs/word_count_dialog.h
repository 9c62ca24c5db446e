// The word count form of "View.WordCount": four value labels under "Active note:", which the
// caller writes before it shows the form, and a "Close" button.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "commands/modal_dialog.h"

namespace Kestrin {

class WordCountDialogHost;

class TWordCountDialog final : public ModalDialog {
 public:
  explicit TWordCountDialog(QWidget* owner = nullptr);

  QLabel* WordsLabel;
  QLabel* CharactersLabel;
  QLabel* CharactersWithSpacesLabel;
  QLabel* ParagraphsLabel;
  QPushButton* CloseButton;
};

// The dialog of "View.WordCount".
std::shared_ptr<WordCountDialogHost> MakeWordCountDialogHost();

}  // namespace Kestrin
